#pragma once

namespace qm::print {

// The document window, the calculator and the list printouts, under the
// names the main window's menus and toolbar ask for.
void registerPrintWindows();

} // namespace qm::print
