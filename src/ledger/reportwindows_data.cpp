/*
 * Runs two queries on the given connection and copies the columns, by name, into plain text rows
 * for the reports. Neither query has an ORDER BY, so a caller that needs an order must sort, as
 * the cash flow statement does. Dates and amounts stay text here; the owner's equity statement
 * compares and parses them.
 */
#include "ledger/reportwindows_data.h"

#include "platform/data.h"

namespace qm::ledger {

QVector<ReportChartRow> readReportChart(data::Connection& connection)
{
    // NOT (x = ?) also leaves out rows whose number is NULL.
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT AccountNumber, AccountType, AccountCategory, AccountDescription "
                       "FROM ChartofAccounts WHERE NOT (AccountNumber = ?)"),
        {QStringLiteral("")});
    QVector<ReportChartRow> rows;
    rows.reserve(r.rows.size());
    for (int i = 0; i < r.rows.size(); ++i) {
        rows.push_back({r.text(i, QStringLiteral("AccountNumber")), r.text(i, QStringLiteral("AccountType")),
                        r.text(i, QStringLiteral("AccountCategory")),
                        r.text(i, QStringLiteral("AccountDescription"))});
    }
    return rows;
}

QVector<ReportDrawRow> readOwnerDraws(data::Connection& connection)
{
    // The pattern tests a text prefix, so a description starting "3125" matches as well as "312 ".
    // No period is applied here: ownersEquityReport filters on DateSort.
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT DateSort, Description, Amount FROM GeneralJournal WHERE (Description LIKE ?)"),
        {QStringLiteral("312%")});
    QVector<ReportDrawRow> rows;
    rows.reserve(r.rows.size());
    for (int i = 0; i < r.rows.size(); ++i) {
        rows.push_back({r.text(i, QStringLiteral("DateSort")), r.text(i, QStringLiteral("Description")),
                        r.text(i, QStringLiteral("Amount"))});
    }
    return rows;
}

} // namespace qm::ledger
