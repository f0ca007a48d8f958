/*
 * Sets up the window that edits vendor invoices on top of the shared transaction form. A
 * specification names its tables, columns and texts; the constructor then adds the boxes, their
 * field rules and an account list laid over the item grid. From there on the form calls the
 * overrides here when a field changes, an item is picked, the grid cell moves or a printout is
 * wanted. Field indexes kept at registration decide which boxes follow the money rules and which
 * change marks the totals. What the account list accepts goes into the item row through one
 * setter, which also marks the items for saving.
 */
#include "purchasing/frmvendorinvoices.h"
#include "forms/fieldrules.h"

#include "app/currencyentry.h"
#include "app/accountentry.h"
#include "app/defaultcache.h"
#include "app/filters.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "print/companyname.h"
#include "purchasing/vendorinvoiceprint.h"
#include "purchasing/vendorinvoicerules.h"
#include "purchasing/vendorpaiddue.h"
#include "forms/cellpickers.h"
#include "forms/invoiceamounts.h"

namespace qm::purchasing {

using forms::FieldCleaner;
using forms::HeaderFieldRule;

// Starts from the values shared by all document windows and replaces those that differ here. The
// purchase order conversion passes the document part to convertOrder(), so a changed table, link
// or prefix affects that path as well as this window.
forms::TransactionSpec vendorInvoiceSpec()
{
    forms::TransactionSpec s = forms::documentSpec(QStringLiteral("Vendor Invoices"),
                                                   QStringLiteral("Vendor Invoice"), QStringLiteral("Invoice"));
    s.document.headerTable = QStringLiteral("VendorInvoices");
    s.document.itemTable = QStringLiteral("VendorInvoiceItems");
    // Two different links: item rows find their header through InvoiceNumber, while the Invoice
    // column holds the text shown to the user, which begins with "VI-".
    s.document.itemLink = QStringLiteral("InvoiceNumber");
    s.document.displayColumn = QStringLiteral("Invoice");
    s.document.displayPrefix = QStringLiteral("VI-");
    s.document.extraValues = {{QStringLiteral("Country"), QStringLiteral("USA")},
                              {QStringLiteral("ShipCountry"), QStringLiteral("USA")}};
    // Each pair is a table and the column in which its rows name a vendor invoice: bank payments
    // do so in VendorInvoice, vendor returns in Invoice.
    s.document.settledBy = {{QStringLiteral("BankTrans"), QStringLiteral("VendorInvoice")},
                            {QStringLiteral("VendorReturns"), QStringLiteral("Invoice")}};
    // CreateNewRecord writes the header alone; New adds the blank rows.
    s.document.blankItemRows = 0;
    s.partyColumn = QStringLiteral("VendorName");
    s.missingParty = missingVendor();
    s.listAllEntry = QStringLiteral("List All - by Invoice");
    s.taxFile = QString::fromLatin1(kVendorInvoiceTaxFile);
    s.footerFile = QString::fromLatin1(kVendorInvoiceFooterFile);
    // A function rather than a finished text, because the footer depends on the company name,
    // which is handed over at the time of the call.
    s.defaultFooter = [](const QString& company) { return vendorInvoiceWindowFooter(company); };
    s.messageEditCaption = QStringLiteral("Vendor Invoice - Message Edit");
    s.listColumns = forms::documentListColumns(QStringLiteral("Invoice"), QStringLiteral("Invoice #"),
                                               QStringLiteral("VendorName"), QStringLiteral("Vendor"));
    s.itemColumns = vendorInvoiceItemColumns();
    s.itemPickTag = QStringLiteral("VendorItem|");
    s.searchBoxes = vendorInvoiceSearchBoxes();
    return s;
}

// The base form is built from the specification first, so the tab strip, the buttons and the
// search boxes adjusted below already exist when the body runs.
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
    // A name without a search box is passed over silently, so the names above must match those
    // that vendorInvoiceSearchBoxes() puts into the specification.
    for (const auto& [name, tip] : searchTips)
        if (QWidget* w = searchBox(QString::fromLatin1(name)))
            w->setToolTip(QString::fromLatin1(tip));
}

