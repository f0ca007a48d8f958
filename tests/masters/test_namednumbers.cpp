// A card's number that rows elsewhere still name is never given to a new
// card: a deleted employee's paychecks stay his, whoever is hired next.
#include "forms/cardrules.h"
#include "forms/documenttransaction.h"
#include "masters/frmemployees.h"
#include "masters_fixture.h"
#include "payroll/paycheckstore.h"
#include "payroll/paystub.h"
#include "platform/usformat.h"
#include "support/qstring_print.h"

using namespace qm::test;
using qm::masters::frmEmployees;

namespace {

const QString kNewText = "New Employee File will be Created.\r\nDo you want to Create Employee File?";
const QString kDeleteText = "WARNING: Employee File will be Deleted.\r\nDo you want to Delete Employee File?";

struct NamedNumbers : MastersWindowTest {
    // A paycheck of `employee` as the payroll window stores one: its bank
    // payment beside it, 20 hours and 150.00.
    void payEmployee(const QString& employee, const QString& name) const
    {
        auto c = db();
        qm::payroll::createPaycheck(c, "101 Cash", QString(), qm::us::today());
        qm::data::Recordset paychecks;
        paychecks.open(c, "SELECT * FROM Paychecks WHERE (EmployeeNumber = ?)", {QStringLiteral(" ")});
        ASSERT_EQ(paychecks.recordCount(), 1);
        const QList<QPair<QString, QString>> values = {
            {"EmployeeNumber", employee}, {"Employee", name},      {"HourlyHours", "20"},
            {"HourlyRate", "7.50"},       {"HourlyAmount", "150.00"}, {"GrossWages", "150.00"},
            {"NetWages", "150.00"},       {"Amount", "150.00"},
        };
        for (const auto& [column, value] : values)
            paychecks.setField(column, value);
        qm::forms::DocumentTransaction write(c);
        qm::payroll::addPaycheckWrite(write, paychecks);
        ASSERT_EQ(write.commit(), qm::forms::WriteOutcome::Stored);
    }
};

} // namespace

