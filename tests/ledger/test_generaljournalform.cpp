#include <QDateEdit>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "accounts_testdb.h"
#include "app/frame_clicks.h"
#include "app/mdimain.h"
#include "ledger/accounts.h"
#include "ledger/frmgeneraljournal.h"
#include "ledger/generaljournal.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/refusedentry.h"
#include "platform/ui_helpers.h"
#include "platform/account_ways.h"
#include "support/books_check.h"
#include "platform/leave_paths.h"
#include "platform/savefailure.h"
#include "support/write_lock.h"
#include "platform/usformat.h"
#include "support/scripted_dialogs.h"
#include "support/write_lock.h"
#include "support/whole_books.h"

using namespace qm::ledger;
using qm::test::ScriptedDialogs;
using qm::ui::vbCancel;
using qm::ui::vbOK;

namespace {

const QString kNewEntry = "New Journal Entry will be Created.\r\nDo you want to Create Journal Entry?";
const QString kFewer = "The double-entry accounting system requires at least two transactions.\r\n\r\n"
                       "Example\r\nIf a telephone bill is paid from cash,\r\n"
                       "the cash account is decreased and\r\n"
                       "the telephone expense account is decreased.";
const QString kDeleteLine = "WARNING: Transaction will be Deleted.\r\nDo you want to Delete Transaction?";
const QString kAssetsOnly = "Assets = Liabilities + Equity\r\n\r\n"
                            "An Asset account increase must decrease another Asset account equally.";

struct JournalWindow : ::testing::Test {
    qm::test::CompanyDb db;
    ScriptedDialogs dialogs;
    frmGeneralJournal* gj = nullptr;

    void SetUp() override
    {
        qm::us::setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
        qm::test::showActive(qm::app::MDIMain::instance());
        qm::ui::instance<frmGeneralJournal>().showForm();
        gj = &qm::ui::instance<frmGeneralJournal>();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        qm::ui::closeAll();
        qm::test::flushDeletes();
        qm::test::expectWholeBooks(db.dbPath);
        qm::us::clearNow();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    }

    void clickTab(int index) { qm::test::clickTab(gj->TabStrip1, index); }
    void newEntry()
    {
        dialogs.expect(kNewEntry, "New Journal Entry", vbOK);
        qm::test::clickThroughWindow(gj->CommandNew);
    }
    void chooseAccount(const QString& text)
    {
        ASSERT_TRUE(qm::test::pickFromList(gj->ComboChartofAccounts, text)) << text.toStdString();
    }
    // Typed into the amount box, then left for the explanation box.
    void typeAmount(const QString& text)
    {
        qm::test::typeOver(gj->TextAmount, text);
        qm::test::clickThroughWindow(gj->TextExplanation);
    }
    // Deletes the entry's lines one by one as a user does, then leaves the
    // emptied entry for the list (warned that it has fewer than two lines).
    void deleteLinesAndLeave()
    {
        while (gj->linesRecordset().recordCount() > 0) {
            dialogs.expect(kDeleteLine, "General Journal Entry", vbOK);
            qm::test::clickThroughWindow(gj->CommandDelete2);
        }
        dialogs.expect(kFewer, "WARNING", vbOK);
        clickTab(0);
        EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);
        EXPECT_TRUE(gj->FrameList->isVisible());
    }
    // GJ-1 as stored, 101 Cash 100.00 / 401 Sales 100.00 "March sales" of
    // 03/10/26, open on the entry tab.
    void openMarchSales()
    {
        db.addJournalRow("0000000001", "20260310", "GJ-1", "101 Cash", "100.00", "March sales");
        db.addJournalRow("0000000002", "20260310", "GJ-1", "401 Sales", "100.00", "March sales");
        ASSERT_TRUE(qm::test::pickFromList(gj->ComboTime, "This Month"));
        clickTab(1);
        ASSERT_EQ(gj->LabelDocRef->caption(), "GJ-1");
        qm::test::fitMainWindow(*gj);
    }
    QStringList stored(const QString& column, const QString& docRef = "GJ-1") const
    {
        auto c = db.open();
        const auto r = c.query("SELECT " + column + " FROM GeneralJournal WHERE DocRef = ? ORDER BY strNumber",
                               {docRef});
        QStringList out;
        for (int i = 0; i < r.rows.size(); ++i)
            out << r.text(i, column);
        return out;
    }
};

TEST_F(JournalWindow, RecordsABalancedEntryAndListsItInItsPeriod)
{
    EXPECT_EQ(gj->caption(), "General Journal Entries");
    EXPECT_EQ(gj->ComboTime->text(), "This Month");
    EXPECT_EQ(gj->ComboSort->text(), "Date");
    EXPECT_EQ(gj->listRecordset().recordCount(), 0);

    newEntry();
    EXPECT_EQ(gj->LabelDocRef->caption(), "GJ-1");
    EXPECT_EQ(gj->LabelCommand->caption(), "New Journal Entry");
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 1);
    EXPECT_EQ(gj->LabelstrNumber->caption(), "0000000001");
    EXPECT_EQ(stored("DateSort"), QStringList{"20260315"});

    // Cash paid for an expense: both decreased.
    chooseAccount("101 Cash");
    EXPECT_EQ(stored("Description"), QStringList{"101 Cash"});
    typeAmount("-100");
    EXPECT_EQ(gj->TextAmount->text(), "(100.00)");
    EXPECT_TRUE(gj->OptionDecrease->isChecked());
    EXPECT_EQ(stored("Amount"), QStringList{"(100.00)"});
    EXPECT_EQ(stored("AmountSort"), QStringList{"1999999900"});

    qm::test::clickThroughWindow(gj->CommandNew2);
    EXPECT_EQ(gj->linesRecordset().recordCount(), 2);
    EXPECT_EQ(gj->LabelstrNumber->caption(), "0000000002");
    chooseAccount("540 Depreciation Expense - Building");
    typeAmount("100");
    // The option flips the sign, writes it and its sort text.
    qm::test::clickThroughWindow(gj->OptionDecrease);
    EXPECT_EQ(gj->TextAmount->text(), "(100.00)");
    EXPECT_EQ(stored("Amount"), (QStringList{"(100.00)", "(100.00)"}));
    EXPECT_EQ(stored("AmountSort"), (QStringList{"1999999900", "1999999900"}));

    // The explanation goes to every line.
    qm::test::clickThroughWindow(gj->TextExplanation);
    QTest::keyClicks(gj->TextExplanation, "Owner's | expense");
    qm::test::clickThroughWindow(gj->TextAmount);
    EXPECT_EQ(stored("Explanation"), (QStringList{"Owner`s   expense", "Owner`s   expense"}));

    // Balanced: the list tab shows without a warning, this month's lines listed.
    clickTab(0);
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);
    EXPECT_EQ(gj->listRecordset().recordCount(), 2);

    ASSERT_TRUE(qm::test::pickFromList(gj->ComboTime, "Last Month"));
    EXPECT_EQ(gj->listRecordset().recordCount(), 0);
    ASSERT_TRUE(qm::test::pickFromList(gj->ComboTime, "List All"));
    EXPECT_EQ(gj->listRecordset().recordCount(), 2);
    EXPECT_EQ(gj->listRecordset().field("DocRef"), "GJ-1");
}

// A date typed into the entry's Date box is the entry's date on every line:
// after a click, and after Shift+Tab from the Explanation, with separators
// or digits alone. The keys stay in the box: the Explanation keeps its text.
// A four-digit year is the year stored, at both ends of the century window;
// one past either end is refused by the years the box holds, and the entry
// keeps its date.
TEST_F(JournalWindow, ATypedDateIsTheDateOfEveryLine)
{
    struct Case {
        bool backtab;
        const char* keys;
        const char* dateSort;
        const char* shown;
        bool refused = false;
    };
    const Case cases[] = {
        {false, "12/10/25", "20251210", "12/10/25"},
        {true, "03/05/26", "20260305", "03/05/26"},
        {false, "020126", "20260201", "02/01/26"},
        {true, "1/2/26", "20260102", "01/02/26"},
        {false, "12/31/2046", "20461231", "12/31/46"},
        {true, "12/31/2050", "20461231", "12/31/46", true},
        {false, "01/01/1947", "19470101", "01/01/47"},
        {false, "12/31/1946", "19470101", "01/01/47", true},
        {true, "01012047", "19470101", "01/01/47", true},
    };
    newEntry();
    chooseAccount("101 Cash");
    typeAmount("-100");
    qm::test::clickThroughWindow(gj->CommandNew2);
    chooseAccount("540 Depreciation Expense - Building");
    typeAmount("100");
    qm::test::clickThroughWindow(gj->OptionDecrease);
    qm::test::clickThroughWindow(gj->TextExplanation);
    QTest::keyClicks(gj->TextExplanation, "Depreciation");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.backtab ? "Shift+Tab, " : "click, ") + c.keys);
        QWidget* edit = gj->DTPicker3->dateEdit();
        if (c.backtab) {
            qm::test::clickThroughWindow(gj->TextExplanation);
            qm::test::keyThroughWindow(Qt::Key_Backtab);
        } else {
            QLineEdit* text = edit->findChild<QLineEdit*>();
            qm::test::clickAt(text, QPoint(text->width() / 2, text->height() / 2));
        }
        ASSERT_TRUE(gj->DTPicker3->isAncestorOf(QApplication::focusWidget()));
        if (c.refused)
            dialogs.expect("Please enter a valid date.\r\nThe year must be from 1947 through 2046.", "Date", vbOK,
                           qm::ui::vbOKOnly + qm::ui::vbExclamation);
        for (const char* k = c.keys; *k; ++k)
            QTest::keyClick(QGuiApplication::focusWindow(), *k);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_TRUE(gj->DTPicker3->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(static_cast<QDateEdit*>(edit)->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(gj->TextExplanation->text(), "Depreciation");
        // Leaving the box stores the date.
        qm::test::clickThroughWindow(gj->TextExplanation);
        EXPECT_EQ(stored("DateSort"), (QStringList{c.dateSort, c.dateSort}));
        EXPECT_EQ(stored("Explanation"), (QStringList{"Depreciation", "Depreciation"}));
    }
}

// Amounts stand right-aligned as everywhere else: in the box, in the
// entry's lines and in the list; each box reads as its caption.
TEST_F(JournalWindow, AmountsStandRightAlignedAndEachBoxIsNamedByItsCaption)
{
    newEntry();
    chooseAccount("101 Cash");
    typeAmount("-100");
    EXPECT_TRUE(gj->TextAmount->alignment() & Qt::AlignRight);
    EXPECT_EQ(gj->TextAmount->accessibleName(), "Amount");
    EXPECT_EQ(gj->TextExplanation->accessibleName(), "Explanation");
    EXPECT_EQ(gj->ComboChartofAccounts->accessibleName(), "Account Description");
    auto amountAlignment = [](qm::ui::DataGrid* grid) {
        const int c = grid->gridModel()->columnIndex("Amount");
        return grid->model()->index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    ASSERT_GE(gj->DataGrid2->model()->rowCount(), 1);
    EXPECT_TRUE(amountAlignment(gj->DataGrid2) & Qt::AlignRight);
    qm::test::clickThroughWindow(gj->CommandNew2);
    chooseAccount("540 Depreciation Expense - Building");
    typeAmount("-100");
    clickTab(0);
    ASSERT_TRUE(qm::test::pickFromList(gj->ComboTime, "List All"));
    ASSERT_GE(gj->DataGrid1->model()->rowCount(), 1);
    EXPECT_TRUE(amountAlignment(gj->DataGrid1) & Qt::AlignRight);
}

TEST_F(JournalWindow, AnUnbalancedEntryIsHeldAndTheWindowStaysOpen)
{
    newEntry();
    chooseAccount("101 Cash");
    typeAmount("100");

    // One line with an amount: warned, and the entry tab stays.
    dialogs.expect(kFewer, "WARNING", vbOK, qm::ui::vbOKOnly + qm::ui::vbCritical);
    clickTab(0);
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 1);
    EXPECT_EQ(gj->LabelDocRef->caption(), "GJ-1");

    // Two lines that do not balance choose their sentence; closing asks,
    // and Cancel stays.
    qm::test::clickThroughWindow(gj->CommandNew2);
    chooseAccount("102 Bank Account");
    typeAmount("-60");
    dialogs.expect("Assets = Liabilities + Equity\r\n\r\n"
                   "An Asset account increase must decrease another Asset account equally.",
                   "WARNING", vbOK);
    dialogs.expect(storedUnbalancedQuestion("GJ-1"), kStoredUnbalancedTitle, vbCancel,
                   qm::ui::vbOKCancel + qm::ui::vbExclamation);
    EXPECT_FALSE(gj->unload());
    EXPECT_TRUE(qm::ui::hasInstance<frmGeneralJournal>());

    // Balanced by a sale of 40: closes without a word.
    qm::test::clickThroughWindow(gj->CommandNew2);
    chooseAccount("401 Sales");
    typeAmount("40");
    EXPECT_TRUE(gj->unload());
    qm::test::flushDeletes();
    EXPECT_FALSE(qm::ui::hasInstance<frmGeneralJournal>());
}

// Every way out of an unbalanced entry checks it. The list tab holds it
// once: said so, the entry stays, and the next return goes to the list. A
// close checks every time, says so and asks; Cancel keeps the entry as it
// is, the line shown too.
TEST_F(JournalWindow, AnUnbalancedEntryIsHeldOnceByTheListTabAndAskedAboutAtEveryClose)
{
    // Listed by reference, GJ-9 is the list's last row once GJ-10 is made.
    db.addJournalRow("0000000001", "20260310", "GJ-9", "101 Cash", "10.00");
    db.addJournalRow("0000000002", "20260310", "GJ-9", "401 Sales", "10.00");
    ASSERT_TRUE(qm::test::pickFromList(gj->ComboSort, "Document Reference"));
    newEntry();
    ASSERT_EQ(gj->LabelDocRef->caption(), "GJ-10");
    chooseAccount("101 Cash");
    typeAmount("100");
    qm::test::clickThroughWindow(gj->CommandNew2);
    chooseAccount("102 Bank Account");
    typeAmount("-60");
    ASSERT_EQ(gj->listRecordset().field("DocRef"), "GJ-9");

    auto held = [this](const char* way) {
        EXPECT_TRUE(dialogs.allAnswered()) << way << ": " << dialogs.shown().join('\n').toStdString();
        EXPECT_EQ(gj->TabStrip1->selectedIndex(), 1) << way;
        EXPECT_TRUE(gj->FrameEntry->isVisible()) << way;
        EXPECT_EQ(gj->LabelDocRef->caption(), "GJ-10") << way;
        EXPECT_EQ(gj->linesRecordset().recordCount(), 2) << way;
    };
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    const QList<Way> listTabWays = {
        {"the list tab clicked", [this] { clickTab(0); }},
        {"the list tab by the arrow key",
         [this] {
             gj->TabStrip1->setFocus();
             QApplication::processEvents();
             qm::test::pressKey(Qt::Key_Left);
         }},
        {"the list tab by its Alt key", [] { qm::test::pressKey(Qt::Key_J, Qt::AltModifier); }},
    };
    const QList<Way> closes = {
        {"the window closed from code", [this] { EXPECT_FALSE(gj->unload()); }},
        {"the window's frame closed", [this] { EXPECT_FALSE(gj->subWindow()->close()); }},
        {"the close box clicked", [this] {
             qm::test::fitMainWindow(*gj);
             qm::test::clickCloseBoxOf(gj);
         }},
    };
    for (const Way& way : listTabWays) {
        // Opened again from the list: the entry is checked again.
        clickTab(1);
        ASSERT_EQ(gj->LabelDocRef->caption(), "GJ-10") << way.name;
        // Every close checks and asks, the line shown kept.
        qm::test::clickThroughWindow(gj->CommandLast2);
        for (const Way& close : closes) {
            dialogs.expect(kAssetsOnly, "WARNING", vbOK, qm::ui::vbOKOnly + qm::ui::vbCritical);
            dialogs.expect(storedUnbalancedQuestion("GJ-10"), kStoredUnbalancedTitle, vbCancel,
                           qm::ui::vbOKCancel + qm::ui::vbExclamation);
            close.leave();
            held(close.name);
            EXPECT_EQ(gj->linesRecordset().currentRow(), 1) << close.name;
            EXPECT_EQ(gj->ComboChartofAccounts->text(), "102 Bank Account") << close.name;
        }
        dialogs.expect(kAssetsOnly, "WARNING", vbOK, qm::ui::vbOKOnly + qm::ui::vbCritical);
        way.leave();
        held(way.name);
        // The entry tab again shows the entry held, not the list's GJ-9.
        clickTab(1);
        held("the entry tab clicked again");
        // Said once: the next return goes to the list.
        way.leave();
        EXPECT_TRUE(dialogs.allAnswered()) << way.name << ": " << dialogs.shown().join('\n').toStdString();
        EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0) << way.name;
        EXPECT_TRUE(gj->FrameList->isVisible()) << way.name;
        // GJ-10 lists first by reference.
        qm::test::clickThroughWindow(gj->CommandFirst);
    }
    EXPECT_TRUE(qm::ui::hasInstance<frmGeneralJournal>());
    EXPECT_EQ(stored("Amount", "GJ-10"), (QStringList{"100.00", "(60.00)"}));

    // Its lines deleted, it may go; GJ-9 is as it was.
    clickTab(1);
    ASSERT_EQ(gj->LabelDocRef->caption(), "GJ-10");
    deleteLinesAndLeave();
    EXPECT_EQ(stored("Amount", "GJ-10"), QStringList{});
    EXPECT_EQ(stored("Amount", "GJ-9"), (QStringList{"10.00", "10.00"}));
}

