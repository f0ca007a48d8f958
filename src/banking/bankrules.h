#pragma once
// Bank transaction rules shared by the register and the paycheck window:
// the running balance of a bank account and the next check number.
// QtCore only; the store functions take a connection of the caller's.
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "forms/invoiceamounts.h"
#include "platform/data.h"
#include "platform/money.h"

namespace qm::banking {

// One BankTrans row as the running balance reads it. An unset (NULL)
// Payment is std::nullopt: such a row is skipped and keeps its Balance.
struct BalanceRow {
    QString strNumber;
    QString type;                   // "D" deposit; anything else pays out
    QString dateSort;               // YYYYMMDD or " "
    std::optional<QString> payment; // money text; nullopt = unset
    QString deposit;                // money text
    QString balance;                // money text as stored
    qint64 rowid = 0;               // the row's identity in the file; 0 when not read from it
};

} // namespace qm::banking

// Moved in memory as a whole when a list of rows grows: its texts are.
Q_DECLARE_TYPEINFO(qm::banking::BalanceRow, Q_RELOCATABLE_TYPE);

namespace qm::banking {

struct BalanceChange {
    QString strNumber;
    QString balance; // money text to store
    qint64 rowid = 0; // the row it belongs to
};

struct BalanceResult {
    QVector<BalanceChange> changes; // rows whose stored balance differs
    Money ending;                   // running total after the last row
};

// The running balance of one account's rows. Rows are taken in DateSort
// order (ties by strNumber, so the result does not depend on read order);
// from zero, Type "D" adds Deposit, every other row subtracts Payment, a row
// with an unset or empty Payment is skipped; non-numeric amounts count as
// zero. A balance is reported only when the stored value differs as a number.
BalanceResult runningBalance(QVector<BalanceRow> rows);

// How much the payment of record `strNumber`, dated `dateSort`, may pay
// out of an account whose rows are `rows` (its own row among them or not),
// for every running balance from it on to fit the column: what it pays
// lowers each of them.
forms::SettlingRoom paymentRoom(QVector<BalanceRow> rows, const QString& strNumber, const QString& dateSort);

// Recomputes the balances of the bank account named by `bankAccount`
// (trimmed, matched exactly ignoring case) and writes the changed ones in
// one transaction, each to its own row (by its identity, so a number the
// file holds in any form is met), through one statement. An account text that trims to nothing writes nothing and
// gives zero: balances are never mixed across accounts. Returns the ending
// balance. Throws data::DataError when the database refuses.
Money recalculateBalances(data::Connection& connection, const QString& bankAccount);
// The same, telling which balances it wrote.
BalanceResult storeBalances(data::Connection& connection, const QString& bankAccount);

// The rows recalculateBalances works on, read from the database, their
// texts as stored (a U+FEFF first included).
QVector<BalanceRow> readBalanceRows(data::Connection& connection, const QString& bankAccount);

// 1 + the largest numeric check number (a NumberTrans taken as a whole
// number, halves to even); 1 when none is above 0. Values beyond the 32-bit
// range are ignored.
qint64 nextCheckNumber(const QStringList& numberTrans);

// The same over every transaction of the account (every Type), account text
// compared as given, ignoring case.
qint64 nextCheckNumber(data::Connection& connection, const QString& bankAccount);

// The account a payment of a vendor invoice posts to: what it pays off.
inline const QString kAccountsPayable = QStringLiteral("202 Accounts Payable");
// A payment's vendor invoice box names one: its text holds "VI" (capitals).
bool namesVendorInvoice(const QString& vendorInvoiceText);

// AmountSort of a bank transaction: 2,000,000,000 plus the amount as plain
// numeric text ("2000000150.5").
QString amountSortText(Money amount);

// The bank account texts among "ChrtAccnts|" cache rows: the rest after the
// tag up to its first "|", when the text before its first blank is numeric
// and from 100 to below 110.
bool isBankAccountText(const QString& accountText);

// The bank account a remembered text names now among `accounts`: the text
// itself where they hold it, else the one account whose text begins with
// its number and a blank (renamed since it was remembered); the text as it
// is where none or several do.
QString bankAccountNow(const QString& remembered, const QStringList& accounts);

} // namespace qm::banking
