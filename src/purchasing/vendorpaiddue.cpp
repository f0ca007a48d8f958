/*
 * Works out what has been paid on a vendor invoice and what is still due, from bank payments and
 * vendor returns. Amounts travel as texts: a shared helper queries them, the arithmetic in forms
 * adds them up, and the results go back as texts to a caller or the database. Storing repeats that
 * calculation for each matching invoice row inside one transaction. A separate query tells what
 * the payments and returns settle apart from one given row, leaving that row's own amount out of
 * the sum.
 */
#include "purchasing/vendorpaiddue.h"

#include "platform/data.h"
#include "forms/invoiceamounts.h"

namespace qm::purchasing {

namespace {

QStringList columnTexts(data::Connection& connection, const QString& sql, const QString& column,
                        const QString& displayNumber)
{
    const data::QueryResult r = connection.query(sql, {displayNumber});
    QStringList texts;
    const int c = r.columnIndex(column);
    for (const auto& row : r.rows) {
        // A missing column or a null gives a blank text, so the list keeps one entry per row; the
        // blank counts as nothing in the sum.
        const QVariant v = c >= 0 ? row.value(c) : QVariant();
        texts << (v.isNull() ? QStringLiteral(" ") : v.toString());
    }
    return texts;
}

} // namespace

VendorPaidDue vendorPaidAndDue(const QString& totalAmnt, const QStringList& payments,
                               const QStringList& returnAmounts)
{
    // Payments and returns settle alike: with a total of 100.00, a payment of 80.00 and a return
    // of 45.00 give 125.00 paid and (25.00) due.
    const forms::PaidDue pd = forms::paidAndDue(totalAmnt, payments + returnAmounts);
    return {pd.paid, pd.due, pd.paidText, pd.dueText};
}

QStringList vendorInvoicePayments(data::Connection& connection, const QString& displayNumber)
{
    return columnTexts(connection, QStringLiteral("SELECT Payment FROM BankTrans WHERE (VendorInvoice = ?)"),
                       QStringLiteral("Payment"), displayNumber);
}

QStringList vendorInvoiceReturns(data::Connection& connection, const QString& displayNumber)
{
    return columnTexts(connection, QStringLiteral("SELECT TotalAmnt FROM VendorReturns WHERE (Invoice = ?)"),
                       QStringLiteral("TotalAmnt"), displayNumber);
}

VendorPaidDue calculateVendorPaidDue(data::Connection& connection, const QString& displayNumber,
                                     const QString& totalAmnt)
{
    return vendorPaidAndDue(totalAmnt, vendorInvoicePayments(connection, displayNumber),
                            vendorInvoiceReturns(connection, displayNumber));
}

std::optional<forms::SettledNow> vendorInvoiceSettledBesides(data::Connection& connection,
                                                             const QString& displayNumber, const QString& ownTable,
                                                             const QString& ownNumber)
{
    const data::QueryResult invoice =
        connection.query(QStringLiteral("SELECT TotalAmnt FROM VendorInvoices WHERE (Invoice = ?)"), {displayNumber});
    if (invoice.isEmpty())
        return std::nullopt;
    forms::SettledNow now;
    // If several invoices carry the number, the first row's total is the one used.
    const QVariant total = invoice.rows.first().value(0);
    now.total = total.isNull() ? QStringLiteral(" ") : total.toString();
    const struct {
        QString table, amount, link;
    } sources[] = {{QStringLiteral("BankTrans"), QStringLiteral("Payment"), QStringLiteral("VendorInvoice")},
                   {QStringLiteral("VendorReturns"), QStringLiteral("TotalAmnt"), QStringLiteral("Invoice")}};
    for (const auto& source : sources) {
        const bool own = source.table.compare(ownTable, Qt::CaseInsensitive) == 0;
        // IS NOT, unlike <>, also keeps rows whose strNumber is null. The second placeholder
        // exists only for the caller's own table, so the parameter list must grow with it; with
        // BankTrans as own table, VendorReturns is summed in full.
        const data::QueryResult rows = connection.query(
            QStringLiteral("SELECT %1 FROM %2 WHERE (%3 = ?)%4")
                .arg(source.amount, source.table, source.link,
                     own ? QStringLiteral(" AND strNumber IS NOT ?") : QString()),
            own ? data::Params{displayNumber, ownNumber} : data::Params{displayNumber});
        for (const auto& row : rows.rows)
            if (const auto value = forms::amountValue(row.value(0).toString()))
                now.others += *value;
    }
    return now;
}

int storeVendorInvoicePaidDue(data::Connection& connection, const QStringList& displayNumbers)
{
    const QStringList numbers = forms::distinctDocumentNumbers(displayNumbers);
    if (numbers.isEmpty())
        return 0;

    int updated = 0;
    data::Transaction transaction(connection);
    for (const QString& number : numbers) {
        const QStringList payments = vendorInvoicePayments(connection, number);
        const QStringList returns = vendorInvoiceReturns(connection, number);
        const data::QueryResult invoices = connection.query(
            QStringLiteral("SELECT rowid, TotalAmnt FROM VendorInvoices WHERE (Invoice = ?)"), {number});
        // Rows sharing a display number share the payments and returns, but each is worked out
        // from its own total; updating by rowid keeps one row's due from landing on another.
        for (const auto& row : invoices.rows) {
            const QString total = row.value(1).isNull() ? QStringLiteral(" ") : row.value(1).toString();
            const VendorPaidDue pd = vendorPaidAndDue(total, payments, returns);
            updated += connection.execute(
                QStringLiteral("UPDATE VendorInvoices SET TotalPaid = ?, TotalDue = ? WHERE rowid = ?"),
                {pd.paidText, pd.dueText, row.value(0)});
        }
    }
    transaction.commit();
    return updated;
}

} // namespace qm::purchasing
