/*
 * Reads and writes the rows behind deposits, payments and payees. A receipt moves between two
 * states: takeUndepositedReceipt() claims it for a deposit, and releaseDepositItems() deletes the
 * items and hands their receipts back through markReceiptUndeposited(). The Undeposited mark and
 * the BankDeposits rows must agree, so a caller that claims a receipt and inserts its item needs
 * both in one transaction. Transaction and item numbers derive from those already stored, so
 * drawing one and inserting its row belong together as well.
 */
#include "banking/bankstore.h"

#include "platform/storedtext.h"

#include <algorithm>

#include "platform/likepattern.h"
#include "platform/usformat.h"
#include "forms/cardrules.h"
#include "forms/numbering.h"

namespace qm::banking {

namespace {

QStringList firstColumn(const data::QueryResult& r)
{
    QStringList out;
    out.reserve(r.rows.size());
    for (const auto& cells : r.rows)
        out << cells.value(0).toString();
    return out;
}

// Unset columns read as the blank value.
QString blankIfNull(const QVariant& v)
{
    return v.isNull() ? QStringLiteral(" ") : v.toString();
}

// An empty value becomes one blank, the same form blankIfNull() gives an unset column, so both
// read alike.
QString stored(const QString& text, int width)
{
    const QString cut = data::cutToStoredLength(text, width);
    return cut.isEmpty() ? QStringLiteral(" ") : cut;
}

} // namespace

qint64 nextBankTransNumber(data::Connection& connection)
{
    // The condition drops NULL numbers as well as empty ones, because a comparison with NULL is
    // not true even when negated.
    return forms::nextNumber(firstColumn(
        connection.query(QStringLiteral("SELECT strNumber FROM BankTrans WHERE NOT (strNumber = '')"))));
}

QString nextDepositItemNumber(data::Connection& connection, const QString& depositNumber)
{
    // Only this deposit's items are read, so numbering starts afresh for each deposit: stored 0001
    // and 0003 give 0004, and the gap stays.
    const QStringList numbers = firstColumn(
        connection.query(QStringLiteral("SELECT strNumber FROM BankDeposits WHERE BankTrans = ?"), {depositNumber}));
    return forms::paddedNumber(forms::nextNumber(numbers), 4);
}

void insertDepositItem(data::Connection& connection, const DepositItem& i)
{
    connection.execute(
        QStringLiteral("INSERT INTO BankDeposits (BankTrans,strNumber,BankAccount,DateSort,DateTrans,DocRef,"
                       "Payee,Account,PaymentMethod,AuthorNumber,Amount) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
        {i.bankTrans, i.strNumber, i.bankAccount, i.dateSort, i.dateTrans, i.docRef, i.payee, i.account,
         i.paymentMethod, i.authorNumber, i.amount});
}

Money storedDepositTotal(data::Connection& connection, const QString& depositNumber)
{
    Money total;
    const data::QueryResult r =
        connection.query(QStringLiteral("SELECT Amount FROM BankDeposits WHERE BankTrans = ?"), {depositNumber});
    // An amount that does not parse as money adds nothing instead of failing the sum.
    for (const auto& cells : r.rows)
        if (const auto m = us::ccur(cells.value(0).toString()))
            total += *m;
    return total;
}

QStringList releaseDepositItems(data::Connection& connection, const QString& depositNumber)
{
    QStringList receipts;
    const data::QueryResult r =
        connection.query(QStringLiteral("SELECT DocRef FROM BankDeposits WHERE BankTrans = ?"), {depositNumber});
    // The items go after their receipt names are read but before a receipt is marked:
    // markReceiptUndeposited() refuses while a BankDeposits row names the receipt, and this
    // deposit's own rows would count.
    connection.execute(QStringLiteral("DELETE FROM BankDeposits WHERE BankTrans = ?"), {depositNumber});
    for (const auto& cells : r.rows) {
        const QString docRef = cells.value(0).toString();
        // A second item naming a receipt already released is passed over; its update would match
        // again and list the receipt twice.
        if (!docRef.startsWith(u'R') || receipts.contains(docRef))
            continue;
        if (markReceiptUndeposited(connection, docRef))
            receipts << docRef;
    }
    return receipts;
}

// True means a row matched, so a receipt already at 'yes' counts too; false covers an unknown
// receipt and one still held.
bool markReceiptUndeposited(data::Connection& connection, const QString& receipt)
{
    // Another deposit still holding the receipt keeps it deposited: it must
    // not be offered, and deposited, a second time.
    return connection.execute(QStringLiteral("UPDATE Receipts SET Undeposited = 'yes' WHERE Receipt = ? "
                                             "AND NOT EXISTS (SELECT 1 FROM BankDeposits WHERE DocRef = ?)"),
                              {receipt, receipt})
           > 0;
}

QVector<UndepositedReceipt> undepositedReceipts(data::Connection& connection)
{
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT DateSort,DateCreated,Receipt,CustomerName,PaymentMethod,AuthorNumber,TotalAmnt "
                       "FROM Receipts WHERE Undeposited = 'yes'"));
    QVector<UndepositedReceipt> out;
    out.reserve(r.rows.size());
    // Values fill the struct by position, so the SELECT's column order has to follow the field
    // order of UndepositedReceipt.
    for (const auto& c : r.rows)
        out.push_back({blankIfNull(c.value(0)), blankIfNull(c.value(1)), blankIfNull(c.value(2)),
                       blankIfNull(c.value(3)), blankIfNull(c.value(4)), blankIfNull(c.value(5)),
                       blankIfNull(c.value(6))});
    // Dates compare as text; the blank that stands for an unset date sorts ahead of digits,
    // putting undated receipts first.
    std::stable_sort(out.begin(), out.end(), [](const UndepositedReceipt& a, const UndepositedReceipt& b) {
        const int c = a.dateSort.compare(b.dateSort, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.receipt.compare(b.receipt, Qt::CaseInsensitive) < 0;
    });
    return out;
}

std::optional<UndepositedReceipt> takeUndepositedReceipt(data::Connection& connection, const QString& receipt)
{
    // The values are read before the update, which repeats the 'yes' condition: if two stations
    // both read the row, one update changes 1 row and the other 0.
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT DateSort,DateCreated,Receipt,CustomerName,PaymentMethod,AuthorNumber,TotalAmnt "
                       "FROM Receipts WHERE Receipt = ? AND Undeposited = 'yes'"),
        {receipt});
    if (r.isEmpty())
        return std::nullopt;
    // Only the workstation whose update changes the mark gets the receipt.
    if (connection.execute(QStringLiteral("UPDATE Receipts SET Undeposited = ' ' "
                                          "WHERE Receipt = ? AND Undeposited = 'yes'"),
                           {receipt})
        == 0)
        return std::nullopt;
    const auto& c = r.rows.first();
    return UndepositedReceipt{blankIfNull(c.value(0)), blankIfNull(c.value(1)), blankIfNull(c.value(2)),
                              blankIfNull(c.value(3)), blankIfNull(c.value(4)), blankIfNull(c.value(5)),
                              blankIfNull(c.value(6))};
}

