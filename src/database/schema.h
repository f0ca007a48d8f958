#pragma once
// The tables of a company database: names, columns in stored order and each
// column's width in characters. Every column is text; the store refuses a
// longer value. The column order is a contract: SELECT * and the backup lines
// follow it.
#include "platform/data.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QAnyStringView>

namespace qm::database {

// The 33 tables in creation order.
const QList<data::TableDef>& companyTables();
// nullptr when there is no such table (names compared exactly).
const data::TableDef* findTable(QAnyStringView table);
// Position of a column in its table, -1 when absent (names compared exactly).
int columnIndex(const data::TableDef& table, QAnyStringView column);
// Width of table.column, 0 when either is unknown.
int columnWidth(QAnyStringView table, QAnyStringView column);
QStringList columnNames(const data::TableDef& table);

// CREATE TABLE for one table: every column TEXT COLLATE NOCASE with a CHECK
// on its length; no key, default or NOT NULL; an ordinary rowid table.
QString createTableStatement(const data::TableDef& table);

// Lookup indexes on the columns rows are found by with "col = ?": the row
// key, the header link of item rows, the journal's DocRef and the account
// number.
struct IndexDef {
    QString name;
    QString table;
    QString column;
};
QList<IndexDef> lookupIndexes(const QList<data::TableDef>& tables = companyTables());
QString createIndexStatement(const IndexDef& index);

// A column of another table that names a card by its record number.
struct NamingColumn {
    QString table;
    QString column;
};
// The columns that name a card of `cardTable` by its number: a paycheck
// names its employee's. Cards named only by their names (customers,
// vendors, items, vendor items, payees) have none.
QList<NamingColumn> columnsNamingCard(QAnyStringView cardTable);
// Whether a row of those columns names `number` (as stored, "0000000002").
bool cardNumberNamed(data::Connection& connection, QAnyStringView cardTable, const QString& number);

// A column whose texts name an account of the chart, by the place a user
// knows its rows and the box or cell that shows it.
struct AccountColumn {
    QString place; // "Bank Register"
    QString table; // "BankTrans"
    QString column;
    QString box;   // "Account"
    QString row;   // how one of several rows is named ("Row", "Line"); empty for one record's box
};
// Journal lines, bank rows, deposit items, paychecks, vendor document rows
// and vendor items, in that order.
const QList<AccountColumn>& accountColumns();

// Every statement that builds the empty schema: the tables in creation
// order, then the lookup indexes, then what keeps each table's rowids from
// reuse.
QStringList schemaStatements(const QList<data::TableDef>& tables = companyTables());

} // namespace qm::database
