/*
 * Builds the receipt entry window on top of TransactionForm: receiptSpec() hands the base its
 * tables, columns and texts, and buildFields() creates the boxes and registers them with their
 * cleaning rules. Edits on the File tab arrive in fieldChange(), which sets the change flags and
 * recomputes the totals, while line edits flow from CalculateLineAmount() through the subtotal box
 * into CalculateTotals(). A save is bracketed by documentWriteStarting() and documentWritten(),
 * which share save_ and so depend on running in that order. The paid and due amounts of linked
 * invoices are refreshed in the same transaction as the receipt. A receipt whose Undeposited field
 * is blank counts as deposited and is not recalculated.
 */
#include "sales/receipts.h"

#include "app/defaultcache.h"
#include "app/filters.h"
#include "platform/dialogs.h"
#include "platform/usformat.h"
#include "print/companyname.h"
#include "sales/invoiceamounts.h"
#include "sales/invoiceprint.h"
#include "sales/missingrecords.h"
#include "sales/receiptprint.h"
#include "sales/receiptrules.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace qm::sales {

namespace {
// A single space, not an empty string, stands for no value here. Comparisons with it do not match
// an empty string.
const QString Blank = QStringLiteral(" ");
// The key column by which a save identifies changed rows, the current rows and the receipts whose
// invoice links it reads.
const QString Number = QStringLiteral("strNumber");
} // namespace

// What one save holds between its start and its end: whether it runs in a
// transaction of its own, what it writes, and the edits to put back when
// the transaction is rolled back.
struct frmReceipts::PendingSave {
    // True only while the save has its own transaction; documentWritten() commits or rolls back on
    // the strength of it.
    bool open = false;
    // The three flags are fixed at the start of the save, so its end is judged by what it set out
    // to write and not by the form's flags at that later moment.
    bool items = false;
    bool header = false;
    bool totals = false;
    QStringList receipts;    // strNumber of every receipt the header batch writes
    QStringList oldLinks;    // their Invoice values before it
    // Copies taken before the batches run. They are needed when a batch went through but the
    // transaction as a whole was rolled back.
    QList<PendingRow> itemEdits;
    QList<PendingRow> headerEdits;
    // Keys of the rows that were current at the start, empty when there was none; they accompany
    // the edits when those are restored.
    QString currentItem;
    QString currentHeader;
};

TransactionSpec receiptSpec()
{
    TransactionSpec s;
    s.caption = QStringLiteral("Receipts");
    s.firstTabCaption = QStringLiteral("Receipts");
    s.firstTabToolTip = QStringLiteral("Receipts");
    s.document.headerTable = QStringLiteral("Receipts");
    s.document.itemTable = QStringLiteral("ReceiptItems");
    s.document.itemLink = QStringLiteral("ReceiptNumber");
    s.document.displayColumn = QStringLiteral("Receipt");
    s.document.displayPrefix = QStringLiteral("R-");
    // readOnlyReceipt() compares Undeposited with a single space, so the value yes given here
    // counts as not yet deposited and leaves a receipt editable.
    s.document.extraValues = {{QStringLiteral("Country"), QStringLiteral("USA")},
                              {QStringLiteral("ReceiptType"), CashSalesReceipt},
                              {QStringLiteral("Undeposited"), QStringLiteral("yes")}};
    s.partyColumn = QStringLiteral("CustomerName");
    s.listAllEntry = QStringLiteral("List All - by Receipt");
    s.taxFile = QStringLiteral("U19S6S8K.dat");
    s.footerFile = QStringLiteral("MX34AQM7.dat");
    s.defaultFooter = [](const QString& company) { return defaultFooter(company); };
    s.messageEditCaption = QStringLiteral("Receipt - Message Edit");
    s.listColumns = {{QStringLiteral("Receipt"), QStringLiteral("Receipt #"), 1000},
                     {QStringLiteral("DateCreated"), QStringLiteral("Date"), 1000},
                     {QStringLiteral("CustomerName"), QStringLiteral("Customer"), 2200},
                     {QStringLiteral("Address"), QStringLiteral("Address"), 900},
                     {QStringLiteral("City"), QStringLiteral("City"), 900},
                     {QStringLiteral("StateProvince"), QStringLiteral("State"), 600},
                     {QStringLiteral("PostalCode"), QStringLiteral("Zip"), 600},
                     {QStringLiteral("TotalAmnt"), QStringLiteral("Total"), 1000}};
    s.itemColumns = salesItemColumns();
    s.itemPickTag = QStringLiteral("Items|");
    s.searchBoxes = receiptSearchBoxes();
    s.newTitle = QStringLiteral("New Customer Receipt");
    s.newLine1 = QStringLiteral("New Customer Receipt will be Created.");
    s.newLine2 = QStringLiteral("Do you want to Create a New Customer Receipt?");
    s.deleteTitle = QStringLiteral("Delete Customer Receipt");
    s.deleteLine1 = QStringLiteral("WARNING: Customer Receipt will be Deleted.");
    s.deleteLine2 = QStringLiteral("Do you want to Delete Customer Receipt?");
    s.deleteItemTitle = QStringLiteral("Delete Receipt Item");
    s.deleteItemLine1 = QStringLiteral("WARNING: Item will be Deleted.");
    s.deleteItemLine2 = QStringLiteral("Do you want to Delete Receipt Item?");
    return s;
}

