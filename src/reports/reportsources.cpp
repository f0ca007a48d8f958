/*
 * Builds and runs the SELECT statements behind the reports and works out the dates for listing
 * everything. documents and itemRows each supply a row condition with its bound values; runSource
 * adds the period and runs the statement. The whole result stays in the returned SourceRows, whose
 * cells are then read by row and column number.
 */
#include "reports/reportsources.h"

#include <cmath>

namespace qm::reports {

data::Connection openReportConnection(const QString& connectString)
{
    data::Connection connection = data::Connection::open(connectString);
    // The reports only read; the connection refuses any write.
    connection.query(QStringLiteral("PRAGMA query_only = ON"));
    return connection;
}

namespace {

// The values in params must follow the order of the ? marks in rowCondition, because the period's
// values are appended after them just as its condition is. A rowCondition holding an OR needs its
// own parentheses, since the period is joined on with AND. The column names go into the SQL
// unquoted.
data::QueryResult runSource(data::Connection& connection, const QString& table, const QStringList& columns,
                            const QString& rowCondition, data::Params params, const ReportRequest& request)
{
    QString sql = QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                  + data::quoteIdentifier(table) + QStringLiteral(" WHERE ") + rowCondition;
    const forms::DateCondition period = forms::transactionDateCondition(request.from, request.to);
    if (!period.isEmpty()) {
        sql += QStringLiteral(" AND ") + period.sql;
        params += period.params;
    }
    return connection.query(sql, params);
}

} // namespace

SourceRows SourceRows::documents(data::Connection& connection, const QString& table, const QStringList& columns,
                                 const ReportRequest& request)
{
    SourceRows rows;
    // A row whose strNumber is NULL is left out too: in SQL neither a comparison with NULL nor its
    // negation is true.
    rows.result_ = runSource(connection, table, columns, QStringLiteral("NOT (strNumber = ?)"), {QString()},
                             request);
    return rows;
}

SourceRows SourceRows::itemRows(data::Connection& connection, const QString& table, const ReportRequest& request,
                                bool cashSalesOnly)
{
    QString condition = QStringLiteral("NOT (ItemName = ?) AND NOT (ItemName = ?)");
    data::Params params{QString(), QStringLiteral(" ")};
    if (cashSalesOnly) {
        // Exactly that text, as everywhere else the type decides.
        condition += QStringLiteral(" AND ReceiptNumber IN "
                                    "(SELECT strNumber FROM Receipts WHERE ReceiptType = ? COLLATE BINARY)");
        // Bound third, after the two item names, to match the place of its ? in the condition.
        params << QStringLiteral("Cash Sales Receipt");
    }
    SourceRows rows;
    rows.result_ = runSource(connection, table,
                             {QStringLiteral("DateSort"), QStringLiteral("ItemName"), QStringLiteral("Quantity"),
                              QStringLiteral("Amount")},
                             condition, params, request);
    return rows;
}

// Neither index is checked here: row must be below size() and column must be a place in the
// selected list.
QString SourceRows::text(int row, int column) const
{
    const QVariant& v = result_.rows[row][column];
    return v.isNull() ? QString() : v.toString();
}

forms::PeriodDates listAllSpan(std::optional<double> earliest, const QDate& today)
{
    forms::PeriodDates span{today, today};
    if (!earliest || *earliest < 0 || *earliest != std::floor(*earliest))
        return span;
    const QString digits = QString::number(qint64(*earliest));
    if (digits.size() != 8)
        return span;
    // 20240315 splits into 2024, 03 and 15. Eight digits that form no real date, such as 20240231,
    // leave the span at today.
    const QDate date(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
    if (date.isValid())
        span.from = date;
    return span;
}

forms::PeriodDates listAllSpan(data::Connection& connection, const QStringList& tables, const QDate& today)
{
    return listAllSpan(forms::earliestDateSort(connection, tables), today);
}

} // namespace qm::reports
