#pragma once
// One invoice of today (so that the list shows it) with one item row, opened
// on File/Edit with a quantity typed into its item grid: leaving the grid
// saves the row, and a lock held elsewhere makes that save wait.
#include "app/mdimain.h"
#include "platform/datagrid.h"
#include "platform/forms.h"
#include "platform/recordset.h"
#include "platform/ui_helpers.h"
#include "sales/frminvoices.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace qm::app::test {

inline void addTypedInvoice(const std::function<void(const QString&)>& execute)
{
    execute(QStringLiteral("INSERT INTO Invoices (strNumber, Invoice, DateSort, DateCreated, CustomerName, "
                           "TotalAmnt) VALUES ('0000000001', 'I-1', '20260703', '07/03/26', 'Acme Supply', ' ')"));
    execute(QStringLiteral("INSERT INTO InvoiceItems (strNumber, InvoiceNumber, ItemName, Quantity) "
                           "VALUES ('0001', '0000000001', 'Widget', '3')"));
}

// The invoice's window with 5 typed over the row's quantity of 3, the grid's
// current cell moved on to its item name: the row is pending until the grid
// is left.
inline sales::frmInvoices& invoiceWithQuantityTyped(MDIMain& main)
{
    main.menuItem(QStringLiteral("mnuCustomersInvoices"))->trigger();
    qm::test::flushDeletes();
    auto& w = ui::instance<sales::frmInvoices>();
    qm::test::fitMainWindow(w);
    qm::test::clickTab(w.TabStrip1, 1);
    ui::DataGrid* grid = w.DataGrid2;
    auto at = [grid](const char* field) {
        return grid->gridModel()->index(0, grid->gridModel()->recordset()->fieldIndex(QString::fromLatin1(field)));
    };
    EXPECT_EQ(at("ItemName").data().toString(), QStringLiteral("Widget")) << "the invoice's own row";
    grid->setCurrentIndex(at("Quantity"));
    grid->edit(at("Quantity"));
    QApplication::processEvents();
    EXPECT_NE(grid->editor(), nullptr);
    if (grid->editor()) {
        grid->editor()->selectAll();
        QTest::keyClicks(grid->editor(), QStringLiteral("5"));
    }
    grid->setCurrentIndex(at("ItemName"));
    QApplication::processEvents();
    return w;
}

} // namespace qm::app::test
