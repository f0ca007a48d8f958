/*
 * Holds back user input across the application while an object lives: the constructor installs it
 * as a filter on qApp and the destructor removes it. Input for widgets outside the named window is
 * swallowed; other events, such as painting and timers, pass.
 */
#include "platform/inputonly.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace qm::ui {

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

InputOnlyTo::InputOnlyTo(QWidget* window) : window_(window) { qApp->installEventFilter(this); }

InputOnlyTo::~InputOnlyTo() { qApp->removeEventFilter(this); }

bool InputOnlyTo::eventFilter(QObject* watched, QEvent* event)
{
    if (!isUserInput(event->type()))
        return false;
    // Null once the window is destroyed, and input then passes everywhere.
    if (!window_)
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    // A menu's shortcut goes to its action, which would open a window.
    if (!widget)
        return event->type() == QEvent::Shortcut;
    // isAncestorOf() stops at a window boundary, so a dialog parented to window_ is refused too.
    return widget != window_ && !window_->isAncestorOf(widget);
}

} // namespace qm::ui
