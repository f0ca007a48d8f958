// The credit memo window driven as a user drives it, over a temporary
// company: the invoice it credits, its totals, printout, search and saves.
#include "invoices_fixture.h"

#include "print/companyname.h"
#include "sales/creditmemorules.h"
#include "sales/frmcreditmemos.h"

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;

// The wording the box behind the New button is expected to show, with its \r\n line break and
// capitals; the first test gives it to dialogs.expect before it clicks.
QString newQuestion()
{
    return QStringLiteral("New Credit Memo will be Created.\r\nDo you want to Create a New Credit Memo?");
}
QString deleteQuestion()
{
    return QStringLiteral("WARNING: Credit Memo will be Deleted.\r\nDo you want to Delete Credit Memo?");
}

} // namespace

// Invoices and customers go straight into the database, the memo is then typed into the real
// window, and the outcome is read back with stored() and count(). A check therefore sees what was
// saved, not only what the window shows.
class CreditMemoWindowTest : public InvoiceWindowTest {
protected:
    // The base teardown runs first, so the resize is the last thing done to the main window. The
    // width is kept and qMax only ever raises the height: 700 becomes 900, while 1000 stays 1000.
    void TearDown() override
    {
        InvoiceWindowTest::TearDown();
        // The main window grows to its first child once only; leave room for
        // the taller windows of the tests that follow.
        QWidget& main = app::MDIMain::instance();
        main.resize(main.width(), qMax(main.height(), 900));
    }

    // Shows the window, makes it active and fits the main window to it, so that focus changes and
    // clicks reach its boxes. After close() and flushDeletes() the tests call this again and use
    // the new reference, not the earlier one.
    frmCreditMemos& openMemos()
    {
        frmCreditMemos& w = ui::instance<frmCreditMemos>();
        w.showForm();
        qm::test::showActive(*w.window());
        qm::test::fitMainWindow(w);
        return w;
    }

    // An invoice with its total and the row that makes it, as the invoice
    // window stores it.
    void addBilledInvoice(const QString& number, const QString& date, const QString& total,
                          const QString& customer = QStringLiteral("Acme Supply"))
    {
        // The row has to exist before the UPDATE below, which finds it by its shown name: number
        // "1" is invoice "I-1".
        addInvoice(number, date, customer);
        // The one total is bound three times, as subtotal, total and amount due. With nothing
        // paid, the due starts out equal to the total.
        db.execute(QStringLiteral("UPDATE Invoices SET SubTotal = ?, TotalAmnt = ?, TotalPaid = '0.00', TotalDue = ? "
                                  "WHERE Invoice = ?"),
                   {total, total, total, QStringLiteral("I-") + number});
        // Item rows are linked by the ten digit number, not by the shown name: "1" is padded to
        // "0000000001". A quantity of 1 at the full price makes the row's amount equal the invoice
        // total.
        insert(QStringLiteral("InvoiceItems"), {{"InvoiceNumber", number.rightJustified(10, u'0')},
                                                {"strNumber", "0001"}, {"Quantity", "1"}, {"UnitPrice", total},
                                                {"Amount", total}});
    }

    // The column name is put into the SQL text because a bound value cannot stand for a column, so
    // pass only literals of this file. The invoice name is bound as usual.
    QString invoiceColumn(const char* column, const QString& invoice)
    {
        return stored(QStringLiteral("SELECT %1 FROM Invoices WHERE Invoice = ?").arg(QLatin1String(column)), {invoice});
    }

    // A new memo of `quantity` x `price` on the first item row.
    void newMemoWithItem(frmCreditMemos& w, const QString& quantity, const QString& price)
    {
        // Called directly and not through CommandNew, whose click asks a question that each test
        // would then have to script.
        w.CreateNewRecord();
        pick(w.ComboCustomerName, QStringLiteral("Acme Supply"));
        typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), quantity);
        typeCell(w.DataGrid2, 0, QStringLiteral("UnitPrice"), price);
    }

    // Leaves a box through the focus, so its Validate runs.
    static void leave(QWidget* box, QWidget* next)
    {
        // The box must hold the focus before it can lose it, so it is focused first even if the
        // caller has just set its text. Events are processed after each move, so that what the
        // move sets off is done before the caller checks.
        box->setFocus();
        QApplication::processEvents();
        next->setFocus();
        QApplication::processEvents();
    }
};

