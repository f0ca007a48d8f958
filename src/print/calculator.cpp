/*
 * Does decimal arithmetic and drives a keypad calculator with it. A number is a sign, a whole
 * coefficient of at most 18 digits and a power of ten; results are worked out in 128 bits and go
 * through make(), which rounds them and brings them to one form. The key methods edit the readout
 * as text and track the kind of the last key. operatorKey() counts finished entries and, once
 * there are two, applies the operator pressed before, not the one just pressed.
 */
#include "print/calculator.h"

#include <cmath>

namespace qm::print {

namespace {

using Wide = unsigned __int128;
constexpr int kDigits = 18;
constexpr std::uint64_t kLimit = 1000000000000000000ULL; // 10^18

// The argument must not exceed 38, as 10^39 no longer fits 128 bits.
Wide pow10(int n)
{
    Wide p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

int digitCount(Wide v)
{
    int n = 0;
    while (v > 0) {
        v /= 10;
        ++n;
    }
    return n;
}

Wide isqrt(Wide n)
{
    // The floating-point root is just a first guess; the loops move it to the largest whole number
    // whose square is not above n. squareRoot() keeps n below 10^37, so the squares tried here
    // fit.
    Wide x = static_cast<Wide>(std::sqrt(static_cast<long double>(n)));
    while (x > 0 && x * x > n)
        --x;
    while ((x + 1) * (x + 1) <= n)
        ++x;
    return x;
}

// Far beyond anything typed or computed with the mouse; keeps the exponent
// arithmetic away from overflow.
constexpr int kExponentLimit = 100000;

} // namespace

// The sticky flag says that something other than zero was cut off below the coefficient. It turns
// an apparent half into more than a half: 1234567890123456785 rounds to the even
// 123456789012345678, but with the flag set to 123456789012345679.
CalcNumber CalcNumber::make(bool negative, Wide coef, int exponent, bool sticky)
{
    CalcNumber n;
    const int digits = digitCount(coef);
    if (digits > kDigits) {
        const int k = digits - kDigits;
        const Wide div = pow10(k);
        Wide q = coef / div;
        const Wide r = coef % div;
        const Wide half = div / 2;
        if (r > half || (r == half && (sticky || (q & 1))))
            ++q;
        exponent += k;
        // Eighteen nines rounded up give 10^18, which has 19 digits; one division by ten brings it
        // back into range.
        if (q == kLimit) {
            q /= 10;
            ++exponent;
        }
        coef = q;
    }
    // Zero leaves here without a sign, so there is no negative zero. It must also not reach the
    // loop below, which would not end for it.
    if (coef == 0 || exponent < -kExponentLimit)
        return n;
    // Dropping trailing zeros gives equal values the same form: 1200 becomes 12 with exponent 2.
    while (coef % 10 == 0) {
        coef /= 10;
        ++exponent;
    }
    n.negative_ = negative;
    n.coef_ = static_cast<std::uint64_t>(coef);
    n.exponent_ = std::min(exponent, kExponentLimit);
    return n;
}

CalcNumber CalcNumber::fromInt(std::int64_t value)
{
    const bool negative = value < 0;
    // The lowest 64-bit value cannot be negated, so 1 is added first and restored in the wide
    // type: -5 goes through 4 to 5.
    const Wide magnitude = negative ? Wide(-(value + 1)) + 1 : Wide(value);
    return make(negative, magnitude, 0);
}

std::optional<CalcNumber> CalcNumber::parse(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        negative = t.at(i) == QLatin1Char('-');
        ++i;
    }
    QString digits;
    int fraction = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // isDigit() also accepts digits of other scripts, whose codes would give wrong values when
        // '0' is subtracted below.
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            if (point)
                ++fraction;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or point is no number, but "5." is, as the readout writes it.
    if (digits.isEmpty())
        return std::nullopt;
    int exponent = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('E') || t.at(i) == QLatin1Char('e'))) {
        bool ok = false;
        exponent = t.mid(i + 1).toInt(&ok);
        if (!ok || std::abs(exponent) > kExponentLimit)
            return std::nullopt;
        i = t.size();
    }
    if (i != t.size())
        return std::nullopt;

    qsizetype lead = 0;
    // Stops before the last digit, so that "000" keeps one zero.
    while (lead < digits.size() - 1 && digits.at(lead) == QLatin1Char('0'))
        ++lead;
    digits = digits.mid(lead);
    int shift = 0;
    bool sticky = false;
    // One digit more than a number holds is kept for make() to round by; the rest shrink to the
    // sticky flag. Of 25 digits 19 stay, and the exponent rises by 6.
    if (digits.size() > kDigits + 1) {
        shift = int(digits.size()) - (kDigits + 1);
        for (qsizetype k = kDigits + 1; k < digits.size(); ++k)
            sticky = sticky || digits.at(k) != QLatin1Char('0');
        digits.truncate(kDigits + 1);
    }
    Wide coef = 0;
    for (QChar c : digits)
        coef = coef * 10 + Wide(c.unicode() - u'0');
    // "12.5E3" has coefficient 125 and one digit after the point, so its exponent is 3 - 1 = 2,
    // which is 12500.
    return make(negative, coef, exponent - fraction + shift, sticky);
}

