#include "platform/schemabuilder.h"

#include "platform/connection.h"
#include "platform/dataerror.h"
#include "platform/storedtext.h"
#include "platform/transaction.h"

#include <QFile>
#include <QFileInfo>

namespace qm::data {

QString quoteIdentifier(const QString& name)
{
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

QString createTableSql(const TableDef& table)
{
    QStringList cols;
    for (const Column& c : table.columns) {
        const QString q = quoteIdentifier(c.name);
        QString def = q + QStringLiteral(" TEXT COLLATE NOCASE");
        if (c.width > 0)
            def += QStringLiteral(" CHECK (%1)").arg(widthCheckSql(q, c.width));
        cols << def;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(table.name), cols.join(QStringLiteral(", ")));
}

QString rowidTopTableSql()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (tbl TEXT PRIMARY KEY, top INTEGER NOT NULL)")
        .arg(quoteIdentifier(kRowidTopTable));
}

QStringList rowIdentityStatements(const QString& table)
{
    const QString t = quoteIdentifier(table);
    QString literal = table;
    literal.replace(u'\'', QStringLiteral("''"));
    literal = u'\'' + literal + u'\'';
    const QString top = QStringLiteral("(SELECT top FROM %1 WHERE tbl = %2)").arg(quoteIdentifier(kRowidTopTable), literal);
    const QString max = QStringLiteral("coalesce((SELECT max(rowid) FROM %1), 0)").arg(t);
    const auto name = [&](const char* what) { return quoteIdentifier(QStringLiteral("qm_%1_%2").arg(QLatin1String(what), table)); };
    return {
        // The last row deleted: its rowid is the new mark.
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER DELETE ON %2 WHEN OLD.rowid > %3 BEGIN "
                       "INSERT OR REPLACE INTO %4 (tbl, top) VALUES (%5, max(OLD.rowid, coalesce(%6, 0))); END")
            .arg(name("gone"), t, max, quoteIdentifier(kRowidTopTable), literal, top),
        // Nothing above the mark: a placeholder there makes the new row's rowid mark + 1.
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE INSERT ON %2 WHEN %3 > %4 BEGIN "
                       "INSERT INTO %2 (rowid) VALUES (%3); END")
            .arg(name("hole"), t, top, max),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 WHEN NEW.rowid - 1 = %3 BEGIN "
                       "DELETE FROM %2 WHERE rowid = NEW.rowid - 1; END")
            .arg(name("fill"), t, top),
    };
}

QString createIndexSql(const QString& indexName, const QString& table, const QStringList& columns)
{
    QStringList cols;
    for (const QString& c : columns)
        cols << quoteIdentifier(c);
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
        .arg(quoteIdentifier(indexName), quoteIdentifier(table), cols.join(QStringLiteral(", ")));
}

void createDatabase(const QString& databasePath, const QList<TableDef>& tables)
{
    if (QFileInfo::exists(databasePath))
        throw DataError(ErrorKind::Other, QStringLiteral("The database file %1 already exists.").arg(databasePath));
    try {
        Connection c = Connection::createFile(databasePath);
        Transaction tx(c);
        c.execute(rowidTopTableSql());
        for (const TableDef& t : tables) {
            c.execute(createTableSql(t));
            for (const QString& sql : rowIdentityStatements(t.name))
                c.execute(sql);
        }
        c.execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
        tx.commit();
        c.close();
    } catch (...) {
        QFile::remove(databasePath);
        QFile::remove(databasePath + QStringLiteral("-journal"));
        throw;
    }
}

} // namespace qm::data
