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
        const QVariant v = c >= 0 ? row.value(c) : QVariant();
        texts << (v.isNull() ? QStringLiteral(" ") : v.toString());
    }
    return texts;
}

} // namespace

VendorPaidDue vendorPaidAndDue(const QString& totalAmnt, const QStringList& payments,
                               const QStringList& returnAmounts)
{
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
