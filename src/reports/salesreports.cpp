/*
 * Produces the text of the sales and receivables reports. Most functions only fill in headings,
 * labels and footnotes, choose the source tables and leave reading and adding up to a shared
 * routine such as perNameReport. customerActivityReport and salesTaxesReport read their documents
 * themselves, turn each into a ReportRow with up to three sums and pass the rows to composeReport.
 * salesReportList ties each report's name to its function, and findReport looks an entry up by
 * that name.
 */
#include "reports/salesreports.h"

#include "reports/reportfamilies.h"

namespace qm::reports {

namespace {

// The spaces are part of the layout: in each pair of heading lines the words end at the same
// places, here 35, 52 and 69. A change to one line has to be matched in the line it is paired
// with.
const QString kSalesHeading2 = QStringLiteral("Name                         Amount          Returns            Sales");
const QString kSalesHeading1 =
    QStringLiteral("                              Sales           Credit              Net");

// The footnotes of the per-name, per-month and per-date sales reports.
const QStringList kSalesFootnotes = {
    QStringLiteral("    Sales Amount = Invoices(All) + Receipts(Cash Sales Receipt)"),
    QStringLiteral("    Credit Returns = Credit Memos"),
    QStringLiteral("    Net Sales = Sales Amount - Credit Returns"),
    QString(),
};

// Invoices and cash sales receipts are sales; credit memos are credits.
QVector<DocumentSource> salesSources()
{
    // The number chooses the sum, 0 for sales and 1 for credits, and salesTaxesReport also takes
    // the sign from it. The flag limits Receipts to cash sales, because a payment receipt settles
    // an invoice that is already counted.
    return {{QStringLiteral("Invoices"), 0, false},
            {QStringLiteral("Receipts"), 0, true},
            {QStringLiteral("CreditMemos"), 1, false}};
}

QVector<ItemSource> salesItemSources()
{
    // The cash sale flag is not set here; cashSaleItemSources sets it on each of these before a
    // report uses them.
    return {{QStringLiteral("InvoiceItems"), 1, 0},
            {QStringLiteral("ReceiptItems"), 1, 0},
            {QStringLiteral("CreditMemoItems"), -1, 1}};
}

} // namespace

QString agedReceivablesReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts)
{
    AgedLayout layout;
    layout.table = QStringLiteral("Invoices");
    layout.nameColumn = QStringLiteral("CustomerName");
    // The headings below follow this width: 14 places for the name, then five amount columns of 13
    // that end at 27, 40, 53, 66 and 79. The 79 of headRule is that full line length.
    layout.nameWidth = 14;
    layout.texts.headRule = 79;
    layout.texts.headings = {
        QStringLiteral("Customer              Total      0 to 30     30 to 60     60 to 90          91+"),
        QStringLiteral("Name                    Due         Days         Days         Days         Days")};
    layout.texts.totalsLabel = QStringLiteral("All Customers");
    return agedReport(c, request, periodTexts, layout);
}

// Makes one row per document, keyed by customer name, with sum 0 for total sales, 1 for cash
// received and 2 for credit memos. For a customer with an invoice of 100.00, a cash sales receipt
// of 20.00, a payment receipt of 50.00 and a credit memo of 10.00, the sums are 120.00, 70.00 and
// 10.00. Credits are shown beside the sales and are not subtracted from them.
QString customerActivityReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts)
{
    // Trimming gives names that differ only in outer spaces the same key, and documents with a
    // blank name share the key "Unknown Customer".
    auto nameOf = [](const QString& stored) {
        const QString name = stored.trimmed();
        return name.isEmpty() ? QStringLiteral("Unknown Customer") : name;
    };
    QVector<ReportRow> rows;
    auto add = [&rows](const QString& name, int column, const QString& amount, bool alsoSales) {
        ReportRow row;
        row.groupKey = name;
        row.sortKey = name;
        // An amount that cannot be read adds nothing, but the row is still passed on under its
        // customer.
        if (const auto m = amountOf(amount)) {
            row.add[column] = *m;
            if (alsoSales)
                row.add[0] = *m;
        }
        rows.push_back(std::move(row));
    };
    const QString dateSort = QStringLiteral("DateSort"), name = QStringLiteral("CustomerName"),
                  total = QStringLiteral("TotalAmnt");
    // The loops below read cells by their place in these column lists. Receipts have ReceiptType
    // at place 1, which moves the name to 2 and the total to 3, so a changed list needs changed
    // numbers in its loop.
    const SourceRows invoices = SourceRows::documents(c, QStringLiteral("Invoices"), {dateSort, name, total}, request);
    const SourceRows receipts = SourceRows::documents(
        c, QStringLiteral("Receipts"), {dateSort, QStringLiteral("ReceiptType"), name, total}, request);
    const SourceRows memos = SourceRows::documents(c, QStringLiteral("CreditMemos"), {dateSort, name, total}, request);
    for (int i = 0; i < invoices.size(); ++i)
        add(nameOf(invoices.text(i, 1)), 0, invoices.text(i, 2), false);
    // Every receipt counts as cash received; a cash sales receipt is added to total sales as well,
    // since no invoice stands for it.
    for (int i = 0; i < receipts.size(); ++i)
        add(nameOf(receipts.text(i, 2)), 1, receipts.text(i, 3),
            receipts.text(i, 1).trimmed() == kCashSalesReceipt);
    for (int i = 0; i < memos.size(); ++i)
        add(nameOf(memos.text(i, 1)), 2, memos.text(i, 2), false);

    ReportShape shape;
    shape.headings = {
        QStringLiteral("Customer                      Total             Cash           Credit"),
        QStringLiteral("Name                          Sales         Received            Memos")};
    shape.totalsLabel = QStringLiteral("All Clients");
    shape.closing = QStringList(3, QString())
                    + QStringList{QStringLiteral("    Total Sales = Invoices(All) + Receipts(Cash Sales Receipt)"),
                                  QStringLiteral("    Cash Received = Receipts(All)"),
                                  QStringLiteral("    Credit = Credit Memos"), QString()};
    // One sum above zero is enough for a line. A customer whose three sums are all zero or
    // negative gets none.
    shape.showLine = [](const Sums& s) { return s[0] > Money{} || s[1] > Money{} || s[2] > Money{}; };
    shape.amounts = [](const Sums& s) { return QVector<Money>{s[0], s[1], s[2]}; };
    return composeReport(request, periodTexts, shape, std::move(rows));
}

