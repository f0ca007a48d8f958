#include "platform/syscolor.h"

#include "platform/lockednotice.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QWidget>

namespace qm::ui {

namespace {

// Lightness steps (of 255) below which two backgrounds read as one.
constexpr int kVisibleStep = 24;

bool passesFor(const QColor& a, const QColor& b)
{
    return std::abs(a.lightness() - b.lightness()) < kVisibleStep;
}

// Base taken towards the text colour: darker on a light palette, lighter on
// a dark one, always a step away from the editable background.
QColor towardsText(const QPalette& p, qreal share)
{
    const QColor base = p.color(QPalette::Base);
    const QColor text = p.color(QPalette::Text);
    const auto mix = [share](int from, int to) { return qRound(from + (to - from) * share); };
    return QColor(mix(base.red(), text.red()), mix(base.green(), text.green()), mix(base.blue(), text.blue()));
}

void paintBase(QWidget* widget, const QColor& color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, color);
    // A drop-down list without a text part shows its button face, not Base.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->isEditable())
        p.setColor(QPalette::Button,
                   hasLockedLook(widget) ? color : QApplication::palette().color(QPalette::Button));
    widget->setPalette(p);
}

} // namespace

QColor sysColor(SysColor color)
{
    const QPalette p = QApplication::palette();
    switch (color) {
    case SysColor::Window:
        return p.color(QPalette::Base);
    case SysColor::ButtonFace:
        return p.color(QPalette::Button);
    case SysColor::ThreeDLight: {
        // Some palettes make their light 3-D colour all but the window's.
        const QColor light = p.color(QPalette::Midlight);
        return passesFor(light, p.color(QPalette::Base)) ? towardsText(p, 0.14) : light;
    }
    case SysColor::ThreeDHighlight:
        return p.color(QPalette::Light);
    case SysColor::Menu:
        return p.color(QPalette::Window);
    }
    return p.color(QPalette::Base);
}

void setBackColor(QWidget* widget, SysColor color)
{
    paintBase(widget, hasLockedLook(widget) ? lockedBackColor() : sysColor(color));
}

QColor lockedBackColor()
{
    return sysColor(SysColor::ThreeDLight);
}

bool hasLockedLook(const QWidget* box)
{
    return box && box->property(kLockedLook).toBool();
}

void setLockedLook(QWidget* box, bool locked)
{
    const bool was = hasLockedLook(box);
    box->setProperty(kLockedLook, locked);
    if (locked)
        LockedNotice::watchTyping();
    else
        LockedNotice::unlocked(box);
    paintBase(box, locked ? lockedBackColor() : sysColor(SysColor::Window));
    if (was != locked && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.readOnly = true;
        changed.editable = true;
        QAccessibleStateChangeEvent event(box, changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace qm::ui
