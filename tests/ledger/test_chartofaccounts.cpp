/*
 * Drives the chart of accounts list and its Account - Edit window through their real controls
 * against a company database, checking each step in three places: the message boxes, the windows
 * and the stored rows. A test queues the boxes it expects, in order, before the click that raises
 * them. Other workstations are played by SQL run directly on the same file between the window's
 * read and its save or delete. The fixture's teardown closes the windows, then checks the books
 * and that no expected box is left over, so a test may leave a box to be raised by that closing.
 */
#include <gtest/gtest.h>

#include "accounts_testdb.h"
#include "app/mdimain.h"
#include "ledger/frmchartofaccounts.h"
#include "ledger/frmchartofaccountsedit.h"
#include "ledger/frmgeneralledger.h"
#include "ledger/journalbuilder.h"
#include "ledger/journalreportform.h"
#include "forms/periodspicker.h"
#include "support/company_fixture.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/leave_paths.h"
#include "platform/savefailure.h"
#include "platform/ui_helpers.h"
#include "support/scripted_dialogs.h"
#include "support/table_rows.h"
#include "support/whole_books.h"

using namespace qm::ledger;
using qm::test::ScriptedDialogs;
using qm::ui::vbCancel;
using qm::ui::vbOK;

namespace {

// Caption of the chart and title of the boxes about account rules and confirmations. Boxes about
// the storing itself, such as a failed save or a change made elsewhere, are expected under "Data
// Edit/Save" instead.
const QString kTitle = "Chart of Accounts";
// The category as the combo box words it. The list, the confirmation and the stored row carry CASH
// RELATED ACCOUNTS instead, so the two spellings can't be swapped in a check.
const QString kCash = "100s - Cash Related Accounts";

// Both windows open on a company database of the test's own. GoogleTest builds a new fixture for
// each test, so accounts added or removed in one test are not seen by the next.
struct ChartWindows : ::testing::Test {
    qm::test::CompanyDb db;
    ScriptedDialogs dialogs;
    frmChartofAccounts* chart = nullptr;
    // Plain pointers to windows that the forms layer owns. Once a window has been closed for good
    // and flushDeletes has run, its pointer is stale; a test that opens the edit window again must
    // fetch the instance anew before using it.
    frmChartofAccountsEdit* edit = nullptr;

    // The main window is shown and made active first, then the chart. The edit window is fetched
    // here but not shown, so a test can read its boxes before anything opens it.
    void SetUp() override
    {
        qm::test::showActive(qm::app::MDIMain::instance());
        qm::ui::instance<frmChartofAccounts>().showForm();
        chart = &qm::ui::instance<frmChartofAccounts>();
        edit = &qm::ui::instance<frmChartofAccountsEdit>();
    }
    // The order matters. Closing the windows may itself raise a question, for instance about
    // refused edits, so allAnswered is asked only after closeAll. The books are checked once the
    // windows are gone, when whatever they store on closing is in the file. GoogleTest runs this
    // even after a failed ASSERT.
    void TearDown() override
    {
        qm::ui::closeAll();
        qm::test::flushDeletes();
        qm::test::expectWholeBooks(db.dbPath);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    }

