#pragma once
// Database work of the banking windows, with every value bound. The
// functions run inside whatever transaction the caller holds (the data layer
// nests them as savepoints); the windows open one per save, new or delete.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "banking/banktext.h"
#include "platform/data.h"
#include "platform/money.h"

namespace qm::banking {

// 1 + the largest numeric strNumber of BankTrans, every account counted.
qint64 nextBankTransNumber(data::Connection& connection);

// One BankDeposits row.
struct DepositItem {
    QString bankTrans, strNumber, bankAccount, dateSort, dateTrans, docRef, payee, account,
        paymentMethod, authorNumber, amount;
};
// The next item number of a deposit: 1 + the largest numeric stored one,
// four digits ("0001"; longer numbers keep all their digits).
QString nextDepositItemNumber(data::Connection& connection, const QString& depositNumber);
void insertDepositItem(data::Connection& connection, const DepositItem& item);
// Sum of the numeric Amounts stored for the deposit.
Money storedDepositTotal(data::Connection& connection, const QString& depositNumber);

// Deletes every item of a deposit and puts the receipts its "R" items name
// back to undeposited, those that no other deposit holds. Returns the
// receipts released.
QStringList releaseDepositItems(data::Connection& connection, const QString& depositNumber);
// One receipt back to undeposited ("yes"), unless a deposit item still
// names it; true when released. Run after the item that held it is gone.
bool markReceiptUndeposited(data::Connection& connection, const QString& receipt);

// Receipts whose Undeposited is "yes", by DateSort (ties by Receipt).
// Unset columns read " ".
QVector<UndepositedReceipt> undepositedReceipts(data::Connection& connection);
// Marks the receipt deposited (" ") only while it is still undeposited, and
// gives its stored values; nullopt when it is gone or already deposited.
std::optional<UndepositedReceipt> takeUndepositedReceipt(data::Connection& connection,
                                                         const QString& receipt);

// A receipt of this display number is stored.
bool receiptStored(data::Connection& connection, const QString& receipt);

// A Payee row carries this name (ignoring letter case, as the database does).
bool payeeExists(data::Connection& connection, const QString& payee);
struct PayeeFields {
    QString payee, address1, address2, city, stateProvince, postalCode;
};
// Inserts the payee with the next 10-digit number; values cut to their
// columns, empty ones stored as " ". Returns the new strNumber.
QString insertPayee(data::Connection& connection, const PayeeFields& fields);

// BankAccount and VendorInvoice as stored for these record numbers.
struct StoredRefs {
    QString bankAccount;
    QString vendorInvoice;
};
QHash<QString, StoredRefs> storedRefs(data::Connection& connection, const QStringList& strNumbers);

// The payee's vendor invoices dated on or after `since`, as the database
// returns them (VendorName containing the payee text).
struct VendorInvoiceChoice {
    QString dateCreated, invoice, totalAmnt, totalDue;
};
QVector<VendorInvoiceChoice> vendorInvoicesOf(data::Connection& connection, const QString& payee,
                                              const QDate& since);

} // namespace qm::banking
