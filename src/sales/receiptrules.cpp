/*
 * Supplies the receipt window with search box descriptions, invoice and deposit lookups, and
 * checks on rows waiting to be saved. The functions keep no state between calls, and their SQL
 * only reads. The invoice picker works through plain text: unpaidInvoiceLines lays each invoice
 * out in fixed columns, and invoiceOfLine later cuts the number back out of the chosen line.
 * Likewise receiptTypeOf turns typed text into the exact spelling that receiptsWithoutType
 * demands.
 */
#include "sales/receiptrules.h"

#include "app/currencyentry.h"
#include "app/filters.h"
#include "platform/likepattern.h"
#include "platform/usformat.h"
#include "forms/invoiceamounts.h"
#include "forms/invoiceprint.h"

namespace qm::sales {

QList<forms::SearchBox> receiptSearchBoxes()
{
    auto box = [](const char* name, const char* column, const char* caption, bool combo = false) {
        return forms::SearchBox{QString::fromLatin1(name), QString::fromLatin1(column),
                         QString::fromLatin1(caption), combo};
    };
    return {
        box("ComboCustomerNameSearch", "CustomerName", "Customer", true),
        box("TextAddressSearch", "Address", "Address"),
        box("TextCitySearch", "City", "City"),
        box("TextStateProvinceSearch", "StateProvince", "State"),
        box("TextPostalCodeSearch", "PostalCode", "Zip"),
        box("TextCountrySearch", "Country", "Country"),
        box("TextPhoneNumberSearch", "PhoneNumber", "Phone"),
        box("TextReceiptSearch", "Receipt", "Receipt #"),
        box("TextDateCreatedSearch", "DateCreated", "Date"),
        box("TextNotesSearch", "Notes", "Notes"),
        box("ComboReceivedBySearch", "ReceivedBy", "Received By", true),
    };
}

// ---- Unpaid-invoice picker ---------------------------------------------------

QString unpaidInvoiceLine(const QString& date, const QString& invoice, const QString& amount,
                          const QString& due)
{
    // The first two widths place the invoice number at offset 9 with length 15, which
    // invoiceOfLine relies on; change them together.
    return forms::leftField(date, 8, 9) + forms::leftField(invoice, 14, 15) + forms::rightField(amount, 16, 17)
        + forms::rightField(due, 16, 17);
}

QString unpaidInvoiceHeading()
{
    return unpaidInvoiceLine(QStringLiteral("Date"), QStringLiteral("Invoice"), QStringLiteral("Amount"),
                             QStringLiteral("Amt Due"));
}

// Entry 0 is the heading, and invoiceOfLine would return "Invoice" for it, so a caller must not
// treat it as a choice. The name is matched as a part, so "Smith" also finds "Smithson".
QStringList unpaidInvoiceLines(data::Connection& connection, const QString& customer)
{
    QStringList lines{unpaidInvoiceHeading()};
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT DateCreated, Invoice, TotalAmnt, TotalDue FROM Invoices WHERE ")
            + data::likeCondition(QStringLiteral("CustomerName")),
        {data::likeContaining(customer)});
    const QString zero = QStringLiteral("0");
    for (int i = 0; i < r.rows.size(); ++i) {
        // An empty text, "0" and "-5.00" drop out at the text test. "0.00" sorts after "0" and
        // passes it, so the amount test has to remove it.
        const QString due = r.text(i, QStringLiteral("TotalDue"));
        // The text test keeps what sorts after "0"; the amount must be above zero too.
        if (due.compare(zero, Qt::CaseInsensitive) <= 0)
            continue;
        const auto dueValue = forms::amountValue(due);
        if (!dueValue || *dueValue <= Money())
            continue;
        const QString amount = r.text(i, QStringLiteral("TotalAmnt"));
        lines << unpaidInvoiceLine(r.text(i, QStringLiteral("DateCreated")), r.text(i, QStringLiteral("Invoice")),
                                   forms::amountValue(amount) ? amount : QString(), due);
    }
    return lines;
}

QString invoiceOfLine(const QString& line)
{
    // A line too short to reach offset 9 gives an empty string.
    return line.mid(9, 15).trimmed();
}

// ---- Money fields ---------------------------------------------------------------

// ---- Invoices a change touches ----------------------------------------------------