    // Finds a line by its whole text, indentation included: six blanks before an account, three
    // before a category, none before a type. Returns -1 when no line matches, so a caller that
    // goes on to use the index must check it first.
    int lineIndex(const QString& line) const
    {
        for (int i = 0; i < chart->ListChartofAccounts->listCount(); ++i)
            if (chart->ListChartofAccounts->list(i) == line)
                return i;
        return -1;
    }
    // Counts the rows stored under exactly this number as text. 101 and 101.0 are therefore
    // counted apart, which the range test relies on.
    int rows(const QString& number) const
    {
        return db.count("SELECT * FROM ChartofAccounts WHERE AccountNumber = ?", {number});
    }
    // A new account typed in, its type and category picked from the lists.
    void typeNewAccount(const QString& number, int type, int category, const QString& description)
    {
        // The order of these steps is fixed. Picking the type fills the category list, so a
        // category index means nothing before it; picking the category then writes a prompt into
        // the description box, so the description has to come last or it would be overwritten.
        chart->CommandNew->click();
        edit->TextAccountNumber->setText(number);
        edit->ComboAccountType->setListIndex(type);
        edit->ComboAccountCategory->setListIndex(category);
        edit->TextAccountDescription->setText(description);
    }
};

// The starting state the other tests build on: types, categories and accounts in one indented
// list, with the edit window created but not on show.
TEST_F(ChartWindows, ListsTheChartGroupedAndLoadsTheEditWindowHidden)
{
    EXPECT_EQ(chart->caption(), kTitle);
    EXPECT_EQ(chart->ListChartofAccounts->list(0), "ASSETS");
    EXPECT_EQ(chart->ListChartofAccounts->list(1), "   CASH RELATED ACCOUNTS");
    EXPECT_EQ(chart->ListChartofAccounts->list(2), "      101 Cash");
    // The numbers are joined with a bar after each one and none before the first. A search for
    // "|106|" therefore finds a number anywhere but in first place, where 101 stands.
    EXPECT_TRUE(chart->AccountNumbers.startsWith("101|102|103|"));
    EXPECT_TRUE(qm::ui::hasInstance<frmChartofAccountsEdit>());
    EXPECT_FALSE(edit->isShown());
    EXPECT_EQ(edit->caption(), "Account - Edit");
    EXPECT_EQ(edit->LabelCommand->caption(), "Command");
}

// The plain path of a new account: question, stored row, chart listed again with the new line
// selected, edit window hidden.
TEST_F(ChartWindows, AddsAnAccountAfterConfirmationAndSelectsItsLine)
{
    typeNewAccount("106", 0, 0, "Change Fund");
    EXPECT_TRUE(edit->isShown());
    EXPECT_EQ(edit->LabelCommand->caption(), "New Account");
    EXPECT_EQ(edit->ComboAccountCategory->listCount(), 9);

    // The text spells out type, category and account on three lines as they will be stored, and
    // the style is checked too: OK and Cancel with an exclamation mark.
    dialogs.expect("Do you want to enter and save the following account information?\r\n\r\n"
                   "ASSETS\r\n      CASH RELATED ACCOUNTS\r\n            106 Change Fund",
                   kTitle, vbOK, qm::ui::vbOKCancel + qm::ui::vbExclamation);
    edit->CommandEnterSave->click();

    EXPECT_EQ(rows("106"), 1);
    const int at = lineIndex("      106 Change Fund");
    // An assertion rather than an expectation, because at is used as a list index next; -1 could
    // otherwise match an empty selection and pass.
    ASSERT_GE(at, 0);
    EXPECT_EQ(chart->ListChartofAccounts->listIndex(), at);
    EXPECT_TRUE(chart->AccountNumbers.contains("|106|"));
    EXPECT_FALSE(edit->isShown());
}

// One window session carried through four attempts. The boxes are never filled again between them,
// only the number is changed, so each attempt also shows that the refusal before it left type,
// category and description in place.
TEST_F(ChartWindows, CancelDuplicateAndOutOfRangeSaveNothingAndKeepTheBoxes)
{
    typeNewAccount("106", 0, 0, "Change Fund");
    dialogs.expect("Do you want to enter and save the following account information?\r\n\r\n"
                   "ASSETS\r\n      CASH RELATED ACCOUNTS\r\n            106 Change Fund",
                   kTitle, vbCancel);
    edit->CommandEnterSave->click();
    EXPECT_EQ(rows("106"), 0);
    EXPECT_TRUE(edit->isShown());

    // 101 is already listed, so the warning comes in place of the confirmation: one box is
    // expected, not two.
    edit->TextAccountNumber->setText("101");
    dialogs.expect("WARNING: Duplicate Account Number\r\nPlease enter a different Account Number!",
                   kTitle, vbOK);
    edit->CommandEnterSave->click();

    // The upper bound is exclusive. Cash accounts run from 100 to below 120, so 120 itself is
    // refused, again before the confirmation is asked.
    edit->TextAccountNumber->setText("120");
    dialogs.expect("Account Number must be greater or equal to 100 and less than 120.", kTitle, vbOK);
    edit->CommandEnterSave->click();
    EXPECT_EQ(edit->TextAccountNumber->text(), "120");
    EXPECT_EQ(edit->TextAccountDescription->text(), "Change Fund");
    EXPECT_EQ(rows("120"), 0);

    // 101.0 is no duplicate by text and lies in range.
    edit->TextAccountNumber->setText("101.0");
    // The confirmation shows the number just as typed, with its decimal, since the text is what
    // gets stored.
    dialogs.expect("Do you want to enter and save the following account information?\r\n\r\n"
                   "ASSETS\r\n      CASH RELATED ACCOUNTS\r\n            101.0 Change Fund",
                   kTitle, vbOK);
    edit->CommandEnterSave->click();
    // Two rows now stand side by side, 101 and 101.0, because the number is kept and compared as
    // text here.
    EXPECT_EQ(rows("101.0"), 1);
    EXPECT_EQ(rows("101"), 1);
}

// The duplicate check before the question reads the chart as last listed;
// the insert checks again inside its own write. A number another
// workstation stored since is refused in the same words: nothing is stored
// and the boxes keep what was typed. Another number is stored.
TEST_F(ChartWindows, ANumberStoredElsewhereSinceTheListingIsRefusedByTheInsert)
{
    // Real clicks and typing are used here instead of setting the properties, so that focus
    // changes and the checks on leaving a box take part as they do for a user.
    qm::test::clickThroughWindow(chart->CommandNew);
    ASSERT_TRUE(edit->isShown());
    qm::test::fitMainWindow(*edit);
    qm::test::typeOver(edit->TextAccountNumber, "106");
    ASSERT_TRUE(qm::test::pickFromList(edit->ComboAccountType, edit->ComboAccountType->itemText(0)));
    ASSERT_TRUE(qm::test::pickFromList(edit->ComboAccountCategory, kCash));
    qm::test::typeOver(edit->TextAccountDescription, "Change Fund");
    // Written past the windows, so the chart's own list of numbers does not learn of it. The next
    // assertion makes sure of that; if 106 were already listed, the early check would refuse it
    // and the insert would never be reached.
    db.open().execute("INSERT INTO ChartofAccounts (AccountNumber,AccountType,AccountCategory,AccountDescription) "
                      "VALUES ('106','ASSETS','CASH RELATED ACCOUNTS','Petty Cash')");
    ASSERT_FALSE(chart->AccountNumbers.contains("|106|"));

    // Queues the confirmation for one number. The other three parts of the account stay the same
    // through both attempts, so only the number varies.
    const auto confirm = [this](const QString& number) {
        dialogs.expect("Do you want to enter and save the following account information?\r\n\r\n"
                       "ASSETS\r\n      CASH RELATED ACCOUNTS\r\n            " + number + " Change Fund",
                       kTitle, vbOK, qm::ui::vbOKCancel + qm::ui::vbExclamation);
    };
    // Two boxes in this order show which check refuses: the question is asked because the early
    // check passed, and the duplicate warning follows only once OK has led to the insert.
    confirm("106");
    dialogs.expect("WARNING: Duplicate Account Number\r\nPlease enter a different Account Number!", kTitle, vbOK,
                   qm::ui::vbOKOnly + qm::ui::vbExclamation);
    qm::test::clickThroughWindow(edit->CommandEnterSave);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(rows("106"), 1);
    // One row under 106 would also be found if the typed account had replaced the other one. The
    // description tells them apart: Petty Cash is theirs, Change Fund would be ours.
    EXPECT_EQ(db.open().query("SELECT AccountDescription FROM ChartofAccounts WHERE AccountNumber = '106'")
                  .text(0, "AccountDescription"),
              "Petty Cash");
    EXPECT_TRUE(edit->isShown());
    EXPECT_EQ(edit->TextAccountNumber->text(), "106");
    EXPECT_EQ(edit->ComboAccountCategory->text(), kCash);
    EXPECT_EQ(edit->TextAccountDescription->text(), "Change Fund");

    // Only the number is typed over. That 107 is stored from this point shows the refused attempt
    // left the window ready to save the rest as it stood.
    qm::test::typeOver(edit->TextAccountNumber, "107");
    confirm("107");
    qm::test::clickThroughWindow(edit->CommandEnterSave);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(rows("107"), 1);
    EXPECT_EQ(rows("106"), 1);
    EXPECT_FALSE(edit->isShown());
}

// 103 can be opened and read in the edit window, but neither its deletion nor its new description
// reaches the file. The last part shows that a new account can't take a protected number under
// another spelling.
TEST_F(ChartWindows, RefusesToDeleteOrChangeAProtectedAccount)
{
    chart->ListChartofAccounts->setListIndex(lineIndex("      103 Undeposited Funds"));
    chart->CommandEdit->click();
    EXPECT_EQ(edit->LabelCommand->caption(), "Edit Account");
    EXPECT_EQ(edit->TextAccountNumber->text(), "103");
    // The number of a stored account can't be typed over; in this window only type, category and
    // description are open to change.
    EXPECT_TRUE(edit->TextAccountNumber->isLocked());
    EXPECT_EQ(edit->ComboAccountType->text(), "(100-199) Assets");
    EXPECT_EQ(edit->ComboAccountCategory->text(), kCash);
    EXPECT_EQ(edit->TextAccountDescription->text(), "Undeposited Funds");

    // Deleting asks first and refuses after OK, so two boxes are queued. Saving a change, further
    // down, refuses at once with a single box and no confirmation.
    dialogs.expect("WARNING: Account will be Deleted\r\nDo you want to Delete Selected Account?\r\n\r\n"
                   "103 Undeposited Funds",
                   kTitle, vbOK);
    dialogs.expect("103 cannot be deleted.", kTitle, vbOK, qm::ui::vbOKOnly);
    edit->CommandDelete->click();
    EXPECT_EQ(rows("103"), 1);

    edit->TextAccountDescription->setText("Something Else");
    dialogs.expect("103 cannot be modified.", kTitle, vbOK, qm::ui::vbOKOnly);
    edit->CommandEnterSave->click();
    EXPECT_EQ(db.open().query("SELECT AccountDescription FROM ChartofAccounts WHERE AccountNumber = '103'")
                  .text(0, "AccountDescription"),
              "Undeposited Funds");

    // A new account written 401.10 is 401.1 by value.
    typeNewAccount("401.10", 3, 0, "Returns");
    // Protected numbers are matched by value, unlike duplicates, which are matched by text. 401.10
    // and 401.1 differ as text, so the duplicate check would let this one pass; as numbers they
    // are equal, and it is refused.
    dialogs.expect("401.10 cannot be modified.", kTitle, vbOK);
    edit->CommandEnterSave->click();
    EXPECT_EQ(rows("401.10"), 0);
}

// Takes 104 through a refused category, a new description and its deletion, then tries both
// buttons on a line that holds no account.
TEST_F(ChartWindows, EditsAndDeletesAnOrdinaryAccount)
{
    chart->ListChartofAccounts->setListIndex(lineIndex("      104 Holding Account"));
    chart->ListChartofAccounts->DblClick();
    // A new category replaces the description; the number stays.
    edit->ComboAccountCategory->setListIndex(1); // 120s - Receivables: out of range for 104
    EXPECT_EQ(edit->TextAccountDescription->text(), "Enter Account Description");
    // The range follows the category now picked, not the one the account was stored with: 104 lies
    // below 120 and is refused.
    dialogs.expect("Account Number must be greater or equal to 120 and less than 130.", kTitle, vbOK);
    edit->CommandEnterSave->click();
    // Going back to the first category replaces the description once more, so the new text can
    // only be set after this line.
    edit->ComboAccountCategory->setListIndex(0);
    edit->TextAccountDescription->setText("Clearing Account");
    dialogs.expect("Do you want to enter and save the following account information?\r\n\r\n"
                   "ASSETS\r\n      CASH RELATED ACCOUNTS\r\n            104 Clearing Account",
                   kTitle, vbOK);
    edit->CommandEnterSave->click();
    // After the save the line is selected under its new text, and the deletion below names the
    // account by that text.
    EXPECT_EQ(chart->ListChartofAccounts->text(), "      104 Clearing Account");

    dialogs.expect("WARNING: Account will be Deleted\r\nDo you want to Delete Selected Account?\r\n\r\n"
                   "104 Clearing Account",
                   kTitle, vbOK);
    edit->CommandDelete->click();
    EXPECT_EQ(rows("104"), 0);
    EXPECT_EQ(lineIndex("      104 Clearing Account"), -1);

    // A type line is no account.
    chart->ListChartofAccounts->setListIndex(0);
    // Index 0 is the ASSETS heading. Both buttons answer with the same notice, and neither goes on
    // to open or delete anything.
    dialogs.expect("Please Select Valid Account", kTitle, vbOK);
    chart->CommandEdit->click();
    dialogs.expect("Please Select Valid Account", kTitle, vbOK);
    edit->CommandDelete->click();
}

// Delete on an account that postings name, answered OK: a box says where
// it is used and the file is left as it was, the account listed and in the
// edit window still; a posting stored at another workstation after the
// window read the account counts as well. An unused account then deletes
// as before.
TEST_F(ChartWindows, AnAccountPostingsNameSaysWhereItIsUsedAndDeletesNothing)
{
    // Two journal lines that balance, 250.00 to 105 and (250.00) to 101, so the books stay whole
    // while they are stored. %1 and %2 take the line numbers. The semicolon between them is where
    // the loop below splits the text into single statements.
    const char* pettyCash = "INSERT INTO GeneralJournal (strNumber,DateSort,DateTrans,DocRef,Description,Explanation,"
                            "AmountSort,Amount) VALUES ('%1','20260105','01/05/26','GJ-1','105 Petty Cash',' ',' ','250.00');"
                            "INSERT INTO GeneralJournal (strNumber,DateSort,DateTrans,DocRef,Description,Explanation,"
                            "AmountSort,Amount) VALUES ('%2','20260105','01/05/26','GJ-1','101 Cash',' ',' ','(250.00)')";
    // Each case puts its postings in at a different moment: before the window reads the account,
    // after it, or not at all. The third needs no posting, as the posting rules alone keep 231 in
    // the chart.
    const struct {
        const char* name;
        const char* line;
        QString before; // stored before the window reads the account
        QString elsewhere; // stored by another workstation after it
        const char* said;
    } cases[] = {
        {"a journal entry posts to it", "      105 Petty Cash", QString::fromLatin1(pettyCash).arg("0000000001", "0000000002"), "",
         "105 Petty Cash cannot be deleted while postings name it:\r\nGeneral Journal: 1 line"},
        {"posted to at another workstation meanwhile", "      105 Petty Cash", "",
         QString::fromLatin1(pettyCash).arg("0000000001", "0000000002"),
         "105 Petty Cash cannot be deleted while postings name it:\r\nGeneral Journal: 1 line"},
        {"the posting rules post to it", "      231 Sales Tax Payable", "", "",
         "231 Sales Tax Payable cannot be deleted while postings name it:\r\n"
         "Posting rules of Invoices, Receipts, Credit Memos"},
    };
    qm::test::fitMainWindow(*chart);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Runs the statements one by one. SkipEmptyParts makes an empty text yield no statement at
        // all, which is how a case says that nothing is stored at this point.
        for (const QString& statement : k.before.split(u';', Qt::SkipEmptyParts))
            db.open().execute(statement);
        // Lists the chart again after the direct writes, so that the double click starts from the
        // file as it is now.
        chart->ListAccounts();
        qm::test::doubleClickRow(chart->ListChartofAccounts, k.line);
        ASSERT_TRUE(edit->isShown());
        qm::test::fitMainWindow(*edit);
        // The edit window has already read the account by now. These postings can only be noticed
        // if the delete looks at the file again.
        for (const QString& statement : k.elsewhere.split(u';', Qt::SkipEmptyParts))
            db.open().execute(statement);
        auto c = db.open();
        // Taken after all the other workstation's writes and just before the click, so any
        // difference found later was made by the delete itself.
        const QStringList chartBefore = qm::test::tableRows(c, "ChartofAccounts");
        const QStringList journalBefore = qm::test::tableRows(c, "GeneralJournal");

        // Without its indentation the line is number and description, the same text postings use
        // to name an account. The question and the refusal both show it.
        const QString account = QString::fromLatin1(k.line).trimmed();
        dialogs.expect("WARNING: Account will be Deleted\r\nDo you want to Delete Selected Account?\r\n\r\n" + account,
                       kTitle, vbOK, qm::ui::vbOKCancel + qm::ui::vbExclamation);
        dialogs.expect(QString::fromLatin1(k.said), kTitle, vbOK, qm::ui::vbOKOnly + qm::ui::vbExclamation);
        qm::test::clickThroughWindow(edit->CommandDelete);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_EQ(qm::test::tableRows(c, "ChartofAccounts"), chartBefore);
        EXPECT_EQ(qm::test::tableRows(c, "GeneralJournal"), journalBefore);
        EXPECT_GE(lineIndex(k.line), 0);
        EXPECT_EQ(chart->ListChartofAccounts->text(), QString::fromLatin1(k.line));
        EXPECT_TRUE(edit->isShown());
        // Clears the postings so the next case starts without them. Left in, the lines of the
        // first case would be counted again in the second, and its notice would no longer say 1
        // line.
        c.execute("DELETE FROM GeneralJournal");
    }

