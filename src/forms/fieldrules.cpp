/*
 * Works out what a box's text becomes when it is left and when its record is saved, and prepares
 * and searches account lists. leaveText() and savedValue() both go through cleaned(), which picks
 * the app filter, so shown and stored text follow the same filters. buildAccountListing() joins
 * the accounts into a text with "|" after each one, the kind of list acceptedAccount() looks an
 * entry up in. Nothing is kept between calls.
 */
#include "forms/fieldrules.h"

#include <algorithm>

#include "app/accountentry.h"
#include "app/currencyentry.h"
#include "app/filters.h"

namespace qm::forms {

QString cleaned(Cleaner cleaner, const QString& text)
{
    QString t = text;
    switch (cleaner) {
    case Cleaner::Text:
        app::FilterText(t);
        break;
    case Cleaner::Name:
        app::FilterName(t);
        break;
    case Cleaner::Phone:
        app::FilterPhone(t);
        break;
    case Cleaner::State:
        app::FilterState(t);
        break;
    case Cleaner::Currency:
        app::FilterCurrency(t);
        break;
    case Cleaner::Date:
        app::FilterDate(t);
        break;
    }
    return t;
}

namespace {

bool fits(int width, const QString& text)
{
    // A width of 0 or less means no limit.
    return width <= 0 || text.size() <= width;
}

} // namespace

LeaveResult leaveText(LeaveRule rule, Cleaner cleaner, int width, const QString& text)
{
    if (text == kBlank)
        return {text, false};
    switch (rule) {
    case LeaveRule::Clean:
        return {cleaned(cleaner, text), false};
    case LeaveRule::CleanAndCut: {
        // This rule cleans as plain text whichever cleaner was passed in.
        const QString t = cleaned(Cleaner::Text, text);
        return {width > 0 ? t.left(width) : t, false};
    }
    case LeaveRule::UnitPrice: {
        // A price may be negative. A number whose money text the column
        // cannot hold is refused as too large.
        const app::CurrencyEntry e = app::checkCurrencyEntry(
            text, {.sign = app::AmountSign::AsTyped, .maxLength = width, .what = QStringLiteral("Unit Price")});
        // The message is filled only for an amount that is too large; any other refusal comes back
        // without one.
        return {e.text, e.refused, e.tooLarge ? e.message : QString()};
    }
    case LeaveRule::Account:
        break;
    }
    return {text, false};
}

std::optional<QString> savedValue(Cleaner cleaner, int width, const QString& text)
{
    // No value at all, which callers must tell apart from an empty text.
    if (text == kBlank)
        return std::nullopt;
    QString value = cleaned(cleaner, text);
    // A date its box does not hold is never stored cut to the column: as
    // MM/DD/YY it would read as another date.
    if (!fits(width, value) && cleaner == Cleaner::Date)
        return std::nullopt;
    // When the currency filter's text is too wide, what was typed is tried again through the text
    // filter alone, before any cut.
    if (!fits(width, value) && cleaner == Cleaner::Currency)
        value = cleaned(Cleaner::Text, text);
    if (!fits(width, value))
        value = value.left(width); // the boxes' limits keep this from happening
    return value;
}

bool changeMarksRecord(ChangeRule rule, bool fileTabSelected)
{
    return rule == ChangeRule::Always || fileTabSelected;
}

AccountListing buildAccountListing(const QList<ChartRow>& rows)
{
    AccountListing out;
    QString type;
    QString category;
    for (const ChartRow& r : rows) {
        // A heading is written whenever the type differs from the row before, so rows must come
        // grouped or headings repeat. Leading rows with an empty type get none.
        if (r.type != type) {
            type = r.type;
            out.lines << type;
        }
        if (r.category != category) {
            category = r.category;
            out.lines << category;
        }
        const QString account = r.number + kBlank + r.description;
        out.lines << account;
        out.accountList += account + QLatin1Char('|');
    }
    return out;
}

void sortChartRows(QList<ChartRow>& rows)
{
    // Numbers compare as text, so "1000" comes before "200". Rows whose numbers differ only in
    // case keep their order.
    std::stable_sort(rows.begin(), rows.end(), [](const ChartRow& a, const ChartRow& b) {
        return a.number.compare(b.number, Qt::CaseInsensitive) < 0;
    });
}

std::optional<QString> acceptedAccount(const QString& accountList, const QString& text)
{
    return app::accountNamedBy(text, accountList);
}

bool accountAccepted(const QString& accountList, const QString& text)
{
    return acceptedAccount(accountList, text).has_value();
}

QStringList cacheEntries(const QStringList& array, int count, const QString& tag, CacheEntry how)
{
    QStringList out;
    // Element 0 is never read, and count is the last index wanted: with count 5 and 4 elements, 1
    // to 3 are read.
    for (int i = 1; i <= count && i < array.size(); ++i) {
        const QString& element = array.at(i);
        const qsizetype bar = element.indexOf(QLatin1Char('|'));
        // The tag includes its bar. For the tag "A|", the element "A|x|y" leaves "x|y", given
        // whole by WholeRest and otherwise as "x". An element without a bar is all tag: WholeRest
        // adds an empty text for it, the other way nothing.
        const QString elementTag = bar < 0 ? element : element.left(bar + 1);
        if (elementTag != tag)
            continue;
        const QString rest = bar < 0 ? QString() : element.mid(bar + 1);
        if (how == CacheEntry::WholeRest) {
            out << rest;
            continue;
        }
        if (rest.isEmpty())
            continue;
        const qsizetype next = rest.indexOf(QLatin1Char('|'));
        out << (next < 0 ? rest : rest.left(next));
    }
    return out;
}

} // namespace qm::forms
