#pragma once
// Plain rules of the vendor return window: its item grid columns and search
// boxes, the amount boxes' check, the picker of the vendor invoice a return
// is made against, and the vendor invoices whose paid and due a change of a
// return touches. No widgets here.
#include "app/currencyentry.h"
#include "platform/data.h"
#include "forms/invoicegrid.h"
#include "forms/invoicesearch.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qm::purchasing {

// The seven shown item columns: the sales columns and Account (cut at 72).
QList<forms::ItemColumn> vendorReturnItemColumns();

// The search boxes, in the order their conditions are written; the last
// one searches the returned vendor invoice's display number.
QList<forms::SearchBox> vendorReturnSearchBoxes();

// ---- Amount boxes (Discount, Shipping, Sales Tax) ---------------------------

enum class ReturnAmountBox { Discount, Shipping, SalesTax };

// How an amount box is checked when left: the discount tests the text as
// typed, the others the cleaned text; an emptied discount or shipping
// passes, an emptied sales tax does not.
app::CurrencyEntryRules returnAmountRules(ReturnAmountBox box);

// The total's limit message title of this window.
inline const QString ReturnTotalLimitTitle = QStringLiteral("Vendor Return Amount");

// ---- Vendor invoice picker ------------------------------------------------

// Date cut 8 in 9, display number cut 14 in 15, amount and amount due cut
// 16 right-aligned in 17.
QString invoicePickerLine(const QString& date, const QString& invoice, const QString& amount,
                          const QString& due);
// "Date     Vendor Invoice            Amount          Amt Due"
QString invoicePickerCaption();

// One line per vendor invoice whose vendor name contains `vendorName` and
// which is dated `today` - 90 days or later, in stored order.
QStringList recentVendorInvoiceLines(data::Connection& connection, const QString& vendorName,
                                     const QDate& today);

// The second blank-separated word of a chosen line; nullopt with fewer.
std::optional<QString> pickedInvoiceNumber(const QString& line);
inline const QString PickCaptionMessage = QStringLiteral("Please Select a Vendor Invoice");
inline const QString PickCaptionTitle = QStringLiteral("Vendor Invoices");

// ---- Paid and due ---------------------------------------------------------

// The Invoice a stored return names (" " when unset); "" when the return
// is not stored.
QString storedReturnLink(data::Connection& connection, const QString& strNumber);

// The display numbers to recompute: every non-blank text once, in order.
QStringList touchedInvoices(const QStringList& links);

} // namespace qm::purchasing
