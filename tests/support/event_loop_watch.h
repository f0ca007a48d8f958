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
    qint64 elapsedMs() const { return clock_.elapsed(); }

private:
    void tick()
    {
        const qint64 now = clock_.elapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

} // namespace qm::test
