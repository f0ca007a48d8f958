/*
 * Reads the amount texts of sales documents as Money, computes with them and hands money texts
 * back: line amounts, document totals with tax, and what an invoice has been paid and still owes.
 * amountValue is the common way in and moneyText the way out. The line and document calculations
 * report a result that overflows or is too wide for its column through a `refused` flag, which has
 * to be looked at before the other results are used. The database functions feed the stored totals
 * of receipts and credit memos into paidAndDue, and storeInvoicePaidDue writes the outcome to the
 * invoice rows.
 */
#include "forms/invoiceamounts.h"

#include "app/filters.h"
#include "platform/data.h"
#include "platform/usformat.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace qm::forms {

namespace {

// A raw value counts ten-thousandths: 1.00 is 10000, and the 99'999'999'999'900 of kAmountLimit is
// 9,999,999,999.99. These bounds therefore lie near 922 trillion, far above any amount a column
// holds.
constexpr std::int64_t kRawMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kRawMin = std::numeric_limits<std::int64_t>::min();

// The money product saturates instead of wrapping; a saturated result is an
// amount nobody can store, so the callers treat it like one above the limit.
bool saturated(Money m) { return m.raw() >= kRawMax || m.raw() <= kRawMin + 1; }

// Sums of field values may leave the 64-bit range even when each value fits.
bool addChecked(Money& sum, Money value)
{
    std::int64_t out = 0;
    // The builtin reports overflow instead of wrapping. On false `sum` keeps its former value,
    // since it is assigned only after the check.
    if (__builtin_add_overflow(sum.raw(), value.raw(), &out))
        return false;
    sum = Money::fromRaw(out);
    return true;
}

// Keeps the same promise as addChecked: false means the difference did not fit and `sum` is
// unchanged.
bool subChecked(Money& sum, Money value)
{
    std::int64_t out = 0;
    if (__builtin_sub_overflow(sum.raw(), value.raw(), &out))
        return false;
    sum = Money::fromRaw(out);
    return true;
}

} // namespace

// ---- Amount texts ------------------------------------------------------------

std::optional<Money> amountValue(const QString& text)
{
    if (!us::isNumeric(text))
        return std::nullopt;
    if (auto value = us::ccur(text))
        return value;
    // Numeric forms the money reader leaves out (an exponent, a trailing
    // sign) go through the double value, within the money range.
    const auto d = us::toDouble(text);
    // With four decimals an int64 reaches about 9.22e14, so stopping at 9.0e14 keeps the scaled
    // value in range. NaN needs the isfinite test, because it would pass the size comparison.
    if (!d || !std::isfinite(*d) || std::fabs(*d) >= 9.0e14)
        return std::nullopt;
    return Money::fromDouble(*d);
}

Money amountOrZero(const QString& text) { return amountValue(text).value_or(Money{}); }

// Measures the formatted text, not the number, because parentheses and grouping take room too:
// 9,999,999,999.99 and (999,999,999.99) are both exactly 16 characters, so the negative limit is
// ten times nearer to zero.
bool fitsMoneyColumn(Money value) { return moneyText(value).size() <= kMoneyColumnWidth; }

QString moneyText(Money value)
{
    QString text = value.toPlainText();
    // FilterCurrency rewrites the text in place; it starts from the plain digits and adds the
    // stored form.
    app::FilterCurrency(text);
    return text;
}

// ---- Line amount -------------------------------------------------------------

QString lineLimitMessage()
{
    return QStringLiteral("Amount cannot be larger than 9,999,999,999.99\r\nPlease enter less amount.");
}

QString lineLimitTitle() { return QStringLiteral("Amount"); }

