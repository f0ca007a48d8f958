/*
 * Copies a vendor item's account into the purchase tables, running one statement per table and
 * adding up the rows changed.
 */
#include "masters/itemaccounts.h"

#include "platform/data.h"

namespace qm::masters {

int rewriteItemAccounts(data::Connection& connection, const QString& itemName, const QString& account)
{
    const QString name = itemName.trimmed();
    const QString acct = account.trimmed();
    if (name.isEmpty() || acct.isEmpty())
        return 0;
    int changed = 0;
    data::Transaction tx(connection);
    // Only the table name enters the SQL text, from this fixed list; the values are bound.
    for (const char* table : {"VendorInvoiceItems", "VendorPOItems", "VendorReturnItems"})
        changed += connection.execute(
            QStringLiteral("UPDATE %1 SET Account = ? WHERE ItemName = ?").arg(QLatin1String(table)),
            {acct, name});
    tx.commit();
    return changed;
}

} // namespace qm::masters