// Balanced on a later attempt, the entry is left at once and without a word.
TEST_F(JournalWindow, AnEntryBalancedAfterBeingHeldIsLeft)
{
    newEntry();
    chooseAccount("101 Cash");
    typeAmount("100");
    qm::test::clickThroughWindow(gj->CommandNew2);
    chooseAccount("102 Bank Account");
    typeAmount("-60");
    dialogs.expect(kAssetsOnly, "WARNING", vbOK);
    clickTab(0);
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 1);
    // The check showed the first line; the bank line is mended.
    qm::test::clickThroughWindow(gj->CommandLast2);
    ASSERT_EQ(gj->ComboChartofAccounts->text(), "102 Bank Account");
    typeAmount("-100");
    clickTab(0);
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);
    EXPECT_TRUE(gj->FrameList->isVisible());
    EXPECT_EQ(stored("Amount"), (QStringList{"100.00", "(100.00)"}));
    // Opened again and left again: checked again, balanced, no word.
    qm::test::clickThroughWindow(gj->CommandFirst);
    clickTab(1);
    EXPECT_EQ(gj->LabelDocRef->caption(), "GJ-1");
    clickTab(0);
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);
}

TEST_F(JournalWindow, RefusesAnAccountTextThatIsNoAccount)
{
    newEntry();
    chooseAccount("101 Cash");
    // A type item is no account: a click on it in the list takes nothing
    // and says nothing; typed, it is refused and the text the box had on
    // entering comes back.
    qm::test::clickThroughWindow(gj->TextExplanation);
    qm::test::clickThroughWindow(gj->ComboChartofAccounts);
    EXPECT_FALSE(qm::test::pickFromList(gj->ComboChartofAccounts, "ASSETS"));
    EXPECT_TRUE(gj->ComboChartofAccounts->view()->isVisible());
    qm::test::keyThroughWindow(Qt::Key_Escape);
    EXPECT_EQ(gj->ComboChartofAccounts->text(), "101 Cash");
    qm::test::typeOver(gj->ComboChartofAccounts, "ASSETS");
    dialogs.expect("Please select a valid Account Description", "General Journal", vbOK);
    qm::test::clickThroughWindow(gj->TextExplanation);
    EXPECT_EQ(gj->ComboChartofAccounts->text(), "101 Cash");
    // A text spanning two accounts through the bar is refused on leaving too.
    qm::test::typeOver(gj->ComboChartofAccounts, "Cash|102 Bank Account");
    dialogs.expect("Please select a valid Account Description", "General Journal", vbOK);
    qm::test::clickThroughWindow(gj->TextExplanation);
    EXPECT_EQ(gj->ComboChartofAccounts->text(), "101 Cash");
    EXPECT_EQ(stored("Description"), QStringList{"101 Cash"});
    // A fragment of an account text names no account to post to, nor a
    // number no account has.
    for (const char* fragment : {"Cas", "10", "1 Cash", "999 Cash"}) {
        gj->ComboChartofAccounts->setEditText(fragment);
        dialogs.expect("Please select a valid Account Description", "General Journal", vbOK);
        qm::test::clickThroughWindow(gj->TextExplanation);
        EXPECT_EQ(gj->ComboChartofAccounts->text(), "101 Cash") << fragment;
    }
    // A whole account in other letters is taken as the chart writes it, and
    // so is any text beginning with an account's number, which the reports
    // read as that account.
    for (const char* named : {"101 CASH", "101 Cas"}) {
        qm::test::typeOver(gj->ComboChartofAccounts, named);
        qm::test::clickThroughWindow(gj->TextExplanation);
        EXPECT_EQ(gj->ComboChartofAccounts->text(), "101 Cash") << named;
    }
    EXPECT_EQ(stored("Description"), QStringList{"101 Cash"});
    // Leave the one-line entry for the list: warned, nothing counted, it may go.
    gj->TabStrip1->setFocus();
    dialogs.expect(kFewer, "WARNING", vbOK);
    clickTab(0);
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);
}

// An account typed for a new line (110, in the list the window read) and
// deleted at another workstation by the chart's own delete before the box
// is left: the line's write checks it against the chart as stored now and
// refuses, naming the line, the box and the account; nothing is stored and
// the line waits, editable, for another account, which stores it.
TEST_F(JournalWindow, AnAccountDeletedElsewhereBeforeItsLineIsStoredIsRefusedByTheWrite)
{
    db.open().execute("INSERT INTO ChartofAccounts (AccountNumber, AccountType, AccountCategory, AccountDescription) "
                      "VALUES ('110', 'ASSETS', 'CASH RELATED ACCOUNTS', 'Unused One')");
    qm::ui::closeAll();
    qm::test::flushDeletes();
    qm::ui::instance<frmGeneralJournal>().showForm();
    gj = &qm::ui::instance<frmGeneralJournal>();
    ASSERT_TRUE(gj->accountLines().contains("110 Unused One|"));
    newEntry();
    qm::test::typeOver(gj->ComboChartofAccounts, "110");
    {
        auto other = db.open();
        qm::data::Recordset chart;
        openChart(other, chart);
        ASSERT_EQ(deleteListedAccount(other, chart, "110"), ListedDelete::Deleted);
    }
    dialogs.expect("The changes could not be saved.\r\nLine 1, Account Description: \"110 Unused One\" is no account "
                   "of the Chart of Accounts now; an account deleted or renumbered at another workstation after this "
                   "window read the chart is in it no more.\r\nPick another account in its place.",
                   "Data Edit/Save", vbOK);
    qm::test::clickThroughWindow(gj->TextAmount);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(stored("Description"), QStringList{" "});
    EXPECT_EQ(gj->ComboChartofAccounts->text(), "110 Unused One");

    chooseAccount("101 Cash");
    EXPECT_EQ(stored("Description"), QStringList{"101 Cash"});
    deleteLinesAndLeave();
}

// GJ-1 is 101 Cash 100.00 / 401 Sales 100.00. Line 1's amount is typed 150
// while another workstation sets that line's account to 102: told, the line
// shows what is stored now with the 150 on top, every box saying the same as
// the lines, nothing locked; the next box left stores 102 / 150.00.
TEST_F(JournalWindow, AfterAChangeElsewhereTheTypedAmountIsShownAndStoredAtTheNextLeave)
{
    db.addJournalRow("0000000001", "20260310", "GJ-1", "101 Cash", "100.00");
    db.addJournalRow("0000000002", "20260310", "GJ-1", "401 Sales", "100.00");
    ASSERT_TRUE(qm::test::pickFromList(gj->ComboTime, "This Month"));
    clickTab(1);
    ASSERT_EQ(gj->LabelDocRef->caption(), "GJ-1");
    ASSERT_EQ(gj->ComboChartofAccounts->text(), "101 Cash");
    qm::test::typeOver(gj->TextAmount, "150");
    db.open().execute("UPDATE GeneralJournal SET Description = '102 Bank Account' WHERE strNumber = '0000000001'");
    dialogs.expect(qm::test::changedElsewhereText(), "Data Edit/Save", vbOK, qm::ui::vbOKOnly + qm::ui::vbExclamation);
    qm::test::keyThroughWindow(Qt::Key_Tab);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();

    qm::data::Recordset& lines = gj->linesRecordset();
    EXPECT_EQ(lines.valueAt(0, lines.fieldIndex("Description")).toString(), "102 Bank Account");
    EXPECT_EQ(lines.valueAt(0, lines.fieldIndex("Amount")).toString(), "150.00");
    EXPECT_EQ(gj->ComboChartofAccounts->text(), "102 Bank Account");
    EXPECT_EQ(gj->TextAmount->text(), "150.00");
    EXPECT_FALSE(gj->TextAmount->isLocked());
    EXPECT_FALSE(gj->ComboChartofAccounts->isLocked());
    EXPECT_TRUE(gj->CommandNew2->isEnabled());
    EXPECT_EQ(stored("Description"), (QStringList{"102 Bank Account", "401 Sales"}));
    EXPECT_EQ(stored("Amount"), (QStringList{"100.00", "100.00"}));

    // The next box left stores what is shown.
    qm::test::clickThroughWindow(gj->TextExplanation);
    qm::test::clickThroughWindow(gj->TextAmount);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(stored("Description"), (QStringList{"102 Bank Account", "401 Sales"}));
    EXPECT_EQ(stored("Amount"), (QStringList{"150.00", "100.00"}));

    // Balanced again, the entry is left.
    qm::test::clickThroughWindow(gj->CommandNext2);
    ASSERT_EQ(gj->ComboChartofAccounts->text(), "401 Sales");
    typeAmount("150");
    clickTab(0);
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);
    EXPECT_EQ(stored("Amount"), (QStringList{"150.00", "150.00"}));
}

// An amount too large for its column blames no other workstation: the box
// refuses it by its name, naming the largest it holds, and the entry stays
// open for a smaller amount.
TEST_F(JournalWindow, AnAmountTooLongForItsColumnSaysSoAndStaysEditable)
{
    newEntry();
    chooseAccount("101 Cash");
    dialogs.expect("Amount cannot be larger than 7,999,999,999.99.", "Amount", vbOK,
                   qm::ui::vbOKOnly + qm::ui::vbExclamation);
    typeAmount("999999999999.99");
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_FALSE(gj->TextAmount->isLocked());
    EXPECT_EQ(QApplication::focusWidget(), gj->TextAmount);
    EXPECT_EQ(gj->TextAmount->text(), "999999999999.99") << "what was typed stays";
    EXPECT_EQ(stored("Amount"), QStringList{" "});

    typeAmount("50");
    EXPECT_EQ(stored("Amount"), QStringList{"50.00"});
    deleteLinesAndLeave();
}

// Lines typed while another workstation holds the file stay on show, pending:
// leaving for the list asks about them, Yes saving them again (refused again
// while the lock is held: the entry stays) and Cancel staying; once the lock
// is gone Yes stores exactly what is shown and goes on to the list.
TEST_F(JournalWindow, LinesRefusedByALockStayPendingAndTheListTabSavesThemAgain)
{
    newEntry();
    chooseAccount("101 Cash");
    typeAmount("100");
    {
        qm::test::WriteLock lock(db.dbPath);
        // Every save of the second line meets the lock and says so: the new
        // line, its account picked, the account box left, the amount left.
        for (int i = 0; i < 4; ++i)
            dialogs.expect(qm::ui::kLockedMessage, "Database Locked", vbOK);
        qm::test::clickThroughWindow(gj->CommandNew2);
        chooseAccount("401 Sales");
        typeAmount("100");
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_TRUE(gj->hasRefusedEdits());
        EXPECT_FALSE(gj->TextAmount->isLocked());

        // Each attempt to leave asks; Yes is refused again, Cancel stays.
        for (const auto answer : {qm::ui::vbYes, qm::ui::vbCancel}) {
            dialogs.expect(refusedLinesQuestion("GJ-1", false, false), qm::ui::kRefusedEditsTitle, answer,
                           qm::ui::vbYesNoCancel + qm::ui::vbExclamation);
            if (answer == qm::ui::vbYes)
                dialogs.expect(qm::ui::kLockedMessage, "Database Locked", vbOK);
            clickTab(0);
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
            EXPECT_EQ(gj->TabStrip1->selectedIndex(), 1);
            EXPECT_TRUE(gj->FrameEntry->isVisible());
            EXPECT_EQ(gj->linesRecordset().recordCount(), 2);
            EXPECT_EQ(gj->LabelstrNumber->caption(), "0000000002");
            EXPECT_EQ(gj->ComboChartofAccounts->text(), "401 Sales");
            EXPECT_EQ(gj->TextAmount->text(), "100.00");
            EXPECT_EQ(stored("Amount"), QStringList{"100.00"}) << "nothing more stored";
        }
        lock.release();
        // Released: Yes stores what is shown and leaves.
        dialogs.expect(refusedLinesQuestion("GJ-1", false, false), qm::ui::kRefusedEditsTitle, qm::ui::vbYes);
        clickTab(0);
    }
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);
    EXPECT_TRUE(gj->FrameList->isVisible());
    EXPECT_FALSE(gj->hasRefusedEdits());
    EXPECT_EQ(stored("Description"), (QStringList{"101 Cash", "401 Sales"}));
    EXPECT_EQ(stored("Amount"), (QStringList{"100.00", "100.00"}));
    EXPECT_EQ(gj->listRecordset().recordCount(), 2);
}

