#pragma once
// Which focus events assistive programs are told of: only of the control
// that holds the keyboard focus as the event is sent (or a part of it, a
// menu, or a part of the drop-down or calendar in front). Qt tells of
// others too: a control losing the focus as its window closes or as it is
// destroyed (its path gone by the time the screen reader asks about it), a
// table's current cell set while the table is hidden or left (a calendar's
// day as its window is made and as its date is set before it opens). A
// screen reader says each as the focus, so the user hears a closed window's
// control, or a day before the calendar it belongs to.

namespace qm::ui {

// Installs the filter; the application object does it once.
void installFocusTold();

} // namespace qm::ui
