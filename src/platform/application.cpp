#include "platform/application.h"

#include <algorithm>
#include <exception>

#include "platform/dataerror.h"
#include "platform/dialogs.h"
#include "platform/focustold.h"
#include "platform/forms.h"
#include "platform/lockwait.h"
#include "platform/lockwaitnotice.h"
#include "platform/savefailure.h"
#include "platform/textbox.h"
#include "platform/viewaccessible.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWindow>

#include <optional>
#include <utility>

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

// Whether `at` (in the frame's coordinates) is on the close button of its
// title bar, laid out as the frame lays it out.
bool onCloseButton(QMdiSubWindow* frame, QPoint at)
{
    if (frame->isMaximized() || (frame->windowFlags() & Qt::FramelessWindowHint))
        return false;
    QStyleOptionTitleBar opt;
    opt.initFrom(frame);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = frame->windowFlags();
    opt.titleBarState = frame->windowState();
    opt.text = frame->windowTitle();
    const int border = frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
    const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, frame);
    opt.rect = QRect(border, border, frame->width() - 2 * border, height);
    return frame->style()->hitTestComplexControl(QStyle::CC_TitleBar, &opt, at, frame)
           == QStyle::SC_TitleBarCloseButton;
}

// A click on a frame's own close button during a wait is carried out after
// it, as the main window's close is: of all the clicks given then, it is
// the one that says plainly what it is for. True when the event was taken.
bool closeButtonClick(QObject* receiver, QEvent* event)
{
    static QPointer<QMdiSubWindow> pressed; // the frame whose close button was pressed
    static bool pressHeld = false;          // that press was given during a wait
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    auto* frame = qobject_cast<QMdiSubWindow*>(receiver);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!frame || !event->spontaneous() || mouse->button() != Qt::LeftButton)
        return false;
    const bool onClose = onCloseButton(frame, mouse->position().toPoint());
    const bool waiting = data::LockWait::active();
    if (type == QEvent::MouseButtonPress) {
        pressed = onClose ? frame : nullptr;
        pressHeld = onClose && waiting;
        return pressHeld;
    }
    const bool click = onClose && pressed == frame;
    const bool held = std::exchange(pressHeld, false);
    pressed = nullptr;
    // A press the frame saw, released once the wait is over: the frame's own.
    if (!click || (!waiting && !held))
        return false;
    closeAfterWait(frame);
    return true;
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

// The menu bar whose title `key` opens for the keyboard at `w`: a window's
// own (the document window's), else the main window's; nullptr for none.
QMenuBar* menuBarOfKey(QWidget* w, const QKeySequence& key)
{
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        auto* bar = qobject_cast<QMainWindow*>(w) ? qobject_cast<QMenuBar*>(static_cast<QMainWindow*>(w)->menuWidget())
                                                  : w->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
        if (!bar || !bar->isVisible())
            continue;
        const QList<QAction*> titles = bar->actions();
        if (std::any_of(titles.begin(), titles.end(), [&](const QAction* title) {
                return title->isVisible() && title->isEnabled() && QKeySequence::mnemonic(title->text()) == key;
            }))
            return bar;
    }
    return nullptr;
}

// An access key that a title of a menu bar has opens that menu, whoever Qt
// gives the key to: a control's key never hides a menu's (Qt hands a shared
// key to each in turn, pressing a button every other time), and the menus
// of the window the focus is in come before the main window's. True when
// the key was taken.
bool openMenuOfAccessKey(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::Shortcut)
        return false;
    const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
    if (key.count() != 1 || key[0].keyboardModifiers() != Qt::AltModifier)
        return false;
    // A shortcut object's or an action's key is its widget's.
    auto* w = qobject_cast<QWidget*>(receiver);
    if (!w)
        w = qobject_cast<QWidget*>(receiver->parent());
    if (!w)
        return false;
    QWidget* focus = QApplication::focusWidget();
    QMenuBar* bar = menuBarOfKey(focus && focus->window() == w->window() ? focus : w, key);
    if (!bar || bar == receiver)
        return false;
    // The key as the menu bar takes it while it has the keyboard: its menu
    // opens at the first item, as its own shortcut opens it.
    const QChar letter(int(key[0].key()));
    QKeyEvent press(QEvent::KeyPress, key[0].key(), Qt::AltModifier, QString(letter.toLower()));
    QCoreApplication::sendEvent(bar, &press);
    return press.isAccepted();
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    data::LockWait::setObserver(&LockWaitNotice::waiting);
    data::LockWait::setDroppedObserver(&LockWaitNotice::inputDropped);
    LockWaitNotice::followActiveWindow();
    data::LockWait::setBusy(&Dialogs::isShowing);
    data::LockWait::setGone(&withinClosedWindow);
    installViewAccessible();
    installTextBoxAccessible();
    installFocusTold();
}

namespace {
int inputSerial = 0;
} // namespace

int userInputSerial()
{
    return inputSerial;
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        ++inputSerial;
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
    if (closeButtonClick(receiver, event))
        return true;
    // Nothing starts during a wait: timers wait for its end, keys and
    // clicks given meanwhile are dropped.
    if (data::LockWait::gate(receiver, event) != data::LockWait::Gate::Deliver)
        return true;
    const data::LockWait::Delivery delivery(event);
    // A call over the accessibility bus reaches this thread as an event for
    // the bridge's object here.
    std::optional<data::LockWait::OutsideCall> outside;
    if (event->type() == QEvent::MetaCall && receiver->inherits("QDBusVirtualObject"))
        outside.emplace();
    try {
        if (openMenuOfAccessKey(receiver, event))
            return true;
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
