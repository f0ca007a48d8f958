// The receipt window driven as a user drives it, over a temporary company.
#include "invoices_fixture.h"

#include <functional>

#include "app/mdimain.h"
#include "platform/refusedentry.h"
#include "sales/frmreceipts.h"

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;

} // namespace

// Opens the receipt window over a test company, works its boxes, grid, tabs and buttons, and then
// reads the database to see what was stored. The helpers write invoices, receipts and credit memos
// straight into the tables, behind the window's back, which is also how the tests play a second
// workstation. Tab 0 is the list, tab 1 File/Edit and tab 2 the search; going from File/Edit back
// to the list saves, so the tests check stored values after that step. Messages are answered by a
// script, and an expected answer has to be queued before the action that brings the message up.
class ReceiptWindowTest : public InvoiceWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture sets up first; the payment method is then added to the shared default
        // list before a test opens the window, so that "Visa" can be picked. DefaultArrayCount
        // holds the last index, not the number of entries, hence the minus one.
        InvoiceWindowTest::SetUp();
        app::DefaultArray << QStringLiteral("PaymentMethod|Visa");
        app::DefaultArrayCount = qint32(app::DefaultArray.size()) - 1;
    }

    // Shows the window as the active one, because the checks made on leaving a box depend on real
    // focus changes. The reference is good until the window is unloaded and its deferred deletion
    // has run.
    frmReceipts& openReceipts()
    {
        frmReceipts& w = ui::instance<frmReceipts>();
        w.showForm();
        qm::test::showActive(*w.window());
        qm::test::fitMainWindow(w);
        return w;
    }

    // An invoice to be paid, as the invoice window stores one: its row
    // makes its total.
    void addOpenInvoice(const QString& number, const QString& customer, const QString& total)
    {
        // The number is padded to ten digits for the key, so "1" is stored as 0000000001 and shown
        // as I-1. The total is bound three times: as subtotal, as total and as amount due, with
        // nothing paid yet.
        db.execute(QStringLiteral("INSERT INTO Invoices (strNumber, Invoice, DateSort, DateCreated, CustomerName, "
                                  "SubTotal, TotalAmnt, TotalPaid, TotalDue) VALUES (?, ?, '20260301', '03/01/26', "
                                  "?, ?, ?, '0.00', ?)"),
                   {number.rightJustified(10, u'0'), QStringLiteral("I-") + number, customer, total, total, total});
        insert(QStringLiteral("InvoiceItems"), {{"InvoiceNumber", number.rightJustified(10, u'0')},
                                                {"strNumber", "0001"}, {"Quantity", "1"}, {"UnitPrice", total},
                                                {"Amount", total}});
    }

    // A receipt as another workstation stored it.
    void addReceipt(const QString& number, const QString& date, const QString& customer, const QString& city,
                    const QString& invoice, const QString& total, const QString& undeposited = QStringLiteral("yes"))
    {
        // The date has to be one that us::parseDate reads, as its result is dereferenced at once.
        // From it come both the sortable and the displayed form that the header and the item
        // store.
        const QDate d = *us::parseDate(date);
        // A blank invoice makes the receipt a cash sale, any other text a payment receipt. The
        // invoice's own paid and due amounts are not touched, so a test that needs them in step
        // sets them itself.
        db.execute(QStringLiteral("INSERT INTO Receipts (strNumber, Receipt, DateSort, DateCreated, CustomerName, "
                                  "City, ReceiptType, Invoice, SubTotal, TotalAmnt, Undeposited) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {number.rightJustified(10, u'0'), QStringLiteral("R-") + number, us::dateSort(d),
                    us::displayDate(d), customer, city,
                    invoice == QStringLiteral(" ") ? QStringLiteral("Cash Sales Receipt")
                                                   : QStringLiteral("Payment Receipt"),
                    invoice, total, total, undeposited});
        // One item of quantity 1 at the full total, so that the stored rows add up to the header's
        // subtotal and a recount on opening the receipt finds no difference.
        insert(QStringLiteral("ReceiptItems"),
               {{"ReceiptNumber", number.rightJustified(10, u'0')}, {"strNumber", "0001"},
                {"DateSort", us::dateSort(d)}, {"DateItem", us::displayDate(d)},
                {"Description", invoice == QStringLiteral(" ") ? QStringLiteral("Cash sale")
                                                               : QStringLiteral("Payment on ") + invoice},
                {"Quantity", "1"}, {"UnitPrice", total}, {"Amount", total}});
    }

    // A credit memo of one row settling `total` of the invoice.
    void addCreditMemo(const QString& number, const QString& invoice, const QString& total)
    {
        // As with addReceipt, the invoice's paid and due amounts stay as they were.
        insert(QStringLiteral("CreditMemos"), {{"strNumber", number.rightJustified(10, u'0')},
                                               {"CreditMemo", QStringLiteral("C-") + number}, {"Invoice", invoice},
                                               {"DateSort", "20260301"}, {"DateCreated", "03/01/26"},
                                               {"SubTotal", total}, {"TotalAmnt", total}});
        // The item's CreditMemo column holds the ten-digit key of the memo, not its shown number
        // such as C-1.
        insert(QStringLiteral("CreditMemoItems"), {{"CreditMemo", number.rightJustified(10, u'0')},
                                                   {"strNumber", "0001"}, {"Quantity", "1"}, {"UnitPrice", total},
                                                   {"Amount", total}});
    }

    QString paidDue(const QString& invoice)
    {
        const data::QueryResult r =
            db.query(QStringLiteral("SELECT TotalPaid, TotalDue FROM Invoices WHERE Invoice = ?"), {invoice});
        return r.isEmpty() ? QStringLiteral("<none>") : r.text(0, QStringLiteral("TotalPaid")) + u'/' + r.text(0, QStringLiteral("TotalDue"));
    }

    // Leaves a field as a user does, so that its check runs.
    static void leave(QWidget* field, QWidget* next)
    {
        // Events are processed after each move, so the first box has really received the focus
        // before it loses it; the formatting done on leaving, such as 10 to 10.00, has then run
        // when this returns.
        field->setFocus();
        QApplication::processEvents();
        next->setFocus();
        QApplication::processEvents();
    }
};

