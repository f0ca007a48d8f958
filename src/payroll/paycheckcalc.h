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

// Index (1..count) of the first cache element holding "Employee|" and the
// name anywhere, letter case counting; 0 when none. An empty name matches
// the first employee row.
qint32 findEmployeeRow(const QStringList& cache, qint32 count, const QString& name);

// Marital status (field 11, " " when missing) and allowances (field 12 when
// numeric, else 1) of the employee named in the pay-to box.
struct EmployeeTax {
    QString status = QStringLiteral(" ");
    int allowances = 1;
};
EmployeeTax employeeTax(const QStringList& cache, qint32 count, const QString& name);

// ---- The calculation ------------------------------------------------------------

// The boxes as they stand.
struct PaycheckBoxes {
    QString employee, dateFrom, dateTo;
    QString hourlyRate, hourlyHours, overtimeRate, overtimeHours;
    QString basePay, commission, bonus, eicAdvance;
    // Deductions other than FICA and federal tax, as typed.
    QString stateIncomeTax, localIncomeTax, otherDeductions, k401plan, childCare;
    QString dental, medical, medicalReimb, otherContrib;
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
};

PaycheckFigures calculatePaycheck(const PaycheckBoxes& boxes, const QStringList& cache,
                                  qint32 count, const QStringList& taxLines);

// The value of a box: its money reading when numeric, none otherwise.
std::optional<Money> boxValue(const QString& text);
// The stored money text of an amount (the currency cleaner of its plain text).
QString moneyText(Money amount);

} // namespace qm::payroll
