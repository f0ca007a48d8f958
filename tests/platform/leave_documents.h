#pragma once
// The document windows' Discount, Shipping and Date boxes left every way
// with a text their check refuses: the document row keeps what it held.
#include <functional>
#include <gtest/gtest.h>

#include "app/mdimain.h"
#include "forms/transactionform.h"
#include "platform/leave_paths.h"
#include "platform/data.h"
#include "platform/datagrid.h"
#include "platform/usformat.h"

namespace qm::test {

// The document window opened as the program does, showing a new document.
template <class W>
W& windowWithNewDocument()
{
    showActive(qm::app::MDIMain::instance());
    W& w = qm::ui::instance<W>();
    w.showForm();
    fitMainWindow(w);
    w.CreateNewRecord();
    return w;
}

// Every way to leave a document's header box. The window's own New button
// sits on the list page, which a refused box never lets show; Close All and
// Exit come last, as they close the other window on their way.
inline QList<Leave> documentLeaves()
{
    return {Leave::Tab,          Leave::ShiftTab,         Leave::ClickIntoBox, Leave::TabStrip,
            Leave::OtherWindowClient, Leave::OtherWindowFrame, Leave::Close,   Leave::CloseAll, Leave::Exit};
}

// Opens the window as the program does, makes a new document and leaves
// each box of the table every way with a text its check refuses: its
// Discount and Shipping holding a word, its Date emptied (a document always
// has a date: the one it was stored with stays).
template <class W>
void documentBoxesNeverStoreARefusedText(ScriptedDialogs& dialogs, data::Connection& db, const QString& table)
{
    struct Box {
        const char* column;
        const char* stored; // what is read of the row
        const char* typed;
        const char* message;
        const char* title;
        bool restores; // the refusal puts back what the box held
        const char* mended;
        const char* mendedStored;
    };
    const Box boxes[] = {
        {"Discount", "Discount", "abc", "Please enter a valid currency amount.", "Currency", true, "7", "7.00"},
        {"Shipping", "Shipping", "abc", "Please enter a valid currency amount.", "Currency", true, "7", "7.00"},
        {"DateCreated", "DateCreated || '|' || DateSort", "", "Please enter a valid date.", "Date", false, "4/1/2026",
         "04/01/26|20260401"},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.column);
        W& w = windowWithNewDocument<W>();
        const QString number = w.LabelstrNumber->caption();
        ASSERT_FALSE(number.isEmpty());
        const QString column = QLatin1String(b.column);
        LeaveTarget t;
        t.form = &w;
        t.box = column == QLatin1String("Discount") ? w.TextDiscount
                : column == QLatin1String("Shipping") ? w.TextShipping
                                                     : w.TextDateCreated;
        t.sameWindowBox = t.box == w.TextDiscount ? w.TextShipping : w.TextDiscount;
        t.tabs = w.TabStrip1;
        t.otherTab = 0;
        t.other = OtherWindow::open(false);
        placeBeside(t.other, &w);
        const auto stored = [&] {
            const data::QueryResult r = db.query(
                QStringLiteral("SELECT %1 AS v FROM %2 WHERE strNumber = ?").arg(QLatin1String(b.stored), table),
                {number});
            return r.rows.isEmpty() ? QStringLiteral("<none>") : r.text(0, QStringLiteral("v"));
        };
        const int documents = db.query(QStringLiteral("SELECT strNumber FROM %1").arg(table)).rows.size();
        if (column == QLatin1String("DateCreated")) {
            EXPECT_TRUE(qm::us::isBoxDate(stored().section(u'|', 0, 0))) << "a new document is dated";
        }
        // Refused under the title of what it is; a box whose refusal puts
        // back what it held shows that again.
        refusedTextIsNeverStored(t, dialogs, QString::fromLatin1(b.message), QString::fromLatin1(b.title), stored,
                                 QString::fromLatin1(b.typed), documentLeaves(), b.restores);
        EXPECT_EQ(db.query(QStringLiteral("SELECT strNumber FROM %1").arg(table)).rows.size(), documents);
        EXPECT_EQ(w.LabelstrNumber->caption(), number);

        // Mended, it is stored on the way to the list.
        typeOver(t.box, QString::fromLatin1(b.mended));
        clickAt(w.TabStrip1, w.TabStrip1->tabRect(0).center());
        EXPECT_EQ(w.TabStrip1->selectedIndex(), 0);
        EXPECT_EQ(stored(), QString::fromLatin1(b.mendedStored));
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        w.unload();
        flushDeletes();
    }
}

// Arrowing down past the last item row, or Tab off its last cell, stores no
// row; something typed on the new line adds one.
template <class W>
void arrowingPastTheLastItemRowStoresNoRow(ScriptedDialogs& dialogs, data::Connection& db, const QString& itemTable,
                                           const QString& link)
{
    W& w = windowWithNewDocument<W>();
    const QString number = w.LabelstrNumber->caption();
    qm::ui::DataGrid* grid = w.DataGrid2;
    const auto storedRows = [&] {
        return db.query(QStringLiteral("SELECT strNumber FROM %1 WHERE %2 = ?").arg(itemTable, link), {number})
            .rows.size();
    };
    // A document may start without rows: then its new line is the last.
    const int rows = w.itemRecordset().recordCount();
    const int last = qMax(rows - 1, 0);
    ASSERT_EQ(storedRows(), rows);
    const int quantity = grid->gridModel()->columnIndex(QStringLiteral("Quantity"));
    ASSERT_GE(quantity, 0);

    clickCell(grid, last, quantity);
    for (int i = 0; i < 3; ++i)
        pressKey(Qt::Key_Down);
    EXPECT_EQ(w.itemRecordset().recordCount(), rows);
    EXPECT_EQ(storedRows(), rows);

    // Tab off the last shown cell of the last row.
    int lastColumn = 0;
    for (int c = 0; c < grid->gridModel()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            lastColumn = c;
    clickCell(grid, last, lastColumn);
    pressKey(Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(w.itemRecordset().recordCount(), rows);
    EXPECT_EQ(storedRows(), rows);

    // A letter a money cell refuses, typed on the new line, makes no row;
    // the cell says why.
    const int unitPrice = grid->gridModel()->columnIndex(QStringLiteral("UnitPrice"));
    ASSERT_GE(unitPrice, 0);
    clickCell(grid, last, unitPrice);
    if (rows > 0)
        pressKey(Qt::Key_Down);
    ASSERT_EQ(grid->currentIndex().row(), rows);
    dialogs.expect(QStringLiteral("Please enter a valid currency amount."), QStringLiteral("Currency"), qm::ui::vbOK);
    typeKeys(grid, QStringLiteral("x"));
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    pressKey(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(w.itemRecordset().recordCount(), rows);
    EXPECT_EQ(storedRows(), rows);

    // A quantity typed on the new line makes it a row of the document.
    clickCell(grid, last, quantity);
    pressKey(Qt::Key_Down);
    ASSERT_EQ(grid->currentIndex().row(), rows);
    typeKeys(grid, QStringLiteral("5"));
    pressKey(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w.itemRecordset().recordCount(), rows + 1);
    clickTab(w.TabStrip1, 0);
    EXPECT_EQ(storedRows(), rows + 1);
    const data::QueryResult typed = db.query(
        QStringLiteral("SELECT Quantity FROM %1 WHERE %2 = ? ORDER BY strNumber").arg(itemTable, link), {number});
    ASSERT_EQ(typed.rows.size(), rows + 1);
    EXPECT_EQ(typed.text(rows, QStringLiteral("Quantity")), QStringLiteral("5"));
    w.unload();
    flushDeletes();
}

} // namespace qm::test
