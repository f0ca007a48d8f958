/*
 * Settles whether a record keeps its number or draws another.
 */
#include "platform/storedagain.h"

#include "platform/queryresult.h"
#include "platform/schemabuilder.h"

namespace qm::data {

bool numberFree(Connection& connection, const QString& table, const QString& column, const QString& number)
{
    // BINARY overrides the column's NOCASE, so "a1" does not count as "A1".
    return connection
        .query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? COLLATE BINARY LIMIT 1")
                   .arg(quoteIdentifier(table), quoteIdentifier(column)),
               {number})
        .rows.isEmpty();
}

QString numberStoredAgain(const QString& own, const std::function<bool(const QString&)>& free,
                          const std::function<QString()>& next)
{
    // A blank number skips the lookup, and next is called only when a number is really needed.
    if (!own.trimmed().isEmpty() && free(own))
        return own;
    return next();
}

} // namespace qm::data
