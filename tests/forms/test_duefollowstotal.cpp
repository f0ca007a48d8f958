// Amt Due is the total less Amt Paid on screen as soon as the total changes,
// whichever way the window changes it (a quantity still being typed and then
// taken, a discount, shipping, the tax percent, a row deleted), and the file
// holds the same total, paid and due once the list tab stores them: an
// invoice paid 5.00 by a receipt, a vendor invoice paid 5.00 by a return.
#include "sales/invoices_fixture.h"

#include "forms/invoiceamounts.h"
#include "purchasing/frmvendorinvoices.h"

#include <functional>
#include <ostream>

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;

// One side of the sales and purchasing pair: vendor picks the tables, the columns and the window
// class, and name becomes the first half of the test's name, so it must be free of spaces and
// punctuation.
struct DueDocument {
    const char* name;
    bool vendor;
};
// Both suites cross this table with their own, so a case added to kChanges or kRefusals runs on an
// invoice and on a vendor invoice.
const DueDocument kDueDocuments[] = {{"Invoice", false}, {"VendorInvoice", true}};

// TotalChange names DueTest& before the class is defined; for a reference this declaration is
// enough.
class DueTest;

struct TotalChange {
    const char* name;
    std::function<void(DueTest&)> make;
    // Compared as text with the box and the stored column, so it needs the two decimals the window
    // shows.
    const char* total; // what the total becomes
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside the
// type. Without it a failing case would be listed as raw bytes.
void PrintTo(const DueDocument& d, std::ostream* os) { *os << d.name; }
void PrintTo(const TotalChange& c, std::ostream* os) { *os << c.name; }

class DueTest : public InvoiceWindowTest {
public:
    using InvoiceWindowTest::column;

    // Null until the test body has stored the document and opened the window; the table's lambdas
    // and the two helpers below rely on it.
    forms::TransactionForm* w = nullptr;
    // Points at a ScriptedDialogs local to the test body, so it is good just while that body runs.
    ScriptedDialogs* dialogs = nullptr;

    void SetUp() override
    {
        InvoiceWindowTest::SetUp();
        // A fatal assertion leaves just the function it stands in, so a failed base set-up would
        // otherwise run on into the inserts below.
        if (HasFatalFailure())
            return;
        // DefaultArrayCount holds the index of the last entry, not the number of entries: with one
        // entry it is 0. It has to be set again after the append.
        app::DefaultArray << QStringLiteral("VendorName|Bolt Supply|5 Iron Rd|Tulsa|OK|USA|74101|(918) 555-0100");
        app::DefaultArrayCount = qint32(app::DefaultArray.size()) - 1;
        db.execute(QStringLiteral("INSERT INTO Vendors (strNumber, CompanyName) VALUES ('0000000001', 'Bolt Supply')"));
    }

    // The document "1": Bolt 3 x 10.00 and Nut 1 x 10.00, 40.00 in all, 5.00
    // of it paid by what settles it, stored whole.
    void addDocument(bool vendor)
    {
        const QString header = vendor ? QStringLiteral("VendorInvoices") : QStringLiteral("Invoices");
        const QString items = vendor ? QStringLiteral("VendorInvoiceItems") : QStringLiteral("InvoiceItems");
        const QString number = vendor ? QStringLiteral("VI-1") : QStringLiteral("I-1");
        // Paid and due are stored already in step with the 5.00 settlement added below (40.00 -
        // 5.00 = 35.00), so the window starts from figures that agree.
        insert(header, {{"strNumber", "0000000001"}, {"Invoice", number}, {"DateSort", "20260315"},
                        {"DateCreated", "03/15/26"}, {vendor ? "VendorName" : "CustomerName",
                                                      vendor ? "Bolt Supply" : "Acme Supply"},
                        {"SubTotal", "40.00"}, {"TotalAmnt", "40.00"}, {"TotalPaid", "5.00"}, {"TotalDue", "35.00"}});
        // Line number, item, quantity and amount; the unit price is 10.00 in both rows, so the
        // amounts 30.00 and 10.00 add up to the header's 40.00.
        const char* rows[][4] = {{"0001", "Bolt", "3", "30.00"}, {"0002", "Nut", "1", "10.00"}};
        for (const auto& r : rows) {
            qm::test::Values row = {{"InvoiceNumber", "0000000001"}, {"strNumber", r[0]}, {"DateSort", "20260315"},
                                    {"DateItem", "03/15/26"}, {"ItemName", r[1]}, {"Quantity", r[2]},
                                    {"UnitPrice", "10.00"}, {"Amount", r[3]}};
            if (vendor)
                row += {QStringLiteral("Account"), QStringLiteral("501 Purchases")};
            insert(items, row);
        }
        // What pays 5.00 of it.
        const QString settling = vendor ? QStringLiteral("VendorReturns") : QStringLiteral("Receipts");
        // The Invoice column carries the number of the document being settled, I-1 or VI-1, and is
        // what ties this payment to it.
        qm::test::Values paying = {{"strNumber", "0000000009"}, {"DateSort", "20260315"}, {"DateCreated", "03/15/26"},
                                   {"Invoice", number}, {"SubTotal", "5.00"}, {"TotalAmnt", "5.00"}};
        paying += vendor ? qm::test::Values{{"VendorReturn", "VR-9"}, {"VendorName", "Bolt Supply"}}
                         : qm::test::Values{{"Receipt", "R-9"}, {"CustomerName", "Acme Supply"},
                                            {"ReceiptType", "Payment Receipt"}, {"Undeposited", "yes"}};
        insert(settling, paying);
        // The link column holds the header's strNumber, not its visible number: VendorReturn is
        // VR-9 in the header but 0000000009 here.
        qm::test::Values row = {{vendor ? "VendorReturn" : "ReceiptNumber", "0000000009"}, {"strNumber", "0001"},
                                {"Quantity", "1"}, {"UnitPrice", "5.00"}, {"Amount", "5.00"}};
        if (vendor)
            row += {QStringLiteral("Account"), QStringLiteral("501 Purchases")};
        insert(vendor ? QStringLiteral("VendorReturnItems") : QStringLiteral("ReceiptItems"), row);
    }

