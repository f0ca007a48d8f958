#include "platform/focustold.h"

#include <QAccessible>
#include <QApplication>
#include <QList>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace qm::ui {

namespace {

bool holdsFocus(const QWidget* w)
{
    if (!w->isVisible())
        return false;
    // Menus keep the keys without taking the focus.
    if (qobject_cast<const QMenu*>(w) || qobject_cast<const QMenuBar*>(w))
        return true;
    if (QWidget* popup = QApplication::activePopupWidget(); popup && (popup == w || popup->isAncestorOf(w)))
        return true;
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == w || w->isAncestorOf(focus));
}

// The windows whose focus is not told now (FocusHushed).
QList<QPointer<const QWidget>> g_hushed;

bool hushed(const QWidget* w)
{
    return std::any_of(g_hushed.cbegin(), g_hushed.cend(),
                       [w](const QPointer<const QWidget>& within) { return within && (within == w || within->isAncestorOf(w)); });
}

// On to the platform (or to a handler installed before this one).
QAccessible::UpdateHandler g_next = nullptr;

void passOn(QAccessibleEvent* event)
{
    if (g_next) {
        g_next(event);
        return;
    }
    // The platform takes the events while no handler is installed. A
    // table's own update for a change of its rows runs again on the way:
    // the program's views drop their parts on any change (viewaccessible.h),
    // which the second time finds done.
    const QAccessible::UpdateHandler installed = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(installed);
}

// Checked as the event is sent, never later: a control alive and holding
// the focus now is told now, in the order Qt gives.
void told(QAccessibleEvent* event)
{
    auto* control = event->type() == QAccessible::Focus ? qobject_cast<QWidget*>(event->object()) : nullptr;
    if (!control) {
        passOn(event);
        return;
    }
    if (!hushed(control) && holdsFocus(control))
        passOn(event);
}

} // namespace

void installFocusTold()
{
    static const bool installed = [] {
        g_next = QAccessible::installUpdateHandler(told);
        return true;
    }();
    Q_UNUSED(installed);
}

FocusHushed::FocusHushed(const QWidget* within)
    : within_(within)
{
    g_hushed.append(within_);
}

FocusHushed::~FocusHushed()
{
    // The last one made goes first; a window destroyed meanwhile leaves a
    // null entry, taken with it.
    g_hushed.removeAt(g_hushed.lastIndexOf(within_));
}

void tellFocus(QWidget* control, int child)
{
    if (!control || !QAccessible::isActive() || !holdsFocus(control))
        return;
    QAccessibleEvent focus(control, QAccessible::Focus);
    focus.setChild(child);
    passOn(&focus);
}

} // namespace qm::ui
