// An item cell too long for its column blames no other workstation: it is cut to fit.
#include "invoices_fixture.h"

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

TEST_F(InvoiceItemLimits, AnAmountTooLongForItsColumnIsNamedNotCutAndStaysEditable)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = newInvoiceOfWidgets(dialogs);
    typeCell(w.DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("99999999999"));
    // Cut to the column it would be another number.
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("UnitPrice")), QStringLiteral("99,999,999,999.00"));

    dialogs.expect(QStringLiteral("The changes could not be saved.\r\n"
                                  "The value is too long for the field UnitPrice (16 characters at most)."),
                   QStringLiteral("Data Edit/Save"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    const QString item =
        QStringLiteral("SELECT %1 FROM InvoiceItems WHERE InvoiceNumber = '0000000001' AND strNumber = '0001'");
    EXPECT_EQ(stored(item.arg("UnitPrice")), QStringLiteral(" "));
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("ItemName")), QStringLiteral("Widget"));
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("UnitPrice")), QStringLiteral("99,999,999,999.00"));
    EXPECT_TRUE(w.itemRecordset().hasPendingChanges());
    // Still on File/Edit; closing asks about the refused edits, No drops them.
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo);
    EXPECT_TRUE(w.unload());
}

} // namespace

} // namespace qm::sales::test
