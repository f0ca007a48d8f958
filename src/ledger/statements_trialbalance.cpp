/*
 * Lists account balances up to a date in a debit or a credit column and totals both columns. One
 * pass over the account totals prints an account when the next number arrives, and closes
 * categories and types when their names change. Choosing the column also adds to the column
 * totals, so printing and totalling happen together. Uncharted texts are kept back and printed
 * after the charted accounts, but enter the same column totals.
 */
#include "ledger/statements.h"

namespace qm::ledger {

using namespace layout;

namespace {

// A null result leaves the caller's current type unchanged; categoryName follows the same rule.
const char* typeName(double n)
{
    if (inRange(n, 100, 200)) return "Assets";
    if (inRange(n, 200, 300)) return "Liabilities";
    if (inRange(n, 300, 400)) return "Owner`s Equity";
    if (inRange(n, 400, 500)) return "Revenues";
    if (inRange(n, 500, 600)) return "Operating Expenses";
    return nullptr;
}

struct Category {
    double lo, hi;
    const char* name;
};

// These ranges subdivide those in typeName, and no category crosses a type's bound. Keep it so: a
// type change is expected to bring a category change with it.
constexpr Category kCategories[] = {
    {100, 120, "Cash Related Accounts"},
    {120, 130, "Receivables"},
    {130, 140, "Inventories"},
    {140, 150, "Prepaid Items"},
    {150, 160, "Long-Term Investments"},
    {160, 170, "Land"},
    {170, 180, "Buildings"},
    {180, 190, "Equipment"},
    {190, 200, "Intangibles"},
    {200, 210, "Short-term Payables"},
    {210, 220, "Employee Payroll Related Payables"},
    {220, 230, "Employer Payroll Related Payables"},
    {230, 240, "Sales Tax"},
    {240, 250, "Deferred Revenues and Current Portion of Long-Term Debt"},
    {250, 300, "Long-Term Liabilities"},
    {300, 400, "Owner`s Equity"},
    {400, 410, "Operating Revenues"},
    {410, 500, "Other Revenues"},
    {500, 510, "Cost of Goods Sold"},
    {510, 520, "Selling Expenses"},
    {520, 550, "General and Administrative Expenses"},
    {550, 600, "Other Expenses"},
};

const char* categoryName(double n)
{
    for (const auto& c : kCategories) {
        if (inRange(n, c.lo, c.hi)) return c.name;
    }
    return nullptr;
}

} // namespace

QString trialBalanceReport(const JournalSummary& journal, const QString& company, const QDate& asOf)
{
    const QString asOfKey = dateSortKey(asOf);
    const QString asOfText = dateText(asOf);

    // One line per account with its sum: the loop below sees each account
    // once, in the order of the account texts.
    const QVector<JournalEntryLine> set = accountTotals(
        journal, [&](const JournalDaySum& l) { return asOfKey.isEmpty() || QString::compare(l.dateSort, asOfKey) <= 0; });
    if (set.isEmpty()) return QStringLiteral("No records were found before ") + asOfText + QLatin1Char('.');

    QString out = header(company, QStringLiteral("Trail Balance"), asOfText, 70, 34);
    QString type, category, previousType, previousCategory, held;
    double previous = 0;
    qm::Money balance, categorySum, typeSum, debitTotal, creditTotal;
    const qm::Money zero;
    QVector<JournalEntryLine> uncharted;

    // The column a balance stands in: assets take a positive balance as a
    // debit, every other account (and a text without a number) as a credit.
    auto column = [&](double number, qm::Money amount) {
        const bool debit = inRange(number, 100, 200) ? amount > zero : amount < zero;
        const qm::Money magnitude = amount < zero ? -amount : amount;
        (debit ? debitTotal : creditTotal) += magnitude;
        return debit ? 58 : 69;
    };
    // An account with a zero balance gets no line and does not reach the column totals.
    auto accountLine = [&] {
        if (held.isEmpty() || previous < 100 || balance.isZero()) return;
        out += itemLine(QString(6, QLatin1Char(' ')) + held, moneyText(balance), column(previous, balance));
    };
    // Totals stand in the credit column after liability, equity and revenue lines.
    auto subtotalColumn = [&] { return inRange(previous, 200, 500) ? 69 : 58; };
    auto categoryTotal = [&] {
        out += totalLines(QStringLiteral("Total    "), moneyText(categorySum), subtotalColumn());
    };
    auto typeTotal = [&] {
        out += totalLines(QStringLiteral("Total ") + previousType + QStringLiteral("    "), moneyText(typeSum),
                          subtotalColumn());
    };

    for (const auto& l : set) {
        const double n = accountNumberOf(l.description);
        if (isUncharted(n)) {
            // Kept for the end of the report, since printing it here would break into an open
            // category.
            if (l.hasAmount && !l.amount.isZero()) uncharted.push_back(l);
            continue;
        }
        if (const char* t = typeName(n)) type = QString::fromLatin1(t);
        if (const char* c = categoryName(n)) category = QString::fromLatin1(c);
        // previous is not updated here but at the end of the loop body, because the subtotals
        // below still need the old number for their column.
        if (n != previous) {
            accountLine();
            balance = {};
            held.clear();
        }
        // The category total goes out before the type total and before either sum is reset. From
        // 250 to 300 this writes the Long-Term Liabilities total, the Liabilities total, then the
        // equity headings.
        if (category != previousCategory && !previousCategory.isEmpty()) categoryTotal();
        if (type != previousType) {
            if (!previousType.isEmpty()) typeTotal();
            out += kCrLf + type + kCrLf;
            previousType = type;
            typeSum = {};
        }
        if (category != previousCategory) {
            out += kCrLf + QStringLiteral("   ") + category + kCrLf;
            previousCategory = category;
            categorySum = {};
        }
        if (l.hasAmount) {
            typeSum += l.amount;
            categorySum += l.amount;
            balance += l.amount;
            held = l.description;
        }
        // Moving this up would put the Liabilities subtotals in the column of the account that
        // follows them.
        previous = n;
    }
    // Closes the last account and its groups, which no later account would do.
    accountLine();
    if (!previousCategory.isEmpty()) categoryTotal();
    if (!previousType.isEmpty()) typeTotal();
    if (!uncharted.isEmpty()) {
        out += kCrLf + kUnchartedCaption + kCrLf;
        qm::Money sum;
        for (const auto& l : uncharted) {
            // Going through column makes these amounts count in the debit and credit totals
            // printed below.
            out += unchartedLine(l.description, moneyText(l.amount), column(accountNumberOf(l.description), l.amount));
            sum += l.amount;
        }
        out += totalLines(QStringLiteral("Total    "), moneyText(sum), 69);
    }

    out += kCrLf + kCrLf;
    // The two totals agree when asset balances equal the sum of the others: 101 at 1300, 301 at
    // 1000, 401 at 500 and 510 at -200 give debits of 1300 + 200 and credits of 1000 + 500, both
    // 1500.
    out += totalLines(QStringLiteral("Total Debit Column  "), moneyText(debitTotal), 58);
    out += kCrLf;
    out += totalLines(QStringLiteral("Total Credit Column  "), moneyText(creditTotal), 69);
    out += kCrLf;
    return out;
}

QString trialBalanceReport(const QVector<JournalEntryLine>& journal, const QString& company, const QDate& asOf)
{
    return trialBalanceReport(summarizeJournal(journal), company, asOf);
}

} // namespace qm::ledger
