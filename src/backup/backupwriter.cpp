#include "backup/backupwriter.h"

#include "backup/backupformat.h"
#include "backup/statement.h"
#include "platform/data.h"
#include "platform/textfile.h"

#include <QFile>
#include <QSaveFile>

namespace qm::backup {

namespace {

const QByteArray kLineEnd("\r\n");

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool writeLine(QSaveFile& file, const QByteArray& bytes)
{
    return file.write(bytes) == bytes.size() && file.write(kLineEnd) == kLineEnd.size();
}

QString cannotWrite(const QString& path, const QString& why)
{
    return QStringLiteral("The backup file %1 could not be written: %2").arg(path, why);
}

} // namespace

BackupResult writeBackupFile(data::Connection& connection, const QString& path)
{
    BackupResult result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = cannotWrite(path, file.errorString());
        return result;
    }
    file.setPermissions(kOwnerOnly);
    if (!writeLine(file, backupHeaderBytes())) {
        result.error = cannotWrite(path, file.errorString());
        file.cancelWriting();
        return result;
    }

    // One read transaction: every table comes from the same moment, while
    // other workstations' writes wait (hence the long busy timeout).
    bool ownTransaction = false;
    try {
        connection.setBusyTimeout(30000);
        if (!connection.inTransaction()) {
            connection.execute(QStringLiteral("BEGIN"));
            ownTransaction = true;
        }
        for (const BackupTable& table : backupTables()) {
            Statement select(connection, QStringLiteral("SELECT ") + columnList(*table.def)
                                             + QStringLiteral(" FROM ") + table.name()
                                             + QStringLiteral(" WHERE Not(") + table.selectionColumn
                                             + QStringLiteral(" = ?)"));
            select.bind({QString()});
            const int n = table.columnCount();
            QList<std::optional<QString>> values(n);
            while (select.step()) {
                for (int i = 0; i < n; ++i)
                    values[i] = select.text(i);
                if (!writeLine(file, files::toCp1252(scrambledRecordLine(table, values))))
                    throw data::DataError(data::ErrorKind::Other, file.errorString());
                ++result.records;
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
        file.cancelWriting();
        result.error = cannotWrite(path, e.message());
        result.records = 0;
        return result;
    }

    if (!file.commit()) {
        result.error = cannotWrite(path, file.errorString());
        result.records = 0;
        return result;
    }
    QFile::setPermissions(path, kOwnerOnly);
    result.ok = true;
    return result;
}

BackupResult writeBackupFile(const QString& connectString, const QString& path)
{
    try {
        data::Connection connection = data::Connection::open(connectString);
        BackupResult r = writeBackupFile(connection, path);
        connection.close();
        return r;
    } catch (const data::DataError& e) {
        BackupResult r;
        r.error = e.message();
        return r;
    }
}

} // namespace qm::backup
