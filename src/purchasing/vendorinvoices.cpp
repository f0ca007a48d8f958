#include "purchasing/vendorinvoices.h"

#include "app/defaultcache.h"
#include "app/filters.h"
#include "app/mdimain.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/usformat.h"
#include "print/companyname.h"
#include "purchasing/vendorinvoiceprint.h"
#include "purchasing/vendorinvoicerules.h"
#include "purchasing/vendorpaiddue.h"
#include "sales/invoiceamounts.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace qm::purchasing {

using sales::FieldCleaner;
using sales::HeaderFieldRule;

namespace {

const QString Blank = QStringLiteral(" ");

void EnableEditControls()
{
    if (app::MDIMain::hasInstance())
        app::MDIMain::instance().EnableEditControls();
}
void DisableEditControls()
{
    if (app::MDIMain::hasInstance())
        app::MDIMain::instance().DisableEditControls();
}

} // namespace

sales::TransactionSpec vendorInvoiceSpec()
{
    sales::TransactionSpec s;
    s.caption = QStringLiteral("Vendor Invoices");
    s.firstTabCaption = QStringLiteral("Vendor Invoices");
    s.firstTabToolTip = QStringLiteral("Vendor Invoices");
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
    s.defaultFooter = [](const QString& company) { return vendorInvoiceWindowFooter(company); };
    s.messageEditCaption = QStringLiteral("Vendor Invoice - Message Edit");
    s.listColumns = {{QStringLiteral("Invoice"), QStringLiteral("Invoice #"), 1000},
                     {QStringLiteral("DateCreated"), QStringLiteral("Date"), 1000},
                     {QStringLiteral("VendorName"), QStringLiteral("Vendor"), 2200},
                     {QStringLiteral("Address"), QStringLiteral("Address"), 900},
                     {QStringLiteral("City"), QStringLiteral("City"), 900},
                     {QStringLiteral("StateProvince"), QStringLiteral("State"), 600},
                     {QStringLiteral("PostalCode"), QStringLiteral("Zip"), 600},
                     {QStringLiteral("TotalAmnt"), QStringLiteral("Total"), 1000}};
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

void frmVendorInvoices::buildFields()
{
    QWidget* page = FrameFile;
    auto text = [page](const char* name) { return new ui::TextBox(QString::fromLatin1(name), page); };
    auto combo = [page](const char* name) {
        return new ui::ComboBox(QString::fromLatin1(name), ui::ComboBox::DropdownCombo, page);
    };
    TextInvoice = text("TextInvoice");
    TextInvoice->setReadOnly(true);
    ComboVendorName = combo("ComboVendorName");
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
    TextTotalPaid = text("TextTotalPaid");
    TextTotalDue = text("TextTotalDue");
    for (ui::TextBox* shown : {TextInvoice, TextSubTotal, TextTotalAmnt, TextTotalPaid, TextTotalDue}) {
        ui::setBackColor(shown, ui::SysColor::ThreeDHighlight);
        shown->setFocusPolicy(Qt::ClickFocus);
    }
    for (ui::TextBox* readOnly : {TextSubTotal, TextTotalAmnt})
        readOnly->setReadOnly(true);

    using C = FieldCleaner;
    auto rule = [](const char* column, C cleaner, int cut, const char* tip) {
        HeaderFieldRule r;
        r.column = QString::fromLatin1(column);
        r.cleaner = cleaner;
        r.cut = cut;
        r.toolTip = QString::fromLatin1(tip);
        return r;
    };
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
    // Registered in the order the save writes them; the vendor's invoice
    // number and the sales rep reach the row as their checks leave them.
    addField(TextInvoice, shownOnly("Invoice", C::None, "Vendor Invoice", false));
    const int vendor = addField(ComboVendorName, rule("VendorName", C::Name, 72, "Name - Last Name, First Name Middle Name"));
    setPartyCombo(ComboVendorName, vendor);
    addField(TextAddress, rule("Address", C::Text, 0, "Address"));
    addField(TextCity, rule("City", C::Text, 0, "City"));
    addField(TextStateProvince, rule("StateProvince", C::State, 0, "State"));
    addField(TextPostalCode, rule("PostalCode", C::Text, 0, "City"), 24);
    addField(TextCountry, rule("Country", C::Text, 0, "Country"));
    addField(TextPhoneNumber, rule("PhoneNumber", C::Phone, 0, "Phone Number"));
    addField(TextShipName, rule("ShipName", C::Text, 0, "Name of Destination"));
    addField(TextShipAddress, rule("ShipAddress", C::Text, 0, "Address"));
    addField(TextShipCity, rule("ShipCity", C::Text, 0, "City"));
    addField(TextShipStateProvince, rule("ShipStateProvince", C::State, 0, "State Province"));
    addField(TextShipPostalCode, rule("ShipPostalCode", C::Text, 0, "Postal Code"), 24);
    addField(TextShipCountry, rule("ShipCountry", C::Text, 0, "Country"));
    addField(TextShipPhoneNumber, rule("ShipPhoneNumber", C::Phone, 0, "Phone Number"), 24);
    // Typed dates may be longer than the stored MM/DD/YY.
    addField(TextDateCreated, rule("DateCreated", C::Text, 0, ""), 24);
    HeaderFieldRule own = rule("VendorInvoice", C::Text, 0, "");
    own.saved = false;
    addField(TextVendorInvoice, own);
    HeaderFieldRule rep = rule("SalesRep", C::Text, 0, "");
    rep.saved = false;
    addField(TextSalesRep, rep);
    addField(ComboPurchaseTerms, rule("PurchaseTerms", C::Text, 24, "Vendor Purchase Terms"));
    addField(ComboShippingMethod, rule("ShippingMethod", C::Text, 24, "Vendor Shipping Method"));
    addField(TextNotes, rule("Notes", C::Text, 0, "Personal Note (not printed on Vendor Invoice)"));
    addField(ComboReceivedBy, rule("ReceivedBy", C::Text, 24, "Ordered By"));
    addField(TextSubTotal, shownOnly("SubTotal", C::Currency, "", true));
    discountField_ = addField(TextDiscount, rule("Discount", C::Currency, 0, ""));
    shippingField_ = addField(TextShipping, rule("Shipping", C::Currency, 0, ""));
    salesTaxField_ = addField(TextSalesTax, rule("SalesTax", C::Currency, 0, ""));
    totalField_ = addField(TextTotalAmnt, shownOnly("TotalAmnt", C::Currency, "Total Amount of Vendor Invoice", true));
    addField(TextTotalPaid, shownOnly("TotalPaid", C::Currency, "Total Amount Paid from Receipts for this Invoice", true));
    dueField_ = addField(TextTotalDue, shownOnly("TotalDue", C::Currency, "Total Amount Due on Invoice", true));

    QGridLayout* g = fileLayout();
    auto label = [page](const QString& caption, QWidget* buddy) {
        auto* l = new ui::Label(buddy->objectName() + QStringLiteral("Label"), caption, page);
        ui::setBuddyLabel(l, buddy);
        return l;
    };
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
    g->addWidget(label(QStringLiteral("Invoice"), TextInvoice), 0, 4);
    g->addWidget(TextInvoice, 0, 5, 1, 2);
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
    g->addWidget(label(QStringLiteral("Ordered By"), ComboReceivedBy), 10, 0);
    g->addWidget(ComboReceivedBy, 10, 1, 1, 2);
    g->addWidget(label(QStringLiteral("Amt Paid"), TextTotalPaid), 7, 3);
    g->addWidget(TextTotalPaid, 7, 4);
    g->addWidget(label(QStringLiteral("Amt Due"), TextTotalDue), 8, 3);
    g->addWidget(TextTotalDue, 8, 4);
    g->addWidget(label(QStringLiteral("Tax (%)"), TextTaxPercent), 9, 3);
    g->addWidget(TextTaxPercent, 9, 4);
    int r = 7;
    for (auto [caption, box] : {std::pair{"Sub Total", TextSubTotal}, std::pair{"Discount", TextDiscount},
                                std::pair{"Shipping", TextShipping}, std::pair{"Sales Tax", TextSalesTax},
                                std::pair{"Total", TextTotalAmnt}}) {
        g->addWidget(label(QString::fromLatin1(caption), box), r, 5);
        g->addWidget(box, r++, 6);
    }
}

void frmVendorInvoices::buildAccountPicker()
{
    ComboChartofAccounts = new ui::ComboBox(QStringLiteral("ComboChartofAccounts"), ui::ComboBox::DropdownCombo, FrameFile);
    ComboChartofAccounts->setToolTip(QStringLiteral("Account Payment is applied to."));
    ComboChartofAccounts->lineEdit()->setMaxLength(72);
    ComboChartofAccounts->hide();
    connect(ComboChartofAccounts, &ui::ComboBox::GotFocus, this, &frmVendorInvoices::ComboChartofAccounts_GotFocus);
    connect(ComboChartofAccounts, &ui::ComboBox::LostFocus, this, [] { DisableEditControls(); });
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
    // Accounts with their type and category heading lines, as the cache has them.
    ComboChartofAccounts->clear();
    QStringList accounts;
    for (const QString& rest : sales::pickRests(a, n, QStringLiteral("ChrtAccnts|"))) {
        const int bar = rest.indexOf(u'|');
        accounts << (bar <= 0 ? rest : rest.left(bar));
    }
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
    TotalsChanged = true;
    RecalcEnabled = false;
    const sales::Totals t = sales::calculateTotals({TextSubTotal->text(), TextDiscount->text(), TextShipping->text(),
                                                    TextTaxPercent->text(), TextSalesTax->text()});
    RunningSubTotal = t.subTotal;
    if (t.taxComputed)
        TextSalesTax->setText(t.salesTaxText);
    if (t.refused)
        ui::msgBox(sales::totalLimitMessage(), ui::vbOKOnly + ui::vbExclamation, sales::totalLimitTitle());
    else
        TextTotalAmnt->setText(t.totalText);
    RecalcEnabled = true;
}

void frmVendorInvoices::CalculateLineAmount()
{
    sales::LineAmountInput in;
    in.quantity = itemCell(QStringLiteral("Quantity"));
    in.unitPrice = itemCell(QStringLiteral("UnitPrice"));
    in.onRow = hasCurrentItem();
    in.storedAmount = in.onRow ? itemRecordset().field(QStringLiteral("Amount")) : QString();
    in.runningSubTotal = RunningSubTotal;
    const sales::LineAmount r = sales::calculateLineAmount(in);
    if (r.refused) {
        ui::msgBox(sales::lineLimitMessage(), ui::vbOKOnly + ui::vbExclamation, sales::lineLimitTitle());
        return;
    }
    setItemCell(QStringLiteral("Amount"), r.amountText);
    RunningSubTotal = r.runningSubTotal;
    TextSubTotal->setText(r.subTotalText);
    if (fileTabSelected())
        CalculateTotals();
}

void frmVendorInvoices::CalculateTotalDue()
{
    if (!connection().isOpen())
        return;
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
    if (field == dueField_)
        TextTotalDue_Change();
    TransactionForm::fieldChange(field);
    if (binding())
        return;
    // A total written from outside (the purchase order conversion) still
    // brings paid and due up to date at the next save.
    if (field == totalField_ && hasCurrentHeader())
        TotalsChanged = true;
    if (!fileTabSelected())
        return;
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
            money = (*v < Money() ? -*v : *v).toMoneyText();
            app::FilterCurrency(money);
        }
        // A value the column cannot hold is refused like a word.
        if (v && money.size() <= box->maxLength()) {
            t = money;
        } else {
            cancel = true;
            ui::msgBox(field == salesTaxField_ ? QStringLiteral("Please enter a valid amount.")
                                               : QStringLiteral("Please enter a valid currency amount."),
                       ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Currency"));
        }
    }
    box->setText(t);
}

