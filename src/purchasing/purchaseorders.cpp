/*
 * Builds the purchase order window on top of the shared TransactionForm. A spec tells the base
 * form which tables, columns and wording to use, and buildFields() adds the order's own boxes and
 * registers each with its column and save rule. Edits reach fieldChange() and fieldValidate(), and
 * money edits end in CalculateTotals(). Item rows feed in through CalculateLineAmount() and
 * itemPicked(), which keep RunningSubTotal and the SubTotal box in step before the total is worked
 * out. CheckVendor() and CheckItem() offer to file names the database does not know, and the last
 * part copies an order into a new vendor invoice.
 */
#include "purchasing/purchaseorders.h"

#include "app/defaultcache.h"
#include "platform/dialogs.h"
#include "platform/usformat.h"
#include "print/companyname.h"
#include "purchasing/purchaseorderrules.h"
#include "purchasing/vendorinvoicerules.h"
#include "purchasing/vendorinvoices.h"
#include "sales/invoiceamounts.h"
#include "sales/invoiceprint.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace qm::purchasing {

using sales::FieldCleaner;
using sales::HeaderFieldRule;

namespace {

// One space stands for an unset value in this window. The comparisons below are exact, so an empty
// string does not count as Blank.
const QString Blank = QStringLiteral(" ");
// itemPicked() leaves the row alone when the picked name equals this text, dashes and spaces
// included.
const QString DeleteItemEntry = QStringLiteral("------ Delete Item ------");

} // namespace

// A free function because its result is passed to the base class constructor, when no member of
// the window exists yet. It therefore works from constants and the rules functions alone.
sales::TransactionSpec purchaseOrderSpec()
{
    sales::TransactionSpec s;
    s.caption = QStringLiteral("Purchase Orders");
    s.firstTabCaption = QStringLiteral("Purchase Orders");
    s.firstTabToolTip = QStringLiteral("Purchase Orders");
    // The link column of the item table and the display column of the header table carry the same
    // name, PurchaseOrder, but are set separately. A rename in the database has to be followed in
    // both, and in the list columns and buildFields() as well.
    s.document.headerTable = QStringLiteral("VendorPOrders");
    s.document.itemTable = QStringLiteral("VendorPOItems");
    s.document.itemLink = QStringLiteral("PurchaseOrder");
    s.document.displayColumn = QStringLiteral("PurchaseOrder");
    s.document.displayPrefix = QStringLiteral("PO-");
    s.document.extraValues = {{QStringLiteral("Country"), QStringLiteral("USA")},
                              {QStringLiteral("ShipCountry"), QStringLiteral("USA")}};
    s.partyColumn = QStringLiteral("VendorName");
    s.listAllEntry = QStringLiteral("List All - by PO Number");
    s.taxFile = QStringLiteral("QV7PPZTV.dat");
    s.footerFile = QStringLiteral("M4A3XQM7.dat");
    // The company name arrives when the footer is needed, so the spec itself holds none.
    s.defaultFooter = [](const QString& company) { return purchaseOrderWindowFooter(company); };
    s.messageEditCaption = QStringLiteral("Purchase Order - Message Edit");
    s.listColumns = {{QStringLiteral("PurchaseOrder"), QStringLiteral("PO #"), 1000},
                     {QStringLiteral("DateCreated"), QStringLiteral("Date"), 1000},
                     {QStringLiteral("VendorName"), QStringLiteral("Vendor"), 2200},
                     {QStringLiteral("Address"), QStringLiteral("Address"), 900},
                     {QStringLiteral("City"), QStringLiteral("City"), 900},
                     {QStringLiteral("StateProvince"), QStringLiteral("State"), 600},
                     {QStringLiteral("PostalCode"), QStringLiteral("Zip"), 600},
                     {QStringLiteral("TotalAmnt"), QStringLiteral("Total"), 1000}};
    // Account stays hidden: only a vendor item picked from the list sets it.
    s.itemColumns = sales::salesItemColumns();
    s.itemPickTag = QStringLiteral("VendorItem|");
    s.searchBoxes = purchaseOrderSearchBoxes();
    s.newTitle = QStringLiteral("New Purchase Order");
    s.newLine1 = QStringLiteral("New Purchase Order will be Created.");
    s.newLine2 = QStringLiteral("Do you want to Create a New Purchase Order?");
    s.deleteTitle = QStringLiteral("Purchase Order");
    s.deleteLine1 = QStringLiteral("WARNING: Purchase Order will be Deleted.");
    s.deleteLine2 = QStringLiteral("Do you want to Delete Purchase Order?");
    s.deleteItemTitle = QStringLiteral("Delete Purchase Order Item");
    s.deleteItemLine1 = QStringLiteral("WARNING: Item will be Deleted.");
    s.deleteItemLine2 = QStringLiteral("Do you want to Delete Purchase Order Item?");
    return s;
}

