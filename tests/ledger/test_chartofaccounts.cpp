#include <gtest/gtest.h>

#include "accounts_testdb.h"
#include "app/mdimain.h"
#include "ledger/frmchartofaccounts.h"
#include "ledger/frmchartofaccountsedit.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/ui_helpers.h"
#include "support/scripted_dialogs.h"
#include "support/whole_books.h"

using namespace qm::ledger;
using qm::test::ScriptedDialogs;
using qm::ui::vbCancel;
using qm::ui::vbOK;

namespace {

const QString kTitle = "Chart of Accounts";
const QString kCash = "100s - Cash Related Accounts";

struct ChartWindows : ::testing::Test {
    qm::test::CompanyDb db;
    ScriptedDialogs dialogs;
    frmChartofAccounts* chart = nullptr;
    frmChartofAccountsEdit* edit = nullptr;

    void SetUp() override
    {
        qm::test::showActive(qm::app::MDIMain::instance());
        qm::ui::instance<frmChartofAccounts>().showForm();
        chart = &qm::ui::instance<frmChartofAccounts>();
        edit = &qm::ui::instance<frmChartofAccountsEdit>();
    }
    void TearDown() override
    {
        qm::ui::closeAll();
        qm::test::flushDeletes();
        qm::test::expectWholeBooks(db.dbPath);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    }

