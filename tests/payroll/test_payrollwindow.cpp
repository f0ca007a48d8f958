#include "ledger/postings.h"
#include "payroll/frmpayroll.h"
#include "payroll/paycheckrules.h"
#include "payroll/paycheckstore.h"
#include "payroll_fixture.h"
#include "platform/account_ways.h"
#include "platform/datagrid.h"
#include "platform/account_ways.h"
#include "platform/leave_paths.h"
#include "platform/usformat.h"
#include "print/frmrtf.h"
#include "support/write_lock.h"

#include <functional>

#include <QFile>
#include <functional>

using namespace qm::test;
using qm::Money;
using qm::payroll::frmPayroll;

namespace {

const QString kDeleteText = "WARNING: Paycheck will be Deleted.\r\nDo you want to Delete Paycheck?";

// Clicks into the box and types over its whole text.
void typeInto(QWidget* box, const QString& text)
{
    clickThroughWindow(box);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
    QApplication::processEvents();
}

// A real click on a row of the list.
void clickListItem(qm::ui::ListBox* list, int row)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
}

struct PayrollWindow : PayrollTest {
    frmPayroll& open()
    {
        frmPayroll& w = qm::ui::instance<frmPayroll>();
        w.setTopLevel(true);
        w.showForm();
        w.resize(1100, 800);
        showActive(w);
        return w;
    }

    QString paycheck(const QString& column, const QString& number = "0000000001") const
    {
        return cell(QStringLiteral("SELECT %1 FROM Paychecks WHERE strNumber = ?").arg(column), {number});
    }

    QString bank(const QString& column, const QString& number) const
    {
        return cell(QStringLiteral("SELECT %1 FROM BankTrans WHERE strNumber = ?").arg(column), {number});
    }

    // A payment of rent, or a deposit of the owner's money with its item.
    void bankRow(const QString& number, const QString& account, const QString& type, const QString& dateSort,
                 const QString& payment, const QString& deposit, const QString& checkNumber = " ",
                 const QString& balance = " ") const
    {
        const bool paid = type == QLatin1String("P");
        insert("BankTrans", {{"strNumber", number}, {"BankTrans", "Bt-" + QString::number(number.toInt())},
                             {"BankAccount", account}, {"Type", type}, {"DateSort", dateSort},
                             {"Payee", paid ? " " : "Deposit"}, {"Account", paid ? "521 Rent Expense" : " "},
                             {"Payment", payment}, {"Deposit", deposit}, {"NumberTrans", checkNumber},
                             {"Balance", balance}});
        if (type == QLatin1String("D"))
            insert("BankDeposits", {{"BankTrans", number}, {"strNumber", "0001"}, {"BankAccount", account},
                                    {"DateSort", dateSort}, {"Account", "311 Owner`s, Capital"}, {"Amount", deposit}});
    }

    void create(frmPayroll& w)
    {
        if (w.TabStrip1->selectedIndex() != 0)
            clickTab(w.TabStrip1, 0);
        w.ListEmployees->setListIndex(0);
        boxes->expect(kNewText, "New Paycheck", qm::ui::vbOK, kConfirm);
        clickThroughWindow(w.CommandCreate);
    }

    static void chooseAccount(frmPayroll& w, const QString& account)
    {
        w.ComboBankAccount->setFocus();
        w.ComboBankAccount->setListIndex(w.ComboBankAccount->findText(account));
        QApplication::processEvents();
    }

    // A week of 40 hours at 10.00 with 5.05 state tax, saved with Enter/Save.
    void enterWeek(frmPayroll& w, const QString& account = "101 Cash")
    {
        chooseAccount(w, account);
        typeInto(w.TextDateFrom, "1/1/26");
        typeInto(w.TextDateTo, "1/7/26");
        typeInto(w.TextHourlyHours, "40");
        typeInto(w.TextStateIncomeTax, "5.05");
        boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
        clickThroughWindow(w.CommandEnterSave);
    }

    // Debits less credits of a stored paycheck's journal entry.
    Money journalDifference(const QString& number) const
    {
        qm::ledger::PaycheckRow row;
        const QList<QPair<QString*, QString>> columns = {
            {&row.strNumber, "strNumber"},       {&row.DateSort, "DateSort"},
            {&row.DatePaycheck, "DatePaycheck"}, {&row.Employee, "Employee"},
            {&row.BankAccount, "BankAccount"},   {&row.BankNumber, "BankNumber"},
            {&row.GrossWages, "GrossWages"},     {&row.EICAdvance, "EICAdvance"},
            {&row.FICA, "FICA"},                 {&row.FedIncomeTax, "FedIncomeTax"},
            {&row.StateIncomeTax, "StateIncomeTax"}, {&row.LocalIncomeTax, "LocalIncomeTax"},
            {&row.Dental, "Dental"},             {&row.Medical, "Medical"},
            {&row.K401plan, "K401plan"},         {&row.MedicalReimb, "MedicalReimb"},
            {&row.ChildCare, "ChildCare"},       {&row.OtherDeductions, "OtherDeductions"},
            {&row.OtherContrib, "OtherContrib"}, {&row.NetWages, "NetWages"},
        };
        for (const auto& [member, column] : columns)
            *member = paycheck(column, number);
        Money difference;
        for (const qm::ledger::JournalLine& line : qm::ledger::paycheckPostings(row)) {
            const Money amount = Money::fromText(line.amount);
            difference += qm::ledger::isDebitPositive(line.description) ? amount : -amount;
        }
        return difference;
    }
};

} // namespace

TEST_F(PayrollWindow, OpensWithListsFromTheCacheAndAnEmptyPaycheckList)
{
    frmPayroll& w = open();
    EXPECT_EQ(w.caption(), "Payroll");
    ASSERT_EQ(w.TabStrip1->count(), 3);
    EXPECT_EQ(w.TabStrip1->tabText(0), "Select &Employee");
    EXPECT_EQ(w.TabStrip1->tabText(1), "&Paychecks");
    EXPECT_EQ(w.TabStrip1->tabText(2), "Paycheck &Details");
    EXPECT_EQ(w.framePage(), w.FrameEmployees);
    ASSERT_EQ(w.ListEmployees->listCount(), 1);
    EXPECT_EQ(w.ListEmployees->list(0), "Smith, John A");
    QStringList accounts;
    for (int i = 0; i < w.ComboBankAccount->listCount(); ++i)
        accounts << w.ComboBankAccount->list(i);
    EXPECT_TRUE(accounts.contains("101 Cash"));
    for (const QString& a : accounts) {
        const double n = a.section(' ', 0, 0).toDouble();
        EXPECT_TRUE(n >= 100 && n < 110) << a.toStdString();
    }
    ASSERT_EQ(w.ComboNumberTrans->listCount(), 1);
    EXPECT_EQ(w.ComboNumberTrans->list(0), "Next Check #");
    EXPECT_EQ(w.LabelRecordCount->caption(), "0 of 0");

    // The details of an empty list are locked.
    clickTab(w.TabStrip1, 2);
    EXPECT_EQ(w.framePage(), w.FrameDetails);
    EXPECT_TRUE(w.TextHourlyHours->isLocked());
    EXPECT_TRUE(w.ComboBankAccount->isLocked());

    // The grid shows date, employee and amount.
    const qm::ui::RecordsetModel* model = w.DataGrid1->gridModel();
    QStringList shown;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!model->isColumnHidden(c))
            shown << model->columnCaption(c) + "/" + QString::number(model->columnWidthTwips(c));
    EXPECT_EQ(shown, QStringList({"Date/900", "Employee/5000", "Amount/900"}));
}