// The order of steps matters: the base constructor takes the spec first, then buildFields() puts
// its boxes on the base's page, and only then are there widgets to give tool tips to. Qt calls
// slots in the order they were connected, which is why connecting to Click here, after the base
// constructor, lets this tool tip win.
frmVendorPurchaseOrders::frmVendorPurchaseOrders()
    : TransactionForm(purchaseOrderSpec())
{
    buildFields();
    CommandMessage->setToolTipText(QStringLiteral("Edit Custom Message on Purchase Orders"));
    // The message box keeps its one tool tip in both sizes; this runs after
    // the form's own size toggle.
    connect(TextMessage, &ui::TextBox::Click, this,
            [this] { TextMessage->setToolTip(QStringLiteral("Click to view full custom message")); });
    // searchBox() looks a box up by its name and may find none, hence the null test before the
    // tool tip is set.
    for (const sales::SearchBox& b : spec().searchBoxes)
        if (QWidget* w = searchBox(b.name))
            w->setToolTip(purchaseOrderSearchToolTip(b.name));
    // There are 1440 twips to the inch, so at 96 dots per inch 15 twips make a pixel and the
    // window opens at 760 by 560 pixels.
    setClientSizeTwips(11400, 8400);
}

// Works in three passes: create the boxes, register them with their rules, place them in the grid.
// Runs once, from the constructor. TextDateCreated, TextTaxPercent, LabelCommand and
// CommandDateCreated are used here without being created, so they must exist before this is
// called. Widgets get the page as parent, and Qt deletes them with it.
void frmVendorPurchaseOrders::buildFields()
{
    QWidget* page = FrameFile;
    auto text = [page](const char* name) { return new ui::TextBox(QString::fromLatin1(name), page); };
    auto combo = [page](const char* name) {
        return new ui::ComboBox(QString::fromLatin1(name), ui::ComboBox::DropdownCombo, page);
    };
    TextPurchaseOrder = text("TextPurchaseOrder");
    ComboVendorName = combo("ComboVendorName");
    TextAddress = text("TextAddress");
    TextCity = text("TextCity");
    TextStateProvince = text("TextStateProvince");
    TextPostalCode = text("TextPostalCode");
    TextCountry = text("TextCountry");
    // The same country that the spec gives as an extra value for the order. The ship-to country
    // gets no preset in its box here.
    TextCountry->setText(QStringLiteral("USA"));
    TextPhoneNumber = text("TextPhoneNumber");
    TextShipName = text("TextShipName");
    TextShipAddress = text("TextShipAddress");
    TextShipCity = text("TextShipCity");
    TextShipStateProvince = text("TextShipStateProvince");
    TextShipPostalCode = text("TextShipPostalCode");
    TextShipCountry = text("TextShipCountry");
    TextShipPhoneNumber = text("TextShipPhoneNumber");
    TextVendorInvoice = text("TextVendorInvoice");
    TextSalesRep = text("TextSalesRep");
    ComboPurchaseTerms = combo("ComboPurchaseTerms");
    ComboShippingMethod = combo("ComboShippingMethod");
    TextNotes = new ui::MultiLineTextBox(QStringLiteral("TextNotes"), page);
    ComboReceivedBy = combo("ComboReceivedBy");
    TextSubTotal = text("TextSubTotal");
    TextDiscount = text("TextDiscount");
    TextShipping = text("TextShipping");
    TextSalesTax = text("TextSalesTax");
    TextTotalAmnt = text("TextTotalAmnt");
    // The number and the two sums are filled by the program, never typed. Click focus takes them
    // out of the Tab order but still lets the user click in to select and copy the text.
    for (ui::TextBox* shown : {TextPurchaseOrder, TextSubTotal, TextTotalAmnt}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::ClickFocus);
        ui::setBackColor(shown, ui::SysColor::ThreeDHighlight);
    }
    for (ui::TextBox* right : {TextPurchaseOrder, TextDateCreated, TextVendorInvoice, TextSubTotal, TextTaxPercent,
                               TextDiscount, TextShipping, TextSalesTax, TextTotalAmnt})
        right->setAlignment(Qt::AlignRight);
    CommandVendorInvoice = new ui::CommandButton(QStringLiteral("CommandVendorInvoice"), QStringLiteral("Vendor Invoice"), page);
    CommandVendorInvoice->setToolTipText(QStringLiteral("Create New Vendor Invoice with PO information"));
    connect(CommandVendorInvoice, &ui::CommandButton::Click, this,
            &frmVendorPurchaseOrders::CommandVendorInvoice_Click);

    using C = FieldCleaner;
    // Sets the column, cleaner, cut and tool tip and leaves the other flags at the defaults of
    // HeaderFieldRule. The two helpers below differ from it just in the flags they switch, so a
    // changed default shows up in the fields made here.
    auto rule = [](const char* column, C cleaner, int cut, const char* tip) {
        HeaderFieldRule r;
        r.column = QString::fromLatin1(column);
        r.cleaner = cleaner;
        r.cut = cut;
        r.toolTip = QString::fromLatin1(tip);
        return r;
    };
    // For the read-only boxes: they are not lockable, and a new text in them does not mark the
    // header as changed, because it comes from the program. The sums are still saved with the
    // order, while the order number is not.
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
    // Bound but rewritten by no save: they reach the row as their check
    // left them.
    auto notSaved = [&rule](const char* column, const char* tip) {
        HeaderFieldRule r = rule(column, C::Text, 0, tip);
        r.saved = false;
        return r;
    };
    // Registered in the order the save writes them; every box takes no more
    // than its column holds.
    addField(TextPurchaseOrder, shownOnly("PurchaseOrder", C::None, "Purchase Order Number", false));
    // The index returned by addField() is kept because the event handlers get a field number, not
    // a widget, and compare it with this one. setPartyCombo() needs the index too, so the
    // registration has to come first.
    vendorField_ = addField(ComboVendorName, rule("VendorName", C::Name, 72, "Name - Last Name, First Name Middle Name"));
    setPartyCombo(ComboVendorName, vendorField_);
    addField(TextAddress, rule("Address", C::Text, 0, "Address"));
    addField(TextCity, rule("City", C::Text, 0, "City"));
    addField(TextStateProvince, rule("StateProvince", C::State, 0, "State"));
    addField(TextPostalCode, rule("PostalCode", C::Text, 0, ""), 24);
    addField(TextCountry, rule("Country", C::Text, 0, "Country"));
    addField(TextPhoneNumber, rule("PhoneNumber", C::Phone, 0, "Phone Number"));
    addField(TextShipName, rule("ShipName", C::Text, 0, "Name of Destination"));
    addField(TextShipAddress, rule("ShipAddress", C::Text, 0, "Address"));
    addField(TextShipCity, rule("ShipCity", C::Text, 0, "City"));
    addField(TextShipStateProvince, rule("ShipStateProvince", C::State, 0, "State Province"));
    addField(TextShipPostalCode, rule("ShipPostalCode", C::Text, 0, "Postal Code"), 24);
    addField(TextShipCountry, rule("ShipCountry", C::Text, 0, "Country"));
    addField(TextShipPhoneNumber, rule("ShipPhoneNumber", C::Phone, 0, "Phone Number"));
    addField(TextDateCreated, rule("DateCreated", C::Text, 0, "Date of Purchase Order"), 24);
    addField(TextVendorInvoice, notSaved("VendorInvoice", "Vendor's Invoice Number"));
    addField(TextSalesRep, notSaved("SalesRep", "Vendor's Sales Representative"));
    addField(ComboPurchaseTerms, rule("PurchaseTerms", C::Text, 24, "Purchase Terms"));
    addField(ComboShippingMethod, rule("ShippingMethod", C::Text, 24, "Shipping Method"));
    addField(TextNotes, rule("Notes", C::Text, 254, "Personal Note (not printed on "));
    addField(ComboReceivedBy, rule("ReceivedBy", C::Text, 24, "Received By"));
    addField(TextSubTotal, shownOnly("SubTotal", C::Currency, "", true));
    // These three indexes are kept so that fieldChange() can recalculate and fieldValidate() can
    // check the amount. SubTotal and TotalAmnt need none, since nobody types into them.
    discountField_ = addField(TextDiscount, rule("Discount", C::Currency, 0, ""));
    shippingField_ = addField(TextShipping, rule("Shipping", C::Currency, 0, ""));
    salesTaxField_ = addField(TextSalesTax, rule("SalesTax", C::Currency, 0, ""));
    addField(TextTotalAmnt, shownOnly("TotalAmnt", C::Currency, "", true));

    // Grid columns 0 and 1 hold the vendor, 2 and 3 the ship-to address, 4 to 6 the order's own
    // data. The numbers after each widget are row, column and, where given, row span and column
    // span.
    QGridLayout* g = fileLayout();
    auto label = [page](const QString& caption, QWidget* buddy) {
        auto* l = new ui::Label(buddy->objectName() + QStringLiteral("Label"), caption, page);
        ui::setBuddyLabel(l, buddy);
        return l;
    };
    // The stretch factors 2, 1 and 1 give the city half of the width and the state and postal code
    // a quarter each. The layout has no parent until addLayout() takes it over, so each one made
    // here must be added to the grid.
    auto row3 = [](QWidget* a, QWidget* b, QWidget* c) {
        auto* h = new QHBoxLayout;
        h->addWidget(a, 2);
        h->addWidget(b, 1);
        h->addWidget(c, 1);
        return h;
    };
    g->addWidget(label(QStringLiteral("Vendor"), ComboVendorName), 0, 0);
    g->addWidget(LabelCommand, 0, 1);
    g->addWidget(label(QStringLiteral("Ship to"), TextShipName), 0, 2);
    g->addWidget(label(QStringLiteral("PO #"), TextPurchaseOrder), 0, 4);
    g->addWidget(TextPurchaseOrder, 0, 5, 1, 2);
    g->addWidget(ComboVendorName, 1, 0, 1, 2);
    g->addWidget(TextShipName, 1, 2, 1, 2);
    g->addWidget(label(QStringLiteral("Date"), TextDateCreated), 1, 4);
    g->addWidget(TextDateCreated, 1, 5);
    g->addWidget(CommandDateCreated, 1, 6);
    g->addWidget(TextAddress, 2, 0, 1, 2);
    g->addWidget(TextShipAddress, 2, 2, 1, 2);
    g->addWidget(label(QStringLiteral("Invoice #"), TextVendorInvoice), 2, 4);
    g->addWidget(TextVendorInvoice, 2, 5, 1, 2);
    g->addLayout(row3(TextCity, TextStateProvince, TextPostalCode), 3, 0, 1, 2);
    g->addLayout(row3(TextShipCity, TextShipStateProvince, TextShipPostalCode), 3, 2, 1, 2);
    g->addWidget(label(QStringLiteral("Sales Rep"), TextSalesRep), 3, 4);
    g->addWidget(TextSalesRep, 3, 5, 1, 2);
    g->addWidget(TextCountry, 4, 0, 1, 2);
    g->addWidget(TextShipCountry, 4, 2, 1, 2);
    g->addWidget(label(QStringLiteral("Purch. Term"), ComboPurchaseTerms), 4, 4);
    g->addWidget(ComboPurchaseTerms, 4, 5, 1, 2);
    g->addWidget(label(QStringLiteral("Phone"), TextPhoneNumber), 5, 0);
    g->addWidget(TextPhoneNumber, 5, 1);
    g->addWidget(label(QStringLiteral("Phone"), TextShipPhoneNumber), 5, 2);
    g->addWidget(TextShipPhoneNumber, 5, 3);
    g->addWidget(label(QStringLiteral("Ship Method"), ComboShippingMethod), 5, 4);
    g->addWidget(ComboShippingMethod, 5, 5, 1, 2);
    placeCommonFileControls(6, 7);
    g->addWidget(label(QStringLiteral("Notes"), TextNotes), 8, 0);
    g->addWidget(TextNotes, 8, 1, 2, 2);
    g->addWidget(label(QStringLiteral("Ordered by"), ComboReceivedBy), 10, 0);
    g->addWidget(ComboReceivedBy, 10, 1, 1, 2);
    g->addWidget(label(QStringLiteral("Tax (%)"), TextTaxPercent), 7, 3);
    g->addWidget(TextTaxPercent, 7, 4);
    g->addWidget(CommandVendorInvoice, 8, 7);
    // The five sums run down from row 7 to row 11, Sub Total first and Total last. The label uses
    // r before the box's call raises it, so the two statements in the loop must keep their order.
    int r = 7;
    for (auto [caption, box] : {std::pair{"Sub Total", TextSubTotal}, std::pair{"Discount", TextDiscount},
                                std::pair{"Shipping", TextShipping}, std::pair{"Sales Tax", TextSalesTax},
                                std::pair{"Total", TextTotalAmnt}}) {
        g->addWidget(label(QString::fromLatin1(caption), box), r, 5);
        g->addWidget(box, r++, 6);
    }
}

