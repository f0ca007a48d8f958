#pragma once
// Plain rules of the credit memo window: its search boxes, the invoice
// picker's lines and choice, the money check of its amount boxes and the
// printout. No widgets here.
#include "platform/data.h"
#include "forms/invoiceprint.h"
#include "forms/invoicesearch.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace qm::sales {

// The eleven boxes of the credit memo search, in the order their conditions
// are written, with their tool tips.
QList<forms::SearchBox> creditMemoSearchBoxes();
QString creditMemoSearchToolTip(const QString& boxName);

// ---- Invoice picker ---------------------------------------------------------

// One fixed-width line: date 8 in 9, invoice 14 in 15, amount and amount due
// each 16 right-aligned in 17.
QString invoicePickerLine(const QString& date, const QString& invoice, const QString& amount,
                          const QString& due);
// "Date", "Invoice", "Amount", "Amt Due" laid out the same way.
QString invoicePickerHeading();
// The heading, then one line per invoice whose customer name contains
// `customer` (any letter case) and that is dated after today - 90 days.
// Amounts that are not numeric show empty.
QStringList invoicePickerLines(data::Connection& connection, const QString& customer, const QDate& today);
// The invoice column of a picker line, trimmed ("" when the line is short).
QString invoiceOfPickerLine(const QString& line);

// ---- Printout ---------------------------------------------------------------

// The credit memo as one RTF text: company block with "CREDIT MEMO", the
// customer block, the item table, five totals lines, the footer lines.
QString creditMemoPrintout(const forms::PrintHeader& header, const QList<forms::PrintItem>& items,
                           const forms::PrintCompany& company, const QStringList& footer);
// "Credit Memo # " + display number.
QString creditMemoPrintoutCaption(const QString& displayNumber);
// The item column heading of the credit memo (69 characters).
QString creditMemoItemHeading();
// The first three lines of the credit memo footer file, unscrambled; the
// default lines (company, "Credit Refund", thanks) when there is none.
QStringList creditMemoFooter(const QString& companyName);

} // namespace qm::sales
