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
    std::stable_sort(rows.begin(), rows.end(), [](const ReportChartRow& a, const ReportChartRow& b) {
        return QString::compare(a.accountNumber, b.accountNumber) < 0;
    });
    return rows;
}

QString leftCell(const QString& value, int limit, int width)
{
    return value.trimmed().left(limit).leftJustified(width, QLatin1Char(' '));
}

QString rightCell(const QString& value, int limit, int width)
{
    return value.trimmed().left(limit).rightJustified(width, QLatin1Char(' '));
}

} // namespace

QStringList ledgerAccountEntries(const QVector<ReportChartRow>& chart)
{
    QStringList out;
    QString type, category;
    for (const auto& r : chartInNumberOrder(chart)) {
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

QString generalLedgerReport(const QVector<JournalEntryLine>& journal, const QString& accountText,
                            const QString& company, const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid()) return dateCheckMessage(true);
    const QString fromKey = dateSortKey(from), toKey = dateSortKey(to);
    const QString account = accountText.trimmed();
    const QString key = accountKey(account);

    QVector<JournalEntryLine> set;
    for (const auto& l : journal) {
        if (!l.description.isEmpty() && l.description.contains(key, Qt::CaseSensitive)) set.push_back(l);
    }
    if (set.isEmpty()) return kNoRecords;
    sortByDateSort(set);

    QString out = header(company, QStringLiteral("General Ledger"),
                         dateText(from) + QStringLiteral("  Through  ") + dateText(to), 70, 35);
    QString accountLine = QStringLiteral("ACCOUNT: ") + account;
    if (accountLine.size() + key.size() > 69) accountLine.truncate(69 - key.size());
    out += kCrLf + accountLine + kCrLf + kCrLf
           + QStringLiteral("Date     Explanation             Post Ref          Amount     Balance")
           + kCrLf + kCrLf;

    qm::Money balance;
    for (const auto& l : set) {
        if (l.hasAmount) balance += l.amount;
        if (!inPeriod(l.dateSort, fromKey, toKey)) continue;
        out += leftCell(l.dateTrans, 8, 9) + leftCell(l.explanation, 23, 24) + leftCell(l.docRef, 11, 12)
               + rightCell(l.amountText, 11, 12) + rightCell(moneyText(balance), 11, 12) + kCrLf;
    }
    return out;
}

} // namespace qm::ledger
