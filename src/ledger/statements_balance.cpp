/*
 * Writes the balance sheet in one pass over the account totals up to the chosen date. A change of
 * account, category or section number range prints the totals of the group being left before the
 * next heading, so accounts of one group must stand next to each other in the set. Accounts from
 * 300 up get no line of their own; their sums meet in owner's capital at the end. Uncharted texts
 * are set aside and printed after the sections.
 */
#include "ledger/statements.h"

namespace qm::ledger {

using namespace layout;

namespace {

// nullptr: the number leaves the caption as it was (below 100).
const char* sectionCaption(double n)
{
    // Tests run upwards and the first match wins, so 150 is no longer current but property. The
    // empty caption from 300 up differs from "Liabilities", which makes the loop close that
    // section; with an empty previous caption no further total is printed.
    if (n < 100) return nullptr;
    if (n < 150) return "Assets - Current";
    if (n < 200) return "Assets - Property, Plant and Equipment";
    if (n < 300) return "Liabilities";
    return "";
}

const char* categoryCaption(double n)
{
    struct Category {
        double hi;
        const char* name;
    };
    // Holds upper bounds only, so entries must stay in ascending order: 135 passes 120 and 130 and
    // stops at 140, Inventories.
    static constexpr Category kCategories[] = {
        {120, "Cash Related Accounts"},
        {130, "Receivables"},
        {140, "Inventories"},
        {150, "Prepaid Items"},
        {160, "Long-Term Investments"},
        {170, "Land"},
        {180, "Buildings"},
        {190, "Equipment"},
        {200, "Intangibles"},
        {210, "Short-term Payables"},
        {220, "Employee Payroll Related Payables"},
        {230, "Employer Payroll Related Payables"},
        {240, "Sales Tax"},
        {250, "Deferred Revenues and Current Portion of Long-Term Debt"},
        {300, "Long-Term Liabilities"},
    };
    if (n < 100) return nullptr;
    for (const auto& c : kCategories) {
        if (n < c.hi) return c.name;
    }
    return "";
}

} // namespace

QString balanceSheetReport(const JournalSummary& journal, const QString& company, const QDate& asOf)
{
    // An empty key lifts the date limit. Otherwise keys are compared as text, and the chosen day
    // itself is included.
    const QString asOfKey = dateSortKey(asOf);
    const QString asOfText = dateText(asOf);

    // One line per account with its sum: the loop below sees each account
    // once, in the order of the account texts.
    const QVector<JournalEntryLine> set = accountTotals(
        journal, [&](const JournalDaySum& l) { return asOfKey.isEmpty() || QString::compare(l.dateSort, asOfKey) <= 0; });
    if (set.isEmpty()) return QStringLiteral("No records were found before ") + asOfText + QLatin1Char('.');

    QString out = header(company, QStringLiteral("Balance Sheet"), asOfText, 70, 34);
    // The previous captions are those last printed, while held is the text of an account whose
    // line is still waiting to be written.
    QString section, category, previousSection, previousCategory, held;
    double previous = 0;
    qm::Money sectionSum, categorySum, balance;
    qm::Money current, fixed, liabilities, equity, revenues, expenses, unchartedSum;
    QString unchartedLines;

    // Prints the account just finished, so it must run before previous, balance and held are
    // changed. The range keeps equity, revenue and expense accounts off the sheet.
    auto accountLine = [&] {
        if (!held.isEmpty() && inRange(previous, 100, 300))
            out += itemLine(QString(6, QLatin1Char(' ')) + held, moneyText(balance), 58);
    };
    auto categoryTotal = [&] { out += totalLines(QStringLiteral("Total    "), moneyText(categorySum), 58); };
    // Uses previousSection because section already names the next group when this runs.
    auto sectionTotal = [&] {
        out += totalLines(QStringLiteral("Total ") + previousSection + QStringLiteral("    "), moneyText(sectionSum),
                          69);
    };

    for (const auto& l : set) {
        const double n = accountNumberOf(l.description);
        // Such texts take a positive amount as a credit, as liabilities do.
        if (isUncharted(n)) {
            if (l.hasAmount && !l.amount.isZero()) {
                unchartedLines += unchartedLine(l.description, moneyText(l.amount), 58);
                unchartedSum += l.amount;
            }
            continue;
        }
        // These sums run for the whole report, apart from sectionSum and categorySum, which
        // restart with each heading.
        if (l.hasAmount) {
            if (inRange(n, 100, 150)) current += l.amount;
            else if (inRange(n, 150, 200)) fixed += l.amount;
            else if (inRange(n, 200, 300)) liabilities += l.amount;
            else if (inRange(n, 300, 400)) equity += l.amount;
            else if (inRange(n, 400, 500)) revenues += l.amount;
            else if (inRange(n, 500, 600)) expenses += l.amount;
        }
        if (const char* s = sectionCaption(n)) section = QString::fromLatin1(s);
        if (const char* c = categoryCaption(n)) category = QString::fromLatin1(c);
        // Neighbouring texts with the same number share one line: their amounts add up and the
        // last text with an amount is shown.
        if (n != previous) {
            accountLine();
            previous = n;
            balance = {};
            // An account without a numeric amount must not borrow the
            // previous account's text.
            held.clear();
        }
        // The finished account line comes first, then its category total, then the section total,
        // then new headings. The category heading is tested again below so that it lands under a
        // new section heading.
        if (category != previousCategory && !previousCategory.isEmpty()) categoryTotal();
        if (section != previousSection) {
            if (!previousSection.isEmpty()) sectionTotal();
            // Asset numbers come before the liabilities, so current and fixed are complete here.
            if (section == QLatin1String("Liabilities"))
                out += totalLines(QStringLiteral("Total Assets   "), moneyText(current + fixed), 69) + kCrLf;
            out += kCrLf + section + kCrLf;
            previousSection = section;
            sectionSum = {};
        }
        if (category != previousCategory) {
            out += kCrLf + QStringLiteral("   ") + category + kCrLf;
            previousCategory = category;
            categorySum = {};
        }
        if (l.hasAmount) {
            sectionSum += l.amount;
            categorySum += l.amount;
            balance += l.amount;
            held = l.description;
        }
    }
    // The last account, category and section have no successor to trigger their output, so they
    // are closed here.
    accountLine();
    if (!previousCategory.isEmpty()) categoryTotal();
    if (!previousSection.isEmpty()) sectionTotal();
    if (!unchartedLines.isEmpty()) {
        out += kCrLf + kUnchartedCaption + kCrLf + unchartedLines;
        out += totalLines(QStringLiteral("Total ") + kUnchartedCaption + QStringLiteral("    "),
                          moneyText(unchartedSum), 69);
        out += kCrLf;
    }

    // Expenses are added because they carry the opposite sign to revenues: equity 1000, revenues
    // 500 and expenses -200 give a capital of 1300.
    const qm::Money capital = equity + revenues + expenses;
    out += QStringLiteral("Owner's Equity") + kCrLf + kCrLf;
    // The rule spans only the "Total" part of the owner's capital line.
    QString label = QStringLiteral("   Owner`s Capital   ") + shortDate(asOf) + QStringLiteral("   ");
    const QString right = QStringLiteral("Total    ") + moneyText(capital);
    // Leaves at least one blank between label and total: with a right part of 20 characters the
    // label is cut to 37, and 58 - 37 - 20 is 1.
    if (label.size() + right.size() > 57) label.truncate(std::max<qsizetype>(0, 57 - right.size()));
    out += QString(58 - right.size(), QLatin1Char(' ')) + QString(right.size(), QLatin1Char('_')) + kCrLf;
    out += label + QString(58 - label.size() - right.size(), QLatin1Char(' ')) + right + kCrLf;
    out += kCrLf;
    // Uncharted amounts count on the credit side here without becoming part of the capital line
    // above.
    out += totalLines(QStringLiteral("Total Liability and Owner`s Equity   "), moneyText(capital + liabilities + unchartedSum), 69);
    out += kCrLf;
    return out;
}

QString balanceSheetReport(const QVector<JournalEntryLine>& journal, const QString& company, const QDate& asOf)
{
    return balanceSheetReport(summarizeJournal(journal), company, asOf);
}

} // namespace qm::ledger
