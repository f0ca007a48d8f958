/*
 * Checks qm::Money as a 64-bit count of ten-thousandths, from text and doubles through arithmetic
 * and back to text. The table-driven tests hold expected values as raw counts, so a wrong fourth
 * decimal shows even where the two-decimal text would hide it. Halves go away from zero in
 * parse(), products and rounded(), but to even in fromDouble() unless the caller names a mode.
 * Leaving the range has two outcomes: multiplying by an integer and fromDouble() stop at the
 * 64-bit limits, while the qm::checked functions return an empty optional.
 */
#include "platform/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using qm::Money;

namespace {

// One raw unit is 0.0001, so r(15000) is 1.5 and r(-25000) is -2.50.
Money r(std::int64_t raw) { return Money::fromRaw(raw); }

// An empty raw means parse() must refuse the text, which is a different answer from a raw of 0.
struct ParseCase {
    const char* text;
    std::optional<std::int64_t> raw;
};

// Parentheses or one sign may make an amount negative, but not both, and the sign may stand before
// or after the dollar sign or at the end. Commas are refused at the start and after the point. An
// exponent may be written with e, E or D: 1.5E-2 is 0.015, raw 150. Text that is a number but too
// large for 64 bits is refused like text that is no number.
const ParseCase kParse[] = {
    {"0", 0},
    {"12", 120000},
    {"1234.56", 12345600},
    {"1,234.56", 12345600},
    {"  1,234.56  ", 12345600},
    {"(1,234.56)", -12345600},
    {"( 1,234.56 )", -12345600},
    {"-1,234.56", -12345600},
    {"- 5", -50000},
    {"+5", 50000},
    {"5-", -50000},
    {"$1,234.56", 12345600},
    {"($1,234.56)", -12345600},
    {"-$3", -30000},
    {"$-3", -30000},
    {".5", 5000},
    {"5.", 50000},
    {"0001", 10000},
    {"0.0001", 1},
    {"0.00005", 1},      // fifth decimal: half away from zero
    {"-0.00005", -1},
    {"0.00004", 0},
    {"1.23455", 12346},
    {"1e3", 10000000},
    {"1.5E-2", 150},
    {"2D2", 2000000},
    {"9,999,999,999.99", 99999999999900},
    {"-0", 0},
    {"(0)", 0},
    // not numeric
    {"", std::nullopt},
    {" ", std::nullopt},
    {"   ", std::nullopt},
    {"abc", std::nullopt},
    {"12abc", std::nullopt},
    {"1 2", std::nullopt},
    {".", std::nullopt},
    {"$", std::nullopt},
    {"-", std::nullopt},
    {"(5", std::nullopt},
    {"5)", std::nullopt},
    {"(-5)", std::nullopt},
    {"--5", std::nullopt},
    {"1.2.3", std::nullopt},
    {",5", std::nullopt},
    {"1.5,0", std::nullopt},
    {"1e", std::nullopt},
    {"1e999", std::nullopt},      // numeric, but no Money holds it
    {"99999999999999999999", std::nullopt},
};

} // namespace

TEST(Money, ParseTable)
{
    for (const auto& c : kParse) {
        SCOPED_TRACE(c.text);
        const auto m = Money::parse(QString::fromUtf8(c.text));
        // ASSERT leaves the test at the first row that disagrees, so later rows go unchecked until
        // it passes. It also makes the dereference of c.raw below valid, since both optionals are
        // then full or both empty.
        ASSERT_EQ(m.has_value(), c.raw.has_value());
        if (m) {
            EXPECT_EQ(m->raw(), *c.raw);
        }
    }
}

// Where parse() returns an empty optional, fromText() gives zero, so its caller can't tell a blank
// from a real 0.
TEST(Money, FromTextTreatsNonNumericAsNoAmount)
{
    EXPECT_TRUE(Money::fromText(" ").isZero());
    EXPECT_TRUE(Money::fromText("n/a").isZero());
    EXPECT_EQ(Money::fromText("(2.50)"), r(-25000));
}