    int lineIndex(const QString& line) const
    {
        for (int i = 0; i < chart->ListChartofAccounts->listCount(); ++i)
            if (chart->ListChartofAccounts->list(i) == line)
                return i;
        return -1;
    }
    int rows(const QString& number) const
    {
        return db.count("SELECT * FROM ChartofAccounts WHERE AccountNumber = ?", {number});
    }
    // A new account typed in, its type and category picked from the lists.
    void typeNewAccount(const QString& number, int type, int category, const QString& description)
    {
        chart->CommandNew->click();
        edit->TextAccountNumber->setText(number);
        edit->ComboAccountType->setListIndex(type);
        edit->ComboAccountCategory->setListIndex(category);
        edit->TextAccountDescription->setText(description);
    }
};

TEST_F(ChartWindows, ListsTheChartGroupedAndLoadsTheEditWindowHidden)
{
    EXPECT_EQ(chart->caption(), kTitle);
    EXPECT_EQ(chart->ListChartofAccounts->list(0), "ASSETS");
    EXPECT_EQ(chart->ListChartofAccounts->list(1), "   CASH RELATED ACCOUNTS");
    EXPECT_EQ(chart->ListChartofAccounts->list(2), "      101 Cash");
    EXPECT_TRUE(chart->AccountNumbers.startsWith("101|102|103|"));
    EXPECT_TRUE(qm::ui::hasInstance<frmChartofAccountsEdit>());
    EXPECT_FALSE(edit->isShown());
    EXPECT_EQ(edit->caption(), "Account - Edit");
    EXPECT_EQ(edit->LabelCommand->caption(), "Command");
}

TEST_F(ChartWindows, AddsAnAccountAfterConfirmationAndSelectsItsLine)
{
    typeNewAccount("106", 0, 0, "Change Fund");
    EXPECT_TRUE(edit->isShown());
    EXPECT_EQ(edit->LabelCommand->caption(), "New Account");
    EXPECT_EQ(edit->ComboAccountCategory->listCount(), 9);

    dialogs.expect("Do you want to enter and save the following account information?\r\n\r\n"
                   "ASSETS\r\n      CASH RELATED ACCOUNTS\r\n            106 Change Fund",
                   kTitle, vbOK, qm::ui::vbOKCancel + qm::ui::vbExclamation);
    edit->CommandEnterSave->click();

    EXPECT_EQ(rows("106"), 1);
    const int at = lineIndex("      106 Change Fund");
    ASSERT_GE(at, 0);
    EXPECT_EQ(chart->ListChartofAccounts->listIndex(), at);
    EXPECT_TRUE(chart->AccountNumbers.contains("|106|"));
    EXPECT_FALSE(edit->isShown());
}

TEST_F(ChartWindows, CancelDuplicateAndOutOfRangeSaveNothingAndKeepTheBoxes)
{
    typeNewAccount("106", 0, 0, "Change Fund");
    dialogs.expect("Do you want to enter and save the following account information?\r\n\r\n"
                   "ASSETS\r\n      CASH RELATED ACCOUNTS\r\n            106 Change Fund",
                   kTitle, vbCancel);
    edit->CommandEnterSave->click();
    EXPECT_EQ(rows("106"), 0);
    EXPECT_TRUE(edit->isShown());

    edit->TextAccountNumber->setText("101");
    dialogs.expect("WARNING: Duplicate Account Number\r\nPlease enter a different Account Number!",
                   kTitle, vbOK);
    edit->CommandEnterSave->click();

    edit->TextAccountNumber->setText("120");
    dialogs.expect("Account Number must be greater or equal to 100 and less than 120.", kTitle, vbOK);
    edit->CommandEnterSave->click();
    EXPECT_EQ(edit->TextAccountNumber->text(), "120");
    EXPECT_EQ(edit->TextAccountDescription->text(), "Change Fund");
    EXPECT_EQ(rows("120"), 0);

    // 101.0 is no duplicate by text and lies in range.
    edit->TextAccountNumber->setText("101.0");
    dialogs.expect("Do you want to enter and save the following account information?\r\n\r\n"
                   "ASSETS\r\n      CASH RELATED ACCOUNTS\r\n            101.0 Change Fund",
                   kTitle, vbOK);
    edit->CommandEnterSave->click();
    EXPECT_EQ(rows("101.0"), 1);
    EXPECT_EQ(rows("101"), 1);
}

// The duplicate check before the question reads the chart as last listed;
// the insert checks again inside its own write. A number another
// workstation stored since is refused in the same words: nothing is stored
// and the boxes keep what was typed. Another number is stored.
TEST_F(ChartWindows, ANumberStoredElsewhereSinceTheListingIsRefusedByTheInsert)
{
    qm::test::clickThroughWindow(chart->CommandNew);
    ASSERT_TRUE(edit->isShown());
    qm::test::fitMainWindow(*edit);
    qm::test::typeOver(edit->TextAccountNumber, "106");
    ASSERT_TRUE(qm::test::pickFromList(edit->ComboAccountType, edit->ComboAccountType->itemText(0)));
    ASSERT_TRUE(qm::test::pickFromList(edit->ComboAccountCategory, kCash));
    qm::test::typeOver(edit->TextAccountDescription, "Change Fund");
    db.open().execute("INSERT INTO ChartofAccounts (AccountNumber,AccountType,AccountCategory,AccountDescription) "
                      "VALUES ('106','ASSETS','CASH RELATED ACCOUNTS','Petty Cash')");
    ASSERT_FALSE(chart->AccountNumbers.contains("|106|"));

    const auto confirm = [this](const QString& number) {
        dialogs.expect("Do you want to enter and save the following account information?\r\n\r\n"
                       "ASSETS\r\n      CASH RELATED ACCOUNTS\r\n            " + number + " Change Fund",
                       kTitle, vbOK, qm::ui::vbOKCancel + qm::ui::vbExclamation);
    };
    confirm("106");
    dialogs.expect("WARNING: Duplicate Account Number\r\nPlease enter a different Account Number!", kTitle, vbOK,
                   qm::ui::vbOKOnly + qm::ui::vbExclamation);
    qm::test::clickThroughWindow(edit->CommandEnterSave);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(rows("106"), 1);
    EXPECT_EQ(db.open().query("SELECT AccountDescription FROM ChartofAccounts WHERE AccountNumber = '106'")
                  .text(0, "AccountDescription"),
              "Petty Cash");
    EXPECT_TRUE(edit->isShown());
    EXPECT_EQ(edit->TextAccountNumber->text(), "106");
    EXPECT_EQ(edit->ComboAccountCategory->text(), kCash);
    EXPECT_EQ(edit->TextAccountDescription->text(), "Change Fund");

    qm::test::typeOver(edit->TextAccountNumber, "107");
    confirm("107");
    qm::test::clickThroughWindow(edit->CommandEnterSave);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
    EXPECT_EQ(rows("107"), 1);
    EXPECT_EQ(rows("106"), 1);
    EXPECT_FALSE(edit->isShown());
}

TEST_F(ChartWindows, RefusesToDeleteOrChangeAProtectedAccount)
{
    chart->ListChartofAccounts->setListIndex(lineIndex("      103 Undeposited Funds"));
    chart->CommandEdit->click();
    EXPECT_EQ(edit->LabelCommand->caption(), "Edit Account");
    EXPECT_EQ(edit->TextAccountNumber->text(), "103");
    EXPECT_TRUE(edit->TextAccountNumber->isLocked());
    EXPECT_EQ(edit->ComboAccountType->text(), "(100-199) Assets");
    EXPECT_EQ(edit->ComboAccountCategory->text(), kCash);
    EXPECT_EQ(edit->TextAccountDescription->text(), "Undeposited Funds");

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
    dialogs.expect("401.10 cannot be modified.", kTitle, vbOK);
    edit->CommandEnterSave->click();
    EXPECT_EQ(rows("401.10"), 0);
}

TEST_F(ChartWindows, EditsAndDeletesAnOrdinaryAccount)
{
    chart->ListChartofAccounts->setListIndex(lineIndex("      104 Holding Account"));
    chart->ListChartofAccounts->DblClick();
    // A new category replaces the description; the number stays.
    edit->ComboAccountCategory->setListIndex(1); // 120s - Receivables: out of range for 104
    EXPECT_EQ(edit->TextAccountDescription->text(), "Enter Account Description");
    dialogs.expect("Account Number must be greater or equal to 120 and less than 130.", kTitle, vbOK);
    edit->CommandEnterSave->click();
    edit->ComboAccountCategory->setListIndex(0);
    edit->TextAccountDescription->setText("Clearing Account");
    dialogs.expect("Do you want to enter and save the following account information?\r\n\r\n"
                   "ASSETS\r\n      CASH RELATED ACCOUNTS\r\n            104 Clearing Account",
                   kTitle, vbOK);
    edit->CommandEnterSave->click();
    EXPECT_EQ(chart->ListChartofAccounts->text(), "      104 Clearing Account");

    dialogs.expect("WARNING: Account will be Deleted\r\nDo you want to Delete Selected Account?\r\n\r\n"
                   "104 Clearing Account",
                   kTitle, vbOK);
    edit->CommandDelete->click();
    EXPECT_EQ(rows("104"), 0);
    EXPECT_EQ(lineIndex("      104 Clearing Account"), -1);

    // A type line is no account.
    chart->ListChartofAccounts->setListIndex(0);
    dialogs.expect("Please Select Valid Account", kTitle, vbOK);
    chart->CommandEdit->click();
    dialogs.expect("Please Select Valid Account", kTitle, vbOK);
    edit->CommandDelete->click();
}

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
    EXPECT_TRUE(edit->isShown());
    EXPECT_EQ(edit->TextAccountNumber->text(), "106");
    EXPECT_EQ(edit->TextAccountDescription->text(), "Change Fund");
    db.open().execute("ALTER TABLE ChartofAccountsGone RENAME TO ChartofAccounts");
}