// As the footnotes say: of the receipts, only cash sales sell items; a
// payment receipt's row sells nothing.
static QVector<ItemSource> cashSaleItemSources()
{
    QVector<ItemSource> sources = salesItemSources();
    for (ItemSource& source : sources)
        source.cashSalesOnly = source.table == QLatin1String("ReceiptItems");
    return sources;
}

// Sales and credit returns have separate columns here, with the net beside them, while
// salesByItemReport gives one gross figure from which the credit memos are already taken off.
QString salesByItemCategoryReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts)
{
    ReportTexts texts;
    texts.headings = {QStringLiteral("Item                          Sales           Credit              Net"),
                      QStringLiteral("Category                     Amount          Returns            Sales")};
    texts.totalsLabel = QStringLiteral("All Categories");
    texts.closing =
        QStringList(2, QString())
        + QStringList{QStringLiteral("    Sales Amount = Invoices(All) + Receipts(Cash Sales)"),
                      QStringLiteral("    Net Sales = Invoices(All) + Receipts(Cash Sales) - Credit Memos"),
                      QStringLiteral("        Please note: report does not include sales tax, shipping, and discounts"),
                      QString()};
    return perCategoryReport(c, request, periodTexts, QStringLiteral("Items"), cashSaleItemSources(), texts);
}

// By the footnote, invoices of 500.00, cash sales of 100.00 and credit memos of 50.00 for one item
// make gross sales of 550.00.
QString salesByItemReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts)
{
    ReportTexts texts;
    texts.headings = {QStringLiteral("Item                                        Quantity            Gross"),
                      QStringLiteral("Name                                            Sold            Sales")};
    texts.totalsLabel = QStringLiteral("All Items");
    texts.closing = QStringList(2, QString())
                    + QStringList{QStringLiteral("    Gross Sales = Invoices(All) + Receipts(Cash Sales) - Credit Memos"),
                                  QString()};
    return perItemReport(c, request, periodTexts, cashSaleItemSources(), texts);
}

QString salesBySalespersonReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts)
{
    ReportTexts texts;
    texts.headings = {QStringLiteral("Salesperson                   Sales           Credit              Net"),
                      kSalesHeading2};
    texts.totalsLabel = QStringLiteral("All Salespersons");
    texts.closing = QStringList(3, QString()) + kSalesFootnotes;
    // One column name serves all sources, so Invoices, Receipts and CreditMemos must each have a
    // ReceivedBy column. The text after it stands in for a missing name.
    return perNameReport(c, request, periodTexts, QStringLiteral("ReceivedBy"),
                         QStringLiteral("Unknown Salesperson"), salesSources(), texts);
}

// Unlike customerActivityReport, this one uses salesSources, so payment receipts do not appear in
// it and credits are subtracted to give net sales.
QString salesByCustomerReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts)
{
    ReportTexts texts;
    texts.headings = {QStringLiteral("Customer                      Sales           Credit              Net"),
                      kSalesHeading2};
    texts.totalsLabel = QStringLiteral("All Customers");
    texts.closing = QStringList(3, QString()) + kSalesFootnotes;
    return perNameReport(c, request, periodTexts, QStringLiteral("CustomerName"),
                         QStringLiteral("Unknown Customer"), salesSources(), texts);
}

// The first heading line has no word over the name column, which lets the month and the date
// report share it; only the second line says what the rows are.
QString salesByMonthReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts)
{
    ReportTexts texts;
    texts.headings = {kSalesHeading1,
                      QStringLiteral("Month                        Amount          Returns            Sales")};
    texts.totalsLabel = QStringLiteral("All Months");
    texts.closing = QStringList(3, QString()) + kSalesFootnotes;
    return perMonthReport(c, request, periodTexts, salesSources(), texts);
}

