/*
 * Checks a default cache, a list of bar-separated pick-list rows held in one string list, from
 * building to reading. The build tests pass hand-made source rows to buildDefaultCache and compare
 * the returned list element by element, without touching the globals. The reader tests put a list
 * and its count into DefaultArray and DefaultArrayCount and query them through the lookup
 * functions, so they run on a fixture that restores both. The last two tests use a real company
 * file in a temporary folder, first to load the cache from a connection, then to see it refreshed
 * as windows open.
 */
#include "app/defaultcache.h"
#include "app/mdimain.h"
#include "app/openers.h"
#include "app/scramble.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "platform/data.h"
#include "platform/textfile.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qm::app;

namespace {

// Gives a cell that has a value, even for "". The source rows tell three cases apart: unset
// (null), empty ("") and a single blank (" "), and the builder does not treat them alike.
Cell c(const char* s) { return Cell(QString::fromUtf8(s)); }
const Cell null = std::nullopt;

// A company row of 16 columns, matching the 16 elements the cache keeps for the company. Padded,
// null and blank cells are mixed in on purpose: the expected elements are trimmed, so " Helena "
// becomes "Helena" and both " " and null become "".
Row company(const char* name)
{
    Row r{c(name), c(" "), null, c("Suite 5"), c(" Helena "), c("MT"), c("59601"), c("USA"),
          c("(406) 555-1212"), c("")};
    while (r.size() < 16)
        r.append(c(" "));
    return r;
}

// An employee row in the builder's column order, every column " ".
Row employee(const char* number, Cell last, Cell first, Cell middle, const char* active)
{
    // Starting from blanks, not nulls, shows that the builder clears them: the expected Employee
    // rows have nothing between the bars for these columns.
    Row r(33, c(" "));
    r[0] = c(number);
    r[1] = last;
    r[2] = first;
    r[3] = middle;
    r[10] = c(active);
    return r;
}

// Source rows in unsorted order, with cells that decide whether a row is kept. kExpectedRows, the
// counts in the capacity test and the fixed row position in the bar-counting test all follow from
// this data, so a change here has to be carried into each of them.
DefaultSource fixture()
{
    DefaultSource s;
    s.company = {company("  Acme Supply  ")};
    // Only null and "" names drop a customer. The name " " is kept and sorts first, so these five
    // rows give three cache rows: " ", Alpha Inc, zeta Corp, ordered without regard to case.
    s.customers = {
        {c("zeta Corp"), c("1 Main"), c("Helena"), c("MT"), c("USA"), c("59601"), c("555-1212")},
        {c("Alpha Inc"), c(" "), c("Butte"), c("MT"), null, c("59701"), c(" ")},
        {null, c("no name"), null, null, null, null, null},
        {c(""), c("empty name"), null, null, null, null, null},
        {c(" "), c("x"), null, null, null, null, null},
    };
    s.departments = {{c("Sales")}, {c(" ")}, {null}, {c("")}};

    // The one employee with filled columns. Columns 4 to 9 take the address, 11 to 17 the pay
    // data; column 10 is the "Yes" that admits the row and is not written to the cache.
    Row john = employee("0000000001", c("Smith"), c("John"), c("Q"), "Yes");
    const char* johnRest[] = {"1 Elm", " ", "Helena", "MT", "59601", "USA"};
    for (int i = 0; i < 6; ++i)
        john[4 + i] = c(johnRest[i]);
    const char* johnPay[] = {"Employee", "Single", "1", "12.50", "18.75", "Weekly", " "};
    for (int i = 0; i < 7; ++i)
        john[11 + i] = c(johnPay[i]);
    john[18] = c("Y");  // BasePayChk
    john[32] = c("Y");  // OtherContribChk
    // Initials and Employee rows are chosen differently. Jane Doe is inactive, so she has no
    // Employee row but still gives the initials JD. Cher has no last name, which yields the
    // initials "C" and the name "Cher " without a comma.
    s.employees = {
        john,
        employee("0000000002", c("Doe"), c("Jane"), c(" "), " "),    // inactive
        employee("0000000003", null, c("Cher"), null, "Yes"),
        employee("0000000004", c("Brown"), c("Bob"), c(" "), "Yes"),
        employee("0000000005", c(""), c(" ann"), null, "yes"),       // not exactly "Yes"
    };
    s.positions = {{c("Manager")}, {c("clerk")}};
    // Unlike departments, where " " is kept, categories made only of blanks are dropped. " Paint "
    // is kept with its blanks, untrimmed.
    s.itemCategories = {{c("Tools")}, {c(" ")}, {c("  ")}, {c(" Paint ")}};
    // The description decides whether an item is kept: Nail (null) and Saw ("") are left out,
    // while Glue with " " stays. Glue's null number does not matter and becomes an empty field.
    s.items = {
        {c("Hammer"), c("H-1"), c("Tools"), c("Claw hammer"), c("12.00")},
        {c("Nail"), c("N-1"), c("Tools"), null, c("0.05")},
        {c("Saw"), c("S-1"), c("Tools"), c(""), c("9.00")},
        {c("Glue"), null, c(" "), c(" "), c("3.50")},
    };
    s.payees = {{c("City Power"), c("PO Box 1"), c(" "), c("Helena"), c("MT"), c("59601")}};
    s.paymentMethods = {{c("Check")}, {c("Cash")}};
    s.purchaseTerms = {{c("Net 30")}};
    s.vendors = {
        {c("Tool Co"), c("2 Oak"), c("Butte"), c("MT"), c("USA"), c("59701"), c("555-0000")},
        {null, c("x"), null, null, null, null, null},
    };
    s.vendorItemCategories = {{c("Hardware")}};
    s.vendorItems = {
        {c("Bolt"), c("B-1"), c("Hex bolt"), c("0.10"), c("Hardware"), c("501 Purchases")}};
    // Deliberately out of order, since the builder sorts by account number. Type and category
    // become heading rows where their text differs from the account before, which gives 4 type and
    // 3 category headings for these 7 accounts.
    s.accounts = {
        {c("102"), c("ASSETS"), c("CASH RELATED ACCOUNTS"), c("Bank Account")},
        {c("101"), c("ASSETS"), c("CASH RELATED ACCOUNTS"), c("Cash")},
        {c("121"), c("ASSETS"), c("RECEIVABLES"), c("Accounts Receivable")},
        {c("201"), c("LIABILITIES"), c("RECEIVABLES"), c("Odd")},
        {c("401.1"), c("REVENUES"), c("SALES"), c("Returns")},
        {c("401"), c("REVENUES"), c("SALES"), c("Sales")},
        {c("401.2"), c("Revenues"), c("SALES"), c("Discounts")},
    };
    return s;
}

// The rows expected from element 17 on, in exact order: the groups in a fixed sequence, each
// sorted within itself. Employee rows run 3, 4, 1, that is no last name, Brown, Smith.
const char* const kExpectedRows[] = {
    "CustomerName| |x|||||",
    "CustomerName|Alpha Inc| |Butte|MT||59701| ",
    "CustomerName|zeta Corp|1 Main|Helena|MT|USA|59601|555-1212",
    "DepartmentNames| ",
    "DepartmentNames|Sales",
    "EmployeeInitials|BB",
    "EmployeeInitials|C",
    "EmployeeInitials|JD",
    "EmployeeInitials|JQS",
    "Employee|0000000003|Cher |||||||||||||||||||||||||||||",
    "Employee|0000000004|Brown, Bob |||||||||||||||||||||||||||||",
    "Employee|0000000001|Smith, John Q|1 Elm||Helena|MT|59601|USA|Employee|Single|1|12.50|18.75|"
    "Weekly||Y||||||||||||||Y|",
    "EmployeePosition|clerk",
    "EmployeePosition|Manager",
    "ItemCategory| Paint ",
    "ItemCategory|Tools",
    "Items|Glue|| | |3.50",
    "Items|Hammer|H-1|Tools|Claw hammer|12.00",
    "Payee|City Power|PO Box 1| |Helena|MT|59601|",
    "PaymentMethod|Cash",
    "PaymentMethod|Check",
    "PurchaseTerm|Net 30",
    "VendorName|Tool Co|2 Oak|Butte|MT|USA|59701|555-0000",
    "VendorItemCategory|Hardware",
    "VendorItem|Bolt|B-1|Hex bolt|0.10|Hardware|501 Purchases",
    "ChrtAccnts|ASSETS",
    "ChrtAccnts|CASH RELATED ACCOUNTS",
    "ChrtAccnts|101 Cash",
    "ChrtAccnts|102 Bank Account",
    "ChrtAccnts|RECEIVABLES",
    "ChrtAccnts|121 Accounts Receivable",
    "ChrtAccnts|LIABILITIES",  // same category text as before: no category row
    "ChrtAccnts|201 Odd",
    "ChrtAccnts|REVENUES",
    "ChrtAccnts|SALES",
    "ChrtAccnts|401 Sales",
    "ChrtAccnts|401.1 Returns",
    "ChrtAccnts|Revenues",     // types compare with case
    "ChrtAccnts|401.2 Discounts",
};

// Saves the process-wide cache before each test and puts it back afterwards, also when an ASSERT
// ends the test early. List and count are restored together because the count is the index of the
// last filled element of that very list. Tests that assign either global belong on this fixture.
class CacheGlobals : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedArray_ = DefaultArray;
        savedCount_ = DefaultArrayCount;
    }
    void TearDown() override
    {
        DefaultArray = savedArray_;
        DefaultArrayCount = savedCount_;
    }