QStringList storedInvoiceLinks(data::Connection& connection, const QStringList& receiptNumbers)
{
    // Results follow the order of the numbers given. A repeated number repeats its links and blank
    // links are kept, so entries need not pair up with the input.
    QStringList links;
    for (const QString& n : receiptNumbers) {
        const data::QueryResult r =
            connection.query(QStringLiteral("SELECT Invoice FROM Receipts WHERE strNumber = ?"), {n});
        for (int i = 0; i < r.rows.size(); ++i)
            links << r.text(i, QStringLiteral("Invoice"));
    }
    return links;
}

std::optional<HoldingDeposit> holdingDeposit(data::Connection& connection, const QString& receipt)
{
    // A blank number could otherwise match deposit items whose DocRef is blank.
    if (receipt.trimmed().isEmpty())
        return std::nullopt;
    // The left join keeps a deposit item even when its BankTrans row is absent. If several items
    // hold the receipt, the one with the lowest BankTrans is reported.
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT d.BankTrans, t.BankTrans, t.DateTrans, t.BankAccount FROM BankDeposits d "
                       "LEFT JOIN BankTrans t ON t.strNumber = d.BankTrans WHERE d.DocRef = ? "
                       "ORDER BY d.BankTrans LIMIT 1"),
        {receipt});
    if (r.isEmpty())
        return std::nullopt;
    // Values are read by position because two of the selected columns are both called BankTrans.
    // The joined one is preferred; the item's own value steps in when that is blank.
    const auto& c = r.rows.first();
    const QString shown = c.value(1).toString().trimmed();
    return HoldingDeposit{shown.isEmpty() ? c.value(0).toString() : shown, c.value(2).toString().trimmed(),
                          c.value(3).toString().trimmed()};
}

// Blank parts are left out with their joining word: "D-7" with no date and account "Checking"
// gives "Deposit D-7 in Checking".
QString heldReceiptText(const QString& receipt, const HoldingDeposit& d)
{
    QString where = QStringLiteral("Deposit ") + d.bankTrans;
    if (!d.dateTrans.isEmpty())
        where += QStringLiteral(" of ") + d.dateTrans;
    if (!d.bankAccount.isEmpty())
        where += QStringLiteral(" in ") + d.bankAccount;
    // Passing both texts in one arg call keeps a "%2" inside the receipt number from being
    // replaced.
    return QStringLiteral("Receipt %1 is deposited in %2.\r\nDelete its deposit item first.").arg(receipt, where);
}

// Returns the constant's own spelling, not the typed one: " payment receipt " becomes "Payment
// Receipt".
std::optional<QString> receiptTypeOf(const QString& text)
{
    const QString t = text.trimmed();
    for (const QString& type : {CashSalesReceipt, PaymentReceipt})
        if (t.compare(type, Qt::CaseInsensitive) == 0)
            return type;
    return std::nullopt;
}

// A closed record set, or one without the ReceiptType column, also gives an empty list, so empty
// does not prove that types were checked.
QStringList receiptsWithoutType(const data::Recordset& rs)
{
    QStringList receipts;
    const int type = rs.isOpen() ? rs.fieldIndex(QStringLiteral("ReceiptType")) : -1;
    if (type < 0)
        return receipts;
    const int shown = rs.fieldIndex(QStringLiteral("Receipt"));
    for (int r = 0; r < rs.recordCount(); ++r) {
        // Unchanged rows are passed over, so an old receipt with another type does not get
        // reported until it is edited.
        const data::RowStatus status = rs.statusAt(r);
        if (status == data::RowStatus::Unchanged || status == data::RowStatus::Deleted)
            continue;
        const QString value = rs.valueAt(r, type).toString();
        if (value != CashSalesReceipt && value != PaymentReceipt)
            receipts << rs.valueAt(r, shown).toString();
    }
    return receipts;
}

// Takes modified rows only, whereas receiptsWithoutType looks at every row that is neither
// unchanged nor deleted. A closed set or an unknown key column gives an empty list.
QList<PendingRow> changedRows(const data::Recordset& rs, const QString& keyColumn)
{
    QList<PendingRow> rows;
    const int key = rs.isOpen() ? rs.fieldIndex(keyColumn) : -1;
    if (key < 0)
        return rows;
    for (int r = 0; r < rs.recordCount(); ++r) {
        if (rs.statusAt(r) != data::RowStatus::Modified)
            continue;
        rows << PendingRow{rs.valueAt(r, key).toString()};
    }
    return rows;
}

} // namespace qm::sales