    // Nothing names 104: it goes, and the edit window with it.
    chart->ListAccounts();
    // The counterpart to the refusals: same clicks and same question, but no second box, because
    // neither a posting nor a rule names 104.
    qm::test::doubleClickRow(chart->ListChartofAccounts, "      104 Holding Account");
    dialogs.expect("WARNING: Account will be Deleted\r\nDo you want to Delete Selected Account?\r\n\r\n"
                   "104 Holding Account",
                   kTitle, vbOK, qm::ui::vbOKCancel + qm::ui::vbExclamation);
    qm::test::clickThroughWindow(edit->CommandDelete);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(rows("104"), 0);
    EXPECT_EQ(lineIndex("      104 Holding Account"), -1);
    EXPECT_FALSE(edit->isShown());
}

// The failure is provoked by renaming the table after the account has been typed, so the
// confirmation still appears and only the write fails.
TEST_F(ChartWindows, AFailedSaveSaysSoAndKeepsWhatWasTyped)
{
    typeNewAccount("106", 0, 0, "Change Fund");
    // Another workstation takes the table away under the window.
    db.open().execute("ALTER TABLE ChartofAccounts RENAME TO ChartofAccountsGone");
    dialogs.expect("Do you want to enter and save the following account information?\r\n\r\n"
                   "ASSETS\r\n      CASH RELATED ACCOUNTS\r\n            106 Change Fund",
                   kTitle, vbOK);
    // Nobody holds the file: the cause is said, not a lock.
    dialogs.expect("The changes could not be saved.\r\nno such table: ChartofAccounts", "Data Edit/Save",
                   vbOK, qm::ui::vbOKOnly + qm::ui::vbExclamation);
    edit->CommandEnterSave->click();
    // A failed save must not look like a finished one: the window stays on show with the typed
    // text, where a successful save would have hidden it.
    EXPECT_TRUE(edit->isShown());
    EXPECT_EQ(edit->TextAccountNumber->text(), "106");
    EXPECT_EQ(edit->TextAccountDescription->text(), "Change Fund");
    // The name has to be put back before the test ends, since closing the windows and checking the
    // books in the teardown work on this same file.
    db.open().execute("ALTER TABLE ChartofAccountsGone RENAME TO ChartofAccounts");
    // What the save could not store is asked about when the window goes.
    EXPECT_TRUE(edit->hasRefusedEdits());
    // Queued as the last step because no click here raises it. It comes when the teardown closes
    // the edit window, and No lets the typed account go.
    dialogs.expect(qm::ui::kRefusedEditsText, qm::ui::kRefusedEditsTitle, qm::ui::vbNo);
}

