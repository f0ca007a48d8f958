/*
 * Drives the seven journal-based report windows through their own widgets and compares the text in
 * the report box with what the plain report functions give for the same journal file, dates and
 * tables. A fixture makes a sample company and its journal file before each test, then closes the
 * windows and checks books and dialogs afterwards. Many tests loop over one table of cases: make a
 * window, show it, choose an account where one is needed, set the dates, click Calculate, compare.
 * The journal file is the shared state. Calculate may rebuild it, so expected texts are worked out
 * from the file after the click.
 */
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDateEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "app/openers.h"
#include "ledger/frmloadgjtxt.h"
#include "ledger/journalbuilder.h"
#include "ledger/journalfile.h"
#include "forms/periods.h"
#include "forms/periodspicker.h"
#include "ledger/report_journal.h"
#include "ledger/report_layout.h"
#include "ledger/report_ledger.h"
#include "ledger/reportwindows.h"
#include "ledger/reportwindows_data.h"
#include "ledger/statements.h"
#include "platform/ui_helpers.h"
#include "print/frmrtf.h"
#include "reportwindows_fixture.h"
#include "support/event_loop_watch.h"
#include "support/long_lock.h"
#include "support/scripted_dialogs.h"
#include "platform/savefailure.h"
#include "support/write_lock.h"
#include "support/whole_books.h"

using namespace qm::ledger;
using qm::test::kReportCaption;
using qm::test::ScriptedDialogs;

namespace {

// With today pinned here, the preset "This Month" gives 1 to 15 February 2006 and "Last Year"
// gives the whole of 2005.
const QDate kToday(2006, 2, 15);
// This period runs past the pinned today to the end of February. It takes in the rows tests add
// for 15 February and the bulk sales dated 10 to 29 January.
const QDate kFrom(2006, 1, 1);
const QDate kTo(2006, 2, 28);
// Compared character by character, so the blank before the line break counts.
const QString kDatesHint = "Enter desired Date From and Date To. \r\nThen click 'Calculate' to create report.";

// Reads the file anew on each call, so the answer depends on when it is called relative to
// Calculate. An unreadable file records a failure and gives no lines; the test runs on with an
// empty journal.
QVector<JournalEntryLine> journalOnFile()
{
    const auto lines = readJournalFile(JournalReportForm::journalPath());
    EXPECT_TRUE(lines.has_value());
    return lines.value_or(QVector<JournalEntryLine>());
}

// The chart and draw rows straight from the tables, for the expectations.
QVector<ReportChartRow> chartRows(qm::data::Connection c)
{
    QVector<ReportChartRow> rows;
    const auto r = c.query("SELECT AccountNumber, AccountType, AccountCategory, AccountDescription "
                           "FROM ChartofAccounts");
    // Rows without an account number are left out, as in the windows' own read; the table read
    // test below holds both counts equal.
    for (int i = 0; i < r.rows.size(); ++i)
        if (!r.text(i, "AccountNumber").isEmpty())
            rows.push_back({r.text(i, "AccountNumber"), r.text(i, "AccountType"), r.text(i, "AccountCategory"),
                            r.text(i, "AccountDescription")});
    return rows;
}

// Takes every row of the general journal, not just those of the drawing account. The expected text
// therefore rests on ownersEquityReport picking out the draws itself.
QVector<ReportDrawRow> drawRows(qm::data::Connection c)
{
    QVector<ReportDrawRow> rows;
    const auto r = c.query("SELECT DateSort, Description, Amount FROM GeneralJournal");
    for (int i = 0; i < r.rows.size(); ++i)
        rows.push_back({r.text(i, "DateSort"), r.text(i, "Description"), r.text(i, "Amount")});
    return rows;
}

// Members are built in the order written and destroyed in reverse, so the pinned date is in force
// before the company is made and until after it is gone.
struct ReportWindows : ::testing::Test {
    qm::test::FixedToday today{kToday};
    qm::test::LedgerCompany company;
    qm::test::DefaultsWindowSpy defaults;
    ScriptedDialogs dialogs;

    void SetUp() override
    {
        // The main window has to be up and active first: later tests send clicks and keys through
        // it and ask which widget has the focus.
        qm::test::showActive(qm::app::MDIMain::instance());
        company.addSample();
        // Built after the sample entries, so the journal starts each test up to date. A Calculate
        // that follows has nothing to rebuild until a test adds rows.
        const auto built = rebuildJournal(company.connectString, JournalReportForm::journalPath());
        ASSERT_TRUE(built.ok) << built.error.toStdString();
    }
    void TearDown() override
    {
        // The windows are closed and their deferred deletions carried out before the books are
        // checked, so no report window is still at work on the company by then.
        qm::ui::closeAll();
        qm::test::flushDeletes();
        qm::test::expectWholeBooks(company.dbPath);
        // A message that a test announced but that was not shown fails here, even if the test
        // itself did not look.
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    }