private:
    QStringList savedArray_;
    qint32 savedCount_ = 0;
};

} // namespace

TEST(DefaultCacheBuild, RowsOfASmallFixtureExactly)
{
    const DefaultCache cache = buildDefaultCache(fixture());
    const QString companyExpected[] = {
        "Acme Supply", "", "", "Suite 5", "Helena", "MT", "59601", "USA", "(406) 555-1212", "",
        "", "", "", "", "", ""};
    // Element 0 is an unused empty string, so 16 company elements need a list of at least 17. The
    // ASSERT stops the test before at() is called out of range.
    ASSERT_GE(cache.array.size(), 17);
    EXPECT_EQ(cache.array.at(0), QString());
    for (int e = 1; e <= 16; ++e)
        EXPECT_EQ(cache.array.at(e), companyExpected[e - 1]) << "element " << e;

    const qsizetype n = std::size(kExpectedRows);
    // The count includes the company elements but not element 0, so it is also the last filled
    // index: 16 + 39 rows = 55 here.
    ASSERT_EQ(cache.count, 16 + n);
    for (qsizetype i = 0; i < n; ++i)
        EXPECT_EQ(cache.array.at(17 + i), QString::fromUtf8(kExpectedRows[i])) << "row " << i;
    // The list is sized before it is filled, so it ends in spare elements, which must be empty
    // strings.
    for (qsizetype i = cache.count + 1; i < cache.array.size(); ++i)
        EXPECT_EQ(cache.array.at(i), QString()) << i;
}

