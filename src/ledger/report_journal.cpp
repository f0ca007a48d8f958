#include "ledger/report_journal.h"

#include "ledger/report_layout.h"
#include "platform/usformat.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace qm::ledger {

using namespace layout;

namespace {

// What the report needs of one account text, worked out once per text.
struct AccountText {
    double number = 0;
    QString debitBody;  // name and post reference of a debit line
    QString creditBody; // the same of a credit line
};

AccountText accountText(const QString& desc)
{
    const int blank = int(desc.indexOf(QLatin1Char(' ')));
    const QString numberText = (blank < 0 ? desc : desc.left(blank)).trimmed();
    const QString name = blank < 0 ? QString() : desc.mid(blank).trimmed();
    const QString post = numberText.left(7).leftJustified(8, QLatin1Char(' '));
    return {qm::us::toDouble(numberText).value_or(0.0), name.left(25).leftJustified(26, QLatin1Char(' ')) + post,
            name.left(22).leftJustified(23, QLatin1Char(' ')) + post};
}

} // namespace

QString generalJournalReport(const QVector<JournalEntryLine>& journal, const QString& company,
                             const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid()) return dateCheckMessage(true);
    const QString fromKey = dateSortKey(from), toKey = dateSortKey(to);

    // The lines are never copied: the orders below hold their indices.
    QVector<qsizetype> set;
    for (qsizetype i = 0; i < journal.size(); ++i) {
        const JournalEntryLine& l = journal[i];
        if (!l.description.isEmpty() && inPeriod(l.dateSort, fromKey, toKey)) set.push_back(i);
    }
    if (set.isEmpty()) return kNoRecords;
    const QVector<qsizetype> byDate = stableOrderBy(journal, set, &JournalEntryLine::dateSort);

    // Entries in the order of each DocRef's first line by date.
    QHash<QString, int> entryOf;
    QVector<int> entryAt(journal.size(), -1);
    for (const qsizetype i : byDate) {
        const QString& ref = journal[i].docRef;
        if (ref.isEmpty()) continue;
        auto it = entryOf.constFind(ref);
        if (it == entryOf.constEnd()) it = entryOf.insert(ref, int(entryOf.size()));
        entryAt[i] = *it;
    }
    const int entryCount = int(entryOf.size());

    // Within an entry the lines come in Description order (date order, then
    // file order, among equal ones): each entry's lines dealt out in turn.
    const QVector<qsizetype> byDescription = stableOrderBy(journal, byDate, &JournalEntryLine::description);
    QVector<qsizetype> start(entryCount + 1, 0);
    for (const qsizetype i : byDescription) {
        if (entryAt[i] >= 0) ++start[entryAt[i] + 1];
    }
    for (int e = 0; e < entryCount; ++e) start[e + 1] += start[e];
    QVector<qsizetype> grouped(start[entryCount]);
    {
        QVector<qsizetype> next(start.begin(), start.end() - 1);
        for (const qsizetype i : byDescription) {
            if (entryAt[i] >= 0) grouped[next[entryAt[i]]++] = i;
        }
    }

    QString out = header(company, QStringLiteral("General Journal"),
                         dateText(from) + QStringLiteral("  Through  ") + dateText(to), 70, 35);
    out += kCrLf + QStringLiteral("Date     Description               Post Ref        Debit       Credit") + kCrLf
           + kCrLf;
    out.reserve(out.size() + grouped.size() * 72 + qsizetype(entryCount) * 80);

    QHash<QString, int> accountOf;
    std::vector<AccountText> accounts;
    struct Posted {
        int account;
        qm::Money amount;
        bool debit;
    };
    std::vector<Posted> posted;
    QString amount;
    // Entries share their few dates; each text is checked once.
    QHash<QString, bool> dates;
    const auto isDate = [&](const QString& text) {
        auto it = dates.constFind(text);
        if (it == dates.constEnd()) it = dates.insert(text, qm::us::isDate(text));
        return *it;
    };
    qm::Money totalDebits, totalCredits;
    const qm::Money zero;
    for (int e = 0; e < entryCount; ++e) {
        const QString* date = nullptr;
        const QString* explanation = nullptr;
        posted.clear();
        for (qsizetype k = start[e]; k < start[e + 1]; ++k) {
            const JournalEntryLine& l = journal[grouped[k]];
            if (!date && isDate(l.dateTrans)) date = &l.dateTrans;
            if (!explanation && !l.explanation.isEmpty()) explanation = &l.explanation;

            const qm::Money a = l.hasAmount ? l.amount : qm::Money{};
            if (a.isZero()) continue;
            auto it = accountOf.constFind(l.description);
            if (it == accountOf.constEnd()) {
                it = accountOf.insert(l.description, int(accounts.size()));
                accounts.push_back(accountText(l.description));
            }
            const double n = accounts[*it].number;
            if (n < 100) continue;
            const bool debit = n < 200 ? a > zero : a < zero;
            posted.push_back({*it, a < zero ? -a : a, debit});
        }

        if (date) out += *date;
        out += QLatin1Char(' ');
        // The entry's first line starts right after the date.
        bool first = true;
        for (const bool debits : {true, false}) {
            for (const Posted& p : posted) {
                if (p.debit != debits) continue;
                if (debits) {
                    if (!first) appendBlanks(out, 9);
                    out += accounts[p.account].debitBody;
                    totalDebits += p.amount;
                } else {
                    appendBlanks(out, first ? 3 : 12);
                    out += accounts[p.account].creditBody;
                    totalCredits += p.amount;
                }
                first = false;
                amount.resize(0);
                appendMoneyText(amount, p.amount);
                appendRightCell(out, amount, 12, debits ? 13 : 26);
                out += kCrLf;
            }
        }
        appendBlanks(out, 15);
        if (explanation) out += QStringView(*explanation).left(54);
        out += kCrLf;
        out += kCrLf;
    }

    const QString d = (QStringLiteral("Total Debits   ") + moneyText(totalDebits)).trimmed().left(55);
    const QString c = (QStringLiteral("Total Credits   ") + moneyText(totalCredits)).trimmed().left(68);
    const QString dLead(56 - d.size(), QLatin1Char(' ')), cLead(69 - c.size(), QLatin1Char(' '));
    out += dLead + QString(d.size(), QLatin1Char('_')) + kCrLf + dLead + d + kCrLf;
    out += cLead + QString(c.size(), QLatin1Char('_')) + kCrLf + cLead + c + kCrLf;
    return out;
}

} // namespace qm::ledger
