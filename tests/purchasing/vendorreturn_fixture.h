#pragma once
// A temporary company as the program folder, the main window's connect
// string pointing at it, a fixed clock and a small default-data cache; and
// helpers to drive the vendor return window.
#include "app/defaultcache.h"
#include "app/mdimain.h"
#include "platform/data.h"
#include "platform/datagrid.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/ui_helpers.h"
#include "platform/usformat.h"
#include "purchasing/frmvendorreturns.h"
#include "support/company_fixture.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace qm::purchasing::test {

class VendorReturnWindowTest : public qm::test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        if (HasFatalFailure())
            return;
        useCache({QStringLiteral("VendorName|Bolt Supply|5 Iron Rd|Tulsa|OK|USA|74101|(918) 555-0100"),
                  QStringLiteral("VendorItem|Hex bolt|B-12|Steel bolt|0.25|Hardware|501 Purchases"),
                  QStringLiteral("Employee|0000000001|Baker, Ann Lee|1 Oak|x|y|z"),
                  QStringLiteral("ChrtAccnts|EXPENSES"),
                  QStringLiteral("ChrtAccnts|501 Purchases")});
        db.execute(QStringLiteral("INSERT INTO Vendors (strNumber, CompanyName) VALUES ('0000000001', 'Bolt Supply')"));
        db.execute(QStringLiteral("INSERT INTO VendorItems (strNumber, ItemName) VALUES ('0000000001', 'Hex bolt')"));
    }

    void TearDown() override
    {
        forms::TransactionForm::openDocument = nullptr;
        CompanyFixture::TearDown();
    }

    frmVendorReturns& openWindow()
    {
        frmVendorReturns& w = ui::instance<frmVendorReturns>();
        w.showForm();
        qm::test::showActive(*w.window());
        qm::test::fitMainWindow(w);
        return w;
    }

    // A vendor invoice as the vendor invoice window stores it, with the one
    // row that makes its total.
    void addVendorInvoice(const QString& number, const QString& date, const QString& vendor, const QString& total)
    {
        const QDate d = *us::parseDate(date);
        db.execute(QStringLiteral("INSERT INTO VendorInvoices (strNumber, Invoice, DateSort, DateCreated, VendorName, "
                                  "SubTotal, TotalAmnt, TotalPaid, TotalDue) VALUES (?, ?, ?, ?, ?, ?, ?, ' ', ?)"),
                   {number.rightJustified(10, u'0'), QStringLiteral("VI-") + number, us::dateSort(d),
                    us::displayDate(d), vendor, total, total, total});
        addItem(QStringLiteral("VendorInvoiceItems"), QStringLiteral("InvoiceNumber"), number, d, total);
    }

    // A bank payment of its own number naming the vendor invoice.
    void addPayment(const QString& vendorInvoice, const QString& payment)
    {
        db.execute(QStringLiteral("INSERT INTO BankTrans (strNumber, VendorInvoice, Payment) "
                                  "SELECT printf('%010d', count(*) + 1), ?, ? FROM BankTrans"),
                   {vendorInvoice, payment});
    }

    // A return another workstation stored.
    void addReturn(const QString& number, const QString& date, const QString& vendor, const QString& link,
                   const QString& total, const QString& city = QStringLiteral(" "))
    {
        const QDate d = *us::parseDate(date);
        db.execute(QStringLiteral("INSERT INTO VendorReturns (strNumber, VendorReturn, DateSort, DateCreated, "
                                  "VendorName, City, Invoice, SubTotal, TotalAmnt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {number.rightJustified(10, u'0'), QStringLiteral("VR-") + number, us::dateSort(d),
                    us::displayDate(d), vendor, city, link, total, total});
        addItem(QStringLiteral("VendorReturnItems"), QStringLiteral("VendorReturn"), number, d, total);
    }

    // A document's one row of hex bolts at the price that makes `total`.
    void addItem(const QString& table, const QString& link, const QString& number, const QDate& d,
                 const QString& total)
    {
        if (total.trimmed().isEmpty())
            return;
        db.execute(QStringLiteral("INSERT INTO %1 (%2, strNumber, DateSort, DateItem, ItemName, ItemNumber, "
                                  "Description, Quantity, UnitPrice, Amount, Account) VALUES (?, '0001', ?, ?, "
                                  "'Hex bolt', 'B-12', 'Steel bolt', '1', ?, ?, '501 Purchases')")
                       .arg(table, link),
                   {number.rightJustified(10, u'0'), us::dateSort(d), us::displayDate(d), total, total});
    }

    // "paid / due" of a vendor invoice as stored.
    QString paidDue(const QString& invoice)
    {
        const data::QueryResult r =
            db.query(QStringLiteral("SELECT TotalPaid, TotalDue FROM VendorInvoices WHERE Invoice = ?"), {invoice});
        return r.isEmpty() ? QStringLiteral("<none>")
                           : r.rows.first().at(0).toString() + QStringLiteral(" / ") + r.rows.first().at(1).toString();
    }

    // Types into one cell of the item grid as a user does, then moves on to
    // another column, which ends the edit.
    static void typeCell(ui::DataGrid* grid, int row, const QString& field, const QString& text)
    {
        const QString next = field == QLatin1String("ItemName") ? QStringLiteral("Description") : QStringLiteral("ItemName");
        typeInto(grid, row, field, text, next);
    }

    static QString lockedText()
    {
        return QStringLiteral("Form edit commands are locked\r\nby another user workstation.");
    }
};

} // namespace qm::purchasing::test
