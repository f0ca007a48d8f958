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
void setBackColor(QWidget* widget, SysColor color);

} // namespace qm::ui
