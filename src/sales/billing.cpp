/*
 * Finds the invoices that still have an amount due, lays them out as fixed-width list rows and
 * builds the billing statement for an invoice. readBillable fetches the candidates and
 * selectBillable makes the final choice and order; billingListRow then turns each into text. On
 * the way back, displayNumberOfRow cuts the display number out of a row, invoicesNamed loads the
 * invoices with that number, and billingDocument adds the items and the footer. The list row is
 * thus the link between the two halves, and its field widths must agree on both sides.
 */
#include "sales/billing.h"

#include "platform/data.h"
#include "forms/invoiceamounts.h"

#include <algorithm>

namespace qm::sales {

namespace {

// An unset column reads like the blank value.
QString cell(const data::QueryResult& r, int row, const QString& column)
{
    const int c = r.columnIndex(column);
    // A column that the table lacks reads as one space, just like NULL, so the SELECT * readers
    // below work without it. A stored empty string stays empty.
    if (c < 0)
        return QStringLiteral(" ");
    const QVariant v = r.rows.at(row).value(c);
    return v.isNull() ? QStringLiteral(" ") : v.toString();
}

} // namespace

// ---- The list ----------------------------------------------------------------

QString billingListRow(const BillingListEntry& e)
{
    // The fields start at 0, 9, 24, 49 and 66. displayNumberOfRow and labelOfRow cut at these
    // places, so a width changed here must be changed there too.
    return forms::leftField(e.dateCreated, 8, 9) + forms::leftField(e.invoice, 14, 15)
        + forms::leftField(e.customerName, 24, 25) + forms::rightField(e.totalAmnt, 16, 17)
        + forms::rightField(e.totalDue, 16, 17);
}

QList<BillingListEntry> selectBillable(const QList<BillingListEntry>& invoices)
{
    QList<BillingListEntry> kept;
    for (const BillingListEntry& e : invoices) {
        if (e.strNumber.isEmpty())
            continue;
        // A due that is not a readable amount is dropped along with zero and negative ones.
        const auto due = forms::amountValue(e.totalDue);
        if (due && *due > Money{})
            kept << e;
    }
    // The numbers are compared as text, so "10" comes before "9". The sort is stable: entries
    // whose numbers are equal apart from case keep the order they came in.
    std::stable_sort(kept.begin(), kept.end(), [](const BillingListEntry& a, const BillingListEntry& b) {
        return a.strNumber.compare(b.strNumber, Qt::CaseInsensitive) < 0;
    });
    return kept;
}

QList<BillingListEntry> readBillable(data::Connection& connection)
{
    // SQL leaves out the rows that cannot be due: a due with no digit 1-9 is
    // zero, blank or no number, and one in parentheses is a credit or no
    // number. What is left is read as money below, as the rule reads it.
    // Most invoices are paid, so few rows are read out of many.
    const data::QueryResult r = connection.query(QStringLiteral(
        "SELECT strNumber,DateSort,DateCreated,Invoice,CustomerName,TotalAmnt,TotalDue "
        "FROM Invoices WHERE TotalDue GLOB '*[1-9]*' AND NOT (ltrim(TotalDue, ' ' || char(9)) GLOB '(*') "
        "AND Not(strNumber = ?) ORDER BY rowid"),
        {QStringLiteral("")});
    QList<BillingListEntry> all;
    all.reserve(r.rows.size());
    for (int i = 0; i < r.rows.size(); ++i) {
        BillingListEntry e;
        // Not read through cell, which would turn an unset number into a space that the isEmpty
        // test in selectBillable lets through.
        e.strNumber = r.text(i, QStringLiteral("strNumber"));
        e.dateCreated = cell(r, i, QStringLiteral("DateCreated"));
        e.invoice = cell(r, i, QStringLiteral("Invoice"));
        e.customerName = cell(r, i, QStringLiteral("CustomerName"));
        e.totalAmnt = cell(r, i, QStringLiteral("TotalAmnt"));
        e.totalDue = cell(r, i, QStringLiteral("TotalDue"));
        all << e;
    }
    return selectBillable(all);
}

QStringList billingListRows(data::Connection& connection)
{
    QStringList rows;
    for (const BillingListEntry& e : readBillable(connection))
        rows << billingListRow(e);
    return rows;
}

// Skips the 9 places of the date and takes the 15 of the number field. In a row starting "03/15/24
// 1042" the result is "1042".
QString displayNumberOfRow(const QString& row) { return row.mid(9, 15).trimmed(); }

// The 40 places are the number field of 15 and the customer field of 25. Trimming removes only the
// outer spaces, so the padding between number and name stays in the label.
QString labelOfRow(const QString& row) { return row.mid(9, 40).trimmed(); }

QString printCountQuestion(int count)
{
    // Only a count of exactly 1 takes the singular; 0 reads "0 monthly bills".
    return QString::number(count)
        + (count == 1 ? QStringLiteral(" monthly bill will be printed.")
                      : QStringLiteral(" monthly bills will be printed."))
        + QStringLiteral("\r\nDo you want to Start Printing?");
}

QString printBillingQuestion(const QString& label)
{
    return QStringLiteral("Do you want to print billing for\r\n") + label + QLatin1Char('?');
}

QString noSelectionMessage()
{
    return QStringLiteral("No Invoices were selected.\r\nPlease select invoices to be billed.");
}

QString exitQuestion() { return QStringLiteral("Do you want to exit Monthly Billing?"); }

QString billingTitle() { return QStringLiteral("Monthly Billing"); }

QString printBillingTitle() { return QStringLiteral("Print Billing"); }

// ---- The statement -----------------------------------------------------------

QList<BillingInvoice> invoicesNamed(data::Connection& connection, const QString& displayNumber)
{
    // Several invoices may carry the same display number, so the result is a list, and it is empty
    // when none matches.
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT * FROM Invoices WHERE (Invoice = ?) ORDER BY rowid"), {displayNumber});
    QList<BillingInvoice> out;
    for (int i = 0; i < r.rows.size(); ++i) {
        auto c = [&](const char* column) { return cell(r, i, QString::fromLatin1(column)); };
        BillingInvoice inv;
        // This, not the display number in the header, is the key that invoiceItems needs to find
        // the item rows.
        inv.strNumber = r.text(i, QStringLiteral("strNumber"));
        forms::PrintHeader& h = inv.header;
        h.number = c("Invoice");
        h.date = c("DateCreated");
        h.customerName = c("CustomerName");
        h.address = c("Address");
        h.city = c("City");
        h.state = c("StateProvince");
        h.postalCode = c("PostalCode");
        h.country = c("Country");
        h.shipName = c("ShipName");
        h.shipAddress = c("ShipAddress");
        h.shipCity = c("ShipCity");
        h.shipState = c("ShipStateProvince");
        h.shipPostalCode = c("ShipPostalCode");
        h.shipCountry = c("ShipCountry");
        h.poNumber = c("PONumber");
        h.purchaseTerms = c("PurchaseTerms");
        h.shippingMethod = c("ShippingMethod");
        h.subTotal = c("SubTotal");
        h.discount = c("Discount");
        h.shipping = c("Shipping");
        h.salesTax = c("SalesTax");
        h.totalAmnt = c("TotalAmnt");
        h.totalPaid = c("TotalPaid");
        h.totalDue = c("TotalDue");
        out << inv;
    }
    return out;
}

QList<forms::PrintItem> invoiceItems(data::Connection& connection, const QString& strNumber)
{
    // Every item row of the invoice is kept, even one with a blank name, which the sales reports
    // leave out. An invoice without items gives an empty list.
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT * FROM InvoiceItems WHERE InvoiceNumber = ? ORDER BY rowid"),
        {strNumber});
    QList<forms::PrintItem> items;
    items.reserve(r.rows.size());
    for (int i = 0; i < r.rows.size(); ++i) {
        forms::PrintItem it;
        it.itemName = cell(r, i, QStringLiteral("ItemName"));
        it.itemNumber = cell(r, i, QStringLiteral("ItemNumber"));
        it.description = cell(r, i, QStringLiteral("Description"));
        it.quantity = cell(r, i, QStringLiteral("Quantity"));
        it.unitPrice = cell(r, i, QStringLiteral("UnitPrice"));
        it.amount = cell(r, i, QStringLiteral("Amount"));
        items << it;
    }
    return items;
}

