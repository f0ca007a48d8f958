#include "platform/application.h"

#include <exception>

#include "platform/dataerror.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/lockwait.h"
#include "platform/lockwaitnotice.h"
#include "platform/savefailure.h"
#include "platform/textbox.h"
#include "platform/viewaccessible.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWindow>

namespace qm::ui {

namespace {

// The window a close request is for: a window of its own (asked by the
// window system or from code), a frame in the main window or the window in
// it; nullptr for what is no window to the user (a list dropped down).
QWidget* closingWindow(QObject* receiver)
{
    if (receiver->isWindowType()) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == receiver)
                return closingWindow(top);
        return nullptr;
    }
    auto* w = qobject_cast<QWidget*>(receiver);
    if (!w)
        return nullptr;
    if (qobject_cast<QMdiSubWindow*>(w) || qobject_cast<Form*>(w))
        return w;
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && type != Qt::Popup && type != Qt::ToolTip ? w : nullptr;
}

// A window asked to close during a wait closes once it is over, in turn with
// the commands given meanwhile, and once however often it was asked.
void closeAfterWait(QObject* receiver)
{
    static QList<QPointer<QWidget>> asked;
    asked.removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
    QWidget* window = closingWindow(receiver);
    if (!window || asked.contains(window))
        return;
    asked.append(window);
    data::LockWait::afterWait(window, [window] {
        asked.removeAll(window);
        window->close();
    });
}

bool isClosedWindowsWork(QObject* receiver, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Timer:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Shortcut:
        return receiver->isWidgetType() && withinClosedWindow(receiver);
    default:
        return false;
    }
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    data::LockWait::setObserver(&LockWaitNotice::waiting);
    data::LockWait::setDroppedObserver(&LockWaitNotice::inputDropped);
    data::LockWait::setBusy(&Dialogs::isShowing);
    data::LockWait::setGone(&withinClosedWindow);
    installViewAccessible();
    installTextBoxAccessible();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // No window goes while a statement of its waits for a lock.
    if (event->type() == QEvent::Close && data::LockWait::active()) {
        event->ignore();
        closeAfterWait(receiver);
        return true;
    }
    // A closed window is gone for the user even before it is deleted: a
    // click it had started (an assistive program's press ends on a timer)
    // or a key given to it runs nothing.
    if (isClosedWindowsWork(receiver, event))
        return true;
    // Nothing starts during a wait: timers wait for its end, keys and
    // clicks given meanwhile are dropped.
    if (data::LockWait::gate(receiver, event) != data::LockWait::Gate::Deliver)
        return true;
    const data::LockWait::Delivery delivery(event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const data::DataError& error) {
        reportHandlerError(error);
    } catch (const std::exception& error) {
        reportHandlerError(QString::fromLocal8Bit(error.what()));
    }
    return true;
}

void Application::reportHandlerError(const data::DataError& error)
{
    showSaveFailure(error);
}

void Application::reportHandlerError(const QString& what)
{
    msgBox(what, vbOKOnly + vbCritical);
}

} // namespace qm::ui
