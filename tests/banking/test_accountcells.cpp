// The bank editors' account cell and box, given an account every way a
// user does: what is stored is what was chosen, or the save is refused with
// the focus on the account; the books balance after each.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "banking/bank_fixture.h"
#include "platform/account_ways.h"
#include "support/books_check.h"

using namespace qm;
using namespace qm::banking;
using qm::test::AccountWay;

namespace {

// The name holds a backquote and a comma, so the cases also show that such a text survives typing,
// picking and storing unchanged.
const QString Capital = QStringLiteral("311 Owner`s, Capital");

// The cache's extra accounts the cases give, in the company file's chart too.
void addCaseAccounts(data::Connection& db)
{
    // The chart keeps number and description in separate columns. Joined by a space, '311' and
    // 'Owner`s, Capital' give the very text the cache offers, and the two must stay alike for an
    // account to be found in both. The cache's "300s" heading is no account and gets no row.
    db.execute(QStringLiteral("INSERT INTO ChartofAccounts (AccountNumber, AccountType, AccountCategory, "
                              "AccountDescription) VALUES ('311', 'EQUITY', 'OWNERS EQUITY', 'Owner`s, Capital'), "
                              "('521', 'EXPENSES', 'OPERATING EXPENSES', 'Office Rent')"));
}

// The parameter is the way the account is given. The class also serves a plain TEST_F, which has
// no parameter and so must not call GetParam.
class BankAccountEntry : public qm::banking::test::BankWindowTest, public ::testing::WithParamInterface<AccountWay> {
protected:
    void SetUp() override
    {
        qm::banking::test::BankWindowTest::SetUp();
        // The accounts of the company file's chart the cases give.
        app::DefaultArray << QStringLiteral("ChrtAccnts|300s - Owner`s Equity") << QStringLiteral("ChrtAccnts|") + Capital
                          << QStringLiteral("ChrtAccnts|521 Office Rent");
        // Three entries on top of the fixture's 26 make 29, so the last index is now 28.
        app::DefaultArrayCount = qint32(app::DefaultArray.size()) - 1;
        addCaseAccounts(db);
    }

    // The picker lies over the cell, not over its neighbours.
    static void expectOverCell(ui::ComboBox* picker, ui::DataGrid* grid, int row, int column)
    {
        // The cell's rectangle is in the viewport's coordinates and the picker's position in its
        // parent's, so the corner is mapped before they are compared. Position and width are
        // checked; the height is not.
        const QRect cell = grid->visualRect(grid->gridModel()->index(row, column));
        const QPoint at = grid->viewport()->mapTo(picker->parentWidget(), cell.topLeft());
        EXPECT_TRUE(picker->isVisible());
        EXPECT_EQ(picker->x(), at.x());
        EXPECT_EQ(picker->y(), at.y());
        EXPECT_EQ(picker->width(), cell.width());
    }

    // Equal sums alone would let a posting without an account through, so each account named by
    // the check must also be filled.
    void expectBooksBalance()
    {
        const qm::test::BooksCheck books = qm::test::checkBooks(db);
        EXPECT_EQ(books.debits, books.credits) << books.accounts.join(u',').toStdString();
        for (const QString& a : books.accounts)
            EXPECT_FALSE(a.trimmed().isEmpty()) << "a line without its account";
    }
};

} // namespace

