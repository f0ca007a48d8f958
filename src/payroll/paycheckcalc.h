#pragma once
// The paycheck calculation: line amounts and gross wages from the rate,
// hours and earnings boxes, social security and Medicare and federal
// withholding from TaxTable.txt, the total of the deductions, net wages.
// Plain functions over the box texts, the default-data cache and the lines
// of the tax table; QtCore only.
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/money.h"
#include "setup/taxtable.h"

namespace qm::payroll {

// ---- TaxTable.txt -----------------------------------------------------------
// The file is read by setup's reader; the calculation names it so.

using setup::afterLastBar;
using setup::allowanceKey;
using setup::bracketKey;
using setup::readBracketLine;
using setup::readTaxTableLines;
using setup::taxSingle;
using setup::taxTablePath;
using setup::taxValue;
using TaxBracket = setup::Bracket;

// The lines of programFolder()/TaxTable.txt; empty when the file is missing.
QStringList readTaxTableLines();

// setup's single pass, plus what the withholding needs to tell a wage above
// every bracket from one below the first.
struct TaxScan : setup::PaycheckScan {
    bool held = false;       // a bracket held the search wage
    bool anyBracket = false; // a line of the status and period was read
    Money firstOver;         // Over of the first bracket line of the key
};
TaxScan scanTaxTable(const QStringList& lines, const QString& status, const QString& period,
                     Money gross, int allowances);

// ---- Pay period and employee ------------------------------------------------

// From the From and To texts: "Daily", "Weekly", "BiWeekly", "SemiMonthly"
// or "Monthly" by the day span, then the day-of-month overrides.
QString payPeriod(const QString& dateFrom, const QString& dateTo);

// The fields of a cache row closed by a bar, numbered from 1 (index 0 is
// field 1, the tag word); an empty field is " ". Text after the last bar is
// no field.
QStringList barFields(const QString& row);

// Index (1..count) of the "Employee|" cache row of the employee numbered
// `number` (field 2, blanks aside); 0 when none or the number is blank. The
// number is what a paycheck and the employee list carry: two employees may
// share a name, or one name may begin another's.
qint32 findEmployeeRow(const QStringList& cache, qint32 count, const QString& number);
// The row whose whole name (field 3) is `name`, blanks aside, letter case
// counting: for a paycheck stored without an employee number.
qint32 findEmployeeRowByName(const QStringList& cache, qint32 count, const QString& name);

// Marital status (field 11, " " when missing) and allowances (field 12 when
// numeric, else 1) of the paycheck's employee: by number, else by the whole
// name. `found` is false when no row has either (an employee made inactive
// since): the calculation then keeps the withholding shown.
struct EmployeeTax {
    QString status = QStringLiteral(" ");
    int allowances = 1;
    bool found = false;
};
EmployeeTax employeeTax(const QStringList& cache, qint32 count, const QString& number,
                        const QString& name = QString());

// ---- The calculation ------------------------------------------------------------

// The boxes as they stand.
struct PaycheckBoxes {
    QString employeeNumber; // the paycheck's EmployeeNumber
    QString employee, dateFrom, dateTo;
    QString hourlyRate, hourlyHours, overtimeRate, overtimeHours;
    QString basePay, commission, bonus, eicAdvance;
    // Deductions other than FICA and federal tax, as typed.
    QString stateIncomeTax, localIncomeTax, otherDeductions, k401plan, childCare;
    QString dental, medical, medicalReimb, otherContrib;
    // The computed figures as shown, kept when the calculation stops.
    QString fica, fedIncomeTax, taxContrib, netWages;
};

// Money texts for the boxes and labels, in the order the window writes them.
struct PaycheckFigures {
    QString hourlyAmount;   // rate x hours, "0.00" when either is no number
    QString overtimeAmount;
    QString fica;           // social security and Medicare together, negative
    QString fedIncomeTax;   // negative
    QString grossWages;     // earnings with the EIC advance
    QString taxContrib;     // FICA, federal tax and the other deductions as shown
    QString netWages;       // gross wages plus the total; also the check amount
    // What the figures came from.
    QString period;
    EmployeeTax employee;
    TaxScan scan;
    // Gross wages of zero or less: only the line amounts and the gross are
    // new; FICA, federal tax, total and net are those shown before.
    bool stopped = false;
    // Wages were taxed by a table that holds no tax figure (none installed):
    // FICA and federal tax are 0 and the user must be told.
    bool noTaxTable = false;
    // A figure left the money range or passed the limit: nothing is to be
    // shown but the limit message.
    bool refused = false;
};

// The largest amount a paycheck figure may reach, and the message that
// refuses one beyond it (title "Amount").
inline constexpr Money kPaycheckLimit = Money::fromRaw(99'999'999'999'900);
QString paycheckLimitMessage();

// The bracket whose rule withholds on the taxable wage `wage`: the one of
// the status and period that holds it, or, for a wage above every bracket,
// the top one (the greatest Over); nullopt below the first bracket or
// without brackets. Lines are read in order as the scan reads them.
std::optional<TaxBracket> withholdingBracket(const QStringList& lines, const QString& status,
                                             const QString& period, Money wage);

PaycheckFigures calculatePaycheck(const PaycheckBoxes& boxes, const QStringList& cache,
                                  qint32 count, const QStringList& taxLines);
// Said when a paycheck was computed without a tax table (title "Tax Table").
QString noTaxTableMessage();

// The value of a box: its money reading when numeric, none otherwise.
std::optional<Money> boxValue(const QString& text);
// The stored money text of an amount (the currency cleaner of its plain text).
QString moneyText(Money amount);

} // namespace qm::payroll
