#pragma once
// Reading the source tables of the sales and purchase reports: one bound
// statement per table, the period condition on DateSort in the statement,
// the whole result in memory. Nothing is ever written.
#include "forms/periods.h"
#include "platform/data.h"
#include "reports/reportframe.h"

#include <QStringList>

namespace qm::reports {

// A connection on the main window's connect string that cannot write.
// Throws data::DataError.
data::Connection openReportConnection(const QString& connectString);

// The rows of one source statement; cells by the column's place in the
// list the statement selected. An unset column reads as "".
class SourceRows {
public:
    // Every row with a record number whose DateSort lies in the period.
    static SourceRows documents(data::Connection& connection, const QString& table,
                                const QStringList& columns, const ReportRequest& request);
    // Every item row with an item name (neither "" nor " ") in the period:
    // DateSort, ItemName, Quantity, Amount. `cashSalesOnly` (receipt rows):
    // only the rows of receipts whose ReceiptType is exactly "Cash Sales
    // Receipt", so a payment's row is no sale.
    static SourceRows itemRows(data::Connection& connection, const QString& table,
                               const ReportRequest& request, bool cashSalesOnly = false);

    int size() const { return int(result_.rows.size()); }
    QString text(int row, int column) const;

private:
    data::QueryResult result_;
};

// The earliest document date of the tables for "List All": the smallest
// numeric DateSort, read as YYYYMMDD; today when there is none or it is no
// date. The To date is today.
forms::PeriodDates listAllSpan(std::optional<double> earliestDateSort, const QDate& today);
forms::PeriodDates listAllSpan(data::Connection& connection, const QStringList& tables,
                                const QDate& today);

} // namespace qm::reports
