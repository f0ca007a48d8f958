/*
 * Checks the amounts and accounts of posting rows before they are stored, and works out item
 * amounts and totals. Rows come in two forms: lists of texts, which postingRows turns into
 * labelled rows for postingRefusal, and record sets, whose cells are found by column name. A text
 * row's refusal comes back as a value, while the two require functions throw a DataError at the
 * first offending cell. Only rederiveLineAmounts changes the set it is given, so it has to run
 * before rowsTotal if the total is to include the reworked amounts.
 */
#include "forms/postingwrite.h"

#include "app/accountentry.h"
#include "database/schema.h"
#include "forms/invoiceamounts.h"
#include "forms/invoicegrid.h"
#include "platform/data.h"
#include "platform/recordset.h"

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
        // A row passes when its amount is nil, whatever its account says, or when isAccount
        // accepts the account. An empty isAccount accepts nothing, so the first row with an amount
        // is then refused.
        if (postedAmount(row.amount) == Money{} || (isAccount && isAccount(row.account)))
            continue;
        return PostingRefusal{r, row.label, app::rowWithoutAccountMessage(row.label, row.account)};
    }
    return std::nullopt;
}

std::optional<PostingRefusal> postingRefusal(const QList<PostingRow>& rows, const QStringList& chart)
{
    return postingRefusal(rows, [&chart](const QString& account) { return app::namesAccount(account, chart); });
}

void requireChartAccounts(data::Connection& connection, const data::Recordset& rows)
{
    if (!rows.isOpen())
        return;
    const QString table = rows.tableName();
    // Read only when the first new account text turns up, then kept for the remaining rows and
    // columns: a batch that stores no new account text costs no query.
    std::optional<app::AccountChart> chart;
    for (const database::AccountColumn& named : database::accountColumns()) {
        // A table can have several account columns, so the whole list is walked; entries of other
        // tables, and columns this set did not select, give -1 and are skipped.
        const int c = named.table.compare(table, Qt::CaseInsensitive) == 0 ? rows.fieldIndex(named.column) : -1;
        if (c < 0)
            continue;
        for (int r = 0; r < rows.recordCount(); ++r) {
            const data::RowStatus status = rows.statusAt(r);
            if (status != data::RowStatus::New && status != data::RowStatus::Modified)
                continue;
            const QVariant value = rows.valueAt(r, c);
            const QString text = value.toString();
            // A blank text names no account and passes here; an amount beside it is for
            // postingRefusal to judge. The comparison with the original applies to modified rows
            // only, since an added row has nothing stored to compare with.
            if (text.trimmed().isEmpty() || (status == data::RowStatus::Modified && value == rows.originalValueAt(r, c)))
                continue;
            if (!chart) {
                const data::QueryResult stored = connection.query(
                    QStringLiteral("SELECT AccountNumber, AccountDescription FROM ChartofAccounts "
                                   "WHERE NOT (AccountNumber = ?) ORDER BY AccountNumber"),
                    {QString()});
                QStringList accounts;
                // Each entry is number, space, description, as in "1100 Cash", with both parts
                // trimmed.
                for (const auto& cells : stored.rows)
                    accounts << cells.value(0).toString().trimmed() + u' ' + cells.value(1).toString().trimmed();
                chart.emplace(accounts);
            }
            if (chart->named(text))
                continue;
            // Rows are counted from 1 for the user: row name "Item", r = 2 and box "Account" give
            // "Item 3, Account". Without a row name the box stands alone.
            const QString where = named.row.isEmpty() ? named.box
                                                      : QStringLiteral("%1 %2, %3").arg(named.row).arg(r + 1).arg(named.box);
            throw data::DataError(
                data::ErrorKind::Constraint,
                QStringLiteral("%1: \"%2\" is no account of the Chart of Accounts now; an account deleted or "
                               "renumbered at another workstation after this window read the chart is in it no "
                               "more.\r\nPick another account in its place.")
                    .arg(where, text.trimmed()));
        }
    }
}

QList<PostingRow> postingRows(const QStringList& amounts, const QStringList& accounts, const QString& prefix)
{
    QList<PostingRow> rows;
    // The amounts decide how many rows there are. A shorter accounts list yields empty accounts
    // for the rest, and surplus accounts are dropped.
    for (int r = 0; r < amounts.size(); ++r)
        rows.append({amounts.at(r), accounts.value(r), QStringLiteral("%1 %2").arg(prefix).arg(r + 1)});
    return rows;
}

