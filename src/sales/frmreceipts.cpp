#include "sales/frmreceipts.h"
#include "forms/fieldrules.h"

#include "app/defaultcache.h"
#include "app/filters.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "platform/usformat.h"
#include "print/companyname.h"
#include "forms/invoiceamounts.h"
#include "forms/invoiceprint.h"
#include "forms/missingrecords.h"
#include "sales/receiptprint.h"

#include <utility>
#include "sales/receiptrules.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace qm::sales {

namespace {
const QString Number = QStringLiteral("strNumber");
} // namespace

// What one save keeps between its start and its end, inside the form's
// transaction: the receipts the header batch writes and their links before.
struct frmReceipts::PendingSave {
    QStringList receipts;
    QStringList oldLinks;
};

forms::TransactionSpec receiptSpec()
{
    forms::TransactionSpec s = forms::documentSpec(QStringLiteral("Receipts"),
                                     QStringLiteral("Customer Receipt"), QStringLiteral("Receipt"));
    s.document.headerTable = QStringLiteral("Receipts");
    s.document.itemTable = QStringLiteral("ReceiptItems");
    s.document.itemLink = QStringLiteral("ReceiptNumber");
    s.document.displayColumn = QStringLiteral("Receipt");
    s.document.displayPrefix = QStringLiteral("R-");
    s.document.extraValues = {{QStringLiteral("Country"), QStringLiteral("USA")},
                              {QStringLiteral("ReceiptType"), CashSalesReceipt},
                              {QStringLiteral("Undeposited"), QStringLiteral("yes")}};
    s.listAllEntry = QStringLiteral("List All - by Receipt");
    s.taxFile = QStringLiteral("U19S6S8K.dat");
    s.footerFile = QStringLiteral("MX34AQM7.dat");
    s.defaultFooter = [](const QString& company) { return forms::defaultFooter(company); };
    s.messageEditCaption = QStringLiteral("Receipt - Message Edit");
    s.listColumns = forms::documentListColumns(QStringLiteral("Receipt"), QStringLiteral("Receipt #"),
                                        QStringLiteral("CustomerName"), QStringLiteral("Customer"));
    s.searchBoxes = receiptSearchBoxes();
    return s;
}

frmReceipts::frmReceipts()
    : TransactionForm(receiptSpec())
{
    buildFields();
    CommandMessage->setToolTipText(QStringLiteral("Edit Custom Message on Receipts"));
}

