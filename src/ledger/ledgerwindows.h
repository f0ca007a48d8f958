#pragma once
// Registers the ledger windows with the shell's opener registry under the
// names the main window's menus (and the defaults window) open them by.
namespace qm::ledger {

// frmLoadGJtxt, frmGeneralJournal and frmChartofAccounts (one instance);
// the seven report windows (a new one for every use).
void registerLedgerWindows();

} // namespace qm::ledger
