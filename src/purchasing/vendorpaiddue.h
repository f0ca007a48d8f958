#pragma once
// Paid and due of a vendor invoice: TotalPaid is what the bank payments
// (BankTrans.Payment where VendorInvoice names it) and the vendor returns
// (VendorReturns.TotalAmnt where Invoice names it) add up to; TotalDue is
// TotalAmnt - TotalPaid. Shared by the vendor invoice window, the vendor
// return window and the bank register.
#include "forms/invoiceamounts.h"
#include "platform/money.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qm::data {
class Connection;
}

namespace qm::purchasing {

struct VendorPaidDue {
    Money paid;
    Money due;
    QString paidText; // money text: "125.00"
    QString dueText;  // money text; negative in parentheses: "(25.00)"
};

// The arithmetic alone. Texts that are not numeric (the blank " " included)
// count as nothing; a total that is not numeric counts as 0.
VendorPaidDue vendorPaidAndDue(const QString& totalAmnt, const QStringList& payments,
                               const QStringList& returnAmounts);

// Payment of every bank transaction whose VendorInvoice is this display
// number (whole-text match); an unset column reads " ".
QStringList vendorInvoicePayments(data::Connection& connection, const QString& displayNumber);
// TotalAmnt of every vendor return whose Invoice is this display number.
QStringList vendorInvoiceReturns(data::Connection& connection, const QString& displayNumber);

// Paid and due of one vendor invoice for the total its window shows.
VendorPaidDue calculateVendorPaidDue(data::Connection& connection, const QString& displayNumber,
                                     const QString& totalAmnt);

// What the payments and vendor returns other than `ownTable`'s row
// `ownNumber` ("BankTrans" or "VendorReturns", by strNumber) pay of the
// vendor invoice of this display number, and its total as stored; none when
// no vendor invoice has that number.
std::optional<forms::SettledNow> vendorInvoiceSettledBesides(data::Connection& connection,
                                                             const QString& displayNumber, const QString& ownTable,
                                                             const QString& ownNumber);

// Recomputes TotalPaid and TotalDue of every vendor invoice named by these
// display numbers ("VI-12") from its stored TotalAmnt and stores them, all
// in one transaction (a savepoint inside the caller's transaction). Blank
// and repeated numbers are skipped. Returns the number of vendor invoice
// rows updated. Throws data::DataError (nothing stored).
int storeVendorInvoicePaidDue(data::Connection& connection, const QStringList& displayNumbers);
inline int storeVendorInvoicePaidDue(data::Connection& connection, const QString& displayNumber)
{
    return storeVendorInvoicePaidDue(connection, QStringList{displayNumber});
}

} // namespace qm::purchasing