// ---- Save in one transaction ----

void frmVendorInvoices::documentWriteStarting(DocumentWrite write)
{
    if (write != DocumentWrite::Save || !connection().isOpen() || ownTransaction_)
        return;
    // The item rows and the header go to the database together; the lock
    // messages wait until the write lock is given back.
    try {
        connection().begin();
        ownTransaction_ = true;
        holdLockMessages(true);
    } catch (const data::DataError&) {
        // Another workstation holds the file: each batch reports it itself.
    }
}

void frmVendorInvoices::documentWritten(DocumentWrite write)
{
    if (write != DocumentWrite::Save || !ownTransaction_)
        return;
    ownTransaction_ = false;
    try {
        connection().commit();
    } catch (const data::DataError&) {
        connection().rollback();
    }
    holdLockMessages(false);
}

// ---- Vendor pick and missing records ----

void frmVendorInvoices::partyPicked()
{
    const QString row = app::defaultRowContaining(QStringLiteral("VendorName|") + ComboVendorName->text());
    if (row.isEmpty())
        return;
    const QStringList f = row.split(u'|');
    TextAddress->setText(f.value(2));
    TextCity->setText(f.value(3));
    TextStateProvince->setText(f.value(4));
    TextCountry->setText(f.value(5));
    TextPostalCode->setText(f.value(6));
    TextPhoneNumber->setText(f.value(7));
}

