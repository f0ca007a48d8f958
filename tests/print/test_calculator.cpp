/*
 * Drives the calculator key by key, and its decimal number type directly, through tables of inputs
 * and expected texts. Key sequences are blank-separated strings that press() turns into calls on a
 * Calculator while it gathers the notices those calls return; the tests then compare display,
 * notice and state. The number tests skip the keys and go from text to CalcNumber and back. Table
 * rows start from a new object, whereas the state test keeps one calculator and depends on the
 * order of its presses.
 */
#include "print/calculator.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace qm::print;

namespace {

// Holds what a key sequence leaves behind. The notice kept is the last one other than None, so a
// later key that succeeds does not wipe it: "5 / 0 = + 1 =" ends with display 6 and still reports
// DivideByZero.
struct KeyRun {
    QString display;
    Calculator::Notice lastNotice = Calculator::Notice::None;
    int noticeCount = 0;
};

// Keys separated by blanks: digits, ".", "+", "-", "*", "/", "=", "%", "CE",
// "C", "1/x", "+/-", "sqrt".
KeyRun press(Calculator& calc, const QString& keys)
{
    KeyRun run;
    // Takes the notices of the keys that can fail; None is skipped so that it cannot overwrite an
    // earlier notice.
    const auto note = [&run](Calculator::Notice n) {
        if (n != Calculator::Notice::None) {
            run.lastNotice = n;
            ++run.noticeCount;
        }
    };
    // Empty parts are skipped, so "" presses no key at all and the first table row sees the
    // display of a new calculator.
    for (const QString& k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A digit must be a token of one character: twelve is written "1 2". A token "12" would
        // match no branch and end in operatorKey(), which is also where "+", "-", "*", "/" and "="
        // arrive.
        if (k.size() == 1 && k.at(0).isDigit())
            calc.number(k.toInt());
        else if (k == QLatin1String("."))
            calc.decimal();
        else if (k == QLatin1String("%"))
            calc.percent();
        else if (k == QLatin1String("CE"))
            calc.cancelEntry();
        else if (k == QLatin1String("C"))
            calc.clear();
        else if (k == QLatin1String("1/x"))
            note(calc.invert());
        else if (k == QLatin1String("+/-"))
            note(calc.plusMinus());
        else if (k == QLatin1String("sqrt"))
            note(calc.squareRoot());
        else
            note(calc.operatorKey(k));
    }
    run.display = calc.display();
    return run;
}

} // namespace

