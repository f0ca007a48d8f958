#pragma once
// SQLite calls shared by the connection and the record set.
#include "platform/connection.h"
#include "platform/dataerror.h"

#include <QString>
#include <QVariant>

#include <sqlite3.h>

namespace qm::data::detail {

ErrorKind kindOf(int rc);
[[noreturn]] void fail(sqlite3* db, int rc, const QString& context);

struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(s); }
};

// Returns the SQLite result code so a caller can try another form first.
int prepare(sqlite3* db, const QString& sql, Statement& st);
void bindAll(sqlite3* db, sqlite3_stmt* s, const Params& params);
QVariant columnValue(sqlite3_stmt* s, int i);

} // namespace qm::data::detail