TEST_F(PayrollWindow, NewPaycheckInsertsThePaycheckAndItsBankTransactionTogether)
{
    // Numbers are counted apart; a blank record number counts for nothing.
    bankRow("0000000099", "102 Bank Account", "P", "20260105", "10.00", " ", " ", "(20.00)");
    bankRow(" ", "102 Bank Account", "P", "20260105", "10.00", " ", " ", "(10.00)");
    frmPayroll& w = open();

    clickListItem(w.ListEmployees, 0);
    boxes->expect(kNewText, "New Paycheck", qm::ui::vbCancel, kConfirm);
    clickThroughWindow(w.CommandCreate);
    EXPECT_EQ(count("SELECT count(*) FROM Paychecks"), 0);

    create(w);
    EXPECT_EQ(count("SELECT count(*) FROM Paychecks"), 1);
    const QList<QPair<QString, QString>> expected = {
        {"BankNumber", "0000000100"}, {"BankAccount", " "},            {"DateSort", "20260109"},
        {"DatePaycheck", "01/09/26"}, {"DateFrom", " "},                {"EmployeeNumber", "0000000001"},
        {"Employee", "Smith, John A"}, {"Address1", "4 Oak Rd"},         {"Address2", " "},
        {"HourlyRate", "10.00"},      {"OvertimeRate", "15.00"},         {"BasePay", " "},
        {"HourlyHours", " "},         {"NetWages", " "},
    };
    for (const auto& [column, value] : expected)
        EXPECT_EQ(paycheck(column), value) << column.toStdString();
    // The bank transaction holds four columns until the paycheck is saved,
    // and blanks, as every new row does, in the others.
    EXPECT_EQ(bank("BankTrans", "0000000100"), "Bt-100");
    EXPECT_EQ(bank("Type", "0000000100"), "E");
    // No account was used before: none, until the save asks for one.
    EXPECT_EQ(bank("BankAccount", "0000000100"), " ");
    for (const QString& column : qm::database::columnNames(*qm::database::findTable(u"BankTrans"))) {
        if (column != "strNumber" && column != "BankTrans" && column != "Type") {
            EXPECT_EQ(bank(column, "0000000100"), " ") << column.toStdString();
        }
    }

    EXPECT_EQ(w.TabStrip1->selectedIndex(), 2);
    EXPECT_EQ(w.framePage(), w.FrameDetails);
    EXPECT_EQ(w.LabelRecordCount->caption(), "1 of 1");
    EXPECT_EQ(w.TextEmployee->text(), "Smith, John A");
    EXPECT_EQ(w.TextDatePaycheck->text(), "01/09/26");
    EXPECT_FALSE(w.TextHourlyHours->isLocked());
    EXPECT_FALSE(w.paycheckChanged());

    // A second one is the last row; a double-click disables Create until tab 1.
    boxes->expect(kNewText, "New Paycheck", qm::ui::vbOK, kConfirm);
    clickTab(w.TabStrip1, 0);
    w.ListEmployees->setListIndex(0);
    w.ListEmployees->DblClick();
    QApplication::processEvents();
    EXPECT_EQ(paycheck("BankNumber", "0000000002"), "0000000101");
    EXPECT_EQ(w.LabelRecordCount->caption(), "2 of 2");
    EXPECT_FALSE(w.CommandCreate->isEnabled());
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(w.CommandCreate->isEnabled());
}

