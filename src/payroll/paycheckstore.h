#pragma once
// The database side of a paycheck: its number and its bank transaction
// drawn and inserted together, the bank transaction kept in step with the
// paycheck, both deleted together, the running balances of the accounts
// touched, and the employee's paychecks for the paystub. Every change runs
// in one transaction; every value is bound. QtCore only.
#include <QString>
#include <QStringList>

#include "forms/documenttransaction.h"
#include "payroll/paycheckrules.h"
#include "payroll/paystub.h"
#include "platform/data.h"

namespace qm::payroll {

// 1 + the largest numeric strNumber of the table, 10 digits.
QString nextRecordNumber(data::Connection& connection, const QString& table);

struct CreatedPaycheck {
    QString strNumber;   // the paycheck
    QString bankNumber;  // its bank transaction
    QString bankDisplay; // "Bt-" and the number
};
// A paycheck's bank transaction as every new row is stored: its number,
// display number, account and Type "E", and a blank in every other column
// until the paycheck's save fills them.
void insertBankPaymentRow(data::Connection& connection, const QString& bankNumber, const QString& bankAccount);

// Draws both numbers and inserts the paycheck (newPaycheckValues) and its
// bank transaction (insertBankPaymentRow) in one transaction, the running
// balances of its account with them. Throws data::DataError; then neither
// exists.
CreatedPaycheck createPaycheck(data::Connection& connection, const QString& bankAccount,
                               const QString& employeeRow, const QDate& today);

// The account the bank transaction names now; "" when there is none.
QString bankTransAccount(data::Connection& connection, const QString& bankNumber);
// Sets the columns of the paycheck's bank transaction `bankNumber`
// (bankTransValues); a row of another Type under that number is not
// touched. Returns the accounts whose balances it moves: the one it named
// before and the one it names now.
QStringList updatePaycheckBankTrans(data::Connection& connection, const QString& bankNumber,
                                    const ColumnValues& values);
// Recomputes the running balances of each account once (trimmed, letter
// case ignored).
void recalculateAccounts(data::Connection& connection, const QStringList& accounts);

// ---- A paycheck as one document -------------------------------------------------
// A paycheck and the bank payment that pays it are one document: every write
// stores the Paychecks row, its bank payment kept in step with it and the
// balances of every account that payment leaves or reaches, whole or not at
// all.

// Adds to `write` the paychecks pending in `paychecks`, the current one as
// its document (checked by identity): a paycheck whose bank payment is
// stored no more gets a new one first; then the rows; then each bank
// payment from its paycheck's values as the write stores them, and the
// balances of the accounts it was paid from before and is paid from now.
void addPaycheckWrite(forms::DocumentTransaction& write, data::Recordset& paychecks);

// Adds to `write` the delete of the current paycheck of `paychecks` (checked
// by identity): its row, its bank payment and the balances of the account it
// was paid from. After a write that did not store, cancelBatch brings the
// row back.
void addPaycheckDelete(forms::DocumentTransaction& write, data::Recordset& paychecks);

// A paycheck deleted at another workstation stored again whole, as shown:
// `paycheck` (every Paychecks column) under its own number where that is
// still free, with a bank payment of its own under its own bank number
// where that is free (each else newly drawn), in step with it, and the
// balances of its account. Runs inside the caller's write; the numbers are
// looked up and drawn under its lock.
CreatedPaycheck storePaycheckAgain(data::Connection& connection, ColumnValues paycheck);

// Every paycheck of the employee, in strNumber order, with the columns the
// paystub sums.
QList<PaycheckValues> employeePaychecks(data::Connection& connection, const QString& employeeNumber);

} // namespace qm::payroll