TEST_F(ReceiptWindowTest, PaymentReceiptFromNewToSaveUpdatesTheInvoicePaidAndDue)
{
    // Two invoices of one customer, one open and one settled, so the picker has something to leave
    // out and the save has an invoice it must not change.
    addOpenInvoice("1", "Acme Supply", "500.00");
    addOpenInvoice("2", "Acme Supply", "80.00");
    // I-2 is settled by a credit memo.
    addCreditMemo("1", "I-2", "80.00");
    // The memo was written straight to the table, so the amounts it leads to are set by hand. With
    // 0.00 due, I-2 should be missing from the picker.
    db.execute(QStringLiteral("UPDATE Invoices SET TotalPaid = '80.00', TotalDue = '0.00' WHERE Invoice = 'I-2'"));
    ScriptedDialogs dialogs;
    frmReceipts& w = openReceipts();
    // Queued ahead of the click, because the question comes up while the click is still being
    // handled.
    dialogs.expect(QStringLiteral("New Customer Receipt will be Created.\r\nDo you want to Create a New Customer Receipt?"),
                   QStringLiteral("New Customer Receipt"), ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
    w.CommandNew->click();
    ASSERT_EQ(w.frontPage(), w.FrameFile);
    EXPECT_EQ(w.TextReceipt->text(), QStringLiteral("R-1"));
    EXPECT_FALSE(w.TextInvoice->isVisible()); // a new receipt is a cash sale

    pick(w.ComboCustomerName, QStringLiteral("Acme Supply"));
    pick(w.ComboReceiptType, QStringLiteral("Payment Receipt"));
    EXPECT_TRUE(w.TextInvoice->isVisible());
    EXPECT_TRUE(w.CommandInvoices->isVisible());
    EXPECT_FALSE(w.ListInvoices->isVisible());

    // The picker offers the invoices still due; the heading cannot be taken.
    w.CommandInvoices->click();
    ASSERT_TRUE(w.ListInvoices->isVisible());
    // The heading and I-1. The list is filled when the button is pressed, and I-2 is left out for
    // its due amount of 0.00.
    ASSERT_EQ(w.ListInvoices->listCount(), 2);
    EXPECT_EQ(w.ListInvoices->list(0),
              QStringLiteral("Date     Invoice                   Amount          Amt Due"));
    EXPECT_EQ(w.ListInvoices->list(1),
              QStringLiteral("03/01/26 I-1                       500.00           500.00"));
    // Choosing the heading gives a message and leaves the list open for another choice; choosing a
    // real row fills the invoice box and closes the list.
    dialogs.expect(QStringLiteral("Please Select an Unpaid Invoice"), QStringLiteral("Unpaid Invoices"), ui::vbOK,
                   ui::vbOKOnly + ui::vbExclamation);
    w.ListInvoices->setListIndex(0);
    EXPECT_TRUE(w.ListInvoices->isVisible());
    w.ListInvoices->setListIndex(1);
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-1"));
    EXPECT_FALSE(w.ListInvoices->isVisible());

    typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("1"));
    typeCell(w.DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("200"));
    // The total follows the typed cells at once, before anything is saved: 1 at 200 gives 200.00.
    EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("200.00"));
    pick(w.ComboPaymentMethod, QStringLiteral("Visa"));
    w.TextAuthorNumber->setText(QStringLiteral("4111"));

    // Going to the list saves the receipt and recomputes the linked invoice: of 500.00, 200.00 is
    // now paid and 300.00 due. I-2 keeps its amounts, as the receipt has no link to it.
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(paidDue(QStringLiteral("I-1")), QStringLiteral("200.00/300.00"));
    EXPECT_EQ(paidDue(QStringLiteral("I-2")), QStringLiteral("80.00/0.00"));
    // The %1 stands for a column name, which cannot be a bound value; each check below fills in
    // its own.
    const QString row = QStringLiteral("SELECT %1 FROM Receipts WHERE strNumber = '0000000001'");
    EXPECT_EQ(stored(row.arg("ReceiptType")), QStringLiteral("Payment Receipt"));
    EXPECT_EQ(stored(row.arg("Invoice")), QStringLiteral("I-1"));
    EXPECT_EQ(stored(row.arg("TotalAmnt")), QStringLiteral("200.00"));
    EXPECT_EQ(stored(row.arg("PaymentMethod")), QStringLiteral("Visa"));
    EXPECT_EQ(stored(row.arg("AuthorNumber")), QStringLiteral("4111"));
    // A receipt starts out as undeposited, which is also what keeps it editable later.
    EXPECT_EQ(stored(row.arg("Undeposited")), QStringLiteral("yes"));
}

TEST_F(ReceiptWindowTest, ChangingTheLinkedInvoiceRecomputesTheOldAndTheNewInvoice)
{
    addOpenInvoice("1", "Acme Supply", "500.00");
    addOpenInvoice("2", "Acme Supply", "300.00");
    // The helpers leave both invoices at 0.00 paid. The first step's 150.00 for I-1 can therefore
    // come only from adding up what still points to it, 100.00 and 50.00, and not from taking
    // 200.00 off a stored amount.
    addReceipt("1", "03/10/26", "Acme Supply", "Springfield", "I-1", "200.00");
    // Another receipt and a credit memo that pay the first invoice as well.
    addReceipt("2", "03/11/26", "Acme Supply", "Springfield", "I-1", "100.00");
    addCreditMemo("1", "I-1", "50.00");
    ScriptedDialogs dialogs;
    frmReceipts& w = openReceipts();
    // The window opens on the last receipt, R-2, so the test has to move to R-1.
    w.CommandFirst->click();
    w.TabStrip1->selectTab(1);
    ASSERT_EQ(w.TextReceipt->text(), QStringLiteral("R-1"));
    ASSERT_TRUE(w.TextInvoice->isVisible());

    // One change of the link, with the paid and due amounts expected afterwards for I-1 and I-2.
    struct Step {
        const char* invoice; // typed; nullptr: choose "Cash Sales Receipt"
        const char* first;
        const char* second;
    };
    // R-1's 200.00 moves to I-2, whose 300.00 then has 100.00 due, and back to I-1, which has
    // 200.00 + 100.00 + 50.00 = 350.00 paid. As a cash sale it counts for neither invoice.
    const Step steps[] = {
        {"I-2", "150.00/350.00", "200.00/100.00"},
        {"I-1", "350.00/150.00", "0.00/300.00"},
        {nullptr, "150.00/350.00", "0.00/300.00"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.invoice ? s.invoice : "cash sale");
        w.TabStrip1->selectTab(1);
        if (s.invoice) {
            // The type is picked only where it differs, so that these steps change nothing but the
            // invoice number.
            if (w.ComboReceiptType->text() != QStringLiteral("Payment Receipt"))
                pick(w.ComboReceiptType, QStringLiteral("Payment Receipt"));
            w.TextInvoice->setText(QString::fromLatin1(s.invoice));
            // A new link has to mark the totals as changed even though no amount was typed; the
            // invoices are recomputed on leaving the page.
            EXPECT_TRUE(w.TotalsChanged);
        } else {
            // Switching to a cash sale blanks the invoice box as well as hiding it, so that no
            // hidden link is stored and I-1 loses the payment.
            pick(w.ComboReceiptType, QStringLiteral("Cash Sales Receipt"));
            EXPECT_EQ(w.TextInvoice->text(), QStringLiteral(" "));
            EXPECT_FALSE(w.TextInvoice->isVisible());
        }
        w.TabStrip1->selectTab(0);
        // Both invoices are checked after every step, since a change of link has two sides: the
        // invoice that loses the payment and the one that gains it.
        EXPECT_EQ(paidDue(QStringLiteral("I-1")), QString::fromLatin1(s.first));
        EXPECT_EQ(paidDue(QStringLiteral("I-2")), QString::fromLatin1(s.second));
    }
    EXPECT_EQ(stored(QStringLiteral("SELECT ReceiptType FROM Receipts WHERE Receipt = 'R-1'")),
              QStringLiteral("Cash Sales Receipt"));
}