TEST(DefaultCacheBuild, CapacityIsCountedRowsPlus25)
{
    // Every table row counts (employees twice), the chart with its 4 type and
    // 3 category changes; rows that give no cache row count too.
    const DefaultSource s = fixture();
    // One term for each source list, with the rows that were dropped included: 51 in total,
    // against 39 rows written. The size is then 51 + 25 + 1 = 77, the last 1 being element 0.
    const qsizetype counted = 5 + 4 + 2 * 5 + 2 + 4 + 4 + 1 + 2 + 1 + 0 + 2 + 1 + 1 + (7 + 4 + 3);
    EXPECT_EQ(buildDefaultCache(s).array.size(), counted + 25 + 1);

    DefaultSource empty;
    empty.company = {company("Acme")};
    const DefaultCache e = buildDefaultCache(empty);
    // With no rows but the company, the count is still 16. The 25 extra elements therefore cover
    // the company block and leave 9 spare.
    EXPECT_EQ(e.count, 16);
    EXPECT_EQ(e.array.size(), 26);
    EXPECT_EQ(e.array.at(1), "Acme");
}

TEST(DefaultCacheBuild, CompanyEdgeCases)
{
    DefaultSource none;
    // Without a company row the 16 elements stay reserved and empty, so the first list row is
    // still at 17. The six null columns leave only their bars.
    none.customers = {{c("Solo"), null, null, null, null, null, null}};
    const DefaultCache a = buildDefaultCache(none);
    EXPECT_EQ(a.count, 17);
    for (int e = 1; e <= 16; ++e)
        EXPECT_EQ(a.array.at(e), QString());
    EXPECT_EQ(a.array.at(17), "CustomerName|Solo||||||");

    DefaultSource two;
    // With several company rows the last one read overwrites the earlier ones.
    two.company = {company("First"), company("Second")};
    EXPECT_EQ(buildDefaultCache(two).array.at(1), "Second");
}