// The number box is checked when it loses focus, so these steps need an active window and a
// focused box; setting the text alone would not bring the check about.
TEST_F(ChartWindows, LeavingTheNumberBoxCleansAndChecksIt)
{
    chart->CommandNew->click();
    qm::test::showActive(qm::app::MDIMain::instance());
    edit->TextAccountNumber->setFocus();
    edit->TextAccountNumber->setText("abc");
    dialogs.expect("Please enter a valid Account Number", kTitle, vbOK);
    // The press on Save first validates the box; the refusal swallows the click.
    qm::test::clickThroughWindow(edit->CommandEnterSave);
    // Focus is back in the number box and no confirmation was queued, so a Save that went through
    // despite the refusal would show up as an unexpected box.
    EXPECT_TRUE(edit->TextAccountNumber->hasFocus());
    EXPECT_EQ(rows("abc"), 0);

    // Leaving the box trims the blanks and turns the apostrophe into a backquote before the check:
    // " 1'06 " becomes 1`06. That is still no number, so it is refused, but the cleaned text stays
    // in the box.
    edit->TextAccountNumber->setText(" 1'06 ");
    dialogs.expect("Please enter a valid Account Number", kTitle, vbOK);
    qm::test::clickThroughWindow(edit->TextAccountDescription);
    EXPECT_EQ(edit->TextAccountNumber->text(), "1`06");
    // Closing would check the refused number too.
    edit->TextAccountNumber->setText(" ");
}

// The edit window depends on the chart and must not outlive it, even when it is on show.
TEST_F(ChartWindows, ClosingTheChartClosesTheEditWindow)
{
    chart->CommandNew->click();
    EXPECT_TRUE(edit->isShown());
    chart->unload();
    // Closing leaves the windows to be deleted a little later. Without this flush the instances
    // could still be found; after it, chart and edit must not be used again.
    qm::test::flushDeletes();
    EXPECT_FALSE(qm::ui::hasInstance<frmChartofAccounts>());
    EXPECT_FALSE(qm::ui::hasInstance<frmChartofAccountsEdit>());
}

TEST_F(ChartWindows, PrintUsesTheListPrintoutHandedIn)
{
    int printed = 0;
    // The handler is set on the class, not on this window, and it captures a local by reference.
    // It has to be taken away before the test returns, or a later print would write to a variable
    // that is gone.
    frmChartofAccounts::setPrintChartofAccounts([&] { ++printed; });
    chart->CommandPrint->click();
    EXPECT_EQ(printed, 1);
    frmChartofAccounts::setPrintChartofAccounts(nullptr);
    // With no handler set the button does nothing: the count stays at 1 and no box appears.
    chart->CommandPrint->click();
    EXPECT_EQ(printed, 1);
}

// Type and category picked with the keys as with the mouse: the type fills
// the category list, the category asks for the description, and the
// account is stored with both.
struct ChartTypePick : ChartWindows, ::testing::WithParamInterface<qm::test::PickBy> {};

// Runs once for each way of picking from a combo box. What matters is that the keys set off the
// same chain as the mouse, each pick preparing the box after it.
TEST_P(ChartTypePick, FillsTheCategoriesAndStoresTheAccount)
{
    qm::test::clickThroughWindow(chart->CommandNew);
    ASSERT_TRUE(edit->isShown());
    qm::test::fitMainWindow(*edit);
    qm::test::typeOver(edit->TextAccountNumber, "106");
    // Empty until a type is picked, so the 9 entries found next can only come from that pick.
    EXPECT_EQ(edit->ComboAccountCategory->listCount(), 0);
    ASSERT_TRUE(qm::test::pickBy(GetParam(), edit->ComboAccountType, edit->ComboAccountType->itemText(0)));
    EXPECT_EQ(edit->ComboAccountCategory->listCount(), 9);
    // The prompt stands in the box as text. Nothing has been chosen yet, and the description is
    // filled only by the category pick that follows.
    EXPECT_EQ(edit->ComboAccountCategory->text(), "Select Category");
    ASSERT_TRUE(qm::test::pickBy(GetParam(), edit->ComboAccountCategory, kCash));
    EXPECT_EQ(edit->TextAccountDescription->text(), "Enter Account Description");
    qm::test::typeOver(edit->TextAccountDescription, "Change Fund");

    dialogs.expect("Do you want to enter and save the following account information?\r\n\r\n"
                   "ASSETS\r\n      CASH RELATED ACCOUNTS\r\n            106 Change Fund",
                   kTitle, vbOK, qm::ui::vbOKCancel + qm::ui::vbExclamation);
    qm::test::clickThroughWindow(edit->CommandEnterSave);
    EXPECT_EQ(rows("106"), 1);
    EXPECT_GE(lineIndex("      106 Change Fund"), 0);
}

// The third argument names each run after its way of picking, so that a failure shows which one
// broke.
INSTANTIATE_TEST_SUITE_P(Table, ChartTypePick,
                         ::testing::Values(qm::test::PickBy::Mouse, qm::test::PickBy::AltDown, qm::test::PickBy::F4),
                         [](const auto& info) { return std::string(qm::test::pickByName(info.param)); });


// Account 105 Petty Cash, opened in Account - Edit by a double click, is
// changed or deleted at another workstation after the window read it; here
// its description is then typed over and saved, or the account deleted.
// Each time what is said, what the windows show and what the file holds,
// then the user's answer. Nothing is overwritten unasked, nothing reported
// saved that is not stored.
struct ChartElsewhereCase {
    const char* name;
    // Chooses the button pressed here: Delete when true, Save when false. Only the saving cases
    // type a new description first.
    bool deleteHere;
    bool deletedThere;
    QString said;                      // the question or notice that comes
    qm::ui::MsgBoxResult answer;       // given to it by a key
    int style;
    const char* shownBehind;           // the chart's selected line meanwhile ("" none)
    // Also the key to the chart check: the line expected at the end is built from this text, and
    // an empty one means that no line for 105 may be left.
    const char* storedAfter;           // 105's description once answered ("" none)
    bool editStays;                    // the edit window still on show
};

