#pragma once
// A temporary company as the program folder, the main window's connect
// string pointing at it, a fixed clock and a small default-data cache; and
// helpers to drive the purchase order window as a user does.
#include "app/defaultcache.h"
#include "app/mdimain.h"
#include "platform/data.h"
#include "platform/datagrid.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/ui_helpers.h"
#include "platform/usformat.h"
#include "purchasing/frmvendorpurchaseorders.h"
#include "support/company_fixture.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace qm::purchasing::test {

class PurchaseOrderWindowTest : public qm::test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        if (HasFatalFailure())
            return;
        useCache({QStringLiteral("VendorName|Acme Supply|12 Main St|Springfield|IL|USA|62701|(217) 555-0100"),
                  QStringLiteral("VendorItem|Widget|W-1|Blue widget|2.50|Parts|501 Purchases"),
                  QStringLiteral("PurchaseTerm|Net 30"),
                  QStringLiteral("ShippingMethod|UPS Ground"),
                  QStringLiteral("Employee|0000000001|Baker, Ann Lee|1 Oak|x|y|z")});
        db.execute(QStringLiteral("INSERT INTO Vendors (strNumber, CompanyName) VALUES ('0000000001', 'Acme Supply')"));
        db.execute(QStringLiteral("INSERT INTO VendorItems (strNumber, ItemName) VALUES ('0000000001', 'Widget')"));
    }

    void TearDown() override
    {
        forms::TransactionForm::openDocument = nullptr;
        CompanyFixture::TearDown();
    }

    frmVendorPurchaseOrders& openWindow()
    {
        frmVendorPurchaseOrders& w = ui::instance<frmVendorPurchaseOrders>();
        w.showForm();
        qm::test::showActive(*w.window());
        qm::test::fitMainWindow(w);
        return w;
    }

    // An order row as another program would store it.
    void addOrder(const QString& number, const QString& date, const QString& vendor,
                  const QString& city = QStringLiteral(" "))
    {
        const QDate d = *us::parseDate(date);
        db.execute(QStringLiteral("INSERT INTO VendorPOrders (strNumber, PurchaseOrder, DateSort, DateCreated, "
                                  "VendorName, City, TotalAmnt) VALUES (?, ?, ?, ?, ?, ?, ' ')"),
                   {number.rightJustified(10, u'0'), QStringLiteral("PO-") + number, us::dateSort(d),
                    us::displayDate(d), vendor, city});
    }

    // Tells a NULL column from a blank one, unlike the shared helper.
    QString stored(const QString& sql, const data::Params& params = {})
    {
        const data::QueryResult r = db.query(sql, params);
        if (r.isEmpty())
            return QStringLiteral("<none>");
        const QVariant v = r.rows.first().first();
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }

    // Types into one cell of the item grid, then moves to another column of
    // the row, which ends the edit.
    static void typeCell(ui::DataGrid* grid, int row, const QString& field, const QString& text)
    {
        const QString next = field == QLatin1String("Description") ? QStringLiteral("ItemNumber")
                                                                    : QStringLiteral("Description");
        typeInto(grid, row, field, text, next);
    }

    // Moves to the row's Item Name cell, where the item picker shows, and
    // picks a vendor item from it.
    static void pickItem(frmVendorPurchaseOrders& w, int row, const QString& name)
    {
        w.DataGrid2->setCurrentIndex(w.DataGrid2->gridModel()->index(row, column(w.DataGrid2, QStringLiteral("ItemName"))));
        QApplication::processEvents();
        ASSERT_TRUE(w.ComboItem->isVisible());
        pick(w.ComboItem, name);
    }
};

} // namespace qm::purchasing::test