TEST_F(CreditMemoWindowTest, MemoFromNewThroughThePickerReducesTheInvoiceDue)
{
    // The dates are chosen against a test day of 03/15/26, the date a new memo carries. This
    // invoice is 14 days old and inside the 90 days; the next one, of 12/01/25, is 104 days old.
    addBilledInvoice("1", "03/01/26", "100.00");
    addBilledInvoice("2", "12/01/25", "50.00"); // older than 90 days: not offered
    addBilledInvoice("3", "03/02/26", "40.00", QStringLiteral("Other Co"));
    ScriptedDialogs dialogs;
    frmCreditMemos& w = openMemos();
    // The answer is scripted before the click, because the box comes up while click() is still
    // running.
    dialogs.expect(newQuestion(), QStringLiteral("New Credit Memo"), ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
    w.CommandNew->click();
    ASSERT_EQ(w.frontPage(), w.FrameFile);
    EXPECT_EQ(w.TextCreditMemo->text(), QStringLiteral("C-1"));
    EXPECT_EQ(w.TextCountry->text(), QStringLiteral("USA"));
    // A new memo is stored at once with four item rows. They are linked by the padded number
    // 0000000001, while the window shows C-1.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CreditMemoItems WHERE CreditMemo = '0000000001'")), 4);

    pick(w.ComboCustomerName, QStringLiteral("Acme Supply"));
    EXPECT_EQ(w.TextCity->text(), QStringLiteral("Springfield"));

    // The picker lists the customer's recent invoices under a heading.
    w.CommandInvoices->click();
    ASSERT_TRUE(w.ListInvoices->isVisible());
    // One heading and one invoice: I-2 is too old and I-3 belongs to another customer.
    ASSERT_EQ(w.ListInvoices->listCount(), 2);
    EXPECT_EQ(w.ListInvoices->list(0), invoicePickerHeading());
    EXPECT_EQ(w.ListInvoices->list(1), invoicePickerLine(QStringLiteral("03/01/26"), QStringLiteral("I-1"),
                                                         QStringLiteral("100.00"), QStringLiteral("100.00")));
    // Index 0 is the heading, not an invoice. Choosing it brings the message and leaves the list
    // open, so the user can choose again; only a real line fills TextInvoice and closes the list.
    dialogs.expect(QStringLiteral("Please Select an Invoice"), QStringLiteral("Customer's Invoices"), ui::vbOK,
                   ui::vbOKOnly + ui::vbExclamation);
    w.ListInvoices->setListIndex(0);
    EXPECT_TRUE(w.ListInvoices->isVisible());
    w.ListInvoices->setListIndex(1);
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-1"));
    EXPECT_FALSE(w.ListInvoices->isVisible());

    // 2 x 12.50 gives 25.00. With no discount, shipping or tax, the subtotal and the total are the
    // same.
    typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("2"));
    typeCell(w.DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("12.50"));
    EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("25.00"));
    EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("25.00"));

    // Leaving the File/Edit tab is what saves the memo, so the database is read only after this.
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    // The %1 is filled with a column name for each check below; the row itself is found by the
    // padded number.
    const QString row = QStringLiteral("SELECT %1 FROM CreditMemos WHERE strNumber = '0000000001'");
    EXPECT_EQ(stored(row.arg("Invoice")), QStringLiteral("I-1"));
    EXPECT_EQ(stored(row.arg("SubTotal")), QStringLiteral("25.00"));
    EXPECT_EQ(stored(row.arg("TotalAmnt")), QStringLiteral("25.00"));
    EXPECT_EQ(stored(row.arg("City")), QStringLiteral("Springfield"));
    // The credit counts as paid: 25.00 paid leaves 100.00 - 25.00 = 75.00 due. I-3, which the memo
    // does not name, keeps its 40.00.
    EXPECT_EQ(invoiceColumn("TotalPaid", QStringLiteral("I-1")), QStringLiteral("25.00"));
    EXPECT_EQ(invoiceColumn("TotalDue", QStringLiteral("I-1")), QStringLiteral("75.00"));
    EXPECT_EQ(invoiceColumn("TotalDue", QStringLiteral("I-3")), QStringLiteral("40.00"));
}

