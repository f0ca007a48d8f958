#include "platform/lockwait.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace qm::data {

namespace {

int g_pumping = 0; // interface thread only
LockWait::Observer g_observer = nullptr;

bool onInterfaceThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

bool LockWait::active()
{
    return onInterfaceThread() && g_pumping > 0;
}

void LockWait::afterWait(QObject* context, std::function<void()> work)
{
    if (!active()) {
        work();
        return;
    }
    // Tried again a slice later: a timer due now would fire inside the
    // same wait.
    QTimer::singleShot(kSliceMs, context, [context, work = std::move(work)]() mutable {
        afterWait(context, std::move(work));
    });
}

void LockWait::setObserver(Observer observer)
{
    g_observer = observer;
}

bool LockWait::waitSlice(qint64 waitedMs, qint64 limitMs)
{
    if (waitedMs >= limitMs)
        return false;
    const auto slice = std::min<qint64>(kSliceMs, limitMs - waitedMs);
    if (!onInterfaceThread()) {
        QThread::msleep(quint64(slice));
        return true;
    }
    // A statement begun from the events of a wait, which postpone theirs,
    // gives up at once: waiting beneath them would hold the program.
    if (g_pumping > 0)
        return false;
    if (g_observer)
        g_observer(waitedMs);
    ++g_pumping;
    try {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } catch (...) {
        // Nothing may unwind through SQLite; the application object reports
        // a handler's failure before it gets here.
    }
    --g_pumping;
    QThread::msleep(quint64(slice));
    return true;
}

} // namespace qm::data
