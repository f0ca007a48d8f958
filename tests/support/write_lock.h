#pragma once
// Another workstation's lock on the company file: a second connection of its
// own that holds a write transaction until released. `Reserved` lets others
// read and refuses their writes; `Exclusive` refuses reads too, as a restore
// or a long save elsewhere does; `Reading` is a read in progress, which lets
// others read and write but not commit until it ends.
#include <QString>
#include <memory>
#include <sqlite3.h>

class QTimer;

namespace qm::test {

class WhenWaited;

// The wait for another workstation's lock the program itself has, before
// the test programs shorten it.
int programLockWaitMs();
void setProgramLockWaitMs(int milliseconds);

class WriteLock {
public:
    enum Kind { Reserved, Exclusive, Reading };
    WriteLock(const QString& databasePath, Kind kind = Reserved);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    bool isHeld() const { return held_; }
    void release();
    // Lets go from the event loop after `milliseconds`, as the other
    // workstation finishing its work.
    void releaseAfter(int milliseconds);
    // Lets go once a statement of the program has waited `milliseconds` for
    // it by the program's own count (its waiting notice on show past
    // LockWaitNotice::kShowAfterMs), as the other workstation finishing
    // while this one says that it waits: however slow the machine, the wait
    // has begun and has not run out.
    void releaseOnceWaited(int milliseconds);

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
    std::unique_ptr<QTimer> releaseTimer_;
    std::unique_ptr<WhenWaited> releaseWhen_;
};

// The kinds of lock a wait is tried under, named for a test's title.
inline const char* lockKindName(WriteLock::Kind kind)
{
    return kind == WriteLock::Reserved    ? "ReadsLetThrough"
           : kind == WriteLock::Exclusive ? "ReadsRefused"
                                          : "AReadUnderWay";
}

// Connections opened while one lives wait for a lock as a workstation does
// (the windows painted meanwhile), not the tests' 100 ms: as long as the
// program waits, or `milliseconds` where a test needs only a wait that
// outlasts its lock's hold, or one that runs out.
class RealLockWaits {
public:
    explicit RealLockWaits(int milliseconds = programLockWaitMs());
    ~RealLockWaits();
    RealLockWaits(const RealLockWaits&) = delete;
    RealLockWaits& operator=(const RealLockWaits&) = delete;

private:
    int previous_;
};

} // namespace qm::test