TEST_F(PayrollWindow, CreateWithNoEmployeeChosenAsksForOneAndCreatesNothing)
{
    frmPayroll& w = open();
    ASSERT_EQ(w.ListEmployees->listIndex(), -1);
    boxes->expect("Please select an employee to pay.", "New Paycheck", qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandCreate);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_EQ(count("SELECT count(*) FROM Paychecks"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM BankTrans"), 0);
    EXPECT_EQ(w.framePage(), w.FrameEmployees);
}

TEST_F(PayrollWindow, PaysTheEmployeeChosenEvenWhenAnotherNameBeginsTheSame)
{
    // Listed first, and his name holds the other's whole name.
    insertEmployee("0000000000", "Smith", "John", "Albert", "Married", "1", "20.00");
    rebuildCache();
    frmPayroll& w = open();
    ASSERT_EQ(w.ListEmployees->listCount(), 2);
    ASSERT_EQ(w.ListEmployees->list(0), "Smith, John Albert");
    ASSERT_EQ(w.ListEmployees->list(1), "Smith, John A");

    clickListItem(w.ListEmployees, 1);
    boxes->expect(kNewText, "New Paycheck", qm::ui::vbOK, kConfirm);
    clickThroughWindow(w.CommandCreate);
    EXPECT_EQ(paycheck("EmployeeNumber"), "0000000001");
    EXPECT_EQ(paycheck("Employee"), "Smith, John A");
    EXPECT_EQ(paycheck("HourlyRate"), "10.00");

    // Withheld as single with one allowance (the married one would be 999.00).
    enterWeek(w);
    EXPECT_EQ(paycheck("FedIncomeTax"), "(36.00)");
    // Editing the Pay to text changes the name on the check, not whom the
    // paycheck is for: the withholding stays.
    typeInto(w.TextEmployee, "J. A. Smith");
    typeInto(w.TextHourlyHours, "40.00");
    EXPECT_EQ(w.TextFedIncomeTax->text(), "(36.00)");
    typeInto(w.TextEmployee, "Smith, John Albert");
    typeInto(w.TextHourlyHours, "40");
    EXPECT_EQ(w.TextFedIncomeTax->text(), "(36.00)");
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandEnterSave);
    EXPECT_EQ(paycheck("FedIncomeTax"), "(36.00)");
    EXPECT_EQ(paycheck("EmployeeNumber"), "0000000001");
}

TEST_F(PayrollWindow, NoAllowancesWithholdOnTheWholeWageAndABlankStillCountsOne)
{
    const struct {
        const char* allowances;
        const char* withheld;
    } cases[] = {
        // 14.70 + (400.00 - 198.00) x 0.15: nothing is taken off the wage.
        {"0", "(45.00)"},
        // As stored by older versions: one allowance of 60.00, 14.70 + (340.00 - 198.00) x 0.15.
        {" ", "(36.00)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.allowances);
        db().execute(QStringLiteral("UPDATE Employees SET Allowances = ?"), {QString::fromLatin1(c.allowances)});
        rebuildCache();
        frmPayroll& w = open();
        create(w);
        enterWeek(w);
        EXPECT_TRUE(boxes->allAnswered());
        EXPECT_EQ(w.TextFedIncomeTax->text(), c.withheld);
        EXPECT_EQ(cell(QStringLiteral("SELECT FedIncomeTax FROM Paychecks ORDER BY strNumber DESC LIMIT 1")),
                  c.withheld);
        qm::ui::closeAll();
        flushDeletes();
    }
}

TEST_F(PayrollWindow, SavedPaycheckFillsItsBankTransactionAndTheRunningBalance)
{
    bankRow("0000000001", "101 Cash", "D", "20260102", " ", "1,000.00");
    bankRow("0000000002", "101 Cash", "P", "20260120", "100.00", " ", "1001");
    bankRow("0000000003", "102 Bank Account", "P", "20260101", "50.00", " ", "7000");
    frmPayroll& w = open();
    create(w);

    chooseAccount(w, "101 Cash");
    typeInto(w.TextDateFrom, "1/1/26");
    typeInto(w.TextDateTo, "1/7/26");
    typeInto(w.TextHourlyHours, "40");
    // Recomputed as typed, before the box is left.
    EXPECT_EQ(w.LabelGrossWages->caption(), "400.00");
    EXPECT_EQ(w.TextFICA->text(), "(30.60)");
    EXPECT_EQ(w.TextFedIncomeTax->text(), "(36.00)");
    EXPECT_EQ(w.TextAmount->text(), "333.40");
    EXPECT_TRUE(w.paycheckChanged());
    typeInto(w.TextStateIncomeTax, "5.05");
    EXPECT_EQ(w.LabelTaxContrib->caption(), "(61.55)"); // positive until the box is left
    // "Next Check #" counts this account's checks only.
    w.ComboNumberTrans->setFocus();
    w.ComboNumberTrans->setListIndex(0);
    QApplication::processEvents();
    EXPECT_EQ(w.ComboNumberTrans->text(), "1002");

    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandEnterSave);
    EXPECT_EQ(w.TextStateIncomeTax->text(), "(5.05)");
    EXPECT_EQ(w.LabelTaxContrib->caption(), "(71.65)");

    const QList<QPair<QString, QString>> stored = {
        {"BankAccount", "101 Cash"}, {"DateFrom", "01/01/26"},   {"DateTo", "01/07/26"},
        {"HourlyHours", "40.00"},    {"HourlyAmount", "400.00"}, {"OvertimeAmount", "0.00"},
        {"FICA", "(30.60)"},         {"FedIncomeTax", "(36.00)"}, {"StateIncomeTax", "(5.05)"},
        {"GrossWages", "400.00"},    {"TaxContrib", "(71.65)"},  {"NetWages", "328.35"},
        {"Amount", "328.35"},        {"NumberTrans", "1002"},    {"DateSort", "20260109"},
    };
    for (const auto& [column, value] : stored)
        EXPECT_EQ(paycheck(column), value) << column.toStdString();
    const QList<QPair<QString, QString>> bankColumns = {
        {"Payment", "328.35"},       {"AmountSort", "2000000328.35"}, {"DateTrans", "01/09/26"},
        {"DateSort", "20260109"},    {"Payee", "Smith, John A"},     {"NumberTrans", "1002"},
        {"BankAccount", "101 Cash"}, {"Type", "E"},                  {"Address2", " "},
    };
    for (const auto& [column, value] : bankColumns)
        EXPECT_EQ(bank(column, "0000000004"), value) << column.toStdString();
    // Balances of the account in date order; the other account is untouched.
    EXPECT_EQ(bank("Balance", "0000000001"), "1,000.00");
    EXPECT_EQ(bank("Balance", "0000000004"), "671.65");
    EXPECT_EQ(bank("Balance", "0000000002"), "571.65");
    EXPECT_EQ(bank("Balance", "0000000003"), " ");

    // The account shown is what the next paycheck takes.
    EXPECT_EQ(qm::payroll::readPaycheckAccount(), "101 Cash");
    EXPECT_EQ(journalDifference("0000000001"), Money{});
}

TEST_F(PayrollWindow, EarnedIncomeCreditAdvanceKeepsTheJournalEntryBalanced)
{
    frmPayroll& w = open();
    create(w);
    chooseAccount(w, "101 Cash");
    typeInto(w.TextDateFrom, "1/1/26");
    typeInto(w.TextDateTo, "1/7/26");
    typeInto(w.TextHourlyRate, "12.34");
    typeInto(w.TextHourlyHours, "37.5");
    typeInto(w.TextEICAdvance, "20");
    typeInto(w.TextDental, "12.5");
    typeInto(w.TextK401plan, "-25");
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandEnterSave);
    EXPECT_EQ(paycheck("EICAdvance"), "20.00");
    EXPECT_EQ(paycheck("Dental"), "(12.50)");
    EXPECT_EQ(paycheck("K401plan"), "(25.00)");
    EXPECT_EQ(paycheck("GrossWages"), "482.75");
    EXPECT_EQ(Money::fromText(paycheck("NetWages")),
              Money::fromText(paycheck("GrossWages")) + Money::fromText(paycheck("TaxContrib")));
    EXPECT_EQ(journalDifference("0000000001"), Money{});
}

TEST_F(PayrollWindow, MovingToAnotherAccountRecomputesBothAccounts)
{
    bankRow("0000000001", "101 Cash", "D", "20260102", " ", "1,000.00");
    bankRow("0000000002", "102 Bank Account", "D", "20260102", " ", "500.00");
    frmPayroll& w = open();
    create(w);
    enterWeek(w, "101 Cash");
    EXPECT_EQ(bank("Balance", "0000000003"), "671.65");

    chooseAccount(w, "102 Bank Account");
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    clickTab(w.TabStrip1, 1); // leaving the details saves
    EXPECT_EQ(bank("BankAccount", "0000000003"), "102 Bank Account");
    EXPECT_EQ(bank("Balance", "0000000003"), "171.65");
    EXPECT_EQ(bank("Balance", "0000000001"), "1,000.00");
    EXPECT_EQ(w.framePage(), w.FrameList);
    EXPECT_FALSE(w.paycheckChanged());
}

TEST_F(PayrollWindow, DeleteRemovesBothRowsAndRecomputesTheAccount)
{
    bankRow("0000000001", "101 Cash", "D", "20260102", " ", "1,000.00");
    bankRow("0000000002", "101 Cash", "P", "20260120", "100.00", " ");
    frmPayroll& w = open();
    create(w);
    enterWeek(w);
    EXPECT_EQ(bank("Balance", "0000000002"), "571.65");

    boxes->expect(kDeleteText, "Delete Paycheck", qm::ui::vbCancel, kConfirm);
    clickThroughWindow(w.CommandDelete);
    EXPECT_EQ(count("SELECT count(*) FROM Paychecks"), 1);

    boxes->expect(kDeleteText, "Delete Paycheck", qm::ui::vbOK, kConfirm);
    clickThroughWindow(w.CommandDelete);
    EXPECT_EQ(count("SELECT count(*) FROM Paychecks"), 0);
    EXPECT_EQ(bank("strNumber", "0000000003"), "<none>");
    EXPECT_EQ(bank("Balance", "0000000002"), "900.00");
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
    EXPECT_EQ(w.framePage(), w.FrameList);
    EXPECT_EQ(w.LabelRecordCount->caption(), "0 of 0");

    // With an empty list Delete changes nothing.
    boxes->expect(kDeleteText, "Delete Paycheck", qm::ui::vbOK, kConfirm);
    clickTab(w.TabStrip1, 2);
    clickThroughWindow(w.CommandDelete);
    EXPECT_EQ(count("SELECT count(*) FROM BankTrans"), 2);
}

