#pragma once
// Start of the program's windows: the main window's hooks for the database
// windows below it, then the main window's start-up, which shows the
// database chooser. Subsystems register their windows (openers.h) before.
namespace qm::app {

void startShell();

} // namespace qm::app