// The entry's explanation and date are stored on every line as their box is
// left. Refused by a lock, the typed value stays on show and pending: leaving
// for the list or closing asks, and Yes tries again (and stays while the lock
// is held), storing it once the lock is gone.
TEST_F(JournalWindow, AnExplanationOrDateRefusedByALockStaysPendingUntilStored)
{
    const struct Case {
        const char* name;
        const char* column;
        bool close; // settled by closing (Yes) rather than by the list tab
    } cases[] = {
        {"explanation, list tab", "Explanation", false},
        {"date, list tab", "DateTrans", false},
        {"explanation, closing", "Explanation", true},
        {"date, closing", "DateTrans", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!qm::ui::hasInstance<frmGeneralJournal>()) {
            qm::ui::instance<frmGeneralJournal>().showForm();
            gj = &qm::ui::instance<frmGeneralJournal>();
        }
        newEntry();
        const QString docRef = gj->LabelDocRef->caption();
        chooseAccount("101 Cash");
        typeAmount("100");
        qm::test::clickThroughWindow(gj->CommandNew2);
        chooseAccount("401 Sales");
        typeAmount("100");
        const QStringList before = stored(c.column, docRef);
        ASSERT_EQ(before.size(), 2);

        auto lock = std::make_unique<qm::test::WriteLock>(db.dbPath);
        dialogs.expect(qm::ui::kLockedMessage, "Database Locked", vbOK);
        QString typed;
        if (QLatin1String(c.column) == QLatin1String("Explanation")) {
            qm::test::typeOver(gj->TextExplanation, "Paid in cash");
            typed = "Paid in cash";
        } else {
            QWidget* edit = gj->DTPicker3->dateEdit();
            qm::test::clickThroughWindow(edit);
            QTest::keyClick(edit, Qt::Key_Up);
            typed = gj->DTPicker3->dateEdit()->date().toString("MM/dd/yy");
            ASSERT_NE(QStringList(2, typed), before);
        }
        qm::test::clickThroughWindow(gj->TextAmount);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_TRUE(gj->hasRefusedEdits());
        EXPECT_EQ(stored(c.column, docRef), before);

        if (!c.close) {
            // Held: Yes tries again and stays, the typed value on show.
            dialogs.expect(refusedLinesQuestion(docRef, true, false), qm::ui::kRefusedEditsTitle, qm::ui::vbYes);
            dialogs.expect(qm::ui::kLockedMessage, "Database Locked", vbOK);
            clickTab(0);
            EXPECT_EQ(gj->TabStrip1->selectedIndex(), 1);
            EXPECT_EQ(stored(c.column, docRef), before);
            lock.reset();
            dialogs.expect(refusedLinesQuestion(docRef, true, false), qm::ui::kRefusedEditsTitle, qm::ui::vbYes);
            clickTab(0);
            EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);
        } else {
            lock.reset();
            dialogs.expect(refusedLinesQuestion(docRef, true, true), qm::ui::kRefusedEditsTitle, qm::ui::vbYes);
            QPointer<QMdiSubWindow> frame = gj->subWindow();
            qm::test::fitMainWindow(*gj);
            qm::test::clickCloseBoxOf(gj);
            EXPECT_TRUE(!frame || !frame->isVisible());
            qm::test::flushDeletes();
            EXPECT_FALSE(qm::ui::hasInstance<frmGeneralJournal>());
        }
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_EQ(stored(c.column, docRef), QStringList(2, typed));
    }
}

// Closing with refused lines asks: Cancel stays as it is, Yes saves again
// (refused again it stays; stored and balanced it closes), No goes back to
// the entry as stored and closes even though that does not balance.
struct RefusedJournalClose : JournalWindow {
    std::unique_ptr<qm::test::WriteLock> lock;

    // Stored: cash 100, sales 40 (held as unbalanced). Shown: sales 100.
    void refuseBalancingAmount()
    {
        newEntry();
        chooseAccount("101 Cash");
        typeAmount("100");
        qm::test::clickThroughWindow(gj->CommandNew2);
        chooseAccount("401 Sales");
        typeAmount("40");
        lock = std::make_unique<qm::test::WriteLock>(db.dbPath);
        dialogs.expect(qm::ui::kLockedMessage, "Database Locked", vbOK);
        typeAmount("100");
        ASSERT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        ASSERT_TRUE(gj->hasRefusedEdits());
    }
    void expectQuestion(qm::ui::MsgBoxResult answer)
    {
        dialogs.expect(refusedLinesQuestion("GJ-1", false, true), qm::ui::kRefusedEditsTitle, answer,
                       qm::ui::vbYesNoCancel + qm::ui::vbExclamation);
    }
    void expectStillOpenAsTyped(const char* how)
    {
        EXPECT_TRUE(dialogs.allAnswered()) << how << ": " << dialogs.shown().join('\n').toStdString();
        EXPECT_TRUE(qm::ui::hasInstance<frmGeneralJournal>()) << how;
        EXPECT_TRUE(gj->hasRefusedEdits()) << how;
        EXPECT_EQ(gj->TabStrip1->selectedIndex(), 1) << how;
        EXPECT_EQ(gj->ComboChartofAccounts->text(), "401 Sales") << how;
        EXPECT_EQ(gj->TextAmount->text(), "100.00") << how;
        EXPECT_EQ(stored("Amount"), (QStringList{"100.00", "40.00"})) << how;
    }
};

TEST_F(RefusedJournalClose, CancelStaysAndYesSavesWhatIsShownOnceTheLockIsGone)
{
    refuseBalancingAmount();
    expectQuestion(vbCancel);
    EXPECT_FALSE(gj->subWindow()->close());
    expectStillOpenAsTyped("Cancel");

    expectQuestion(qm::ui::vbYes);
    dialogs.expect(qm::ui::kLockedMessage, "Database Locked", vbOK);
    EXPECT_FALSE(gj->unload());
    expectStillOpenAsTyped("Yes refused again");

    lock->release();
    expectQuestion(qm::ui::vbYes);
    EXPECT_TRUE(gj->subWindow()->close());
    qm::test::flushDeletes();
    EXPECT_FALSE(qm::ui::hasInstance<frmGeneralJournal>());
    EXPECT_EQ(stored("Amount"), (QStringList{"100.00", "100.00"}));
}

TEST_F(RefusedJournalClose, NoDiscardsTheRefusedLinesAndClosesThoughTheStoredEntryIsUnbalanced)
{
    refuseBalancingAmount();
    expectQuestion(qm::ui::vbNo);
    EXPECT_TRUE(gj->subWindow()->close());
    qm::test::flushDeletes();
    EXPECT_FALSE(qm::ui::hasInstance<frmGeneralJournal>());
    lock->release();
    EXPECT_EQ(stored("Amount"), (QStringList{"100.00", "40.00"}));
}

// A box of a stored entry's line typed over, the window closed with the
// keys still in it: the entry as shown does not balance, and the close asks
// before anything of it is stored. Cancel keeps the typed value on show, No
// leaves the entry as stored, Yes stores it and, unbalanced still, stays.
TEST_F(JournalWindow, ABoxTypedAndClosedOverIsAskedAboutBeforeItIsStored)
{
    struct Edit {
        const char* name;
        QWidget* (*box)(frmGeneralJournal&);
        const char* typed;
        const char* shown;
        const char* column;
        QString warning;
    };
    const QList<Edit> edits = {
        {"the account", [](frmGeneralJournal& w) -> QWidget* { return w.ComboChartofAccounts; },
         "102 Bank Account", "102 Bank Account", "Description", kAssetsOnly},
        {"the amount", [](frmGeneralJournal& w) -> QWidget* { return w.TextAmount; }, "60", "60.00", "Amount",
         "Assets = Liabilities + Equity\r\n\r\nAn increase in Assets must increase Equities equally."},
    };
    struct Way {
        const char* name;
        std::function<void()> close;
    };
    const QList<Way> ways = {
        {"the close box",
         [this] {
             qm::test::fitMainWindow(*gj);
             qm::test::clickCloseBoxOf(gj);
         }},
        {"Window > Close All",
         [] {
             auto& main = qm::app::MDIMain::instance();
             qm::test::clickMenuItem(main.menuBar(), main.menuItem("mnuWindowClose"));
         }},
    };
    db.addJournalRow("0000000001", "20260310", "GJ-1", "101 Cash", "100.00");
    db.addJournalRow("0000000002", "20260310", "GJ-1", "401 Sales", "100.00");
    for (const Edit& edit : edits) {
        const QStringList before = stored(edit.column);
        const QString how = QString("%1, ").arg(edit.name);
        auto typeOverLineTwo = [&](const QString& text) {
            if (!qm::ui::hasInstance<frmGeneralJournal>()) {
                qm::ui::instance<frmGeneralJournal>().showForm();
                gj = &qm::ui::instance<frmGeneralJournal>();
                QApplication::processEvents();
            }
            if (gj->TabStrip1->selectedIndex() == 0) {
                ASSERT_TRUE(qm::test::pickFromList(gj->ComboTime, "This Month"));
                clickTab(1);
                ASSERT_EQ(gj->LabelDocRef->caption(), "GJ-1");
                qm::test::clickThroughWindow(gj->CommandNext2);
            }
            qm::test::typeOver(edit.box(*gj), text);
            ASSERT_TRUE(qm::test::focusIn(edit.box(*gj))) << how.toStdString();
        };
        auto expectAsked = [&](qm::ui::MsgBoxResult answer) {
            dialogs.expect(edit.warning, "WARNING", vbOK, qm::ui::vbOKOnly + qm::ui::vbCritical);
            dialogs.expect(unsavedUnbalancedQuestion("GJ-1", true), qm::ui::kRefusedEditsTitle, answer,
                           qm::ui::vbYesNoCancel + qm::ui::vbExclamation);
        };
        for (const Way& way : ways) {
            const std::string at = (how + way.name).toStdString();
            typeOverLineTwo(edit.typed);
            expectAsked(vbCancel);
            way.close();
            EXPECT_TRUE(dialogs.allAnswered()) << at << ": " << dialogs.shown().join('\n').toStdString();
            EXPECT_TRUE(qm::ui::hasInstance<frmGeneralJournal>()) << at;
            EXPECT_EQ(gj->linesRecordset().currentRow(), 1) << at;
            const QString shown = edit.box(*gj) == gj->TextAmount ? gj->TextAmount->text()
                                                                  : gj->ComboChartofAccounts->text();
            EXPECT_EQ(shown, edit.shown) << at;
            EXPECT_EQ(stored(edit.column), before) << at << ", Cancel";

            expectAsked(qm::ui::vbNo);
            way.close();
            qm::test::flushDeletes();
            EXPECT_TRUE(dialogs.allAnswered()) << at << ": " << dialogs.shown().join('\n').toStdString();
            EXPECT_FALSE(qm::ui::hasInstance<frmGeneralJournal>()) << at;
            EXPECT_EQ(stored(edit.column), before) << at << ", No";
        }

        typeOverLineTwo(edit.typed);
        expectAsked(qm::ui::vbYes);
        dialogs.expect(edit.warning, "WARNING", vbOK, qm::ui::vbOKOnly + qm::ui::vbCritical);
        ways.front().close();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_TRUE(qm::ui::hasInstance<frmGeneralJournal>()) << edit.name;
        EXPECT_EQ(stored(edit.column), (QStringList{before.front(), edit.shown})) << edit.name;
        // Balanced again, it closes without a word.
        typeOverLineTwo(before.last());
        EXPECT_TRUE(gj->unload()) << edit.name;
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_EQ(stored(edit.column), before) << edit.name;
    }
}

TEST_F(JournalWindow, DeletesWholeEntriesOnlyAndListsByHandChangedDates)
{
    db.addJournalRow("0000000001", "20260310", "GJ-4", "101 Cash", "10.00");
    db.addJournalRow("0000000002", "20260110", "GJ-4", "401 Sales", "10.00");
    db.addJournalRow("0000000003", "20260311", "I-5", "122 Accounts Receivable", "10.00");
    ASSERT_TRUE(qm::test::pickFromList(gj->ComboTime, "This Month"));
    ASSERT_EQ(gj->listRecordset().recordCount(), 2);

    // The last row is current: the invoice line, which is not ours to touch.
    EXPECT_EQ(gj->listRecordset().field("DocRef"), "I-5");
    dialogs.expect("Please select a General Journal Entry (GJ-##) to Delete.", "General Journal", vbOK);
    qm::test::clickThroughWindow(gj->CommandDelete);
    dialogs.expect("Please select a General Journal Entry (GJ-##) to Edit.", "General Journal", vbOK);
    clickTab(1);
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);

    qm::test::clickThroughWindow(gj->CommandFirst);
    EXPECT_EQ(gj->listRecordset().field("DocRef"), "GJ-4");
    dialogs.expect("Do you want to Delete Journal Entry GJ-4 ?", "Delete Journal Entry", vbCancel);
    qm::test::clickThroughWindow(gj->CommandDelete);
    EXPECT_EQ(db.count("SELECT * FROM GeneralJournal WHERE DocRef = 'GJ-4'"), 2);
    dialogs.expect("Do you want to Delete Journal Entry GJ-4 ?", "Delete Journal Entry", vbOK);
    qm::test::clickThroughWindow(gj->CommandDelete);
    // Also the line dated outside the period.
    EXPECT_EQ(db.count("SELECT * FROM GeneralJournal WHERE DocRef = 'GJ-4'"), 0);
    EXPECT_EQ(gj->listRecordset().recordCount(), 1);

    // A hand change shows "List Transactions" and does not re-list ...
    db.addJournalRow("0000000004", "20260105", "GJ-6", "101 Cash", "1.00");
    gj->DTPicker1->dateEdit()->setDate(QDate(2026, 1, 1));
    EXPECT_EQ(gj->ComboTime->text(), "List Transactions");
    EXPECT_EQ(gj->listRecordset().recordCount(), 1);
    // ... choosing "List Transactions" does, with the dates as set by hand.
    ASSERT_TRUE(qm::test::pickFromList(gj->ComboTime, "List Transactions"));
    EXPECT_EQ(gj->listRecordset().recordCount(), 2);
    EXPECT_EQ(gj->DTPicker1->value(), QDate(2026, 1, 1));
}

TEST_F(JournalWindow, NumbersTheNextEntryAfterTheLargest)
{
    db.addJournalRow("0000000041", "20260301", "GJ-9", "101 Cash", " ");
    db.addJournalRow("0000000042", "20260301", "GJ-32767", "101 Cash", " ");
    newEntry();
    EXPECT_EQ(gj->LabelDocRef->caption(), "GJ-32768");
    EXPECT_EQ(gj->LabelstrNumber->caption(), "0000000043");
    // A new entry's single blank line counts for nothing: warned, then free to go.
    dialogs.expect(kFewer, "WARNING", vbOK);
    clickTab(0);
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);
}

// Another MDI child to click into.
struct OtherWindow : qm::ui::Form {
    qm::ui::TextBox* box = new qm::ui::TextBox(QStringLiteral("TextOther"), this);
    OtherWindow()
    {
        setCaption(QStringLiteral("Other"));
        box->setGeometry(10, 10, 120, 24);
        setClientSizeTwips(3000, 1500);
    }
};

// Every widget the Tab key reaches from `start`, once round the window.
QList<QWidget*> tabWalk(QWidget* start, int presses = 60)
{
    QList<QWidget*> reached;
    start->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    for (int i = 0; i < presses; ++i) {
        qm::test::pressKey(Qt::Key_Tab);
        if (QWidget* f = QApplication::focusWidget())
            reached << f;
    }
    return reached;
}

// New, reached and given by the keys, puts the focus in the new entry's
// first box, its date, as the other document windows put it in theirs: the
// keys that follow go on through the entry, and Shift+Tab from the date is
// the tab strip.
TEST_F(JournalWindow, NewByTheKeysPutsTheFocusInTheNewEntrysFirstBox)
{
    clickTab(0);
    ASSERT_EQ(QApplication::focusWidget(), gj->TabStrip1);
    for (int press = 0; press < 40 && QApplication::focusWidget() != gj->CommandNew; ++press)
        qm::test::keyThroughWindow(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), gj->CommandNew);
    dialogs.expect(kNewEntry, "New Journal Entry", vbOK);
    qm::test::keyThroughWindow(Qt::Key_Space);
    ASSERT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 1);
    EXPECT_TRUE(gj->FrameEntry->isVisible());
    const auto focusName = [] {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName().toStdString() : std::string("nothing");
    };
    EXPECT_TRUE(qm::test::focusIn(gj->DTPicker3)) << focusName();
    qm::test::keyThroughWindow(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), gj->TabStrip1) << focusName();
    qm::test::keyThroughWindow(Qt::Key_Tab);
    EXPECT_TRUE(qm::test::focusIn(gj->DTPicker3)) << focusName();
    qm::test::keyThroughWindow(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), gj->TextExplanation) << focusName();
    // Closed with its one line.
    dialogs.expect(kFewer, "WARNING", vbOK);
}

