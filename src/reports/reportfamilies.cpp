/*
 * Turns document and item tables into the report families shared by sales and purchases. A family
 * reads its sources through SourceRows, makes one ReportRow per record with a sort key, a group
 * key and the amounts it adds, and hands the rows to composeReport with a shape that says which
 * lines to show and how. Rows need no order of their own here, since composeReport sorts them. An
 * empty group key drops a row from lines and totals alike, so each family decides what a blank
 * name, date or category means. Amounts that are not numeric add nothing.
 */
#include "reports/reportfamilies.h"

#include "platform/usformat.h"

#include <QHash>

namespace qm::reports {

namespace {

// Copies the texts only. The caller still has to set showLine and amounts, because composeReport
// calls them and an empty std::function throws. The totals rule keeps its default length even when
// headRule differs.
ReportShape shapeOf(const ReportTexts& texts)
{
    ReportShape shape;
    shape.headRule = texts.headRule;
    shape.headings = texts.headings;
    shape.totalsLabel = texts.totalsLabel;
    shape.closing = texts.closing;
    return shape;
}

// Sales and credits (purchases and returns) with their net.
ReportShape twoSumShape(const ReportTexts& texts)
{
    ReportShape shape = shapeOf(texts);
    shape.showLine = firstOrSecondPositive;
    shape.amounts = netColumns;
    return shape;
}

// A positive sign adds the amount, any other value subtracts it. Text that is not numeric leaves
// the sum as it was, so the row still takes part with its other amounts.
void addTo(ReportRow& row, int column, const QString& amount, int sign = 1)
{
    if (const auto m = amountOf(amount))
        row.add[column] += sign > 0 ? *m : -*m;
}

// Reads the sources of a two-sum report; `keyOf` gives a row's sort and
// group key from the cells of `keyColumns`, which come first.
template <class KeyOf>
QVector<ReportRow> readDocuments(data::Connection& connection, const ReportRequest& request,
                                 const QVector<DocumentSource>& sources, const QStringList& keyColumns,
                                 KeyOf keyOf)
{
    QVector<ReportRow> rows;
    for (const DocumentSource& source : sources) {
        QStringList columns = keyColumns;
        columns << QStringLiteral("TotalAmnt");
        // The amount follows the key columns, and the receipt type, when asked for, follows the
        // amount. With DateSort and a name column as keys, the amount is cell 2 and the receipt
        // type cell 3.
        const int amountColumn = int(columns.size()) - 1;
        if (source.cashSalesOnly)
            columns << QStringLiteral("ReceiptType");
        const SourceRows read = SourceRows::documents(connection, source.table, columns, request);
        for (int i = 0; i < read.size(); ++i) {
            // The receipt type is compared exactly, without trimming or ignoring case; a receipt
            // of another type must not count as a sale in these sums.
            if (source.cashSalesOnly && read.text(i, amountColumn + 1) != kCashSalesReceipt)
                continue;
            ReportRow row = keyOf(read, i);
            addTo(row, source.column, read.text(i, amountColumn));
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

} // namespace

// DateCreated decides whether there is a date at all; DateSort can only correct its century. If
// DateCreated is read as 5 March 2006 and DateSort is "19060305", month, day and the last two
// digits of the year agree, so the result is 5 March 1906. With "19060306" the days differ and
// 2006 stands.
std::optional<QDate> documentDate(const QString& dateCreated, const QString& dateSort)
{
    const std::optional<QDate> shown = us::parseDate(dateCreated);
    if (!shown)
        return std::nullopt;
    const QString sort = dateSort.trimmed();
    if (sort.size() == 8) {
        const QDate full(sort.left(4).toInt(), sort.mid(4, 2).toInt(), sort.mid(6, 2).toInt());
        if (full.isValid() && full.month() == shown->month() && full.day() == shown->day()
            && full.year() % 100 == shown->year() % 100)
            return full;
    }
    return shown;
}

// Each invoice puts its amount due into sum 0 and into one of sums 1 to 4 by age. An invoice with
// nothing due, or without a readable date, still becomes a row but adds zero, and a name with only
// such rows gets no line.
QString agedReport(data::Connection& connection, const ReportRequest& request, PeriodTexts& periodTexts,
                   const AgedLayout& layout)
{
    const SourceRows read = SourceRows::documents(
        connection, layout.table,
        {QStringLiteral("DateSort"), QStringLiteral("DateCreated"), QStringLiteral("Invoice"), layout.nameColumn,
         QStringLiteral("TotalDue")},
        request);
    QVector<ReportRow> rows;
    rows.reserve(read.size());
    for (int i = 0; i < read.size(); ++i) {
        ReportRow row;
        row.groupKey = read.text(i, 3).trimmed();
        row.sortKey = row.groupKey;
        const auto due = amountOf(read.text(i, 4));
        const auto date = documentDate(read.text(i, 1), read.text(i, 0));
        if (due && date && *due > Money{}) {
            row.add[0] = *due;
            const qint64 age = date->daysTo(request.today);
            // An invoice dated after today has a negative age: it counts in the total due but in
            // no age column, so the four columns can add up to less than the total. The limits
            // belong to the younger column: 30 days goes to column 1, 31 to column 2, 90 to column
            // 3 and 91 to column 4.
            if (age >= 0)
                row.add[age <= 30 ? 1 : age <= 60 ? 2 : age <= 90 ? 3 : 4] = *due;
        }
        rows.push_back(std::move(row));
    }
    ReportShape shape = shapeOf(layout.texts);
    // shapeOf leaves the totals rule at its default, which would be too short for a layout with a
    // wider heading rule.
    shape.totalsRule = layout.texts.headRule;
    shape.nameWidth = layout.nameWidth;
    // A line stops at the shorter of the amounts and the widths, so with the default three widths
    // the last two age columns would not be printed.
    shape.amountWidths = {13, 13, 13, 13, 13};
    shape.showLine = [](const Sums& s) { return s[0] > Money{}; };
    shape.amounts = [](const Sums& s) { return QVector<Money>(s.begin(), s.end()); };
    return composeReport(request, periodTexts, shape, std::move(rows));
}

QString perNameReport(data::Connection& connection, const ReportRequest& request, PeriodTexts& periodTexts,
                      const QString& nameColumn, const QString& unknownName,
                      const QVector<DocumentSource>& sources, const ReportTexts& texts)
{
    const QVector<ReportRow> rows = readDocuments(
        connection, request, sources, {QStringLiteral("DateSort"), nameColumn},
        [&unknownName](const SourceRows& read, int i) {
            ReportRow row;
            row.groupKey = read.text(i, 1).trimmed();
            // Without a name to stand in, composeReport would skip the row and the report's totals
            // would fall short.
            if (row.groupKey.isEmpty())
                row.groupKey = unknownName;
            row.sortKey = row.groupKey;
            return row;
        });
    return composeReport(request, periodTexts, twoSumShape(texts), rows);
}

QString perMonthReport(data::Connection& connection, const ReportRequest& request, PeriodTexts& periodTexts,
                       const QVector<DocumentSource>& sources, const ReportTexts& texts)
{
    const QVector<ReportRow> rows = readDocuments(connection, request, sources, {QStringLiteral("DateSort")},
                                                  [](const SourceRows& read, int i) {
                                                      ReportRow row;
                                                      // The first six characters give year and month:
                                                      // "20060315" becomes "200603". Year first makes
                                                      // plain text order the same as calendar order, so
                                                      // the key can serve for sorting as well.
                                                      row.groupKey = read.text(i, 0).trimmed().left(6).trimmed();
                                                      row.sortKey = row.groupKey;
                                                      return row;
                                                  });
    ReportShape shape = twoSumShape(texts);
    // Only the printed name changes; grouping and sorting still work on the "200603" form.
    shape.label = monthLabel;
    return composeReport(request, periodTexts, shape, rows);
}

QString perDateReport(data::Connection& connection, const ReportRequest& request, PeriodTexts& periodTexts,
                      const QVector<DocumentSource>& sources, const ReportTexts& texts)
{
    const QVector<ReportRow> rows = readDocuments(
        connection, request, sources, {QStringLiteral("DateSort"), QStringLiteral("DateCreated")},
        [](const SourceRows& read, int i) {
            ReportRow row;
            // Two keys are needed because display dates do not sort by time as text. composeReport
            // starts a new line whenever the group key changes, so the rows of one display date
            // must share a DateSort to end up on one line.
            row.sortKey = read.text(i, 0).trimmed();
            row.groupKey = read.text(i, 1).trimmed();
            return row;
        });
    return composeReport(request, periodTexts, twoSumShape(texts), rows);
}

QString perItemReport(data::Connection& connection, const ReportRequest& request, PeriodTexts& periodTexts,
                      const QVector<ItemSource>& sources, const ReportTexts& texts)
{
    QVector<ReportRow> rows;
    for (const ItemSource& source : sources) {
        const SourceRows read = SourceRows::itemRows(connection, source.table, request, source.cashSalesOnly);
        for (int i = 0; i < read.size(); ++i) {
            ReportRow row;
            // The cells of itemRows are read by position: 1 is the item name, 2 the quantity, 3
            // the amount.
            row.groupKey = read.text(i, 1).trimmed();
            row.sortKey = row.groupKey;
            addTo(row, 0, read.text(i, 2), source.sign);
            addTo(row, 1, read.text(i, 3), source.sign);
            rows.push_back(std::move(row));
        }
    }
    ReportShape shape = shapeOf(texts);
    shape.nameWidth = 36;
    shape.amountWidths = {16, 17};
    // An item with more returned than bought can end with both sums at or below zero. It then gets
    // no line, yet its negative sums still lower the totals.
    shape.showLine = firstOrSecondPositive;
    shape.amounts = [](const Sums& s) { return QVector<Money>{s[0], s[1]}; };
    return composeReport(request, periodTexts, shape, std::move(rows));
}

QString perCategoryReport(data::Connection& connection, const ReportRequest& request, PeriodTexts& periodTexts,
                          const QString& itemsTable, const QVector<ItemSource>& sources,
                          const ReportTexts& texts)
{
    // Item name -> category of its first row in table order.
    QHash<QString, QString> categories;
    // Table order together with the contains check below makes the first row of a name win;
    // inserting without the check would let the last one win. Names are trimmed here and at the
    // lookup, and must otherwise match exactly, letter case included.
    const data::QueryResult items = connection.query(
        QStringLiteral("SELECT ItemName, Category FROM ") + data::quoteIdentifier(itemsTable)
            + QStringLiteral(" WHERE NOT (strNumber = ?) ORDER BY rowid"),
        {QString()});
    for (const auto& item : items.rows) {
        const QString name = item[0].toString().trimmed();
        if (!categories.contains(name))
            categories.insert(name, item[1].toString().trimmed());
    }

    QVector<ReportRow> rows;
    for (const ItemSource& source : sources) {
        const SourceRows read = SourceRows::itemRows(connection, source.table, request, source.cashSalesOnly);
        for (int i = 0; i < read.size(); ++i) {
            ReportRow row;
            const auto found = categories.constFind(read.text(i, 1).trimmed());
            // An item name not found in the table goes under the unknown category. A name found
            // with a blank category keeps an empty key, and composeReport leaves such rows out.
            row.groupKey = found == categories.constEnd() ? kUnknownCategory : *found;
            row.sortKey = row.groupKey;
            // The source's column is used here and not its sign, so returns stay visible in their
            // own column and are subtracted only in the net.
            addTo(row, source.column, read.text(i, 3));
            rows.push_back(std::move(row));
        }
    }
    return composeReport(request, periodTexts, twoSumShape(texts), std::move(rows));
}

} // namespace qm::reports
