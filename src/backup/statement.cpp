/*
 * Wraps one SQLite statement from prepare to finalize, and builds the column and INSERT texts for
 * a table. Writers call execute(), which binds, steps to the end and resets; readers bind if
 * needed, then alternate step() with text(). Failures in prepare, bind and step go through fail(),
 * which turns the SQLite code into a DataError.
 */
#include "backup/statement.h"

#include "platform/storedtext.h"

#include <sqlite3.h>

namespace qm::backup {

namespace {

data::ErrorKind kindOf(int rc)
{
    // The low byte is the primary code, so an extended one is classed with its family:
    // SQLITE_BUSY_SNAPSHOT, 517, masks to 5, SQLITE_BUSY.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return data::ErrorKind::Locked;
    case SQLITE_CONSTRAINT:
        return data::ErrorKind::Constraint;
    case SQLITE_READONLY:
        return data::ErrorKind::ReadOnly;
    default:
        return data::ErrorKind::Other;
    }
}

} // namespace

Statement::Statement(data::Connection& connection, const QString& sql)
    : connection_(connection)
{
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(connection_.handle(), utf8.constData(), int(utf8.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::fail(int rc) const
{
    sqlite3* db = connection_.isOpen() ? connection_.handle() : nullptr;
    const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw data::DataError(kindOf(rc), detail);
}

void Statement::bind(const QStringList& values, const QList<bool>& unset)
{
    // SQLite refuses to bind to a statement that has been stepped and not reset, and a reset alone
    // keeps the old values.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    for (int i = 0; i < values.size(); ++i) {
        if (i < unset.size() && unset.at(i))
            continue; // cleared bindings are NULL
        const QByteArray t = values.at(i).toUtf8();
        // Parameters count from 1, and SQLITE_TRANSIENT makes SQLite copy the bytes, because t is
        // gone after this pass.
        const int rc = sqlite3_bind_text(stmt_, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        if (rc != SQLITE_OK)
            fail(rc);
    }
}

void Statement::execute(const QStringList& values)
{
    execute(values, {});
}

void Statement::execute(const QStringList& values, const QList<bool>& unset)
{
    bind(values, unset);
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    // Reset before throwing too, so a failed row leaves the statement reusable; rc still holds the
    // step's result.
    sqlite3_reset(stmt_);
    if (rc != SQLITE_DONE)
        fail(rc);
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(rc);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

std::optional<QString> Statement::text(int column) const
{
    if (sqlite3_column_type(stmt_, column) == SQLITE_NULL)
        return std::nullopt;
    // The text is fetched before its byte count, since fetching may convert the value to UTF-8 and
    // change its length.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return data::textFromUtf8(p, sqlite3_column_bytes(stmt_, column));
}

QString columnList(const data::TableDef& table)
{
    QStringList names;
    for (const data::Column& c : table.columns)
        names << c.name;
    return names.join(QLatin1Char(','));
}

QString insertStatement(const data::TableDef& table)
{
    QStringList marks;
    for (qsizetype i = 0; i < table.columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO ") + table.name + QStringLiteral(" (") + columnList(table)
           + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QStringLiteral(")");
}

} // namespace qm::backup
