/*
 * Builds a company file in a temporary folder, points the application's process-wide settings at
 * it, and drives the register, payment and deposit windows by simulated clicks and keys. The setup
 * saves each setting before it replaces it, and the teardown closes the windows, checks the books
 * and puts the settings back. Tests seed rows by SQL through one connection and read them back
 * through the same one, so what a window stored is compared with the file and not with the screen.
 * Short transaction numbers are padded to ten digits on the way in and on lookup, so "1" stands
 * for '0000000001'.
 */
#pragma once
// The banking windows' tests: a temporary company with a small chart in the
// default cache, and the register and its editors opened as a user does.
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/defaultcache.h"
#include "app/mdimain.h"
#include "banking/frmbankdeposit.h"
#include "banking/frmbankpayment.h"
#include "banking/frmbankregister.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "platform/controls.h"
#include "platform/data.h"
#include "platform/datagrid.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/ui_helpers.h"
#include "platform/usformat.h"
#include "support/scripted_dialogs.h"
#include "support/whole_books.h"

namespace qm::banking::test {

// Tests derive from this or from a class built on it. A derived setup has to call this one first,
// because it assigns the default cache whole and would drop entries appended before it.
class BankWindowTest : public ::testing::Test {
protected:
    // The order matters: the folder must exist before the file, the file before its DSN, and the
    // DSN before the connect string that both the windows and db open.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previousFolder_ = files::programFolder();
        files::setProgramFolder(dir.path());
        const QString dbPath = dir.filePath(QStringLiteral("DB.mdb"));
        ASSERT_TRUE(database::createCompanyDatabase(dbPath).ok());
        const database::DsnWriteResult dsn = database::writeDsnFile(dbPath, dir.path());
        ASSERT_TRUE(dsn.ok);
        previousConnect_ = app::MDIMain::instance().ConnectString;
        previousCaption_ = app::MDIMain::instance().caption();
        app::MDIMain::instance().ConnectString = database::connectStringFor(dsn.dsnPath);
        app::MDIMain::instance().setCaption(QStringLiteral("Main Street Bakery  -  System Administration"));
        // The clock is held at March 15, 2026, 10:00, so a date taken from us:: does not depend on
        // the day the tests run; the teardown releases it.
        us::setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        previousCache_ = app::DefaultArray;
        previousCount_ = app::DefaultArrayCount;
        // The first 17 slots are fixed positions, of which only slot 1 is filled here. The list
        // entries follow from index 17 on, each as its list's name and its fields parted by bars.
        QStringList cache(17, QString());
        cache[1] = QStringLiteral("Main Street Bakery");
        cache << QStringLiteral("ChrtAccnts|ASSETS") << QStringLiteral("ChrtAccnts|101 Cash")
              << QStringLiteral("ChrtAccnts|102 Bank Account") << QStringLiteral("ChrtAccnts|103 Undeposited Funds")
              << QStringLiteral("ChrtAccnts|202 Accounts Payable") << QStringLiteral("ChrtAccnts|520 Rent Expense")
              << QStringLiteral("Payee|Acme Supply|1 Main St|Suite 2|Springfield|IL|62701|")
              << QStringLiteral("CustomerName|Jane Roe|5 Elm|Springfield|IL|USA|62701|555")
              << QStringLiteral("PaymentMethod|Check");
        app::DefaultArray = cache;
        // The count holds the last index, not the size: 17 slots and 9 entries make 26 strings, so
        // it becomes 25. Whoever appends to the cache has to set it again.
        app::DefaultArrayCount = qint32(cache.size()) - 1;
        db = data::Connection::open(app::MDIMain::instance().ConnectString);
        // The chart holds the accounts the cache offers.
        db.execute(QStringLiteral("INSERT INTO ChartofAccounts (AccountNumber, AccountType, AccountCategory, "
                                  "AccountDescription) VALUES ('520', 'EXPENSES', 'OPERATING EXPENSES', "
                                  "'Rent Expense')"));
    }

