#pragma once
// The backup file: a plain header line, then one scrambled line per record,
// "Table|" followed by the record's fields joined by "|". Windows-1252, CR LF
// after every line. Restoring reads the same lines back into rows.
//
// A sealed file (every file written now) has the opening line right after
// the header and ends with the closing line, which carries the number of
// record lines and a checksum of every byte above it, so a restore can tell
// a whole file from a cut or changed one. Both lines start with "~", which
// no scrambled record line can start with (it is outside the scramble
// table, so no table name's first letter becomes it). Files written before
// the seal existed have neither line.
#include "platform/data.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qm::backup {

// Line 1 of every backup file, written as it is (the "©" is byte 0xA9).
const QString& backupHeader();
// The header's bytes without the line end.
QByteArray backupHeaderBytes();

// One table as the backup writes and restores it: the tag is the name and
// "|"; rows whose selection column is unset or '' stay out of the file.
struct BackupTable {
    const data::TableDef* def = nullptr;
    QString selectionColumn;

    const QString& name() const { return def->name; }
    int columnCount() const { return int(def->columns.size()); }
};

// The 33 tables in file order: the schema's, but Payee before Paychecks.
const QList<BackupTable>& backupTables();
// nullptr unless `tag` is exactly a table name followed by "|".
const BackupTable* backupTableForTag(const QString& tag);

// ---- File name ------------------------------------------------------------

// YYYYMMDDhhmmss of a local time.
QString backupStamp(const QDateTime& when);
// The company name as it goes into a file name: blanks and \ / : * ? " < > |
// removed, and control characters too, so the name stays one plain name
// inside the chosen folder; then cut to 58 characters.
QString fileNamePartOfCompany(const QString& companyName);
// folder + "/" (none when the folder ends with one) + name + stamp + ".txt".
QString backupFilePath(const QString& folder, const QString& companyName, const QDateTime& when);

// ---- Record lines -----------------------------------------------------------

// Values that would break a line or its fields travel escaped: CR, LF, "|"
// and the apostrophe as single control characters, and anything the code
// page cannot hold (and the escape characters themselves) as 0x1E and four
// hex digits. Restoring undoes it, so a record comes back whole.
QString encodeField(const QString& value);
QString decodeField(const QString& field);

// The line of one record before scrambling. An unset value (nullopt) and ''
// are written as nothing.
QString recordLine(const BackupTable& table, const QList<std::optional<QString>>& values);
// The same, scrambled: what the file holds (without the line end).
QString scrambledRecordLine(const BackupTable& table, const QList<std::optional<QString>>& values);

// ---- Seal ------------------------------------------------------------------

// Line 2 of a sealed file: "~Sealed backup".
QByteArray openingLineBytes();
// "~End of backup|<record lines>|<checksum>", the checksum in lower-case hex.
QByteArray closingLineBytes(qint64 records, const QByteArray& checksum);
// True for any line that starts as a seal line does ("~").
bool isSealLine(const QByteArray& line);
struct ClosingLine {
    qint64 records = 0;
    QByteArray checksum; // hex
};
// nullopt unless the line has exactly the closing line's form.
std::optional<ClosingLine> parseClosingLine(const QByteArray& line);

// The checksum of the seal: BLAKE2b (32 bytes) over the file's bytes, fed in
// pieces as they are written or read.
class BackupChecksum {
public:
    BackupChecksum();
    void add(const QByteArray& bytes);
    QByteArray hex(); // once, at the end
private:
    alignas(64) unsigned char state_[384];
};

// ---- Exact fields of sealed files ----------------------------------------------

// A sealed file keeps every value as stored (cut to its column's width, as
// the restore would cut it): an unset value is nothing, the empty text is
// 0x1A alone, and blanks at the end of the last field are
// escaped (the scrambler trims the line). Its fields come back untrimmed,
// apostrophes kept, unset as unset.
QString sealedRecordLine(const BackupTable& table, const QList<std::optional<QString>>& values);
QString scrambledSealedRecordLine(const BackupTable& table, const QList<std::optional<QString>>& values);

// The longest line (in bytes, without its line end) a record of any table
// can make: its tag, every column full to its width with characters that
// travel escaped, and the bars between. A longer line is no record.
qint64 longestRecordLineBytes();

// ---- Reading lines back -------------------------------------------------------

// What a line of the file (after the header) turns into.
struct RestoreLine {
    enum class Kind {
        Record,     // table and values are set: one row to insert
        Blank,      // an empty line: nothing to do
        UnknownTag, // no table has this tag
        BarCount,   // a table's tag, but not one "|" per column
    };
    Kind kind = Kind::Blank;
    const BackupTable* table = nullptr;
    QStringList values; // one per column, cut to its width, never empty
    // Sealed files only: columns that were unset (their value is a null
    // QString in `values`).
    QList<bool> unset;
    QString tag;
    int bars = 0;
};

// The field steps of a restore: apostrophes to backquotes, escapes undone,
// cut to `width`, blanks trimmed, '' becomes " ". The cut comes before the
// trim, so leading blanks count toward the width.
QString restoreField(const QString& field, int width);
// A line as read from the file (without its line end): unscrambled, its tag
// looked up and, for a record, its fields split and prepared. `sealed`:
// the exact fields of a sealed file.
RestoreLine parseRestoreLine(const QString& fileLine, bool sealed = false);
// The same for a line already unscrambled.
RestoreLine parseUnscrambledLine(const QString& line, bool sealed = false);
// A field of a sealed file: nullopt for unset.
std::optional<QString> sealedField(const QString& field, int width);

// Blanks trimmed at both ends (tabs and other characters stay).
QString trimBlanks(const QString& text);
// The first `width` characters (0: all). Counted as the database counts
// them (data::storedLength), so a character outside the basic plane is one
// and never split.
QString cutToWidth(const QString& text, int width);

} // namespace qm::backup
