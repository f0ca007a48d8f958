#pragma once
// Amounts of the transaction documents: the line amount of an item row, the
// document totals with the sales tax, and the paid and due amounts of an
// invoice. Plain functions over texts as the windows' fields hold them; the
// windows show the messages and write the results into their fields.
#include "platform/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qm::data {
class Connection;
}

namespace qm::forms {

// ---- Amount texts --------------------------------------------------------

// The largest line amount and document total, inclusive: 9,999,999,999.99.
inline constexpr Money kAmountLimit = Money::fromRaw(99'999'999'999'900);

// The width of every money column: a money text longer than this cannot be
// stored, whatever its sign ("(1,000,000,000.00)" is 18 characters).
inline constexpr int kMoneyColumnWidth = 16;
// Whether the money text of `value` fits a money column.
bool fitsMoneyColumn(Money value);

// The value of a numeric text (grouping, parentheses, a leading minus, "$"
// accepted); nullopt for a text that is not numeric (the blank " " included)
// or whose value lies beyond the money range.
std::optional<Money> amountValue(const QString& text);
// The same, with "no amount" read as 0.
Money amountOrZero(const QString& text);
// The stored money text of a value: 1,234.56 and (1,234.56), two decimals.
QString moneyText(Money value);

// ---- Line amount ---------------------------------------------------------

struct LineAmountInput {
    QString quantity;        // Quantity cell as shown (maybe half typed)
    QString unitPrice;       // Unit Price cell as shown
    bool onRow = true;       // the grid stands on a row
    QString storedAmount;    // Amount of the current item record
    Money runningSubTotal;   // the window's running SubTotal before
};

struct LineAmount {
    // The line amount is above the limit, or would not fit its column:
    // show lineLimitMessage(), change nothing
    // (cell, running SubTotal and SubTotal box stay as they were).
    bool refused = false;
    Money oldAmount;          // the record's former amount (0 when none)
    Money newAmount;          // 0 when either cell is not numeric
    QString amountText;       // new Amount cell: money text or " "
    Money runningSubTotal;    // running SubTotal after the change
    QString subTotalText;     // the SubTotal box's new text
};

// Amount = Quantity x Unit Price; the running SubTotal moves by new - old.
LineAmount calculateLineAmount(const LineAmountInput& input);

// Message and title of a refused line amount.
QString lineLimitMessage(); // "Amount cannot be larger than 9,999,999,999.99" CR LF "Please enter less amount."
QString lineLimitTitle();   // "Amount"

// ---- Totals --------------------------------------------------------------

struct TotalsInput {
    QString subTotal;
    QString discount;
    QString shipping;
    QString taxPercent;  // the window's tax percent; " " when none
    QString salesTax;    // read only when the tax percent is not numeric
};

struct Totals {
    Money subTotal;          // the running SubTotal takes this value
    // The tax percent is numeric: the sales tax box gets salesTaxText.
    bool taxComputed = false;
    Money salesTax;          // the tax added to the total (as shown)
    QString salesTaxText;    // money text of the computed tax
    // The total is above the limit, or the subtotal, sales tax or total
    // would not fit its column: show totalLimitMessage(), the total box
    // keeps its text (the sales tax box may already take salesTaxText).
    bool refused = false;
    Money total;
    QString totalText;       // money text when not refused
};

// total = SubTotal - Discount + Shipping + SalesTax. With a numeric tax
// percent the tax is (SubTotal - Discount) x rate / 100 (rate taken
// absolute, a rate below 1 multiplied by 100 first), shipping untaxed, and
// the total adds the tax as its two-decimal text shows it.
Totals calculateTotals(const TotalsInput& input);

// The per-cent rate of a tax percent value: absolute, below 1 times 100.
Money effectiveTaxRate(Money taxPercent);
// SubTotal x rate as four decimals, divided by 100 in floating point and
// held again to four decimals (halves to even). nullopt on overflow.
std::optional<Money> salesTaxOf(Money subTotal, Money ratePercent);

QString totalLimitMessage(); // "Total Amount cannot be larger than 9,999,999,999.99" CR LF "Please enter less amounts."
QString totalLimitTitle();   // "Credit Memo Amount"

// ---- Paid and due ----------------------------------------------------------

struct PaidDue {
    Money paid;
    Money due;
    QString paidText; // money text
    QString dueText;  // money text; negative in parentheses
};

// TotalPaid = sum of the numeric settling amounts; TotalDue = invoice total
// (0 when not numeric) - TotalPaid.
PaidDue paidAndDue(const QString& invoiceTotal, const QStringList& settlingAmounts);

// TotalAmnt of every receipt and credit memo whose Invoice names this
// display number, in that order (receipts first). Texts as stored; an unset
// column reads as " ".
QStringList settlingAmounts(data::Connection& connection, const QString& invoiceDisplayNumber);

// The invoice window's rule: paid and due for a display number and the
// total its window shows.
PaidDue calculateTotalDue(data::Connection& connection, const QString& invoiceDisplayNumber,
                          const QString& invoiceTotal);

// The document numbers named, each once (letter case aside, as the database
// compares them), without blanks, in their first order.
QStringList distinctDocumentNumbers(const QStringList& displayNumbers);

// ---- Room for what settles a document -----------------------------------------

// The largest and the smallest amount a money column holds whole.
inline constexpr Money kLargestStored = Money::fromRaw(99'999'999'999'900);  // 9,999,999,999.99
inline constexpr Money kSmallestStored = Money::fromRaw(-9'999'999'999'900); // (999,999,999.99)

// The totals one settlement of a document may have (a receipt or credit
// memo of an invoice, a vendor return or payment of a vendor invoice), the
// document's total and what its other settlements pay being as they are:
// beyond them its paid or due would not fit their columns.
struct SettlingRoom {
    Money smallest;
    Money largest;
    bool holds(Money total) const { return total >= smallest && total <= largest; }
};
SettlingRoom settlingRoom(const QString& settledTotal, Money otherSettlements);

// The refusal of `total`, which the box named `box` made (as the window
// shows its name: "Tax (%)", "Quantity"; "" for none), because it leaves `room`; `over`
// names what would not hold it ("invoice I-1's Amt Paid and Amt Due"),
// `amount` what the total is ("total", "amount"). Says the largest (or
// smallest) one allowed.
QString roomRefusalText(const QString& box, const QString& amount, Money total, const QString& over,
                        const SettlingRoom& room);
// Why a document whose settlements pay `paidText` of it cannot be saved:
// its paid or its due (`dueText`) would not fit its column.
QString settledBeyondRoomText(const QString& paidText, const QString& dueText);

// What the receipts and credit memos other than `ownTable`'s row
// `ownNumber` pay of the invoice of this display number, and its total as
// stored; none when no invoice has that number.
struct SettledNow {
    QString total;
    Money others;
};
std::optional<SettledNow> invoiceSettledBesides(data::Connection& connection, const QString& invoiceDisplayNumber,
                                                const QString& ownTable, const QString& ownNumber);

// For the receipt and credit memo windows: recompute TotalPaid and TotalDue
// of every invoice named by these display numbers from its stored TotalAmnt
// and store them, one UPDATE per invoice row, all in one transaction.
// Blank display numbers are skipped (a cash sale names no invoice). Returns
// the number of invoice rows updated. Throws data::DataError.
int storeInvoicePaidDue(data::Connection& connection, const QStringList& invoiceDisplayNumbers);
inline int storeInvoicePaidDue(data::Connection& connection, const QString& invoiceDisplayNumber)
{
    return storeInvoicePaidDue(connection, QStringList{invoiceDisplayNumber});
}

} // namespace qm::forms
