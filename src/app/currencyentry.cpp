#include "app/currencyentry.h"

#include "app/filters.h"
#include "platform/money.h"
#include "platform/usformat.h"

#include <limits>
#include <optional>

namespace qm::app {

namespace {

const QString kBlank = QStringLiteral(" ");

} // namespace

CurrencyEntry checkCurrencyEntry(const QString& typed, const CurrencyEntryRules& rules)
{
    if (typed == kBlank)
        return {typed, false, {}};
    QString t = typed;
    FilterText(t);
    if (t == kBlank && rules.blankAllowed)
        return {t, false, {}};
    const CurrencyEntry refused{t, true, rules.message};
    std::optional<Money> value = us::isNumeric(rules.testTyped ? typed : t) ? us::ccur(t) : std::nullopt;
    if (!value)
        return refused;
    if (rules.sign != AmountSign::AsTyped && *value < Money()) {
        // The most negative amount has no positive counterpart.
        if (value->raw() == std::numeric_limits<std::int64_t>::min())
            return refused;
        value = -*value;
    }
    if (rules.sign == AmountSign::Negative)
        value = -*value;
    QString money = value->toPlainText();
    FilterCurrency(money);
    if (rules.maxLength > 0 && money.size() > rules.maxLength)
        return refused;
    return {money, false, {}};
}

bool tooLargeForBox(const QString& typed, const CurrencyEntryRules& rules)
{
    CurrencyEntryRules unlimited = rules;
    unlimited.maxLength = 0;
    return rules.maxLength > 0 && checkCurrencyEntry(typed, rules).refused
        && !checkCurrencyEntry(typed, unlimited).refused;
}

QString largestAmountText(int maxLength, AmountSign sign)
{
    QString largest;
    std::int64_t units = 10;
    for (int digits = 1; digits <= 13; ++digits, units *= 10) {
        // 9.99, 99.99, 999.99, ...
        const Money m = Money::fromRaw(units * Money::Scale - Money::Scale / 100);
        QString text = (sign == AmountSign::Negative ? -m : m).toPlainText();
        FilterCurrency(text);
        if (maxLength > 0 && text.size() > maxLength)
            break;
        largest = m.toPlainText();
        FilterCurrency(largest);
    }
    return largest;
}

QString amountLimitMessage(const QString& what, int maxLength, AmountSign sign)
{
    return what + QStringLiteral(" cannot be larger than ") + largestAmountText(maxLength, sign)
        + QLatin1Char('.');
}

} // namespace qm::app