// Works out the new amount, then moves the running SubTotal by the difference only, so the other
// rows need not be read again. With a stored amount of 10.00, quantity 3, price 5.00 and a running
// SubTotal of 100.00, the new amount is 15.00, the delta 5.00 and the SubTotal 105.00.
LineAmount calculateLineAmount(const LineAmountInput& input)
{
    LineAmount r;
    // Set before any early return, so that a refused result still carries the running SubTotal it
    // was given.
    r.runningSubTotal = input.runningSubTotal;
    // Off a row there is no former amount to take back: oldAmount stays 0 and the whole new amount
    // is added.
    if (input.onRow)
        r.oldAmount = amountOrZero(input.storedAmount);

    const auto quantity = amountValue(input.quantity);
    const auto price = amountValue(input.unitPrice);
    if (quantity && price) {
        const Money product = *price * *quantity;
        // The upper limit alone would let large negative products through; the width test stops
        // those, for example -1,000,000,000.00, whose text has 18 characters.
        if (saturated(product) || product > kAmountLimit || !fitsMoneyColumn(product)) {
            r.refused = true;
            return r;
        }
        r.newAmount = product;
        r.amountText = moneyText(product);
    } else {
        // A cell without a number takes the row's amount out of the SubTotal: new is 0, so the
        // delta is minus the old amount.
        r.newAmount = Money{};
        r.amountText = QStringLiteral(" ");
    }

    Money running = input.runningSubTotal;
    Money delta = r.newAmount;
    if (!subChecked(delta, r.oldAmount) || !addChecked(running, delta)) {
        // A running SubTotal out of every range: refuse rather than wrap.
        r.refused = true;
        // newAmount still holds the product at this point, and runningSubTotal the value passed
        // in.
        r.amountText.clear();
        return r;
    }
    r.runningSubTotal = running;
    r.subTotalText = moneyText(running);
    return r;
}

// ---- Totals ------------------------------------------------------------------

QString totalLimitMessage()
{
    return QStringLiteral(
        "Total Amount cannot be larger than 9,999,999,999.99\r\nPlease enter less amounts.");
}

QString totalLimitTitle() { return QStringLiteral("Credit Memo Amount"); }

Money effectiveTaxRate(Money taxPercent)
{
    // The sign is dropped before the comparison with 1, so -0.08 is read as a fraction as well and
    // gives 8. A rate of 0.0825 becomes 8.25, 1 stays 1 per cent, and 0.5 means 50 per cent.
    Money rate = taxPercent < Money{} ? -taxPercent : taxPercent;
    if (rate < Money::fromUnits(1))
        rate = rate * Money::fromUnits(100);
    return rate;
}

std::optional<Money> salesTaxOf(Money subTotal, Money ratePercent)
{
    const Money product = subTotal * ratePercent;
    if (saturated(product))
        return std::nullopt;
    // Exact division by 100, held to four decimals with halves to even.
    const std::int64_t raw = product.raw();
    // Integer division cuts toward zero and the remainder takes the sign of `raw`; the rounding
    // below then steps away from zero where needed. Raw 150 gives 1 remainder 50, a tie on an odd
    // quotient, so 2; raw 250 is a tie on an even one and stays 2.
    std::int64_t q = raw / 100;
    const std::int64_t r = raw % 100;
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    // The direction comes from `raw`, not `q`, because the quotient may be 0 and has lost the
    // sign: raw -60 gives 0 remainder -60 and has to become -1.
    if (twice > 100 || (twice == 100 && (q % 2 != 0)))
        q += raw < 0 ? -1 : 1;
    return Money::fromRaw(q);
}

// Once `ok` is false the later sums are skipped and the result ends up refused. Subtotal 100.00,
// discount 10.00, shipping 5.00 and 10 per cent give a taxable 90.00, a tax of 9.00 and a total of
// 104.00.
Totals calculateTotals(const TotalsInput& input)
{
    Totals t;
    t.subTotal = amountOrZero(input.subTotal);
    Money total = t.subTotal;
    bool ok = true;

    // The tax is on what the customer pays for the goods: the subtotal less
    // the discount. Shipping stays untaxed.
    if (const auto discount = amountValue(input.discount))
        ok = ok && subChecked(total, *discount);
    // Taken between discount and shipping; moved below the shipping step, it would tax the
    // shipping too. It is empty when the discount overflowed, which makes the tax fail as well.
    const std::optional<Money> taxable = ok ? std::optional<Money>(total) : std::nullopt;
    if (const auto shipping = amountValue(input.shipping))
        ok = ok && addChecked(total, *shipping);

    if (const auto percent = amountValue(input.taxPercent)) {
        const auto tax = taxable ? salesTaxOf(*taxable, effectiveTaxRate(*percent)) : std::nullopt;
        if (tax) {
            t.taxComputed = true;
            t.salesTaxText = moneyText(*tax);
            // The total takes the tax as its text shows it.
            t.salesTax = amountOrZero(t.salesTaxText);
            ok = ok && addChecked(total, t.salesTax);
        } else {
            ok = false;
        }
    } else if (const auto typed = amountValue(input.salesTax)) {
        // A typed tax counts as it stands. taxComputed stays false and salesTaxText empty, so the
        // window has no new tax text to show.
        t.salesTax = *typed;
        ok = ok && addChecked(total, *typed);
    }

    // Each amount the document stores must fit its column whole: a negative
    // total has its own limit there.
    if (!ok || total > kAmountLimit || !fitsMoneyColumn(total) || !fitsMoneyColumn(t.subTotal)
        || t.salesTaxText.size() > kMoneyColumnWidth) {
        // total and totalText are left unset here, while the subtotal and a computed tax remain
        // filled in.
        t.refused = true;
        return t;
    }
    t.total = total;
    t.totalText = moneyText(total);
    return t;
}

