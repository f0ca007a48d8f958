#pragma once
// Another workstation's lock on the company file: a second connection of its
// own that holds a write transaction until released. `Reserved` lets others
// read and refuses their writes; `Exclusive` refuses reads too, as a restore
// or a long save elsewhere does; `Reading` is a read in progress, which lets
// others read and write but not commit until it ends.
#include <QString>
#include <sqlite3.h>

namespace qm::test {

class WriteLock {
public:
    enum Kind { Reserved, Exclusive, Reading };
    WriteLock(const QString& databasePath, Kind kind = Reserved);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    bool isHeld() const { return held_; }
    void release();

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

} // namespace qm::test
