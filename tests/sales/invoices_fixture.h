#pragma once
// A temporary company with its data-source definition as the program
// folder, the main window's connect string pointing at it, a fixed clock and
// a small default-data cache; and helpers to drive the invoice window.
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
#include "sales/invoices.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace qm::sales::test {

class InvoiceWindowTest : public ::testing::Test {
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
        cache << QStringLiteral("CustomerName|Acme Supply|12 Main St|Springfield|IL|USA|62701|(217) 555-1212")
              << QStringLiteral("Items|Widget|W-1|Parts|Blue widget|19.99")
              << QStringLiteral("PurchaseTerm|Net 30")
              << QStringLiteral("ShippingMethod|UPS Ground")
              << QStringLiteral("Employee|0000000001|Baker, Ann Lee|1 Oak|x|y|z");
        app::DefaultArray = cache;
        app::DefaultArrayCount = qint32(cache.size()) - 1;
        db = data::Connection::open(app::MDIMain::instance().ConnectString);
        db.execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName) VALUES ('0000000001', 'Acme Supply')"));
        db.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName) VALUES ('0000000001', 'Widget')"));
    }

    void TearDown() override
    {
        TransactionForm::openDocument = nullptr;
        ui::closeAll();
        qm::test::flushDeletes();
        db.close();
        app::DefaultArray = previousCache_;
        app::DefaultArrayCount = previousCount_;
        us::clearNow();
        app::MDIMain::instance().ConnectString = previousConnect_;
        files::setProgramFolder(previousFolder_);
    }

    frmInvoices& openWindow()
    {
        frmInvoices& w = ui::instance<frmInvoices>();
        w.showForm();
        qm::test::showActive(*w.window());
        fitMainWindow(w);
        return w;
    }

    // The main window keeps the size it took for the first child shown in
    // the process; make it hold this one whole, so that clicks land inside
    // it whatever ran before.
    static void fitMainWindow(QWidget& form)
    {
        QWidget* main = form.window();
        QWidget* frame = form.parentWidget();
        if (main == &form || !frame)
            return;
        const QPoint end = frame->mapTo(main, QPoint(frame->width(), frame->height()));
        const QSize need(qMax(main->width(), end.x() + 16), qMax(main->height(), end.y() + 16));
        if (need != main->size()) {
            main->resize(need);
            QApplication::processEvents();
        }
    }

    // An invoice row as another program would store it.
    void addInvoice(const QString& number, const QString& date, const QString& customer,
                    const QString& city = QStringLiteral(" "))
    {
        const QDate d = *us::parseDate(date);
        db.execute(QStringLiteral("INSERT INTO Invoices (strNumber, Invoice, DateSort, DateCreated, CustomerName, "
                                  "City, TotalAmnt) VALUES (?, ?, ?, ?, ?, ?, ' ')"),
                   {number.rightJustified(10, u'0'), QStringLiteral("I-") + number, us::dateSort(d),
                    us::displayDate(d), customer, city});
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

    static int column(ui::DataGrid* grid, const QString& field)
    {
        return grid->gridModel()->recordset()->fieldIndex(field);
    }

    // Types into one cell of the item grid as a user does, then moves on to
    // the next column, which ends the edit.
    static void typeCell(ui::DataGrid* grid, int row, const QString& field, const QString& text)
    {
        const QModelIndex at = grid->gridModel()->index(row, column(grid, field));
        grid->setCurrentIndex(at);
        grid->edit(at);
        QApplication::processEvents();
        ASSERT_NE(grid->editor(), nullptr) << field.toStdString();
        grid->editor()->selectAll();
        QTest::keyClicks(grid->editor(), text);
        grid->setCurrentIndex(grid->gridModel()->index(row, column(grid, QStringLiteral("ItemName"))));
        QApplication::processEvents();
    }

    // Picks an entry of a combo's list as a user does (Click runs even for
    // the entry that is already current).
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

    QTemporaryDir dir;
    QString dbPath;
    data::Connection db;

private:
    QString previousFolder_;
    QString previousConnect_;
    QStringList previousCache_;
    qint32 previousCount_ = 0;
};

} // namespace qm::sales::test
