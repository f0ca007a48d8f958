/*
 * Sets up the shared transaction form for invoices and keeps their amounts in step. The spec names
 * the tables, captions and list columns; the constructor then creates the boxes, registers each
 * with its column and cleaning rule, and lays them out. Amounts flow one way: a changed item line
 * updates the running subtotal and its box, the totals are worked out from the boxes, and the due
 * amount drives the status label. Field indexes kept at registration tell the change and validate
 * handlers which box they serve, so registration has to come before any of them runs.
 */
#include "sales/invoices.h"

#include "app/defaultcache.h"
#include "app/filters.h"
#include "platform/dialogs.h"
#include "platform/usformat.h"
#include "print/companyname.h"
#include "sales/invoiceamounts.h"
#include "sales/invoiceprint.h"
#include "sales/missingrecords.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace qm::sales {

namespace {
// One space, not an empty string. The tests below compare with it exactly, so a text of no
// characters or of two spaces does not match.
const QString Blank = QStringLiteral(" ");
} // namespace

// A free function, because its result is passed to the base constructor, when no member of the
// invoice form exists yet.
TransactionSpec invoiceSpec()
{
    TransactionSpec s;
    s.caption = QStringLiteral("Invoices");
    s.firstTabCaption = QStringLiteral("Invoices");
    s.firstTabToolTip = QStringLiteral("Invoices");
    s.document.headerTable = QStringLiteral("Invoices");
    s.document.itemTable = QStringLiteral("InvoiceItems");
    s.document.itemLink = QStringLiteral("InvoiceNumber");
    s.document.displayColumn = QStringLiteral("Invoice");
    s.document.displayPrefix = QStringLiteral("I-");
    s.document.extraValues = {{QStringLiteral("Country"), QStringLiteral("USA")},
                              {QStringLiteral("ShipCountry"), QStringLiteral("USA")}};
    s.partyColumn = QStringLiteral("CustomerName");
    s.listAllEntry = QStringLiteral("List All - by Invoice");
    s.taxFile = QStringLiteral("NBCRBENU.dat");
    s.footerFile = QStringLiteral("KQBUJVXZ.dat");
    // The default footer depends on the company name, so the spec carries a function to be called
    // with it instead of a finished text.
    s.defaultFooter = [](const QString& company) { return defaultFooter(company); };
    s.messageEditCaption = QStringLiteral("Invoice - Message Edit");
    s.listColumns = {{QStringLiteral("Invoice"), QStringLiteral("Invoice #"), 1000},
                     {QStringLiteral("DateCreated"), QStringLiteral("Date"), 1000},
                     {QStringLiteral("CustomerName"), QStringLiteral("Customer"), 2200},
                     {QStringLiteral("Address"), QStringLiteral("Address"), 900},
                     {QStringLiteral("City"), QStringLiteral("City"), 900},
                     {QStringLiteral("StateProvince"), QStringLiteral("State"), 600},
                     {QStringLiteral("PostalCode"), QStringLiteral("Zip"), 600},
                     {QStringLiteral("TotalAmnt"), QStringLiteral("Total"), 1000}};
    s.itemColumns = salesItemColumns();
    s.itemPickTag = QStringLiteral("Items|");
    s.searchBoxes = invoiceSearchBoxes();
    s.newTitle = QStringLiteral("New Customer Invoice");
    s.newLine1 = QStringLiteral("New Customer Invoice will be Created.");
    s.newLine2 = QStringLiteral("Do you want to Create a New Customer Invoice?");
    s.deleteTitle = QStringLiteral("Delete Customer Invoice");
    s.deleteLine1 = QStringLiteral("WARNING: Customer Invoice will be Deleted.");
    s.deleteLine2 = QStringLiteral("Do you want to Delete Customer Invoice?");
    s.deleteItemTitle = QStringLiteral("Delete Invoice Item");
    s.deleteItemLine1 = QStringLiteral("WARNING: Item will be Deleted.");
    s.deleteItemLine2 = QStringLiteral("Do you want to Delete Invoice Item?");
    return s;
}

