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

namespace {

// A text as an SQL string literal, for statements kept in the file's schema,
// which takes no bound parameters.
QString sqlLiteral(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

} // namespace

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

QList<RowIdentityTrigger> rowIdentityTriggers(const QString& table)
{
    const QString t = quoteIdentifier(table);
    const QString literal = sqlLiteral(table);
    const QString marks = quoteIdentifier(kRowidTopTable);
    const QString top = QStringLiteral("(SELECT top FROM %1 WHERE tbl = %2)").arg(marks, literal);
    const QString max = QStringLiteral("coalesce((SELECT max(rowid) FROM %1), 0)").arg(t);
    const auto name = [&](const char* what) { return QStringLiteral("qm_%1_%2").arg(QLatin1String(what), table); };
    const auto trigger = [&](RowIdentityTrigger::Kind kind, const char* what, const QString& rest) {
        return RowIdentityTrigger{kind, name(what),
                                  QStringLiteral("CREATE TRIGGER %1 %2").arg(quoteIdentifier(name(what)), rest)};
    };
    return {
        // The last row deleted: its rowid is the new mark.
        trigger(RowIdentityTrigger::Gone, "gone",
                QStringLiteral("AFTER DELETE ON %1 WHEN OLD.rowid > %2 BEGIN INSERT OR REPLACE INTO %3 (tbl, top) "
                               "VALUES (%4, max(OLD.rowid, coalesce(%5, 0))); END")
                    .arg(t, max, marks, literal, top)),
        // Nothing above the mark: a placeholder there makes the new row's
        // rowid mark + 1. The mark turns negative while the placeholder
        // stands, so that only the placeholder is taken away again, never a
        // row that happens to sit at the mark.
        trigger(RowIdentityTrigger::Hole, "hole",
                QStringLiteral("BEFORE INSERT ON %1 WHEN %2 > %3 BEGIN "
                               "INSERT INTO %1 (rowid) VALUES (%2); "
                               "UPDATE %4 SET top = -top WHERE tbl = %5; END")
                    .arg(t, top, max, marks, literal)),
        trigger(RowIdentityTrigger::Fill, "fill",
                QStringLiteral("AFTER INSERT ON %1 WHEN NEW.rowid > 1 AND %2 = 1 - NEW.rowid BEGIN "
                               "DELETE FROM %1 WHERE rowid = NEW.rowid - 1; "
                               "UPDATE %3 SET top = NEW.rowid - 1 WHERE tbl = %4; END")
                    .arg(t, top, marks, literal)),
        // No rowid above the largest: SQLite would pick a random free one,
        // maybe a deleted row's, and the placeholder there would stay as a
        // blank row. The insert is refused, naming the table.
        trigger(RowIdentityTrigger::Full, "full",
                QStringLiteral("BEFORE INSERT ON %1 WHEN %2 = %3 OR %4 = %3 BEGIN SELECT RAISE(ABORT, %5); END")
                    .arg(t, top, QString::number(kLargestRowid), max,
                         sqlLiteral(QStringLiteral("No new record can be added to %1: its record numbers are used up.")
                                        .arg(table)))),
    };
}

QStringList rowIdentityStatements(const QString& table)
{
    QStringList out;
    for (const RowIdentityTrigger& t : rowIdentityTriggers(table))
        out << QString(t.sql).replace(0, 15, QStringLiteral("CREATE TRIGGER IF NOT EXISTS "));
    // Every table has its mark from the start: a table without one is
    // a damaged file's.
    out << QStringLiteral("INSERT OR IGNORE INTO %1 (tbl, top) VALUES (%2, 0)")
               .arg(quoteIdentifier(kRowidTopTable), sqlLiteral(table));
    return out;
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
