/*
 * Replaces the rows of the backed-up tables with the records of one file, inside a transaction
 * that commits only after the last line has passed its tests. Two small checks look at the first
 * and second line; the restore runs both before it opens the file for its own pass. In that pass
 * each line is read with a length limit, tested as raw bytes, then decoded, parsed and inserted. A
 * failed test fills the result's error and returns before the commit, so the deletes and earlier
 * inserts do not last.
 */
#include "backup/restore.h"

#include "app/scramble.h"
#include "backup/backupformat.h"
#include "backup/statement.h"
#include "platform/data.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <memory>

namespace qm::backup {

namespace {

// A line without its line end; false when the file had no line end there.
bool chopLineEnd(QByteArray& line)
{
    // Only LF marks a line end; a CR counts just when it stands directly before it. "A\r\n" and
    // "A\n" both become "A", while "A\r" is left alone and gives false.
    if (!line.endsWith('\n'))
        return false;
    line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return true;
}

// The next line with its line end, but never more than `longest` bytes and
// the line end: a longer line comes back cut, without its end, and the
// rest of it stays unread.
QByteArray readLineUpTo(QFile& file, qint64 longest)
{
    // The extra bytes leave room for CR and LF after a line of the full length.
    return file.readLine(longest + 3);
}

// True when `raw`, read by readLineUpTo, stopped short of its line end.
bool isCutShort(const QByteArray& raw, qint64 longest)
{
    // With a limit of 10, 12 bytes without LF are a line cut by the limit. 11 bytes without LF can
    // be a full line and a lone CR at the end of the file, so that case is left to the line end
    // test.
    return !raw.endsWith('\n') && raw.size() > longest + 1;
}

QString lineProblem(qint64 number, const QString& what)
{
    // The text goes in last because it can quote the file: a "%1" inside it is then not taken for
    // a place marker.
    return QStringLiteral("Line %1 of the file %2.").arg(number).arg(what);
}

// The start of a line that names no table, readable in a message box.
QString shownTag(const RestoreLine& line, const QString& unscrambled)
{
    // Without a tag the whole unscrambled line stands in for it, which is why the cut to 30
    // follows.
    QString tag = line.tag.isEmpty() ? unscrambled : line.tag;
    tag = cutToWidth(tag, 30);
    // Control characters, tab and DEL among them, become "?" one for one, so the length stays the
    // same.
    for (QChar& c : tag)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'?';
    return tag;
}

} // namespace

// A file that exists but cannot be opened counts as Invalid, not Missing.
BackupFileCheck checkBackupFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return BackupFileCheck::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return BackupFileCheck::Invalid;
    const QByteArray header = backupHeaderBytes();
    // Reading is limited to the header's size, so a huge file without line ends is not loaded just
    // to be turned down. A longer first line comes back without its LF and fails below.
    QByteArray first = readLineUpTo(file, header.size());
    if (first.isEmpty())
        return BackupFileCheck::Invalid;
    return chopLineEnd(first) && first == header ? BackupFileCheck::Ok : BackupFileCheck::Invalid;
}

bool isSealedBackupFile(const QString& path)
{
    if (checkBackupFile(path) != BackupFileCheck::Ok)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    readLineUpTo(file, backupHeaderBytes().size());
    QByteArray second = readLineUpTo(file, openingLineBytes().size());
    return chopLineEnd(second) && second == openingLineBytes();
}