// Gives the one item of a new deposit an amount and then its account in the parameter's way. With
// Blank the save is refused first and the account given by number afterwards; both branches then
// meet at the same save and the same stored result.
TEST_P(BankAccountEntry, DepositItemAccountCell)
{
    const AccountWay way = GetParam();
    frmBankRegister& reg = openRegister(QStringLiteral("102 Bank Account"));
    qm::test::ScriptedDialogs dialogs;
    frmBankDeposit& dep = newDeposit(reg, dialogs);
    ASSERT_TRUE(dep.isVisible());
    // After New the register stands on the transaction just made, so its current number is the
    // deposit's key for the lookups below.
    const QString deposit = reg.currentField(QStringLiteral("strNumber"));
    data::Recordset* items = dep.items();
    ASSERT_EQ(items->recordCount(), 1);
    const int account = items->fieldIndex(QStringLiteral("Account"));
    // The amount goes in before the account, so that the Blank case has exactly what the save
    // refuses: an amount with no account.
    typeIntoItem(dep, 0, "Amount", QStringLiteral("100"));

    qm::test::clickCell(dep.DataGrid1, 0, account);
    // The list lies over the cell, but after the click the grid still holds the focus; keys reach
    // the list only through the grid.
    ASSERT_EQ(QApplication::focusWidget(), dep.DataGrid1);
    expectOverCell(dep.ComboChartofAccountsItems, dep.DataGrid1, 0, account);
    // The boolean is true for the list over a grid cell and false for a box of its own, as in the
    // payment test.
    qm::test::giveAccount(way, dep.ComboChartofAccountsItems, true, Capital, QStringLiteral("311"), dialogs,
                          QStringLiteral("Chart of Accounts"));
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();

    // Reads from the file by the deposit's number. It sees only the first row found, which is
    // enough because this deposit has a single item.
    const auto storedItem = [&](const char* column) {
        return stored(QStringLiteral("SELECT ") + QLatin1String(column)
                          + QStringLiteral(" FROM BankDeposits WHERE BankTrans = ?"),
                      {deposit});
    };
    if (way == AccountWay::Blank) {
        // The message counts items from 1, so row 0 of the grid is "item 1".
        dialogs.expect(QStringLiteral("Deposit item 1 has an amount but no account of the chart: nothing was "
                                      "saved.\r\nPlease select a valid Account Description"),
                       QStringLiteral("Chart of Accounts"), ui::vbOK);
        qm::test::clickThroughWindow(dep.CommandEnterSave);
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        // Nothing stored, everything kept, the focus on the refused cell.
        EXPECT_TRUE(dep.isVisible());
        EXPECT_TRUE(qm::test::focusIn(dep.ComboChartofAccountsItems));
        expectOverCell(dep.ComboChartofAccountsItems, dep.DataGrid1, 0, account);
        EXPECT_EQ(items->valueAt(0, items->fieldIndex(QStringLiteral("Amount"))).toString(), QStringLiteral("100.00"));
        // The item's row is already in the file from the making of the deposit; a refused save
        // must leave its amount at the single space it began with.
        EXPECT_EQ(storedItem("Amount"), QStringLiteral(" "));
        // Only the new amount is ruled out here, whatever text the header holds before its first
        // save.
        EXPECT_NE(bank("Deposit", deposit), QStringLiteral("100.00"));
        expectBooksBalance();
        // Given its account, the same deposit is stored.
        qm::test::giveAccount(AccountWay::Number, dep.ComboChartofAccountsItems, true, Capital, QStringLiteral("311"),
                              dialogs, QStringLiteral("Chart of Accounts"));
    } else {
        // The cell must hold the full text of the account, even where only its number was typed.
        EXPECT_EQ(items->valueAt(0, account).toString(), Capital);
    }
    // In the Blank case this is the second save of the same window, which shows that a refusal
    // leaves the editor usable.
    qm::test::clickThroughWindow(dep.CommandEnterSave);
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_FALSE(dep.isVisible());
    EXPECT_EQ(storedItem("Account"), Capital);
    EXPECT_EQ(storedItem("Amount"), QStringLiteral("100.00"));
    EXPECT_EQ(bank("Deposit", deposit), QStringLiteral("100.00"));
    expectBooksBalance();
}

