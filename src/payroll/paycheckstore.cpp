/*
 * Keeps a paycheck, the bank transaction that pays it and the running balances of the accounts
 * involved in step. The two rows are linked by BankNumber in Paychecks, which holds the strNumber
 * of the BankTrans row; that row is updated and deleted only where its Type is 'E'. Order matters
 * throughout: the number is drawn and the bank row inserted, the paycheck is stored, the bank row
 * is filled from it, and balances are recomputed last. createPaycheck opens its own transaction,
 * the two add functions queue steps on the caller's write, and storePaycheckAgain works inside a
 * write already running.
 */
#include "payroll/paycheckstore.h"

#include "banking/bankrules.h"
#include "banking/bankwrite.h"
#include "database/schema.h"
#include "forms/numbering.h"
#include "forms/transactionformrules.h"
#include "platform/storedagain.h"

#include <memory>

namespace qm::payroll {

namespace {

// Table and column names cannot be bound as parameters, so they go into the SQL text and have to
// be quoted there.
QString quoted(const QString& identifier)
{
    return data::quoteIdentifier(identifier);
}

} // namespace

void insertBankPaymentRow(data::Connection& connection, const QString& bankNumber, const QString& bankAccount)
{
    ColumnValues values;
    const data::TableDef* table = database::findTable(u"BankTrans");
    // Walking the schema's columns gives each one a value, so none is left null. The display
    // number is made from the number without its padding: 0000000012 is passed on as 12.
    for (const QString& column : table ? database::columnNames(*table) : QStringList()) {
        QString value = QStringLiteral(" ");
        if (column == QLatin1String("strNumber"))
            value = bankNumber;
        else if (column == QLatin1String("BankTrans"))
            value = forms::displayNumber(QStringLiteral("Bt-"), bankNumber.toLongLong());
        else if (column == QLatin1String("BankAccount"))
            value = bankAccount;
        else if (column == QLatin1String("Type"))
            value = QStringLiteral("E");
        values.append({column, value});
    }
    forms::insertRow(connection, QStringLiteral("BankTrans"), values);
}

QString nextRecordNumber(data::Connection& connection, const QString& table)
{
    // The numbers are stored as text, so they are all fetched and the largest is found in code.
    // The condition drops empty numbers and, by the rules of SQL, null ones as well.
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT strNumber FROM %1 WHERE NOT (strNumber = '')").arg(quoted(table)));
    QStringList numbers;
    numbers.reserve(r.rows.size());
    for (const auto& cells : r.rows)
        numbers << cells.value(0).toString();
    // With 41 as the largest number this gives 42, padded to 0000000042. The number is not
    // reserved: the caller must insert its row under the same write lock, or another workstation
    // could draw the same one.
    return forms::paddedNumber(forms::nextNumber(numbers), 10);
}

CreatedPaycheck createPaycheck(data::Connection& connection, const QString& bankAccount,
                               const QString& employeeRow, const QDate& today)
{
    // The numbers are drawn under the write lock the transaction takes.
    data::Transaction tx(connection);
    CreatedPaycheck created;
    created.strNumber = nextRecordNumber(connection, QStringLiteral("Paychecks"));
    // Each table counts for itself, so the two numbers need not be equal; only BankNumber ties the
    // rows together.
    created.bankNumber = nextRecordNumber(connection, QStringLiteral("BankTrans"));
    created.bankDisplay = forms::displayNumber(QStringLiteral("Bt-"), created.bankNumber.toLongLong());

    const ColumnValues values =
        newPaycheckValues(created.strNumber, created.bankNumber, bankAccount, employeeRow, today);
    // Both rows go in before the recalculation, which has to find the new payment among the
    // account's rows.
    forms::insertRow(connection, QStringLiteral("Paychecks"), values);
    insertBankPaymentRow(connection, created.bankNumber, bankAccount);
    // Its blank payment takes the running balance where it stands.
    recalculateAccounts(connection, {bankAccount});
    // Reached only after both inserts and the balances have succeeded, since an exception on the
    // way leaves the function before it.
    tx.commit();
    return created;
}

QString bankTransAccount(data::Connection& connection, const QString& bankNumber)
{
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT BankAccount FROM BankTrans WHERE strNumber = ? AND Type = 'E'"), {bankNumber});
    // No row gives an empty text, which recalculateAccounts passes over, so callers need no test
    // of their own.
    return r.rows.isEmpty() ? QString() : r.rows.first().value(0).toString();
}

QStringList updatePaycheckBankTrans(data::Connection& connection, const QString& bankNumber,
                                    const ColumnValues& values)
{
    QStringList accounts;
    // Read before the UPDATE, which overwrites it. When a payment moves from one account to
    // another, the balances of the old one would otherwise keep counting it.
    const QString before = bankTransAccount(connection, bankNumber);
    if (!before.trimmed().isEmpty())
        accounts << before;
    QStringList sets;
    data::Params params;
    for (const auto& [column, value] : values) {
        sets << quoted(column) + QStringLiteral(" = ?");
        params << value;
        if (column == QLatin1String("BankAccount"))
            accounts << value;
    }
    // The number is bound last because its placeholder stands after those of the SET list.
    params << bankNumber;
    connection.execute(
        QStringLiteral("UPDATE BankTrans SET %1 WHERE strNumber = ? AND Type = 'E'").arg(sets.join(u',')), params);
    // An unchanged account is in the list twice; recalculateAccounts works it out once.
    return accounts;
}

void recalculateAccounts(data::Connection& connection, const QStringList& accounts)
{
    QStringList done;
    for (const QString& account : accounts) {
        // The key serves only for comparing. For "101 Checking" followed by "101 checking " the
        // balances are stored once, under the first spelling.
        const QString key = account.trimmed().toLower();
        if (key.isEmpty() || done.contains(key))
            continue;
        done << key;
        banking::storeBalances(connection, account);
    }
}

namespace {

// The bank payment of a new paycheck: its number drawn now, its display
// number, its account and Type "E"; the rest is set from the paycheck.
QString insertBankPayment(data::Connection& connection, const QString& bankAccount)
{
    // Drawn only when the write runs, so the number is taken under its lock and not when the step
    // was queued.
    const QString number = nextRecordNumber(connection, QStringLiteral("BankTrans"));
    insertBankPaymentRow(connection, number, bankAccount);
    return number;
}

// A row of another Type under the same number does not count as this paycheck's payment, so
// addPaycheckWrite then draws a new one.
bool bankPaymentStored(data::Connection& connection, const QString& bankNumber)
{
    return !connection
                .query(QStringLiteral("SELECT 1 FROM BankTrans WHERE strNumber = ? AND Type = 'E'"), {bankNumber})
                .rows.isEmpty();
}

QString textAt(const data::Recordset& set, int row, const QString& column)
{
    return set.valueAt(row, set.fieldIndex(column)).toString();
}

} // namespace

void addPaycheckWrite(forms::DocumentTransaction& write, data::Recordset& paychecks)
{
    // The rows to store, by their place in the set; read again inside the
    // write, after a bank payment drawn anew has been named.
    auto pending = std::make_shared<QList<int>>();
    // The places are collected when the write is put together but used when it runs, so rows must
    // not be added to or removed from the set in between. Values are read only in the step, so
    // later edits to these rows still count.
    for (int row = 0; row < paychecks.recordCount(); ++row) {
        const data::RowStatus status = paychecks.statusAt(row);
        if (status == data::RowStatus::Modified || status == data::RowStatus::New)
            *pending << row;
    }
    // Filled by the first step and read by the last. Both lists are shared pointers because the
    // steps run after this function has returned; the recordset is held by reference and must
    // outlive the write.
    auto payments = std::make_shared<QList<QPair<QString, ColumnValues>>>();
    write.step([&paychecks, pending, payments](data::Connection& c) {
        const int bankNumber = paychecks.fieldIndex(QStringLiteral("BankNumber"));
        for (int row : *pending) {
            // Paid by a bank payment of its own, never by another's row.
            if (!bankPaymentStored(c, textAt(paychecks, row, QStringLiteral("BankNumber"))))
                paychecks.setValueAt(row, bankNumber,
                                     insertBankPayment(c, textAt(paychecks, row, QStringLiteral("BankAccount"))));
            // Taken after a missing payment has been replaced, so the values are filed under the
            // number the paycheck now carries.
            payments->append({textAt(paychecks, row, QStringLiteral("BankNumber")),
                              bankTransValues([&](const QString& column) { return textAt(paychecks, row, column); })});
        }
    });
    // Comes after the step above, so that a newly drawn BankNumber is stored with the paycheck row
    // itself.
    write.document(paychecks);
    // All bank rows are updated before any balance is worked out. Three paychecks paid from one
    // account thus cost one recalculation, which sees all three payments.
    write.step([payments](data::Connection& c) {
        QStringList accounts;
        for (const auto& [bankNumber, values] : *payments)
            accounts << updatePaycheckBankTrans(c, bankNumber, values);
        recalculateAccounts(c, accounts);
    });
}

void addPaycheckDelete(forms::DocumentTransaction& write, data::Recordset& paychecks)
{
    // Copied now, because the row is already marked deleted when the last step needs the number.
    const QString bankNumber = paychecks.field(QStringLiteral("BankNumber"));
    // Marked deleted inside the write, once the row is known to be stored
    // still: the write checks the current row's identity first.
    write.step([&paychecks](data::Connection&) { paychecks.deleteCurrent(); });
    write.document(paychecks);
    write.step([bankNumber](data::Connection& c) {
        // The account has to be read before the DELETE removes the only row that names it; the
        // balances follow the DELETE so that they no longer include the payment.
        const QString account = bankTransAccount(c, bankNumber);
        c.execute(QStringLiteral("DELETE FROM BankTrans WHERE strNumber = ? AND Type = 'E'"), {bankNumber});
        recalculateAccounts(c, {account});
    });
}

// The values are taken by copy because both numbers in them may be replaced before they are
// stored.
CreatedPaycheck storePaycheckAgain(data::Connection& connection, ColumnValues paycheck)
{
    CreatedPaycheck created;
    QString account, own, ownBank;
    for (const auto& [column, value] : paycheck) {
        if (column == QLatin1String("BankAccount"))
            account = value;
        else if (column == QLatin1String("strNumber"))
            own = value;
        else if (column == QLatin1String("BankNumber"))
            ownBank = value;
    }
    // Its own numbers where they are still free, else the next.
    created.strNumber = data::numberStoredAgain(
        own,
        [&](const QString& n) { return data::numberFree(connection, QStringLiteral("Paychecks"), QStringLiteral("strNumber"), n); },
        [&] { return nextRecordNumber(connection, QStringLiteral("Paychecks")); });
    // The bank number is settled apart from the paycheck's: one may be kept while the other is
    // newly drawn.
    const banking::BankNumber bank = banking::bankNumberStoredAgain(connection, ownBank);
    insertBankPaymentRow(connection, bank.strNumber, account);
    created.bankNumber = bank.strNumber;
    created.bankDisplay = forms::displayNumber(QStringLiteral("Bt-"), created.bankNumber.toLongLong());
    // Both numbers are put in before the insert, so the stored paycheck points to the bank row
    // just added and not to a number that may now belong to another payment.
    for (auto& [column, value] : paycheck) {
        if (column == QLatin1String("strNumber"))
            value = created.strNumber;
        else if (column == QLatin1String("BankNumber"))
            value = created.bankNumber;
    }
    forms::insertRow(connection, QStringLiteral("Paychecks"), paycheck);
    // A column missing from the list yields an empty text, which bankTransValues turns into a
    // blank.
    const ColumnValues values = bankTransValues([&paycheck](const QString& name) {
        for (const auto& [column, value] : paycheck)
            if (column == name)
                return value;
        return QString();
    });
    // The bank row was inserted with little more than its account; this update fills in the date,
    // payee, address and payment before the balances are taken.
    recalculateAccounts(connection, updatePaycheckBankTrans(connection, created.bankNumber, values));
    return created;
}

QList<PaycheckValues> employeePaychecks(data::Connection& connection, const QString& employeeNumber)
{
    // This one list sets the order of the SELECT and names the cells when they are read back by
    // position, so both always have to use it.
    QStringList columns = {QStringLiteral("strNumber"), QStringLiteral("EmployeeNumber")};
    columns << toDateColumns();
    QStringList selected;
    for (const QString& c : columns)
        selected << quoted(c);
    // strNumber is sorted as text, which matches the numeric order because the numbers are padded
    // to one length: 0000000009 comes before 0000000010.
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT %1 FROM Paychecks WHERE EmployeeNumber = ? ORDER BY strNumber")
            .arg(selected.join(u',')),
        {employeeNumber});
    QList<PaycheckValues> rows;
    for (const auto& cells : r.rows) {
        PaycheckValues row;
        for (int c = 0; c < columns.size(); ++c)
            row.insert(columns.at(c), cells.value(c).toString());
        rows << row;
    }
    return rows;
}

} // namespace qm::payroll
