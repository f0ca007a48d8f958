/*
 * Adds a choice of location to the shared setup window. The path lives in the TextDatabase box:
 * Form_Load proposes one, the file dialog can replace it, and the user can type over it.
 * databasePath reads the box at the moment it is called, so the last text in it counts.
 */
#include "database/frmdbsetup.h"

#include "database/setupui.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

#include <QVBoxLayout>

namespace qm::database {

// The start-number boxes and the Create button already exist here, because the DBSetupForm
// constructor runs first. This one adds its own controls through middle() and then sets the
// keyboard order across both groups.
frmDBSetup::frmDBSetup()
{
    setObjectName(QStringLiteral("frmDBSetup"));

    Label4 = new ui::Label(QStringLiteral("Label4"), QStringLiteral("Single Computer Use"), this);
    setBold(Label4);
    // Label5 and Label7 start empty; Form_Load gives them their instructions.
    Label5 = new ui::Label(QStringLiteral("Label5"), QString(), this);
    Label5->setWordWrap(true);
    Label6 = new ui::Label(QStringLiteral("Label6"),
                           QStringLiteral("Network (Multiple) Computer Use"), this);
    setBold(Label6);
    Label7 = new ui::Label(QStringLiteral("Label7"), QString(), this);
    Label7->setWordWrap(true);
    CommandSelect = new ui::CommandButton(QStringLiteral("CommandSelect"),
                                          QStringLiteral("&Select Location"), this);
    Label8 = new ui::Label(QStringLiteral("Label8"), QStringLiteral("Database Location"), this);
    setBold(Label8);
    TextDatabase = new ui::TextBox(QStringLiteral("TextDatabase"), this);
    TextDatabase->setToolTip(QStringLiteral("Database Location"));
    TextDatabase->setAccessibleName(QStringLiteral("Database Location"));

    middle()->addWidget(Label4);
    middle()->addWidget(Label5);
    middle()->addWidget(decorativeLine(QStringLiteral("Line5"), this));
    middle()->addWidget(Label6);
    middle()->addWidget(Label7);
    middle()->addWidget(CommandSelect, 0, Qt::AlignHCenter);
    middle()->addWidget(Label8);
    middle()->addWidget(TextDatabase);
    setClientSizeTwips(7800, 7200);

    // Each call places its second control right after its first, so the calls have to run in chain
    // order: Select, receipt number, invoice number, Create, database path.
    setTabOrder(CommandSelect, TextReceiptNumber);
    setTabOrder(TextReceiptNumber, TextInvoiceNumber);
    setTabOrder(TextInvoiceNumber, CommandCreateDB);
    setTabOrder(CommandCreateDB, TextDatabase);
    CommandSelect->setFocus();

    connect(CommandSelect, &ui::CommandButton::Click, this, &frmDBSetup::CommandSelect_Click);
}

// Fills in the instructions and the proposed path after the base class has done its own loading.
// fileName_ is not set here, so the proposal does not count as a confirmed choice.
void frmDBSetup::Form_Load()
{
    DBSetupForm::Form_Load();
    const QString crlf = QStringLiteral("\r\n");
    Label5->setCaption(
        QStringLiteral("Recommended Database name and folder location has been selected.") + crlf
        + QStringLiteral("Click ") + quoted(QStringLiteral("&Create Database"))
        + QStringLiteral(" to create database and DSN connection file."));
    Label7->setCaption(
        QStringLiteral("Click ") + quoted(QStringLiteral("&Select Location"))
        + QStringLiteral(" to select drive and folder location to place database for network "
                         "computers to assess.")
        + crlf + QStringLiteral("Then enter desired database name in the File Name field.") + crlf
        + QStringLiteral("Click ") + quoted(QStringLiteral("&Open"))
        + QStringLiteral(" to complete database name and location selection.") + crlf
        + QStringLiteral("Click ") + quoted(QStringLiteral("&Create Database"))
        + QStringLiteral(" to create database and DSN connection file."));
    TextDatabase->setText(files::inProgramFolder(QStringLiteral("DB.mdb")));
}

QString frmDBSetup::databasePath() const
{
    return TextDatabase->text();
}

// Only a confirmed choice changes fileName_; text typed into the box does not reach it. The name
// kept there is passed to the next dialog request, so a second visit starts from the last choice.
void frmDBSetup::CommandSelect_Click()
{
    try {
        // An Open dialog in which a name that does not exist yet may be typed.
        const auto choice = ui::dialogs().openFile(databaseFileRequest(fileName_));
        if (choice)
            fileName_ = choice->path;
        // A cancel puts back the last confirmed name, empty at first.
        TextDatabase->setText(fileName_);
    } catch (...) {
        // A dialog failure leaves the box as it was.
    }
}

} // namespace qm::database
