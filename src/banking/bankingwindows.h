#pragma once
// Registers the banking windows with the shell's openers.
namespace qm::banking {

// "frmBankRegister" (and the editors by their names, for completeness).
void registerBankingWindows();

} // namespace qm::banking
