/*
 * Ties window types to name strings in the opener registry, and adds one named operation and one
 * print callback. Callers then reach the ledger by name and need not include its window headers.
 * It has to run before the first lookup by name: the report gate, for one, rebuilds the journal
 * without the builder window when RefreshJournal is not found.
 */
#include "ledger/ledgerwindows.h"

#include "app/openers.h"
#include "ledger/frmchartofaccounts.h"
#include "ledger/frmloadgjtxt.h"
#include "ledger/frmgeneraljournal.h"
#include "ledger/reportwindows.h"
#include "print/modprintlists.h"

namespace qm::ledger {

void registerLedgerWindows()
{
    app::registerSingle<frmLoadGJtxt>(QStringLiteral("frmLoadGJtxt"));
    // The reports bring the journal up to date through the same window.
    app::registerOperation(QStringLiteral("RefreshJournal"), [] { frmLoadGJtxt::RefreshJournal(); });
    app::registerSingle<frmGeneralJournal>(QStringLiteral("frmGeneralJournal"));
    app::registerSingle<frmChartofAccounts>(QStringLiteral("frmChartofAccounts"));
    // The chart window's Print is the master-list printout.
    frmChartofAccounts::setPrintChartofAccounts([] { print::PrintChartofAccounts(); });

    // A name here must match the text its callers pass, letter for letter.
    app::registerNew<frmGeneralJournalReport>(QStringLiteral("frmGeneralJournalReport"));
    app::registerNew<frmGeneralLedger>(QStringLiteral("frmGeneralLedger"));
    app::registerNew<frmTrialBalance>(QStringLiteral("frmTrialBalance"));
    app::registerNew<frmIncomeStatement>(QStringLiteral("frmIncomeStatement"));
    app::registerNew<frmStatementOwnersEquity>(QStringLiteral("frmStatementOwnersEquity"));
    app::registerNew<frmBalanceSheet>(QStringLiteral("frmBalanceSheet"));
    app::registerNew<frmStatementofCashFlows>(QStringLiteral("frmStatementofCashFlows"));
}

} // namespace qm::ledger
