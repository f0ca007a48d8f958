#pragma once
// Another workstation's lock met by a statement of the interface thread: the
// statement waits for it in short slices, and between them the windows are
// kept painted. Nothing else runs meanwhile: the events handled between the
// slices go through gate(), which holds every timer until the wait is over
// (then each fires once, in the order they came, with the work postponed by
// afterWait) and drops the keys and clicks given meanwhile, so that none of
// them reaches a window or a message box that is there once the wait is
// over. A statement begun from those events all the same does not wait.
// Other threads simply sleep between their tries.
#include <QObject>
#include <QtGlobal>
#include <functional>

class QEvent;

namespace qm::data {

class LockWait {
public:
    // True while the events between two slices of a wait are handled.
    static bool active();
    // True while timers or work held by a wait have not had their turn yet.
    static bool holdsWork();
    // True while a command nobody typed, which gave up waiting, keeps the
    // statements after it from waiting (a second, or its box answered).
    static bool givingUp();
    // Runs `work` now when no wait is under way, else once it is over, in
    // turn with the timers held meanwhile, unless `context` is deleted or
    // gone (setGone) by then. Given in a call from outside (OutsideCall), it
    // runs once that call is answered, and after the wait as well.
    static void afterWait(QObject* context, std::function<void()> work);

    // Told on the interface thread, slice after slice, how long a statement
    // has waited so far, before the events of that slice are handled.
    using Observer = void (*)(qint64 waitedMs);
    static void setObserver(Observer observer);
    // Told when a key or click given during a wait was dropped.
    using Dropped = void (*)();
    static void setDroppedObserver(Dropped observer);
    // Asked before what was held runs: true keeps it waiting a little longer
    // (a message box is up).
    using Busy = bool (*)();
    static void setBusy(Busy busy);
    // Asked of the object held work was put off for (the context of
    // afterWait, the receiver of a held timer) before it runs: true drops
    // the work, since what it acts on is gone though not yet deleted (a
    // window closed meanwhile).
    using Gone = bool (*)(const QObject* object);
    static void setGone(Gone gone);

    // One slice of a wait that has lasted `waitedMs`; false, without
    // waiting, once `limitMs` is spent. On the interface thread a command
    // waits once: after one of its statements has waited its time out, the
    // others give up at once, until the user's next key or click or, for a
    // command nobody typed, a second later, a box it shows being answered.
    static bool waitSlice(qint64 waitedMs, qint64 limitMs);

    // What becomes of an event delivered between two slices.
    enum class Gate { Deliver, Held, Dropped };
    // The application object asks this of every event; Deliver outside a
    // wait.
    static Gate gate(QObject* receiver, QEvent* event);
    // Brackets the delivery of an event the gate let through: a key or click
    // of the user's own allows waiting again, unless it is one a window
    // passes on to its widget while that same press is delivered.
    class Delivery {
    public:
        explicit Delivery(const QEvent* event);
        ~Delivery();
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;

    private:
        bool counted_ = false;
    };
    // Brackets the delivery of a call an assistive program made over the
    // accessibility bus. What it starts (afterWait: a menu command, a tab)
    // runs once the call is answered, so that the program that asked is
    // never held by a wait or a box of the command, and can answer that
    // box; and it is the user's own command, given through that program:
    // like one given by a key or click of theirs it may wait again.
    class OutsideCall {
    public:
        OutsideCall();
        ~OutsideCall();
        OutsideCall(const OutsideCall&) = delete;
        OutsideCall& operator=(const OutsideCall&) = delete;
    };
    // True while such a call is delivered.
    static bool inOutsideCall();

    // Timers of `object` keep firing during waits: the waiting notice's own,
    // and what stands for the other workstation or watches the event loop
    // in tests.
    static void runDuringWaits(QObject* object);

    // How long a slice of a wait lasts before the lock is tried again, and
    // the longest its events (an assistive program's questions among them)
    // wait to be handled within it.
    static constexpr int kSliceMs = 20;
    static constexpr int kAnswerMs = 1;
};

} // namespace qm::data