void frmVendorInvoices::CheckVendor()
{
    const QString name = ComboVendorName->text();
    if (name == Blank || !connection().isOpen())
        return;
    bool exists = false;
    {
        ui::WaitCursor wait;
        PartyChanged = false;
        try {
            exists = vendorExists(connection(), name);
        } catch (const data::DataError&) {
            return;
        }
    }
    // Found stays marked, so the next save looks again.
    if (exists) {
        PartyChanged = true;
        return;
    }
    if (ui::msgBox(vendorQuestion(), ui::vbYesNo + ui::vbExclamation, VendorFileTitle) != ui::vbYes)
        return;
    ui::WaitCursor wait;
    const sales::InsertResult r = insertVendor(
        connection(), {name, TextAddress->text(), TextCity->text(), TextStateProvince->text(), TextCountry->text(),
                       TextPostalCode->text(), TextPhoneNumber->text(), TextNotes->text()});
    if (!r.ok)
        ui::msgBox(sales::twoLines(QStringLiteral("Vendor File was not created."), r.error),
                   ui::vbOKOnly + ui::vbExclamation, VendorFileTitle);
}

void frmVendorInvoices::CheckItem()
{
    ItemNameChanged = false;
    if (!connection().isOpen() || !hasCurrentItem())
        return;
    // The name the row holds is the one looked up and the one stored.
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
    if (exists
        || ui::msgBox(vendorItemQuestion(), ui::vbYesNo + ui::vbExclamation, VendorItemFileTitle) != ui::vbYes) {
        ItemNameChanged = false;
        return;
    }
    ui::WaitCursor wait;
    const sales::InsertResult r = insertVendorItem(
        connection(), {name, itemCell(QStringLiteral("ItemNumber")), itemCell(QStringLiteral("Description")),
                       itemCell(QStringLiteral("UnitPrice")), itemCell(QStringLiteral("Account"))});
    if (!r.ok)
        ui::msgBox(sales::twoLines(QStringLiteral("Vendor Item File was not created."), r.error),
                   ui::vbOKOnly + ui::vbExclamation, VendorItemFileTitle);
    ItemNameChanged = false;
}