void frmReceipts::buildFields()
{
    QWidget* page = FrameFile;
    TextReceipt = fileTextBox("TextReceipt");
    ComboCustomerName = fileCombo("ComboCustomerName");
    createAddressBoxes();
    ComboReceiptType = fileCombo("ComboReceiptType");
    ComboReceiptType->addItems({CashSalesReceipt, PaymentReceipt});
    LabelInvoice = new ui::Label(QStringLiteral("LabelInvoice"), QStringLiteral("Invoice"), page);
    TextInvoice = fileTextBox("TextInvoice");
    CommandInvoices = new ui::CommandButton(QStringLiteral("CommandInvoices"), QStringLiteral("Invoices"), page);
    CommandInvoices->setToolTipText(QStringLiteral("Customer's Invoices"));
    connect(CommandInvoices, &ui::CommandButton::Click, this, &frmReceipts::CommandInvoices_Click);
    ListInvoices = new ui::ListBox(QStringLiteral("ListInvoices"), false, page);
    ListInvoices->setPickList(true);
    ListInvoices->setAccessibleName(QStringLiteral("Customer's Invoices"));
    ListInvoices->hide();
    connect(ListInvoices, &ui::ListBox::Click, this, &frmReceipts::ListInvoices_Click);
    ComboPaymentMethod = fileCombo("ComboPaymentMethod");
    TextPaymentName = fileTextBox("TextPaymentName");
    TextAuthorNumber = fileTextBox("TextAuthorNumber");
    TextExpireDate = fileTextBox("TextExpireDate");
    createNotesAndAmountBoxes();
    for (ui::TextBox* shown : {TextReceipt, TextSubTotal, TextTotalAmnt}) {
        shown->setReadOnly(true);
        ui::setBackColor(shown, ui::SysColor::ThreeDHighlight);
    }
    for (ui::TextBox* amount : {TextSubTotal, TextDiscount, TextShipping, TextSalesTax, TextTotalAmnt, TextTaxPercent})
        amount->setAlignment(Qt::AlignRight);

    using C = forms::FieldCleaner;
    // Registered in the order the save writes them; the typing limit is
    // the column's width unless given. The display number is shown from
    // the row and never written back.
    addField(TextReceipt, shownOnlyRule("Receipt", C::Currency, "", false));
    addPartyField(ComboCustomerName);
    addAddressFields();
    addField(TextDateCreated, fieldRule("DateCreated", C::Text, 0, ""), 24);
    forms::HeaderFieldRule type = fieldRule("ReceiptType", C::Text, 0, "");
    type.marksChange = false; // only choosing a type marks the receipt
    typeField_ = addField(ComboReceiptType, type);
    addField(TextInvoice, linkRule("Invoice", ""));
    addNotesFields(0, "", "");
    paymentMethodField_ = addField(ComboPaymentMethod, fieldRule("PaymentMethod", C::Text, 24, ""));
    addField(TextPaymentName, fieldRule("PaymentName", C::Text, 0, ""));
    addField(TextAuthorNumber, fieldRule("AuthorNumber", C::Text, 0, "Credit Card / Check Number"));
    expireField_ = addField(TextExpireDate, fieldRule("ExpireDate", C::Date, 0, ""));
    addAmountFields(discountField_, shippingField_, salesTaxField_);

    placeFileFields({.partyCaption = QStringLiteral("Customer"),
                     .rightColumn = {{QStringLiteral("Receipt"), TextReceipt},
                                     {QStringLiteral("Method"), ComboPaymentMethod},
                                     {QStringLiteral("Name"), TextPaymentName},
                                     {QStringLiteral("Number"), TextAuthorNumber},
                                     {QStringLiteral("Expires:"), TextExpireDate, 1}}});
    // The receipt's type and its invoice link between the two columns.
    QGridLayout* g = fileLayout();
    placeLabelled(QStringLiteral("Type"), ComboReceiptType, 0, 3);
    g->addWidget(LabelInvoice, 1, 2);
    ui::setBuddyLabel(LabelInvoice, TextInvoice);
    auto* link = new QHBoxLayout;
    link->addWidget(TextInvoice, 1);
    link->addWidget(CommandInvoices);
    g->addLayout(link, 1, 3);
    g->addWidget(ListInvoices, 2, 2, 4, 2);
    // Between the customer's block and the right column in the Tab order too.
    tabAfter(ComboReceiptType, TextPhoneNumber);
    tabAfter(TextInvoice, ComboReceiptType);
    tabAfter(CommandInvoices, TextInvoice);
    tabAfter(ListInvoices, CommandInvoices);
}

void frmReceipts::fillPickLists()
{
    fillPartyAndEmployeeLists();
    ComboPaymentMethod->addItems(forms::pickRests(app::DefaultArray, app::DefaultArrayCount, QStringLiteral("PaymentMethod|")));
}

bool frmReceipts::readOnlyReceipt() const
{
    return !hasHeaderRows() || !hasCurrentHeader()
        || headerRecordset().field(QStringLiteral("Undeposited")) == forms::kBlank;
}

ui::TextBox* frmReceipts::subTotalBox() const
{
    return readOnlyReceipt() ? nullptr : TextSubTotal;
}

// ---- File/Edit entry and the invoice link ----

void frmReceipts::fileTabEntered()
{
    // A deposited receipt keeps its date and its invoice: its calendar and
    // invoice buttons lock with its boxes (documentReadOnly).
    showInvoiceLink();
}

void frmReceipts::showInvoiceLink()
{
    const QString type = ComboReceiptType->text();
    if (type == CashSalesReceipt) {
        for (QWidget* w : std::initializer_list<QWidget*>{LabelInvoice, TextInvoice, CommandInvoices, ListInvoices})
            w->hide();
    } else if (type == PaymentReceipt) {
        LabelInvoice->show();
        TextInvoice->show();
        CommandInvoices->show();
        ListInvoices->hide();
    }
}

void frmReceipts::ComboReceiptType_Click()
{
    const QString type = ComboReceiptType->text();
    if (type == CashSalesReceipt) {
        HeaderChanged = true;
        // A cash sale names no invoice; the one it named is recomputed at the save.
        TextInvoice->setText(forms::kBlank);
    }
    showInvoiceLink();
}