TEST_F(ReceiptWindowTest, DeleteRecomputesTheInvoiceItPaidOrChangesNothing)
{
    addOpenInvoice("1", "Acme Supply", "500.00");
    addReceipt("1", "03/10/26", "Acme Supply", "Springfield", "I-1", "200.00");
    addReceipt("2", "03/11/26", "Acme Supply", "Springfield", "I-1", "100.00");
    // Brings the invoice in step with its two receipts, 200.00 + 100.00, so that a change after
    // the deletion is the window's doing.
    db.execute(QStringLiteral("UPDATE Invoices SET TotalPaid = '300.00', TotalDue = '200.00'"));
    ScriptedDialogs dialogs;
    frmReceipts& w = openReceipts();
    ASSERT_EQ(w.TextReceipt->text(), QStringLiteral("R-2"));
    const QString question = QStringLiteral("WARNING: Customer Receipt will be Deleted.\r\nDo you want to Delete Customer Receipt?");
    const QString title = QStringLiteral("Delete Customer Receipt");

    // Cancel comes first, to show that neither the receipt nor the invoice's amounts change until
    // the question is answered with OK.
    dialogs.expect(question, title, ui::vbCancel, ui::vbOKCancel + ui::vbExclamation);
    w.CommandDelete->click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Receipts")), 2);
    EXPECT_EQ(paidDue(QStringLiteral("I-1")), QStringLiteral("300.00/200.00"));

    dialogs.expect(question, title, ui::vbOK);
    w.CommandDelete->click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Receipts WHERE Receipt = 'R-2'")), 0);
    // The item rows go with their receipt, and those of R-1 stay, so the deletion is bound to the
    // receipt's key.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ReceiptItems WHERE ReceiptNumber = '0000000002'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ReceiptItems WHERE ReceiptNumber = '0000000001'")), 1);
    // Recomputed from the receipt that is left: 200.00 paid and 300.00 still due.
    EXPECT_EQ(paidDue(QStringLiteral("I-1")), QStringLiteral("200.00/300.00"));

    // Changed meanwhile by another workstation: shown as stored and asked
    // about again; kept, the receipt, its invoice's amounts and everything
    // else stay.
    w.CommandFirst->click();
    // Written after R-1 was loaded, so the window holds an older copy of the row than the database
    // when Delete is pressed.
    db.execute(QStringLiteral("UPDATE Receipts SET Notes = 'elsewhere' WHERE Receipt = 'R-1'"));
    dialogs.expect(question, title, ui::vbOK);
    // Two questions in this order: the usual one, then the one about the changed record, where No
    // is the default button as well as the answer given.
    dialogs.expect(ui::changedBeforeDeleteQuestion(QStringLiteral("document")), QStringLiteral("Data Edit/Save"),
                   ui::vbNo, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2);
    // Runs while a question is on screen, so it proves that the user sees the newly stored notes
    // before deciding and not just after the answer.
    dialogs.whileShown([&] { EXPECT_EQ(w.TextNotes->text(), QStringLiteral("elsewhere")); });
    w.CommandDelete->click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Receipts WHERE Receipt = 'R-1'")), 1);
    EXPECT_EQ(paidDue(QStringLiteral("I-1")), QStringLiteral("200.00/300.00"));
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(ReceiptWindowTest, AReceiptADepositHoldsIsNotDeleted)
{
    // A blank Undeposited marks the receipt as deposited. It is a cash sale, so no invoice takes
    // part here.
    addReceipt("1", "03/10/26", "Acme Supply", "Springfield", " ", "40.00", QStringLiteral(" "));
    db.execute(QStringLiteral("INSERT INTO BankTrans (strNumber, BankTrans, BankAccount, DateTrans) "
                              "VALUES ('0000000007', 'D-7', '101 Cash', '03/12/26')"));
    // The deposit item names the receipt by its shown number, R-1, and its deposit by the key
    // 0000000007. The refusal message takes its deposit number, date and account from that second
    // link.
    db.execute(QStringLiteral("INSERT INTO BankDeposits (BankTrans, strNumber, DocRef, Amount) "
                              "VALUES ('0000000007', '0001', 'R-1', '40.00')"));
    ScriptedDialogs dialogs;
    frmReceipts& w = openReceipts();
    ASSERT_EQ(w.TextReceipt->text(), QStringLiteral("R-1"));
    // The usual question still comes first and is answered with OK; the refusal follows, so it is
    // the deposit and not the user that stops the deletion.
    dialogs.expect(QStringLiteral("WARNING: Customer Receipt will be Deleted.\r\nDo you want to Delete Customer Receipt?"),
                   QStringLiteral("Delete Customer Receipt"), ui::vbOK);
    dialogs.expect(QStringLiteral("Receipt R-1 is deposited in Deposit D-7 of 03/12/26 in 101 Cash.\r\n"
                                  "Delete its deposit item first."),
                   QStringLiteral("Delete Receipt"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    qm::test::clickThroughWindow(w.CommandDelete);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Receipts WHERE Receipt = 'R-1'")), 1);

    // Once the deposit lets it go, it can be deleted.
    db.execute(QStringLiteral("DELETE FROM BankDeposits"));
    // The receipt's Undeposited field is still blank at this point, yet the deletion goes through.
    // What holds a receipt back is a deposit item that names it, not that field.
    dialogs.expect(QStringLiteral("WARNING: Customer Receipt will be Deleted.\r\nDo you want to Delete Customer Receipt?"),
                   QStringLiteral("Delete Customer Receipt"), ui::vbOK);
    qm::test::clickThroughWindow(w.CommandDelete);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Receipts")), 0);
}

TEST_F(ReceiptWindowTest, CashSaleWithItemsAndTotals)
{
    ScriptedDialogs dialogs;
    frmReceipts& w = openReceipts();
    // Called directly, so the question that the New button asks does not come up and needs no
    // scripted answer.
    w.CreateNewRecord();
    // Picking the customer copies the stored address fields into the receipt; the state and
    // country checked after the save come from here too, as they are not typed.
    pick(w.ComboCustomerName, QStringLiteral("Acme Supply"));
    EXPECT_EQ(w.TextCity->text(), QStringLiteral("Springfield"));
    EXPECT_EQ(w.TextPhoneNumber->text(), QStringLiteral("(217) 555-1212"));
    w.TextTaxPercent->setText(QStringLiteral("6.2"));

    // The picker fills the row from the cache; the price is then typed over.
    ui::DataGrid* grid = w.DataGrid2;
    // Moves to another column first: setting the cell that is already current would be no change,
    // and it is entering the item name cell that brings up the item box.
    grid->setCurrentIndex(grid->gridModel()->index(0, column(grid, QStringLiteral("Description"))));
    grid->setCurrentIndex(grid->gridModel()->index(0, column(grid, QStringLiteral("ItemName"))));
    QApplication::processEvents();
    ASSERT_TRUE(w.ComboItem->isVisible());
    pick(w.ComboItem, QStringLiteral("Widget"));
    EXPECT_EQ(cell(grid, 0, QStringLiteral("ItemNumber")), QStringLiteral("W-1"));
    EXPECT_EQ(cell(grid, 0, QStringLiteral("Description")), QStringLiteral("Blue widget"));
    EXPECT_EQ(cell(grid, 0, QStringLiteral("UnitPrice")), QStringLiteral("19.99"));
    // The picked price of 19.99 is a starting value that typing replaces: 2 at 25 makes 50.00.
    typeCell(grid, 0, QStringLiteral("Quantity"), QStringLiteral("2"));
    typeCell(grid, 0, QStringLiteral("UnitPrice"), QStringLiteral("25"));
    typeCell(grid, 1, QStringLiteral("ItemName"), QStringLiteral("Widget"));
    // Typed into the second row without the item box. The quantity 3.5 is rounded to 4, and the
    // amount uses the rounded figure: 4 at 12.5 is 50.00, not 43.75.
    typeCell(grid, 1, QStringLiteral("Quantity"), QStringLiteral("3.5"));
    typeCell(grid, 1, QStringLiteral("UnitPrice"), QStringLiteral("12.5"));
    EXPECT_EQ(cell(grid, 1, QStringLiteral("Quantity")), QStringLiteral("4"));
    EXPECT_EQ(cell(grid, 1, QStringLiteral("Amount")), QStringLiteral("50.00"));
    EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("100.00"));
    // The running subtotal kept by the window has to agree with the text in the box; both are
    // 50.00 + 50.00.
    EXPECT_EQ(w.CurrentSubTotal, Money::fromUnits(100));
    // The box is left so that its check runs and 10 becomes 10.00; the tax below is then taken on
    // the reduced amount.
    w.TextDiscount->setText(QStringLiteral("10"));
    leave(w.TextDiscount, w.TextShipping);
    EXPECT_EQ(w.TextDiscount->text(), QStringLiteral("10.00"));
    // Shipping is added but not taxed: tax on 95.00 would be 5.89. The total is 100.00 - 10.00 +
    // 5.00 + 5.58 = 100.58.
    w.TextShipping->setText(QStringLiteral("5"));
    // 6.2 % of 90.00, after the discount.
    EXPECT_EQ(w.TextSalesTax->text(), QStringLiteral("5.58"));
    EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("100.58"));

    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    const QString row = QStringLiteral("SELECT %1 FROM Receipts WHERE strNumber = '0000000001'");
    // The blank invoice matters as much as the amounts: a cash sale stores a single space there,
    // not an empty text.
    for (auto [column, value] : {std::pair{"ReceiptType", "Cash Sales Receipt"}, std::pair{"Invoice", " "},
                                 std::pair{"SubTotal", "100.00"}, std::pair{"Discount", "10.00"},
                                 std::pair{"Shipping", "5.00"}, std::pair{"SalesTax", "5.58"},
                                 std::pair{"TotalAmnt", "100.58"}, std::pair{"Country", "USA"},
                                 std::pair{"StateProvince", "IL"}}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(stored(row.arg(QString::fromLatin1(column))), QString::fromLatin1(value));
    }
    // The column name goes in through %1, and the row number is bound to the question mark.
    const QString item = QStringLiteral("SELECT %1 FROM ReceiptItems WHERE ReceiptNumber = '0000000001' AND strNumber = ?");
    EXPECT_EQ(stored(item.arg("ItemNumber"), {"0001"}), QStringLiteral("W-1"));
    EXPECT_EQ(stored(item.arg("UnitPrice"), {"0001"}), QStringLiteral("25.00"));
    EXPECT_EQ(stored(item.arg("Amount"), {"0001"}), QStringLiteral("50.00"));
    EXPECT_EQ(stored(item.arg("Quantity"), {"0002"}), QStringLiteral("4"));
    // Row 0003 was never typed into, but it is stored with the receipt's other rows and has the
    // date.
    EXPECT_EQ(stored(item.arg("DateItem"), {"0003"}), QStringLiteral("03/15/26"));

    // The File/Edit entry finds the subtotal in step with the stored items.
    w.TabStrip1->selectTab(1);
    // Coming back to the page adds the items up again. Equal sums must leave HeaderChanged off, or
    // looking at a receipt would already count as an edit.
    EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("100.00"));
    EXPECT_FALSE(w.HeaderChanged);
}