TEST_F(CreditMemoWindowTest, ClosingSavesAndStoresTheInvoiceDue)
{
    addBilledInvoice("1", "03/01/26", "100.00");
    // A receipt of 10.00 that the invoice row knows nothing of, as its TotalPaid is still 0.00.
    // The 40.00 expected at the end is 10.00 + 30.00, so the paid amount must be worked out from
    // the receipts and memos; adding the credit to the stored figure would give 30.00.
    insert(QStringLiteral("Receipts"), {{"strNumber", "0000000001"}, {"Receipt", "R-1"}, {"DateSort", "20260301"},
                                        {"DateCreated", "03/01/26"}, {"ReceiptType", "Payment Receipt"},
                                        {"Invoice", "I-1"}, {"SubTotal", "10.00"}, {"TotalAmnt", "10.00"}});
    insert(QStringLiteral("ReceiptItems"), {{"ReceiptNumber", "0000000001"}, {"strNumber", "0001"},
                                            {"Quantity", "1"}, {"UnitPrice", "10.00"}, {"Amount", "10.00"}});
    ScriptedDialogs dialogs;
    frmCreditMemos& w = openMemos();
    newMemoWithItem(w, QStringLiteral("1"), QStringLiteral("30"));
    w.TextInvoice->setText(QStringLiteral("i-1")); // letter case does not matter
    // No tab is changed before this, so the save and the new invoice due can only come from
    // closing.
    w.close();
    qm::test::flushDeletes();
    EXPECT_EQ(invoiceColumn("TotalPaid", QStringLiteral("I-1")), QStringLiteral("40.00"));
    EXPECT_EQ(invoiceColumn("TotalDue", QStringLiteral("I-1")), QStringLiteral("60.00"));
}

TEST_F(CreditMemoWindowTest, RelinkingAndDeletingRecomputeEveryInvoiceTouched)
{
    addBilledInvoice("1", "03/01/26", "100.00");
    addBilledInvoice("2", "03/02/26", "80.00");
    ScriptedDialogs dialogs;
    frmCreditMemos& w = openMemos();
    newMemoWithItem(w, QStringLiteral("1"), QStringLiteral("30"));
    w.TextInvoice->setText(QStringLiteral("I-1"));
    // The first save links the memo to I-1 and leaves 100.00 - 30.00 = 70.00 due. It is an ASSERT
    // because the steps below mean nothing unless the credit was first taken off I-1.
    w.TabStrip1->selectTab(0);
    ASSERT_EQ(invoiceColumn("TotalDue", QStringLiteral("I-1")), QStringLiteral("70.00"));

    // Linked to another invoice: the first one gets its full due back.
    w.TabStrip1->selectTab(1);
    w.TextInvoice->setText(QStringLiteral("I-2"));
    w.TabStrip1->selectTab(0);
    // Both invoices are recomputed by the one save: I-1 has nothing paid again, and I-2 owes 80.00
    // - 30.00 = 50.00.
    EXPECT_EQ(invoiceColumn("TotalPaid", QStringLiteral("I-1")), QStringLiteral("0.00"));
    EXPECT_EQ(invoiceColumn("TotalDue", QStringLiteral("I-1")), QStringLiteral("100.00"));
    EXPECT_EQ(invoiceColumn("TotalDue", QStringLiteral("I-2")), QStringLiteral("50.00"));

    // The window opened again reads the link from the row.
    w.close();
    // The closed window is really gone after this, so the next one cannot remember that the memo
    // was linked to I-2. It has to take the old link from the stored row to give I-2 its 80.00
    // back.
    qm::test::flushDeletes();
    frmCreditMemos& again = openMemos();
    again.TabStrip1->selectTab(1);
    again.TextInvoice->setText(QStringLiteral("I-1"));
    again.TabStrip1->selectTab(0);
    EXPECT_EQ(invoiceColumn("TotalDue", QStringLiteral("I-1")), QStringLiteral("70.00"));
    EXPECT_EQ(invoiceColumn("TotalDue", QStringLiteral("I-2")), QStringLiteral("80.00"));

    // Deleting the memo takes its credit off the invoice with it.
    dialogs.expect(deleteQuestion(), QStringLiteral("Delete Credit Memo"), ui::vbOK,
                   ui::vbOKCancel + ui::vbExclamation);
    again.CommandDelete->click();
    EXPECT_TRUE(dialogs.allAnswered());
    // The items go with their memo; rows left behind would still carry its number.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CreditMemos")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CreditMemoItems")), 0);
    EXPECT_EQ(invoiceColumn("TotalPaid", QStringLiteral("I-1")), QStringLiteral("0.00"));
    EXPECT_EQ(invoiceColumn("TotalDue", QStringLiteral("I-1")), QStringLiteral("100.00"));
}