// ---- Paid and due --------------------------------------------------------------

PaidDue paidAndDue(const QString& invoiceTotal, const QStringList& settlingAmounts)
{
    PaidDue r;
    for (const QString& amount : settlingAmounts)
        if (const auto value = amountValue(amount))
            addChecked(r.paid, *value);
    // A blank or unreadable total counts as 0, so payments against it give a negative due:
    // payments of 50.00 then show (50.00).
    r.due = amountOrZero(invoiceTotal);
    subChecked(r.due, r.paid);
    r.paidText = moneyText(r.paid);
    r.dueText = moneyText(r.due);
    return r;
}

QStringList settlingAmounts(data::Connection& connection, const QString& invoiceDisplayNumber)
{
    QStringList amounts;
    // Table names cannot be bound as parameters, so they come from this fixed pair; the display
    // number is bound.
    for (const QString& table : {QStringLiteral("Receipts"), QStringLiteral("CreditMemos")}) {
        const data::QueryResult rows = connection.query(
            QStringLiteral("SELECT TotalAmnt FROM %1 WHERE (Invoice = ?)").arg(table),
            {invoiceDisplayNumber});
        for (const auto& row : rows.rows)
            amounts << (row.value(0).isNull() ? QStringLiteral(" ") : row.value(0).toString());
    }
    return amounts;
}

// Uses the total its caller passes rather than the stored one, and writes nothing to the database.
PaidDue calculateTotalDue(data::Connection& connection, const QString& invoiceDisplayNumber,
                          const QString& invoiceTotal)
{
    return paidAndDue(invoiceTotal, settlingAmounts(connection, invoiceDisplayNumber));
}

SettlingRoom settlingRoom(const QString& settledTotal, Money otherSettlements)
{
    // paid = others + total, due = settled total - paid: both from the
    // smallest to the largest stored amount.
    const Money rest = amountOrZero(settledTotal) - otherSettlements;
    // Each bound solves two conditions for the new total t: others + t and rest - t must both lie
    // between the smallest and largest stored amounts. For an invoice of 100.00 with 40.00 paid by
    // others, rest is 60.00 and the largest t is 1,000,000,059.99, where the due reaches
    // (999,999,999.99).
    return {std::max(kSmallestStored - otherSettlements, rest - kLargestStored),
            std::min(kLargestStored - otherSettlements, rest - kSmallestStored)};
}

QString roomRefusalText(const QString& box, const QString& amount, Money total, const QString& over,
                        const SettlingRoom& room)
{
    // Whatever is not above the largest is worded as too small, so this is meant for totals that
    // room.holds() turns down.
    const bool tooLarge = total > room.largest;
    // Under the box typed into where one made it; else the amount itself
    // (a document stored so by another program).
    const QString made = box.isEmpty() ? QStringLiteral("The %1 %2 is").arg(amount, moneyText(total))
                                       : QStringLiteral("%1 makes the %2 %3,").arg(box, amount, moneyText(total));
    // The multi-argument arg() fills all places in one pass, so a per cent sign inside a box name
    // such as "Tax (%)" cannot be taken for a place marker.
    return QStringLiteral("%1 %2 than %3 can hold.\r\nThe %4 %5 allowed is %6.")
        .arg(made, tooLarge ? QStringLiteral("more") : QStringLiteral("less"), over,
             tooLarge ? QStringLiteral("largest") : QStringLiteral("smallest"), amount,
             moneyText(tooLarge ? room.largest : room.smallest));
}

