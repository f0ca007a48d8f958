// Amounts typed a key at a time past the line limit and past the total
// limit, in every document window: the message comes once, the window lives
// on (its cell editor with it), and the cell and the totals keep their last
// amounts within the limits.
#include "invoices_fixture.h"

#include "forms/invoiceamounts.h"
#include "purchasing/frmvendorinvoices.h"
#include "purchasing/frmvendorpurchaseorders.h"
#include "purchasing/frmvendorreturns.h"
#include "purchasing/vendorreturnrules.h"
#include "sales/frmcreditmemos.h"
#include "sales/frmreceipts.h"

#include <QPointer>

namespace qm::sales::test {

using namespace qm::forms;

namespace {

using qm::test::ScriptedDialogs;

class DocumentLimitTest : public InvoiceWindowTest {
protected:
    // Clicks into the cell and types `text` into it a key at a time.
    void typeKeyByKey(ui::DataGrid* grid, int row, const QString& field, const QString& text)
    {
        qm::test::clickCell(grid, row, column(grid, field));
        for (const QChar c : text) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, c.toLatin1());
            QApplication::processEvents();
        }
    }

    template <class Window>
    void check(const char* name, const QString& totalTitle)
    {
        SCOPED_TRACE(name);
        ScriptedDialogs dialogs;
        Window& w = ui::instance<Window>();
        w.showForm();
        qm::test::showActive(*w.window());
        qm::test::fitMainWindow(w);
        w.CreateNewRecord();
        ASSERT_EQ(w.frontPage(), w.FrameFile);
        QPointer<Window> alive(&w);
        ui::DataGrid* grid = w.DataGrid2;
        // Rows that post to an account of their own have it before their amounts.
        typeAccountWhereAsked(grid, 0);
        typeAccountWhereAsked(grid, 1);

        typeKeyByKey(grid, 0, QStringLiteral("Quantity"), QStringLiteral("10"));
        // 10 x 1,000,000,000 is past the line limit: the tenth key is refused.
        dialogs.expect(lineLimitMessage(), QStringLiteral("Amount"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
        typeKeyByKey(grid, 0, QStringLiteral("UnitPrice"), QStringLiteral("1000000000"));
        ASSERT_TRUE(alive);
        EXPECT_TRUE(dialogs.allAnswered());
        ASSERT_NE(grid->editor(), nullptr) << "the cell is still being typed";
        EXPECT_EQ(grid->editor()->text(), QStringLiteral("100000000"));
        EXPECT_EQ(cell(grid, 0, QStringLiteral("Amount")), QStringLiteral("1,000,000,000.00"));
        EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("1,000,000,000.00"));
        EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("1,000,000,000.00"));

        // A second row within the line limit that takes the total past it.
        typeKeyByKey(grid, 1, QStringLiteral("Quantity"), QStringLiteral("1"));
        dialogs.expect(totalLimitMessage(), totalTitle, ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
        typeKeyByKey(grid, 1, QStringLiteral("UnitPrice"), QStringLiteral("9000000000"));
        ASSERT_TRUE(alive);
        EXPECT_TRUE(dialogs.allAnswered());
        ASSERT_NE(grid->editor(), nullptr);
        EXPECT_EQ(grid->editor()->text(), QStringLiteral("900000000"));
        EXPECT_EQ(cell(grid, 1, QStringLiteral("Amount")), QStringLiteral("900,000,000.00"));
        EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("1,900,000,000.00"));
        EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("1,900,000,000.00"));

        // The window goes on: the cell ends its edit with the amount it shows.
        qm::test::clickCell(grid, 1, column(grid, QStringLiteral("Quantity")));
        EXPECT_EQ(cell(grid, 1, QStringLiteral("UnitPrice")), QStringLiteral("900,000,000.00"));

        // Shipping typed past the total limit: refused once, the box gets back
        // its last amount, and it is left and stored without another word.
        qm::test::clickThroughWindow(w.TextShipping);
        dialogs.expect(totalLimitMessage(), totalTitle, ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
        for (const QChar c : QStringLiteral("80999999999")) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QApplication::processEvents();
        }
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), w.TextShipping);
        EXPECT_EQ(w.TextShipping->text(), QStringLiteral("8099999999"));
        EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("9,999,999,999.00"));
        qm::test::keyThroughWindow(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), w.TextShipping);
        EXPECT_EQ(w.TextShipping->text(), QStringLiteral("8,099,999,999.00"));
        qm::test::clickTab(w.TabStrip1, 0);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(stored(QStringLiteral("SELECT Shipping FROM %1 WHERE strNumber = '0000000001'")
                             .arg(w.spec().document.headerTable)),
                  QStringLiteral("8,099,999,999.00"));
        w.unload();
        qm::test::flushDeletes();
    }
};

} // namespace

TEST_F(DocumentLimitTest, AmountsTypedPastTheLimitsAreRefusedOnceAndTheWindowKeepsItsLastAmounts)
{
    check<frmInvoices>("invoices", forms::totalLimitTitle());
    check<frmCreditMemos>("credit memos", forms::totalLimitTitle());
    check<frmReceipts>("receipts", totalLimitTitle());
    check<purchasing::frmVendorPurchaseOrders>("purchase orders", totalLimitTitle());
    check<purchasing::frmVendorInvoices>("vendor invoices", totalLimitTitle());
    check<purchasing::frmVendorReturns>("vendor returns", purchasing::ReturnTotalLimitTitle);
}

} // namespace qm::sales::test
