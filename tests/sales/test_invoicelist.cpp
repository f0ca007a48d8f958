// The invoice list of a few thousand invoices: the last ones on show at
// once, the rest read while the window waits for the user, every row
// reachable by the keyboard and the scroll bar, and opened by a double-click.
#include "invoices_fixture.h"

#include "support/event_loop_watch.h"
#include "support/write_lock.h"

#include <QScrollBar>

namespace qm::sales::test {
namespace {

constexpr int kInvoices = 3000;

class LongInvoiceListTest : public InvoiceWindowTest {
protected:
    void SetUp() override
    {
        InvoiceWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // This month's invoices, numbered in the order they were made.
        db.begin();
        for (int i = 1; i <= kInvoices; ++i) {
            const QString number = QString::number(i).rightJustified(10, u'0');
            const QString amount = QStringLiteral("%1.00").arg(i);
            db.execute(QStringLiteral("INSERT INTO Invoices (strNumber, Invoice, DateSort, DateCreated, CustomerName, "
                                      "SubTotal, TotalAmnt, TotalPaid, TotalDue) "
                                      "VALUES (?, ?, '20260310', '03/10/26', 'Acme Supply', ?, ?, '0.00', ?)"),
                       {number, QStringLiteral("I-%1").arg(i), amount, amount, amount});
            db.execute(QStringLiteral("INSERT INTO InvoiceItems (InvoiceNumber, strNumber, Quantity, UnitPrice, Amount) "
                                      "VALUES (?, '0001', '1', ?, ?)"),
                       {number, amount, amount});
        }
        db.commit();
    }

    static void waitForTheRest(const frmInvoices& w)
    {
        QElapsedTimer waited;
        waited.start();
        while (w.headerRecordset().isReadingRest() && waited.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }

    static bool inView(ui::DataGrid* grid, int row)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, grid->gridModel()->columnIndex(QStringLiteral("Invoice"))));
        return grid->viewport()->rect().contains(cell);
    }
};

TEST_F(LongInvoiceListTest, ShowsItsLastInvoicesAtOnceAndReadsTheRestWhileTheWindowWaits)
{
    qm::test::ScriptedDialogs dialogs;
    frmInvoices& w = ui::instance<frmInvoices>();
    // Loaded, and nothing has waited yet: the newest invoices are there, the
    // last one current and shown.
    ASSERT_TRUE(w.headerRecordset().isReadingRest());
    const int first = w.DataGrid1->model()->rowCount();
    EXPECT_GT(first, 20);
    EXPECT_LT(first, kInvoices);
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-3000"));
    EXPECT_EQ(w.DataGrid1->row(), first - 1);

    openWindow();
    waitForTheRest(w);
    ASSERT_FALSE(w.headerRecordset().isReadingRest());
    EXPECT_EQ(w.DataGrid1->model()->rowCount(), kInvoices);
    EXPECT_EQ(w.LabelRecordCount->caption(), QStringLiteral("3000 of 3000"));
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-3000")) << "the row shown stayed";
    EXPECT_TRUE(inView(w.DataGrid1, kInvoices - 1)) << "and in view";

    // Both ends by the keyboard, from a cell the user clicked.
    const int invoice = w.DataGrid1->gridModel()->columnIndex(QStringLiteral("Invoice"));
    qm::test::clickCell(w.DataGrid1, kInvoices - 2, invoice);
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-2999"));
    qm::test::keyThroughWindow(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-1"));
    EXPECT_TRUE(inView(w.DataGrid1, 0));
    qm::test::keyThroughWindow(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-3000"));

    // A double-click far from both ends opens that invoice.
    qm::test::doubleClickCell(w.DataGrid1, 1499, invoice);
    EXPECT_TRUE(w.FrameFile->isVisible());
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-1500"));
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
}

TEST_F(LongInvoiceListTest, AnotherWorkstationsLockPausesTheReadingAndNeverHoldsTheWindow)
{
    qm::test::RealLockWaits realWaits;
    qm::test::ScriptedDialogs dialogs;
    frmInvoices& w = ui::instance<frmInvoices>();
    ASSERT_TRUE(w.headerRecordset().isReadingRest());
    const int first = w.DataGrid1->model()->rowCount();
    const int invoice = w.DataGrid1->gridModel()->columnIndex(QStringLiteral("Invoice"));
    {
        // A restore elsewhere: not even reads go through.
        qm::test::WriteLock lock(dbPath, qm::test::WriteLock::Exclusive);
        openWindow();
        qm::test::EventLoopWatch watch;
        QTest::qWait(qm::test::kLockHeldMs);
        // A row the user clicks meanwhile is shown at once.
        qm::test::clickCell(w.DataGrid1, first - 2, invoice);
        EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-2999"));
        // Waiting, the reading would hold the loop for five seconds: half
        // of that is far above a busy machine's gaps.
        EXPECT_LT(watch.longestMs(), 2500);
        EXPECT_TRUE(w.headerRecordset().isReadingRest()) << "paused, not given up";
        EXPECT_EQ(w.DataGrid1->model()->rowCount(), first);
    }
    // Taken up again a moment after the lock is gone.
    QElapsedTimer after;
    after.start();
    while (w.headerRecordset().isReadingRest() && after.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(w.headerRecordset().isReadingRest());
    EXPECT_EQ(w.DataGrid1->model()->rowCount(), kInvoices);
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-2999")) << "the user's row stayed";
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
}

TEST_F(LongInvoiceListTest, TheTopOfAListStillReadIsItsFirstInvoice)
{
    qm::test::ScriptedDialogs dialogs;
    struct Case {
        const char* how;
        std::function<void(ui::DataGrid*)> toTop;
        const char* current;
    };
    const Case cases[] = {
        {"Ctrl+Home", [](ui::DataGrid* grid) { QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier); }, "I-1"},
        // The slider dragged to the top: the rows above come in, and the
        // next drag reaches the first.
        {"scroll bar", [](ui::DataGrid* grid) { grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum); },
         "I-3000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Shown, and nothing has waited yet.
        frmInvoices& w = ui::instance<frmInvoices>();
        w.showForm();
        ASSERT_TRUE(w.headerRecordset().isReadingRest());
        c.toTop(w.DataGrid1);
        EXPECT_FALSE(w.headerRecordset().isReadingRest());
        const int invoice = w.DataGrid1->gridModel()->columnIndex(QStringLiteral("Invoice"));
        EXPECT_EQ(w.DataGrid1->model()->index(0, invoice).data().toString(), QStringLiteral("I-1"));
        EXPECT_EQ(w.TextInvoice->text(), QString::fromLatin1(c.current));
        ui::closeAll();
        qm::test::flushDeletes();
    }
}

} // namespace
} // namespace qm::sales::test

