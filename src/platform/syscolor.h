#pragma once
#include <QColor>

class QWidget;

namespace qm::ui {

// The system colours the windows paint fields with.
enum class SysColor {
    Window,          // editable fields
    ButtonFace,      // locked fields
    ThreeDLight,     // locked fields and grids in most windows
    ThreeDHighlight, // computed totals
    Menu,
};
QColor sysColor(SysColor color);
// A box with the locked look keeps it: the colour asked for meanwhile is
// not shown (its unlocking paints it the window colour).
void setBackColor(QWidget* widget, SysColor color);

// A box locked against typing looks it, whichever window locked it and for
// whatever reason: one locked shade for every kind of box, never one that
// passes for an editable box, and assistive programs are told it turned
// read-only (each box's accessible state reads hasLockedLook); a key typed
// into it brings a notice that says why (lockednotice.h). Unlocked, it is
// painted the window colour again. The box's own setLocked calls this.
inline constexpr char kLockedLook[] = "qmLockedLook";
void setLockedLook(QWidget* box, bool locked);
bool hasLockedLook(const QWidget* box);
QColor lockedBackColor();

} // namespace qm::ui