RestoreResult restoreBackupFile(data::Connection& connection, const QString& path, bool acceptUnsealed,
                                const ProgressFn& progress)
{
    RestoreResult result;
    switch (checkBackupFile(path)) {
    case BackupFileCheck::Missing:
        result.error = QStringLiteral("The file %1 does not exist.").arg(path);
        return result;
    case BackupFileCheck::Invalid:
        result.error = QStringLiteral("The file %1 is not a backup file.").arg(path);
        return result;
    case BackupFileCheck::Ok:
        break;
    }
    const bool sealed = isSealedBackupFile(path);
    // Without a seal, a file cut exactly between two lines looks like a whole one, so the caller
    // has to accept that risk explicitly.
    if (!sealed && !acceptUnsealed) {
        result.error = QStringLiteral("The file has no closing line: it cannot be checked for completeness.");
        return result;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString());
        return result;
    }

    const qint64 size = file.size();
    qint64 bytesRead = 0;
    if (progress)
        progress(0, size);

    qint64 inserted = 0;
    try {
        // Set before the transaction starts, so its statements already wait the long time for a
        // lock.
        connection.setBusyTimeout(data::Connection::longBusyTimeout());
        data::Transaction transaction(connection);
        // All the tables are cleared before the first insert, including those for which the file
        // holds no records.
        for (const BackupTable& table : backupTables())
            connection.execute(QStringLiteral("DELETE FROM ") + table.name() + QStringLiteral(" WHERE Not(")
                                   + table.selectionColumn + QStringLiteral(" = ?)"),
                               {QString()});

        QHash<const BackupTable*, std::shared_ptr<Statement>> inserts;
        BackupChecksum checksum;
        std::optional<ClosingLine> closing;
        const BackupTable* lastTable = nullptr;
        // Counts every line, header and blank ones included, for the messages; recordLines counts
        // only records, to be compared with the closing line.
        qint64 number = 0;
        qint64 recordLines = 0;
        // A line longer than any record is refused as soon as it is that
        // long, before the rest of it is read.
        const qint64 longest = longestRecordLineBytes();
        while (!file.atEnd()) {
            QByteArray raw = readLineUpTo(file, longest);
            // An empty read with an error leaves the loop; the error is reported after it, before
            // the seal is tested.
            if (raw.isEmpty() && file.error() != QFileDevice::NoError)
                break;
            ++number;
            bytesRead += raw.size();
            // The size was taken once at the start, so a file that grows meanwhile must not push
            // the count past the total.
            if (progress)
                progress(std::min(bytesRead, size), size);
            if (isCutShort(raw, longest)) {
                result.error = lineProblem(number, QStringLiteral("is longer than a record of any table can be "
                                                                  "(%1 bytes): the file is damaged or no backup")
                                                       .arg(longest));
                return result;
            }
            // Nothing may follow the closing line, not even a blank line.
            if (closing) {
                result.error = lineProblem(number, QStringLiteral("follows the closing line: the file is not as it "
                                                                  "was written"));
                return result;
            }
            QByteArray bytes = raw;
            const bool whole = chopLineEnd(bytes);
            if (!whole) {
                result.error = lineProblem(number, QStringLiteral("ends without a line end: the file is incomplete"));
                return result;
            }
            if (sealed && isSealLine(bytes) && number > 2) {
                closing = parseClosingLine(bytes);
                if (!closing) {
                    result.error = lineProblem(number, QStringLiteral("is no closing line of a backup"));
                    return result;
                }
                continue;
            }
            // The sum takes the raw bytes with their line ends, from the header up to the line
            // before the closing one. Blank lines count too, and turning CR LF into LF would
            // change it.
            if (sealed)
                checksum.add(raw);
            if (number == 1 || (sealed && number == 2))
                continue; // the header and the opening line, tested above
            const QString text = files::fromCp1252(bytes);
            const RestoreLine line = parseRestoreLine(text, sealed);
            switch (line.kind) {
            case RestoreLine::Kind::Blank:
                continue;
            case RestoreLine::Kind::UnknownTag: {
                QString unscrambled = text;
                app::UnscrambleText(unscrambled);
                QString what = QStringLiteral("names no table (\"%1\")").arg(shownTag(line, unscrambled));
                // The last good table helps to find the damaged spot in the file.
                if (lastTable)
                    what += QStringLiteral(", after the records of the table %1").arg(lastTable->name());
                result.error = lineProblem(number, what);
                return result;
            }
            case RestoreLine::Kind::BarCount:
                result.error = lineProblem(number, QStringLiteral("is a record of the table %1 with %2 fields, "
                                                                  "where the table has %3")
                                                       .arg(line.table->name())
                                                       .arg(line.bars)
                                                       .arg(line.table->columnCount()));
                return result;
            case RestoreLine::Kind::Record:
                break;
            }
            ++recordLines;
            lastTable = line.table;
            // The lookup creates an empty entry for a new table, filled just below; later records
            // of that table reuse the prepared statement.
            std::shared_ptr<Statement>& insert = inserts[line.table];
            if (!insert)
                insert = std::make_shared<Statement>(connection, insertStatement(*line.table->def));
            // Caught here rather than by the outer handler so that the message can name the line
            // and the table.
            try {
                insert->execute(line.values, line.unset);
            } catch (const data::DataError& e) {
                result.error = lineProblem(number, QStringLiteral("(a record of the table %1) was refused by the "
                                                                  "database: %2")
                                                       .arg(line.table->name(), e.message()));
                return result;
            }
            ++inserted;
        }
        if (file.error() != QFileDevice::NoError) {
            result.error = QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString());
            return result;
        }
        if (sealed) {
            if (!closing) {
                result.error = QStringLiteral("The file ends at line %1 without its closing line: it is incomplete.")
                                   .arg(number);
                return result;
            }
            // If the closing line says 6 and 5 records were read, the message gives both numbers;
            // the checksum test then catches changes that leave the count intact.
            if (closing->records != recordLines) {
                result.error = QStringLiteral("The file holds %1 records where its closing line says %2: it is not "
                                              "complete.")
                                   .arg(recordLines)
                                   .arg(closing->records);
                return result;
            }
            if (checksum.hex() != closing->checksum) {
                result.error = QStringLiteral("The file's checksum disagrees with its closing line: the file has "
                                              "been changed or damaged.");
                return result;
            }
        }
        // The prepared statements are released before the commit. On an early return the same
        // order holds, because the map is declared after the transaction and so is destroyed
        // first.
        inserts.clear();
        transaction.commit();
    } catch (const data::DataError& e) {
        result.error = e.message();
        result.locked = e.kind() == data::ErrorKind::Locked;
        return result;
    }
    // Set only after the commit, so a failed run reports 0 records however many it had inserted.
    result.ok = true;
    result.records = inserted;
    return result;
}

RestoreResult restoreBackupFile(const QString& connectString, const QString& path, bool acceptUnsealed,
                                const ProgressFn& progress)
{
    try {
        data::Connection connection = data::Connection::open(connectString, data::Connection::longBusyTimeout());
        RestoreResult r = restoreBackupFile(connection, path, acceptUnsealed, progress);
        connection.close();
        // Reached when opening or closing the connection fails; the inner call turns its own
        // database errors into a result.
        return r;
    } catch (const data::DataError& e) {
        RestoreResult r;
        r.locked = e.kind() == data::ErrorKind::Locked;
        r.error = e.message();
        return r;
    }
}

} // namespace qm::backup
