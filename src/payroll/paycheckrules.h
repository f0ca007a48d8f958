#pragma once
// Rules of the paycheck fields and of a paycheck's two rows: what a field
// makes of a typed text, what a new paycheck holds, what its bank
// transaction is given, and the paycheck bank-account settings file.
// QtCore only.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace qm::payroll {

struct PaycheckFigures;

using ColumnValues = QList<QPair<QString, QString>>;

inline constexpr int kBankAccountWidth = 32; // BankAccount of BankTrans

// ---- Field checks --------------------------------------------------------------

// What leaving a field does: the text to put back, and whether it is refused
// (the focus stays). `rewrite` false leaves the box as it is.
struct FieldCheck {
    QString text;
    bool refused = false;
    bool rewrite = true;
};

// An amount box: " " stays; otherwise cleaned, and a number becomes money
// text of its absolute value, negated for a deduction. A text that is not a
// number, or whose money text would not fit `width`, is refused.
FieldCheck checkAmount(const QString& text, bool deduction, int width);
// What refusing an amount box says: the largest amount the box holds when
// `text` is an amount only too large for `width` (`what` names the box),
// else `message`.
QString amountRefusal(const QString& text, bool deduction, int width, const QString& what,
                      const QString& message);
// A paycheck date box: " " stays; a date of the century window becomes
// MM/DD/YY; any other text is refused and stays cleaned.
FieldCheck checkDate(const QString& text);
// The check number: " " stays; cleaned and cut to 24; a number becomes its
// absolute value as a whole number (halves to even); anything else is
// refused and left as typed.
FieldCheck checkCheckNumber(const QString& text);
// The bank account box: " " stays; capitalised words cut to 32 characters.
QString bankAccountText(const QString& text);
// The bank account of `accounts` that the box's text names, as every account
// box reads one (its whole text, number or own name); nullopt for any other
// text ("Select Account", " ").
std::optional<QString> chosenBankAccount(const QString& text, const QStringList& accounts);

// An amount as the save stores it: cleaned, and a number as money text of
// its absolute value, negated for a deduction.
QString savedAmount(const QString& text, bool deduction);
// A date as the save stores it: MM/DD/YY when it is one of the century
// window, else cleaned.
QString savedDate(const QString& text);

// The first figure the calculation worked out (a line amount, the gross,
// FICA, federal tax, the total of the deductions, the net) whose money text
// its Paychecks column could not hold, named by its caption with the limit
// the column sets: "Gross Wages cannot be larger than 999,999.99.";
// nullopt when every one fits.
std::optional<QString> figureBeyondColumn(const PaycheckFigures& figures);

// ---- The default-data cache ----------------------------------------------------------

// Account texts of the "ChrtAccnts|" rows numbered from 100 to below 110.
QStringList bankAccountsFromCache(const QStringList& cache, qint32 count);
// The names of the "Employee|" rows, in cache order.
QStringList employeesFromCache(const QStringList& cache, qint32 count);
// The same with each employee's number (trimmed): {number, name}.
QList<QPair<QString, QString>> employeeEntriesFromCache(const QStringList& cache, qint32 count);

// ---- A new paycheck ---------------------------------------------------------------

// Every Paychecks column in table order: the numbers, the bank account,
// today as DateSort and date, the employee's number, name, address and
// rates from the cache row (fields 2-8, 13, 14, 16; an empty field " "), and
// " " elsewhere. An empty row gives " " for the employee columns.
ColumnValues newPaycheckValues(const QString& strNumber, const QString& bankNumber,
                               const QString& bankAccount, const QString& employeeRow,
                               const QDate& today);

// ---- The paycheck's bank transaction --------------------------------------------------

// The BankTrans columns a save sets, from the paycheck's values (`column`
// gives a Paychecks column as stored): each trimmed, " " when empty, and
// AmountSort from the check amount.
ColumnValues bankTransValues(const std::function<QString(const QString&)>& column);

// ---- P8X2WDMI.dat ------------------------------------------------------------------

QString paycheckAccountFilePath();
// The bank account last used: the file's first line unscrambled, cut to the
// bank transaction's width; " " without the file.
QString readPaycheckAccount();
// The box's text scrambled, without a line end; false when it failed.
bool writePaycheckAccount(const QString& accountText);

} // namespace qm::payroll
