#pragma once
// A temporary company with its data-source definition as the program
// folder, the main window's connect string pointing at it, a fixed clock and
// a small default-data cache; and helpers to drive the invoice window.
#include "app/defaultcache.h"
#include "app/mdimain.h"
#include "platform/data.h"
#include "platform/datagrid.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/ui_helpers.h"
#include "platform/usformat.h"
#include "sales/frminvoices.h"
#include "support/company_fixture.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace qm::sales::test {

class InvoiceWindowTest : public qm::test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        if (HasFatalFailure())
            return;
        useCache({QStringLiteral("CustomerName|Acme Supply|12 Main St|Springfield|IL|USA|62701|(217) 555-1212"),
                  QStringLiteral("Items|Widget|W-1|Parts|Blue widget|19.99"), QStringLiteral("PurchaseTerm|Net 30"),
                  QStringLiteral("ShippingMethod|UPS Ground"),
                  QStringLiteral("Employee|0000000001|Baker, Ann Lee|1 Oak|x|y|z"),
                  QStringLiteral("ChrtAccnts|501 Purchases")});
        db.execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName) VALUES ('0000000001', 'Acme Supply')"));
        db.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName) VALUES ('0000000001', 'Widget')"));
    }

    void TearDown() override
    {
        forms::TransactionForm::openDocument = nullptr;
        CompanyFixture::TearDown();
    }

    // Any of the six document windows, which share their form, opened as
    // the program opens it, with the main window holding it whole.
    template <class W>
    W& openDocumentWindow()
    {
        W& w = ui::instance<W>();
        w.showForm();
        qm::test::showActive(*w.window());
        qm::test::fitMainWindow(w);
        return w;
    }
    frmInvoices& openWindow() { return openDocumentWindow<frmInvoices>(); }
    // A new invoice stored by a visit to the list, shown again on File/Edit.
    frmInvoices& newInvoiceOnFilePage()
    {
        frmInvoices& w = openWindow();
        w.CreateNewRecord();
        qm::test::clickTab(w.TabStrip1, 0);
        qm::test::clickTab(w.TabStrip1, 1);
        return w;
    }

    template <class W>
    static void expectNewQuestion(qm::test::ScriptedDialogs& dialogs, const W& w)
    {
        dialogs.expect(w.spec().newLine1 + QStringLiteral("\r\n") + w.spec().newLine2, w.spec().newTitle, ui::vbOK,
                       ui::vbOKCancel + ui::vbExclamation);
    }

    // A header column of the first document a test made in the window.
    template <class W>
    QString firstDocumentHeader(const W& w, const char* column)
    {
        return stored(QStringLiteral("SELECT %1 FROM %2 WHERE strNumber = '0000000001'")
                          .arg(QLatin1String(column), w.spec().document.headerTable));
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

    // Types into one cell of the item grid as a user does, then moves to the
    // Item Name column of the row, which ends the edit.
    static void typeCell(ui::DataGrid* grid, int row, const QString& field, const QString& text)
    {
        typeInto(grid, row, field, text, QStringLiteral("ItemName"));
    }

    // In a window whose rows post to an account of their own (the vendor
    // documents), the row's account typed onto its Account cell, as a row
    // with an amount must have one to be saved.
    static void typeAccountWhereAsked(ui::DataGrid* grid, int row)
    {
        if (column(grid, QStringLiteral("Account")) < 0
            || !grid->parentWidget()->findChild<QWidget*>(QStringLiteral("ComboChartofAccounts")))
            return;
        moveTo(grid, row, QStringLiteral("Account"));
        for (const QChar ch : QStringLiteral("501"))
            qm::test::typeKeys(grid, QString(ch));
        qm::test::pressKey(Qt::Key_Return);
    }
};

} // namespace qm::sales::test