QString salesByDateReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts)
{
    ReportTexts texts;
    texts.headings = {kSalesHeading1,
                      QStringLiteral("Date                         Amount          Returns            Sales")};
    texts.totalsLabel = QStringLiteral("All Dates");
    texts.closing = QStringList(2, QString()) + kSalesFootnotes;
    return perDateReport(c, request, periodTexts, salesSources(), texts);
}

// Gives each date the total, the taxable sales and the tax of its documents. An invoice with
// subtotal 200.00, discount 20.00, tax 14.85 and total 194.85 adds 194.85, 180.00 and 14.85; a
// credit memo with the same figures adds them as negatives.
QString salesTaxesReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts)
{
    QVector<ReportRow> rows;
    for (const DocumentSource& source : salesSources()) {
        QStringList columns = {QStringLiteral("DateSort"),  QStringLiteral("DateCreated"),
                               QStringLiteral("SubTotal"),  QStringLiteral("SalesTax"),
                               QStringLiteral("Discount"),  QStringLiteral("TotalAmnt")};
        // The type goes last so that the first six columns keep places 0 to 5 for every table.
        // Place 6 exists only for Receipts, which is why the test below checks the flag before
        // reading it.
        if (source.cashSalesOnly)
            columns << QStringLiteral("ReceiptType");
        const SourceRows read = SourceRows::documents(c, source.table, columns, request);
        const int sign = source.column == 0 ? 1 : -1; // credit memos take back
        for (int i = 0; i < read.size(); ++i) {
            if (source.cashSalesOnly && read.text(i, 6) != kCashSalesReceipt)
                continue;
            ReportRow row;
            // Rows are ordered by DateSort but grouped by DateCreated, the date as it is stored
            // for display.
            row.sortKey = read.text(i, 0).trimmed();
            row.groupKey = read.text(i, 1).trimmed();
            // A document whose tax cannot be read adds nothing, not even its total. A tax of zero
            // can be read, so such a document still adds its total, with no taxable sales.
            if (const auto tax = amountOf(read.text(i, 3))) {
                // Only a document that carries tax has taxable sales.
                Money taxable;
                if (!tax->isZero()) {
                    if (const auto sub = amountOf(read.text(i, 2)))
                        taxable += *sub;
                    if (const auto discount = amountOf(read.text(i, 4)))
                        taxable -= *discount;
                }
                // With a readable tax but an unreadable total, the total counts as zero while the
                // taxable sales and the tax are still added.
                const Money total = amountOf(read.text(i, 5)).value_or(Money{});
                row.add[0] = sign > 0 ? total : -total;
                row.add[1] = sign > 0 ? taxable : -taxable;
                row.add[2] = sign > 0 ? *tax : -*tax;
            }
            rows.push_back(std::move(row));
        }
    }
    ReportShape shape;
    shape.headings = {QStringLiteral("                              Sales          Taxable              Tax"),
                      QStringLiteral("Date                          Total            Sales           Amount")};
    shape.totalsLabel = QStringLiteral("All Dates");
    // The tax alone decides. A date with untaxed sales only, or one where 5.00 of tax is cancelled
    // by 5.00 on a credit memo, gets no line.
    shape.showLine = [](const Sums& s) { return s[2] > Money{}; };
    shape.amounts = [](const Sums& s) { return QVector<Money>{s[0], s[1], s[2]}; };
    return composeReport(request, periodTexts, shape, std::move(rows));
}

// The list is built on the first call and lives until the program ends, so references to it and
// entries found in it stay valid. The names are also the search keys of findReport. Aged
// Receivables alone has font size 8; its lines run to 79 characters.
const QVector<ReportEntry>& salesReportList()
{
    static const QVector<ReportEntry> list = {
        {QStringLiteral("Aged Receivables"), agedReceivablesReport, 8},
        {QStringLiteral("Customer Activity"), customerActivityReport, 10},
        {QStringLiteral("Sales by Item Category"), salesByItemCategoryReport, 10},
        {QStringLiteral("Sales by Item"), salesByItemReport, 10},
        {QStringLiteral("Sales by Salesperson"), salesBySalespersonReport, 10},
        {QStringLiteral("Sales by Customer"), salesByCustomerReport, 10},
        {QStringLiteral("Sales by Month"), salesByMonthReport, 10},
        {QStringLiteral("Sales by Date"), salesByDateReport, 10},
        {QStringLiteral("Sales Taxes"), salesTaxesReport, 10},
    };
    return list;
}

// The result points into the list passed in, so that list must outlive it and stay unchanged; a
// temporary list would leave the pointer dangling. The comparison is case-sensitive.
const ReportEntry* findReport(const QVector<ReportEntry>& list, const QString& text)
{
    for (const ReportEntry& entry : list)
        if (entry.name == text)
            return &entry;
    return nullptr;
}

} // namespace qm::reports
