/*
 * Derives closing capital from the journal: what stood in accounts 300 to 600 before From, plus
 * the period's net income and equity postings. Earlier revenues and expenses count in the opening
 * figure, so past results carry forward without closing entries. The draw rows feed one printed
 * line and stay out of the sums.
 */
#include "ledger/statements.h"

namespace qm::ledger {

using namespace layout;

QString ownersEquityReport(const JournalSummary& journal, const QVector<ReportDrawRow>& drawRows,
                           const QString& company, const QDate& from, const QDate& to)
{
    // Both dates are required, since From separates opening equity from the period and To ends it.
    if (!from.isValid() || !to.isValid()) return dateCheckMessage(false);
    const QString fromKey = dateSortKey(from), toKey = dateSortKey(to);

    // Summed per account first: the account number is read once per account.
    qm::Money opening, equity, revenues, expenses;
    // Strictly before From here and from From onwards below, so a posting on the From day lands in
    // the period and is not counted twice.
    const auto before = accountTotals(journal, [&](const JournalDaySum& l) {
        return QString::compare(l.dateSort, fromKey) < 0;
    });
    for (const auto& a : before) {
        if (inRange(accountNumberOf(a.description), 300, 600)) opening += a.amount;
    }
    const auto within = accountTotals(journal, [&](const JournalDaySum& l) {
        return QString::compare(l.dateSort, fromKey) >= 0 && QString::compare(l.dateSort, toKey) <= 0;
    });
    for (const auto& a : within) {
        const double n = accountNumberOf(a.description);
        if (inRange(n, 300, 400)) equity += a.amount;
        else if (inRange(n, 400, 500)) revenues += a.amount;
        else if (inRange(n, 500, 600)) expenses += a.amount;
    }
    // Expenses carry a minus sign when they reduce income: 500 + (-200) gives 300.
    const qm::Money netIncome = revenues + expenses;

    qm::Money draws;
    for (const auto& r : drawRows) {
        if (!r.description.startsWith(QStringLiteral("312"))) continue;
        if (!inPeriod(r.dateSort, fromKey, toKey)) continue;
        // A draw whose amount text does not parse is left out of the printed figure.
        if (const auto a = qm::Money::parse(r.amount)) draws += *a;
    }

    // The journal already carries every draw and contribution of the period
    // in the equity sum; adding the table's draws again would count them
    // twice, and the closing capital would no longer match the balance sheet.
    const qm::Money increase = netIncome + equity;
    // With opening 1000, net income 300 and equity postings of -50, the increase is 250 and the
    // closing capital 1250.
    const qm::Money closing = opening + increase;

    const QString span = shortDate(from) + QStringLiteral(" To ") + shortDate(to);
    QString out = header(company, QStringLiteral("Statement of Owner`s Equity"),
                         dateText(from) + QStringLiteral("  To  ") + dateText(to), 70, 35);
    out += kCrLf + itemLine(QStringLiteral("Owner`s Equity   ") + dateText(from), moneyText(opening), 69);
    out += kCrLf + itemLine(QStringLiteral("Net Income   ") + span, moneyText(netIncome), 58);
    out += kCrLf + itemLine(QStringLiteral("Owner`s Draw ") + span, moneyText(draws), 58);
    out += kCrLf + itemLine(QStringLiteral("Increase in capital"), moneyText(increase), 69);
    out += totalLines(QStringLiteral("Owner`s Capital   ") + shortDate(to) + QStringLiteral("   "),
                      moneyText(closing), 69, 68);
    out += kCrLf;
    return out;
}

QString ownersEquityReport(const QVector<JournalEntryLine>& journal, const QVector<ReportDrawRow>& drawRows,
                           const QString& company, const QDate& from, const QDate& to)
{
    return ownersEquityReport(summarizeJournal(journal), drawRows, company, from, to);
}

} // namespace qm::ledger
