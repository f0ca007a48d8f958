// An item cell too long for its column blames no other workstation.
#include "invoices_fixture.h"

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;

TEST_F(InvoiceWindowTest, AnItemCellTooLongForItsColumnNamesItAndStaysEditable)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    dialogs.expect(QStringLiteral("New Customer Invoice will be Created.\r\n"
                                  "Do you want to Create a New Customer Invoice?"),
                   QStringLiteral("New Customer Invoice"), ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
    w.CommandNew->click();
    typeCell(w.DataGrid2, 0, QStringLiteral("ItemName"), QStringLiteral("Widget"));
    typeCell(w.DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("99999999999"));
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("UnitPrice")), QStringLiteral("99,999,999,999.00"));

    dialogs.expect(QStringLiteral("The changes could not be saved.\r\n"
                                  "The value is too long for the field UnitPrice (16 characters at most)."),
                   QStringLiteral("Data Edit/Save"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    const QString item =
        QStringLiteral("SELECT %1 FROM InvoiceItems WHERE InvoiceNumber = '0000000001' AND strNumber = '0001'");
    EXPECT_EQ(stored(item.arg("UnitPrice")), QStringLiteral(" "));

    // What was typed is still in the rows, pending.
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("ItemName")), QStringLiteral("Widget"));
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("UnitPrice")), QStringLiteral("99,999,999,999.00"));
    EXPECT_TRUE(w.itemRecordset().hasPendingChanges());
}

} // namespace

} // namespace qm::sales::test