    // Print windows that are still open; one that is unloaded but not yet deleted is passed over.
    // Callers take the last entry as the newest document, so the order of loadedForms matters.
    QList<qm::print::frmRTF*> documents() const
    {
        QList<qm::print::frmRTF*> out;
        for (qm::ui::Form* f : qm::ui::loadedForms())
            if (auto* d = qobject_cast<qm::print::frmRTF*>(f); d && !d->isUnloaded())
                out << d;
        return out;
    }
};

// One case per report window: how it is made, what it shows, how its text
// is expected from the plain report functions.
struct ReportCase {
    // The object name of the window, and the key by which some tests pick single cases. Those
    // compare it through QLatin1String, which compares characters; two bare pointers would compare
    // addresses.
    const char* window;
    std::function<JournalReportForm&()> create;
    QString caption;
    bool period;          // From and To, or one as-of date
    // Zero for the windows with one date, which have no preset list; the frame test then skips the
    // count.
    int presetCount;      // entries of ComboTime
    bool computesAtLoad;  // otherwise shows the hint
    // Left empty for the windows that compute at load, since they show a report in its place.
    QString hint;
    bool printTakesFocus;
    // The expected text for the window's dates as they stand.
    std::function<QString(JournalReportForm&, qm::test::LedgerCompany&)> expected;
};

// The From date, or the as-of date where the window has one picker. An emptied picker gives a null
// QDate.
QDate fromOf(JournalReportForm& w) { return w.DTPicker1->value().value_or(QDate()); }
// Windows with an as-of date have no second picker, hence the pointer check before it is read.
QDate toOf(JournalReportForm& w) { return w.DTPicker2 ? w.DTPicker2->value().value_or(QDate()) : QDate(); }

// Built once, at the first call, and handed out by reference. The long lock test needs that: it
// takes begin() and end() from separate calls, and they must belong to the same vector.
const std::vector<ReportCase>& reportCases()
{
    // The lambdas spell out their return type because a deduced one would drop the reference and
    // try to return the window by value.
    static const std::vector<ReportCase> cases = {
        {"frmGeneralJournalReport", [] () -> JournalReportForm& { return qm::ui::createNew<frmGeneralJournalReport>(); },
         "General Journal - Report", true, 14, false, kDatesHint, true,
         [](JournalReportForm& w, qm::test::LedgerCompany&) {
             return generalJournalReport(journalOnFile(), kReportCaption, fromOf(w), toOf(w));
         }},
        {"frmGeneralLedger", [] () -> JournalReportForm& { return qm::ui::createNew<frmGeneralLedger>(); },
         "General Ledger", true, 14, false, "Select Account and Enter Dates.", true,
         [](JournalReportForm& w, qm::test::LedgerCompany&) {
             // The list shows accounts indented, while the report function is given the bare text:
             // the blanks in front of "101 Cash" are trimmed off.
             const QString account = static_cast<frmGeneralLedger&>(w).ComboChartofAccounts->text().trimmed();
             return generalLedgerReport(journalOnFile(), account, kReportCaption, fromOf(w), toOf(w));
         }},
        {"frmTrialBalance", [] () -> JournalReportForm& { return qm::ui::createNew<frmTrialBalance>(); }, "Trial Balance",
         false, 0, true, {}, true,
         [](JournalReportForm& w, qm::test::LedgerCompany&) {
             // An as-of report has one date, so the first picker alone decides the expected text.
             return trialBalanceReport(journalOnFile(), kReportCaption, fromOf(w));
         }},
        {"frmIncomeStatement", [] () -> JournalReportForm& { return qm::ui::createNew<frmIncomeStatement>(); },
         "Income Statement", true, 10, true, {}, true,
         [](JournalReportForm& w, qm::test::LedgerCompany&) {
             return incomeStatementReport(journalOnFile(), kReportCaption, fromOf(w), toOf(w));
         }},
        {"frmStatementOwnersEquity", [] () -> JournalReportForm& { return qm::ui::createNew<frmStatementOwnersEquity>(); },
         "Statement of Owners Equity", true, 12, true, {}, true,
         [](JournalReportForm& w, qm::test::LedgerCompany& c) {
             // Two sources meet here: the entries come from the journal file, the draws from the
             // company's table as it is at the moment of the call. The table must be readable
             // then, so this cannot be worked out under an exclusive lock.
             return ownersEquityReport(journalOnFile(), drawRows(c.open()), kReportCaption, fromOf(w), toOf(w));
         }},
        {"frmBalanceSheet", [] () -> JournalReportForm& { return qm::ui::createNew<frmBalanceSheet>(); }, "Balance Sheet",
         false, 0, true, {}, false,
         [](JournalReportForm& w, qm::test::LedgerCompany&) {
             return balanceSheetReport(journalOnFile(), kReportCaption, fromOf(w));
         }},
        {"frmStatementofCashFlows", [] () -> JournalReportForm& { return qm::ui::createNew<frmStatementofCashFlows>(); },
         "Statement of Cash Flows", true, 14, false, kDatesHint, false,
         [](JournalReportForm& w, qm::test::LedgerCompany& c) {
             // Like the owners equity case, this opens the company, here for the chart of
             // accounts, besides reading the journal file.
             return cashFlowReport(journalOnFile(), chartRows(c.open()), kReportCaption, fromOf(w), toOf(w));
         }},
    };
    return cases;
}

// The general ledger computes only for an account of the chart.
void chooseCash(JournalReportForm& w)
{
    // For the other windows the cast gives null and nothing happens, so loops over the cases can
    // call this without asking which window they hold.
    if (auto* gl = qobject_cast<frmGeneralLedger*>(&w))
        gl->ComboChartofAccounts->setText("            101 Cash");
}

// Sets the dates without computing. A window with one date takes `to` and ignores `from`, so kFrom
// and kTo mean "as of 28 February 2006" there.
void setPeriod(JournalReportForm& w, const QDate& from, const QDate& to)
{
    if (w.periodPicker())
        w.periodPicker()->setDates({from, to});
    else
        w.DTPicker1->setValue(to);
}

TEST_F(ReportWindows, EachWindowOpensWithItsFrame)
{
    // No window is closed inside the loop, so this also shows that the windows can stand open
    // beside one another.
    for (const ReportCase& c : reportCases()) {
        SCOPED_TRACE(c.window);
        JournalReportForm& w = c.create();
        w.showForm();
        EXPECT_EQ(w.objectName(), c.window);
        EXPECT_EQ(w.caption(), c.caption);
        EXPECT_EQ(w.TextReport->font().pointSizeF(), 9.75);
        EXPECT_EQ(w.CommandPrint->toolTip(), "View Print Document");
        EXPECT_EQ(w.LabelDate->caption(), "Date");
        EXPECT_TRUE(w.LabelDate->font().bold());
        EXPECT_EQ(w.DTPicker2 != nullptr, c.period);
        EXPECT_EQ(w.ComboTime != nullptr, c.period);
        // On the pinned day "This Month" ends today, on 15 February, and not at the end of the
        // month.
        if (c.period) {
            EXPECT_EQ(w.ComboTime->text(), "This Month");
            EXPECT_EQ(w.ComboTime->listCount(), c.presetCount);
            EXPECT_EQ(w.ComboTime->toolTip(), "Select List Transactions or Time Period");
            EXPECT_EQ(w.DTPicker1->value(), QDate(2006, 2, 1));
            EXPECT_EQ(w.DTPicker2->value(), kToday);
        } else {
            EXPECT_EQ(w.DTPicker1->value(), kToday);
        }
        // The expected text uses the dates the window opened with: 1 to 15 February for a period,
        // 15 February for an as-of report.
        if (c.computesAtLoad)
            EXPECT_EQ(w.TextReport->text(), c.expected(w, company));
        else
            EXPECT_EQ(w.TextReport->text(), c.hint);
    }
    // The defaults window opens when a report finds no journal file. SetUp built one, so the count
    // must stay at zero.
    EXPECT_EQ(defaults.shown, 0);
}

TEST_F(ReportWindows, CalculateWritesThePlainReportOfTheChosenPeriod)
{
    for (const ReportCase& c : reportCases()) {
        SCOPED_TRACE(c.window);
        JournalReportForm& w = c.create();
        w.showForm();
        chooseCash(w);
        setPeriod(w, kFrom, kTo);
        w.CommandCalculate->click();
        const QString text = w.TextReport->text();
        // The right side is worked out after the click, from the dates still in the pickers and
        // the journal as Calculate left it.
        EXPECT_EQ(text, c.expected(w, company));
        // The company comes from the main window's caption.
        EXPECT_TRUE(text.startsWith(QString(28, ' ') + "Sample Company\r\n")) << text.left(80).toStdString();
        // Equality alone would also hold if both sides said that there are no records; this line
        // shows that the report has entries in it.
        EXPECT_NE(text, layout::kNoRecords);
    }
}

TEST_F(ReportWindows, CalculateUnderALockThatStopsReadsWaitsWithTheWindowAliveAndMakesTheReport)
{
    qm::test::RealLockWaits realWaits;
    for (const ReportCase& c : reportCases()) {
        SCOPED_TRACE(c.window);
        JournalReportForm& w = c.create();
        w.showForm();
        qm::test::fitMainWindow(w);
        chooseCash(w);
        setPeriod(w, kFrom, kTo);
        // A restore elsewhere: not even reads go through for a moment.
        qm::test::WriteLock lock(company.dbPath, qm::test::WriteLock::Exclusive);
        // The lock is taken after the window has loaded and its dates are set, so it is the click
        // that runs into it. It lets go once it has been waited on for kLockHeldMs, which lets
        // that same click finish.
        lock.releaseOnceWaited(qm::test::kLockHeldMs);
        qm::test::EventLoopWatch watch;
        qm::test::clickThroughWindow(w.CommandCalculate);
        // The three checks belong together. The elapsed time shows that the click waited for the
        // lock, the ticks that the event loop turned during the wait, and the longest gap that the
        // window was not still for long at a stretch.
        EXPECT_GE(watch.elapsedMs(), qm::test::kLockHeldMs) << "Calculate waited for the lock";
        EXPECT_GT(watch.ticksInWaits(), 0);
        EXPECT_LT(watch.longestInWaitsMs(), qm::test::kLoopStillMs);
        // Working out the expected text opens the company for two of the cases, which is possible
        // because the lock has been released by now.
        EXPECT_EQ(w.TextReport->text(), c.expected(w, company));
    }
    EXPECT_EQ(defaults.shown, 0);
}

TEST_F(ReportWindows, TheJournalRebuiltUnderALockHeldThroughoutSaysDatabaseLockedInTheProgramsWords)
{
    qm::app::registerOperation("RefreshJournal", [] { frmLoadGJtxt::RefreshJournal(); });
    // Runs on every way out of the test, a failed assertion included, so the operation does not
    // stay registered for the tests that follow.
    const auto unregister = qScopeGuard([] { qm::app::unregisterWindow("RefreshJournal"); });
    for (const ReportCase& c : reportCases()) {
        if (c.window != QLatin1String("frmTrialBalance"))
            continue;
        JournalReportForm& w = c.create();
        w.showForm();
        qm::test::fitMainWindow(w);
        setPeriod(w, kFrom, kTo);
        // Saved elsewhere, then a restore there holds the file.
        company.addJournalRow("0000000900", "20060215", "GJ-900", "101 Cash", "Counter sale", "10.00");
        // Both lines of the entry go in before the lock, which would keep this writer out too.
        // Being newer than the journal file, they leave Calculate a rebuild to do.
        company.addJournalRow("0000000901", "20060215", "GJ-900", "311 Owner`s, Capital", "Counter sale", "10.00");
        // No release is arranged here, so the lock lasts to the end of the loop body and outlives
        // the click.
        qm::test::WriteLock lock(company.dbPath, qm::test::WriteLock::Exclusive);
        // Has to be announced before the click, because the message appears and is answered while
        // the click is still being handled.
        dialogs.expect(qm::ui::kLockedMessage, "Database Locked", qm::ui::vbOK,
                       qm::ui::vbOKOnly + qm::ui::vbInformation);
        qm::test::clickThroughWindow(w.CommandCalculate);
        // Asked while the lock is still held: the message must not have needed the lock to go
        // first.
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_FALSE(dialogs.shown().join('\n').contains(company.dbPath)) << "no path, no SQLite words";
    }
}

// Under a lock that outlasts the program's wait, whether the other
// workstation lets reads through or not, Calculate with a journal to bring
// up to date: one that cannot read the company waits once, showing it, and
// says "Database Locked" once while the other still holds the file (no
// rebuild then waits for the same lock again), the report box as it was;
// one that reads through makes the report from the books as they stand.
class ReportWindowsLongLock : public ReportWindows,
                              public ::testing::WithParamInterface<qm::test::WriteLock::Kind> {};

TEST_P(ReportWindowsLongLock, CalculateWaitsOnceAndSaysSoOnceBeforeTheLockIsGone)
{
    qm::test::RealLockWaits realWaits;
    // One window is enough for this test, and the trial balance is picked by name. Its dates are
    // left as they open, as of 15 February.
    const auto c = std::find_if(reportCases().begin(), reportCases().end(),
                                [](const ReportCase& r) { return r.window == QLatin1String("frmTrialBalance"); });
    ASSERT_NE(c, reportCases().end());
    JournalReportForm& w = c->create();
    w.showForm();
    qm::test::fitMainWindow(w);
    // The trial balance computes at load, so this is a real report from before the two rows below
    // were added.
    const QString before = w.TextReport->text();
    // Saved elsewhere since the journal was built.
    company.addJournalRow("0000000900", "20060215", "GJ-900", "101 Cash", "Counter sale", "10.00");
    // Both rows are dated 15 February, the window's as-of date, so they fall inside the report and
    // must change its text.
    company.addJournalRow("0000000901", "20060215", "GJ-900", "311 Owner`s, Capital", "Counter sale", "10.00");

    // In SQLite an exclusive lock alone keeps readers out. Under the other two kinds the company
    // can still be read, so the report is expected at once and no message is.
    const bool refused = GetParam() == qm::test::WriteLock::Exclusive;
    qm::test::expectOneWaitSaidWhileHeld(dialogs, company.dbPath, GetParam(), refused,
                                         [&] { qm::test::clickThroughWindow(w.CommandCalculate); });
    // The refused click must leave the box untouched; one that reads through must show the added
    // entry.
    EXPECT_EQ(w.TextReport->text(), refused ? before : c->expected(w, company));
    // With the lock gone, the same click succeeds for all three kinds. For the refused one this
    // shows that the earlier failure did not leave the window or the journal in a state that
    // blocks a later report.
    qm::test::clickThroughWindow(w.CommandCalculate);
    EXPECT_EQ(w.TextReport->text(), c->expected(w, company));
    EXPECT_NE(w.TextReport->text(), before);
    EXPECT_EQ(defaults.shown, 0);
}

// The last argument names the test instances after their lock, so a failure names the kind and not
// an index.
INSTANTIATE_TEST_SUITE_P(Locks, ReportWindowsLongLock,
                         ::testing::Values(qm::test::WriteLock::Reserved, qm::test::WriteLock::Exclusive,
                                           qm::test::WriteLock::Reading),
                         [](const auto& info) { return std::string(qm::test::lockKindName(info.param)); });

// The reports that read the company's tables beside the journal: under a
// lock held throughout, Calculate says what every lock says, under the one
// title a lock has, and leaves the box as it was.
TEST_F(ReportWindows, CalculateUnderALockHeldThroughoutSaysTheLockUnderItsOneTitle)
{
    for (const ReportCase& c : reportCases()) {
        if (c.window != QLatin1String("frmStatementOwnersEquity") && c.window != QLatin1String("frmStatementofCashFlows"))
            continue;
        SCOPED_TRACE(c.window);
        // Each finds the journal as it was built: a rebuild refused under
        // the lock leaves none, and the next window would only open the
        // defaults window.
        const auto built = rebuildJournal(company.connectString, JournalReportForm::journalPath());
        ASSERT_TRUE(built.ok) << built.error.toStdString();
        JournalReportForm& w = c.create();
        w.showForm();
        qm::test::fitMainWindow(w);
        setPeriod(w, kFrom, kTo);
        // Setting the period does not compute, so this is still the text from load: a report for
        // the owners equity window, the hint for the cash flow window.
        const QString before = w.TextReport->text();
        {
            // The braces end the lock before the windows are closed and before the next round
            // rebuilds the journal, which has to read the company.
            qm::test::WriteLock lock(company.dbPath, qm::test::WriteLock::Exclusive);
            dialogs.expect(qm::ui::kLockedMessage, "Database Locked", qm::ui::vbOK,
                           qm::ui::vbOKOnly + qm::ui::vbInformation);
            qm::test::clickThroughWindow(w.CommandCalculate);
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
            EXPECT_EQ(w.TextReport->text(), before);
        }
        // Each round starts with no report window left over from the one before.
        qm::ui::closeAll();
        qm::test::flushDeletes();
    }
    EXPECT_EQ(defaults.shown, 0);
}

TEST_F(ReportWindows, APresetSetsThePickersAndOnlyCalculateComputes)
{
    auto& w = qm::ui::createNew<frmIncomeStatement>();
    w.showForm();
    const QString atLoad = w.TextReport->text();
    // From 15 February 2006 this preset goes back to 1 January through 31 December 2005. Both
    // pickers must follow while the box keeps the text from load.
    w.ComboTime->setListIndex(w.ComboTime->findText(qm::forms::preset::LastYear));
    EXPECT_EQ(w.DTPicker1->value(), QDate(2005, 1, 1));
    EXPECT_EQ(w.DTPicker2->value(), QDate(2005, 12, 31));
    EXPECT_EQ(w.TextReport->text(), atLoad);

    w.CommandCalculate->click();
    // The dates are written out instead of being read from the pickers, so the check does not
    // depend on the pickers being right.
    EXPECT_EQ(w.TextReport->text(),
              incomeStatementReport(journalOnFile(), kReportCaption, QDate(2005, 1, 1), QDate(2005, 12, 31)));
}

TEST_F(ReportWindows, TwoWindowsOfOneReportKeepTheirOwnText)
{
    auto& first = qm::ui::createNew<frmBalanceSheet>();
    auto& second = qm::ui::createNew<frmBalanceSheet>();
    first.showForm();
    second.showForm();
    ASSERT_NE(&first, &second);
    // Both windows open with the same as-of date, so this text also stands for what the first one
    // showed before its date is moved.
    const QString before = second.TextReport->text();
    first.DTPicker1->setValue(QDate(2006, 1, 15));
    first.CommandCalculate->click();
    EXPECT_EQ(first.TextReport->text(), balanceSheetReport(journalOnFile(), kReportCaption, QDate(2006, 1, 15)));
    // Shows that the new date made a difference; without it, the last check would pass even if the
    // two windows shared one text that had not changed.
    EXPECT_NE(first.TextReport->text(), before);
    EXPECT_EQ(second.TextReport->text(), before);
}

TEST_F(ReportWindows, PrintOpensADocumentWithTheTextAsItStands)
{
    for (const ReportCase& c : reportCases()) {
        SCOPED_TRACE(c.window);
        JournalReportForm& w = c.create();
        w.showForm();
        chooseCash(w);
        setPeriod(w, kFrom, kTo);
        w.CommandCalculate->click();
        // An edit of the user's goes along.
        w.TextReport->setText(w.TextReport->text() + "Checked by the owner\r\n");
        // Documents from earlier rounds stay open, so the check is for one more than before and
        // not for exactly one.
        const int before = int(documents().size());

        w.CommandPrint->click();

        const auto docs = documents();
        ASSERT_EQ(docs.size(), before + 1);
        qm::print::frmRTF* doc = docs.last();
        EXPECT_EQ(doc->caption(), c.caption);
        // The box was edited after Calculate, so equality here means that Print copies what the
        // box holds and does not compute the report again.
        EXPECT_EQ(doc->text(), w.TextReport->text());
        EXPECT_EQ(doc->ComboFontName->text(), "Courier New");
        EXPECT_EQ(doc->ComboFontSize->text(), "10");
        // With the focus or without, nobody edited the printout.
        EXPECT_FALSE(doc->documentChanged());
    }
}

TEST_F(ReportWindows, PrintBeforeCalculateCopiesTheHint)
{
    // The cash flow window does not compute at load, so before Calculate its box holds the hint
    // and nothing else.
    auto& w = qm::ui::createNew<frmStatementofCashFlows>();
    w.showForm();
    // Calls the click handler directly because it returns the document it opened, which saves
    // looking for it among the loaded forms.
    qm::print::frmRTF& doc = w.CommandPrint_Click();
    EXPECT_EQ(doc.text(), kDatesHint);
    EXPECT_FALSE(doc.documentChanged());
}

TEST_F(ReportWindows, WithoutTheJournalFileTheDefaultsWindowOpensInsteadOfComputing)
{
    ASSERT_TRUE(qm::files::remove(JournalReportForm::journalPath()));
    for (const ReportCase& c : reportCases()) {
        SCOPED_TRACE(c.window);
        // The count runs on over all windows, so each round measures from where it began. A window
        // that computes at load adds one when shown and one on the click, two in all; another adds
        // just the one on the click.
        const int before = defaults.shown;
        JournalReportForm& w = c.create();
        w.showForm();
        // The four that compute at load open the defaults window at once and
        // stay empty.
        EXPECT_EQ(defaults.shown, before + (c.computesAtLoad ? 1 : 0));
        const QString shown = w.TextReport->text();
        EXPECT_EQ(shown, c.computesAtLoad ? QString() : c.hint);

        chooseCash(w);
        setPeriod(w, kFrom, kTo);
        w.CommandCalculate->click();
        EXPECT_EQ(defaults.shown, before + (c.computesAtLoad ? 2 : 1));
        // A report that could not be made leaves the box as it was, whether that is empty or the
        // hint.
        EXPECT_EQ(w.TextReport->text(), shown);
    }
}

TEST_F(ReportWindows, AnEmptyJournalFileCountsAsPresentAndIsBroughtUpToDate)
{
    // No stamp vouches for a file written by another hand: it is rebuilt
    // rather than taken for books without entries.
    ASSERT_TRUE(qm::files::writeText(JournalReportForm::journalPath(), QString()));
    // Opening this window computes nothing, so the empty file is first met by the click on
    // Calculate.
    auto& w = qm::ui::createNew<frmGeneralJournalReport>();
    w.showForm();
    setPeriod(w, kFrom, kTo);
    w.CommandCalculate->click();
    EXPECT_EQ(defaults.shown, 0);
    // By now the journal file has been written again, so reading it gives the sample entries. Had
    // it stayed empty, the next check would fail, since both sides would then say that there are
    // no records.
    EXPECT_EQ(w.TextReport->text(), generalJournalReport(journalOnFile(), kReportCaption, kFrom, kTo));
    EXPECT_NE(w.TextReport->text(), layout::kNoRecords);
}

// Every report that reads the journal rebuilds it first when anything was
// saved since it was built, and only then.
TEST_F(ReportWindows, ReportsRebuildTheJournalOnlyWhenTheBooksChanged)
{
    // Counts the rebuilds asked for through the registered operation. The lambda holds this
    // variable by reference, so the operation must be unregistered before the variable goes; the
    // guard is declared after it and is therefore destroyed first.
    int rebuilds = 0;
    qm::app::registerOperation("RefreshJournal", [&] {
        ++rebuilds;
        frmLoadGJtxt::RefreshJournal();
    });
    const auto unregister = qScopeGuard([] { qm::app::unregisterWindow("RefreshJournal"); });
    for (const ReportCase& c : reportCases()) {
        SCOPED_TRACE(c.window);
        JournalReportForm& w = c.create();
        w.showForm();
        chooseCash(w);
        setPeriod(w, kFrom, kTo);
        w.CommandCalculate->click();
        // Covers the load as well as the click, since the counter is watched from before the
        // window is shown.
        EXPECT_EQ(rebuilds, 0) << "unchanged books are not rebuilt";

        // Saved from another workstation after the journal was built.
        static int entry = 100;
        ++entry;
        company.addJournalRow(QString::number(2 * entry).rightJustified(10, '0'), "20060215",
                              QString("GJ-%1").arg(entry), "101 Cash", "Counter sale", "10.00");
        company.addJournalRow(QString::number(2 * entry + 1).rightJustified(10, '0'), "20060215",
                              QString("GJ-%1").arg(entry), "311 Owner`s, Capital", "Counter sale", "10.00");
        w.CommandCalculate->click();
        EXPECT_EQ(rebuilds, 1);
        EXPECT_FALSE(qm::ui::hasInstance<frmLoadGJtxt>()) << "the builder's window closes when done";
        EXPECT_EQ(w.TextReport->text(), c.expected(w, company));
        // Looks into the file itself, so that a report which took the new entry from elsewhere
        // would not pass for a rebuild.
        const QVector<JournalEntryLine> onFile = journalOnFile();
        EXPECT_TRUE(std::any_of(onFile.begin(), onFile.end(),
                                [&](const JournalEntryLine& l) { return l.docRef == QString("GJ-%1").arg(entry); }));
        // Nothing was saved since the rebuild, so a further click must use the file as it is.
        w.CommandCalculate->click();
        EXPECT_EQ(rebuilds, 1);
        // Set back for the next window, which must start from an up-to-date journal and again
        // count from zero.
        rebuilds = 0;
        w.unload();
        qm::test::flushDeletes();
    }
}

TEST_F(ReportWindows, MissingDatesGiveTheDateMessageInTheBox)
{
    struct Case {
        std::function<JournalReportForm&()> create;
        // Picks which of two wordings of the date message the window is expected to use.
        bool through;
    };
    const std::vector<Case> cases = {
        {[]() -> JournalReportForm& { return qm::ui::createNew<frmGeneralJournalReport>(); }, true},
        {[]() -> JournalReportForm& { return qm::ui::createNew<frmGeneralLedger>(); }, true},
        {[]() -> JournalReportForm& { return qm::ui::createNew<frmIncomeStatement>(); }, false},
        {[]() -> JournalReportForm& { return qm::ui::createNew<frmStatementOwnersEquity>(); }, false},
    };
    for (const Case& c : cases) {
        JournalReportForm& w = c.create();
        SCOPED_TRACE(w.objectName().toStdString());
        w.showForm();
        chooseCash(w);
        // One missing date is enough: From keeps 1 February, and the message must still take the
        // place of the report.
        w.DTPicker2->setValue(std::nullopt);
        w.CommandCalculate->click();
        EXPECT_EQ(w.TextReport->text(), layout::dateCheckMessage(c.through));
    }
}

TEST_F(ReportWindows, ChangingAPickerByHandTurnsThePresetIntoListTransactions)
{
    auto& w = qm::ui::createNew<frmIncomeStatement>();
    w.showForm();
    const QString atLoad = w.TextReport->text();
    // Goes to the inner editor, as a change by the user does. Setting both dates through the
    // period picker, as the other tests do, is a different route.
    w.DTPicker1->dateEdit()->setDate(QDate(2006, 1, 10));
    EXPECT_EQ(w.ComboTime->text(), qm::forms::preset::ListTransactions);
    EXPECT_EQ(w.TextReport->text(), atLoad);
}

TEST_F(ReportWindows, TheReportBoxSwitchesTheEditMenu)
{
    auto& w = qm::ui::createNew<frmTrialBalance>();
    w.showForm();
    qm::test::fitMainWindow(w);
    auto& main = qm::app::MDIMain::instance();
    // The report box, the date picker beside it, the report box again.
    const struct {
        QWidget* target;
        bool on;
    } steps[] = {{w.TextReport, true}, {w.DTPicker1->dateEdit(), false}, {w.TextReport, true}};
    for (const auto& s : steps) {
        qm::test::clickThroughWindow(s.target);
        QWidget* focus = QApplication::focusWidget();
        // A date edit may hand the focus to the line edit inside it, so a child of the clicked
        // widget counts as well.
        ASSERT_TRUE(focus == s.target || s.target->isAncestorOf(focus)) << s.target->objectName().toStdString();
        EXPECT_EQ(main.editControlsEnabled(), s.on) << s.target->objectName().toStdString();
    }
}

// ---- General ledger -------------------------------------------------------------

TEST_F(ReportWindows, LedgerListsTheChartAndRefusesATextOutsideIt)
{
    auto& w = qm::ui::createNew<frmGeneralLedger>();
    w.showForm();
    const auto chart = chartRows(company.open());
    // The list opens on its heading, which is no account. That is why the other tests choose one
    // before they calculate.
    EXPECT_EQ(w.ComboChartofAccounts->text(), "Chart of Accounts");
    EXPECT_EQ(w.strAccountList, ledgerAccountList(chart));
    ASSERT_EQ(w.ComboChartofAccounts->listCount(), ledgerAccountEntries(chart).size());
    EXPECT_EQ(w.ComboChartofAccounts->list(0), ledgerAccountEntries(chart).first());

    struct Case {
        QString text;
        bool valid;
    };
    // Headings such as "ASSETS" stand in the list but are refused, as is a text that matches
    // nothing. An account passes with the blanks in front of it or by its name alone.
    const std::vector<Case> cases = {
        {"Chart of Accounts", false},
        {"ASSETS", false},
        {"            101 Cash", true},
        {"Rent Expense", true},
        {"999 Nothing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A marker no report would produce: a refused account must leave it standing, an accepted
        // one must overwrite it.
        w.TextReport->setText("before");
        w.ComboChartofAccounts->setText(c.text);
        if (!c.valid)
            dialogs.expect("Please select a valid Account.", "Chart of Accounts", qm::ui::vbOK,
                           qm::ui::vbOKOnly + qm::ui::vbExclamation);
        w.CommandCalculate->click();
        EXPECT_TRUE(dialogs.allAnswered());
        // Both sides are yes or no. For "999 Nothing" the marker stands and the case is invalid,
        // true on each side; for "Rent Expense" both are false.
        EXPECT_EQ(w.TextReport->text() == "before", !c.valid);
    }
}

TEST_F(ReportWindows, LedgerShowsOnlyThePeriodWithTheBalanceOfEveryEarlierLine)
{
    auto& w = qm::ui::createNew<frmGeneralLedger>();
    w.showForm();
    w.ComboChartofAccounts->setText("            101 Cash");
    setPeriod(w, QDate(2006, 2, 1), QDate(2006, 2, 28));
    w.CommandCalculate->click();
    const QStringList lines = w.TextReport->text().split("\r\n");
    // The February rent only, after 5,000.00 and (400.00) of January.
    ASSERT_GE(lines.size(), 11);
    EXPECT_EQ(lines.at(5), "ACCOUNT: 101 Cash");
    EXPECT_TRUE(lines.at(9).startsWith("02/10/06 Rent February")) << lines.at(9).toStdString();
    // The balance carries the earlier month: 5,000.00 less 400.00 leaves 4,600.00 at the end of
    // January, and the February rent of 600.00 brings it to 4,000.00.
    EXPECT_TRUE(lines.at(9).endsWith("4,000.00")) << lines.at(9).toStdString();
    // An empty line straight after the rent shows that no other entry of the account was listed.
    EXPECT_EQ(lines.at(10), "");
}

// The account typed by its number, its own name or its whole text in other
// letters: the ledger of that account, under the chart's own text.
TEST_F(ReportWindows, LedgerTakesTheAccountByItsNumberNameOrWholeText)
{
    for (const char* typed : {"101", "Cash", "101 CASH"}) {
        SCOPED_TRACE(typed);
        auto& w = qm::ui::createNew<frmGeneralLedger>();
        w.showForm();
        // Typed keys go to the active window, so the window is brought to the front before any
        // typing.
        qm::test::showActive(*w.window());
        qm::test::fitMainWindow(w);
        setPeriod(w, QDate(2006, 2, 1), QDate(2006, 2, 28));
        qm::test::typeOver(w.ComboChartofAccounts, QString::fromLatin1(typed));
        qm::test::clickThroughWindow(w.CommandCalculate);
        EXPECT_TRUE(dialogs.allAnswered());
        // Calculate puts the chart's own text in place of what was typed: "101", "Cash" and "101
        // CASH" all end as "101 Cash".
        EXPECT_EQ(w.ComboChartofAccounts->text(), "101 Cash");
        const QStringList lines = w.TextReport->text().split("\r\n");
        ASSERT_GE(lines.size(), 10);
        EXPECT_EQ(lines.at(5), "ACCOUNT: 101 Cash");
        EXPECT_TRUE(lines.at(9).startsWith("02/10/06 Rent February")) << lines.at(9).toStdString();
        w.unload();
        qm::test::flushDeletes();
    }
}

// ---- Table reads --------------------------------------------------------------------

TEST_F(ReportWindows, TableReadsTakeTheChartWithNumbersAndTheDrawsOnly)
{
    qm::test::skipBooksCheck(qm::test::BooksFault::UnnamedAccount, "a row naming no account is what the reads skip");
    auto c = company.open();
    c.execute("INSERT INTO ChartofAccounts (AccountNumber, AccountType, AccountCategory, AccountDescription) "
              "VALUES (?,?,?,?)",
              {QString(""), QString("ASSETS"), QString("X"), QString("No number")});
    // The row above has an empty number, while this one leaves the column out and so stores NULL.
    // Both kinds must be skipped.
    c.execute("INSERT INTO ChartofAccounts (AccountType, AccountDescription) VALUES (?,?)",
              {QString("ASSETS"), QString("Null number")});
    company.addJournalRow("0000000007", "20060220", "GJ-4", "3120 Other", "Not a draw of 312?", "1.00");

    const auto chart = readReportChart(c);
    // The two added rows must not appear, so the count has to match the helper's, which leaves out
    // rows without a number too.
    EXPECT_EQ(chart.size(), chartRows(c).size());
    for (const auto& r : chart)
        EXPECT_FALSE(r.accountNumber.isEmpty());

    const auto draws = readOwnerDraws(c);
    // Each draw is joined into one string, so a single comparison covers the date, account, amount
    // and order of the rows.
    QStringList got;
    for (const auto& d : draws)
        got << d.dateSort + ' ' + d.description + ' ' + d.amount;
    // LIKE '312%' is a prefix test: 3120 comes along (the report drops it).
    EXPECT_EQ(got, (QStringList{"20060131 312 Owner`s, Drawing (400.00)", "20060220 3120 Other 1.00"}));
}

TEST_F(ReportWindows, OwnersEquityReadsDrawsEnteredSinceTheLastRebuild)
{
    auto& w = qm::ui::createNew<frmStatementOwnersEquity>();
    w.showForm();
    // Added after SetUp built the journal, so the report is right only if Calculate takes in what
    // was saved since.
    company.addJournalRow("0000000007", "20060212", "GJ-4", "312 Owner`s, Drawing", "Owner draw", "(250.00)");
    setPeriod(w, kFrom, kTo);
    w.CommandCalculate->click();
    EXPECT_EQ(w.TextReport->text(),
              ownersEquityReport(journalOnFile(), drawRows(company.open()), kReportCaption, kFrom, kTo));
    // The sample's draw of (400.00) and this one of (250.00) add up to (650.00), so the total
    // shows that both were counted.
    EXPECT_TRUE(w.TextReport->text().contains("(650.00)"));
}

TEST_F(ReportWindows, GeneralJournalReportLeavesNoEntryListFileBehind)
{
    const QString docFile = qm::files::inProgramFolder("doc.txt");
    // Put there beforehand, so that its being gone later is the doing of the report.
    ASSERT_TRUE(qm::files::writeText(docFile, "GJ-9\r\n"));
    auto& w = qm::ui::createNew<frmGeneralJournalReport>();
    w.showForm();
    // A period without lines ends before the entry list: the file stays.
    setPeriod(w, QDate(2005, 1, 1), QDate(2005, 1, 31));
    w.CommandCalculate->click();
    EXPECT_EQ(w.TextReport->text(), layout::kNoRecords);
    EXPECT_TRUE(qm::files::exists(docFile));

    setPeriod(w, kFrom, kTo);
    w.CommandCalculate->click();
    EXPECT_NE(w.TextReport->text(), layout::kNoRecords);
    // A report that has lines gets as far as the entry list and removes the file when it is done
    // with it.
    EXPECT_FALSE(qm::files::exists(docFile));
}

// `count` counter sales in January 2006, a line each for cash and sales,
// numbered from `firstNumber`; the journal file rebuilt over them.
void addCounterSales(qm::test::LedgerCompany& company, int count, int firstNumber, const QString& amount)
{
    {
        // The inner braces close this connection before the rebuild below opens the company for
        // itself.
        qm::data::Connection c = company.open();
        // One transaction for all the rows; otherwise SQLite would commit each insert on its own,
        // which is slow for thousands of them.
        c.execute("BEGIN");
        for (int i = 0; i < count; ++i) {
            const QString ref = QString("GJ-%1").arg(firstNumber + i);
            // The days run from 10 to 29 and start over: i = 0 gives 20060110, i = 19 gives
            // 20060129, i = 20 gives 20060110 again. They keep two digits and stay within January.
            const QString day = QString("200601%1").arg(10 + i % 20);
            // Each sale has two lines, told apart by the first digit of the account. With
            // firstNumber 1000 and i = 3, cash gets line number 1006 and the plain amount, sales
            // gets 1007 and the amount in parentheses.
            for (const char* account : {"101 Cash", "401 Sales"})
                c.execute("INSERT INTO GeneralJournal (strNumber,DateSort,DateTrans,DocRef,Description,Explanation,"
                          "AmountSort,Amount) VALUES (?,?,?,?,?,?,' ',?)",
                          {QString::number(firstNumber + 2 * i + (account[0] == '4')).rightJustified(10, '0'), day,
                           day.mid(4, 2) + '/' + day.mid(6, 2) + "/06", ref, account, "Counter sale " + ref,
                           account[0] == '1' ? amount : "(" + amount + ")"});
        }
        c.execute("COMMIT");
    }
    // A failed assertion leaves this helper but not the test that called it, which then goes on
    // with the journal file as it is.
    ASSERT_TRUE(rebuildJournal(company.connectString, JournalReportForm::journalPath()).ok);
}

TEST_F(ReportWindows, ALongJournalReportKeepsTheProgramRunningAndMayBeClosedMeanwhile)
{
    // Enough entries that the report takes a while.
    addCounterSales(company, 600, 1000, "123.45");

    auto& w = qm::ui::createNew<frmGeneralJournalReport>();
    w.showForm();
    setPeriod(w, kFrom, kTo);
    // A timer of the program's own fires only while its event loop runs.
    int turns = 0;
    QTimer timer;
    // An interval of zero makes the timer fire on every turn of the event loop, so the count shows
    // how often the loop ran.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++turns; });
    timer.start();
    // The click returns when Calculate is done. A turn counted between start and stop therefore
    // happened while the report was being made.
    QTest::mouseClick(w.CommandCalculate, Qt::LeftButton);
    timer.stop();
    EXPECT_GT(turns, 0);
    const QString expected = generalJournalReport(journalOnFile(), kReportCaption, kFrom, kTo);
    ASSERT_GT(expected.size(), 64 * 1024);
    EXPECT_EQ(w.TextReport->text(), expected);
    // The user's edit goes in as before, after the report.
    QTest::keyClick(w.TextReport, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w.TextReport, "ok");
    EXPECT_EQ(w.TextReport->text(), expected + "ok");

    // Closed while the next report is made: the work stops there.
    const QPointer<JournalReportForm> window(&w);
    bool closed = false;
    // A second handler on the same timer. The flag lets it close the window once, although the
    // timer goes on firing.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!closed && window && window->TextReport->text().size() > 1000) {
            closed = true;
            window->subWindow()->close();
        }
    });
    timer.start();
    setPeriod(w, kFrom, QDate(2006, 1, 31));
    QTest::mouseClick(w.CommandCalculate, Qt::LeftButton);
    timer.stop();
    EXPECT_TRUE(closed);
    // Closing may already have deleted the window or just marked it as unloaded; either counts as
    // closed.
    EXPECT_TRUE(!window || window->isUnloaded());
}

