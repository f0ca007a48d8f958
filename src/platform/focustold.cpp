#include "platform/focustold.h"

#include <QAccessible>
#include <QApplication>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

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

// The focus events of a turn of the event loop, told once it is over to
// the controls that still hold the focus: a window closed or destroyed
// meanwhile (Close All hands the focus to each window in turn as the one
// in front closes) is told nothing.
struct Pending {
    QPointer<QWidget> control;
    int child;
};
QList<Pending> g_pending;

void tellPending()
{
    const QList<Pending> pending = std::exchange(g_pending, {});
    for (const Pending& p : pending) {
        if (!p.control || !holdsFocus(p.control))
            continue;
        QAccessibleEvent focus(p.control, QAccessible::Focus);
        focus.setChild(p.child);
        passOn(&focus);
    }
}

void told(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::Focus) {
        passOn(event);
        return;
    }
    auto* control = qobject_cast<QWidget*>(event->object());
    if (!control) {
        passOn(event);
        return;
    }
    if (!holdsFocus(control))
        return;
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
