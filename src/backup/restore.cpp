#include "backup/restore.h"

#include "backup/backupformat.h"
#include "backup/statement.h"
#include "platform/data.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <memory>

namespace qm::backup {

namespace {

// A line without its line end; false when the file had no line end there.
bool chopLineEnd(QByteArray& line)
{
    if (!line.endsWith('\n'))
        return false;
    line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return true;
}

QString lineProblem(qint64 number, const QString& what)
{
    return QStringLiteral("Line %1 of the file %2.").arg(number).arg(what);
}

} // namespace

BackupFileCheck checkBackupFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return BackupFileCheck::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return BackupFileCheck::Invalid;
    QByteArray first = file.readLine();
    if (first.isEmpty())
        return BackupFileCheck::Invalid;
    chopLineEnd(first);
    return first == backupHeaderBytes() ? BackupFileCheck::Ok : BackupFileCheck::Invalid;
}

RestoreResult restoreBackupFile(data::Connection& connection, const QString& path)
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

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString());
        return result;
    }

    qint64 inserted = 0;
    try {
        connection.setBusyTimeout(30000);
        data::Transaction transaction(connection);
        for (const BackupTable& table : backupTables())
            connection.execute(QStringLiteral("DELETE FROM ") + table.name() + QStringLiteral(" WHERE Not(")
                                   + table.selectionColumn + QStringLiteral(" = ?)"),
                               {QString()});

        QHash<const BackupTable*, std::shared_ptr<Statement>> inserts;
        qint64 number = 0;
        while (!file.atEnd()) {
            QByteArray raw = file.readLine();
            if (raw.isEmpty() && file.error() != QFileDevice::NoError)
                break;
            ++number;
            const bool whole = chopLineEnd(raw);
            if (number == 1)
                continue; // the header, tested above
            if (!whole) {
                result.error = lineProblem(number, QStringLiteral("ends without a line end: the file is incomplete"));
                return result;
            }
            const RestoreLine line = parseRestoreLine(files::fromCp1252(raw));
            switch (line.kind) {
            case RestoreLine::Kind::Blank:
                continue;
            case RestoreLine::Kind::UnknownTag:
                result.error = lineProblem(number, QStringLiteral("is not a record of any table"));
                return result;
            case RestoreLine::Kind::BarCount:
                result.error = lineProblem(number, QStringLiteral("has %1 fields where the table %2 has %3")
                                                       .arg(line.bars)
                                                       .arg(line.table->name())
                                                       .arg(line.table->columnCount()));
                return result;
            case RestoreLine::Kind::Record:
                break;
            }
            std::shared_ptr<Statement>& insert = inserts[line.table];
            if (!insert)
                insert = std::make_shared<Statement>(connection, insertStatement(*line.table->def));
            try {
                insert->execute(line.values);
            } catch (const data::DataError& e) {
                result.error = lineProblem(number, QStringLiteral("was refused by the database: ") + e.message());
                return result;
            }
            ++inserted;
        }
        if (file.error() != QFileDevice::NoError) {
            result.error = QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString());
            return result;
        }
        inserts.clear();
        transaction.commit();
    } catch (const data::DataError& e) {
        result.error = e.message();
        return result;
    }
    result.ok = true;
    result.records = inserted;
    return result;
}

RestoreResult restoreBackupFile(const QString& connectString, const QString& path)
{
    try {
        data::Connection connection = data::Connection::open(connectString);
        RestoreResult r = restoreBackupFile(connection, path);
        connection.close();
        return r;
    } catch (const data::DataError& e) {
        RestoreResult r;
        r.error = e.message();
        return r;
    }
}

} // namespace qm::backup
