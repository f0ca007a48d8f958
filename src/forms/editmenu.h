#pragma once
// The main window's Edit menu, switched on while a field has the focus.
namespace qm::masters {

void EnableEditControls();
void DisableEditControls();

} // namespace qm::masters
