#pragma once
// Registers the backup, restore and import windows, and the daily backup
// run the main window's timer starts, with the shell's opener registry.
namespace qm::backup {

// "frmDBArchive", "frmDBRestore", "frmDBImportQB" (one instance each) and
// the operation "AutomaticBackup".
void registerBackupWindows();

} // namespace qm::backup
