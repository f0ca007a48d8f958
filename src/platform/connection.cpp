#include "platform/connection.h"

#include "platform/connectionimpl.h"
#include "platform/lockwait.h"
#include "platform/recordset.h"
#include "platform/rowidentity.h"
#include "platform/schemabuilder.h"
#include "platform/sqlitestatement.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>

namespace qm::data {

using namespace detail;

Connection::Connection() = default;
Connection::~Connection() = default;
Connection::Connection(const Connection&) = default;
Connection& Connection::operator=(const Connection&) = default;
Connection::Connection(std::shared_ptr<Impl> impl) : d_(std::move(impl)) {}

QString Connection::dsnPathFromConnectString(const QString& connectString)
{
    static const QString prefix = QStringLiteral("FILEDSN=");
    const QString s = connectString.trimmed();
    if (!s.startsWith(prefix, Qt::CaseInsensitive))
        return {};
    return s.mid(prefix.size());
}

QString Connection::databasePathFromDsn(const QString& dsnPath)
{
    const auto lines = files::readLines(dsnPath);
    if (!lines)
        throw DataError(ErrorKind::MissingFile,
                        QStringLiteral("The data source definition %1 cannot be read.").arg(dsnPath));
    if (lines->size() < 14)
        throw DataError(ErrorKind::MissingFile,
                        QStringLiteral("The data source definition %1 names no database.").arg(dsnPath));
    // Positional, like the chooser: line 14 less its "DBQ=".
    return lines->at(13).mid(4);
}

int Connection::onBusy(void* arg, int count)
{
    auto* impl = static_cast<Connection::Impl*>(arg);
    if (count == 0)
        impl->busyClock.start();
    const int limit = impl->noWait > 0 ? 0 : impl->busyTimeout;
    impl->inBusyHandler = true;
    const bool again = LockWait::waitSlice(impl->busyClock.elapsed(), limit);
    impl->inBusyHandler = false;
    return again ? 1 : 0;
}

Connection Connection::open(const QString& connectString, int busyTimeout)
{
    const QString dsn = dsnPathFromConnectString(connectString);
    if (dsn.isEmpty())
        throw DataError(ErrorKind::MissingFile,
                        QStringLiteral("The connection text \"%1\" names no data source definition.").arg(connectString));
    return openFile(databasePathFromDsn(dsn), busyTimeout);
}

Connection Connection::openFile(const QString& databasePath, int busyTimeout)
{
    // Opening without SQLITE_OPEN_CREATE already refuses a missing file; the
    // check first gives a clearer message.
    if (!QFileInfo(databasePath).isFile())
        throw DataError(ErrorKind::MissingFile,
                        QStringLiteral("The database file %1 does not exist.").arg(databasePath));
    return Connection(openImpl(databasePath, false, busyTimeout));
}

Connection Connection::createFile(const QString& databasePath)
{
    return Connection(openImpl(databasePath, true));
}

std::shared_ptr<Connection::Impl> Connection::openImpl(const QString& path, bool create, int busyTimeout)
{
    auto impl = std::make_shared<Impl>();
    impl->path = path;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &impl->db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = impl->db ? QString::fromUtf8(sqlite3_errmsg(impl->db)) : QString();
        impl->close();
        throw DataError(kindOf(rc), QStringLiteral("The database file %1 cannot be opened: %2").arg(path, msg));
    }
    sqlite3_extended_result_codes(impl->db, 1);
    // A name in double quotes is a column's, never a text: a statement that
    // names a column the table lacks (renamed or dropped by another
    // program) fails and says so, where SQLite would compare the name as a
    // text and a list would come back empty in silence.
    sqlite3_db_config(impl->db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    impl->busyTimeout = busyTimeout < 0 ? defaultBusyTimeout() : busyTimeout;
    sqlite3_busy_handler(impl->db, onBusy, impl.get());
    // Several workstations share the file: a rollback journal, not WAL.
    // The pragma also reads the header, so a file that is no database fails here.
    sqlite3_stmt* s = nullptr;
    int prc = sqlite3_prepare_v2(impl->db, "PRAGMA journal_mode=DELETE", -1, &s, nullptr);
    if (prc == SQLITE_OK) {
        prc = sqlite3_step(s);
        if (prc == SQLITE_ROW || prc == SQLITE_DONE)
            prc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    if (prc == SQLITE_OK) {
        prc = sqlite3_prepare_v2(impl->db, "SELECT count(*) FROM sqlite_master", -1, &s, nullptr);
        if (prc == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            prc = SQLITE_OK;
        else if (prc == SQLITE_OK)
            prc = sqlite3_errcode(impl->db);
        sqlite3_finalize(s);
    }
    if (prc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(impl->db));
        impl->close();
        throw DataError(kindOf(prc), QStringLiteral("The database file %1 cannot be opened: %2").arg(path, msg));
    }
    // A file laid out by a newer program may hold what this one would damage.
    int version = 0;
    if (sqlite3_prepare_v2(impl->db, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK
        && sqlite3_step(s) == SQLITE_ROW)
        version = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    if (version > kSchemaVersion) {
        impl->close();
        throw DataError(ErrorKind::Other,
                        QStringLiteral("The database file %1 was made by a newer version of Quillmont "
                                       "(layout %2; this version reads layout %3 and older).")
                            .arg(path).arg(version).arg(kSchemaVersion));
    }
    if (!create)
        keepRowIdentity(*impl);
    return impl;
}

void Connection::keepRowIdentity(Impl& impl)
{
    // The file's guard on its rowids, checked at each opening (a file made
    // before it, or damaged since, gets it again). What does no harm as it
    // stands is mended only when the file is free at once, and tried again
    // at a later opening; a harmful fault waits for the lock as a save
    // does, or the file is refused.
    bool harmful = false;
    if (rowIdentityFaults(impl.db, &harmful).isEmpty())
        return;
    if (!harmful)
        ++impl.noWait;
    try {
        mendRowIdentity(impl.db, impl.path);
    } catch (const DataError&) {
        if (harmful) {
            impl.close();
            throw;
        }
    }
    if (!harmful)
        --impl.noWait;
}

bool Connection::isOpen() const { return d_ && d_->db; }

void Connection::close()
{
    if (!d_)
        return;
    const bool wasOpen = d_->db && d_->depth > 0;
    d_->close();
    if (wasOpen) // closing rolls the open transaction back
        transactionEnded(1, false);
}

void Connection::transactionEnded(int level, bool committed)
{
    const auto impl = d_;
    const auto sets = impl->batchSets;
    for (Recordset* rs : sets)
        if (std::find(impl->batchSets.begin(), impl->batchSets.end(), rs) != impl->batchSets.end())
            rs->transactionEnded(level, committed);
}

QString Connection::databasePath() const { return d_ ? d_->path : QString(); }

namespace {
int g_busyTimeout = 5000;
} // namespace

int Connection::defaultBusyTimeout() { return g_busyTimeout; }

void Connection::setDefaultBusyTimeout(int milliseconds) { g_busyTimeout = milliseconds; }

void Connection::setBusyTimeout(int milliseconds)
{
    if (d_)
        d_->busyTimeout = std::max(0, milliseconds);
}

Connection::NoWait::NoWait(const Connection& connection) : d_(connection.d_)
{
    if (d_)
        ++d_->noWait;
}

Connection::NoWait::~NoWait()
{
    if (d_)
        --d_->noWait;
}

bool Connection::anyInTransaction() { return Impl::openTransactions > 0; }

sqlite3* Connection::handle() const
{
    if (!isOpen())
        throw DataError(ErrorKind::Other, QStringLiteral("The database connection is not open."));
    // A statement of this connection is waiting for a lock further down
    // the stack; SQLite allows it no other use meanwhile.
    if (d_->inBusyHandler)
        throw DataError(ErrorKind::Locked,
                        QStringLiteral("The connection is waiting for another workstation's lock."));
    return d_->db;
}

int Connection::execute(const QString& sql, const Params& params)
{
    sqlite3* db = handle();
    Statement st;
    if (const int rc = prepare(db, sql, st); rc != SQLITE_OK)
        fail(db, rc, QString());
    bindAll(db, st.s, params);
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(db, rc, QString());
    return sqlite3_changes(db);
}

QueryResult Connection::query(const QString& sql, const Params& params)
{
    sqlite3* db = handle();
    Statement st;
    if (const int rc = prepare(db, sql, st); rc != SQLITE_OK)
        fail(db, rc, QString());
    bindAll(db, st.s, params);
    QueryResult r;
    const int n = sqlite3_column_count(st.s);
    for (int i = 0; i < n; ++i)
        r.columns << QString::fromUtf8(sqlite3_column_name(st.s, i));
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i)
            row[i] = columnValue(st.s, i);
        r.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        fail(db, rc, QString());
    return r;
}

qint64 Connection::lastInsertRowId() const { return sqlite3_last_insert_rowid(handle()); }

void Connection::begin()
{
    handle();
    if (d_->depth == 0)
        execute(QStringLiteral("BEGIN IMMEDIATE"));
    else
        execute(QStringLiteral("SAVEPOINT qm_sp%1").arg(d_->depth));
    if (d_->depth++ == 0)
        ++Impl::openTransactions;
}

void Connection::commit()
{
    if (!isOpen() || d_->depth == 0)
        throw DataError(ErrorKind::Other, QStringLiteral("No transaction to commit."));
    if (d_->depth == 1)
        execute(QStringLiteral("COMMIT"));
    else
        execute(QStringLiteral("RELEASE qm_sp%1").arg(d_->depth - 1));
    const int level = d_->depth--;
    if (level == 1)
        --Impl::openTransactions;
    if (!d_->batchSets.empty())
        transactionEnded(level, true);
}

void Connection::rollback()
{
    if (!isOpen() || d_->depth == 0)
        return;
    if (d_->depth == 1) {
        if (!sqlite3_get_autocommit(d_->db))
            sqlite3_exec(d_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray sp = QByteArray("qm_sp") + QByteArray::number(d_->depth - 1);
        sqlite3_exec(d_->db, ("ROLLBACK TO " + sp + "; RELEASE " + sp).constData(), nullptr, nullptr, nullptr);
    }
    const int level = d_->depth--;
    if (level == 1)
        --Impl::openTransactions;
    if (!d_->batchSets.empty())
        transactionEnded(level, false);
}

bool Connection::inTransaction() const { return isOpen() && d_->depth > 0; }

} // namespace qm::data