    QString storedHeader(const char* column) { return firstDocumentHeader(*w, column); }

    // Amt Due as the window shows it against what it should be beside the
    // total shown.
    void expectDueFollows(const char* when)
    {
        // The expected due is worked out from the total on screen, not from the case's total, so a
        // wrong total is reported by its own check and this one still tells whether the due
        // followed. A total of 36.00 asks for 31.00.
        SCOPED_TRACE(when);
        EXPECT_EQ(w->TextTotalPaid->text(), QStringLiteral("5.00"));
        const Money total = forms::amountOrZero(w->TextTotalAmnt->text());
        EXPECT_EQ(w->TextTotalDue->text(), forms::moneyText(total - Money::fromUnits(5)))
            << "beside the total " << w->TextTotalAmnt->text().toStdString();
    }
};

class DueFollowsTotal : public DueTest,
                        public ::testing::WithParamInterface<std::tuple<DueDocument, TotalChange>> {};

// The totals start from 40.00 in each case, since each test stores its own document: 4 x 10.00 +
// 10.00 = 50.00, 40.00 - 4.00 = 36.00, 40.00 + 6.00 = 46.00, 40.00 + 10 % = 44.00, and 40.00 less
// the Nut row = 30.00.
const TotalChange kChanges[] = {
    {"QuantityTyped",
     [](DueTest& t) {
         qm::test::clickCell(t.w->DataGrid2, 0, t.column(t.w->DataGrid2, QStringLiteral("Quantity")));
         qm::test::typeKeys(t.w->DataGrid2, QStringLiteral("4"));
         // A failed ASSERT here returns from the lambda alone; the test body looks at
         // HasFatalFailure() afterwards to stop as well.
         ASSERT_NE(t.w->DataGrid2->editor(), nullptr);
         // Shown while it is typed, as the total is.
         ASSERT_EQ(t.w->TextTotalAmnt->text(), QStringLiteral("50.00"));
         t.expectDueFollows("typed");
         // Tab takes the typed quantity, so the checks after this lambda see the total once the
         // editor is done.
         qm::test::keyThroughWindow(Qt::Key_Tab);
     },
     "50.00"},
    {"DiscountTyped", [](DueTest& t) { qm::test::typeOver(t.w->TextDiscount, QStringLiteral("4")); },
     "36.00"},
    {"ShippingTyped", [](DueTest& t) { qm::test::typeOver(t.w->TextShipping, QStringLiteral("6")); },
     "46.00"},
    {"TaxPercentTyped", [](DueTest& t) { qm::test::typeOver(t.w->TextTaxPercent, QStringLiteral("10")); },
     "44.00"},
    // Deleting a row stores it at once, with the totals it leaves.
    {"RowDeleted",
     [](DueTest& t) {
         qm::test::clickCell(t.w->DataGrid2, 1, t.column(t.w->DataGrid2, QStringLiteral("Description")));
         // The answer is scripted before Delete is pressed, because the question comes up while
         // the key is being handled.
         t.dialogs->expect(t.w->spec().deleteItemLine1 + QStringLiteral("\r\n") + t.w->spec().deleteItemLine2,
                           t.w->spec().deleteItemTitle, ui::vbOK);
         qm::test::keyThroughWindow(Qt::Key_Delete);
     },
     "30.00"},
};

TEST_P(DueFollowsTotal, AmtDueIsTheTotalLessAmtPaidOnScreenAndInTheFile)
{
    const auto [document, change] = GetParam();
    // The document must be in the database before the window opens on it.
    addDocument(document.vendor);
    ScriptedDialogs box;
    dialogs = &box;
    if (document.vendor)
        w = &openDocumentWindow<purchasing::frmVendorInvoices>();
    else
        w = &openWindow();
    qm::test::clickTab(w->TabStrip1, 1);
    ASSERT_EQ(w->frontPage(), w->FrameFile);
    // The expected totals are all reckoned from this 40.00, so a wrong start ends the test here.
    ASSERT_EQ(w->TextTotalAmnt->text(), QStringLiteral("40.00"));
    ASSERT_EQ(w->TextTotalDue->text(), QStringLiteral("35.00"));

    change.make(*this);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(w->TextTotalAmnt->text(), QLatin1String(change.total));
    expectDueFollows("changed");

    // Going back to the list tab is what stores the document; the stored columns are read after
    // it.
    qm::test::clickTab(w->TabStrip1, 0);
    EXPECT_TRUE(box.allAnswered()) << box.shown().join(u'\n').toStdString();
    EXPECT_EQ(w->frontPage(), w->FrameList);
    EXPECT_EQ(storedHeader("TotalAmnt"), QLatin1String(change.total));
    EXPECT_EQ(storedHeader("TotalPaid"), QStringLiteral("5.00"));
    EXPECT_EQ(storedHeader("TotalDue"), forms::moneyText(Money::fromText(QLatin1String(change.total)) - Money::fromUnits(5)));
    expectDueFollows("stored");
}

// Typing that goes past a limit is refused, and Amt Due goes back with the
// total to what the window showed before the typing began.
struct RefusedTyping {
    const char* name;
    std::function<void(DueTest&)> type;
};
void PrintTo(const RefusedTyping& c, std::ostream* os) { *os << c.name; }

class DueAfterRefusal : public DueTest,
                        public ::testing::WithParamInterface<std::tuple<DueDocument, RefusedTyping>> {};

const RefusedTyping kRefusals[] = {
    {"Shipping",
     [](DueTest& t) {
         // Eight nines plus 40.00 make 100,000,039.00, which is within the limit. Ten nines would
         // make 10,000,000,039.00, above 9,999,999,999.99.
         qm::test::clickThroughWindow(t.w->TextShipping);
         qm::test::typeKeys(t.w->TextShipping, QStringLiteral("99999999"));
         ASSERT_NE(t.w->TextTotalDue->text(), QStringLiteral("35.00")) << "the due follows the typing";
         // Past the total's limit at the tenth digit.
         qm::test::typeKeys(t.w->TextShipping, QStringLiteral("99"));
     }},
    {"UnitPrice",
     [](DueTest& t) {
         qm::test::clickCell(t.w->DataGrid2, 0, t.column(t.w->DataGrid2, QStringLiteral("UnitPrice")));
         // Nine nines still fit: 3 x 999,999,999.00 = 2,999,999,997.00 for the line. The tenth
         // makes it 29,999,999,997.00.
         for (int i = 0; i < 9; ++i)
             qm::test::typeKeys(t.w->DataGrid2, QStringLiteral("9"));
         // Proves the due had moved off 35.00; otherwise a due that stood still would pass as one
         // that went back.
         ASSERT_NE(t.w->TextTotalDue->text(), QStringLiteral("35.00")) << "the due follows the typing";
         // 3 of them past the line's limit at the tenth digit.
         qm::test::typeKeys(t.w->DataGrid2, QStringLiteral("9"));
     }},
};

TEST_P(DueAfterRefusal, AmtDueGoesBackWithTheTotal)
{
    const auto [document, refusal] = GetParam();
    addDocument(document.vendor);
    ScriptedDialogs box;
    // Accepts whatever message the refusal shows; that at least one came up is checked after the
    // typing.
    box.answerAnyMessage(ui::vbOK);
    dialogs = &box;
    if (document.vendor)
        w = &openDocumentWindow<purchasing::frmVendorInvoices>();
    else
        w = &openWindow();
    qm::test::clickTab(w->TabStrip1, 1);
    ASSERT_EQ(w->TextTotalDue->text(), QStringLiteral("35.00"));

    refusal.type(*this);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(box.shown().isEmpty()) << "refused";
    EXPECT_EQ(w->TextTotalAmnt->text(), QStringLiteral("40.00"));
    expectDueFollows("refused");
    // expectDueFollows compares with the total on screen; this pins the due to its starting figure
    // too.
    EXPECT_EQ(w->TextTotalDue->text(), QStringLiteral("35.00"));
}

INSTANTIATE_TEST_SUITE_P(Refusals, DueAfterRefusal,
                         ::testing::Combine(::testing::ValuesIn(kDueDocuments), ::testing::ValuesIn(kRefusals)),
                         [](const auto& info) {
                             // Gives names such as VendorInvoice_UnitPrice, which must be unique
                             // within the suite.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(Changes, DueFollowsTotal,
                         ::testing::Combine(::testing::ValuesIn(kDueDocuments), ::testing::ValuesIn(kChanges)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

} // namespace

} // namespace qm::sales::test