// Fills the pick lists from the cached default rows, giving each list to the entry box and to its
// search box. The entries are added and nothing here clears a box first, so a second call on
// filled boxes would not replace what they hold.
void frmVendorPurchaseOrders::fillPickLists()
{
    const QStringList& a = app::DefaultArray;
    const qint32 n = app::DefaultArrayCount;
    const QStringList employees = sales::pickEntries(a, n, QStringLiteral("Employee|"), 2, true);
    const QStringList terms = sales::pickRests(a, n, QStringLiteral("PurchaseTerm|"));
    const QStringList methods = sales::pickRests(a, n, QStringLiteral("ShippingMethod|"));
    // Vendor names are field 1 of the row, right behind the tag. partyPicked() relies on the same
    // place when it searches for tag and name together.
    const QStringList vendors = sales::pickEntries(a, n, QStringLiteral("VendorName|"), 1);
    // searchBox() returns a plain widget. The cast yields null for a missing box or one that is
    // not a combo box, and such a box is skipped.
    auto fill = [](QWidget* box, const QStringList& entries) {
        if (auto* c = qobject_cast<ui::ComboBox*>(box))
            c->addItems(entries);
    };
    fill(ComboReceivedBy, employees);
    fill(searchBox(QStringLiteral("ComboReceivedBySearch")), employees);
    fill(ComboPurchaseTerms, terms);
    fill(searchBox(QStringLiteral("ComboPurchaseTermsSearch")), terms);
    fill(ComboShippingMethod, methods);
    fill(searchBox(QStringLiteral("ComboShippingMethodSearch")), methods);
    fill(ComboVendorName, vendors);
    fill(searchBox(QStringLiteral("ComboVendorNameSearch")), vendors);
}