// Rows compare the final display as text, which tells typed entries from results: an entry keeps
// its decimal point ("12."), a result drops it ("31"). A "-" after an operator starts a negative
// operand, so "5 + - 3 =" is 5 + (-3) = 2.
TEST(Calculator, KeySequences)
{
    using N = Calculator::Notice;
    struct Case {
        const char* keys;
        const char* display;
        N notice = N::None;
    };
    // Results show at most 15 significant digits. Fifteen nines times 10 still fit and give
    // 9.99999999999999E+15, while sixteen nines round up to 1E+17. The percent row yields the
    // share itself: 10 % of 200 shows 20, not 220.
    const Case cases[] = {
        {"", "0."},
        {"1 2", "12."},
        {"1 2 . 5", "12.5"},
        {"1 2 . 5 + 3 =", "15.5"},
        {"1 2 . 5 + 3 = * 2 =", "31"},
        {"1 2 . 5 + 3 = * 2 = =", "31"},       // equals does not repeat
        {"- 5", "-5."},
        {"- 5 + 3 =", "-2"},
        {"5 + - 3 =", "2"},
        {"5 + 3 CE 4 =", "9"},
        {"5 / 0 =", "5.", N::DivideByZero},      // the first entry again
        {"5 / - 0 =", "5.", N::DivideByZero},
        {"5 / 0 = + 1 =", "6", N::DivideByZero},                  // and it stays the first operand
        {"2 0 0 + 1 0 % =", "20"},
        {"5 0 %", "0.5"},
        {"- . 5", "-0.5"},
        {". 5", "0.5"},
        {"9 sqrt", "3"},
        {"4 1/x", "0.25"},
        {"5 +/-", "-5"},
        {"2 + 3 = 7 =", "7."},
        {"1 + 2 C", "0."},
        {"8 - 3 - 1 =", "4"},
        {"6 * 7 + 1 =", "43"},
        {"1 / 8 =", "0.125"},
        {"2 / 3 =", "0.666666666666667"},
        {"1 / 1 6 0 0 0 0 =", "6.25E-06"},
        {"1 / 1 0 0 0 0 =", "0.0001"},
        {"9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 * 1 0 =", "9.99999999999999E+15"},
        {"9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 * 1 0 =", "1E+17"},
        // Exact decimals: no binary remainders.
        {". 1 + . 2 =", "0.3"},
        {"1 . 1 * 3 =", "3.3"},
        {"1 / 3 * 3 =", "1"},
        {"1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 . 0 1 - 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 =", "0.01"},
        // Function keys on a second operand keep the pending operation.
        {"2 + 4 1/x =", "2.25"},
        {"9 sqrt + 1 =", "4"},
        {"9 sqrt - 1 =", "2"},
        {"2 + 3 = sqrt", "2.23606797749979"},
        {"2 + 3 = sqrt + 1 =", "3.23606797749979"},
        {"5 + 2 +/- =", "3"},
        {"2 sqrt", "1.4142135623731"},
        // Inputs without a result leave the calculator usable.
        {"0 1/x", "0.", N::DivideByZero},
        {"4 +/- sqrt", "-4", N::NoResult},
        {"5 + - sqrt", "-", N::NoResult},
        {"5 + - - 3 = C 2 + 2 =", "4"},
    };
    for (const Case& c : cases) {
        // A new calculator for each row keeps a pending operator or a failed division from
        // reaching the next one.
        Calculator calc;
        const KeyRun run = press(calc, QString::fromLatin1(c.keys));
        EXPECT_EQ(run.display, QString::fromLatin1(c.display)) << c.keys;
        EXPECT_EQ(run.lastNotice, c.notice) << c.keys;
    }
}

TEST(Calculator, StateFollowsTheKeys)
{
    using S = Calculator::InputState;
    // This calculator is shared by all the presses below, so each check builds on the keys before
    // it.
    Calculator calc;
    EXPECT_EQ(calc.inputState(), S::None);
    EXPECT_EQ(calc.pendingOperator(), QStringLiteral(" "));
    press(calc, QStringLiteral("1 2"));
    EXPECT_EQ(calc.inputState(), S::Nums);
    press(calc, QStringLiteral("+"));
    EXPECT_EQ(calc.inputState(), S::Ops);
    EXPECT_EQ(calc.operandCount(), 1);
    EXPECT_EQ(calc.pendingOperator(), QStringLiteral("+"));
    EXPECT_EQ(calc.firstOperandText(), QStringLiteral("12."));
    // Directly after "+", the minus is taken as a sign: the state becomes Neg and "+" remains the
    // pending operator.
    press(calc, QStringLiteral("-"));
    EXPECT_EQ(calc.inputState(), S::Neg);
    EXPECT_EQ(calc.display(), QStringLiteral("-"));
    // CE drops the sign just started but keeps 12 and the "+", which is why "3 =" then gives 12 +
    // 3 = 15.
    press(calc, QStringLiteral("CE"));
    EXPECT_EQ(calc.inputState(), S::CE);
    EXPECT_EQ(calc.operandCount(), 1);
    press(calc, QStringLiteral("3 ="));
    EXPECT_EQ(calc.display(), QStringLiteral("15"));
    EXPECT_EQ(calc.pendingOperator(), QStringLiteral("="));
    press(calc, QStringLiteral("C"));
    EXPECT_EQ(calc.inputState(), S::None);
    EXPECT_EQ(calc.operandCount(), 0);
    EXPECT_EQ(calc.firstOperandText(), QStringLiteral("0"));
    EXPECT_FALSE(calc.decimalEntered());
}

