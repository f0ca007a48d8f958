#include "purchasing/frmvendorpurchaseorders.h"
#include "forms/fieldrules.h"

#include "app/defaultcache.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "platform/usformat.h"
#include "print/companyname.h"
#include "purchasing/purchaseorderrules.h"
#include "purchasing/vendorinvoicerules.h"
#include "purchasing/frmvendorinvoices.h"
#include "forms/invoiceamounts.h"
#include "forms/invoiceprint.h"

#include <QGridLayout>

namespace qm::purchasing {

using forms::FieldCleaner;
using forms::HeaderFieldRule;

namespace {

const QString DeleteItemEntry = QStringLiteral("------ Delete Item ------");

} // namespace

forms::TransactionSpec purchaseOrderSpec()
{
    forms::TransactionSpec s = forms::documentSpec(QStringLiteral("Purchase Orders"),
                                                   QStringLiteral("Purchase Order"), QStringLiteral("Purchase Order"));
    // The delete confirmation's title names the order alone.
    s.deleteTitle = QStringLiteral("Purchase Order");
    s.document.headerTable = QStringLiteral("VendorPOrders");
    s.document.itemTable = QStringLiteral("VendorPOItems");
    s.document.itemLink = QStringLiteral("PurchaseOrder");
    s.document.displayColumn = QStringLiteral("PurchaseOrder");
    s.document.displayPrefix = QStringLiteral("PO-");
    s.document.extraValues = {{QStringLiteral("Country"), QStringLiteral("USA")},
                              {QStringLiteral("ShipCountry"), QStringLiteral("USA")}};
    s.partyColumn = QStringLiteral("VendorName");
    s.missingParty = missingVendor();
    s.listAllEntry = QStringLiteral("List All - by PO Number");
    s.taxFile = QStringLiteral("QV7PPZTV.dat");
    s.footerFile = QStringLiteral("M4A3XQM7.dat");
    s.defaultFooter = [](const QString& company) { return purchaseOrderWindowFooter(company); };
    s.messageEditCaption = QStringLiteral("Purchase Order - Message Edit");
    s.listColumns = forms::documentListColumns(QStringLiteral("PurchaseOrder"), QStringLiteral("PO #"),
                                               QStringLiteral("VendorName"), QStringLiteral("Vendor"));
    // The item columns are the sales ones: Account stays hidden, and only a
    // vendor item picked from the list sets it.
    s.itemPickTag = QStringLiteral("VendorItem|");
    s.searchBoxes = purchaseOrderSearchBoxes();
    return s;
}

frmVendorPurchaseOrders::frmVendorPurchaseOrders()
    : TransactionForm(purchaseOrderSpec())
{
    buildFields();
    CommandMessage->setToolTipText(QStringLiteral("Edit Custom Message on Purchase Orders"));
    // The message box keeps its one tool tip in both sizes; this runs after
    // the form's own size toggle.
    connect(TextMessage, &ui::MultiLineTextBox::Click, this,
            [this] { TextMessage->setToolTip(QStringLiteral("Click to view full custom message")); });
    for (const forms::SearchBox& b : spec().searchBoxes)
        if (QWidget* w = searchBox(b.name))
            w->setToolTip(purchaseOrderSearchToolTip(b.name));
}

void frmVendorPurchaseOrders::buildFields()
{
    TextPurchaseOrder = fileTextBox("TextPurchaseOrder");
    ComboVendorName = fileCombo("ComboVendorName");
    createAddressBoxes(true);
    TextCountry->setText(QStringLiteral("USA"));
    TextVendorInvoice = fileTextBox("TextVendorInvoice");
    TextSalesRep = fileTextBox("TextSalesRep");
    ComboPurchaseTerms = fileCombo("ComboPurchaseTerms");
    ComboShippingMethod = fileCombo("ComboShippingMethod");
    createNotesAndAmountBoxes();
    for (ui::TextBox* shown : {TextPurchaseOrder, TextSubTotal, TextTotalAmnt}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::ClickFocus);
        ui::setBackColor(shown, ui::SysColor::ThreeDHighlight);
    }
    for (ui::TextBox* right : {TextPurchaseOrder, TextDateCreated, TextVendorInvoice, TextSubTotal, TextTaxPercent,
                               TextDiscount, TextShipping, TextSalesTax, TextTotalAmnt})
        right->setAlignment(Qt::AlignRight);
    CommandVendorInvoice = new ui::CommandButton(QStringLiteral("CommandVendorInvoice"), QStringLiteral("Vendor Invoice"), FrameFile);
    CommandVendorInvoice->setToolTipText(QStringLiteral("Create New Vendor Invoice with PO information"));
    connect(CommandVendorInvoice, &ui::CommandButton::Click, this,
            &frmVendorPurchaseOrders::CommandVendorInvoice_Click);