namespace qm::sales::test {
namespace {

// The item grid of a new invoice with a description longer than its column.
TEST_F(InvoiceWindowTest, ALongDescriptionIsCutAndTheAmountsStayInSight)
{
    qm::test::ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    dialogs.expect(QStringLiteral("New Customer Invoice will be Created.\r\nDo you want to Create a New Customer Invoice?"),
                   QStringLiteral("New Customer Invoice"), ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
    w.CommandNew->click();
    ASSERT_EQ(w.frontPage(), w.FrameFile);
    ui::DataGrid* grid = w.DataGrid2;
    // As long as the column holds, in the widest letters.
    const QString longText = QStringLiteral("WIDE WASHERS WITH MOUNTING WEDGES ").repeated(3);
    typeCell(grid, 0, QStringLiteral("Description"), longText.left(72));
    typeCell(grid, 0, QStringLiteral("Quantity"), QStringLiteral("3"));
    typeCell(grid, 0, QStringLiteral("UnitPrice"), QStringLiteral("1,250.00"));
    ASSERT_EQ(cell(grid, 0, QStringLiteral("Amount")), QStringLiteral("3,750.00"));
    QApplication::processEvents();

    const QRect room = grid->viewport()->rect();
    for (const char* field : {"Quantity", "UnitPrice", "Amount"}) {
        SCOPED_TRACE(field);
        const int c = column(grid, QString::fromLatin1(field));
        EXPECT_GE(grid->columnViewportPosition(c), 0);
        EXPECT_LE(grid->columnViewportPosition(c) + grid->columnWidth(c), room.width()) << "whole in the grid";
    }
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "nothing to scroll to";
    const int description = column(grid, QStringLiteral("Description"));
    EXPECT_LT(grid->columnWidth(description), grid->fontMetrics().horizontalAdvance(longText.left(72)))
        << "the description is cut at its column's edge";
    EXPECT_FALSE(grid->wordWrap());
    EXPECT_EQ(grid->textElideMode(), Qt::ElideRight);

    // Amounts show, and are typed, from the right.
    const QModelIndex amount = grid->model()->index(0, column(grid, QStringLiteral("Amount")));
    EXPECT_TRUE(amount.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    const QModelIndex price = grid->model()->index(0, column(grid, QStringLiteral("UnitPrice")));
    grid->setCurrentIndex(price);
    grid->edit(price);
    ASSERT_NE(grid->editor(), nullptr);
    EXPECT_TRUE(grid->editor()->alignment() & Qt::AlignRight);
    QTest::keyClick(grid->editor(), Qt::Key_Escape);
}

} // namespace
} // namespace qm::sales::test
