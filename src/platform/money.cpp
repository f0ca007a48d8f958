/*
 * Parses, formats, rounds and reckons amounts held as a 64-bit count of ten-thousandths. Products,
 * quotients and roundings are worked out in 128 bits, so the full figure is at hand before it is
 * brought back to 64. The member operators defined here then clamp it to the ends of the range,
 * while the checked functions return nullopt instead. The writers of two-decimal text share
 * twoDecimals for the digits and add the sign themselves.
 */
#include "platform/money.h"

#include "platform/numscan.h"

#include <cmath>
#include <limits>

namespace qm {

namespace {

using i128 = __int128;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t saturate(i128 v)
{
    // Compared in 128 bits, so the cast below is reached only by a value that fits.
    if (v > kMax) return kMax;
    if (v < kMin) return kMin;
    return static_cast<std::int64_t>(v);
}

// n / d rounded half away from zero; d > 0.
i128 divHalfAway(i128 n, i128 d)
{
    // Integer division cuts toward zero, so the magnitude is rounded and the sign put back: for
    // -250 / 100, q is 2 and the doubled remainder 100 reaches d, which gives 3 and then -3.
    const bool neg = n < 0;
    const i128 a = neg ? -n : n;
    i128 q = a / d;
    if ((a % d) * 2 >= d) ++q;
    return neg ? -q : q;
}

// n / d rounded half to even; d > 0.
i128 divHalfEven(i128 n, i128 d)
{
    const bool neg = n < 0;
    const i128 a = neg ? -n : n;
    i128 q = a / d;
    // Doubling the remainder compares it with half of d without a fraction. An exact half goes up
    // only from an odd quotient: 250 / 100 stays 2, 350 / 100 becomes 4.
    const i128 r2 = (a % d) * 2;
    if (r2 > d || (r2 == d && (q & 1))) ++q;
    return neg ? -q : q;
}

QString groupDigits(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    out.reserve(n + n / 3);
    // A comma goes in where the digits still to come are a multiple of three, but not at the
    // front: 1234567 gets one at i = 1 and i = 4.
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

// Absolute value in cents (half away from zero) as "1,234.56" or "1234.56".
QString twoDecimals(std::int64_t raw, bool grouped)
{
    // A cent is 100 raw units: 12345678 rounds to 123457 cents, written 1,234.57 when grouped.
    i128 cents = divHalfAway(raw, 100);
    if (cents < 0) cents = -cents;
    const auto units = static_cast<unsigned long long>(cents / 100);
    const int frac = int(cents % 100);
    QString whole = QString::number(units);
    if (grouped) whole = groupDigits(whole);
    return whole + QLatin1Char('.') + QStringLiteral("%1").arg(frac, 2, 10, QLatin1Char('0'));
}

// True for raw amounts from -49 to 49; the writers ask it so that no sign goes with 0.00.
bool roundsToZeroCents(std::int64_t raw) { return divHalfAway(raw, 100) == 0; }

} // namespace

std::optional<Money> Money::parse(const QString& text)
{
    const auto num = numscan::scan(text);
    if (!num) return std::nullopt;
    const auto raw = numscan::toScaled(*num, 4);
    if (!raw) return std::nullopt;
    return fromRaw(*raw);
}

QString Money::toMoneyText() const
{
    const QString body = twoDecimals(v_, true);
    if (v_ < 0 && !roundsToZeroCents(v_)) return QLatin1Char('(') + body + QLatin1Char(')');
    return body;
}

QString Money::toCurrencyText() const
{
    const QString body = QLatin1Char('$') + twoDecimals(v_, true);
    if (v_ < 0 && !roundsToZeroCents(v_)) return QLatin1Char('(') + body + QLatin1Char(')');
    return body;
}

QString Money::toPlainText() const
{
    // Widened before the sign is turned: the negative of the lowest 64-bit value needs more than
    // 64 bits.
    i128 a = v_;
    const bool neg = a < 0;
    if (neg) a = -a;
    QString s = QString::number(static_cast<unsigned long long>(a / Scale));
    int frac = int(a % Scale);
    // Padded to four digits first, so 5000 ends as .5 and 1 as .0001. As frac is not zero, a digit
    // is left to stop the loop.
    if (frac != 0) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return neg ? QLatin1Char('-') + s : s;
}

QString Money::toFixed2() const
{
    const QString body = twoDecimals(v_, false);
    if (v_ < 0 && !roundsToZeroCents(v_)) return QLatin1Char('-') + body;
    return body;
}

Money Money::rounded(int decimals, Rounding mode) const
{
    if (decimals >= 4) return *this;
    // Negative decimals round left of the point: -2 gives a step of 10^6 raw, a hundred units. The
    // floor of -14 stops the step at 10^18.
    if (decimals < -14) decimals = -14;
    i128 step = 1;
    for (int i = decimals; i < 4; ++i) step *= 10;
    const i128 q = mode == Rounding::HalfToEven ? divHalfEven(v_, step) : divHalfAway(v_, step);
    // Rounding up near the end of the range can pass it, hence the clamp.
    return fromRaw(saturate(q * step));
}

Money Money::fromDouble(double value, Rounding mode)
{
    // NaN compares false with both limits below and would reach the integer cast.
    if (std::isnan(value)) return Money{};
    const double scaled = value * double(Scale);
    // 2^63 is exactly representable; anything at or past it saturates.
    if (scaled >= 9223372036854775808.0) return fromRaw(kMax);
    if (scaled <= -9223372036854775808.0) return fromRaw(kMin);
    double whole = std::trunc(scaled);
    const double frac = std::fabs(scaled - whole);
    const double up = scaled < 0 ? -1.0 : 1.0;
    if (frac > 0.5) whole += up;
    else if (frac == 0.5) {
        // On an exact half, HalfToEven moves only an odd whole: 2.5 stays 2, -3.5 becomes -4.
        if (mode == Rounding::HalfAwayFromZero || std::fmod(whole, 2.0) != 0.0) whole += up;
    }
    return fromRaw(saturate(static_cast<i128>(whole)));
}

Money Money::operator*(Money o) const
{
    // The raw product carries Scale twice, so one is divided out: 1.5 * 2 is 15000 * 20000 / 10000
    // = 30000.
    return fromRaw(saturate(divHalfAway(i128(v_) * i128(o.v_), Scale)));
}

Money Money::operator*(std::int64_t n) const
{
    return fromRaw(saturate(i128(v_) * i128(n)));
}

std::optional<Money> checkedAdd(Money a, Money b)
{
    std::int64_t out = 0;
    if (__builtin_add_overflow(a.raw(), b.raw(), &out))
        return std::nullopt;
    return Money::fromRaw(out);
}

std::optional<Money> checkedSub(Money a, Money b)
{
    std::int64_t out = 0;
    if (__builtin_sub_overflow(a.raw(), b.raw(), &out))
        return std::nullopt;
    return Money::fromRaw(out);
}

std::optional<Money> checkedMul(Money a, Money b)
{
    const i128 q = divHalfAway(i128(a.raw()) * i128(b.raw()), Money::Scale);
    // Tested after rounding, so an excess that rounds off is still accepted.
    if (q > kMax || q < kMin)
        return std::nullopt;
    return Money::fromRaw(static_cast<std::int64_t>(q));
}

std::optional<Money> checkedMul(Money a, std::int64_t n)
{
    std::int64_t out = 0;
    if (__builtin_mul_overflow(a.raw(), n, &out))
        return std::nullopt;
    return Money::fromRaw(out);
}

std::optional<Money> checkedSum(std::initializer_list<Money> parts)
{
    Money total;
    // Added from left to right: a partial sum outside the range is refused even if later parts
    // would bring it back. An empty list gives zero.
    for (Money m : parts) {
        const auto next = checkedAdd(total, m);
        if (!next)
            return std::nullopt;
        total = *next;
    }
    return total;
}

Money Money::operator/(Money o) const
{
    if (o.v_ == 0) return Money{};
    // The division cancels Scale, so it is put in beforehand: 1 / 3 is 100000000 / 30000 = 3333
    // raw.
    i128 n = i128(v_) * Scale;
    i128 d = o.v_;
    // divHalfAway needs a positive divisor, so a negative one passes its sign to the numerator.
    if (d < 0) { n = -n; d = -d; }
    return fromRaw(saturate(divHalfAway(n, d)));
}

} // namespace qm
