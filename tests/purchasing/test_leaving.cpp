// A discount or shipping the check refuses is never stored by a purchasing
// document, whichever way its box is left.
#include "platform/leave_documents.h"
#include "purchasing/frmvendorinvoices.h"
#include "purchasing/frmvendorpurchaseorders.h"
#include "purchasing/frmvendorreturns.h"
#include "platform/datagrid.h"
#include "support/company_fixture.h"

#include <QTest>

namespace qm::purchasing {
namespace {

using qm::test::documentBoxesNeverStoreARefusedText;

class LeavingPurchaseAmounts : public qm::test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        if (HasFatalFailure())
            return;
        useCache({QStringLiteral("VendorName|Paper Mill|1 Mill Rd|Springfield|IL|USA|62701|(217) 555-0000"),
                  QStringLiteral("VendorItem|Paper|P-1|Copy paper|4.00|Office|101 Cash"),
                  QStringLiteral("ChrtAccnts|ASSETS"), QStringLiteral("ChrtAccnts|101 Cash|more"),
                  QStringLiteral("ChrtAccnts|501 Purchases")});
    }
    void TearDown() override
    {
        forms::TransactionForm::openDocument = nullptr;
        CompanyFixture::TearDown();
    }
    qm::test::ScriptedDialogs dialogs;

    // An account typed into the item grid's own Account cell (the keys go to the
    // grid, not to the picker laid over it) meets the picker's check: a heading,
    // an account number alone or a fragment is refused, the cell keeps what it
    // held and the save stores no such account.
    template <class W>
    void typedAccountCellsAreChecked(const QString& itemTable, const QString& link)
    {
        W& w = ui::instance<W>();
        w.showForm();
        qm::test::showActive(*w.window());
        qm::test::fitMainWindow(w);
        w.CreateNewRecord();
        const QString number = w.LabelstrNumber->caption();
        ui::DataGrid* grid = w.DataGrid2;
        const int account = column(grid, QStringLiteral("Account"));
        const int description = column(grid, QStringLiteral("Description"));
        const auto stored = [&] {
            const data::QueryResult r = db.query(
                QStringLiteral("SELECT Account FROM %1 WHERE %2 = ? ORDER BY strNumber").arg(itemTable, link), {number});
            return r.rows.isEmpty() ? QStringLiteral("<none>") : r.text(0, QStringLiteral("Account"));
        };
        // Into the cell by the keyboard: from the description, right to the
        // account, where typing goes into the account picker over the cell.
        const auto typeIntoAccountCell = [&](const QString& text) {
            qm::test::clickCell(grid, 0, description);
            for (int i = 0; i < 8 && grid->currentIndex().column() != account; ++i)
                qm::test::pressKey(Qt::Key_Right);
            ASSERT_EQ(grid->currentIndex().column(), account);
            for (const QChar ch : text)
                qm::test::typeKeys(grid, QString(ch)); // the first moves into the picker
            ASSERT_EQ(QApplication::focusWidget(), w.ComboChartofAccounts);
            qm::test::pressKey(Qt::Key_Return);
            QApplication::processEvents();
        };
        // A document made without rows: the typing begins one, which the
        // refusal takes back, so no row is stored.
        const QString noAccount = w.itemRecordset().recordCount() > 0 ? QStringLiteral(" ") : QStringLiteral("<none>");
        for (const char* typed : {"ASSETS", "10", "1", "Cas"}) {
            SCOPED_TRACE(typed);
            dialogs.expect(QStringLiteral("Please select a valid Account Description"), QStringLiteral("Chart of Accounts"),
                           ui::vbOK);
            typeIntoAccountCell(QString::fromLatin1(typed));
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
            EXPECT_EQ(cell(grid, 0, QStringLiteral("Account")), QStringLiteral(" "));
        }
        qm::test::clickTab(w.TabStrip1, 0);
        EXPECT_EQ(stored(), noAccount);

        // A whole account is taken as the chart writes it.
        qm::test::clickTab(w.TabStrip1, 1);
        typeIntoAccountCell(QStringLiteral("101 cash"));
        EXPECT_EQ(cell(grid, 0, QStringLiteral("Account")), QStringLiteral("101 Cash"));
        qm::test::clickTab(w.TabStrip1, 0);
        EXPECT_EQ(stored(), QStringLiteral("101 Cash"));
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    }
};

TEST_F(LeavingPurchaseAmounts, PurchaseOrders)
{
    documentBoxesNeverStoreARefusedText<frmVendorPurchaseOrders>(dialogs, db, QStringLiteral("VendorPOrders"));
}

TEST_F(LeavingPurchaseAmounts, VendorInvoices)
{
    documentBoxesNeverStoreARefusedText<frmVendorInvoices>(dialogs, db, QStringLiteral("VendorInvoices"));
}

TEST_F(LeavingPurchaseAmounts, VendorReturns)
{
    documentBoxesNeverStoreARefusedText<frmVendorReturns>(dialogs, db, QStringLiteral("VendorReturns"));
}

TEST_F(LeavingPurchaseAmounts, VendorInvoiceAccountCells)
{
    typedAccountCellsAreChecked<frmVendorInvoices>(QStringLiteral("VendorInvoiceItems"),
                                                   QStringLiteral("InvoiceNumber"));
}

TEST_F(LeavingPurchaseAmounts, VendorReturnAccountCells)
{
    typedAccountCellsAreChecked<frmVendorReturns>(QStringLiteral("VendorReturnItems"),
                                                  QStringLiteral("VendorReturn"));
}

TEST_F(LeavingPurchaseAmounts, ItemGridsAddARowOnlyWhenOneIsTyped)
{
    using qm::test::arrowingPastTheLastItemRowStoresNoRow;
    {
        SCOPED_TRACE("PurchaseOrders");
        arrowingPastTheLastItemRowStoresNoRow<frmVendorPurchaseOrders>(dialogs, db, QStringLiteral("VendorPOItems"),
                                                                       QStringLiteral("PurchaseOrder"));
    }
    {
        SCOPED_TRACE("VendorInvoices");
        arrowingPastTheLastItemRowStoresNoRow<frmVendorInvoices>(dialogs, db, QStringLiteral("VendorInvoiceItems"),
                                                                 QStringLiteral("InvoiceNumber"));
    }
    {
        SCOPED_TRACE("VendorReturns");
        arrowingPastTheLastItemRowStoresNoRow<frmVendorReturns>(dialogs, db, QStringLiteral("VendorReturnItems"),
                                                                QStringLiteral("VendorReturn"));
    }
}

} // namespace
} // namespace qm::purchasing
