/*
 * Finds the next free number after those already stored as text, and formats numbers with leading
 * zeros or a prefix.
 */
#include "forms/numbering.h"

#include "platform/usformat.h"

#include <cmath>
#include <optional>

namespace qm::forms {

namespace {

// A stored number as a whole number; nullopt when it is not numeric.
std::optional<qint64> numberValue(const QString& text)
{
    const std::optional<double> v = us::toDouble(text);
    // Whole numbers stay exact in a double up to 2^53, just above 9.0e15; larger ones count as not
    // numeric.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > 9.0e15)
        return std::nullopt;
    return us::roundHalfEven(*v);
}

} // namespace

qint64 nextNumber(const QStringList& strNumbers)
{
    // Starting at 0 gives 1 for an empty list; "0007", "x" and "12" give 13.
    qint64 largest = 0;
    for (const QString& s : strNumbers)
        if (const auto v = numberValue(s); v && *v > largest)
            largest = *v;
    return largest + 1;
}

QString paddedNumber(qint64 number, int width)
{
    return QString::number(number).rightJustified(width, u'0');
}

QString displayNumber(const QString& prefix, qint64 number)
{
    return prefix + QString::number(number);
}

QString nextLineNumber(const QStringList& lineNumbers)
{
    return paddedNumber(nextNumber(lineNumbers), 4);
}

} // namespace qm::forms
