/*
 * Compares the default rows and the default chart of accounts with values written out by hand. The
 * row tests call defaultRows with a date text, and some flatten the result through valuesOf so
 * that a whole table can be compared as a few joined strings. The chart tests read defaultChart in
 * list order, because position is checked as well as content. The range tests pass account texts
 * to accountRange and then walk the list behind it from 100 to 600. Each test builds its own
 * lists, so no order of running matters.
 */
#include "database/defaultrows.h"
#include "database/schema.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace qm::database;

namespace {

// Keeps the rows of one table in their list order and joins each row's values with a bar. The
// joined text can be split in just one way because EveryValueFitsItsColumn refuses a bar inside a
// value. Column names are dropped here, and a table with no rows gives an empty list.
QStringList valuesOf(const QList<DefaultRow>& rows, const QString& table)
{
    QStringList out;
    for (const DefaultRow& r : rows)
        if (r.table == table)
            out << r.values.join(u'|');
    return out;
}

// Counts runs of neighbouring rows instead of totals per table. If the rows of one table were
// split by another table, it would appear as two runs and fail, which plain totals would not show.
TEST(DefaultRows, TablesInWritingOrderWithTheirCounts)
{
    const auto rows = defaultRows(QStringLiteral("04/09/07"));
    QList<QPair<QString, int>> runs; // consecutive rows of one table
    for (const DefaultRow& r : rows) {
        // The empty check has to come first, since last() needs at least one element. A new run
        // starts at 0 because the increment below counts the current row for new and continued
        // runs alike.
        if (runs.isEmpty() || runs.last().first != r.table)
            runs.append({r.table, 0});
        ++runs.last().second;
    }
    const QList<QPair<QString, int>> expected = {
        {"Company", 1},       {"ChartofAccounts", 144}, {"EmployeePositions", 8},
        {"LogInMessage", 1},  {"PaymentMethods", 9},    {"PurchaseTerms", 6},
        {"ShippingMethods", 9},
    };
    EXPECT_EQ(runs, expected);
    // The run lengths add up to the same figure: 1 + 144 + 8 + 1 + 9 + 6 + 9 = 178. A change to
    // one table's count has to be made in both places.
    EXPECT_EQ(rows.size(), 178);
}

// Ties the default rows to the schema: a new default text longer than its column fails here. Both
// chart variants are run because their descriptions differ.
TEST(DefaultRows, EveryValueFitsItsColumn)
{
    for (auto variant : {ChartVariant::SetupSingle, ChartVariant::Setup}) {
        for (const DefaultRow& r : defaultRows(QStringLiteral("12/31/99"), variant)) {
            // An ASSERT, because the loop below uses a column's index to read from the values, and
            // a shorter value list would be read past its end.
            ASSERT_EQ(r.columns.size(), r.values.size()) << r.table.toStdString();
            for (int i = 0; i < r.columns.size(); ++i) {
                // columnWidth answers 0 for an unknown table or column, so a width above 0 also
                // proves that the name is spelt as in the schema.
                const int width = columnWidth(r.table, r.columns[i]);
                ASSERT_GT(width, 0) << r.table.toStdString() << "." << r.columns[i].toStdString();
                EXPECT_LE(r.values[i].size(), width) << r.values[i].toStdString();
                // Default texts carry a backquote where an apostrophe would stand, as in Workers`
                // Compensation, so a new text with a real apostrophe fails.
                EXPECT_FALSE(r.values[i].contains(u'\'')) << r.values[i].toStdString();
                EXPECT_FALSE(r.values[i].contains(u'|')) << r.values[i].toStdString();
            }
        }
    }
}

TEST(DefaultRows, CompanyLogInMessageAndLookupLists)
{
    const auto rows = defaultRows(QStringLiteral("04/09/07"));
    // Of the 17 values only the date and the country hold text; the other 15 are a single blank
    // each. An empty value would show as two bars side by side and not match.
    EXPECT_EQ(valuesOf(rows, QStringLiteral("Company")),
              QStringList({"04/09/07| | | | | | |USA| | | | | | | | | "}));
    // first() is the Company row because that table is written first, as the test of the writing
    // order requires.
    EXPECT_EQ(rows.first().columns,
              QStringList({"DateCreated", "CompanyName", "CompanyName2", "Address1", "Address2",
                           "City", "StateProvince", "Country", "PostalCode", "PhoneMain",
                           "PhoneOffice", "PhoneFax", "Email", "WebSiteURL", "EIN", "CoType",
                           "AccntMeth"}));
    EXPECT_EQ(valuesOf(rows, QStringLiteral("LogInMessage")),
              QStringList({"04/09/07|Log In Message"}));
    EXPECT_EQ(valuesOf(rows, QStringLiteral("EmployeePositions")),
              QStringList({"00001|President", "00002|Vice-President", "00003|Owner",
                           "00004|Office Manager", "00005|Secretary", "00006|Sales Manager",
                           "00007|Salesperson", "00008|Service Technician"}));
    EXPECT_EQ(valuesOf(rows, QStringLiteral("PaymentMethods")),
              QStringList({"00001|American Express", "00002|Cash", "00003|Check",
                           "00004|Debit Card", "00005|Discover", "00006|MasterCard",
                           "00007|Other", "00008|Visa", "00009|Western Union"}));
    // The text 2%-10/Net 30 is expected twice, under 00002 and 00006, so the list must not be
    // reduced to unique terms.
    EXPECT_EQ(valuesOf(rows, QStringLiteral("PurchaseTerms")),
              QStringList({"00001|10%-10/Net 30", "00002|2%-10/Net 30", "00003|2%-15/Net 30",
                           "00004|2%-15/Net 45", "00005|5%-10/Net 30", "00006|2%-10/Net 30"}));
    // US Mail comes before UPS, so the numbers follow a given order and not a sorted one. Sorting
    // the list would give these two methods each other's number.
    EXPECT_EQ(valuesOf(rows, QStringLiteral("ShippingMethods")),
              QStringList({"00001|Airborne", "00002|COD", "00003|Courier", "00004|FedEx",
                           "00005|Freight", "00006|Pick Up", "00007|RPS", "00008|US Mail",
                           "00009|UPS"}));
    for (const DefaultRow& r : rows) {
        if (r.table == QLatin1String("EmployeePositions")) {
            EXPECT_EQ(r.columns, QStringList({"strNumber", "Position"}));
        }
    }
}

// Month and day are padded to two digits and the year keeps its last two, so 9 April 2007 becomes
// 04/09/07 and the year 2000 becomes 00. The result is 8 characters long, the full width of
// Company.DateCreated.
TEST(DefaultRows, CreationDateIsMonthDayTwoDigitYear)
{
    const struct {
        QDate date;
        const char* text;
    } cases[] = {
        {QDate(2007, 4, 9), "04/09/07"},
        {QDate(2026, 12, 31), "12/31/26"},
        {QDate(2000, 1, 1), "01/01/00"},
        {QDate(1999, 10, 5), "10/05/99"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(creationDateText(c.date), QLatin1String(c.text));
}

TEST(DefaultChart, FirstLastAndOrder)
{
    const auto chart = defaultChart();
    // Stops here on a wrong size, since first() and last() below need a chart that is not empty.
    ASSERT_EQ(chart.size(), 144);
    auto text = [](const DefaultAccount& a) {
        return QStringList({a.number, a.type, a.category, a.description}).join(u'|');
    };
    EXPECT_EQ(text(chart.first()), QStringLiteral("101|ASSETS|CASH RELATED ACCOUNTS|Cash"));
    EXPECT_EQ(text(chart.last()),
              QStringLiteral("557|OPERATING EXPENSES|OTHER EXPENSES|Employee Benefit Expense"));
    // Each number must be greater than the one before it, both as text and as a value, which also
    // rules out duplicates. The two orders agree for 122, 122.1, 123, but a 401.10 placed after
    // 401.9 would fail both checks.
    for (int i = 1; i < chart.size(); ++i) {
        EXPECT_LT(chart[i - 1].number, chart[i].number);
        EXPECT_LT(chart[i - 1].number.toDouble(), chart[i].number.toDouble());
    }
}

// One chart row to look up by number. The text has the same joined form that ExactRows builds from
// the chart, so the two can be compared directly.
struct AccountCase {
    const char* number;
    const char* text; // type|category|description
};

// A few exact rows: sub-accounts, backquotes, the longest description.
const AccountCase kAccounts[] = {
    {"122.1", "ASSETS|RECEIVABLES|Allowance for Bad Debts"},
    {"133", "ASSETS|INVENTORIES|Work is Process"},
    {"218", "LIABILITIES|EMPLOYEE PAYROLL RELATED PAYABLES|401K Savings Bond Deductions Payable"},
    {"223", "LIABILITIES|EMPLOYER PAYROLL RELATED PAYABLES|Workers` Compensation Ins Payable"},
    {"242", "LIABILITIES|DEFERRED REVENUES AND CURRENT PORTION OF LONG-TERM DEBT|"
            "Current Portion of Mortgage Payable"},
    {"311", "OWNER`S EQUITY|OWNER`S EQUITY|Owner`s, Capital"},
    {"312", "OWNER`S EQUITY|OWNER`S EQUITY|Owner`s, Drawing"},
    {"324", "OWNER`S EQUITY|OWNER`S EQUITY|"
            "Paid in Capital in Excess of Par/Stated Value - Preferred Stock"},
    {"326", "OWNER`S EQUITY|OWNER`S EQUITY|Retained Earnings Appropriated for . . ."},
    {"401", "REVENUES|OPERATING REVENUES|Sales"},
    {"401.2", "REVENUES|OPERATING REVENUES|Sales Discounts"},
    {"403", "REVENUES|OPERATING REVENUES|Subscriptions Revenue"},
    {"413", "REVENUES|OTHER REVENUES|Subscriptions Revenue"},
    {"501.2", "OPERATING EXPENSES|COST OF GOODS SOLD|Purchases Discounts"},
    {"531", "OPERATING EXPENSES|GENERAL AND ADMINISTRATIVE EXPENSES|"
            "Workers` Compensation Ins Expense"},
};

TEST(DefaultChart, ExactRows)
{
    // insert replaces an earlier entry with the same number, so a duplicate would go unnoticed
    // here; FirstLastAndOrder is the test that catches it.
    QMap<QString, QString> byNumber;
    for (const DefaultAccount& a : defaultChart())
        byNumber.insert(a.number, QStringList({a.type, a.category, a.description}).join(u'|'));
    // value() gives an empty string for a number that is not in the chart, so a missing account
    // shows up as a failed comparison.
    for (const AccountCase& c : kAccounts)
        EXPECT_EQ(byNumber.value(QLatin1String(c.number)), QLatin1String(c.text)) << c.number;
    // Every account the chart window protects is there.
    for (const char* n : {"103", "121", "122", "202", "401", "401.1", "401.2"})
        EXPECT_TRUE(byNumber.contains(QLatin1String(n))) << n;
    // Posted to, but not in the default chart.
    for (const char* n : {"202.1", "202.2", "202.3"})
        EXPECT_FALSE(byNumber.contains(QLatin1String(n))) << n;
}

TEST(DefaultChart, CountsPerTypeAndCategory)
{
    QMap<QString, int> perType;
    // A list of runs, not a map: a category whose accounts were split into two groups would be
    // listed twice and fail.
    QList<QPair<QString, int>> perCategory; // in order written
    int subAccounts = 0;
    int longest = 0;
    for (const DefaultAccount& a : defaultChart()) {
        ++perType[a.type];
        if (perCategory.isEmpty() || perCategory.last().first != a.category)
            perCategory.append({a.category, 0});
        ++perCategory.last().second;
        // contains gives true or false, which adds 1 or 0: 401.1 is counted as a sub-account, 401
        // is not.
        subAccounts += a.number.contains(u'.');
        // The cast gives std::max two arguments of the same type, which it needs to deduce its
        // template parameter.
        longest = std::max(longest, int(a.description.size()));
    }
    // The five counts add up to the 144 accounts of the chart: 42 + 30 + 15 + 12 + 45.
    EXPECT_EQ(perType, (QMap<QString, int>{{"ASSETS", 42}, {"LIABILITIES", 30},
                                           {"OWNER`S EQUITY", 15}, {"REVENUES", 12},
                                           {"OPERATING EXPENSES", 45}}));
    const QList<QPair<QString, int>> expected = {
        {"CASH RELATED ACCOUNTS", 5},
        {"RECEIVABLES", 6},
        {"INVENTORIES", 4},
        {"PREPAID ITEMS", 4},
        {"LONG-TERM INVESTMENTS", 1},
        {"LAND", 3},
        {"BUILDINGS", 2},
        {"EQUIPMENT", 14},
        {"INTANGIBLES", 3},
        {"SHORT-TERM PAYABLES", 8},
        {"EMPLOYEE PAYROLL RELATED PAYABLES", 8},
        {"EMPLOYER PAYROLL RELATED PAYABLES", 7},
        {"SALES TAX", 1},
        {"DEFERRED REVENUES AND CURRENT PORTION OF LONG-TERM DEBT", 2},
        {"LONG-TERM LIABILITIES", 4},
        {"OWNER`S EQUITY", 15},
        {"OPERATING REVENUES", 5},
        {"OTHER REVENUES", 7},
        {"COST OF GOODS SOLD", 6},
        {"SELLING EXPENSES", 7},
        {"GENERAL AND ADMINISTRATIVE EXPENSES", 25},
        {"OTHER EXPENSES", 7},
    };
    EXPECT_EQ(perCategory, expected);
    EXPECT_EQ(subAccounts, 19);
    // Reached by account 324, Paid in Capital in Excess of Par/Stated Value - Preferred Stock.
    // AccountDescription is 72 wide, which leaves 9 characters to spare.
    EXPECT_EQ(longest, 63);
}

// Compares the variants position by position, so number, type and category have to match in the
// same order. The texts that ExactRows expects from a call with no variant are not the Setup ones:
// there 218 reads 401K Savings Bond Deductions Payable.
TEST(DefaultChart, SetupVariantDiffersInThreeDescriptionsOnly)
{
    const auto single = defaultChart(ChartVariant::SetupSingle);
    const auto setup = defaultChart(ChartVariant::Setup);
    ASSERT_EQ(single.size(), setup.size());
    QStringList differing;
    for (int i = 0; i < single.size(); ++i) {
        EXPECT_EQ(single[i].number, setup[i].number);
        EXPECT_EQ(single[i].type, setup[i].type);
        EXPECT_EQ(single[i].category, setup[i].category);
        if (single[i].description != setup[i].description)
            differing << setup[i].number + u' ' + setup[i].description;
    }
    EXPECT_EQ(differing, QStringList({"218 401K Deductions Payable",
                                      "223 Workers Compensation Ins Payable",
                                      "531 Workers Compensation Ins Expense"}));
}

// An account text and the category its number should fall in.
struct RangeCase {
    const char* account;
    const char* category; // nullptr: no range
};

// Tries both sides of a limit: 119.9 still belongs to the first category and 120 to the next,
// while 99.9 and 600 lie just outside. Text after the number and blanks before it do not matter,
// but a text without a leading number has no range.
const RangeCase kRanges[] = {
    {"100", "CASH RELATED ACCOUNTS"},
    {"119.9", "CASH RELATED ACCOUNTS"},
    {"120", "RECEIVABLES"},
    {"122.1 Allowance for Bad Debts", "RECEIVABLES"},
    {"249", "DEFERRED REVENUES AND CURRENT PORTION OF LONG-TERM DEBT"},
    {"299.9", "LONG-TERM LIABILITIES"},
    {"300", "OWNER`S EQUITY"},
    {"401.1 Sales Returns and Allowances", "OPERATING REVENUES"},
    {"410", "OTHER REVENUES"},
    {"549", "GENERAL AND ADMINISTRATIVE EXPENSES"},
    {"599", "OTHER EXPENSES"},
    {"  105 Petty Cash", "CASH RELATED ACCOUNTS"},
    {"99.9", nullptr},
    {"600", nullptr},
    {"Cash", nullptr},
    {"", nullptr},
    {" ", nullptr},
};

TEST(AccountRanges, NumberFixesTypeAndCategory)
{
    for (const RangeCase& c : kRanges) {
        const auto r = accountRange(QLatin1String(c.account));
        if (!c.category) {
            EXPECT_FALSE(r) << c.account;
            continue;
        }
        // An ASSERT, because the next line reads through r, which may only be done when a range
        // was found.
        ASSERT_TRUE(r) << c.account;
        EXPECT_EQ(r->category, QLatin1String(c.category)) << c.account;
    }
    EXPECT_EQ(accountRanges().size(), 22);
    // Ranges follow each other without gaps from 100 to 600.
    int next = 100;
    // The end of a range is the first number that no longer belongs to it, so each start must
    // equal the end before it. A gap or an overlap shows as a mismatch at the range where it
    // begins.
    for (const AccountRange& r : accountRanges()) {
        EXPECT_EQ(r.from, next);
        next = r.to;
    }
    EXPECT_EQ(next, 600);
}

} // namespace