    using C = FieldCleaner;
    // Registered in the order the save writes them; every box takes no more
    // than its column holds.
    addField(TextPurchaseOrder, shownOnlyRule("PurchaseOrder", C::None, "Purchase Order Number", false));
    vendorField_ = addPartyField(ComboVendorName);
    addAddressFields({QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("State"), QString(),
                      QStringLiteral("Country"), QStringLiteral("Phone Number")});
    addShipFields();
    addField(TextDateCreated, fieldRule("DateCreated", C::Text, 0, "Date of Purchase Order"), 24);
    addField(TextVendorInvoice, notSavedRule("VendorInvoice", "Vendor's Invoice Number"));
    addField(TextSalesRep, notSavedRule("SalesRep", "Vendor's Sales Representative"));
    addField(ComboPurchaseTerms, fieldRule("PurchaseTerms", C::Text, 24, "Purchase Terms"));
    addField(ComboShippingMethod, fieldRule("ShippingMethod", C::Text, 24, "Shipping Method"));
    addNotesFields(254, "Personal Note (not printed on ", "Received By");
    addAmountFields(discountField_, shippingField_, salesTaxField_);

    placeFileFields({.partyCaption = QStringLiteral("Vendor"),
                     .rightColumn = {{QStringLiteral("PO #"), TextPurchaseOrder},
                                     {QStringLiteral("Invoice #"), TextVendorInvoice},
                                     {QStringLiteral("Sales Rep"), TextSalesRep},
                                     {QStringLiteral("Purch. Term"), ComboPurchaseTerms},
                                     {QStringLiteral("Ship Method"), ComboShippingMethod}},
                     .receivedByCaption = QStringLiteral("Ordered by"),
                     .taxRow = 7});
    fileLayout()->addWidget(CommandVendorInvoice, 8, 7);
    tabAfter(CommandVendorInvoice, CommandPrint);
}

void frmVendorPurchaseOrders::fillPickLists()
{
    fillPartyAndEmployeeLists(ComboPurchaseTerms, ComboShippingMethod);
}

// ---- Amounts ----

void frmVendorPurchaseOrders::CalculateTotals()
{
    recalculateTotals(false); // unlike the invoice, no TotalsChanged mark
}

// A vendor picked from the list is checked like a typed one.
void frmVendorPurchaseOrders::fieldClick(int field)
{
    if (field == vendorField_ && fileTabSelected())
        PartyChanged = true;
    TransactionForm::fieldClick(field);
}

std::optional<app::CurrencyEntryRules> frmVendorPurchaseOrders::moneyBoxRules(int field) const
{
    if (field != discountField_ && field != shippingField_ && field != salesTaxField_)
        return std::nullopt;
    // The discount is tested as typed, shipping and sales tax once cleaned.
    return app::CurrencyEntryRules{.testTyped = field == discountField_};
}

// ---- Missing records ----

