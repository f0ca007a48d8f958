#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/openers.h"
#include "ledger/frmloadgjtxt.h"
#include "ledger/journalbuilder.h"
#include "ledger/journalfile.h"
#include "ledger/ledgerwindows.h"
#include "reportwindows_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/write_lock.h"
#include "support/whole_books.h"

using namespace qm::ledger;
using qm::test::ScriptedDialogs;

namespace {

struct JournalBuilderWindow : ::testing::Test {
    qm::test::LedgerCompany company;
    ScriptedDialogs dialogs;

    void SetUp() override { qm::test::showActive(qm::app::MDIMain::instance()); }
    void TearDown() override
    {
        qm::ui::closeAll();
        qm::test::flushDeletes();
        qm::test::expectWholeBooks(company.dbPath);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    }

    frmLoadGJtxt& shown()
    {
        qm::ui::instance<frmLoadGJtxt>().showForm();
        return qm::ui::instance<frmLoadGJtxt>();
    }

    static QStringList amountsOf(const QVector<JournalEntryLine>& lines, const QString& docRef)
    {
        QStringList out;
        for (const auto& l : lines)
            if (l.docRef == docRef)
                out << l.description + '=' + l.amountText;
        return out;
    }
};

TEST_F(JournalBuilderWindow, OpensWaitingForItsTimerAndRefusesToCloseBeforeTheRun)
{
    frmLoadGJtxt& w = shown();
    EXPECT_EQ(w.caption(), "Accounting Data");
    EXPECT_EQ(w.LabelMessage->caption(), "Loading Accounting Data from Database . . .");
    EXPECT_EQ(w.prgLoad->minimum(), 0);
    EXPECT_EQ(w.prgLoad->maximum(), 100);
    EXPECT_EQ(w.prgLoad->value(), 0);
    EXPECT_EQ(w.tmrTimer->interval(), 1000);
    EXPECT_TRUE(w.tmrTimer->isEnabled());
    EXPECT_FALSE(qm::app::MDIMain::instance().editControlsEnabled());

    // Refused silently (the script has no message) while the bar is short of 100.
    EXPECT_FALSE(w.unload(qm::ui::UnloadMode::ControlMenu));
    EXPECT_TRUE(qm::ui::hasInstance<frmLoadGJtxt>());
    EXPECT_FALSE(qm::files::exists(company.journalPath()));

    w.tmrTimer_Timer();
    EXPECT_TRUE(w.isUnloaded());
}

TEST_F(JournalBuilderWindow, FirstTickWritesTheJournalOverAnOldOneAndCloses)
{
    company.addSample();
    ASSERT_TRUE(qm::files::writeText(company.journalPath(), QStringLiteral("stale line\r\n")));

    frmLoadGJtxt& w = shown();
    QSignalSpy progress(w.prgLoad, &QProgressBar::valueChanged);
    w.tmrTimer_Timer();

    EXPECT_EQ(w.ticks(), 1);
    EXPECT_EQ(w.prgLoad->value(), 100);
    EXPECT_TRUE(w.isUnloaded());
    QList<int> values;
    for (const auto& args : progress)
        values << args.at(0).toInt();
    EXPECT_EQ(values, (QList<int>{5, 10, 20, 40, 50, 70, 80, 85, 90, 100}));

    const auto lines = readJournalFile(company.journalPath());
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 10); // six entry lines and four of the invoice
    EXPECT_EQ(lines->first().description, "101 Cash");
    EXPECT_EQ(lines->first().amountText, "5,000.00");
    EXPECT_EQ(amountsOf(*lines, "I-1"),
              (QStringList{"122 Accounts Receivable=1080", "231 Sales Tax Payable=80", "401 Sales Income=1000",
                           "401.2 Sales Discounts=0"}));

    // A later tick of the same window starts nothing.
    qm::files::remove(company.journalPath());
    w.tmrTimer_Timer();
    EXPECT_FALSE(qm::files::exists(company.journalPath()));

    qm::test::flushDeletes();
    EXPECT_FALSE(qm::ui::hasInstance<frmLoadGJtxt>());
}

// The log-in waits for the rebuild, and for nothing else: the run starts on
// the window's first paint. Its timer stands only for a window that is
// never painted; set far off here, so that only the paint can start it.
TEST_F(JournalBuilderWindow, ItsRunStartsOnceItHasPaintedNotOnItsTimer)
{
    company.addSample();
    frmLoadGJtxt& w = shown();
    w.tmrTimer->setInterval(60000);
    EXPECT_EQ(w.ticks(), 0);
    for (int i = 0; i < 50 && !w.isUnloaded(); ++i)
        QApplication::processEvents();
    EXPECT_EQ(w.ticks(), 1);
    EXPECT_TRUE(w.isUnloaded());
    EXPECT_EQ(w.prgLoad->value(), 100);
    EXPECT_TRUE(qm::files::exists(company.journalPath()));
}

