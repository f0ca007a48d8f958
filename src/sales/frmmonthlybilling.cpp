/*
 * Lists invoices in a multi-select box and puts up a billing printout for each selected one the
 * user confirms. Loading the form fills the list through a short-lived connection; the print run
 * then works back from the row text, taking the invoice number out of it, looking up the matching
 * invoices and building a document after each Yes. The connection for the item reads is a member
 * that outlasts the run, so it is closed by the next run or when the form unloads. Data errors
 * from loading and printing end in the same message box.
 */
#include "sales/frmmonthlybilling.h"

#include "app/mdimain.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "print/frmmessageedit.h"
#include "sales/billing.h"
#include "forms/invoiceprint.h"

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace qm::sales {

namespace {

QString connectString()
{
    return app::MDIMain::instance().ConnectString;
}

QString mainCaption()
{
    // Without a main window the caption is empty, and the company name is then worked out from an
    // empty text.
    return app::MDIMain::hasInstance() ? app::MDIMain::instance().windowTitle() : QString();
}

void showDataError(const data::DataError& e)
{
    ui::showFailure(e, ui::vbOKOnly + ui::vbExclamation, billingTitle());
}

} // namespace

frmMonthlyBilling::frmMonthlyBilling(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmMonthlyBilling"));
    setCaption(QStringLiteral("Monthly Billing"));

    Label1 = new ui::Label(QStringLiteral("Label1"),
                           QStringLiteral("Select Invoices with Amount Due that you want to have printed."),
                           this);
    Label2 = new ui::Label(QStringLiteral("Label2"), QStringLiteral("&Date"), this);
    Label3 = new ui::Label(QStringLiteral("Label3"), QStringLiteral("&Invoice"), this);
    Label4 = new ui::Label(QStringLiteral("Label4"), QStringLiteral("Client &Name"), this);
    Label5 = new ui::Label(QStringLiteral("Label5"), QStringLiteral("&Total Invoice"), this);
    Label6 = new ui::Label(QStringLiteral("Label6"), QStringLiteral("Amount &Due"), this);

    ListInvoices = new ui::ListBox(QStringLiteral("ListInvoices"), true, this);
    // The columns are counted in characters, so the font has to be monospaced; the style hint asks
    // Qt for another fixed-pitch font where Courier New is not installed.
    QFont listFont(QStringLiteral("Courier New"));
    listFont.setStyleHint(QFont::TypeWriter);
    listFont.setPointSizeF(8.25);
    ListInvoices->setFont(listFont);
    // Every row is 83 characters of one fixed-pitch font: the list lays out
    // hundreds of them without measuring each.
    ListInvoices->setUniformItemSizes(true);
    for (ui::Label* heading : {Label2, Label3, Label4, Label5, Label6}) {
        heading->setFont(listFont);
        ui::setBuddyLabel(heading, ListInvoices);
    }

    CommandSelectAll = new ui::CommandButton(QStringLiteral("CommandSelectAll"),
                                             QStringLiteral("Select All Invoices for Billing"), this);
    CommandSettings = new ui::CommandButton(QStringLiteral("CommandSettings"),
                                            QStringLiteral("Message Settings for Monthly Billing"), this);
    CommandPrintAll = new ui::CommandButton(QStringLiteral("CommandPrintAll"),
                                            QStringLiteral("&Start Printing Monthly Bills"), this);
    CommandCancel = new ui::CommandButton(QStringLiteral("CommandCancel"),
                                          QStringLiteral("&Cancel Printing and Clear Selections"), this);

    // Headings over the fields of an 83-character row: 9, 15, 25, 17, 17.
    // Each heading is as wide as its field in the list's fixed-pitch font,
    // so it stands over its column whatever the window's width.
    auto* headings = new QHBoxLayout;
    headings->setSpacing(0);
    // The pitch is fractional: each heading starts where its field's first
    // character is drawn, not where a rounded pitch would put it.
    const qreal pitch = QFontMetricsF(listFont).horizontalAdvance(QLatin1Char('0'));
    headings->addSpacing(ListInvoices->frameWidth() + 3);
    int chars = 0;
    int x = 0;
    // The right edge of each column is rounded from the running character count, so rounding
    // errors do not add up. With a pitch of 6.6 the edges fall at 59, 158, 323, 436 and 548,
    // giving widths of 59, 99, 165, 113 and 112; a pitch rounded to 7 would end at 581. A caption
    // wider than its column keeps its full width, and since x advances by the real width, the next
    // heading gives up the excess.
    for (auto [heading, width] : {std::pair{Label2, 9}, std::pair{Label3, 15}, std::pair{Label4, 25},
                                  std::pair{Label5, 17}, std::pair{Label6, 17}}) {
        chars += width;
        const int end = qRound(chars * pitch);
        heading->setFixedWidth(std::max(end - x, heading->sizeHint().width()));
        x += heading->width();
        headings->addWidget(heading);
    }
    // The stretch takes the spare width; without it the layout would spread the headings away from
    // their columns.
    headings->addStretch(1);

    auto* buttons = new QHBoxLayout;
    for (ui::CommandButton* b : {CommandSelectAll, CommandSettings, CommandPrintAll, CommandCancel})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(headings);
    layout->addWidget(ListInvoices, 1);
    layout->addLayout(buttons);
    setClientSizeTwips(10800, 6000);

    connect(CommandSelectAll, &ui::CommandButton::Click, this, &frmMonthlyBilling::CommandSelectAll_Click);
    connect(CommandSettings, &ui::CommandButton::Click, this, &frmMonthlyBilling::CommandSettings_Click);
    connect(CommandPrintAll, &ui::CommandButton::Click, this, &frmMonthlyBilling::CommandPrintAll_Click);
    connect(CommandCancel, &ui::CommandButton::Click, this, &frmMonthlyBilling::CommandCancel_Click);
}

frmMonthlyBilling::~frmMonthlyBilling() = default;

void frmMonthlyBilling::Form_Load()
{
    // The list is read at load and not again after a print run, so the rows show the amounts as
    // they stood then.
    loadList();
}

void frmMonthlyBilling::loadList()
{
    // Cleared before the read, so a failure to open or to read leaves an empty list next to the
    // message, not old rows.
    ListInvoices->clear();
    try {
        data::Connection connection = data::Connection::open(connectString());
        for (const QString& row : billingListRows(connection))
            ListInvoices->addItem(row);
        connection.close();
    } catch (const data::DataError& e) {
        showDataError(e);
    }
}

void frmMonthlyBilling::CommandSelectAll_Click()
{
    for (int i = 0; i < ListInvoices->listCount(); ++i)
        ListInvoices->setSelected(i, true);
}

void frmMonthlyBilling::CommandSettings_Click()
{
    print::frmMessageEdit::openFor(print::FooterKind::MonthlyBilling, *this, 1600, 1720);
}

void frmMonthlyBilling::CommandPrintAll_Click()
{
    // Counts list rows, not invoices: the question below gives this number, while the run may ask
    // more often when one invoice number matches several records.
    int count = 0;
    for (int i = 0; i < ListInvoices->listCount(); ++i)
        if (ListInvoices->isSelected(i) && !ListInvoices->list(i).isEmpty())
            ++count;
    if (count == 0) {
        ui::msgBox(noSelectionMessage(), ui::vbOKOnly + ui::vbExclamation, billingTitle());
        return;
    }
    if (ui::msgBox(printCountQuestion(count), ui::vbOKCancel + ui::vbExclamation, billingTitle())
        == ui::vbCancel)
        return;

    try {
        // Two connections are open during the run: this local one looks up the invoices, the
        // member one serves the item reads of each document.
        data::Connection invoices = data::Connection::open(connectString());
        // An earlier run leaves its connection open, so it is closed before the member takes a new
        // one.
        if (itemConnection_.isOpen())
            itemConnection_.close();
        itemConnection_ = data::Connection::open(connectString());

        // Company data and name are read once, so all documents of one run carry the same ones.
        const forms::PrintCompany company = forms::printCompanyFromCache();
        const QString companyName = forms::companyNameFromCaption(mainCaption());
        bool cancelled = false;
        for (int i = 0; i < ListInvoices->listCount() && !cancelled; ++i) {
            if (!ListInvoices->isSelected(i))
                continue;
            const QString row = ListInvoices->list(i);
            for (const BillingInvoice& invoice : invoicesNamed(invoices, displayNumberOfRow(row))) {
                // No skips just this invoice and the run goes on; Cancel ends it after the current
                // row.
                const ui::MsgBoxResult answer =
                    ui::msgBox(printBillingQuestion(labelOfRow(row)), ui::vbYesNoCancel, printBillingTitle());
                if (answer == ui::vbYes) {
                    const BillingDocument doc = billingDocument(itemConnection_, invoice, company, companyName);
                    forms::showPrintout(doc.caption, doc.rtf);
                } else if (answer == ui::vbCancel) {
                    // Later list rows are skipped; this invoice number's other rows are still asked.
                    cancelled = true;
                }
            }
        }
        invoices.close();
    } catch (const data::DataError& e) {
        // A failed run stops here without the exit question, so the window stays open with its
        // selections for another try.
        showDataError(e);
        return;
    }
    askExit();
}

void frmMonthlyBilling::CommandCancel_Click()
{
    for (int i = 0; i < ListInvoices->listCount(); ++i)
        ListInvoices->setSelected(i, false);
    // The selections are already gone when the question comes up; declining to exit leaves the
    // window open with nothing selected.
    askExit();
}

void frmMonthlyBilling::askExit()
{
    if (ui::msgBox(exitQuestion(), ui::vbOKCancel + ui::vbExclamation, billingTitle()) == ui::vbOK)
        unload();
}

void frmMonthlyBilling::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    (void)cancel;
    (void)mode;
    // Closes what the last print run left open. The cancel flag is not touched, so this form does
    // not hold up its own closing.
    if (itemConnection_.isOpen())
        itemConnection_.close();
}

} // namespace qm::sales
