#include "app/currencyentry.h"

#include "app/filters.h"
#include "platform/money.h"
#include "platform/numscan.h"
#include "platform/usformat.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace qm::app {

namespace {

const QString kBlank = QStringLiteral(" ");

// 99,999,999,999,999.99: the most nines the money range holds.
constexpr int kMostDigits = 14;

Money largestAmount(int maxLength, AmountSign sign)
{
    Money largest;
    std::int64_t units = 10;
    for (int digits = 1; digits <= kMostDigits; ++digits, units *= 10) {
        // 9.99, 99.99, 999.99, ...
        const Money m = Money::fromRaw(units * Money::Scale - Money::Scale / 100);
        QString text = (sign == AmountSign::Negative ? -m : m).toPlainText();
        FilterCurrency(text);
        if (maxLength > 0 && text.size() > maxLength)
            break;
        largest = m;
    }
    return largest;
}

QString moneyText(Money m)
{
    QString text = m.toPlainText();
    FilterCurrency(text);
    return text;
}

// A price may be negative: its limit below is told as what it is.
QString tooLargeMessage(const CurrencyEntryRules& rules, bool negative)
{
    if (rules.sign == AmountSign::AsTyped && negative)
        return rules.what + QStringLiteral(" cannot be less than ")
            + moneyText(-largestAmount(rules.maxLength, AmountSign::Negative)) + QLatin1Char('.');
    // A box with a largest amount of its own names that one alone.
    if (rules.largest > Money())
        return rules.what + QStringLiteral(" cannot be larger than ")
            + moneyText(std::min(rules.largest, largestAmount(rules.maxLength, rules.sign))) + QLatin1Char('.');
    return amountLimitMessage(rules.what, rules.maxLength, rules.sign);
}

} // namespace

CurrencyEntry checkCurrencyEntry(const QString& typed, const CurrencyEntryRules& rules)
{
    if (typed == kBlank)
        return {typed, false, {}};
    QString t = typed;
    FilterText(t);
    if (t == kBlank && rules.blankAllowed)
        return {t, false, {}};
    // A number written out, even one beyond every range (1E400): when it is
    // refused, the reason is its size.
    const std::optional<numscan::Number> scanned = numscan::scan(rules.testTyped ? typed : t);
    if (!scanned)
        return {t, true, false, rules.message, kCurrencyEntryTitle};
    const std::optional<numscan::Number> cleaned = rules.testTyped ? numscan::scan(t) : scanned;
    const CurrencyEntry tooLarge{t, true, true, tooLargeMessage(rules, cleaned && cleaned->negative), rules.what};
    std::optional<Money> value = us::ccur(t);
    // Beyond the money range; the most negative amount has no positive
    // counterpart.
    if (!value || value->raw() == std::numeric_limits<std::int64_t>::min())
        return tooLarge;
    if (rules.sign != AmountSign::AsTyped && *value < Money())
        value = -*value;
    if (rules.sign == AmountSign::Negative)
        value = -*value;
    const QString money = moneyText(*value);
    if ((rules.maxLength > 0 && money.size() > rules.maxLength)
        || std::max(*value, -*value) > largestAmount(0, AmountSign::Positive)
        || (rules.largest > Money() && *value > rules.largest))
        return tooLarge;
    return {money, false, false, {}};
}

bool tooLargeForBox(const QString& typed, const CurrencyEntryRules& rules)
{
    return checkCurrencyEntry(typed, rules).tooLarge;
}

QString largestAmountText(int maxLength, AmountSign sign)
{
    const Money largest = largestAmount(maxLength, sign);
    return largest == Money() ? QString() : moneyText(largest);
}

QString amountLimitMessage(const QString& what, int maxLength, AmountSign sign)
{
    return what + QStringLiteral(" cannot be larger than ") + largestAmountText(maxLength, sign)
        + QLatin1Char('.');
}

} // namespace qm::app
