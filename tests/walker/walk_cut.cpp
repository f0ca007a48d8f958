#include "walk_cut.h"

#include "walk_session.h"

#include <QElapsedTimer>

namespace qm::walk {

WalkResult walkOnce(const WalkOptions& options, const QList<Step>* steps, QStringList* transcript)
{
    Session session(options);
    WalkResult r = session.run(steps);
    if (transcript)
        *transcript = session.transcript;
    return r;
}

Cut cutWalk(const WalkOptions& options, const QList<Step>& failing, const Finding& finding, int maxReplays,
            int maxSeconds)
{
    Cut cut;
    QElapsedTimer clock;
    clock.start();
    const auto budgetLeft = [&] { return cut.replays < maxReplays && clock.elapsed() < qint64(maxSeconds) * 1000; };
    // A replay that fails alike: its steps as done, up to the failing one.
    const auto tryReplay = [&](const QList<Step>& steps) {
        ++cut.replays;
        QStringList words;
        const WalkResult r = walkOnce(options, &steps, &words);
        if (!r.finding || r.finding->kind != finding.kind)
            return false;
        cut.result = r;
        cut.transcript = words;
        cut.steps = r.steps.mid(0, qMin(qsizetype(r.failedAfter + 1), r.steps.size()));
        return true;
    };

    if (!tryReplay(failing)) {
        cut.steps = failing;
        return cut;
    }
    cut.reproduced = true;
    // Chunks left out, halving as long as a part fails alone.
    int parts = 2;
    while (cut.steps.size() >= 2 && budgetLeft()) {
        const QList<Step> base = cut.steps;
        const qsizetype n = base.size();
        parts = int(qMin(qsizetype(parts), n));
        bool smaller = false;
        for (int i = 0; i < parts && budgetLeft(); ++i) {
            const qsizetype from = n * i / parts;
            const qsizetype to = n * (i + 1) / parts;
            QList<Step> rest = base.mid(0, from) + base.mid(to);
            if (rest.isEmpty())
                continue;
            if (tryReplay(rest)) {
                parts = qMax(parts - 1, 2);
                smaller = true;
                break;
            }
        }
        if (smaller)
            continue;
        if (parts >= n)
            break;
        parts = int(qMin(n, qsizetype(parts) * 2));
    }
    // Then each step left out alone, from the last.
    for (qsizetype i = cut.steps.size() - 1; i >= 0 && budgetLeft(); --i) {
        if (i >= cut.steps.size() || cut.steps.size() < 2)
            continue;
        QList<Step> rest = cut.steps;
        rest.removeAt(i);
        tryReplay(rest);
    }
    return cut;
}

} // namespace qm::walk
