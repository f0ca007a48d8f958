/*
 * Lays out the setup window and runs the creation of a company database from its button. Each
 * start-number box is checked when the focus leaves it, and CommandCreateDB_Click repeats the
 * checks before it takes the path and chart variant from databasePath() and chartVariant() and
 * calls setUpCompanyDatabase. A refused or failed creation shows a message and leaves the window
 * open for another try. Success keeps the data-source name, tells the user and closes every
 * window.
 */
#include "database/dbsetupform.h"

#include "database/dsnfile.h"
#include "database/setupui.h"
#include "database/shellhooks.h"
#include "database/startnumber.h"
#include "platform/dialogs.h"
#include "platform/editswitch.h"
#include "platform/textfile.h"
#include "platform/usformat.h"
#include "platform/validate.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm::database {

namespace {

const QChar kQuote = u'"';

// The check both start-number boxes make before the focus may leave.
void checkStartNumber(ui::TextBox* box, bool& cancel, const QString& message,
                      const QString& title)
{
    // An accepted entry is written back in its tidied form, so the box shows what the check
    // settled on. An empty result means the text cannot serve as a start number.
    if (const auto tidy = tidyStartNumber(box->text())) {
        box->setText(*tidy);
        return;
    }
    // Tells the caller that the check failed, which keeps the focus in the box; its text is left
    // as typed for the user to correct.
    cancel = true;
    ui::msgBox(message, ui::vbOKOnly, title);
}

} // namespace

QString DBSetupForm::quoted(const QString& caption)
{
    return kQuote + caption + kQuote;
}

DBSetupForm::DBSetupForm()
{
    setCaption(QStringLiteral("Database Setup"));
    // The start-number boxes select their text but leave the Edit menu off.
    ui::keepEditMenuOff(this);

    Label1_1 = new ui::Label(QStringLiteral("Label1"),
                             QStringLiteral("Invoice Numbers will start with an ") + quoted(QStringLiteral("I"))
                                 + QStringLiteral(" (I-1204). Please enter the starting number "
                                                  "for the first invoice."),
                             this);
    // Both explanatory labels carry the name Label1, so the Index property is what tells them
    // apart.
    Label1_1->setProperty("Index", 1);
    Label1_1->setWordWrap(true);
    Label2 = new ui::Label(QStringLiteral("Label2"), QStringLiteral("Invoice #     I-"), this);
    setBold(Label2);
    TextInvoiceNumber = new ui::TextBox(QStringLiteral("TextInvoiceNumber"), this);
    TextInvoiceNumber->setText(QStringLiteral("1"));

    Label1_2 = new ui::Label(QStringLiteral("Label1"),
                             QStringLiteral("Receipt Numbers will start with an ") + quoted(QStringLiteral("R"))
                                 + QStringLiteral(" (R-1204). Please enter the starting number "
                                                  "for the first receipt."),
                             this);
    Label1_2->setProperty("Index", 2);
    Label1_2->setWordWrap(true);
    Label3 = new ui::Label(QStringLiteral("Label3"), QStringLiteral("Receipt #    R-"), this);
    setBold(Label3);
    TextReceiptNumber = new ui::TextBox(QStringLiteral("TextReceiptNumber"), this);
    TextReceiptNumber->setText(QStringLiteral("1"));
    // Their labels end in the number's prefix: named by what they hold.
    TextInvoiceNumber->setAccessibleName(QStringLiteral("First Invoice Number"));
    TextReceiptNumber->setAccessibleName(QStringLiteral("First Receipt Number"));

    CommandCreateDB = new ui::CommandButton(QStringLiteral("CommandCreateDB"),
                                            QStringLiteral("&Create Database"), this);
    CommandCreateDB->setToolTipText(QStringLiteral("Create Database "));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(decorativeLine(QStringLiteral("Line1"), this));
    layout->addWidget(Label1_1);
    auto* invoiceRow = new QHBoxLayout;
    invoiceRow->addWidget(Label2);
    invoiceRow->addWidget(TextInvoiceNumber, 1);
    layout->addLayout(invoiceRow);
    layout->addWidget(decorativeLine(QStringLiteral("Line2"), this));
    layout->addWidget(Label1_2);
    auto* receiptRow = new QHBoxLayout;
    receiptRow->addWidget(Label3);
    receiptRow->addWidget(TextReceiptNumber, 1);
    layout->addLayout(receiptRow);
    layout->addWidget(decorativeLine(QStringLiteral("Line3"), this));
    // Left empty here. Controls added to it later appear between Line3 and the Create button,
    // without changing the rest of the layout.
    middle_ = new QVBoxLayout;
    layout->addLayout(middle_);
    layout->addWidget(CommandCreateDB, 0, Qt::AlignHCenter);
    layout->addWidget(decorativeLine(QStringLiteral("Line4"), this));

    connect(TextInvoiceNumber, &ui::TextBox::GotFocus, this,
            &DBSetupForm::TextInvoiceNumber_GotFocus);
    connect(TextReceiptNumber, &ui::TextBox::GotFocus, this,
            &DBSetupForm::TextReceiptNumber_GotFocus);
    connect(TextInvoiceNumber, &ui::TextBox::Validate, this,
            &DBSetupForm::TextInvoiceNumber_Validate);
    connect(TextReceiptNumber, &ui::TextBox::Validate, this,
            &DBSetupForm::TextReceiptNumber_Validate);
    connect(CommandCreateDB, &ui::CommandButton::Click, this,
            &DBSetupForm::CommandCreateDB_Click);
}