TEST(DefaultCacheBuild, EmployeeFieldsByCountingBars)
{
    const DefaultCache cache = buildDefaultCache(fixture());
    // John's row is the twelfth in kExpectedRows, index 11. Fields count from 1 with the tag as
    // the first. Number and joined name are fields 2 and 3, columns 4 to 9 keep their number, and
    // from field 10 on the source column is the field plus one, because the active column is
    // skipped: field 17 is column 18, field 31 is column 32.
    const QString row = cache.array.at(17 + 11);
    ASSERT_TRUE(row.startsWith(QStringLiteral("Employee|0000000001")));
    EXPECT_EQ(row.count(u'|'), 31);
    EXPECT_EQ(barField(row, 1), "Employee");
    EXPECT_EQ(barField(row, 2), "0000000001");
    EXPECT_EQ(barField(row, 3), "Smith, John Q");
    EXPECT_EQ(barField(row, 10), "Employee");  // EmpoyeeType
    EXPECT_EQ(barField(row, 16), "");          // BasePay " " cleared
    EXPECT_EQ(barField(row, 17), "Y");         // BasePayChk
    EXPECT_EQ(barField(row, 31), "Y");         // OtherContribChk
    // The row ends with a bar, so field 32 is the empty text after it. Field 40 does not exist and
    // reads as empty too.
    EXPECT_EQ(barField(row, 32), "");
    EXPECT_EQ(barField(row, 40), "");
}

TEST_F(CacheGlobals, ReadersWalkOnlyTheFilledElements)
{
    // The list holds a value but the count says nothing is filled. Readers must go by the count: a
    // search returns 0, which can mean "not found" because element 0 is never a row.
    DefaultArray = {QString(), "Acme"};
    DefaultArrayCount = 0;
    EXPECT_TRUE(defaultRowsTagged(QStringLiteral("CustomerName|")).isEmpty());
    EXPECT_EQ(findDefaultRow(QStringLiteral("Acme")), 0);
    EXPECT_EQ(companyElement(1), QString());

    const DefaultCache cache = buildDefaultCache(fixture());
    DefaultArray = cache.array;
    DefaultArrayCount = cache.count;
    EXPECT_EQ(companyElement(1), "Acme Supply");
    EXPECT_EQ(defaultRowsTagged(QStringLiteral("PaymentMethod|")),
              QStringList({"Cash", "Check"}));
    // Rows come back in cache order with the tag and its bar cut off.
    EXPECT_EQ(defaultRowsTagged(QStringLiteral("DepartmentNames|")),
              QStringList({" ", "Sales"}));
    // The tag is compared whole: "Employee|" is not "EmployeeInitials|".
    EXPECT_EQ(defaultRowsTagged(QStringLiteral("Employee|")).size(), 3);
    EXPECT_EQ(defaultRowsTagged(QStringLiteral("Items|")).first(), "Glue|| | |3.50");

    // Lookups: first row containing tag + name, case counts.
    EXPECT_EQ(defaultRowContaining(QStringLiteral("Items|Hammer|")),
              "Items|Hammer|H-1|Tools|Claw hammer|12.00");
    EXPECT_EQ(defaultRowContaining(QStringLiteral("CustomerName|zeta")),
              "CustomerName|zeta Corp|1 Main|Helena|MT|USA|59601|555-1212");
    EXPECT_EQ(findDefaultRow(QStringLiteral("CustomerName|Zeta")), 0);
    EXPECT_EQ(defaultRowContaining(QStringLiteral("Payee|Nobody")), QString());

    // Rows past the count are never read.
    DefaultArrayCount = 17;
    EXPECT_TRUE(defaultRowsTagged(QStringLiteral("PaymentMethod|")).isEmpty());
}

