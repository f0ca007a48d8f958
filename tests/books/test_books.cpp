// The guard of the books: a company with every kind of document, made
// through the routines the windows save with, rebuilt into the journal. The
// trial balance must balance, every document must agree with its rows, and
// every invoice's paid and due must be what its settlements give.
#include "sales/invoices_fixture.h"

#include "banking/bankrules.h"
#include "banking/bankstore.h"
#include "forms/invoiceamounts.h"
#include "forms/transactionformrules.h"
#include "ledger/journalbuilder.h"
#include "ledger/journalfile.h"
#include "ledger/statements.h"
#include "payroll/paycheckcalc.h"
#include "payroll/paycheckrules.h"
#include "payroll/paycheckstore.h"
#include "purchasing/frmvendorinvoices.h"
#include "purchasing/purchaseorderrules.h"
#include "purchasing/vendorpaiddue.h"
#include "sales/frmcreditmemos.h"
#include "sales/frmreceipts.h"
#include "app/openers.h"
#include "ledger/frmloadgjtxt.h"
#include "ledger/ledgerwindows.h"
#include "ledger/reportwindows.h"
#include "reports/reportsources.h"
#include "reports/salesreports.h"

#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <thread>
#include <tuple>
#include "support/whole_books.h"

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;

// The prompts are matched against the full text and title of the question, so the \r\n and the
// capitals must be those the windows use.
const QString kNewInvoice =
    QStringLiteral("New Customer Invoice will be Created.\r\nDo you want to Create a New Customer Invoice?");
const QString kNewReceipt =
    QStringLiteral("New Customer Receipt will be Created.\r\nDo you want to Create a New Customer Receipt?");

// The money text's value; 0 for anything not numeric.
Money value(const QString& text) { return Money::parse(text).value_or(Money{}); }

} // namespace

// The helpers run on the fixture's own database, and each commits what it stores before it
// returns, so a later helper or a rebuild can build on it. Documents are numbered in the order
// they are made: the first invoice of a test is I-1, the next I-2, and the first receipt is R-1.
// The tests name documents by these numbers, so moving a call changes what they refer to. An
// ASSERT inside a helper leaves only that helper; the test itself runs on.
class BooksBalance : public InvoiceWindowTest {
protected:
    // An invoice typed into the invoice window: one line per price, quantity 1.
    void invoiceThroughTheWindow(const QStringList& prices, const QString& taxPercent)
    {
        ScriptedDialogs dialogs;
        frmInvoices& w = openWindow();
        // The answer has to be queued before the click, because the click itself raises the
        // question.
        dialogs.expect(kNewInvoice, QStringLiteral("New Customer Invoice"), ui::vbOK);
        w.CommandNew->click();
        pick(w.ComboCustomerName, QStringLiteral("Acme Supply"));
        w.TextTaxPercent->setText(taxPercent);
        // A price in parentheses makes a negative line, which is how a test gets a return into an
        // invoice: "(100.00)" takes 100.00 off the subtotal.
        for (int row = 0; row < prices.size(); ++row) {
            typeCell(w.DataGrid2, row, QStringLiteral("ItemName"), QStringLiteral("Widget"));
            typeCell(w.DataGrid2, row, QStringLiteral("Quantity"), QStringLiteral("1"));
            typeCell(w.DataGrid2, row, QStringLiteral("UnitPrice"), prices.at(row));
        }
        w.TabStrip1->selectTab(0); // saves
        // Fails when a queued question never came up, which would mean that the window took
        // another path than the one typed here.
        EXPECT_TRUE(dialogs.allAnswered());
        w.unload();
        // Runs the deletes left pending by the unload, so that the next helper does not start
        // while this window is still waiting to be destroyed.
        qm::test::flushDeletes();
    }