// The base class has to be built first: buildFields hangs its widgets on the page the base owns
// and relies on controls it does not create itself.
frmInvoices::frmInvoices()
    : TransactionForm(invoiceSpec())
{
    buildFields();
    setClientSizeTwips(11400, 8400);
}

// Works in three steps: create the boxes, register them, place them. FrameFile, LabelCommand,
// TextDateCreated, CommandDateCreated and TextTaxPercent are used here but not created, so they
// must exist before the call.
void frmInvoices::buildFields()
{
    QWidget* page = FrameFile;
    // The page is the Qt parent and deletes the boxes with itself. The name becomes the object
    // name, from which the label helper below derives its own.
    auto text = [page](const char* name) { return new ui::TextBox(QString::fromLatin1(name), page); };
    auto combo = [page](const char* name) {
        return new ui::ComboBox(QString::fromLatin1(name), ui::ComboBox::DropdownCombo, page);
    };
    TextInvoice = text("TextInvoice");
    TextInvoice->setReadOnly(true);
    ComboCustomerName = combo("ComboCustomerName");
    TextAddress = text("TextAddress");
    TextCity = text("TextCity");
    TextStateProvince = text("TextStateProvince");
    TextPostalCode = text("TextPostalCode");
    TextCountry = text("TextCountry");
    TextPhoneNumber = text("TextPhoneNumber");
    TextShipName = text("TextShipName");
    TextShipAddress = text("TextShipAddress");
    TextShipCity = text("TextShipCity");
    TextShipStateProvince = text("TextShipStateProvince");
    TextShipPostalCode = text("TextShipPostalCode");
    TextShipCountry = text("TextShipCountry");
    TextShipPhoneNumber = text("TextShipPhoneNumber");
    TextPONumber = text("TextPONumber");
    ComboPurchaseTerms = combo("ComboPurchaseTerms");
    ComboShippingMethod = combo("ComboShippingMethod");
    TextNotes = new ui::MultiLineTextBox(QStringLiteral("TextNotes"), page);
    ComboReceivedBy = combo("ComboReceivedBy");
    TextSubTotal = text("TextSubTotal");
    TextDiscount = text("TextDiscount");
    TextShipping = text("TextShipping");
    TextSalesTax = text("TextSalesTax");
    TextTotalAmnt = text("TextTotalAmnt");
    TextTotalPaid = text("TextTotalPaid");
    TextTotalDue = text("TextTotalDue");
    // These four are results of calculations, so they are read-only and shaded; discount, shipping
    // and sales tax stay open for typing.
    for (ui::TextBox* shown : {TextSubTotal, TextTotalAmnt, TextTotalPaid, TextTotalDue}) {
        shown->setReadOnly(true);
        ui::setBackColor(shown, ui::SysColor::ThreeDHighlight);
    }

    using C = FieldCleaner;
    // For boxes the user edits. Lockable, saved and marksChange keep the defaults of
    // HeaderFieldRule.
    auto rule = [](const char* column, C cleaner, int cut, const char* tip) {
        HeaderFieldRule r;
        r.column = QString::fromLatin1(column);
        r.cleaner = cleaner;
        r.cut = cut;
        r.toolTip = QString::fromLatin1(tip);
        return r;
    };
    // For boxes filled by code. They do not mark the invoice as changed, since their text is not
    // typed by the user, and they take no part in locking because they are read-only anyway. The
    // saved flag separates the display number, which is not written back, from the amounts, which
    // are.
    auto shownOnly = [](const char* column, C cleaner, const char* tip, bool saved) {
        HeaderFieldRule r;
        r.column = QString::fromLatin1(column);
        r.cleaner = cleaner;
        r.lockable = false;
        r.saved = saved;
        r.marksChange = false;
        r.toolTip = QString::fromLatin1(tip);
        return r;
    };
    // Registered in the order the save writes them.
    addField(TextInvoice, shownOnly("Invoice", C::None, "Invoice Number", false));
    // The party combo needs the index that registration returns, so the box is added first and
    // named as the party second.
    const int customer = addField(ComboCustomerName, rule("CustomerName", C::Name, 72, "Name - Last Name, First Name Middle Name"));
    setPartyCombo(ComboCustomerName, customer);
    addField(TextAddress, rule("Address", C::Text, 0, "Address"));
    addField(TextCity, rule("City", C::Text, 0, "City"));
    addField(TextStateProvince, rule("StateProvince", C::State, 0, "State"));
    addField(TextPostalCode, rule("PostalCode", C::Text, 0, "Postal Code"), 24);
    addField(TextCountry, rule("Country", C::Text, 0, "Country"));
    addField(TextPhoneNumber, rule("PhoneNumber", C::Phone, 0, "Phone Number"));
    addField(TextShipName, rule("ShipName", C::Text, 0, "Name of Destination"));
    addField(TextShipAddress, rule("ShipAddress", C::Text, 0, "Address"));
    addField(TextShipCity, rule("ShipCity", C::Text, 0, "City"));
    addField(TextShipStateProvince, rule("ShipStateProvince", C::State, 0, "State Province"));
    addField(TextShipPostalCode, rule("ShipPostalCode", C::Text, 0, "Postal Code"), 24);
    addField(TextShipCountry, rule("ShipCountry", C::Text, 0, "Country"));
    addField(TextShipPhoneNumber, rule("ShipPhoneNumber", C::Phone, 0, "Phone Number"));
    addField(TextDateCreated, rule("DateCreated", C::Text, 0, "Date of Invoice"), 24);
    HeaderFieldRule po = rule("PONumber", C::Text, 0, "Customer Purchase Order Number");
    po.saved = false;
    addField(TextPONumber, po);
    addField(ComboPurchaseTerms, rule("PurchaseTerms", C::Text, 24, "Purchase Terms"));
    addField(ComboShippingMethod, rule("ShippingMethod", C::Text, 24, "Shipping Method"));
    addField(TextNotes, rule("Notes", C::Text, 0, "Personal Note (not printed on "));
    addField(ComboReceivedBy, rule("ReceivedBy", C::Text, 24, "Received By"));
    addField(TextTotalPaid, shownOnly("TotalPaid", C::Currency, "Total Amount Paid from Receipts for this Invoice", true));
    // The four indexes kept from here on are how fieldChange and fieldValidate recognise the
    // amount boxes. They start at -1 in the class, so a box registered without storing its index
    // would miss its special handling.
    dueField_ = addField(TextTotalDue, shownOnly("TotalDue", C::Currency, "Total Amount Due on Invoice", true));
    addField(TextSubTotal, shownOnly("SubTotal", C::Currency, "", true));
    discountField_ = addField(TextDiscount, rule("Discount", C::Currency, 0, ""));
    shippingField_ = addField(TextShipping, rule("Shipping", C::Currency, 0, ""));
    salesTaxField_ = addField(TextSalesTax, rule("SalesTax", C::Currency, 0, ""));
    addField(TextTotalAmnt, shownOnly("TotalAmnt", C::Currency, "Total Amount of Invoice", true));

    QGridLayout* g = fileLayout();
    // Names each label after its buddy: the one for TextNotes becomes TextNotesLabel.
    auto label = [page](const QString& caption, QWidget* buddy) {
        auto* l = new ui::Label(buddy->objectName() + QStringLiteral("Label"), caption, page);
        ui::setBuddyLabel(l, buddy);
        return l;
    };
    // City, state and postal code share a line at 2:1:1, so the city gets about half the width.
    auto row3 = [](QWidget* a, QWidget* b, QWidget* c) {
        auto* h = new QHBoxLayout;
        h->addWidget(a, 2);
        h->addWidget(b, 1);
        h->addWidget(c, 1);
        return h;
    };
    // Columns 0 and 1 hold the bill-to block, 2 and 3 the ship-to block, and 4 to 6 the invoice's
    // own details. The last two numbers of a call, where given, are the rows and columns it spans.
    g->addWidget(label(QStringLiteral("Customer"), ComboCustomerName), 0, 0);
    g->addWidget(LabelCommand, 0, 1);
    g->addWidget(label(QStringLiteral("Ship to"), TextShipName), 0, 2);
    g->addWidget(label(QStringLiteral("Invoice"), TextInvoice), 0, 4);
    g->addWidget(TextInvoice, 0, 5, 1, 2);
    g->addWidget(ComboCustomerName, 1, 0, 1, 2);
    g->addWidget(TextShipName, 1, 2, 1, 2);
    g->addWidget(label(QStringLiteral("Date"), TextDateCreated), 1, 4);
    g->addWidget(TextDateCreated, 1, 5);
    g->addWidget(CommandDateCreated, 1, 6);
    g->addWidget(TextAddress, 2, 0, 1, 2);
    g->addWidget(TextShipAddress, 2, 2, 1, 2);
    g->addWidget(label(QStringLiteral("PO Number"), TextPONumber), 2, 4);
    g->addWidget(TextPONumber, 2, 5, 1, 2);
    g->addLayout(row3(TextCity, TextStateProvince, TextPostalCode), 3, 0, 1, 2);
    g->addLayout(row3(TextShipCity, TextShipStateProvince, TextShipPostalCode), 3, 2, 1, 2);
    g->addWidget(label(QStringLiteral("Purch. Term"), ComboPurchaseTerms), 3, 4);
    g->addWidget(ComboPurchaseTerms, 3, 5, 1, 2);
    g->addWidget(TextCountry, 4, 0, 1, 2);
    g->addWidget(TextShipCountry, 4, 2, 1, 2);
    g->addWidget(label(QStringLiteral("Ship Method"), ComboShippingMethod), 4, 4);
    g->addWidget(ComboShippingMethod, 4, 5, 1, 2);
    g->addWidget(label(QStringLiteral("Phone"), TextPhoneNumber), 5, 0);
    g->addWidget(TextPhoneNumber, 5, 1);
    g->addWidget(label(QStringLiteral("Phone"), TextShipPhoneNumber), 5, 2);
    g->addWidget(TextShipPhoneNumber, 5, 3);
    placeCommonFileControls(6, 7);
    g->addWidget(label(QStringLiteral("Notes"), TextNotes), 8, 0);
    // Spans rows 8 and 9, which is why the next control starts in row 10.
    g->addWidget(TextNotes, 8, 1, 2, 2);
    g->addWidget(label(QStringLiteral("Received By"), ComboReceivedBy), 10, 0);
    g->addWidget(ComboReceivedBy, 10, 1, 1, 2);
    g->addWidget(label(QStringLiteral("Amt Paid"), TextTotalPaid), 7, 3);
    g->addWidget(TextTotalPaid, 7, 4);
    g->addWidget(label(QStringLiteral("Amt Due"), TextTotalDue), 8, 3);
    g->addWidget(TextTotalDue, 8, 4);
    g->addWidget(label(QStringLiteral("Tax (%)"), TextTaxPercent), 9, 3);
    g->addWidget(TextTaxPercent, 9, 4);
    // The five amounts take rows 7 to 11, caption in column 5 and box in column 6, to the right of
    // paid, due and tax percent in rows 7 to 9.
    int r = 7;
    for (auto [caption, box] : {std::pair{"Sub Total", TextSubTotal}, std::pair{"Discount", TextDiscount},
                                std::pair{"Shipping", TextShipping}, std::pair{"Sales Tax", TextSalesTax},
                                std::pair{"Total", TextTotalAmnt}}) {
        g->addWidget(label(QString::fromLatin1(caption), box), r, 5);
        g->addWidget(box, r++, 6);
    }
}

