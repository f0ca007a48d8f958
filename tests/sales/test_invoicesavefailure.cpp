// An item cell too long for its column blames no other workstation: it is cut to fit.
#include "invoices_fixture.h"

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;

TEST_F(InvoiceWindowTest, AnItemCellTooLongForItsColumnIsCutAndSavesWithoutBlamingAnyone)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    dialogs.expect(QStringLiteral("New Customer Invoice will be Created.\r\n"
                                  "Do you want to Create a New Customer Invoice?"),
                   QStringLiteral("New Customer Invoice"), ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
    w.CommandNew->click();
    typeCell(w.DataGrid2, 0, QStringLiteral("ItemName"), QStringLiteral("Widget"));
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

} // namespace

} // namespace qm::sales::test
