/*
 * Reads typed numbers in two steps without going through floating point. scan() strips blanks and
 * parentheses, then walks a Cursor over the sign, "$" and scanNumber()'s mantissa and exponent,
 * and refuses the text if anything is left over. toScaled() turns the resulting digits and point
 * position into a rounded 64-bit integer.
 */
#include "platform/numscan.h"

#include <QVarLengthArray>

#include <limits>

namespace qm::numscan {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

QStringView trimmed(QStringView s)
{
    while (!s.isEmpty() && isBlank(s.front())) s = s.mid(1);
    while (!s.isEmpty() && isBlank(s.back())) s.chop(1);
    return s;
}

struct Cursor {
    QStringView s;
    qsizetype i = 0;
    bool atEnd() const { return i >= s.size(); }
    QChar peek() const { return atEnd() ? QChar() : s[i]; }
    void skipBlanks() { while (!atEnd() && isBlank(s[i])) ++i; }
    bool take(QChar c) { if (peek() == c) { ++i; return true; } return false; }
};

// Mantissa and exponent; the cursor stops after them.
bool scanNumber(Cursor& c, Number& out)
{
    // Gathered on the stack: amounts are read by the thousand when a list
    // or a balance is worked out, and one string at the end is enough.
    QVarLengthArray<QChar, 32> digits;
    int intDigits = 0;
    bool any = false;
    if (isDigit(c.peek())) {
        // Commas are skipped wherever they stand after the first digit, so "1,2,3" reads as 123;
        // ",5" is refused.
        while (!c.atEnd() && (isDigit(c.peek()) || c.peek() == QLatin1Char(','))) {
            if (c.peek() != QLatin1Char(',')) { digits.append(c.peek()); ++intDigits; any = true; }
            ++c.i;
        }
    }
    if (c.take(QLatin1Char('.'))) {
        while (isDigit(c.peek())) { digits.append(c.peek()); ++c.i; any = true; }
    }
    if (!any) return false;
    long long exp = 0;
    const QChar e = c.peek().toUpper();
    if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
        Cursor save = c;
        ++c.i;
        bool negExp = false;
        if (c.take(QLatin1Char('-'))) negExp = true;
        else c.take(QLatin1Char('+'));
        if (!isDigit(c.peek())) { c = save; return false; }
        while (isDigit(c.peek())) {
            // Further digits are read but no longer counted once exp reaches 100000, so a long
            // exponent cannot overflow.
            if (exp < 100000) exp = exp * 10 + (c.peek().unicode() - '0');
            ++c.i;
        }
        if (negExp) exp = -exp;
    }
    // Strip leading zeros, keeping the point where it was.
    qsizetype lead = 0;
    while (lead < digits.size() && digits[lead] == QLatin1Char('0')) ++lead;
    qsizetype end = digits.size();
    while (end > lead && digits[end - 1] == QLatin1Char('0')) --end;
    out.digits = QString(digits.constData() + lead, end - lead);
    // May be negative: "0.05" gathers "005" with one whole digit and two leading zeros, giving
    // digits "5" and pointPos -1.
    out.pointPos = out.digits.isEmpty() ? 0 : int(intDigits - lead + exp);
    return true;
}

bool isSign(QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-'); }

} // namespace

std::optional<Number> scan(const QString& text)
{
    QStringView s = trimmed(text);
    if (s.isEmpty()) return std::nullopt;
    bool parens = false;
    if (s.front() == QLatin1Char('(')) {
        // A lone "(" fails here too, so the mid() below always has both parentheses to remove.
        if (s.back() != QLatin1Char(')')) return std::nullopt;
        parens = true;
        s = trimmed(s.mid(1, s.size() - 2));
    }
    Cursor c{s};
    bool negative = false;
    bool signSeen = false;
    bool dollarSeen = false;
    // Leading sign and "$" in either order.
    for (int k = 0; k < 2; ++k) {
        c.skipBlanks();
        if (!signSeen && isSign(c.peek())) {
            negative = c.peek() == QLatin1Char('-');
            signSeen = true;
            ++c.i;
        } else if (!dollarSeen && c.peek() == QLatin1Char('$')) {
            dollarSeen = true;
            ++c.i;
        }
    }
    c.skipBlanks();
    Number n;
    if (!scanNumber(c, n)) return std::nullopt;
    c.skipBlanks();
    if (!signSeen && isSign(c.peek())) {
        negative = c.peek() == QLatin1Char('-');
        signSeen = true;
        ++c.i;
        c.skipBlanks();
    }
    if (!c.atEnd()) return std::nullopt;
    // Parentheses already mean negative, so "(-5)" is refused rather than read as a double
    // negative.
    if (parens && signSeen) return std::nullopt;
    // Zero is never negative: "-0" and "(0)" give the same Number as "0".
    n.negative = (negative || parens) && !n.digits.isEmpty();
    return n;
}

// 12.345 with 2 decimals has digits "12345" and pointPos 2, so shift is 4: 1234 is gathered, and
// the dropped 5 makes it 1235.
std::optional<std::int64_t> toScaled(const Number& n, int decimals)
{
    if (n.digits.isEmpty()) return 0;
    const long long shift = static_cast<long long>(n.pointPos) + decimals; // integer digits kept
    // More than 20 whole digits cannot fit 64 bits, as the first digit is not zero; up to 20 fit
    // easily in the 128-bit sum.
    if (shift > 20) return std::nullopt;
    __int128 v = 0;
    const qsizetype len = n.digits.size();
    for (long long k = 0; k < shift; ++k)
        v = v * 10 + (k < len ? n.digits[k].unicode() - '0' : 0);
    // First dropped digit decides (half away from zero).
    if (shift >= 0 && shift < len && n.digits[shift].unicode() >= '5') ++v;
    // The sign goes on after rounding, which is why halves move away from zero on both sides.
    if (n.negative) v = -v;
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return static_cast<std::int64_t>(v);
}

} // namespace qm::numscan
