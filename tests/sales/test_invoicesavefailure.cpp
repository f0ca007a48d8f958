// An item cell too long for its column blames no other workstation: a text is
// cut to fit, an amount never.
#include "invoices_fixture.h"

#include "app/currencyentry.h"
#include "platform/leave_paths.h"
#include "support/whole_books.h"

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;

class InvoiceItemLimits : public InvoiceWindowTest {
protected:
    // A new invoice, made by the New button, with "Widget" on its first row.
    frmInvoices& newInvoiceOfWidgets(ScriptedDialogs& dialogs)
    {
        frmInvoices& w = openWindow();
        dialogs.expect(QStringLiteral("New Customer Invoice will be Created.\r\n"
                                      "Do you want to Create a New Customer Invoice?"),
                       QStringLiteral("New Customer Invoice"), ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
        qm::test::clickThroughWindow(w.CommandNew);
        typeCell(w.DataGrid2, 0, QStringLiteral("ItemName"), QStringLiteral("Widget"));
        return w;
    }
};

TEST_F(InvoiceItemLimits, AnItemCellTooLongForItsColumnIsCutAndSavesWithoutBlamingAnyone)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = newInvoiceOfWidgets(dialogs);
    const QString longText = QString(80, u'd');
    typeCell(w.DataGrid2, 0, QStringLiteral("Description"), longText);
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("Description")), longText.left(72));

    // No lock message, no refusal: the row fits its columns and is stored.
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    const QString item =
        QStringLiteral("SELECT %1 FROM InvoiceItems WHERE InvoiceNumber = '0000000001' AND strNumber = '0001'");
    EXPECT_EQ(stored(item.arg("Description")), longText.left(72));
    EXPECT_FALSE(w.itemRecordset().hasPendingChanges());
}

// A price larger than its column holds is refused by the cell's name as it
// is typed: nothing of it is kept, the cell shows the price it held, which
// is what is stored; nothing is cut into another number.
TEST_F(InvoiceItemLimits, AnAmountTooLongForItsColumnIsNamedNotCutAndStaysEditable)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = newInvoiceOfWidgets(dialogs);
    dialogs.expect(app::amountLimitMessage(QStringLiteral("Unit Price"), 16), QStringLiteral("Unit Price"), ui::vbOK,
                   ui::vbOKOnly + ui::vbExclamation);
    typeCell(w.DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("99999999999"));
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("UnitPrice")), QStringLiteral("19.99"));

    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    const QString item =
        QStringLiteral("SELECT %1 FROM InvoiceItems WHERE InvoiceNumber = '0000000001' AND strNumber = '0001'");
    EXPECT_EQ(stored(item.arg("UnitPrice")), QStringLiteral("19.99"));
    EXPECT_EQ(stored(item.arg("ItemName")), QStringLiteral("Widget"));
    EXPECT_FALSE(w.itemRecordset().hasPendingChanges());
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 0);
}