TEST_F(ReceiptWindowTest, NewReceiptsAreUndepositedAndDepositedOnesAreReadOnly)
{
    ScriptedDialogs dialogs;
    frmReceipts& w = openReceipts();
    // Two receipts, R-1 and R-2; the cases below change R-2, which is the current one when the
    // list is read again.
    w.CreateNewRecord();
    w.CreateNewRecord();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Receipts WHERE Undeposited = 'yes' AND ReceiptType = "
                                   "'Cash Sales Receipt'")),
              2);
    // A new receipt gets four empty item rows at once, ready to be typed into.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ReceiptItems WHERE ReceiptNumber = '0000000002'")), 4);

    struct Case {
        const char* undeposited;
        bool locked;
    };
    // A blank means deposited and locks the receipt; "yes" leaves it open in capitals too. The
    // locked case comes first, so the next ones also show that the lock is taken off again.
    const Case cases[] = {{" ", true}, {"yes", false}, {"YES", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.undeposited);
        // Back to the list before the tables are written, so that File/Edit is entered anew and
        // works out the lock from the new values.
        w.TabStrip1->selectTab(0);
        // A sale of 10.00 on R-2, as another workstation stores it.
        db.execute(QStringLiteral("UPDATE ReceiptItems SET Quantity = '1', UnitPrice = '10.00', Amount = '10.00' "
                                  "WHERE ReceiptNumber = '0000000002' AND strNumber = '0001'"));
        // Subtotal and total are set to match the item's 10.00, so that entering the page finds
        // nothing to correct on a receipt that may be locked.
        db.execute(QStringLiteral("UPDATE Receipts SET Undeposited = ?, SubTotal = '10.00', TotalAmnt = '10.00' "
                                  "WHERE strNumber = '0000000002'"),
                   {QString::fromLatin1(c.undeposited)});
        // Picking the list again reads the rows from the database; the window would otherwise
        // still work with the Undeposited value it had loaded.
        pick(w.ComboList, QStringLiteral("List All - by Receipt"));
        w.TabStrip1->selectTab(1);
        ASSERT_EQ(w.TextReceipt->text(), QStringLiteral("R-2"));
        // The tax percent too: it changes the receipt's sales tax and total.
        for (QWidget* box : std::initializer_list<QWidget*>{w.TextDateCreated, w.ComboCustomerName, w.TextInvoice,
                                                            w.ComboPaymentMethod, w.TextNotes, w.TextSalesTax,
                                                            w.TextTaxPercent})
            EXPECT_EQ(forms::TransactionForm::boxLocked(box), c.locked) << box->objectName().toStdString();
        // The grid and the two buttons have locks of their own: with the boxes alone locked, the
        // rows, the invoice link or the date could still be changed.
        EXPECT_EQ(w.DataGrid2->gridModel()->allowUpdate(), !c.locked);
        EXPECT_EQ(w.CommandInvoices->isEnabled(), !c.locked);
        EXPECT_EQ(w.CommandDateCreated->isEnabled(), !c.locked);
        if (c.locked) {
            // Locked, it looks locked as every locked box does.
            EXPECT_TRUE(ui::hasLockedLook(w.TextDateCreated));
            EXPECT_EQ(w.TextDateCreated->palette().color(QPalette::Base), ui::lockedBackColor());
            // A tax percent written from code on a deposited receipt leaves
            // its amounts alone.
            w.TextTaxPercent->setText(QStringLiteral("50"));
            // On an open receipt 50 % would add 5.00 of tax. Here the total has to stay, both in
            // the box and, after the tab change, in the database.
            EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("10.00"));
            w.TabStrip1->selectTab(0);
            EXPECT_EQ(stored(QStringLiteral("SELECT TotalAmnt FROM Receipts WHERE strNumber = '0000000002'")),
                      QStringLiteral("10.00"));
            // Clears the percent again, so that the 50 does not carry over into the next case,
            // where the receipt can be edited.
            w.TextTaxPercent->setText(QStringLiteral(" "));
        }
    }
}

