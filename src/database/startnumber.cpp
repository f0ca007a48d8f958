/*
 * Turns typed text into a whole number without a sign, or into nothing when it is not numeric or
 * out of range.
 */
#include "database/startnumber.h"

#include "platform/usformat.h"

#include <cstdint>
#include <cstdlib>

namespace qm::database {

std::optional<QString> tidyStartNumber(const QString& text)
{
    if (!us::isNumeric(text))
        return std::nullopt;
    const std::optional<double> value = us::toDouble(text);
    if (!value)
        return std::nullopt;
    const std::int64_t whole = us::roundHalfEven(*value);
    // The number is held in a 16-bit integer.
    if (whole < -32768 || whole > 32767)
        return std::nullopt;
    // The sign goes after the range test, so -32768 yields "32768".
    return QString::number(std::llabs(whole));
}

} // namespace qm::database