    // A payment receipt on an invoice, typed into the receipt window; the
    // user may name its row as well.
    void paymentThroughTheWindow(const QString& invoice, const QString& amount, const QString& rowName = {})
    {
        ScriptedDialogs dialogs;
        frmReceipts& w = ui::instance<frmReceipts>();
        w.showForm();
        qm::test::showActive(*w.window());
        dialogs.expect(kNewReceipt, QStringLiteral("New Customer Receipt"), ui::vbOK);
        w.CommandNew->click();
        pick(w.ComboCustomerName, QStringLiteral("Acme Supply"));
        pick(w.ComboReceiptType, QStringLiteral("Payment Receipt"));
        w.CommandInvoices->click();
        // The invoice number starts at the tenth character of an entry. The blank added after it
        // keeps I-1 from matching I-10. When no entry matches, no key is pressed and the check of
        // TextInvoice below ends the helper.
        for (int i = 0; i < w.ListInvoices->listCount(); ++i)
            if (w.ListInvoices->list(i).mid(9).startsWith(invoice + u' ')) {
                // By keys, from the first invoice the list opens on.
                w.ListInvoices->setFocus();
                // The loop only moves down, so it needs the current row to start at or above the
                // wanted one, and the focus set before it for the keys to reach the list.
                while (w.ListInvoices->currentRow() < i)
                    qm::test::pressKey(Qt::Key_Down);
                // Return is what takes the invoice over into the receipt; moving the current row
                // is not enough.
                qm::test::pressKey(Qt::Key_Return);
                break;
            }
        ASSERT_EQ(w.TextInvoice->text(), invoice);
        // With an empty rowName the ItemName cell is left as the window filled it. With a name
        // such as "Payment" the typing raises a question, so its answer must be queued first.
        if (!rowName.isEmpty()) {
            // A name that is no item is kept when the user makes no item of it.
            dialogs.expect(QStringLiteral("Item File does not exist.\r\nDo you want to Create a New Item File?"),
                           QStringLiteral("Item File"), ui::vbNo);
            typeCell(w.DataGrid2, 0, QStringLiteral("ItemName"), rowName);
        }
        // With a quantity of 1 the unit price is the whole payment: 50.00 typed here gives a
        // receipt of 50.00.
        typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("1"));
        typeCell(w.DataGrid2, 0, QStringLiteral("UnitPrice"), amount);
        // As in the invoice window, leaving for the first tab stores the document, so this must
        // follow the last typed cell.
        w.TabStrip1->selectTab(0);
        EXPECT_TRUE(dialogs.allAnswered());
        w.unload();
        qm::test::flushDeletes();
    }

    // A credit memo on an invoice, typed into the credit memo window.
    void creditMemoThroughTheWindow(const QString& invoice, const QString& price, const QString& taxPercent)
    {
        ScriptedDialogs dialogs;
        frmCreditMemos& w = ui::instance<frmCreditMemos>();
        w.showForm();
        qm::test::showActive(*w.window());
        dialogs.expect(QStringLiteral("New Credit Memo will be Created.\r\nDo you want to Create a New Credit Memo?"),
                       QStringLiteral("New Credit Memo"), ui::vbOK);
        w.CommandNew->click();
        pick(w.ComboCustomerName, QStringLiteral("Acme Supply"));
        w.CommandInvoices->click();
        // Here the number is looked for anywhere in the entry, with a blank on both sides, so that
        // I-1 is found neither in I-10 nor in a longer number that ends in it.
        for (int i = 0; i < w.ListInvoices->listCount(); ++i)
            if (w.ListInvoices->list(i).contains(u' ' + invoice + u' ')) {
                // By keys, from the first invoice the list opens on.
                w.ListInvoices->setFocus();
                while (w.ListInvoices->currentRow() < i)
                    qm::test::pressKey(Qt::Key_Down);
                qm::test::pressKey(Qt::Key_Return);
                break;
            }
        // Stops before anything is typed when the memo did not pick up the invoice, since the memo
        // would otherwise settle nothing or the wrong document.
        ASSERT_EQ(w.TextInvoice->text(), invoice);
        // The memo carries its own tax, which counts towards the settlement: 10.00 at 6.5 percent
        // credits the invoice with 10.65.
        w.TextTaxPercent->setText(taxPercent);
        typeCell(w.DataGrid2, 0, QStringLiteral("ItemName"), QStringLiteral("Widget"));
        typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("1"));
        typeCell(w.DataGrid2, 0, QStringLiteral("UnitPrice"), price);
        w.TabStrip1->selectTab(0);
        EXPECT_TRUE(dialogs.allAnswered());
        w.unload();
        qm::test::flushDeletes();
    }

    // A deposit of one receipt into 101 Cash, as the deposit editor stores it.
    void depositReceipt(const QString& receipt)
    {
        {
            // Taking the receipt, the bank transaction, its item and the new balances belong
            // together. A failed ASSERT below returns before the commit.
            data::Transaction t(db);
            const QString number = banking::bankRecordNumber(banking::nextBankTransNumber(db));
            const auto taken = banking::takeUndepositedReceipt(db, receipt);
            ASSERT_TRUE(taken.has_value());
            // The header goes in without a Deposit amount, which is only known once the item is
            // stored. The display number drops leading zeros through toInt, so a record number
            // ending in 0007 after zeros shows as Bt-7.
            insert(QStringLiteral("BankTrans"),
                   {{"strNumber", number}, {"BankTrans", QStringLiteral("Bt-") + QString::number(number.toInt())},
                    {"BankAccount", "101 Cash"}, {"Type", "D"}, {"DateSort", "20260315"},
                    {"DateTrans", "03/15/26"}, {"Payee", "Deposit"}});
            banking::DepositItem item;
            item.bankTrans = number;
            // The item number is drawn within the transaction's own number, so the number of the
            // bank transaction has to be settled first.
            item.strNumber = banking::nextDepositItemNumber(db, number);
            item.bankAccount = QStringLiteral("101 Cash");
            item.dateSort = QStringLiteral("20260315");
            item.dateTrans = QStringLiteral("03/15/26");
            item.docRef = receipt;
            item.payee = QStringLiteral("Acme Supply");
            // The item's account is the one the money leaves, while bankAccount is the one it
            // enters. The deposit therefore moves the receipt's amount from 103 to 101 and is no
            // new income.
            item.account = QStringLiteral("103 Undeposited Funds");
            item.paymentMethod = item.authorNumber = QStringLiteral(" ");
            // The amount comes from the stored receipt and not from the caller, so deposit and
            // receipt cannot differ: R-1 of 50.00 gives an item of 50.00.
            item.amount = taken->totalAmnt;
            banking::insertDepositItem(db, item);
            // The total is read back from the stored items, so this must come after
            // insertDepositItem; before it, the new item would not be counted.
            db.execute(QStringLiteral("UPDATE BankTrans SET Deposit = ? WHERE strNumber = ?"),
                       {banking::storedDepositTotal(db, number).toMoneyText(), number});
            // The running balances depend on the Deposit amount just written, so they are worked
            // out last and inside the same transaction.
            banking::recalculateBalances(db, QStringLiteral("101 Cash"));
            t.commit();
        }
    }

    // A paycheck computed and stored as the payroll window does; the 401K
    // deduction is larger than the pay.
    void paycheckPastThePay()
    {
        // The cache row of the employee: fields 11-14 status, allowances and rates.
        const QString employeeRow = QStringLiteral("Employee|0000000002|Cole, Dee|1 Oak| |Butte|MT|59701|USA|"
                                                   "Employee|Single|1|10.00|15.00|Monthly| |");
        // The row is added to the shared cache because the calculation below is handed that cache,
        // not the row itself.
        app::DefaultArray << employeeRow;
        // The count is the last valid index, not the number of rows: one row gives 0. It has to be
        // set again whenever the array grows.
        app::DefaultArrayCount = qint32(app::DefaultArray.size()) - 1;
        // Creates the paycheck first and returns the numbers of both records, the paycheck and its
        // bank transaction, which the updates below need.
        const payroll::CreatedPaycheck made =
            payroll::createPaycheck(db, QStringLiteral("101 Cash"), employeeRow, us::today());
        payroll::PaycheckBoxes b;
        b.employeeNumber = QStringLiteral("0000000002");
        b.dateFrom = QStringLiteral("03/01/26");
        b.dateTo = QStringLiteral("03/07/26");
        b.hourlyRate = QStringLiteral("10.00");
        b.hourlyHours = QStringLiteral("10");
        // Ten hours at 10.00 make 100.00 gross, so a deduction of 900.00 takes the net below zero
        // before any tax is counted. The parentheses mark the amount as negative.
        b.k401plan = QStringLiteral("(900.00)");
        const QStringList table = {"01/01/2026", "FICA|SSTax|0.062", "FICA|MedTax|0.0145",
                                   "FedWith|Weekly|0", "FedWith|Single|Weekly|0|99999|0|0.10"};
        // The same lines are written to the program folder and passed to the calculation, so both
        // sources of the tax table agree.
        ASSERT_TRUE(files::writeLines(files::inProgramFolder(QStringLiteral("TaxTable.txt")), table));
        const payroll::PaycheckFigures f =
            payroll::calculatePaycheck(b, app::DefaultArray, app::DefaultArrayCount, table);
        ASSERT_FALSE(f.refused);
        // The negative net is the case this paycheck exists for. If a change to the figures made
        // it positive, the test would lose that case without this check.
        ASSERT_TRUE(value(f.netWages) < Money{});
        // NetWages and Amount both hold the net, so that the paycheck and the amount carried into
        // the bank transaction are the same figure.
        const QList<QPair<QString, QString>> stored = {
            {"DateFrom", b.dateFrom}, {"DateTo", b.dateTo}, {"HourlyRate", b.hourlyRate},
            {"HourlyHours", b.hourlyHours}, {"HourlyAmount", f.hourlyAmount},
            {"FICA", payroll::savedAmount(f.fica, true)},
            {"FedIncomeTax", payroll::savedAmount(f.fedIncomeTax, true)},
            {"K401plan", payroll::savedAmount(b.k401plan, true)}, {"GrossWages", f.grossWages},
            {"TaxContrib", f.taxContrib}, {"NetWages", f.netWages}, {"Amount", f.netWages},
            {"NumberTrans", "1001"}};
        {
            data::Transaction t(db);
            // A placeholder can bind a value but not a column name, so the name is put into the
            // text with arg. The names come only from the list above.
            for (const auto& [column, text] : stored)
                db.execute(QStringLiteral("UPDATE Paychecks SET %1 = ? WHERE strNumber = ?").arg(column),
                           {text, made.strNumber});
            // The row is read back after the updates, within the transaction, so the bank
            // transaction is built from what is stored and not from the boxes.
            const data::QueryResult row =
                db.query(QStringLiteral("SELECT * FROM Paychecks WHERE strNumber = ?"), {made.strNumber});
            // Returns the bank accounts touched by the change; their balances are recalculated
            // before the commit so that no other connection sees the amount without them.
            const QStringList accounts = payroll::updatePaycheckBankTrans(
                db, made.bankNumber, payroll::bankTransValues([&](const QString& c) { return row.text(0, c); }));
            payroll::recalculateAccounts(db, accounts);
            t.commit();
        }
    }

    // A purchase order of two lines converted into a vendor invoice.
    QString convertedOrder()
    {
        // Declared outside the block because its display number is still needed after the
        // transaction has ended.
        forms::NewDocument vi;
        {
            data::Transaction t(db);
            vi = createDocument(db, purchasing::vendorInvoiceSpec().document, us::today());
            // The two lines go to different accounts, an expense and an inventory account: 4 x
            // 2.50 = 10.00 and 1 x 150.00 = 150.00.
            const QList<purchasing::OrderItem> items = {
                {QStringLiteral("Widget"), QStringLiteral("W-1"), QStringLiteral("Blue widget"), QStringLiteral("4"),
                 QStringLiteral("2.50"), QStringLiteral("10.00"), QStringLiteral("501 Purchases")},
                {QStringLiteral("Shelf"), QStringLiteral("S-1"), QStringLiteral("Shelf"), QStringLiteral("1"),
                 QStringLiteral("150.00"), QStringLiteral("150.00"), QStringLiteral("131 Merchandise Inventory")},
            };
            // The header must agree with the lines: 10.00 + 150.00 = 160.00, less 5.00 discount
            // plus 12.00 shipping gives 167.00. A single blank stands for an amount that was not
            // entered.
            const forms::ColumnValues header = {{"VendorName", "Acme Supply"}, {"SubTotal", "160.00"},
                                         {"Discount", "5.00"},          {"Shipping", "12.00"},
                                         {"SalesTax", " "},             {"TotalAmnt", "167.00"}};
            // The rows are tied to the header by the record number, strNumber, while settlements
            // refer to the display number. The two are not interchangeable.
            purchasing::storeImportedOrder(db, vi.strNumber, header,
                                           purchasing::invoiceItemRows(vi.strNumber, items, us::today()));
            // Works from the stored total, so it has to follow the storing of the header. With no
            // settlement yet, the whole 167.00 is due.
            purchasing::storeVendorInvoicePaidDue(db, vi.display);
            t.commit();
        }
        return vi.display;
    }

    // A return of the widgets against the vendor invoice, and a payment of it.
    void returnAndPayment(const QString& vendorInvoice, const QString& vendorInvoiceNumber)
    {
        {
            data::Transaction t(db);
            // The return comes to 10.00 + 0.65 tax = 10.65. It settles the invoice through the
            // Invoice column, which holds the display number.
            insert(QStringLiteral("VendorReturns"),
                   {{"strNumber", "0000000001"}, {"VendorReturn", "VR-1"}, {"DateSort", "20260315"},
                    {"DateCreated", "03/15/26"}, {"VendorName", "Acme Supply"}, {"Invoice", vendorInvoice},
                    {"SubTotal", "10.00"}, {"Discount", " "}, {"Shipping", " "}, {"SalesTax", "0.65"},
                    {"TotalAmnt", "10.65"}});
            // The VendorReturn column of an item holds the record number of its return, not
            // "VR-1". The second check of the test below joins on it.
            insert(QStringLiteral("VendorReturnItems"),
                   {{"VendorReturn", "0000000001"}, {"strNumber", "0001"}, {"DateSort", "20260315"},
                    {"DateItem", "03/15/26"}, {"ItemName", "Widget"}, {"Quantity", "4"},
                    {"UnitPrice", "2.50"}, {"Amount", "10.00"}, {"Account", "501 Purchases"}});
            // The payment is a plain bank transaction that names the invoice in VendorInvoice. The
            // fixed number 99 must stay clear of the numbers the deposit and the paycheck have
            // drawn.
            insert(QStringLiteral("BankTrans"),
                   {{"strNumber", "0000000099"}, {"BankTrans", "Bt-99"}, {"BankAccount", "101 Cash"},
                    {"Type", "P"}, {"DateSort", "20260316"}, {"DateTrans", "03/16/26"},
                    {"VendorInvoice", vendorInvoice}, {"Payee", "Acme Supply"}, {"Account", "202 Accounts Payable"},
                    {"Payment", "100.00"}});
            // Both settlements must be stored by now: 10.65 + 100.00 = 110.65 is paid, which
            // leaves 56.35 of the 167.00.
            purchasing::storeVendorInvoicePaidDue(db, vendorInvoice);
            banking::recalculateBalances(db, QStringLiteral("101 Cash"));
            t.commit();
        }
        (void)vendorInvoiceNumber;
    }

    // The amount at the end of the report line that holds `label`; "" when
    // no line does.
    static QString amountOn(const QString& report, const QString& label)
    {
        // The first line holding the label wins, and only its last word is returned, so the label
        // has to be specific enough and the amount must stand at the end. The empty result lets a
        // test tell a missing line from a line of 0.00.
        for (const QString& line : report.split(QStringLiteral("\r\n")))
            if (line.contains(label))
                return line.trimmed().section(u' ', -1);
        return {};
    }

    // A sales report of the whole year as the report window computes it.
    QString salesReport(reports::ReportFunction report, const QString& title)
    {
        // The report reads through a connection of its own, so it sees only what has been
        // committed.
        data::Connection c = reports::openReportConnection(app::MDIMain::instance().ConnectString);
        reports::PeriodTexts texts;
        return report(c, {QStringLiteral("Main Street Bakery"), title, QDate(2026, 1, 1), QDate(2026, 12, 31),
                          us::today()},
                      texts);
    }

    // The two column totals of the trial balance as of the end of the year.
    std::pair<QString, QString> trialBalanceTotals(const QString& gjPath)
    {
        // Builds the report from the single journal lines, where readJournalSummary would give
        // sums. An unreadable journal is recorded as a failure and goes on as an empty one.
        const auto journal = ledger::readJournalFile(gjPath);
        EXPECT_TRUE(journal.has_value());
        const QString report =
            ledger::trialBalanceReport(journal.value_or(QVector<ledger::JournalEntryLine>()),
                                       QStringLiteral("Main Street Bakery"), QDate(2026, 12, 31));
        QString debit, credit;
        // Both totals are picked from one report by their labels; a label that is missing leaves
        // its text empty.
        for (const QString& line : report.split(QStringLiteral("\r\n"))) {
            const QString last = line.trimmed().section(u' ', -1);
            if (line.contains(QStringLiteral("Total Debit Column")))
                debit = last;
            else if (line.contains(QStringLiteral("Total Credit Column")))
                credit = last;
        }
        return {debit, credit};
    }
};