void DBSetupForm::TextInvoiceNumber_GotFocus()
{
    // With the whole number selected, typing replaces it instead of adding to the 1 already there.
    TextInvoiceNumber->selectAllText();
}

void DBSetupForm::TextReceiptNumber_GotFocus()
{
    TextReceiptNumber->selectAllText();
}

void DBSetupForm::TextInvoiceNumber_Validate(bool& cancel)
{
    // The box and both texts are the only differences from the receipt check, so a change to the
    // rule belongs in checkStartNumber or tidyStartNumber.
    checkStartNumber(TextInvoiceNumber, cancel,
                     QStringLiteral("Please insert a starting number for invoices."),
                     QStringLiteral("Invoice Number"));
}

void DBSetupForm::TextReceiptNumber_Validate(bool& cancel)
{
    checkStartNumber(TextReceiptNumber, cancel,
                     QStringLiteral("Please insert a starting number for receipts."),
                     QStringLiteral("Receipt Number"));
}

void DBSetupForm::CommandCreateDB_Click()
{
    // Reached from a key while a start-number box holds the focus: its
    // check still comes first, and so does that of a box left unchecked.
    if (!ui::ValidateFilter::validateFocused() || !ui::ValidateFilter::validateWindow(this))
        return;

    // Exactly as given: no trimming, no extension added.
    const QString path = databasePath();
    // Declared outside the block so that the wait cursor ends with the block, before one of the
    // message boxes below opens, while the result lives on.
    SetupResult result;
    {
        ui::WaitCursor wait;
        CreateOptions options;
        options.created = us::today();
        // Selects which default rows the new company gets, as createCompanyDatabase passes it to
        // defaultRows along with the date.
        options.variant = chartVariant();
        // The start numbers go nowhere: a new company numbers its first
        // records by the usual rule.
        result = setUpCompanyDatabase(path, files::programFolder(), options);
    }
    // Handled apart from other failures because the file at the path was left untouched: the user
    // gets the standing warning and can choose another path.
    if (result.status == CreateResult::Status::Exists) {
        ui::msgBox(existsWarningText(path), ui::vbOKOnly + ui::vbCritical, existsWarningTitle());
        return;
    }
    // Covers a database that could not be built as well as a definition that could not be written.
    // In the second case the finished database has already been removed, so the closing sentence
    // of the message holds for both.
    if (!result.ok()) {
        ui::msgBox(result.error + QStringLiteral("\r\nData Base was not created."),
                   ui::vbOKOnly + ui::vbCritical, QStringLiteral("Database Setup"));
        return;
    }
    // Reached only when the database and its definition are both in place, so a refused or failed
    // attempt leaves dsnName_ as it was.
    dsnName_ = result.dsnName;
    ui::msgBox(setupCompleteText(), ui::vbOKOnly + ui::vbExclamation, setupCompleteTitle());
    // Comes last, after the user has dismissed the message, since this window is closed along with
    // the others.
    closeEveryWindow();
}

} // namespace qm::database