QString billingStatement(const forms::PrintHeader& header, const QList<forms::PrintItem>& items,
                         const forms::PrintCompany& company, const QStringList& footer)
{
    forms::PrintoutLayout layout;
    layout.title = QStringLiteral("BILLING");
    layout.numberLabel = QStringLiteral("Invoice # ");
    // These are the amounts stored with the invoice, passed on as text; nothing is added up from
    // the items. The empty pair sets the amount due apart from the lines above it.
    layout.totals = {
        {QStringLiteral("Sub Total "), header.subTotal},
        {QStringLiteral("Discount  "), header.discount},
        {QStringLiteral("Shipping  "), header.shipping},
        {QStringLiteral("Sales Tax "), header.salesTax},
        {QStringLiteral("TOTAL "), header.totalAmnt},
        {QStringLiteral("TOTAL PAID "), header.totalPaid},
        {QString(), QString()},
        {QStringLiteral("TOTAL DUE  "), header.totalDue},
    };
    layout.fillTo = 25;
    return forms::documentPrintout(layout, company, header, items, footer);
}

// The invoice should come from invoicesNamed, which fills both the header printed here and the
// strNumber used to fetch the items. Each call queries the items again, so the statement shows
// them as they are stored at that moment.
BillingDocument billingDocument(data::Connection& itemConnection, const BillingInvoice& invoice,
                                const forms::PrintCompany& company, const QString& companyName)
{
    BillingDocument doc;
    doc.caption = forms::invoicePrintoutCaption(invoice.header.number);
    doc.rtf = billingStatement(invoice.header, invoiceItems(itemConnection, invoice.strNumber),
                               company, forms::readFooter(QString::fromLatin1(kBillingFooterFile), companyName));
    return doc;
}

} // namespace qm::sales