    // Windows go first, while the cache and connect string they were opened with are still in
    // place, and db stays open until the books are checked.
    void TearDown() override
    {
        ui::closeAll();
        qm::test::flushDeletes();
        // This check ends each test on the fixture, so rows seeded by hand must be whole as well.
        // That is why the helpers below write items and accounts beside the headers.
        qm::test::expectWholeBooks(dir.filePath(QStringLiteral("DB.mdb")));
        db.close();
        app::DefaultArray = previousCache_;
        app::DefaultArrayCount = previousCount_;
        us::clearNow();
        app::MDIMain::instance().ConnectString = previousConnect_;
        app::MDIMain::instance().setCaption(previousCaption_);
        files::setProgramFolder(previousFolder_);
    }

    // Stores a bank transaction straight into the file, bypassing the windows. Amounts are texts
    // as displayed, such as "10.00", and one space stands for an empty field. Only a "D" row whose
    // payee is "Deposit" and whose deposit is not blank gets an item, for the whole amount; the
    // balance is stored as given and not worked out.
    void addTrans(const QString& number, const QString& account, const QString& type, const QString& date,
                  const QString& payee, const QString& payment, const QString& deposit, const QString& balance,
                  const QString& reconcile = QStringLiteral(" "), const QString& vendorInvoice = QStringLiteral(" "))
    {
        // The date must be one that parses, such as "3/1/26"; the result is used at once for both
        // the sort key and the displayed text.
        const QDate d = *us::parseDate(date);
        QStringList columns{QStringLiteral("strNumber"), QStringLiteral("BankTrans"), QStringLiteral("BankAccount"),
                            QStringLiteral("Type"), QStringLiteral("DateSort"), QStringLiteral("DateTrans"),
                            QStringLiteral("NumberTrans"), QStringLiteral("VendorInvoice"), QStringLiteral("Payee"),
                            QStringLiteral("Address1"), QStringLiteral("Address2"), QStringLiteral("City"),
                            QStringLiteral("StateProvince"), QStringLiteral("PostalCode"), QStringLiteral("Account"),
                            QStringLiteral("Notes"), QStringLiteral("Reconcile"), QStringLiteral("Payment"),
                            QStringLiteral("Deposit"), QStringLiteral("AmountSort"), QStringLiteral("Balance")};
        const QString blank = QStringLiteral(" ");
        // A payment posts to an account of its own, as its save requires.
        const QString posted = type == QLatin1String("P") ? QStringLiteral("520 Rent Expense") : blank;
        // The values stand in the order of the 21 columns above, so a column added there needs its
        // value at the same place here. Number "1" gives strNumber '0000000001' and BankTrans
        // 'Bt-1'.
        data::Params values{number.rightJustified(10, u'0'), QStringLiteral("Bt-") + number, account, type,
                            us::dateSort(d), us::displayDate(d), blank, vendorInvoice, payee, blank, blank, blank,
                            blank, blank, posted, blank, reconcile, payment, deposit, blank, balance};
        // One mark per column keeps the statement in step with the list when it grows.
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        db.execute(QStringLiteral("INSERT INTO BankTrans (") + columns.join(u',') + QStringLiteral(") VALUES (")
                       + marks.join(u',') + QStringLiteral(")"),
                   values);
        // A deposit holds its item: the takings kept aside until then.
        if (type == QLatin1String("D") && payee == QLatin1String("Deposit") && !deposit.trimmed().isEmpty())
            db.execute(QStringLiteral("INSERT INTO BankDeposits (BankTrans, strNumber, BankAccount, DateSort, "
                                      "DateTrans, DocRef, Payee, Account, PaymentMethod, AuthorNumber, Amount) "
                                      "VALUES (?, '0001', ?, ?, ?, ' ', ' ', '103 Undeposited Funds', ' ', ' ', ?)"),
                       {number.rightJustified(10, u'0'), account, us::dateSort(d), us::displayDate(d), deposit});
    }