QString CalcNumber::toText() const
{
    if (coef_ == 0)
        return QStringLiteral("0");
    QString digits = QString::number(coef_);
    int exponent = exponent_;
    if (digits.size() > 15) {
        // Shown to 15 significant digits, halves to even.
        const int drop = int(digits.size()) - 15;
        const Wide div = pow10(drop);
        Wide q = Wide(coef_) / div;
        const Wide r = Wide(coef_) % div;
        if (r > div / 2 || (r == div / 2 && (q & 1)))
            ++q;
        // make() tidies up after the rounding: 9999999999999996 becomes 10^15 with one digit
        // dropped, and comes back as 1 with exponent 16.
        const CalcNumber shown = make(false, q, exponent_ + drop);
        digits = QString::number(shown.coef_);
        exponent = shown.exponent_;
    }
    // Scientific exponent of the first digit.
    const int x = int(digits.size()) - 1 + exponent;
    QString out = negative_ ? QStringLiteral("-") : QString();
    // Here 0.0001 is still written out, while 0.00001 becomes "1E-05" and 10^15 becomes "1E+15".
    if (x < -4 || x >= 15) {
        out += digits.at(0);
        if (digits.size() > 1)
            out += QLatin1Char('.') + digits.mid(1);
        out += QLatin1String(x < 0 ? "E-" : "E+")
               + QStringLiteral("%1").arg(std::abs(x), 2, 10, QLatin1Char('0'));
        return out;
    }
    if (exponent >= 0)
        return out + digits + QString(exponent, QLatin1Char('0'));
    // Digits 125 with exponent -2 have 1 digit before the point: "1.25". A single 5 with exponent
    // -3 gives -2, so two zeros follow the point: "0.005".
    const int whole = int(digits.size()) + exponent; // digits before the point
    if (whole > 0)
        return out + digits.left(whole) + QLatin1Char('.') + digits.mid(whole);
    return out + QStringLiteral("0.") + QString(-whole, QLatin1Char('0')) + digits;
}

CalcNumber CalcNumber::operator-() const
{
    CalcNumber n = *this;
    if (n.coef_ != 0)
        n.negative_ = !n.negative_;
    return n;
}

CalcNumber operator+(const CalcNumber& a, const CalcNumber& b)
{
    if (a.coef_ == 0)
        return b;
    if (b.coef_ == 0)
        return a;
    const CalcNumber& hi = a.exponent_ >= b.exponent_ ? a : b;
    const CalcNumber& lo = a.exponent_ >= b.exponent_ ? b : a;
    const int shift = hi.exponent_ - lo.exponent_;
    if (shift > 20) {
        // lo lies below the last digit kept: it can only decide a tie.
        const CalcNumber::Wide c = CalcNumber::Wide(hi.coef_) * pow10(20);
        const CalcNumber::Wide d = hi.negative_ == lo.negative_ ? c + 1 : c - 1;
        return CalcNumber::make(hi.negative_, d, hi.exponent_ - 20);
    }
    // Brings both to the lower exponent: 1.5 + 0.25 is 150 + 25 = 175 with exponent -2. With a
    // shift of 20 at most, this stays below 10^38 and fits.
    const CalcNumber::Wide h = CalcNumber::Wide(hi.coef_) * pow10(shift);
    const CalcNumber::Wide l = lo.coef_;
    if (hi.negative_ == lo.negative_)
        return CalcNumber::make(hi.negative_, h + l, lo.exponent_);
    // The type is unsigned, so the smaller is taken from the larger, whose sign the result takes.
    if (h >= l)
        return CalcNumber::make(hi.negative_, h - l, lo.exponent_);
    return CalcNumber::make(lo.negative_, l - h, lo.exponent_);
}

