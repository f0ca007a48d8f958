#pragma once
// Fixed-point money: 64-bit ten-thousandths. Never a double on the way.
#include <QString>
#include <compare>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace qm {

class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t tenThousandths) { Money m; m.v_ = tenThousandths; return m; }
    static constexpr Money fromUnits(std::int64_t units) { return fromRaw(units * Scale); }
    constexpr std::int64_t raw() const { return v_; }

    // A numeric text as the readers accept it: blanks around, "$", comma
    // grouping, parentheses or a leading minus for negatives, up to four
    // decimals (more are rounded half away from zero). nullopt when the text
    // is not numeric; the blank " " is not numeric.
    static std::optional<Money> parse(const QString& text);
    // The same, but a text that is not numeric counts as no amount (zero).
    static Money fromText(const QString& text) { return parse(text).value_or(Money{}); }

    // Stored money text: two decimals, comma grouping, negatives in
    // parentheses: 1,234.56 and (1,234.56). Cents are rounded half away from
    // zero; an amount that shows as 0.00 gets no parentheses.
    QString toMoneyText() const;
    // The currency format with the sign: $1,234.56 and ($1,234.56).
    QString toCurrencyText() const;
    // Plain numeric text, leading minus, no grouping, trailing zeros of the
    // four decimals dropped: -1234.5, 12, 0.0001.
    QString toPlainText() const;
    // Two decimals, no grouping, leading minus: -1234.50.
    QString toFixed2() const;

    enum class Rounding { HalfAwayFromZero, HalfToEven };
    Money rounded(int decimals, Rounding mode = Rounding::HalfAwayFromZero) const;

    // A double held to four decimals the way a double-to-currency conversion
    // does it: scaled in double precision, then rounded (halves to even
    // unless told otherwise). Values beyond the range saturate; NaN is zero.
    static Money fromDouble(double value, Rounding mode = Rounding::HalfToEven);
    double toDouble() const { return double(v_) / double(Scale); }

    constexpr Money operator-() const { return fromRaw(-v_); }
    constexpr Money operator+(Money o) const { return fromRaw(v_ + o.v_); }
    constexpr Money operator-(Money o) const { return fromRaw(v_ - o.v_); }
    Money& operator+=(Money o) { v_ += o.v_; return *this; }
    Money& operator-=(Money o) { v_ -= o.v_; return *this; }
    // Product of two four-decimal values, rounded to four decimals half away
    // from zero (computed in 128 bits, no overflow on the way).
    Money operator*(Money o) const;
    // Saturates at the ends of the range instead of wrapping.
    Money operator*(std::int64_t n) const;
    // Quotient rounded to four decimals half away from zero; x / 0 is 0.
    Money operator/(Money o) const;
    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool isZero() const { return v_ == 0; }

private:
    std::int64_t v_ = 0;
};

// Checked arithmetic for totals: nullopt when the exact result (the product
// rounded to four decimals, half away from zero) lies outside the range of
// Money, so a caller refuses the figure instead of wrapping or saturating.
std::optional<Money> checkedAdd(Money a, Money b);
std::optional<Money> checkedSub(Money a, Money b);
std::optional<Money> checkedMul(Money a, Money b);
std::optional<Money> checkedMul(Money a, std::int64_t n);
// The sum of every part; nullopt as soon as a partial sum leaves the range.
std::optional<Money> checkedSum(std::initializer_list<Money> parts);

} // namespace qm
