#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <gtest/gtest.h>
#include <utility>

#include "platform/controls.h"
#include "platform/datagrid.h"
#include "platform/validate.h"
#include "support/scripted_dialogs.h"
#include "ui_helpers.h"

using namespace qm::ui;
using qm::data::Column;
using qm::data::Recordset;

namespace {

// Three item rows in memory, as an item grid shows them.
struct ItemGrid : ::testing::Test {
    QWidget window;
    Recordset rs;
    DataGrid* grid = new DataGrid(QStringLiteral("DataGrid2"), &window);

    void SetUp() override
    {
        rs.openDisconnected({Column{"strNumber", 4}, Column{"ItemName", 72}, Column{"Quantity", 16}});
        const char* rows[][3] = {{"0001", "Pen", "2"}, {"0002", "Paper", "10"}, {"0003", "Ink", "1"}};
        for (const auto& r : rows) {
            rs.addNew();
            rs.setField("strNumber", QString::fromLatin1(r[0]));
            rs.setField("ItemName", QString::fromLatin1(r[1]));
            rs.setField("Quantity", QString::fromLatin1(r[2]));
            rs.update();
        }
        rs.moveFirst();
        window.resize(600, 300);
        grid->resize(600, 300);
        grid->setRecordset(&rs);
        qm::test::showActive(window);
    }
    RecordsetModel* model() { return grid->gridModel(); }

