// Every sales and purchase report on the sample company, character for
// character, and on a period without documents.
#include <gtest/gtest.h>

#include "expected_texts.h"
#include "reports/reportsources.h"
#include "reports/salesreports.h"
#include "reports_data.h"
#include "support/scripted_dialogs.h"

using namespace qm::reports;
using qm::test::crlfText;
using qm::test::linesOf;

namespace {

using qm::test::kToday;

// One report function with its two expected texts, for a period with documents and for one
// without. The name becomes part of the test's name, so it must be unique and made of letters and
// digits only, while the title is what the report prints.
struct TextCase {
    const char* name;
    ReportFunction compute;
    QString title;
    const QStringList* expected;
    const QStringList* expectedEmpty;
};

// Only the addresses of the expected lists are stored, and they are read when a test runs. The
// table can therefore be built before those lists are, whatever the order of initialization
// between source files.
const TextCase kTextCases[] = {
    {"AgedReceivables", agedReceivablesReport, "Aged Receivables", &qm::test::kAgedReceivables,
     &qm::test::kAgedReceivablesEmpty},
    {"CustomerActivity", customerActivityReport, "Customer Activity", &qm::test::kCustomerActivity,
     &qm::test::kCustomerActivityEmpty},
    {"SalesByItemCategory", salesByItemCategoryReport, "Sales by Item Category", &qm::test::kSalesByItemCategory,
     &qm::test::kSalesByItemCategoryEmpty},
    {"SalesByItem", salesByItemReport, "Sales by Item", &qm::test::kSalesByItem, &qm::test::kSalesByItemEmpty},
    {"SalesBySalesperson", salesBySalespersonReport, "Sales by Salesperson", &qm::test::kSalesBySalesperson,
     &qm::test::kSalesBySalespersonEmpty},
    {"SalesByCustomer", salesByCustomerReport, "Sales by Customer", &qm::test::kSalesByCustomer,
     &qm::test::kSalesByCustomerEmpty},
    {"SalesByMonth", salesByMonthReport, "Sales by Month", &qm::test::kSalesByMonth, &qm::test::kSalesByMonthEmpty},
    {"SalesByDate", salesByDateReport, "Sales by Date", &qm::test::kSalesByDate, &qm::test::kSalesByDateEmpty},
    {"SalesTaxes", salesTaxesReport, "Sales Taxes", &qm::test::kSalesTaxes, &qm::test::kSalesTaxesEmpty},
    {"AgedPayables", agedPayablesReport, "Aged Payables", &qm::test::kAgedPayables, &qm::test::kAgedPayablesEmpty},
    {"VendorActivity", vendorActivityReport, "Vendor Activity", &qm::test::kVendorActivity,
     &qm::test::kVendorActivityEmpty},
    {"PurchasesByItemCategory", purchasesByItemCategoryReport, "Purchases by Item Category",
     &qm::test::kPurchasesByItemCategory, &qm::test::kPurchasesByItemCategoryEmpty},
    {"PurchasesByItem", purchasesByItemReport, "Purchases by Item", &qm::test::kPurchasesByItem,
     &qm::test::kPurchasesByItemEmpty},
    {"PurchasesByVendor", purchasesByVendorReport, "Purchases by Vendor", &qm::test::kPurchasesByVendor,
     &qm::test::kPurchasesByVendorEmpty},
    {"PurchasesByMonth", purchasesByMonthReport, "Purchases by Month", &qm::test::kPurchasesByMonth,
     &qm::test::kPurchasesByMonthEmpty},
    {"PurchasesByDate", purchasesByDateReport, "Purchases by Date", &qm::test::kPurchasesByDate,
     &qm::test::kPurchasesByDateEmpty},
};

// GoogleTest makes a new fixture, and with it a new company, for each test. Both samples are
// always stored, so a sales report also has to pass over the purchase documents and a purchase
// report over the sales.
struct ReportTexts : ::testing::TestWithParam<TextCase> {
    qm::test::FixedToday today{kToday};
    qm::test::ReportsCompany company;

    void SetUp() override
    {
        qm::test::addSalesSample(company);
        qm::test::addPurchaseSample(company);
    }

    // Calls the report function without any window. PeriodTexts starts empty on each call, so no
    // text of an earlier period can be carried over, and today's date is handed in through the
    // request, which keeps the aged reports the same on any day.
    QString compute(const QDate& from, const QDate& to)
    {
        qm::data::Connection c = openReportConnection(company.connectString);
        ReportRequest request{qm::test::kCompanyCaption, GetParam().title, from, to, kToday};
        PeriodTexts texts;
        return GetParam().compute(c, request, texts);
    }
};

TEST_P(ReportTexts, SampleCompanyFromJanuaryToApril)
{
    const QString text = compute(QDate(2006, 1, 1), QDate(2006, 4, 30));
    // The comparison by lines comes first because its failure is easier to read. The one after it
    // also covers the line ends and anything the split could hide.
    EXPECT_EQ(linesOf(text), *GetParam().expected);
    EXPECT_EQ(text, crlfText(*GetParam().expected));
}

TEST_P(ReportTexts, PeriodWithoutDocumentsShowsHeaderAndZeroTotals)
{
    // January 2030 has no sample document, yet the company is not empty. The totals must be zero
    // because the period leaves the documents out.
    const QString text = compute(QDate(2030, 1, 1), QDate(2030, 1, 31));
    EXPECT_EQ(linesOf(text), *GetParam().expectedEmpty);
    EXPECT_EQ(text, crlfText(*GetParam().expectedEmpty));
}

// Sixteen reports with two tests each make 32 tests.
INSTANTIATE_TEST_SUITE_P(Reports, ReportTexts, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReportConnection, RefusesEveryWrite)
{
    qm::test::ReportsCompany company;
    qm::test::addSalesSample(company);
    qm::data::Connection c = openReportConnection(company.connectString);
    // The refusal must come from the connection itself, as an exception, and not from a statement
    // that happens to match nothing.
    EXPECT_THROW(c.execute("DELETE FROM Invoices WHERE strNumber = ?", {"0000000001"}), qm::data::DataError);
    // Counted over a separate connection, which shows that the file still has its eight invoices.
    EXPECT_EQ(company.open().query("SELECT strNumber FROM Invoices").rows.size(), 8);
}

} // namespace
