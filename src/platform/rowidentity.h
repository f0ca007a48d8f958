#pragma once
// The guard on a company file's rowids (schemabuilder.h), checked each time
// the file is opened: the marks' table, its marks and every table's
// triggers as this version makes them, and no trigger besides. What is
// missing, damaged or of an earlier form is made again from the rows in one
// transaction, and a trigger of another program's is dropped; no row of the
// file's own tables is touched.
#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace qm::data {

// What is wrong with the guard of an open file, one line each; empty when
// it is whole. `harmful` is set when a write to the file would fail, take
// away or change a row it should not, or leave a blank one: the marks' table
// missing or not as made while triggers need it, a mark that is no whole
// number at or above zero, a trigger of the guard changed or one of another
// program's on any table, or a placeholder nothing would take away again.
// A trigger missing (all of them in a file made before the guard) only lets
// a rowid be given out again, and is not harmful.
QStringList rowIdentityFaults(sqlite3* db, bool* harmful = nullptr);

// Mends the guard in one transaction, taking the write lock as any save
// does (the connection's own wait): first every trigger that is not the
// program's own dropped, then the marks' table made again where it is
// missing or not as made, each table's mark then the highest of what was
// recorded and the table's highest rowid, a mark that is no whole number
// likewise, and every trigger made again as this version makes it. A
// trigger dropped is kept, statement and all, for the user to be told
// (takeDroppedTriggers), and written to standard error. A trigger is every entry of the layout whose
// type is "trigger" in any letters or whose statement makes one, as SQLite
// loads them all; one not written as SQLite writes it is taken out of the
// layout by hand. Throws
// DataError when it cannot: Locked when the lock stayed held, else a
// message that names the fault and the cause.
void mendRowIdentity(sqlite3* db, const QString& path);

// Whether a statement of the layout makes a trigger: CREATE [TEMP |
// TEMPORARY] TRIGGER in any letters, with blanks and comments anywhere
// between and before the words.
bool isTriggerStatement(const QString& sql);

// A trigger an opening dropped from a company file.
struct DroppedTrigger {
    QString file;
    QString name;
    QString table;
    QString sql; // the statement as the file held it
};
// What openings dropped since this was last called, on any thread, each
// once: the window that opened the file tells the user.
QList<DroppedTrigger> takeDroppedTriggers();
// The words that tell it, naming each trigger and its table and showing
// its statement.
QString droppedTriggersText(const QList<DroppedTrigger>& dropped);

} // namespace qm::data
