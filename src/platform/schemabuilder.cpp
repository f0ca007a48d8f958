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
        for (const TableDef& t : tables)
            c.execute(createTableSql(t));
        tx.commit();
        c.close();
    } catch (...) {
        QFile::remove(databasePath);
        QFile::remove(databasePath + QStringLiteral("-journal"));
        throw;
    }
}

} // namespace qm::data
