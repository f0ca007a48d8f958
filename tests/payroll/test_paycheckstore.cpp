// The write of a paycheck with its bank payment, without the window.
#include "forms/documenttransaction.h"
#include "payroll/paycheckstore.h"
#include "payroll_fixture.h"
#include "support/write_lock.h"


using namespace qm::test;
using qm::forms::DocumentTransaction;
using qm::forms::WriteOutcome;

namespace {

struct PaycheckStore : PayrollTest {
    qm::data::Connection conn;
    qm::data::Recordset paychecks;

    // A paycheck of 101 Cash made as the window makes one, and the list read.
    qm::payroll::CreatedPaycheck made;
    void SetUp() override
    {
        PayrollTest::SetUp();
        conn = db();
        ASSERT_FALSE(employeeRow().isEmpty());
        made = qm::payroll::createPaycheck(conn, "101 Cash", employeeRow(), qm::us::today());
        paychecks.open(conn, "SELECT * FROM Paychecks WHERE NOT (strNumber = '')");
        ASSERT_EQ(paychecks.recordCount(), 1);
    }
    void TearDown() override
    {
        paychecks.close();
        conn.close();
        PayrollTest::TearDown();
    }

    void pay(const QString& net)
    {
        paychecks.setField("NetWages", net);
        paychecks.setField("Amount", net);
        paychecks.setField("GrossWages", net);
    }

    WriteOutcome write(const std::function<void(DocumentTransaction&)>& more = {})
    {
        DocumentTransaction w(conn);
        qm::payroll::addPaycheckWrite(w, paychecks);
        if (more)
            more(w);
        return w.commit();
    }

    QString bank(const QString& column, const QString& number) const
    {
        return cell(QStringLiteral("SELECT %1 FROM BankTrans WHERE strNumber = ?").arg(column), {number});
    }

    // The columns of the bank row `number` that hold no value at all.
    QStringList nullColumns(const QString& number) const
    {
        QStringList nulls;
        for (const QString& column : qm::database::columnNames(*qm::database::findTable(u"BankTrans")))
            if (bank(column, number) == "<null>")
                nulls << column;
        return nulls;
    }
};

} // namespace

TEST_F(PaycheckStore, TheRowItsBankPaymentAndTheBalancesAreStoredTogether)
{
    pay("100.00");
    paychecks.setField("Notes", "week 1");
    ASSERT_EQ(write(), WriteOutcome::Stored);
    EXPECT_EQ(bank("Payment", made.bankNumber), "100.00");
    EXPECT_EQ(bank("Notes", made.bankNumber), "week 1");
    EXPECT_EQ(bank("Balance", made.bankNumber), "(100.00)");

    // A later step that fails takes the row and its payment back with it.
    pay("80.00");
    EXPECT_EQ(write([](DocumentTransaction& w) {
                  w.step([](qm::data::Connection&) {
                      throw qm::data::DataError(qm::data::ErrorKind::Constraint, "too long");
                  });
              }),
              WriteOutcome::Failed);
    EXPECT_EQ(cell("SELECT NetWages FROM Paychecks"), "100.00");
    EXPECT_EQ(bank("Payment", made.bankNumber), "100.00");
    EXPECT_EQ(bank("Balance", made.bankNumber), "(100.00)");
    {
        // So does a lock held elsewhere.
        WriteLock lock(dbPath);
        EXPECT_EQ(write(), WriteOutcome::Failed);
    }
    EXPECT_EQ(bank("Payment", made.bankNumber), "100.00");
    // The edits wait, pending, for the next write.
    ASSERT_EQ(write(), WriteOutcome::Stored);
    EXPECT_EQ(bank("Payment", made.bankNumber), "80.00");
    EXPECT_EQ(bank("Balance", made.bankNumber), "(80.00)");
}

// A paycheck whose bank payment is stored no more (an older program deleted
// it, and a payment of the register took its number) is paid by a new one
// of its own; the register's row keeps what it holds.
TEST_F(PaycheckStore, APaycheckWithoutItsBankPaymentGetsANewOneAndTouchesNoOtherRow)
{
    {
        auto other = db();
        other.execute("DELETE FROM BankTrans WHERE strNumber = ?", {made.bankNumber});
        other.execute("INSERT INTO BankTrans (strNumber, BankTrans, BankAccount, Type, Payee, Account, Payment, "
                      "Balance) VALUES (?, 'Bt-1', '101 Cash', 'P', 'Rent', '521 Rent Expense', '7.00', '(7.00)')",
                      {made.bankNumber});
    }
    pay("100.00");
    ASSERT_EQ(write(), WriteOutcome::Stored);
    const QString paidBy = cell("SELECT BankNumber FROM Paychecks");
    EXPECT_NE(paidBy, made.bankNumber);
    EXPECT_EQ(bank("Type", paidBy), "E");
    EXPECT_EQ(bank("Payment", paidBy), "100.00");
    EXPECT_EQ(bank("Payee", made.bankNumber), "Rent");
    EXPECT_EQ(bank("Payment", made.bankNumber), "7.00");
    EXPECT_EQ(count("SELECT count(*) FROM BankTrans"), 2);
}