void frmInvoices::fillPickLists()
{
    // Fills the pick lists from the cached defaults, without a database read. Each list goes into
    // two boxes, the one on the invoice page and its counterpart among the search boxes.
    const QStringList& a = app::DefaultArray;
    const qint32 n = app::DefaultArrayCount;
    const QStringList employees = pickEntries(a, n, QStringLiteral("Employee|"), 2, true);
    const QStringList terms = pickRests(a, n, QStringLiteral("PurchaseTerm|"));
    const QStringList methods = pickRests(a, n, QStringLiteral("ShippingMethod|"));
    const QStringList customers = pickEntries(a, n, QStringLiteral("CustomerName|"), 1);
    auto fill = [](QWidget* box, const QStringList& entries) {
        // The cast gives null for a null pointer or for a widget of another kind, so a search box
        // that is not there as a combo box is passed over.
        if (auto* c = qobject_cast<ui::ComboBox*>(box))
            c->addItems(entries);
    };
    fill(ComboReceivedBy, employees);
    fill(searchBox(QStringLiteral("ComboReceivedBySearch")), employees);
    fill(ComboPurchaseTerms, terms);
    fill(searchBox(QStringLiteral("ComboPurchaseTermsSearch")), terms);
    fill(ComboShippingMethod, methods);
    fill(searchBox(QStringLiteral("ComboShippingMethodSearch")), methods);
    fill(ComboCustomerName, customers);
    fill(searchBox(QStringLiteral("ComboCustomerNameSearch")), customers);
}

