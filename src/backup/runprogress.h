#pragma once
// A long run's progress on its window: a bar that shows how much of the work
// is done ("12,000 of 48,000 records") and a window kept painted while the
// run holds the event loop. Only paint, timer and other non-input events are
// handled meanwhile: no click or key can start a second run or close a
// window mid-way, and the windows of these runs refuse to close while one
// is under way.
#include "backup/progress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressBar;

namespace qm::backup {

class RunProgress {
public:
    // `unit` names what is counted ("records", "bytes", "lines"). The bar
    // shows from now until the run is over.
    RunProgress(QProgressBar* bar, const QString& unit);
    ~RunProgress();
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

    void step(qint64 done, qint64 total);
    // For the run's callback; valid while this object lives.
    ProgressFn callback();

    // The bar hidden again; the run no longer holds the windows open.
    void finish();

    // True while a run is under way (with or without a bar).
    static bool running();
    // Runs `work` once the runs under way are over, from the event loop
    // (at once, from there, when none is). Asked twice, it runs once.
    static void whenIdle(void (*work)());

    // "12,000 of 48,000 records"
    static QString text(qint64 done, qint64 total, const QString& unit);

    // The bar as it stands between runs: hidden, its room kept so the
    // window does not change its layout when a run starts.
    static void prepare(QProgressBar* bar);

private:
    void pump();

    QPointer<QProgressBar> bar_;
    QString unit_;
    int shown_ = -1; // thousandths on the bar
    QElapsedTimer sincePump_;
    bool finished_ = false;
};

} // namespace qm::backup
