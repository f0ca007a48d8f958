#include "sales/frminvoices.h"

#include "app/currencyentry.h"
#include "app/defaultcache.h"
#include "platform/dialogs.h"
#include "print/companyname.h"
#include "forms/invoiceamounts.h"
#include "forms/invoiceprint.h"
#include "forms/missingrecords.h"

#include <QGridLayout>

namespace qm::sales {

namespace {
const QString Blank = QStringLiteral(" ");
} // namespace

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
    s.defaultFooter = [](const QString& company) { return defaultFooter(company); };
    s.messageEditCaption = QStringLiteral("Invoice - Message Edit");
    s.listColumns = documentListColumns(QStringLiteral("Invoice"), QStringLiteral("Invoice #"),
                                        QStringLiteral("CustomerName"), QStringLiteral("Customer"));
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

frmInvoices::frmInvoices()
    : TransactionForm(invoiceSpec())
{
    buildFields();
    setClientSizeTwips(11400, 8400);
}

void frmInvoices::buildFields()
{
    QWidget* page = FrameFile;
    TextInvoice = fileTextBox("TextInvoice");
    TextInvoice->setReadOnly(true);
    ComboCustomerName = fileCombo("ComboCustomerName");
    createAddressBoxes(TextAddress, TextCity, TextStateProvince, TextPostalCode, TextCountry, TextPhoneNumber);
    createShipBoxes(TextShipName, TextShipAddress, TextShipCity, TextShipStateProvince, TextShipPostalCode,
                    TextShipCountry, TextShipPhoneNumber);
    TextPONumber = fileTextBox("TextPONumber");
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
    for (ui::TextBox* shown : {TextSubTotal, TextTotalAmnt, TextTotalPaid, TextTotalDue}) {
        shown->setReadOnly(true);
        ui::setBackColor(shown, ui::SysColor::ThreeDHighlight);
    }

    using C = FieldCleaner;
    // Registered in the order the save writes them.
    addField(TextInvoice, shownOnlyRule("Invoice", C::None, "Invoice Number", false));
    const int customer = addField(ComboCustomerName, fieldRule("CustomerName", C::Name, 72, "Name - Last Name, First Name Middle Name"));
    setPartyCombo(ComboCustomerName, customer);
    addAddressFields({QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("State"),
                      QStringLiteral("Postal Code"), QStringLiteral("Country"), QStringLiteral("Phone Number")});
    addShipFields();
    addField(TextDateCreated, fieldRule("DateCreated", C::Text, 0, "Date of Invoice"), 24);
    HeaderFieldRule po = fieldRule("PONumber", C::Text, 0, "Customer Purchase Order Number");
    po.saved = false;
    addField(TextPONumber, po);
    addField(ComboPurchaseTerms, fieldRule("PurchaseTerms", C::Text, 24, "Purchase Terms"));
    addField(ComboShippingMethod, fieldRule("ShippingMethod", C::Text, 24, "Shipping Method"));
    addField(TextNotes, fieldRule("Notes", C::Text, 0, "Personal Note (not printed on "));
    addField(ComboReceivedBy, fieldRule("ReceivedBy", C::Text, 24, "Received By"));
    addField(TextTotalPaid, shownOnlyRule("TotalPaid", C::Currency, "Total Amount Paid from Receipts for this Invoice", true));
    dueField_ = addField(TextTotalDue, shownOnlyRule("TotalDue", C::Currency, "Total Amount Due on Invoice", true));
    addField(TextSubTotal, shownOnlyRule("SubTotal", C::Currency, "", true));
    discountField_ = addField(TextDiscount, fieldRule("Discount", C::Currency, 0, ""));
    shippingField_ = addField(TextShipping, fieldRule("Shipping", C::Currency, 0, ""));
    salesTaxField_ = addField(TextSalesTax, fieldRule("SalesTax", C::Currency, 0, ""));
    addField(TextTotalAmnt, shownOnlyRule("TotalAmnt", C::Currency, "Total Amount of Invoice", true));

    QGridLayout* g = fileLayout();
    g->addWidget(fileLabel(QStringLiteral("Customer"), ComboCustomerName), 0, 0);
    g->addWidget(LabelCommand, 0, 1);
    g->addWidget(fileLabel(QStringLiteral("Ship to"), TextShipName), 0, 2);
    g->addWidget(fileLabel(QStringLiteral("Invoice"), TextInvoice), 0, 4);
    g->addWidget(TextInvoice, 0, 5, 1, 2);
    g->addWidget(ComboCustomerName, 1, 0, 1, 2);
    g->addWidget(TextShipName, 1, 2, 1, 2);
    g->addWidget(fileLabel(QStringLiteral("Date"), TextDateCreated), 1, 4);
    g->addWidget(TextDateCreated, 1, 5);
    g->addWidget(CommandDateCreated, 1, 6);
    g->addWidget(TextAddress, 2, 0, 1, 2);
    g->addWidget(TextShipAddress, 2, 2, 1, 2);
    g->addWidget(fileLabel(QStringLiteral("PO Number"), TextPONumber), 2, 4);
    g->addWidget(TextPONumber, 2, 5, 1, 2);
    g->addLayout(row3(TextCity, TextStateProvince, TextPostalCode), 3, 0, 1, 2);
    g->addLayout(row3(TextShipCity, TextShipStateProvince, TextShipPostalCode), 3, 2, 1, 2);
    g->addWidget(fileLabel(QStringLiteral("Purch. Term"), ComboPurchaseTerms), 3, 4);
    g->addWidget(ComboPurchaseTerms, 3, 5, 1, 2);
    g->addWidget(TextCountry, 4, 0, 1, 2);
    g->addWidget(TextShipCountry, 4, 2, 1, 2);
    g->addWidget(fileLabel(QStringLiteral("Ship Method"), ComboShippingMethod), 4, 4);
    g->addWidget(ComboShippingMethod, 4, 5, 1, 2);
    g->addWidget(fileLabel(QStringLiteral("Phone"), TextPhoneNumber), 5, 0);
    g->addWidget(TextPhoneNumber, 5, 1);
    g->addWidget(fileLabel(QStringLiteral("Phone"), TextShipPhoneNumber), 5, 2);
    g->addWidget(TextShipPhoneNumber, 5, 3);
    placeCommonFileControls(6, 7);
    g->addWidget(fileLabel(QStringLiteral("Notes"), TextNotes), 8, 0);
    g->addWidget(TextNotes, 8, 1, 2, 2);
    g->addWidget(fileLabel(QStringLiteral("Received By"), ComboReceivedBy), 10, 0);
    g->addWidget(ComboReceivedBy, 10, 1, 1, 2);
    g->addWidget(fileLabel(QStringLiteral("Amt Paid"), TextTotalPaid), 7, 3);
    g->addWidget(TextTotalPaid, 7, 4);
    g->addWidget(fileLabel(QStringLiteral("Amt Due"), TextTotalDue), 8, 3);
    g->addWidget(TextTotalDue, 8, 4);
    g->addWidget(fileLabel(QStringLiteral("Tax (%)"), TextTaxPercent), 9, 3);
    g->addWidget(TextTaxPercent, 9, 4);
    placeTotals(7, TextSubTotal, TextDiscount, TextShipping, TextSalesTax, TextTotalAmnt);
}

void frmInvoices::fillPickLists()
{
    const QStringList& a = app::DefaultArray;
    const qint32 n = app::DefaultArrayCount;
    const QStringList employees = pickEntries(a, n, QStringLiteral("Employee|"), 2, true);
    const QStringList terms = pickRests(a, n, QStringLiteral("PurchaseTerm|"));
    const QStringList methods = pickRests(a, n, QStringLiteral("ShippingMethod|"));
    const QStringList customers = pickEntries(a, n, QStringLiteral("CustomerName|"), 1);
    fillPickList(ComboReceivedBy, employees);
    fillPickList(ComboPurchaseTerms, terms);
    fillPickList(ComboShippingMethod, methods);
    fillPickList(ComboCustomerName, customers);
}

// ---- Amounts ----

void frmInvoices::CalculateTotals()
{
    recalculateTotals();
}

void frmInvoices::CalculateLineAmount()
{
    recalculateLineAmount();
}

void frmInvoices::CalculateTotalDue()
{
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
    if (field == dueField_)
        TextTotalDue_Change();
    TransactionForm::fieldChange(field);
    if (binding() || !fileTabSelected())
        return;
    if (field == discountField_ || field == shippingField_)
        CalculateTotals();
    else if (field == salesTaxField_ && RecalcEnabled)
        CalculateTotals();
}

void frmInvoices::fieldValidate(int field, bool& cancel)
{
    if (field != discountField_ && field != shippingField_ && field != salesTaxField_) {
        TransactionForm::fieldValidate(field, cancel);
        return;
    }
    auto* box = static_cast<ui::TextBox*>(fieldBox(field));
    if (box->text() == Blank)
        return;
    // The discount tests its cleaned text, shipping and sales tax the typed one.
    const app::CurrencyEntry e =
        app::checkCurrencyEntry(box->text(), {.testTyped = field != discountField_, .maxLength = box->maxLength()});
    if (e.refused) {
        cancel = true;
        ui::msgBox(e.message, ui::vbOKOnly + ui::vbExclamation, app::kCurrencyEntryTitle);
    }
    box->setText(e.text);
}

// ---- Customer pick and missing records ----

void frmInvoices::partyPicked()
{
    fillPartyAddress();
}

void frmInvoices::CheckCustomer()
{
    checkMissingParty(missingCustomer(), TextNotes);
}

void frmInvoices::CheckItem()
{
    checkMissingItem(missingItem(), [this](const QString& name) { return insertItem(connection(), itemFromRow(name)); });
}

// ---- Printout ----

bool frmInvoices::printout(QString& caption, QString& rtf)
{
    PrintHeader h;
    fillPrintHeader(h);
    h.number = TextInvoice->text();
    h.poNumber = TextPONumber->text();
    h.purchaseTerms = ComboPurchaseTerms->text();
    h.shippingMethod = ComboShippingMethod->text();
    const QList<PrintItem> items = printItems();
    const QString company = print::companyNameFromCaption(print::mainWindowCaption());
    caption = invoicePrintoutCaption(h.number);
    rtf = invoicePrintout(h, items, printCompanyFromCache(), readFooter(spec().footerFile, company));
    return true;
}

} // namespace qm::sales