TEST(Money, TextForms)
{
    // The plain form keeps up to four decimals and drops trailing zeros; the other three round to
    // cents. Their sign follows the rounded value: raw -1 rounds to zero and shows no sign, while
    // raw -50 rounds to -0.01 and keeps it.
    struct Case {
        std::int64_t raw;
        const char *money, *currency, *plain, *fixed2;
    };
    const Case cases[] = {
        {0, "0.00", "$0.00", "0", "0.00"},
        {12345600, "1,234.56", "$1,234.56", "1234.56", "1234.56"},
        {-12345600, "(1,234.56)", "($1,234.56)", "-1234.56", "-1234.56"},
        {-12345000, "(1,234.50)", "($1,234.50)", "-1234.5", "-1234.50"},
        {120000, "12.00", "$12.00", "12", "12.00"},
        {1, "0.00", "$0.00", "0.0001", "0.00"},
        {-1, "0.00", "$0.00", "-0.0001", "0.00"},  // no "(0.00)"
        {50, "0.01", "$0.01", "0.005", "0.01"},     // half away from zero
        {-50, "(0.01)", "($0.01)", "-0.005", "-0.01"},
        {49, "0.00", "$0.00", "0.0049", "0.00"},
        {9999000, "999.90", "$999.90", "999.9", "999.90"},
        {10000000, "1,000.00", "$1,000.00", "1000", "1000.00"},
        {1000000000, "100,000.00", "$100,000.00", "100000", "100000.00"},
        {99999999999900, "9,999,999,999.99", "$9,999,999,999.99", "9999999999.99", "9999999999.99"},
        {-99999999999900, "(9,999,999,999.99)", "($9,999,999,999.99)", "-9999999999.99", "-9999999999.99"},
        {1234567890123, "123,456,789.01", "$123,456,789.01", "123456789.0123", "123456789.01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        const Money m = r(c.raw);
        EXPECT_EQ(m.toMoneyText(), QString::fromUtf8(c.money));
        EXPECT_EQ(m.toCurrencyText(), QString::fromUtf8(c.currency));
        EXPECT_EQ(m.toPlainText(), QString::fromUtf8(c.plain));
        EXPECT_EQ(m.toFixed2(), QString::fromUtf8(c.fixed2));
    }
}

TEST(Money, TextRoundTrips)
{
    const std::int64_t raws[] = {0, 1, -1, 9999, 12345600, -12345600, 99999999999900,
                                 -99999999999900, 7, 123456789012345};
    for (auto raw : raws) {
        SCOPED_TRACE(raw);
        const Money m = r(raw);
        EXPECT_EQ(Money::parse(m.toPlainText()), m);
        // Only the plain text carries all four decimals. The other forms must start from an amount
        // already at cents: raw 9999 becomes 10000, prints as 1.00 and reads back as 10000, not
        // 9999.
        const Money cents = m.rounded(2);
        EXPECT_EQ(Money::parse(cents.toMoneyText()), cents);
        EXPECT_EQ(Money::parse(cents.toCurrencyText()), cents);
        EXPECT_EQ(Money::parse(cents.toFixed2()), cents);
    }
}

TEST(Money, RoundingHalves)
{
    // Rounding to d decimals makes raw a multiple of 10^(4-d). With d = 2 the step is 100, so raw
    // 250 lies halfway between 200 and 300: away gives 300, even gives 200 because 2 is even.
    struct Case {
        std::int64_t raw;
        int decimals;
        std::int64_t away, even;
    };
    const Case cases[] = {
        {125, 2, 100, 100},        // 0.0125 -> 0.01 both: below the half
        {150, 2, 200, 200},        // 0.015  -> 0.02 both
        {250, 2, 300, 200},        // 0.025  -> 0.03 away, 0.02 even
        {350, 2, 400, 400},        // 0.035  -> 0.04 both
        {-250, 2, -300, -200},
        {-350, 2, -400, -400},
        {251, 2, 300, 300},        // above the half
        {249, 2, 200, 200},
        {25000, 0, 30000, 20000},  // 2.5
        {35000, 0, 40000, 40000},  // 3.5
        {-25000, 0, -30000, -20000},
        {5000, 0, 10000, 0},       // 0.5
        {-5000, 0, -10000, 0},
        {15, 3, 20, 20},           // 0.0015
        {25, 3, 30, 20},           // 0.0025
        {12345, 4, 12345, 12345},  // nothing to round
        {12345678, 2, 12345700, 12345700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.raw << " to " << c.decimals);
        // Leaving out the mode must give the same result as HalfAwayFromZero.
        EXPECT_EQ(r(c.raw).rounded(c.decimals).raw(), c.away);
        EXPECT_EQ(r(c.raw).rounded(c.decimals, Money::Rounding::HalfAwayFromZero).raw(), c.away);
        EXPECT_EQ(r(c.raw).rounded(c.decimals, Money::Rounding::HalfToEven).raw(), c.even);
    }
}

TEST(Money, Arithmetic)
{
    EXPECT_EQ(r(15000) + r(2500), r(17500));
    EXPECT_EQ(r(15000) - r(25000), r(-10000));
    EXPECT_EQ(-r(5), r(-5));
    // An integer factor multiplies the raw count without rescaling: 15000 * 3 is 45000. As a Money
    // factor, r(3) would mean 0.0003 and give about 5.
    EXPECT_EQ(r(15000) * std::int64_t{3}, r(45000));
    Money acc;
    acc += r(7);
    acc -= r(10);
    EXPECT_EQ(acc, r(-3));
    EXPECT_LT(r(-1), r(0));
}

TEST(Money, ProductAndQuotientRounding)
{
    // A product is a * b / 10000 and a quotient a * 10000 / b, both in raw units and rounded to
    // the nearest. For 2 / 3, 20000 * 10000 / 30000 is 6666.67, so 6667.
    struct Case {
        std::int64_t a, b, product, quotient;
    };
    const Case cases[] = {
        // 1.5 * 2.5 = 3.75; 1.5 / 2.5 = 0.6
        {15000, 25000, 37500, 6000},
        // 0.0001 * 0.5 = 0.00005 -> 0.0001 (half away); 0.0001 / 0.5 = 0.0002
        {1, 5000, 1, 2},
        {-1, 5000, -1, -2},
        // 0.0001 * 0.4999 rounds to 0
        {1, 4999, 0, 2},
        // 1 / 3 = 0.3333; 2 / 3 = 0.6667; -2 / 3 = -0.6667
        {10000, 30000, 30000, 3333},
        {20000, 30000, 60000, 6667},
        {-20000, 30000, -60000, -6667},
        {20000, -30000, -60000, -6667},
        {-20000, -30000, 60000, 6667},
        // 40 hours at 18.7575 an hour
        {400000, 187575, 7503000, 21325},
        // big values that overflow 64 bits in the intermediate product
        {99999999999900, 765000, 7649999999992350, 1307189542482},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " , " << c.b);
        EXPECT_EQ((r(c.a) * r(c.b)).raw(), c.product);
        EXPECT_EQ((r(c.a) / r(c.b)).raw(), c.quotient);
    }
    // Dividing by a zero amount gives zero; a bare 64-bit integer division would be undefined
    // here.
    EXPECT_TRUE((r(12345) / Money{}).isZero());
}

