#pragma once
// The employee paystub: an RTF document of the shown paycheck with the
// company and employee blocks and a table of earnings, taxes, contributions
// and net wages, each row with its current value and the employee's totals
// over all of his paychecks. QtCore only.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/money.h"

namespace qm::payroll {

// Column -> text as stored ("" for an unset column, " " for the blank).
using PaycheckValues = QHash<QString, QString>;
// Column -> sum over the employee's paychecks.
using ToDateSums = QHash<QString, Money>;

// Company elements 1-7 of the default-data cache.
struct PaystubCompany {
    QString name1, name2, address1, address2, city, state, postal;
};

// The amount columns summed to date.
const QStringList& toDateColumns();
// The sums of the numeric values of those columns over the rows.
ToDateSums toDateSums(const QList<PaycheckValues>& rows);

// One table row: the label, a blank, blanks up to the width less the label
// and current text, a blank, the current text cut to 9, blanks up to 28 less
// the to-date text, a blank, the to-date text cut to 28.
QString paystubRowLine(const QString& label, const QString& current, const QString& toDate, int width);

QString paystubRtf(const PaycheckValues& paycheck, const PaystubCompany& company, const ToDateSums& sums);

// "Paycheck", " M-D-YYYY" when the date reads as one, " " and the employee.
QString paystubCaption(const QString& datePaycheck, const QString& employee);

} // namespace qm::payroll
