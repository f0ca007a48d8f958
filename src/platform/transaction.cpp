/*
 * Begins a transaction on construction and closes it once: open_ makes a later commit() or
 * rollback() do nothing.
 */
#include "platform/transaction.h"

#include "platform/connection.h"

namespace qm::data {

Transaction::Transaction(Connection& connection) : c_(connection) { c_.begin(); }

Transaction::~Transaction()
{
    if (open_)
        c_.rollback();
}

void Transaction::commit()
{
    if (!open_)
        return;
    c_.commit();
    // Cleared after the commit, so one that throws is still rolled back by the destructor.
    open_ = false;
}

void Transaction::rollback()
{
    if (!open_)
        return;
    open_ = false;
    c_.rollback();
}

} // namespace qm::data