namespace {

// The ways out of a box of the paycheck page: another box, the list's tab,
// the page's save command, another window (opened here).
LeaveTarget paycheckLeaves(frmPayroll& w, QWidget* box)
{
    LeaveTarget t;
    t.form = &w;
    t.box = box;
    t.sameWindowBox = w.TextNotes;
    t.tabs = w.TabStrip1;
    t.otherTab = 1;
    t.newButton = w.CommandEnterSave; // the save command of the page
    t.other = OtherWindow::open(true);
    return t;
}

} // namespace

// A paycheck amount the check refuses is never stored, whichever way its box
// is left; mended, Enter/Save stores it.
TEST_F(PayrollWindow, ARefusedAmountIsCheckedEveryWayItsBoxIsLeft)
{
    frmPayroll& w = open();
    create(w);
    enterWeek(w);
    ASSERT_EQ(paycheck("Bonus"), " ");
    LeaveTarget t = paycheckLeaves(w, w.TextBonus);
    showActive(w);
    const auto bonus = [this] { return paycheck("Bonus") + "|" + paycheck("NetWages"); };
    refusedTextIsNeverStored(t, *boxes, "Please enter a valid currency amount.", "Currency", bonus, "12abc",
                             everyLeave());
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 2);

    typeOver(w.TextBonus, "25");
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandEnterSave);
    EXPECT_EQ(paycheck("Bonus"), "25.00");
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
}

// An amount its own box holds, but whose paycheck could not be stored (a
// figure worked from it wider than its column), is refused at that box by
// its name and the figure's limit, whichever way the box is left: no save
// is tried, the box shows what it held before the typing and the figures
// follow it, and nothing of it is stored. Each box and figure alike.
TEST_F(PayrollWindow, AnAmountWhoseFiguresCouldNotBeStoredIsRefusedAtItsBox)
{
    frmPayroll& w = open();
    create(w);
    enterWeek(w); // 40 hours at 10.00 and 5.05 state tax, weekly
    ASSERT_EQ(paycheck("NetWages"), "328.35");
    struct Case {
        qm::ui::TextBox* box;
        const char* typed;
        const char* figure;
        QList<Leave> ways;
    };
    const QList<Leave> every = everyLeave();
    const Case cases[] = {
        {w.TextBonus, "999999", "Gross Wages cannot be larger than 999,999.99.", every},
        {w.TextCommission, "200000", "FICA Tax Withheld cannot be larger than 9,999.99.", {every.first()}},
        {w.TextCommission, "50000", "Federal Income Tax Withheld cannot be larger than 9,999.99.", {every.first()}},
        {w.TextHourlyRate, "999.99", "Taxes & Contributions cannot be larger than 9,999.99.", {every.first()}},
        {w.TextDental, "9999.99", "Taxes & Contributions cannot be larger than 9,999.99.", {every.first()}},
    };
    const auto stored = [this] {
        return QStringList{paycheck("HourlyRate"), paycheck("Commission"), paycheck("Bonus"), paycheck("Dental"),
                           paycheck("GrossWages"), paycheck("NetWages"), bank("Payment", "0000000001")}
            .join(u'|');
    };
    LeaveTarget t = paycheckLeaves(w, nullptr);
    showActive(w);
    for (const Case& c : cases) {
        const QString name = c.box->accessibleName();
        SCOPED_TRACE(name.toStdString());
        const QString held = c.box->text();
        t.box = c.box;
        refusedTextIsNeverStored(t, *boxes, QString(c.figure) + "\r\nPlease enter a smaller amount for " + name + ".",
                                 name, stored, c.typed, c.ways, true);
        EXPECT_EQ(c.box->text(), held);
        EXPECT_EQ(w.TextAmount->text(), "328.35");
        EXPECT_EQ(w.LabelGrossWages->caption(), "400.00");
        // Left with what it held, the box is taken.
        clickThroughWindow(w.TextNotes);
        EXPECT_EQ(QApplication::focusWidget(), w.TextNotes);
    }
    // An amount the figures hold is taken and stored.
    typeInto(w.TextBonus, "20000");
    clickThroughWindow(w.TextNotes);
    EXPECT_EQ(QApplication::focusWidget(), w.TextNotes);
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandEnterSave);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(paycheck("Bonus"), "20,000.00");
    EXPECT_EQ(paycheck("GrossWages"), "20,400.00");
    EXPECT_EQ(bank("Payment", "0000000001"), paycheck("NetWages"));
}

TEST_F(PayrollWindow, FieldChecksAndTheirMessages)
{
    frmPayroll& w = open();
    create(w);
    chooseAccount(w, "101 Cash");
    // Amounts before the pay period: a warning, typing still possible.
    boxes->expect("WARNING: Pay Period Dates must be entered \r\nbefore entering payroll amounts.", "Pay Period",
                  qm::ui::vbOK, qm::ui::vbOKOnly | qm::ui::vbCritical);
    typeInto(w.TextBonus, "-250");
    typeInto(w.TextDateFrom, "2/3/6");
    EXPECT_EQ(w.TextBonus->text(), "250.00");

    boxes->expect("Please enter a valid date.", "Date", qm::ui::vbOK, kNotice);
    typeInto(w.TextDateTo, "abc");
    clickThroughWindow(w.TextNotes);
    EXPECT_EQ(w.TextDateFrom->text(), "02/03/06");
    EXPECT_EQ(w.TextDateTo->text(), "abc");
    EXPECT_EQ(QApplication::focusWidget(), w.TextDateTo);
    typeInto(w.TextDateTo, "2/9/6");

    boxes->expect("Please enter a valid currency amount.", "Currency", qm::ui::vbOK, kNotice);
    typeInto(w.TextCommission, "abc");
    clickThroughWindow(w.TextOvertimeHours);
    EXPECT_EQ(QApplication::focusWidget(), w.TextCommission);
    EXPECT_EQ(w.TextDateTo->text(), "02/09/06");
    typeInto(w.TextCommission, "0");

    boxes->expect("Please enter a valid number.", "Overtime Hours", qm::ui::vbOK, kNotice);
    typeInto(w.TextOvertimeHours, "abc");
    clickThroughWindow(w.TextNotes);
    EXPECT_EQ(w.TextCommission->text(), "0.00");
    EXPECT_EQ(QApplication::focusWidget(), w.TextOvertimeHours);
    typeInto(w.TextOvertimeHours, " ");

    boxes->expect("Please enter a valid number", "Check Number", qm::ui::vbOK, kNotice);
    typeInto(w.ComboNumberTrans, "abc");
    clickThroughWindow(w.TextNotes);
    typeInto(w.ComboNumberTrans, "13.5");
    typeInto(w.TextStateProvince, "montana");
    clickThroughWindow(w.TextNotes);
    EXPECT_EQ(w.ComboNumberTrans->text(), "14");
    EXPECT_EQ(w.TextStateProvince->text(), "MT");

    // Amounts longer than their column are refused where they are typed,
    // saying how large they may be.
    boxes->expect("Amount cannot be larger than 9,999.99.", "Currency", qm::ui::vbOK, kNotice);
    typeInto(w.TextDental, "10000");
    clickThroughWindow(w.TextNotes);
    EXPECT_EQ(QApplication::focusWidget(), w.TextDental);
    typeInto(w.TextDental, "12");
    clickThroughWindow(w.TextNotes);
    EXPECT_EQ(w.TextDental->text(), "(12.00)");
    EXPECT_TRUE(boxes->allAnswered());

    // The paycheck's own date emptied is no date: refused, the paycheck
    // keeps the date it has.
    const QString payDate = w.TextDatePaycheck->text();
    ASSERT_TRUE(qm::us::isBoxDate(payDate));
    boxes->expect("Please enter a valid date.", "Date", qm::ui::vbOK, kNotice);
    qm::test::typeOver(w.TextDatePaycheck, QString());
    clickThroughWindow(w.TextNotes);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_EQ(QApplication::focusWidget(), w.TextDatePaycheck);
    typeInto(w.TextDatePaycheck, payDate);
    clickThroughWindow(w.TextNotes);

    // Closing saves what the checks made of the texts.
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    w.unload(qm::ui::UnloadMode::ControlMenu);
    flushDeletes();
    const QList<QPair<QString, QString>> stored = {
        {"Bonus", "250.00"},   {"Commission", "0.00"}, {"Dental", "(12.00)"}, {"DateFrom", "02/03/06"},
        {"DateTo", "02/09/06"}, {"NumberTrans", "14"}, {"StateProvince", "MT"}, {"OvertimeHours", " "},
    };
    for (const auto& [column, value] : stored)
        EXPECT_EQ(paycheck(column), value) << column.toStdString();
    EXPECT_EQ(paycheck("DatePaycheck"), payDate);
}

