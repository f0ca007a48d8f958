/*
 * Holds a lock on the company file through a separate SQLite connection with an open transaction.
 * Whichever way the lock ends, by direct call, timer, wait count or destruction, it goes through
 * release(), which rolls back. The rest keeps the program's own wait time and swaps the
 * connections' default timeout for a scope.
 */
#include "support/write_lock.h"

#include "platform/connection.h"
#include "platform/lockwait.h"
#include "support/wait_watch.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

namespace qm::test {

WriteLock::WriteLock(const QString& databasePath, Kind kind)
{
    if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << databasePath.toStdString() << " for the lock";
        return;
    }
    // A plain BEGIN takes no lock by itself; the SELECT takes the shared one, which the open
    // transaction then keeps.
    const char* sql = kind == Exclusive ? "BEGIN EXCLUSIVE"
                      : kind == Reading ? "BEGIN; SELECT count(*) FROM sqlite_master"
                                        : "BEGIN IMMEDIATE";
    held_ = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!held_)
        ADD_FAILURE() << "the lock could not be taken: " << sqlite3_errmsg(db_);
}

WriteLock::~WriteLock()
{
    // Both callbacks use the connection, so they go before it is closed.
    releaseTimer_.reset();
    releaseWhen_.reset();
    release();
    sqlite3_close(db_);
}

void WriteLock::release()
{
    if (held_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // Makes a second release do nothing, as when the destructor follows a timer that already
    // fired.
    held_ = false;
}

} // namespace qm::test

namespace qm::test {

void WriteLock::releaseAfter(int milliseconds)
{
    releaseTimer_ = std::make_unique<QTimer>();
    releaseTimer_->setSingleShot(true);
    // Never early: tests bound the wait from below by it.
    releaseTimer_->setTimerType(Qt::PreciseTimer);
    // The other workstation is no part of this program: its end comes
    // whatever this program waits for.
    qm::data::LockWait::runDuringWaits(releaseTimer_.get());
    QObject::connect(releaseTimer_.get(), &QTimer::timeout, [this] { release(); });
    releaseTimer_->start(milliseconds);
}

void WriteLock::releaseOnceWaited(int milliseconds)
{
    // With 300, the release is posted at the first report of 300 ms or more and runs from the
    // event loop.
    releaseWhen_ = std::make_unique<WhenWaited>(milliseconds, [this] { release(); });
}

namespace {
int g_programLockWaitMs = 0;
} // namespace

int programLockWaitMs() { return g_programLockWaitMs; }

void setProgramLockWaitMs(int milliseconds) { g_programLockWaitMs = milliseconds; }

RealLockWaits::RealLockWaits(int milliseconds) : previous_(data::Connection::defaultBusyTimeout())
{
    // With 100 in force, a value of 2000 applies until destruction puts 100 back; nested ones must
    // end in reverse order.
    data::Connection::setDefaultBusyTimeout(milliseconds);
}

RealLockWaits::~RealLockWaits()
{
    data::Connection::setDefaultBusyTimeout(previous_);
}

} // namespace qm::test
