/*
 * Builds the statement of owners equity from the journal summary and the owner's draws, which are
 * read separately from the database. Both must load before anything is shown.
 */
#include "ledger/frmstatementownersequity.h"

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

frmStatementOwnersEquity::frmStatementOwnersEquity()
    : JournalReportForm({QStringLiteral("Statement of Owners Equity"), Dates::Period, forms::ownersEquityPresets(),
                  AtLoad::Compute, {}, true})
{
    setObjectName(QStringLiteral("frmStatementOwnersEquity"));
}

void frmStatementOwnersEquity::CalculateOwnersEquity()
{
    ui::WaitCursor wait;
    JournalSummary journal;
    QVector<ReportDrawRow> draws;
    // With an incomplete period neither source is read, and the report is laid out from an empty
    // summary and no draws.
    if (periodComplete()) {
        auto loaded = loadJournalSummary();
        if (!loaded)
            return;
        journal = std::move(*loaded);
        // The draws come from the table itself, as entered since the last
        // rebuild too.
        try {
            data::Connection connection = openCompany();
            draws = readOwnerDraws(connection);
            connection.close();
        } catch (const data::DataError& e) {
            // Leaving here keeps a statement without its draws from being shown as if there were
            // none.
            tellDataFailure(e);
            return;
        }
    }
    showReport(ownersEquityReport(journal, draws, companyCaption(), fromDate(), toDate()));
}

} // namespace qm::ledger
