#include "payroll/paycheckstore.h"

#include "banking/bankrules.h"
#include "forms/numbering.h"

namespace qm::payroll {

namespace {

QString quoted(const QString& identifier)
{
    return data::quoteIdentifier(identifier);
}

} // namespace

QString nextRecordNumber(data::Connection& connection, const QString& table)
{
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT strNumber FROM %1 WHERE NOT (strNumber = '')").arg(quoted(table)));
    QStringList numbers;
    numbers.reserve(r.rows.size());
    for (const auto& cells : r.rows)
        numbers << cells.value(0).toString();
    return forms::paddedNumber(forms::nextNumber(numbers), 10);
}

CreatedPaycheck createPaycheck(data::Connection& connection, const QString& bankAccount,
                               const QString& employeeRow, const QDate& today)
{
    // The numbers are drawn under the write lock the transaction takes.
    data::Transaction tx(connection);
    CreatedPaycheck created;
    created.strNumber = nextRecordNumber(connection, QStringLiteral("Paychecks"));
    created.bankNumber = nextRecordNumber(connection, QStringLiteral("BankTrans"));
    created.bankDisplay = forms::displayNumber(QStringLiteral("Bt-"), created.bankNumber.toLongLong());

    const ColumnValues values =
        newPaycheckValues(created.strNumber, created.bankNumber, bankAccount, employeeRow, today);
    QStringList columns, marks;
    data::Params params;
    for (const auto& [column, value] : values) {
        columns << quoted(column);
        marks << QStringLiteral("?");
        params << value;
    }
    connection.execute(QStringLiteral("INSERT INTO Paychecks (%1) VALUES (%2)")
                           .arg(columns.join(u','), marks.join(u',')),
                       params);
    connection.execute(QStringLiteral("INSERT INTO BankTrans (strNumber,BankTrans,BankAccount,Type) "
                                      "VALUES (?,?,?,'E')"),
                       {created.bankNumber, created.bankDisplay, bankAccount});
    tx.commit();
    return created;
}

QString bankTransAccount(data::Connection& connection, const QString& bankNumber)
{
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT BankAccount FROM BankTrans WHERE strNumber = ?"), {bankNumber});
    return r.rows.isEmpty() ? QString() : r.rows.first().value(0).toString();
}

QStringList updatePaycheckBankTrans(data::Connection& connection, const QString& bankNumber,
                                    const ColumnValues& values)
{
    QStringList accounts;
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
    params << bankNumber;
    connection.execute(
        QStringLiteral("UPDATE BankTrans SET %1 WHERE strNumber = ?").arg(sets.join(u',')), params);
    return accounts;
}

void recalculateAccounts(data::Connection& connection, const QStringList& accounts)
{
    QStringList done;
    for (const QString& account : accounts) {
        const QString key = account.trimmed().toLower();
        if (key.isEmpty() || done.contains(key))
            continue;
        done << key;
        banking::storeBalances(connection, account);
    }
}

void deletePaycheck(data::Connection& connection, const QString& strNumber, const QString& bankNumber)
{
    data::Transaction tx(connection);
    const QString account = bankTransAccount(connection, bankNumber);
    connection.execute(QStringLiteral("DELETE FROM BankTrans WHERE strNumber = ?"), {bankNumber});
    connection.execute(QStringLiteral("DELETE FROM Paychecks WHERE strNumber = ?"), {strNumber});
    recalculateAccounts(connection, {account});
    tx.commit();
}

QList<PaycheckValues> employeePaychecks(data::Connection& connection, const QString& employeeNumber)
{
    QStringList columns = {QStringLiteral("strNumber"), QStringLiteral("EmployeeNumber")};
    columns << toDateColumns();
    QStringList selected;
    for (const QString& c : columns)
        selected << quoted(c);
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
