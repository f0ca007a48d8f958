#pragma once
// What the employee cards do with their texts: the rights and pay-item
// flags behind the check boxes, the checks of the dates, allowances, pay
// period and pay amounts, the user-name check and the stored form of a
// password. Plain functions; the window only calls them.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "forms/fieldrules.h"

namespace qm::data {
class Connection;
}

namespace qm::masters {

// ---- Rights and pay-item switches ------------------------------------------

enum class FlagPage { File, Payroll };

struct EmployeeFlag {
    QString control; // "CheckActive"
    QString column;  // "Active"
    QString marker;  // the stored text of a checked box: "Yes" or "Y"
    FlagPage page;
    QString caption; // the box's own caption (rights), or the text beside it
};

// The eighteen flags in table order: three rights, fifteen pay items.
const QList<EmployeeFlag>& employeeFlags();

// Checked only when the stored text is exactly the marker: no trimming,
// letter case counting ("yes" and "Y " show unchecked).
bool flagChecked(const QString& stored, const QString& marker);
// The marker, or one blank.
QString flagText(bool checked, const QString& marker);

// ---- Pick lists --------------------------------------------------------------

inline const QString kEmployeeTypePrompt = QStringLiteral("Select Employee Type");
inline const QString kMarriageStatPrompt = QStringLiteral("Select Marriage Status");
inline const QString kAllowancesPrompt = QStringLiteral("Select Allowances");
inline const QString kPayPeriodPrompt = QStringLiteral("Select Pay Period");

QStringList employeeTypes();   // "Employee", "Independent Contractor"
QStringList marriageStatuses(); // "Single", "Married"
QStringList allowanceEntries(); // "0" .. "9"
QStringList payPeriods();      // "Weekly", "BiWeekly", "SemiMonthly", "Monthly", "Daily"

// ---- Leaving a field -----------------------------------------------------------

inline const QString kDateTitle = QStringLiteral("Date");
inline const QString kAllowancesMessage = QStringLiteral("Please select 0 - 9");
inline const QString kAllowancesTitle = QStringLiteral("Allowances");
inline const QString kPayPeriodMessage = QStringLiteral("Please select a valid Pay Period");
inline const QString kPayPeriodTitle = QStringLiteral("Pay Period");
inline const QString kUserNameMessage = QStringLiteral("Please enter different User Name.");
inline const QString kUserNameTitle = QStringLiteral("Duplicate User Name.");

// Each takes the box's text and gives what the box shows afterwards and
// whether the focus stays. A text that is exactly " " is left alone.

// A date of the century window becomes MM/DD/YY; any other cleaned text is
// refused, with the words of usformat's dateRefusal.
forms::LeaveResult employeeDateLeave(const QString& text);
// Cleaned; then the blank or one of "0" to "9".
forms::LeaveResult allowancesLeave(const QString& text);
// Cleaned; then the blank or one of the five pay periods, letter case counting.
forms::LeaveResult payPeriodLeave(const QString& text);
// Cleaned; a number becomes the money text of its absolute value. Refused:
// a text that is no amount, and an amount whose money text `width`
// characters cannot hold (0: no limit).
forms::LeaveResult payAmountLeave(const QString& text, int width);
// What refusing a pay amount of `column` says: the largest amount the
// column holds when the text is an amount only too large for it, else the
// currency message.
QString payAmountMessage(const QString& column, const QString& text, int width);

// The name on the payroll page: first, middle and last as they stand,
// joined by single blanks.
QString payrollEmployeeName(const QString& first, const QString& middle, const QString& last);

// ---- User accounts -------------------------------------------------------------

// True when an employee other than the row stored under `ownRowid` (-1: a
// card not stored, which leaves out none) has this user name, letter case
// aside ("adams" and "Adams" are one name: app::sameUserName). A blank name
// is never in use. The save asks it inside its write, of the name it stored.
bool userNameInUse(data::Connection& connection, const QString& userName, qint64 ownRowid);
// The user name stored in the employee row `rowid` ("" when there is none).
QString storedUserName(data::Connection& connection, qint64 rowid);

// The Password column of employee `number` as stored now; nullopt when no
// row has the number (a card not stored yet).
std::optional<QVariant> storedPasswordHash(data::Connection& connection, const QString& number);
// Writes a password hash into the employee's row: with the log-in check the
// only code that touches the Password column. Over `read`, what the window
// read of the column, alone: changed elsewhere since, nothing is written and
// DataError (Conflict) is thrown, as a record set's save does. nullopt (the
// card is new in this write) writes it as it is.
void savePasswordHash(data::Connection& connection, const QString& number, const QString& hash,
                      const std::optional<QVariant>& read);

// What a typed password becomes in the Password column: the hash of its
// cleaned text. nullopt when the box holds nothing to store (empty or
// blanks only), so that the stored hash stays.
std::optional<QString> passwordToStore(const QString& typed);

} // namespace qm::masters