CalcNumber operator*(const CalcNumber& a, const CalcNumber& b)
{
    // Two coefficients of 18 digits give at most 36, so the product is exact before make() rounds
    // it.
    return CalcNumber::make(a.negative_ != b.negative_, CalcNumber::Wide(a.coef_) * b.coef_,
                            a.exponent_ + b.exponent_);
}

std::optional<CalcNumber> CalcNumber::divide(const CalcNumber& a, const CalcNumber& b)
{
    if (b.coef_ == 0)
        return std::nullopt;
    if (a.coef_ == 0)
        return CalcNumber();
    Wide n = a.coef_;
    int e = a.exponent_;
    // Stretched to 18 digits and then by 20 more, the dividend stays below 10^38, and the quotient
    // has at least 20 digits, enough to round from. A remainder sets the sticky flag.
    while (n < kLimit / 10) {
        n *= 10;
        --e;
    }
    n *= pow10(20);
    const Wide q = n / b.coef_;
    const Wide r = n % b.coef_;
    return make(a.negative_ != b.negative_, q, e - 20 - b.exponent_, r != 0);
}

std::optional<CalcNumber> CalcNumber::squareRoot() const
{
    if (coef_ == 0)
        return CalcNumber();
    if (negative_)
        return std::nullopt;
    // Scales the coefficient to 37 digits, or 36 where the exponent would be odd and could not be
    // halved. For 2, k is 36, and the root 1414213562373095048 gets exponent -18.
    int k = 37 - digitCount(coef_);
    if ((exponent_ - k) % 2 != 0)
        --k;
    const Wide n = Wide(coef_) * pow10(k);
    const Wide s = isqrt(n);
    return make(false, s, (exponent_ - k) / 2, s * s != n);
}

// ---------------------------------------------------------------------------

CalcNumber Calculator::Operand::value() const
{
    if (number)
        return *number;
    // Text that is no number, such as a lone minus sign, counts as zero.
    return CalcNumber::parse(text).value_or(CalcNumber());
}

QString Calculator::Operand::shown() const
{
    if (!set)
        return {};
    return number ? number->toText() : text;
}

Calculator::Calculator()
{
    reset();
}

void Calculator::reset()
{
    // The operands are left as they are; with the count at 0 they are not read until set anew.
    // clear() zeroes them as well.
    decimalEntered_ = false;
    operandCount_ = 0;
    state_ = InputState::None;
    pending_ = QStringLiteral(" ");
    readout_ = QStringLiteral("0.");
    functionEntry_ = false;
}

void Calculator::clear()
{
    readout_ = QStringLiteral("0.");
    first_ = Operand::ofNumber(CalcNumber());
    second_ = Operand::ofNumber(CalcNumber());
    reset();
}

void Calculator::cancelEntry()
{
    // The first operand, the count and the pending operator stay, so 5 + 3, cancel, 4 = gives 9.
    readout_ = QStringLiteral("0.");
    decimalEntered_ = false;
    state_ = InputState::CE;
    functionEntry_ = false;
}

void Calculator::number(int digit)
{
    const QString d = QString::number(digit);
    // The first digit after any other key starts a new number.
    if (state_ != InputState::Nums) {
        readout_ = QStringLiteral(".");
        decimalEntered_ = false;
    }
    if (decimalEntered_) {
        readout_ += d;
    } else {
        // The point stays at the end until the decimal key is pressed, so a digit goes in before
        // it: "1." becomes "12.".
        const qsizetype point = readout_.indexOf(QLatin1Char('.'));
        readout_ = (point >= 0 ? readout_.left(point) : readout_) + d + QLatin1Char('.');
    }
    // The minus sign waits in the state and is added with the first digit, as the readout was
    // started afresh above.
    if (state_ == InputState::Neg)
        readout_.prepend(QLatin1Char('-'));
    state_ = InputState::Nums;
    functionEntry_ = false;
}

void Calculator::decimal()
{
    if (state_ == InputState::Neg)
        readout_ = QStringLiteral("-0.");
    else if (state_ != InputState::Nums)
        readout_ = QStringLiteral("0.");
    decimalEntered_ = true;
    state_ = InputState::Nums;
    functionEntry_ = false;
}

