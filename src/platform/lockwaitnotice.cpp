/*
 * Puts a notice on the window in front while a statement waits for a lock, and hides it
 * afterwards. The three static entry points restart one shared timer and go on to showNow, waiting
 * only past its threshold; showNow picks the window and reuses or creates the notice there.
 * Nothing here is told that a wait has ended: the timer running out without a restart is what
 * hides the notice. followActiveWindow has to be called early, since workedIn stays empty without
 * it.
 */
#include "platform/lockwaitnotice.h"

#include "platform/lockwait.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace qm::ui {

namespace {

QPointer<LockWaitNotice> g_shown;
// The windows the user worked in, the latest first: none is active once a
// box closes with no window manager to hand the focus back, or while
// another program has it; the box itself is gone by then.
QList<QPointer<QWidget>>& workedIn()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

bool isWindowOfTheUser(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->isVisible() && !w->isMinimized() && type != Qt::Popup && type != Qt::ToolTip
           && type != Qt::SplashScreen;
}

// Tries the surest answer first: a modal box, the active window, the window of the focus. Only
// when Qt knows none of these does the remembered list count, and then any visible top-level
// window.
QWidget* windowInFront()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    if (QWidget* w = QApplication::activeWindow())
        return w;
    if (QWidget* w = QApplication::focusWidget())
        return w->window();
    for (const QPointer<QWidget>& w : workedIn())
        if (w && isWindowOfTheUser(w))
            return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isWindowOfTheUser(w))
            return w;
    return nullptr;
}

// Hides the notice once the event loop turns outside a wait.
QTimer& hideTimer()
{
    static QTimer* timer = [] {
        auto* t = new QTimer(qApp);
        t->setSingleShot(true);
        // Four slices of 20 ms make 80 ms, and each slice restarts the timer through waiting, so
        // it does not run out between two slices that come on time.
        t->setInterval(4 * data::LockWait::kSliceMs);
        data::LockWait::runDuringWaits(t);
        QObject::connect(t, &QTimer::timeout, t, [t] {
            // The timer also fires during waits, so a slow slice can let it run out early; it then
            // starts over and the notice stays.
            if (data::LockWait::active()) {
                t->start();
                return;
            }
            if (g_shown)
                g_shown->hide();
        });
        return t;
    }();
    return *timer;
}

} // namespace

void LockWaitNotice::followActiveWindow()
{
    static const bool following = [] {
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
            if (!now || !isWindowOfTheUser(now->window()))
                return;
            QList<QPointer<QWidget>>& windows = workedIn();
            // Removing the window before putting it in front keeps each one in the list once;
            // entries of deleted windows go too.
            windows.removeIf([now](const QPointer<QWidget>& w) { return !w || w == now->window(); });
            windows.prepend(now->window());
            constexpr int kKept = 8;
            if (windows.size() > kKept)
                windows.resize(kKept);
        });
        return true;
    }();
    Q_UNUSED(following);
}

QString LockWaitNotice::text()
{
    return QStringLiteral("Waiting for another workstation to finish with the company file...\n"
                          "Keys and clicks are not taken until then.");
}

LockWaitNotice::LockWaitNotice(QWidget* window)
    : AlertNotice(window)
{
    setText(text());
    setObjectName(QStringLiteral("LockWaitNotice"));
    setAccessibleName(text());
    setFrameShape(QFrame::Box);
    setMargin(6);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LockWaitNotice::placeOn(QWidget* window)
{
    adjustSize();
    const QRect area = window->rect();
    move(area.left() + (area.width() - width()) / 2, area.bottom() - height() - 8);
    raise();
}

void LockWaitNotice::waiting(qint64 waitedMs)
{
    hideTimer().start();
    if (waitedMs >= kShowAfterMs)
        showNow();
}

void LockWaitNotice::inputDropped()
{
    // Whoever typed or clicked learns at once why nothing happened.
    hideTimer().start();
    showNow();
}

void LockWaitNotice::inputHeld()
{
    hideTimer().start();
    showNow();
}

void LockWaitNotice::showNow()
{
    QWidget* window = windowInFront();
    if (!window)
        return;
    if (g_shown && g_shown->window() != window)
        g_shown->hide();
    // The notice is a child of its window, deleted with it, and later waits find it here again.
    auto* notice = window->findChild<LockWaitNotice*>(QString(), Qt::FindDirectChildrenOnly);
    if (!notice)
        notice = new LockWaitNotice(window);
    g_shown = notice;
    notice->placeOn(window);
    // Reached slice after slice, so a notice already visible is not announced again.
    if (!notice->isVisible())
        notice->announce();
}

} // namespace qm::ui