TEST_F(JournalWindow, OnlyTheSelectedPageShowsAndTabStaysOnIt)
{
    EXPECT_TRUE(gj->FrameList->isVisible());
    EXPECT_FALSE(gj->FrameEntry->isVisible());
    for (QWidget* w : tabWalk(gj->ComboSort))
        EXPECT_FALSE(gj->FrameEntry->isAncestorOf(w)) << w->objectName().toStdString();

    newEntry();
    chooseAccount("101 Cash");
    EXPECT_TRUE(gj->FrameEntry->isVisible());
    EXPECT_FALSE(gj->FrameList->isVisible());
    const QList<QWidget*> reached = tabWalk(gj->TextExplanation);
    EXPECT_TRUE(reached.contains(gj->TextAmount));
    for (QWidget* w : reached)
        EXPECT_FALSE(gj->FrameList->isAncestorOf(w)) << w->objectName().toStdString();

    dialogs.expect(kFewer, "WARNING", vbOK);
    clickTab(0);
    clickTab(0);
    EXPECT_TRUE(gj->FrameList->isVisible());
    EXPECT_FALSE(gj->FrameEntry->isVisible());
}

// A refused amount is never stored, however the box is left: a click into
// another window, or another window brought forward from code.
TEST_F(JournalWindow, AnAmountLeftForAnotherWindowIsCheckedBeforeItIsSaved)
{
    auto* other = new OtherWindow;
    other->showForm();
    newEntry();
    chooseAccount("101 Cash");
    typeAmount("50");
    ASSERT_EQ(stored("Amount"), QStringList{"50.00"});
    const QStringList sort = stored("AmountSort");

    qm::test::typeOver(gj->TextAmount, "12abc");
    dialogs.expect("Please enter a valid currency amount.", "Currency", vbOK);
    qm::test::clickIntoWindow(other->box);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(QApplication::focusWidget(), gj->TextAmount);
    EXPECT_EQ(gj->TextAmount->text(), "12abc");
    EXPECT_EQ(stored("Amount"), QStringList{"50.00"});
    EXPECT_EQ(stored("AmountSort"), sort);

    // Brought forward without a click: checked once the switch is done, the
    // window comes back with the box and its text, and nothing is saved.
    dialogs.expect("Please enter a valid currency amount.", "Currency", vbOK);
    qm::app::MDIMain::instance().findChild<QMdiArea*>()->setActiveSubWindow(other->subWindow());
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(QApplication::focusWidget(), gj->TextAmount);
    EXPECT_EQ(gj->TextAmount->text(), "12abc");
    EXPECT_EQ(stored("Amount"), QStringList{"50.00"});
    EXPECT_EQ(stored("AmountSort"), sort);

    // Mended, it is saved on the way out with its sort text.
    qm::test::typeOver(gj->TextAmount, "-12");
    qm::test::clickIntoWindow(other->box);
    EXPECT_EQ(QApplication::focusWidget(), other->box);
    EXPECT_EQ(stored("Amount"), QStringList{"(12.00)"});
    EXPECT_EQ(stored("AmountSort"), QStringList{"1999999988"});

    deleteLinesAndLeave();
}

// Every way of leaving the amount box runs its check: a refused amount is
// never stored, nor its sort text; an accepted one is stored as the check
// writes it, also when the box is left by another window's title bar.
TEST_F(JournalWindow, TheAmountIsCheckedEveryWayItsBoxIsLeft)
{
    newEntry();
    chooseAccount("101 Cash");
    typeAmount("50");
    ASSERT_EQ(stored("Amount"), QStringList{"50.00"});
    qm::test::LeaveTarget t;
    t.form = gj;
    t.box = gj->TextAmount;
    t.sameWindowBox = gj->TextExplanation;
    t.tabs = gj->TabStrip1;
    t.otherTab = 0;
    t.newButton = gj->CommandNew2;
    t.other = qm::test::OtherWindow::open(false);
    qm::test::placeBeside(t.other, gj);

    qm::test::typeOver(gj->TextAmount, "-5");
    qm::test::leaveBy(qm::test::Leave::OtherWindowFrame, t);
    EXPECT_EQ(stored("Amount"), QStringList{"(5.00)"});
    EXPECT_EQ(stored("AmountSort"), QStringList{"1999999995"});

    const auto line = [this] { return (stored("Amount") + stored("AmountSort")).join(u'|'); };
    qm::test::refusedTextIsNeverStored(t, dialogs, "Please enter a valid currency amount.", "Currency", line,
                                       "12abc", qm::test::everyLeave());
    EXPECT_EQ(gj->linesRecordset().recordCount(), 1);

    qm::test::typeOver(gj->TextAmount, "-12");
    qm::test::clickThroughWindow(gj->TextExplanation);
    EXPECT_EQ(stored("Amount"), QStringList{"(12.00)"});
    EXPECT_EQ(stored("AmountSort"), QStringList{"1999999988"});
    deleteLinesAndLeave();
}

} // namespace

// A line's account box left blank: Tab and Shift+Tab move on as from any box,
// back to the explanation and the date too, with no message; an amount typed
// there without an account is refused when the line is written.
TEST_F(JournalWindow, ABlankAccountBoxIsLeftByTabAndShiftTab)
{
    newEntry();
    qm::test::typeOver(gj->ComboChartofAccounts, "");
    ASSERT_TRUE(qm::test::focusIn(gj->ComboChartofAccounts));
    const auto focusIs = [](QWidget* box) {
        QWidget* f = QApplication::focusWidget();
        return f && (f == box || box->isAncestorOf(f));
    };
    qm::test::keyThroughWindow(Qt::Key_Tab);
    EXPECT_TRUE(focusIs(gj->TextAmount));
    qm::test::keyThroughWindow(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(focusIs(gj->ComboChartofAccounts));
    qm::test::keyThroughWindow(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(focusIs(gj->TextExplanation));
    qm::test::keyThroughWindow(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(focusIs(gj->DTPicker3));
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(stored("Description"), QStringList{" "});

    dialogs.expect("Line 1 has an amount but no account of the chart: nothing was saved.\r\n"
                   "Please select a valid Account Description",
                   "General Journal", qm::ui::vbOK);
    typeAmount("100");
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_TRUE(qm::test::focusIn(gj->ComboChartofAccounts));
    EXPECT_EQ(stored("Amount"), QStringList{" "});
    EXPECT_EQ(gj->TextAmount->text(), "100.00");
    // Given an account, the line is written as shown.
    qm::test::giveAccount(qm::test::AccountWay::Number, gj->ComboChartofAccounts, false, "101 Cash", "101", dialogs,
                          "General Journal");
    qm::test::clickThroughWindow(gj->TextExplanation);
    EXPECT_EQ(stored("Description"), QStringList{"101 Cash"});
    EXPECT_EQ(stored("Amount"), QStringList{"100.00"});
    deleteLinesAndLeave();
}

// The account box given an account every way a user does: what is stored is
// what was chosen, or the line is refused with the focus in its account
// box; the books balance after each.
namespace {

using qm::test::AccountWay;
const QString kCapital = QStringLiteral("311 Owner`s, Capital");

struct JournalAccountBox : JournalWindow, ::testing::WithParamInterface<AccountWay> {
    void expectBooksBalance() const
    {
        const qm::test::BooksCheck books = qm::test::checkBooks(db.open());
        EXPECT_EQ(books.debits, books.credits) << books.accounts.join(u',').toStdString();
    }
};

} // namespace

TEST_P(JournalAccountBox, StoresTheAccountChosenOrRefusesTheLine)
{
    const AccountWay way = GetParam();
    newEntry();
    qm::test::giveAccount(way, gj->ComboChartofAccounts, false, QStringLiteral("101 Cash"), QStringLiteral("101"),
                          dialogs, QStringLiteral("General Journal"));
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    if (way == AccountWay::Blank) {
        dialogs.expect("Line 1 has an amount but no account of the chart: nothing was saved.\r\n"
                       "Please select a valid Account Description",
                       "General Journal", qm::ui::vbOK);
        typeAmount("100");
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        // Nothing stored, the amount kept, the focus in the line's account box.
        EXPECT_TRUE(qm::test::focusIn(gj->ComboChartofAccounts));
        EXPECT_EQ(gj->TextAmount->text(), "100.00");
        EXPECT_EQ(stored("Amount"), QStringList{" "});
        expectBooksBalance();
        qm::test::giveAccount(AccountWay::Number, gj->ComboChartofAccounts, false, QStringLiteral("101 Cash"),
                              QStringLiteral("101"), dialogs, QStringLiteral("General Journal"));
    } else {
        typeAmount("100");
    }
    EXPECT_EQ(stored("Description"), QStringList{"101 Cash"});
    EXPECT_EQ(stored("Amount"), QStringList{"100.00"});

    // The other side of the entry, then the list.
    qm::test::clickThroughWindow(gj->CommandNew2);
    ASSERT_TRUE(qm::test::pickFromList(gj->ComboChartofAccounts, kCapital));
    typeAmount("100");
    clickTab(0);
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);
    EXPECT_EQ(stored("Description"), (QStringList{"101 Cash", kCapital}));
    EXPECT_EQ(stored("Amount"), (QStringList{"100.00", "100.00"}));
    expectBooksBalance();
}

INSTANTIATE_TEST_SUITE_P(Ways, JournalAccountBox, ::testing::ValuesIn(qm::test::kAccountWays),
                         [](const auto& info) { return std::string(qm::test::accountWayName(info.param)); });

// A line holding an amount and no account, met by every way the entry
// writes its lines: nothing is stored, the refusal comes once, and the focus
// is on that line's account with the amount still shown. The line comes to
// that as a change made elsewhere meets a typed amount: another workstation
// (an older program) takes line 1's account away while 150 is typed there.
namespace {

const QString kLineRefused = "Line 1 has an amount but no account of the chart: nothing was saved.\r\n"
                             "Please select a valid Account Description";

struct JournalLineTrigger {
    const char* name;
    std::function<void(JournalWindow&)> write;
    bool asksFirst = false; // the question about changes not saved comes first, answered Yes
};

struct JournalLineWithoutAccount : JournalWindow, ::testing::WithParamInterface<JournalLineTrigger> {};

std::vector<JournalLineTrigger> journalLineTriggers()
{
    return {
        {"AmountLeftAgain", [](JournalWindow& t) { t.typeAmount("160"); }},
        {"ExplanationLeft",
         [](JournalWindow& t) {
             qm::test::typeOver(t.gj->TextExplanation, "rent");
             qm::test::clickThroughWindow(t.gj->TextAmount);
         }},
        {"DateLeft",
         [](JournalWindow& t) {
             qm::test::clickThroughWindow(t.gj->DTPicker3->dateEdit()->findChild<QLineEdit*>());
             for (const QChar ch : QStringLiteral("03/12/26"))
                 qm::test::typeKeys(t.gj->DTPicker3->dateEdit(), QString(ch));
             qm::test::clickThroughWindow(t.gj->TextExplanation);
         }},
        {"AnotherLineClicked", [](JournalWindow& t) { qm::test::clickCell(t.gj->DataGrid2, 1, 5); }},
        {"NextLineButton", [](JournalWindow& t) { qm::test::clickThroughWindow(t.gj->CommandNext2); }},
        {"ListTab", [](JournalWindow& t) { t.clickTab(0); }, true},
        {"ClosingAnsweredYes", [](JournalWindow& t) { EXPECT_FALSE(t.gj->subWindow()->close()); }, true},
    };
}

} // namespace

TEST_P(JournalLineWithoutAccount, NothingIsStoredTheRefusalComesOnceTheFocusIsOnTheAccount)
{
    db.addJournalRow("0000000001", "20260310", "GJ-1", "101 Cash", "100.00");
    db.addJournalRow("0000000002", "20260310", "GJ-1", "401 Sales", "100.00");
    ASSERT_TRUE(qm::test::pickFromList(gj->ComboTime, "This Month"));
    clickTab(1);
    ASSERT_EQ(gj->LabelDocRef->caption(), "GJ-1");
    qm::test::typeOver(gj->TextAmount, "150");
    db.open().execute("UPDATE GeneralJournal SET Description = ' ' WHERE strNumber = '0000000001'");
    dialogs.expect(qm::test::changedElsewhereText(), "Data Edit/Save", vbOK);
    qm::test::keyThroughWindow(Qt::Key_Tab);
    ASSERT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    ASSERT_EQ(gj->ComboChartofAccounts->text(), " ");
    ASSERT_EQ(gj->TextAmount->text(), "150.00");
    const QStringList dates = stored("DateSort");
    const QStringList explanations = stored("Explanation");

    if (GetParam().asksFirst)
        dialogs.expect(refusedLinesQuestion("GJ-1", false, std::string(GetParam().name) != "ListTab"),
                       qm::ui::kRefusedEditsTitle, qm::ui::vbYes, qm::ui::vbYesNoCancel + qm::ui::vbExclamation);
    dialogs.expect(kLineRefused, "General Journal", vbOK);
    GetParam().write(*this);
    qm::test::flushDeletes();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(dialogs.shown().filter(kLineRefused).size(), 1);
    EXPECT_TRUE(qm::ui::hasInstance<frmGeneralJournal>());
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 1);
    EXPECT_TRUE(qm::test::focusIn(gj->ComboChartofAccounts));
    EXPECT_EQ(gj->linesRecordset().currentRow(), 0);
    EXPECT_NE(gj->TextAmount->text(), " ");
    EXPECT_EQ(stored("Description"), (QStringList{" ", "401 Sales"}));
    EXPECT_EQ(stored("Amount"), (QStringList{"100.00", "100.00"}));
    EXPECT_EQ(stored("DateSort"), dates);
    EXPECT_EQ(stored("Explanation"), explanations);

    // Given its account, the line is stored as shown; balanced, the entry is left.
    qm::test::giveAccount(qm::test::AccountWay::Number, gj->ComboChartofAccounts, false,
                          QStringLiteral("101 Cash"), QStringLiteral("101"), dialogs, QStringLiteral("General Journal"));
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(stored("Description"), (QStringList{"101 Cash", "401 Sales"}));
    const QString amount = gj->linesRecordset().valueAt(0, gj->linesRecordset().fieldIndex("Amount")).toString();
    EXPECT_EQ(stored("Amount"), (QStringList{amount, "100.00"}));
    qm::test::clickThroughWindow(gj->CommandLast2);
    typeAmount(amount);
    clickTab(0);
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(Writes, JournalLineWithoutAccount, ::testing::ValuesIn(journalLineTriggers()),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Whatever is typed into the amount box, it is refused by the box's name or
// stored as shown, and the sort text of every amount stored orders as the
// amounts do. A number too large names the one largest amount the sort text
// orders, however many digits were typed.
TEST_F(JournalWindow, TheAmountBoxRefusesWhatItCannotHoldByItsNameAndStoresWhatItShows)
{
    newEntry();
    chooseAccount("101 Cash");
    typeAmount("50");
    ASSERT_EQ(stored("Amount"), QStringList{"50.00"});
    const char* const largest = "Amount cannot be larger than 7,999,999,999.99.";
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"1234567890123456", largest},
        {"1E400", largest},
        {"99999999999999", largest},
        {"10000000000", largest},
        {"9999999999.99", largest},
        {"8000000000", largest},
        {"7999999999.995", largest},
        {"-1000000000", "Amount cannot be less than (999,999,999.99)."},
        {"-1E400", "Amount cannot be less than (999,999,999.99)."},
        {"71.0071.00", "Please enter a valid currency amount."},
        {"abc", "Please enter a valid currency amount."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        qm::test::typeOver(gj->TextAmount, c.typed);
        // A word is no amount, whichever box; a number beyond the box's
        // limit names the box.
        dialogs.expect(c.message, QByteArray(c.message).startsWith("Please") ? "Currency" : "Amount", vbOK);
        qm::test::clickThroughWindow(gj->TextExplanation);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), gj->TextAmount);
        EXPECT_EQ(stored("Amount"), QStringList{"50.00"});
        EXPECT_EQ(stored("AmountSort"), QStringList{"2000000050"});
    }
    typeAmount("7,999,999,999.99");
    EXPECT_EQ(gj->TextAmount->text(), "7,999,999,999.99");
    EXPECT_EQ(stored("Amount"), QStringList{"7,999,999,999.99"});
    EXPECT_EQ(stored("AmountSort"), QStringList{"9999999999.99"});
    typeAmount("-999999999.99");
    EXPECT_EQ(stored("Amount"), QStringList{"(999,999,999.99)"});
    EXPECT_EQ(stored("AmountSort"), QStringList{"1000000000.01"});
    // Leaves the entry as it found it: one balanced pair.
    qm::test::typeOver(gj->TextAmount, "50");
    qm::test::clickThroughWindow(gj->TextExplanation);
    EXPECT_EQ(stored("Amount"), QStringList{"50.00"});
    deleteLinesAndLeave();
}

