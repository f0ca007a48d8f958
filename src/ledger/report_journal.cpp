#include "ledger/report_journal.h"

#include "ledger/report_layout.h"
#include "platform/usformat.h"

#include <QHash>
#include <algorithm>

namespace qm::ledger {

using namespace layout;

namespace {

struct Entry {
    QString date;
    QString explanation;
    QString debits;
    QString credits;
};

// Amount text of a printed line: never signed, at most 12 characters.
QString lineAmountText(qm::Money a)
{
    return moneyText(a < qm::Money{} ? -a : a).trimmed().left(12);
}

} // namespace

QString generalJournalReport(const QVector<JournalEntryLine>& journal, const QString& company,
                             const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid()) return dateCheckMessage(true);
    const QString fromKey = dateSortKey(from), toKey = dateSortKey(to);

    QVector<JournalEntryLine> set;
    for (const auto& l : journal) {
        if (!l.description.isEmpty() && inPeriod(l.dateSort, fromKey, toKey)) set.push_back(l);
    }
    if (set.isEmpty()) return kNoRecords;
    sortByDateSort(set);

    // Entries in the order of each DocRef's first line by date.
    QHash<QString, qsizetype> entryOf;
    QVector<Entry> entries;
    for (const auto& l : set) {
        if (l.docRef.isEmpty() || entryOf.contains(l.docRef)) continue;
        entryOf.insert(l.docRef, entries.size());
        entries.push_back(Entry{});
    }

    // Within an entry the lines come in Description order.
    sortByDescription(set);
    qm::Money totalDebits, totalCredits;
    for (const auto& l : set) {
        const auto it = entryOf.constFind(l.docRef);
        if (it == entryOf.constEnd()) continue;
        Entry& e = entries[*it];

        if (e.date.isEmpty() && qm::us::isDate(l.dateTrans)) e.date = l.dateTrans;

        const QString desc = l.description;
        const int blank = int(desc.indexOf(QLatin1Char(' ')));
        const QString numberText = (blank < 0 ? desc : desc.left(blank)).trimmed();
        const QString name = blank < 0 ? QString() : desc.mid(blank).trimmed();
        const auto number = qm::us::toDouble(numberText);
        const double n = number.value_or(0.0);
        const qm::Money a = l.hasAmount ? l.amount : qm::Money{};
        const qm::Money zero;

        bool debit = false, credit = false;
        if (n >= 100 && !a.isZero()) {
            if (n < 200) {
                debit = a > zero;
                credit = a < zero;
            } else {
                debit = a < zero;
                credit = a > zero;
            }
        }
        const QString post = numberText.left(7).leftJustified(8, QLatin1Char(' '));
        if (debit) {
            e.debits += QString(9, QLatin1Char(' ')) + name.left(25).leftJustified(26, QLatin1Char(' ')) + post
                        + lineAmountText(a).rightJustified(13, QLatin1Char(' ')) + kCrLf;
            totalDebits += a < zero ? -a : a;
        } else if (credit) {
            e.credits += QString(12, QLatin1Char(' ')) + name.left(22).leftJustified(23, QLatin1Char(' ')) + post
                         + lineAmountText(a).rightJustified(26, QLatin1Char(' ')) + kCrLf;
            totalCredits += a < zero ? -a : a;
        }

        if (e.explanation.isEmpty() && !l.explanation.isEmpty()) e.explanation = l.explanation;
    }

    QString out = header(company, QStringLiteral("General Journal"),
                         dateText(from) + QStringLiteral("  Through  ") + dateText(to), 70, 35);
    out += kCrLf + QStringLiteral("Date     Description               Post Ref        Debit       Credit") + kCrLf
           + kCrLf;
    for (const Entry& e : entries) {
        QString text = e.debits + e.credits;
        if (text.size() > 9) text.remove(0, 9);
        out += e.date + QLatin1Char(' ') + text;
        out += QString(15, QLatin1Char(' ')) + e.explanation.left(54) + kCrLf + kCrLf;
    }

    const QString d = (QStringLiteral("Total Debits   ") + moneyText(totalDebits)).trimmed().left(55);
    const QString c = (QStringLiteral("Total Credits   ") + moneyText(totalCredits)).trimmed().left(68);
    const QString dLead(56 - d.size(), QLatin1Char(' ')), cLead(69 - c.size(), QLatin1Char(' '));
    out += dLead + QString(d.size(), QLatin1Char('_')) + kCrLf + dLead + d + kCrLf;
    out += cLead + QString(c.size(), QLatin1Char('_')) + kCrLf + cLead + c + kCrLf;
    return out;
}

} // namespace qm::ledger
