#pragma once
// Plain rules of the purchase order window: its search boxes, its footer
// when the footer file is missing, the money-field check, the account a new
// vendor item takes from an order row, the printout, and the conversion of
// an order into a vendor invoice. No widgets here.
#include "platform/data.h"
#include "forms/invoiceprint.h"
#include "forms/invoicesearch.h"
#include "forms/transactionformrules.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qm::purchasing {

// The 22 search boxes, in the order their conditions are written.
QList<forms::SearchBox> purchaseOrderSearchBoxes();
// Tool tip of a search box ("" for none).
QString purchaseOrderSearchToolTip(const QString& boxName);

// The window's footer when its file is missing: company, "", thanks.
QStringList purchaseOrderWindowFooter(const QString& companyName);

// The Account of a new vendor item made from an order row: the row's stored
// Account without surrounding blanks; " " when that leaves nothing or it is
// unset (null).
QString newVendorItemAccount(const QVariant& storedAccount);

// ---- Printout ----------------------------------------------------------------

// The vendor and ship-to block: vendor 29 in 30, ship-to 23 in 24, then
// "PO# " + number, the terms and the shipping method from column 55; each
// line cut to 69. `header.poNumber` holds the order's display number.
QStringList purchaseOrderBlockLines(const forms::PrintHeader& header);
// The item heading of the purchase order printout (69 characters).
QString purchaseOrderHeading();
// The whole document; `footer` as read by forms::readFooter().
QString purchaseOrderPrintout(const forms::PrintHeader& header, const QList<forms::PrintItem>& items,
                              const forms::PrintCompany& company, const QStringList& footer);
// "Purchase Order # " + display number.
QString purchaseOrderPrintoutCaption(const QString& displayNumber);

// ---- Conversion into a vendor invoice -----------------------------------------

// The 25 header columns an order hands to its vendor invoice, in order.
QStringList copiedHeaderColumns();

// The copied header values as the vendor invoice stores them: each text
// cleaned as the save cleans its column (a value of exactly " " stays),
// then cut to the VendorInvoices column.
forms::ColumnValues cleanedInvoiceHeader(const forms::ColumnValues& copied);

// One order row as the window's item record set holds it.
struct OrderItem {
    QVariant itemName, itemNumber, description, quantity, unitPrice, amount, account;
};

// VendorInvoiceItems rows for the order's rows in their order: lines "0001"
// upwards, today's dates, the values as stored (" " for empty or unset).
QList<forms::ColumnValues> invoiceItemRows(const QString& invoiceNumber, const QList<OrderItem>& items,
                                           const QDate& today);

// Writes the copied header into the vendor invoice `invoiceNumber` and
// inserts its item rows, all in one transaction with every value bound and
// cut to its column. Throws data::DataError and stores nothing when the
// invoice is gone or a statement fails.
void storeImportedOrder(data::Connection& connection, const QString& invoiceNumber,
                        const forms::ColumnValues& header, const QList<forms::ColumnValues>& rows);

// The header as imported beside `rows`: a SubTotal other than the rows'
// sum (rows gone with the order elsewhere) becomes the sum, and TotalAmnt
// follows it.
forms::ColumnValues totalledFromRows(const forms::ColumnValues& header, const QList<forms::ColumnValues>& rows);

struct ConvertedOrder {
    forms::NewDocument invoice;         // the new vendor invoice
    QList<forms::ColumnValues> rows;    // its item rows as inserted
};
// The whole conversion of an order into a new vendor invoice in one
// transaction: the number drawn and the header inserted (`invoiceDocument`,
// no blank rows), the copied header and the order's rows stored, and the
// new invoice's paid and due computed from what is stored. Throws
// data::DataError and leaves nothing behind, not even an empty invoice.
ConvertedOrder convertOrder(data::Connection& connection, const forms::NewDocumentSpec& invoiceDocument,
                            const forms::ColumnValues& header, const QList<OrderItem>& items, const QDate& today);

// Question before the conversion (three lines) and its title.
QString convertQuestion();
inline const QString ConvertTitle = QStringLiteral("New Vendor Invoice");

} // namespace qm::purchasing