// Works in three stages: create the boxes, register them with their rules, place them. The order
// matters because registration and placing take the box pointers, which are null until the boxes
// are created.
void frmVendorInvoices::buildFields()
{
    TextInvoice = fileTextBox("TextInvoice");
    TextInvoice->setReadOnly(true);
    ComboVendorName = fileCombo("ComboVendorName");
    createAddressBoxes(true);
    TextVendorInvoice = fileTextBox("TextVendorInvoice");
    TextSalesRep = fileTextBox("TextSalesRep");
    ComboPurchaseTerms = fileCombo("ComboPurchaseTerms");
    ComboShippingMethod = fileCombo("ComboShippingMethod");
    createNotesAndAmountBoxes(true);
    // With click focus the Tab key skips these boxes, yet the user can still click into one to
    // select and copy its text.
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
    addPartyField(ComboVendorName);
    // The postal code's tool tip reads "City" here.
    addAddressFields({QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("State"),
                      QStringLiteral("City"), QStringLiteral("Country"), QStringLiteral("Phone Number")});
    addShipFields(24);
    // Typed dates may be longer than the stored MM/DD/YY.
    addField(TextDateCreated, fieldRule("DateCreated", C::Text, 0, ""), 24);
    addField(TextVendorInvoice, notSavedRule("VendorInvoice", ""));
    addField(TextSalesRep, notSavedRule("SalesRep", ""));
    addField(ComboPurchaseTerms, fieldRule("PurchaseTerms", C::Text, 24, "Vendor Purchase Terms"));
    addField(ComboShippingMethod, fieldRule("ShippingMethod", C::Text, 24, "Vendor Shipping Method"));
    addNotesFields(0, "Personal Note (not printed on Vendor Invoice)", "Ordered By");
    // The three indexes are filled in through the arguments and the total's is returned. All four
    // are -1 until this line; moneyBoxRules() and fieldChange() compare against them.
    totalField_ = addAmountFields(discountField_, shippingField_, salesTaxField_, "Total Amount of Vendor Invoice");
    addPaidDueFields();

    // Two numbers stand in the right column: "Invoice" is this window's own, "Invoice #" the one
    // the vendor gave. Members not named here, such as the taxRow that the purchase order window
    // sets, keep their defaults.
    placeFileFields({.partyCaption = QStringLiteral("Vendor"),
                     .rightColumn = {{QStringLiteral("Invoice"), TextInvoice},
                                     {QStringLiteral("Invoice #"), TextVendorInvoice},
                                     {QStringLiteral("Sales Rep"), TextSalesRep},
                                     {QStringLiteral("Purch. Term"), ComboPurchaseTerms},
                                     {QStringLiteral("Ship Method"), ComboShippingMethod}},
                     .receivedByCaption = QStringLiteral("Ordered By")});
}

// One list serves the whole grid: it stays hidden until itemCellMoved() lays it over an Account
// cell. The checks set up here read the list's texts when they are called, so they follow whatever
// fillPickLists() last put in.
void frmVendorInvoices::buildAccountPicker()
{
    ComboChartofAccounts = new ui::ComboBox(QStringLiteral("ComboChartofAccounts"), ui::ComboBox::DropdownCombo, FrameFile);
    ComboChartofAccounts->setToolTip(QStringLiteral("Account Payment is applied to."));
    // The same limit as the cut in ComboChartofAccounts_Validate(); change both together.
    ComboChartofAccounts->setMaxLength(72);
    ComboChartofAccounts->hide();
    connect(ComboChartofAccounts, &ui::ComboBox::GotFocus, this, &frmVendorInvoices::ComboChartofAccounts_GotFocus);
    connect(ComboChartofAccounts, &ui::ComboBox::Validate, this, &frmVendorInvoices::ComboChartofAccounts_Validate);
    connect(ComboChartofAccounts, &ui::ComboBox::Click, this, &frmVendorInvoices::ComboChartofAccounts_Click);
    ComboChartofAccounts->setAccessibleName(QStringLiteral("Account"));
    // The chart's type and category headings are shown, never picked.
    ComboChartofAccounts->setPickable(app::isAccountText);
    addCellPicker(ComboChartofAccounts);
    // An account typed into the grid's own cell meets the picker's check.
    setPostingAccountCell(QStringLiteral("Account"), [this](const QString& text) {
        return app::namesAccount(text, ComboChartofAccounts->listTexts());
    });
    // Message and title are those of the picker's own handlers, so a refused account reads the
    // same whichever way it was entered.
    acceptTypedItemCell(QStringLiteral("Account"),
                        [this](const QString& text) { return app::accountNamedBy(text, ComboChartofAccounts->listTexts()); },
                        QStringLiteral("Please select a valid Account Description"), QStringLiteral("Chart of Accounts"));
}

