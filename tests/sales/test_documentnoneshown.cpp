// A document window whose list shows no document (a period that lists
// nothing): its File/Edit page has no document to type into, so nothing
// typed there, on the item grid or in a box, is stored as a row of none.
#include "invoices_fixture.h"

#include "purchasing/frmvendorinvoices.h"
#include "purchasing/frmvendorpurchaseorders.h"
#include "purchasing/frmvendorreturns.h"
#include "sales/frmcreditmemos.h"
#include "sales/frmreceipts.h"

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;

class NoDocumentShown : public InvoiceWindowTest {
protected:
    template <class Window>
    void check(const char* name)
    {
        SCOPED_TRACE(name);
        ScriptedDialogs dialogs;
        Window& w = openDocumentWindow<Window>();
        const QString items = w.spec().document.itemTable;
        const QString link = w.spec().document.itemLink;
        // One document of today, which a period of last month does not list.
        w.CreateNewRecord();
        qm::test::clickTab(w.TabStrip1, 0);
        const int rowsBefore = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(items));
        pick(w.ComboTime, QStringLiteral("Last Month"));
        ASSERT_EQ(w.headerRecordset().recordCount(), 0);
        qm::test::clickTab(w.TabStrip1, 1);
        ASSERT_EQ(w.frontPage(), w.FrameFile);

        ui::DataGrid* grid = w.DataGrid2;
        qm::test::clickCell(grid, 0, column(grid, QStringLiteral("Quantity")));
        qm::test::typeKeys(grid, QStringLiteral("2"));
        qm::test::clickCell(grid, 0, column(grid, QStringLiteral("UnitPrice")));
        qm::test::typeKeys(grid, QStringLiteral("5"));
        qm::test::clickCell(grid, 0, column(grid, QStringLiteral("Description")));
        qm::test::typeKeys(grid, QStringLiteral("bolts"));
        qm::test::clickThroughWindow(w.TextNotes);
        qm::test::typeKeys(w.TextNotes, QStringLiteral("a note"));
        qm::test::clickThroughWindow(w.TextShipping);
        qm::test::typeKeys(w.TextShipping, QStringLiteral("7"));
        qm::test::clickTab(w.TabStrip1, 0);
        qm::test::clickTab(w.TabStrip1, 1);
        qm::test::clickTab(w.TabStrip1, 0);

        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(items)), rowsBefore);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 NOT IN (SELECT strNumber FROM %3)")
                            .arg(items, link, w.spec().document.headerTable)),
                  0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(w.spec().document.headerTable)), 1);
        // Nothing is shown that is not stored: the grid and the boxes stay empty.
        EXPECT_EQ(grid->gridModel()->rowCount() - (grid->gridModel()->isAddNewRow(0) ? 1 : 0), 0);
        w.unload();
        qm::test::flushDeletes();
    }
};

} // namespace

TEST_F(NoDocumentShown, TypingOnTheFilePageOfAnEmptyListStoresNoRowWithoutItsDocument)
{
    check<frmInvoices>("invoices");
    check<frmCreditMemos>("credit memos");
    check<frmReceipts>("receipts");
    check<purchasing::frmVendorPurchaseOrders>("purchase orders");
    check<purchasing::frmVendorInvoices>("vendor invoices");
    check<purchasing::frmVendorReturns>("vendor returns");
}

} // namespace qm::sales::test