bool receiptStored(data::Connection& connection, const QString& receipt)
{
    return !connection.query(QStringLiteral("SELECT 1 FROM Receipts WHERE Receipt = ?"), {receipt}).isEmpty();
}

bool payeeExists(data::Connection& connection, const QString& payee)
{
    const data::QueryResult r =
        connection.query(QStringLiteral("SELECT Payee FROM Payee WHERE Payee = ?"), {payee});
    // A row with an empty name does not count as a payee, even when the text asked for is empty.
    for (const auto& cells : r.rows)
        if (!cells.value(0).toString().isEmpty())
            return true;
    return false;
}

QString insertPayee(data::Connection& connection, const PayeeFields& f)
{
    // One transaction spans the number draw and the insert, so a failure between them commits
    // neither.
    data::Transaction tx(connection);
    const std::optional<QString> drawn = forms::drawCardNumber(connection, QStringLiteral("Payee"));
    if (!drawn)
        throw data::DataError(data::ErrorKind::Other, QStringLiteral("No record number is left."));
    const QString number = *drawn;
    connection.execute(
        QStringLiteral("INSERT INTO Payee (strNumber,Payee,Address1,Address2,City,StateProvince,PostalCode) "
                       "VALUES (?,?,?,?,?,?,?)"),
        {number, stored(f.payee, 72), stored(f.address1, 72), stored(f.address2, 72), stored(f.city, 72),
         stored(f.stateProvince, 72), stored(f.postalCode, 24)});
    tx.commit();
    return number;
}

// Numbers with no BankTrans row get no entry, so callers must allow for a missing key; a NULL
// column comes back as empty text, not as a blank.
QHash<QString, StoredRefs> storedRefs(data::Connection& connection, const QStringList& strNumbers)
{
    QHash<QString, StoredRefs> out;
    for (const QString& number : strNumbers) {
        const data::QueryResult r = connection.query(
            QStringLiteral("SELECT BankAccount, VendorInvoice FROM BankTrans WHERE strNumber = ?"), {number});
        if (!r.isEmpty())
            out.insert(number, {r.rows.first().value(0).toString(), r.rows.first().value(1).toString()});
    }
    return out;
}

QVector<VendorInvoiceChoice> vendorInvoicesOf(data::Connection& connection, const QString& payee,
                                              const QDate& since)
{
    // The placeholder inside the LIKE condition comes first, so the payee pattern is bound before
    // the date, which is compared as text.
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT DateCreated, Invoice, TotalAmnt, TotalDue FROM VendorInvoices "
                       "WHERE %1 AND DateSort >= ?")
            .arg(data::likeCondition(QStringLiteral("VendorName"))),
        {data::likeContaining(payee), us::dateSort(since)});
    QVector<VendorInvoiceChoice> out;
    for (const auto& c : r.rows)
        out.push_back({c.value(0).toString(), c.value(1).toString(), c.value(2).toString(), c.value(3).toString()});
    return out;
}

} // namespace qm::banking