    // Text boxes before and after the grid in the Tab order; the one before.
    QLineEdit* addBoxesAround()
    {
        window.resize(600, 400);
        auto* before = new QLineEdit(&window);
        before->setObjectName(QStringLiteral("TextBefore"));
        before->setGeometry(0, 320, 200, 24);
        auto* after = new QLineEdit(&window);
        after->setObjectName(QStringLiteral("TextAfter"));
        after->setGeometry(300, 320, 200, 24);
        QWidget::setTabOrder(before, grid);
        QWidget::setTabOrder(grid, after);
        before->show();
        after->show();
        return before;
    }
    static QString focusName()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
};

// Counts the cells measured.
struct CountingDelegate : QStyledItemDelegate {
    using QStyledItemDelegate::QStyledItemDelegate;
    mutable int measured = 0;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
};

// A window that reads its rows, sorts them and then sets its columns one by
// one (caption, width, hidden) measures the rows once, not once a column:
// the payroll window's list of two thousand paychecks froze the program for
// seconds when each step measured every row again.
TEST(GridColumns, ColumnsSetOneByOneAfterTheRowsAreReadMeasureTheRowsOnce)
{
    constexpr int kRows = 300;
    QWidget window;
    Recordset rs;
    rs.openDisconnected({Column{"strNumber", 10}, Column{"Employee", 40}, Column{"Amount", 12}, Column{"Memo", 40}});
    for (int i = 0; i < kRows; ++i) {
        rs.addNew();
        rs.setField("strNumber", QString::number(i + 1).rightJustified(10, u'0'));
        rs.setField("Employee", i == 123 ? QStringLiteral("Baker-Featherstonehaugh, Annabelle Lee") : QStringLiteral("Baker, Ann"));
        rs.setField("Amount", QStringLiteral("1,234.56"));
        rs.setField("Memo", QStringLiteral("weekly"));
        rs.update();
    }
    auto* grid = new DataGrid(QStringLiteral("DataGrid1"), &window);
    auto* counting = new CountingDelegate(grid); // a view never owns the delegate it is given
    grid->setItemDelegate(counting);
    window.resize(900, 300);
    grid->resize(900, 300);
    grid->setRecordset(&rs);
    rs.setSort(QStringLiteral("strNumber"));
    RecordsetModel* model = grid->gridModel();
    const char* captions[] = {"Number", "Employee", "Amount", "Memo"};
    for (int c = 0; c < 4; ++c) {
        model->setColumnHidden(c, c == 0 || c == 3);
        model->setColumnCaption(c, QString::fromLatin1(captions[c]));
        model->setColumnWidthTwips(c, 900);
    }
    qm::test::showActive(window);
    QApplication::processEvents();

    EXPECT_LE(counting->measured, 2 * kRows) << "one pass over the two shown columns";
    EXPECT_GT(counting->measured, 0);
    EXPECT_GE(grid->columnWidth(1),
              grid->fontMetrics().horizontalAdvance(QStringLiteral("Baker-Featherstonehaugh, Annabelle Lee")));
    EXPECT_GE(grid->columnWidth(2), twipsToPixels(900));
}

TEST_F(ItemGrid, CellEditsGoIntoTheRecordsetRow)
{
    ASSERT_EQ(model()->rowCount(), 3);
    EXPECT_EQ(model()->index(1, 1).data().toString(), QStringLiteral("Paper"));
    EXPECT_TRUE(model()->setData(model()->index(2, 2), QStringLiteral("5")));
    EXPECT_EQ(rs.currentRow(), 2) << "the edited row became current";
    EXPECT_EQ(rs.field("Quantity"), QStringLiteral("5"));
    EXPECT_EQ(grid->row(), 2);
    EXPECT_TRUE(rs.hasPendingChanges());
}

TEST_F(ItemGrid, BeforeColUpdateMayRefuseAndAfterColUpdateFollows)
{
    QString seenOld;
    bool refuse = true;
    QObject::connect(grid, &DataGrid::BeforeColUpdate, [&](int column, const QString& old, bool& cancel) {
        EXPECT_EQ(column, 1);
        seenOld = old;
        cancel = refuse;
    });
    QSignalSpy after(grid, &DataGrid::AfterColUpdate);
    EXPECT_FALSE(model()->setData(model()->index(0, 1), QStringLiteral("Pencil")));
    EXPECT_EQ(seenOld, QStringLiteral("Pen"));
    EXPECT_EQ(rs.field("ItemName"), QStringLiteral("Pen"));
    EXPECT_EQ(after.count(), 0);

    refuse = false;
    EXPECT_TRUE(model()->setData(model()->index(0, 1), QStringLiteral("Pencil")));
    EXPECT_EQ(rs.field("ItemName"), QStringLiteral("Pencil"));
    ASSERT_EQ(after.count(), 1);
    EXPECT_EQ(after.at(0).at(0).toInt(), 1);
}

TEST_F(ItemGrid, GridRowAndRecordsetPositionStayOne)
{
    rs.moveNext();
    EXPECT_EQ(grid->row(), 1);
    rs.moveLast();
    EXPECT_EQ(grid->row(), 2);

    QSignalSpy moved(grid, &DataGrid::RowColChange);
    grid->setCurrentIndex(model()->index(0, 2));
    EXPECT_EQ(rs.currentRow(), 0);
    EXPECT_EQ(rs.field("strNumber"), QStringLiteral("0001"));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 2) << "told the row left";
    EXPECT_EQ(grid->columnText(QStringLiteral("ItemName")), QStringLiteral("Pen"));
}