frmReceipts::frmReceipts()
    : TransactionForm(receiptSpec())
{
    // Needs the finished base: it uses FrameFile, TextDateCreated, TextTaxPercent and other
    // controls that this class does not create.
    buildFields();
    CommandMessage->setToolTipText(QStringLiteral("Edit Custom Message on Receipts"));
    setClientSizeTwips(11400, 8400);
}

// Works in three passes: create the controls, register them as fields, lay them out. The indexes
// returned by addField() are kept for those fields that the handlers below have to tell apart.
void frmReceipts::buildFields()
{
    QWidget* page = FrameFile;
    auto text = [page](const char* name) { return new ui::TextBox(QString::fromLatin1(name), page); };
    auto combo = [page](const char* name) {
        return new ui::ComboBox(QString::fromLatin1(name), ui::ComboBox::DropdownCombo, page);
    };
    TextReceipt = text("TextReceipt");
    ComboCustomerName = combo("ComboCustomerName");
    TextAddress = text("TextAddress");
    TextCity = text("TextCity");
    TextStateProvince = text("TextStateProvince");
    TextPostalCode = text("TextPostalCode");
    TextCountry = text("TextCountry");
    TextPhoneNumber = text("TextPhoneNumber");
    ComboReceiptType = combo("ComboReceiptType");
    ComboReceiptType->addItems({CashSalesReceipt, PaymentReceipt});
    LabelInvoice = new ui::Label(QStringLiteral("LabelInvoice"), QStringLiteral("Invoice"), page);
    TextInvoice = text("TextInvoice");
    CommandInvoices = new ui::CommandButton(QStringLiteral("CommandInvoices"), QStringLiteral("Invoices"), page);
    CommandInvoices->setToolTipText(QStringLiteral("Customer's Invoices"));
    connect(CommandInvoices, &ui::CommandButton::Click, this, &frmReceipts::CommandInvoices_Click);
    ListInvoices = new ui::ListBox(QStringLiteral("ListInvoices"), false, page);
    ListInvoices->hide();
    connect(ListInvoices, &ui::ListBox::Click, this, &frmReceipts::ListInvoices_Click);
    ComboPaymentMethod = combo("ComboPaymentMethod");
    TextPaymentName = text("TextPaymentName");
    TextAuthorNumber = text("TextAuthorNumber");
    TextExpireDate = text("TextExpireDate");
    TextNotes = new ui::MultiLineTextBox(QStringLiteral("TextNotes"), page);
    ComboReceivedBy = combo("ComboReceivedBy");
    TextSubTotal = text("TextSubTotal");
    TextDiscount = text("TextDiscount");
    TextShipping = text("TextShipping");
    TextSalesTax = text("TextSalesTax");
    TextTotalAmnt = text("TextTotalAmnt");
    // These are filled by code and not typed: the subtotal and total come from the calculations,
    // the receipt number from the row.
    for (ui::TextBox* shown : {TextReceipt, TextSubTotal, TextTotalAmnt}) {
        shown->setReadOnly(true);
        ui::setBackColor(shown, ui::SysColor::ThreeDHighlight);
    }
    for (ui::TextBox* amount : {TextSubTotal, TextDiscount, TextShipping, TextSalesTax, TextTotalAmnt, TextTaxPercent})
        amount->setAlignment(Qt::AlignRight);

    using C = FieldCleaner;
    auto rule = [](const char* column, C cleaner, int cut, const char* tip) {
        HeaderFieldRule r;
        r.column = QString::fromLatin1(column);
        r.cleaner = cleaner;
        r.cut = cut;
        r.toolTip = QString::fromLatin1(tip);
        return r;
    };
    // Shown from the row; the display number is never written back.
    auto companion = [](const char* column, bool saved) {
        // These boxes do not mark the receipt as changed when code fills them. For the subtotal
        // and total, CalculateTotals() sets TotalsChanged itself.
        HeaderFieldRule r;
        r.column = QString::fromLatin1(column);
        r.cleaner = C::Currency;
        r.lockable = false;
        r.saved = saved;
        r.marksChange = false;
        return r;
    };
    // Registered in the order the save writes them; the typing limit is
    // the column's width unless given.
    addField(TextReceipt, companion("Receipt", false));
    customerField_ = addField(ComboCustomerName,
                              rule("CustomerName", C::Name, 72, "Name - Last Name, First Name Middle Name"));
    setPartyCombo(ComboCustomerName, customerField_);
    addField(TextAddress, rule("Address", C::Text, 0, ""));
    addField(TextCity, rule("City", C::Text, 0, ""));
    addField(TextStateProvince, rule("StateProvince", C::State, 0, ""));
    addField(TextPostalCode, rule("PostalCode", C::Text, 0, ""), 24);
    addField(TextCountry, rule("Country", C::Text, 0, ""));
    addField(TextPhoneNumber, rule("PhoneNumber", C::Phone, 0, ""));
    addField(TextDateCreated, rule("DateCreated", C::Text, 0, ""), 24);
    HeaderFieldRule type = rule("ReceiptType", C::Text, 0, "");
    type.marksChange = false; // only choosing a type marks the receipt
    typeField_ = addField(ComboReceiptType, type);
    invoiceField_ = addField(TextInvoice, rule("Invoice", C::Text, 0, ""));
    addField(TextNotes, rule("Notes", C::Text, 0, ""));
    addField(ComboReceivedBy, rule("ReceivedBy", C::Text, 24, ""));
    paymentMethodField_ = addField(ComboPaymentMethod, rule("PaymentMethod", C::Text, 24, ""));
    addField(TextPaymentName, rule("PaymentName", C::Text, 0, ""));
    addField(TextAuthorNumber, rule("AuthorNumber", C::Text, 0, "Credit Card / Check Number"));
    expireField_ = addField(TextExpireDate, rule("ExpireDate", C::Date, 0, ""));
    addField(TextSubTotal, companion("SubTotal", true));
    discountField_ = addField(TextDiscount, rule("Discount", C::Currency, 0, ""));
    shippingField_ = addField(TextShipping, rule("Shipping", C::Currency, 0, ""));
    salesTaxField_ = addField(TextSalesTax, rule("SalesTax", C::Currency, 0, ""));
    addField(TextTotalAmnt, companion("TotalAmnt", true));

    QGridLayout* g = fileLayout();
    // The label's object name derives from its box, so ComboCustomerName gets
    // ComboCustomerNameLabel. The box must therefore have its name before the label is made.
    auto label = [page](const QString& caption, QWidget* buddy) {
        auto* l = new ui::Label(buddy->objectName() + QStringLiteral("Label"), caption, page);
        ui::setBuddyLabel(l, buddy);
        return l;
    };
    // The stretch factors 2, 1 and 1 give the first box half of the spare width and the other two
    // a quarter apiece.
    auto row3 = [](QWidget* a, QWidget* b, QWidget* c) {
        auto* h = new QHBoxLayout;
        h->addWidget(a, 2);
        h->addWidget(b, 1);
        h->addWidget(c, 1);
        return h;
    };
    g->addWidget(label(QStringLiteral("Customer"), ComboCustomerName), 0, 0);
    g->addWidget(LabelCommand, 0, 1);
    g->addWidget(label(QStringLiteral("Type"), ComboReceiptType), 0, 2);
    g->addWidget(ComboReceiptType, 0, 3);
    g->addWidget(label(QStringLiteral("Receipt"), TextReceipt), 0, 4);
    g->addWidget(TextReceipt, 0, 5, 1, 2);
    g->addWidget(ComboCustomerName, 1, 0, 1, 2);
    g->addWidget(LabelInvoice, 1, 2);
    auto* link = new QHBoxLayout;
    link->addWidget(TextInvoice, 1);
    link->addWidget(CommandInvoices);
    g->addLayout(link, 1, 3);
    g->addWidget(label(QStringLiteral("Date"), TextDateCreated), 1, 4);
    g->addWidget(TextDateCreated, 1, 5);
    g->addWidget(CommandDateCreated, 1, 6);
    g->addWidget(TextAddress, 2, 0, 1, 2);
    // Spans rows 2 to 5 under the invoice box, in cells left free for it while it is hidden.
    g->addWidget(ListInvoices, 2, 2, 4, 2);
    g->addWidget(label(QStringLiteral("Method"), ComboPaymentMethod), 2, 4);
    g->addWidget(ComboPaymentMethod, 2, 5, 1, 2);
    g->addLayout(row3(TextCity, TextStateProvince, TextPostalCode), 3, 0, 1, 2);
    g->addWidget(label(QStringLiteral("Name"), TextPaymentName), 3, 4);
    g->addWidget(TextPaymentName, 3, 5, 1, 2);
    g->addWidget(TextCountry, 4, 0, 1, 2);
    g->addWidget(label(QStringLiteral("Number"), TextAuthorNumber), 4, 4);
    g->addWidget(TextAuthorNumber, 4, 5, 1, 2);
    g->addWidget(label(QStringLiteral("Phone"), TextPhoneNumber), 5, 0);
    g->addWidget(TextPhoneNumber, 5, 1);
    g->addWidget(label(QStringLiteral("Expires:"), TextExpireDate), 5, 4);
    g->addWidget(TextExpireDate, 5, 5);
    placeCommonFileControls(6, 7);
    g->addWidget(label(QStringLiteral("Notes"), TextNotes), 8, 0);
    g->addWidget(TextNotes, 8, 1, 2, 2);
    g->addWidget(label(QStringLiteral("Received By"), ComboReceivedBy), 10, 0);
    g->addWidget(ComboReceivedBy, 10, 1, 1, 2);
    g->addWidget(label(QStringLiteral("Tax (%)"), TextTaxPercent), 9, 3);
    g->addWidget(TextTaxPercent, 9, 4);
    // The five amounts fill rows 7 to 11, Sub Total first and Total last. The second addWidget()
    // call advances r, so the label has to be placed before its box.
    int r = 7;
    for (auto [caption, box] : {std::pair{"Sub Total", TextSubTotal}, std::pair{"Discount", TextDiscount},
                                std::pair{"Shipping", TextShipping}, std::pair{"Sales Tax", TextSalesTax},
                                std::pair{"Total", TextTotalAmnt}}) {
        g->addWidget(label(QString::fromLatin1(caption), box), r, 5);
        g->addWidget(box, r++, 6);
    }
}