// Stored again after another workstation deleted it: under numbers drawn
// now, with a bank payment of its own, whatever took the old numbers.
TEST_F(PaycheckStore, StoredAgainUnderNumbersOfItsOwn)
{
    pay("100.00");
    ASSERT_EQ(write(), WriteOutcome::Stored);
    qm::payroll::ColumnValues row;
    for (int c = 0; c < paychecks.fieldCount(); ++c)
        row.append({paychecks.fieldName(c), paychecks.field(paychecks.fieldName(c))});
    {
        auto other = db();
        other.execute("DELETE FROM Paychecks");
        other.execute("DELETE FROM BankTrans");
        qm::payroll::createPaycheck(other, "102 Bank Account", employeeRow(), qm::us::today());
    }
    DocumentTransaction w(conn);
    qm::payroll::CreatedPaycheck again;
    w.step([&](qm::data::Connection& c) { again = qm::payroll::storePaycheckAgain(c, row); });
    ASSERT_EQ(w.commit(), WriteOutcome::Stored);
    EXPECT_EQ(again.strNumber, "0000000002");
    EXPECT_EQ(again.bankNumber, "0000000002");
    EXPECT_EQ(cell("SELECT NetWages FROM Paychecks WHERE strNumber = ?", {again.strNumber}), "100.00");
    EXPECT_EQ(cell("SELECT BankNumber FROM Paychecks WHERE strNumber = ?", {again.strNumber}), again.bankNumber);
    EXPECT_EQ(bank("Payment", again.bankNumber), "100.00");
    EXPECT_EQ(bank("BankAccount", again.bankNumber), "101 Cash");
    EXPECT_EQ(bank("Balance", again.bankNumber), "(100.00)");
    // The other's paycheck and payment stay as they were.
    EXPECT_EQ(cell("SELECT BankAccount FROM Paychecks WHERE strNumber = '0000000001'"), "102 Bank Account");
    EXPECT_EQ(bank("Payment", "0000000001"), " ");
}

// However a paycheck's bank payment comes to be stored (made with the
// paycheck, drawn anew for a paycheck that lost its own, stored again after
// a delete elsewhere) and whatever its first write meets, it holds a blank,
// never no value, where it holds nothing yet, as every other new row does.
TEST_F(PaycheckStore, ABankPaymentHoldsBlanksWhereItHoldsNothing)
{
    EXPECT_EQ(nullColumns(made.bankNumber), QStringList()) << "made with the paycheck";
    EXPECT_EQ(bank("Payment", made.bankNumber), " ");
    pay("100.00");
    {
        WriteLock lock(dbPath);
        ASSERT_EQ(write(), WriteOutcome::Failed);
    }
    EXPECT_EQ(nullColumns(made.bankNumber), QStringList()) << "its first write refused under a lock";
    EXPECT_EQ(bank("Payment", made.bankNumber), " ");
    ASSERT_EQ(write(), WriteOutcome::Stored);
    EXPECT_EQ(nullColumns(made.bankNumber), QStringList()) << "stored";

    {
        auto other = db();
        other.execute("DELETE FROM BankTrans WHERE strNumber = ?", {made.bankNumber});
    }
    pay("90.00");
    ASSERT_EQ(write(), WriteOutcome::Stored);
    const QString drawn = cell("SELECT BankNumber FROM Paychecks");
    ASSERT_EQ(bank("Type", drawn), "E");
    EXPECT_EQ(nullColumns(drawn), QStringList()) << "drawn anew";

    qm::payroll::ColumnValues row;
    for (int c = 0; c < paychecks.fieldCount(); ++c)
        row.append({paychecks.fieldName(c), paychecks.field(paychecks.fieldName(c))});
    DocumentTransaction w(conn);
    qm::payroll::CreatedPaycheck again;
    w.step([&](qm::data::Connection& c) { again = qm::payroll::storePaycheckAgain(c, row); });
    ASSERT_EQ(w.commit(), WriteOutcome::Stored);
    EXPECT_EQ(nullColumns(again.bankNumber), QStringList()) << "stored again";
}
