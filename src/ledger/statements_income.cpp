/*
 * Writes revenues and operating expenses of a period in one pass over the account totals, with
 * subtotals by category and type. A subtotal is written when the next account brings a new name,
 * so accounts of one category must be neighbours in the set. Net income is summed separately from
 * the subtotals and printed last.
 */
#include "ledger/statements.h"

#include "platform/usformat.h"

namespace qm::ledger {

using namespace layout;

namespace {

struct Names {
    const char* type;
    const char* category;
};

// Gives both names together so type and category change in step. No value means the number is
// outside 400 to 600, and the caller then keeps the names it had.
std::optional<Names> incomeNames(double n)
{
    if (inRange(n, 400, 410)) return Names{"Revenues", "Operating Revenues"};
    if (inRange(n, 410, 500)) return Names{"Revenues", "Other Revenues"};
    if (inRange(n, 500, 510)) return Names{"Operating Expenses", "Cost of Goods Sold"};
    if (inRange(n, 510, 520)) return Names{"Operating Expenses", "Selling Expenses"};
    if (inRange(n, 520, 550)) return Names{"Operating Expenses", "General and Administrative Expenses"};
    if (inRange(n, 550, 600)) return Names{"Operating Expenses", "Other Expenses"};
    return std::nullopt;
}

} // namespace

QString incomeStatementReport(const JournalSummary& journal, const QString& company,
                              const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid()) return dateCheckMessage(false);
    const QString fromKey = dateSortKey(from), toKey = dateSortKey(to);
    const QString period = dateText(from) + QStringLiteral("  To  ") + dateText(to);

    // One line per account with its sum: the loop below sees each account
    // once, in the order of the account texts.
    const QVector<JournalEntryLine> set = accountTotals(
        journal, [&](const JournalDaySum& l) { return inPeriod(l.dateSort, fromKey, toKey); });
    // Tests for postings of any account in the period. If there are postings but none to revenues
    // or expenses, the statement is printed with a net income of zero.
    if (set.isEmpty()) return kNoRecords + kCrLf + period + QLatin1Char('.');

    QString out = header(company, QStringLiteral("Income Statement"), period, 69, 35);
    // type and category describe the account being read; printedType and printedCategory describe
    // the headings already written and still open.
    QString type, category, printedType, printedCategory, label;
    double previous = 0;
    qm::Money accountSum, categorySum, typeSum;
    qm::Money revenues, expenses;

    // Writes the account that has just ended, using previous, so it has to run before the sum and
    // label are reset.
    auto accountLine = [&] {
        if (!label.isEmpty() && inRange(previous, 400, 600))
            out += itemLine(QString(6, QLatin1Char(' ')) + label, moneyText(accountSum), 58);
    };
    auto categoryTotal = [&] { out += totalLines(QStringLiteral("Total    "), moneyText(categorySum), 58, 58); };
    auto typeTotal = [&] {
        out += totalLines(QStringLiteral("Total ") + printedType + QStringLiteral("    "), moneyText(typeSum), 69, 69);
    };

    for (const auto& l : set) {
        const double n = accountNumberOf(l.description);
        // Balance sheet accounts read before the first revenue leave both names empty, so no
        // heading appears; what they add to the subtotals is discarded when the first headings
        // reset them.
        if (const auto names = incomeNames(n)) {
            type = QString::fromLatin1(names->type);
            category = QString::fromLatin1(names->category);
        }
        if (l.hasAmount) {
            if (inRange(n, 400, 500)) revenues += l.amount;
            if (inRange(n, 500, 600)) expenses += l.amount;
        }
        if (n != previous) {
            accountLine();
            previous = n;
            accountSum = {};
            // An account without a numeric amount must not borrow the
            // previous account's text.
            label.clear();
        }
        // The category total must precede the type total, and both must precede the new headings,
        // because the resets below wipe their sums. Going from 410 to 500 prints the Other
        // Revenues total, the Revenues total, then the Operating Expenses heading.
        if (category != printedCategory && !printedCategory.isEmpty()) categoryTotal();
        if (type != printedType) {
            if (!printedType.isEmpty()) typeTotal();
            out += kCrLf + type + kCrLf;
            printedType = type;
            typeSum = {};
        }
        if (category != printedCategory) {
            out += kCrLf + QStringLiteral("   ") + category + kCrLf;
            printedCategory = category;
            categorySum = {};
        }
        if (l.hasAmount) {
            typeSum += l.amount;
            categorySum += l.amount;
            accountSum += l.amount;
            label = l.description;
        }
    }
    // Nothing follows the last account to close its groups, so the same three steps are repeated
    // here.
    accountLine();
    if (!printedCategory.isEmpty()) categoryTotal();
    if (!printedType.isEmpty()) typeTotal();

    // A plain addition suffices because expenses have the opposite sign: 500 and -200 give 300.
    out += kCrLf + totalLines(QStringLiteral("Net Income    "), moneyText(revenues + expenses), 69, 69);
    return out;
}

QString incomeStatementReport(const QVector<JournalEntryLine>& journal, const QString& company,
                              const QDate& from, const QDate& to)
{
    return incomeStatementReport(summarizeJournal(journal), company, from, to);
}

} // namespace qm::ledger