// The number drawn passes over every number the paychecks name, its card
// gone; cards no row names by number (customers, vendors, items, payees are
// named by their names) draw as before: 1 + the largest stored.
TEST_F(NamedNumbers, ANewCardPassesOverNumbersOtherRowsName)
{
    const struct {
        const char* name;
        const char* table;
        QStringList stored;
        QStringList paid; // employee numbers the paychecks name
        std::optional<QString> drawn;
    } cases[] = {
        {"a deleted employee's paychecks", "Employees", {"0000000001"}, {"0000000002"}, "0000000003"},
        {"two of them, in a row", "Employees", {"0000000001"}, {"0000000002", "0000000003"}, "0000000004"},
        {"only the deleted one was left", "Employees", {}, {"0000000001"}, "0000000002"},
        {"a stored employee's own paychecks", "Employees", {"0000000001", "0000000002"}, {"0000000002"},
         "0000000003"},
        {"paychecks below the largest", "Employees", {"0000000005"}, {"0000000002"}, "0000000006"},
        {"nothing paid", "Employees", {"0000000001"}, {}, "0000000002"},
        {"no number left", "Employees", {"9999999998"}, {"9999999999"}, std::nullopt},
        {"paychecks name employees, not customers", "Customers", {"0000000001"}, {"0000000002"}, "0000000002"},
        {"vendors", "Vendors", {"0000000004"}, {"0000000005"}, "0000000005"},
        {"items", "Items", {}, {"0000000001"}, "0000000001"},
        {"vendor items", "VendorItems", {"0000000001"}, {"0000000002"}, "0000000002"},
        {"payees", "Payee", {"0000000002"}, {"0000000003"}, "0000000003"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = db();
        c.execute(QStringLiteral("DELETE FROM %1").arg(k.table));
        c.execute("DELETE FROM Paychecks");
        for (const QString& n : k.stored)
            insert(k.table, {{"strNumber", n}});
        for (const QString& n : k.paid)
            insert("Paychecks", {{"strNumber", n}, {"EmployeeNumber", n}});
        EXPECT_EQ(qm::forms::drawCardNumber(c, k.table), k.drawn);
    }
    db().execute("DELETE FROM Paychecks");
}

// Lee is paid, then deleted; the next hire shows and stores a number of his
// own, and his paystub's year to date holds nothing of Lee's. Lee's
// paycheck stays in the books under Lee's number.
TEST_F(NamedNumbers, ANewHireNeverTakesOverADeletedEmployeesPaychecks)
{
    insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Young"}, {"Active", "Yes"}});
    insert("Employees", {{"strNumber", "0000000002"}, {"LastName", "Lee"}, {"Active", "Yes"}});
    payEmployee("0000000002", "Lee");
    frmEmployees& w = open<frmEmployees>();
    ASSERT_EQ(w.LabelstrNumber->caption(), "0000000002"); // Lee comes first

    boxes->expect(kDeleteText, "Delete Employee File", qm::ui::vbOK, kConfirm);
    clickThroughWindow(w.CommandDelete);
    EXPECT_EQ(count("SELECT count(*) FROM Employees WHERE strNumber = '0000000002'"), 0);

    boxes->expect(kNewText, "New Employee File", qm::ui::vbOK, kConfirm);
    clickThroughWindow(w.CommandNew);
    EXPECT_EQ(w.LabelstrNumber->caption(), "0000000003");
    typeInto(w.editField("LastName"), "Newhire");
    // Saved as the window saves on leaving its page; no "Number Changed":
    // the number shown is the one stored.
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(cell("SELECT LastName FROM Employees WHERE strNumber = '0000000003'"), "Newhire");
    EXPECT_EQ(count("SELECT count(*) FROM Employees WHERE strNumber = '0000000002'"), 0);

    auto c = db();
    EXPECT_TRUE(qm::payroll::employeePaychecks(c, "0000000003").isEmpty());
    const qm::payroll::ToDateSums sums = qm::payroll::toDateSums(qm::payroll::employeePaychecks(c, "0000000003"));
    for (const QString& column : qm::payroll::toDateColumns())
        EXPECT_TRUE(sums.value(column).isZero()) << column.toStdString();
    EXPECT_EQ(cell("SELECT GrossWages FROM Paychecks WHERE EmployeeNumber = '0000000002'"), "150.00");
}

// Lee (0000000002) is paid 150.00; her card is open with City typed when
// another workstation deletes her. The list tab asks once; Yes stores her
// again under her own number, free still, so her paycheck and its year to
// date stay hers. Where another card holds the number by now, she takes
// the next, is told so, and no paycheck is counted to someone else.
TEST_F(NamedNumbers, APaidEmployeeStoredAgainKeepsHerNumberAndHerPaychecks)
{
    const struct {
        const char* name;
        bool numberTaken; // another card holds 0000000002 by now
        const char* stored;
    } cases[] = {
        {"her number free", false, "0000000002"},
        {"her number another's", true, "0000000003"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = db();
        c.execute("DELETE FROM Employees");
        c.execute("DELETE FROM Paychecks");
        c.execute("DELETE FROM BankTrans");
        insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Young"}, {"Active", "Yes"}});
        insert("Employees", {{"strNumber", "0000000002"}, {"LastName", "Lee"}, {"Active", "Yes"}});
        payEmployee("0000000002", "Lee");
        frmEmployees& w = open<frmEmployees>();
        ASSERT_EQ(w.LabelstrNumber->caption(), "0000000002"); // Lee comes first
        clickTab(w.TabStrip1, 1);
        typeOver(w.editField("City"), "Helena");

        // The other workstation.
        c.execute("DELETE FROM Employees WHERE strNumber = '0000000002'");
        if (k.numberTaken)
            c.execute("UPDATE Employees SET strNumber = '0000000002' WHERE strNumber = '0000000001'");

        boxes->expect(qm::ui::deletedElsewhereQuestion("This Employee File"), "Data Edit/Save", qm::ui::vbYes,
                      qm::ui::vbYesNoCancel | qm::ui::vbExclamation);
        if (k.numberTaken) {
            const qm::forms::RenumberedCard told =
                qm::forms::renumberedCardMessage("Employee File", "0000000002", "0000000003");
            boxes->expect(told.text, told.title, qm::ui::vbOK, qm::ui::vbOKOnly | qm::ui::vbInformation);
        }
        clickTab(w.TabStrip1, 0);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_FALSE(w.hasRefusedEdits());
        EXPECT_EQ(cell("SELECT strNumber FROM Employees WHERE LastName = 'Lee'"), k.stored);
        EXPECT_EQ(cell("SELECT City FROM Employees WHERE LastName = 'Lee'"), "Helena");
        EXPECT_EQ(count("SELECT count(*) FROM Employees"), 2);

        // Her next paystub's year to date: her 150.00, or, under a number
        // of her own, nothing of anyone else's.
        const qm::payroll::ToDateSums sums =
            qm::payroll::toDateSums(qm::payroll::employeePaychecks(c, QString::fromLatin1(k.stored)));
        EXPECT_EQ(sums.value("GrossWages").toMoneyText(), k.numberTaken ? "0.00" : "150.00");
        EXPECT_EQ(cell("SELECT EmployeeNumber FROM Paychecks"), "0000000002");
        EXPECT_TRUE(w.unload());
        flushDeletes();
    }
}
