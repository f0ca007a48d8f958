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

#include <QPointer>
#include <QWidget>

namespace qm::ui {

// Installs the filter; the application object does it once.
void installFocusTold();

// While one lives, no focus within `within` (a window and its controls,
// not the boxes it puts up) is told: what a command hands the focus to on
// its way (each window of Close All as the one in front closes, a month's
// day as it opens) is not said. The command tells what holds the focus at
// its end itself (tellFocus).
class FocusHushed {
public:
    explicit FocusHushed(const QWidget* within);
    ~FocusHushed();
    FocusHushed(const FocusHushed&) = delete;
    FocusHushed& operator=(const FocusHushed&) = delete;

private:
    QPointer<const QWidget> within_;
};

// Tells assistive programs that `control` (its part `child`, when not -1)
// holds the focus, if it does; hushed or not.
void tellFocus(QWidget* control, int child = -1);

} // namespace qm::ui
