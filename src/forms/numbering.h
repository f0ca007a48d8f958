#pragma once
// Record and line numbers of stored rows: 1 + the largest number already
// stored, in the widths the tables keep. Documents, bank rows and paychecks
// are numbered alike.
#include <QString>
#include <QStringList>

namespace qm::forms {

// 1 + the largest numeric strNumber (1 when none is numeric).
qint64 nextNumber(const QStringList& strNumbers);
// Decimal text with leading zeros up to `width` (never cut).
QString paddedNumber(qint64 number, int width);
// The display number: prefix and the number without leading zeros ("I-257").
QString displayNumber(const QString& prefix, qint64 number);
// The line number of a row added to a document: 1 + the largest numeric
// line number already stored, four digits ("0005").
QString nextLineNumber(const QStringList& lineNumbers);

} // namespace qm::forms
