/*
 * Builds the purchase reports as plain text from vendor invoices, vendor returns and their item
 * rows. Most functions only fill in tables, headings and closing lines and leave reading, grouping
 * and layout to a shared report family. Vendor activity is the exception: it reads its own
 * documents, takes returns out of the cash paid and calls composeReport directly. Every report
 * passes the window's PeriodTexts on by reference, so the period line can carry over from one
 * report to the next. purchaseReportList ties the functions to their titles.
 */
#include "reports/reportfamilies.h"
#include "reports/salesreports.h"

#include <QHash>

namespace qm::reports {

namespace {

// First heading line of both the month and the date report. Its words stand over the second line
// that each report adds, so the blanks are part of the column layout.
const QString kPurchasesHeading1 =
    QStringLiteral("                          Purchases           Vendor              Net");

const QString kPurchasesAmount = QStringLiteral("    Purchases Amount = Vendor Invoices Totals");
const QString kVendorReturns = QStringLiteral("    Vendor Returns = Vendor Returns Totals");
const QString kNetPurchases = QStringLiteral("    Net Purchases = Purchases Amount - Vendor Returns");
const QString kTaxIncluded = QStringLiteral("    NOTE: Discounts, Shipping and Sales Tax are included.");

// Vendor invoices are purchases; vendor returns are returns.
QVector<DocumentSource> purchaseSources()
{
    // The number is the sum a table feeds. Returns go into the second sum as they are stored,
    // without a change of sign, because netColumns subtracts that sum later.
    return {{QStringLiteral("VendorInvoices"), 0, false}, {QStringLiteral("VendorReturns"), 1, false}};
}

QVector<ItemSource> purchaseItemSources()
{
    // Sign and column serve different reports: perItemReport uses the sign, perCategoryReport the
    // column. An invoice line of 100 and a return line of 30 become a single sum of 70 in the item
    // report, but 100, 30 and a net of 70 in the category report.
    return {{QStringLiteral("VendorInvoiceItems"), 1, 0}, {QStringLiteral("VendorReturnItems"), -1, 1}};
}

// What the vendor returns naming each vendor invoice add up to, by the
// invoice's display number as the database compares it (letter case aside).
// The stored paid amount of an invoice counts them with its payments.
QHash<QString, Money> returnsByVendorInvoice(data::Connection& c)
{
    // The query takes no period, so a return dated outside the requested one still lowers the cash
    // paid of the invoice it names.
    const data::QueryResult r = c.query(
        QStringLiteral("SELECT Invoice, TotalAmnt FROM VendorReturns WHERE NOT (trim(Invoice) = ?)"), {QString()});
    // Keys are lower-cased but not trimmed, and the lookup in vendorActivityReport treats its
    // number the same way; change both together. Returns of 20 for "A12" and 15 for "a12" add up
    // to 35 under "a12". A return whose amount is not numeric adds nothing.
    QHash<QString, Money> returned;
    for (const auto& row : r.rows)
        if (const auto amount = amountOf(row.value(1).toString()))
            returned[row.value(0).toString().toLower()] += *amount;
    return returned;
}

} // namespace

QString agedPayablesReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts)
{
    AgedLayout layout;
    layout.table = QStringLiteral("VendorInvoices");
    layout.nameColumn = QStringLiteral("VendorName");
    // The name cell of 15 and the five amount cells of 13 that agedReport sets make 80 characters,
    // the length of the rule below. Changing one width means changing the rule and the headings as
    // well.
    layout.nameWidth = 15;
    layout.texts.headRule = 80;
    layout.texts.headings = {
        QStringLiteral("Vendor                 Total      0 to 30     31 to 60     61 to 90          91+"),
        QStringLiteral("Name                     Due         Days         Days         Days         Days")};
    layout.texts.totalsLabel = QStringLiteral("All Vendors");
    return agedReport(c, request, periodTexts, layout);
}

