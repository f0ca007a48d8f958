#include "platform/timercontrol.h"

namespace qm::ui {

TimerControl::TimerControl(QObject* parent)
    : QObject(parent)
{
    connect(&timer_, &QTimer::timeout, this, [this] { emit Timer(); });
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
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

} // namespace qm::ui