// The calls build on each other: the payment and the memo need I-1, the deposit needs R-1 from the
// payment, and the return needs the vendor invoice. The journal is rebuilt once, after the last of
// them.
TEST_F(BooksBalance, EveryKindOfDocumentKeepsTheBooksAndItsOwnRowsInAgreement)
{
    // The lines add up to 59.99; 6.5 percent is 3.90 after rounding, so I-1 comes to 63.89.
    invoiceThroughTheWindow({QStringLiteral("19.99"), QStringLiteral("40.00")}, QStringLiteral("6.5"));
    // A return line larger than the sale: the invoice comes to less than 0.
    invoiceThroughTheWindow({QStringLiteral("19.99"), QStringLiteral("(100.00)")}, QStringLiteral("6.5"));
    // The subtotal is 19.99 - 100.00 = -80.01. The check makes sure that the negative invoice
    // really was stored as one before the books are judged on it.
    ASSERT_LT(value(stored(QStringLiteral("SELECT TotalAmnt FROM Invoices WHERE Invoice = 'I-2'"))), Money{});
    paymentThroughTheWindow(QStringLiteral("I-1"), QStringLiteral("50.00"));
    creditMemoThroughTheWindow(QStringLiteral("I-1"), QStringLiteral("10.00"), QStringLiteral("6.5"));
    depositReceipt(QStringLiteral("R-1"));
    paycheckPastThePay();
    const QString vi = convertedOrder();
    returnAndPayment(vi, stored(QStringLiteral("SELECT strNumber FROM VendorInvoices WHERE Invoice = ?"), {vi}));

    const QString gjPath = files::inProgramFolder(QStringLiteral("GJ.txt"));
    const ledger::RebuildResult rebuilt = ledger::rebuildJournal(db, gjPath);
    // The later steps read the file this call writes, so there is no point in going on without it.
    ASSERT_TRUE(rebuilt.ok) << rebuilt.error.toStdString();
    EXPECT_TRUE(rebuilt.unnamedAccounts.isEmpty()) << rebuilt.unnamedAccounts.join(u'\n').toStdString();

    // 1. Debits equal credits.
    const auto [debit, credit] = trialBalanceTotals(gjPath);
    // Two missing totals would be equal as well, so the comparison means something only when a
    // total was found.
    EXPECT_FALSE(debit.isEmpty());
    EXPECT_EQ(debit, credit);

    // 2. Every document's rows add up to its stored subtotal.
    struct Document {
        const char* header;
        const char* display;
        const char* items;
        // The column of the item table that holds the header's strNumber. It may bear the name of
        // the display number, as CreditMemo and VendorReturn do.
        const char* link;
        int expected; // documents of the kind the company holds
    };
    const Document kinds[] = {
        {"Invoices", "Invoice", "InvoiceItems", "InvoiceNumber", 2},
        {"Receipts", "Receipt", "ReceiptItems", "ReceiptNumber", 1},
        {"CreditMemos", "CreditMemo", "CreditMemoItems", "CreditMemo", 1},
        {"VendorInvoices", "Invoice", "VendorInvoiceItems", "InvoiceNumber", 1},
        {"VendorReturns", "VendorReturn", "VendorReturnItems", "VendorReturn", 1},
    };
    for (const Document& kind : kinds) {
        const data::QueryResult headers = db.query(
            QStringLiteral("SELECT strNumber, %1, SubTotal FROM %2").arg(kind.display, kind.header));
        // Without the count, a kind of document that was never stored would pass, since the loop
        // below would have nothing to compare.
        EXPECT_EQ(headers.rows.size(), kind.expected) << kind.header;
        for (int i = 0; i < headers.rows.size(); ++i) {
            const QString number = headers.text(i, QStringLiteral("strNumber"));
            const data::QueryResult items =
                db.query(QStringLiteral("SELECT Amount FROM %1 WHERE %2 = ?").arg(kind.items, kind.link), {number});
            Money sum;
            for (int r = 0; r < items.rows.size(); ++r)
                sum += value(items.text(r, QStringLiteral("Amount")));
            // The rows are held against SubTotal and not the total, because discount, shipping and
            // tax stand only in the header: the vendor invoice's rows give 160.00, not 167.00.
            EXPECT_EQ(sum, value(headers.text(i, QStringLiteral("SubTotal"))))
                << kind.header << ' ' << headers.text(i, QLatin1String(kind.display)).toStdString();
        }
    }

    // 3. Paid and due as the settlements give them.
    const data::QueryResult invoices = db.query(QStringLiteral("SELECT Invoice, TotalAmnt, TotalPaid, TotalDue FROM Invoices"));
    for (int i = 0; i < invoices.rows.size(); ++i) {
        const QString invoice = invoices.text(i, QStringLiteral("Invoice"));
        // Works out paid and due afresh from the settlements and the stored total, so a stored
        // pair that was not updated after a later settlement shows up here.
        const forms::PaidDue expected = forms::calculateTotalDue(db, invoice, invoices.text(i, QStringLiteral("TotalAmnt")));
        EXPECT_EQ(value(invoices.text(i, QStringLiteral("TotalPaid"))), expected.paid) << invoice.toStdString();
        EXPECT_EQ(value(invoices.text(i, QStringLiteral("TotalDue"))), expected.due) << invoice.toStdString();
    }
    // The payment and the memo with its tax.
    EXPECT_EQ(stored(QStringLiteral("SELECT TotalPaid FROM Invoices WHERE Invoice = 'I-1'")), QStringLiteral("60.65"));
    const data::QueryResult vendorInvoices =
        db.query(QStringLiteral("SELECT Invoice, TotalAmnt, TotalPaid, TotalDue FROM VendorInvoices"));
    for (int i = 0; i < vendorInvoices.rows.size(); ++i) {
        const QString invoice = vendorInvoices.text(i, QStringLiteral("Invoice"));
        const purchasing::VendorPaidDue expected =
            purchasing::calculateVendorPaidDue(db, invoice, vendorInvoices.text(i, QStringLiteral("TotalAmnt")));
        EXPECT_EQ(value(vendorInvoices.text(i, QStringLiteral("TotalPaid"))), expected.paid) << invoice.toStdString();
        EXPECT_EQ(value(vendorInvoices.text(i, QStringLiteral("TotalDue"))), expected.due) << invoice.toStdString();
    }
    // 167.00 - 10.65 - 100.00 = 56.35. The query needs no condition because the company holds one
    // vendor invoice.
    EXPECT_EQ(stored(QStringLiteral("SELECT TotalDue FROM VendorInvoices")), QStringLiteral("56.35"));
}