// Invoices fill the first two sums (purchases, cash paid) and returns the third. They are separate
// rows that meet only through the vendor name as group key, so a vendor with returns but no
// invoices still gets a line.
QString vendorActivityReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts)
{
    auto nameOf = [](const QString& stored) {
        const QString name = stored.trimmed();
        return name.isEmpty() ? QStringLiteral("Unknown Vendor") : name;
    };
    QVector<ReportRow> rows;
    const QString dateSort = QStringLiteral("DateSort"), name = QStringLiteral("VendorName"),
                  total = QStringLiteral("TotalAmnt");
    // The cells are read below by their position in this column list: 1 is the name, 2 the paid
    // amount, 3 the total and 4 the invoice number. A column added in the middle shifts them.
    const SourceRows invoices =
        SourceRows::documents(c, QStringLiteral("VendorInvoices"),
                              {dateSort, name, QStringLiteral("TotalPaid"), total, QStringLiteral("Invoice")}, request);
    const SourceRows returns =
        SourceRows::documents(c, QStringLiteral("VendorReturns"), {dateSort, name, total}, request);
    // Cash paid is the paid amount less the returns that settled part of it:
    // a return sends goods back, not cash, and is counted under returns.
    const QHash<QString, Money> settledByReturns = returnsByVendorInvoice(c);
    for (int i = 0; i < invoices.size(); ++i) {
        ReportRow row;
        row.groupKey = row.sortKey = nameOf(invoices.text(i, 1));
        // Total and paid amount count each on its own.
        row.add[0] = amountOf(invoices.text(i, 3)).value_or(Money{});
        // With 100 paid and returns of 30 naming the invoice, the cash paid is 70. When the paid
        // amount is not numeric the returns are not subtracted either, so the sum stays at zero
        // instead of turning negative.
        if (const auto paid = amountOf(invoices.text(i, 2))) {
            const QString number = invoices.text(i, 4);
            row.add[1] = *paid;
            // An invoice with a blank number cannot be named by a return, so its paid amount is
            // taken whole.
            if (!number.trimmed().isEmpty())
                row.add[1] -= settledByReturns.value(number.toLower());
        }
        rows.push_back(std::move(row));
    }
    for (int i = 0; i < returns.size(); ++i) {
        ReportRow row;
        row.groupKey = row.sortKey = nameOf(returns.text(i, 1));
        row.add[2] = amountOf(returns.text(i, 2)).value_or(Money{});
        rows.push_back(std::move(row));
    }

    ReportShape shape;
    shape.headings = {
        QStringLiteral("Vendor                    Purchases             Cash           Vendor"),
        QStringLiteral("Name                         Amount             Paid          Returns")};
    shape.totalsLabel = QStringLiteral("All Vendors");
    // The leading empty strings become blank lines between the totals line and the notes.
    shape.closing = QStringList(3, QString())
                    + QStringList{kPurchasesAmount, QStringLiteral("    Cash Paid = Amount Paid to Vendors(All)"),
                                  QStringLiteral("    Credit = Vendor Returns"), kTaxIncluded, QString()};
    // One sum above zero is enough for a line. A vendor without one is left out of the list, but
    // its amounts still count in the totals line.
    shape.showLine = [](const Sums& s) { return s[0] > Money{} || s[1] > Money{} || s[2] > Money{}; };
    // The third column is the returns themselves, not a net as in the two-sum reports. The shape's
    // default widths, 18 for the name and three times 17, fit these three amounts and fill the 69
    // characters of the rule.
    shape.amounts = [](const Sums& s) { return QVector<Money>{s[0], s[1], s[2]}; };
    return composeReport(request, periodTexts, shape, std::move(rows));
}