// ---- Amounts ----

void frmInvoices::CalculateTotals()
{
    // Works from the texts in the boxes, not from stored values, so the boxes must be up to date
    // before the call.
    TotalsChanged = true;
    // Writing the sales tax box below triggers its change handler, which would start this
    // calculation again from inside itself; the handler tests this flag for that reason. It has to
    // be set back on every path, the refused one included.
    RecalcEnabled = false;
    const Totals t = calculateTotals({TextSubTotal->text(), TextDiscount->text(), TextShipping->text(),
                                      TextTaxPercent->text(), TextSalesTax->text()});
    RunningSubTotal = t.subTotal;
    // The box is overwritten when the tax was computed; otherwise a tax typed by hand stays as it
    // is.
    if (t.taxComputed)
        TextSalesTax->setText(t.salesTaxText);
    // A refused total leaves the previous text in the total box, while the running subtotal above
    // has already been taken over.
    if (t.refused)
        ui::msgBox(totalLimitMessage(), ui::vbOKOnly + ui::vbExclamation, totalLimitTitle());
    else
        TextTotalAmnt->setText(t.totalText);
    RecalcEnabled = true;
}

void frmInvoices::CalculateLineAmount()
{
    LineAmountInput in;
    in.quantity = itemCell(QStringLiteral("Quantity"));
    in.unitPrice = itemCell(QStringLiteral("UnitPrice"));
    in.onRow = hasCurrentItem();
    // The row's old amount has to be read before the new one is written into the same cell further
    // down. Without a current row it stays empty.
    in.storedAmount = in.onRow ? itemCell(QStringLiteral("Amount")) : QString();
    in.runningSubTotal = RunningSubTotal;
    const LineAmount r = calculateLineAmount(in);
    // Returns before anything is written: the cell, the running subtotal and the subtotal box all
    // keep their values.
    if (r.refused) {
        ui::msgBox(lineLimitMessage(), ui::vbOKOnly + ui::vbExclamation, lineLimitTitle());
        return;
    }
    setItemCell(QStringLiteral("Amount"), r.amountText);
    RunningSubTotal = r.runningSubTotal;
    // The box must be written before the totals are worked out, because CalculateTotals reads the
    // subtotal from its text and sets RunningSubTotal from the result.
    TextSubTotal->setText(r.subTotalText);
    // With another tab selected, this method updates the subtotal and leaves the total box alone.
    if (fileTabSelected())
        CalculateTotals();
}

