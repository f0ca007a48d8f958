// Every transaction window's File/Edit page as the form lays it out from
// the window's description: each box has a cell of its own, each caption
// stands beside or above the box it names, and no box is left off the page.
#include "invoices_fixture.h"

#include "purchasing/frmvendorpurchaseorders.h"
#include "purchasing/frmvendorinvoices.h"
#include "purchasing/frmvendorreturns.h"
#include "sales/frmcreditmemos.h"
#include "sales/frmreceipts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRect>
#include <QAbstractScrollArea>

namespace qm::sales::test {

namespace {

// The grid cells as rectangles: x column, y row.
QRect cellOf(QGridLayout* g, int index)
{
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    g->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return QRect(column, row, columnSpan, rowSpan);
}

std::string itemName(QGridLayout* g, int index)
{
    QLayoutItem* item = g->itemAt(index);
    if (QWidget* w = item->widget())
        return w->objectName().toStdString();
    QStringList names;
    if (QLayout* l = item->layout())
        for (int k = 0; k < l->count(); ++k)
            if (QWidget* w = l->itemAt(k)->widget())
                names << w->objectName();
    return names.join(u'+').toStdString();
}

// Each widget of the grid with its cell; the widgets of a nested row share it.
QHash<QWidget*, QRect> widgetCells(QGridLayout* g)
{
    QHash<QWidget*, QRect> cells;
    for (int i = 0; i < g->count(); ++i) {
        QLayoutItem* item = g->itemAt(i);
        if (QWidget* w = item->widget())
            cells.insert(w, cellOf(g, i));
        else if (QLayout* l = item->layout())
            for (int k = 0; k < l->count(); ++k)
                if (QWidget* w = l->itemAt(k)->widget())
                    cells.insert(w, cellOf(g, i));
    }
    return cells;
}

void checkFilePage(forms::TransactionForm& w, const char* window)
{
    SCOPED_TRACE(window);
    auto* g = qobject_cast<QGridLayout*>(w.FrameFile->layout());
    ASSERT_NE(g, nullptr);

    for (int i = 0; i < g->count(); ++i)
        for (int k = i + 1; k < g->count(); ++k)
            EXPECT_FALSE(cellOf(g, i).intersects(cellOf(g, k)))
                << itemName(g, i) << " and " << itemName(g, k) << " share a cell";

    const QHash<QWidget*, QRect> cells = widgetCells(g);
    for (QWidget* box : w.FrameFile->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool input = qobject_cast<QLineEdit*>(box) || qobject_cast<QComboBox*>(box)
                           || qobject_cast<QAbstractScrollArea*>(box) || qobject_cast<QAbstractButton*>(box);
        // Pop-ups (the calendar, the pickers) stand over the page when asked for.
        if (input && !box->isHidden()) {
            EXPECT_TRUE(cells.contains(box)) << box->objectName().toStdString() << " is not on the page";
        }
    }

    for (QLabel* label : w.FrameFile->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        QWidget* buddy = label->buddy();
        if (!buddy)
            continue;
        ASSERT_TRUE(cells.contains(label)) << label->objectName().toStdString();
        ASSERT_TRUE(cells.contains(buddy)) << buddy->objectName().toStdString();
        const QRect l = cells.value(label), b = cells.value(buddy);
        const bool beside = l.y() == b.y() && l.right() + 1 == b.x();
        const bool above = l.x() == b.x() && l.bottom() + 1 == b.y();
        EXPECT_TRUE(beside || above) << label->objectName().toStdString() << " stands away from "
                                     << buddy->objectName().toStdString();
    }
}

template <class Window>
void checkWindow(const char* name)
{
    Window& w = ui::instance<Window>();
    w.showForm();
    QApplication::processEvents();
    checkFilePage(w, name);
    w.close();
    QApplication::processEvents();
}

} // namespace

TEST_F(InvoiceWindowTest, EveryTransactionWindowGivesEachBoxACellWithItsCaptionBesideIt)
{
    checkWindow<frmInvoices>("invoices");
    checkWindow<frmCreditMemos>("credit memos");
    checkWindow<frmReceipts>("receipts");
    checkWindow<purchasing::frmVendorPurchaseOrders>("purchase orders");
    checkWindow<purchasing::frmVendorInvoices>("vendor invoices");
    checkWindow<purchasing::frmVendorReturns>("vendor returns");
}

} // namespace qm::sales::test
