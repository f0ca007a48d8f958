#include "support/statement_hook.h"

#include <sqlite3.h>

namespace qm::test {

StatementHook::StatementHook(sqlite3* db, Callback before) : db_(db), before_(std::move(before))
{
    sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &StatementHook::trace, this);
}

StatementHook::~StatementHook()
{
    sqlite3_trace_v2(db_, 0, nullptr, nullptr);
}

int StatementHook::trace(unsigned type, void* self, void* statement, void* text)
{
    (void)statement;
    auto* hook = static_cast<StatementHook*>(self);
    const QString sql = QString::fromUtf8(static_cast<const char*>(text));
    // Triggers report their own statements as comments; those are part of
    // the statement that fired them.
    if (type != SQLITE_TRACE_STMT || sql.startsWith(QLatin1String("--")))
        return 0;
    ++hook->count_;
    if (hook->before_)
        hook->before_(hook->count_, sql);
    return 0;
}

} // namespace qm::test