void frmInvoices::CalculateTotalDue()
{
    // Uses the total as shown, so an amount not yet saved already counts. Writing the due text
    // below brings the status label up to date through fieldChange.
    const PaidDue p = calculateTotalDue(connection(), TextInvoice->text(), TextTotalAmnt->text());
    TextTotalPaid->setText(p.paidText);
    TextTotalDue->setText(p.dueText);
}

void frmInvoices::TextTotalDue_Change()
{
    LabelCommand->setCaption(statusAfterDueChange(LabelCommand->caption(), TextTotalDue->text()));
}

void frmInvoices::fieldChange(int field)
{
    // Comes before the binding test, so the status also follows the due amount while a record is
    // being put into the boxes.
    if (field == dueField_)
        TextTotalDue_Change();
    TransactionForm::fieldChange(field);
    // Amounts that arrive from the record are shown as stored; recalculating during binding would
    // replace them halfway through, with some boxes still holding the previous invoice.
    if (binding() || !fileTabSelected())
        return;
    // Discount and shipping need no flag, since CalculateTotals does not write them. The sales tax
    // does: it is both typed by the user and set by the calculation.
    if (field == discountField_ || field == shippingField_)
        CalculateTotals();
    else if (field == salesTaxField_ && RecalcEnabled)
        CalculateTotals();
}

