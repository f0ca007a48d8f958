#include "banking/bankrules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/usformat.h"

namespace qm::banking {

namespace {

Money amountOf(const QString& text)
{
    return us::ccur(text).value_or(Money{});
}

} // namespace

BalanceResult runningBalance(QVector<BalanceRow> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const BalanceRow& a, const BalanceRow& b) {
        const int c = a.dateSort.compare(b.dateSort, Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        return a.strNumber.compare(b.strNumber, Qt::CaseInsensitive) < 0;
    });

    BalanceResult result;
    Money total;
    for (const BalanceRow& row : rows) {
        if (row.type.trimmed() == QLatin1String("D")) {
            total += amountOf(row.deposit);
        } else {
            if (!row.payment.has_value() || row.payment->isEmpty())
                continue;
            total -= amountOf(*row.payment);
        }
        if (amountOf(row.balance) != total)
            result.changes.push_back({row.strNumber, total.toMoneyText()});
    }
    result.ending = total;
    return result;
}

QVector<BalanceRow> readBalanceRows(data::Connection& connection, const QString& bankAccount)
{
    QVector<BalanceRow> rows;
    const QString account = bankAccount.trimmed();
    if (account.isEmpty())
        return rows;
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT strNumber, Type, DateSort, Payment, Deposit, Balance FROM BankTrans "
                       "WHERE trim(BankAccount) = ? COLLATE NOCASE"),
        {account});
    rows.reserve(r.rows.size());
    for (const auto& cells : r.rows) {
        BalanceRow row;
        row.strNumber = cells.value(0).toString();
        row.type = cells.value(1).toString();
        row.dateSort = cells.value(2).toString();
        if (!cells.value(3).isNull())
            row.payment = cells.value(3).toString();
        row.deposit = cells.value(4).toString();
        row.balance = cells.value(5).toString();
        rows.push_back(row);
    }
    return rows;
}

Money recalculateBalances(data::Connection& connection, const QString& bankAccount)
{
    return storeBalances(connection, bankAccount).ending;
}

BalanceResult storeBalances(data::Connection& connection, const QString& bankAccount)
{
    const QString account = bankAccount.trimmed();
    if (account.isEmpty())
        return {};
    data::Transaction tx(connection);
    const BalanceResult result = runningBalance(readBalanceRows(connection, account));
    for (const BalanceChange& change : result.changes) {
        connection.execute(
            QStringLiteral("UPDATE BankTrans SET Balance = ? WHERE strNumber = ? "
                           "AND trim(BankAccount) = ? COLLATE NOCASE"),
            {change.balance, change.strNumber, account});
    }
    tx.commit();
    return result;
}

qint64 nextCheckNumber(const QStringList& numberTrans)
{
    qint64 maximum = 0;
    for (const QString& text : numberTrans) {
        const std::optional<double> v = us::toDouble(text);
        if (!v || !std::isfinite(*v))
            continue;
        if (*v > double(std::numeric_limits<qint32>::max()) + 0.5
            || *v < double(std::numeric_limits<qint32>::min()) - 0.5)
            continue;
        const qint64 n = us::roundHalfEven(*v);
        if (n > std::numeric_limits<qint32>::max() || n < std::numeric_limits<qint32>::min())
            continue;
        maximum = std::max(maximum, n);
    }
    return maximum + 1;
}

qint64 nextCheckNumber(data::Connection& connection, const QString& bankAccount)
{
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT NumberTrans FROM BankTrans WHERE BankAccount = ? COLLATE NOCASE"),
        {bankAccount});
    QStringList numbers;
    numbers.reserve(r.rows.size());
    for (const auto& cells : r.rows)
        numbers << cells.value(0).toString();
    return nextCheckNumber(numbers);
}

QString amountSortText(Money amount)
{
    return (Money::fromUnits(2000000000) + amount).toPlainText();
}

bool isBankAccountText(const QString& accountText)
{
    const QString number = accountText.section(QLatin1Char(' '), 0, 0);
    const std::optional<double> v = us::toDouble(number);
    return v && *v >= 100.0 && *v < 110.0;
}

} // namespace qm::banking
