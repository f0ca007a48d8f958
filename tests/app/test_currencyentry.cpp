// The one check of a money box being left, over every rule a window sets.
#include "app/currencyentry.h"

#include <gtest/gtest.h>

using namespace qm;
using namespace qm::app;

namespace {

const CurrencyEntryRules kPlain{};
const CurrencyEntryRules kTyped{.testTyped = true};
const CurrencyEntryRules kNoBlank{.blankAllowed = false};
const CurrencyEntryRules kSigned{.sign = AmountSign::AsTyped};
const CurrencyEntryRules kNegative{.sign = AmountSign::Negative};
const CurrencyEntryRules kWidth10{.maxLength = 10};
const CurrencyEntryRules kSignedWidth6{.sign = AmountSign::AsTyped, .maxLength = 6};
const CurrencyEntryRules kNegativeWidth10{.sign = AmountSign::Negative, .maxLength = 10};
const CurrencyEntryRules kOwnMessage{.message = QStringLiteral("Please enter a valid amount.")};

} // namespace

TEST(CurrencyEntry, EveryRuleOverBlanksSignsSeparatorsDecimalsAndRange)
{
    struct Case {
        const char* typed;
        const CurrencyEntryRules& rules;
        const char* text;
        bool refused;
        bool tooLarge = false;
    };
    const Case cases[] = {
        // Blanks: " " is left alone under every rule; an emptied box passes
        // unless the rules refuse it.
        {" ", kPlain, " ", false},
        {" ", kNoBlank, " ", false},
        {"", kPlain, " ", false},
        {"   ", kTyped, " ", false},
        {"", kNoBlank, " ", true},
        {"  |  ", kNoBlank, " ", true},
        {" 7 ", kTyped, "7.00", false}, // blanks around a typed number are no fault
        // Signs: the absolute value, the sign kept, or minus the absolute value.
        {"-12.5", kPlain, "12.50", false},
        {"(1,234.5)", kPlain, "1,234.50", false},
        {"5-", kPlain, "5.00", false},
        {"+8", kPlain, "8.00", false},
        {"-3", kSigned, "(3.00)", false},
        {"(1,234.5)", kSigned, "(1,234.50)", false},
        {"-0.001", kSigned, "0.00", false},
        {"12", kSigned, "12.00", false},
        {"12.5", kNegative, "(12.50)", false},
        {"-12.5", kNegative, "(12.50)", false},
        {"(7)", kNegative, "(7.00)", false},
        {"0", kNegative, "0.00", false},
        {"", kNegative, " ", false},
        {"(-5)", kPlain, "(-5)", true},
        {"--5", kPlain, "--5", true},
        // Separators and marks: grouping and "$" are read; a bar or an
        // apostrophe is cleaned away first, unless the typed text is tested.
        {"$1,500", kPlain, "1,500.00", false},
        {"1234567.891", kPlain, "1,234,567.89", false},
        {"1|2", kPlain, "12.00", false},
        {"1|2", kTyped, "12", true},
        {"1'5", kPlain, "1`5", true},
        {"O'Neil", kPlain, "O`Neil", true},
        {"1 2", kPlain, "1 2", true},
        {"1.2.3", kPlain, "1.2.3", true},
        {"12abc", kPlain, "12abc", true},
        {"ten", kPlain, "ten", true},
        // More than two decimals: cents rounded half away from zero.
        {"2.345", kPlain, "2.35", false},
        {"-2.345", kSigned, "(2.35)", false},
        {"1.23456", kPlain, "1.23", false},
        {"0.004", kPlain, "0.00", false},
        // An exponent is a number like any other.
        {"1E3", kPlain, "1,000.00", false},
        {"1.5e-2", kPlain, "0.02", false},
        {"-2D2", kSigned, "(200.00)", false},
        // Range: beyond the money range, a money text longer than the
        // column, or with no column beyond fourteen digits, is refused as
        // too large and stays as cleaned.
        {"9E20", kPlain, "9E20", true, true},
        {"1E400", kPlain, "1E400", true, true},
        {"-922337203685477.5808", kPlain, "-922337203685477.5808", true, true},
        {"1234567890123456", kSigned, "1234567890123456", true, true},
        {"999999.99", kWidth10, "999,999.99", false},
        {"1000000", kWidth10, "1000000", true, true},
        {"-99.99", kSignedWidth6, "-99.99", true, true}, // (99.99) is seven characters
        {"-9.99", kSignedWidth6, "(9.99)", false},
        {"9999.99", kNegativeWidth10, "(9,999.99)", false},
        {"10000", kNegativeWidth10, "10000", true, true}, // (10,000.00) is eleven characters
        {"999999999999", kPlain, "999,999,999,999.00", false},
        {"-99999999999999.99", kSigned, "(99,999,999,999,999.99)", false},
        {"100000000000000", kPlain, "100000000000000", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const CurrencyEntry e = checkCurrencyEntry(QString::fromLatin1(c.typed), c.rules);
        EXPECT_EQ(e.text, QString::fromLatin1(c.text));
        EXPECT_EQ(e.refused, c.refused);
        EXPECT_EQ(e.tooLarge, c.tooLarge);
        if (!c.tooLarge) {
            EXPECT_EQ(e.message, c.refused ? c.rules.message : QString());
        }
        // No amount is said under "Currency" whatever the box; a number
        // beyond the box's limit under the box's name.
        EXPECT_EQ(e.title, !c.refused ? QString() : c.tooLarge ? c.rules.what : QStringLiteral("Currency"));
    }
}

TEST(CurrencyEntry, RefusalCarriesTheMessageOfItsRules)
{
    EXPECT_EQ(checkCurrencyEntry(QStringLiteral("abc")).message,
              QStringLiteral("Please enter a valid currency amount."));
    EXPECT_EQ(kCurrencyEntryTitle, QStringLiteral("Currency"));
    const CurrencyEntry e = checkCurrencyEntry(QStringLiteral("abc"), kOwnMessage);
    EXPECT_TRUE(e.refused);
    EXPECT_EQ(e.message, QStringLiteral("Please enter a valid amount."));
    EXPECT_TRUE(checkCurrencyEntry(QStringLiteral("4"), kOwnMessage).message.isEmpty());
}

// A number refused only for its length says how large the box may hold.
TEST(CurrencyEntry, TheLimitOfABoxIsTheLargestAmountItsWidthHolds)
{
    struct LimitCase {
        int width;
        AmountSign sign;
        const char* largest;
    };
    const LimitCase limits[] = {
        {6, AmountSign::Positive, "999.99"},     {10, AmountSign::Positive, "999,999.99"},
        {10, AmountSign::Negative, "9,999.99"},  {16, AmountSign::Positive, "9,999,999,999.99"},
        {4, AmountSign::Positive, "9.99"},       {0, AmountSign::Positive, "99,999,999,999,999.99"},
    };
    for (const LimitCase& c : limits)
        EXPECT_EQ(largestAmountText(c.width, c.sign), QString::fromLatin1(c.largest)) << c.width;
    EXPECT_EQ(amountLimitMessage(QStringLiteral("Hourly Rate"), 6),
              QStringLiteral("Hourly Rate cannot be larger than 999.99."));

    struct TooLargeCase {
        const char* typed;
        const CurrencyEntryRules& rules;
        bool tooLarge;
    };
    const CurrencyEntryRules width6{.maxLength = 6};
    const TooLargeCase cases[] = {
        {"999.99", width6, false},       {"999.994", width6, false}, {"999.995", width6, true},
        {"1000", width6, true},          {"-1,000", width6, true},   {"ten", width6, false},
        {" ", width6, false},            {"10000", kNegativeWidth10, true}, {"9999.99", kNegativeWidth10, false},
        {"123456789012", kPlain, false}, {"9E20", kPlain, true},
    };
    for (const TooLargeCase& c : cases)
        EXPECT_EQ(tooLargeForBox(QString::fromLatin1(c.typed), c.rules), c.tooLarge) << c.typed;
}

// A number too large is never called "no valid amount": the refusal names
// the box and its limit, below for a price typed negative.
TEST(CurrencyEntry, ANumberTooLargeIsRefusedWithTheLimitOfItsBox)
{
    const CurrencyEntryRules unitPrice{.sign = AmountSign::AsTyped, .maxLength = 16, .what = QStringLiteral("Unit Price")};
    const struct {
        const char* typed;
        const CurrencyEntryRules& rules;
        const char* message;
    } cases[] = {
        {"1234567890123456", unitPrice, "Unit Price cannot be larger than 9,999,999,999.99."},
        {"10000000000", unitPrice, "Unit Price cannot be larger than 9,999,999,999.99."},
        {"-1000000000", unitPrice, "Unit Price cannot be less than (999,999,999.99)."},
        {"(1234567890123456)", unitPrice, "Unit Price cannot be less than (999,999,999.99)."},
        {"12abc", unitPrice, "Please enter a valid currency amount."},
        {"9E20", kPlain, "Amount cannot be larger than 99,999,999,999,999.99."},
        {"-99999999999", kNegativeWidth10, "Amount cannot be larger than 9,999.99."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const CurrencyEntry e = checkCurrencyEntry(QString::fromLatin1(c.typed), c.rules);
        EXPECT_TRUE(e.refused);
        EXPECT_EQ(e.message, QString::fromLatin1(c.message));
        EXPECT_EQ(e.title, e.tooLarge ? c.rules.what : QStringLiteral("Currency"));
    }
    EXPECT_FALSE(checkCurrencyEntry(QStringLiteral("-999999999.99"), unitPrice).refused);
}