TEST_F(ItemGrid, ColumnsTakeCaptionsWidthsHiddenAndLocked)
{
    model()->setColumnCaption(1, QStringLiteral("Item Name"));
    model()->setColumnWidthTwips(1, 3200);
    model()->setColumnHidden(0, true);
    model()->setColumnLocked(2, true);
    EXPECT_EQ(model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Item Name"));
    EXPECT_EQ(model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Quantity"));
    EXPECT_EQ(grid->columnWidth(1), twipsToPixels(3200));
    EXPECT_TRUE(grid->isColumnHidden(0));
    EXPECT_FALSE(model()->flags(model()->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model()->setData(model()->index(0, 2), QStringLiteral("9")));
    EXPECT_EQ(model()->columnIndex(QStringLiteral("Item Name")), 1);

    grid->setAllowUpdate(false);
    EXPECT_FALSE(model()->flags(model()->index(0, 1)) & Qt::ItemIsEditable);
}

// A hidden column (a row's link to its document, its number) is the
// program's: keys typed with the current cell resting on it, as a grid
// opens (its rows read before its columns are set) and a click below the
// rows leaves it, go to the row's first shown cell, never into the column.
TEST_F(ItemGrid, KeysTypedOnAHiddenColumnLandInTheRowsFirstShownCell)
{
    model()->setColumnHidden(0, true);
    ASSERT_EQ(grid->currentIndex(), model()->index(0, 0)) << "resting on the hidden number";
    EXPECT_FALSE(model()->flags(model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model()->setData(model()->index(0, 0), QStringLiteral("3097")));

    grid->setFocus();
    qm::test::Typist().type(QStringLiteral("3097"));
    ASSERT_TRUE(grid->editor());
    EXPECT_EQ(grid->currentIndex(), model()->index(0, 1));
    EXPECT_EQ(grid->editor()->text(), QStringLiteral("3097"));
    EXPECT_TRUE(grid->commitEdit());
    EXPECT_EQ(rs.valueAt(0, 0).toString(), QStringLiteral("0001"));
    EXPECT_EQ(rs.valueAt(0, 1).toString(), QStringLiteral("3097"));
}

TEST_F(ItemGrid, TypingIntoTheNewLineAddsARow)
{
    grid->setAllowAddNew(true);
    ASSERT_EQ(model()->rowCount(), 4);
    EXPECT_TRUE(model()->isAddNewRow(3));
    EXPECT_TRUE(model()->setData(model()->index(3, 1), QStringLiteral("Stapler")));
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(model()->rowCount(), 5) << "a fresh new line below";
    EXPECT_EQ(rs.field("ItemName"), QStringLiteral("Stapler"));
    EXPECT_EQ(model()->index(3, 1).data().toString(), QStringLiteral("Stapler"));
}

TEST_F(ItemGrid, EveryKeystrokeInTheCellEditorIsAChange)
{
    QSignalSpy change(grid, &DataGrid::Change);
    QSignalSpy ended(grid, &DataGrid::AfterColEdit);
    grid->setFocus();
    grid->setCurrentIndex(model()->index(1, 2));
    grid->edit(model()->index(1, 2));
    ASSERT_NE(grid->editor(), nullptr);
    grid->editor()->selectAll();
    QTest::keyClicks(grid->editor(), QStringLiteral("12"));
    EXPECT_EQ(change.count(), 2);
    EXPECT_EQ(grid->text(), QStringLiteral("12"));
    QTest::keyClick(grid->editor(), Qt::Key_Return);
    QApplication::processEvents(); // the delegate commits queued
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(rs.field("Quantity"), QStringLiteral("12"));
}

// A grid taken down while a cell is being typed (its window closed) calls
// nothing of itself as the editor goes and gives up the focus: the
// delegate that filters the editor ends with the grid's own destructor,
// before the editor does.
TEST_F(ItemGrid, TakenDownWhileACellIsTypedItsEditorsFilterGoesFirst)
{
    qm::test::clickCell(grid, 1, 1);
    qm::test::Typist().type(QStringLiteral("Ink"));
    ASSERT_NE(grid->editor(), nullptr);
    ASSERT_TRUE(grid->editor()->hasFocus());
    QStringList gone;
    QObject::connect(grid->itemDelegate(), &QObject::destroyed, [&gone] { gone << QStringLiteral("filter"); });
    QObject::connect(grid->editor(), &QObject::destroyed, [&gone] { gone << QStringLiteral("editor"); });
    delete std::exchange(grid, nullptr);
    EXPECT_EQ(gone, (QStringList{QStringLiteral("filter"), QStringLiteral("editor")}));
}

// What is typed into a cell enters its row at one point, the grid's commit,
// after its check: a click on another cell or control, and the check a save
// or a close runs over its window (as a box's Validate), take it; refused,
// nothing of it is in the row, the cell shows what it held, and the click
// or the save is refused with it.
TEST_F(ItemGrid, ATypedCellEntersItsRowOnlyByItsCommitAfterItsCheck)
{
    QLineEdit* before = addBoxesAround();
    bool refuse = false;
    QObject::connect(grid, &DataGrid::BeforeColUpdate, [&](int, const QString&, bool& cancel) { cancel = refuse; });
    const auto typeQuantity = [&](const QString& text) {
        const QString was = rs.valueAt(1, 2).toString();
        qm::test::clickCell(grid, 0, 1);
        qm::test::clickCell(grid, 1, 2);
        qm::test::Typist().type(text);
        ASSERT_NE(grid->editor(), nullptr);
        EXPECT_TRUE(grid->isUnchecked());
        EXPECT_EQ(rs.valueAt(1, 2).toString(), was) << "typed, not yet taken";
    };
    typeQuantity(QStringLiteral("12"));
    EXPECT_TRUE(ValidateFilter::validateWindow(grid)) << "a save's check";
    EXPECT_EQ(grid->editor(), nullptr);
    EXPECT_EQ(rs.valueAt(1, 2).toString(), QStringLiteral("12"));
    typeQuantity(QStringLiteral("13"));
    qm::test::clickCell(grid, 2, 1);
    EXPECT_EQ(rs.valueAt(1, 2).toString(), QStringLiteral("13"));

    refuse = true;
    typeQuantity(QStringLiteral("99"));
    qm::test::clickThroughWindow(before);
    EXPECT_NE(QApplication::focusWidget(), before) << "the click is refused";
    EXPECT_EQ(grid->editor(), nullptr);
    EXPECT_EQ(model()->index(1, 2).data().toString(), QStringLiteral("13"));
    typeQuantity(QStringLiteral("98"));
    EXPECT_FALSE(ValidateFilter::validateWindow(grid)) << "the save is refused";
    EXPECT_EQ(grid->editor(), nullptr);
    EXPECT_EQ(model()->index(1, 2).data().toString(), QStringLiteral("13"));
    EXPECT_EQ(rs.valueAt(1, 2).toString(), QStringLiteral("13"));
}

// Tab walks the cells; Ctrl+Tab and Ctrl+Shift+Tab leave the grid for the
// controls around it, from a cell or from a cell being typed, whose text
// goes into its row as leaving it by mouse does.
TEST_F(ItemGrid, CtrlTabLeavesTheGridWhereTabWalksItsCells)
{
    addBoxesAround();

    qm::test::clickCell(grid, 0, 1);
    qm::test::pressKey(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("DataGrid2")) << "Tab alone stays in the grid";
    EXPECT_EQ(grid->col(), 2);
    qm::test::pressKey(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focusName(), QStringLiteral("TextAfter"));

    qm::test::clickCell(grid, 1, 1);
    qm::test::pressKey(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(focusName(), QStringLiteral("TextBefore"));

    qm::test::clickCell(grid, 2, 1);
    QTest::keyClicks(grid, QStringLiteral("T"));
    ASSERT_NE(grid->editor(), nullptr);
    QTest::keyClicks(grid->editor(), QStringLiteral("oner"));
    qm::test::pressKey(Qt::Key_Tab, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(focusName(), QStringLiteral("TextAfter"));
    EXPECT_EQ(grid->editor(), nullptr);
    EXPECT_EQ(model()->index(2, 1).data().toString(), QStringLiteral("Toner"));
}

// Shift+Tab at the first cell and Tab at the last leave the grid rather
// than wrap round, from a cell or from one being typed; come back to by Tab,
// the grid starts at the current row's first cell that takes typing, not
// where it was left.
TEST_F(ItemGrid, TabAtItsEdgesLeavesTheGridAndComingBackStartsAtTheRowsFirstCell)
{
    QLineEdit* before = addBoxesAround();
    model()->setColumnHidden(0, true);

    qm::test::clickCell(grid, 0, 1);
    qm::test::pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusName(), QStringLiteral("TextBefore"));

    qm::test::clickCell(grid, 2, 2);
    qm::test::pressKey(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("TextAfter"));

    // Typed into the first cell, then Shift+Tab: the text is in the row.
    qm::test::clickCell(grid, 0, 1);
    QTest::keyClicks(grid, QStringLiteral("P"));
    ASSERT_NE(grid->editor(), nullptr);
    QTest::keyClicks(grid->editor(), QStringLiteral("encil"));
    qm::test::pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(focusName(), QStringLiteral("TextBefore"));
    EXPECT_EQ(model()->index(0, 1).data().toString(), QStringLiteral("Pencil"));

    // Left at the quantity of the second row; Tab comes back to its name.
    qm::test::clickCell(grid, 1, 2);
    qm::test::clickThroughWindow(before);
    qm::test::pressKey(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("DataGrid2"));
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), 1);
}

// A cell come to by Tab (the typing carried on into it, or the grid walked
// with no cell open) and then clicked once has its text selected whole, so
// that what is typed replaces it, as in a spreadsheet; a second click places
// the caret, and so does F2. A cell not current is typed over after one
// click too.
TEST_F(ItemGrid, ACellComeToByTabAndClickedOnceIsTypedOver)
{
    model()->setColumnMoney(2, true);
    enum class Come { CarriedByTab, CarriedByShiftTab, WalkedByTab, NotCurrent };
    const struct {
        Come come;
        int row;
        int column;
        const char* typed;
    } cases[] = {
        {Come::CarriedByTab, 0, 2, "30"},     // Pen's quantity 2
        {Come::CarriedByShiftTab, 1, 1, "Ink"}, // Paper
        {Come::WalkedByTab, 2, 2, "45"},       // Ink's quantity 1
        {Come::NotCurrent, 1, 2, "29"},        // Paper's quantity 10
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.come));
        switch (c.come) {
        case Come::CarriedByTab:
            qm::test::clickCell(grid, c.row, c.column - 1);
            qm::test::Typist().type(QStringLiteral("Pens"));
            qm::test::Typist().press({QKeyCombination(Qt::Key_Tab)});
            ASSERT_NE(grid->editor(), nullptr) << "the typing carried on";
            break;
        case Come::CarriedByShiftTab:
            qm::test::clickCell(grid, c.row, c.column + 1);
            qm::test::Typist().type(QStringLiteral("11"));
            qm::test::Typist().press({QKeyCombination(Qt::SHIFT | Qt::Key_Backtab)});
            ASSERT_NE(grid->editor(), nullptr) << "the typing carried on";
            break;
        case Come::WalkedByTab:
            qm::test::clickCell(grid, c.row, c.column - 1);
            qm::test::Typist().press({QKeyCombination(Qt::Key_Tab)});
            ASSERT_EQ(grid->editor(), nullptr);
            break;
        case Come::NotCurrent:
            qm::test::clickCell(grid, 0, 1);
            break;
        }
        ASSERT_EQ(grid->row(), c.come == Come::NotCurrent ? 0 : c.row);
        qm::test::clickCell(grid, c.row, c.column);
        // The current cell clicked opens a moment later, as a person sees
        // before typing.
        if (c.come == Come::WalkedByTab) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return grid->editor() != nullptr; }, 2000));
        }
        qm::test::Typist().type(QString::fromLatin1(c.typed));
        ASSERT_NE(grid->editor(), nullptr);
        EXPECT_EQ(grid->editor()->text(), QString::fromLatin1(c.typed));
        qm::test::Typist().press({QKeyCombination(Qt::Key_Return)});
        EXPECT_EQ(grid->editor(), nullptr);
        EXPECT_EQ(rs.valueAt(c.row, c.column).toString(), QString::fromLatin1(c.typed));
    }

    // A second click into the cell's text gives the caret; typing goes in
    // where it stands, the rest of the text kept.
    qm::test::clickCell(grid, 0, 1);
    qm::test::Typist().type(QStringLiteral("Pen"));
    qm::test::Typist().press({QKeyCombination(Qt::Key_Tab)});
    ASSERT_NE(grid->editor(), nullptr);
    qm::test::clickCell(grid, 0, 2);
    ASSERT_NE(grid->editor(), nullptr);
    EXPECT_EQ(grid->editor()->selectedText(), QStringLiteral("30"));
    qm::test::clickCell(grid, 0, 2);
    ASSERT_NE(grid->editor(), nullptr);
    EXPECT_TRUE(grid->editor()->selectedText().isEmpty());
    qm::test::Typist().type(QStringLiteral("1"));
    EXPECT_EQ(grid->editor()->text().size(), 3);
    qm::test::Typist().press({QKeyCombination(Qt::Key_Escape)});

    // F2 on a cell come to by Tab: the caret at the end, a click then moves it.
    qm::test::clickCell(grid, 1, 1);
    qm::test::Typist().press({QKeyCombination(Qt::Key_Tab), QKeyCombination(Qt::Key_F2)});
    ASSERT_NE(grid->editor(), nullptr);
    EXPECT_TRUE(grid->editor()->selectedText().isEmpty());
    qm::test::clickCell(grid, 1, 2);
    EXPECT_TRUE(grid->editor()->selectedText().isEmpty());
    qm::test::Typist().press({QKeyCombination(Qt::Key_Escape)});
}

