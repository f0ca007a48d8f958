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
    return g_pumping > 0 && onInterfaceThread();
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
    // A statement begun from the events of a wait (which postpone theirs)
    // only sleeps: handling events again beneath it would nest the waits.
    if (!onInterfaceThread() || g_pumping > 0) {
        QThread::msleep(quint64(slice));
        return true;
    }
    if (g_observer)
        g_observer(waitedMs);
    ++g_pumping;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --g_pumping;
    QThread::msleep(quint64(slice));
    return true;
}

} // namespace qm::data