TEST_F(CreditMemoWindowTest, TotalsFollowTaxDiscountAndShipping)
{
    ScriptedDialogs dialogs;
    frmCreditMemos& w = openMemos();
    newMemoWithItem(w, QStringLiteral("4"), QStringLiteral("25"));
    ASSERT_EQ(w.TextSubTotal->text(), QStringLiteral("100.00"));
    // One set of typed boxes and the tax and total they must give on a subtotal of 100.00. A
    // single space stands for a blank box.
    struct Case {
        const char* taxPercent;
        const char* discount;
        const char* shipping;
        const char* salesTax; // typed; replaced while a percent is set
        const char* tax;
        const char* total;
    };
    // First row: 100.00 - 10.00 = 90.00, 5 percent of it is 4.50, total 94.50. Third row: the
    // typed 1.00 gives way to 6.20, and shipping is added untaxed, 100.00 + 7.50 + 6.20 = 113.70.
    // Fourth row: the minus sign of the percent is ignored.
    const Case cases[] = {
        {"5", "10.00", " ", " ", "4.50", "94.50"},       // tax on the sub total less the discount
        {"0.062", " ", " ", " ", "6.20", "106.20"},      // below 1: times 100
        {"6.2", " ", "7.50", "1.00", "6.20", "113.70"},
        {"-6.2", " ", " ", " ", "6.20", "106.20"},
        {"", " ", " ", "3.00", "3.00", "103.00"},         // no percent: the typed tax counts
    };
    // The same memo serves every case, so each one sets all four boxes and nothing is left over
    // from the case before. The sales tax is set last, when the percent that may replace it is
    // already in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taxPercent);
        w.TextTaxPercent->setText(QString::fromLatin1(c.taxPercent));
        w.TextDiscount->setText(QString::fromLatin1(c.discount));
        w.TextShipping->setText(QString::fromLatin1(c.shipping));
        w.TextSalesTax->setText(QString::fromLatin1(c.salesTax));
        EXPECT_EQ(w.TextSalesTax->text(), QString::fromLatin1(c.tax));
        EXPECT_EQ(w.TextTotalAmnt->text(), QString::fromLatin1(c.total));
    }

    // Shipping tests the text as typed, discount the cleaned one.
    w.TextSalesTax->setText(QStringLiteral(" "));
    // The stray bar is dropped when the box is left, so "1|0" becomes 10.00. The percent is still
    // empty from the last case and the sales tax was just blanked, so only this discount changes
    // the total.
    w.TextDiscount->setText(QStringLiteral("1|0"));
    leave(w.TextDiscount, w.TextNotes);
    EXPECT_EQ(w.TextDiscount->text(), QStringLiteral("10.00"));
    // Refused, nothing of it is kept: the box shows what it held.
    qm::test::typeOver(w.TextShipping, QStringLiteral("1|0"));
    dialogs.expect(QStringLiteral("Please enter a valid currency amount."), QStringLiteral("Currency"), ui::vbOK,
                   ui::vbOKOnly + ui::vbExclamation);
    // The refusal puts the old text back and returns the focus to the shipping box, so the move to
    // the notes does not succeed.
    leave(w.TextShipping, w.TextNotes);
    EXPECT_EQ(w.TextShipping->text(), QStringLiteral(" "));
    EXPECT_TRUE(w.TextShipping->hasFocus());
    // With a blank shipping box the focus can move on without a second message, which nothing here
    // has scripted.
    w.TextShipping->setText(QStringLiteral(" "));
    w.TextNotes->setFocus();
    QApplication::processEvents();

    // The totals reach the row with the next save.
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    // 100.00 less the discount of 10.00; the refused shipping and the blank tax add nothing.
    EXPECT_EQ(stored(QStringLiteral("SELECT TotalAmnt FROM CreditMemos")), QStringLiteral("90.00"));
    EXPECT_EQ(stored(QStringLiteral("SELECT Discount FROM CreditMemos")), QStringLiteral("10.00"));
}