// A money cell takes only what an amount is written with; a text cell
// takes anything.
TEST_F(ItemGrid, AMoneyCellRefusesLettersTyped)
{
    model()->setColumnMoney(2, true);
    const struct {
        int column;
        const char* typed;
        const char* kept;
    } cases[] = {{2, "1a2b", "12"}, {2, "1,23x4.5y6", "1,234.56"}, {2, "7 ($-)", "7 ($-)"}, {1, "Ink 2b", "Ink 2b"}};
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        qm::test::clickCell(grid, row++ % 3, c.column);
        QTest::keyClicks(grid, typed.left(1)); // opens the cell's editor
        ASSERT_NE(grid->editor(), nullptr);
        QTest::keyClicks(grid->editor(), typed.mid(1));
        EXPECT_EQ(grid->editor()->text(), QString::fromLatin1(c.kept));
        QTest::keyClick(grid->editor(), Qt::Key_Escape);
        QApplication::processEvents();
    }
}

} // namespace

namespace {

TEST_F(ItemGrid, ColumnsHoldHeaderAndWidestValueAndTheLastFillsTheGrid)
{
    const QString header = QStringLiteral("Quantity Ordered By The Customer");
    model()->setColumnWidthTwips(0, 300);
    model()->setColumnWidthTwips(1, 300);
    model()->setColumnWidthTwips(2, 300);
    model()->setColumnCaption(0, header);
    rs.moveFirst();
    rs.setField("ItemName", QStringLiteral("Widget with a rather long name"));
    rs.update();
    QApplication::processEvents();
    const QFontMetrics cells(grid->font());
    QFont bold = grid->horizontalHeader()->font();
    bold.setBold(true);
    EXPECT_GE(grid->columnWidth(0), QFontMetrics(bold).horizontalAdvance(header));
    EXPECT_GE(grid->columnWidth(1), cells.horizontalAdvance(QStringLiteral("Widget with a rather long name")));
    EXPECT_EQ(grid->columnViewportPosition(2) + grid->columnWidth(2), grid->viewport()->width())
        << "the last column takes the rest";

    grid->setCurrentIndex(model()->index(1, 0));
    EXPECT_FALSE(grid->horizontalHeader()->highlightSections()) << "no bold header over the current cell";
}

} // namespace
