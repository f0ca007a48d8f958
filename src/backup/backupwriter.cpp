#include "backup/backupwriter.h"

#include "backup/backupformat.h"
#include "backup/statement.h"
#include "platform/data.h"
#include "platform/textfile.h"

#include <QFile>

namespace qm::backup {

namespace {

const QByteArray kLineEnd("\r\n");

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Lines go out in pieces of this size; each piece is checked and summed.
constexpr qsizetype kPiece = 1 << 16;

QString cannotWrite(const QString& path, const QString& why)
{
    return QStringLiteral("The backup file %1 could not be written: %2").arg(path, why);
}

// The lines of one file: written through the checked writer, summed for
// the closing line.
class SealedOutput {
public:
    explicit SealedOutput(files::FileWriter& file) : file_(file) { buffer_.reserve(kPiece + 4096); }

    bool line(const QByteArray& bytes)
    {
        buffer_.append(bytes).append(kLineEnd);
        return buffer_.size() < kPiece || flushPiece();
    }

    // The closing line after everything above it, then the flush check.
    bool close(qint64 records)
    {
        if (!flushPiece())
            return false;
        return file_.write(closingLineBytes(records, checksum_.hex()) + kLineEnd) && file_.commit();
    }

private:
    bool flushPiece()
    {
        checksum_.add(buffer_);
        const bool ok = file_.write(buffer_);
        buffer_.clear();
        return ok;
    }

    files::FileWriter& file_;
    BackupChecksum checksum_;
    QByteArray buffer_;
};

} // namespace

BackupResult writeBackupFile(data::Connection& connection, const QString& path, const ProgressFn& progress)
{
    BackupResult result;
    files::FileWriter file(path);
    if (!file.open()) {
        result.error = cannotWrite(path, file.errorString());
        return result;
    }
    file.setPermissions(kOwnerOnly);
    SealedOutput out(file);
    out.line(backupHeaderBytes());
    out.line(openingLineBytes());

    // One read transaction: every table comes from the same moment, while
    // other workstations' writes wait (hence the long busy timeout).
    bool ownTransaction = false;
    qint64 records = 0;
    try {
        connection.setBusyTimeout(data::Connection::longBusyTimeout());
        if (!connection.inTransaction()) {
            connection.execute(QStringLiteral("BEGIN"));
            ownTransaction = true;
        }
        qint64 total = 0;
        if (progress) {
            // Counted in the same snapshot, so the count ends exactly at it.
            for (const BackupTable& table : backupTables()) {
                Statement count(connection, QStringLiteral("SELECT count(*) FROM ") + table.name()
                                                + QStringLiteral(" WHERE Not(") + table.selectionColumn
                                                + QStringLiteral(" = ?)"));
                count.bind({QStringLiteral("")});
                if (count.step())
                    total += count.text(0).value_or(QString()).toLongLong();
            }
            progress(0, total);
        }
        for (const BackupTable& table : backupTables()) {
            // Stored order, so a restore gives every table back row for row.
            Statement select(connection, QStringLiteral("SELECT ") + columnList(*table.def)
                                             + QStringLiteral(" FROM ") + table.name()
                                             + QStringLiteral(" WHERE Not(") + table.selectionColumn
                                             + QStringLiteral(" = ?) ORDER BY rowid"));
            select.bind({QStringLiteral("")});
            const int n = table.columnCount();
            QList<std::optional<QString>> values(n);
            while (select.step()) {
                for (int i = 0; i < n; ++i)
                    values[i] = select.text(i);
                if (!out.line(files::toCp1252(scrambledSealedRecordLine(table, values))))
                    throw data::DataError(data::ErrorKind::Other, file.errorString());
                ++records;
                if (progress)
                    progress(records, total);
            }
        }
        if (ownTransaction)
            connection.execute(QStringLiteral("COMMIT"));
    } catch (const data::DataError& e) {
        if (ownTransaction && connection.isOpen()) {
            try {
                connection.execute(QStringLiteral("ROLLBACK"));
            } catch (const data::DataError&) {
                // Nothing was written to the database: only the lock goes.
            }
        }
        file.cancel();
        result.error = cannotWrite(path, e.message());
        result.locked = e.kind() == data::ErrorKind::Locked;
        return result;
    }

    if (!out.close(records)) {
        result.error = cannotWrite(path, file.errorString());
        return result;
    }
    QFile::setPermissions(path, kOwnerOnly);
    result.ok = true;
    result.records = records;
    return result;
}

BackupResult writeBackupFile(const QString& connectString, const QString& path, const ProgressFn& progress)
{
    try {
        data::Connection connection = data::Connection::open(connectString, data::Connection::longBusyTimeout());
        BackupResult r = writeBackupFile(connection, path, progress);
        connection.close();
        return r;
    } catch (const data::DataError& e) {
        BackupResult r;
        r.locked = e.kind() == data::ErrorKind::Locked;
        r.error = e.message();
        return r;
    }
}

} // namespace qm::backup
