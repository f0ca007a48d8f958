/*
 * Decides which account of a chart a piece of text means. A chart is indexed once in the
 * AccountChart constructor, by whole text, by leading number and by bare name, and named() tries
 * the three in that order. The free functions each build such a chart for a single question, the
 * overloads taking a bar-separated list by splitting it first. Whoever has many texts to look up
 * in one chart does better to keep one AccountChart, since building it walks the whole list.
 */
#include "app/accountentry.h"

#include "platform/usformat.h"

namespace qm::app {

namespace {

QString numberOf(const QString& account)
{
    const qsizetype blank = account.indexOf(u' ');
    return blank < 0 ? account : account.left(blank);
}

QString nameOf(const QString& account)
{
    const qsizetype blank = account.indexOf(u' ');
    return blank < 0 ? QString() : account.mid(blank + 1).trimmed();
}

} // namespace

// The first word alone decides: "401 Sales" passes on "401", while "100s - Cash" fails because
// "100s" is not numeric. Blank text has no first word and fails too.
bool isAccountText(const QString& text)
{
    const QString number = numberOf(text.trimmed());
    return !number.isEmpty() && us::isNumeric(number);
}

namespace {

// The number a text begins with, read as the reports read it: the part
// before its first blank, or the whole text without one.
std::optional<double> leadingNumber(const QString& trimmed)
{
    const QString number = numberOf(trimmed);
    if (number.isEmpty())
        return std::nullopt;
    return us::toDouble(number);
}

} // namespace

AccountChart::AccountChart(const QStringList& entries)
{
    for (const QString& entry : entries) {
        const QString account = entry.trimmed();
        // Headings are dropped before the index is taken, so the indexes stored in the three
        // tables count accounts, not chart entries.
        if (!isAccountText(account))
            continue;
        const int index = int(accounts_.size());
        accounts_ << account;
        if (const QString key = account.toCaseFolded(); !whole_.contains(key))
            whole_.insert(key, index);
        if (const std::optional<double> n = leadingNumber(account); n && !byNumber_.contains(*n))
            byNumber_.insert(*n, index);
        if (const QString name = nameOf(account).toCaseFolded(); !name.isEmpty()) {
            // A name two accounts share names neither.
            const auto it = byName_.constFind(name);
            // A third holder of the name finds the -1 already there and writes -1 again, so a
            // shared name never comes back into use.
            byName_.insert(name, it == byName_.cend() ? index : -1);
        }
    }
}

std::optional<QString> AccountChart::named(const QString& text) const
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty() || wanted.contains(u'|'))
        return std::nullopt;
    // The whole text first: of two accounts whose numbers read alike
    // ("401.1", "401.10"), the one written so.
    if (const auto it = whole_.constFind(wanted.toCaseFolded()); it != whole_.cend())
        return accounts_.at(*it);
    if (const std::optional<double> n = leadingNumber(wanted)) {
        if (const auto it = byNumber_.constFind(*n); it != byNumber_.cend())
            return accounts_.at(*it);
        // A text with a number stops here and is not tried as a name, so an unknown number cannot
        // land on another account.
        return std::nullopt;
    }
    if (const auto it = byName_.constFind(wanted.toCaseFolded()); it != byName_.cend() && *it >= 0)
        return accounts_.at(*it);
    return std::nullopt;
}

std::optional<QString> accountNamedBy(const QString& typed, const QStringList& chart)
{
    return AccountChart(chart).named(typed);
}

std::optional<QString> accountNamedBy(const QString& typed, const QString& barList)
{
    return accountNamedBy(typed, barList.split(u'|', Qt::SkipEmptyParts));
}

bool namesAccount(const QString& stored, const QStringList& chart)
{
    return accountNamedBy(stored, chart).has_value();
}

bool namesAccount(const QString& stored, const QString& barList)
{
    return namesAccount(stored, barList.split(u'|', Qt::SkipEmptyParts));
}

std::optional<QString> accountToKeep(const QString& shown, const QString& stored, const QStringList& chart)
{
    const std::optional<QString> account = accountNamedBy(shown, chart);
    // With "401 Sales" in the chart, a row storing "401 Sales Income" keeps those words if the box
    // still shows them; typing "401" instead gives "401 Sales".
    if (account && shown == stored)
        return stored;
    return account;
}

std::optional<QString> accountToKeep(const QString& shown, const QString& stored, const QString& barList)
{
    return accountToKeep(shown, stored, barList.split(u'|', Qt::SkipEmptyParts));
}

QString rowWithoutAccountMessage(const QString& row, const QString& account)
{
    // A text the chart lacks (another program's, an account since removed)
    // is named, so the user knows which line to mend and why.
    const QString shown = account.trimmed();
    if (!shown.isEmpty())
        return row
               + QStringLiteral(" has an amount and the account \"%1\", which is not in the chart of accounts: "
                                "nothing was saved.\r\nPick an account from the chart in its place.")
                     .arg(shown);
    return row + QStringLiteral(" has an amount but no account of the chart: nothing was saved.\r\n")
           + kInvalidAccountMessage;
}

} // namespace qm::app