// A receipt a deposit holds takes no typing: not in any cell the user moves
// to, not in its header, not after any tab. Its rows and amounts stay what
// the deposit holds.
TEST_F(ReceiptWindowTest, ADepositedReceiptTakesNoTypingOnAnyCellMoveOrTab)
{
    // The last argument, a blank, makes the receipt a deposited one. Its own item of 10.00 and the
    // second row of 2 at 5.00 give the 20.00 written to the header below.
    addReceipt("1", "03/10/26", "Acme Supply", "Helena", " ", "10.00", " ");
    insert(QStringLiteral("ReceiptItems"), {{"ReceiptNumber", "0000000001"}, {"strNumber", "0002"},
                                            {"ItemName", "Widget"}, {"Quantity", "2"}, {"UnitPrice", "5.00"},
                                            {"Amount", "10.00"}});
    // The unused amounts are set to a blank text, since joining with || gives NULL as soon as one
    // part is NULL, and the comparison of the header would then say nothing.
    db.execute(QStringLiteral("UPDATE Receipts SET SubTotal = '20.00', Discount = ' ', Shipping = ' ', "
                              "SalesTax = ' ', TotalAmnt = '20.00', Notes = ' '"));
    ScriptedDialogs dialogs;
    frmReceipts& w = openReceipts();
    // Puts the figures of both rows into one text, such as "1|10.00|10.00;2|5.00|10.00", so that a
    // change in any of them, or a row more or less, shows in a single comparison.
    const QString rows = QStringLiteral("SELECT group_concat(Quantity || '|' || UnitPrice || '|' || Amount, ';') "
                                        "FROM ReceiptItems WHERE ReceiptNumber = '0000000001'");
    const QString header = QStringLiteral("SELECT SubTotal || '|' || Discount || '|' || TotalAmnt FROM Receipts");
    // Taken after the window has opened and before the first visit to File/Edit, so a change made
    // by entering the page counts as well as one made by typing.
    const QString rowsBefore = stored(rows);
    const QString headerBefore = stored(header);
    // Twice, because the lock has to be put on again at each entry to the page, not just the
    // first.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // Each time File/Edit is come to from the list.
        qm::test::clickTab(w.TabStrip1, 0);
        qm::test::clickTab(w.TabStrip1, 1);
        ASSERT_EQ(w.TextReceipt->text(), QStringLiteral("R-1"));
        typingIsTakenNowhere(w, {w.TextDiscount, w.TextShipping, w.TextNotes, w.TextCity});
    }
    // Leaving for the list is what would save a change, so the database is compared after it.
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(stored(rows), rowsBefore);
    EXPECT_EQ(stored(header), headerBefore);
}

