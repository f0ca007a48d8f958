#include "forms/postingwrite.h"

#include "app/accountentry.h"
#include "forms/invoiceamounts.h"

namespace qm::forms {

Money postedAmount(const QString& amount)
{
    return amountValue(amount.trimmed()).value_or(Money{});
}

std::optional<PostingRefusal> postingRefusal(const QList<PostingRow>& rows,
                                             const std::function<bool(const QString& account)>& isAccount)
{
    for (int r = 0; r < rows.size(); ++r) {
        const PostingRow& row = rows.at(r);
        if (postedAmount(row.amount) == Money{} || (isAccount && isAccount(row.account)))
            continue;
        return PostingRefusal{r, row.label, app::rowWithoutAccountMessage(row.label)};
    }
    return std::nullopt;
}

std::optional<PostingRefusal> postingRefusal(const QList<PostingRow>& rows, const QStringList& chart)
{
    return postingRefusal(rows, [&chart](const QString& account) { return app::isChartAccount(account, chart); });
}

QList<PostingRow> postingRows(const QStringList& amounts, const QStringList& accounts, const QString& prefix)
{
    QList<PostingRow> rows;
    for (int r = 0; r < amounts.size(); ++r)
        rows.append({amounts.at(r), accounts.value(r), QStringLiteral("%1 %2").arg(prefix).arg(r + 1)});
    return rows;
}

} // namespace qm::forms