// A refused amount, then Window > Close All: each action tells the one
// refusal once, by the box's name, answered once (Close All then asks about
// the change, and Cancel stays); the window stays with the text typed and
// nothing of it is stored.
TEST_F(JournalWindow, ARefusedAmountStopsCloseAllWithOneBox)
{
    newEntry();
    chooseAccount("101 Cash");
    typeAmount("50");
    ASSERT_EQ(stored("Amount"), QStringList{"50.00"});
    auto& main = qm::app::MDIMain::instance();
    const QString largest = "Amount cannot be larger than 7,999,999,999.99.";
    const struct {
        const char* typed;
        QString message;
    } cases[] = {
        {"99999999999", largest},
        {"8000000000", largest},
        {"1E400", largest},
        {"abc", "Please enter a valid currency amount."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        qm::test::typeOver(gj->TextAmount, c.typed);
        for (const bool closeAll : {false, true}) {
            const qsizetype before = dialogs.shown().size();
            dialogs.expect(c.message, c.message.startsWith("Please") ? "Currency" : "Amount", vbOK,
                           qm::ui::vbOKOnly + qm::ui::vbExclamation);
            if (closeAll) {
                dialogs.expect(qm::ui::kRefusedEntryText, qm::ui::kRefusedEditsTitle, qm::ui::vbCancel);
                qm::test::clickMenuItem(main.menuBar(), main.menuItem(QStringLiteral("mnuWindowClose")));
            } else {
                qm::test::keyThroughWindow(Qt::Key_Tab);
            }
            qm::test::flushDeletes();
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
            EXPECT_EQ(dialogs.shown().size() - before, closeAll ? 2 : 1) << dialogs.shown().join('\n').toStdString();
            EXPECT_FALSE(gj->isUnloaded());
            EXPECT_EQ(QApplication::focusWidget(), gj->TextAmount);
            EXPECT_EQ(gj->TextAmount->text(), QString::fromLatin1(c.typed));
            EXPECT_EQ(stored("Amount"), QStringList{"50.00"});
            EXPECT_EQ(stored("AmountSort"), QStringList{"2000000050"});
        }
    }
    typeAmount("50");
    deleteLinesAndLeave();
}

} // namespace

// A stored entry whose second line posts to an account the chart lacks (as
// another program or an older chart left it): each box of the entry left
// with an edit, by Tab and by a click into another box, is told at once,
// by a key, naming that account; nothing is stored, what was typed stays,
// and the focus is on that line's account. Left again unedited the box lets
// the user go; an account picked for the line then stores it all.
namespace {

const QString kUnknownAccount = "409 Sales Income";
const QString kUnknownRefused = "Line 2 has an amount and the account \"409 Sales Income\", which is not in the chart "
                                "of accounts: nothing was saved.\r\nPick an account from the chart in its place.";

enum class LeftBy { Tab, Click };

struct UnknownAccountEdit {
    const char* name;
    // Types the edit, the focus in the box; every key and click by the typist.
    std::function<void(frmGeneralJournal&, qm::test::Typist&)> edit;
    // Another box of the entry, clicked to leave it.
    std::function<QWidget*(frmGeneralJournal&)> elsewhere;
    // What was typed, still on show or pending.
    std::function<void(frmGeneralJournal&)> kept;
    // Once the line has its account: a column as stored, line by line.
    const char* column;
    QStringList stored;
};

void PrintTo(const UnknownAccountEdit& edit, std::ostream* os)
{
    *os << edit.name;
}

void PrintTo(LeftBy leftBy, std::ostream* os)
{
    *os << (leftBy == LeftBy::Tab ? "Tab" : "a click");
}

std::vector<UnknownAccountEdit> unknownAccountEdits()
{
    using qm::test::Typist;
    const auto valueAt = [](frmGeneralJournal& w, int row, const char* column) {
        return w.linesRecordset().valueAt(row, w.linesRecordset().fieldIndex(column)).toString();
    };
    return {
        {"Explanation",
         [](frmGeneralJournal& w, Typist& t) {
             t.answering([&] { qm::test::clickThroughWindow(w.TextExplanation); });
             t.press({QKeyCombination(Qt::Key_End)});
             t.type(" banked");
         },
         [](frmGeneralJournal& w) -> QWidget* { return w.TextAmount; },
         [](frmGeneralJournal& w) { EXPECT_EQ(w.TextExplanation->text(), "March sales banked"); },
         "Explanation", {"March sales banked", "March sales banked"}},
        {"Amount",
         [](frmGeneralJournal& w, Typist& t) {
             t.answering([&] { qm::test::clickThroughWindow(w.TextAmount); });
             t.type("150");
         },
         [](frmGeneralJournal& w) -> QWidget* { return w.TextExplanation; },
         [valueAt](frmGeneralJournal& w) { EXPECT_EQ(valueAt(w, 0, "Amount"), "150.00"); },
         "Amount", {"150.00", "100.00"}},
        {"Date",
         [](frmGeneralJournal& w, Typist& t) {
             t.answering([&] { qm::test::clickThroughWindow(w.DTPicker3->dateEdit()->findChild<QLineEdit*>()); });
             t.type("03/12/26");
         },
         [](frmGeneralJournal& w) -> QWidget* { return w.TextExplanation; },
         [](frmGeneralJournal& w) { EXPECT_EQ(w.DTPicker3->value(), QDate(2026, 3, 12)); },
         "DateSort", {"20260312", "20260312"}},
        {"Account",
         [](frmGeneralJournal& w, Typist& t) {
             t.answering([&] { qm::test::clickThroughWindow(w.ComboChartofAccounts->lineEdit()); });
             t.press({QKeyCombination(Qt::Key_End), QKeyCombination(Qt::SHIFT | Qt::Key_Home)});
             t.type("102");
         },
         [](frmGeneralJournal& w) -> QWidget* { return w.TextAmount; },
         [valueAt](frmGeneralJournal& w) { EXPECT_EQ(valueAt(w, 0, "Description"), "102 Bank Account"); },
         "Description", {"102 Bank Account", "401 Sales"}},
    };
}

struct JournalWithUnknownAccount : JournalWindow {
    // GJ-1 as stored: 101 Cash 100.00 / 409 Sales Income 100.00 (the chart
    // has no 409), shown on
    // its entry tab at its first line.
    void openEntry()
    {
        db.addJournalRow("0000000001", "20260310", "GJ-1", "101 Cash", "100.00", "March sales");
        db.addJournalRow("0000000002", "20260310", "GJ-1", kUnknownAccount, "100.00", "March sales");
        ASSERT_TRUE(qm::test::pickFromList(gj->ComboTime, "This Month"));
        clickTab(1);
        ASSERT_EQ(gj->LabelDocRef->caption(), "GJ-1");
        ASSERT_EQ(gj->linesRecordset().currentRow(), 0);
    }
    // A test stopped while boxes wait for keys leaves none of them waiting.
    void TearDown() override
    {
        dialogs.answerByKeys(false);
        JournalWindow::TearDown();
    }
    QString storedEntry() const
    {
        return (stored("DateSort") + stored("Description") + stored("Explanation") + stored("Amount")
                + stored("AmountSort"))
            .join(u'|');
    }
    // The explanation edited and left by Tab: refused at once, by a key, the
    // keys then in line 2's account box.
    void refuseExplanationEdit()
    {
        dialogs.answerByKeys();
        qm::test::Typist typist;
        unknownAccountEdits().front().edit(*gj, typist);
        dialogs.expect(kUnknownRefused, "General Journal", vbOK);
        typist.press({QKeyCombination(Qt::Key_Tab)});
        dialogs.answerByKeys(false);
        ASSERT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        ASSERT_TRUE(gj->hasRefusedEdits());
        ASSERT_EQ(gj->linesRecordset().currentRow(), 1);
        ASSERT_EQ(gj->TextExplanation->text(), "March sales banked");
    }
};

struct JournalUnknownAccount : JournalWithUnknownAccount,
                               ::testing::WithParamInterface<std::tuple<UnknownAccountEdit, LeftBy>> {};

} // namespace

TEST_P(JournalUnknownAccount, EveryBoxLeftWithAnEditSaysWhyAtOnce)
{
    const auto& [c, leftBy] = GetParam();
    openEntry();
    // Going through the lines writes nothing and says nothing.
    qm::test::clickThroughWindow(gj->CommandNext2);
    EXPECT_EQ(gj->ComboChartofAccounts->text(), kUnknownAccount);
    qm::test::clickThroughWindow(gj->CommandFirst2);
    EXPECT_EQ(gj->ComboChartofAccounts->text(), "101 Cash");
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join('\n').toStdString();
    const QString before = storedEntry();

    dialogs.answerByKeys();
    qm::test::Typist typist;
    c.edit(*gj, typist);
    ASSERT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join('\n').toStdString();
    dialogs.expect(kUnknownRefused, "General Journal", vbOK, qm::ui::vbOKOnly + qm::ui::vbExclamation);
    if (leftBy == LeftBy::Tab)
        typist.press({QKeyCombination(Qt::Key_Tab)});
    else
        typist.answering([&] { qm::test::clickThroughWindow(c.elsewhere(*gj)); });
    // Later boxes are the script's: one not foreseen fails the test, never waits.
    dialogs.answerByKeys(false);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.shown().join('\n').toStdString();
    EXPECT_TRUE(qm::test::focusIn(gj->ComboChartofAccounts));
    EXPECT_EQ(gj->linesRecordset().currentRow(), 1);
    EXPECT_EQ(gj->ComboChartofAccounts->text(), kUnknownAccount);
    EXPECT_EQ(storedEntry(), before);
    c.kept(*gj);

    // Left again without an edit, the account box lets the user go.
    typist.press({QKeyCombination(Qt::Key_Tab)});
    EXPECT_FALSE(qm::test::focusIn(gj->ComboChartofAccounts));
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(storedEntry(), before);

    // An account of the chart picked for the line stores it with the edit.
    ASSERT_TRUE(qm::test::pickFromList(gj->ComboChartofAccounts, "401 Sales"));
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(stored(c.column), c.stored);
    EXPECT_EQ(stored("Description").last(), "401 Sales");
    EXPECT_EQ(gj->linesRecordset().hasPendingChanges(), false);
    if (QString(c.column) == "Amount") {
        // Balanced again before the entry is left.
        qm::test::clickThroughWindow(gj->CommandFirst2);
        typeAmount("100");
    }
    clickTab(0);
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.shown().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Boxes, JournalUnknownAccount,
                         ::testing::Combine(::testing::ValuesIn(unknownAccountEdits()),
                                            ::testing::Values(LeftBy::Tab, LeftBy::Click)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) == LeftBy::Tab ? "ByTab" : "ByClick");
                         });

// Refused so, the entry never traps: the close box answered No lets the
// window go with nothing of the edit stored.
TEST_F(JournalWithUnknownAccount, TheCloseBoxAnsweredNoLetsTheWindowGo)
{
    openEntry();
    qm::test::fitMainWindow(*gj);
    const QString before = storedEntry();
    dialogs.answerByKeys();
    qm::test::Typist typist(Qt::Key_Return, {Qt::Key_Return, Qt::Key_N});
    unknownAccountEdits().front().edit(*gj, typist);
    dialogs.expect(kUnknownRefused, "General Journal", vbOK);
    typist.press({QKeyCombination(Qt::Key_Tab)});
    ASSERT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    dialogs.expect(refusedLinesQuestion("GJ-1", true, true), qm::ui::kRefusedEditsTitle, qm::ui::vbNo);
    typist.answering([&] { qm::test::clickCloseBoxOf(gj); });
    dialogs.answerByKeys(false);
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_FALSE(qm::ui::hasInstance<frmGeneralJournal>());
    EXPECT_EQ(storedEntry(), before);
    // The line is mended as another program would, for the books' check.
    db.open().execute("UPDATE GeneralJournal SET Description = '401 Sales' WHERE strNumber = '0000000002'");
}

// The explanation of that entry edited and refused at once, the keys then
// in line 2's account box: picking an account of the chart there stores it
// all in one write, and line 2 stays shown with the keys where they were,
// so that what is typed next changes line 2, never line 1.
TEST_F(JournalWithUnknownAccount, AMendedLineStaysShownWithTheKeysInItsBox)
{
    openEntry();
    qm::test::fitMainWindow(*gj);
    refuseExplanationEdit();
    qm::test::Typist typist;

    ASSERT_TRUE(qm::test::pickFromList(gj->ComboChartofAccounts, "401 Sales"));
    EXPECT_EQ(stored("Description"), (QStringList{"101 Cash", "401 Sales"}));
    EXPECT_EQ(stored("Explanation"), (QStringList{"March sales banked", "March sales banked"}));
    EXPECT_FALSE(gj->hasRefusedEdits());
    EXPECT_EQ(gj->linesRecordset().currentRow(), 1);
    EXPECT_EQ(gj->LabelstrNumber->caption(), "0000000002");
    EXPECT_EQ(gj->ComboChartofAccounts->text(), "401 Sales");
    EXPECT_EQ(gj->TextAmount->text(), "100.00");
    EXPECT_EQ(gj->TextExplanation->text(), "March sales banked");
    EXPECT_TRUE(qm::test::focusIn(gj->ComboChartofAccounts));

    // The next keys, in the same box, change line 2.
    typist.press({QKeyCombination(Qt::Key_End), QKeyCombination(Qt::SHIFT | Qt::Key_Home)});
    typist.type("402");
    typist.press({QKeyCombination(Qt::Key_Tab)});
    EXPECT_EQ(stored("Description"), (QStringList{"101 Cash", "402 Boarding and Grooming Revenue"}));
    EXPECT_TRUE(dialogs.shown().size() == 1) << dialogs.shown().join('\n').toStdString();
}