TEST_F(PayrollWindow, ListMovesDoNotMarkTheDetailsAndClosingSaves)
{
    qm::payroll::writePaycheckAccount("101 Cash");
    frmPayroll& w = open();
    create(w);
    create(w);
    clickTab(w.TabStrip1, 1);
    EXPECT_EQ(w.LabelRecordCount->caption(), "2 of 2");
    clickThroughWindow(w.CommandNext);
    EXPECT_EQ(w.LabelRecordCount->caption(), "2 of 2");
    clickThroughWindow(w.CommandFirst);
    EXPECT_EQ(w.LabelRecordCount->caption(), "1 of 2");
    clickThroughWindow(w.CommandPrev);
    EXPECT_EQ(w.LabelRecordCount->caption(), "1 of 2");
    EXPECT_FALSE(w.paycheckChanged());
    clickTab(w.TabStrip1, 2); // no save message: nothing was edited
    EXPECT_EQ(w.TextAmount->text(), " ");

    typeInto(w.TextNotes, "first week");
    EXPECT_TRUE(w.paycheckChanged());
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    w.unload(qm::ui::UnloadMode::ControlMenu);
    flushDeletes();
    EXPECT_EQ(paycheck("Notes", "0000000001"), "first week");
}

TEST_F(PayrollWindow, FailedSaveReportsAndKeepsWhatWasTyped)
{
    frmPayroll& w = open();
    create(w);
    chooseAccount(w, "101 Cash");
    typeInto(w.TextDateFrom, "1/1/26");
    typeInto(w.TextDateTo, "1/7/26");
    typeInto(w.TextBasePay, "100");
    // Figures that no column could hold are refused at the box that makes
    // them, before anything is saved: nothing blames another workstation,
    // and the box stays editable, showing what it held.
    typeInto(w.TextBonus, "999999.99");
    boxes->expect("Gross Wages cannot be larger than 999,999.99.\r\nPlease enter a smaller amount for Bonus.", "Bonus",
                  qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandEnterSave);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), w.TextBonus);
    EXPECT_EQ(w.TextBonus->text(), " ");
    EXPECT_EQ(w.TextBasePay->text(), "100.00");
    EXPECT_FALSE(w.TextBonus->isLocked());
    EXPECT_EQ(paycheck("BasePay"), " ");
    EXPECT_EQ(bank("Payment", "0000000001"), " ");

    // Another workstation changed the row: the batch conflicts, nothing is written.
    typeInto(w.TextBasePay, "100");
    typeInto(w.TextBonus, "10");
    auto c = db();
    c.execute("UPDATE Paychecks SET Notes = 'elsewhere' WHERE strNumber = '0000000001'");
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    boxes->expect(qm::test::changedElsewhereText(), "Data Edit/Save", qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandEnterSave);
    EXPECT_EQ(paycheck("Bonus"), " ");
    EXPECT_EQ(bank("Payment", "0000000001"), " ");
    EXPECT_EQ(w.TextBonus->text(), "10.00");
    EXPECT_FALSE(w.TextBonus->isLocked()) << "nobody holds the file: it stays editable";

    // Closing asks about the refused edits; No leaves the stored paycheck alone.
    boxes->expect(qm::ui::kRefusedEditsText, qm::ui::kRefusedEditsTitle, qm::ui::vbNo);
    EXPECT_TRUE(w.unload(qm::ui::UnloadMode::ControlMenu));
    EXPECT_EQ(paycheck("Notes"), "elsewhere");
    EXPECT_EQ(paycheck("Bonus"), " ");
}

TEST_F(PayrollWindow, APaycheckRefusedUnderALockStaysAndTheNextSaveStoresWhatIsShown)
{
    bankRow("0000000001", "101 Cash", "D", "20260102", " ", "1,000.00");
    frmPayroll& w = open();
    create(w);
    chooseAccount(w, "101 Cash");
    typeInto(w.TextDateFrom, "1/1/26");
    typeInto(w.TextDateTo, "1/7/26");
    {
        // The figures are calculated as they are typed, lock or not.
        WriteLock lock(dbPath);
        typeInto(w.TextHourlyHours, "40");
        EXPECT_EQ(w.TextAmount->text(), "333.40");

        // Enter/Save, then every way on, while the lock is held: the
        // message, nothing stored, the paycheck on show as typed.
        const QList<QPair<const char*, std::function<void()>>> clicks = {
            {"Enter/Save", [&] { clickThroughWindow(w.CommandEnterSave); }},
            {"Enter/Save again", [&] { clickThroughWindow(w.CommandEnterSave); }},
            {"the list tab", [&] { clickTab(w.TabStrip1, 1); }},
            {"the employees tab", [&] { clickTab(w.TabStrip1, 0); }},
        };
        for (const auto& [name, click] : clicks) {
            SCOPED_TRACE(name);
            boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
            boxes->expect(kLockedText, "Database Locked", qm::ui::vbOK, kLocked);
            click();
            EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
            EXPECT_EQ(w.TabStrip1->selectedIndex(), 2);
            EXPECT_EQ(w.framePage(), w.FrameDetails);
            EXPECT_EQ(w.TextHourlyHours->text(), "40.00");
            EXPECT_EQ(w.TextAmount->text(), "333.40");
            EXPECT_EQ(paycheck("HourlyHours"), " ");
            EXPECT_EQ(bank("Payment", "0000000002"), " ");
        }
    }
    // The same click once the lock is gone stores what is shown.
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandEnterSave);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(paycheck("HourlyHours"), "40.00");
    EXPECT_EQ(paycheck("NetWages"), "333.40");
    EXPECT_EQ(bank("Payment", "0000000002"), "333.40");
    EXPECT_FALSE(w.hasRefusedEdits());
    EXPECT_FALSE(w.TextHourlyHours->isLocked());
}