QString purchasesByItemCategoryReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts)
{
    ReportTexts texts;
    texts.headRule = 70; // the totals rule keeps 69
    texts.headings = {QStringLiteral("Item                      Purchases           Vendor              Net"),
                      QStringLiteral("Category                     Amount          Returns        Purchases")};
    texts.totalsLabel = QStringLiteral("All Categories");
    texts.closing = QStringList(2, QString()) + QStringList{kPurchasesAmount, kVendorReturns, kNetPurchases, QString()};
    // Categories come from VendorItems, while the amounts come from the item rows of invoices and
    // returns.
    return perCategoryReport(c, request, periodTexts, QStringLiteral("VendorItems"), purchaseItemSources(), texts);
}

// Returned goods are taken from both quantity and amount through the sign of their source, so the
// report has no returns column. Its figures are sums of item lines, not of document totals, hence
// the different note at the end.
QString purchasesByItemReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts)
{
    ReportTexts texts;
    texts.headings = {QStringLiteral("Item                                        Quantity            Gross"),
                      QStringLiteral("Name                                       Purchased        Purchases")};
    texts.totalsLabel = QStringLiteral("All Items");
    texts.closing =
        QStringList(2, QString())
        + QStringList{QStringLiteral("    NOTE: Discounts, Shipping and Sales Taxes are not included."), QString()};
    return perItemReport(c, request, periodTexts, purchaseItemSources(), texts);
}

QString purchasesByVendorReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts)
{
    ReportTexts texts;
    texts.headings = {QStringLiteral("Vendor                     Purchases           Vendor             Net"),
                      QStringLiteral("Name                          Amount          Returns       Purchases")};
    texts.totalsLabel = QStringLiteral("All Vendors");
    texts.closing =
        QStringList(3, QString()) + QStringList{kPurchasesAmount, kVendorReturns, kNetPurchases, kTaxIncluded, QString()};
    // Groups on the same vendor name as the activity report, but the third column here is
    // purchases less returns and cash paid plays no part.
    return perNameReport(c, request, periodTexts, QStringLiteral("VendorName"), QStringLiteral("Unknown Vendor"),
                         purchaseSources(), texts);
}

QString purchasesByMonthReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts)
{
    ReportTexts texts;
    texts.headings = {kPurchasesHeading1,
                      QStringLiteral("Month                        Amount          Returns        Purchases")};
    texts.totalsLabel = QStringLiteral("All Months");
    texts.closing = QStringList(3, QString())
                    + QStringList{QStringLiteral("    Purchases Amount = Invoices Totals"), kVendorReturns,
                                  kNetPurchases,
                                  QStringLiteral("    NOTE: Discounts, Shipping and Sales Taxes are included."),
                                  QString()};
    // Document totals are used here, not item lines, and each month's returns count in the month
    // of the return, not in that of the invoice they belong to.
    return perMonthReport(c, request, periodTexts, purchaseSources(), texts);
}

QString purchasesByDateReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts)
{
    ReportTexts texts;
    texts.headings = {kPurchasesHeading1,
                      QStringLiteral("Date                         Amount          Returns        Purchases")};
    texts.totalsLabel = QStringLiteral("All Dates");
    texts.closing =
        QStringList(2, QString()) + QStringList{kPurchasesAmount, kVendorReturns, kNetPurchases, kTaxIncluded, QString()};
    return perDateReport(c, request, periodTexts, purchaseSources(), texts);
}

const QVector<ReportEntry>& purchaseReportList()
{
    // Built once, on the first call, and kept until the program ends, so the address that
    // frmReportsVendors passes to its form stays valid.
    static const QVector<ReportEntry> list = {
        {QStringLiteral("Aged Payables"), agedPayablesReport, 8},
        {QStringLiteral("Vendor Activity"), vendorActivityReport, 10},
        {QStringLiteral("Purchases by Item Category"), purchasesByItemCategoryReport, 10},
        {QStringLiteral("Purchases by Item"), purchasesByItemReport, 10},
        {QStringLiteral("Purchases by Vendor"), purchasesByVendorReport, 10},
        {QStringLiteral("Purchases by Month"), purchasesByMonthReport, 10},
        {QStringLiteral("Purchases by Date"), purchasesByDateReport, 10},
    };
    return list;
}

} // namespace qm::reports
