// An item cell too long for its column blames no other workstation: a text is
// cut to fit, an amount never.
#include "invoices_fixture.h"

#include "app/currencyentry.h"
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
// them) is never stored cut. The save is refused naming the field, nothing
// of it is stored, and everything stays on show.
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
    dialogs.expect(QStringLiteral("The changes could not be saved.\r\nThe value is too long for the field TotalDue "
                                  "(16 characters at most)."),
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

} // namespace

} // namespace qm::sales::test
