#include "platform/syscolor.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace qm::ui {

QColor sysColor(SysColor color)
{
    const QPalette p = QApplication::palette();
    switch (color) {
    case SysColor::Window:
        return p.color(QPalette::Base);
    case SysColor::ButtonFace:
        return p.color(QPalette::Button);
    case SysColor::ThreeDLight:
        return p.color(QPalette::Midlight);
    case SysColor::ThreeDHighlight:
        return p.color(QPalette::Light);
    case SysColor::Menu:
        return p.color(QPalette::Window);
    }
    return p.color(QPalette::Base);
}

void setBackColor(QWidget* widget, SysColor color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, sysColor(color));
    widget->setPalette(p);
}

} // namespace qm::ui
