/*
 * Runs the vendor invoice window on top of the shared TransactionForm: a spec names the tables,
 * texts and files, and overrides add what differs for vendors. The constructor creates the boxes,
 * registers the fields with their rules and prepares a hidden account picker. Edits arrive in
 * fieldChange and fieldValidate with a field number, which is compared with the numbers kept at
 * registration to decide about totals, status and amounts. Item picks and the account picker write
 * to the current item row and set ItemsChanged for the next save. Paid and due are worked out
 * through the database connection.
 */
#include "purchasing/vendorinvoices.h"

#include "app/defaultcache.h"
#include "app/filters.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/usformat.h"
#include "print/companyname.h"
#include "purchasing/vendorinvoiceprint.h"
#include "purchasing/vendorinvoicerules.h"
#include "purchasing/vendorpaiddue.h"
#include "sales/invoiceamounts.h"

#include <QGridLayout>

namespace qm::purchasing {

using sales::FieldCleaner;
using sales::HeaderFieldRule;

namespace {

// One space stands for an empty value in boxes and cells. It is not equal to an empty string, so
// an emptied box matches it only after FilterText has run.
const QString Blank = QStringLiteral(" ");

} // namespace

sales::TransactionSpec vendorInvoiceSpec()
{
    sales::TransactionSpec s;
    s.caption = QStringLiteral("Vendor Invoices");
    s.firstTabCaption = QStringLiteral("Vendor Invoices");
    s.firstTabToolTip = QStringLiteral("Vendor Invoices");
    // Header and item rows are joined by InvoiceNumber, while the number on display is kept in the
    // Invoice column with its prefix, as in VI-12.
    s.document.headerTable = QStringLiteral("VendorInvoices");
    s.document.itemTable = QStringLiteral("VendorInvoiceItems");
    s.document.itemLink = QStringLiteral("InvoiceNumber");
    s.document.displayColumn = QStringLiteral("Invoice");
    s.document.displayPrefix = QStringLiteral("VI-");
    s.document.extraValues = {{QStringLiteral("Country"), QStringLiteral("USA")},
                              {QStringLiteral("ShipCountry"), QStringLiteral("USA")}};
    // CreateNewRecord writes the header alone; New adds the blank rows.
    s.document.blankItemRows = 0;
    s.partyColumn = QStringLiteral("VendorName");
    s.listAllEntry = QStringLiteral("List All - by Invoice");
    s.taxFile = QString::fromLatin1(kVendorInvoiceTaxFile);
    s.footerFile = QString::fromLatin1(kVendorInvoiceFooterFile);
    // This fallback serves the window only. The printout has its own in vendorInvoicePrintFooter,
    // with a line on whom to make checks payable to, so changing one leaves the other as it is.
    s.defaultFooter = [](const QString& company) { return vendorInvoiceWindowFooter(company); };
    s.messageEditCaption = QStringLiteral("Vendor Invoice - Message Edit");
    s.listColumns = sales::documentListColumns(QStringLiteral("Invoice"), QStringLiteral("Invoice #"),
                                               QStringLiteral("VendorName"), QStringLiteral("Vendor"));
    s.itemColumns = vendorInvoiceItemColumns();
    s.itemPickTag = QStringLiteral("VendorItem|");
    s.searchBoxes = vendorInvoiceSearchBoxes();
    s.newTitle = QStringLiteral("New Vendor Invoice");
    s.newLine1 = QStringLiteral("New Vendor Invoice will be Created.");
    s.newLine2 = QStringLiteral("Do you want to Create a New Vendor Invoice?");
    s.deleteTitle = QStringLiteral("Delete Vendor Invoice");
    s.deleteLine1 = QStringLiteral("WARNING: Vendor Invoice will be Deleted.");
    s.deleteLine2 = QStringLiteral("Do you want to Delete Vendor Invoice?");
    s.deleteItemTitle = QStringLiteral("Delete Invoice Item");
    s.deleteItemLine1 = QStringLiteral("WARNING: Item will be Deleted.");
    s.deleteItemLine2 = QStringLiteral("Do you want to Delete Invoice Item?");
    return s;
}

frmVendorInvoices::frmVendorInvoices()
    : TransactionForm(vendorInvoiceSpec())
{
    TabStrip1->setTabToolTip(1, QStringLiteral("File/Edit File"));
    TabStrip1->setTabToolTip(2, QString());
    CommandMessage->setToolTipText(QStringLiteral("Edit Custom Message on Vendor Invoices"));
    ComboItem->setToolTip(QStringLiteral("Select Item"));
    ComboList->setToolTip(QStringLiteral("List  Vendors"));
    buildFields();
    buildAccountPicker();
    const QList<QPair<const char*, const char*>> searchTips = {
        {"ComboVendorNameSearch", "Name - Last Name, First Name Middle Name"},
        {"TextAddressSearch", "Address"},
        {"TextCitySearch", "City"},
        {"TextStateProvinceSearch", "State Province"},
        {"TextPostalCodeSearch", "Postal Code"},
        {"TextCountrySearch", "Country"},
        {"TextPhoneNumberSearch", "Phone Number"},
        {"TextShipNameSearch", "Name of Destination"},
        {"TextShipAddressSearch", "Address"},
        {"TextShipCitySearch", "City"},
        {"TextShipStateProvinceSearch", "State Province"},
        {"TextShipCountrySearch", "Country"},
        {"TextShipPhoneNumberSearch", "Phone Number"},
        {"TextInvoiceSearch", "Vendor Invoice"},
        {"TextDateCreatedSearch", "Date of Vendor Invoice"},
        {"TextVendorInvoiceSearch", "Vendor's Invoice Number"},
        {"TextSalesRepSearch", "Vendor's Sales Representative"},
        {"ComboPurchaseTermsSearch", "Vendor's Purchase Terms"},
        {"ComboShippingMethodSearch", "Vendor's Shipping Method"},
        {"ComboReceivedBySearch", "Received By"},
    };
    for (const auto& [name, tip] : searchTips)
        if (QWidget* w = searchBox(QString::fromLatin1(name)))
            w->setToolTip(QString::fromLatin1(tip));
    setClientSizeTwips(11400, 8400);
}

// Works in three steps that depend on each other: create the boxes, register them as fields with
// their rules, then place them in the grid. Registration and layout both need the finished boxes.
void frmVendorInvoices::buildFields()
{
    QWidget* page = FrameFile;
    TextInvoice = fileTextBox("TextInvoice");
    TextInvoice->setReadOnly(true);
    ComboVendorName = fileCombo("ComboVendorName");
    createAddressBoxes(TextAddress, TextCity, TextStateProvince, TextPostalCode, TextCountry, TextPhoneNumber);
    createShipBoxes(TextShipName, TextShipAddress, TextShipCity, TextShipStateProvince, TextShipPostalCode,
                    TextShipCountry, TextShipPhoneNumber);
    TextVendorInvoice = fileTextBox("TextVendorInvoice");
    TextSalesRep = fileTextBox("TextSalesRep");
    ComboPurchaseTerms = fileCombo("ComboPurchaseTerms");
    ComboShippingMethod = fileCombo("ComboShippingMethod");
    TextNotes = new ui::MultiLineTextBox(QStringLiteral("TextNotes"), page);
    ComboReceivedBy = fileCombo("ComboReceivedBy");
    TextSubTotal = fileTextBox("TextSubTotal");
    TextDiscount = fileTextBox("TextDiscount");
    TextShipping = fileTextBox("TextShipping");
    TextSalesTax = fileTextBox("TextSalesTax");
    TextTotalAmnt = fileTextBox("TextTotalAmnt");
    TextTotalPaid = fileTextBox("TextTotalPaid");
    TextTotalDue = fileTextBox("TextTotalDue");
    // Click focus takes these boxes out of the Tab order, yet a click still lets the user select
    // and copy a number.
    for (ui::TextBox* shown : {TextInvoice, TextSubTotal, TextTotalAmnt, TextTotalPaid, TextTotalDue}) {
        ui::setBackColor(shown, ui::SysColor::ThreeDHighlight);
        shown->setFocusPolicy(Qt::ClickFocus);
    }
    for (ui::TextBox* readOnly : {TextSubTotal, TextTotalAmnt})
        readOnly->setReadOnly(true);

    using C = FieldCleaner;
    // Registered in the order the save writes them; the vendor's invoice
    // number and the sales rep reach the row as their checks leave them.
    addField(TextInvoice, shownOnlyRule("Invoice", C::None, "Vendor Invoice", false));
    const int vendor = addField(ComboVendorName, fieldRule("VendorName", C::Name, 72, "Name - Last Name, First Name Middle Name"));
    setPartyCombo(ComboVendorName, vendor);
    // The postal code's tool tip reads "City" here.
    addAddressFields({QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("State"),
                      QStringLiteral("City"), QStringLiteral("Country"), QStringLiteral("Phone Number")});
    addShipFields(24);
    // Typed dates may be longer than the stored MM/DD/YY.
    addField(TextDateCreated, fieldRule("DateCreated", C::Text, 0, ""), 24);
    HeaderFieldRule own = fieldRule("VendorInvoice", C::Text, 0, "");
    own.saved = false;
    addField(TextVendorInvoice, own);
    HeaderFieldRule rep = fieldRule("SalesRep", C::Text, 0, "");
    rep.saved = false;
    addField(TextSalesRep, rep);
    addField(ComboPurchaseTerms, fieldRule("PurchaseTerms", C::Text, 24, "Vendor Purchase Terms"));
    addField(ComboShippingMethod, fieldRule("ShippingMethod", C::Text, 24, "Vendor Shipping Method"));
    addField(TextNotes, fieldRule("Notes", C::Text, 0, "Personal Note (not printed on Vendor Invoice)"));
    addField(ComboReceivedBy, fieldRule("ReceivedBy", C::Text, 24, "Ordered By"));
    addField(TextSubTotal, shownOnlyRule("SubTotal", C::Currency, "", true));
    // The field numbers of the amounts are kept because fieldChange and fieldValidate identify a
    // field by its number. Taking them from addField keeps the comparisons right when fields are
    // added or moved.
    discountField_ = addField(TextDiscount, fieldRule("Discount", C::Currency, 0, ""));
    shippingField_ = addField(TextShipping, fieldRule("Shipping", C::Currency, 0, ""));
    salesTaxField_ = addField(TextSalesTax, fieldRule("SalesTax", C::Currency, 0, ""));
    totalField_ = addField(TextTotalAmnt, shownOnlyRule("TotalAmnt", C::Currency, "Total Amount of Vendor Invoice", true));
    addField(TextTotalPaid, shownOnlyRule("TotalPaid", C::Currency, "Total Amount Paid from Receipts for this Invoice", true));
    dueField_ = addField(TextTotalDue, shownOnlyRule("TotalDue", C::Currency, "Total Amount Due on Invoice", true));

    // Vendor boxes use columns 0 and 1, ship-to boxes 2 and 3, and the invoice details 4 to 6. The
    // right-hand boxes span columns 5 and 6 except the date, which leaves column 6 for
    // CommandDateCreated.
    QGridLayout* g = fileLayout();
    g->addWidget(fileLabel(QStringLiteral("Vendor"), ComboVendorName), 0, 0);
    g->addWidget(LabelCommand, 0, 1);
    g->addWidget(fileLabel(QStringLiteral("Ship to"), TextShipName), 0, 2);
    g->addWidget(fileLabel(QStringLiteral("Invoice"), TextInvoice), 0, 4);
    g->addWidget(TextInvoice, 0, 5, 1, 2);
    g->addWidget(ComboVendorName, 1, 0, 1, 2);
    g->addWidget(TextShipName, 1, 2, 1, 2);
    g->addWidget(fileLabel(QStringLiteral("Date"), TextDateCreated), 1, 4);
    g->addWidget(TextDateCreated, 1, 5);
    g->addWidget(CommandDateCreated, 1, 6);
    g->addWidget(TextAddress, 2, 0, 1, 2);
    g->addWidget(TextShipAddress, 2, 2, 1, 2);
    g->addWidget(fileLabel(QStringLiteral("Invoice #"), TextVendorInvoice), 2, 4);
    g->addWidget(TextVendorInvoice, 2, 5, 1, 2);
    g->addLayout(row3(TextCity, TextStateProvince, TextPostalCode), 3, 0, 1, 2);
    g->addLayout(row3(TextShipCity, TextShipStateProvince, TextShipPostalCode), 3, 2, 1, 2);
    g->addWidget(fileLabel(QStringLiteral("Sales Rep"), TextSalesRep), 3, 4);
    g->addWidget(TextSalesRep, 3, 5, 1, 2);
    g->addWidget(TextCountry, 4, 0, 1, 2);
    g->addWidget(TextShipCountry, 4, 2, 1, 2);
    g->addWidget(fileLabel(QStringLiteral("Purch. Term"), ComboPurchaseTerms), 4, 4);
    g->addWidget(ComboPurchaseTerms, 4, 5, 1, 2);
    g->addWidget(fileLabel(QStringLiteral("Phone"), TextPhoneNumber), 5, 0);
    g->addWidget(TextPhoneNumber, 5, 1);
    g->addWidget(fileLabel(QStringLiteral("Phone"), TextShipPhoneNumber), 5, 2);
    g->addWidget(TextShipPhoneNumber, 5, 3);
    g->addWidget(fileLabel(QStringLiteral("Ship Method"), ComboShippingMethod), 5, 4);
    g->addWidget(ComboShippingMethod, 5, 5, 1, 2);
    placeCommonFileControls(6, 7);
    g->addWidget(fileLabel(QStringLiteral("Notes"), TextNotes), 8, 0);
    g->addWidget(TextNotes, 8, 1, 2, 2);
    g->addWidget(fileLabel(QStringLiteral("Ordered By"), ComboReceivedBy), 10, 0);
    g->addWidget(ComboReceivedBy, 10, 1, 1, 2);
    g->addWidget(fileLabel(QStringLiteral("Amt Paid"), TextTotalPaid), 7, 3);
    g->addWidget(TextTotalPaid, 7, 4);
    g->addWidget(fileLabel(QStringLiteral("Amt Due"), TextTotalDue), 8, 3);
    g->addWidget(TextTotalDue, 8, 4);
    g->addWidget(fileLabel(QStringLiteral("Tax (%)"), TextTaxPercent), 9, 3);
    g->addWidget(TextTaxPercent, 9, 4);
    placeTotals(7, TextSubTotal, TextDiscount, TextShipping, TextSalesTax, TextTotalAmnt);
}

void frmVendorInvoices::buildAccountPicker()
{
    // The picker is a child of FrameFile and not of the grid, so itemCellMoved has to convert its
    // position to that frame's coordinates. It stays hidden until an Account cell becomes the
    // current one.
    ComboChartofAccounts = new ui::ComboBox(QStringLiteral("ComboChartofAccounts"), ui::ComboBox::DropdownCombo, FrameFile);
    ComboChartofAccounts->setToolTip(QStringLiteral("Account Payment is applied to."));
    ComboChartofAccounts->lineEdit()->setMaxLength(72);
    ComboChartofAccounts->hide();
    connect(ComboChartofAccounts, &ui::ComboBox::GotFocus, this, &frmVendorInvoices::ComboChartofAccounts_GotFocus);
    connect(ComboChartofAccounts, &ui::ComboBox::Validate, this, &frmVendorInvoices::ComboChartofAccounts_Validate);
    connect(ComboChartofAccounts, &ui::ComboBox::Click, this, &frmVendorInvoices::ComboChartofAccounts_Click);
}

void frmVendorInvoices::fillPickLists()
{
    const QStringList& a = app::DefaultArray;
    const qint32 n = app::DefaultArrayCount;
    const QStringList employees = sales::pickEntries(a, n, QStringLiteral("Employee|"), 2, true);
    const QStringList terms = sales::pickRests(a, n, QStringLiteral("PurchaseTerm|"));
    const QStringList methods = sales::pickRests(a, n, QStringLiteral("ShippingMethod|"));
    const QStringList vendors = sales::pickEntries(a, n, QStringLiteral("VendorName|"), 1);
    fillPickList(ComboReceivedBy, employees);
    fillPickList(ComboPurchaseTerms, terms);
    fillPickList(ComboShippingMethod, methods);
    fillPickList(ComboVendorName, vendors);
    // Accounts with their type and category heading lines, as the cache has them.
    ComboChartofAccounts->clear();
    QStringList accounts;
    for (const QString& rest : sales::pickRests(a, n, QStringLiteral("ChrtAccnts|"))) {
        const int bar = rest.indexOf(u'|');
        // Only the text before the first bar is listed: "Cash|Asset" becomes "Cash". Without a
        // bar, or with the bar in first place, the whole text stays, so such a line does not turn
        // into an empty entry.
        accounts << (bar <= 0 ? rest : rest.left(bar));
    }
    // These entries are also what chartAccount checks a typed or picked account against, through
    // listTexts.
    ComboChartofAccounts->addItems(accounts);
}

void frmVendorInvoices::CreateNewRecord()
{
    TransactionForm::CreateNewRecord();
}

void frmVendorInvoices::ShowFileTab()
{
    TabStrip1->selectTab(1);
}

// ---- Amounts ----

void frmVendorInvoices::CalculateTotals()
{
    recalculateTotals();
}

void frmVendorInvoices::CalculateLineAmount()
{
    recalculateLineAmount([this] { return itemRecordset().field(QStringLiteral("Amount")); });
}

void frmVendorInvoices::CalculateTotalDue()
{
    if (!connection().isOpen())
        return;
    // Both texts are worked out before either box is written. With a closed connection, or when
    // the calculation throws a DataError, the method leaves early and paid and due keep what they
    // showed.
    VendorPaidDue p;
    try {
        p = calculateVendorPaidDue(connection(), TextInvoice->text(), TextTotalAmnt->text());
    } catch (const data::DataError&) {
        return;
    }
    TextTotalPaid->setText(p.paidText);
    TextTotalDue->setText(p.dueText);
}

void frmVendorInvoices::TextTotalDue_Change()
{
    LabelCommand->setCaption(sales::statusAfterDueChange(LabelCommand->caption(), TextTotalDue->text()));
}

void frmVendorInvoices::fieldChange(int field)
{
    // The status has to follow the due amount even while a record is being bound, so this comes
    // before the binding check.
    if (field == dueField_)
        TextTotalDue_Change();
    TransactionForm::fieldChange(field);
    // While a record is bound to the boxes, their texts change without the user's doing. Stopping
    // here keeps a load from recalculating totals or marking them as changed.
    if (binding())
        return;
    // A total written from outside (the purchase order conversion) still
    // brings paid and due up to date at the next save.
    if (field == totalField_ && hasCurrentHeader())
        TotalsChanged = true;
    if (!fileTabSelected())
        return;
    // Discount and shipping start a recalculation every time they get this far, the sales tax only
    // while RecalcEnabled is set. With the flag off, the tax box can be written without setting
    // off another round.
    if (field == discountField_ || field == shippingField_)
        CalculateTotals();
    else if (field == salesTaxField_ && RecalcEnabled)
        CalculateTotals();
}

void frmVendorInvoices::fieldValidate(int field, bool& cancel)
{
    if (field != discountField_ && field != shippingField_ && field != salesTaxField_) {
        TransactionForm::fieldValidate(field, cancel);
        return;
    }
    auto* box = static_cast<ui::TextBox*>(fieldBox(field));
    if (box->text() == Blank)
        return;
    QString t = box->text();
    app::FilterText(t);
    if (t != Blank) {
        const std::optional<Money> v = us::isNumeric(t) ? Money::parse(t) : std::nullopt;
        QString money;
        if (v) {
            // The sign is dropped: -12.50 is below zero and is negated to 12.50 before it becomes
            // money text, while 12.50 is taken as it is.
            money = (*v < Money() ? -*v : *v).toMoneyText();
            app::FilterCurrency(money);
        }
        // A value the column cannot hold is refused like a word.
        if (v && money.size() <= box->maxLength()) {
            t = money;
        } else {
            // On a refusal t still holds the typed text, cleaned but not converted, and that is
            // what goes back into the box for the user to correct.
            cancel = true;
            ui::msgBox(field == salesTaxField_ ? QStringLiteral("Please enter a valid amount.")
                                               : QStringLiteral("Please enter a valid currency amount."),
                       ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Currency"));
        }
    }
    box->setText(t);
}

// ---- Vendor pick and missing records ----

void frmVendorInvoices::partyPicked()
{
    fillPartyAddress();
}

void frmVendorInvoices::CheckVendor()
{
    checkMissingParty(missingVendor(), TextNotes);
}

void frmVendorInvoices::CheckItem()
{
    // The account is not part of the values taken from itemFromRow and is read from the current
    // row instead. The braces fill VendorItemFromRow by position, so the order name, number,
    // description, price, account has to stay.
    checkMissingItem(missingVendorItem(), [this](const QString& name) {
        const sales::ItemFromRow row = itemFromRow(name);
        return insertVendorItem(connection(), {row.name, row.number, row.description, row.unitPrice,
                                               itemCell(QStringLiteral("Account"))});
    });
}

// ---- Item and account pickers ----

void frmVendorInvoices::itemPicked(const QString& name, const QString& rest)
{
    const VendorItemFields f = vendorItemFields(rest);
    // Read before the row is overwritten, because the sub total below is reduced by this amount.
    const QString oldAmount = itemCell(QStringLiteral("Amount"));
    setItemCell(QStringLiteral("ItemName"), name);
    setItemCell(QStringLiteral("ItemNumber"), f.number);
    setItemCell(QStringLiteral("Description"), f.description);
    setItemCell(QStringLiteral("UnitPrice"), f.unitPrice);
    // Quantity and amount belonged to the item being replaced, so they are cleared rather than
    // carried over to the new one.
    setItemCell(QStringLiteral("Quantity"), Blank);
    setItemCell(QStringLiteral("Amount"), Blank);
    setItemCell(QStringLiteral("Account"), f.account);
    ItemsChanged = true;
    // Takes the replaced line out of the running sub total: with 150.00 so far and an old amount
    // of 50.00, 100.00 remains. If the old amount holds no value, the totals stay untouched.
    // CalculateTotals is called outright because the recalculation in fieldChange does not react
    // to the sub total box.
    if (const auto old = sales::amountValue(oldAmount)) {
        RunningSubTotal -= *old;
        TextSubTotal->setText(sales::moneyText(RunningSubTotal));
        CalculateTotals();
    }
}

void frmVendorInvoices::itemCellMoved()
{
    // Hidden first, so that an early return below leaves no picker standing over a cell that is no
    // longer current.
    ComboChartofAccounts->hide();
    const data::Recordset& items = itemRecordset();
    const int row = DataGrid2->row();
    const int account = items.isOpen() ? items.fieldIndex(QStringLiteral("Account")) : -1;
    // The comparison relies on grid columns and recordset fields having the same numbers. The row
    // check covers a grid position with no stored item behind it.
    if (account < 0 || DataGrid2->col() != account || row < 0 || row >= items.recordCount())
        return;
    // Over the Quantity, Unit Price, Amount and Account cells of the row.
    int left = -1;
    int width = 0;
    // The picker starts at the first of these columns that exists and is as wide as all of them
    // together: widths of 60, 80, 80 and 100 give 320. A field missing from the recordset is
    // passed over, and -1 in left means that no start has been found yet.
    for (const char* f : {"Quantity", "UnitPrice", "Amount", "Account"}) {
        const int c = items.fieldIndex(QString::fromLatin1(f));
        if (c < 0)
            continue;
        if (left < 0)
            left = DataGrid2->columnViewportPosition(c);
        width += DataGrid2->columnWidth(c);
    }
    const QRect cell = DataGrid2->visualRect(DataGrid2->gridModel()->index(row, account));
    // Column and cell positions are relative to the grid's viewport and must be mapped to
    // FrameFile, the picker's parent. A start scrolled off to the left is held at 0, the visible
    // edge.
    const QPoint at = DataGrid2->viewport()->mapTo(FrameFile, QPoint(qMax(0, left), cell.top()));
    ComboChartofAccounts->setText(items.valueAt(row, account).toString());
    ComboChartofAccounts->setGeometry(at.x(), at.y(), qMax(width, cell.width()),
                                      ComboChartofAccounts->sizeHint().height());
    ComboChartofAccounts->show();
    ComboChartofAccounts->raise();
}

void frmVendorInvoices::setAccountCell(const QString& text)
{
    // An unchanged text leaves ItemsChanged alone, so merely passing through the picker does not
    // mark the items for saving, and a repeated call with the same text does nothing.
    if (!hasCurrentItem() || itemCell(QStringLiteral("Account")) == text)
        return;
    setItemCell(QStringLiteral("Account"), text);
    // The account chosen must reach the database with the next save.
    ItemsChanged = true;
}

void frmVendorInvoices::ComboChartofAccounts_GotFocus()
{
    rememberedAccount_ = ComboChartofAccounts->text();
}

void frmVendorInvoices::ComboChartofAccounts_Validate(bool& cancel)
{
    // A blank picker is no choice: it is accepted, and the row keeps the account it had.
    if (ComboChartofAccounts->text() == Blank)
        return;
    if (const auto account = chartAccount(ComboChartofAccounts->text(), ComboChartofAccounts->listTexts())) {
        ComboChartofAccounts->setText(*account);
        setAccountCell(*account);
    } else {
        ui::msgBox(QStringLiteral("Please select a valid Account Description"), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Chart of Accounts"));
        ComboChartofAccounts->setText(rememberedAccount_);
        cancel = true;
    }
    // Also runs after a refusal, when the box already holds the remembered text again, so the
    // refused entry does not reach the row. After an accepted account, the second setAccountCell
    // writes only if cleaning or the cut to 72 characters changed the text.
    QString t = ComboChartofAccounts->text();
    app::FilterText(t);
    t = t.left(72);
    ComboChartofAccounts->setText(t);
    setAccountCell(t);
}

void frmVendorInvoices::ComboChartofAccounts_Click()
{
    // The list contains heading lines too, so even a pick from it has to pass chartAccount. An
    // accepted pick closes the picker and returns the focus to the grid; a refused one brings back
    // the remembered text and leaves the picker open.
    if (chartAccount(ComboChartofAccounts->text(), ComboChartofAccounts->listTexts())) {
        setAccountCell(ComboChartofAccounts->text());
        ComboChartofAccounts->hide();
        DataGrid2->setFocus();
        return;
    }
    ui::msgBox(QStringLiteral("Please select a valid Account Description"), ui::vbOKOnly + ui::vbExclamation,
               QStringLiteral("Chart of Accounts"));
    ComboChartofAccounts->setText(rememberedAccount_);
}

// ---- Printout ----

bool frmVendorInvoices::printout(QString& caption, QString& rtf)
{
    VendorInvoicePrintHeader h;
    fillPrintHeader(h);
    // The number has to be in the header before the caption and the document text are made, since
    // both use it.
    h.invoice = TextInvoice->text();
    h.purchaseTerms = ComboPurchaseTerms->text();
    h.shippingMethod = ComboShippingMethod->text();
    const QList<sales::PrintItem> items = printItems();
    // The footer gets the company name from the main window's caption, whereas the company block
    // is built from the cache.
    const QString company = print::companyNameFromCaption(print::mainWindowCaption());
    caption = vendorInvoicePrintoutCaption(h.invoice);
    rtf = vendorInvoicePrintout(h, items, sales::printCompanyFromCache(), vendorInvoicePrintFooter(company));
    return true;
}

} // namespace qm::purchasing