// A refused edit of the entry never needs the window closed to be dropped:
// Escape in a box of the entry (past what the box puts back itself) and
// Edit > Revert take it back to the entry as stored, the line shown and the
// keys where they were; the file is as before the edit.
struct JournalRefusedEditDropped : JournalWithUnknownAccount, ::testing::WithParamInterface<const char*> {};

TEST_P(JournalRefusedEditDropped, BackToTheEntryAsStored)
{
    openEntry();
    qm::test::fitMainWindow(*gj);
    const QString before = storedEntry();
    refuseExplanationEdit();

    QWidget* box = nullptr;
    if (QString(GetParam()) == "EscapeInTheAccountBox") {
        box = gj->ComboChartofAccounts;
        ASSERT_TRUE(qm::test::focusIn(gj->ComboChartofAccounts));
        qm::test::keyThroughWindow(Qt::Key_Escape);
    } else if (QString(GetParam()) == "EscapeInTheDateBox") {
        box = gj->DTPicker3;
        qm::test::clickThroughWindow(gj->DTPicker3->dateEdit()->findChild<QLineEdit*>());
        qm::test::keyThroughWindow(Qt::Key_Escape);
    } else if (QString(GetParam()) == "EscapeInTheAmountBox") {
        qm::test::clickThroughWindow(gj->TextAmount);
        box = gj->TextAmount;
        qm::test::keyThroughWindow(Qt::Key_Escape);
    } else {
        qm::test::clickThroughWindow(gj->TextAmount);
        box = gj->TextAmount;
        auto& main = qm::app::MDIMain::instance();
        qm::test::clickMenuItem(main.menuBar(), main.menuItem(QStringLiteral("mnuEditRevert")));
    }
    EXPECT_FALSE(gj->hasRefusedEdits());
    EXPECT_FALSE(gj->linesRecordset().hasPendingChanges());
    EXPECT_EQ(gj->TextExplanation->text(), "March sales");
    EXPECT_EQ(gj->linesRecordset().currentRow(), 1);
    EXPECT_EQ(gj->ComboChartofAccounts->text(), kUnknownAccount);
    EXPECT_TRUE(qm::test::focusIn(box));
    EXPECT_EQ(storedEntry(), before);
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.shown().join('\n').toStdString();

    // Nothing is held: the list is come to without a question.
    clickTab(0);
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(storedEntry(), before);
    db.open().execute("UPDATE GeneralJournal SET Description = '401 Sales' WHERE strNumber = '0000000002'");
}

INSTANTIATE_TEST_SUITE_P(Ways, JournalRefusedEditDropped,
                         ::testing::Values("EscapeInTheAccountBox", "EscapeInTheDateBox", "EscapeInTheAmountBox",
                                           "EditRevert"),
                         [](const auto& info) { return std::string(info.param); });

// The list tab over a refused edit asks "Changes Not Saved": Cancel stays
// as it is, Yes saves again (refused again, said again, it stays), No drops
// the edit and shows the list, the file as before the edit.
TEST_F(JournalWithUnknownAccount, TheListTabOverARefusedEditAsks)
{
    openEntry();
    qm::test::fitMainWindow(*gj);
    const QString before = storedEntry();
    refuseExplanationEdit();

    const auto question = [this](qm::ui::MsgBoxResult answer) {
        dialogs.expect(refusedLinesQuestion("GJ-1", true, false), qm::ui::kRefusedEditsTitle, answer,
                       qm::ui::vbYesNoCancel + qm::ui::vbExclamation);
    };
    const auto stays = [&](const char* how) {
        EXPECT_TRUE(dialogs.allAnswered()) << how << ": " << dialogs.shown().join('\n').toStdString();
        EXPECT_EQ(gj->TabStrip1->selectedIndex(), 1) << how;
        EXPECT_TRUE(gj->FrameEntry->isVisible()) << how;
        EXPECT_TRUE(gj->hasRefusedEdits()) << how;
        EXPECT_EQ(gj->TextExplanation->text(), "March sales banked") << how;
        EXPECT_EQ(storedEntry(), before) << how;
    };
    question(qm::ui::vbCancel);
    clickTab(0);
    stays("Cancel");
    question(qm::ui::vbYes);
    dialogs.expect(kUnknownRefused, "General Journal", vbOK);
    clickTab(0);
    stays("Yes");
    EXPECT_TRUE(qm::test::focusIn(gj->ComboChartofAccounts));
    EXPECT_EQ(gj->linesRecordset().currentRow(), 1);

    question(qm::ui::vbNo);
    clickTab(0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);
    EXPECT_TRUE(gj->FrameList->isVisible());
    EXPECT_FALSE(gj->hasRefusedEdits());
    EXPECT_EQ(storedEntry(), before);
    db.open().execute("UPDATE GeneralJournal SET Description = '401 Sales' WHERE strNumber = '0000000002'");
}

namespace {

// GJ-1 as stored: 101 Cash 100.00 / 401 Sales 100.00, "March sales",
// dated 03/10/26. Its date or its explanation is typed here and the box
// left by Tab, after another workstation changed the entry since the window
// read it: what is said, what is shown, what the file holds; then the next
// box left stores what is shown, the other's change kept beside it. An
// entry deleted there is one question, and Yes stores it again at once.
struct JournalElsewhereCase {
    const char* name;
    bool date;                  // the date typed, else the explanation
    const char* elsewhere;      // the other workstation's statements, ';' between
    QStringList said;           // answered by a key each: Return, or Y to a question
    std::function<void(frmGeneralJournal&)> shown;
    QStringList storedBefore;   // the edited column, line by line, once said
    QStringList storedAfter;    // ... once the next box is left
    const char* keptColumn;     // the other's change, still stored after
    QStringList kept;
};

void PrintTo(const JournalElsewhereCase& c, std::ostream* os)
{
    *os << c.name;
}

const char* const kTheirExplanation = "UPDATE GeneralJournal SET Explanation = 'Cash sales' WHERE DocRef = 'GJ-1'";
const char* const kTheirDate =
    "UPDATE GeneralJournal SET DateTrans = '03/11/26', DateSort = '20260311' WHERE DocRef = 'GJ-1'";
const char* const kTheirAccount =
    "UPDATE GeneralJournal SET Description = '402 Boarding and Grooming Revenue' WHERE strNumber = '0000000002'";
const char* const kTheirLine =
    "INSERT INTO GeneralJournal (strNumber,DateSort,DateTrans,DocRef,Description,Explanation,AmountSort,Amount) "
    "VALUES ('0000000003','20260310','03/10/26','GJ-1',' ','March sales',' ',' ')";
const char* const kEntryDeleted = "DELETE FROM GeneralJournal WHERE DocRef = 'GJ-1'";

std::vector<JournalElsewhereCase> journalElsewhereCases()
{
    const QString added = "The changes could not be saved.\r\n1 line(s) were added to entry GJ-1 at another "
                          "workstation after it was read.\r\nTheir changes are shown now, and what you typed is "
                          "kept: save again to store what is shown.";
    const QStringList removed = {qm::ui::deletedElsewhereQuestion("Journal entry GJ-1")};
    const QStringList typedText(2, "March sales banked");
    const QStringList typedDate(2, "20260312");
    const auto kept = [](const char* explanation, const char* date) {
        return [explanation, date](frmGeneralJournal& w) {
            EXPECT_EQ(w.TextExplanation->text(), QString::fromLatin1(explanation));
            EXPECT_EQ(w.DTPicker3->value(), QDate::fromString(QString::fromLatin1(date), "MM/dd/yy").addYears(100));
        };
    };
    return {
        // The box keeps what is typed: theirs is named, since it is not shown.
        {"ExplanationOverTheirExplanation", false, kTheirExplanation,
         {qm::test::changedElsewhereCauseText(2)
          + qm::ui::changedElsewhereAdvice({{"Explanation", "Cash sales"}})},
         kept("March sales banked", "03/10/26"), {"Cash sales", "Cash sales"}, typedText, "DateSort",
         {"20260310", "20260310"}},
        {"DateOverTheirDate", true, kTheirDate,
         {qm::test::changedElsewhereCauseText(2) + qm::ui::changedElsewhereAdvice({{"Date", "03/11/26"}})},
         kept("March sales", "03/12/26"), {"20260311", "20260311"}, typedDate, "Explanation",
         {"March sales", "March sales"}},
        {"ExplanationBesideTheirDate", false, kTheirDate, {qm::test::changedElsewhereText(2)},
         kept("March sales banked", "03/11/26"), {"March sales", "March sales"}, typedText, "DateSort",
         {"20260311", "20260311"}},
        {"DateBesideTheirExplanation", true, kTheirExplanation, {qm::test::changedElsewhereText(2)},
         kept("Cash sales", "03/12/26"), {"20260310", "20260310"}, typedDate, "Explanation",
         {"Cash sales", "Cash sales"}},
        {"ExplanationBesideTheirAccount", false, kTheirAccount, {qm::test::changedElsewhereText(1)},
         [](frmGeneralJournal& w) {
             EXPECT_EQ(w.linesRecordset().valueAt(1, w.linesRecordset().fieldIndex("Description")).toString(),
                       "402 Boarding and Grooming Revenue");
         },
         {"March sales", "March sales"}, typedText, "Description",
         {"101 Cash", "402 Boarding and Grooming Revenue"}},
        {"DateBesideTheirAccount", true, kTheirAccount, {qm::test::changedElsewhereText(1)},
         kept("March sales", "03/12/26"), {"20260310", "20260310"}, typedDate, "Description",
         {"101 Cash", "402 Boarding and Grooming Revenue"}},
        {"ExplanationBesideTheirLine", false, kTheirLine, {added},
         [](frmGeneralJournal& w) { EXPECT_EQ(w.linesRecordset().recordCount(), 3); },
         {"March sales", "March sales", "March sales"}, QStringList(3, "March sales banked"), "Description",
         {"101 Cash", "401 Sales", " "}},
        {"DateBesideTheirLine", true, kTheirLine, {added},
         [](frmGeneralJournal& w) { EXPECT_EQ(w.linesRecordset().recordCount(), 3); },
         {"20260310", "20260310", "20260310"}, QStringList(3, "20260312"), "Description",
         {"101 Cash", "401 Sales", " "}},
        {"ExplanationOfAnEntryDeletedThere", false, kEntryDeleted, removed,
         [](frmGeneralJournal& w) { EXPECT_EQ(w.linesRecordset().recordCount(), 2); }, typedText, typedText,
         "Description", {"101 Cash", "401 Sales"}},
        {"DateOfAnEntryDeletedThere", true, kEntryDeleted, removed,
         [](frmGeneralJournal& w) { EXPECT_EQ(w.linesRecordset().recordCount(), 2); }, typedDate, typedDate,
         "Description", {"101 Cash", "401 Sales"}},
    };
}

struct JournalElsewhere : JournalWindow, ::testing::WithParamInterface<JournalElsewhereCase> {
    void TearDown() override
    {
        dialogs.answerByKeys(false);
        JournalWindow::TearDown();
    }
};

} // namespace

// The entry's lines cannot be read (another workstation holds the file
// whole): said, and the entry's boxes take no typing, since nothing read is
// nothing a save could store. Read again once free, they take it.
TEST_F(JournalWindow, AnEntryWhoseLinesCannotBeReadTakesNoTyping)
{
    for (const char* line : {"('0000000001','20260310','03/10/26','GJ-1','101 Cash','March sales','2000000100','100.00')",
                             "('0000000002','20260310','03/10/26','GJ-1','401 Sales','March sales','2000000100','100.00')"})
        db.open().execute(QString("INSERT INTO GeneralJournal (strNumber,DateSort,DateTrans,DocRef,Description,"
                                  "Explanation,AmountSort,Amount) VALUES ") + line);
    ASSERT_TRUE(qm::test::pickFromList(gj->ComboTime, "This Month"));
    qm::test::fitMainWindow(*gj);
    {
        qm::test::WriteLock lock(db.dbPath, qm::test::WriteLock::Exclusive);
        dialogs.expect(qm::ui::kLockedMessage, "Database Locked", vbOK, qm::ui::vbOKOnly + qm::ui::vbInformation);
        clickTab(1);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_FALSE(gj->linesRecordset().isOpen());
        EXPECT_TRUE(gj->TextExplanation->isLocked());
        EXPECT_TRUE(gj->TextAmount->isLocked());
        EXPECT_TRUE(gj->ComboChartofAccounts->isLocked());
        EXPECT_FALSE(gj->DTPicker3->isEnabled());
        EXPECT_FALSE(gj->CommandNew2->isEnabled());
    }
    clickTab(0);
    clickTab(1);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_TRUE(gj->linesRecordset().isOpen());
    EXPECT_FALSE(gj->TextExplanation->isLocked());
    EXPECT_TRUE(gj->DTPicker3->isEnabled());
}

TEST_P(JournalElsewhere, IsSaidShownAndStoredBesideTheirsAtTheNextLeave)
{
    const JournalElsewhereCase& k = GetParam();
    for (const char* line : {"('0000000001','20260310','03/10/26','GJ-1','101 Cash','March sales','2000000100','100.00')",
                             "('0000000002','20260310','03/10/26','GJ-1','401 Sales','March sales','2000000100','100.00')"})
        db.open().execute(QString("INSERT INTO GeneralJournal (strNumber,DateSort,DateTrans,DocRef,Description,"
                                  "Explanation,AmountSort,Amount) VALUES ") + line);
    ASSERT_TRUE(qm::test::pickFromList(gj->ComboTime, "This Month"));
    clickTab(1);
    ASSERT_EQ(gj->LabelDocRef->caption(), "GJ-1");
    qm::test::fitMainWindow(*gj);
    const char* column = k.date ? "DateSort" : "Explanation";
    // The other workstation, after the window read the entry.
    for (const QString& statement : QString::fromLatin1(k.elsewhere).split(u';', Qt::SkipEmptyParts))
        db.open().execute(statement);

    dialogs.answerByKeys();
    QList<Qt::Key> answers;
    for (const QString& text : k.said) {
        const bool question = text.contains("Store it again");
        dialogs.expect(text, "Data Edit/Save", question ? qm::ui::vbYes : vbOK);
        answers << (question ? Qt::Key_Y : Qt::Key_Return);
    }
    qm::test::Typist typist(Qt::Key_Return, answers);
    if (k.date) {
        typist.answering([&] { qm::test::clickThroughWindow(gj->DTPicker3->dateEdit()->findChild<QLineEdit*>()); });
        typist.type("03/12/26");
    } else {
        typist.answering([&] { qm::test::clickThroughWindow(gj->TextExplanation); });
        typist.press({QKeyCombination(Qt::Key_End)});
        typist.type(" banked");
    }
    typist.press({QKeyCombination(Qt::Key_Tab)});
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(dialogs.shown().size(), k.said.size()) << dialogs.shown().join('\n').toStdString();
    // A question's Yes is done at once; words alone leave the typing to store.
    const bool asked = k.said.first().contains("Store it again");
    EXPECT_EQ(gj->hasRefusedEdits(), !asked);
    EXPECT_EQ(stored(column), k.storedBefore);
    if (k.date)
        EXPECT_EQ(gj->DTPicker3->value(), QDate(2026, 3, 12));
    else
        EXPECT_EQ(gj->TextExplanation->text(), "March sales banked");
    k.shown(*gj);

    // The next box left stores what is shown, nothing more said.
    typist.press({QKeyCombination(Qt::Key_Tab)});
    dialogs.answerByKeys(false);
    EXPECT_EQ(dialogs.shown().size(), k.said.size()) << dialogs.shown().join('\n').toStdString();
    EXPECT_FALSE(gj->hasRefusedEdits());
    EXPECT_EQ(stored(column), k.storedAfter);
    EXPECT_EQ(stored(k.keptColumn), k.kept);
}

