// The check of a company file that the window tests run as they end: a
// small company of whole documents passes it, and each way a stored row can
// disagree with what the windows work out is found and named.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "database/createdb.h"
#include "platform/data.h"
#include "support/books_check.h"

namespace {

using qm::test::BooksFault;

// An invoice of 3 x 12.00, a vendor invoice of 1 x 25.00 to 501 Purchases
// and a deposit of one 50.00 item, each stored whole.
void addWholeDocuments(qm::data::Connection& db)
{
    // Money is stored as text, and an unused discount, shipping or tax is a single space. The row
    // agrees with itself: 36.00 less 0.00 paid leaves 36.00 due.
    db.execute("INSERT INTO Invoices (strNumber, Invoice, DateSort, DateCreated, SubTotal, Discount, Shipping, "
               "SalesTax, TotalAmnt, TotalPaid, TotalDue) VALUES ('0000000001', 'I-1', '20260301', '03/01/26', "
               "'36.00', ' ', ' ', ' ', '36.00', '0.00', '36.00')");
    // Item rows point at their invoice by its record number '0000000001', not by its name I-1;
    // their own strNumber counts rows within the document. 3 x 12.00 gives the 36.00 stored both
    // here and as the invoice's subtotal.
    db.execute("INSERT INTO InvoiceItems (InvoiceNumber, strNumber, Quantity, UnitPrice, Amount) "
               "VALUES ('0000000001', '0001', '3', '12.00', '36.00')");
    db.execute("INSERT INTO VendorInvoices (strNumber, Invoice, DateSort, DateCreated, SubTotal, TotalAmnt, "
               "TotalPaid, TotalDue) VALUES ('0000000001', 'VI-1', '20260301', '03/01/26', '25.00', '25.00', '0.00', "
               "'25.00')");
    // Unlike the invoice's item, this row names an account. Two of the cases below blank it or
    // point it at an account outside the chart.
    db.execute("INSERT INTO VendorInvoiceItems (InvoiceNumber, strNumber, Quantity, UnitPrice, Amount, Account) "
               "VALUES ('0000000001', '0001', '1', '25.00', '25.00', '501 Purchases')");
    // This is the only entry in 101 Cash, so its running balance equals its deposit, 50.00.
    db.execute("INSERT INTO BankTrans (strNumber, BankTrans, BankAccount, Type, DateSort, Payee, Deposit, Balance) "
               "VALUES ('0000000001', 'Bt-1', '101 Cash', 'D', '20260301', 'Deposit', '50.00', '50.00')");
    // BankTrans here holds the record number of the deposit, while in the BankTrans table the
    // column of that name holds Bt-1.
    db.execute("INSERT INTO BankDeposits (BankTrans, strNumber, BankAccount, Account, Amount) "
               "VALUES ('0000000001', '0001', '101 Cash', '103 Undeposited Funds', '50.00')");
}

// A company of those documents in `dir`.
qm::data::Connection wholeCompany(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("DB.mdb");
    // On failure the caller gets a default connection, which the tests catch by asserting isOpen()
    // before they go on.
    if (!qm::database::createCompanyDatabase(path).ok())
        return {};
    qm::data::Connection db = qm::data::Connection::openFile(path);
    addWholeDocuments(db);
    return db;
}

// One way of spoiling a whole company, with the fault it must raise. Kind, table and document
// together say which fault counts as the right one.
struct Spoiled {
    const char* what;
    // The first test splits this text at every semicolon, so a quoted value there must not contain
    // one. The other tests run it as a single statement.
    const char* sql; // what another program stored over the whole documents
    BooksFault::Kind kind;
    const char* table;
    // The name the fault should carry: the document's own number, such as I-1, or the record
    // number when the owning document has been deleted and only its items are left.
    const char* document;
};

TEST(BooksCheck, FindsEachStoredDisagreementOnTheDocumentItNames)
{
    // The updates have no WHERE because each table they touch holds a single row. Values are
    // chosen so that the expected disagreement stands out: quantity 2 at 12.00 makes 24.00 against
    // a stored 36.00, while the subtotal case sets subtotal, total and due all to 30.00, so that
    // only the 36.00 of the rows contradicts them. Likewise the deposit turned into a payment gets
    // balance -50.00, which is still what the register runs to.
    const Spoiled cases[] = {
        {"a quantity changed without its amount", "UPDATE InvoiceItems SET Quantity = '2'", BooksFault::RowAmount,
         "InvoiceItems", "I-1"},
        {"a subtotal other than the rows'", "UPDATE Invoices SET SubTotal = '30.00', TotalAmnt = '30.00', "
                                            "TotalDue = '30.00'",
         BooksFault::Totals, "Invoices", "I-1"},
        {"a total other than its parts'", "UPDATE Invoices SET TotalAmnt = '40.00', TotalDue = '40.00'",
         BooksFault::Totals, "Invoices", "I-1"},
        {"a due left as it was", "UPDATE Invoices SET TotalDue = '20.00'", BooksFault::PaidDue, "Invoices", "I-1"},
        {"a total changed and its due left as it was", "UPDATE Invoices SET SubTotal = '10.00', TotalAmnt = '10.00'",
         BooksFault::PaidDue, "Invoices", "I-1"},
        {"a receipt paying it that its paid and due do not count",
         "INSERT INTO Receipts (strNumber, Receipt, DateSort, DateCreated, ReceiptType, Invoice, SubTotal, TotalAmnt, "
         "Undeposited) VALUES ('0000000001', 'R-1', '20260302', '03/02/26', 'Payment Receipt', 'I-1', '10.00', "
         "'10.00', 'yes');"
         "INSERT INTO ReceiptItems (ReceiptNumber, strNumber, Quantity, UnitPrice, Amount) "
         "VALUES ('0000000001', '0001', '1', '10.00', '10.00')",
         BooksFault::PaidDue, "Invoices", "I-1"},
        {"a credit memo on it that its paid and due do not count",
         "INSERT INTO CreditMemos (strNumber, CreditMemo, DateSort, DateCreated, Invoice, SubTotal, TotalAmnt) "
         "VALUES ('0000000001', 'C-1', '20260302', '03/02/26', 'I-1', '6.00', '6.00');"
         "INSERT INTO CreditMemoItems (CreditMemo, strNumber, Quantity, UnitPrice, Amount) "
         "VALUES ('0000000001', '0001', '1', '6.00', '6.00')",
         BooksFault::PaidDue, "Invoices", "I-1"},
        {"a vendor due left as it was", "UPDATE VendorInvoices SET TotalDue = '20.00'", BooksFault::PaidDue,
         "VendorInvoices", "VI-1"},
        {"a vendor return on it that its paid and due do not count",
         "INSERT INTO VendorReturns (strNumber, VendorReturn, DateSort, DateCreated, Invoice, SubTotal, TotalAmnt) "
         "VALUES ('0000000001', 'VR-1', '20260302', '03/02/26', 'VI-1', '5.00', '5.00');"
         "INSERT INTO VendorReturnItems (VendorReturn, strNumber, Quantity, UnitPrice, Amount, Account) "
         "VALUES ('0000000001', '0001', '1', '5.00', '5.00', '501 Purchases')",
         BooksFault::PaidDue, "VendorInvoices", "VI-1"},
        {"a date emptied", "UPDATE Invoices SET DateSort = ' ', DateCreated = ' '", BooksFault::BlankDate, "Invoices",
         "I-1"},
        {"a date never written", "UPDATE VendorInvoices SET DateSort = NULL", BooksFault::BlankDate,
         "VendorInvoices", "VI-1"},
        {"a vendor row's amount without an account", "UPDATE VendorInvoiceItems SET Account = ' '",
         BooksFault::UnnamedAccount, "VendorInvoiceItems", "VI-1"},
        {"an account no chart holds", "UPDATE VendorInvoiceItems SET Account = '599 Nowhere'",
         BooksFault::UnnamedAccount, "VendorInvoiceItems", "VI-1"},
        {"item rows of a deleted invoice", "DELETE FROM Invoices", BooksFault::Orphan, "InvoiceItems", "0000000001"},
        {"a deposit item of a deleted deposit", "DELETE FROM BankTrans", BooksFault::Orphan, "BankDeposits",
         "0000000001"},
        {"a deposit other than its items'", "UPDATE BankTrans SET Deposit = '60.00', Balance = '60.00'",
         BooksFault::Totals, "BankTrans", "Bt-1"},
        {"a record number drawn twice in one register",
         "INSERT INTO BankTrans (strNumber, BankTrans, BankAccount, Type, DateSort, Payee, Payment, Deposit, Balance) "
         "SELECT strNumber, BankTrans, BankAccount, 'P', '20260302', 'Acme Supply', ' ', ' ', Balance FROM BankTrans",
         BooksFault::SharedNumber, "BankTrans", "Bt-1"},
        {"a deposit item naming a payment", "UPDATE BankTrans SET Type = 'P', Payee = 'Acme Supply', "
                                            "Account = '501 Purchases', Payment = '50.00', Deposit = ' ', "
                                            "Balance = '-50.00'",
         BooksFault::Orphan, "BankDeposits", "Bt-1"},
        {"a balance not run", "UPDATE BankTrans SET Balance = '40.00'", BooksFault::BankBalance, "BankTrans", "Bt-1"},
        {"a vendor total its entry cannot balance", "UPDATE VendorInvoices SET SubTotal = '20.00', "
                                                    "TotalAmnt = '20.00', TotalDue = '20.00'",
         BooksFault::Unbalanced, "journal", "VI-1"},
    };
    // Each case starts from a newly made company, so one case's damage cannot show up in the next.
    for (const Spoiled& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the connection, so it is destroyed after it and the folder is removed
        // only once the file is no longer open.
        QTemporaryDir dir;
        qm::data::Connection db = wholeCompany(dir);
        ASSERT_TRUE(db.isOpen());
        // The untouched company must give no faults; otherwise one found after the change would
        // prove nothing. The message calls first() only when the assertion fails, which means the
        // list has an entry.
        ASSERT_TRUE(qm::test::booksFaults(db).isEmpty()) << qm::test::booksFaults(db).first().text().toStdString();

        // One statement or several, each ended by a semicolon.
        for (const QString& statement : QString::fromLatin1(c.sql).split(u';', Qt::SkipEmptyParts))
            db.execute(statement);
        // The check runs once, after all statements of the case, so a receipt or memo is seen
        // together with its item row rather than half stored.
        const QList<BooksFault> faults = qm::test::booksFaults(db);
        // One change can raise several faults, so the expected one is searched for instead of
        // being compared with the whole list.
        bool named = false;
        for (const BooksFault& f : faults) {
            // Whatever else it spoils is on the same document.
            EXPECT_TRUE(f.document == QLatin1String(c.document) || f.document == QLatin1String("0000000001"))
                << f.text().toStdString();
            // Kind and table must match on the same fault. The document is not compared here,
            // since the expectation above already limits it to the expected name or the record
            // number.
            named = named || (f.kind == c.kind && f.table == QLatin1String(c.table));
        }
        // An empty list has no first(), so the message needs its own text for the case where
        // nothing was found.
        EXPECT_TRUE(named) << (faults.isEmpty() ? std::string("nothing found") : faults.first().text().toStdString());
        db.close();
    }
}

// A payment of 10.00 on VI-1 to Accounts Payable, and receipt R-1 of 40.00
// taken into the deposit as its second item, each stored whole; then the
// payment posted elsewhere, the item stored without its amount, or the
// deposit stored without the receipt picked for it.
TEST(BooksCheck, FindsAVendorInvoicePaymentPostedElsewhereAndADepositWithoutItsReceipts)
{
    // The WHERE clauses matter here, because there are two bank entries: the first case must
    // change only payment Bt-2 and leave deposit Bt-1 alone. The other two reach the receipt's
    // item through its DocRef.
    const Spoiled cases[] = {
        {"a vendor invoice's payment posted to purchases", "UPDATE BankTrans SET Account = '501 Purchases' "
                                                           "WHERE strNumber = '0000000002'",
         BooksFault::VendorPayment, "BankTrans", "Bt-2"},
        {"a receipt's item without its amount", "UPDATE BankDeposits SET Amount = ' ' WHERE DocRef = 'R-1'",
         BooksFault::EmptyDeposit, "BankDeposits", "Bt-1"},
        {"the receipt picked never taken", "DELETE FROM BankDeposits WHERE DocRef = 'R-1'", BooksFault::EmptyDeposit,
         "BankTrans", "Bt-1"},
    };
    for (const Spoiled& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        qm::data::Connection db = wholeCompany(dir);
        ASSERT_TRUE(db.isOpen());
        // Makes room for the payment stored next: 25.00 less 10.00 paid leaves 15.00 due. Without
        // it the payment would disagree with the invoice before any case is applied.
        db.execute("UPDATE VendorInvoices SET TotalPaid = '10.00', TotalDue = '15.00'");
        // The payment names VI-1 and posts to 202 Accounts Payable, the account the first case
        // replaces. Balance 80.00 fits a deposit of 90.00 less 10.00 and is rewritten below when
        // the deposit shrinks.
        db.execute("INSERT INTO BankTrans (strNumber, BankTrans, BankAccount, Type, DateSort, Payee, VendorInvoice, "
                   "Account, Payment, Deposit, Balance) VALUES ('0000000002', 'Bt-2', '101 Cash', 'P', '20260302', "
                   "'Acme Supply', 'VI-1', '202 Accounts Payable', '10.00', ' ', '80.00')");
        // The receipt names no invoice, so the paid and due amounts of I-1 stay as they were.
        // Undeposited is blank because the deposit takes the receipt in.
        db.execute("INSERT INTO Receipts (strNumber, Receipt, DateSort, DateCreated, SubTotal, TotalAmnt, Undeposited) "
                   "VALUES ('0000000001', 'R-1', '20260302', '03/02/26', '40.00', '40.00', ' ')");
        db.execute("INSERT INTO ReceiptItems (ReceiptNumber, strNumber, Quantity, UnitPrice, Amount) "
                   "VALUES ('0000000001', '0001', '1', '40.00', '40.00')");
        db.execute("INSERT INTO BankDeposits (BankTrans, strNumber, BankAccount, DocRef, Account, Amount) "
                   "VALUES ('0000000001', '0002', '101 Cash', 'R-1', '103 Undeposited Funds', '40.00')");
        // With both items the deposit comes to 50.00 + 40.00 = 90.00.
        db.execute("UPDATE BankTrans SET Deposit = '90.00', Balance = '90.00' WHERE strNumber = '0000000001'");
        // The deposit's first item is kept aside: its receipt is all it holds.
        db.execute("DELETE FROM BankDeposits WHERE strNumber = '0001'");
        // Only the receipt's 40.00 is left in the deposit, so the deposit and its balance drop to
        // 40.00, and the payment after it must then run to 40.00 - 10.00 = 30.00.
        db.execute("UPDATE BankTrans SET Deposit = '40.00', Balance = '40.00' WHERE strNumber = '0000000001'");
        db.execute("UPDATE BankTrans SET Balance = '30.00' WHERE strNumber = '0000000002'");
        // Tells the check that R-1 was picked for deposit Bt-1. Once the item row is deleted, no
        // row of the deposit mentions the receipt any more, so the last case depends on this list.
        const qm::test::PickedReceipts picked{{QStringLiteral("Bt-1"), {QStringLiteral("R-1")}}};
        // The list of picked receipts is passed here too, so the baseline is judged by the same
        // rules as the spoiled file.
        ASSERT_TRUE(qm::test::booksFaults(db, picked).isEmpty())
            << qm::test::booksFaults(db, picked).first().text().toStdString();

        db.execute(QString::fromLatin1(c.sql));
        // Here kind, table and document must all match on one fault. Other faults caused by the
        // same change are allowed and not looked at.
        bool named = false;
        for (const BooksFault& f : qm::test::booksFaults(db, picked))
            named = named || (f.kind == c.kind && f.table == QLatin1String(c.table)
                              && f.document == QLatin1String(c.document));
        EXPECT_TRUE(named) << qm::test::booksFaults(db, picked).size();
        db.close();
    }
}

} // namespace