std::optional<QString> derivedLineAmount(const QString& quantity, const QString& unitPrice)
{
    const QString blank = QStringLiteral(" ");
    // Both inputs are cleaned first, so the product comes from the values that will be stored
    // rather than from the raw typing. A blank one becomes a single space and skips the cleaner.
    const auto stored = [&](CellCleaner cleaner, const QString& text) {
        return text.trimmed().isEmpty() ? blank : cleanCell(cleaner, text);
    };
    LineAmountInput in;
    in.quantity = stored(CellCleaner::Quantity, quantity);
    in.unitPrice = stored(CellCleaner::Currency, unitPrice);
    in.onRow = false;
    const LineAmount r = calculateLineAmount(in);
    if (r.refused)
        return std::nullopt;
    return r.amountText;
}

RederivedRows rederiveLineAmounts(data::Recordset& items)
{
    RederivedRows out;
    const int quantity = items.fieldIndex(QStringLiteral("Quantity"));
    const int price = items.fieldIndex(QStringLiteral("UnitPrice"));
    const int amount = items.fieldIndex(QStringLiteral("Amount"));
    if (!items.isOpen() || quantity < 0 || price < 0 || amount < 0)
        return out;
    // Null and empty text are made equal, so a cell that only went from one to the other does not
    // count as changed.
    const auto text = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    for (int r = 0; r < items.recordCount(); ++r) {
        const data::RowStatus status = items.statusAt(r);
        if (status == data::RowStatus::Unchanged || status == data::RowStatus::Deleted)
            continue;
        const QString q = text(items.valueAt(r, quantity));
        const QString p = text(items.valueAt(r, price));
        const QString was = text(items.valueAt(r, amount));
        // An amount changed here without its quantity or price is worked
        // from them as well: it never stands beside them as something else.
        const bool own = status == data::RowStatus::New || q != text(items.originalValueAt(r, quantity))
                         || p != text(items.originalValueAt(r, price)) || was != text(items.originalValueAt(r, amount));
        if (!own)
            continue;
        const std::optional<QString> a = derivedLineAmount(q, p);
        // The row keeps its old amount and the loop goes on, so later rows are still worked out.
        // Only the first index is kept: refusals at rows 2 and 5 leave refused at 2.
        if (!a) {
            if (out.refused < 0)
                out.refused = r;
            continue;
        }
        // The same amount in another form ("30" for "30.00") stays as it is.
        if (amountValue(was.trimmed()) == amountValue(a->trimmed()) && (was.trimmed().isEmpty() == a->trimmed().isEmpty()))
            continue;
        // Blankness has to match as well as value for the old text to stay, so a word left in
        // Amount is replaced when the worked amount is blank.
        items.setValueAt(r, amount, *a);
        out.changed << r;
    }
    return out;
}

Money rowsTotal(const data::Recordset& items)
{
    Money sum;
    // A closed set or one without an Amount column totals zero instead of failing.
    const int amount = items.isOpen() ? items.fieldIndex(QStringLiteral("Amount")) : -1;
    if (amount < 0)
        return sum;
    for (int r = 0; r < items.recordCount(); ++r)
        sum += postedAmount(items.valueAt(r, amount).toString());
    return sum;
}

void requireAmountsReadBack(const data::Recordset& rows, const QStringList& columns)
{
    for (const QString& name : columns) {
        const int c = rows.fieldIndex(name);
        if (c < 0)
            continue;
        for (int r = 0; r < rows.recordCount(); ++r) {
            if (rows.statusAt(r) == data::RowStatus::Unchanged || rows.statusAt(r) == data::RowStatus::Deleted)
                continue;
            const QVariant v = rows.valueAt(r, c);
            if (rows.statusAt(r) != data::RowStatus::New && v == rows.originalValueAt(r, c))
                continue; // as stored: not this write's to judge
            const QString text = v.toString();
            if (text.trimmed().isEmpty())
                continue;
            // This asks whether the text reads as an amount at all, not whether it is other than
            // zero, so "0.00" passes.
            if (amountValue(text.trimmed()))
                continue;
            throw data::DataError(data::ErrorKind::Constraint,
                                  QStringLiteral("The field %1 holds \"%2\", which would not be stored as the amount it "
                                                 "shows.")
                                      .arg(name, text));
        }
    }
}

} // namespace qm::forms
