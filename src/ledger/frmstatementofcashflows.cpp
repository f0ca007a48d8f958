/*
 * Builds the statement of cash flows from two sources, the journal summary and the chart of
 * accounts, and shows it only when every read it needed has succeeded.
 */
#include "ledger/frmstatementofcashflows.h"

#include <QFont>

#include "forms/periods.h"
#include "ledger/report_journal.h"
#include "ledger/report_layout.h"
#include "ledger/report_ledger.h"
#include "ledger/reportwindowcommon.h"
#include "ledger/reportwindows_data.h"
#include "ledger/statements.h"
#include "platform/data.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "platform/textfile.h"

namespace qm::ledger {

frmStatementofCashFlows::frmStatementofCashFlows()
    : JournalReportForm({QStringLiteral("Statement of Cash Flows"), Dates::Period, forms::standardPresets(), AtLoad::Hint,
                  kDatesHint, false})
{
    setObjectName(QStringLiteral("frmStatementofCashFlows"));
}

void frmStatementofCashFlows::CalculateCashFlow()
{
    ui::WaitCursor wait;
    // Loaded without testing the period first; the dates go to the report as they are.
    const auto journal = loadJournalSummary();
    if (!journal)
        return;
    QVector<ReportChartRow> chart;
    // An empty journal leaves the chart empty too, so the report is still shown without opening
    // the database.
    if (!journal->isEmpty()) {
        try {
            data::Connection connection = openCompany();
            chart = readReportChart(connection);
            connection.close();
        } catch (const data::DataError& e) {
            tellDataFailure(e);
            return;
        }
    }
    showReport(cashFlowReport(*journal, chart, companyCaption(), fromDate(), toDate()));
}

} // namespace qm::ledger