void frmReceipts::fillPickLists()
{
    const QStringList& a = app::DefaultArray;
    const qint32 n = app::DefaultArrayCount;
    // Employees and customers are read once and used twice, for the entry field and for the
    // matching search box, so both offer the same choices.
    const QStringList employees = pickEntries(a, n, QStringLiteral("Employee|"), 2, true);
    const QStringList customers = pickEntries(a, n, QStringLiteral("CustomerName|"), 1);
    ComboReceivedBy->addItems(employees);
    ComboCustomerName->addItems(customers);
    ComboPaymentMethod->addItems(pickRests(a, n, QStringLiteral("PaymentMethod|")));
    // The cast gives null when the search box is missing or is not a combo box, and the list is
    // then skipped.
    if (auto* c = qobject_cast<ui::ComboBox*>(searchBox(QStringLiteral("ComboReceivedBySearch"))))
        c->addItems(employees);
    if (auto* c = qobject_cast<ui::ComboBox*>(searchBox(QStringLiteral("ComboCustomerNameSearch"))))
        c->addItems(customers);
}

// No rows or no current row counts as read-only too. Those tests come first so that the field is
// read only when there is a row to read it from.
bool frmReceipts::readOnlyReceipt() const
{
    return !hasHeaderRows() || !hasCurrentHeader()
        || headerRecordset().field(QStringLiteral("Undeposited")) == Blank;
}

