#pragma once
// A temporary company as the program folder, the main window's connect
// string pointing at it, a fixed clock and a small default-data cache; and
// helpers to drive the vendor return window.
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
#include "purchasing/vendorreturns.h"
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

class VendorReturnWindowTest : public ::testing::Test {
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
        cache << QStringLiteral("VendorName|Bolt Supply|5 Iron Rd|Tulsa|OK|USA|74101|(918) 555-0100")
              << QStringLiteral("VendorItem|Hex bolt|B-12|Steel bolt|0.25|Hardware|501 Purchases")
              << QStringLiteral("Employee|0000000001|Baker, Ann Lee|1 Oak|x|y|z")
              << QStringLiteral("ChrtAccnts|EXPENSES")
              << QStringLiteral("ChrtAccnts|501 Purchases");
        app::DefaultArray = cache;
        app::DefaultArrayCount = qint32(cache.size()) - 1;
        db = data::Connection::open(app::MDIMain::instance().ConnectString);
        db.execute(QStringLiteral("INSERT INTO Vendors (strNumber, CompanyName) VALUES ('0000000001', 'Bolt Supply')"));
        db.execute(QStringLiteral("INSERT INTO VendorItems (strNumber, ItemName) VALUES ('0000000001', 'Hex bolt')"));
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

    frmVendorReturns& openWindow()
    {
        frmVendorReturns& w = ui::instance<frmVendorReturns>();
        w.showForm();
        qm::test::showActive(*w.window());
        return w;
    }

    // A vendor invoice as the vendor invoice window stores it.
    void addVendorInvoice(const QString& number, const QString& date, const QString& vendor, const QString& total)
    {
        const QDate d = *us::parseDate(date);
        db.execute(QStringLiteral("INSERT INTO VendorInvoices (strNumber, Invoice, DateSort, DateCreated, VendorName, "
                                  "TotalAmnt, TotalPaid, TotalDue) VALUES (?, ?, ?, ?, ?, ?, ' ', ?)"),
                   {number.rightJustified(10, u'0'), QStringLiteral("VI-") + number, us::dateSort(d),
                    us::displayDate(d), vendor, total, total});
    }

    void addPayment(const QString& vendorInvoice, const QString& payment)
    {
        db.execute(QStringLiteral("INSERT INTO BankTrans (strNumber, VendorInvoice, Payment) VALUES ('1', ?, ?)"),
                   {vendorInvoice, payment});
    }

    // A return another workstation stored.
    void addReturn(const QString& number, const QString& date, const QString& vendor, const QString& link,
                   const QString& total, const QString& city = QStringLiteral(" "))
    {
        const QDate d = *us::parseDate(date);
        db.execute(QStringLiteral("INSERT INTO VendorReturns (strNumber, VendorReturn, DateSort, DateCreated, "
                                  "VendorName, City, Invoice, TotalAmnt) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {number.rightJustified(10, u'0'), QStringLiteral("VR-") + number, us::dateSort(d),
                    us::displayDate(d), vendor, city, link, total});
    }

    QString stored(const QString& sql, const data::Params& params = {})
    {
        const data::QueryResult r = db.query(sql, params);
        return r.isEmpty() ? QStringLiteral("<none>") : r.rows.first().first().toString();
    }

    int count(const QString& sql, const data::Params& params = {})
    {
        return db.query(sql, params).rows.first().first().toInt();
    }

    // "paid / due" of a vendor invoice as stored.
    QString paidDue(const QString& invoice)
    {
        const data::QueryResult r =
            db.query(QStringLiteral("SELECT TotalPaid, TotalDue FROM VendorInvoices WHERE Invoice = ?"), {invoice});
        return r.isEmpty() ? QStringLiteral("<none>")
                           : r.rows.first().at(0).toString() + QStringLiteral(" / ") + r.rows.first().at(1).toString();
    }

    static int column(ui::DataGrid* grid, const QString& field)
    {
        return grid->gridModel()->recordset()->fieldIndex(field);
    }

    // Types into one cell of the item grid as a user does, then moves on to
    // another column, which ends the edit.
    static void typeCell(ui::DataGrid* grid, int row, const QString& field, const QString& text)
    {
        const QModelIndex at = grid->gridModel()->index(row, column(grid, field));
        grid->setCurrentIndex(at);
        grid->edit(at);
        QApplication::processEvents();
        ASSERT_NE(grid->editor(), nullptr) << field.toStdString();
        grid->editor()->selectAll();
        QTest::keyClicks(grid->editor(), text);
        const QString next = field == QLatin1String("ItemName") ? QStringLiteral("Description") : QStringLiteral("ItemName");
        grid->setCurrentIndex(grid->gridModel()->index(row, column(grid, next)));
        QApplication::processEvents();
    }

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

    static QString cell(ui::DataGrid* grid, int row, const QString& field)
    {
        return grid->gridModel()->index(row, column(grid, field)).data().toString();
    }

    static QString lockedText()
    {
        return QStringLiteral("Form edit commands are locked\r\nby another user workstation.");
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
