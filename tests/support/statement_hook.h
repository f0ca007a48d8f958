#pragma once
// Runs a callback just before each statement a connection starts to run,
// ahead of any lock it takes, with the statement's number (from 1) and its
// text. Lets a test put another workstation's lock or rows exactly between
// two statements of one command. Removed when destroyed.
#include <QString>
#include <functional>

struct sqlite3;

namespace qm::test {

class StatementHook {
public:
    using Callback = std::function<void(int number, const QString& sql)>;
    StatementHook(sqlite3* db, Callback before);
    ~StatementHook();
    StatementHook(const StatementHook&) = delete;
    StatementHook& operator=(const StatementHook&) = delete;

    int count() const { return count_; }

private:
    static int trace(unsigned type, void* self, void* statement, void* text);
    sqlite3* db_ = nullptr;
    Callback before_;
    int count_ = 0;
};

} // namespace qm::test