// The same two branches as for the deposit item, on a box of the window instead of a list over a
// grid cell.
TEST_P(BankAccountEntry, PaymentAccountBox)
{
    const AccountWay way = GetParam();
    frmBankRegister& reg = openRegister(QStringLiteral("102 Bank Account"));
    qm::test::ScriptedDialogs dialogs;
    frmBankPayment& pay = newPayment(reg, dialogs);
    ASSERT_TRUE(pay.isVisible());
    const QString payment = reg.currentField(QStringLiteral("strNumber"));
    qm::test::typeOver(pay.TextAmount, QStringLiteral("45"));
    // Leaving the box ends the entry of the amount; the 45 typed is expected as "45.00" from here
    // on.
    qm::test::pressKey(Qt::Key_Tab);
    qm::test::giveAccount(way, pay.ComboChartofAccounts, false, QStringLiteral("521 Office Rent"),
                          QStringLiteral("521"), dialogs, QStringLiteral("Chart of Accounts"));
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    if (way == AccountWay::Blank) {
        // A payment has one account for the whole, so the message names no item.
        dialogs.expect(QStringLiteral("The payment has an amount but no account of the chart: nothing was "
                                      "saved.\r\nPlease select a valid Account Description"),
                       QStringLiteral("Chart of Accounts"), ui::vbOK);
        qm::test::clickThroughWindow(pay.CommandEnterSave);
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_TRUE(pay.isVisible());
        // The focus must be back on the box, since the account is given again right after without
        // a click of the test's own.
        EXPECT_TRUE(qm::test::focusIn(pay.ComboChartofAccounts));
        EXPECT_EQ(pay.TextAmount->text(), QStringLiteral("45.00"));
        // The refused amount must not have reached the file, although the window still shows it.
        EXPECT_NE(bank("Payment", payment), QStringLiteral("45.00"));
        expectBooksBalance();
        qm::test::giveAccount(AccountWay::Number, pay.ComboChartofAccounts, false, QStringLiteral("521 Office Rent"),
                              QStringLiteral("521"), dialogs, QStringLiteral("Chart of Accounts"));
    }
    EXPECT_EQ(pay.ComboChartofAccounts->text(), QStringLiteral("521 Office Rent"));
    qm::test::clickThroughWindow(pay.CommandEnterSave);
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_FALSE(pay.isVisible());
    EXPECT_EQ(bank("Account", payment), QStringLiteral("521 Office Rent"));
    EXPECT_EQ(bank("Payment", payment), QStringLiteral("45.00"));
    expectBooksBalance();
}

// The way's name ends the test's name. gtest takes only letters, digits and underscores there, and
// no name twice.
INSTANTIATE_TEST_SUITE_P(Ways, BankAccountEntry, ::testing::ValuesIn(qm::test::kAccountWays),
                         [](const auto& info) { return std::string(qm::test::accountWayName(info.param)); });

// The opening balance as the README gives it, key by key: the account typed
// in full into the Account cell's list (clicked into, all of it selected,
// typed, Enter, Tab) is stored with the deposit.
TEST_F(BankAccountEntry, ReadmeOpeningBalanceStoresItsAccount)
{
    frmBankRegister& reg = openRegister(QStringLiteral("102 Bank Account"));
    qm::test::ScriptedDialogs dialogs;
    frmBankDeposit& dep = newDeposit(reg, dialogs);
    ASSERT_TRUE(dep.isVisible());
    const QString deposit = reg.currentField(QStringLiteral("strNumber"));
    const int account = dep.items()->fieldIndex(QStringLiteral("Account"));

    // The date is changed before the items are touched, and the stored DateTrans at the end shows
    // that it was kept through the edits of the items.
    qm::test::typeOver(dep.TextDate, QStringLiteral("03/01/26"));
    qm::test::pressKey(Qt::Key_Tab);
    qm::test::clickCell(dep.DataGrid1, 0, account);
    ui::ComboBox* picker = dep.ComboChartofAccountsItems;
    ASSERT_TRUE(picker->isVisible());
    // The click goes into the list's own text line, not to the cell, so the typing that follows is
    // not passed on by the grid.
    qm::test::clickThroughWindow(picker->lineEdit());
    ASSERT_TRUE(qm::test::focusIn(picker));
    // Selecting all first makes the typing replace whatever the line holds instead of adding to
    // it.
    qm::test::pressKey(Qt::Key_A, Qt::ControlModifier);
    // Keys go in one at a time, so anything the box does after each letter, such as completing the
    // text, has its chance to spoil the result.
    for (const QChar ch : Capital)
        qm::test::typeKeys(picker, QString(ch));
    qm::test::pressKey(Qt::Key_Return);
    qm::test::pressKey(Qt::Key_Tab);
    EXPECT_EQ(dep.items()->valueAt(0, account).toString(), Capital);
    // Here the amount follows the account, the reverse of the order in DepositItemAccountCell.
    typeIntoItem(dep, 0, "Amount", QStringLiteral("5000"));
    qm::test::clickThroughWindow(dep.CommandEnterSave);
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_FALSE(dep.isVisible());
    EXPECT_EQ(stored(QStringLiteral("SELECT Account FROM BankDeposits WHERE BankTrans = ?"), {deposit}), Capital);
    // The 5000 typed is stored with its thousands separator and cents, as "5,000.00", in the item
    // and in the transaction alike.
    EXPECT_EQ(stored(QStringLiteral("SELECT Amount FROM BankDeposits WHERE BankTrans = ?"), {deposit}),
              QStringLiteral("5,000.00"));
    EXPECT_EQ(bank("Deposit", deposit), QStringLiteral("5,000.00"));
    EXPECT_EQ(bank("DateTrans", deposit), QStringLiteral("03/01/26"));
    expectBooksBalance();
}