void frmInvoices::fieldValidate(int field, bool& cancel)
{
    // Only the three typed amounts are checked here; the other fields go through the checks of the
    // base form.
    if (field != discountField_ && field != shippingField_ && field != salesTaxField_) {
        TransactionForm::fieldValidate(field, cancel);
        return;
    }
    // The cast holds because the three indexes were all returned for text boxes in buildFields.
    auto* box = static_cast<ui::TextBox*>(fieldBox(field));
    const QString typed = box->text();
    // A single space is accepted as no amount and stays in the box unchanged.
    if (typed == Blank)
        return;
    QString t = typed;
    app::FilterText(t);
    if (t != Blank) {
        // The discount tests its cleaned text, shipping and sales tax the typed one.
        const bool numeric = us::isNumeric(field == discountField_ ? t : typed);
        // Both tests have to pass: the text must look numeric and its cleaned form must parse as
        // money. Otherwise v stays empty and the entry is refused below.
        const std::optional<Money> v = numeric ? Money::parse(t) : std::nullopt;
        QString money;
        if (v) {
            // The sign is dropped, so a typed -5 is kept as an amount of 5.
            money = (*v < Money() ? -*v : *v).toMoneyText();
            app::FilterCurrency(money);
        }
        // The formatted amount can be longer than what was typed. One that exceeds the box's limit
        // is refused, because cutting it to fit would change its value.
        if (v && money.size() <= box->maxLength()) {
            t = money;
        } else {
            cancel = true;
            ui::msgBox(QStringLiteral("Please enter a valid currency amount."), ui::vbOKOnly + ui::vbExclamation,
                       QStringLiteral("Currency"));
        }
    }
    // Reached after a refusal too: the box then shows the cleaned text, not the raw entry, for the
    // user to correct.
    box->setText(t);
}

// ---- Customer pick and missing records ----

void frmInvoices::partyPicked()
{
    // Looks the customer up in the cached defaults by tag and name. When no row is found, the
    // address boxes keep what they hold.
    const QString row = app::defaultRowContaining(QStringLiteral("CustomerName|") + ComboCustomerName->text());
    if (row.isEmpty())
        return;
    const QStringList f = row.split(u'|');
    // For a row such as CustomerName|Sample Customer|1 Main St|Springfield|IL|USA|62701|555-0100,
    // part 0 is the tag, part 1 the name and part 2 the address. Country comes before postal code,
    // unlike the order on the page. QStringList::value gives an empty text past the end, so a
    // short row clears the remaining boxes. The ship-to block is left alone.
    TextAddress->setText(f.value(2));
    TextCity->setText(f.value(3));
    TextStateProvince->setText(f.value(4));
    TextCountry->setText(f.value(5));
    TextPostalCode->setText(f.value(6));
    TextPhoneNumber->setText(f.value(7));
}

void frmInvoices::CheckCustomer()
{
    // Offers to create a customer record when the name in the box is not on file. It does nothing
    // for a blank name or without an open connection.
    const QString name = ComboCustomerName->text();
    if (name == Blank || !connection().isOpen())
        return;
    bool exists = false;
    {
        // The inner block ends the wait cursor before the question is shown.
        ui::WaitCursor wait;
        PartyChanged = false;
        try {
            exists = customerExists(connection(), name);
        } catch (const data::DataError&) {
            // A failed lookup does not prove that the customer is missing, so no offer is made.
            return;
        }
    }
    if (exists) {
        PartyChanged = true;
        return;
    }
    if (ui::msgBox(customerQuestion(), ui::vbYesNo + ui::vbExclamation, CustomerFileTitle) != ui::vbYes)
        return;
    ui::WaitCursor wait;
    // The new record takes its values from the bill-to boxes and the notes. They are passed by
    // position, with country ahead of postal code; swapping two would file them in the wrong
    // columns without a compile error.
    const InsertResult r = insertCustomer(
        connection(), {name, TextAddress->text(), TextCity->text(), TextStateProvince->text(),
                       TextCountry->text(), TextPostalCode->text(), TextPhoneNumber->text(), TextNotes->text()});
    // A failed insert is reported through the result, whose error text forms the second line of
    // the message.
    if (!r.ok)
        ui::msgBox(twoLines(QStringLiteral("Customer File was not created."), r.error),
                   ui::vbOKOnly + ui::vbExclamation, CustomerFileTitle);
}