TEST_F(PayrollWindow, ClosingWithARefusedPaycheckAsksAndEachAnswerDoesWhatItSays)
{
    struct Case {
        const char* name;
        qm::ui::MsgBoxResult answer;
        bool closed;
        QString stored;
    } cases[] = {
        {"Cancel keeps the window", qm::ui::vbCancel, false, " "},
        {"No discards the paycheck's edits", qm::ui::vbNo, true, " "},
        {"Yes saves them again", qm::ui::vbYes, true, "40.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!qm::ui::hasInstance<frmPayroll>()) {
            frmPayroll& w = open();
            create(w);
            chooseAccount(w, "101 Cash");
            typeInto(w.TextDateFrom, "1/1/26");
            typeInto(w.TextDateTo, "1/7/26");
            WriteLock lock(dbPath);
            typeInto(w.TextHourlyHours, "40");
            boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
            boxes->expect(kLockedText, "Database Locked", qm::ui::vbOK, kLocked);
            clickThroughWindow(w.CommandEnterSave);
        }
        frmPayroll& w = qm::ui::instance<frmPayroll>();
        const QString number = w.LabelstrNumber->caption();
        boxes->expect(qm::ui::kRefusedEditsText, qm::ui::kRefusedEditsTitle, c.answer);
        EXPECT_EQ(w.unload(qm::ui::UnloadMode::ControlMenu), c.closed);
        flushDeletes();
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(paycheck("HourlyHours", number), c.stored);
    }
}

TEST_F(PayrollWindow, PrintSavesFirstAndShowsThePaystub)
{
    frmPayroll& w = open();
    create(w);
    enterWeek(w);
    typeInto(w.TextNotes, "week 1");
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    const int before = qm::ui::loadedForms().size();
    clickThroughWindow(w.CommandPrint);
    EXPECT_EQ(paycheck("Notes"), "week 1");
    ASSERT_EQ(qm::ui::loadedForms().size(), before + 1);
    auto* doc = qobject_cast<qm::print::frmRTF*>(qm::ui::loadedForms().last());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->caption(), "Paycheck 1-9-2026 Smith, John A");
    const QString rtf = doc->textRTF();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"));
    EXPECT_TRUE(rtf.contains("\\b ACME TOOLS   \\plain\\f4\\fs20\\par  12 Main St   \\par  Helena, MT   59601"));
    EXPECT_TRUE(rtf.contains("\\par Hours" + QString(16, ' ') + "40.00 hrs" + QString(23, ' ') + "40 hrs"));
    EXPECT_TRUE(rtf.contains("\\par Net Wages" + QString(25, ' ') + "328.35" + QString(23, ' ') + "328.35"));
    EXPECT_TRUE(doc->unload()) << "an untouched paystub closes without asking";
}

// A paycheck is paid from a bank account: every save asks for one while the
// box names none, stores nothing meanwhile, and "Select Account" is never
// remembered as the last account.
TEST_F(PayrollWindow, APaycheckIsNeverStoredWithoutABankAccount)
{
    // What an older version remembered before any account was chosen.
    ASSERT_TRUE(qm::payroll::writePaycheckAccount("Select Account"));
    frmPayroll& w = open();
    create(w);
    EXPECT_EQ(paycheck("BankAccount"), " ");
    EXPECT_EQ(bank("BankAccount", "0000000001"), " ");
    typeInto(w.TextDateFrom, "1/1/26");
    typeInto(w.TextDateTo, "1/7/26");
    typeInto(w.TextHourlyHours, "40");
    const QString ask = "Please select a valid Bank Account.";

    struct Way {
        const char* name;
        bool editsFirst; // the "changes will be saved" notice comes first
        std::function<void()> save;
    };
    const QList<Way> ways = {
        {"Enter/Save", false, [&w] { clickThroughWindow(w.CommandEnterSave); }},
        {"the list tab", true, [&w] { clickTab(w.TabStrip1, 1); }},
        {"Print", true, [&w] { clickThroughWindow(w.CommandPrint); }},
    };
    for (const char* typed : {"", "Select Account", "Petty"}) {
        if (QString(typed).isEmpty())
            ASSERT_EQ(w.ComboBankAccount->text(), " ");
        else
            typeInto(w.ComboBankAccount, typed);
        for (const Way& way : ways) {
            if (w.TabStrip1->selectedIndex() != 2)
                clickTab(w.TabStrip1, 2);
            typeInto(w.TextNotes, QString("by ") + way.name);
            if (way.editsFirst)
                boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
            boxes->expect(ask, "Bank Account", qm::ui::vbOK, kNotice);
            way.save();
            EXPECT_TRUE(boxes->allAnswered()) << typed << ", " << way.name;
            EXPECT_EQ(paycheck("NetWages"), " ") << typed << ", " << way.name;
            EXPECT_EQ(paycheck("Notes"), " ") << typed << ", " << way.name;
            EXPECT_EQ(bank("Payment", "0000000001"), " ") << typed << ", " << way.name;
        }
    }
    EXPECT_EQ(qm::payroll::readPaycheckAccount(), "Select Account") << "nothing remembered";

    // Chosen, it is stored in both rows and remembered for the next paycheck.
    ASSERT_EQ(w.framePage(), w.FrameDetails);
    typeInto(w.ComboBankAccount, "102 bank account");
    typeInto(w.TextNotes, "week 1");
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandEnterSave);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_EQ(paycheck("BankAccount"), "102 Bank Account");
    EXPECT_EQ(paycheck("Notes"), "week 1");
    EXPECT_EQ(bank("BankAccount", "0000000001"), "102 Bank Account");
    EXPECT_EQ(bank("Payment", "0000000001"), paycheck("NetWages"));
    EXPECT_EQ(qm::payroll::readPaycheckAccount(), "102 Bank Account");
    create(w);
    EXPECT_EQ(paycheck("BankAccount", "0000000002"), "102 Bank Account");
}

// Without a tax table no FICA or federal tax is withheld: the computation
// says so, once for each paycheck and once the box typed in is left, instead
// of paying net as gross in silence.
TEST_F(PayrollWindow, APaycheckComputedWithoutATaxTableSaysSo)
{
    const QString told = "No Tax Table is loaded.\r\nNo FICA or federal income tax was withheld.";
    for (const QStringList& table : {QStringList{}, QStringList{"01/01/2026", "no figures here"}}) {
        SCOPED_TRACE(table.join('|').toStdString());
        const QString path = dir.filePath("TaxTable.txt");
        QFile::remove(path);
        if (!table.isEmpty()) {
            ASSERT_TRUE(qm::files::writeLines(path, table));
        }
        frmPayroll& w = open();
        create(w);
        chooseAccount(w, "101 Cash");
        typeInto(w.TextDateFrom, "1/1/26");
        typeInto(w.TextDateTo, "1/7/26");
        typeInto(w.TextHourlyHours, "40");
        boxes->expect(told, "Tax Table", qm::ui::vbOK, kNotice);
        pressKey(Qt::Key_Tab);
        EXPECT_TRUE(boxes->allAnswered());
        EXPECT_EQ(w.LabelGrossWages->caption(), "400.00");
        EXPECT_EQ(w.TextFICA->text(), "0.00");
        EXPECT_EQ(w.TextFedIncomeTax->text(), "0.00");
        EXPECT_EQ(w.LabelNetWages->caption(), "400.00");
        // Said once for the paycheck, not at every figure typed or saved.
        typeInto(w.TextHourlyHours, "38");
        boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
        clickThroughWindow(w.CommandEnterSave);
        EXPECT_EQ(paycheck("NetWages"), "380.00");
        // The next paycheck is told again.
        create(w);
        typeInto(w.TextDateFrom, "1/1/26");
        typeInto(w.TextDateTo, "1/7/26");
        typeInto(w.TextHourlyHours, "1");
        boxes->expect(told, "Tax Table", qm::ui::vbOK, kNotice);
        pressKey(Qt::Key_Tab);
        EXPECT_TRUE(boxes->allAnswered());
        boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
        w.unload();
        flushDeletes();
        EXPECT_TRUE(boxes->allAnswered());
        auto c = db();
        c.execute("DELETE FROM Paychecks");
        c.execute("DELETE FROM BankTrans");
    }
}

