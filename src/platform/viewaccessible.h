#pragma once
// What assistive programs are told of the lists, grids, calendars and tab
// strips: one object holds the focus at a time. Only the list or tab strip
// that has the keyboard focus says that its current row, cell or tab is
// focused (and then not itself as well); a list left behind, a closed
// drop-down list, a hidden calendar or a page tab of another window says
// nothing of the kind, as does a window frame or a part that only passes the
// focus on to the control it belongs to. A drop-down list is named by its
// combo box.

namespace qm::ui {

// Installs the interfaces; the application object does it once.
void installViewAccessible();

} // namespace qm::ui