    // Stores a receipt still marked undeposited, with one item that carries the whole total, so
    // header and item agree. Number "1" is stored as strNumber '0000000001' and Receipt 'R-1'.
    void addReceipt(const QString& number, const QString& date, const QString& customer, const QString& total)
    {
        const QDate d = *us::parseDate(date);
        db.execute(QStringLiteral("INSERT INTO Receipts (strNumber, Receipt, DateSort, DateCreated, CustomerName, "
                                  "ReceiptType, PaymentMethod, AuthorNumber, SubTotal, TotalAmnt, Undeposited) "
                                  "VALUES (?, ?, ?, ?, ?, 'Cash Sales Receipt', 'Check', '1234', ?, ?, 'yes')"),
                   {number.rightJustified(10, u'0'), QStringLiteral("R-") + number, us::dateSort(d),
                    us::displayDate(d), customer, total, total});
        db.execute(QStringLiteral("INSERT INTO ReceiptItems (ReceiptNumber, strNumber, DateSort, DateItem, "
                                  "Description, Quantity, UnitPrice, Amount) VALUES (?, '0001', ?, ?, 'Cakes', '1', "
                                  "?, ?)"),
                   {number.rightJustified(10, u'0'), us::dateSort(d), us::displayDate(d), total, total});
    }

    // A vendor invoice of Acme Supply dated 02/20/26, of one row to 501
    // Purchases, with the paid and due given.
    void addVendorInvoice(const QString& number, const QString& total, const QString& paid, const QString& due)
    {
        // The padded number is the link between the invoice and its row. Paid and due are stored
        // as passed, so the caller has to make them add up to the total.
        const QString strNumber = number.rightJustified(10, u'0');
        db.execute(QStringLiteral("INSERT INTO VendorInvoices (strNumber, Invoice, DateSort, DateCreated, VendorName, "
                                  "SubTotal, TotalAmnt, TotalPaid, TotalDue) VALUES (?, ?, '20260220', '02/20/26', "
                                  "'Acme Supply', ?, ?, ?, ?)"),
                   {strNumber, QStringLiteral("VI-") + number, total, total, paid, due});
        db.execute(QStringLiteral("INSERT INTO VendorInvoiceItems (InvoiceNumber, strNumber, Description, Quantity, "
                                  "UnitPrice, Amount, Account) VALUES (?, '0001', 'Flour', '1', ?, ?, '501 Purchases')"),
                   {strNumber, total, total});
    }

    // Gives the first column of the first row as text. No row and a null come back as two
    // different marks, so a failed comparison tells which it was and neither is mistaken for a
    // blank field.
    QString stored(const QString& sql, const data::Params& params = {})
    {
        const data::QueryResult r = db.query(sql, params);
        if (r.isEmpty())
            return QStringLiteral("<none>");
        return r.rows.first().first().isNull() ? QStringLiteral("<null>") : r.rows.first().first().toString();
    }

    // The column is joined into the statement because only values can be bound, so it must be a
    // real column name of BankTrans.
    QString bank(const char* column, const QString& number)
    {
        return stored(QStringLiteral("SELECT ") + QLatin1String(column)
                          + QStringLiteral(" FROM BankTrans WHERE strNumber = ?"),
                      {number.rightJustified(10, u'0')});
    }

    // Looks up by the receipt's own text, "R-1" for a receipt added as "1", and not by the padded
    // number.
    QString undeposited(const QString& receipt)
    {
        return stored(QStringLiteral("SELECT Undeposited FROM Receipts WHERE Receipt = ?"), {receipt});
    }

    // The helpers that return a window use EXPECT, since gtest's ASSERT can only leave a void
    // function. A test that can't go on without the window has to assert that itself.
    frmBankRegister& openRegister(const QString& account = QStringLiteral("101 Cash"))
    {
        frmBankRegister& reg = ui::instance<frmBankRegister>();
        reg.showForm();
        qm::test::showActive(*reg.window());
        EXPECT_TRUE(qm::test::pickFromList(reg.ComboAccount, account)) << account.toStdString();
        return reg;
    }

