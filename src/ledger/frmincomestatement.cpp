/*
 * Builds the income statement from the journal summary once the journal is ready, and hands the
 * text to the base form.
 */
#include "ledger/frmincomestatement.h"

#include <QFont>

#include "forms/periods.h"
#include "ledger/report_journal.h"
#include "ledger/report_layout.h"
#include "ledger/report_ledger.h"
#include "ledger/reportwindows_data.h"
#include "ledger/statements.h"
#include "platform/data.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

namespace qm::ledger {

frmIncomeStatement::frmIncomeStatement()
    : JournalReportForm({QStringLiteral("Income Statement"), Dates::Period, forms::incomeStatementPresets(), AtLoad::Compute,
                  {}, true})
{
    setObjectName(QStringLiteral("frmIncomeStatement"));
    setFirstFocus(ComboTime);
}

void frmIncomeStatement::CalculateIncomeStatement()
{
    ui::WaitCursor wait;
    JournalSummary journal;
    // An incomplete period skips the load and reports on an empty summary; a failed load ends here
    // and leaves the report shown before in place.
    if (periodComplete()) {
        auto loaded = loadJournalSummary();
        if (!loaded)
            return;
        journal = std::move(*loaded);
    }
    showReport(incomeStatementReport(journal, companyCaption(), fromDate(), toDate()));
}

} // namespace qm::ledger
