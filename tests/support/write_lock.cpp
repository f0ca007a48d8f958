#include "support/write_lock.h"

#include <QFile>
#include <gtest/gtest.h>

namespace qm::test {

WriteLock::WriteLock(const QString& databasePath, Kind kind)
{
    if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << databasePath.toStdString() << " for the lock";
        return;
    }
    const char* sql = kind == Exclusive ? "BEGIN EXCLUSIVE"
                      : kind == Reading ? "BEGIN; SELECT count(*) FROM sqlite_master"
                                        : "BEGIN IMMEDIATE";
    held_ = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!held_)
        ADD_FAILURE() << "the lock could not be taken: " << sqlite3_errmsg(db_);
}

WriteLock::~WriteLock()
{
    release();
    sqlite3_close(db_);
}

void WriteLock::release()
{
    if (held_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    held_ = false;
}

} // namespace qm::test
