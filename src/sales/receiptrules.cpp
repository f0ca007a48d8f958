#include "sales/receiptrules.h"

#include "app/filters.h"
#include "platform/usformat.h"
#include "forms/invoiceamounts.h"
#include "forms/invoiceprint.h"

#include <QSet>

namespace qm::sales {

QList<SearchBox> receiptSearchBoxes()
{
    auto box = [](const char* name, const char* column, const char* caption, bool combo = false) {
        return SearchBox{QString::fromLatin1(name), QString::fromLatin1(column),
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
    return leftField(date, 8, 9) + leftField(invoice, 14, 15) + rightField(amount, 16, 17)
        + rightField(due, 16, 17);
}

QString unpaidInvoiceHeading()
{
    return unpaidInvoiceLine(QStringLiteral("Date"), QStringLiteral("Invoice"), QStringLiteral("Amount"),
                             QStringLiteral("Amt Due"));
}

QStringList unpaidInvoiceLines(data::Connection& connection, const QString& customer)
{
    QStringList lines{unpaidInvoiceHeading()};
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT DateCreated, Invoice, TotalAmnt, TotalDue FROM Invoices WHERE CustomerName LIKE ?"),
        {u'%' + customer + u'%'});
    const QString zero = QStringLiteral("0");
    for (int i = 0; i < r.rows.size(); ++i) {
        const QString due = r.text(i, QStringLiteral("TotalDue"));
        // The text test keeps what sorts after "0"; the amount must be above zero too.
        if (due.compare(zero, Qt::CaseInsensitive) <= 0)
            continue;
        const auto dueValue = amountValue(due);
        if (!dueValue || *dueValue <= Money())
            continue;
        const QString amount = r.text(i, QStringLiteral("TotalAmnt"));
        lines << unpaidInvoiceLine(r.text(i, QStringLiteral("DateCreated")), r.text(i, QStringLiteral("Invoice")),
                                   amountValue(amount) ? amount : QString(), due);
    }
    return lines;
}

QString invoiceOfLine(const QString& line)
{
    return line.mid(9, 15).trimmed();
}

// ---- Money fields ---------------------------------------------------------------

MoneyFieldCheck checkMoneyField(const QString& typed, bool testTyped, int maxLength)
{
    MoneyFieldCheck r;
    QString t = typed;
    app::FilterText(t);
    r.text = t;
    if (t == QStringLiteral(" "))
        return r;
    const std::optional<Money> v = us::isNumeric(testTyped ? typed : t) ? amountValue(t) : std::nullopt;
    if (v) {
        const QString money = moneyText(*v < Money() ? -*v : *v);
        if (maxLength <= 0 || money.size() <= maxLength) {
            r.text = money;
            return r;
        }
    }
    r.accepted = false;
    return r;
}

// ---- Invoices a change touches ----------------------------------------------------

QStringList storedInvoiceLinks(data::Connection& connection, const QStringList& receiptNumbers)
{
    QStringList links;
    for (const QString& n : receiptNumbers) {
        const data::QueryResult r =
            connection.query(QStringLiteral("SELECT Invoice FROM Receipts WHERE strNumber = ?"), {n});
        for (int i = 0; i < r.rows.size(); ++i)
            links << r.text(i, QStringLiteral("Invoice"));
    }
    return links;
}

// ---- Edits kept over a rolled-back save -----------------------------------------

std::optional<HoldingDeposit> holdingDeposit(data::Connection& connection, const QString& receipt)
{
    if (receipt.trimmed().isEmpty())
        return std::nullopt;
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT d.BankTrans, t.BankTrans, t.DateTrans, t.BankAccount FROM BankDeposits d "
                       "LEFT JOIN BankTrans t ON t.strNumber = d.BankTrans WHERE d.DocRef = ? "
                       "ORDER BY d.BankTrans LIMIT 1"),
        {receipt});
    if (r.isEmpty())
        return std::nullopt;
    const auto& c = r.rows.first();
    const QString shown = c.value(1).toString().trimmed();
    return HoldingDeposit{shown.isEmpty() ? c.value(0).toString() : shown, c.value(2).toString().trimmed(),
                          c.value(3).toString().trimmed()};
}

QString heldReceiptText(const QString& receipt, const HoldingDeposit& d)
{
    QString where = QStringLiteral("Deposit ") + d.bankTrans;
    if (!d.dateTrans.isEmpty())
        where += QStringLiteral(" of ") + d.dateTrans;
    if (!d.bankAccount.isEmpty())
        where += QStringLiteral(" in ") + d.bankAccount;
    return QStringLiteral("Receipt %1 is deposited in %2.\r\nDelete its deposit item first.").arg(receipt, where);
}

QList<PendingRow> changedRows(const data::Recordset& rs, const QString& keyColumn)
{
    QList<PendingRow> rows;
    const int key = rs.isOpen() ? rs.fieldIndex(keyColumn) : -1;
    if (key < 0)
        return rows;
    for (int r = 0; r < rs.recordCount(); ++r) {
        if (rs.statusAt(r) != data::RowStatus::Modified)
            continue;
        PendingRow p;
        p.key = rs.valueAt(r, key).toString();
        for (int c = 0; c < rs.fieldCount(); ++c)
            p.values << rs.valueAt(r, c);
        rows << p;
    }
    return rows;
}

void restoreChangedRows(data::Recordset& rs, const QString& keyColumn, const QList<PendingRow>& rows,
                        const QString& currentKey)
{
    if (!rs.isOpen())
        return;
    rs.requery();
    const int key = rs.fieldIndex(keyColumn);
    if (key < 0)
        return;
    QSet<int> used;
    int current = -1;
    auto rowOf = [&](const QString& k) {
        for (int r = 0; r < rs.recordCount(); ++r)
            if (!used.contains(r) && rs.valueAt(r, key).toString() == k)
                return r;
        return -1;
    };
    for (const PendingRow& p : rows) {
        const int r = rowOf(p.key);
        if (r < 0)
            continue;
        used.insert(r);
        for (int c = 0; c < rs.fieldCount() && c < p.values.size(); ++c)
            if (rs.valueAt(r, c) != p.values.at(c))
                rs.setValueAt(r, c, p.values.at(c));
    }
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.valueAt(r, key).toString() == currentKey) {
            current = r;
            break;
        }
    // Bound fields follow a change of the current row: make it one.
    rs.setCurrentRow(-1);
    rs.setCurrentRow(current >= 0 ? current : (rs.recordCount() > 0 ? 0 : -1));
}

} // namespace qm::sales