// Null means there is no subtotal that may be changed, so a caller has to test the pointer before
// using it.
ui::TextBox* frmReceipts::subTotalBox() const
{
    return readOnlyReceipt() ? nullptr : TextSubTotal;
}

// ---- File/Edit entry and the invoice link ----

void frmReceipts::fileTabEntered()
{
    // Visibility follows the receipt type and enabling follows the deposit state, so the two are
    // set separately: a deposited payment still shows its invoice but offers no way to pick
    // another.
    showInvoiceLink();
    // A deposited receipt keeps its date and its invoice.
    const bool editable = !readOnlyReceipt();
    CommandDateCreated->setEnabled(editable);
    CommandInvoices->setEnabled(editable);
    ListInvoices->setEnabled(editable);
}

void frmReceipts::showInvoiceLink()
{
    // Text that matches neither type leaves the controls as they were. For a payment the list
    // itself stays hidden until CommandInvoices_Click() opens it.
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
        TextInvoice->setText(Blank);
    }
    // Called for either type, after the invoice text was cleared, so the controls match the choice
    // at once.
    showInvoiceLink();
}

void frmReceipts::CommandInvoices_Click()
{
    // The button works as a toggle: a second click closes the list without touching the invoice
    // already chosen.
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
}

void frmReceipts::ListInvoices_Click()
{
    const int index = ListInvoices->listIndex();
    // A negative index means that no line is selected, which is not worth a message, unlike a
    // click on the heading.
    if (index < 0)
        return;
    if (index == 0) {
        ui::msgBox(QStringLiteral("Please Select an Unpaid Invoice"), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Unpaid Invoices"));
        return;
    }
    // A line that yields no invoice number is ignored; the list stays open and the present link is
    // kept.
    const QString invoice = invoiceOfLine(ListInvoices->list(index));
    if (invoice.isEmpty())
        return;
    TextInvoice->setText(invoice);
    // The link is a header column, so the header must be marked for the new number to be written
    // with the next save.
    HeaderChanged = true;
    ListInvoices->hide();
}

// ---- Field handlers ----

void frmReceipts::fieldChange(int field)
{
    // The filter rewrites its argument, so it works on a copy: the tool tip shows the filtered
    // date while the box keeps what was typed.
    if (field == expireField_) {
        QString tip = TextExpireDate->text();
        app::FilterDateLong(tip);
        TextExpireDate->setToolTip(tip);
    }
    TransactionForm::fieldChange(field);
    // Values loaded from a row are not edits. Without this test, moving to another receipt would
    // mark it as changed and recalculate its stored amounts.
    if (binding() || !fileTabSelected())
        return;
    // CalculateTotals() may write the sales tax box itself, and TotalsReady is false while it
    // does. Testing the flag for that field keeps the calculation from starting itself again,
    // while tax typed by the user still triggers it. A changed invoice sets TotalsChanged because
    // the save must then refresh the paid and due amounts.
    if (field == customerField_)
        HeaderChanged = true; // the form marks only the customer check
    else if (field == invoiceField_)
        TotalsChanged = true;
    else if (field == discountField_ || field == shippingField_)
        CalculateTotals();
    else if (field == salesTaxField_ && TotalsReady)
        CalculateTotals();
}

// Checks the payment method, the expiry date and three money fields here and passes the rest to
// the base. Refused input sets cancel and shows a message; a single space is accepted unchecked.
void frmReceipts::fieldValidate(int field, bool& cancel)
{
    QWidget* box = fieldBox(field);
    const QString typed = boxText(box);
    if (field == typeField_ || typed == Blank)
        return; // the type has no check of its own
    if (field == paymentMethodField_) {
        QString t = typed;
        app::FilterName(t);
        // Cut after filtering, so the limit of 72 characters applies to the text that ends up in
        // the box.
        setBoxText(box, t.left(72));
        return;
    }
    if (field == expireField_) {
        QString t = typed;
        app::FilterText(t);
        // Text that the filter reduces to a single space is accepted as no date. Anything else
        // must be a date, and FilterDate() then rewrites it; a refused entry goes back into the
        // box as FilterText() left it.
        if (t != Blank) {
            if (us::isDate(t)) {
                app::FilterDate(t);
            } else {
                cancel = true;
                ui::msgBox(QStringLiteral("Please enter a valid date."), ui::vbOKOnly + ui::vbExclamation,
                           QStringLiteral("Date"));
            }
        }
        setBoxText(box, t);
        return;
    }
    if (field == discountField_ || field == shippingField_ || field == salesTaxField_) {
        // The sales tax tests the text as typed, the others the cleaned one.
        const MoneyFieldCheck c =
            checkMoneyField(typed, field == salesTaxField_, static_cast<ui::TextBox*>(box)->maxLength());
        // The box takes c.text in both cases. A refusal adds the message and keeps the user in the
        // field through cancel.
        if (!c.accepted) {
            cancel = true;
            ui::msgBox(QStringLiteral("Please enter a valid currency amount."), ui::vbOKOnly + ui::vbExclamation,
                       QStringLiteral("Currency"));
        }
        setBoxText(box, c.text);
        return;
    }
    TransactionForm::fieldValidate(field, cancel);
}

void frmReceipts::fieldClick(int field)
{
    TransactionForm::fieldClick(field);
    if (field == typeField_)
        ComboReceiptType_Click();
}

void frmReceipts::partyPicked()
{
    const QString row = app::defaultRowContaining(QStringLiteral("CustomerName|") + ComboCustomerName->text());
    if (row.isEmpty())
        return;
    // Entry 0 is the tag and entry 1 the name, so the boxes start at entry 2, with the country
    // ahead of the postal code. CustomerName|Doe, Jane|12 Elm St|Troy splits into four entries:
    // address and city are filled, and the loop stops at i = 2, leaving the other boxes alone.
    const QStringList f = row.split(u'|');
    ui::TextBox* boxes[] = {TextAddress, TextCity, TextStateProvince, TextCountry, TextPostalCode, TextPhoneNumber};
    for (int i = 0; i < 6 && i + 2 < f.size(); ++i)
        boxes[i]->setText(f.at(i + 2));
}

// ---- Amounts ----

void frmReceipts::CalculateTotals()
{
    if (readOnlyReceipt())
        return; // a deposited receipt's amounts are what the deposit holds
    TotalsChanged = true;
    // Held false until the boxes are written, so that fieldChange() ignores the sales tax set
    // below.
    TotalsReady = false;
    // Works from the texts in the boxes, so amounts typed but not yet saved are included.
    const Totals t = calculateTotals({TextSubTotal->text(), TextDiscount->text(), TextShipping->text(),
                                      TextTaxPercent->text(), TextSalesTax->text()});
    // Kept as the starting point for the running subtotal in CalculateLineAmount(), even when the
    // total is refused.
    CurrentSubTotal = t.subTotal;
    // The box is overwritten only when the tax was calculated; otherwise the amount already there
    // stands.
    if (t.taxComputed)
        TextSalesTax->setText(t.salesTaxText);
    // After a refusal the total box keeps its earlier text.
    if (t.refused)
        ui::msgBox(totalLimitMessage(), ui::vbOKOnly + ui::vbExclamation, totalLimitTitle());
    else
        TextTotalAmnt->setText(t.totalText);
    TotalsReady = true;
}

void frmReceipts::CalculateLineAmount()
{
    LineAmountInput in;
    in.quantity = itemCell(QStringLiteral("Quantity"));
    in.unitPrice = itemCell(QStringLiteral("UnitPrice"));
    in.onRow = hasCurrentItem();
    // The row's earlier amount goes in together with the running subtotal, so the calculation
    // knows what the line has contributed so far. Without a row there is no such amount and the
    // text is empty.
    in.storedAmount = in.onRow ? itemCell(QStringLiteral("Amount")) : QString();
    in.runningSubTotal = CurrentSubTotal;
    const LineAmount r = calculateLineAmount(in);
    if (r.refused) {
        // Neither the cell nor the subtotal takes an amount nobody can store.
        ui::msgBox(lineLimitMessage(), ui::vbOKOnly + ui::vbExclamation, lineLimitTitle());
        return;
    }
    // The subtotal box has to be filled before CalculateTotals() is called, because that method
    // reads the subtotal from the box and not from CurrentSubTotal.
    setItemCell(QStringLiteral("Amount"), r.amountText);
    CurrentSubTotal = r.runningSubTotal;
    TextSubTotal->setText(r.subTotalText);
    if (fileTabSelected())
        CalculateTotals();
}

// ---- The linked invoices ----

void frmReceipts::writeInvoicePaidDue(const QStringList& invoices)
{
    // Database errors are left to the caller: CalculateTotalDue() turns them into a message, and
    // documentWritten() into a rollback when it saves.
    storeInvoicePaidDue(connection(), invoices);
}

void frmReceipts::CalculateTotalDue()
{
    if (!connection().isOpen() || !hasCurrentHeader())
        return;
    try {
        // Takes the link stored in the database as well as the one in the box. If the stored
        // receipt names invoice 1001 and the box says 1002, both are recalculated, so 1001 does
        // not keep counting a payment that has moved.
        QStringList links = storedInvoiceLinks(connection(), {LabelstrNumber->caption()});
        links << TextInvoice->text();
        writeInvoicePaidDue(links);
    } catch (const data::DataError&) {
        ui::msgBox(twoLines(LockedLine1, LockedLine2), ui::vbOKOnly + ui::vbInformation, DatabaseLockedTitle);
    }
}

// A save writes the item rows, the header and the paid and due amounts of
// every invoice a changed receipt named before or names now, all in one
// transaction. When a part fails nothing is written: the part that failed
// reports as the form does, and the edits of the parts that had gone
// through are put back as pending, so nothing typed is lost.
void frmReceipts::documentWriteStarting(DocumentWrite write)
{
    if (write == DocumentWrite::Delete) {
        // Inside the delete's transaction, while the receipt is still there.
        deletedLinks_ = storedInvoiceLinks(connection(), {headerSet().field(Number)});
        // The loaded row may name another invoice than the stored one, so both are remembered for
        // documentWritten().
        deletedLinks_ << headerSet().field(QStringLiteral("Invoice"));
        return;
    }
    save_ = std::make_shared<PendingSave>();
    PendingSave& s = *save_;
    // Items and header need an open record set, the totals a current receipt.
    s.items = ItemsChanged && itemSet().isOpen();
    s.header = HeaderChanged && headerSet().isOpen();
    s.totals = TotalsChanged && hasCurrentHeader();
    // Leaving here keeps open false, which tells documentWritten() that there is no transaction to
    // end.
    if ((!s.items && !s.header && !s.totals) || !connection().isOpen())
        return;
    // Must precede the batches: once a batch has gone through, its rows no longer count as changed
    // and could not be collected.
    s.itemEdits = changedRows(itemSet(), Number);
    s.headerEdits = changedRows(headerSet(), Number);
    s.currentItem = hasCurrentItem() ? itemSet().field(Number) : QString();
    s.currentHeader = hasCurrentHeader() ? headerSet().field(Number) : QString();
    for (const PendingRow& p : s.headerEdits)
        s.receipts << p.key;
    // The current receipt joins the list even without header edits, because a change of totals
    // alone also affects its invoice. With edits in 5 and 7 and receipt 9 current, the list is 5,
    // 7, 9; with 7 current it stays 5, 7.
    if (!s.currentHeader.isEmpty() && !s.receipts.contains(s.currentHeader))
        s.receipts << s.currentHeader;
    try {
        connection().begin();
        // Set right after begin(), so the handler below rolls back when reading the links fails
        // but not when begin() itself did.
        s.open = true;
        // Read now because the header batch may overwrite these links.
        s.oldLinks = storedInvoiceLinks(connection(), s.receipts);
    } catch (const data::DataError&) {
        // The batches then run on their own and report what fails.
        if (s.open)
            connection().rollback();
        s.open = false;
        return;
    }
    // Lasts until documentWritten() releases it; reached only when the transaction is open.
    holdLockMessages(true);
}

void frmReceipts::documentWritten(DocumentWrite write)
{
    if (write == DocumentWrite::Delete) {
        writeInvoicePaidDue(deletedLinks_); // a failure undoes the delete
        deletedLinks_.clear();
        return;
    }
    if (!save_)
        return;
    // The copy is taken and save_ cleared before any work, so nothing of this save can carry over
    // into the next.
    const PendingSave s = *save_;
    save_.reset();
    // The batches ran without a common transaction, so there is nothing to undo. The invoices are
    // refreshed separately, and CalculateTotalDue() reports its own failure.
    if (!s.open) {
        if (s.header || s.totals)
            CalculateTotalDue();
        return;
    }
    // A failed batch shows up as conflicts in its record set. A part that this save did not write
    // is not counted as failed.
    const bool itemsFailed = s.items && itemSet().conflictCount() > 0;
    const bool headerFailed = s.header && headerSet().conflictCount() > 0;
    bool linksFailed = false;
    if (!itemsFailed && !headerFailed) {
        try {
            // The second reading follows the header batch inside the same transaction and so finds
            // the new links. A receipt moved from invoice 1001 to 1002 contributes 1001 through
            // oldLinks and 1002 through this reading, and both are recalculated.
            if (s.header || s.totals)
                writeInvoicePaidDue(s.oldLinks + storedInvoiceLinks(connection(), s.receipts));
            // Inside the try block, so a commit that throws is handled like a failed invoice
            // update: rollback, restored edits and the message.
            connection().commit();
        } catch (const data::DataError&) {
            linksFailed = true;
        }
    }
    if (itemsFailed || headerFailed || linksFailed) {
        connection().rollback();
        // Restores just the parts whose batch had gone through. If the items were written and the
        // header met a conflict, the item edits become pending again and ItemsChanged is set, so
        // the next save writes them once more.
        if (s.items && !itemsFailed) {
            restoreChangedRows(itemSet(), Number, s.itemEdits, s.currentItem);
            ItemsChanged = true;
        }
        if (s.header && !headerFailed) {
            restoreChangedRows(headerSet(), Number, s.headerEdits, s.currentHeader);
            HeaderChanged = true;
        }
    }
    holdLockMessages(false);
    // Failures of the items or the header get no message here, only those of the invoice update or
    // the commit.
    if (linksFailed)
        ui::msgBox(twoLines(LockedLine1, LockedLine2), ui::vbOKOnly + ui::vbInformation, DatabaseLockedTitle);
}

// ---- Missing customer and item ----

void frmReceipts::CheckCustomer()
{
    const QString name = ComboCustomerName->text();
    if (name == Blank || !connection().isOpen())
        return;
    bool exists = false;
    {
        // The block limits the wait cursor to the lookup, so it is gone before the question
        // appears.
        ui::WaitCursor wait;
        CustomerChanged = false;
        try {
            exists = customerExists(connection(), name);
        } catch (const data::DataError&) {
            return;
        }
    }
    if (exists) {
        CustomerChanged = true;
        return;
    }
    if (ui::msgBox(customerQuestion(), ui::vbYesNo + ui::vbExclamation, CustomerFileTitle) != ui::vbYes)
        return;
    ui::WaitCursor wait;
    // The new customer takes the texts now in the boxes, saved or not. A failure is reported with
    // its cause and leaves the receipt as it is.
    const InsertResult r = insertCustomer(
        connection(), {name, TextAddress->text(), TextCity->text(), TextStateProvince->text(),
                       TextCountry->text(), TextPostalCode->text(), TextPhoneNumber->text(), TextNotes->text()});
    if (!r.ok)
        ui::msgBox(twoLines(QStringLiteral("Customer File was not created."), r.error),
                   ui::vbOKOnly + ui::vbExclamation, CustomerFileTitle);
}

void frmReceipts::CheckItem()
{
    // Cleared before the early returns, so a lookup that cannot run does not leave the check
    // pending.
    ItemNameChanged = false;
    if (!connection().isOpen() || !hasCurrentItem())
        return;
    const QString name = itemCell(QStringLiteral("ItemName"));
    bool exists = false;
    {
        ui::WaitCursor wait;
        try {
            exists = itemExists(connection(), name);
        } catch (const data::DataError&) {
            return;
        }
    }
    // The question is evaluated only for a missing item; a known one returns without a prompt.
    if (exists || ui::msgBox(itemQuestion(), ui::vbYesNo + ui::vbExclamation, ItemFileTitle) != ui::vbYes)
        return;
    ui::WaitCursor wait;
    const InsertResult r = insertItem(connection(), {name, itemCell(QStringLiteral("ItemNumber")),
                                                     itemCell(QStringLiteral("Description")),
                                                     itemCell(QStringLiteral("UnitPrice"))});
    if (!r.ok)
        ui::msgBox(twoLines(QStringLiteral("Item File was not created."), r.error),
                   ui::vbOKOnly + ui::vbExclamation, ItemFileTitle);
    ItemNameChanged = false;
}

// ---- Printout ----

bool frmReceipts::printout(QString& caption, QString& rtf)
{
    // The header is taken from the boxes, so the printout shows edits that are not saved yet,
    // while the lines come from the item record set.
    ReceiptPrintHeader h;
    h.receipt = TextReceipt->text();
    h.date = TextDateCreated->text();
    h.customerName = ComboCustomerName->text();
    h.address = TextAddress->text();
    h.city = TextCity->text();
    h.state = TextStateProvince->text();
    h.postalCode = TextPostalCode->text();
    h.country = TextCountry->text();
    h.subTotal = TextSubTotal->text();
    h.discount = TextDiscount->text();
    h.shipping = TextShipping->text();
    h.salesTax = TextSalesTax->text();
    h.totalAmnt = TextTotalAmnt->text();
    QList<PrintItem> items;
    const data::Recordset& rs = itemRecordset();
    // With a closed record set the list stays empty and the receipt is printed without lines.
    if (rs.isOpen()) {
        // Reads by row number, so the current row need not be moved while the lines are collected.
        auto cell = [&rs](int row, const char* field) {
            return rs.valueAt(row, rs.fieldIndex(QString::fromLatin1(field))).toString();
        };
        for (int r = 0; r < rs.recordCount(); ++r)
            items.append({cell(r, "ItemName"), cell(r, "ItemNumber"), cell(r, "Description"),
                          cell(r, "Quantity"), cell(r, "UnitPrice"), cell(r, "Amount")});
    }
    // This name serves the footer text; the company details of the printout come from
    // printCompanyFromCache().
    const QString company = print::companyNameFromCaption(print::mainWindowCaption());
    caption = receiptPrintoutCaption(h.receipt);
    rtf = receiptPrintout(h, items, printCompanyFromCache(), receiptFooter(company));
    return true;
}

} // namespace qm::sales
