/*
 * Prepares the account selector from the chart and writes one account's ledger from the journal.
 * The selector entries and the list used to check a choice go through the same sorted copy of the
 * chart, so their order agrees. The report picks lines by the account key, sorts their indexes by
 * date, then walks them once, carrying the balance and printing just the lines inside the period.
 */
#include "ledger/report_ledger.h"

#include <algorithm>

namespace qm::ledger {

using namespace layout;

namespace {

QVector<ReportChartRow> chartInNumberOrder(const QVector<ReportChartRow>& chart)
{
    QVector<ReportChartRow> rows;
    for (const auto& r : chart) {
        if (!r.accountNumber.isEmpty()) rows.push_back(r);
    }
    // The order is that of text, not of value, so "1000" comes before "101"; rows with equal
    // numbers keep their chart order.
    std::stable_sort(rows.begin(), rows.end(), [](const ReportChartRow& a, const ReportChartRow& b) {
        return QString::compare(a.accountNumber, b.accountNumber) < 0;
    });
    return rows;
}

} // namespace

QStringList ledgerAccountEntries(const QVector<ReportChartRow>& chart)
{
    QStringList out;
    QString type, category;
    for (const auto& r : chartInNumberOrder(chart)) {
        // The previous type starts out empty, so leading rows without a type produce no heading;
        // the category below works the same way.
        if (r.accountType != type) {
            type = r.accountType;
            out << type;
        }
        if (r.accountCategory != category) {
            category = r.accountCategory;
            out << QString(6, QLatin1Char(' ')) + category;
        }
        out << QString(12, QLatin1Char(' ')) + r.accountNumber + QLatin1Char(' ') + r.accountDescription;
    }
    return out;
}

QString ledgerAccountList(const QVector<ReportChartRow>& chart)
{
    QString list;
    for (const auto& r : chartInNumberOrder(chart))
        list += r.accountNumber + QLatin1Char(' ') + r.accountDescription + QLatin1Char('|');
    return list;
}

bool isValidLedgerAccount(const QString& accountList, const QString& accountText)
{
    // An empty chart accepts nothing, not even the empty text.
    if (accountList.isEmpty()) return false;
    return accountList.contains(accountText.trimmed(), Qt::CaseSensitive);
}

std::function<bool(const QString&)> ledgerLineFilter(const QString& accountText)
{
    // "101 Cash" is reduced to "101 ", so a journal line still matches when its account name is
    // worded differently.
    const QString key = accountKey(accountText.trimmed());
    return [key](const QString& d) { return !d.isEmpty() && d.contains(key, Qt::CaseSensitive); };
}

QString generalLedgerReport(const QVector<JournalEntryLine>& journal, const QString& accountText,
                            const QString& company, const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid()) return dateCheckMessage(true);
    const QString fromKey = dateSortKey(from), toKey = dateSortKey(to);
    const QString account = accountText.trimmed();
    const QString key = accountKey(account);

    const auto belongs = ledgerLineFilter(account);
    QVector<qsizetype> set;
    for (qsizetype i = 0; i < journal.size(); ++i) {
        if (belongs(journal[i].description)) set.push_back(i);
    }
    if (set.isEmpty()) return kNoRecords;
    // Must come before the balance is summed, since each balance shown depends on the lines ahead
    // of it; equal dates should keep journal order.
    set = stableOrderBy(journal, set, &JournalEntryLine::dateSort);

    QString out = header(company, QStringLiteral("General Ledger"),
                         dateText(from) + QStringLiteral("  Through  ") + dateText(to), 70, 35);
    QString accountLine = QStringLiteral("ACCOUNT: ") + account;
    if (accountLine.size() + key.size() > 69) accountLine.truncate(69 - key.size());
    out += kCrLf + accountLine + kCrLf + kCrLf
           + QStringLiteral("Date     Explanation             Post Ref          Amount     Balance")
           + kCrLf + kCrLf;
    // Cells of 9, 24, 12, 12 and 12 characters plus CR LF make 71 a line.
    out.reserve(out.size() + set.size() * 71);

    qm::Money balance;
    QString balanceText;
    for (const qsizetype i : set) {
        const JournalEntryLine& l = journal[i];
        // Added before the period check, so earlier lines form the opening balance: 100.00 before
        // the From date and 50.00 inside show 150.00 on the first printed line. Lines without an
        // amount are still printed.
        if (l.hasAmount) balance += l.amount;
        if (!inPeriod(l.dateSort, fromKey, toKey)) continue;
        appendLeftCell(out, l.dateTrans, 8, 9);
        appendLeftCell(out, l.explanation, 23, 24);
        appendLeftCell(out, l.docRef, 11, 12);
        appendRightCell(out, l.amountText, 11, 12);
        // Emptied and reused for the next line instead of creating a new string each time.
        balanceText.resize(0);
        appendMoneyText(balanceText, balance);
        appendRightCell(out, balanceText, 11, 12);
        out += kCrLf;
    }
    return out;
}

} // namespace qm::ledger