TEST_F(CreditMemoWindowTest, PrintShowsTheMemoAsTheWindowHoldsIt)
{
    ScriptedDialogs dialogs;
    frmCreditMemos& w = openMemos();
    newMemoWithItem(w, QStringLiteral("2"), QStringLiteral("10"));
    // Braces are control characters in RTF, so the printout must write them as \{ and \}. The last
    // check of this test looks for that.
    w.TextAddress->setText(QStringLiteral("12 {Main} St"));
    QString caption, rtf;
    // Takes the place of opening the document and keeps the caption and the RTF for the checks. It
    // must be set before the Print click.
    forms::TransactionForm::openDocument = [&](const QString& c, const QString& r) {
        caption = c;
        rtf = r;
    };
    w.CommandPrint->click();
    EXPECT_EQ(caption, QStringLiteral("Credit Memo # C-1"));

    // The header the window should hand to the printout, filled by hand. City, state, postal code
    // and country come from picking the customer, the address from the text typed above.
    forms::PrintHeader h;
    h.number = QStringLiteral("C-1");
    h.date = QStringLiteral("03/15/26");
    h.customerName = QStringLiteral("Acme Supply");
    h.address = QStringLiteral("12 {Main} St");
    h.city = QStringLiteral("Springfield");
    h.state = QStringLiteral("IL");
    h.postalCode = QStringLiteral("62701");
    h.country = QStringLiteral("USA");
    h.subTotal = h.totalAmnt = QStringLiteral("20.00");
    // Blank amounts are a single space, not an empty string, and have to be given that way for the
    // texts to match.
    h.discount = h.shipping = h.salesTax = QStringLiteral(" ");
    const forms::PrintItem blank{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                          QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")};
    // The price typed as 10 prints as 10.00, and 2 x 10.00 makes 20.00. The three other item rows
    // of the new memo are printed blank.
    const forms::PrintItem first{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                          QStringLiteral("2"), QStringLiteral("10.00"), QStringLiteral("20.00")};
    forms::PrintCompany company;
    company.name = QStringLiteral("Main Street Bakery");
    // No footer file and a caption without a user: the company is the caption.
    const QStringList footer = creditMemoFooter(print::companyNameFromCaption(print::mainWindowCaption()));
    EXPECT_EQ(footer.value(1), QStringLiteral("Credit Refund"));
    // The expected text comes from the same creditMemoPrintout, so this proves that the window
    // passes the right values, not that the layout is right. The next check looks at a piece of
    // the RTF itself.
    EXPECT_EQ(rtf, creditMemoPrintout(h, {first, blank, blank, blank}, company, footer));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\par Acme Supply\\par 12 \\{Main\\} St")));
}

TEST_F(CreditMemoWindowTest, SearchFindsWithinThePeriodAndClearsTheBoxes)
{
    ScriptedDialogs dialogs;
    frmCreditMemos& w = openMemos();
    // The third name is written with a backtick, the form in which the search expects to find it;
    // one case below types a plain apostrophe instead.
    const char* customers[] = {"Baker Co", "Carter Inc", "O`Brien Farms"};
    for (const char* c : customers)
        db.execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName) VALUES ('9', ?)"),
                   {QString::fromLatin1(c)});
    // Makes C-1, C-2 and C-3 in this order, each saved by going to the list tab before the next is
    // begun.
    for (const char* c : customers) {
        w.CreateNewRecord();
        w.ComboCustomerName->setText(QString::fromLatin1(c));
        w.TextCity->setText(QStringLiteral("Springfield"));
        w.TabStrip1->selectTab(0);
    }
    // Both forms of the date are moved to 10 January, the sortable one and the shown one, which
    // puts C-1 before the period that starts on 3/1/2026.
    db.execute(QStringLiteral("UPDATE CreditMemos SET DateSort = '20260110', DateCreated = '01/10/26' "
                              "WHERE CreditMemo = 'C-1'"));
    w.TabStrip1->selectTab(2);
    EXPECT_EQ(w.LabelSearchDateFrom->caption(), QStringLiteral("From         3/1/2026"));
    EXPECT_EQ(w.searchBox(QStringLiteral("TextCreditMemoSearch"))->toolTip(), QStringLiteral("Invoice"));

    struct Case {
        const char* box;
        const char* text;
        const char* position;
        const char* current;
    };
    // "SPRING" matches Springfield in any letter case and leaves C-2 and C-3, so the first of two
    // is shown. "03/15" finds the same two by the day they were made.
    const Case cases[] = {
        {"TextCitySearch", "SPRING", "1 of 2", "C-2"},            // C-1 is dated outside the period
        {"ComboCustomerNameSearch", "O'Brien", "1 of 1", "C-3"}, // cleaned when left, as stored
        {"TextCreditMemoSearch", "C-3", "1 of 1", "C-3"},
        {"TextDateCreatedSearch", "03/15", "1 of 2", "C-2"},
        {"TextNotesSearch", " ", "0 of 0", ""},                    // nothing filled finds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = " + c.text);
        // A search ends on the list page, so each case has to go back to the search tab first.
        w.TabStrip1->selectTab(2);
        QWidget* box = w.searchBox(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        forms::TransactionForm::setBoxText(box, QString::fromLatin1(c.text));
        // The box gets the focus so that the click on the search button takes it away again.
        // Leaving the box is what cleans O'Brien into the stored form before the search runs.
        box->setFocus();
        QApplication::processEvents();
        qm::test::clickThroughWindow(w.CommandSearch);
        EXPECT_EQ(w.LabelRecordCount->caption(), QString::fromLatin1(c.position));
        EXPECT_EQ(w.TextCreditMemo->text(), QString::fromLatin1(c.current));
        EXPECT_EQ(w.ComboList->text(), QStringLiteral("Search Results"));
        EXPECT_EQ(w.frontPage(), w.FrameList);
        // The boxes are blank again after a search, so each case searches by its own box alone.
        // The last case depends on this to have nothing filled.
        EXPECT_EQ(forms::TransactionForm::boxText(box), QStringLiteral(" "));
    }
}