// ---- Amounts ----

void frmVendorPurchaseOrders::CalculateTotals()
{
    // The flag stays down while the sales tax box is rewritten. That change comes back through
    // fieldChange(), which would otherwise start this calculation again from inside itself.
    RecalcEnabled = false;
    const sales::Totals t = sales::calculateTotals({TextSubTotal->text(), TextDiscount->text(), TextShipping->text(),
                                                    TextTaxPercent->text(), TextSalesTax->text()});
    // The running subtotal is taken anew from the SubTotal box, also when the total is refused, so
    // that later line changes start from the figure on the screen.
    RunningSubTotal = t.subTotal;
    // The tax box is overwritten only when the calculation worked the tax out; otherwise the
    // entered tax stands.
    if (t.taxComputed)
        TextSalesTax->setText(t.salesTaxText);
    // A refused total leaves the previous text in the Total box. Both branches must go on to the
    // last line: with an early return the flag would stay down and later edits of the sales tax
    // would no longer be added up.
    if (t.refused)
        ui::msgBox(sales::totalLimitMessage(), ui::vbOKOnly + ui::vbExclamation, sales::totalLimitTitle());
    else
        TextTotalAmnt->setText(t.totalText);
    RecalcEnabled = true;
}

// Works out the amount of the current item row and carries the change into the subtotal. The row's
// old amount and the running subtotal go in together, so the old share can be replaced by the new
// one without adding up all rows again.
void frmVendorPurchaseOrders::CalculateLineAmount()
{
    sales::LineAmountInput in;
    in.quantity = itemCell(QStringLiteral("Quantity"));
    in.unitPrice = itemCell(QStringLiteral("UnitPrice"));
    in.onRow = hasCurrentItem();
    // Without a current row there is no earlier amount to take out, and the input says so with
    // onRow false and an empty text.
    in.storedAmount = in.onRow ? itemCell(QStringLiteral("Amount")) : QString();
    in.runningSubTotal = RunningSubTotal;
    const sales::LineAmount r = sales::calculateLineAmount(in);
    // A refused line changes nothing: the Amount cell, the running subtotal and the SubTotal box
    // keep their values.
    if (r.refused) {
        ui::msgBox(sales::lineLimitMessage(), ui::vbOKOnly + ui::vbExclamation, sales::lineLimitTitle());
        return;
    }
    // CalculateTotals() reads the subtotal from its box, not from RunningSubTotal, so the box has
    // to be written before the call. On another tab the total is not worked out here.
    setItemCell(QStringLiteral("Amount"), r.amountText);
    RunningSubTotal = r.runningSubTotal;
    TextSubTotal->setText(r.subTotalText);
    if (fileTabSelected())
        CalculateTotals();
}