TEST(DefaultCacheReaders, SplitAndBarFields)
{
    struct Case {
        const char* row;
        const char* tag;
        const char* rest;
    };
    // The split is at the first bar, which stays with the tag; later bars belong to the rest. A
    // row without a bar, such as a company element, is all tag.
    const Case cases[] = {
        {"ChrtAccnts|101 Cash", "ChrtAccnts|", "101 Cash"},
        {"Acme Supply", "Acme Supply", ""},
        {"Payee|A|B|", "Payee|", "A|B|"},
        {"Tag|", "Tag|", ""},
        {"", "", ""},
    };
    for (const Case& k : cases) {
        const DefaultRowParts p = splitDefaultRow(QString::fromUtf8(k.row));
        EXPECT_EQ(p.tag, QString::fromUtf8(k.tag)) << k.row;
        EXPECT_EQ(p.rest, QString::fromUtf8(k.rest)) << k.row;
    }
    EXPECT_EQ(barField(QStringLiteral("Payee|A||C|"), 4), "C");
    EXPECT_EQ(barField(QStringLiteral("Payee|A||C|"), 3), "");
    EXPECT_EQ(barField(QStringLiteral("Payee|A||C|"), 5), "");
    EXPECT_EQ(barField(QStringLiteral("Payee|A||C|"), 0), "");
}

TEST(DefaultTxt, LinesAreUnscrambledAndSearchedWithCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("default.txt"));
    // The file does not exist yet; that answers false like a text that is not found.
    EXPECT_FALSE(defaultTxtContains(path, QStringLiteral("CustomerName|Acme")));
    ASSERT_TRUE(qm::files::writeLines(
        path, {scrambled(QStringLiteral("VendorName|Tool Co|2 Oak")),
               scrambled(QStringLiteral("CustomerName|Acme Supply|1 Main"))}));
    EXPECT_TRUE(defaultTxtContains(path, QStringLiteral("CustomerName|Acme")));
    EXPECT_TRUE(defaultTxtContains(path, QStringLiteral("VendorName|Tool Co")));
    EXPECT_FALSE(defaultTxtContains(path, QStringLiteral("CustomerName|acme")));
    // "VendorName|" and "Acme" both occur in the file, but not next to each other, so the search
    // must not match them separately.
    EXPECT_FALSE(defaultTxtContains(path, QStringLiteral("VendorName|Acme")));
}

TEST_F(CacheGlobals, BuiltFromANewCompanyDatabase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("DB.mdb"));
    const auto created = qm::database::createCompanyDatabase(db);
    ASSERT_TRUE(created.ok()) << created.error.toStdString();

    auto con = qm::data::Connection::openFile(db);
    con.execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName, Address1) "
                               "VALUES (?, ?, ?)"),
                {QStringLiteral("0000000001"), QStringLiteral("O`Brien Co"), QStringLiteral(" ")});
    // An empty strNumber keeps a customer out of the cache even though the name is set.
    con.execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName) VALUES (?, ?)"),
                {QStringLiteral(""), QStringLiteral("No key")});
    con.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName, Description) "
                               "VALUES (?, ?, ?)"),
                {QStringLiteral("0000000001"), QStringLiteral("Widget"), QVariant()});

    // Fills the globals from a connection that is already open, which the test then closes; the
    // checks below need only the lists in memory.
    LoadDefaultArray(con);
    con.close();

    ASSERT_GT(DefaultArrayCount, 16);
    QStringList rows;
    for (int i = 17; i <= DefaultArrayCount; ++i)
        rows << DefaultArray.at(i);
    EXPECT_TRUE(rows.contains(QStringLiteral("CustomerName|O`Brien Co| |||||")));
    EXPECT_EQ(defaultRowsTagged(QStringLiteral("CustomerName|")).size(), 1); // key-less row left out
    EXPECT_TRUE(defaultRowsTagged(QStringLiteral("Items|")).isEmpty());      // unset description

    const QStringList chart = defaultRowsTagged(QStringLiteral("ChrtAccnts|"));
    ASSERT_GE(chart.size(), 4);
    EXPECT_EQ(chart.mid(0, 4), QStringList({"ASSETS", "CASH RELATED ACCOUNTS", "101 Cash",
                                            "102 Bank Account"}));
    // QStringList::indexOf matches the expression against the whole entry, hence the ".*". The
    // blank after the number keeps "401 .*" from matching "401.1 ...". The index must be above 0,
    // as the entry before it is read next; -1 for no match fails as well.
    const qsizetype at121 = chart.indexOf(QRegularExpression(QStringLiteral("121 .*")));
    ASSERT_GT(at121, 0);
    EXPECT_EQ(chart.at(at121 - 1), "RECEIVABLES");
    const qsizetype at401 = chart.indexOf(QRegularExpression(QStringLiteral("401 .*")));
    ASSERT_GT(at401, 0);
    EXPECT_TRUE(chart.at(at401 + 1).startsWith(QStringLiteral("401.1 ")));
    EXPECT_TRUE(chart.at(at401 + 2).startsWith(QStringLiteral("401.2 ")));
    // Every row of the cache sits within the sized list.
    EXPECT_LT(DefaultArrayCount, DefaultArray.size());
}