TEST_F(ReceiptWindowTest, PrintoutOfOneReceiptIsExact)
{
    QStringList& cache = app::DefaultArray;
    const char* company[] = {"Main Street Bakery", "& Cafe", "12 Oak St", " ", "Helena", "MT", "59601",
                             "USA", "(406) 555-0100", "406 555-0177", "(406) 555-0199", "", " www.bakery.com "};
    // The values fill elements 1 to 13; element 0 is left as it is.
    for (int i = 0; i < 13; ++i) // element 10, the office phone, is not printed
        cache[i + 1] = QString::fromLatin1(company[i]);
    // The main window is shared between tests, so its caption is put back after printing, ahead of
    // the first ASSERT that could end the test early.
    const QString previousCaption = app::MDIMain::instance().caption();
    app::MDIMain::instance().setCaption(QStringLiteral(" Main Street Bakery  -  Ann Lee Baker"));
    ScriptedDialogs dialogs;
    frmReceipts& w = openReceipts();
    w.CreateNewRecord();
    pick(w.ComboCustomerName, QStringLiteral("Acme Supply"));
    // Braces and the backslash are control characters in RTF. The expected text has each with a
    // backslash in front, or the document would break off or swallow part of the address.
    w.TextAddress->setText(QStringLiteral("Dock {7} \\ rear"));
    typeCell(w.DataGrid2, 0, QStringLiteral("ItemName"), QStringLiteral("Widget"));
    typeCell(w.DataGrid2, 0, QStringLiteral("ItemNumber"), QStringLiteral("W-1"));
    typeCell(w.DataGrid2, 0, QStringLiteral("Description"), QStringLiteral("Blue widget"));
    typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("3"));
    typeCell(w.DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("19.99"));

    QStringList captions, documents;
    // Takes the place of opening the document and collects the caption and the RTF text instead,
    // so the printout can be compared character by character.
    forms::TransactionForm::openDocument = [&](const QString& c, const QString& r) {
        captions << c;
        documents << r;
    };
    w.CommandPrint->click();
    // Printed a second time to show that the first run leaves nothing behind that changes the
    // next: both documents must be equal.
    w.CommandPrint->click();
    app::MDIMain::instance().setCaption(previousCaption);
    ASSERT_EQ(documents.size(), 2);
    EXPECT_EQ(captions, QStringList({QStringLiteral("Receipt # R-1"), QStringLiteral("Receipt # R-1")}));

    // The receipt has four item rows and one is filled, so three lines of 69 spaces follow it.
    // Empty rows count as items for the page rule too: 22 - 4 gives the 18 filler lines further
    // down.
    const QString blank69(69, u' ');
    // Totals are pushed to the right edge of the 69 columns, so they end under the AMOUNT column:
    // "Sub Total      59.97" has 20 characters and gets 49 spaces in front.
    auto total = [](const QString& entry) { return QStringLiteral("\\par ") + QString(69 - entry.size(), u' ') + entry; };
    // Built up line by line in the order of the document. The one item is 3 at 19.99, and its
    // 59.97 comes back as subtotal and total, as no discount, shipping or tax was entered.
    const QString expected =
        QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
                       "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss MS Sans Serif;}{\\f3\\fswiss Fixedsys;}"
                       "{\\f4\\fswiss Courier New;}}{\\colortbl\\red0\\green0\\blue0;}")
        + QStringLiteral("\\deflang1033\\pard\\plain\\f2\\fs20\\cf0\\b MAIN STREET BAKERY   & Cafe"
                         "\\tab \\tab \\tab \\tab \\tab RECEIPT\\plain\\f2\\fs20\\cf0")
        + QStringLiteral("\\par 12 Oak St   ")
        + QStringLiteral("\\par Helena MT, 59601 USA ")
        + QStringLiteral("\\par Phone ~ 406 555-0100   Fax ~ 406 555-0199")
        + QStringLiteral("\\par \\tab \\tab \\tab \\tab \\tab \\tab \\tab Receipt # R-1")
        + QStringLiteral("\\par www.bakery.com\\tab \\tab \\tab \\tab \\tab Date: 03/15/26")
        + QStringLiteral("\\par")
        + QStringLiteral("\\par \\plain\\f2\\fs20\\cf0\\b CUSTOMER: \\plain\\f2\\fs20\\cf0")
        + QStringLiteral("\\par Acme Supply\\par Dock \\{7\\} \\\\ rear\\par Springfield, IL\\par 62701  USA\\par ")
        + QStringLiteral("\\par\\plain\\f4\\fs20\\cf0 ") + QString(69, u'_')
        + QStringLiteral("\\par ITEM      NUMBER    DESCRIPTION             QTY      PRICE     AMOUNT\\par ")
        + QStringLiteral("\\par Widget    W-1       Blue widget               3      19.99      59.97")
        + QStringLiteral("\\par ") + blank69 + QStringLiteral("\\par ") + blank69 + QStringLiteral("\\par ") + blank69
        + QStringLiteral("\\par")
        + total(QStringLiteral("Sub Total      59.97")) + total(QStringLiteral("Discount            "))
        + total(QStringLiteral("Shipping            ")) + total(QStringLiteral("Sales Tax           "))
        + total(QStringLiteral("TOTAL      59.97"))
        + QStringLiteral("\\par ").repeated(18)
        + QStringLiteral("\\par \\plain\\f2\\fs20\\cf0 ") + QString(79, u'_')
        + QStringLiteral("\\par \\plain\\f3\\fs20\\cf0")
        + QStringLiteral("\\par \\pard\\qc\\plain\\f2\\fs20\\cf0 Please make checks payable to Main Street Bakery\r\n")
        + QStringLiteral("\\par Premium is due upon delivery\\par THANK YOU FOR YOUR BUSINESS")
        + QStringLiteral("\\par \\pard\\plain\\f2\\fs20\\par }");
    EXPECT_EQ(documents.at(0), expected);
    EXPECT_EQ(documents.at(1), expected);
}

