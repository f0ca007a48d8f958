// A discount or shipping the check refuses is never stored by a sales
// document, whichever way its box is left.
#include "platform/leave_documents.h"
#include "sales/frmcreditmemos.h"
#include "sales/frminvoices.h"
#include "sales/frmreceipts.h"
#include "support/company_fixture.h"

namespace qm::sales::test {

using qm::test::documentBoxesNeverStoreARefusedText;

// The three document windows share this fixture: each test hands its scripted dialogs and database
// to a check templated on the window type.
class LeavingSalesAmounts : public qm::test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        // A fatal assertion in the base set-up returns only from that function, so without this
        // test the cache would be filled on a half-made fixture.
        if (HasFatalFailure())
            return;
        useCache({QStringLiteral("CustomerName|Acme Supply|12 Main St|Springfield|IL|USA|62701|(217) 555-1212"),
                  QStringLiteral("Items|Widget|W-1|Parts|Blue widget|19.99")});
    }
    void TearDown() override
    {
        // These two hooks are static and outlive the fixture; left set, they would carry over from
        // one test into the next.
        forms::TransactionForm::openDocument = nullptr;
        forms::TransactionForm::openMessageEditor = nullptr;
        CompanyFixture::TearDown();
    }
    qm::test::ScriptedDialogs dialogs;
};

TEST_F(LeavingSalesAmounts, Invoices)
{
    documentBoxesNeverStoreARefusedText<frmInvoices>(dialogs, db, QStringLiteral("Invoices"));
}

TEST_F(LeavingSalesAmounts, CreditMemos)
{
    documentBoxesNeverStoreARefusedText<frmCreditMemos>(dialogs, db, QStringLiteral("CreditMemos"));
}

TEST_F(LeavingSalesAmounts, Receipts)
{
    documentBoxesNeverStoreARefusedText<frmReceipts>(dialogs, db, QStringLiteral("Receipts"));
}

TEST_F(LeavingSalesAmounts, ItemGridsAddARowOnlyWhenOneIsTyped)
{
    using qm::test::arrowingPastTheLastItemRowStoresNoRow;
    {
        // Each trace lives in its own block, so a failure names only the window being checked,
        // though all three run in turn on one database.
        SCOPED_TRACE("Invoices");
        arrowingPastTheLastItemRowStoresNoRow<frmInvoices>(dialogs, db, QStringLiteral("InvoiceItems"),
                                                           QStringLiteral("InvoiceNumber"));
    }
    {
        SCOPED_TRACE("CreditMemos");
        // The column linking an item to its memo is CreditMemo, without the Number ending that the
        // invoice and receipt items use.
        arrowingPastTheLastItemRowStoresNoRow<frmCreditMemos>(dialogs, db, QStringLiteral("CreditMemoItems"),
                                                              QStringLiteral("CreditMemo"));
    }
    {
        SCOPED_TRACE("Receipts");
        arrowingPastTheLastItemRowStoresNoRow<frmReceipts>(dialogs, db, QStringLiteral("ReceiptItems"),
                                                           QStringLiteral("ReceiptNumber"));
    }
}

} // namespace qm::sales::test