TEST_F(ChartWindows, LeavingTheNumberBoxCleansAndChecksIt)
{
    chart->CommandNew->click();
    qm::test::showActive(qm::app::MDIMain::instance());
    edit->TextAccountNumber->setFocus();
    edit->TextAccountNumber->setText("abc");
    dialogs.expect("Please enter a valid Account Number", kTitle, vbOK);
    // The press on Save first validates the box; the refusal swallows the click.
    qm::test::clickThroughWindow(edit->CommandEnterSave);
    EXPECT_TRUE(edit->TextAccountNumber->hasFocus());
    EXPECT_EQ(rows("abc"), 0);

    edit->TextAccountNumber->setText(" 1'06 ");
    dialogs.expect("Please enter a valid Account Number", kTitle, vbOK);
    qm::test::clickThroughWindow(edit->TextAccountDescription);
    EXPECT_EQ(edit->TextAccountNumber->text(), "1`06");
    // Closing would check the refused number too.
    edit->TextAccountNumber->setText(" ");
}

TEST_F(ChartWindows, ClosingTheChartClosesTheEditWindow)
{
    chart->CommandNew->click();
    EXPECT_TRUE(edit->isShown());
    chart->unload();
    qm::test::flushDeletes();
    EXPECT_FALSE(qm::ui::hasInstance<frmChartofAccounts>());
    EXPECT_FALSE(qm::ui::hasInstance<frmChartofAccountsEdit>());
}

TEST_F(ChartWindows, PrintUsesTheListPrintoutHandedIn)
{
    int printed = 0;
    frmChartofAccounts::setPrintChartofAccounts([&] { ++printed; });
    chart->CommandPrint->click();
    EXPECT_EQ(printed, 1);
    frmChartofAccounts::setPrintChartofAccounts(nullptr);
    chart->CommandPrint->click();
    EXPECT_EQ(printed, 1);
}

// Type and category picked with the keys as with the mouse: the type fills
// the category list, the category asks for the description, and the
// account is stored with both.
struct ChartTypePick : ChartWindows, ::testing::WithParamInterface<qm::test::PickBy> {};

TEST_P(ChartTypePick, FillsTheCategoriesAndStoresTheAccount)
{
    qm::test::clickThroughWindow(chart->CommandNew);
    ASSERT_TRUE(edit->isShown());
    qm::test::fitMainWindow(*edit);
    qm::test::typeOver(edit->TextAccountNumber, "106");
    EXPECT_EQ(edit->ComboAccountCategory->listCount(), 0);
    ASSERT_TRUE(qm::test::pickBy(GetParam(), edit->ComboAccountType, edit->ComboAccountType->itemText(0)));
    EXPECT_EQ(edit->ComboAccountCategory->listCount(), 9);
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

INSTANTIATE_TEST_SUITE_P(Table, ChartTypePick,
                         ::testing::Values(qm::test::PickBy::Mouse, qm::test::PickBy::AltDown, qm::test::PickBy::F4),
                         [](const auto& info) { return std::string(qm::test::pickByName(info.param)); });

} // namespace