void frmVendorInvoices::fillPickLists()
{
    fillPartyAndEmployeeLists(ComboPurchaseTerms, ComboShippingMethod);
    // Accounts with their type and category heading lines, as the cache has them.
    ComboChartofAccounts->clear();
    QStringList accounts;
    for (const QString& rest : forms::pickRests(app::DefaultArray, app::DefaultArrayCount, QStringLiteral("ChrtAccnts|"))) {
        // Only the text before the first bar is the account: "Rent|Expense" has its bar at 4 and
        // gives "Rent". With no bar (-1), or one at the very start (0), the whole text is kept.
        const int bar = rest.indexOf(u'|');
        accounts << (bar <= 0 ? rest : rest.left(bar));
    }
    // The account checks compare against these texts, so cutting them differently would change
    // which accounts are accepted.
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

std::optional<forms::PaidDue> frmVendorInvoices::paidDueOnFile(data::Connection& connection, const QString& display,
                                                               const QString& total)
{
    // The paid and due amounts are worked out for the invoice named by its display text, against
    // the total passed in. The result is never empty here, although the form's signature allows
    // it.
    const VendorPaidDue p = calculateVendorPaidDue(connection, display, total);
    return forms::PaidDue{p.paid, p.due, p.paidText, p.dueText};
}

// The user cannot type into the total box, so a change of it comes from code. One made while
// binding() holds, or without a current header, leaves TotalsChanged alone.
void frmVendorInvoices::fieldChange(int field)
{
    TransactionForm::fieldChange(field);
    // A total written from outside (the purchase order conversion) still
    // brings paid and due up to date at the next save.
    if (!binding() && field == totalField_ && hasCurrentHeader())
        TotalsChanged = true;
}

// Discount, shipping and sales tax get currency rules; for other fields the empty result says
// there are none. Only the message is set, so the remaining rules keep their defaults, unlike the
// purchase order window, which also sets testTyped.
std::optional<app::CurrencyEntryRules> frmVendorInvoices::moneyBoxRules(int field) const
{
    if (field != discountField_ && field != shippingField_ && field != salesTaxField_)
        return std::nullopt;
    // The sales tax has a message of its own.
    return app::CurrencyEntryRules{.message = field == salesTaxField_ ? QStringLiteral("Please enter a valid amount.")
                                                                      : app::kCurrencyEntryMessage};
}

// ---- Missing records ----

void frmVendorInvoices::CheckItem()
{
    // The form does the checking and calls the function below to insert the item. The account can
    // be read from the grid cell because this window shows that column; the purchase order window
    // has to take it from the row's record.
    checkMissingItem(missingVendorItem(), [this](const QString& name) {
        const forms::ItemFromRow row = itemFromRow(name);
        return insertVendorItem(connection(), {row.name, row.number, row.description, row.unitPrice,
                                               itemCell(QStringLiteral("Account"))});
    });
}

// ---- Item and account pickers ----

void frmVendorInvoices::itemPicked(const QString& name, const QString& rest)
{
    // The rest of the picked entry carries number, description, price and account. The account
    // goes into the row with the others, so a picked item needs no separate account choice.
    const VendorItemFields f = vendorItemFields(rest);
    putPickedItemWithAccount(name, f.number, f.description, f.unitPrice, f.account);
}

void frmVendorInvoices::itemCellMoved()
{
    // Hidden before anything is tested, so that no early return leaves the list lying over the
    // cell just left.
    ComboChartofAccounts->hide();
    const data::Recordset& items = itemRecordset();
    const int row = DataGrid2->row();
    // Stays -1 when the record set is closed or has no such column. The index is also compared
    // with the grid's column number, so grid columns and record set fields must keep the same
    // order.
    const int account = items.isOpen() ? items.fieldIndex(QStringLiteral("Account")) : -1;
    // A grid row needs a record behind it: with 4 records, rows 0 to 3 get the list and row 4 does
    // not.
    if (account < 0 || DataGrid2->col() != account || row < 0 || row >= items.recordCount())
        return;
    forms::placeOverCell(ComboChartofAccounts, DataGrid2, row, account, items.valueAt(row, account).toString());
}

// Writing the text the cell already has does nothing, so merely passing through the picker does
// not mark the items as changed. ComboChartofAccounts_Validate() relies on this, as it can call
// here twice with the same account.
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
    // Kept so that a refused entry can be replaced by what the box showed when it got the focus.
    rememberedAccount_ = ComboChartofAccounts->text();
}

