/*
 * Turns timer timeouts into the Timer() signal. The interval and the first paint of a watched
 * window both end in tick(), which lets LockWait::afterWait choose the moment and keeps at most
 * one tick pending. apply() starts or stops the timer from enabled_ and interval_ together.
 */
#include "platform/timercontrol.h"

#include "platform/application.h"
#include "platform/forms.h"
#include "platform/lockwait.h"

#include <QEvent>
#include <QWidget>

namespace qm::ui {

TimerControl::TimerControl(QObject* parent)
    : QObject(parent)
{
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

void TimerControl::tick()
{
    // A tick due while a statement waits for a lock comes once it is over,
    // and none comes for a window closed in between.
    if (tickPostponed_ || withinClosedWindow(this))
        return;
    tickPostponed_ = true;
    data::LockWait::afterWait(this, [this] {
        tickPostponed_ = false;
        // Read again here, since the control may have been disabled while the tick waited.
        if (enabled_)
            runHandler([this] { emit Timer(); });
    });
}

void TimerControl::setInterval(int milliseconds)
{
    interval_ = qMax(0, milliseconds);
    apply();
}

void TimerControl::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    apply();
}

void TimerControl::apply()
{
    // A zero interval would make QTimer fire on each pass of the event loop, so it counts as
    // stopped.
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

void TimerControl::tickWhenPainted(QWidget* window)
{
    paintWatched_ = window;
    window->installEventFilter(this);
}

bool TimerControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == paintWatched_ && event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        paintWatched_ = nullptr;
        QTimer::singleShot(0, this, [this] { tick(); });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qm::ui
