#pragma once
// The journal file GJ.txt as the ledger reports read it: one line per
// posting, six fields joined by "|".
#include "platform/money.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace qm::ledger {

struct JournalEntryLine {
    QString dateSort;     // YYYYMMDD, at most 10 characters
    QString dateTrans;    // MM/DD/YY, at most 8
    QString docRef;       // at most 24
    QString description;  // account text, at most 72
    QString explanation;  // at most 72
    qm::Money amount;     // zero when hasAmount is false
    QString amountText;   // the Amount field as loaded, at most 16
    bool hasAmount = false; // Amount was numeric; "no amount" is not 0
};

// One plain (already unscrambled) line. Blanks around are trimmed; an empty
// line, or one with fewer than six fields, gives nothing. Fields past the
// sixth are ignored, longer fields are cut to their widths.
std::optional<JournalEntryLine> parseJournalLine(const QString& plainLine);

// Every line in file order, the unusable ones skipped.
QVector<JournalEntryLine> parseJournalLines(const QStringList& plainLines);

// Reads a journal file, unscrambling each line first (an empty function
// leaves the lines as read). nullopt when the file cannot be read.
using Unscrambler = std::function<QString(QString)>;
std::optional<QVector<JournalEntryLine>> readJournalFile(const QString& path,
                                                         const Unscrambler& unscramble);
// The same with the application's own unscrambler.
std::optional<QVector<JournalEntryLine>> readJournalFile(const QString& path);

// Stable orders by the text of DateSort or of Description; plain UTF-16
// order, so " " < "." < "0" and "100 X" < "1000 Y" < "101 Z".
void sortByDateSort(QVector<JournalEntryLine>& lines);
void sortByDescription(QVector<JournalEntryLine>& lines);

} // namespace qm::ledger