void frmVendorInvoices::ComboChartofAccounts_Validate(bool& cancel)
{
    // A blank box is neither checked nor written, so the row keeps the account it has.
    if (ComboChartofAccounts->text() == forms::kBlank)
        return;
    // The row's own text is kept while the list over its cell still shows it.
    if (const auto account = app::accountToKeep(ComboChartofAccounts->text(), itemCell(QStringLiteral("Account")),
                                                ComboChartofAccounts->listTexts())) {
        ComboChartofAccounts->setText(*account);
        setAccountCell(*account);
    } else {
        ui::msgBox(QStringLiteral("Please select a valid Account Description"), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Chart of Accounts"));
        ComboChartofAccounts->setText(rememberedAccount_);
        cancel = true;
    }
    // Reached after acceptance and refusal alike, and works on the text the box holds by now. The
    // filter changes the text in place, so the box and the row are both written again from the
    // result.
    QString t = ComboChartofAccounts->text();
    app::FilterText(t);
    t = t.left(72);
    ComboChartofAccounts->setText(t);
    setAccountCell(t);
}

void frmVendorInvoices::ComboChartofAccounts_Click()
{
    // Stricter than the check on leaving the box: the row's own text is not considered, only the
    // list. The cell is written before the list is hidden and the focus returns to the grid.
    if (app::accountNamedBy(ComboChartofAccounts->text(), ComboChartofAccounts->listTexts())) {
        setAccountCell(ComboChartofAccounts->text());
        ComboChartofAccounts->hide();
        DataGrid2->setFocus();
        return;
    }
    ui::msgBox(QStringLiteral("Please select a valid Account Description"), ui::vbOKOnly + ui::vbExclamation,
               QStringLiteral("Chart of Accounts"));
    // After a refusal the list stays open with its earlier text, and the row is not touched.
    ComboChartofAccounts->setText(rememberedAccount_);
}

// ---- Printout ----

bool frmVendorInvoices::printout(QString& caption, QString& rtf)
{
    VendorInvoicePrintHeader h;
    // The form fills the header values shared by the document windows; the three lines after it
    // add those this window has of its own.
    fillPrintHeader(h);
    h.invoice = TextInvoice->text();
    h.purchaseTerms = ComboPurchaseTerms->text();
    h.shippingMethod = ComboShippingMethod->text();
    const QList<forms::PrintItem> items = printItems();
    // The name taken from the main window's caption serves the footer alone; the printout's
    // company details come from the cache.
    const QString company = print::companyNameFromCaption(print::mainWindowCaption());
    caption = vendorInvoicePrintoutCaption(h.invoice);
    rtf = vendorInvoicePrintout(h, items, forms::printCompanyFromCache(), vendorInvoicePrintFooter(company));
    return true;
}

} // namespace qm::purchasing
