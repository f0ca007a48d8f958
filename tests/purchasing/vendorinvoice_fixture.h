#pragma once
// A temporary company as the program folder, the main window's connect
// string pointing at it, a fixed clock and a small default-data cache; and
// helpers to drive the vendor invoice window.
#include "app/defaultcache.h"
#include "app/mdimain.h"
#include "platform/data.h"
#include "platform/datagrid.h"
#include "platform/forms.h"
#include "platform/money.h"
#include "platform/textfile.h"
#include "platform/ui_helpers.h"
#include "platform/usformat.h"
#include "purchasing/frmvendorinvoices.h"
#include "support/company_fixture.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace qm::purchasing::test {

class VendorInvoiceWindowTest : public qm::test::CompanyFixture {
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
                  QStringLiteral("Employee|0000000001|Baker, Ann Lee|1 Oak|x|y|z"),
                  QStringLiteral("ChrtAccnts|ASSETS"),
                  QStringLiteral("ChrtAccnts|101 Cash|more"),
                  QStringLiteral("ChrtAccnts|501 Purchases")});
        db.execute(QStringLiteral("INSERT INTO Vendors (strNumber, CompanyName) VALUES ('0000000001', 'Acme Supply')"));
        db.execute(QStringLiteral("INSERT INTO VendorItems (strNumber, ItemName) VALUES ('0000000001', 'Widget')"));
    }

    void TearDown() override
    {
        forms::TransactionForm::openDocument = nullptr;
        CompanyFixture::TearDown();
    }

    frmVendorInvoices& openWindow()
    {
        frmVendorInvoices& w = ui::instance<frmVendorInvoices>();
        w.showForm();
        qm::test::showActive(*w.window());
        qm::test::fitMainWindow(w);
        return w;
    }

    // A vendor invoice row as another program would store it, with the one
    // row of widgets that makes its total (a total that is no amount has none).
    void addVendorInvoice(const QString& number, const QString& date, const QString& vendor,
                          const QString& city = QStringLiteral(" "), const QString& total = QStringLiteral(" "))
    {
        const QDate d = *us::parseDate(date);
        const QString strNumber = number.rightJustified(10, u'0');
        db.execute(QStringLiteral("INSERT INTO VendorInvoices (strNumber, Invoice, DateSort, DateCreated, VendorName, "
                                  "City, SubTotal, TotalAmnt, TotalPaid, TotalDue) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ' ', "
                                  "' ')"),
                   {strNumber, QStringLiteral("VI-") + number, us::dateSort(d), us::displayDate(d), vendor, city, total,
                    total});
        if (Money::parse(total))
            db.execute(QStringLiteral("INSERT INTO VendorInvoiceItems (InvoiceNumber, strNumber, DateSort, DateItem, "
                                      "ItemName, ItemNumber, Description, Quantity, UnitPrice, Amount, Account) VALUES "
                                      "(?, '0001', ?, ?, 'Widget', 'W-1', 'Blue widget', '1', ?, ?, '501 Purchases')"),
                       {strNumber, us::dateSort(d), us::displayDate(d), total, total});
    }

    void addPayment(const QString& number, const QString& vendorInvoice, const QString& payment)
    {
        db.execute(QStringLiteral("INSERT INTO BankTrans (strNumber, VendorInvoice, Payment) VALUES (?, ?, ?)"),
                   {number, vendorInvoice, payment});
    }

    // A return of widgets of `total`, its one row making it.
    void addReturn(const QString& number, const QString& invoice, const QString& total)
    {
        db.execute(QStringLiteral("INSERT INTO VendorReturns (strNumber, VendorReturn, DateSort, DateCreated, Invoice, "
                                  "SubTotal, TotalAmnt) VALUES (?, ?, '20260301', '03/01/26', ?, ?, ?)"),
                   {number, QStringLiteral("VR-") + QString::number(number.toInt()), invoice, total, total});
        if (Money::parse(total))
            db.execute(QStringLiteral("INSERT INTO VendorReturnItems (VendorReturn, strNumber, ItemName, Quantity, "
                                      "UnitPrice, Amount, Account) VALUES (?, '0001', 'Widget', '1', ?, ?, "
                                      "'501 Purchases')"),
                       {number, total, total});
    }

    // Types into one cell of the item grid as a user does, then moves to the
    // Item Name column of the row, which ends the edit.
    static void typeCell(ui::DataGrid* grid, int row, const QString& field, const QString& text)
    {
        typeInto(grid, row, field, text, QStringLiteral("ItemName"));
    }
};

} // namespace qm::purchasing::test