// A general journal report window over the whole test period, calculated
// with a click; the text the plain report gives for it.
QString calculatedGeneralJournal(frmGeneralJournalReport& w)
{
    w.showForm();
    qm::test::fitMainWindow(w);
    setPeriod(w, kFrom, kTo);
    QTest::mouseClick(w.CommandCalculate, Qt::LeftButton);
    return generalJournalReport(journalOnFile(), kReportCaption, kFrom, kTo);
}

// A report of some thousand lines shows whole at once; the user finds in
// it, selects with the mouse and the keys, copies, and prints all of it.
TEST_F(ReportWindows, ALongReportShowsWholeAndIsFoundSelectedCopiedAndPrinted)
{
    // Gives GJ-5000 to GJ-6499 with two lines each. That makes 3,000 lines before any heading,
    // which is what the line count below builds on.
    addCounterSales(company, 1500, 5000, "10.00");

    auto& w = qm::ui::createNew<frmGeneralJournalReport>();
    const QString expected = calculatedGeneralJournal(w);
    ASSERT_GT(expected.count("\r\n"), 3000);
    EXPECT_EQ(w.TextReport->text(), expected);

    // The end of the report is reached with the keys and is in sight.
    qm::test::clickThroughWindow(w.TextReport);
    ASSERT_EQ(QApplication::focusWidget(), w.TextReport);
    qm::test::keyThroughWindow(Qt::Key_End, Qt::ControlModifier);
    // The position counts a line break as two characters, so the end of the box is the full length
    // of the expected text.
    EXPECT_EQ(w.TextReport->selStart(), expected.size());
    EXPECT_GT(w.TextReport->firstVisibleLine(), 3000);

    // Found, and copied with the keys through the window (the Edit menu's
    // shortcut and the box agree on what Ctrl+C copies).
    qm::test::keyThroughWindow(Qt::Key_Home, Qt::ControlModifier);
    ASSERT_TRUE(w.TextReport->find("Counter sale GJ-6234"));
    // The cash and the sales line of the entry carry the same explanation, so the text occurs more
    // than once; the first place, searched from the top, is the one expected.
    const int found = int(expected.indexOf("Counter sale GJ-6234"));
    EXPECT_EQ(w.TextReport->selStart(), found);
    const QRect shown = w.TextReport->viewport()->rect();
    ASSERT_TRUE(shown.contains(w.TextReport->positionRect(found).center()));
    // Emptied first, so that text left from an earlier copy cannot pass for this one. The same
    // goes for the copy through the menu below.
    QApplication::clipboard()->clear();
    qm::test::keyThroughWindow(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Counter sale GJ-6234");

    // The whole line of the find, by a click at its start and Shift+Down.
    const int lineStart = int(expected.lastIndexOf("\r\n", found)) + 2;
    const int lineEnd = int(expected.indexOf("\r\n", found)) + 2;
    const QRect start = w.TextReport->positionRect(lineStart);
    qm::test::clickAt(w.TextReport->viewport(), QPoint(start.left() + 1, start.center().y()));
    qm::test::keyThroughWindow(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(w.TextReport->selText(), expected.mid(lineStart, lineEnd - lineStart));
    QApplication::clipboard()->clear();
    // The same selection copied through the Edit menu, to go with the copy by keys above.
    qm::app::MDIMain::instance().menuItem("mnuEditCopy")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), expected.mid(lineStart, lineEnd - lineStart));

    // Print takes all of it.
    QTest::mouseClick(w.CommandPrint, Qt::LeftButton);
    const auto docs = documents();
    ASSERT_FALSE(docs.isEmpty());
    EXPECT_EQ(docs.last()->text(), expected);
}

