#pragma once
// Plain rules of the receipt window: its search boxes, the picker of a
// customer's unpaid invoices, the money-field check, the invoices a save or
// a delete touches. No widgets here.
#include "platform/data.h"
#include "forms/invoicesearch.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace qm::sales {

inline const QString CashSalesReceipt = QStringLiteral("Cash Sales Receipt");
inline const QString PaymentReceipt = QStringLiteral("Payment Receipt");

// The type a typed text names, letter case and outer blanks aside; nullopt
// for any other text. A receipt of another type would post nothing.
std::optional<QString> receiptTypeOf(const QString& text);
// Refusal of a receipt type that is neither of the two.
inline const QString ReceiptTypeMessage = QStringLiteral("Please select a valid Receipt Type.");
inline const QString ReceiptTypeTitle = QStringLiteral("Receipt Type");

// The eleven boxes of the receipt search, in the order their conditions are
// written.
QList<forms::SearchBox> receiptSearchBoxes();

// ---- Unpaid-invoice picker ---------------------------------------------------

// One 58-character line: date (8 in 9), display number (14 in 15), amount
// and amount due (16 each, right in 17).
QString unpaidInvoiceLine(const QString& date, const QString& invoice, const QString& amount,
                          const QString& due);
// The heading line from "Date", "Invoice", "Amount", "Amt Due".
QString unpaidInvoiceHeading();
// The heading, then one line per invoice of a customer whose name contains
// `customer` and whose TotalDue is a positive amount, in stored order. A
// TotalAmnt that is not numeric shows as nothing. Throws data::DataError.
QStringList unpaidInvoiceLines(data::Connection& connection, const QString& customer);
// The display number a picker line holds (characters 10 to 24, trimmed);
// blank dates cannot shift it.
QString invoiceOfLine(const QString& line);

// ---- Invoices a change touches ----------------------------------------------------

// The Invoice values stored for these receipts (by strNumber), read from the
// table; unknown numbers give nothing.
QStringList storedInvoiceLinks(data::Connection& connection, const QStringList& receiptNumbers);

// The deposit that holds a receipt (an item whose DocRef is the receipt's
// display number): its BankTrans text, date and bank account. nullopt when
// no deposit holds it.
struct HoldingDeposit {
    QString bankTrans, dateTrans, bankAccount;
};
std::optional<HoldingDeposit> holdingDeposit(data::Connection& connection, const QString& receipt);
// Why a held receipt cannot be deleted, naming the deposit.
QString heldReceiptText(const QString& receipt, const HoldingDeposit& deposit);

// ---- Rows a save changes --------------------------------------------------------

// A record set's changed rows, by a key column.
struct PendingRow {
    QString key;
};
QList<PendingRow> changedRows(const data::Recordset& rs, const QString& keyColumn);
// The display numbers of the rows a save would write whose ReceiptType is
// not exactly one of the two types.
QStringList receiptsWithoutType(const data::Recordset& rs);

} // namespace qm::sales
