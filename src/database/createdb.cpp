/*
 * Builds a database file from table definitions and default rows, and for a company also writes
 * the data-source definition that names it. createDatabaseFile claims the path by creating an
 * empty file exclusively, then build fills it through a Builder in one transaction. Errors travel
 * up as text through the QString pointers into the result. A failure after the file was made
 * removes it together with its side files, so the same path can be tried again.
 * setUpCompanyDatabase extends this to the definition: if that cannot be written, the finished
 * database goes too.
 */
#include "database/createdb.h"

#include "database/dsnfile.h"
#include "database/schema.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

#include <utility>

namespace qm::database {

namespace {

// Files SQLite keeps beside a database while it writes.
const char* const kSideSuffixes[] = {"-journal", "-wal", "-shm"};

bool pathTaken(const QString& path)
{
    // A dangling link counts too: creating through it would land elsewhere.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// SQLite keeps only the message of the latest call on the connection, so it has to be read right
// after the failing call, before a reset replaces it.
QString sqliteError(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// A row of table T with columns A and B gives INSERT INTO T (A,B) VALUES (?,?), with the names
// quoted. Values stay out of the text, so rows of the same table and columns share one statement,
// and this text serves as its key in statements_.
QString insertSql(const DefaultRow& row)
{
    QStringList cols;
    QStringList marks;
    for (const QString& c : row.columns) {
        cols << data::quoteIdentifier(c);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(data::quoteIdentifier(row.table), cols.join(u','), marks.join(u','));
}

// Owns the connection and the prepared inserts of one creation.
class Builder {
public:
    // Statements go first, because sqlite3_close refuses a connection that still has unfinalized
    // ones. Closing in the middle of a transaction rolls it back. After a successful close() the
    // hash is empty and db_ is null, so nothing happens here.
    ~Builder()
    {
        for (sqlite3_stmt* s : std::as_const(statements_))
            sqlite3_finalize(s);
        if (db_)
            sqlite3_close(db_);
    }

    bool open(const QString& path, QString* error)
    {
        QByteArray name = QFile::encodeName(path);
        // Keep SQLite from reading a relative name as a URI.
        if (name.startsWith("file:"))
            name.prepend("./");
        // No SQLITE_OPEN_CREATE: the caller has made the (empty) file.
        if (sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK) {
            *error = QStringLiteral("Cannot open the new database: %1")
                         .arg(db_ ? sqliteError(db_) : QStringLiteral("out of memory"));
            // SQLite normally hands back a handle even when opening fails; it stays in db_ for the
            // destructor to close.
            return false;
        }
        sqlite3_extended_result_codes(db_, 1);
        return true;
    }

    bool exec(const char* sql, QString* error)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        *error = sqliteError(db_);
        return false;
    }

    bool execStatement(const QString& sql, QString* error)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_exec(db_, utf8.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        *error = QStringLiteral("%1 (%2)").arg(sqliteError(db_), sql.left(80));
        // The first 80 characters of the statement are enough to tell which one failed without
        // filling the message box.
        return false;
    }

    bool insert(const DefaultRow& row, QString* error)
    {
        // Checked before binding, since a placeholder without a value would be stored as NULL with
        // no error.
        if (row.columns.size() != row.values.size()) {
            *error = QStringLiteral("A default row of %1 has %2 columns but %3 values.")
                         .arg(row.table)
                         .arg(row.columns.size())
                         .arg(row.values.size());
            return false;
        }
        const QString sql = insertSql(row);
        // A reference into the hash: a new key starts as null, and the prepare below writes the
        // statement straight into the entry, where the destructor and close() find it.
        sqlite3_stmt*& stmt = statements_[sql];
        if (!stmt) {
            const QByteArray utf8 = sql.toUtf8();
            if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr)
                != SQLITE_OK) {
                *error = QStringLiteral("%1 (%2)").arg(sqliteError(db_), sql);
                return false;
            }
        }
        // A statement that has been stepped must be reset before SQLite accepts new bindings; on a
        // fresh one this does nothing.
        sqlite3_reset(stmt);
        for (int i = 0; i < row.values.size(); ++i) {
            const QString& v = row.values[i];
            // Placeholders count from 1 while the list counts from 0. The length is in bytes, so a
            // value of 3 UTF-16 units passes 6. SQLITE_TRANSIENT makes SQLite take its own copy.
            // Values are bound as text, numbers included, and the column's affinity decides how
            // they are stored.
            sqlite3_bind_text16(stmt, i + 1, v.utf16(), int(v.size() * sizeof(char16_t)),
                                SQLITE_TRANSIENT);
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            *error = QStringLiteral("The database refused a row of %1 (%2): %3")
                         .arg(row.table, row.values.join(u'|'), sqliteError(db_));
            sqlite3_reset(stmt);
            return false;
        }
        return true;
    }

    // Closes explicitly so that a failure can still be reported; the destructor ignores the
    // result. When the close fails, db_ stays set and the destructor tries once more.
    bool close(QString* error)
    {
        for (sqlite3_stmt* s : std::as_const(statements_))
            sqlite3_finalize(s);
        statements_.clear();
        const int rc = sqlite3_close(db_);
        if (rc != SQLITE_OK) {
            *error = sqliteError(db_);
            return false;
        }
        db_ = nullptr;
        return true;
    }

private:
    sqlite3* db_ = nullptr;
    QHash<QString, sqlite3_stmt*> statements_;
};

// Call this only for a file the current operation made itself and has closed. The side files must
// go as well, because createDatabaseFile refuses a path that has one beside it.
void removeCreated(const QString& path)
{
    QFile::remove(path);
    for (const char* suffix : kSideSuffixes)
        QFile::remove(path + QLatin1String(suffix));
}

// Everything inside the new, empty file. false leaves the caller to remove it.
bool build(const QString& path, const QList<data::TableDef>& tables,
           const QList<DefaultRow>& rows, QString* error)
{
    // Its destructor runs on each early return, so the file is closed by the time the caller
    // removes it; Windows would not delete it while open.
    Builder b;
    if (!b.open(path, error))
        return false;
    // Rollback journal, not WAL: company files may sit on a network share.
    if (!b.exec("PRAGMA journal_mode=DELETE", error) || !b.exec("BEGIN EXCLUSIVE", error))
        return false;
    // Tables come before rows, because preparing an insert fails when its table does not exist
    // yet.
    for (const QString& sql : schemaStatements(tables))
        if (!b.execStatement(sql, error))
            return false;
    for (const DefaultRow& row : rows)
        if (!b.insert(row, error))
            return false;
    const QByteArray version = "PRAGMA user_version = " + QByteArray::number(data::kSchemaVersion);
    if (!b.exec(version.constData(), error) || !b.exec("COMMIT", error))
        return false;
    return b.close(error);
}

} // namespace

CreateResult createDatabaseFile(const QString& databasePath, const QList<data::TableDef>& tables,
                                const QList<DefaultRow>& rows)
{
    CreateResult result;
    if (databasePath.isEmpty()) {
        result.error = QStringLiteral("No database path was given.");
        return result;
    }
    if (pathTaken(databasePath)) {
        result.status = CreateResult::Status::Exists;
        result.error = existsWarningText(databasePath);
        return result;
    }
    // A journal left over from some earlier file would be played back into
    // the new one; the user must clear it first.
    for (const char* suffix : kSideSuffixes) {
        // For books.db this tests books.db-journal, books.db-wal and books.db-shm. The status
        // keeps its initial Failed here, since the database itself does not exist.
        const QString side = databasePath + QLatin1String(suffix);
        if (pathTaken(side)) {
            result.error = QStringLiteral("Cannot create %1: the file %2 is in the way.")
                               .arg(databasePath, side);
            return result;
        }
    }
    // NewOnly creates exclusively, so a file that appeared since the test
    // above is never opened, changed or removed by this call.
    QFile file(databasePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // Looks at the path again to tell a file that appeared in the meantime from other causes,
        // such as a missing folder or no right to write.
        result.status =
            pathTaken(databasePath) ? CreateResult::Status::Exists : CreateResult::Status::Failed;
        result.error = result.status == CreateResult::Status::Exists
                           ? existsWarningText(databasePath)
                           : QStringLiteral("Cannot create %1: %2")
                                 .arg(databasePath, file.errorString());
        return result;
    }
    // Closed at once, as SQLite opens the file by itself. It treats a file of zero length as a
    // new, empty database, so build can open it without the create flag.
    file.close();

    QString why;
    if (!build(databasePath, tables, rows, &why)) {
        removeCreated(databasePath);
        result.error = QStringLiteral("The database %1 could not be created: %2")
                           .arg(databasePath, why);
        return result;
    }
    result.status = CreateResult::Status::Created;
    return result;
}

CreateResult createCompanyDatabase(const QString& databasePath, const CreateOptions& options)
{
    return createDatabaseFile(databasePath, companyTables(),
                              defaultRows(creationDateText(options.created), options.variant));
}

SetupResult setUpCompanyDatabase(const QString& databasePath, const QString& programFolder,
                                 const CreateOptions& options)
{
    SetupResult result;
    // Checked first, so a path that can get no definition creates nothing.
    if (!files::exists(databasePath)) {
        // A path already in use skips this check, so the user hears that the file exists and not
        // that its name is unsuitable.
        const QString problem = dsnPathProblem(databasePath);
        if (!problem.isEmpty()) {
            result.error = problem;
            return result;
        }
    }
    const CreateResult created = createCompanyDatabase(databasePath, options);
    result.status = created.status;
    result.error = created.error;
    if (!created.ok())
        return result;

    const DsnWriteResult dsn = writeDsnFile(databasePath, programFolder);
    if (!dsn.ok) {
        // The database is complete and closed by now, but without its definition it would only
        // make the next attempt fail with Exists. The status already says Created and has to be
        // set back.
        removeCreated(databasePath);
        result.status = CreateResult::Status::Failed;
        result.error = dsn.error;
        return result;
    }
    result.dsnName = dsn.dsnName;
    result.dsnPath = dsn.dsnPath;
    return result;
}

QString existsWarningTitle()
{
    return QStringLiteral("Warning");
}

QString existsWarningText(const QString& databasePath)
{
    return QStringLiteral("WARNING: ") + databasePath
           + QStringLiteral(" Exists.\r\nData Base will not be created.");
}

} // namespace qm::database