namespace {

// A paycheck of 40.00 net paid from 101 Cash by its bank payment, whole; then
// its net pay or the account of its payment changed alone.
TEST(BooksCheck, FindsAPaycheckWhoseBankPaymentIsNotItsNetPay)
{
    // Gross and net wages are both lowered to 30.00 so that they still agree with each other and
    // differ only from the 40.00 paid. The second case moves the payment to 102 Bank Account while
    // the paycheck still says 101 Cash.
    const Spoiled cases[] = {
        {"net pay other than the payment", "UPDATE Paychecks SET GrossWages = '30.00', NetWages = '30.00'",
         BooksFault::PaycheckPayment, "Paychecks", "Pc-1"},
        {"paid from another account", "UPDATE BankTrans SET BankAccount = '102 Bank Account'",
         BooksFault::PaycheckPayment, "Paychecks", "Pc-1"},
    };
    for (const Spoiled& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("DB.mdb");
        // Starts from an empty company instead of wholeCompany(), so the paycheck's payment is the
        // first entry in the register and can take record number '0000000001'.
        ASSERT_TRUE(qm::database::createCompanyDatabase(path).ok());
        qm::data::Connection db = qm::data::Connection::openFile(path);
        // BankNumber equals the strNumber of the bank entry stored next, and both rows carry the
        // same account, employee and amount.
        db.execute("INSERT INTO Paychecks (strNumber, BankNumber, BankAccount, DateSort, DatePaycheck, Employee, "
                   "GrossWages, NetWages, Amount) VALUES ('0000000001', '0000000001', '101 Cash', '20260302', "
                   "'03/02/26', 'Smith, John', '40.00', '40.00', '40.00')");
        // With nothing in the account before it, a payment of 40.00 runs the balance to minus
        // 40.00, written in parentheses.
        db.execute("INSERT INTO BankTrans (strNumber, BankTrans, BankAccount, Type, DateSort, Payee, Payment, "
                   "Balance) VALUES ('0000000001', 'Bt-1', '101 Cash', 'E', '20260302', 'Smith, John', '40.00', "
                   "'(40.00)')");
        ASSERT_TRUE(qm::test::booksFaults(db).isEmpty()) << qm::test::booksFaults(db).first().text().toStdString();

        db.execute(QString::fromLatin1(c.sql));
        // As in the test before, a single fault has to match in all three parts.
        bool named = false;
        for (const BooksFault& f : qm::test::booksFaults(db))
            named = named || (f.kind == c.kind && f.table == QLatin1String(c.table)
                              && f.document == QLatin1String(c.document));
        EXPECT_TRUE(named);
        db.close();
    }
}

} // namespace