TEST_F(BooksBalance, AMemoOnAPartlyPaidInvoiceLeavesReceivablesEqualToWhatIsDue)
{
    invoiceThroughTheWindow({QStringLiteral("300.00"), QStringLiteral("40.50")}, QStringLiteral("0"));
    // The customer pays part; the user names the receipt's row "Payment".
    paymentThroughTheWindow(QStringLiteral("I-1"), QStringLiteral("25.00"), QStringLiteral("Payment"));
    creditMemoThroughTheWindow(QStringLiteral("I-1"), QStringLiteral("25.00"), QStringLiteral("0"));
    ASSERT_EQ(stored(QStringLiteral("SELECT TotalDue FROM Invoices WHERE Invoice = 'I-1'")), QStringLiteral("290.50"));

    const QString gjPath = files::inProgramFolder(QStringLiteral("GJ.txt"));
    const ledger::RebuildResult rebuilt = ledger::rebuildJournal(db, gjPath);
    ASSERT_TRUE(rebuilt.ok) << rebuilt.error.toStdString();
    const auto sums = ledger::readJournalSummary(gjPath);
    ASSERT_TRUE(sums.has_value());
    const QString trial = ledger::trialBalanceReport(*sums, QStringLiteral("Main Street Bakery"), QDate(2026, 12, 31));

    // The ledger's receivables are the open invoices the aged list shows,
    // and no vendor is owed anything.
    const QString aged = salesReport(reports::agedReceivablesReport, QStringLiteral("Aged Receivables"));
    QString agedTotal;
    // "All Customers" is 13 characters long, so mid(13) starts at the figures, and the first of
    // them is the total. amountOn would not do, as it takes the last figure of the line.
    for (const QString& line : aged.split(QStringLiteral("\r\n")))
        if (line.startsWith(QStringLiteral("All Customers")))
            agedTotal = line.mid(13).trimmed().section(u' ', 0, 0);
    EXPECT_EQ(agedTotal, QStringLiteral("290.50"));
    EXPECT_EQ(amountOn(trial, QStringLiteral("122 Accounts Receivable")), agedTotal);
    // An empty text means that the account has no line in the trial balance at all.
    EXPECT_EQ(amountOn(trial, QStringLiteral("202 Accounts Payable")), QString());
    const auto [debit, credit] = trialBalanceTotals(gjPath);
    EXPECT_EQ(debit, credit);

    // The payment's row is no sale: the widgets sold less the one returned.
    const QString byItem = salesReport(reports::salesByItemReport, QStringLiteral("Sales by Item"));
    EXPECT_EQ(amountOn(byItem, QStringLiteral("Payment")), QString());
    // The widgets sold come to 340.50 and the memo takes back 25.00, which gives 315.50. Counting
    // the receipt's row as a sale would change the figure.
    EXPECT_EQ(amountOn(byItem, QStringLiteral("All Items")), QStringLiteral("315.50"));
}