TEST_F(CreditMemoWindowTest, SaveConflictSaysTheRowsChangedElsewhereAndKeepsTheTypedValues)
{
    addBilledInvoice("1", "03/01/26", "100.00");
    ScriptedDialogs dialogs;
    frmCreditMemos& w = openMemos();
    newMemoWithItem(w, QStringLiteral("1"), QStringLiteral("30"));
    w.TextInvoice->setText(QStringLiteral("I-1"));
    w.TextAddress->setText(QStringLiteral("9 Elm St"));
    // Changes the stored row after the window has read it and before it saves, as a second user
    // would. The change is to Notes, a column the test never types into, and the save is still
    // refused.
    db.execute(QStringLiteral("UPDATE CreditMemos SET Notes = 'other workstation' WHERE strNumber = '0000000001'"));

    dialogs.expect(changedElsewhereText(), QStringLiteral("Data Edit/Save"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(w.TextAddress->text(), QStringLiteral("9 Elm St"));
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-1"));
    EXPECT_FALSE(w.TextAddress->isLocked()) << "nobody holds the file: it stays editable";
    EXPECT_TRUE(w.headerRecordset().hasPendingChanges());
    // The row was stored blank when the memo was created, so a single space here means that the
    // typed address did not get through.
    EXPECT_EQ(stored(QStringLiteral("SELECT Address FROM CreditMemos")), QStringLiteral(" "));
    EXPECT_EQ(stored(QStringLiteral("SELECT Notes FROM CreditMemos")), QStringLiteral("other workstation"));
    // Nothing of that save is stored, the items neither; they stay typed.
    EXPECT_EQ(stored(QStringLiteral("SELECT Amount FROM CreditMemoItems WHERE strNumber = '0001'")),
              QStringLiteral(" "));
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("Amount")), QStringLiteral("30.00"));
    EXPECT_TRUE(w.itemRecordset().hasPendingChanges());
    // The refused memo gives no credit: the invoice still owes its full 100.00.
    EXPECT_EQ(invoiceColumn("TotalDue", QStringLiteral("I-1")), QStringLiteral("100.00"));
    // Still on File/Edit; closing asks about the refused edits, No drops them.
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
    // The edits are still pending, so unload() asks first. With No they are dropped and it returns
    // true.
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo);
    EXPECT_TRUE(w.unload());
}

