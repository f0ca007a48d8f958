#pragma once

namespace qm::masters {

// The card-file windows under the names the main window's menus ask for.
void registerMasterWindows();

} // namespace qm::masters
