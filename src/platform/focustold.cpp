#include "platform/focustold.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>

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

// A day told focused is the one current now.
bool isFocusChild(QWidget* control, int child)
{
    // A calendar's days: its view is made with a day current, unseen.
    if (child < 0 || !qobject_cast<QCalendarWidget*>(control->parentWidget()))
        return true;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    QAccessibleInterface* current = face ? face->focusChild() : nullptr;
    return !current || current == face || face->indexOfChild(current) == child;
}

void told(QAccessibleEvent* event);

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

// The focus events of a turn of the event loop, told once it is over, each
// once (the last time it came), to the controls that hold the focus then:
// what was made current on the way (a calendar's day set before its month
// opens, a window Close All gives the focus to as the one in front closes)
// is told nothing, and what a turn makes current after it takes the focus
// is told all the same.
struct Pending {
    QPointer<QWidget> control;
    int child;
};
QList<Pending> g_pending;

void tellPending()
{
    const QList<Pending> pending = std::exchange(g_pending, {});
    for (qsizetype i = 0; i < pending.size(); ++i) {
        const Pending& p = pending.at(i);
        const bool again = std::any_of(pending.begin() + i + 1, pending.end(), [&](const Pending& later) {
            return later.control == p.control && later.child == p.child;
        });
        if (again || !p.control || !holdsFocus(p.control) || !isFocusChild(p.control, p.child))
            continue;
        QAccessibleEvent focus(p.control, QAccessible::Focus);
        focus.setChild(p.child);
        passOn(&focus);
    }
}

void told(QAccessibleEvent* event)
{
    auto* control = event->type() == QAccessible::Focus ? qobject_cast<QWidget*>(event->object()) : nullptr;
    if (!control) {
        passOn(event);
        return;
    }
    // Only a calendar's days wait for the turn's end: its view makes days
    // current unseen as the month is built and set. Any other control is
    // told at once, if it still holds the focus.
    if (!qobject_cast<QCalendarWidget*>(control->parentWidget())) {
        if (holdsFocus(control))
            passOn(event);
        return;
    }
    if (g_pending.isEmpty())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &tellPending, Qt::QueuedConnection);
    g_pending.append({control, event->child()});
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

} // namespace qm::ui
