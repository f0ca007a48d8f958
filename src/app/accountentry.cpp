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

bool isAccountText(const QString& text)
{
    const QString number = numberOf(text.trimmed());
    return !number.isEmpty() && us::isNumeric(number);
}

std::optional<QString> accountNamedBy(const QString& typed, const QStringList& chart)
{
    const QString wanted = typed.trimmed();
    if (wanted.isEmpty() || wanted.contains(u'|'))
        return std::nullopt;
    std::optional<QString> byName;
    int named = 0;
    for (const QString& entry : chart) {
        const QString account = entry.trimmed();
        if (!isAccountText(account))
            continue;
        if (account.compare(wanted, Qt::CaseInsensitive) == 0 || numberOf(account) == wanted)
            return account;
        const QString name = nameOf(account);
        if (!name.isEmpty() && name.compare(wanted, Qt::CaseInsensitive) == 0) {
            byName = account;
            ++named;
        }
    }
    // A name two accounts share names neither.
    if (named == 1)
        return byName;
    return std::nullopt;
}

std::optional<QString> accountNamedBy(const QString& typed, const QString& barList)
{
    return accountNamedBy(typed, barList.split(u'|', Qt::SkipEmptyParts));
}

bool isChartAccount(const QString& stored, const QStringList& chart)
{
    const std::optional<QString> account = accountNamedBy(stored, chart);
    return account && *account == stored.trimmed();
}

bool isChartAccount(const QString& stored, const QString& barList)
{
    return isChartAccount(stored, barList.split(u'|', Qt::SkipEmptyParts));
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
