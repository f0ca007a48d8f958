#pragma once
// What the one write of a payment or a deposit stores beside its own rows,
// worked out inside its transaction from what is stored there: the number a
// new one draws, the deposit's total and its items' dates, the receipts its
// items hold, and the running balances and the paid and due of whatever the
// write touched. Plain functions over a connection; each throws
// data::DataError, which fails the whole write.
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/data.h"
#include "platform/money.h"

namespace qm::banking {

// A column of a bank row and a value to store in it.
struct ColumnValue {
    QString column;
    QString value;
    friend bool operator==(const ColumnValue&, const ColumnValue&) = default;
};

// What a payment's or a deposit's box of `column` stores once the user
// changed it: the text cleaned as the box's save cleans it, a date with its
// DateSort, an amount as money text with its AmountSort (a payment's Deposit
// blanked beside it). Nothing for the blank value " ", for a text that is
// no date the box holds, or for an amount that is no number: the column
// keeps what it holds.
QList<ColumnValue> boxValues(const QString& column, const QString& text);

// The record number of a new bank row: 1 + the largest of the table, every
// account counted, drawn inside the write that stores the row.
struct BankNumber {
    QString strNumber; // "0000000012"
    QString display;   // "Bt-12"
};
BankNumber drawBankNumber(data::Connection& connection);
// The number of a bank row stored again after a delete elsewhere, drawn
// inside its write: `own` where no bank row holds it and no deposit item
// or paycheck is left under it, else the next.
BankNumber bankNumberStoredAgain(data::Connection& connection, const QString& own);

// Items belong to their deposit by its number: nothing of them is stored
// unless exactly one bank row carries that number now, and it is a deposit.
void checkItemsOwner(data::Connection& connection, const QString& depositNumber);

// The sum of the deposit's stored items, written into its row (Deposit,
// AmountSort, Payment blanked) where the row holds another; the sum.
Money storeDepositTotal(data::Connection& connection, const QString& depositNumber);

// Every item of the deposit takes its date, when the deposit holds one.
void storeItemDates(data::Connection& connection, const QString& depositNumber, const QString& dateSort,
                    const QString& dateTrans);

// Each receipt an item of the deposit names (its DocRef a receipt's number)
// is marked deposited; a receipt that an item of another deposit holds too
// refuses the write, so that no receipt is deposited twice.
void holdReceipts(data::Connection& connection, const QString& depositNumber);

// A payment naming a vendor invoice counts as paid on it (paid and due take
// it by that name), so it posts to Accounts Payable: the rows of this number
// that do so and post elsewhere refuse the write, naming both.
void checkPayablePosting(data::Connection& connection, const QString& strNumber);

// The running balances of the bank accounts and the paid and due of the
// vendor invoices named (blank and repeated names once), as stored now.
void storeTouched(data::Connection& connection, const QStringList& bankAccounts, const QStringList& vendorInvoices);

} // namespace qm::banking
