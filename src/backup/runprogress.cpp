#include "backup/runprogress.h"

#include "platform/lockwait.h"
#include "platform/usformat.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace qm::backup {

namespace {

// Steps of the bar: a change of a thousandth is worth showing.
constexpr int kSteps = 1000;
// Paint and other pending events at most this often (and at the start and
// the end): often enough to look alive, rare enough to cost nothing.
constexpr qint64 kPumpMs = 40;

int g_running = 0;
QList<void (*)()> g_whenIdle;

void runWhenIdle()
{
    if (g_running > 0 || g_whenIdle.isEmpty())
        return;
    // Not from the events of a statement waiting for a lock.
    if (data::LockWait::active()) {
        data::LockWait::afterWait(qApp, runWhenIdle);
        return;
    }
    const QList<void (*)()> work = std::exchange(g_whenIdle, {});
    for (void (*w)() : work)
        w();
}

QString grouped(qint64 n)
{
    return us::formatNumber(std::int64_t(n), QStringLiteral("#,##0"));
}

} // namespace

RunProgress::RunProgress(QProgressBar* bar, const QString& unit)
    : bar_(bar), unit_(unit)
{
    ++g_running;
    if (bar_) {
        bar_->setFormat(QString());
        bar_->setVisible(true);
        bar_->setRange(0, kSteps);
        bar_->setValue(0);
    }
}

RunProgress::~RunProgress()
{
    finish();
}

void RunProgress::finish()
{
    if (finished_)
        return;
    finished_ = true;
    --g_running;
    if (bar_)
        bar_->setVisible(false);
    if (g_running == 0 && !g_whenIdle.isEmpty())
        QTimer::singleShot(0, qApp, runWhenIdle);
}

bool RunProgress::running()
{
    return g_running > 0;
}

void RunProgress::whenIdle(void (*work)())
{
    if (!g_whenIdle.contains(work))
        g_whenIdle.append(work);
    if (g_running == 0)
        QTimer::singleShot(0, qApp, runWhenIdle);
}

ProgressFn RunProgress::callback()
{
    return [this](qint64 done, qint64 total) { step(done, total); };
}

void RunProgress::step(qint64 done, qint64 total)
{
    const int steps = total <= 0 ? kSteps : int(std::clamp<qint64>(done, 0, total) * kSteps / total);
    if (steps == shown_)
        return;
    shown_ = steps;
    if (bar_) {
        bar_->setFormat(text(done, total, unit_));
        bar_->setValue(steps);
    }
    if (!sincePump_.isValid() || steps == kSteps || sincePump_.elapsed() >= kPumpMs)
        pump();
}

void RunProgress::pump()
{
    // User input waits in the queue until the run is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sincePump_.restart();
}

QString RunProgress::text(qint64 done, qint64 total, const QString& unit)
{
    return QStringLiteral("%1 of %2 %3").arg(grouped(done), grouped(total), unit);
}

void RunProgress::prepare(QProgressBar* bar)
{
    QSizePolicy policy = bar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(policy);
    bar->setTextVisible(true);
    bar->setVisible(false);
}

} // namespace qm::backup
