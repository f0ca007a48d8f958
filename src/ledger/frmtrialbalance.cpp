/*
 * Builds the trial balance as of a single date from the journal summary, once the base form has
 * the journal ready.
 */
#include "ledger/frmtrialbalance.h"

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

frmTrialBalance::frmTrialBalance()
    : JournalReportForm({QStringLiteral("Trial Balance"), Dates::AsOf, {}, AtLoad::Compute, {}, true})
{
    setObjectName(QStringLiteral("frmTrialBalance"));
}

void frmTrialBalance::CalculateTrialBalance()
{
    ui::WaitCursor wait;
    const auto journal = loadJournalSummary();
    if (!journal)
        return;
    // The form is set up with one date instead of a period, so fromDate alone carries the as-of
    // date.
    showReport(trialBalanceReport(*journal, companyCaption(), fromDate()));
}

} // namespace qm::ledger