// The paycheck's bank payment posts to the account paying it: with none,
// every write refuses once, stores nothing and puts the focus on the bank
// account box, the figures kept on show.
TEST_F(PayrollWindow, EveryWriteWithoutABankAccountIsRefusedOnceWithTheFocusThere)
{
    const QString ask = "Please select a valid Bank Account.";
    struct Way {
        const char* name;
        std::function<void(frmPayroll&)> write;
    };
    const QList<Way> ways = {
        {"Enter/Save", [](frmPayroll& w) { clickThroughWindow(w.CommandEnterSave); }},
        {"the list tab",
         [this, &ask](frmPayroll& w) {
             boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
             boxes->expect(ask, "Bank Account", qm::ui::vbOK, kNotice);
             clickTab(w.TabStrip1, 1);
         }},
        {"closing",
         [this, &ask](frmPayroll& w) {
             boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
             boxes->expect(ask, "Bank Account", qm::ui::vbOK, kNotice);
             boxes->expect(qm::ui::kRefusedEditsText, qm::ui::kRefusedEditsTitle, qm::ui::vbCancel);
             qm::test::clickCloseBoxOf(&w);
         }},
        {"a conflict's second save",
         [this, &ask](frmPayroll& w) {
             // Stored with an account; another workstation (an older program)
             // takes it away while this one edits the notes.
             chooseAccount(w, "101 Cash");
             boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
             clickThroughWindow(w.CommandEnterSave);
             ASSERT_EQ(paycheck("BankAccount"), "101 Cash");
             auto c = db();
             c.execute("UPDATE Paychecks SET BankAccount = ' ', NetWages = ' ' WHERE strNumber = '0000000001'");
             c.execute("UPDATE BankTrans SET Payment = ' ' WHERE strNumber = '0000000001'");
             typeInto(w.TextNotes, "week 1");
             boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
             boxes->expect(changedElsewhereText(), "Data Edit/Save", qm::ui::vbOK, kNotice);
             clickThroughWindow(w.CommandEnterSave);
             ASSERT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
             EXPECT_EQ(w.ComboBankAccount->text(), " ");
             boxes->expect(ask, "Bank Account", qm::ui::vbOK, kNotice);
             clickThroughWindow(w.CommandEnterSave);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The account last paid from is remembered: none is, each time.
        ASSERT_TRUE(qm::payroll::writePaycheckAccount("Select Account"));
        frmPayroll& w = open();
        create(w);
        typeInto(w.TextDateFrom, "1/1/26");
        typeInto(w.TextDateTo, "1/7/26");
        typeInto(w.TextHourlyHours, "40");
        if (QLatin1String(way.name) == QLatin1String("Enter/Save"))
            boxes->expect(ask, "Bank Account", qm::ui::vbOK, kNotice);
        const int before = boxes->shown().filter(ask).size();
        way.write(w);
        flushDeletes();
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(boxes->shown().filter(ask).size(), before + 1);
        EXPECT_FALSE(w.isUnloaded());
        EXPECT_EQ(w.framePage(), w.FrameDetails);
        EXPECT_TRUE(focusIn(w.ComboBankAccount));
        EXPECT_EQ(w.TextHourlyHours->text(), "40.00");
        EXPECT_EQ(paycheck("NetWages"), " ");
        EXPECT_EQ(bank("Payment", "0000000001"), " ");
        // Given its account, the same paycheck is stored.
        EXPECT_TRUE(pickFromList(w.ComboBankAccount, "101 Cash"));
        boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
        clickThroughWindow(w.CommandEnterSave);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(paycheck("HourlyHours"), "40.00");
        EXPECT_EQ(bank("Payment", "0000000001"), paycheck("NetWages"));
        w.unload();
        flushDeletes();
        auto c = db();
        c.execute("DELETE FROM Paychecks");
        c.execute("DELETE FROM BankTrans");
    }
}

// A new company has no tax table yet. Hours typed a key at a time are never
// interrupted: the missing table is said once the box is left, and the
// paycheck and its bank payment are stored with every key typed.
TEST_F(PayrollWindow, HoursTypedKeyByKeyWithoutATaxTableAreStoredAsTyped)
{
    QFile::remove(dir.filePath("TaxTable.txt"));
    frmPayroll& w = open();
    create(w);
    chooseAccount(w, "101 Cash");
    typeInto(w.TextDateFrom, "1/1/26");
    typeInto(w.TextDateTo, "1/7/26");
    clickThroughWindow(w.TextHourlyHours);
    ASSERT_EQ(QApplication::focusWidget(), w.TextHourlyHours);
    pressKey(Qt::Key_A, Qt::ControlModifier);
    // Any message here fails the script: none is expected while typing.
    for (const QChar key : QStringLiteral("40"))
        typeKeys(w.TextHourlyHours, QString(key));
    EXPECT_EQ(QApplication::focusWidget(), w.TextHourlyHours);
    EXPECT_EQ(w.TextHourlyHours->text(), "40");
    EXPECT_EQ(w.LabelGrossWages->caption(), "400.00");

    const QString told = "No Tax Table is loaded.\r\nNo FICA or federal income tax was withheld.";
    boxes->expect(told, "Tax Table", qm::ui::vbOK, kNotice);
    pressKey(Qt::Key_Tab);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandEnterSave);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(boxes->shown().filter(told).size(), 1);
    EXPECT_EQ(paycheck("HourlyHours"), "40.00");
    EXPECT_EQ(paycheck("GrossWages"), "400.00");
    EXPECT_EQ(paycheck("NetWages"), "400.00");
    EXPECT_EQ(bank("Payment", "0000000001"), "400.00");
}

// The rate and hours boxes hold six characters: 999.99 is taken, and a
// larger number is refused with the limit, not as "no valid number".
TEST_F(PayrollWindow, RatesAndHoursAtAndBeyondTheirLimit)
{
    frmPayroll& w = open();
    create(w);
    chooseAccount(w, "101 Cash");
    typeInto(w.TextDateFrom, "1/1/26");
    typeInto(w.TextDateTo, "1/7/26");
    struct Case {
        qm::ui::TextBox* box;
        const char* title;
    };
    // The hours first, each then put back to one: a rate and its hours both
    // at their limit make a FICA its column cannot hold.
    const Case cases[] = {{w.TextHourlyHours, "Hours"},
                          {w.TextOvertimeHours, "Overtime Hours"},
                          {w.TextHourlyRate, "Hourly Rate"},
                          {w.TextOvertimeRate, "Overtime Hourly Rate"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The box takes six characters as typed, too.
        for (const char* beyond : {"1000", "1000.5", "$1,000", "99999"}) {
            boxes->expect(QString(c.title) + " cannot be larger than 999.99.", c.title, qm::ui::vbOK, kNotice);
            typeInto(c.box, beyond);
            clickThroughWindow(w.TextNotes);
            EXPECT_TRUE(boxes->allAnswered()) << beyond;
            EXPECT_EQ(QApplication::focusWidget(), c.box) << beyond;
        }
        boxes->expect("Please enter a valid number.", c.title, qm::ui::vbOK, kNotice);
        typeInto(c.box, "ten");
        clickThroughWindow(w.TextNotes);
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        typeInto(c.box, "999.99");
        clickThroughWindow(w.TextNotes);
        EXPECT_EQ(QApplication::focusWidget(), w.TextNotes);
        EXPECT_EQ(c.box->text(), "999.99");
        if (c.box == w.TextHourlyHours || c.box == w.TextOvertimeHours)
            typeInto(c.box, "1");
    }
    // The rates at their limit are paid and stored as typed.
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandEnterSave);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_EQ(paycheck("HourlyRate"), "999.99");
    EXPECT_EQ(paycheck("OvertimeRate"), "999.99");
    EXPECT_EQ(paycheck("GrossWages"), "1,999.98");
}

// A paycheck refused for want of a bank account is a refused save: the tab
// strip keeps it on show with its figures, and closing asks what to do.
TEST_F(PayrollWindow, APaycheckWithoutABankAccountSurvivesTheTabAndTheClose)
{
    ASSERT_TRUE(qm::payroll::writePaycheckAccount("Select Account"));
    frmPayroll& w = open();
    create(w);
    typeInto(w.TextDateFrom, "1/1/26");
    typeInto(w.TextDateTo, "1/7/26");
    typeInto(w.TextHourlyHours, "40");
    typeInto(w.TextNotes, "week 1");
    const QString ask = "Please select a valid Bank Account.";
    const auto stillShown = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_FALSE(w.isUnloaded());
        EXPECT_EQ(w.TabStrip1->selectedIndex(), 2);
        EXPECT_EQ(w.framePage(), w.FrameDetails);
        EXPECT_EQ(w.TextHourlyHours->text(), "40.00");
        EXPECT_EQ(w.TextNotes->text(), "week 1");
        EXPECT_EQ(paycheck("Notes"), " ");
        EXPECT_TRUE(w.hasRefusedEdits());
    };

    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    boxes->expect(ask, "Bank Account", qm::ui::vbOK, kNotice);
    clickTab(w.TabStrip1, 1);
    stillShown("the list tab");

    // Closing asks again; Cancel keeps it, Yes without an account too.
    for (const qm::ui::MsgBoxResult answer : {qm::ui::vbCancel, qm::ui::vbYes}) {
        boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
        boxes->expect(ask, "Bank Account", qm::ui::vbOK, kNotice);
        boxes->expect(qm::ui::kRefusedEditsText, qm::ui::kRefusedEditsTitle, answer);
        if (answer == qm::ui::vbYes)
            boxes->expect(ask, "Bank Account", qm::ui::vbOK, kNotice);
        qm::test::clickCloseBoxOf(&w);
        stillShown(answer == qm::ui::vbCancel ? "close, Cancel" : "close, Yes");
    }

    // With an account chosen the same close stores it.
    chooseAccount(w, "101 Cash");
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    qm::test::clickCloseBoxOf(&w);
    flushDeletes();
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(paycheck("Notes"), "week 1");
    EXPECT_EQ(paycheck("BankAccount"), "101 Cash");
    EXPECT_EQ(bank("Payment", "0000000001"), paycheck("NetWages"));
}