TEST(Money, SocialSecurityStyleRate)
{
    // 1,234.56 at 6.2 % = 76.54272 -> 76.5427 stored, 76.54 at cents
    const Money wage = *Money::parse("1,234.56");
    const Money rate = *Money::parse(".062");
    // The rate is raw 620, so 12345600 * 620 / 10000 is 765427.2, stored as 765427.
    EXPECT_EQ((wage * rate).raw(), 765427);
    EXPECT_EQ((wage * rate).rounded(2).toMoneyText(), QStringLiteral("76.54"));
}

TEST(Money, FromDoubleRoundsTheScaledDouble)
{
    struct Case {
        double value;
        std::int64_t even, away;
    };
    // Each value times 10,000 is an exact half in double precision, except
    // where noted: the double is taken as it is, not as its decimal text.
    const Case cases[] = {
        {0.00125, 12, 13},
        {0.00135, 14, 14},
        {0.00005, 0, 1},
        {-0.00025, -2, -3},
        {-0.00035, -4, -4},
        {2.00025, 20002, 20003},
        {76.54275, 765428, 765428},
        {1234.56785, 12345678, 12345679},
        {0.00015, 1, 1},          // 1.4999999999999998 after scaling
        {1.00005, 10001, 10001},  // 10000.500000000002 after scaling
        {1.23456, 12346, 12346},
        {0.0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The default here is HalfToEven, unlike rounded(). 2.00025 scales to 20002.5, which gives
        // 20002 by default and 20003 away from zero.
        EXPECT_EQ(Money::fromDouble(c.value).raw(), c.even);
        EXPECT_EQ(Money::fromDouble(c.value, Money::Rounding::HalfToEven).raw(), c.even);
        EXPECT_EQ(Money::fromDouble(c.value, Money::Rounding::HalfAwayFromZero).raw(), c.away);
    }
    // Converting a double outside the integer's range is undefined in C++, so the limits and NaN
    // need handling before the cast.
    EXPECT_EQ(Money::fromDouble(1e300).raw(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Money::fromDouble(-1e300).raw(), std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(Money::fromDouble(std::nan("")).isZero());
    EXPECT_DOUBLE_EQ(Money::fromRaw(-12345).toDouble(), -1.2345);
}

TEST(Money, CheckedArithmeticRefusesWhatLeavesTheRange)
{
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    using Op = std::optional<Money> (*)(Money, Money);
    const Op add = qm::checkedAdd;
    const Op sub = qm::checkedSub;
    // checkedMul also takes an integer factor, as used below; the type Op picks the overload with
    // two Money arguments.
    const Op mul = qm::checkedMul;
    struct Case {
        const char* what;
        Op op;
        std::int64_t a, b;
        std::optional<std::int64_t> result;
    };
    // Only the rounded result has to fit. max times raw 10000 passes 64 bits before the division
    // by 10000 but comes back to max, so it is accepted.
    const Case cases[] = {
        {"sum", add, 15000, -2500, 12500},
        {"sum at the top", add, max - 1, 1, max},
        {"sum past the top", add, max, 1, std::nullopt},
        {"sum past the bottom", add, min, -1, std::nullopt},
        {"difference past the bottom", sub, min + 5, 6, std::nullopt},
        {"difference", sub, 10000, 30000, -20000},
        {"product rounded", mul, 123450, 5000, 61725},     // 12.345 x 0.5
        {"product of halves", mul, 1, 5000, 1},            // 0.0001 x 0.5, half away
        {"product past the top", mul, max / 2, 30000, std::nullopt},
        {"product of two large amounts", mul, 10'000'000'000'0000, 10'000'000'000'0000, std::nullopt},
        {"product back inside", mul, max, 10000, max},     // x 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = c.op(r(c.a), r(c.b));
        ASSERT_EQ(got.has_value(), c.result.has_value());
        if (got) {
            EXPECT_EQ(got->raw(), *c.result);
        }
    }
    // max / 3 drops a remainder of 1, so three times it is max - 1 and still fits; four times it
    // doesn't.
    EXPECT_EQ(qm::checkedMul(r(max / 3), std::int64_t(3)).has_value(), true);
    EXPECT_FALSE(qm::checkedMul(r(max / 3), std::int64_t(4)));
    // The total, max - 4, would fit, but max + 1 on the way leaves the range, and that is enough
    // to refuse the sum.
    EXPECT_FALSE(qm::checkedSum({r(max), r(1), r(-5)}));
    EXPECT_EQ(qm::checkedSum({r(5), r(-7), r(1)})->raw(), -1);
    // The unchecked multiple saturates rather than wrapping.
    EXPECT_EQ((r(max / 2) * std::int64_t(3)).raw(), max);
    // The sign of the true product picks the limit, so a negative factor ends at min.
    EXPECT_EQ((r(max / 2) * std::int64_t(-3)).raw(), min);
}