// ---- Item and account pickers ----

void frmVendorInvoices::itemPicked(const QString& name, const QString& rest)
{
    const VendorItemFields f = vendorItemFields(rest);
    const QString oldAmount = itemCell(QStringLiteral("Amount"));
    setItemCell(QStringLiteral("ItemName"), name);
    setItemCell(QStringLiteral("ItemNumber"), f.number);
    setItemCell(QStringLiteral("Description"), f.description);
    setItemCell(QStringLiteral("UnitPrice"), f.unitPrice);
    setItemCell(QStringLiteral("Quantity"), Blank);
    setItemCell(QStringLiteral("Amount"), Blank);
    setItemCell(QStringLiteral("Account"), f.account);
    ItemsChanged = true;
    if (const auto old = sales::amountValue(oldAmount)) {
        RunningSubTotal -= *old;
        TextSubTotal->setText(sales::moneyText(RunningSubTotal));
        CalculateTotals();
    }
}

void frmVendorInvoices::itemCellMoved()
{
    ComboChartofAccounts->hide();
    const data::Recordset& items = itemRecordset();
    const int row = DataGrid2->row();
    const int account = items.isOpen() ? items.fieldIndex(QStringLiteral("Account")) : -1;
    if (account < 0 || DataGrid2->col() != account || row < 0 || row >= items.recordCount())
        return;
    // Over the Quantity, Unit Price, Amount and Account cells of the row.
    int left = -1;
    int width = 0;
    for (const char* f : {"Quantity", "UnitPrice", "Amount", "Account"}) {
        const int c = items.fieldIndex(QString::fromLatin1(f));
        if (c < 0)
            continue;
        if (left < 0)
            left = DataGrid2->columnViewportPosition(c);
        width += DataGrid2->columnWidth(c);
    }
    const QRect cell = DataGrid2->visualRect(DataGrid2->gridModel()->index(row, account));
    const QPoint at = DataGrid2->viewport()->mapTo(FrameFile, QPoint(qMax(0, left), cell.top()));
    ComboChartofAccounts->setText(items.valueAt(row, account).toString());
    ComboChartofAccounts->setGeometry(at.x(), at.y(), qMax(width, cell.width()),
                                      ComboChartofAccounts->sizeHint().height());
    ComboChartofAccounts->show();
    ComboChartofAccounts->raise();
}

