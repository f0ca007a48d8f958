// The sales tax of every document window is taken on the subtotal less the
// discount, as typed by a user, and stored so. Driven over the six document
// windows, which share their form.
#include "sales/invoices_fixture.h"

#include "purchasing/frmvendorinvoices.h"
#include "purchasing/frmvendorpurchaseorders.h"
#include "purchasing/frmvendorreturns.h"
#include "sales/frmcreditmemos.h"
#include "sales/frmreceipts.h"

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;

// The fixture does not use W itself: each test opens the window through TypeParam, and the shared
// helpers come from InvoiceWindowTest.
template <class W>
class DocumentTax : public InvoiceWindowTest {};

using DocumentWindows =
    ::testing::Types<frmInvoices, frmCreditMemos, frmReceipts, purchasing::frmVendorPurchaseOrders,
                     purchasing::frmVendorInvoices, purchasing::frmVendorReturns>;
// The test body is compiled once for each class in the list, so a window added there must have the
// same member names, such as TextDiscount and DataGrid2.
TYPED_TEST_SUITE(DocumentTax, DocumentWindows);

} // namespace

TYPED_TEST(DocumentTax, TaxIsOnTheSubtotalLessTheDiscountAndShippingIsNotTaxed)
{
    ScriptedDialogs dialogs;
    auto& w = this->template openDocumentWindow<TypeParam>();
    this->expectNewQuestion(dialogs, w);
    qm::test::clickThroughWindow(w.CommandNew);
    ASSERT_EQ(w.TabStrip1->selectedIndex(), 1);

    // The rate goes in before any row has an amount, so typing the price has to bring up the tax:
    // 5.5 % of 300.00 is 16.50, and the total 316.50.
    qm::test::typeOver(w.TextTaxPercent, QStringLiteral("5.5"));
    this->typeCell(w.DataGrid2, 0, QStringLiteral("Description"), QStringLiteral("Bolts"));
    this->typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("1"));
    this->typeCell(w.DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("300"));
    this->typeAccountWhereAsked(w.DataGrid2, 0);
    EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("300.00"));
    EXPECT_EQ(w.TextSalesTax->text(), QStringLiteral("16.50"));
    EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("316.50"));

    // 5.5 % of 280.00.
    qm::test::typeOver(w.TextDiscount, QStringLiteral("20"));
    EXPECT_EQ(w.TextSalesTax->text(), QStringLiteral("15.40"));
    EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("295.40"));

    // Taxed shipping would give 5.5 % of 292.00, or 16.06. The tax stays at 15.40 and only the
    // total moves: 280.00 + 12.00 + 15.40 = 307.40.
    qm::test::typeOver(w.TextShipping, QStringLiteral("12"));
    EXPECT_EQ(w.TextSalesTax->text(), QStringLiteral("15.40"));
    EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("307.40"));

    // Going back to the first tab is what saves the document, so the stored header can be read
    // only after this click.
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(this->firstDocumentHeader(w, "SubTotal"), QStringLiteral("300.00"));
    EXPECT_EQ(this->firstDocumentHeader(w, "Discount"), QStringLiteral("20.00"));
    EXPECT_EQ(this->firstDocumentHeader(w, "Shipping"), QStringLiteral("12.00"));
    EXPECT_EQ(this->firstDocumentHeader(w, "SalesTax"), QStringLiteral("15.40"));
    EXPECT_EQ(this->firstDocumentHeader(w, "TotalAmnt"), QStringLiteral("307.40"));
}

} // namespace qm::sales::test