    // New, then Payment picked from the register's list, as a user does.
    frmBankPayment& newPayment(frmBankRegister& reg, qm::test::ScriptedDialogs& dialogs)
    {
        // The answer is queued before the clicks because the question comes up while they are
        // being handled.
        dialogs.expect(QStringLiteral("New Payment will be Entered.\r\nDo you want to enter a payment?"),
                       QStringLiteral("New Payment"), ui::vbOK);
        qm::test::clickThroughWindow(reg.CommandNew);
        qm::test::clickRow(reg.ListNew, QStringLiteral("Payment"));
        frmBankPayment& pay = ui::instance<frmBankPayment>();
        EXPECT_TRUE(pay.isVisible());
        return pay;
    }

    // New, then Deposit picked from the register's list, as a user does.
    frmBankDeposit& newDeposit(frmBankRegister& reg, qm::test::ScriptedDialogs& dialogs)
    {
        // Queued ahead of the clicks, as for a payment.
        dialogs.expect(QStringLiteral("New Deposit will be Entered.\r\nDo you want to enter a deposit?"),
                       QStringLiteral("New Deposit"), ui::vbOK);
        qm::test::clickThroughWindow(reg.CommandNew);
        qm::test::clickRow(reg.ListNew, QStringLiteral("Deposit"));
        frmBankDeposit& dep = ui::instance<frmBankDeposit>();
        EXPECT_TRUE(dep.isVisible());
        return dep;
    }

    // A click on an item's cell, the text typed key by key as a user does,
    // and Enter to end the edit unless it is to stay open.
    static void typeIntoItem(frmBankDeposit& dep, int row, const char* field, const QString& text, bool end = true)
    {
        // The field's index in the recordset serves as the grid's column, which holds only while
        // the grid shows the fields in the recordset's own column numbering.
        const int column = dep.items()->fieldIndex(QLatin1String(field));
        qm::test::clickCell(dep.DataGrid1, row, column);
        for (const QChar ch : text)
            qm::test::typeKeys(dep.DataGrid1, QString(ch));
        if (end)
            qm::test::pressKey(Qt::Key_Return);
    }

    // Picks an entry of a combo's list as a user does.
    static void pick(ui::ComboBox* combo, int index)
    {
        // The index is turned into the entry's text, as the picking goes by text.
        EXPECT_TRUE(qm::test::pickFromList(combo, combo->itemText(index)));
    }

    // Searches the rows the register holds now and gives -1 for a number not among them.
    static int rowOf(frmBankRegister& reg, const QString& number)
    {
        data::Recordset* rs = reg.recordset();
        const int col = rs->fieldIndex(QStringLiteral("strNumber"));
        for (int r = 0; r < rs->recordCount(); ++r)
            if (rs->valueAt(r, col).toString() == number.rightJustified(10, u'0'))
                return r;
        return -1;
    }

    // A click on the row's payee cell.
    static void selectRow(frmBankRegister& reg, const QString& number)
    {
        // A failed ASSERT here leaves only this helper; the calling test runs on unless it checks
        // for it.
        const int r = rowOf(reg, number);
        ASSERT_GE(r, 0) << "no row " << number.toStdString();
        qm::test::clickCell(reg.DataGrid1, r, 5);
        // Confirms that the click moved the recordset too, since currentField reads from the
        // register's current record.
        ASSERT_EQ(reg.recordset()->currentRow(), r);
    }

    // A double click on the row's payee cell.
    static void openRow(frmBankRegister& reg, const QString& number)
    {
        const int r = rowOf(reg, number);
        ASSERT_GE(r, 0) << "no row " << number.toStdString();
        qm::test::doubleClickCell(reg.DataGrid1, r, 5);
        qm::test::flushDeletes();
    }

    // Declared before db, so that db is destroyed first and the folder is removed after it.
    QTemporaryDir dir;
    data::Connection db;

private:
    // Written by the setup and read back by the teardown; tests have no use for them.
    QString previousFolder_;
    QString previousConnect_;
    QString previousCaption_;
    QStringList previousCache_;
    qint32 previousCount_ = 0;
};


} // namespace qm::banking::test