// What a screen reader reads of a computed report: the box is named after
// the report, gives each line at its offset and the words in it, and the
// caret it reports follows the keys.
TEST_F(ReportWindows, AScreenReaderReadsTheReportByLineAndFollowsTheCaret)
{
    addCounterSales(company, 3, 5000, "10.00");
    auto& w = qm::ui::createNew<frmGeneralJournalReport>();
    const QString expected = calculatedGeneralJournal(w);
    ASSERT_EQ(w.TextReport->text(), expected);
    const QStringList lines = expected.split("\r\n");
    int known = -1;
    for (int i = 0; i < lines.size() && known < 0; ++i)
        if (lines[i].contains("Counter sale"))
            known = i;
    // The checks below also read the lines before and after this one, so it must not be the first.
    ASSERT_GT(known, 2);
    // Adds up the earlier lines with 2 for each break: after lines of 10 and 0 characters, the
    // next one starts at 14.
    int lineStart = 0;
    for (int i = 0; i < known; ++i)
        lineStart += int(lines[i].size()) + 2;

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w.TextReport);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), "Report Text") << "apart from the window's caption";
    EXPECT_TRUE(face->state().readOnly || face->state().editable);
    QAccessibleTextInterface* text = face->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), expected.size());
    EXPECT_EQ(text->text(0, text->characterCount()), expected);

    int start = -1, end = -1;
    // Asked from the middle of the line, the answer is the whole line with its break, and the end
    // offset lies just past that break.
    EXPECT_EQ(text->textAtOffset(lineStart + 5, QAccessible::LineBoundary, &start, &end), lines[known] + "\r\n");
    EXPECT_EQ(start, lineStart);
    EXPECT_EQ(end, lineStart + lines[known].size() + 2);
    EXPECT_EQ(text->textAfterOffset(lineStart, QAccessible::LineBoundary, &start, &end), lines[known + 1] + "\r\n");
    EXPECT_EQ(text->textBeforeOffset(lineStart, QAccessible::LineBoundary, &start, &end), lines[known - 1] + "\r\n");
    const int word = lineStart + int(lines[known].indexOf("Counter"));
    // An offset two characters into the word still gives the whole word and the place where it
    // starts.
    EXPECT_EQ(text->textAtOffset(word + 2, QAccessible::WordBoundary, &start, &end), "Counter");
    EXPECT_EQ(start, word);
    EXPECT_EQ(text->textAtOffset(word, QAccessible::CharBoundary, &start, &end), "C");

    // Where the screen reader points, the box says what lies there.
    EXPECT_EQ(text->offsetAtPoint(text->characterRect(0).center()), 0);

    // The caret the screen reader follows, moved by the keys.
    qm::test::clickThroughWindow(w.TextReport);
    ASSERT_EQ(QApplication::focusWidget(), w.TextReport);
    qm::test::keyThroughWindow(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(text->cursorPosition(), expected.size());
    qm::test::keyThroughWindow(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(text->cursorPosition(), 0);
    // From the top, each Down moves one report line, which holds as long as no line wraps in the
    // box. After `known` presses the caret stands at the start of the chosen line.
    for (int i = 0; i < known; ++i)
        qm::test::keyThroughWindow(Qt::Key_Down);
    EXPECT_EQ(text->cursorPosition(), lineStart);
    EXPECT_EQ(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end),
              lines[known] + "\r\n");
    qm::test::keyThroughWindow(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    // The selection ends at the start of the following line, so the line break belongs to it.
    EXPECT_EQ(expected.mid(start, end - start), lines[known] + "\r\n");
}

} // namespace
