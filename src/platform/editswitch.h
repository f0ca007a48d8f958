#pragma once
// The main window's Edit menu follows the focus: it is on while a control the
// Edit commands work on has it (a text box, an editable combo box, a grid the
// user types into). A control, page or window marked here keeps the menu off
// while the focus is on it or anything inside it.
#include <QVariant>
#include <QWidget>

namespace qm::ui {

inline constexpr char kKeepsEditMenuOff[] = "qmKeepsEditMenuOff";

inline void keepEditMenuOff(QWidget* widget)
{
    widget->setProperty(kKeepsEditMenuOff, true);
}

inline bool keepsEditMenuOff(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->property(kKeepsEditMenuOff).toBool())
            return true;
    return false;
}

} // namespace qm::ui
