#pragma once
// A record stored again after another workstation deleted it takes back the
// number it was read under where that number is still free, so that what
// names it (its postings, its paychecks, a printout) stays its own; where
// another record holds it by now, it takes the number drawn as for a new
// one. Asked inside the write that stores it, under its lock.
#include <QString>
#include <functional>

#include "platform/connection.h"

namespace qm::data {

// No row of `table` holds `number` in `column` (compared as stored, so
// that "0000000002" and "2" are different numbers).
bool numberFree(Connection& connection, const QString& table, const QString& column, const QString& number);

// `own` where `free(own)` says so (an empty own never is), else `next()`.
QString numberStoredAgain(const QString& own, const std::function<bool(const QString&)>& free,
                          const std::function<QString()>& next);

} // namespace qm::data
