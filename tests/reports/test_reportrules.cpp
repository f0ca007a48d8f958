// Rules of the reports on small companies of their own: the period on
// DateSort, the age buckets at their edges, amounts too wide for the
// original fields.
#include <gtest/gtest.h>

#include "purchasing/vendorpaiddue.h"
#include "reports/reportsources.h"
#include "reports/salesreports.h"
#include "reports_fixture.h"

using namespace qm::reports;
using qm::test::linesOf;

namespace {

using qm::test::kToday;

// Runs the real report functions against a small company database that each test fills for itself.
// A test first inserts its documents and then calls compute, which opens a connection of its own,
// runs one report and returns its text. The static helper body cuts the group lines out of that
// text, and names reduces them to their first column. Expected lines are compared with all their
// blanks, so these tests hold the column layout as well as the sums. The day is pinned for the
// life of the fixture, since ages are counted up to it.
struct ReportRules : ::testing::Test {
    qm::test::FixedToday today{kToday};
    qm::test::ReportsCompany company;

    QString compute(ReportFunction report, const QString& title, std::optional<QDate> from,
                    std::optional<QDate> to)
    {
        qm::data::Connection c = openReportConnection(company.connectString);
        // Fresh texts for every call keep the period of one report out of the header of the next,
        // so a test may compute several in any order.
        PeriodTexts texts;
        return report(c, {qm::test::kCompanyCaption, title, from, to, kToday}, texts);
    }

    // The group lines of a report: after the headings, before the totals rule.
    static QStringList body(const QString& text)
    {
        const QStringList lines = linesOf(text);
        // The header takes eight lines when a report has two heading lines. The rule is matched by
        // its first underscores because its length may differ between reports; without a rule the
        // loop stops at the end of the text and the rest is returned.
        int rule = 8;
        while (rule < lines.size() && !lines[rule].startsWith("_____"))
            ++rule;
        return lines.mid(8, rule - 8);
    }

