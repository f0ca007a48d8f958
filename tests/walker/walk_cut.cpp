/*
 * Shrinks a failing walk by replaying it with parts left out and keeping what still ends in a
 * finding of the same kind. Each trial goes through walkOnce, which builds a new Session, so a
 * trial starts from nothing the previous one left in it. The steps can also be written to a text
 * file and read back, and replayFile runs such a file once and turns the outcome into an exit
 * code.
 */
#include "walk_cut.h"

#include "walk_session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace qm::walk {

WalkResult walkOnce(const WalkOptions& options, const QList<Step>* steps, QStringList* transcript)
{
    Session session(options);
    WalkResult r = session.run(steps);
    if (transcript)
        *transcript = session.transcript;
    return r;
}

void writeSteps(const QString& path, const QString& window, const QList<Step>& steps)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&f);
    out << "# window " << window << '\n';
    for (const Step& s : steps)
        out << s.encoded() << '\n';
}

bool readSteps(const QString& path, QString& window, QList<Step>& steps)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Tested before the '#' branch, which would otherwise skip the window line as a remark.
        // The prefix is nine characters long, hence mid(9).
        if (line.startsWith(QLatin1String("# window ")))
            window = line.mid(9).trimmed();
        else if (!line.isEmpty() && !line.startsWith(u'#')) {
            const std::optional<Step> s = Step::decoded(line);
            if (!s)
                return false;
            steps << *s;
        }
    }
    // A file that names no window is refused even when its steps were read. On false, `steps` may
    // already hold the lines before the bad one.
    return !window.isEmpty();
}

int replayFile(const QString& path)
{
    WalkOptions o;
    QList<Step> steps;
    if (!readSteps(path, o.window, steps)) {
        std::fprintf(stderr, "%s: not a walk's steps\n", qPrintable(path));
        return 2;
    }
    QStringList words;
    const WalkResult r = walkOnce(o, &steps, &words);
    for (const QString& line : words)
        std::printf("%s\n", qPrintable(line));
    if (!r.finding) {
        std::printf("No check failed.\n");
        return 0;
    }
    std::printf("After step %d, %s: %s\n", r.failedAfter + 1, qPrintable(r.finding->kind), qPrintable(r.finding->what));
    return 1;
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
        // Only the kind is compared: the wording of a finding may differ once steps are gone.
        if (!r.finding || r.finding->kind != finding.kind)
            return false;
        cut.result = r;
        cut.transcript = words;
        // Steps after the failing one are dropped: failedAfter 4 in a replay of 9 keeps the first
        // five.
        cut.steps = r.steps.mid(0, qMin(qsizetype(r.failedAfter + 1), r.steps.size()));
        return true;
    };

    // The full walk is replayed first, whatever the budget. If it does not fail alike, the steps
    // come back uncut and `reproduced` stays false.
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
            // Multiplying before dividing leaves no gap between chunks: 5 steps in 2 parts give 0
            // to 2 and 2 to 5.
            const qsizetype from = n * i / parts;
            const qsizetype to = n * (i + 1) / parts;
            QList<Step> rest = base.mid(0, from) + base.mid(to);
            if (rest.isEmpty())
                continue;
            if (tryReplay(rest)) {
                // One part fewer keeps the chunk size about the same: 8 steps in 4 parts lose 2,
                // and the other 6 are then cut in 3.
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
        // A successful replay can shorten the list by more than one step, so `i` may now lie past
        // its end. The last remaining step is never removed.
        if (i >= cut.steps.size() || cut.steps.size() < 2)
            continue;
        QList<Step> rest = cut.steps;
        rest.removeAt(i);
        tryReplay(rest);
    }
    return cut;
}

} // namespace qm::walk