// Only the two types post: any other text (a name typed into the wrong box)
// would leave the receipt out of the books.
void frmReceipts::ComboReceiptType_Validate(bool& cancel)
{
    if (boxLocked(ComboReceiptType))
        return; // a deposited receipt keeps what it holds
    const std::optional<QString> type = receiptTypeOf(ComboReceiptType->text());
    if (!type) {
        cancel = true;
        ui::msgBox(ReceiptTypeMessage, ui::vbOKOnly + ui::vbExclamation, ReceiptTypeTitle);
        return;
    }
    if (*type != ComboReceiptType->text())
        ComboReceiptType->setText(*type);
    // A typed type counts as a picked one: it marks the receipt and switches
    // the invoice link.
    if (fileTabSelected())
        HeaderChanged = true;
    if (*type == CashSalesReceipt && !TextInvoice->text().trimmed().isEmpty())
        TextInvoice->setText(forms::kBlank);
    showInvoiceLink();
}

bool frmReceipts::documentSavable()
{
    if (receiptsWithoutType(headerSet()).isEmpty())
        return true;
    ui::msgBox(ReceiptTypeMessage, ui::vbOKOnly + ui::vbExclamation, ReceiptTypeTitle);
    return false;
}

void frmReceipts::CommandInvoices_Click()
{
    if (ListInvoices->isVisible()) {
        ListInvoices->hide();
        return;
    }
    ListInvoices->show();
    ListInvoices->raise();
    ListInvoices->setFocus();
    ListInvoices->clear();
    QStringList lines{unpaidInvoiceHeading()};
    if (connection().isOpen()) {
        try {
            lines = unpaidInvoiceLines(connection(), ComboCustomerName->text());
        } catch (const data::DataError&) {
            // The picker shows its heading alone.
        }
    }
    for (const QString& line : lines)
        ListInvoices->addItem(line);
    // The first invoice is current, not the heading above it: Enter picks it.
    ListInvoices->setCurrentRow(ListInvoices->count() > 1 ? 1 : 0);
}