// Plain notation runs from 0.0001 up to 15 integer digits; 0.00001 becomes 1E-05 and a 1 with 15
// zeros becomes 1E+15. Longer inputs are rounded to 15 significant digits for display.
TEST(CalcNumber, ParsesAndShowsTheGeneralForm)
{
    struct Case {
        const char* in;
        const char* shown; // nullptr: not a number
    };
    const Case cases[] = {
        {"12.", "12"},       {"-0.", "0"},        {"0.5", "0.5"},
        {".5", "0.5"},       {"-12.50", "-12.5"}, {"1E+20", "1E+20"},
        {"1.5e-7", "1.5E-07"}, {"0.0001", "0.0001"}, {"0.00001", "1E-05"},
        {"100000000000000", "100000000000000"},      {"1000000000000000", "1E+15"},
        {"123456789012345678", "1.23456789012346E+17"},
        {"0.1234567890123456789", "0.123456789012346"},
        {"-", nullptr},      {"", nullptr},       {"1.2.3", nullptr},
        {"abc", nullptr},    {"5-", nullptr},
    };
    for (const Case& c : cases) {
        const auto n = CalcNumber::parse(QString::fromLatin1(c.in));
        if (!c.shown) {
            EXPECT_FALSE(n.has_value()) << c.in;
            continue;
        }
        // An assertion rather than an expectation, because the next line dereferences the
        // optional.
        ASSERT_TRUE(n.has_value()) << c.in;
        EXPECT_EQ(n->toText(), QString::fromLatin1(c.shown)) << c.in;
    }
}

TEST(CalcNumber, Arithmetic)
{
    // Dereferences the parse result unchecked, so it may be given only texts that parse. The 'r'
    // rows leave b empty, and their branch below does not convert it.
    const auto num = [](const char* t) { return *CalcNumber::parse(QString::fromLatin1(t)); };
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* result; // nullptr: no result
    };
    const Case cases[] = {
        {"0.1", '+', "0.2", "0.3"},
        {"1", '-', "0.9", "0.1"},
        {"-5", '+', "3", "-2"},
        {"3", '-', "5", "-2"},
        {"1E+30", '+', "1", "1E+30"},
        {"1E+30", '-', "1E+30", "0"},
        {"123456789", '*', "987654321", "1.21932631112635E+17"},
        {"1.1", '*', "1.1", "1.21"},
        {"-2", '*', "3", "-6"},
        {"1", '/', "3", "0.333333333333333"},
        {"-7", '/', "2", "-3.5"},
        {"1", '/', "0", nullptr},
        {"0", '/', "5", "0"},
        {"2", 'r', "", "1.4142135623731"},
        {"0.0004", 'r', "", "0.02"},
        {"1E+20", 'r', "", "10000000000"},
        {"-4", 'r', "", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<CalcNumber> r;
        switch (c.op) {
        case '+': r = num(c.a) + num(c.b); break;
        case '-': r = num(c.a) - num(c.b); break;
        case '*': r = num(c.a) * num(c.b); break;
        // Division and square root can come back without a value, for a zero divisor or a negative
        // number, and the optional carries that to the check below.
        case '/': r = CalcNumber::divide(num(c.a), num(c.b)); break;
        case 'r': r = num(c.a).squareRoot(); break;
        }
        const std::string what = std::string(c.a) + ' ' + c.op + ' ' + c.b;
        if (!c.result) {
            EXPECT_FALSE(r.has_value()) << what;
            continue;
        }
        ASSERT_TRUE(r.has_value()) << what;
        EXPECT_EQ(r->toText(), QString::fromLatin1(c.result)) << what;
    }
}