TEST_F(ReceiptWindowTest, SearchFindsWithinThePeriodInNumberOrder)
{
    addReceipt("1", "03/01/26", "Baker Co", "Springfield", " ", "10.00");
    addReceipt("10", "03/05/26", "Carter Inc", "Shelbyville", " ", "20.00");
    // Stored with a backquote in the name and the city in capitals, for the two cases below that
    // search with an apostrophe and in small letters.
    addReceipt("112", "03/06/26", "O`Brien Farms", "SPRINGFIELD", " ", "30.00");
    addReceipt("2", "02/06/26", "Dunn", "Springfield", " ", "40.00");
    ScriptedDialogs dialogs;
    frmReceipts& w = openReceipts();

    struct Case {
        const char* box;
        const char* text;
        const char* position;
        const char* current;
    };
    // "R-1" is looked for as part of the number, so it finds R-1, R-10 and R-112. "/06" matches
    // inside the date of R-112; R-2 has it as well but lies a month earlier, outside the period.
    const Case cases[] = {
        {"TextReceiptSearch", "R-1", "1 of 3", "R-1"},
        {"TextCitySearch", "springfield", "1 of 2", "R-1"},      // R-2 lies before the period
        {"ComboCustomerNameSearch", "O'Brien", "1 of 1", "R-112"}, // cleaned when left, as stored
        {"TextDateCreatedSearch", "/06", "1 of 1", "R-112"},
        {"TextCitySearch", "   ", "0 of 0", ""},                  // nothing filled finds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = " + c.text);
        w.TabStrip1->selectTab(2);
        QWidget* box = w.searchBox(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        forms::TransactionForm::setBoxText(box, QString::fromLatin1(c.text));
        // The text is set from code, so the box is given the focus and then loses it to the real
        // click on Search. That runs the cleaning that turns the apostrophe into the stored
        // character.
        box->setFocus();
        QApplication::processEvents();
        qm::test::clickThroughWindow(w.CommandSearch);
        EXPECT_EQ(w.LabelRecordCount->caption(), QString::fromLatin1(c.position));
        EXPECT_EQ(w.TextReceipt->text(), QString::fromLatin1(c.current));
        EXPECT_EQ(w.ComboList->text(), QStringLiteral("Search Results"));
        EXPECT_EQ(w.frontPage(), w.FrameList);
        // The boxes are blank again after a search, so one search does not narrow the next; the
        // cases in this loop rely on that.
        EXPECT_EQ(forms::TransactionForm::boxText(box), QStringLiteral(" "));
    }
    // A box name that the receipt search does not have gives a null pointer, so a caller with a
    // doubtful name has to test the result.
    EXPECT_EQ(w.searchBox(QStringLiteral("TextShipNameSearch")), nullptr);
    // A period choice keeps the search result.
    w.TabStrip1->selectTab(2);
    forms::TransactionForm::setBoxText(w.searchBox(QStringLiteral("TextReceiptSearch")), QStringLiteral("R-1"));
    w.CommandSearch->click();
    // The three receipts found are from the later month. Had the choice been applied to the list,
    // the count would not still be 3 with R-1 in front.
    pick(w.ComboTime, QStringLiteral("Last Month"));
    EXPECT_EQ(w.LabelRecordCount->caption(), QStringLiteral("1 of 3"));
}

TEST_F(ReceiptWindowTest, SaveConflictSaysTheRowsChangedElsewhereWritesNothingAndKeepsTheValues)
{
    addOpenInvoice("1", "Acme Supply", "500.00");
    ScriptedDialogs dialogs;
    frmReceipts& w = openReceipts();
    // The new receipt is stored at once, so another workstation can change its row while the edits
    // below are still pending in the window.
    w.CreateNewRecord();
    pick(w.ComboReceiptType, QStringLiteral("Payment Receipt"));
    w.TextInvoice->setText(QStringLiteral("I-1"));
    w.TextCity->setText(QStringLiteral("Helena"));
    typeCell(w.DataGrid2, 0, QStringLiteral("Description"), QStringLiteral("Deposit on order"));
    typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("1"));
    typeCell(w.DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("75"));
    // Touches Notes, a field the user did not edit. The save is refused all the same, so a
    // conflict is judged by the row and not by the fields both sides changed.
    db.execute(QStringLiteral("UPDATE Receipts SET Notes = 'other workstation' WHERE strNumber = '0000000001'"));

    dialogs.expect(changedElsewhereText(), QStringLiteral("Data Edit/Save"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    // The save writes items, header and invoice as one unit, so the conflict on the header has to
    // undo the rest too.
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    // Nothing of the save is stored: not the items, not the header, not the invoice.
    EXPECT_EQ(stored(QStringLiteral("SELECT City FROM Receipts")), QStringLiteral(" "));
    // The other workstation's text has survived, which a save that simply wrote over the row would
    // have lost.
    EXPECT_EQ(stored(QStringLiteral("SELECT Notes FROM Receipts")), QStringLiteral("other workstation"));
    EXPECT_EQ(stored(QStringLiteral("SELECT Description FROM ReceiptItems WHERE strNumber = '0001'")),
              QStringLiteral(" "));
    // The 75.00 was never stored, so the invoice must not count it as paid.
    EXPECT_EQ(paidDue(QStringLiteral("I-1")), QStringLiteral("0.00/500.00"));
    // Everything typed is still there, pending.
    EXPECT_EQ(w.TextCity->text(), QStringLiteral("Helena"));
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-1"));
    EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("75.00"));
    EXPECT_FALSE(w.TextCity->isLocked()) << "nobody holds the file: it stays editable";
    // The edits are pending again in both record sets and not just visible in the boxes; without
    // that, a later save would find nothing to write.
    EXPECT_TRUE(w.headerRecordset().hasPendingChanges());
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("Description")), QStringLiteral("Deposit on order"));
    EXPECT_TRUE(w.itemRecordset().hasPendingChanges());
    // Still on File/Edit; closing asks about the refused edits, No drops them.
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
    // The refused edits would otherwise be lost silently on closing, hence the question. With No
    // they are dropped, and unload reports that the window did close.
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo);
    EXPECT_TRUE(w.unload());
}

