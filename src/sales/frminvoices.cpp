/*
 * Sets up the customer invoice window as a variant of the shared transaction form, which runs the
 * document itself. invoiceSpec describes the tables, files and lists, and buildFields creates the
 * boxes and registers them in saving order. The remaining methods are answers to the form's
 * questions: which amount boxes follow currency rules, what is paid and due, how a missing item is
 * added and what is printed. The field indexes passed along in buildFields are needed later by
 * moneyBoxRules.
 */
#include "sales/frminvoices.h"
#include "forms/fieldrules.h"

#include "app/currencyentry.h"
#include "app/defaultcache.h"
#include "platform/dialogs.h"
#include "print/companyname.h"
#include "forms/invoiceamounts.h"
#include "forms/invoiceprint.h"
#include "forms/missingrecords.h"

namespace qm::sales {

forms::TransactionSpec invoiceSpec()
{
    // Starts from the shared document values; the lines below fill in what belongs to invoices.
    forms::TransactionSpec s = forms::documentSpec(QStringLiteral("Invoices"),
                                     QStringLiteral("Customer Invoice"), QStringLiteral("Invoice"));
    s.document.headerTable = QStringLiteral("Invoices");
    s.document.itemTable = QStringLiteral("InvoiceItems");
    s.document.itemLink = QStringLiteral("InvoiceNumber");
    s.document.displayColumn = QStringLiteral("Invoice");
    s.document.displayPrefix = QStringLiteral("I-");
    s.document.extraValues = {{QStringLiteral("Country"), QStringLiteral("USA")},
                              {QStringLiteral("ShipCountry"), QStringLiteral("USA")}};
    // Each pair names a table whose rows settle an invoice and the column in it that holds the
    // invoice number. Credit memos count here next to receipts, through the link kept by their own
    // window.
    s.document.settledBy = {{QStringLiteral("Receipts"), QStringLiteral("Invoice")},
                            {QStringLiteral("CreditMemos"), QStringLiteral("Invoice")}};
    s.listAllEntry = QStringLiteral("List All - by Invoice");
    s.taxFile = QStringLiteral("NBCRBENU.dat");
    s.footerFile = QStringLiteral("KQBUJVXZ.dat");
    s.defaultFooter = [](const QString& company) { return forms::defaultFooter(company); };
    s.messageEditCaption = QStringLiteral("Invoice - Message Edit");
    s.listColumns = forms::documentListColumns(QStringLiteral("Invoice"), QStringLiteral("Invoice #"),
                                        QStringLiteral("CustomerName"), QStringLiteral("Customer"));
    s.searchBoxes = forms::invoiceSearchBoxes();
    return s;
}

frmInvoices::frmInvoices()
    : TransactionForm(invoiceSpec())
{
    // The base form already has its spec at this point, and the boxes are created on top of it.
    buildFields();
}

void frmInvoices::buildFields()
{
    TextInvoice = fileTextBox("TextInvoice");
    TextInvoice->setReadOnly(true);
    ComboCustomerName = fileCombo("ComboCustomerName");
    createAddressBoxes(true);
    TextPONumber = fileTextBox("TextPONumber");
    ComboPurchaseTerms = fileCombo("ComboPurchaseTerms");
    ComboShippingMethod = fileCombo("ComboShippingMethod");
    // Has to run before the loop below, which uses the amount boxes.
    createNotesAndAmountBoxes(true);
    // Totals, paid and due are shown only; the shaded background sets them apart from the boxes
    // that take typing.
    for (ui::TextBox* shown : {TextSubTotal, TextTotalAmnt, TextTotalPaid, TextTotalDue}) {
        shown->setReadOnly(true);
        ui::setBackColor(shown, ui::SysColor::ThreeDHighlight);
    }

    using C = forms::FieldCleaner;
    // Registered in the order the save writes them.
    addField(TextInvoice, shownOnlyRule("Invoice", C::None, "Invoice Number", false));
    addPartyField(ComboCustomerName);
    addAddressFields({QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("State"),
                      QStringLiteral("Postal Code"), QStringLiteral("Country"), QStringLiteral("Phone Number")});
    // The shipping fields are registered between the customer's address and the date, so that is
    // also their place in the save.
    addShipFields();
    addField(TextDateCreated, fieldRule("DateCreated", C::Text, 0, "Date of Invoice"), 24);
    // The PO number has a different kind of rule from the two combos after it. Its text still
    // reaches the printout, which reads the box directly.
    addField(TextPONumber, notSavedRule("PONumber", "Customer Purchase Order Number"));
    addField(ComboPurchaseTerms, fieldRule("PurchaseTerms", C::Text, 24, "Purchase Terms"));
    addField(ComboShippingMethod, fieldRule("ShippingMethod", C::Text, 24, "Shipping Method"));
    addNotesFields(0, "Personal Note (not printed on ", "Received By");
    addPaidDueFields();
    // The indexes of discount, shipping and sales tax are handed over here for later comparison in
    // moneyBoxRules.
    addAmountFields(discountField_, shippingField_, salesTaxField_, "Total Amount of Invoice");

    placeFileFields({.partyCaption = QStringLiteral("Customer"),
                     .rightColumn = {{QStringLiteral("Invoice"), TextInvoice},
                                     {QStringLiteral("PO Number"), TextPONumber},
                                     {QStringLiteral("Purch. Term"), ComboPurchaseTerms},
                                     {QStringLiteral("Ship Method"), ComboShippingMethod}}});
}

void frmInvoices::fillPickLists()
{
    fillPartyAndEmployeeLists(ComboPurchaseTerms, ComboShippingMethod);
}

// ---- Amounts ----

std::optional<forms::PaidDue> frmInvoices::paidDueOnFile(data::Connection& connection, const QString& display,
                                                         const QString& total)
{
    // The amounts come from the given connection and the total passed in, not from the boxes of
    // the window.
    return forms::calculateTotalDue(connection, display, total);
}

std::optional<app::CurrencyEntryRules> frmInvoices::moneyBoxRules(int field) const
{
    // Other fields have no currency rules here. Among the three, sales tax is the one that differs
    // from the credit memo window: testTyped is true for it here and false there.
    if (field != discountField_ && field != shippingField_ && field != salesTaxField_)
        return std::nullopt;
    // The discount tests its cleaned text, shipping and sales tax the typed one.
    return app::CurrencyEntryRules{.testTyped = field != discountField_};
}

// ---- Missing records ----

void frmInvoices::CheckItem()
{
    // The new item is put together by itemFromRow only when the check calls the function given
    // here.
    checkMissingItem(forms::missingItem(), [this](const QString& name) { return insertItem(connection(), itemFromRow(name)); });
}

// ---- Printout ----

bool frmInvoices::printout(QString& caption, QString& rtf)
{
    forms::PrintHeader h;
    // The shared fields come first; the assignments after it add those that only this window has.
    fillPrintHeader(h);
    h.number = TextInvoice->text();
    h.poNumber = TextPONumber->text();
    h.purchaseTerms = ComboPurchaseTerms->text();
    h.shippingMethod = ComboShippingMethod->text();
    const QList<forms::PrintItem> items = printItems();
    // Needed for the footer alone, since the printed company details are taken from the cache.
    const QString company = print::companyNameFromCaption(print::mainWindowCaption());
    caption = forms::invoicePrintoutCaption(h.number);
    // The footer file is named by the spec, so changing it there changes the printout as well.
    rtf = forms::invoicePrintout(h, items, forms::printCompanyFromCache(), forms::readFooter(spec().footerFile, company));
    return true;
}

} // namespace qm::sales
