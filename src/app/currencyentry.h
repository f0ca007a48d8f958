#pragma once
// The check of a money box being left, one for every window: the typed text
// is cleaned, tested for a number and, when it is one, written back as money
// text. The rules are the ways the boxes differ; the message and title are
// the ones every window shows unless its rules name another message.
#include "platform/money.h"

#include <QString>

namespace qm::app {

inline const QString kCurrencyEntryMessage = QStringLiteral("Please enter a valid currency amount.");
inline const QString kCurrencyEntryTitle = QStringLiteral("Currency");

enum class AmountSign {
    Positive, // the absolute value: the box never holds a negative amount
    AsTyped,  // a negative amount stays negative, (3.00)
    Negative, // minus the absolute value, as for a deduction: never positive
};

struct CurrencyEntryRules {
    // The number test reads the text as typed instead of the cleaned one, so
    // that a "|" or an apostrophe inside a number refuses it.
    bool testTyped = false;
    // An emptied box (cleaned to " ") passes without a message; otherwise it
    // is refused like a word.
    bool blankAllowed = true;
    // The sign the money text gets.
    AmountSign sign = AmountSign::Positive;
    // The money text must fit this many characters, or the column could not
    // hold it (0: no limit).
    int maxLength = 0;
    // What a refusal of a text that is no amount says.
    QString message = kCurrencyEntryMessage;
    // What the box holds, named in the refusal of an amount too large for
    // it: "Unit Price cannot be larger than 9,999,999,999.99."
    QString what = QStringLiteral("Amount");
    // The largest amount the box holds when that is below what `maxLength`
    // allows (zero: what the length allows). Every refusal of a number too
    // large names this one amount, however many digits were typed.
    Money largest{};
};

struct CurrencyEntry {
    QString text;          // what the box holds afterwards: the money text, " ", or the cleaned text refused
    bool refused = false;  // the focus stays in the box and `message` is shown
    bool tooLarge = false; // refused as a number larger than the box holds
    QString message{};     // when refused: the limit for a number too large, else the rules' message
    // The refusal's title: "Currency" for a text that is no amount, whichever
    // box; the box's name (`what`) for a number beyond its limit.
    QString title{};
};

// A text that is exactly " " is left alone, whatever the rules. A number is
// what the numeric test accepts (grouping, "$", parentheses, a leading or
// trailing sign, an exponent); the money text has two decimals (more are
// rounded half away from zero), comma grouping and parentheses for a
// negative. A number whose money text is longer than `maxLength`, or that is
// larger than 99,999,999,999,999.99, is refused as too large.
CurrencyEntry checkCurrencyEntry(const QString& typed, const CurrencyEntryRules& rules = {});

// True when `typed` is a number the box refuses as too large.
bool tooLargeForBox(const QString& typed, const CurrencyEntryRules& rules);
// The largest amount whose money text (with the rules' sign) fits
// `maxLength` characters, as positive money text: "999.99" for six; with
// no length, 99,999,999,999,999.99.
QString largestAmountText(int maxLength, AmountSign sign = AmountSign::Positive);
// "`what` cannot be larger than 999.99." for an amount refused as too large.
QString amountLimitMessage(const QString& what, int maxLength, AmountSign sign = AmountSign::Positive);

} // namespace qm::app