// Only the two types post: any other text typed into the type box is
// refused where it is typed and never stored, however the receipt is left.
TEST_F(ReceiptWindowTest, ATypedReceiptTypeOtherThanTheTwoIsRefusedAndNeverStored)
{
    addOpenInvoice("1", "Acme Supply", "500.00");
    // A payment of 200.00 on I-1. Type and invoice go together, so the test later checks both,
    // along with the city.
    addReceipt("1", "03/10/26", "Acme Supply", "Springfield", "I-1", "200.00");
    ScriptedDialogs dialogs;
    frmReceipts& w = openReceipts();
    qm::test::clickTab(w.TabStrip1, 1);
    ASSERT_EQ(w.TextReceipt->text(), QStringLiteral("R-1"));
    const QString row = QStringLiteral("SELECT %1 FROM Receipts WHERE Receipt = 'R-1'");

    // An ordinary, valid edit made along with the bad one: it must not be stored on its own while
    // the type is refused, and it must not be lost once the type is mended.
    qm::test::typeOver(w.TextCity, QStringLiteral("Helena"));
    qm::test::typeOver(w.ComboReceiptType, QStringLiteral("Bay Cafe"));
    // An editable combo box passes the focus on to its line edit, so either widget counts as being
    // in the box.
    const auto inTypeBox = [&w] {
        QWidget* f = QApplication::focusWidget();
        return f == w.ComboReceiptType || f == w.ComboReceiptType->lineEdit();
    };
    ASSERT_TRUE(inTypeBox());
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    // Four ways out that take different paths through the window: another box, a tab that would
    // save, the grid and the keyboard. Each has to end in the same refusal.
    const QList<Way> ways = {
        {"a click into another box", [&w] { qm::test::clickThroughWindow(w.TextPaymentName); }},
        {"the list tab", [&w] { qm::test::clickTab(w.TabStrip1, 0); }},
        {"a click into the item grid",
         [&w] { qm::test::clickCell(w.DataGrid2, 0, column(w.DataGrid2, QStringLiteral("Quantity"))); }},
        {"the Tab key", [] { qm::test::pressKey(Qt::Key_Tab); }},
    };
    // Two rounds, because a refusal must not wear off: the unchanged text has to be refused again
    // the next time the user tries to leave.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (const Way& way : ways) {
            dialogs.expect(QStringLiteral("Please select a valid Receipt Type."), QStringLiteral("Receipt Type"),
                           ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
            way.leave();
            EXPECT_TRUE(dialogs.allAnswered()) << way.name;
            // The focus has to be back in the type box after each try, also for the test's own
            // sake: the next way starts from there, and the Tab key goes to whatever has the
            // focus.
            EXPECT_TRUE(inTypeBox()) << way.name;
            EXPECT_EQ(w.frontPage(), w.FrameFile) << way.name;
            EXPECT_EQ(w.ComboReceiptType->text(), QStringLiteral("Bay Cafe")) << way.name;
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Receipts")), 1);

    // Closed as it stands: the check says why and the question about the
    // change follows; Cancel keeps the window with the focus in the box, and
    // nothing of it is stored.
    QPointer<frmReceipts> alive(&w);
    dialogs.expect(QStringLiteral("Please select a valid Receipt Type."), QStringLiteral("Receipt Type"), ui::vbOK);
    // The second message comes after the check has refused the text. Cancel means the user wants
    // to go on editing, so the window has to stay.
    dialogs.expect(ui::kRefusedEntryText, ui::kRefusedEditsTitle, ui::vbCancel);
    w.unload(ui::UnloadMode::ControlMenu);
    // Runs deletions that are still waiting. Without it, a window already marked for deletion
    // would look as if it had been kept.
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    ASSERT_TRUE(alive);
    EXPECT_FALSE(w.isUnloaded());
    EXPECT_TRUE(inTypeBox());
    // The typed city is valid, yet it is not stored either: the record is saved as a whole or not
    // at all.
    EXPECT_EQ(stored(row.arg("ReceiptType")), QStringLiteral("Payment Receipt"));
    EXPECT_EQ(stored(row.arg("City")), QStringLiteral("Springfield"));
    EXPECT_EQ(stored(row.arg("Invoice")), QStringLiteral("I-1"));

    // Mended, it closes and stores what is shown.
    qm::test::typeOver(w.ComboReceiptType, QStringLiteral("Payment Receipt"));
    // The click moves the focus away, which runs the type check once more; this time it passes
    // without a message.
    qm::test::clickThroughWindow(w.TextCity);
    w.unload(ui::UnloadMode::ControlMenu);
    qm::test::flushDeletes();
    // The guarded pointer has turned null, so the window is gone and its reference must not be
    // used any more; the checks below read the database alone.
    EXPECT_FALSE(alive);
    EXPECT_EQ(stored(row.arg("City")), QStringLiteral("Helena"));
    EXPECT_EQ(stored(row.arg("Invoice")), QStringLiteral("I-1"));
}

// A type typed in other letters is the type itself, and switches the
// invoice link as a pick does.
TEST_F(ReceiptWindowTest, ATypedReceiptTypeCountsAsTheTypePicked)
{
    addOpenInvoice("1", "Acme Supply", "500.00");
    // Starts as a cash sale of 200.00, so the invoice box is hidden at first and has to appear
    // through the typed type.
    addReceipt("1", "03/10/26", "Acme Supply", "Springfield", " ", "200.00");
    ScriptedDialogs dialogs;
    frmReceipts& w = openReceipts();
    qm::test::clickTab(w.TabStrip1, 1);
    ASSERT_FALSE(w.TextInvoice->isVisible());
    const QString row = QStringLiteral("SELECT %1 FROM Receipts WHERE Receipt = 'R-1'");

    // A leading space and mixed case, to show that the text is replaced by the standard spelling
    // on leaving the box and that the box is switched by the result, not by the raw text.
    qm::test::typeOver(w.ComboReceiptType, QStringLiteral(" payment RECEIPT"));
    qm::test::clickThroughWindow(w.TextCity);
    EXPECT_EQ(w.ComboReceiptType->text(), QStringLiteral("Payment Receipt"));
    EXPECT_TRUE(w.TextInvoice->isVisible());
    // The box can be typed into only because the type has just made it visible; the tab change
    // then stores type and link together.
    qm::test::typeOver(w.TextInvoice, QStringLiteral("I-1"));
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_EQ(stored(row.arg("ReceiptType")), QStringLiteral("Payment Receipt"));
    // The stored 200.00 now counts for I-1, whose 500.00 leaves 300.00 due.
    EXPECT_EQ(paidDue(QStringLiteral("I-1")), QStringLiteral("200.00/300.00"));

    // Typed back to a cash sale, alone: the receipt names no invoice and is stored so.
    qm::test::clickTab(w.TabStrip1, 1);
    // Nothing but the type is changed here, so the blanking of the link and the recount of the
    // invoice have to follow from it without any amount being touched.
    qm::test::typeOver(w.ComboReceiptType, QStringLiteral("cash sales receipt"));
    qm::test::clickThroughWindow(w.TextCity);
    EXPECT_EQ(w.ComboReceiptType->text(), QStringLiteral("Cash Sales Receipt"));
    EXPECT_FALSE(w.TextInvoice->isVisible());
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(stored(row.arg("ReceiptType")), QStringLiteral("Cash Sales Receipt"));
    EXPECT_EQ(stored(row.arg("Invoice")), QStringLiteral(" "));
    // The receipt no longer names I-1 when it is saved, so the save has to know the former link to
    // set that invoice back to 0.00 paid.
    EXPECT_EQ(paidDue(QStringLiteral("I-1")), QStringLiteral("0.00/500.00"));
}


// "Payment Receipt" picked with the keys as with the mouse shows the
// invoice box and its button; a cash sale picked back hides them.
class ReceiptTypePick : public ReceiptWindowTest, public ::testing::WithParamInterface<qm::test::PickBy> {};

// Runs once for each way of picking. The signal a combo box sends can differ between mouse and
// keys, so the showing and hiding is checked with all three.
TEST_P(ReceiptTypePick, ShowsTheInvoiceBox)
{
    ScriptedDialogs dialogs;
    frmReceipts& w = openReceipts();
    dialogs.expect(QStringLiteral("New Customer Receipt will be Created.\r\nDo you want to Create a New Customer Receipt?"),
                   QStringLiteral("New Customer Receipt"), ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
    qm::test::clickThroughWindow(w.CommandNew);
    ASSERT_EQ(w.frontPage(), w.FrameFile);
    // Fitted again now that File/Edit is in front, since the picks below need their boxes within
    // reach of real clicks and keys.
    qm::test::fitMainWindow(w);
    EXPECT_FALSE(w.TextInvoice->isVisible());
    // pickBy reports whether the pick worked. ASSERT stops the test there, so a failed pick is not
    // mistaken for an invoice box that fails to appear.
    ASSERT_TRUE(qm::test::pickBy(GetParam(), w.ComboCustomerName, QStringLiteral("Acme Supply")));
    ASSERT_TRUE(qm::test::pickBy(GetParam(), w.ComboReceiptType, QStringLiteral("Payment Receipt")));
    EXPECT_TRUE(w.TextInvoice->isVisible());
    EXPECT_TRUE(w.CommandInvoices->isVisible());
    // Picked back in the same way, as hiding has to work like showing; the button must go along
    // with the box, or an invoice could still be chosen for a cash sale.
    ASSERT_TRUE(qm::test::pickBy(GetParam(), w.ComboReceiptType, QStringLiteral("Cash Sales Receipt")));
    EXPECT_FALSE(w.TextInvoice->isVisible());
    EXPECT_FALSE(w.CommandInvoices->isVisible());
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(QStringLiteral(" | ")).toStdString();
}

// Gives each case a readable name in place of a number. GoogleTest accepts just letters, digits
// and underscores there, and the names have to differ, which pickByName must keep to for any way
// added.
INSTANTIATE_TEST_SUITE_P(Table, ReceiptTypePick,
                         ::testing::Values(qm::test::PickBy::Mouse, qm::test::PickBy::AltDown, qm::test::PickBy::F4),
                         [](const auto& info) { return std::string(qm::test::pickByName(info.param)); });

} // namespace qm::sales::test