// GoogleTest finds this by its name and uses it to print the parameter. Without it a failure would
// show the bytes of the struct rather than the name of the case.
void PrintTo(const ChartElsewhereCase& c, std::ostream* os)
{
    *os << c.name;
}

// What is typed here and what the other workstation stores. Both differ from the original Petty
// Cash and from each other, so a stored description always tells who wrote it last.
const QString kTyped = "Petty Cash Box";
const QString kTheirs = "Petty Cash Fund";

// The three box styles stand for three situations. A notice has OK alone; an account deleted
// elsewhere offers Yes, No and Cancel; deleting one that was changed elsewhere offers Yes and No
// with the second button as default, so a bare Return doesn't delete it.
std::vector<ChartElsewhereCase> chartElsewhereCases()
{
    const int notice = qm::ui::vbOKOnly + qm::ui::vbExclamation;
    const int removed = qm::ui::vbYesNoCancel + qm::ui::vbExclamation;
    const int again = qm::ui::vbYesNo + qm::ui::vbExclamation + qm::ui::vbDefaultButton2;
    const QString storeAgain = qm::ui::deletedElsewhereQuestion("Account 105");
    const QString deleteAgain = qm::ui::changedBeforeDeleteQuestion("account");
    return {
        // The description box keeps what was typed: theirs is named.
        {"EditChangedThere", false, false,
         qm::test::changedElsewhereCauseText() + qm::ui::changedElsewhereAdvice({{"Description", "Petty Cash Fund"}}),
         vbOK, notice, "      105 Petty Cash Fund", "Petty Cash Fund", true},
        {"EditDeletedThereStoredAgain", false, true, storeAgain, qm::ui::vbYes, removed, "      105 Petty Cash",
         "Petty Cash Box", false},
        {"EditDeletedThereLetGo", false, true, storeAgain, qm::ui::vbNo, removed, "      105 Petty Cash", "", false},
        {"DeleteChangedThereKept", true, false, deleteAgain, qm::ui::vbNo, again, "      105 Petty Cash Fund",
         "Petty Cash Fund", true},
        {"DeleteChangedThereDeletedAsItIsNow", true, false, deleteAgain, qm::ui::vbYes, again,
         "      105 Petty Cash Fund", "", false},
        {"DeleteDeletedThere", true, true, qm::ui::deletedAlreadyText("account"), vbOK, notice, "", "", false},
    };
}

struct ChartElsewhere : ChartWindows, ::testing::WithParamInterface<ChartElsewhereCase> {
    // Answering by keys is switched off before the base closes the windows, because no typist is
    // at work by then. It is repeated here for a test that stopped at an ASSERT before its own
    // reset.
    void TearDown() override
    {
        dialogs.answerByKeys(false);
        ChartWindows::TearDown();
    }
    QString stored105() const
    {
        const auto r = db.open().query("SELECT AccountDescription FROM ChartofAccounts WHERE AccountNumber = '105'");
        return r.rows.size() == 1 ? r.text(0, "AccountDescription") : QString(r.rows.size(), u'?');
    }
    // Y and N pick their buttons by letter. Any other answer becomes Return, which presses the
    // default button, and that is enough for a notice with OK alone.
    static Qt::Key keyFor(qm::ui::MsgBoxResult answer)
    {
        return answer == qm::ui::vbYes ? Qt::Key_Y : answer == qm::ui::vbNo ? Qt::Key_N : Qt::Key_Return;
    }
    void expectSaveConfirmation(const QString& description)
    {
        dialogs.expect("Do you want to enter and save the following account information?\r\n\r\n"
                       "ASSETS\r\n      CASH RELATED ACCOUNTS\r\n            105 " + description,
                       kTitle, vbOK, qm::ui::vbOKCancel + qm::ui::vbExclamation);
    }
};