// The rebuild runs on a thread of its own: while it waits for another
// workstation's lock the event loop keeps turning (a timer ticks, the lock
// is let go from it), and the other windows refuse input meanwhile.
TEST_F(JournalBuilderWindow, TheRunLeavesTheEventLoopTurningAndOtherWindowsRefuseInput)
{
    company.addSample();
    const int busyTimeout = qm::data::Connection::defaultBusyTimeout();
    qm::data::Connection::setDefaultBusyTimeout(3000);
    const auto restore = qScopeGuard([&] { qm::data::Connection::setDefaultBusyTimeout(busyTimeout); });

    QPushButton other(QStringLiteral("Other"));
    qm::test::showActive(other);
    int clicks = 0, shortcuts = 0;
    QObject::connect(&other, &QPushButton::clicked, [&] { ++clicks; });
    // A menu command's shortcut, as the main window's open windows.
    QAction command(&other);
    command.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    other.addAction(&command);
    QObject::connect(&command, &QAction::triggered, [&] { ++shortcuts; });

    frmLoadGJtxt& w = shown();
    qm::test::WriteLock lock(company.dbPath, qm::test::WriteLock::Exclusive);
    ASSERT_TRUE(lock.isHeld());

    // The longest the loop stood still while the run was under way.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    int clicksMeanwhile = -1, shortcutsMeanwhile = -1;
    QTimer::singleShot(200, [&] {
        qm::test::clickThroughWindow(&other);
        qm::test::keyThroughWindow(Qt::Key_K, Qt::ControlModifier);
        clicksMeanwhile = clicks;
        shortcutsMeanwhile = shortcuts;
        lock.release();
    });
    sinceTick.start();
    tick.start();
    QElapsedTimer run;
    run.start();
    w.tmrTimer_Timer();
    tick.stop();

    EXPECT_TRUE(w.isUnloaded());
    EXPECT_TRUE(qm::files::exists(company.journalPath())) << "the lock was let go from the event loop";
    EXPECT_GE(run.elapsed(), 200);
    // Run on the interface thread, the rebuild would stop the loop until its
    // three-second wait ran out.
    EXPECT_LT(longestGap, 1500);
    EXPECT_EQ(clicksMeanwhile, 0) << "another window took a click during the run";
    EXPECT_EQ(shortcutsMeanwhile, 0) << "a shortcut ran a command during the run";
    qm::test::clickThroughWindow(&other);
    qm::test::keyThroughWindow(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(clicks, 1) << "and takes input once the run is over";
    EXPECT_EQ(shortcuts, 1);
}

TEST_F(JournalBuilderWindow, ARunStartedByAReportIsNotRepeatedOnThePaint)
{
    frmLoadGJtxt::RefreshJournal();
    ASSERT_TRUE(qm::files::exists(company.journalPath()));
    qm::files::remove(company.journalPath());
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_FALSE(qm::files::exists(company.journalPath())) << "one run only";
}

TEST_F(JournalBuilderWindow, EmptyCompanyGivesAnEmptyJournalFile)
{
    frmLoadGJtxt& w = shown();
    w.tmrTimer_Timer();
    EXPECT_TRUE(w.isUnloaded());
    ASSERT_TRUE(qm::files::exists(company.journalPath()));
    EXPECT_EQ(QFileInfo(company.journalPath()).size(), 0);
}

TEST_F(JournalBuilderWindow, RowsNamingNoAccountArePostedAndReported)
{
    qm::test::skipBooksCheck(qm::test::BooksFault::UnnamedAccount, "older windows' rows naming no account are reported");
    // Stored by an older window: "514" names one account, "9" none.
    company.addJournalRow("0000000001", "20260105", "GJ-1", "514", " ", "(50.00)");
    company.addJournalRow("0000000002", "20260105", "GJ-1", "9", " ", "50.00");
    dialogs.expect("These entries name no account of the Chart of Accounts; they are posted under the text they "
                   "hold until it is corrected:\r\nGJ-1: \"9\" 50.00",
                   "Accounting Data", qm::ui::vbOK, qm::ui::vbOKOnly + qm::ui::vbExclamation);
    frmLoadGJtxt& w = shown();
    w.tmrTimer_Timer();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_TRUE(w.isUnloaded());
    const auto lines = readJournalFile(company.journalPath());
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(amountsOf(*lines, "GJ-1"), (QStringList{"514 Store Supplies Expense=(50.00)", "9=50.00"}));
}

// A file whose chart lost accounts that postings name (by an older
// program): the log-in's notice names every such posting, those the posting
// rules make included, at each log-in until the accounts are back.
TEST_F(JournalBuilderWindow, PostingsToAMissingAccountAreSaidAtEveryLogInUntilMended)
{
    company.addJournalRow("0000000001", "20260105", "GJ-1", "105 Petty Cash", " ", "250.00");
    company.addJournalRow("0000000002", "20260105", "GJ-1", "101 Cash", " ", "(250.00)");
    company.addInvoice("0000000001", "I-1", "20260106", "Acme", "100.00", "12.00", "112.00");
    company.open().execute("DELETE FROM ChartofAccounts WHERE AccountNumber IN ('105', '231')");
    const QString notice = "These entries name no account of the Chart of Accounts; they are posted under the text "
                           "they hold until it is corrected:\r\nGJ-1: \"105 Petty Cash\" 250.00\r\n"
                           "I-1: \"231 Sales Tax Payable\" 12.00";
    for (const char* login : {"first log-in: the journal is rebuilt", "second log-in: the journal is reused"}) {
        SCOPED_TRACE(login);
        dialogs.expect(notice, "Accounting Data", qm::ui::vbOK, qm::ui::vbOKOnly + qm::ui::vbExclamation);
        frmLoadGJtxt& w = shown();
        w.tmrTimer_Timer();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_TRUE(w.isUnloaded());
        qm::test::flushDeletes();
    }
    EXPECT_EQ(journalState(company.connectString, company.journalPath()), JournalState::Current);

    // Mended: the accounts are back, and nothing is said.
    company.open().execute("INSERT INTO ChartofAccounts VALUES ('105','ASSETS','CASH RELATED ACCOUNTS','Petty Cash')");
    company.open().execute(
        "INSERT INTO ChartofAccounts VALUES ('231','LIABILITIES','CURRENT LIABILITIES','Sales Tax Payable')");
    frmLoadGJtxt& w = shown();
    w.tmrTimer_Timer();
    EXPECT_TRUE(w.isUnloaded());
    EXPECT_EQ(dialogs.shown().size(), 2) << dialogs.shown().join('\n').toStdString();
}

TEST_F(JournalBuilderWindow, FailedRunTellsTheUserLeavesNoJournalAndCloses)
{
    ASSERT_TRUE(qm::files::writeText(company.journalPath(), QStringLiteral("stale line\r\n")));
    const QString missing = qm::database::connectStringFor(company.dir.filePath("Missing.dsn"));
    qm::app::MDIMain::instance().ConnectString = missing;
    // The reason as the rebuild gives it, for the same company definition.
    const QString reason = rebuildJournal(missing, company.dir.filePath("probe.txt")).error;
    ASSERT_FALSE(reason.isEmpty());
    dialogs.expect("The accounting data could not be loaded from the database.\r\n" + reason, "Accounting Data",
                   qm::ui::vbOK, qm::ui::vbOKOnly + qm::ui::vbCritical);

    frmLoadGJtxt& w = shown();
    w.tmrTimer_Timer();

    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(w.prgLoad->value(), 100);
    EXPECT_TRUE(w.isUnloaded());
    EXPECT_FALSE(qm::files::exists(company.journalPath()));
    EXPECT_EQ(qm::ui::mousePointer(), qm::ui::MousePointer::Default);
}

TEST_F(JournalBuilderWindow, RegisteredUnderTheNamesTheMenusAndTheDefaultsWindowUse)
{
    registerLedgerWindows();
    for (const char* name : {"frmLoadGJtxt", "frmGeneralJournal", "frmChartofAccounts", "frmGeneralJournalReport",
                             "frmGeneralLedger", "frmTrialBalance", "frmIncomeStatement",
                             "frmStatementOwnersEquity", "frmBalanceSheet", "frmStatementofCashFlows"})
        EXPECT_TRUE(qm::app::isRegistered(QString::fromLatin1(name))) << name;

    // The defaults window hands over by name.
    ASSERT_TRUE(qm::app::openWindow("frmLoadGJtxt", qm::app::OpenKind::Single));
    ASSERT_TRUE(qm::ui::hasInstance<frmLoadGJtxt>());
    frmLoadGJtxt& w = qm::ui::instance<frmLoadGJtxt>();
    EXPECT_TRUE(w.isVisible());
    w.tmrTimer_Timer();
    EXPECT_TRUE(qm::files::exists(company.journalPath()));
}

} // namespace
