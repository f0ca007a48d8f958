#pragma once
// The database side of a paycheck: its number and its bank transaction
// drawn and inserted together, the bank transaction kept in step with the
// paycheck, both deleted together, the running balances of the accounts
// touched, and the employee's paychecks for the paystub. Every change runs
// in one transaction; every value is bound. QtCore only.
#include <QString>
#include <QStringList>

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
// Draws both numbers and inserts the paycheck (newPaycheckValues) and its
// bank transaction (number, display number, account, Type "E"; nothing
// else) in one transaction. Throws data::DataError; then neither exists.
CreatedPaycheck createPaycheck(data::Connection& connection, const QString& bankAccount,
                               const QString& employeeRow, const QDate& today);

// The account the bank transaction names now; "" when there is none.
QString bankTransAccount(data::Connection& connection, const QString& bankNumber);
// Sets the columns of the bank transaction `bankNumber` (bankTransValues).
// Returns the accounts whose balances it moves: the one it named before and
// the one it names now.
QStringList updatePaycheckBankTrans(data::Connection& connection, const QString& bankNumber,
                                    const ColumnValues& values);
// Recomputes the running balances of each account once (trimmed, letter
// case ignored).
void recalculateAccounts(data::Connection& connection, const QStringList& accounts);

// Deletes the paycheck and its bank transaction and recomputes the
// balances of the account it was paid from, in one transaction.
void deletePaycheck(data::Connection& connection, const QString& strNumber, const QString& bankNumber);

// Every paycheck of the employee, in strNumber order, with the columns the
// paystub sums.
QList<PaycheckValues> employeePaychecks(data::Connection& connection, const QString& employeeNumber);

} // namespace qm::payroll
