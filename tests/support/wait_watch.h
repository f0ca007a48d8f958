#pragma once
// The program's lock waits followed slice by slice, by its own count of the
// time waited: what a test does "once the program has waited so long" (a
// look at what the window shows, another workstation letting go, a call
// from outside) comes then, however slow the machine, never at a time
// guessed from a clock of the test's own.
#include "platform/lockwait.h"
#include "platform/lockwaitnotice.h"

#include <QCoreApplication>
#include <QTest>
#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace qm::test {

// Told, while it lives, how long each slice's wait has lasted so far, after
// the program's own observer (the waiting notice) was told.
class OnWait {
public:
    explicit OnWait(std::function<void(qint64)> told) : told_(std::move(told))
    {
        if (all().empty())
            qm::data::LockWait::setObserver(&observe);
        all().push_back(this);
    }
    ~OnWait()
    {
        std::erase(all(), this);
        if (all().empty())
            qm::data::LockWait::setObserver(&qm::ui::LockWaitNotice::waiting);
    }
    OnWait(const OnWait&) = delete;
    OnWait& operator=(const OnWait&) = delete;

private:
    static std::vector<OnWait*>& all()
    {
        static std::vector<OnWait*> listeners;
        return listeners;
    }
    static void observe(qint64 waited)
    {
        qm::ui::LockWaitNotice::waiting(waited);
        // A listener may end another (a lock let go ends nothing, but be safe).
        const std::vector<OnWait*> now = all();
        for (OnWait* l : now)
            if (std::find(all().begin(), all().end(), l) != all().end())
                l->told_(waited);
    }
    std::function<void(qint64)> told_;
};

// Runs `work` once, as a call from outside the program is run (posted to
// the interface thread, handled with the wait's events), as soon as a wait
// has lasted `ms` by the program's own count. Dropped, not run late, when
// it goes first: what `work` touches goes with the test.
class WhenWaited {
public:
    WhenWaited(qint64 ms, std::function<void()> work)
        : context_(std::make_unique<QObject>())
        , watch_([this, ms, work = std::move(work)](qint64 waited) {
            if (posted_ || waited < ms)
                return;
            posted_ = true;
            QMetaObject::invokeMethod(context_.get(), work, Qt::QueuedConnection);
        })
    {
    }
    bool posted() const { return posted_; }

private:
    bool posted_ = false;
    std::unique_ptr<QObject> context_;
    OnWait watch_;
};

// Once no wait is under way and what a wait held (timers, work put off,
// the click on a close box) has had its turn: the program's own event,
// however long a loaded machine takes to reach it.
inline bool heldWorkDone(int deadlineMs = 30000)
{
    const bool done = QTest::qWaitFor(
        [] { return !qm::data::LockWait::active() && !qm::data::LockWait::holdsWork(); }, deadlineMs);
    QCoreApplication::processEvents();
    return done;
}

// Once a command nobody typed, which gave up waiting, lets the next one
// wait again (a second later by the program's clock).
inline bool waitingAllowedAgain(int deadlineMs = 30000)
{
    return QTest::qWaitFor([] { return !qm::data::LockWait::givingUp(); }, deadlineMs);
}

} // namespace qm::test