// The bank account given by its number, its name or its whole text: shown
// as the chart writes it once the box is left, and stored so with the
// paycheck and its bank row.
namespace {
struct PaycheckBankAccount : PayrollWindow, ::testing::WithParamInterface<qm::test::AccountWay> {};
} // namespace

TEST_P(PaycheckBankAccount, IsTakenByItsNumberNameOrWholeText)
{
    frmPayroll& w = open();
    create(w);
    qm::test::giveAccount(GetParam(), w.ComboBankAccount, false, "102 Bank Account", "102", *boxes, "Bank Account");
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join('\n').toStdString();
    EXPECT_EQ(w.ComboBankAccount->text(), "102 Bank Account");
    typeInto(w.TextDateFrom, "1/1/26");
    typeInto(w.TextDateTo, "1/7/26");
    typeInto(w.TextHourlyHours, "40");
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandEnterSave);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join('\n').toStdString();
    EXPECT_EQ(paycheck("BankAccount"), "102 Bank Account");
    EXPECT_EQ(bank("BankAccount", "0000000001"), "102 Bank Account");
    EXPECT_EQ(bank("Payment", "0000000001"), paycheck("NetWages"));
}

INSTANTIATE_TEST_SUITE_P(Ways, PaycheckBankAccount, ::testing::ValuesIn(qm::test::kTypedAccountWays),
                         [](const auto& info) { return std::string(qm::test::accountWayName(info.param)); });

// A box typed into whose column another workstation changed too keeps the
// typing: the words name their value, not on show, and the next save
// stores what is shown. (Typing beside their change: FailedSaveReports...)
TEST_F(PayrollWindow, AChangeElsewhereUnderTheTypingIsNamedWithItsValue)
{
    const struct {
        const char* name;
        const char* column; // changed there
        const char* theirs;
        QString said;
        const char* notesStored; // after the save again
    } cases[] = {
        {"notes over their notes", "Notes", "their note",
         qm::test::changedElsewhereCauseText() + qm::ui::changedElsewhereAdvice({{"Notes", "their note"}}), "mine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmPayroll& w = open();
        create(w);
        enterWeek(w);
        ASSERT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        // The one paycheck there is (a number once used is not given again).
        const auto stored = [this](const char* column) {
            return cell(QStringLiteral("SELECT %1 FROM Paychecks").arg(QLatin1String(column)));
        };
        db().execute(QStringLiteral("UPDATE Paychecks SET %1 = ?")
                         .arg(QLatin1String(c.column)),
                     {QString::fromLatin1(c.theirs)});
        typeInto(w.TextNotes, "mine");
        boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
        boxes->expect(c.said, "Data Edit/Save", qm::ui::vbOK, kNotice);
        clickThroughWindow(w.CommandEnterSave);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(w.TextNotes->text(), "mine");
        EXPECT_EQ(stored(c.column), QString::fromLatin1(c.theirs));

        boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
        clickThroughWindow(w.CommandEnterSave);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(stored("Notes"), QString::fromLatin1(c.notesStored));
        if (QLatin1String(c.column) != QLatin1String("Notes")) {
            EXPECT_EQ(stored(c.column), QString::fromLatin1(c.theirs));
        }
        w.unload();
        flushDeletes();
        auto d = db();
        d.execute("DELETE FROM Paychecks");
        d.execute("DELETE FROM BankTrans");
    }
}
