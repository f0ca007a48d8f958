#pragma once
#include "platform/column.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qm::data {

// Schema of our own: every column TEXT COLLATE NOCASE with a width CHECK;
// NULL allowed; no keys. Only built-in collations and functions so the
// plain sqlite3 tool can still read a company file.
struct TableDef {
    QString name;
    QList<Column> columns;
};

QString createTableSql(const TableDef& table);
QString createIndexSql(const QString& indexName, const QString& table, const QStringList& columns);
// Double quotes an identifier.
QString quoteIdentifier(const QString& name);
// Creates the file and its tables in one transaction; on failure the new
// file is removed and DataError thrown. An existing file is an error.
void createDatabase(const QString& databasePath, const QList<TableDef>& tables);

} // namespace qm::data
