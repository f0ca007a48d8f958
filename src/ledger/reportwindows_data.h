#pragma once
// The table reads of the report windows: the chart of accounts (general
// ledger selector, cash flows) and the owner's draws (owner's equity).
// Everything else the reports take from the journal file.
#include "ledger/report_layout.h"

#include <QVector>

namespace qm::data {
class Connection;
}

namespace qm::ledger {

// Every chart row with an account number, in the table's order (the
// reports sort it themselves). Throws data::DataError.
QVector<ReportChartRow> readReportChart(data::Connection& connection);

// The general journal rows whose account text begins with "312". Throws
// data::DataError.
QVector<ReportDrawRow> readOwnerDraws(data::Connection& connection);

} // namespace qm::ledger