// The common course is to open 105, let the other workstation act, press Save or Delete, answer
// two boxes and compare. The first box is the ordinary confirmation, still in the words of what
// the window read; the second is the one that tells of the change.
TEST_P(ChartElsewhere, IsSaidAndShownAndNothingIsOverwrittenUnasked)
{
    const ChartElsewhereCase& k = GetParam();
    qm::test::fitMainWindow(*chart);
    qm::test::doubleClickRow(chart->ListChartofAccounts, "      105 Petty Cash");
    ASSERT_TRUE(edit->isShown());
    ASSERT_EQ(edit->TextAccountDescription->text(), "Petty Cash");
    qm::test::fitMainWindow(*edit);
    if (!k.deleteHere)
        qm::test::typeOver(edit->TextAccountDescription, kTyped);
    // Another workstation, after the read and before the save.
    db.open().execute(k.deletedThere ? "DELETE FROM ChartofAccounts WHERE AccountNumber = '105'"
                                     : "UPDATE ChartofAccounts SET AccountDescription = 'Petty Cash Fund' "
                                       "WHERE AccountNumber = '105'");

    // Switched on only now, after the window has been opened and typed in, so that both boxes
    // below are answered by real key presses.
    dialogs.answerByKeys();
    if (k.deleteHere)
        dialogs.expect("WARNING: Account will be Deleted\r\nDo you want to Delete Selected Account?\r\n\r\n"
                       "105 Petty Cash",
                       kTitle, vbOK, qm::ui::vbOKCancel + qm::ui::vbExclamation);
    else
        expectSaveConfirmation(kTyped);
    // The checks handed to whileShown run while the box is up. That moment matters: afterwards the
    // answer has already changed the file, and it could no longer be shown that nothing was
    // written before it was given.
    dialogs.expect(k.said, "Data Edit/Save", k.answer, k.style).whileShown([&] {
        // What the question is answered on: the chart as stored now, the
        // file untouched by this workstation.
        EXPECT_EQ(chart->ListChartofAccounts->text(), QString::fromLatin1(k.shownBehind));
        EXPECT_EQ(stored105(), k.deletedThere ? QString() : kTheirs);
    });
    // One key per box, in the order the boxes come: Return accepts the confirmation, the second
    // key gives the answer of the case.
    qm::test::Typist typist(Qt::Key_Return, {Qt::Key_Return, keyFor(k.answer)});
    typist.answering([&] { qm::test::clickThroughWindow(k.deleteHere ? edit->CommandDelete : edit->CommandEnterSave); });
    dialogs.answerByKeys(false);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    // Exactly two boxes, so no further question or notice may follow the answer.
    EXPECT_EQ(dialogs.shown().size(), 2) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(stored105(), QString::fromLatin1(k.storedAfter));
    EXPECT_EQ(edit->isShown(), k.editStays);
    // When 105 is gone the text looked for is the number with nothing after it. No line reads like
    // that, so lineIndex gives -1 and both sides of the next check are false.
    const int listed = lineIndex("      105 " + QString::fromLatin1(k.storedAfter));
    EXPECT_EQ(listed >= 0, *k.storedAfter != 0);
    // The saved line must be the selected one. Cases where the window stays, or where no account
    // is left, have no such line to compare.
    if (!k.editStays && *k.storedAfter) {
        EXPECT_EQ(chart->ListChartofAccounts->listIndex(), listed);
    }
    // True for EditChangedThere alone. Deleting leaves no typed text behind, and a save that was
    // answered with Yes or No is settled.
    EXPECT_EQ(edit->hasRefusedEdits(), !k.deleteHere && k.editStays);

    if (!k.deleteHere && k.editStays) {
        // What was typed is kept; saved again, it is stored over theirs,
        // now that the user has seen it.
        EXPECT_TRUE(edit->isShown());
        EXPECT_EQ(edit->TextAccountDescription->text(), kTyped);
        // Only the confirmation is queued this time. The window now compares with the description
        // it was told of, so the same change doesn't stop the save twice.
        expectSaveConfirmation(kTyped);
        qm::test::clickThroughWindow(edit->CommandEnterSave);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_EQ(stored105(), kTyped);
        EXPECT_FALSE(edit->isShown());
        EXPECT_EQ(chart->ListChartofAccounts->text(), "      105 " + kTyped);
        EXPECT_FALSE(edit->hasRefusedEdits());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ChartElsewhere, ::testing::ValuesIn(chartElsewhereCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Account 105, open in Account - Edit with its description typed over, is
// renumbered 107 at another workstation (and maybe more changed there). The
// save meets it: the notice says the new number, the window follows the
// account by its row and shows 107 (the number is never typed here) with
// what was typed kept, and the save again confirms and stores 107 as shown;
// no 105 is confirmed, none written.
struct ChartRenumberCase {
    const char* name;
    const char* elsewhere;
    // Empty when the other workstation left the description alone: there is then nothing of theirs
    // that the typed text would replace, and the notice gives no field.
    QList<qm::ui::TypedOverTheirs> typedOver; // named in the notice
    const char* chartThen;                    // the chart's line selected meanwhile
};

void PrintTo(const ChartRenumberCase& c, std::ostream* os)
{
    *os << c.name;
}

struct ChartRenumbered : ChartWindows, ::testing::WithParamInterface<ChartRenumberCase> {
    void TearDown() override
    {
        dialogs.answerByKeys(false);
        ChartWindows::TearDown();
    }
};

// Follows one account through a change of its number. The row is the same, so the window must
// neither lose it nor write it back under 105.
TEST_P(ChartRenumbered, TheWindowFollowsTheAccountAndConfirmsOnlyWhatItWrites)
{
    const ChartRenumberCase& k = GetParam();
    // The description is fixed and the number varies, since the number is what changes between the
    // first confirmation and the second.
    const auto confirmation = [](const char* number) {
        return QString("Do you want to enter and save the following account information?\r\n\r\n"
                       "ASSETS\r\n      CASH RELATED ACCOUNTS\r\n            %1 Petty Cash Box")
            .arg(QString::fromLatin1(number));
    };
    // Reads both numbers in one go, so a 105 written back by mistake would appear as a second line
    // beside 107.
    const auto stored = [this] {
        QStringList lines;
        const auto r = db.open().query("SELECT AccountNumber, AccountDescription FROM ChartofAccounts "
                                       "WHERE AccountNumber IN ('105','107') ORDER BY AccountNumber");
        for (int i = 0; i < r.rows.size(); ++i)
            lines << r.text(i, "AccountNumber") + " " + r.text(i, "AccountDescription");
        return lines;
    };
    qm::test::fitMainWindow(*chart);
    qm::test::doubleClickRow(chart->ListChartofAccounts, "      105 Petty Cash");
    ASSERT_TRUE(edit->isShown());
    qm::test::fitMainWindow(*edit);
    qm::test::typeOver(edit->TextAccountDescription, "Petty Cash Box");
    db.open().execute(k.elsewhere);

    dialogs.answerByKeys();
    // The first question still says 105, because the window can't know of the new number until the
    // save has looked at the file.
    dialogs.expect(confirmation("105"), kTitle, vbOK, qm::ui::vbOKCancel + qm::ui::vbExclamation);
    dialogs.expect(qm::test::changedElsewhereCauseText()
                       + "\r\nAccount 105 was renumbered 107 there: it is shown under 107 now."
                       + qm::ui::changedElsewhereAdvice(k.typedOver),
                   "Data Edit/Save", vbOK, qm::ui::vbOKOnly + qm::ui::vbExclamation)
        .whileShown([&] {
            EXPECT_EQ(edit->TextAccountNumber->text(), "107") << "the words speak of what is shown";
            EXPECT_EQ(edit->TextAccountDescription->text(), "Petty Cash Box");
            EXPECT_EQ(chart->ListChartofAccounts->text(), QString::fromLatin1(k.chartThen));
        });
    // Taken after the other workstation's write and before Save. Comparing with it later shows
    // that the refused save left both number and description as they were stored there.
    const QStringList theirs = stored();
    {
        // The braces end this typist with the click it serves. The second save gets one of its
        // own.
        qm::test::Typist typist;
        typist.answering([&] { qm::test::clickThroughWindow(edit->CommandEnterSave); });
    }
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(stored(), theirs) << "nothing written at the notice";
    EXPECT_TRUE(edit->isShown());
    EXPECT_EQ(edit->TextAccountNumber->text(), "107");
    // The typed description is still not stored, and the window knows it; the second save below
    // settles that.
    EXPECT_TRUE(edit->hasRefusedEdits());

    // Saved again: confirmed and stored as shown, under the number stored.
    dialogs.expect(confirmation("107"), kTitle, vbOK, qm::ui::vbOKCancel + qm::ui::vbExclamation);
    {
        qm::test::Typist typist;
        typist.answering([&] { qm::test::clickThroughWindow(edit->CommandEnterSave); });
    }
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    // One line only: the typed description was stored on the renumbered row, replacing theirs
    // where they had changed it, and no 105 came back.
    EXPECT_EQ(stored(), QStringList{"107 Petty Cash Box"});
    EXPECT_FALSE(edit->isShown());
    EXPECT_EQ(chart->ListChartofAccounts->text(), "      107 Petty Cash Box");
}

// The second case adds a change of the description, so its notice has to name Petty Cash Fund as
// well as the new number.
INSTANTIATE_TEST_SUITE_P(
    Table, ChartRenumbered,
    ::testing::Values(
        ChartRenumberCase{"RenumberedThere", "UPDATE ChartofAccounts SET AccountNumber = '107' WHERE AccountNumber = '105'",
                          {}, "      107 Petty Cash"},
        ChartRenumberCase{"RenumberedAndDescribedThere",
                          "UPDATE ChartofAccounts SET AccountNumber = '107', AccountDescription = 'Petty Cash Fund' "
                          "WHERE AccountNumber = '105'",
                          {{"Description", "Petty Cash Fund"}}, "      107 Petty Cash Fund"}),
    [](const auto& info) { return std::string(info.param.name); });

// The chart lists 105; another workstation renumbers or deletes it before
// Edit is asked for. Nothing is read under 105: said in words that allow
// for both, the edit window not shown to take typing it could not store,
// and the chart listed again as stored now.
TEST_F(ChartWindows, AnAccountListedButStoredNoMoreUnderItsNumberIsNotEdited)
{
    // The order of the cases matters. Each pass begins by turning 107 back into 105, which can
    // undo the renumbering but not a deletion, so the deletion has to come last.
    const struct {
        const char* name;
        const char* elsewhere;
        const char* listedAfter; // "" none
    } cases[] = {
        {"renumbered", "UPDATE ChartofAccounts SET AccountNumber = '107' WHERE AccountNumber = '105'",
         "      107 Petty Cash"},
        {"deleted", "DELETE FROM ChartofAccounts WHERE AccountNumber = '105'", ""},
    };
    qm::test::fitMainWindow(*chart);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 105 as it was (renumbered back after the first case).
        db.open().execute("UPDATE ChartofAccounts SET AccountNumber = '105' WHERE AccountNumber = '107'");
        // The chart must list 105 before the other workstation acts. Its stale line is then what
        // the double click opens.
        chart->ListAccounts();
        ASSERT_GE(lineIndex("      105 Petty Cash"), 0);
        db.open().execute(c.elsewhere);
        dialogs.expect("Account 105 is stored no more under that number: it was deleted or renumbered at another "
                       "workstation.\r\nThe chart is listed again as stored now.",
                       "Data Edit/Save", vbOK, qm::ui::vbOKOnly + qm::ui::vbExclamation);
        // The line is still there to be clicked, since the chart hasn't been listed again. Only
        // the read on opening finds that 105 is gone.
        qm::test::doubleClickRow(chart->ListChartofAccounts, "      105 Petty Cash");
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        EXPECT_FALSE(edit->isShown());
        EXPECT_EQ(lineIndex("      105 Petty Cash"), -1);
        // In the renumbered case the fresh listing must show the account under 107. In the deleted
        // case there is nothing more to find.
        if (*c.listedAfter) {
            EXPECT_GE(lineIndex(c.listedAfter), 0);
        }
    }
}

// Account 105 open in Account - Edit, its description typed over and never
// saved, is deleted at another workstation; the window's close box then
// asks whether it is stored again as shown: Yes stores it, No lets it go.
// Nothing typed is dropped unsaid.
TEST_F(ChartWindows, ClosedWithTypingOnAnAccountDeletedElsewhereAsksAndDoesAsAnswered)
{
    // As in the table test above: an empty text stands for no row, question marks for more than
    // one.
    const auto stored105 = [this] {
        const auto r = db.open().query("SELECT AccountDescription FROM ChartofAccounts WHERE AccountNumber = '105'");
        return r.rows.size() == 1 ? r.text(0, "AccountDescription") : QString(r.rows.size(), u'?');
    };
    qm::test::fitMainWindow(*chart);
    for (const qm::ui::MsgBoxResult answer : {qm::ui::vbYes, qm::ui::vbNo}) {
        SCOPED_TRACE(answer == qm::ui::vbYes ? "Yes" : "No");
        // False on the first pass, where 105 comes with the company. Each pass ends by deleting
        // it, so the second stores it again, borrowing type and category from 101, which belongs
        // to the same group.
        if (stored105().isEmpty()) {
            db.open().execute("INSERT INTO ChartofAccounts (AccountNumber, AccountType, AccountCategory, "
                              "AccountDescription) SELECT '105', AccountType, AccountCategory, 'Petty Cash' "
                              "FROM ChartofAccounts WHERE AccountNumber = '101'");
            chart->ListAccounts();
        }
        qm::test::doubleClickRow(chart->ListChartofAccounts, "      105 Petty Cash");
        // The first pass closed the window it used and flushed the deletion, so the pointer must
        // be fetched again once the double click has opened a new one.
        edit = &qm::ui::instance<frmChartofAccountsEdit>();
        ASSERT_TRUE(edit->isShown());
        qm::test::fitMainWindow(*edit);
        qm::test::typeOver(edit->TextAccountDescription, "Petty Cash Box");
        db.open().execute("DELETE FROM ChartofAccounts WHERE AccountNumber = '105'");
        // No confirmation is queued before this box. Closing goes straight to the question, and
        // Yes stores the account without asking a second time.
        dialogs.expect(qm::ui::deletedElsewhereQuestion("Account 105"), "Data Edit/Save", answer,
                       qm::ui::vbYesNoCancel + qm::ui::vbExclamation)
            .whileShown([&] { EXPECT_EQ(stored105(), QString()); });
        qm::test::clickCloseBoxOf(edit);
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
        // Whether there is an instance is asked first, so that edit is not touched once the window
        // has been deleted.
        EXPECT_FALSE(qm::ui::hasInstance<frmChartofAccountsEdit>() && edit->isShown());
        EXPECT_EQ(stored105(), answer == qm::ui::vbYes ? "Petty Cash Box" : "");
        EXPECT_EQ(lineIndex("      105 Petty Cash Box") >= 0, answer == qm::ui::vbYes);
        // After Yes the account is in the file again, after No it isn't. Removing it here lets
        // both passes end in the same state.
        db.open().execute("DELETE FROM ChartofAccounts WHERE AccountNumber = '105'");
        chart->ListAccounts();
    }
}

// A save of 105 refused because another workstation changed it keeps what
// was typed; closing the edit window then asks. Cancel keeps every box as
// typed, No drops them all and goes: the file holds theirs, and the account
// opened again shows it as stored.
TEST_F(ChartWindows, ARefusedEditAskedAtCloseCancelKeepsItAllAndNoDropsItAll)
{
    // Reads the file rather than the windows, since the point is what remains stored after each
    // answer.
    const auto stored105 = [this] {
        const auto r = db.open().query("SELECT AccountDescription FROM ChartofAccounts WHERE AccountNumber = '105'");
        return r.rows.size() == 1 ? r.text(0, "AccountDescription") : QString();
    };
    qm::test::fitMainWindow(*chart);
    qm::test::doubleClickRow(chart->ListChartofAccounts, "      105 Petty Cash");
    ASSERT_TRUE(edit->isShown());
    qm::test::fitMainWindow(*edit);
    qm::test::typeOver(edit->TextAccountDescription, "Petty Cash Box");
    db.open().execute("UPDATE ChartofAccounts SET AccountDescription = 'Petty Cash Fund' WHERE AccountNumber = '105'");

    dialogs.answerByKeys();
    dialogs.expect("Do you want to enter and save the following account information?\r\n\r\n"
                   "ASSETS\r\n      CASH RELATED ACCOUNTS\r\n            105 Petty Cash Box",
                   kTitle, vbOK);
    dialogs.expect(qm::test::changedElsewhereCauseText()
                       + qm::ui::changedElsewhereAdvice({{"Description", "Petty Cash Fund"}}),
                   "Data Edit/Save", vbOK);
    {
        qm::test::Typist typist;
        typist.answering([&] { qm::test::clickThroughWindow(edit->CommandEnterSave); });
    }
    // Assertions, because all that follows depends on a refused save: without one, the close box
    // would raise no question about refused edits.
    ASSERT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    ASSERT_TRUE(edit->hasRefusedEdits());
    ASSERT_TRUE(edit->hasUnsavedEdits());

    dialogs.expect(qm::ui::kRefusedEditsText, qm::ui::kRefusedEditsTitle, vbCancel,
                   qm::ui::vbYesNoCancel + qm::ui::vbExclamation);
    {
        // Escape stands for Cancel here, and the window must stay. Each close attempt has its own
        // typist with its own key.
        qm::test::Typist typist(Qt::Key_Escape);
        typist.answering([&] { qm::test::clickCloseBoxOf(edit); });
    }
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_TRUE(edit->isShown());
    EXPECT_EQ(edit->TextAccountDescription->text(), "Petty Cash Box");
    EXPECT_EQ(edit->ComboAccountCategory->text(), kCash);
    // Still unsaved after Cancel, so closing a second time asks the same question again rather
    // than dropping the text.
    EXPECT_TRUE(edit->hasUnsavedEdits());
    EXPECT_EQ(stored105(), "Petty Cash Fund");

    dialogs.expect(qm::ui::kRefusedEditsText, qm::ui::kRefusedEditsTitle, qm::ui::vbNo,
                   qm::ui::vbYesNoCancel + qm::ui::vbExclamation);
    {
        qm::test::Typist typist(Qt::Key_N);
        typist.answering([&] { qm::test::clickCloseBoxOf(edit); });
    }
    dialogs.answerByKeys(false);
    // After No the window is really deleted, which the next check needs. The edit pointer is stale
    // from here until it is fetched again below.
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_FALSE(qm::ui::hasInstance<frmChartofAccountsEdit>());
    EXPECT_EQ(stored105(), "Petty Cash Fund");

    qm::test::doubleClickRow(chart->ListChartofAccounts, "      105 Petty Cash Fund");
    edit = &qm::ui::instance<frmChartofAccountsEdit>();
    ASSERT_TRUE(edit->isShown());
    // The new window reads the file and shows theirs. Nothing of the text dropped with No has been
    // carried over, and it counts as unedited.
    EXPECT_EQ(edit->TextAccountDescription->text(), "Petty Cash Fund");
    EXPECT_FALSE(edit->hasUnsavedEdits());
}

} // namespace

// Account 105 Petty Cash, which a journal entry and a bank row name, given
// a new description in Account - Edit by keys. A description too long for
// the bank row is refused whole and kept in the box; the one that fits is
// stored with every row naming it, and the General Ledger lists the account
// under its new text with its posting.
TEST_F(ChartWindows, ARenamedAccountKeepsItsPostingsInTheLedger)
{
    // Two lines that balance. Postings name an account by number and description together, "105
    // Petty Cash", which is why a new description has to reach them as well.
    db.addJournalRow("0000000001", "20260105", "GJ-1", "105 Petty Cash", "250.00");
    db.addJournalRow("0000000002", "20260105", "GJ-1", "101 Cash", "(250.00)");
    {
        // The connection lives only inside these braces and is given up before the windows begin
        // to work with the file.
        auto c = db.open();
        qm::test::insertWholeRow(c, "BankTrans", {{"strNumber", "0000000001"}, {"BankTrans", "1"}, {"Type", "D"},
                                                  {"BankAccount", "105 Petty Cash"}, {"DateSort", "20260106"}});
    }
    const auto confirmation = [](const QString& description) {
        return "Do you want to enter and save the following account information?\r\n\r\n"
               "ASSETS\r\n      CASH RELATED ACCOUNTS\r\n            105 " + description;
    };
    // One save by click with its boxes answered by keys. The boxes must be queued before the call,
    // and the check that all of them came is made here for both saves.
    const auto save = [&] {
        qm::test::Typist typist;
        typist.answering([&] { qm::test::clickThroughWindow(edit->CommandEnterSave); });
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    };
    qm::test::fitMainWindow(*chart);
    qm::test::doubleClickRow(chart->ListChartofAccounts, "      105 Petty Cash");
    ASSERT_TRUE(edit->isShown());
    qm::test::fitMainWindow(*edit);
    dialogs.answerByKeys();

    auto c = db.open();
    const QStringList chartBefore = qm::test::tableRows(c, "ChartofAccounts");
    const QStringList journalBefore = qm::test::tableRows(c, "GeneralJournal");
    const QStringList bankBefore = qm::test::tableRows(c, "BankTrans");
    // Thirty characters, and with "105 " before them 34, more than the 32 the bank row can hold.
    // The later "105 Petty Cash Box" has 18 and fits.
    const QString tooLong = "Petty Cash Drawer At The Front";
    qm::test::typeOver(edit->TextAccountDescription, tooLong);
    dialogs.expect(confirmation(tooLong), kTitle, vbOK, qm::ui::vbOKCancel + qm::ui::vbExclamation);
    dialogs.expect("105 Petty Cash cannot be saved as 105 " + tooLong
                       + ": the postings that name it cannot follow.\r\n"
                         "Bank Register: the new text is longer than its 32 characters (1 line)\r\nNothing was saved.",
                   kTitle, vbOK, qm::ui::vbOKOnly + qm::ui::vbExclamation);
    save();
    // Refused whole: the journal could have taken the longer text, yet chart, journal and bank
    // rows must all be as they were. A partial rename would leave postings naming an account that
    // isn't in the chart.
    EXPECT_EQ(qm::test::tableRows(c, "ChartofAccounts"), chartBefore);
    EXPECT_EQ(qm::test::tableRows(c, "GeneralJournal"), journalBefore);
    EXPECT_EQ(qm::test::tableRows(c, "BankTrans"), bankBefore);
    EXPECT_TRUE(edit->isShown());
    EXPECT_EQ(edit->TextAccountDescription->text(), tooLong);
    EXPECT_TRUE(edit->hasRefusedEdits());

    qm::test::typeOver(edit->TextAccountDescription, "Petty Cash Box");
    dialogs.expect(confirmation("Petty Cash Box"), kTitle, vbOK, qm::ui::vbOKCancel + qm::ui::vbExclamation);
    save();
    EXPECT_FALSE(edit->isShown());
    EXPECT_EQ(chart->ListChartofAccounts->text(), "      105 Petty Cash Box");
    // Exactly one row in each table carries the new text. The journal line of 101 is part of the
    // same entry and must not be changed with it.
    EXPECT_EQ(c.query("SELECT * FROM GeneralJournal WHERE Description = '105 Petty Cash Box'").rows.size(), 1);
    EXPECT_EQ(c.query("SELECT * FROM BankTrans WHERE BankAccount = '105 Petty Cash Box'").rows.size(), 1);
    dialogs.answerByKeys(false);

    // The journal made again from the books, as the ledger reads it.
    ASSERT_TRUE(rebuildJournal(db.connectString, JournalReportForm::journalPath()).ok);
    // Created after the rename and after the journal was made again, so the ledger reads the new
    // text from the start.
    auto& ledger = qm::ui::createNew<frmGeneralLedger>();
    ledger.showForm();
    qm::test::showActive(*ledger.window());
    qm::test::fitMainWindow(ledger);
    QStringList listed;
    for (int i = 0; i < ledger.ComboChartofAccounts->listCount(); ++i)
        listed << ledger.ComboChartofAccounts->list(i).trimmed();
    // Both checks are needed: the new text is listed, and the old one isn't left beside it as a
    // second account.
    EXPECT_TRUE(listed.contains("105 Petty Cash Box"));
    EXPECT_FALSE(listed.contains("105 Petty Cash"));
    // The whole of 2026, so that the posting of January 5 falls inside the period.
    ledger.periodPicker()->setDates({QDate(2026, 1, 1), QDate(2026, 12, 31)});
    qm::test::typeOver(ledger.ComboChartofAccounts, "105");
    qm::test::clickThroughWindow(ledger.CommandCalculate);
    // Only the number was typed; the box now shows the account in full, under its new description.
    EXPECT_EQ(ledger.ComboChartofAccounts->text(), "105 Petty Cash Box");
    const QString report = ledger.TextReport->text();
    EXPECT_TRUE(report.contains("ACCOUNT: 105 Petty Cash Box")) << report.toStdString();
    // The amount shows that the posting came along. An account listed under its new text but cut
    // off from its journal line would have a heading without the 250.00.
    EXPECT_TRUE(report.contains("250.00")) << report.toStdString();
}
