#pragma once
// The calculator's number and its key rules, apart from the window.
#include <QString>
#include <cstdint>
#include <optional>

namespace qm::print {

// A decimal number with 18 significant digits, so that 0.1 + 0.2 is 0.3 and
// 1.1 x 3 is 3.3 exactly. Results are rounded to 18 digits, halves to even.
class CalcNumber {
public:
    CalcNumber() = default;
    static CalcNumber fromInt(std::int64_t value);
    // "12.", "-0.5", ".5", "1.5E+20"; nullopt for "-", "" and other texts.
    static std::optional<CalcNumber> parse(const QString& text);

    // The general form the display shows: up to 15 significant digits, no
    // point for a whole value (31, 15.5, 0.5, -2); 1E+15 and beyond, and
    // below 0.0001, as 1.5E+20 / 1E-05.
    QString toText() const;

    bool isZero() const { return coef_ == 0; }
    bool isNegative() const { return negative_; }

    CalcNumber operator-() const;
    friend CalcNumber operator+(const CalcNumber& a, const CalcNumber& b);
    friend CalcNumber operator-(const CalcNumber& a, const CalcNumber& b) { return a + (-b); }
    friend CalcNumber operator*(const CalcNumber& a, const CalcNumber& b);
    // nullopt when dividing by zero.
    static std::optional<CalcNumber> divide(const CalcNumber& a, const CalcNumber& b);
    // nullopt for a negative number.
    std::optional<CalcNumber> squareRoot() const;

    bool operator==(const CalcNumber& other) const = default;

private:
    using Wide = unsigned __int128;
    static CalcNumber make(bool negative, Wide coef, int exponent, bool sticky = false);

    bool negative_ = false;
    std::uint64_t coef_ = 0; // below 10^18, no trailing zeros
    int exponent_ = 0;       // value = coef_ x 10^exponent_
};

// The key rules of the four-function calculator. The display is text: an
// entry shows its separator ("12.", "0."), a result does not ("31").
class Calculator {
public:
    enum class InputState { None, Nums, Ops, Neg, CE };
    enum class Notice {
        None,
        DivideByZero, // "Can't divide by zero"
        NoResult,     // a function key had no number to work on (the root of -4)
    };

    Calculator();

    QString display() const { return readout_; }

    void number(int digit); // 0..9
    void decimal();
    // "/", "+", "*", "-" or "=".
    Notice operatorKey(const QString& tag);
    void percent();
    Notice invert();
    Notice plusMinus();
    Notice squareRoot();
    void cancelEntry(); // CE
    void clear();       // C

    InputState inputState() const { return state_; }
    int operandCount() const { return operandCount_; }
    QString pendingOperator() const { return pending_; }
    bool decimalEntered() const { return decimalEntered_; }
    // What the first operand shows ("" while unset).
    QString firstOperandText() const { return first_.shown(); }

private:
    // Held as the display text it was taken from, or as a computed number.
    struct Operand {
        bool set = false;
        QString text;
        std::optional<CalcNumber> number;
        static Operand ofText(const QString& text) { return {true, text, std::nullopt}; }
        static Operand ofNumber(const CalcNumber& n) { return {true, QString(), n}; }
        CalcNumber value() const; // unset or unreadable counts as 0
        QString shown() const;
    };
    void reset();
    Notice function(std::optional<CalcNumber> (*apply)(const CalcNumber&), Notice failure);

    QString readout_;
    Operand first_;
    Operand second_;
    QString entryText_;
    bool decimalEntered_ = false;
    int operandCount_ = 0;
    InputState state_ = InputState::None;
    QString pending_;
    // The display holds a function key's result, which counts as a typed
    // entry for the next operator key.
    bool functionEntry_ = false;
};

} // namespace qm::print