// A file written before accounts were checked may hold a vendor invoice
// row with an amount and no account. The log-in names it, and the trial
// balance and the balance sheet show it on a line of its own, in quotes,
// so that they still add up.
TEST_F(BooksBalance, ARowWithoutAnAccountKeepsTheStatementsInBalance)
{
    // The test stores a row without an account on purpose and declares it here, with its reason,
    // before the row exists.
    qm::test::skipBooksCheck(qm::test::BooksFault::UnnamedAccount, "an older file's row without an account is read");
    {
        data::Transaction t(db);
        insert(QStringLiteral("VendorInvoices"),
               {{"strNumber", "0000000001"}, {"Invoice", "VI-1"}, {"DateSort", "20260310"},
                {"DateCreated", "03/10/26"}, {"VendorName", "Acme Supply"}, {"SubTotal", "70.00"},
                {"Discount", " "}, {"Shipping", " "}, {"SalesTax", " "}, {"TotalAmnt", "70.00"}});
        // The two rows add up to the subtotal of 70.00, so the missing account of the second is
        // the only thing out of order. Its account is a single blank, as a column left open is
        // stored.
        for (const auto& [line, amount, account] :
             {std::tuple{"0001", "30.00", "501 Purchases"}, std::tuple{"0002", "40.00", " "}})
            insert(QStringLiteral("VendorInvoiceItems"),
                   {{"InvoiceNumber", "0000000001"}, {"strNumber", line}, {"DateSort", "20260310"},
                    {"DateItem", "03/10/26"}, {"ItemName", "Widget"}, {"Quantity", "1"}, {"UnitPrice", amount},
                    {"Amount", amount}, {"Account", account}});
        purchasing::storeVendorInvoicePaidDue(db, QStringLiteral("VI-1"));
        t.commit();
    }
    const QString gjPath = files::inProgramFolder(QStringLiteral("GJ.txt"));
    const ledger::RebuildResult rebuilt = ledger::rebuildJournal(db, gjPath);
    ASSERT_TRUE(rebuilt.ok) << rebuilt.error.toStdString();
    // An ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(rebuilt.unnamedAccounts.size(), 1) << rebuilt.unnamedAccounts.join(u'\n').toStdString();
    EXPECT_TRUE(rebuilt.unnamedAccounts.first().startsWith(QStringLiteral("VI-1"))) << rebuilt.unnamedAccounts.first().toStdString();

    const auto [debit, credit] = trialBalanceTotals(gjPath);
    // The payable of 70.00 stands on the credit side; the debit side reaches it only if the
    // unnamed 40.00 is counted with the 30.00 of purchases.
    EXPECT_EQ(debit, QStringLiteral("70.00"));
    EXPECT_EQ(credit, QStringLiteral("70.00"));

    const auto sums = ledger::readJournalSummary(gjPath);
    ASSERT_TRUE(sums.has_value());
    const QString company = QStringLiteral("Main Street Bakery");
    const QString trial = ledger::trialBalanceReport(*sums, company, QDate(2026, 12, 31));
    EXPECT_TRUE(trial.contains(QStringLiteral("\r\nNot in the Chart of Accounts\r\n"))) << trial.toStdString();
    // The label is the pair of quotes around an empty name. The line shows (40.00), yet the amount
    // counts as 40.00 in the debit total.
    EXPECT_EQ(amountOn(trial, QStringLiteral("\"\"")), QStringLiteral("(40.00)")) << trial.toStdString();

    const QString sheet = ledger::balanceSheetReport(*sums, company, QDate(2026, 12, 31));
    EXPECT_EQ(amountOn(sheet, QStringLiteral("\"\"")), QStringLiteral("(40.00)")) << sheet.toStdString();
    // The payable of 70.00, less the unnamed 40.00 and the 30.00 spent on purchases, comes to
    // 0.00, which matches a company without assets.
    EXPECT_EQ(amountOn(sheet, QStringLiteral("Total Liability and Owner`s Equity")), QStringLiteral("0.00"))
        << sheet.toStdString();
}