void frmVendorPurchaseOrders::fieldChange(int field)
{
    // The base handler sees every change, whereas the additions below are skipped while the form
    // is binding or another tab is in front. Only the sales tax needs the RecalcEnabled test,
    // because it is the one of the three boxes that CalculateTotals() itself writes to.
    TransactionForm::fieldChange(field);
    if (binding() || !fileTabSelected())
        return;
    // A typed vendor marks the header too, not only the vendor check.
    if (field == vendorField_)
        HeaderChanged = true;
    else if (field == discountField_ || field == shippingField_)
        CalculateTotals();
    else if (field == salesTaxField_ && RecalcEnabled)
        CalculateTotals();
}

// A vendor picked from the list is checked like a typed one.
void frmVendorPurchaseOrders::fieldClick(int field)
{
    // Raised before the base handler runs, so that the handler already finds the flag set.
    if (field == vendorField_ && fileTabSelected())
        PartyChanged = true;
    TransactionForm::fieldClick(field);
}

// Handles the three typed money boxes and passes the other fields to the base form. Setting cancel
// refuses the entry.
void frmVendorPurchaseOrders::fieldValidate(int field, bool& cancel)
{
    if (field != discountField_ && field != shippingField_ && field != salesTaxField_) {
        TransactionForm::fieldValidate(field, cancel);
        return;
    }
    // The cast is unchecked. It holds because buildFields() registers a TextBox for each of the
    // three indexes that get this far.
    auto* box = static_cast<ui::TextBox*>(fieldBox(field));
    if (box->text() == Blank)
        return;
    // The discount is tested as typed, shipping and sales tax once cleaned.
    const MoneyEntry e = checkMoneyEntry(box->text(), field == discountField_, box->maxLength());
    // A refused entry stays in the box as typed, so the user can correct it. An accepted one is
    // replaced by its checked form, and if that differs from what was typed, the change runs
    // through fieldChange() and the total follows.
    if (e.refused) {
        cancel = true;
        ui::msgBox(QStringLiteral("Please enter a valid currency amount."), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Currency"));
    }
    box->setText(e.text);
}

// ---- Vendor pick and missing records ----

void frmVendorPurchaseOrders::partyPicked()
{
    // Looks the picked vendor up in the cached default rows and copies the address from there,
    // without a database query. An unknown name leaves the address boxes as they are.
    const QString row = app::defaultRowContaining(QStringLiteral("VendorName|") + ComboVendorName->text());
    if (row.isEmpty())
        return;
    // Field 0 is the tag and 1 the name; the country (5) comes before the postal code (6). value()
    // gives an empty string past the end, so a short row clears the remaining boxes instead of
    // failing.
    const QStringList f = row.split(u'|');
    TextAddress->setText(f.value(2));
    TextCity->setText(f.value(3));
    TextStateProvince->setText(f.value(4));
    TextCountry->setText(f.value(5));
    TextPostalCode->setText(f.value(6));
    TextPhoneNumber->setText(f.value(7));
}

void frmVendorPurchaseOrders::CheckVendor()
{
    // There is nothing to check for an unset name or without an open connection, and PartyChanged
    // then keeps its state.
    const QString name = ComboVendorName->text();
    if (name == Blank || !connection().isOpen())
        return;
    bool exists = false;
    {
        // The inner block ends the wait cursor before the question appears. PartyChanged is
        // dropped ahead of the lookup, so it is already down if the lookup fails.
        ui::WaitCursor wait;
        PartyChanged = false;
        try {
            // When the lookup fails it is not known whether the vendor exists, so no question is
            // asked and nothing is inserted.
            exists = vendorExists(connection(), name);
        } catch (const data::DataError&) {
            return;
        }
    }
    if (exists) {
        PartyChanged = true;
        return;
    }
    if (ui::msgBox(vendorQuestion(), ui::vbYesNo + ui::vbExclamation, VendorFileTitle) != ui::vbYes)
        return;
    ui::WaitCursor wait;
    // The values are matched by position: state, country, postal code, in the same order as the
    // cached vendor row that partyPicked() reads. A failed insert is reported and the order itself
    // stays unchanged.
    const sales::InsertResult r = insertVendor(
        connection(), {name, TextAddress->text(), TextCity->text(), TextStateProvince->text(), TextCountry->text(),
                       TextPostalCode->text(), TextPhoneNumber->text(), TextNotes->text()});
    if (!r.ok)
        ui::msgBox(sales::twoLines(QStringLiteral("Vendor File was not created."), r.error),
                   ui::vbOKOnly + ui::vbExclamation, VendorFileTitle);
}

void frmVendorPurchaseOrders::CheckItem()
{
    // Cleared before the first return, so the flag is down whichever way the check ends.
    ItemNameChanged = false;
    if (!connection().isOpen() || !hasCurrentItem())
        return;
    // The name the row holds, whether typed into the cell or the picker.
    const QString name = itemCell(QStringLiteral("ItemName"));
    bool exists = false;
    {
        ui::WaitCursor wait;
        try {
            exists = vendorItemExists(connection(), name);
        } catch (const data::DataError&) {
            return;
        }
    }
    // The question is reached only for an item that is not on file, since the test stops at
    // exists.
    if (exists || ui::msgBox(vendorItemQuestion(), ui::vbYesNo + ui::vbExclamation, VendorItemFileTitle) != ui::vbYes)
        return;
    ui::WaitCursor wait;
    // The grid shows no account: it comes from the row's record.
    const data::Recordset& items = itemRecordset();
    const QVariant account = items.valueAt(items.currentRow(), items.fieldIndex(QStringLiteral("Account")));
    const sales::InsertResult r =
        insertVendorItem(connection(), {name, itemCell(QStringLiteral("ItemNumber")),
                                        itemCell(QStringLiteral("Description")),
                                        itemCell(QStringLiteral("UnitPrice")), newVendorItemAccount(account)});
    if (!r.ok)
        ui::msgBox(sales::twoLines(QStringLiteral("Vendor Item File was not created."), r.error),
                   ui::vbOKOnly + ui::vbExclamation, VendorItemFileTitle);
    ItemNameChanged = false;
}

// A vendor item chosen in the picker fills the row and gives it the item's
// account; the category is not kept.
void frmVendorPurchaseOrders::itemPicked(const QString& name, const QString& rest)
{
    // The delete entry is a command in the list and not an item, so it must not be written into
    // the row.
    if (name == DeleteItemEntry || !hasCurrentItem())
        return;
    // Read before the row is overwritten: further down the subtotal is reduced by this amount, and
    // by then the cell holds Blank.
    const QString oldAmount = itemCell(QStringLiteral("Amount"));
    const VendorItemFields f = vendorItemFields(rest);
    setItemCell(QStringLiteral("ItemName"), name);
    setItemCell(QStringLiteral("ItemNumber"), f.number);
    setItemCell(QStringLiteral("Description"), f.description);
    setItemCell(QStringLiteral("UnitPrice"), f.unitPrice);
    // The new item starts without quantity and amount, so it adds nothing to the subtotal until
    // its line is calculated.
    setItemCell(QStringLiteral("Quantity"), Blank);
    setItemCell(QStringLiteral("Amount"), Blank);
    // The account has no cell in the grid and is written straight into the current record. A
    // record set without that column is left alone.
    data::Recordset& items = itemSet();
    const int accountColumn = items.fieldIndex(QStringLiteral("Account"));
    if (accountColumn >= 0)
        items.setValueAt(items.currentRow(), accountColumn, f.account);
    ItemsChanged = true;
    // Takes the replaced item out of the sums: with a subtotal of 150.00 and an old amount of
    // 40.00 the box then shows 110.00. An old amount that cannot be parsed leaves the sums as they
    // are.
    if (const auto old = Money::parse(oldAmount)) {
        RunningSubTotal -= *old;
        TextSubTotal->setText(RunningSubTotal.toMoneyText());
        CalculateTotals();
    }
}

// ---- Printout ----

bool frmVendorPurchaseOrders::printout(QString& caption, QString& rtf)
{
    // The header is taken from the boxes, so edits not yet saved are printed too. The order number
    // goes in twice: number makes the caption, poNumber the line in the address block.
    sales::PrintHeader h;
    h.number = TextPurchaseOrder->text();
    h.poNumber = TextPurchaseOrder->text();
    h.date = TextDateCreated->text();
    h.customerName = ComboVendorName->text();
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
    h.purchaseTerms = ComboPurchaseTerms->text();
    h.shippingMethod = ComboShippingMethod->text();
    h.subTotal = TextSubTotal->text();
    h.discount = TextDiscount->text();
    h.shipping = TextShipping->text();
    h.salesTax = TextSalesTax->text();
    h.totalAmnt = TextTotalAmnt->text();
    QList<sales::PrintItem> items;
    const data::Recordset& rs = itemRecordset();
    // With a closed record set the order is printed without item rows.
    if (rs.isOpen()) {
        // Columns are found by name, so their order in the query does not matter. An unset value
        // becomes an empty text.
        auto cell = [&rs](int row, const char* field) {
            return rs.valueAt(row, rs.fieldIndex(QString::fromLatin1(field))).toString();
        };
        for (int r = 0; r < rs.recordCount(); ++r)
            items.append({cell(r, "ItemName"), cell(r, "ItemNumber"), cell(r, "Description"), cell(r, "Quantity"),
                          cell(r, "UnitPrice"), cell(r, "Amount")});
    }
    // This name is used for the footer only; the company data at the head of the page comes from
    // the cache.
    const QString company = print::companyNameFromCaption(print::mainWindowCaption());
    caption = purchaseOrderPrintoutCaption(h.number);
    rtf = purchaseOrderPrintout(h, items, sales::printCompanyFromCache(), sales::readFooter(spec().footerFile, company));
    return true;
}

// ---- Conversion into a vendor invoice ----

void frmVendorPurchaseOrders::CommandVendorInvoice_Click()
{
    // The order's header and rows are copied into local lists before the vendor invoice window is
    // opened, and everything after that works on the copies.
    if (ui::msgBox(convertQuestion(), ui::vbOKCancel + ui::vbExclamation, ConvertTitle) != ui::vbOK)
        return;
    ui::WaitCursor wait;
    // What the order shows now, edits not yet saved included.
    sales::ColumnValues header;
    // Each copied column is looked up among the registered fields, so a column added to
    // copiedHeaderColumns() also needs its addField() in buildFields().
    for (const QString& column : copiedHeaderColumns())
        header.append({column, fieldText(fieldIndexOf(column))});
    QList<OrderItem> orderItems;
    const data::Recordset& rs = itemRecordset();
    if (rs.isOpen()) {
        // Hands on the stored value itself and not its text, unlike printout(), so that
        // invoiceItemRows() can still tell an unset value.
        auto value = [&rs](int row, const char* field) {
            return rs.valueAt(row, rs.fieldIndex(QString::fromLatin1(field)));
        };
        for (int r = 0; r < rs.recordCount(); ++r)
            orderItems.append({value(r, "ItemName"), value(r, "ItemNumber"), value(r, "Description"),
                               value(r, "Quantity"), value(r, "UnitPrice"), value(r, "Amount"),
                               value(r, "Account")});
    }

    frmVendorInvoices& vi = ui::instance<frmVendorInvoices>();
    vi.showForm();
    ui::cascade();
    vi.CreateNewRecord();
    // The new invoice's number is read from the caption of the other window. It must be there
    // before the item rows are built, since each of them is made for that number.
    const QString number = vi.LabelstrNumber->caption();
    if (number.trimmed().isEmpty())
        return; // the vendor invoice window has told why
    const QList<sales::ColumnValues> rows = invoiceItemRows(number, orderItems, us::today());
    for (const sales::ColumnValues& row : rows)
        ui::msgBox(QLatin1Char('|') + insertStatementText(row) + QLatin1Char('|'), ui::vbOKOnly);
    // Header values and item rows go in together or not at all.
    try {
        storeImportedOrder(connection(), number, cleanedInvoiceHeader(header), rows);
    } catch (const data::DataError& e) {
        ui::msgBox(sales::twoLines(QStringLiteral("Purchase Order information was not imported."), e.message()),
                   ui::vbOKOnly + ui::vbExclamation, ConvertTitle);
        return;
    }
    // The vendor invoice window reads its new record again, then shows it
    // with the imported rows.
    vi.ListData();
    // Steps back through the records until the new invoice is shown. The guard allows at most one
    // click per record, so the loop also ends when the number never turns up: with three records
    // after three clicks.
    for (int guard = vi.headerRecordset().recordCount();
         vi.LabelstrNumber->caption() != number && guard > 0; --guard)
        vi.CommandPrev->click();
    vi.ShowFileTab();
}

} // namespace qm::purchasing