TEST_F(CreditMemoWindowTest, FileTabShowsEachMemosOwnSubTotal)
{
    ScriptedDialogs dialogs;
    frmCreditMemos& w = openMemos();
    // 3 x 5 makes a subtotal of 15.00. Had the second memo kept the last one shown, this is what
    // would appear there.
    newMemoWithItem(w, QStringLiteral("3"), QStringLiteral("5"));
    w.TabStrip1->selectTab(0);
    w.CreateNewRecord();
    db.execute(QStringLiteral("DELETE FROM CreditMemoItems WHERE CreditMemo = '0000000002'"));
    // A memo without items shows its own stored sub total, not the last one shown.
    w.TabStrip1->selectTab(1);
    EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral(" "));
    // The grid must still take input although the memo has no item rows left.
    EXPECT_TRUE(w.DataGrid2->gridModel()->allowUpdate());
    // Item amounts changed elsewhere: the sub total follows them and is saved.
    w.TabStrip1->selectTab(0);
    w.CommandFirst->click();
    // Fills the second item row of the first memo behind the window: 15.00 + 7.50 = 22.50. The
    // header row is left alone, so the new subtotal can only come from the items.
    db.execute(QStringLiteral("UPDATE CreditMemoItems SET Quantity = '1', UnitPrice = '7.50', Amount = '7.50' "
                              "WHERE CreditMemo = '0000000001' AND strNumber = '0002'"));
    w.TabStrip1->selectTab(1);
    EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("22.50"));
    w.TabStrip1->selectTab(0);
    EXPECT_EQ(stored(QStringLiteral("SELECT TotalAmnt FROM CreditMemos WHERE strNumber = '0000000001'")),
              QStringLiteral("22.50"));
}

TEST_F(CreditMemoWindowTest, NewMemoStaysShownWhenThePeriodLeavesOutToday)
{
    ScriptedDialogs dialogs;
    frmCreditMemos& w = openMemos();
    // The test day is in March, so a memo made today falls outside last month. It must still be
    // shown after it is made, with its four item rows.
    pick(w.ComboTime, QStringLiteral("Last Month"));
    w.CreateNewRecord();
    EXPECT_EQ(w.TextCreditMemo->text(), QStringLiteral("C-1"));
    EXPECT_EQ(w.itemRecordset().recordCount(), 4);
}

TEST_F(CreditMemoWindowTest, ItemCellsTakeNoMoreThanTheirColumnsHold)
{
    ScriptedDialogs dialogs;
    frmCreditMemos& w = openMemos();
    w.CreateNewRecord();
    struct Case {
        const char* field;
        int typed;
        int kept;
    };
    // For each column, the number of characters typed and the number kept: 90 typed into
    // Description leave 72, and 30 typed into ItemNumber leave 24.
    const Case cases[] = {{"Description", 90, 72}, {"ItemNumber", 30, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const QString field = QString::fromLatin1(c.field);
        // Grid row 1 is the second item, stored with strNumber 0002, which is why the queries
        // below ask for that row.
        typeInto(w.DataGrid2, 1, field, QString(c.typed, u'7'), QStringLiteral("UnitPrice"));
        EXPECT_EQ(cell(w.DataGrid2, 1, field).size(), c.kept);
    }
    // The save stores them whole, with no message.
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(stored(QStringLiteral("SELECT Description FROM CreditMemoItems WHERE strNumber = '0002'")),
              QString(72, u'7'));
    EXPECT_EQ(stored(QStringLiteral("SELECT ItemNumber FROM CreditMemoItems WHERE strNumber = '0002'")),
              QString(24, u'7'));
}

} // namespace qm::sales::test