void frmInvoices::CheckItem()
{
    // Cleared before the early returns, so the same name is not left marked as changed when the
    // check cannot run or the user declines.
    ItemNameChanged = false;
    if (!connection().isOpen() || !hasCurrentItem())
        return;
    // The name the row holds, whether typed into the cell or the picker.
    const QString name = itemCell(QStringLiteral("ItemName"));
    bool exists = false;
    {
        ui::WaitCursor wait;
        try {
            exists = itemExists(connection(), name);
        } catch (const data::DataError&) {
            // As with the customer, a lookup that fails ends the check without a question.
            return;
        }
    }
    // The question is evaluated only when the item does not exist; for a known item the message
    // box does not appear.
    if (exists || ui::msgBox(itemQuestion(), ui::vbYesNo + ui::vbExclamation, ItemFileTitle) != ui::vbYes)
        return;
    ui::WaitCursor wait;
    // Number, description and unit price come from the cells of the current row, so the item is
    // filed with the values of this invoice line. They too are passed by position.
    const InsertResult r = insertItem(connection(), {name, itemCell(QStringLiteral("ItemNumber")),
                                                     itemCell(QStringLiteral("Description")),
                                                     itemCell(QStringLiteral("UnitPrice"))});
    if (!r.ok)
        ui::msgBox(twoLines(QStringLiteral("Item File was not created."), r.error),
                   ui::vbOKOnly + ui::vbExclamation, ItemFileTitle);
    ItemNameChanged = false;
}

// ---- Printout ----

bool frmInvoices::printout(QString& caption, QString& rtf)
{
    // The header is taken from the boxes, so the printout shows what is on the screen, including
    // edits not yet saved. Paid and due amounts are not handed over.
    PrintHeader h;
    h.number = TextInvoice->text();
    h.date = TextDateCreated->text();
    h.customerName = ComboCustomerName->text();
    h.address = TextAddress->text();
    h.city = TextCity->text();
    h.state = TextStateProvince->text();
    h.postalCode = TextPostalCode->text();
    h.country = TextCountry->text();
    h.shipName = TextShipName->text();
    h.shipAddress = TextShipAddress->text();
    h.shipCity = TextShipCity->text();
    h.shipState = TextShipStateProvince->text();
    h.shipPostalCode = TextShipPostalCode->text();
    h.shipCountry = TextShipCountry->text();
    h.poNumber = TextPONumber->text();
    h.purchaseTerms = ComboPurchaseTerms->text();
    h.shippingMethod = ComboShippingMethod->text();
    h.subTotal = TextSubTotal->text();
    h.discount = TextDiscount->text();
    h.shipping = TextShipping->text();
    h.salesTax = TextSalesTax->text();
    h.totalAmnt = TextTotalAmnt->text();
    QList<PrintItem> items;
    const data::Recordset& rs = itemRecordset();
    // With no open item set the list stays empty and the invoice is still composed, without item
    // lines.
    if (rs.isOpen()) {
        // Addresses the cells by row number and column name, so the loop does not depend on which
        // item is current.
        auto cell = [&rs](int row, const char* field) {
            return rs.valueAt(row, rs.fieldIndex(QString::fromLatin1(field))).toString();
        };
        for (int r = 0; r < rs.recordCount(); ++r)
            items.append({cell(r, "ItemName"), cell(r, "ItemNumber"), cell(r, "Description"),
                          cell(r, "Quantity"), cell(r, "UnitPrice"), cell(r, "Amount")});
    }
    // The company name taken from the main window's caption goes into the footer, while the
    // company block comes from the cache.
    const QString company = print::companyNameFromCaption(print::mainWindowCaption());
    caption = invoicePrintoutCaption(h.number);
    rtf = invoicePrintout(h, items, printCompanyFromCache(), readFooter(spec().footerFile, company));
    return true;
}

} // namespace qm::sales
