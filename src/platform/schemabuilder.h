#pragma once
#include "platform/column.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <limits>

namespace qm::data {

// Schema of our own: every column TEXT COLLATE NOCASE with a width CHECK;
// NULL allowed; no keys. Only built-in collations and functions so the
// plain sqlite3 tool can still read a company file.
struct TableDef {
    QString name;
    QList<Column> columns;
};

QString createTableSql(const TableDef& table);

// A rowid is never handed out twice in a table: a record set addresses its
// rows by rowid, and a row deleted at another workstation must not come back
// as someone else's new row. SQLite gives a new row the largest rowid + 1,
// so deleting the last row frees its rowid; the highest rowid deleted at the
// top of each table is kept in kRowidTopTable, and an insert that would take
// one at or below it is placed just above it instead (a placeholder row at
// the mark, gone again before the statement ends; last_insert_rowid stays
// the new row's). Every table has its mark (0 until a row is deleted at its
// top). An insert is refused once the mark or a row is at kLargestRowid.
// The file is checked as it is opened (rowidentity.h).
inline const QString kRowidTopTable = QStringLiteral("qm_rowid_top");
inline constexpr qint64 kLargestRowid = std::numeric_limits<qint64>::max();
QString rowidTopTableSql();
// A trigger that keeps a table's rowids: what it does, its name and its
// statement as the file keeps it.
struct RowIdentityTrigger {
    enum Kind { Gone, Hole, Fill, Full } kind;
    QString name;
    QString sql;
};
QList<RowIdentityTrigger> rowIdentityTriggers(const QString& table);
// The same as statements that make them where they are missing, and the
// table's first mark, 0 (create the top table first).
QStringList rowIdentityStatements(const QString& table);
QString createIndexSql(const QString& indexName, const QString& table, const QStringList& columns);
// Double quotes an identifier.
QString quoteIdentifier(const QString& name);
// Creates the file and its tables in one transaction; on failure the new
// file is removed and DataError thrown. An existing file is an error.
void createDatabase(const QString& databasePath, const QList<TableDef>& tables);

} // namespace qm::data
