// A refusal answered by its key leaves the document that asked in front,
// the refused cell or box holding the focus, with a card window open beside
// it: the keys typed next land there, not in the other window or on a tab.
#include "sales/invoices_fixture.h"

#include "support/card_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;
using qm::test::Typist;

class RefusalFocus : public InvoiceWindowTest {
protected:
    // The invoice on File/Edit, the Customers window open beside it, the
    // invoice worked in again.
    frmInvoices& invoiceBesideCustomers()
    {
        frmInvoices& w = newInvoiceOnFilePage();
        ui::Form& customers = qm::test::openCustomersWindow();
        if (QMdiSubWindow* sub = customers.subWindow(); sub && w.subWindow())
            sub->move(w.subWindow()->geometry().right() + 4, 0);
        qm::test::fitMainWindow(customers);
        qm::test::fitMainWindow(w);
        customers_ = &customers;
        return w;
    }

    QMdiSubWindow* activeSubWindow() const
    {
        QMdiArea* area = app::MDIMain::instance().findChild<QMdiArea*>();
        return area ? area->activeSubWindow() : nullptr;
    }

    QPointer<ui::Form> customers_;
};

} // namespace

// A quantity past the largest refused at Tab, answered by Return: the
// invoice stays in front, its grid has the focus on the refused cell, and
// the next keys type into that cell.
TEST_F(RefusalFocus, ACellRefusedKeepsTheDocumentInFrontAndTheCellFocused)
{
    ScriptedDialogs dialogs;
    dialogs.answerByKeys();
    dialogs.answerAnyMessage(ui::vbOK);
    frmInvoices& w = invoiceBesideCustomers();
    ui::DataGrid* grid = w.DataGrid2;
    const int quantity = grid->gridModel()->columnIndex(QStringLiteral("Quantity"));
    ASSERT_GE(quantity, 0);
    qm::test::clickCell(grid, 0, quantity);
    ASSERT_EQ(activeSubWindow(), w.subWindow());

    Typist typist;
    typist.type(QStringLiteral("1234567890123456\t"));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown().constFirst().contains(QStringLiteral("Quantity cannot be larger than")))
        << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(activeSubWindow(), w.subWindow());
    EXPECT_TRUE(qm::test::focusIn(grid)) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    EXPECT_EQ(grid->currentIndex(), grid->gridModel()->index(0, quantity));

    // The correction typed at once is the cell's.
    Typist().type(QStringLiteral("7\t"));
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(grid->gridModel()->index(0, quantity).data().toString(), QStringLiteral("7"));
    EXPECT_EQ(activeSubWindow(), w.subWindow());
    ASSERT_TRUE(customers_);
    for (QLineEdit* e : customers_->findChildren<QLineEdit*>())
        EXPECT_FALSE(e->text().contains(u'7')) << e->objectName().toStdString();
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT Quantity FROM InvoiceItems WHERE strNumber = '0001'")),
              QStringLiteral("7"));
}

// A header box's refusal answered by Return: the box keeps the focus with
// its text, the invoice in front, and the next keys go into it.
TEST_F(RefusalFocus, AHeaderBoxRefusedKeepsTheFocusWithItsText)
{
    ScriptedDialogs dialogs;
    dialogs.answerByKeys();
    dialogs.answerAnyMessage(ui::vbOK);
    frmInvoices& w = invoiceBesideCustomers();
    qm::test::clickThroughWindow(w.TextDiscount);
    ASSERT_TRUE(qm::test::focusIn(w.TextDiscount));

    Typist typist;
    typist.press({QKeyCombination(Qt::CTRL | Qt::Key_A)});
    typist.type(QStringLiteral("abc\t"));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(activeSubWindow(), w.subWindow());
    EXPECT_TRUE(qm::test::focusIn(w.TextDiscount));

    Typist().press({QKeyCombination(Qt::CTRL | Qt::Key_A)});
    Typist().type(QStringLiteral("5\t"));
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(w.TextDiscount->text(), QStringLiteral("5.00"));
    EXPECT_EQ(activeSubWindow(), w.subWindow());
}

} // namespace qm::sales::test