void frmVendorPurchaseOrders::CheckItem()
{
    checkMissingItem(missingVendorItem(), [this](const QString& name) {
        // The grid shows no account: it comes from the row's record.
        const data::Recordset& items = itemRecordset();
        const QVariant account = items.valueAt(items.currentRow(), items.fieldIndex(QStringLiteral("Account")));
        const forms::ItemFromRow row = itemFromRow(name);
        return insertVendorItem(connection(), {row.name, row.number, row.description, row.unitPrice,
                                               newVendorItemAccount(account)});
    });
}

// A vendor item chosen in the picker fills the row and gives it the item's
// account; the category is not kept.
void frmVendorPurchaseOrders::itemPicked(const QString& name, const QString& rest)
{
    if (name == DeleteItemEntry || !hasCurrentItem())
        return;
    const QString oldAmount = itemCell(QStringLiteral("Amount"));
    const VendorItemFields f = vendorItemFields(rest);
    setItemCell(QStringLiteral("ItemName"), name);
    setItemCell(QStringLiteral("ItemNumber"), f.number);
    setItemCell(QStringLiteral("Description"), f.description);
    setItemCell(QStringLiteral("UnitPrice"), f.unitPrice);
    setItemCell(QStringLiteral("Quantity"), forms::kBlank);
    setItemCell(QStringLiteral("Amount"), forms::kBlank);
    data::Recordset& items = itemSet();
    const int accountColumn = items.fieldIndex(QStringLiteral("Account"));
    if (accountColumn >= 0)
        items.setValueAt(items.currentRow(), accountColumn, f.account);
    ItemsChanged = true;
    if (const auto old = Money::parse(oldAmount)) {
        RunningSubTotal -= *old;
        TextSubTotal->setText(RunningSubTotal.toMoneyText());
        CalculateTotals();
    }
}

// ---- Printout ----

bool frmVendorPurchaseOrders::printout(QString& caption, QString& rtf)
{
    forms::PrintHeader h;
    fillPrintHeader(h); // the vendor goes where the invoice names its customer
    h.number = TextPurchaseOrder->text();
    h.poNumber = TextPurchaseOrder->text();
    h.purchaseTerms = ComboPurchaseTerms->text();
    h.shippingMethod = ComboShippingMethod->text();
    const QList<forms::PrintItem> items = printItems();
    const QString company = print::companyNameFromCaption(print::mainWindowCaption());
    caption = purchaseOrderPrintoutCaption(h.number);
    rtf = purchaseOrderPrintout(h, items, forms::printCompanyFromCache(), forms::readFooter(spec().footerFile, company));
    return true;
}

// ---- Conversion into a vendor invoice ----

void frmVendorPurchaseOrders::CommandVendorInvoice_Click()
{
    if (ui::msgBox(convertQuestion(), ui::vbOKCancel + ui::vbExclamation, ConvertTitle) != ui::vbOK)
        return;
    ui::WaitCursor wait;
    // What the order shows now, edits not yet saved included.
    forms::ColumnValues header;
    for (const QString& column : copiedHeaderColumns())
        header.append({column, fieldText(fieldIndexOf(column))});
    QList<OrderItem> orderItems;
    const data::Recordset& rs = itemRecordset();
    if (rs.isOpen()) {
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
    // What the vendor invoice window shows is saved first; when that fails
    // it has said why, and nothing is converted over its pending edits.
    if (!vi.saveShownDocument())
        return;
    // The new invoice, its header values, its rows and its paid and due
    // go in together or not at all.
    ConvertedOrder converted;
    try {
        converted = convertOrder(connection(), vendorInvoiceSpec().document, cleanedInvoiceHeader(header),
                                 orderItems, us::today());
    } catch (const data::DataError& e) {
        ui::showFailure(forms::twoLines(QStringLiteral("Purchase Order information was not imported."), ui::failureText(e)),
                        ui::blamesAnotherWorkstation(e), ui::vbOKOnly + ui::vbExclamation, ConvertTitle);
        return;
    }
    // The vendor invoice window shows the new invoice with the imported rows.
    vi.showCreatedDocument(converted.invoice.strNumber);
}

} // namespace qm::purchasing
