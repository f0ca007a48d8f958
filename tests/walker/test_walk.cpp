// Walks through every window that stores a record: steps chosen from a seed
// (typing good, bad and empty values, picks, rows, New, Delete, tabs, Revert,
// Escape, a second window, another workstation's change, delete or lock, and
// every way out, each question answered at random by key or click), the
// company file checked after each. A failure prints the seed and the steps,
// cut to the fewest that still fail, in words to replay by hand, and writes
// them to a file that `--replay` runs again (walk_main.cpp).
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

#include "walk_cut.h"
#include "walk_options.h"

using namespace qm::walk;

namespace {

QString stepsFile(const QString& window, quint64 seed)
{
    return QDir::current().filePath(QStringLiteral("walk-%1-%2.steps").arg(window).arg(seed));
}

// What a failure says: the seed, what failed, the cut steps in words.
std::string report(const WalkOptions& o, const WalkResult& walked, const Cut& cut, const QString& file)
{
    QString out;
    QTextStream t(&out);
    t << "Walk of " << o.window << ", seed " << o.seed << ": after step " << walked.failedAfter + 1 << " of "
      << walked.ran << ", " << walked.finding->kind << ": " << walked.finding->what << "\n";
    if (cut.reproduced) {
        t << "Cut to " << cut.steps.size() << " step(s) (" << cut.replays << " replays); "
          << cut.result.finding->kind << ": " << cut.result.finding->what << "\n";
        t << "To replay by hand on the walk's company (tests/walker/walk_company.cpp):\n";
        for (const QString& line : cut.transcript)
            t << "  " << line << "\n";
    } else {
        t << "The whole walk, replayed, did not fail again (" << cut.replays
          << " replay(s)): the steps as walked:\n";
        for (int i = 0; i < walked.steps.size(); ++i)
            t << "  " << i + 1 << ". " << walked.steps.at(i).words() << "\n";
    }
    t << "Replay: test_walker --replay " << file << "\n";
    return out.toStdString();
}

class Walk : public ::testing::TestWithParam<Target> {};

TEST_P(Walk, FindsNothing)
{
    const WalkerOptions& options = walkerOptions();
    const Target& target = GetParam();
    const Target* asked = options.window.isEmpty() ? nullptr : findTarget(options.window);
    if (!options.window.isEmpty() && (!asked || qstrcmp(asked->window, target.window) != 0))
        GTEST_SKIP() << "another window asked for";
    for (int n = 0; n < options.seeds; ++n) {
        WalkOptions o;
        o.window = QLatin1String(target.window);
        o.seed = options.firstSeed + quint64(n);
        o.steps = options.steps;
        o.verbose = options.verbose;
        QStringList words;
        const WalkResult walked = walkOnce(o, nullptr, &words);
        if (options.verbose)
            for (const QString& line : words)
                std::printf("%s seed %llu: %s\n", target.words, static_cast<unsigned long long>(o.seed),
                            qPrintable(line));
        if (!walked.finding)
            continue;
        if (walked.finding->kind == QLatin1String("start")) {
            ADD_FAILURE() << "the walk could not start: " << walked.finding->what.toStdString();
            return;
        }
        const QList<Step> failing = walked.steps.mid(0, walked.failedAfter + 1);
        Cut cut;
        if (options.cut)
            cut = cutWalk(o, failing, *walked.finding, 400, options.cutSeconds);
        else
            cut.steps = failing;
        const QString file = stepsFile(QLatin1String(target.words), o.seed);
        writeSteps(file, o.window, cut.reproduced ? cut.steps : failing);
        ADD_FAILURE() << report(o, walked, cut, file);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, Walk, ::testing::ValuesIn(targets()),
                         [](const auto& info) { return std::string(info.param.words); });

} // namespace
