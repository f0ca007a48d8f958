/*
 * Builds the balance sheet from the journal summary, the company caption and the form's from date,
 * and hands the finished report to the base form to show.
 */
#include "ledger/frmbalancesheet.h"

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

frmBalanceSheet::frmBalanceSheet()
    : JournalReportForm({QStringLiteral("Balance Sheet"), Dates::AsOf, {}, AtLoad::Compute, {}, false})
{
    setObjectName(QStringLiteral("frmBalanceSheet"));
}

void frmBalanceSheet::CalculateBalanceSheet()
{
    ui::WaitCursor wait;
    const auto journal = loadJournalSummary();
    // Without a summary the run ends before showReport, so this call replaces nothing on show.
    if (!journal)
        return;
    showReport(balanceSheetReport(*journal, companyCaption(), fromDate()));
}

} // namespace qm::ledger
