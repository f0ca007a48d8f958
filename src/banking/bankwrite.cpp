/*
 * Works out the values and side effects that belong to saving a bank payment or deposit, reading
 * and writing through the caller's connection. No state is kept between calls, so the order of
 * calls matters: the number is drawn first, checkItemsOwner runs once the deposit's row is stored
 * and before its items are, and receipts, item dates and total follow the items. storeTouched
 * comes last, since it computes from what the earlier steps stored. A broken rule is thrown as
 * data::DataError, which fails the caller's whole write.
 */
#include "banking/bankwrite.h"
#include "platform/storedagain.h"

#include <QSet>

#include "app/filters.h"
#include "banking/bankrules.h"
#include "banking/bankstore.h"
#include "banking/banktext.h"
#include "platform/usformat.h"
#include "purchasing/vendorpaiddue.h"

namespace qm::banking {

QList<ColumnValue> boxValues(const QString& column, const QString& text)
{
    // Tested on the raw text, before any cleaning, so only a box holding exactly one blank stops
    // here. The empty list tells the caller to leave the column alone.
    if (text == QLatin1String(" "))
        return {};
    if (column.compare(QLatin1String("DateTrans"), Qt::CaseInsensitive) == 0) {
        // Only a date the box holds: any other text would be stored cut to
        // MM/DD/YY, or in another century.
        QString cleaned = text;
        app::FilterText(cleaned);
        const std::optional<QDate> date = us::parseBoxDate(cleaned);
        if (!date)
            return {};
        // Both columns come from the one parsed date, so the sort key and the date shown cannot
        // disagree.
        return {{QStringLiteral("DateSort"), us::dateSort(*date)}, {QStringLiteral("DateTrans"), us::displayDate(*date)}};
    }
    const bool payment = column.compare(QLatin1String("Payment"), Qt::CaseInsensitive) == 0;
    if (payment || column.compare(QLatin1String("Deposit"), Qt::CaseInsensitive) == 0) {
        QString cleaned = text;
        app::FilterText(cleaned);
        const std::optional<Money> amount = us::ccur(cleaned);
        if (!amount)
            return {};
        // The sign is dropped before either text is made: "-40" gives the same money text and the
        // same AmountSort as "40".
        const Money positive = *amount < Money{} ? -*amount : *amount;
        QList<ColumnValue> out{{column, positive.toMoneyText()}, {QStringLiteral("AmountSort"), amountSortText(positive)}};
        // A payment is no deposit.
        if (payment)
            out.append({QStringLiteral("Deposit"), QStringLiteral(" ")});
        return out;
    }
    QString cleaned = text;
    app::FilterText(cleaned);
    return {{column, cleaned}};
}

// Must run inside the transaction that stores the row; drawn earlier, the same number could go to
// another workstation's row as well.
BankNumber drawBankNumber(data::Connection& connection)
{
    const qint64 number = nextBankTransNumber(connection);
    return {bankRecordNumber(number), bankDisplayNumber(number)};
}

BankNumber bankNumberStoredAgain(data::Connection& connection, const QString& own)
{
    bool numeric = false;
    // A text that does not parse gives 0 and fails the test below before any lookup. Leading zeros
    // parse, so "0000000012" is 12; the row gets its old text back unchanged and "Bt-12" as
    // display number.
    const qint64 number = own.toLongLong(&numeric);
    // All three tables refer to a bank row by this number. Reusing it while items or a paycheck
    // still carry it would attach them to the restored row.
    if (numeric && number > 0 && data::numberFree(connection, QStringLiteral("BankTrans"), QStringLiteral("strNumber"), own)
        && data::numberFree(connection, QStringLiteral("BankDeposits"), QStringLiteral("BankTrans"), own)
        && data::numberFree(connection, QStringLiteral("Paychecks"), QStringLiteral("BankNumber"), own))
        return {own, bankDisplayNumber(number)};
    return drawBankNumber(connection);
}

void checkItemsOwner(data::Connection& connection, const QString& depositNumber)
{
    const data::QueryResult owners = connection.query(
        QStringLiteral("SELECT Type, Payee FROM BankTrans WHERE strNumber = ?"), {depositNumber});
    // Either mark is enough, Type "D" or the payee "Deposit". A new deposit's row must be stored
    // before this runs, or the query finds no row and the write is refused.
    const bool deposit = owners.rows.size() == 1
                         && (owners.text(0, QStringLiteral("Type")) == QLatin1String("D")
                             || owners.text(0, QStringLiteral("Payee")) == QLatin1String("Deposit"));
    if (!deposit)
        throw data::DataError(data::ErrorKind::Conflict,
                              QStringLiteral("The deposit's number names %1 bank transactions now: its items were "
                                             "not stored under either.")
                                  .arg(owners.rows.size()));
}

Money storeDepositTotal(data::Connection& connection, const QString& depositNumber)
{
    // Summed from the stored items, so it has to follow their write; earlier it would give the old
    // total.
    const Money total = storedDepositTotal(connection, depositNumber);
    const data::QueryResult row = connection.query(
        QStringLiteral("SELECT Deposit, AmountSort, Payment FROM BankTrans WHERE strNumber = ?"), {depositNumber});
    // Compared as the exact texts the update would write, so a row that already agrees is not
    // written again. If the number does not find exactly one row, the update runs anyway.
    const bool holds = row.rows.size() == 1 && row.text(0, QStringLiteral("Deposit")) == total.toMoneyText()
                       && row.text(0, QStringLiteral("AmountSort")) == amountSortText(total)
                       && row.text(0, QStringLiteral("Payment")) == QLatin1String(" ");
    if (!holds)
        connection.execute(QStringLiteral("UPDATE BankTrans SET Deposit = ?, AmountSort = ?, Payment = ' ' "
                                          "WHERE strNumber = ?"),
                           {total.toMoneyText(), amountSortText(total), depositNumber});
    return total;
}

void storeItemDates(data::Connection& connection, const QString& depositNumber, const QString& dateSort,
                    const QString& dateTrans)
{
    // A deposit without a date leaves its items theirs.
    if (dateSort.trimmed().isEmpty() || !us::isBoxDate(dateTrans))
        return;
    // IS NOT treats NULL as an ordinary value, so an item with no date yet counts as different and
    // is updated; with <> it would be skipped. Items that already agree are left untouched.
    connection.execute(QStringLiteral("UPDATE BankDeposits SET DateSort = ?, DateTrans = ? WHERE BankTrans = ? "
                                      "AND (DateSort IS NOT ? OR DateTrans IS NOT ?)"),
                       {dateSort, dateTrans, depositNumber, dateSort, dateTrans});
}

void holdReceipts(data::Connection& connection, const QString& depositNumber)
{
    // The join drops a DocRef that is no receipt's number, such as a reference typed by hand.
    // DISTINCT handles a repeated one once.
    const data::QueryResult named = connection.query(
        QStringLiteral("SELECT DISTINCT i.DocRef FROM BankDeposits i JOIN Receipts r ON r.Receipt = i.DocRef "
                       "WHERE i.BankTrans = ?"),
        {depositNumber});
    for (int r = 0; r < named.rows.size(); ++r) {
        const QString receipt = named.text(r, QStringLiteral("DocRef"));
        const data::QueryResult holders = connection.query(
            QStringLiteral("SELECT BankTrans FROM BankDeposits WHERE DocRef = ?"), {receipt});
        // The count spans the whole table and includes this deposit's own item, already stored by
        // now, so one holder is the expected case.
        if (holders.rows.size() > 1)
            throw data::DataError(data::ErrorKind::Constraint,
                                  QStringLiteral("Receipt %1 is an item of another deposit already.").arg(receipt));
        // The condition on 'yes' leaves a receipt that is already marked alone, so saving the
        // deposit again does not rewrite it.
        connection.execute(QStringLiteral("UPDATE Receipts SET Undeposited = ' ' WHERE Receipt = ? "
                                          "AND Undeposited = 'yes'"),
                           {receipt});
    }
}

void checkPayablePosting(data::Connection& connection, const QString& strNumber)
{
    // Reads the stored rows, so the payment must be written first. coalesce keeps a row with a
    // NULL Type in the check, since NULL <> 'D' would not be true. An invoice name that
    // VendorInvoices does not hold puts no demand on the account.
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT b.BankTrans AS BankTrans, b.VendorInvoice AS VendorInvoice, b.Account AS Account "
                       "FROM BankTrans b WHERE b.strNumber = ? "
                       "AND coalesce(b.Type, '') <> 'D' "
                       "AND EXISTS (SELECT 1 FROM VendorInvoices v WHERE v.Invoice = b.VendorInvoice)"),
        {strNumber});
    for (int i = 0; i < r.rows.size(); ++i) {
        const QString account = r.text(i, QStringLiteral("Account"));
        if (account.trimmed().compare(kAccountsPayable, Qt::CaseInsensitive) == 0)
            continue;
        // The first mismatch ends the check. Passing all four values in one arg call fills the
        // places in a single pass, so a "%1" inside a stored name is not replaced.
        throw data::DataError(data::ErrorKind::Constraint,
                              QStringLiteral("The payment %1 pays vendor invoice %2, so it posts to %3, not to %4.")
                                  .arg(r.text(i, QStringLiteral("BankTrans")).trimmed(),
                                       r.text(i, QStringLiteral("VendorInvoice")).trimmed(), kAccountsPayable,
                                       account.trimmed()));
    }
}

void storeTouched(data::Connection& connection, const QStringList& bankAccounts, const QStringList& vendorInvoices)
{
    QSet<QString> done;
    for (const QString& a : bankAccounts) {
        const QString account = a.trimmed();
        // Accounts are compared without regard to case: "Checking" and "checking " lead to one
        // storeBalances call, with the first spelling. The deposit editor passes the account as
        // read, as stored and as now written, so a deposit moved between accounts refreshes both.
        if (account.isEmpty() || done.contains(account.toCaseFolded()))
            continue;
        done.insert(account.toCaseFolded());
        storeBalances(connection, account);
    }
    QStringList invoices;
    for (const QString& i : vendorInvoices) {
        const QString invoice = i.trimmed();
        // Invoice names, unlike accounts, are matched with case, so "a1" and "A1" stay two
        // invoices. They are gathered first and handed over in one call.
        if (!invoice.isEmpty() && !invoices.contains(invoice))
            invoices << invoice;
    }
    if (!invoices.isEmpty())
        purchasing::storeVendorInvoicePaidDue(connection, invoices);
}

} // namespace qm::banking