INSTANTIATE_TEST_SUITE_P(Table, JournalElsewhere, ::testing::ValuesIn(journalElsewhereCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The list's Delete takes the entry as listed: one whose line another
// workstation changed since is listed as stored now and asked about again
// (No keeps it, Yes deletes it as it is now); one deleted there already is
// said to be so. Either way no other entry is touched.
TEST_F(JournalWindow, AnEntryChangedOrDeletedElsewhereIsDeletedOnlyAsSeen)
{
    const struct {
        const char* name;
        const char* elsewhere;
        QString said;
        qm::ui::MsgBoxResult answer;
        int left;
    } cases[] = {
        {"changed there, kept", "UPDATE GeneralJournal SET Explanation = 'Rent' WHERE strNumber = '0000000002'",
         qm::ui::changedBeforeDeleteQuestion("journal entry"), qm::ui::vbNo, 2},
        {"changed there, deleted as it is now",
         "UPDATE GeneralJournal SET Explanation = 'Rent' WHERE strNumber = '0000000002'",
         qm::ui::changedBeforeDeleteQuestion("journal entry"), qm::ui::vbYes, 0},
        {"deleted there", "DELETE FROM GeneralJournal WHERE DocRef = 'GJ-4'",
         qm::ui::deletedAlreadyText("journal entry"), vbOK, 0},
    };
    db.addJournalRow("0000000009", "20260305", "GJ-3", "101 Cash", "5.00");
    db.addJournalRow("0000000010", "20260305", "GJ-3", "401 Sales", "5.00");
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        db.open().execute("DELETE FROM GeneralJournal WHERE DocRef = 'GJ-4'");
        db.addJournalRow("0000000001", "20260310", "GJ-4", "101 Cash", "10.00");
        db.addJournalRow("0000000002", "20260310", "GJ-4", "401 Sales", "10.00");
        ASSERT_TRUE(qm::test::pickFromList(gj->ComboTime, "This Month"));
        qm::test::clickThroughWindow(gj->CommandLast);
        ASSERT_EQ(gj->listRecordset().field("DocRef"), "GJ-4");
        db.open().execute(k.elsewhere);

        dialogs.expect("Do you want to Delete Journal Entry GJ-4 ?", "Delete Journal Entry", vbOK);
        dialogs.expect(k.said, "Data Edit/Save", k.answer).whileShown([&] {
            if (k.answer != vbOK) {
                // Listed as stored now, its line selected.
                auto& list = gj->listRecordset();
                EXPECT_EQ(list.field("DocRef"), "GJ-4");
                QStringList explanations;
                for (int r = 0; r < list.recordCount(); ++r)
                    explanations << list.valueAt(r, list.fieldIndex("Explanation")).toString();
                EXPECT_TRUE(explanations.contains("Rent"));
            }
        });
        qm::test::clickThroughWindow(gj->CommandDelete);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_EQ(db.count("SELECT * FROM GeneralJournal WHERE DocRef = 'GJ-4'"), k.left);
        EXPECT_EQ(db.count("SELECT * FROM GeneralJournal WHERE DocRef = 'GJ-3'"), 2);
        EXPECT_EQ(gj->listRecordset().recordCount(), 2 + k.left);
    }
}

// A line's Delete takes the line as shown: changed there since, it is shown
// as stored now and asked about again (No keeps it, Yes deletes it as it is
// now); deleted there already, that is said.
TEST_F(JournalWindow, ALineChangedOrDeletedElsewhereIsDeletedOnlyAsSeen)
{
    const struct {
        const char* name;
        const char* elsewhere;
        QString said;
        qm::ui::MsgBoxResult answer;
        int left;
    } cases[] = {
        {"changed there, kept", "UPDATE GeneralJournal SET Explanation = 'spare' WHERE strNumber = '0000000003'",
         qm::ui::changedBeforeDeleteQuestion("line"), qm::ui::vbNo, 3},
        {"changed there, deleted as it is now",
         "UPDATE GeneralJournal SET Explanation = 'spare' WHERE strNumber = '0000000003'",
         qm::ui::changedBeforeDeleteQuestion("line"), qm::ui::vbYes, 2},
        {"deleted there", "DELETE FROM GeneralJournal WHERE strNumber = '0000000003'",
         qm::ui::deletedAlreadyText("line"), vbOK, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        db.open().execute("DELETE FROM GeneralJournal");
        db.addJournalRow("0000000001", "20260310", "GJ-1", "101 Cash", "100.00");
        db.addJournalRow("0000000002", "20260310", "GJ-1", "401 Sales", "100.00");
        db.addJournalRow("0000000003", "20260310", "GJ-1", " ", " ");
        ASSERT_TRUE(qm::test::pickFromList(gj->ComboTime, "This Month"));
        clickTab(1);
        ASSERT_EQ(gj->LabelDocRef->caption(), "GJ-1");
        qm::test::clickThroughWindow(gj->CommandLast2);
        ASSERT_EQ(gj->LabelstrNumber->caption(), "0000000003");
        db.open().execute(k.elsewhere);

        dialogs.expect(kDeleteLine, "General Journal Entry", vbOK);
        dialogs.expect(k.said, "Data Edit/Save", k.answer).whileShown([&] {
            if (k.answer == vbOK)
                return;
            auto& lines = gj->linesRecordset();
            EXPECT_EQ(gj->LabelstrNumber->caption(), "0000000003");
            EXPECT_EQ(lines.valueAt(lines.currentRow(), lines.fieldIndex("Explanation")).toString(), "spare");
        });
        qm::test::clickThroughWindow(gj->CommandDelete2);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_EQ(db.count("SELECT * FROM GeneralJournal WHERE DocRef = 'GJ-1'"), k.left);
        EXPECT_EQ(gj->linesRecordset().recordCount(), k.left);
        EXPECT_FALSE(gj->hasRefusedEdits());
        EXPECT_FALSE(gj->linesRecordset().hasPendingChanges());
        clickTab(0);
        ASSERT_EQ(gj->TabStrip1->selectedIndex(), 0);
    }
}

// A way out over an entry that does not balance as shown (an amount typed
// and not left) or over an amount its box refuses says why and asks
// "Changes Not Saved", by the close box and by Close All alike: No closes
// with the file as it was before the edit, Cancel keeps everything shown,
// Yes tries again (the typed amount is stored and the entry, still out of
// balance, is said so again; the refused one is refused again) and stays.
namespace {

enum class JournalExit { CloseBox, CloseAll };

struct JournalWayOutCase {
    const char* typed;
    JournalExit way;
    Qt::Key answer;
};

void PrintTo(const JournalWayOutCase& c, std::ostream* os)
{
    *os << c.typed << (c.way == JournalExit::CloseBox ? " close box " : " Close All ")
        << (c.answer == Qt::Key_N ? "No" : c.answer == Qt::Key_Y ? "Yes" : "Cancel");
}

std::vector<JournalWayOutCase> journalWayOutCases()
{
    std::vector<JournalWayOutCase> cases;
    for (const char* typed : {"4", "abc"})
        for (JournalExit way : {JournalExit::CloseBox, JournalExit::CloseAll})
            for (Qt::Key answer : {Qt::Key_N, Qt::Key_Escape, Qt::Key_Y})
                cases.push_back({typed, way, answer});
    return cases;
}

const QString kAssetsWithEquity = "Assets = Liabilities + Equity\r\n\r\n"
                                  "An increase in Assets must increase Equities equally.";

struct JournalWayOut : JournalWindow, ::testing::WithParamInterface<JournalWayOutCase> {
    void TearDown() override
    {
        dialogs.answerByKeys(false);
        JournalWindow::TearDown();
    }
};

} // namespace

TEST_P(JournalWayOut, AsksAndNoLeavesTheFileAsBeforeTheEdit)
{
    const JournalWayOutCase& k = GetParam();
    const bool refused = QLatin1String(k.typed) == QLatin1String("abc");
    openMarchSales();
    if (HasFatalFailure())
        return;
    const QStringList before = stored("Amount") + stored("AmountSort");

    dialogs.answerByKeys();
    qm::test::Typist typist(Qt::Key_Return, {Qt::Key_Return, k.answer});
    typist.answering([&] { qm::test::clickThroughWindow(gj->TextAmount); });
    typist.type(QString::fromLatin1(k.typed));
    if (refused)
        dialogs.expect("Please enter a valid currency amount.", "Currency", vbOK);
    else
        dialogs.expect(kAssetsWithEquity, "WARNING", vbOK, qm::ui::vbOKOnly + qm::ui::vbCritical);
    // The amount refused by its box: no save was tried. Taken: the entry
    // as shown does not balance, as stored it does.
    dialogs.expect(refused ? qm::ui::kRefusedEntryText : unsavedUnbalancedQuestion("GJ-1", true),
                   qm::ui::kRefusedEditsTitle,
                   k.answer == Qt::Key_N   ? qm::ui::vbNo
                   : k.answer == Qt::Key_Y ? qm::ui::vbYes
                                           : vbCancel,
                   qm::ui::vbYesNoCancel + qm::ui::vbExclamation);
    // Yes tries again: said again, and the window stays.
    if (k.answer == Qt::Key_Y) {
        if (refused)
            dialogs.expect("Please enter a valid currency amount.", "Currency", vbOK);
        else
            dialogs.expect(kAssetsWithEquity, "WARNING", vbOK);
    }
    auto& main = qm::app::MDIMain::instance();
    typist.answering([&] {
        if (k.way == JournalExit::CloseBox)
            qm::test::clickCloseBoxOf(gj);
        else
            qm::test::clickMenuItem(main.menuBar(), main.menuItem(QStringLiteral("mnuWindowClose")));
    });
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();

    if (k.answer == Qt::Key_N) {
        EXPECT_FALSE(qm::ui::hasInstance<frmGeneralJournal>());
        EXPECT_EQ(stored("Amount") + stored("AmountSort"), before);
        return;
    }
    ASSERT_TRUE(qm::ui::hasInstance<frmGeneralJournal>());
    EXPECT_EQ(gj->TabStrip1->selectedIndex(), 1);
    EXPECT_EQ(gj->linesRecordset().currentRow(), 0);
    EXPECT_EQ(gj->ComboChartofAccounts->text(), "101 Cash");
    EXPECT_EQ(gj->TextAmount->text(), refused ? "abc" : "4.00");
    if (k.answer == Qt::Key_Y && !refused)
        EXPECT_EQ(stored("Amount"), (QStringList{"4.00", "100.00"}));
    else
        EXPECT_EQ(stored("Amount") + stored("AmountSort"), before);

    // Mended, the window goes without a word.
    dialogs.answerByKeys(false);
    qm::test::typeOver(gj->TextAmount, "100");
    qm::test::clickThroughWindow(gj->TextExplanation);
    EXPECT_TRUE(gj->unload());
    EXPECT_EQ(stored("Amount"), (QStringList{"100.00", "100.00"}));
}

INSTANTIATE_TEST_SUITE_P(Table, JournalWayOut, ::testing::ValuesIn(journalWayOutCases()));

// A line added to an entry another workstation deleted meanwhile would bring
// the entry back: the entry's one question is asked. No lets it go: nothing
// is stored, and the entry is no longer shown to be edited; the list shows
// it gone. Yes stores it again as shown, under its own number, the new line
// with it.
TEST_F(JournalWindow, ALineAddedToAnEntryDeletedElsewhereIsAskedAbout)
{
    for (const qm::ui::MsgBoxResult answer : {qm::ui::vbNo, qm::ui::vbYes}) {
        SCOPED_TRACE(answer == qm::ui::vbYes ? "Yes" : "No");
        db.open().execute("DELETE FROM GeneralJournal");
        db.addJournalRow("0000000001", "20260310", "GJ-1", "101 Cash", "100.00", "March sales");
        db.addJournalRow("0000000002", "20260310", "GJ-1", "401 Sales", "100.00", "March sales");
        ASSERT_TRUE(qm::test::pickFromList(gj->ComboTime, "This Month"));
        clickTab(0);
        clickTab(1);
        ASSERT_EQ(gj->LabelDocRef->caption(), "GJ-1");
        db.open().execute("DELETE FROM GeneralJournal WHERE DocRef = 'GJ-1'");

        const qsizetype before = dialogs.shown().size();
        dialogs.expect(qm::ui::deletedElsewhereQuestion("Journal entry GJ-1"), qm::ui::kDataEditSaveTitle, answer,
                       qm::ui::vbYesNoCancel + qm::ui::vbExclamation);
        qm::test::clickThroughWindow(gj->CommandNew2);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_FALSE(gj->hasUnsavedEdits());
        if (answer == qm::ui::vbYes) {
            EXPECT_EQ(stored("DocRef"), (QStringList{"GJ-1", "GJ-1", "GJ-1"}));
            EXPECT_EQ(stored("Amount"), (QStringList{"100.00", "100.00", " "}));
            EXPECT_EQ(gj->linesRecordset().recordCount(), 3);
            EXPECT_FALSE(gj->TextAmount->isLocked());
            EXPECT_EQ(dialogs.shown().size(), before + 1) << dialogs.shown().join('\n').toStdString();
            continue;
        }
        EXPECT_EQ(db.open().query("SELECT strNumber FROM GeneralJournal").rows.size(), 0);

        // Nothing of it is written by what follows either.
        qm::test::clickThroughWindow(gj->CommandNew2);
        qm::test::typeOver(gj->TextAmount, "50");
        EXPECT_TRUE(gj->TextAmount->isLocked());
        EXPECT_EQ(gj->TextAmount->text(), "");
        qm::test::clickThroughWindow(gj->TextExplanation);
        EXPECT_EQ(db.open().query("SELECT strNumber FROM GeneralJournal").rows.size(), 0);
        clickTab(0);
        EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);
        EXPECT_EQ(gj->listRecordset().recordCount(), 0);
        EXPECT_EQ(dialogs.shown().size(), before + 1) << dialogs.shown().join('\n').toStdString();
    }
}

// The entry's only line deleted here leaves it empty, not deleted elsewhere:
// its boxes take nothing while there is no line to store it in, and New
// adds line 1 to the same entry, whose typing is stored or asked about.
TEST_F(JournalWindow, ANewLineAfterTheOnlyLineWasDeletedHereStartsTheSameEntryAgain)
{
    newEntry();
    ASSERT_EQ(gj->LabelDocRef->caption(), "GJ-1");
    dialogs.expect(kDeleteLine, "General Journal Entry", vbOK);
    qm::test::clickThroughWindow(gj->CommandDelete2);
    EXPECT_TRUE(stored("strNumber").isEmpty());

    qm::test::typeOver(gj->TextAmount, "5");
    EXPECT_EQ(gj->TextAmount->text(), "");
    EXPECT_TRUE(gj->ComboChartofAccounts->isLocked());
    EXPECT_TRUE(gj->TextExplanation->isLocked());
    EXPECT_FALSE(gj->DTPicker3->isEnabled());
    EXPECT_TRUE(gj->CommandNew2->isEnabled());

    qm::test::clickThroughWindow(gj->CommandNew2);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(gj->LabelDocRef->caption(), "GJ-1");
    EXPECT_EQ(gj->linesRecordset().recordCount(), 1);
    EXPECT_EQ(stored("strNumber").size(), 1);
    EXPECT_EQ(stored("DateSort"), QStringList{"20260315"});
    EXPECT_FALSE(gj->TextAmount->isLocked());

    chooseAccount("101 Cash");
    typeAmount("25");
    EXPECT_EQ(stored("Description"), QStringList{"101 Cash"});
    EXPECT_EQ(stored("Amount"), QStringList{"25.00"});

    // Typed and not left: the close box asks, and Yes stores it.
    qm::test::fitMainWindow(*gj);
    qm::test::typeOver(gj->TextAmount, "30");
    dialogs.expect(kFewer, "WARNING", vbOK);
    dialogs.expect(unsavedUnbalancedQuestion("GJ-1", false), qm::ui::kRefusedEditsTitle, qm::ui::vbYes,
                   qm::ui::vbYesNoCancel + qm::ui::vbExclamation);
    dialogs.expect(kFewer, "WARNING", vbOK);
    qm::test::clickCloseBoxOf(gj);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(stored("Amount"), QStringList{"30.00"});
    ASSERT_TRUE(qm::ui::hasInstance<frmGeneralJournal>());

    // Stored, the next close says nothing waits unsaved.
    dialogs.expect(kFewer, "WARNING", vbOK);
    dialogs.expect(storedUnbalancedQuestion("GJ-1"), kStoredUnbalancedTitle, vbOK);
    qm::test::clickCloseBoxOf(gj);
    qm::test::flushDeletes();
    EXPECT_FALSE(qm::ui::hasInstance<frmGeneralJournal>());
    EXPECT_EQ(stored("Amount"), QStringList{"30.00"});
}

// An entry listed here and deleted there since is said when it is picked
// from the list, and the list shows what is stored: never an empty entry
// that takes a pick and closes on the two-lines warning.
TEST_F(JournalWindow, AnEntryDeletedElsewhereIsSaidWhenPickedFromTheList)
{
    const struct {
        const char* name;
        std::function<void(frmGeneralJournal*)> open;
    } ways[] = {
        {"double-click on its row", [](frmGeneralJournal* w) { qm::test::doubleClickCell(w->DataGrid1, 1, 2); }},
        {"the entry tab", [](frmGeneralJournal* w) { qm::test::clickTab(w->TabStrip1, 1); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        db.open().execute("DELETE FROM GeneralJournal");
        db.addJournalRow("0000000001", "20260305", "GJ-1", "101 Cash", "5.00");
        db.addJournalRow("0000000002", "20260305", "GJ-1", "401 Sales", "5.00");
        db.addJournalRow("0000000003", "20260310", "GJ-2", "101 Cash", "10.00");
        db.addJournalRow("0000000004", "20260310", "GJ-2", "401 Sales", "10.00");
        ASSERT_TRUE(qm::test::pickFromList(gj->ComboTime, "This Month"));
        qm::test::clickThroughWindow(gj->CommandFirst);
        ASSERT_EQ(gj->listRecordset().field("DocRef"), "GJ-1");
        db.open().execute("DELETE FROM GeneralJournal WHERE DocRef = 'GJ-1'");

        dialogs
            .expect("Journal entry GJ-1 was deleted at another workstation.\r\nThe list is read again as stored now.",
                    qm::ui::kDataEditSaveTitle, vbOK, qm::ui::vbOKOnly + qm::ui::vbExclamation)
            .whileShown([&] {
                EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);
                EXPECT_TRUE(gj->FrameList->isVisible());
            });
        way.open(gj);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_EQ(gj->TabStrip1->selectedIndex(), 0);
        EXPECT_FALSE(gj->FrameEntry->isVisible());
        EXPECT_EQ(gj->listRecordset().recordCount(), 2);
        EXPECT_EQ(gj->listRecordset().field("DocRef"), "GJ-2");
        EXPECT_FALSE(gj->hasUnsavedEdits());

        // The entry still stored opens as before.
        qm::test::doubleClickCell(gj->DataGrid1, 0, 2);
        EXPECT_EQ(gj->TabStrip1->selectedIndex(), 1);
        EXPECT_EQ(gj->LabelDocRef->caption(), "GJ-2");
        EXPECT_EQ(gj->linesRecordset().recordCount(), 2);
        clickTab(0);
        EXPECT_TRUE(gj->FrameList->isVisible());
    }
    // Nothing more is said at the close: no warning over an entry gone.
    qm::ui::closeAll();
    EXPECT_EQ(dialogs.shown().size(), 2) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(db.count("SELECT * FROM GeneralJournal"), 2);
}

namespace {

// GJ-1: 101 Cash 100.00 and line 2, 401 Sales, as stored; line 2's amount
// typed over (keys still in its box) or not, then the window closed.
struct UnbalancedCloseCase {
    const char* name;
    const char* storedSales;
    const char* typedSales; // nullptr: nothing typed, the entry only shown
    JournalExit way;
    qm::ui::MsgBoxResult answer;
    bool closes;
    const char* salesAfter; // line 2 in the file afterwards
};

void PrintTo(const UnbalancedCloseCase& c, std::ostream* os) { *os << c.name; }

const QString kEntryStoredUnbalanced =
    "Journal entry GJ-1 does not balance, and it is stored so: nothing in this window waits to be saved.\r\n"
    "Do you want to close the window with the entry stored unbalanced?\r\n\r\n"
    "OK closes the window and leaves the entry as it is stored, Cancel keeps the window open to balance it.";

QString typedOverQuestion(const char* storedAs)
{
    return QString("The changes in this window are not saved yet, and with them journal entry GJ-1 does not "
                   "balance.\r\nDo you want to save them?\r\n\r\n"
                   "Yes saves them and keeps the window open to balance the entry, No discards them and closes the "
                   "window, leaving journal entry GJ-1 stored %1 as it is, Cancel keeps the window open.")
        .arg(storedAs);
}

std::vector<UnbalancedCloseCase> unbalancedCloseCases()
{
    using qm::ui::vbNo;
    using qm::ui::vbYes;
    return {
        {"ShownOnlyOK", "40.00", nullptr, JournalExit::CloseBox, vbOK, true, "40.00"},
        {"ShownOnlyOKByCloseAll", "40.00", nullptr, JournalExit::CloseAll, vbOK, true, "40.00"},
        {"ShownOnlyCancel", "40.00", nullptr, JournalExit::CloseBox, vbCancel, false, "40.00"},
        {"TypedOverBalancedNo", "100.00", "60", JournalExit::CloseBox, vbNo, true, "100.00"},
        {"TypedOverBalancedCancel", "100.00", "60", JournalExit::CloseAll, vbCancel, false, "100.00"},
        {"TypedOverBalancedYes", "100.00", "60", JournalExit::CloseBox, vbYes, false, "60.00"},
        {"TypedOverUnbalancedNo", "40.00", "50", JournalExit::CloseAll, vbNo, true, "40.00"},
        {"TypedOverUnbalancedYes", "40.00", "50", JournalExit::CloseBox, vbYes, false, "50.00"},
    };
}

struct JournalUnbalancedClose : JournalWindow, ::testing::WithParamInterface<UnbalancedCloseCase> {};

} // namespace

// A close over an entry that does not balance says what the file holds and
// what each answer does, and each answer does just that. Nothing typed, the
// entry is stored so: OK leaves it stored unbalanced, Cancel stays. Typed and
// not stored yet: No drops the typing and leaves the entry as stored,
// balanced or not, Yes stores it and stays, Cancel stays with it on show.
TEST_P(JournalUnbalancedClose, SaysWhatIsStoredAndEachAnswerDoesWhatItSays)
{
    const UnbalancedCloseCase& c = GetParam();
    db.addJournalRow("0000000001", "20260310", "GJ-1", "101 Cash", "100.00", "March sales");
    db.addJournalRow("0000000002", "20260310", "GJ-1", "401 Sales", c.storedSales, "March sales");
    ASSERT_TRUE(qm::test::pickFromList(gj->ComboTime, "This Month"));
    clickTab(1);
    ASSERT_EQ(gj->LabelDocRef->caption(), "GJ-1");
    qm::test::fitMainWindow(*gj);
    qm::test::clickThroughWindow(gj->CommandNext2);
    ASSERT_EQ(gj->linesRecordset().currentRow(), 1);
    if (c.typedSales)
        qm::test::typeOver(gj->TextAmount, c.typedSales);
    // The amount as the close's check of its box shows it.
    const QString shown = c.typedSales ? QString(c.typedSales) + ".00" : QString(c.storedSales);

    dialogs.expect(kAssetsWithEquity, "WARNING", vbOK, qm::ui::vbOKOnly + qm::ui::vbCritical);
    if (c.typedSales)
        dialogs.expect(typedOverQuestion(QString(c.storedSales) == "100.00" ? "balanced" : "unbalanced"),
                       "Changes Not Saved", c.answer, qm::ui::vbYesNoCancel + qm::ui::vbExclamation);
    else
        dialogs.expect(kEntryStoredUnbalanced, "Entry Not Balanced", c.answer,
                       qm::ui::vbOKCancel + qm::ui::vbExclamation);
    // Stored, the entry is checked again: still unbalanced, the window stays.
    if (c.answer == qm::ui::vbYes)
        dialogs.expect(kAssetsWithEquity, "WARNING", vbOK, qm::ui::vbOKOnly + qm::ui::vbCritical);
    if (c.way == JournalExit::CloseBox) {
        qm::test::clickCloseBoxOf(gj);
    } else {
        auto& main = qm::app::MDIMain::instance();
        qm::test::clickMenuItem(main.menuBar(), main.menuItem(QStringLiteral("mnuWindowClose")));
    }
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(qm::ui::hasInstance<frmGeneralJournal>(), !c.closes);
    EXPECT_EQ(stored("Amount"), (QStringList{"100.00", c.salesAfter}));
    EXPECT_EQ(stored("Description"), (QStringList{"101 Cash", "401 Sales"}));
    if (!c.closes) {
        EXPECT_EQ(gj->TabStrip1->selectedIndex(), 1);
        EXPECT_EQ(gj->linesRecordset().currentRow(), 1);
        EXPECT_EQ(gj->TextAmount->text(), shown);
        // Balanced, it closes without a word.
        qm::test::typeOver(gj->TextAmount, "100");
        qm::test::clickThroughWindow(gj->TextExplanation);
        EXPECT_TRUE(gj->unload());
        EXPECT_EQ(stored("Amount"), (QStringList{"100.00", "100.00"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, JournalUnbalancedClose, ::testing::ValuesIn(unbalancedCloseCases()),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// GJ-1 balanced as stored ("March sales", 03/10/26); " banked" typed at the
// end of its explanation, the box not left; another workstation changes the
// entry's explanation and date. Every way out says so in words that match
// what is shown, then asks: Yes stores what is shown (the typing over their
// explanation, their date), No goes with the entry as stored (theirs),
// Cancel keeps everything on show, the window open.
enum class JournalLeave { CloseBox, CloseAll, ListTab };

struct TypedOverCase {
    JournalLeave way;
    qm::ui::MsgBoxResult answer;
};

std::string typedOverCaseName(const TypedOverCase& c)
{
    const char* way = c.way == JournalLeave::CloseBox ? "CloseBox" : c.way == JournalLeave::CloseAll ? "CloseAll" : "ListTab";
    const char* answer = c.answer == qm::ui::vbYes ? "Yes" : c.answer == qm::ui::vbNo ? "No" : "Cancel";
    return std::string(way) + "_" + answer;
}

void PrintTo(const TypedOverCase& c, std::ostream* os) { *os << typedOverCaseName(c); }

std::vector<TypedOverCase> typedOverCases()
{
    std::vector<TypedOverCase> cases;
    for (JournalLeave way : {JournalLeave::CloseBox, JournalLeave::CloseAll, JournalLeave::ListTab})
        for (qm::ui::MsgBoxResult answer : {qm::ui::vbYes, qm::ui::vbNo, qm::ui::vbCancel})
            cases.push_back({way, answer});
    return cases;
}

struct JournalTypedOverTheirs : JournalWindow, ::testing::WithParamInterface<TypedOverCase> {
    void TearDown() override
    {
        dialogs.answerByKeys(false);
        JournalWindow::TearDown();
    }
};

} // namespace

TEST_P(JournalTypedOverTheirs, EveryWayOutSaysItThenAsksAndTheAnswerIsDone)
{
    const TypedOverCase& c = GetParam();
    openMarchSales();
    if (HasFatalFailure())
        return;
    qm::test::clickThroughWindow(gj->TextExplanation);
    QTest::keyClick(gj->TextExplanation, Qt::Key_End);
    QTest::keyClicks(gj->TextExplanation, " banked");
    ASSERT_TRUE(qm::test::focusIn(gj->TextExplanation));
    db.open().execute("UPDATE GeneralJournal SET Explanation = 'Cash sales', DateTrans = '03/11/26', "
                      "DateSort = '20260311' WHERE DocRef = 'GJ-1'");

    const bool closing = c.way != JournalLeave::ListTab;
    dialogs.expect(qm::test::changedElsewhereCauseText(2)
                       + qm::ui::changedElsewhereAdvice({{"Explanation", "Cash sales"}}),
                   "Data Edit/Save", vbOK, qm::ui::vbOKOnly + qm::ui::vbExclamation);
    dialogs.expect(refusedLinesQuestion("GJ-1", true, closing), qm::ui::kRefusedEditsTitle, c.answer,
                   qm::ui::vbYesNoCancel + qm::ui::vbExclamation)
        .whileShown([&] {
            // What the words spoke of is on show: the typing, their date.
            EXPECT_EQ(gj->TextExplanation->text(), "March sales banked");
            EXPECT_EQ(gj->DTPicker3->value(), QDate(2026, 3, 11));
        });
    switch (c.way) {
    case JournalLeave::CloseBox:
        qm::test::clickCloseBoxOf(gj);
        break;
    case JournalLeave::CloseAll: {
        auto& main = qm::app::MDIMain::instance();
        qm::test::clickMenuItem(main.menuBar(), main.menuItem(QStringLiteral("mnuWindowClose")));
        break;
    }
    case JournalLeave::ListTab:
        clickTab(0);
        break;
    }
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(dialogs.shown().size(), 2) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(stored("DateSort"), (QStringList{"20260311", "20260311"})) << "their date stays";
    EXPECT_EQ(stored("Explanation"), c.answer == qm::ui::vbYes ? QStringList(2, "March sales banked")
                                                                : QStringList(2, "Cash sales"));
    const bool stays = c.answer == qm::ui::vbCancel || !closing;
    EXPECT_EQ(qm::ui::hasInstance<frmGeneralJournal>(), stays);
    if (c.answer == qm::ui::vbCancel) {
        ASSERT_TRUE(qm::ui::hasInstance<frmGeneralJournal>());
        EXPECT_EQ(gj->TabStrip1->selectedIndex(), 1);
        EXPECT_EQ(gj->TextExplanation->text(), "March sales banked");
        EXPECT_TRUE(gj->hasRefusedEdits());
        // The next way out asks again, and Yes stores what is shown.
        dialogs.expect(refusedLinesQuestion("GJ-1", true, true), qm::ui::kRefusedEditsTitle, qm::ui::vbYes,
                       qm::ui::vbYesNoCancel + qm::ui::vbExclamation);
        qm::test::clickCloseBoxOf(gj);
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_FALSE(qm::ui::hasInstance<frmGeneralJournal>());
        EXPECT_EQ(stored("Explanation"), QStringList(2, "March sales banked"));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, JournalTypedOverTheirs, ::testing::ValuesIn(typedOverCases()),
                         [](const auto& info) { return typedOverCaseName(info.param); });
