// An item cell too long for its column blames no other workstation: it is cut to fit.
#include "invoices_fixture.h"

#include "app/currencyentry.h"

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

} // namespace

} // namespace qm::sales::test