void frmReceipts::ListInvoices_Click()
{
    const int index = ListInvoices->listIndex();
    if (index < 0)
        return;
    if (index == 0) {
        ui::msgBox(QStringLiteral("Please Select an Unpaid Invoice"), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Unpaid Invoices"));
        return;
    }
    const QString invoice = invoiceOfLine(ListInvoices->list(index));
    if (invoice.isEmpty())
        return;
    TextInvoice->setText(invoice);
    HeaderChanged = true;
    ListInvoices->hide();
}

// ---- Field handlers ----

void frmReceipts::fieldChange(int field)
{
    if (field == expireField_) {
        QString tip = TextExpireDate->text();
        app::FilterDateLong(tip);
        TextExpireDate->setToolTip(tip);
    }
    TransactionForm::fieldChange(field);
}

void frmReceipts::fieldValidate(int field, bool& cancel)
{
    QWidget* box = fieldBox(field);
    const QString typed = boxText(box);
    if (field == typeField_) {
        ComboReceiptType_Validate(cancel);
        return;
    }
    // A blank left in the receipt's own boxes is taken as it is; the
    // document's boxes go to the form's checks, the date's refusal of it too.
    if (typed == forms::kBlank && (field == paymentMethodField_ || field == expireField_))
        return;
    if (field == paymentMethodField_) {
        QString t = typed;
        app::FilterName(t);
        setBoxText(box, t.left(72));
        return;
    }
    if (field == expireField_) {
        QString t = typed;
        app::FilterText(t);
        if (t != forms::kBlank) {
            if (us::isBoxDate(t)) {
                app::FilterDate(t);
            } else {
                cancel = true;
                ui::msgBox(us::dateRefusal(t), ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Date"));
            }
        }
        setBoxText(box, t);
        return;
    }
    TransactionForm::fieldValidate(field, cancel);
}

std::optional<app::CurrencyEntryRules> frmReceipts::moneyBoxRules(int field) const
{
    if (field != discountField_ && field != shippingField_ && field != salesTaxField_)
        return std::nullopt;
    // The sales tax tests the text as typed, the others the cleaned one.
    return app::CurrencyEntryRules{.testTyped = field == salesTaxField_};
}

void frmReceipts::fieldClick(int field)
{
    TransactionForm::fieldClick(field);
    if (field == typeField_)
        ComboReceiptType_Click();
}

// A short cache line leaves the boxes past its end as they are.
void frmReceipts::partyPicked()
{
    fillPartyAddress(true);
}

// ---- Amounts ----

void frmReceipts::CalculateTotals()
{
    if (readOnlyReceipt())
        return; // a deposited receipt's amounts are what the deposit holds
    recalculateTotals();
}

// ---- The linked invoices ----

void frmReceipts::writeInvoicePaidDue(const QStringList& invoices)
{
    forms::storeInvoicePaidDue(connection(), invoices);
}

void frmReceipts::documentStoredAgain(const forms::NewDocument& stored)
{
    // The invoice it pays counts it again.
    QStringList links = storedInvoiceLinks(connection(), {stored.strNumber});
    links << TextInvoice->text();
    writeInvoicePaidDue(links);
}

std::optional<forms::TransactionForm::Settled> frmReceipts::settledNow(data::Connection& connection) const
{
    // A payment pays the invoice its box names; a cash sale none.
    QString invoice = TextInvoice->text();
    app::FilterText(invoice);
    if (receiptTypeOf(ComboReceiptType->text()) != PaymentReceipt || invoice == forms::kBlank)
        return std::nullopt;
    const std::optional<forms::SettledNow> now =
        forms::invoiceSettledBesides(connection, invoice, QStringLiteral("Receipts"), headerRecordset().field(Number));
    if (!now)
        return std::nullopt;
    return Settled{QStringLiteral("invoice ") + invoice, *now};
}

void frmReceipts::CalculateTotalDue()
{
    if (!connection().isOpen() || !hasCurrentHeader())
        return;
    try {
        QStringList links = storedInvoiceLinks(connection(), {LabelstrNumber->caption()});
        links << TextInvoice->text();
        writeInvoicePaidDue(links);
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
    }
}

// A save writes the item rows, the header and the paid and due amounts of
// every invoice a changed receipt named before or names now, all in the
// form's one transaction; when a part fails nothing is written and the
// record sets keep what was typed.
void frmReceipts::documentWriteStarting(DocumentWrite write)
{
    if (write == DocumentWrite::Delete) {
        // Inside the delete's transaction, while the receipt is still there.
        deletedLinks_ = storedInvoiceLinks(connection(), {headerSet().field(Number)});
        deletedLinks_ << headerSet().field(QStringLiteral("Invoice"));
        return;
    }
    save_.reset();
    // Every save works them out again, whatever it changed: one that failed
    // leaves nothing behind for the next to remember.
    if (!headerSet().isOpen())
        return;
    auto s = std::make_shared<PendingSave>();
    for (const PendingRow& p : changedRows(headerSet(), Number))
        s->receipts << p.key;
    if (hasCurrentHeader() && !s->receipts.contains(headerSet().field(Number)))
        s->receipts << headerSet().field(Number);
    s->oldLinks = storedInvoiceLinks(connection(), s->receipts);
    save_ = s;
}

// A receipt a deposit holds stays until the deposit lets it go.
bool frmReceipts::documentDeletable()
{
    const QString receipt = headerSet().field(QStringLiteral("Receipt"));
    std::optional<HoldingDeposit> held;
    try {
        held = holdingDeposit(connection(), receipt);
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
        return false;
    }
    if (!held)
        return true;
    ui::msgBox(heldReceiptText(receipt, *held), ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Delete Receipt"));
    return false;
}

void frmReceipts::documentWritten(DocumentWrite write)
{
    if (write == DocumentWrite::Delete) {
        writeInvoicePaidDue(deletedLinks_); // a failure undoes the delete
        deletedLinks_.clear();
        return;
    }
    if (const auto s = std::exchange(save_, nullptr))
        writeInvoicePaidDue(s->oldLinks + storedInvoiceLinks(connection(), s->receipts));
}

// ---- Missing customer and item ----

void frmReceipts::CheckItem()
{
    checkMissingItem(forms::missingItem(), [this](const QString& name) { return insertItem(connection(), itemFromRow(name)); });
}

// ---- Printout ----

bool frmReceipts::printout(QString& caption, QString& rtf)
{
    ReceiptPrintHeader h;
    fillPrintHeader(h);
    h.receipt = TextReceipt->text();
    const QList<forms::PrintItem> items = printItems();
    const QString company = print::companyNameFromCaption(print::mainWindowCaption());
    caption = receiptPrintoutCaption(h.receipt);
    rtf = receiptPrintout(h, items, forms::printCompanyFromCache(), receiptFooter(company));
    return true;
}

} // namespace qm::sales