QString settledBeyondRoomText(const QString& paidText, const QString& dueText)
{
    return QStringLiteral("What settles this document pays %1 of it, so its Amt Due would be %2: more than Amt Paid "
                          "and Amt Due can hold.\r\nLower what the documents that settle it pay first.")
        .arg(paidText, dueText);
}

std::optional<SettledNow> invoiceSettledBesides(data::Connection& connection, const QString& invoiceDisplayNumber,
                                                const QString& ownTable, const QString& ownNumber)
{
    const data::QueryResult invoice =
        connection.query(QStringLiteral("SELECT TotalAmnt FROM Invoices WHERE (Invoice = ?)"), {invoiceDisplayNumber});
    if (invoice.isEmpty())
        return std::nullopt;
    SettledNow now;
    now.total = invoice.rows.first().value(0).isNull() ? QStringLiteral(" ") : invoice.rows.first().value(0).toString();
    for (const QString& table : {QStringLiteral("Receipts"), QStringLiteral("CreditMemos")}) {
        // The own number is left out of its own table only; a credit memo with the same number as
        // the receipt still counts.
        const bool own = table.compare(ownTable, Qt::CaseInsensitive) == 0;
        // IS NOT also holds for a row whose strNumber is NULL, which a plain <> would drop from
        // the sum.
        const data::QueryResult rows = connection.query(
            QStringLiteral("SELECT TotalAmnt FROM %1 WHERE (Invoice = ?)%2")
                .arg(table, own ? QStringLiteral(" AND strNumber IS NOT ?") : QString()),
            own ? data::Params{invoiceDisplayNumber, ownNumber} : data::Params{invoiceDisplayNumber});
        for (const auto& row : rows.rows)
            if (const auto value = amountValue(row.value(0).toString()))
                addChecked(now.others, *value);
    }
    return now;
}

// "I-1", " ", "i-1", "I-2" gives "I-1", "I-2": the first spelling is kept. Blanks are tested on
// trimmed text, but the number itself is compared untrimmed.
QStringList distinctDocumentNumbers(const QStringList& displayNumbers)
{
    QStringList numbers;
    QSet<QString> seen;
    for (const QString& n : displayNumbers) {
        if (n.trimmed().isEmpty())
            continue;
        const QString key = n.toLower(); // the database compares ignoring case
        if (seen.contains(key))
            continue;
        seen.insert(key);
        numbers << n;
    }
    return numbers;
}

// Sums what the tables hold at this moment, so the receipt or credit memo has to be written before
// this call for its amount to count.
int storeInvoicePaidDue(data::Connection& connection, const QStringList& invoiceDisplayNumbers)
{
    const QStringList numbers = distinctDocumentNumbers(invoiceDisplayNumbers);
    if (numbers.isEmpty())
        return 0;

    int updated = 0;
    data::Transaction transaction(connection);
    for (const QString& number : numbers) {
        // Read once per number: when several invoice rows share it, each is settled by the same
        // amounts against its own total. The update goes by rowid to keep those rows apart.
        const QStringList amounts = settlingAmounts(connection, number);
        const data::QueryResult invoices = connection.query(
            QStringLiteral("SELECT rowid, TotalAmnt FROM Invoices WHERE (Invoice = ?)"), {number});
        for (const auto& row : invoices.rows) {
            const QString total = row.value(1).isNull() ? QStringLiteral(" ") : row.value(1).toString();
            const PaidDue pd = paidAndDue(total, amounts);
            updated += connection.execute(
                QStringLiteral("UPDATE Invoices SET TotalPaid = ?, TotalDue = ? WHERE rowid = ?"),
                {pd.paidText, pd.dueText, row.value(0)});
        }
    }
    // Reached only when every query and update went through; a DataError leaves the function
    // before it.
    transaction.commit();
    return updated;
}

} // namespace qm::forms
