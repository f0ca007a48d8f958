/*
 * Builds a window that takes a database path, picked in a file dialog or typed, and turns it into
 * a connection definition in the program folder. The constructor lays out the controls and wires
 * the two buttons; Form_Load fills in the instructions. A picked path goes through fileName_ into
 * the text box, and the create button reads only the box, so typed text counts too. A failed write
 * leaves the window open; a successful one ends by closing the loaded windows.
 */
#include "database/frmdsnsetup.h"

#include "database/dsnfile.h"
#include "database/setupui.h"
#include "database/shellhooks.h"
#include "platform/dialogs.h"
#include "platform/editswitch.h"
#include "platform/textfile.h"

#include <QVBoxLayout>

namespace qm::database {

frmDSNSetup::frmDSNSetup()
{
    setObjectName(QStringLiteral("frmDSNSetup"));
    setCaption(QStringLiteral("DSN Setup"));
    // Its boxes leave the Edit menu off.
    ui::keepEditMenuOff(this);

    Label1 = new ui::Label(QStringLiteral("Label1"), QString(), this);
    Label1->setWordWrap(true);
    CommandSelect =
        new ui::CommandButton(QStringLiteral("CommandSelect"), QStringLiteral("&Select Database"), this);
    CommandSelect->setToolTipText(QStringLiteral("Select the database to connect to"));
    Label2 = new ui::Label(QStringLiteral("Label2"), QStringLiteral("Selected Database"), this);
    setBold(Label2);
    TextDatabase = new ui::TextBox(QStringLiteral("TextDatabase"), this);
    TextDatabase->setToolTip(QStringLiteral("Database Location"));
    CommandCreateDSN = new ui::CommandButton(QStringLiteral("CommandCreateDSN"),
                                             QStringLiteral("&Create DSN File"), this);
    CommandCreateDSN->setToolTipText(QStringLiteral("Write the DSN connection file"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(decorativeLine(QStringLiteral("Line1"), this));
    layout->addWidget(Label1);
    layout->addWidget(CommandSelect, 0, Qt::AlignLeft);
    layout->addWidget(decorativeLine(QStringLiteral("Line2"), this));
    layout->addWidget(Label2);
    layout->addWidget(TextDatabase);
    layout->addWidget(CommandCreateDSN, 0, Qt::AlignLeft);
    layout->addWidget(decorativeLine(QStringLiteral("Line3"), this));
    setClientSizeTwips(6600, 3600);

    // Tab goes from select to create to the path box, which is not the top-to-bottom order of the
    // layout.
    setTabOrder(CommandSelect, CommandCreateDSN);
    setTabOrder(CommandCreateDSN, TextDatabase);
    CommandSelect->setFocus();

    connect(CommandSelect, &ui::CommandButton::Click, this, &frmDSNSetup::CommandSelect_Click);
    connect(CommandCreateDSN, &ui::CommandButton::Click, this,
            &frmDSNSetup::CommandCreateDSN_Click);
}

void frmDSNSetup::Form_Load()
{
    const QChar q = u'"';
    Label1->setCaption(QStringLiteral(" Click ") + q + QStringLiteral("&Select Database") + q
                       + QStringLiteral(" and select database to be connected. Then click ") + q
                       + QStringLiteral("&Create DSN File") + q
                       + QStringLiteral(" and DSN connection file be be created."));
}

// fileName_ changes only on a confirmed choice and is what the next dialog starts from. Text typed
// by hand is never copied into it, so a cancel replaces that text.
void frmDSNSetup::CommandSelect_Click()
{
    try {
        // No overwrite question: an existing database is what is picked here.
        const auto choice = ui::dialogs().saveFile(databaseFileRequest(fileName_));
        if (choice)
            fileName_ = choice->path;
        // A cancel puts back the last confirmed name, empty at first.
        TextDatabase->setText(fileName_);
    } catch (...) {
        // A dialog failure leaves the box as it was.
    }
}

void frmDSNSetup::CommandCreateDSN_Click()
{
    // Taken as typed: blanks and all.
    CreateDSN(TextDatabase->text());
}

bool frmDSNSetup::CreateDSN(const QString& databasePath)
{
    DsnWriteResult written;
    {
        // The wait cursor lives only in this block, so it is gone before a message box waits for
        // the user.
        ui::WaitCursor wait;
        written = writeDsnFile(databasePath, files::programFolder());
    }
    if (!written.ok) {
        ui::msgBox(written.error + QStringLiteral("\r\nThe DSN Connection File was not written."),
                   ui::vbOKOnly + ui::vbCritical, QStringLiteral("DSN Setup"));
        // dsnName_ still holds the name from the last successful write, or is empty.
        return false;
    }
    // Stored before the windows close: after closeEveryWindow, which can unload this form too, no
    // member is touched.
    dsnName_ = written.dsnName;
    ui::msgBox(setupCompleteText(), ui::vbOKOnly + ui::vbExclamation, setupCompleteTitle());
    closeEveryWindow();
    return true;
}

} // namespace qm::database
