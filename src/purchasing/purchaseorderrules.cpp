/*
 * Holds the purchase order window's search boxes and printout texts, and the steps that turn an
 * order into a vendor invoice. For a conversion, copiedHeaderColumns says what to read from the
 * order and cleanedInvoiceHeader prepares those values. convertOrder then creates the invoice,
 * builds its item rows, brings the totals into line with them and stores everything in one
 * transaction. The header is not cleaned again inside convertOrder, so cleaning belongs before
 * that call.
 */
#include "purchasing/purchaseorderrules.h"
#include "forms/fieldrules.h"
#include "forms/invoiceamounts.h"
#include "forms/transactionformrules.h"

#include "app/currencyentry.h"
#include "app/filters.h"
#include "database/schema.h"
#include "platform/money.h"
#include "platform/usformat.h"
#include "purchasing/vendorpaiddue.h"

namespace qm::purchasing {

namespace {


// One search box of the window. The same table feeds both the list of boxes and the tooltip
// lookup, which finds its entry by name.
struct SearchBoxInfo {
    const char* name;
    const char* column;
    const char* caption;
    // May be empty; the lookup then gives the same empty text as for an unknown box.
    const char* toolTip;
    bool combo;
};

// The boxes are handed to the form in this order. Each name has to stay unique, since the tooltip
// lookup stops at the first match.
const SearchBoxInfo kSearchBoxes[] = {
    {"ComboVendorNameSearch", "VendorName", "Vendor", "Name - Last Name, First Name Middle Name", true},
    {"TextAddressSearch", "Address", "Address", "Address", false},
    {"TextCitySearch", "City", "City", "City", false},
    {"TextStateProvinceSearch", "StateProvince", "State", "State Province", false},
    {"TextPostalCodeSearch", "PostalCode", "Postal Code", "Postal Code", false},
    {"TextCountrySearch", "Country", "Country", "Country", false},
    {"TextPhoneNumberSearch", "PhoneNumber", "Phone", "Phone Number", false},
    {"TextShipNameSearch", "ShipName", "Ship to", "Name of Destination", false},
    {"TextShipAddressSearch", "ShipAddress", "Ship Address", "Address", false},
    {"TextShipCitySearch", "ShipCity", "Ship City", "City", false},
    {"TextShipStateProvinceSearch", "ShipStateProvince", "Ship State", "State Province", false},
    {"TextShipPostalCodeSearch", "ShipPostalCode", "Ship Postal Code", "", false},
    {"TextShipCountrySearch", "ShipCountry", "Ship Country", "Country", false},
    {"TextShipPhoneNumberSearch", "ShipPhoneNumber", "Phone", "Phone Number", false},
    {"TextPurchaseOrderSearch", "PurchaseOrder", "PO #", "Purchase Order Number", false},
    {"TextDateCreatedSearch", "DateCreated", "Date", "Date of Purchase Order", false},
    {"TextVendorInvoiceSearch", "VendorInvoice", "Invoice #", "Vendor's Invoice Number", false},
    {"TextSalesRepSearch", "SalesRep", "Sales Rep", "Vendor's Sales Representative", false},
    {"ComboPurchaseTermsSearch", "PurchaseTerms", "Terms", "Purchase Terms", true},
    {"ComboShippingMethodSearch", "ShippingMethod", "Ship Method", "Shipping Method", true},
    {"TextNotesSearch", "Notes", "Notes", "", false},
    {"ComboReceivedBySearch", "ReceivedBy", "Ordered By", "Received By", true},
};

// How the save cleans a header column and where it cuts it.
struct ColumnCleaning {
    const char* column;
    // Changes the text in place.
    void (*cleaner)(QString&);
    // The longest length kept, in characters; 0 means no cut at this step, leaving the length to
    // the fitting at the end of cleanedInvoiceHeader.
    int cut;
};

// Serves twice: as the list of header columns an order passes on, and as the rule for cleaning
// each. A column added here is therefore both copied and cleaned. The order's own PurchaseOrder
// and DateCreated are absent, so the invoice does not take them over.
const ColumnCleaning kCopied[] = {
    {"VendorName", app::FilterName, 72},
    {"Address", app::FilterText, 0},
    {"City", app::FilterText, 0},
    {"StateProvince", app::FilterState, 0},
    {"PostalCode", app::FilterText, 0},
    {"Country", app::FilterText, 0},
    {"PhoneNumber", app::FilterPhone, 0},
    {"ShipName", app::FilterText, 0},
    {"ShipAddress", app::FilterText, 0},
    {"ShipCity", app::FilterText, 0},
    {"ShipStateProvince", app::FilterState, 0},
    {"ShipPostalCode", app::FilterText, 0},
    {"ShipCountry", app::FilterText, 0},
    {"ShipPhoneNumber", app::FilterPhone, 0},
    {"VendorInvoice", app::FilterText, 0},
    {"SalesRep", app::FilterText, 0},
    {"PurchaseTerms", app::FilterText, 24},
    {"ShippingMethod", app::FilterText, 24},
    {"Notes", app::FilterText, 254},
    {"ReceivedBy", app::FilterText, 24},
    {"SubTotal", app::FilterCurrency, 0},
    {"Discount", app::FilterCurrency, 0},
    {"Shipping", app::FilterCurrency, 0},
    {"SalesTax", app::FilterCurrency, 0},
    {"TotalAmnt", app::FilterCurrency, 0},
};

const QString kInvoiceTable = QStringLiteral("VendorInvoices");
const QString kInvoiceItemTable = QStringLiteral("VendorInvoiceItems");

// Gives null and empty values the one blank mark the forms store. Unlike newVendorItemAccount it
// does not trim, so surrounding spaces survive.
QString storedText(const QVariant& v)
{
    const QString t = v.isNull() ? QString() : v.toString();
    return t.isEmpty() ? forms::kBlank : t;
}

} // namespace

QList<forms::SearchBox> purchaseOrderSearchBoxes()
{
    QList<forms::SearchBox> boxes;
    for (const SearchBoxInfo& b : kSearchBoxes)
        boxes.append({QString::fromLatin1(b.name), QString::fromLatin1(b.column), QString::fromLatin1(b.caption),
                      b.combo});
    return boxes;
}

QString purchaseOrderSearchToolTip(const QString& boxName)
{
    for (const SearchBoxInfo& b : kSearchBoxes)
        if (boxName == QLatin1String(b.name))
            return QString::fromLatin1(b.toolTip);
    return {};
}

QStringList purchaseOrderWindowFooter(const QString& companyName)
{
    return {companyName, QString(), QStringLiteral("THANK YOU FOR YOUR BUSINESS")};
}

QString newVendorItemAccount(const QVariant& storedAccount)
{
    // Trimmed before the test, so an account of nothing but spaces also counts as blank, and "
    // Supplies " becomes "Supplies".
    const QString t = storedAccount.isNull() ? QString() : storedAccount.toString().trimmed();
    return t.isEmpty() ? forms::kBlank : t;
}

// ---- Printout ----------------------------------------------------------------

QStringList purchaseOrderBlockLines(const forms::PrintHeader& header)
{
    // The invoice's block has the same three columns; this one is cut at 69.
    QStringList lines = forms::customerBlockLines(header);
    // Keeps the block within the width of the item heading, which is 69 characters as well.
    for (QString& l : lines)
        l = l.left(69);
    return lines;
}

// The spacing sets the columns: ITEM starts at position 0, NUMBER at 10, DESCRIPTION at 20, and
// AMOUNT ends at 69. Changing it means checking the cut in purchaseOrderBlockLines and the layout
// of the item lines.
QString purchaseOrderHeading()
{
    return QStringLiteral("ITEM      NUMBER    DESCRIPTION             QTY      PRICE     AMOUNT");
}

QString purchaseOrderPrintout(const forms::PrintHeader& header, const QList<forms::PrintItem>& items,
                              const forms::PrintCompany& company, const QStringList& footer)
{
    // Only the parts particular to a purchase order are set here; the shared documentPrintout puts
    // the page together.
    forms::PrintoutLayout layout;
    layout.title = QStringLiteral("PURCHASE ORDER");
    layout.numberLabel = QStringLiteral("Purchase Order # ");
    // Listed in printing order. The first four labels are padded to ten characters so that what
    // follows them starts in the same place.
    layout.totals = {
        {QStringLiteral("Sub Total "), header.subTotal},
        {QStringLiteral("Discount  "), header.discount},
        {QStringLiteral("Shipping  "), header.shipping},
        {QStringLiteral("Sales Tax "), header.salesTax},
        {QStringLiteral("TOTAL "), header.totalAmnt},
    };
    layout.fillTo = 22;
    layout.partyLabel = QStringLiteral("VENDOR: ");
    layout.partyLines = purchaseOrderBlockLines(header);
    layout.heading = purchaseOrderHeading();
    return forms::documentPrintout(layout, company, header, items, footer);
}

QString purchaseOrderPrintoutCaption(const QString& displayNumber)
{
    return QStringLiteral("Purchase Order # ") + displayNumber;
}

// ---- Conversion ----------------------------------------------------------------

QStringList copiedHeaderColumns()
{
    QStringList columns;
    for (const ColumnCleaning& c : kCopied)
        columns << QString::fromLatin1(c.column);
    return columns;
}

forms::ColumnValues cleanedInvoiceHeader(const forms::ColumnValues& copied)
{
    forms::ColumnValues out;
    // Goes through the columns it is given, in their order. One that kCopied does not list is
    // passed on without cleaning.
    for (const auto& [column, value] : copied) {
        QString t = value;
        for (const ColumnCleaning& c : kCopied) {
            if (column != QLatin1String(c.column))
                continue;
            // The blank mark is kept exactly as it is, because a cleaner might alter it and later
            // comparisons with it would fail.
            if (t != forms::kBlank) {
                c.cleaner(t);
                // Cut after cleaning, so that characters the cleaner drops don't use up the
                // length: cleaned notes of 300 characters keep their first 254.
                if (c.cut > 0)
                    t = t.left(c.cut);
            }
            break;
        }
        out.append({column, t});
    }
    // Fitted to the invoice table's columns, not the order's, since that is where the values are
    // going.
    return forms::fittedToColumns(kInvoiceTable, out);
}

QList<forms::ColumnValues> invoiceItemRows(const QString& invoiceNumber, const QList<OrderItem>& items,
                                           const QDate& today)
{
    QList<forms::ColumnValues> rows;
    // Lines are numbered afresh from 1 in the order of the list, whatever numbers the items had on
    // the purchase order. All rows carry today's date, and an empty list gives no rows.
    int line = 0;
    for (const OrderItem& item : items) {
        ++line;
        rows.append({{QStringLiteral("InvoiceNumber"), invoiceNumber},
                     {QStringLiteral("strNumber"), forms::paddedNumber(line, 4)},
                     {QStringLiteral("DateSort"), us::dateSort(today)},
                     {QStringLiteral("DateItem"), us::displayDate(today)},
                     {QStringLiteral("ItemName"), storedText(item.itemName)},
                     {QStringLiteral("ItemNumber"), storedText(item.itemNumber)},
                     {QStringLiteral("Description"), storedText(item.description)},
                     {QStringLiteral("Quantity"), storedText(item.quantity)},
                     {QStringLiteral("UnitPrice"), storedText(item.unitPrice)},
                     {QStringLiteral("Amount"), storedText(item.amount)},
                     {QStringLiteral("Account"), storedText(item.account)}});
    }
    return rows;
}

void storeImportedOrder(data::Connection& connection, const QString& invoiceNumber,
                        const forms::ColumnValues& header, const QList<forms::ColumnValues>& rows)
{
    // Makes header and rows one unit for a direct caller too; convertOrder calls this with its own
    // transaction already open.
    data::Transaction t(connection);
    // With no columns to set, the UPDATE would have an empty SET list and be invalid SQL, so an
    // empty header goes straight to the rows.
    if (!header.isEmpty()) {
        QStringList sets;
        data::Params params;
        // Column and value are added in the same pass because the placeholders are matched by
        // position. A header of City and Notes gives two "= ?" parts and the parameters city,
        // notes and then the invoice number for the WHERE.
        for (const auto& [column, value] : forms::fittedToColumns(kInvoiceTable, header)) {
            sets << data::quoteIdentifier(column) + QStringLiteral(" = ?");
            params << value;
        }
        params << invoiceNumber;
        const int changed = connection.execute(QStringLiteral("UPDATE %1 SET %2 WHERE strNumber = ?")
                                                   .arg(data::quoteIdentifier(kInvoiceTable), sets.join(u',')),
                                               params);
        // Anything but one changed row means the invoice is not there as expected. Throwing here
        // comes before the first item row and before the commit.
        if (changed != 1)
            throw data::DataError(data::ErrorKind::Conflict,
                                  QStringLiteral("Vendor invoice %1 was not found.").arg(invoiceNumber));
    }
    // Rows are added without looking for existing ones, so the invoice should have no item rows
    // yet.
    for (const forms::ColumnValues& row : rows)
        forms::insertRow(connection, kInvoiceItemTable, forms::fittedToColumns(kInvoiceItemTable, row));
    t.commit();
}

// Checks the copied subtotal against the item rows and returns the header untouched if they agree,
// TotalAmnt included. With rows of 40.00 and 60.00 under a subtotal of 250.00, SubTotal becomes
// 100.00 and TotalAmnt is worked out again from that.
forms::ColumnValues totalledFromRows(const forms::ColumnValues& header, const QList<forms::ColumnValues>& rows)
{
    // Takes the first entry of that name, or the blank mark if the column is missing, so
    // incomplete headers and rows can be passed in.
    const auto value = [](const forms::ColumnValues& values, const QString& column) {
        for (const auto& [c, v] : values)
            if (c == column)
                return v;
        return forms::kBlank;
    };
    QStringList amounts;
    for (const forms::ColumnValues& row : rows)
        amounts << value(row, QStringLiteral("Amount"));
    const forms::SubtotalCheck sub = forms::checkSubtotal(amounts, value(header, QStringLiteral("SubTotal")));
    if (!sub.differs)
        return header;
    // The order shown beside rows that are not its (gone with it
    // elsewhere): the invoice's totals are those of the rows it gets.
    const forms::Totals t = forms::calculateTotals({sub.subTotalText, value(header, QStringLiteral("Discount")),
                                                    value(header, QStringLiteral("Shipping")), forms::kBlank,
                                                    value(header, QStringLiteral("SalesTax"))});
    // Rebuilt in the same column order. SubTotal and TotalAmnt are replaced where present but not
    // added where missing, and a total the calculation refuses leaves TotalAmnt as copied.
    forms::ColumnValues out;
    for (const auto& [column, v] : header) {
        if (column == QLatin1String("SubTotal"))
            out.append({column, sub.subTotalText});
        else if (column == QLatin1String("TotalAmnt") && !t.refused)
            out.append({column, t.totalText});
        else
            out.append({column, v});
    }
    return out;
}

// Creates the invoice first, because the item rows and the header update both need its new
// strNumber. A failure at any step throws past the commit, so no half-filled invoice is kept.
ConvertedOrder convertOrder(data::Connection& connection, const forms::NewDocumentSpec& invoiceDocument,
                            const forms::ColumnValues& header, const QList<OrderItem>& items, const QDate& today)
{
    data::Transaction t(connection);
    // Works on a copy, since the caller's settings for ordinary new invoices must keep their blank
    // rows.
    forms::NewDocumentSpec document = invoiceDocument;
    // The imported items are the invoice's only rows; a blank starting row would stand among them
    // and could clash with their numbering from 1.
    document.blankItemRows = 0;
    ConvertedOrder c;
    c.invoice = forms::createDocument(connection, document, today);
    c.rows = invoiceItemRows(c.invoice.strNumber, items, today);
    storeImportedOrder(connection, c.invoice.strNumber, totalledFromRows(header, c.rows), c.rows);
    // Comes after the header and rows are stored, so that paid and due reflect the imported
    // totals. It takes the displayed number, where the steps above use strNumber.
    storeVendorInvoicePaidDue(connection, c.invoice.display);
    t.commit();
    return c;
}

QString convertQuestion()
{
    return QStringLiteral("New Vendor Invoice will be Created.\r\nDo you want to Create a New Vendor Invoice\r\n"
                          "and Import Purchase Order Information?");
}

} // namespace qm::purchasing
