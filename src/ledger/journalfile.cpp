#include "ledger/journalfile.h"

#include "app/scramble.h"
#include "platform/textfile.h"

#include <algorithm>

namespace qm::ledger {

std::optional<JournalEntryLine> parseJournalLine(const QString& plainLine)
{
    const QString line = plainLine.trimmed();
    if (line.isEmpty()) return std::nullopt;
    const QStringList f = line.split(QLatin1Char('|'));
    // A damaged line cannot say which account or amount it meant.
    if (f.size() < 6) return std::nullopt;

    JournalEntryLine r;
    r.dateSort = f[0].left(10);
    r.dateTrans = f[1].left(8);
    r.docRef = f[2].left(24);
    r.description = f[3].left(72);
    r.explanation = f[4].left(72);
    r.amountText = f[5].left(16);
    if (const auto m = qm::Money::parse(r.amountText)) {
        r.amount = *m;
        r.hasAmount = true;
    }
    return r;
}

QVector<JournalEntryLine> parseJournalLines(const QStringList& plainLines)
{
    QVector<JournalEntryLine> out;
    out.reserve(plainLines.size());
    for (const QString& l : plainLines) {
        if (auto r = parseJournalLine(l)) out.push_back(std::move(*r));
    }
    return out;
}

std::optional<QVector<JournalEntryLine>> readJournalFile(const QString& path,
                                                         const Unscrambler& unscramble)
{
    auto lines = qm::files::readLines(path);
    if (!lines) return std::nullopt;
    if (unscramble) {
        for (QString& l : *lines) l = unscramble(l);
    }
    return parseJournalLines(*lines);
}

std::optional<QVector<JournalEntryLine>> readJournalFile(const QString& path)
{
    return readJournalFile(path, [](QString l) { return qm::app::unscrambled(std::move(l)); });
}

void sortByDateSort(QVector<JournalEntryLine>& lines)
{
    std::stable_sort(lines.begin(), lines.end(),
                     [](const JournalEntryLine& a, const JournalEntryLine& b) {
                         return QString::compare(a.dateSort, b.dateSort, Qt::CaseSensitive) < 0;
                     });
}

void sortByDescription(QVector<JournalEntryLine>& lines)
{
    std::stable_sort(lines.begin(), lines.end(),
                     [](const JournalEntryLine& a, const JournalEntryLine& b) {
                         return QString::compare(a.description, b.description, Qt::CaseSensitive) < 0;
                     });
}

} // namespace qm::ledger