void frmVendorInvoices::setAccountCell(const QString& text)
{
    if (!hasCurrentItem() || itemCell(QStringLiteral("Account")) == text)
        return;
    setItemCell(QStringLiteral("Account"), text);
    // The account chosen must reach the database with the next save.
    ItemsChanged = true;
}

void frmVendorInvoices::ComboChartofAccounts_GotFocus()
{
    EnableEditControls();
    rememberedAccount_ = ComboChartofAccounts->text();
}

void frmVendorInvoices::ComboChartofAccounts_Validate(bool& cancel)
{
    if (ComboChartofAccounts->text() == Blank)
        return;
    if (isAccountText(ComboChartofAccounts->text())) {
        setAccountCell(ComboChartofAccounts->text());
    } else {
        ui::msgBox(QStringLiteral("Please select a valid Account Description"), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Chart of Accounts"));
        ComboChartofAccounts->setText(rememberedAccount_);
        cancel = true;
    }
    QString t = ComboChartofAccounts->text();
    app::FilterText(t);
    t = t.left(72);
    ComboChartofAccounts->setText(t);
    setAccountCell(t);
}

void frmVendorInvoices::ComboChartofAccounts_Click()
{
    if (isAccountText(ComboChartofAccounts->text())) {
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
    h.invoice = TextInvoice->text();
    h.date = TextDateCreated->text();
    h.vendorName = ComboVendorName->text();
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
    if (rs.isOpen()) {
        auto cell = [&rs](int row, const char* field) {
            return rs.valueAt(row, rs.fieldIndex(QString::fromLatin1(field))).toString();
        };
        for (int r = 0; r < rs.recordCount(); ++r)
            items.append({cell(r, "ItemName"), cell(r, "ItemNumber"), cell(r, "Description"), cell(r, "Quantity"),
                          cell(r, "UnitPrice"), cell(r, "Amount")});
    }
    const QString company = print::companyNameFromCaption(print::mainWindowCaption());
    caption = vendorInvoicePrintoutCaption(h.invoice);
    rtf = vendorInvoicePrintout(h, items, sales::printCompanyFromCache(), vendorInvoicePrintFooter(company));
    return true;
}

} // namespace qm::purchasing