// A cache the loader read follows the company file: a save anywhere (here
// from another connection, as another window or workstation) is in the pick
// lists of the windows opened afterwards.
TEST_F(CacheGlobals, FollowsTheCompanyFileIntoTheWindowsOpenedAfterASave)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("DB.mdb"));
    ASSERT_TRUE(qm::database::createCompanyDatabase(db).ok());
    const auto dsn = qm::database::writeDsnFile(db, dir.path());
    ASSERT_TRUE(dsn.ok) << dsn.error.toStdString();
    MDIMain& main = MDIMain::instance();
    const QString previousConnect = main.ConnectString;
    // Set up before the connect string is changed, so an ASSERT that returns early also undoes
    // everything. The opener registered below refers to a local list and must not stay registered
    // after the test.
    const auto restore = qScopeGuard([&] {
        main.ConnectString = previousConnect;
        unregisterWindow(QStringLiteral("CacheProbe"));
    });
    main.ConnectString = qm::database::connectStringFor(dsn.dsnPath);
    QStringList offered;
    // Stands in for a window that fills its pick list while opening. What it sees shows whether
    // openWindow refreshed the cache before running the opener.
    registerWindow(QStringLiteral("CacheProbe"),
                   [&] { offered = defaultRowsTagged(QStringLiteral("CustomerName|")); });
    // Writes through a separate connection and closes it, so the loader learns of the change only
    // from the company file. The number must not be empty, or the customer would get no cache row.
    const auto save = [&](const char* number, const char* name) {
        auto other = qm::data::Connection::openFile(db);
        other.execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName) VALUES (?, ?)"),
                      {QString::fromLatin1(number), QString::fromLatin1(name)});
        other.close();
    };

    LoadDefaultArray(main.ConnectString); // the log-in
    // The copy shares its storage with DefaultArray until that is assigned or changed. The
    // isSharedWith check thus detects a reload even if it produced equal rows, which comparing
    // contents would miss.
    const QStringList loaded = DefaultArray;
    ASSERT_TRUE(openWindow(QStringLiteral("CacheProbe"), OpenKind::Single));
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_TRUE(DefaultArray.isSharedWith(loaded)) << "nothing saved: nothing read";

    save("0000000001", "Zephyr Foods");
    ASSERT_TRUE(openWindow(QStringLiteral("CacheProbe"), OpenKind::Single));
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(offered.first().startsWith(QStringLiteral("Zephyr Foods|")));

    // A cache put in place by other code is not the loader's to replace.
    DefaultArray = {QString(), QStringLiteral("CustomerName|Hand Made")};
    DefaultArrayCount = 1;
    save("0000000002", "Yarrow Bakery");
    // The file has changed since the load, yet the refresh reports false and leaves the list
    // alone, because its present contents did not come from the loader.
    EXPECT_FALSE(refreshDefaultArray(main.ConnectString));
    EXPECT_EQ(DefaultArray.at(1), QStringLiteral("CustomerName|Hand Made"));
}
