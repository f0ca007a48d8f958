#pragma once
// Scanner behind Money::parse and qm::us::isNumeric, so both agree on what
// counts as a number.
#include <QString>
#include <cstdint>
#include <optional>

namespace qm::numscan {

struct Number {
    bool negative = false;
    QString digits;      // mantissa digits, leading zeros stripped ("" is zero)
    int pointPos = 0;    // value = 0.digits * 10^pointPos
};

// Blanks around, one sign (leading or trailing) or parentheses, "$", comma
// grouping in the whole part, a decimal point, an exponent (E or D).
std::optional<Number> scan(const QString& text);

// The value times 10^decimals, rounded half away from zero; nullopt when it
// does not fit 64 bits.
std::optional<std::int64_t> toScaled(const Number& n, int decimals);

} // namespace qm::numscan
