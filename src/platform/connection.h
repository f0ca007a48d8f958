#pragma once
#include "platform/dataerror.h"
#include "platform/queryresult.h"

#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;

namespace qm::data {

// A null QVariant binds NULL; everything else binds as text, except integral
// and floating types which bind as numbers.
using Params = QVariantList;

// A copyable handle; copies share one SQLite connection (a record set keeps
// one so it can write back and requery).
// Layout of the company file this program writes, kept in the file's
// PRAGMA user_version. Files made before it was recorded read 0. Layout 2
// keeps every table's rowids from reuse (schemabuilder.h); an older file is
// brought to it when it is opened, and a damaged guard mended then
// (rowidentity.h).
inline constexpr int kSchemaVersion = 2;

class Connection {
    struct Impl;

public:
    Connection();
    ~Connection();
    Connection(const Connection&);
    Connection& operator=(const Connection&);

    // "FILEDSN=<path of the .dsn>": the database path is line 14 of the
    // definition without its first four characters ("DBQ=").
    // `busyTimeout` is the wait for another workstation's lock, from the
    // opening on (-1: defaultBusyTimeout()).
    static Connection open(const QString& connectString, int busyTimeout = -1);
    // An existing database file, read/write; never creates one.
    static Connection openFile(const QString& databasePath, int busyTimeout = -1);
    // A new (or existing) database file, created when missing. For setup.
    static Connection createFile(const QString& databasePath);

    // Throws MissingFile when the definition cannot be read or is short.
    static QString databasePathFromDsn(const QString& dsnPath);
    // The path after "FILEDSN=" (case-insensitive prefix); "" when absent.
    static QString dsnPathFromConnectString(const QString& connectString);

    bool isOpen() const;
    void close(); // closes for every copy
    QString databasePath() const;
    void setBusyTimeout(int milliseconds); // default: defaultBusyTimeout()

    // How long a new connection waits for another workstation's lock before
    // it reports the file locked (5000 ms); tests shorten it. On the
    // interface thread the windows stay painted meanwhile (see lockwait.h).
    static int defaultBusyTimeout();
    static void setDefaultBusyTimeout(int milliseconds);
    // What a backup or a restore waits, from its opening on: six times
    // that (30 seconds), since it holds or replaces every table at once.
    static int longBusyTimeout() { return 6 * defaultBusyTimeout(); }

    // While one lives, the connection's statements give up at once on a
    // lock held elsewhere: for work that is simply tried again later.
    class NoWait {
    public:
        explicit NoWait(const Connection& connection);
        ~NoWait();
        NoWait(const NoWait&) = delete;
        NoWait& operator=(const NoWait&) = delete;

    private:
        std::shared_ptr<Impl> d_;
    };

    // True while any connection of the program has a transaction open
    // (a save, a restore): reading that can wait leaves the file to it.
    static bool anyInTransaction();

    // Rows changed by an INSERT/UPDATE/DELETE.
    int execute(const QString& sql, const Params& params = {});
    QueryResult query(const QString& sql, const Params& params = {});
    qint64 lastInsertRowId() const;

    // Nested calls use savepoints, so a batch inside a caller's transaction
    // stays part of it. The outermost begin takes the write lock at once.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    sqlite3* handle() const;

private:
    explicit Connection(std::shared_ptr<Impl> impl);
    static std::shared_ptr<Impl> openImpl(const QString& path, bool create, int busyTimeout = -1);
    static void keepRowIdentity(Impl& impl);
    // SQLite's busy handler: waits for a lock in slices (lockwait.h).
    static int onBusy(void* impl, int count);
    // Tells record sets that saved a batch inside the level that ended.
    void transactionEnded(int level, bool committed);
    std::shared_ptr<Impl> d_;
    friend class Recordset;
};

} // namespace qm::data
