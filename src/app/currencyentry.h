#pragma once
// The check of a money box being left, one for every window: the typed text
// is cleaned, tested for a number and, when it is one, written back as money
// text. The rules are the ways the boxes differ; the message and title are
// the ones every window shows unless its rules name another message.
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
    // What a refusal says.
    QString message = kCurrencyEntryMessage;
};

struct CurrencyEntry {
    QString text;         // what the box holds afterwards: the money text, " ", or the cleaned text refused
    bool refused = false; // the focus stays in the box and `message` is shown
    QString message;      // the rules' message when refused, else empty
};

// A text that is exactly " " is left alone, whatever the rules. A number is
// what the numeric test accepts (grouping, "$", parentheses, a leading or
// trailing sign, an exponent) within the money range; the money text has two
// decimals (more are rounded half away from zero), comma grouping and
// parentheses for a negative.
CurrencyEntry checkCurrencyEntry(const QString& typed, const CurrencyEntryRules& rules = {});

// True when `typed` is an amount that only its money text's length refuses:
// the box holds no amount that large.
bool tooLargeForBox(const QString& typed, const CurrencyEntryRules& rules);
// The largest amount whose money text (with the rules' sign) fits
// `maxLength` characters, as positive money text: "999.99" for six.
QString largestAmountText(int maxLength, AmountSign sign = AmountSign::Positive);
// "`what` cannot be larger than 999.99." for an amount refused as too large.
QString amountLimitMessage(const QString& what, int maxLength, AmountSign sign = AmountSign::Positive);

} // namespace qm::app
