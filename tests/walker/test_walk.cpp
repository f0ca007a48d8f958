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

#include "platform/ui_helpers.h"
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

// Walks of a few steps each, replayed as written on the walk's company:
// a record that other rows name deleted, then New. Each finds nothing.
Step step(Act act, const char* form, const char* control, const QString& text = {}, int row = -1)
{
    Step s;
    s.act = act;
    s.form = QLatin1String(form);
    s.control = QLatin1String(control);
    s.text = text;
    s.row = row;
    return s;
}

Step answered(Step s, QList<qm::ui::MsgBoxResult> answers)
{
    for (qm::ui::MsgBoxResult r : answers)
        s.answers << Answer{r, true};
    return s;
}

struct Replayed {
    const char* name;
    const char* window;
    QList<Step> steps;
};

QList<Replayed> replayedCases()
{
    // Lee (row 2 of the list by last name) is paid once: a new employee
    // stored after his delete takes another number than his.
    Step lee = step(Act::ClickCell, "frmEmployees", "DataGrid1", {}, 1);
    lee.field = QStringLiteral("LastName");
    const Step employeesList = step(Act::Tab, "frmEmployees", "TabStrip1", QStringLiteral("Employees"), 0);
    // 105 Petty Cash, which the journal entry GJ-1 posts to, cannot be
    // deleted: the delete says where it is used, and OK leaves it in the chart.
    // A payment's number held after its save met the register's own mark:
    // Edit > Revert in the register's cell stores nothing of the payment.
    Step mark = step(Act::TypeCell, "frmBankRegister", "DataGrid1", QStringLiteral("long ").repeated(60).trimmed(), 3);
    mark.field = QStringLiteral("Reconcile");
    Step nextNumber = step(Act::Pick, "frmBankPayment", "ComboNumberTrans", QStringLiteral("Next Check #"));
    nextNumber.by = int(qm::test::PickBy::F4);
    Step otherMark = step(Act::TypeCell, "frmBankRegister", "DataGrid1", QStringLiteral("Zo\u00eb & S\u00f8n"), 0);
    otherMark.field = QStringLiteral("Reconcile");
    return {
        {"RevertInTheRegisterAfterAPaymentsSaveMetItsMark",
         "BankPayment",
         {mark, nextNumber, answered(otherMark, {qm::ui::vbOK}), step(Act::Menu, "", "mnuEditRevert")}},
        {"NewEmployeeAfterDeletingAPaidOne",
         "Employees",
         {employeesList, lee, answered(step(Act::Button, "frmEmployees", "CommandDelete"), {qm::ui::vbOK}),
          answered(step(Act::Button, "frmEmployees", "CommandNew"), {qm::ui::vbOK}),
          step(Act::TypeInto, "frmEmployees", "TextLastName", QStringLiteral("Newhire")), employeesList}},
        {"DeletingAnAccountTheJournalPostsTo",
         "ChartOfAccounts",
         {step(Act::ListEntry, "frmChartofAccounts", "ListChartofAccounts", QStringLiteral("105 Petty Cash"), 0),
          step(Act::Button, "frmChartofAccounts", "CommandEdit"),
          answered(step(Act::Button, "frmChartofAccountsEdit", "CommandDelete"), {qm::ui::vbOK, qm::ui::vbOK}),
          answered(step(Act::Button, "frmChartofAccounts", "CommandNew"), {qm::ui::vbOK}),
          step(Act::TypeInto, "frmChartofAccountsEdit", "TextAccountNumber", QStringLiteral("105")),
          step(Act::TypeInto, "frmChartofAccountsEdit", "TextAccountDescription", QStringLiteral("Newcash")),
          answered(step(Act::Button, "frmChartofAccountsEdit", "CommandEnterSave"), {qm::ui::vbOK, qm::ui::vbOK})}},
        // 105 Petty Cash described anew at another workstation while shown
        // here, then typed over and saved here: each write takes GJ-1's
        // lines along, and the books keep their money in 105.
        {"RenamingAnAccountTheJournalPostsTo",
         "ChartOfAccounts",
         {step(Act::ListEntry, "frmChartofAccounts", "ListChartofAccounts", QStringLiteral("105 Petty Cash"), 0),
          step(Act::Button, "frmChartofAccounts", "CommandEdit"),
          step(Act::Elsewhere, "frmChartofAccountsEdit", "", QStringLiteral("Petty Cash Fund"),
               int(ElsewhereKind::Change)),
          step(Act::TypeInto, "frmChartofAccountsEdit", "TextAccountDescription", QStringLiteral("Petty Cash Box")),
          answered(step(Act::Button, "frmChartofAccountsEdit", "CommandEnterSave"), {qm::ui::vbOK, qm::ui::vbOK}),
          answered(step(Act::Button, "frmChartofAccountsEdit", "CommandEnterSave"), {qm::ui::vbOK})}},
    };
}

class Replay : public ::testing::TestWithParam<Replayed> {};

TEST_P(Replay, FindsNothing)
{
    const Replayed& c = GetParam();
    if (!walkerOptions().window.isEmpty())
        GTEST_SKIP() << "a window asked for";
    WalkOptions o;
    o.window = QLatin1String(findTarget(QLatin1String(c.window))->window);
    QStringList words;
    const WalkResult walked = walkOnce(o, &c.steps, &words);
    EXPECT_FALSE(walked.finding.has_value())
        << "after step " << walked.failedAfter + 1 << ", " << walked.finding->kind.toStdString() << ": "
        << walked.finding->what.toStdString() << "\n"
        << words.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Named, Replay, ::testing::ValuesIn(replayedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