    static QStringList names(const QStringList& lines, int width)
    {
        QStringList out;
        // The width is that of the report's name cell. Cutting there drops the amounts, so a test
        // of which rows were selected doesn't depend on the sums.
        for (const QString& line : lines)
            out << line.left(width).trimmed();
        return out;
    }
};

TEST_F(ReportRules, PeriodSelectsDocumentsByDateSortBothEndsIncluded)
{
    // The leading letters make the order by name equal the order by date, so the expected lists
    // below can be read as a time line. March 31 and May 1 lie one day outside the period on
    // either side.
    company.invoice("0000000001", "20060331", "A Mar31", " ", "1.00", "0.00", "0.00", "1.00", "1.00");
    company.invoice("0000000002", "20060401", "B Apr01", " ", "1.00", "0.00", "0.00", "1.00", "1.00");
    company.invoice("0000000003", "20060430", "C Apr30", " ", "1.00", "0.00", "0.00", "1.00", "1.00");
    company.invoice("0000000004", "20060501", "D May01", " ", "1.00", "0.00", "0.00", "1.00", "1.00");
    company.invoice("0000000005", " ", "E Blank", " ", "1.00", "0.00", "0.00", "1.00", "1.00");
    // DateSort is not given at all here, unlike the blank text of the row before. The two differ
    // as soon as a To date is set: the blank passes, this row does not. It is listed only when
    // neither date is given.
    company.insert("Invoices", {"strNumber", "CustomerName", "TotalAmnt"}, {"0000000006", "F Unset", "1.00"});
    // Rows without a record number are no documents.
    company.insert("Invoices", {"strNumber", "DateSort", "CustomerName", "TotalAmnt"},
                   {"", "20060415", "G NoNumber", "1.00"});

    const QDate apr1(2006, 4, 1), apr30(2006, 4, 30);
    // A blank sorts below the digits of a date, so it is within a To date but fails a From date.
    // "G NoNumber" is expected nowhere, though its April 15 lies inside the period. A From date
    // after the To date gives no lines and no error.
    struct Case {
        const char* what;
        std::optional<QDate> from, to;
        QStringList customers;
    } cases[] = {
        {"both dates", apr1, apr30, {"B Apr01", "C Apr30"}},
        {"To only: the blank passes, unset does not", std::nullopt, apr30,
         {"A Mar31", "B Apr01", "C Apr30", "E Blank"}},
        {"From only", apr1, std::nullopt, {"B Apr01", "C Apr30", "D May01"}},
        {"neither", std::nullopt, std::nullopt, {"A Mar31", "B Apr01", "C Apr30", "D May01", "E Blank", "F Unset"}},
        {"From after To", apr30, apr1, {}},
    };
    for (const Case& c : cases) {
        const QString text = compute(salesByCustomerReport, "Sales by Customer", c.from, c.to);
        EXPECT_EQ(names(body(text), 18), c.customers) << c.what;
    }
}

TEST_F(ReportRules, BlankDateSortPassesAToDateButOpensNoMonthOrDate)
{
    company.invoice("0000000001", "20060410", "Acme", " ", "5.00", "0.00", "0.00", "5.00", "5.00");
    company.invoice("0000000002", " ", "Acme", " ", "7.00", "0.00", "0.00", "7.00", "7.00");
    const QString month = compute(salesByMonthReport, "Sales by Month", std::nullopt, QDate(2006, 4, 30));
    // The 7.00 of the blank row is missing from the month line and from the total below it, so the
    // row is dropped and not merely hidden. By customer the same two rows give 5.00 + 7.00 =
    // 12.00.
    EXPECT_EQ(body(month), QStringList{"April     2006                 5.00             0.00             5.00"});
    EXPECT_TRUE(month.contains("All Months                     5.00             0.00             5.00\r\n"));
    // The by-customer report takes the same row under its name.
    const QString customer = compute(salesByCustomerReport, "Sales by Customer", std::nullopt, QDate(2006, 4, 30));
    EXPECT_EQ(body(customer), QStringList{"Acme                          12.00             0.00            12.00"});
}

TEST_F(ReportRules, AgedBucketsMeetAtTheirEdges)
{
    // After the name come the amount due and four age columns: 0 to 30 days, 31 to 60, 61 to 90,
    // and 91 or more. Both sides of each border have a case, so moving a border by one day fails
    // here.
    struct Case {
        int age;
        const char* name;
        QString line;
    } cases[] = {
        {0, "Age 0", "Age 0                 10.00        10.00         0.00         0.00         0.00"},
        {30, "Age 30", "Age 30                10.00        10.00         0.00         0.00         0.00"},
        {31, "Age 31", "Age 31                10.00         0.00        10.00         0.00         0.00"},
        {60, "Age 60", "Age 60                10.00         0.00        10.00         0.00         0.00"},
        {61, "Age 61", "Age 61                10.00         0.00         0.00        10.00         0.00"},
        {90, "Age 90", "Age 90                10.00         0.00         0.00        10.00         0.00"},
        {91, "Age 91", "Age 91                10.00         0.00         0.00         0.00        10.00"},
        {400, "Age 400", "Age 400               10.00         0.00         0.00         0.00        10.00"},
        // Dated after today: due, but in no age column.
        {-1, "Age -1", "Age -1                10.00         0.00         0.00         0.00         0.00"},
    };
    int number = 0;
    for (const Case& c : cases)
        company.invoice(QString::number(++number).rightJustified(10, '0'),
                        qm::us::dateSort(kToday.addDays(-c.age)), c.name, " ", "10.00", "0.00", "0.00", "10.00",
                        "10.00");
    const QStringList lines = body(compute(agedReceivablesReport, "Aged Receivables", std::nullopt, std::nullopt));
    // Checks the count first and then looks each line up, because the report sorts by name and not
    // in the order of the cases. Together the two checks leave no room for an extra line.
    ASSERT_EQ(lines.size(), int(std::size(cases)));
    for (const Case& c : cases)
        EXPECT_TRUE(lines.contains(c.line)) << c.line.toStdString();
}

TEST_F(ReportRules, AgedCountsOnlyAmountsDueAboveZeroWithADate)
{
    // Each row but the last fails one condition: nothing due, a negative amount, a blank or
    // unreadable amount, an impossible creation date, or a blank customer name. DateSort is valid
    // in every row, so "NoDate" shows that the age needs a readable DateCreated.
    struct Row {
        const char* customer;
        const char* dateCreated;
        const char* due;
    } rows[] = {
        {"Paid", "04/01/06", "0.00"},       {"Credit", "04/01/06", "(12.00)"},
        {"Blank", "04/01/06", " "},         {"Text", "04/01/06", "n/a"},
        {"NoDate", "13/45/06", "50.00"},  {" ", "04/01/06", "70.00"},
        {"Counted", "04/01/06", "1,000.50"},
    };
    int number = 0;
    for (const Row& r : rows)
        company.insert("Invoices", {"strNumber", "DateSort", "DateCreated", "CustomerName", "TotalDue"},
                       {QString::number(++number).rightJustified(10, '0'), "20060401", r.dateCreated, r.customer,
                        r.due});
    const QString text = compute(agedReceivablesReport, "Aged Receivables", std::nullopt, std::nullopt);
    EXPECT_EQ(body(text),
              QStringList{"Counted            1,000.50     1,000.50         0.00         0.00         0.00"});
    // The total equals the single counted line. The 50.00 without a date and the 70.00 without a
    // name are therefore missing from the sums too.
    EXPECT_TRUE(text.endsWith(
        "All Customers      1,000.50     1,000.50         0.00         0.00         0.00\r\n"));
}

TEST_F(ReportRules, AgeRunsToTodayWhateverTheToDate)
{
    // On January 31, the To date, this invoice is 30 days old and would fall in the first age
    // column. The 10.00 is expected in the last one, because the age runs on to the pinned day.
    company.vendorInvoice("0000000001", "20060101", "Early Vendor", "10.00", "0.00", "10.00");
    const QString text =
        compute(agedPayablesReport, "Aged Payables", QDate(2006, 1, 1), QDate(2006, 1, 31));
    EXPECT_EQ(body(text),
              QStringList{"Early Vendor           10.00         0.00         0.00         0.00        10.00"});
}

TEST_F(ReportRules, WideAmountsCountInFull)
{
    // Wider than the 14 characters the per-name amount field once held.
    company.invoice("0000000001", "20060410", "Big", " ", " ", " ", " ", "1,234,567,890.12", " ");
    // Parentheses mean a negative amount, which is taken off the same customer: 1,234,567,890.12 -
    // 10,000,000.00 = 1,224,567,890.12. The full amount must survive reading and adding; only the
    // printed cell may be cut, as in the total, which loses its last digit.
    company.invoice("0000000002", "20060410", "Big", " ", " ", " ", " ", "(10,000,000.00)", " ");
    company.invoice("0000000003", "20060410", "Max", " ", " ", " ", " ", "9,999,999,999.99", " ");
    const QString text = compute(salesByCustomerReport, "Sales by Customer", std::nullopt, std::nullopt);
    EXPECT_EQ(body(text), (QStringList{"Big                1,224,567,890.12             0.00 1,224,567,890.12",
                                       "Max                9,999,999,999.99             0.00 9,999,999,999.99"}));
    // The grand total's money text is cut to the cell.
    EXPECT_TRUE(text.contains("All Customers      11,224,567,890.1             0.00 11,224,567,890.1\r\n"));
}

TEST_F(ReportRules, CategoriesNeedTheExactTrimmedItemName)
{
    company.item("Items", "0000000001", "Blue Pen", "Office");
    // Outer blanks are ignored, so this row finds "Blue Pen" and its 3.00 goes to Office. Another
    // case or a second inner blank makes a different name: the 5.00 and the 7.00 meet in the line
    // for items without a category, 12.00 in all.
    company.itemRow("InvoiceItems", "0000000001", "0001", "20060410", "  Blue Pen ", "1", "3.00");
    company.itemRow("InvoiceItems", "0000000001", "0002", "20060410", "blue pen", "1", "5.00");
    company.itemRow("InvoiceItems", "0000000001", "0003", "20060410", "Blue  Pen", "1", "7.00");
    const QString text = compute(salesByItemCategoryReport, "Sales by Item Category", std::nullopt, std::nullopt);
    EXPECT_EQ(body(text), (QStringList{"Office                         3.00             0.00             3.00",
                                       "Unkown Category               12.00             0.00            12.00"}));
}

TEST_F(ReportRules, ReceiptTypesDecideTheSalesColumns)
{
    // The type must match letter for letter to count as a sale. The spelling in capitals adds
    // nothing to the sales by date, which stay at 10.00, but it does count as cash received: 10 +
    // 20 + 40 = 70.00.
    company.receipt("0000000001", "20060410", "Walk In", "Cash Sales Receipt", " ", "10.00", "0.00", "10.00");
    company.receipt("0000000002", "20060410", "Walk In", "Payment Receipt", " ", "20.00", "0.00", "20.00");
    company.receipt("0000000003", "20060410", "Walk In", "CASH SALES RECEIPT", " ", "40.00", "0.00", "40.00");
    const QString sales = compute(salesByDateReport, "Sales by Date", std::nullopt, std::nullopt);
    EXPECT_EQ(body(sales), QStringList{"04/10/06                      10.00             0.00            10.00"});
    // Every receipt is cash received; only cash sales receipts are sales.
    const QString activity = compute(customerActivityReport, "Customer Activity", std::nullopt, std::nullopt);
    EXPECT_EQ(body(activity), QStringList{"Walk In                       10.00            70.00             0.00"});
}

TEST_F(ReportRules, SalesByItemAndByCategoryTakeTheRowsOfCashSalesReceiptsOnly)
{
    // A day of counter sales and a customer paying an invoice.
    company.invoice("0000000001", "20060410", "Acme", " ", "290.50", "0.00", "0.00", "290.50", "0.00");
    // The last value is the amount of the whole row and not a unit price: two pieces for 290.50
    // and one for 305.00 give 3.00 pieces and 595.50.
    company.itemRow("InvoiceItems", "0000000001", "0001", "20060410", "Widget", "2", "290.50");
    company.receipt("0000000001", "20060410", "Walk In", "Cash Sales Receipt", " ", "305.00", "0.00", "305.00");
    company.itemRow("ReceiptItems", "0000000001", "0001", "20060410", "Widget", "1", "305.00");
    company.receipt("0000000002", "20060410", "Acme", "Payment Receipt", " ", "310.50", "0.00", "310.50");
    // An item row has no receipt type of its own, so whether it is a sale is decided by the
    // receipt with the same record number. This row must leave no "Payment" line in the report,
    // and its 310.50 must stay out of the total.
    company.itemRow("ReceiptItems", "0000000002", "0001", "20060410", "Payment", "1", "310.50");
    // Only the two types of the list are sales or payments; any other text sells nothing.
    company.receipt("0000000003", "20060410", "Walk In", "cash sales receipt", " ", "7.00", "0.00", "7.00");
    company.itemRow("ReceiptItems", "0000000003", "0001", "20060410", "Widget", "1", "7.00");

    const QString text = compute(salesByItemReport, "Sales by Item", std::nullopt, std::nullopt);
    EXPECT_EQ(body(text), QStringList{"Widget                                          3.00           595.50"});
    EXPECT_TRUE(text.contains("All Items                                       3.00           595.50\r\n"));
    const QString byCategory = compute(salesByItemCategoryReport, "Sales by Item Category", std::nullopt, std::nullopt);
    // No item record was added for Widget, so its sales go to the line for items without a
    // category. The sum must equal that of the report by item, since both take the same rows.
    EXPECT_EQ(body(byCategory),
              QStringList{"Unkown Category              595.50             0.00           595.50"});
}

TEST_F(ReportRules, TaxableSalesAreThoseOfDocumentsThatCarryTax)
{
    // One day: a taxed invoice, an untaxed invoice and an untaxed cash sale.
    company.invoice("0000000001", "20060410", "Acme", " ", "100.00", "0.00", "8.00", "108.00", "108.00");
    company.invoice("0000000002", "20060410", "Beta", " ", "420.50", "0.00", "0.00", "420.50", "420.50");
    company.receipt("0000000001", "20060410", "Walk In", "Cash Sales Receipt", " ", "100.00", "0.00", "100.00");
    // A memo that takes back tax takes back its taxable sale; an untaxed one takes back none.
    company.creditMemo("0000000001", "20060410", "Acme", " ", "10.00", "0.80", "10.80");
    company.creditMemo("0000000002", "20060410", "Beta", " ", "20.00", "0.00", "20.00");

    const QString text = compute(salesTaxesReport, "Sales Taxes", std::nullopt, std::nullopt);
    EXPECT_EQ(body(text), QStringList{"04/10/06                     597.70            90.00             7.20"});
    EXPECT_TRUE(text.endsWith("All Dates                    597.70            90.00             7.20\r\n"));
}

TEST_F(ReportRules, CashPaidCountsThePaymentsAndNotTheReturns)
{
    // Bought for 300.00; 60.00 of it sent back, the rest paid. The paid
    // amount is stored as the program stores it: payments and returns.
    company.vendorInvoice("0000000001", "20060410", "Acme Supply", "300.00", " ", " ");
    // The return names its invoice in small letters, and it must still be found: the stored paid
    // amount checked below is 300.00, which is the 240.00 payment plus this 60.00.
    company.insert("VendorReturns", {"strNumber", "VendorReturn", "Invoice", "DateSort", "VendorName", "TotalAmnt"},
                   {"0000000001", "VR-1", "vi-1", "20060412", "Acme Supply", "60.00"});
    company.bankPayment("0000000001", "20060415", "VI-1", "240.00");
    // Another vendor's invoice, paid in full without a return.
    company.vendorInvoice("0000000002", "20060411", "Beta Metals", "200.00", " ", " ");
    company.bankPayment("0000000002", "20060416", "VI-2", "200.00");
    {
        // The inner block ends this connection before the report opens its own. The paid amounts
        // must be stored before the report runs, or it would not meet the case under test.
        qm::data::Connection c = company.open();
        ASSERT_EQ(qm::purchasing::storeVendorInvoicePaidDue(c, QStringList{"VI-1", "VI-2"}), 2);
        // Makes sure of the starting point: the stored amount includes the return. The report must
        // nevertheless show 240.00 as paid, so copying TotalPaid into that column would fail.
        ASSERT_EQ(c.query("SELECT TotalPaid FROM VendorInvoices WHERE Invoice = 'VI-1'").text(0, "TotalPaid"), "300.00");
    }

    const QString text = compute(vendorActivityReport, "Vendor Activity", std::nullopt, std::nullopt);
    // Beta Metals is the control: without a return the paid column equals the invoice, 200.00. The
    // totals add up to 300 + 200 = 500.00 and 240 + 200 = 440.00.
    EXPECT_EQ(body(text), QStringList({"Acme Supply                  300.00           240.00            60.00",
                                       "Beta Metals                  200.00           200.00             0.00"}));
    EXPECT_TRUE(text.contains("All Vendors                  500.00           440.00            60.00\r\n"));
}

} // namespace