Calculator::Notice Calculator::operatorKey(const QString& tag)
{
    Notice notice = Notice::None;
    if (functionEntry_) {
        // The function key's result stands for a finished entry.
        state_ = InputState::Nums;
        functionEntry_ = false;
    }
    entryText_ = readout_;
    // Just a finished entry counts, so a second operator in a row replaces the first: 5 + * 3
    // multiplies.
    if (state_ == InputState::Nums)
        ++operandCount_;
    switch (operandCount_) {
    case 0:
        // Before any number a minus is a sign, not an operator.
        if (tag == QLatin1String("-") && state_ != InputState::Neg) {
            readout_.prepend(QLatin1Char('-'));
            state_ = InputState::Neg;
        }
        break;
    case 1:
        // Read back from the readout, so a calculation continued after "=" uses the digits shown.
        first_ = Operand::ofText(readout_);
        // After another operator a minus is the sign of the next number, as in 5 * -3. After "="
        // it subtracts from the result.
        if (tag == QLatin1String("-") && state_ != InputState::Nums
            && pending_ != QLatin1String("=")) {
            readout_ = QStringLiteral("-");
            state_ = InputState::Neg;
        }
        break;
    case 2: {
        second_ = Operand::ofText(entryText_);
        const CalcNumber a = first_.value();
        const CalcNumber b = second_.value();
        if (pending_ == QLatin1String("+")) {
            first_ = Operand::ofNumber(a + b);
        } else if (pending_ == QLatin1String("-")) {
            first_ = Operand::ofNumber(a - b);
        } else if (pending_ == QLatin1String("*") || pending_ == QLatin1String("%")) {
            first_ = Operand::ofNumber(a * b);
        } else if (pending_ == QLatin1String("/")) {
            // Dividing by zero keeps the first operand, which the readout then shows again, and
            // the caller gets the notice.
            if (const auto q = CalcNumber::divide(a, b))
                first_ = Operand::ofNumber(*q);
            else
                notice = Notice::DivideByZero;
        } else if (pending_ == QLatin1String("=")) {
            // A number typed after a result starts a new calculation and takes the result's place.
            first_ = second_;
        }
        readout_ = first_.shown();
        // The result becomes the left operand for the next operator.
        operandCount_ = 1;
        break;
    }
    default:
        break;
    }
    // A minus taken as a sign must not replace the operator still waiting.
    if (state_ != InputState::Neg) {
        state_ = InputState::Ops;
        pending_ = tag;
    }
    return notice;
}

void Calculator::percent()
{
    const CalcNumber shown = CalcNumber::parse(readout_).value_or(CalcNumber());
    // Dividing by 100 has a result for every number, so it is used without a test.
    readout_ = CalcNumber::divide(shown, CalcNumber::fromInt(100))->toText();
    state_ = InputState::Ops;
    pending_ = QStringLiteral("%");
    // Counts the entry itself, as the state no longer says that digits were typed. For 200 * 5 %
    // the readout is 0.05 and the count 2, and "=" then gives 10.
    ++operandCount_;
    functionEntry_ = false;
}

Calculator::Notice Calculator::function(std::optional<CalcNumber> (*apply)(const CalcNumber&),
                                        Notice failure)
{
    const std::optional<CalcNumber> shown = CalcNumber::parse(readout_);
    if (!shown)
        return Notice::NoResult;
    const std::optional<CalcNumber> result = apply(*shown);
    // A failure leaves the readout and the state as they were.
    if (!result)
        return failure;
    readout_ = result->toText();
    state_ = InputState::Ops;
    // The state lets the next digit start a new number, while this flag makes operatorKey() count
    // the result as an entry.
    functionEntry_ = true;
    return Notice::None;
}

Calculator::Notice Calculator::invert()
{
    return function([](const CalcNumber& n) { return CalcNumber::divide(CalcNumber::fromInt(1), n); },
                    Notice::DivideByZero);
}

Calculator::Notice Calculator::plusMinus()
{
    return function([](const CalcNumber& n) { return std::optional<CalcNumber>(-n); },
                    Notice::NoResult);
}

Calculator::Notice Calculator::squareRoot()
{
    return function([](const CalcNumber& n) { return n.squareRoot(); }, Notice::NoResult);
}

} // namespace qm::print