// Paid and due are worked out as the save writes: a due its column cannot
// hold whole (receipts far above the invoice, as another program stored
// them) is never stored cut. The save is refused before anything is
// written, saying what the due would be and what to change, and everything
// stays on show.
TEST_F(InvoiceItemLimits, AnAmountWorkedOutTooWideForItsColumnRefusesTheSaveNamingIt)
{
    addInvoice("1", "03/10/26", "Acme Supply");
    db.execute(QStringLiteral("UPDATE Invoices SET SubTotal = '10.00', Discount = ' ', Shipping = ' ', "
                              "SalesTax = ' ', TotalAmnt = '10.00', TotalPaid = '0.00', TotalDue = '10.00'"));
    insert(QStringLiteral("InvoiceItems"), {{"InvoiceNumber", "0000000001"}, {"strNumber", "0001"},
                                            {"ItemName", "Widget"}, {"Quantity", "1"}, {"UnitPrice", "10.00"},
                                            {"Amount", "10.00"}});
    insert(QStringLiteral("Receipts"), {{"strNumber", "0000000001"}, {"Receipt", "R-1"}, {"DateSort", "20260310"},
                                        {"DateCreated", "03/10/26"}, {"ReceiptType", "Payment Receipt"},
                                        {"Invoice", "I-1"}, {"SubTotal", "9,999,999,999.00"}, {"TotalAmnt", "9,999,999,999.00"},
                                        {"Undeposited", "yes"}});
    insert(QStringLiteral("ReceiptItems"), {{"ReceiptNumber", "0000000001"}, {"strNumber", "0001"},
                                            {"Quantity", "1"}, {"UnitPrice", "9,999,999,999.00"},
                                            {"Amount", "9,999,999,999.00"}});
    qm::test::skipBooksCheck(qm::test::BooksFault::PaidDue, "the receipt pays far more than the invoice, as stored elsewhere");
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    qm::test::clickTab(w.TabStrip1, 1);
    ASSERT_EQ(w.TextInvoice->text(), QStringLiteral("I-1"));
    qm::test::typeOver(w.TextDiscount, QStringLiteral("1"));
    dialogs.expect(QStringLiteral("The changes could not be saved.\r\n")
                       + forms::settledBeyondRoomText(QStringLiteral("9,999,999,999.00"),
                                                      QStringLiteral("(9,999,999,990.00)")),
                   QStringLiteral("Data Edit/Save"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(w.frontPage(), w.FrameFile);
    EXPECT_TRUE(w.hasRefusedEdits());
    EXPECT_EQ(w.TextDiscount->text(), QStringLiteral("1.00"));
    EXPECT_EQ(w.TextTotalDue->text(), QStringLiteral("(9,999,999,990.00)"));
    EXPECT_FALSE(w.TextDiscount->isLocked()) << "nobody holds the file: it stays editable";
    EXPECT_EQ(stored(QStringLiteral("SELECT Discount || '|' || TotalAmnt || '|' || TotalPaid || '|' || TotalDue "
                                    "FROM Invoices")),
              QStringLiteral(" |10.00|0.00|10.00"));
    // Closing lets the edits go when asked.
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo);
    w.unload();
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
}

// An invoice stored with totals its rows do not give (another program's):
// File/Edit works them out again from the rows, with nothing typed.
class WorkedOutTotals : public InvoiceWindowTest {
protected:
    const QString kTotalsNotSaved =
        QStringLiteral("The totals worked out again from the item rows could not be saved.\r\n");
    const QString kTotalsQuestion = QStringLiteral(
        "The totals in this window were worked out again from the item rows, and could not be saved. Nothing "
        "typed is waiting.\r\nDo you want to save them again?\r\n\r\n"
        "Yes saves them again, No leaves the document as it is stored, Cancel keeps the window open.");
    // What the receipt of 9,999,999,999.00 makes of the invoice of 10.00.
    const QString kDueTooWide = forms::settledBeyondRoomText(QStringLiteral("9,999,999,999.00"),
                                                             QStringLiteral("(9,999,999,989.00)"));

    // I-1: one row of 10.00, stored without totals; `paidFar`: a receipt of
    // far more than that pays it, so that the due worked out is too wide.
    void addInvoiceWithoutTotals(bool paidFar)
    {
        addInvoice("1", "03/10/26", "Acme Supply");
        db.execute(QStringLiteral("UPDATE Invoices SET SubTotal = ' ', Discount = ' ', Shipping = ' ', SalesTax = ' ', "
                                  "TotalAmnt = ' ', TotalPaid = '0.00', TotalDue = ' ', Notes = ' ', Address = ' '"));
        insert(QStringLiteral("InvoiceItems"), {{"InvoiceNumber", "0000000001"}, {"strNumber", "0001"},
                                                {"ItemName", "Widget"}, {"Quantity", "1"}, {"UnitPrice", "10.00"},
                                                {"Amount", "10.00"}});
        if (!paidFar)
            return;
        insert(QStringLiteral("Receipts"), {{"strNumber", "0000000001"}, {"Receipt", "R-1"}, {"DateSort", "20260310"},
                                            {"DateCreated", "03/10/26"}, {"ReceiptType", "Payment Receipt"},
                                            {"Invoice", "I-1"}, {"SubTotal", "9,999,999,999.00"},
                                            {"TotalAmnt", "9,999,999,999.00"}, {"Undeposited", "yes"}});
        insert(QStringLiteral("ReceiptItems"), {{"ReceiptNumber", "0000000001"}, {"strNumber", "0001"},
                                                {"Quantity", "1"}, {"UnitPrice", "9,999,999,999.00"},
                                                {"Amount", "9,999,999,999.00"}});
    }
    QString storedTotals()
    {
        return stored(QStringLiteral("SELECT SubTotal || '|' || TotalAmnt || '|' || TotalPaid || '|' || TotalDue || '|' "
                                     "|| Notes FROM Invoices"));
    }
};

// What leaving File/Edit says of totals worked out again, nothing typed:
// never that the user's changes failed. Stored, nothing is said.
TEST_F(WorkedOutTotals, LeavingSaysTheTotalsWereWorkedOutAgainNotThatChangesFailed)
{
    const struct {
        const char* name;
        bool paidFar;
        bool changedElsewhere; // another workstation's note, after the list was read
        QString said;          // "" for nothing
        QString storedAfter;
    } cases[] = {
        {"stored", false, false, QString(), QStringLiteral("10.00|10.00|0.00|10.00| ")},
        {"changed elsewhere", false, true,
         kTotalsNotSaved + QStringLiteral("1 record(s) were changed or deleted at another workstation after they were "
                                          "read.\r\nTheir changes are shown now: save again to store the totals "
                                          "worked out from them."),
         QStringLiteral(" | |0.00| |elsewhere")},
        {"due too wide", true, false, kTotalsNotSaved + kDueTooWide, QStringLiteral(" | |0.00| | ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute(QStringLiteral("DELETE FROM Invoices"));
        db.execute(QStringLiteral("DELETE FROM InvoiceItems"));
        db.execute(QStringLiteral("DELETE FROM Receipts"));
        db.execute(QStringLiteral("DELETE FROM ReceiptItems"));
        addInvoiceWithoutTotals(c.paidFar);
        ScriptedDialogs dialogs;
        frmInvoices& w = openWindow();
        if (c.changedElsewhere)
            db.execute(QStringLiteral("UPDATE Invoices SET Notes = 'elsewhere'"));
        qm::test::clickTab(w.TabStrip1, 1);
        ASSERT_EQ(w.TextSubTotal->text(), QStringLiteral("10.00"));
        if (!c.said.isEmpty())
            dialogs.expect(c.said, QStringLiteral("Data Edit/Save"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
        qm::test::clickTab(w.TabStrip1, 0);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(storedTotals(), c.storedAfter);
        if (c.changedElsewhere) {
            // Their note shown, the next leave stores the totals beside it.
            EXPECT_EQ(w.TextNotes->text(), QStringLiteral("elsewhere"));
            qm::test::clickTab(w.TabStrip1, 0);
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
            EXPECT_EQ(storedTotals(), QStringLiteral("10.00|10.00|0.00|10.00|elsewhere"));
        }
        // The due too wide stays refused: No at the close leaves I-1 as stored.
        if (c.paidFar)
            dialogs.expect(kTotalsQuestion, ui::kRefusedEditsTitle, ui::vbNo, ui::vbYesNoCancel + ui::vbExclamation);
        EXPECT_TRUE(w.unload());
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(storedTotals(), c.changedElsewhere ? QStringLiteral("10.00|10.00|0.00|10.00|elsewhere") : c.storedAfter);
    }
    // The last invoice is left as stored, without totals.
    qm::test::skipBooksCheck(qm::test::BooksFault::Totals, "the invoice is stored without its totals, as another "
                                                           "program left it");
    qm::test::skipBooksCheck(qm::test::BooksFault::PaidDue, "the receipt pays far more than the invoice");
}

// The close over those totals asks in their own words, and each answer does
// what it says: Cancel stays, Yes saves again (refused again, it stays), No
// leaves the invoice as stored. Typed beside them, the usual words come.
TEST_F(WorkedOutTotals, TheCloseAsksAboutTheTotalsAndEachAnswerDoesWhatItSays)
{
    addInvoiceWithoutTotals(true);
    qm::test::skipBooksCheck(qm::test::BooksFault::Totals, "the invoice is stored without its totals");
    qm::test::skipBooksCheck(qm::test::BooksFault::PaidDue, "the receipt pays far more than the invoice");
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    qm::test::clickTab(w.TabStrip1, 1);
    const QString before = storedTotals();
    // Refused on the way to the list, said in their own words.
    dialogs.expect(kTotalsNotSaved + kDueTooWide, QStringLiteral("Data Edit/Save"), ui::vbOK);
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    for (const ui::MsgBoxResult answer : {ui::vbCancel, ui::vbYes}) {
        dialogs.expect(kTotalsQuestion, ui::kRefusedEditsTitle, answer, ui::vbYesNoCancel + ui::vbExclamation);
        if (answer == ui::vbYes)
            dialogs.expect(kTotalsNotSaved + kDueTooWide, QStringLiteral("Data Edit/Save"), ui::vbOK);
        qm::test::clickCloseBoxOf(&w);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_TRUE(ui::hasInstance<frmInvoices>());
        EXPECT_EQ(w.frontPage(), w.FrameFile);
        EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("10.00"));
        EXPECT_EQ(storedTotals(), before);
    }
    // A note typed beside them is the user's: the usual words.
    qm::test::typeOver(w.TextNotes, QStringLiteral("call first"));
    dialogs.expect(QStringLiteral("The changes could not be saved.\r\n") + kDueTooWide, QStringLiteral("Data Edit/Save"),
                   ui::vbOK)
        .expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo, ui::vbYesNoCancel + ui::vbExclamation);
    qm::test::clickCloseBoxOf(&w);
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_FALSE(ui::hasInstance<frmInvoices>());
    EXPECT_EQ(storedTotals(), before);
}

} // namespace

} // namespace qm::sales::test
