/*
 * Sums the period's postings by account number text, then walks a fixed table of categories under
 * four sections and lists the chart accounts whose numbers fall into each range. The chart decides
 * which accounts can appear; the journal supplies the sums. Accounts with a zero sum are left out,
 * and a category without lines loses its caption, but section headings, group headings and section
 * totals are printed regardless.
 */
#include "ledger/statements.h"

#include "platform/usformat.h"

#include <QHash>
#include <algorithm>

namespace qm::ledger {

using namespace layout;

namespace {

// The section field is an index into kFlowSections. A group heading is carried by the first
// category of its group, so reordering entries can move a heading.
struct FlowCategory {
    int section;
    const char* group; // nullptr: no group heading
    double lo, hi;
    const char* caption;
};

// Order within a section is the printing order. The ranges together run from 100 to 600 and
// neighbours share only a bound, so a changed bound must be changed in the adjoining entry too,
// which may belong to another section.
constexpr FlowCategory kFlowCategories[] = {
    {0, "   Assets", 130, 140, "      Inventories"},
    {0, nullptr, 140, 150, "      Prepaid Items"},
    {0, "   Revenues", 400, 410, "      Operating Revenues"},
    {0, nullptr, 410, 500, "      Other Revenues"},
    {0, "   Operating Expenses", 500, 510, "      Cost of Goods Sold"},
    {0, nullptr, 510, 520, "      Selling Expenses"},
    {0, nullptr, 520, 550, "      General and Administrative Expenses"},
    {0, nullptr, 550, 600, "      Other Expenses"},
    {1, "   Assets", 150, 160, "      Long-Term Investments"},
    {1, nullptr, 160, 170, "      Land"},
    {1, nullptr, 170, 180, "      Buildings"},
    {1, nullptr, 180, 190, "      Equipment"},
    {1, nullptr, 190, 200, "      Intangibles"},
    {2, "   Assets", 120, 130, "      Receivables"},
    {2, "   Liabilities", 200, 210, "      Short-Term Payables"},
    {2, nullptr, 210, 220, "      Employee Payroll Related Payables"},
    {2, nullptr, 220, 230, "      Employer Payroll Related Payables"},
    {2, nullptr, 230, 240, "      Sales Tax"},
    {2, nullptr, 240, 250, "      Deferred Revenues and Current Portion of Long-Term Debt"},
    {2, nullptr, 250, 300, "      Long Term Liabilities"},
    {2, nullptr, 300, 400, "   Owner`s Equity"},
    {3, "   Assets", 100, 120, "      Cash Related Accounts"},
};

struct FlowSection {
    const char* heading;
    const char* totalLabel;
};

// Position matters: the report loop runs over four sections and uses its counter both here and
// against FlowCategory::section.
constexpr FlowSection kFlowSections[] = {
    {"Cash Flows from Operating activites:", "Total cash paid for operations   "},
    {"Cash Flows from Investing Activies:", "Net investing activities   "},
    {"Cash Flows from Financing Activies:", "Net financing activities   "},
    {"Cash Related Accounts activites:", "Total Cash Related Accounts activites   "},
};

} // namespace

QString cashFlowReport(const JournalSummary& journal, const QVector<ReportChartRow>& chart,
                       const QString& company, const QDate& from, const QDate& to)
{
    // Only a journal without any content stops here. A period without postings still yields the
    // full frame with zero totals.
    if (journal.isEmpty()) return kNoRecords;
    const QString fromKey = dateSortKey(from), toKey = dateSortKey(to);
    // One missing date is enough to drop the period and take postings of all dates.
    const bool allDates = fromKey.isEmpty() || toKey.isEmpty();

    // Period sums per exact account number text, gathered once: per account
    // text first, so each text is cut once.
    QHash<QString, qm::Money> sums;
    const auto totals = accountTotals(journal, [&](const JournalDaySum& l) {
        return l.hasAmount && (allDates || inPeriod(l.dateSort, fromKey, toKey));
    });
    // The key is the text before the first blank, or the whole text if there is none. "101 Cash"
    // and "101 Bank" therefore both add to "101".
    for (const auto& a : totals) {
        const int blank = int(a.description.indexOf(QLatin1Char(' ')));
        sums[blank < 0 ? a.description : a.description.left(blank)] += a.amount;
    }

    QVector<ReportChartRow> rows;
    for (const auto& r : chart) {
        if (!r.accountNumber.isEmpty()) rows.push_back(r);
    }
    // This is text order, so "1010" stands before "102"; rows with equal numbers keep their chart
    // order.
    std::stable_sort(rows.begin(), rows.end(), [](const ReportChartRow& a, const ReportChartRow& b) {
        return QString::compare(a.accountNumber, b.accountNumber) < 0;
    });
    // Runs parallel to rows by index, so it must be filled after the sort. A number that cannot be
    // read becomes 0 and falls below the table's ranges.
    QVector<double> values;
    values.reserve(rows.size());
    for (const auto& r : rows) values.push_back(qm::us::toDouble(r.accountNumber).value_or(0.0));

    const QString period = (dateText(from) + QStringLiteral("  To  ") + dateText(to)).trimmed();
    QString out = centreLine(reportCompanyName(company, 69)) + centreLine(QStringLiteral("Statement of Cash Flows"), 34)
                  + centreLine(period) + kRule69 + kCrLf;

    for (int s = 0; s < 4; ++s) {
        qm::Money total;
        out += kCrLf + QString::fromLatin1(kFlowSections[s].heading) + kCrLf;
        for (const auto& c : kFlowCategories) {
            if (c.section != s) continue;
            if (c.group) out += kCrLf + QString::fromLatin1(c.group) + kCrLf;
            // Lines are gathered first because the caption may be written only once it is known
            // that at least one account has a sum.
            QString buffer;
            for (qsizetype i = 0; i < rows.size(); ++i) {
                if (!inRange(values[i], c.lo, c.hi)) continue;
                // The lookup needs the exact number text; an account without postings gets zero
                // and is skipped below.
                const qm::Money sum = sums.value(rows[i].accountNumber);
                total += sum;
                if (sum.isZero()) continue;
                buffer += itemLine(QString(9, QLatin1Char(' ')) + rows[i].accountNumber + QLatin1Char(' ')
                                       + rows[i].accountDescription,
                                   moneyText(sum), 58);
            }
            if (!buffer.isEmpty()) out += kCrLf + QString::fromLatin1(c.caption) + kCrLf + buffer;
        }
        out += totalLines(QString::fromLatin1(kFlowSections[s].totalLabel), moneyText(total), 69, 69);
    }
    return out;
}

QString cashFlowReport(const QVector<JournalEntryLine>& journal, const QVector<ReportChartRow>& chart,
                       const QString& company, const QDate& from, const QDate& to)
{
    return cashFlowReport(summarizeJournal(journal), chart, company, from, to);
}

} // namespace qm::ledger
