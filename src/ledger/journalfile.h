#pragma once
// The journal file GJ.txt as the ledger reports read it: one line per
// posting, six fields joined by "|".
#include "platform/money.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

// Texts travel in a journal line escaped, so a "|" or a line break inside a
// name or description cannot split the line or its fields: "|", CR and LF
// become single control characters, and the escape characters themselves,
// or a character the code page cannot hold, 0x1E and four hex digits.
QString escapedJournalField(const QString& text);
QString unescapedJournalField(QStringView field);

// One plain (already unscrambled) line; fields are unescaped before they
// are cut. Blanks around are trimmed; an empty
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
// The lines whose account text (Description) `wanted` accepts, in file
// order, straight from the file: only those lines are built.
std::optional<QVector<JournalEntryLine>> readJournalLinesOf(const QString& path,
                                                            const std::function<bool(const QString&)>& wanted);

// What the statements need of the journal: per DateSort and account text
// the sum of the numeric amounts (hasAmount: the account has at least one).
// Its size follows the accounts and days, not the number of lines.
struct JournalDaySum {
    QString dateSort;
    QString description;
    qm::Money amount;
    bool hasAmount = false;
};
using JournalSummary = QVector<JournalDaySum>;

JournalSummary summarizeJournal(const QVector<JournalEntryLine>& lines);
// The sums of a journal's later lines added to those of its earlier ones:
// what summing the whole would give.
void appendJournalSummary(JournalSummary& summary, const JournalSummary& later);
// Straight from the scrambled file, without keeping its lines. The last
// result is kept and given again while the file stays as it was. The sums
// are tied to the file that was read: when the path names another file
// once it is read (one renamed into place meanwhile), or the file changed
// while it was read, they are neither kept nor remembered, and the file at
// the path is read again.
std::optional<JournalSummary> readJournalSummary(const QString& path);
// Sums a journal file's scrambled bytes as they come, in pieces that each end
// at the end of a line; result() equals readJournalSummary of the whole file.
class JournalSummer {
public:
    JournalSummer();
    ~JournalSummer();
    JournalSummer(const JournalSummer&) = delete;
    JournalSummer& operator=(const JournalSummer&) = delete;
    void add(QByteArrayView wholeLines);
    JournalSummary result() const;

private:
    struct State;
    std::unique_ptr<State> d_;
};
// Which file a journal is: its device and inode, size, and the times of its
// last write and last change. A rebuild renames a new file into place (a new
// inode); an edit in place that puts the size and the write time back still
// moves the change time, which no program can set.
struct JournalFileId {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modified = 0; // nanoseconds since the epoch
    qint64 changed = 0;  // nanoseconds since the epoch
    bool known = false;  // the file could be looked at
    bool operator==(const JournalFileId&) const = default;
};
// The file the path names now; not known when there is none.
JournalFileId journalFileId(const QString& path);

// The sums of the journal file `file`, just written at `path`, kept beside
// it and in memory as readJournalSummary would after reading it;
// remember... keeps them in memory only. Neither keeps anything once the
// path names another file.
void keepJournalSummary(const QString& path, const JournalSummary& summary, const JournalFileId& file);
void rememberJournalSummary(const QString& path, const JournalSummary& summary, const JournalFileId& file);

// Drops the sums kept in memory, as a new session starts without them.
void forgetJournalSummary();

// The sums kept beside a journal file (its path + ".sums") for the next
// session: saved with the journal's identity, and loaded only while the
// journal is still that file. saveJournalSums keeps them for the file the
// path names now, in memory too.
QString journalSumsPath(const QString& journalPath);
bool saveJournalSums(const QString& journalPath, const JournalSummary& summary);
std::optional<JournalSummary> loadJournalSums(const QString& journalPath);

// One line per account text (its description, the sum of its amounts and
// hasAmount) over the days `keep` accepts, in the order of the account texts.
QVector<JournalEntryLine> accountTotals(const JournalSummary& summary,
                                        const std::function<bool(const JournalDaySum&)>& keep);

// Journal lines as numbers of their distinct texts, for reports that group
// and sort many lines: one string per distinct text, none per line.
struct JournalColumns {
    struct Line {
        quint32 date;      // in dates
        quint32 dateTrans; // in dateTrans
        quint32 docRef;    // below docRefCount; 0 is the blank DocRef
        quint32 account;   // in accounts (the Description)
        quint32 explanation;
        qm::Money amount;
        bool hasAmount = false;
    };
    // Each list holds distinct texts, except explanations: equal ones may
    // repeat there, being only ever shown. A DocRef only tells lines of one
    // entry, so equal ones share a number and no text is kept.
    QVector<QString> dates, dateTrans, accounts, explanations;
    quint32 docRefCount = 1;
    std::vector<Line> lines; // file order
};
// The lines whose DateSort `keepDate` accepts (asked once per distinct
// date), with texts as parseJournalLine gives them.
using DateFilter = std::function<bool(const QString&)>;
JournalColumns journalColumns(const QVector<JournalEntryLine>& lines, const DateFilter& keepDate);
// The same straight from the scrambled file; nullopt when it cannot be read.
std::optional<JournalColumns> readJournalColumns(const QString& path, const DateFilter& keepDate);

// Stable orders by the text of DateSort or of Description; plain UTF-16
// order, so " " < "." < "0" and "100 X" < "1000 Y" < "101 Z".
void sortByDateSort(QVector<JournalEntryLine>& lines);
void sortByDescription(QVector<JournalEntryLine>& lines);
// The same order of some lines, given and returned as their indices.
QVector<qsizetype> stableOrderBy(const QVector<JournalEntryLine>& lines, const QVector<qsizetype>& order,
                                 QString JournalEntryLine::*field);

} // namespace qm::ledger