// The register's account box takes a bank account by its number, its name
// or its whole text as a pick does: the register lists that account, keeps
// it for the next opening, and New makes its transactions there.
namespace {
// Adds nothing to its base. Its name makes it a suite of its own, which can be run over the typed
// ways only, while the base runs over all of them.
class RegisterAccountBox : public BankAccountEntry {};
} // namespace

TEST_P(RegisterAccountBox, TakesTheAccountTypedAsAPick)
{
    // One payment in each account, so that the row count and the number in the register tell which
    // account it lists: '0000000001' for cash, '0000000002' for the bank.
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/1/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("10.00"), QStringLiteral(" "), QStringLiteral(" "));
    addTrans(QStringLiteral("2"), QStringLiteral("102 Bank Account"), QStringLiteral("P"), QStringLiteral("3/2/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("20.00"), QStringLiteral(" "), QStringLiteral(" "));
    const QString bankAccount = QStringLiteral("102 Bank Account");
    qm::test::ScriptedDialogs dialogs;
    {
        frmBankRegister& reg = openRegister(QStringLiteral("101 Cash"));
        ASSERT_EQ(reg.currentField(QStringLiteral("strNumber")), QStringLiteral("0000000001"));
        // From here the register is on "101 Cash", so a box that merely kept its text would fail
        // the checks below.
        qm::test::giveAccount(GetParam(), reg.ComboAccount, false, bankAccount, QStringLiteral("102"), dialogs,
                              QStringLiteral("Chart of Accounts"));
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(reg.ComboAccount->text(), bankAccount);
        EXPECT_EQ(reg.recordset()->recordCount(), 1);
        EXPECT_EQ(reg.currentField(QStringLiteral("strNumber")), QStringLiteral("0000000002"));
        // The window is unloaded and its deletion carried out, so the next opening can't simply
        // find the old one with its account still set.
        reg.unload();
        qm::test::flushDeletes();
    }
    // Opened without openRegister, which would pick an account itself and hide whether the last
    // one was kept.
    frmBankRegister& reg = ui::instance<frmBankRegister>();
    reg.showForm();
    qm::test::showActive(*reg.window());
    EXPECT_EQ(reg.ComboAccount->text(), bankAccount);
    frmBankPayment& pay = newPayment(reg, dialogs);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    ASSERT_TRUE(pay.isVisible());
    // The account is read from the new transaction's row in the file, not from the box, which
    // could show one account while New used another.
    EXPECT_EQ(bank("BankAccount", reg.currentField(QStringLiteral("strNumber"))), bankAccount);
}

// Only ways that type an account run here, so neither Blank nor a refusal needs handling in the
// test.
INSTANTIATE_TEST_SUITE_P(Ways, RegisterAccountBox, ::testing::ValuesIn(qm::test::kTypedAccountWays),
                         [](const auto& info) { return std::string(qm::test::accountWayName(info.param)); });

// The deposit's Account and Pay Method cells by keys: each way the list
// opens (Alt+Down, F4, F2 then Alt+Down), however the cell was come to (a
// click, after a pick put the list away, Shift+Tab carrying the typing of
// the Number cell on), opens the list, and Enter on an entry stores it.
namespace {

// The values index the table of names in depositKeysName, so both must keep the same order.
enum class Opener { AltDown, F4, F2ThenAltDown };
// Indexes two tables of names, in depositKeysName and in the last test. CarriedBack means
// Shift+Tab with typing under way in comeTo, but a plain Tab from the cell before in the last
// test.
enum class Arrival { Click, AfterAPick, CarriedBack };

struct DepositCell {
    // Both the column in BankDeposits and a part of the test's name, so it has to be fit for
    // either.
    const char* field;
    const char* first; // picked before, for AfterAPick
    // Picked by the test and then expected in the cell and in the file.
    const char* entry;
};

// Each row's first and entry differ, so after an earlier pick the test can't pass on the value
// that pick left. The Account row must stay at index 0, where the test of typed digits takes it
// from.
const DepositCell kDepositCells[] = {{"Account", "521 Office Rent", "311 Owner`s, Capital"},
                                     {"PaymentMethod", "Visa", "Check"}};

// Each test takes one cell, one way of opening the list and one way of coming to the cell.
class DepositListKeys : public qm::banking::test::BankWindowTest,
                        public ::testing::WithParamInterface<std::tuple<DepositCell, Opener, Arrival>> {
protected:
    void SetUp() override
    {
        qm::banking::test::BankWindowTest::SetUp();
        app::DefaultArray << QStringLiteral("ChrtAccnts|300s - Owner`s Equity") << QStringLiteral("ChrtAccnts|") + Capital
                          << QStringLiteral("ChrtAccnts|521 Office Rent") << QStringLiteral("PaymentMethod|Visa");
        // Four entries on top of the fixture's 26 make 30, so the last index is 29.
        app::DefaultArrayCount = qint32(app::DefaultArray.size()) - 1;
        addCaseAccounts(db);
    }

    // The cell come to as `arrival` says; the grid or the list over the
    // cell holds the focus.
    static void comeTo(frmBankDeposit& dep, ui::ComboBox* picker, int column, const DepositCell& cell, Arrival arrival)
    {
        // Starts in the Number cell with an editor open and "77" typed, so Shift+Tab has to end
        // that edit as well as move. This is the case where the grid might open an editor of its
        // own in the next cell.
        if (arrival == Arrival::CarriedBack) {
            qm::test::clickCell(dep.DataGrid1, 0, dep.items()->fieldIndex(QStringLiteral("AuthorNumber")));
            qm::test::keyThroughWindow(Qt::Key_F2);
            ASSERT_NE(dep.DataGrid1->editor(), nullptr);
            qm::test::typeKeys(dep.DataGrid1, QStringLiteral("77"));
            // At most three steps back: if the focus gets stuck or passes the column by, the loop
            // ends and the ASSERT below reports it.
            for (int i = 0; i < 3 && dep.DataGrid1->col() != column; ++i)
                qm::test::keyThroughWindow(Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_EQ(dep.DataGrid1->col(), column);
            EXPECT_EQ(dep.DataGrid1->editor(), nullptr) << "no editor of the grid's own under the list";
            return;
        }
        qm::test::clickCell(dep.DataGrid1, 0, column);
        if (arrival == Arrival::AfterAPick) {
            // Opens the list and picks once, which puts it away; the test then has to open it
            // again on the same cell without a new click.
            qm::test::keyThroughWindow(Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(qm::test::pickInOpenList(picker, QString::fromLatin1(cell.first)));
            ASSERT_EQ(dep.items()->valueAt(0, column).toString(), QString::fromLatin1(cell.first));
        }
    }
};

} // namespace

TEST_P(DepositListKeys, OpenTheListAndEnterStoresThePick)
{
    const auto [cell, opener, arrival] = GetParam();
    frmBankRegister& reg = openRegister(QStringLiteral("102 Bank Account"));
    qm::test::ScriptedDialogs dialogs;
    frmBankDeposit& dep = newDeposit(reg, dialogs);
    const QString deposit = reg.currentField(QStringLiteral("strNumber"));
    const int column = dep.items()->fieldIndex(QLatin1String(cell.field));
    // Each field has its own list laid over the grid, so the right one has to be watched.
    ui::ComboBox* picker = QLatin1String(cell.field) == QLatin1String("Account") ? dep.ComboChartofAccountsItems
                                                                                 : dep.ComboPaymentMethod;
    comeTo(dep, picker, column, cell, arrival);
    // An ASSERT that fails in comeTo leaves only comeTo, so the test has to stop here by itself.
    if (HasFatalFailure())
        return;

    // F2 comes on top of the opener: this case then falls into the else below and sends Alt+Down
    // as well.
    if (opener == Opener::F2ThenAltDown)
        qm::test::keyThroughWindow(Qt::Key_F2);
    if (opener == Opener::F4)
        qm::test::keyThroughWindow(Qt::Key_F4);
    else
        qm::test::keyThroughWindow(Qt::Key_Down, Qt::AltModifier);
    // Without an open list the pick would have nothing to work on, so the test ends here.
    ASSERT_TRUE(picker->view()->isVisible()) << "the list opened";
    EXPECT_TRUE(qm::test::pickInOpenList(picker, QString::fromLatin1(cell.entry)));
    EXPECT_EQ(dep.items()->valueAt(0, column).toString(), QString::fromLatin1(cell.entry));
    // No amount was typed, so the save goes through without a question even in the Pay Method
    // cases, where no account was chosen.
    qm::test::clickThroughWindow(dep.CommandEnterSave);
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT ") + QLatin1String(cell.field)
                         + QStringLiteral(" FROM BankDeposits WHERE BankTrans = ?"),
                     {deposit}),
              QString::fromLatin1(cell.entry));
}

namespace {
// Builds names such as "Account_F2ThenAltDown_AfterAPick", so a failure tells its three parts at
// once.
std::string depositKeysName(const ::testing::TestParamInfo<std::tuple<DepositCell, Opener, Arrival>>& info)
{
    static const char* const openers[] = {"AltDown", "F4", "F2ThenAltDown"};
    static const char* const arrivals[] = {"Click", "AfterAPick", "CarriedBack"};
    return std::string(std::get<0>(info.param).field) + "_" + openers[int(std::get<1>(info.param))] + "_"
           + arrivals[int(std::get<2>(info.param))];
}
} // namespace

// Two cells, three openers and three arrivals give 18 tests, each with a company of its own.
INSTANTIATE_TEST_SUITE_P(Keys, DepositListKeys,
                         ::testing::Combine(::testing::ValuesIn(kDepositCells),
                                            ::testing::Values(Opener::AltDown, Opener::F4, Opener::F2ThenAltDown),
                                            ::testing::Values(Arrival::Click, Arrival::AfterAPick,
                                                              Arrival::CarriedBack)),
                         depositKeysName);

// Digits typed onto the Account cell show in its list as they are typed,
// however the cell was come to, and Tab takes the account they number.
TEST_F(DepositListKeys, DigitsTypedOnTheAccountCellShowAsTyped)
{
    // Both arrivals run on the same company file; each round makes and saves a deposit of its own.
    for (const Arrival arrival : {Arrival::Click, Arrival::CarriedBack}) {
        SCOPED_TRACE(int(arrival));
        frmBankRegister& reg = openRegister(QStringLiteral("102 Bank Account"));
        qm::test::ScriptedDialogs dialogs;
        frmBankDeposit& dep = newDeposit(reg, dialogs);
        const int column = dep.items()->fieldIndex(QStringLiteral("Account"));
        // The Account row of the table. Its earlier pick is not used, as neither arrival here is
        // AfterAPick.
        comeTo(dep, dep.ComboChartofAccountsItems, column, kDepositCells[0], arrival);
        // The keys are sent to the grid, though the text is expected in the list over it: the
        // first digit has to move the focus there without being lost, or the list would show "11".
        for (const QChar ch : QStringLiteral("311"))
            qm::test::typeKeys(dep.DataGrid1, QString(ch));
        EXPECT_TRUE(dep.ComboChartofAccountsItems->isVisible());
        EXPECT_TRUE(qm::test::focusIn(dep.ComboChartofAccountsItems));
        EXPECT_EQ(dep.ComboChartofAccountsItems->text(), QStringLiteral("311"));
        // An editor of the grid's own would take the digits instead of the list.
        EXPECT_EQ(dep.DataGrid1->editor(), nullptr);
        qm::test::keyThroughWindow(Qt::Key_Tab);
        // Tab turns the number into the whole text of the account, "311 Owner`s, Capital".
        EXPECT_EQ(dep.items()->valueAt(0, column).toString(), Capital);
        qm::test::clickThroughWindow(dep.CommandEnterSave);
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    }
}

// Every pick list over a stored deposit's items, with a value shown in its
// cell: come to by the first click into the items just shown, by Tab from
// the cell before, or after a pick on it, its list opens with Alt+Down as
// with F4 at the value shown, and Down + Enter takes the entry after it.
TEST_F(DepositListKeys, EveryListOverTheItemsOpensAtTheValueShown)
{
    // Appended after the fixture's entries, so in the lists Al Sims follows Kim Lee and Cash
    // follows Visa; the table of cells below relies on that order.
    app::DefaultArray << QStringLiteral("CustomerName|Kim Lee|1 Elm|Tulsa|OK|USA|74101|555")
                      << QStringLiteral("CustomerName|Al Sims|2 Elm|Tulsa|OK|USA|74101|555")
                      << QStringLiteral("PaymentMethod|Cash");
    // Three more on top of this class's 30 make 33, so the last index is 32.
    app::DefaultArrayCount = qint32(app::DefaultArray.size()) - 1;
    addTrans(QStringLiteral("1"), QStringLiteral("102 Bank Account"), QStringLiteral("D"), QStringLiteral("03/10/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("100.00"), QStringLiteral("100.00"));
    // Needs no WHERE, since the deposit just added holds the only item in the file. The account
    // stays at the "103 Undeposited Funds" that addTrans gave it.
    db.execute(QStringLiteral("UPDATE BankDeposits SET Payee = 'Kim Lee', PaymentMethod = 'Visa'"));
    struct Cell {
        const char* field;
        const char* shown;
        const char* next;
    };
    // Each row gives the value the cell starts with and the entry right below it in the list.
    const Cell cells[] = {{"Payee", "Kim Lee", "Al Sims"},
                          {"Account", "103 Undeposited Funds", "202 Accounts Payable"},
                          {"PaymentMethod", "Visa", "Cash"}};
    frmBankRegister& reg = openRegister(QStringLiteral("102 Bank Account"));
    qm::test::ScriptedDialogs dialogs;
    // Three cells, three arrivals and two keys make 18 rounds on one stored deposit. Each round
    // ends by saving the value it began with, because the next one expects to find it.
    for (const Cell& c : cells) {
        for (const Arrival arrival : {Arrival::Click, Arrival::CarriedBack, Arrival::AfterAPick}) {
            for (const QKeyCombination opener : {QKeyCombination(Qt::ALT | Qt::Key_Down), QKeyCombination(Qt::Key_F4)}) {
                // In the order of Arrival, not in that of the loop above: index 1 is AfterAPick
                // and index 2 CarriedBack.
                static const char* const arrivals[] = {"first click", "after a pick", "Tab"};
                SCOPED_TRACE(std::string(c.field) + " " + arrivals[int(arrival)]
                             + (opener.key() == Qt::Key_F4 ? " F4" : " Alt+Down"));
                // The deposit opened afresh, its items just shown.
                openRow(reg, QStringLiteral("1"));
                frmBankDeposit& dep = ui::instance<frmBankDeposit>();
                ASSERT_TRUE(dep.isVisible());
                const int column = dep.items()->fieldIndex(QLatin1String(c.field));
                ui::ComboBox* list = QLatin1String(c.field) == QLatin1String("Payee")     ? dep.ComboPayee
                                     : QLatin1String(c.field) == QLatin1String("Account") ? dep.ComboChartofAccountsItems
                                                                                          : dep.ComboPaymentMethod;
                ASSERT_EQ(dep.items()->valueAt(0, column).toString(), QLatin1String(c.shown));
                const int shownAt = list->findText(QLatin1String(c.shown));
                // The value must not be the top entry, or a list that simply opens at its top
                // would pass.
                ASSERT_GE(shownAt, 1);
                // Guards the table against a change in the cache's order, so that a wrong "next"
                // is reported here and not as a fault of the keys.
                ASSERT_EQ(list->itemText(shownAt + 1), QLatin1String(c.next));
                switch (arrival) {
                case Arrival::Click:
                    qm::test::clickCell(dep.DataGrid1, 0, column);
                    break;
                case Arrival::CarriedBack: { // Tab from the shown cell before
                    int before = -1;
                    // Walks the columns as they stand on the screen, since a header can show them
                    // in another order than their indexes, and remembers the last one not hidden.
                    // That is the cell from which a single Tab leads to the wanted one.
                    for (int visual = 0; visual < dep.DataGrid1->horizontalHeader()->count(); ++visual) {
                        const int col = dep.DataGrid1->horizontalHeader()->logicalIndex(visual);
                        if (col == column)
                            break;
                        if (!dep.DataGrid1->isColumnHidden(col))
                            before = col;
                    }
                    // The wanted column needs a visible one before it; with none there would be
                    // nothing to Tab from.
                    ASSERT_GE(before, 0);
                    qm::test::clickCell(dep.DataGrid1, 0, before);
                    qm::test::keyThroughWindow(Qt::Key_Tab);
                    break;
                }
                case Arrival::AfterAPick:
                    qm::test::clickCell(dep.DataGrid1, 0, column);
                    qm::test::keyThroughWindow(Qt::Key_F4);
                    // Picks the value already shown, so the cell is unchanged and the list has
                    // been opened and put away once.
                    ASSERT_TRUE(qm::test::pickInOpenList(list, QLatin1String(c.shown)));
                    break;
                }
                ASSERT_EQ(dep.DataGrid1->col(), column);
                qm::test::keyThroughWindow(opener.key(), opener.keyboardModifiers());
                ASSERT_TRUE(list->view()->isVisible()) << "the list opened";
                // The highlighted row is compared with the value's index; an open list alone would
                // not show that it starts at the right entry.
                EXPECT_EQ(list->view()->currentIndex().row(), shownAt) << "at the value shown";
                qm::test::keyThroughWindow(Qt::Key_Down);
                // This is the keypad's Enter, a different key to Qt from the Return pressed in
                // other tests.
                qm::test::keyThroughWindow(Qt::Key_Enter);
                EXPECT_EQ(dep.items()->valueAt(0, column).toString(), QLatin1String(c.next));
                EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
                // The value shown again, kept by the save that closes it.
                qm::test::clickCell(dep.DataGrid1, 0, column);
                qm::test::keyThroughWindow(Qt::Key_F4);
                // Puts the first value back, so that the save leaves the stored item as this round
                // found it.
                ASSERT_TRUE(qm::test::pickInOpenList(list, QLatin1String(c.shown)));
                qm::test::clickThroughWindow(dep.CommandEnterSave);
                qm::test::flushDeletes();
                // The next round opens the deposit afresh, which needs this window closed; a save
                // that was refused must end the test here.
                ASSERT_FALSE(dep.isVisible());
            }
        }
    }
}
