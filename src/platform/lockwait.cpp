#include "platform/lockwait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <deque>
#include <vector>

namespace qm::data {

namespace {

int g_pumping = 0; // interface thread only
// Whether gate() has anything to do: read by every thread's events, so that
// those of other threads never touch what the interface thread keeps.
std::atomic<bool> g_gateOn{false};
LockWait::Observer g_observer = nullptr;
LockWait::Dropped g_dropped = nullptr;
LockWait::Busy g_busy = nullptr;
LockWait::Gone g_gone = nullptr;
// Whether a statement of the command being carried out has waited its time
// out: the rest of that command gives up at once (interface thread only).
bool g_gaveUp = false;
// Calls from outside being delivered (interface thread only).
int g_outsideCalls = 0;

constexpr const char* kRunsDuringWaits = "qmRunsDuringWaits";

bool onInterfaceThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// A timer that fired during a wait, or work put off by afterWait: each runs
// once the wait is over, in the order they came.
struct Held {
    QPointer<QObject> receiver;
    int timerId = 0; // 0: `work` instead
    std::function<void()> work;
};

std::deque<Held>& held()
{
    static std::deque<Held> queue;
    return queue;
}

void replayHeld();

void updateGate()
{
    g_gateOn.store(g_pumping > 0 || !held().empty(), std::memory_order_relaxed);
}

// Runs what was held once the event loop turns outside a wait.
QTimer& replayTimer()
{
    static QTimer* timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        t->setInterval(LockWait::kSliceMs);
        LockWait::runDuringWaits(t);
        QObject::connect(t, &QTimer::timeout, t, [] { replayHeld(); });
        return t;
    }();
    return *timer;
}

bool mustWaitLonger()
{
    return LockWait::active() || LockWait::inOutsideCall() || (g_busy && g_busy());
}

void replayHeld()
{
    static bool replaying = false;
    if (replaying)
        return; // from a box of what is being replayed: the outer run goes on
    replaying = true;
    struct Done {
        ~Done()
        {
            replaying = false;
            if (!held().empty())
                replayTimer().start();
        }
    } done;
    while (!held().empty()) {
        if (mustWaitLonger())
            return;
        Held h = std::move(held().front());
        held().pop_front();
        updateGate();
        if (!h.receiver || (g_gone && g_gone(h.receiver)))
            continue;
        if (h.timerId) {
            QTimerEvent tick(h.timerId);
            QCoreApplication::sendEvent(h.receiver, &tick);
        } else {
            h.work();
        }
    }
}

void hold(Held h)
{
    held().push_back(std::move(h));
    updateGate();
    replayTimer().start();
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

// A box the command that gave up shows belongs to it: the command goes on
// once it is answered.
bool boxShowing()
{
    return g_busy && g_busy();
}

// Waiting is allowed again a while after a command that nobody typed gave up.
QTimer& gaveUpTimer()
{
    static QTimer* timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        LockWait::runDuringWaits(t);
        QObject::connect(t, &QTimer::timeout, t, [t] {
            if (boxShowing())
                t->start(LockWait::kSliceMs);
            else
                g_gaveUp = false;
        });
        return t;
    }();
    return *timer;
}

// One wait per command: once one of its statements has waited its time out,
// another workstation is known to hold the file, and each further statement
// of the command (a save's next step, a check before it) fails at once
// instead of making the user wait again.
void giveUpForThisCommand()
{
    g_gaveUp = true;
    // Not at once: the press and release of one click are one command. The
    // user's next key or click allows waiting again (Delivery); this is for
    // commands nobody typed.
    gaveUpTimer().start(1000);
}

bool isPress(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

// The event-loop levels of the user's keys and clicks being delivered, the
// innermost last (interface thread only). A window hands its key or click on
// to the widget under it, inside its own delivery: one press of the user.
std::vector<int>& pressesDelivered()
{
    static std::vector<int> levels;
    return levels;
}

} // namespace

bool LockWait::active()
{
    return onInterfaceThread() && g_pumping > 0;
}

bool LockWait::holdsWork()
{
    return onInterfaceThread() && !held().empty();
}

bool LockWait::givingUp()
{
    return onInterfaceThread() && g_gaveUp;
}

void LockWait::afterWait(QObject* context, std::function<void()> work)
{
    if (!active() && !inOutsideCall()) {
        work();
        return;
    }
    if (inOutsideCall()) {
        // A command the user gave through an assistive program: another
        // command, as their next key or click is, unless it comes while a
        // box of the one that gave up is up.
        work = [given = std::move(work)] {
            if (!boxShowing())
                g_gaveUp = false;
            given();
        };
    }
    hold({context, 0, std::move(work)});
}

void LockWait::setObserver(Observer observer)
{
    g_observer = observer;
}

void LockWait::setDroppedObserver(Dropped observer)
{
    g_dropped = observer;
}

void LockWait::setBusy(Busy busy)
{
    g_busy = busy;
}

void LockWait::setGone(Gone gone)
{
    g_gone = gone;
}

void LockWait::runDuringWaits(QObject* object)
{
    object->setProperty(kRunsDuringWaits, true);
}

LockWait::Gate LockWait::gate(QObject* receiver, QEvent* event)
{
    if (!receiver || !g_gateOn.load(std::memory_order_relaxed) || !onInterfaceThread())
        return Gate::Deliver;
    const QEvent::Type type = event->type();
    if (type == QEvent::Timer) {
        const int id = static_cast<QTimerEvent*>(event)->timerId();
        const auto& queue = held();
        const bool already = std::any_of(queue.begin(), queue.end(), [&](const Held& h) {
            return h.timerId == id && h.receiver == receiver;
        });
        // Once the wait is over, a held timer fires in its turn, not before.
        if (g_pumping == 0)
            return already ? Gate::Held : Gate::Deliver;
        // A window's own update timer paints; anything else may start work.
        if (receiver->isWindowType() || receiver->property(kRunsDuringWaits).toBool())
            return Gate::Deliver;
        if (!already)
            hold({receiver, id, {}});
        return Gate::Held;
    }
    if (g_pumping == 0)
        return Gate::Deliver;
    // A key or click reaches no widget, and no shortcut fires: given now, it
    // would land wherever the focus is once the wait is over.
    const bool dropped = type == QEvent::Shortcut || type == QEvent::ShortcutOverride
                         || type == QEvent::InputMethod
                         || (isInput(type) && receiver->isWidgetType() && event->spontaneous());
    if (!dropped)
        return Gate::Deliver;
    if (g_dropped && type != QEvent::MouseMove)
        g_dropped();
    return Gate::Dropped;
}

LockWait::Delivery::Delivery(const QEvent* event)
{
    if (!event->spontaneous() || !isPress(event->type()) || !onInterfaceThread())
        return;
    const int level = QThread::currentThread()->loopLevel();
    auto& levels = pressesDelivered();
    // A key or click of the user's own starts another command: it may wait
    // again. Not the same press passed on from the window to a widget, nor
    // the answer to a box of the command that gave up.
    const bool passedOn = !levels.empty() && levels.back() == level;
    if (!passedOn && g_pumping == 0 && !boxShowing())
        g_gaveUp = false;
    levels.push_back(level);
    counted_ = true;
}

LockWait::Delivery::~Delivery()
{
    if (counted_)
        pressesDelivered().pop_back();
}

LockWait::OutsideCall::OutsideCall()
{
    if (onInterfaceThread())
        ++g_outsideCalls;
}

LockWait::OutsideCall::~OutsideCall()
{
    if (onInterfaceThread())
        --g_outsideCalls;
}

bool LockWait::inOutsideCall()
{
    return onInterfaceThread() && g_outsideCalls > 0;
}

bool LockWait::waitSlice(qint64 waitedMs, qint64 limitMs)
{
    const bool interfaceThread = onInterfaceThread();
    if (waitedMs >= limitMs) {
        if (interfaceThread && limitMs > 0)
            giveUpForThisCommand();
        return false;
    }
    const auto slice = std::min<qint64>(kSliceMs, limitMs - waitedMs);
    if (!interfaceThread) {
        QThread::msleep(quint64(slice));
        return true;
    }
    if (g_gaveUp)
        return false;
    // A statement begun from the events of a wait, which postpone theirs,
    // gives up at once: waiting beneath them would hold the program.
    if (g_pumping > 0)
        return false;
    if (g_observer)
        g_observer(waitedMs);
    // The slice is spent handling the events as they come, a few
    // milliseconds apart, not asleep with the events handled once at its
    // end: an assistive program reads a window one question at a time, and
    // each question kept until the end of a slice made reading a window of
    // hundreds of controls (payroll's) take half a minute during a wait. (No
    // timer can end a blocking wait for events here: a wait begun from a
    // timer's work would never see another timer fire.) A key given
    // meanwhile is dropped here rather than taken once the wait is over.
    ++g_pumping;
    updateGate();
    QElapsedTimer slept;
    slept.start();
    try {
        for (qint64 left = slice; left > 0; left = slice - slept.elapsed()) {
            QThread::msleep(quint64(std::min<qint64>(left, kAnswerMs)));
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    } catch (...) {
        // Nothing may unwind through SQLite; the application object reports
        // a handler's failure before it gets here.
    }
    --g_pumping;
    updateGate();
    return true;
}

} // namespace qm::data
