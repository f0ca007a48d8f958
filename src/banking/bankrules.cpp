#include "banking/bankrules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/sqlitestatement.h"
#include "platform/storedtext.h"
#include "platform/usformat.h"

namespace qm::banking {

namespace {

Money amountOf(const QString& text)
{
    return us::ccur(text).value_or(Money{});
}

// What a row moves the running balance by: a deposit adds, every other row
// pays out; none for a payment whose amount is unset or empty, which is
// skipped and keeps its balance.
std::optional<Money> balanceStep(const BalanceRow& row)
{
    if (row.type.trimmed() == QLatin1String("D"))
        return amountOf(row.deposit);
    if (!row.payment.has_value() || row.payment->isEmpty())
        return std::nullopt;
    return -amountOf(*row.payment);
}


// A text folded to lower case as bytes, when it is ASCII: such keys compare
// as the texts do ignoring case, at a fraction of the cost.
bool asciiKey(const QString& text, std::string& key)
{
    key.resize(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x80)
            return false;
        key[size_t(i)] = char(c >= u'A' && c <= u'Z' ? c + 32 : c);
    }
    return true;
}

// The rows' indexes in DateSort order, ties by strNumber (ignoring case),
// equal ones in the order read. The rows stay where they are: moving
// thousands of them costs more than the sort.
std::vector<qsizetype> balanceOrder(const QVector<BalanceRow>& rows)
{
    std::vector<qsizetype> order(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        order[size_t(i)] = i;
    const auto byText = [&rows](qsizetype x, qsizetype y) {
        const BalanceRow& a = rows.at(x);
        const BalanceRow& b = rows.at(y);
        const int c = a.dateSort.compare(b.dateSort, Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        return a.strNumber.compare(b.strNumber, Qt::CaseInsensitive) < 0;
    };
    struct Keys {
        std::string date, number;
    };
    std::vector<Keys> keys(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Keys& k = keys[size_t(i)];
        if (!asciiKey(rows.at(i).dateSort, k.date) || !asciiKey(rows.at(i).strNumber, k.number)) {
            std::stable_sort(order.begin(), order.end(), byText);
            return order;
        }
    }
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        const Keys& x = keys[size_t(a)];
        const Keys& y = keys[size_t(b)];
        if (const int c = x.date.compare(y.date); c != 0)
            return c < 0;
        return x.number < y.number;
    });
    return order;
}

} // namespace

BalanceResult runningBalance(QVector<BalanceRow> rows)
{
    BalanceResult result;
    Money total;
    for (const qsizetype i : balanceOrder(rows)) {
        const BalanceRow& row = rows.at(i);
        const std::optional<Money> step = balanceStep(row);
        if (!step)
            continue;
        total += *step;
        if (amountOf(row.balance) != total)
            result.changes.push_back({row.strNumber, total.toMoneyText(), row.rowid});
    }
    result.ending = total;
    return result;
}

forms::SettlingRoom paymentRoom(QVector<BalanceRow> rows, const QString& strNumber, const QString& dateSort)
{
    // The payment paying nothing, in its place by date and number: every
    // balance from it on is what it would be less what it pays.
    rows.removeIf([&strNumber](const BalanceRow& r) { return r.strNumber == strNumber; });
    BalanceRow own;
    own.strNumber = strNumber;
    own.type = QStringLiteral("P");
    own.dateSort = dateSort;
    own.payment = QStringLiteral("0.00");
    rows.push_back(own);
    const qsizetype ownIndex = rows.size() - 1;
    Money total;
    std::optional<Money> low, high;
    for (const qsizetype i : balanceOrder(rows)) {
        const std::optional<Money> step = balanceStep(rows.at(i));
        if (!step)
            continue;
        total += *step;
        if (i == ownIndex || low) {
            low = std::min(low.value_or(total), total);
            high = std::max(high.value_or(total), total);
        }
    }
    return {high.value_or(Money{}) - forms::kLargestStored, low.value_or(Money{}) - forms::kSmallestStored};
}

QVector<BalanceRow> readBalanceRows(data::Connection& connection, const QString& bankAccount)
{
    QVector<BalanceRow> rows;
    const QString account = bankAccount.trimmed();
    if (account.isEmpty())
        return rows;
    // Every row of an account, each time the register opens: the texts are
    // taken straight from the statement, without a value object per cell.
    namespace sql = data::detail;
    sqlite3* db = connection.handle();
    sql::Statement st;
    if (const int rc = sql::prepare(db,
                                    QStringLiteral("SELECT strNumber, Type, DateSort, Payment, Deposit, Balance, "
                                                   "rowid FROM BankTrans WHERE trim(BankAccount) = ? COLLATE NOCASE"),
                                    st);
        rc != SQLITE_OK)
        sql::fail(db, rc, QString());
    sql::bindAll(db, st.s, {account});
    const auto text = [&st](int i) {
        switch (sqlite3_column_type(st.s, i)) {
        case SQLITE_TEXT:
            return data::textFromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.s, i)),
                                      sqlite3_column_bytes(st.s, i));
        case SQLITE_NULL:
            return QString();
        default:
            return sql::columnValue(st.s, i).toString();
        }
    };
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        BalanceRow row;
        row.strNumber = text(0);
        row.type = text(1);
        row.dateSort = text(2);
        if (sqlite3_column_type(st.s, 3) != SQLITE_NULL)
            row.payment = text(3);
        row.deposit = text(4);
        row.balance = text(5);
        row.rowid = sqlite3_column_int64(st.s, 6);
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        sql::fail(db, rc, QString());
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
    if (!result.changes.isEmpty()) {
        // A register of a new account may change every row: one statement
        // prepared once, each row met by its identity (the transaction keeps
        // the rows as read).
        namespace sql = data::detail;
        sqlite3* db = connection.handle();
        sql::Statement st;
        if (const int rc = sql::prepare(db, QStringLiteral("UPDATE BankTrans SET Balance = ? WHERE rowid = ?"), st);
            rc != SQLITE_OK)
            sql::fail(db, rc, QString());
        // In the file's order: each page of the table is changed once.
        std::vector<const BalanceChange*> byRow;
        byRow.reserve(size_t(result.changes.size()));
        for (const BalanceChange& change : result.changes)
            byRow.push_back(&change);
        std::sort(byRow.begin(), byRow.end(),
                  [](const BalanceChange* a, const BalanceChange* b) { return a->rowid < b->rowid; });
        for (const BalanceChange* changed : byRow) {
            const BalanceChange& change = *changed;
            const QByteArray balance = change.balance.toUtf8();
            sqlite3_bind_text(st.s, 1, balance.constData(), int(balance.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(st.s, 2, change.rowid);
            if (const int rc = sqlite3_step(st.s); rc != SQLITE_DONE)
                sql::fail(db, rc, QString());
            sqlite3_reset(st.s);
        }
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

QString bankAccountNow(const QString& remembered, const QStringList& accounts)
{
    const QString text = remembered.trimmed();
    if (text.isEmpty() || accounts.contains(text, Qt::CaseInsensitive))
        return remembered;
    const QString number = text.section(QLatin1Char(' '), 0, 0);
    if (number.isEmpty() || number == text)
        return remembered;
    QString found;
    for (const QString& a : accounts) {
        if (!a.startsWith(number + QLatin1Char(' ')))
            continue;
        if (!found.isEmpty())
            return remembered;
        found = a;
    }
    return found.isEmpty() ? remembered : found;
}

bool namesVendorInvoice(const QString& vendorInvoiceText)
{
    return vendorInvoiceText.contains(QLatin1String("VI"), Qt::CaseSensitive);
}

} // namespace qm::banking
