#pragma once
// The account of a vendor item carried into the purchase item rows that
// name it: vendor invoices, purchase orders and vendor returns.
#include <QString>

namespace qm::data {
class Connection;
}

namespace qm::masters {

// Sets Account to `account` in the purchase item rows whose item name
// equals `itemName` (the database's letter-case rule), all three tables in
// one transaction. Does nothing for a blank or empty name or account, so a
// new item neither reaches other items' rows nor clears their accounts.
// Returns the number of rows changed; throws data::DataError.
int rewriteItemAccounts(data::Connection& connection, const QString& itemName, const QString& account);

} // namespace qm::masters