TEST_F(BooksBalance, AReportShowsWhatWasSavedAfterTheLogIn)
{
    // The journal as the log-in left it, and the reports bringing it up to
    // date through the journal builder's window.
    const QString gjPath = ledger::JournalReportForm::journalPath();
    ASSERT_TRUE(ledger::refreshJournal(app::MDIMain::instance().ConnectString, gjPath).ok);
    // Taken before registerLedgerWindows, so that the guard can tell the names added here from
    // those that were there already.
    const QStringList registered = app::registeredNames();
    ledger::registerLedgerWindows();
    // Runs however the test ends, also after a failed ASSERT, and removes only the added names, so
    // later tests find the registry as it was. The list it refers to is declared before it and so
    // outlives it.
    const auto unregister = qScopeGuard([&] {
        for (const QString& name : app::registeredNames())
            if (!registered.contains(name))
                app::unregisterWindow(name);
    });
    // Opened before any sale and left open, to be calculated again at the end. For now 122 has no
    // line.
    auto& early = ui::createNew<ledger::frmTrialBalance>();
    early.showForm();
    EXPECT_EQ(amountOn(early.TextReport->text(), QStringLiteral("122 Accounts Receivable")), QString());

    // A sale in this session, and a journal entry from another workstation.
    invoiceThroughTheWindow({QStringLiteral("19.99"), QStringLiteral("40.00")}, QStringLiteral("6.5"));
    {
        // A second connection stands for the other workstation, so the entry does not pass through
        // this session's own.
        data::Connection other = data::Connection::open(app::MDIMain::instance().ConnectString);
        data::Transaction t(other);
        // The two rows share the reference GJ-1 and form one entry. Description holds the account,
        // Explanation the text.
        for (const auto& [number, account, amount] :
             {std::tuple{"0000000001", "101 Cash", "500.00"},
              std::tuple{"0000000002", "311 Owner`s, Capital", "500.00"}})
            other.execute(QStringLiteral("INSERT INTO GeneralJournal (strNumber, DateSort, DateTrans, DocRef, "
                                         "Description, Explanation, AmountSort, Amount) VALUES (?, '20260310', "
                                         "'03/10/26', 'GJ-1', ?, 'Owner investment', ' ', ?)"),
                          {QString::fromLatin1(number), QString::fromLatin1(account), QString::fromLatin1(amount)});
        t.commit();
        other.close();
    }

    // createNew makes a second window beside the early one, so the two reports can be compared.
    auto& later = ui::createNew<ledger::frmTrialBalance>();
    later.showForm();
    const QString report = later.TextReport->text();
    // 59.99 plus 3.90 tax gives 63.89. The sale is unpaid, so 101 Cash holds only the 500.00 of
    // the journal entry.
    EXPECT_EQ(amountOn(report, QStringLiteral("122 Accounts Receivable")), QStringLiteral("63.89"));
    EXPECT_EQ(amountOn(report, QStringLiteral("101 Cash")), QStringLiteral("500.00"));
    EXPECT_FALSE(ui::hasInstance<ledger::frmLoadGJtxt>()) << "the builder's window closes when done";
    // Calculate in the window opened before shows the same books.
    early.CommandCalculate->click();
    // The whole text is compared, so the early window must take in both the sale and the other
    // workstation's entry.
    EXPECT_EQ(early.TextReport->text(), report);
}

