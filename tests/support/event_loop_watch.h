#pragma once
// How long the interface thread went without turning its event loop: a
// timer asks to run every few milliseconds, and the longest gap between two
// of its ticks (or since the last one) is the longest time nothing was
// answered, painted or delivered.
#include "platform/lockwait.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace qm::test {

// How long a test's lock stands in a waiting statement's way, and the longest
// the event loop may stand still meanwhile. A wait that stops the loop stops
// it for the whole hold; a busy machine stops it for a few hundred
// milliseconds at most (the interface thread waiting for a core or the disk;
// under 200 ms measured at a load of 19 on eight cores). Half the hold lies
// far from both.
inline constexpr int kLockHeldMs = 2000;
inline constexpr qint64 kLoopStillMs = kLockHeldMs / 2;

class EventLoopWatch : public QObject {
public:
    EventLoopWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        // It watches the loop turn during lock waits too.
        qm::data::LockWait::runDuringWaits(&timer_);
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start(5);
        clock_.start();
    }

    qint64 longestMs() const { return std::max(longest_, clock_.elapsed() - last_); }
    // The same between two ticks inside lock waits: what a wait itself
    // stood the loop still for, not the work around it (a save's write to
    // a disk other programs keep busy may take seconds there).
    qint64 longestInWaitsMs() const { return longestInWaits_; }
    qint64 elapsedMs() const { return clock_.elapsed(); }
    // Ticks inside a lock wait: none when a wait stood the loop still.
    int ticksInWaits() const { return ticksInWaits_; }

private:
    void tick()
    {
        const qint64 now = clock_.elapsed();
        longest_ = std::max(longest_, now - last_);
        const bool inWait = qm::data::LockWait::active();
        if (inWait && lastInWait_)
            longestInWaits_ = std::max(longestInWaits_, now - last_);
        last_ = now;
        lastInWait_ = inWait;
        if (inWait)
            ++ticksInWaits_;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    qint64 longestInWaits_ = 0;
    bool lastInWait_ = false;
    int ticksInWaits_ = 0;
};

} // namespace qm::test
