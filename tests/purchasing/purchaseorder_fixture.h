#pragma once
// A temporary company as the program folder, the main window's connect
// string pointing at it, a fixed clock and a small default-data cache; and
// helpers to drive the purchase order window as a user does.
#include "app/defaultcache.h"
#include "app/mdimain.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "platform/data.h"
#include "platform/datagrid.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/ui_helpers.h"
#include "platform/usformat.h"
#include "purchasing/purchaseorders.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace qm::purchasing::test {

class PurchaseOrderWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previousFolder_ = files::programFolder();
        files::setProgramFolder(dir.path());
        dbPath = dir.filePath(QStringLiteral("DB.mdb"));
        ASSERT_TRUE(database::createCompanyDatabase(dbPath).ok());
        const database::DsnWriteResult dsn = database::writeDsnFile(dbPath, dir.path());
        ASSERT_TRUE(dsn.ok);
        previousConnect_ = app::MDIMain::instance().ConnectString;
        app::MDIMain::instance().ConnectString = database::connectStringFor(dsn.dsnPath);
        us::setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        previousCache_ = app::DefaultArray;
        previousCount_ = app::DefaultArrayCount;
        QStringList cache(17, QString());
        cache[1] = QStringLiteral("Main Street Bakery");
        cache << QStringLiteral("VendorName|Acme Supply|12 Main St|Springfield|IL|USA|62701|(217) 555-0100")
              << QStringLiteral("VendorItem|Widget|W-1|Blue widget|2.50|Parts|501 Purchases")
              << QStringLiteral("PurchaseTerm|Net 30")
              << QStringLiteral("ShippingMethod|UPS Ground")
              << QStringLiteral("Employee|0000000001|Baker, Ann Lee|1 Oak|x|y|z");
        app::DefaultArray = cache;
        app::DefaultArrayCount = qint32(cache.size()) - 1;
        db = data::Connection::open(app::MDIMain::instance().ConnectString);
        db.execute(QStringLiteral("INSERT INTO Vendors (strNumber, CompanyName) VALUES ('0000000001', 'Acme Supply')"));
        db.execute(QStringLiteral("INSERT INTO VendorItems (strNumber, ItemName) VALUES ('0000000001', 'Widget')"));
    }

    void TearDown() override
    {
        sales::TransactionForm::openDocument = nullptr;
        ui::closeAll();
        qm::test::flushDeletes();
        db.close();
        app::DefaultArray = previousCache_;
        app::DefaultArrayCount = previousCount_;
        us::clearNow();
        app::MDIMain::instance().ConnectString = previousConnect_;
        files::setProgramFolder(previousFolder_);
    }

    frmVendorPurchaseOrders& openWindow()
    {
        frmVendorPurchaseOrders& w = ui::instance<frmVendorPurchaseOrders>();
        w.showForm();
        qm::test::showActive(*w.window());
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

    QString stored(const QString& sql, const data::Params& params = {})
    {
        const data::QueryResult r = db.query(sql, params);
        if (r.isEmpty())
            return QStringLiteral("<none>");
        const QVariant v = r.rows.first().first();
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }

    int count(const QString& sql, const data::Params& params = {})
    {
        return db.query(sql, params).rows.first().first().toInt();
    }

    static int column(ui::DataGrid* grid, const QString& field)
    {
        return grid->gridModel()->recordset()->fieldIndex(field);
    }

    // Types into one cell of the item grid, then moves to another column of
    // the row, which ends the edit.
    static void typeCell(ui::DataGrid* grid, int row, const QString& field, const QString& text)
    {
        const QModelIndex at = grid->gridModel()->index(row, column(grid, field));
        grid->setCurrentIndex(at);
        grid->edit(at);
        QApplication::processEvents();
        ASSERT_NE(grid->editor(), nullptr) << field.toStdString();
        grid->editor()->selectAll();
        QTest::keyClicks(grid->editor(), text);
        const QString next = field == QLatin1String("Description") ? QStringLiteral("ItemNumber")
                                                                    : QStringLiteral("Description");
        grid->setCurrentIndex(grid->gridModel()->index(row, column(grid, next)));
        QApplication::processEvents();
    }

    // Picks an entry of a combo's list as a user does.
    static void pick(ui::ComboBox* combo, const QString& entry)
    {
        const int index = combo->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        combo->blockSignals(true);
        combo->setCurrentIndex(-1);
        combo->blockSignals(false);
        combo->setListIndex(index);
        QApplication::processEvents();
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

    static QString cell(ui::DataGrid* grid, int row, const QString& field)
    {
        return grid->gridModel()->index(row, column(grid, field)).data().toString();
    }

    QTemporaryDir dir;
    QString dbPath;
    data::Connection db;

private:
    QString previousFolder_;
    QString previousConnect_;
    QStringList previousCache_;
    qint32 previousCount_ = 0;
};

} // namespace qm::purchasing::test