TEST_F(BooksBalance, SumsOfAJournalReplacedWhileItIsReadAreNeverTakenForTheNewOne)
{
    // Two journals of the company: before and after a sale.
    QDir(dir.path()).mkdir(QStringLiteral("swap"));
    // All three files lie in one folder, so the rename stays within one file system and swaps the
    // name in one step.
    const QString oldPath = dir.filePath(QStringLiteral("swap/old.txt"));
    const QString newPath = dir.filePath(QStringLiteral("swap/new.txt"));
    const QString gjPath = dir.filePath(QStringLiteral("swap/GJ.txt"));
    // 19.99 plus 1.30 tax makes 21.29 in the old journal. The second sale adds 1,000,000.00
    // without tax, so the new one shows 1,000,021.29 and the two cannot be confused.
    invoiceThroughTheWindow({QStringLiteral("19.99")}, QStringLiteral("6.5"));
    ASSERT_TRUE(ledger::rebuildJournal(db, oldPath).ok);
    invoiceThroughTheWindow({QStringLiteral("1,000,000.00")}, QStringLiteral("0"));
    ASSERT_TRUE(ledger::rebuildJournal(db, newPath).ok);
    // Waits until the journals have reached the disk, since the bytes of the old one are read
    // directly from its file next.
    ledger::waitForJournalOnDisk();
    const QByteArray oldBytes = files::readBytes(oldPath).value_or(QByteArray());
    ASSERT_FALSE(oldBytes.isEmpty());

    // The journal is read from a pipe: the old journal comes through it, and
    // the new one is renamed into place before the read ends.
    ASSERT_EQ(::mkfifo(QFile::encodeName(gjPath).constData(), 0600), 0);
    // Opening a pipe waits for the other end, so reader and writer need a thread each. It does not
    // matter which of them gets there first.
    std::thread other([&] {
        const int fd = ::open(QFile::encodeName(gjPath).constData(), O_WRONLY);
        if (fd < 0)
            return;
        // A pipe may take fewer bytes than offered, so the loop goes on from where the last write
        // stopped.
        for (qsizetype at = 0; at < oldBytes.size();) {
            const ssize_t n = ::write(fd, oldBytes.constData() + at, std::size_t(oldBytes.size() - at));
            if (n <= 0)
                break;
            at += n;
        }
        // The reader meets the end of the data only when the writing end is closed, so renaming
        // before the close puts the new journal in place while the read is still going on. The
        // open pipe is not affected by losing its name.
        std::rename(QFile::encodeName(newPath).constData(), QFile::encodeName(gjPath).constData());
        ::close(fd);
    });
    const auto read = ledger::readJournalSummary(gjPath);
    // Joined before the next ASSERT, because leaving the function with a thread still joinable
    // would end the whole program.
    other.join();

    // What is given, kept in memory and kept for the next session belongs
    // to the journal the path names: the new one.
    const auto lines = ledger::readJournalFile(gjPath);
    ASSERT_TRUE(lines.has_value());
    const QString company = QStringLiteral("Main Street Bakery");
    const QString expected = ledger::trialBalanceReport(*lines, company, QDate(2026, 12, 31));
    // Shows that the expected report really is that of the new journal; otherwise the comparisons
    // below could agree on the old one.
    ASSERT_TRUE(expected.contains(QStringLiteral("1,000,021.29")));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(ledger::trialBalanceReport(*read, company, QDate(2026, 12, 31)), expected);
    // Reads the summary a second time, so that sums kept from the first read are checked as well.
    // A failed read becomes an empty summary and shows as a difference.
    EXPECT_EQ(ledger::trialBalanceReport(ledger::readJournalSummary(gjPath).value_or(ledger::JournalSummary{}),
                                         company, QDate(2026, 12, 31)),
              expected);
    // Having no kept sums is allowed, as they can be worked out again. If there are any, they must
    // be those of the new journal.
    const auto kept = ledger::loadJournalSums(gjPath);
    if (kept) {
        EXPECT_EQ(ledger::trialBalanceReport(*kept, company, QDate(2026, 12, 31)), expected);
    }
}

} // namespace qm::sales::test
