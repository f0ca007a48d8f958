// IIF lines to rows, without a database.
#include "app/credentials.h"
#include "backup/iif.h"
#include "database/schema.h"

#include <gtest/gtest.h>

namespace qm::backup {
namespace {

// Columns joined by tabs, with the closing tab that makes the last one read.
QString rec(const QStringList& columns)
{
    // Takes the fields in order and ends the last one with a tab as well, so two columns "EMP" and
    // "x" become "EMP\tx\t".
    return columns.join(u'\t') + u'\t';
}

// Column n of the list (1-based) set, "" elsewhere, up to `last`.
QString recWith(const QString& type, int last, const QList<QPair<int, QString>>& set)
{
    // Starts with `last` empty fields, so column n lives at index n - 1. Each n in `set` has to
    // lie in 1..last, or the write below falls outside the list. An n of 1 would overwrite the
    // record type.
    QStringList cols(last);
    cols[0] = type;
    for (const auto& [n, v] : set)
        cols[n - 1] = v;
    return rec(cols);
}

// Puts the name in column 2, the address from column 6 and the phones from column 15. The line is
// 18 columns wide, so a fourth phone entry lands in column 18, which is read as the e-mail, and a
// fifth would not fit.
QString customer(const QString& name, const QStringList& address = {}, const QStringList& phones = {})
{
    QList<QPair<int, QString>> set = {{2, name}};
    for (int i = 0; i < address.size(); ++i)
        set.append({6 + i, address[i]});
    for (int i = 0; i < phones.size(); ++i)
        set.append({15 + i, phones[i]});
    return recWith(QStringLiteral("CUST"), 18, set);
}

// Same layout idea as customer(), but with other offsets: the address begins at column 7 and the
// phones at column 14, in a line of 17 columns. The fourth phone entry is again the e-mail.
QString vendor(const QString& name, const QStringList& address = {}, const QStringList& phones = {})
{
    QList<QPair<int, QString>> set = {{2, name}};
    for (int i = 0; i < address.size(); ++i)
        set.append({7 + i, address[i]});
    for (int i = 0; i < phones.size(); ++i)
        set.append({14 + i, phones[i]});
    return recWith(QStringLiteral("VEND"), 17, set);
}

// Arguments left out become empty fields, so the line keeps its 13 columns and the mapper still
// finds the price in the last one.
QString item(const QString& name, const QString& description = {}, const QString& price = {})
{
    return recWith(QStringLiteral("INVITEM"), 13, {{2, name}, {6, description}, {13, price}});
}

// "Table number name" for every row the lines give, in order.
QStringList run(const QStringList& lines)
{
    // One mapper takes the whole list, because the running number and the last name of each type
    // carry over from one line to the next.
    IifMapper mapper;
    QStringList out;
    for (const QString& line : lines) {
        const IifMapper::Result r = mapper.take(line);
        // Headers, repeats and lines that are too short come back as something other than a row
        // and leave no trace in the output. Their effect shows just in the numbers of the rows
        // that follow.
        if (r.kind != IifMapper::Result::Kind::Row)
            continue;
        out << r.row.table + u' ' + r.row.values.at(0) + u' ' + r.row.values.at(1);
    }
    return out;
}

// Maps one line with a fresh mapper, so the numbering starts over and the row gets number 1. The
// check is an EXPECT because an ASSERT cannot be used in a function that returns a value; on a
// failure the caller goes on with whatever row the result holds.
IifRow only(const QString& line)
{
    IifMapper mapper;
    const IifMapper::Result r = mapper.take(line);
    EXPECT_EQ(r.kind, IifMapper::Result::Kind::Row) << qPrintable(line);
    return r.row;
}

TEST(IifMapping, RecordTypesAndTheHeadersThatRestartTheCount)
{
    const struct {
        QString line;
        IifKind kind;
        // True for the headers after which numbering begins again. !INVITEM is not one of them,
        // which is why items continue the count of the records before them.
        bool restarts;
    } cases[] = {
        {"CUST\tSmith\t", IifKind::Customer, false},
        {"  CUST  \tSmith\t", IifKind::Customer, false},
        {"cust\tSmith\t", IifKind::None, false},
        {"CUST", IifKind::None, false}, // no tab: no record type
        {"INVITEM\tx\t", IifKind::Item, false},
        {"VEND\t", IifKind::Vendor, false},
        {"EMP\t", IifKind::Employee, false},
        {"SHIPMETH\t", IifKind::ShippingMethod, false},
        {"PAYMETH\t", IifKind::PaymentMethod, false},
        {"TERMS\t", IifKind::PurchaseTerm, false},
        {"TRNS\t", IifKind::None, false},
        {"!CUST\tNAME\t", IifKind::None, true},
        {"!VEND\t", IifKind::None, true},
        {"!EMP\t", IifKind::None, true},
        {"!SHIPMETH\t", IifKind::None, true},
        {"!PAYMETH\t", IifKind::None, true},
        {"!TERMS\t", IifKind::None, true},
        {"!INVITEM\t", IifKind::None, false},
        {"!HDR\tPROD\t", IifKind::None, false},
        {"", IifKind::None, false},
    };
    for (const auto& c : cases) {
        // Both checks work on the extracted type, not on the line. The cases show that blanks
        // around the type are dropped, that lower case is not accepted, and that the type needs a
        // tab behind it.
        const QString type = iifRecordType(c.line);
        EXPECT_EQ(iifKind(type), c.kind) << qPrintable(c.line);
        EXPECT_EQ(restartsRecordCount(type), c.restarts) << qPrintable(c.line);
    }
}

// Cards get ten-digit numbers and lookup values plain ones, but both draw on the same counter. In
// the case of the short lines, "CUST\t" and "VEND" use no number, the short item takes 1, the
// empty TERMS takes 2, "Net 30" becomes 3 and the employee 4, although the first two of these four
// give no row.
TEST(IifMapping, RecordNumbersAndTheNameRule)
{
    const struct {
        const char* what;
        QStringList lines;
        // Rows in the form run() builds. The employee with no name ends in two spaces: the
        // separator and then the blank value of its second column.
        QStringList rows;
    } cases[] = {
        {"a sub-record and a repeat use no number",
         {"!CUST\t", customer("Smith"), customer("Smith:Kitchen"), customer("Jones"), customer("Jones"),
          customer("Brown : Bath")},
         {"Customers 0000000001 Smith", "Customers 0000000002 Jones", "Customers 0000000003 Brown"}},
        {"a sub-record with no parent before it names the parent", {customer("Smith:Kitchen")},
         {"Customers 0000000001 Smith"}},
        {"each type remembers its own last name",
         {customer("Acme"), vendor("Acme"), vendor("Acme"), vendor("Zeta")},
         {"Customers 0000000001 Acme", "Vendors 0000000002 Acme", "Vendors 0000000003 Zeta"}},
        {"six headers restart the count; items continue it",
         {"!CUST\t", customer("A"), customer("B"), customer("C"), item("Bolt"), "!VEND\t", vendor("V1"),
          vendor("V2")},
         {"Customers 0000000001 A", "Customers 0000000002 B", "Customers 0000000003 C", "Items 0000000004 Bolt",
          "Vendors 0000000001 V1", "Vendors 0000000002 V2"}},
        {"items at the start count from 1; !INVITEM restarts nothing",
         {item("Bolt"), "!INVITEM\t", item("Nut")}, {"Items 0000000001 Bolt", "Items 0000000002 Nut"}},
        {"the third shipping method after its header is 3",
         {customer("X"), "!SHIPMETH\t", "SHIPMETH\tUPS\t", "SHIPMETH\tFedEx\t", "SHIPMETH\tCourier\t"},
         {"Customers 0000000001 X", "ShippingMethods 1 UPS", "ShippingMethods 2 FedEx",
          "ShippingMethods 3 Courier"}},
        {"a payment method named TERMS is a payment method", {"!PAYMETH\t", "PAYMETH\tTERMS\t"},
         {"PaymentMethods 1 TERMS"}},
        {"lines too short for their record give nothing; items and lookups still count",
         {"CUST\t", "VEND", "INVITEM\tShort\t", "TERMS\t", "TERMS\tNet 30\t", "EMP\t"},
         {"PurchaseTerms 3 Net 30", "Employees 0000000004  "}},
        {"other lines give nothing", {"TRNS\t1\t2\t", "", "no tab at all", "!HDR\tPROD\t"}, {}},
    };
    // Each case calls run() anew, so no number or remembered name leaks from one case into the
    // next.
    for (const auto& c : cases)
        EXPECT_EQ(run(c.lines), c.rows) << c.what;
}

// The address columns are searched in order for a city line. What stands before it fills Address1
// and Address2, and what follows it is ignored. With "PO Box 1", "Floor 2", "" and "Chicago, IL
// 60601", the third column still adds its joining blank, hence "Floor 2 " with a space at the end.
// If no column is a city line, the first goes to Address1 and the other three are joined in
// Address2.
TEST(IifMapping, AddressColumnsAndTheCityLine)
{
    const struct {
        QStringList address;
        // The blanks count, since the strings are compared exactly. The comma or period after a
        // city turns into a blank and the space behind it stays, so "Springfield, IL" leaves two
        // blanks after the name.
        QStringList expected; // Address1, Address2, City, StateProvince, PostalCode
    } cases[] = {
        {{"123 Main St", "Suite 4", "Springfield, IL 62701", "after the city line"},
         {"123 Main St", "Suite 4", "Springfield  ", "IL", "62701"}},
        {{"springfield, il 62701", "", "", ""}, {" ", " ", "springfield  ", "IL", "62701"}},
        {{"Lake In The Hills, IL 60156"}, {" ", " ", "Lake In The Hills  ", "IL", "60156"}},
        {{"IL 62701", "", "", ""}, {"IL 62701", "  ", " ", " ", " "}}, // a code at the start
        {{"Portland OR", "", "", ""}, {"Portland OR", "  ", " ", " ", " "}}, // and at the end
        {{"1 Elm", "Apt 2", "Rm 3", "Bldg 4"}, {"1 Elm", "Apt 2 Rm 3 Bldg 4", " ", " ", " "}},
        {{"PO Box 1", "Floor 2", "", "Chicago, IL 60601"}, {"PO Box 1", "Floor 2 ", "Chicago  ", "IL", "60601"}},
        {{"Anytown. ca.90210"}, {" ", " ", "Anytown  ", "CA", "ca.90210"}},
        {{}, {" ", "  ", " ", " ", " "}}, // the third and fourth add their blank, empty or not
    };
    for (const auto& c : cases) {
        const IifRow cust = only(customer("C", c.address, {"(406) 555-1212", "555-0000", "555-9999", "c@x.com"}));
        const QStringList got = {cust.value("Address1"), cust.value("Address2"), cust.value("City"),
                                 cust.value("StateProvince"), cust.value("PostalCode")};
        EXPECT_EQ(got, c.expected) << qPrintable(c.address.join(" / "));
        // Telephones and e-mail are read in every case.
        EXPECT_EQ(cust.value("PhoneMain"), QStringLiteral("(406) 555-1212"));
        EXPECT_EQ(cust.value("Email"), QStringLiteral("c@x.com"));

        // Vendors read the same rule one column later.
        const IifRow vend = only(vendor("V", c.address));
        // Compares with the same expected values as the customer, so a vendor address read from
        // the wrong column shows up here.
        EXPECT_EQ(vend.value("City"), c.expected[2]);
        EXPECT_EQ(vend.value("Address2"), c.expected[1]);
    }
}

// Columns and values are compared as whole lists, because a value belongs to the column at the
// same index. A column moved in one list alone would put data under the wrong name.
TEST(IifMapping, CustomerAndVendorRowsInFull)
{
    const IifRow c = only(customer("Acme:Shop", {"1 Main", "", "Helena, MT 59601"},
                                   {"(406) 555-1212", "555-0000", "555-9999", "a@acme.com"}));
    EXPECT_EQ(c.table, QStringLiteral("Customers"));
    EXPECT_EQ(c.columns, QStringList({"strNumber", "CustomerName", "ContactName1", "ContactName2", "Address1",
                                      "Address2", "City", "StateProvince", "Country", "PostalCode", "PhoneMain",
                                      "PhoneOffice", "PhoneFax", "Email", "WebSiteURL", "Notes"}));
    // "Acme:Shop" is stored under its parent's name. The empty second address column becomes a
    // single blank, and the country is "USA" although the line gives none.
    EXPECT_EQ(c.values, QStringList({"0000000001", "Acme", " ", " ", "1 Main", " ", "Helena  ", "MT", "USA", "59601",
                                     "(406) 555-1212", "555-0000", "555-9999", "a@acme.com", " ", " "}));

    // The one-digit phones make the order visible: the first goes to PhoneMain, the third to
    // PhoneFax, and the fourth entry to Email.
    const IifRow v = only(vendor("Parts Inc", {"9 Oak"}, {"1", "2", "3", "v@p.com"}));
    EXPECT_EQ(v.table, QStringLiteral("Vendors"));
    EXPECT_EQ(v.value("CompanyName"), QStringLiteral("Parts Inc"));
    EXPECT_EQ(v.value("PhoneMain"), QStringLiteral("1"));
    EXPECT_EQ(v.value("PhoneFax"), QStringLiteral("3"));
    EXPECT_EQ(v.value("Email"), QStringLiteral("v@p.com"));
    EXPECT_EQ(v.value("Country"), QStringLiteral("USA"));
}

// The price is passed on as text, so "12.5" does not become "12.50". An item with no name,
// description or price still gives a row and takes a number, with blanks for the values.
TEST(IifMapping, ItemsTakeTheirPriceAsWritten)
{
    const IifRow r = only(item("Widget", "A widget", "12.5"));
    EXPECT_EQ(r.table, QStringLiteral("Items"));
    EXPECT_EQ(r.values, QStringList({"0000000001", "Widget", " ", " ", "A widget", "12.5"}));
    EXPECT_EQ(only(item("", "", "")).values, QStringList({"0000000001", " ", " ", " ", " ", " "}));
}

TEST(IifMapping, EmployeesGetEveryColumnAndNoUsableAccount)
{
    const QString line = recWith(QStringLiteral("EMP"), 18,
                                 {{2, "john quincy adams"},
                                  {7, "5 Elm"},
                                  {8, "Butte, MT 59701"},
                                  {14, "123-45-6789"},
                                  {15, "555-1111"},
                                  {16, "555-2222"},
                                  {17, "555-3333"},
                                  {18, "j@a.com"}});
    const IifRow r = only(line);
    ASSERT_EQ(r.table, QStringLiteral("Employees"));
    const data::TableDef* def = database::findTable(QStringLiteral("Employees"));
    // The row has to carry the schema's columns in the schema's order, so a column added to the
    // table must turn up here too. This is an ASSERT because the checks below look values up
    // through that list.
    ASSERT_EQ(r.columns, database::columnNames(*def));
    // Pairs with `expected` by index, so a name added here needs its value at the same place
    // there.
    const QStringList set = {"strNumber", "LastName", "FirstName", "MiddleName", "Address1", "City",
                             "StateProvince", "PostalCode", "Country", "SSNumber", "PhoneHome",
                             "PhoneOffice", "PhoneFax", "Email", "Active"};
    const QStringList expected = {"0000000001", "Adams", "John", "Quincy", "5 Elm", "Butte  ", "MT", "59701", "USA",
                                  "123-45-6789", "555-1111", "555-2222", "555-3333", "j@a.com", "Yes"};
    for (int i = 0; i < set.size(); ++i)
        EXPECT_EQ(r.value(set[i]), expected[i]) << qPrintable(set[i]);
    // The columns not named in `set` hold one blank and not an empty string. UserName and Password
    // are among them.
    for (int i = 0; i < r.columns.size(); ++i)
        if (!set.contains(r.columns[i])) {
            EXPECT_EQ(r.values[i], QStringLiteral(" ")) << qPrintable(r.columns[i]);
        }
    // The blank password is no hash, and neither a blank nor an empty entry verifies against it,
    // so an imported employee cannot log in with either.
    EXPECT_FALSE(app::isPasswordHash(r.value("Password")));
    EXPECT_FALSE(app::verifyPassword(r.value("Password"), QStringLiteral(" ")));
    EXPECT_FALSE(app::verifyPassword(r.value("Password"), QString()));
}

// With three words or more, the first and second are first and middle name and the rest is the
// last name: "Mary Ann Van Buren" gives "Van Buren". Two words leave the middle name blank, and a
// single word is taken as the last name. The first letter of a word is raised, but not the letter
// after a backquote.
TEST(IifMapping, EmployeeNameSplit)
{
    const struct {
        QString name;
        QString first, middle, last;
    } cases[] = {
        {"John Quincy Adams", "John", "Quincy", "Adams"},
        {"John Adams", "John", " ", "Adams"},
        {"Adams", " ", " ", "Adams"},
        {"Mary Ann Van Buren", "Mary", "Ann", "Van Buren"},
        {"patrick o`neil", "Patrick", " ", "O`neil"},
        {"", " ", " ", " "},
    };
    for (const auto& c : cases) {
        const EmployeeName n = splitEmployeeName(c.name);
        EXPECT_EQ(QStringList({n.first, n.middle, n.last}), QStringList({c.first, c.middle, c.last}))
            << qPrintable(c.name);
    }
    // Through a whole line: the apostrophe is a backquote by then.
    const IifRow r = only(recWith(QStringLiteral("EMP"), 2, {{2, "patrick o'neil"}}));
    EXPECT_EQ(r.value("LastName"), QStringLiteral("O`neil"));
}

TEST(IifMapping, LineCleaningAndWidths)
{
    // Double quotes and the bar are dropped, and the apostrophe becomes a backquote. The spaces on
    // both sides of the bar remain, which leaves two in "O`Brien  Co".
    const IifRow quoted = only(customer("\"O'Brien | Co\"", {"\"12 Main\""}));
    EXPECT_EQ(quoted.value("CustomerName"), QStringLiteral("O`Brien  Co"));
    EXPECT_EQ(quoted.value("Address1"), QStringLiteral("12 Main"));

    // Values longer than their columns are cut, so one long name cannot
    // stop an import half-way.
    const IifRow method = only("PAYMETH\t" + QString(30, u'M') + "\t");
    EXPECT_EQ(method.value("PaymentMethod"), QString(24, u'M'));
    const IifRow longName = only(customer(QString(100, u'N'), {}, {QString(40, u'5')}));
    EXPECT_EQ(longName.value("CustomerName"), QString(72, u'N'));
    EXPECT_EQ(longName.value("PhoneMain"), QString(24, u'5'));

    // An empty lookup value is stored as the blank value.
    EXPECT_EQ(only("TERMS\t\t").value("PurchaseTerm"), QStringLiteral(" "));
}

// A state code counts with text both before and after it, so "CA 90210" and "Boston MA" are not
// city lines. The postal code is whatever follows the last blank: "Oakland CA 94601 CA" gives "CA"
// and not the number.
TEST(IifMapping, CityLineSearchAndSplit)
{
    const struct {
        QString column;
        std::optional<QStringList> found; // City, State, Postal
    } cases[] = {
        {"Springfield, IL 62701", QStringList{"Springfield  ", "IL", "62701"}},
        {"Kansas City MO 64101", QStringList{"Kansas City ", "MO", "64101"}},
        {"Oakland CA 94601 CA", QStringList{"Oakland ", "CA", "CA"}},
        {"Middle AK AL 99501", QStringList{"Middle AK ", "AL", "99501"}}, // AL is tried before AK
        {"CA 90210", std::nullopt},
        {"Boston MA", std::nullopt},
        {"No state here", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<CityLine> line = parseCityStateLine(c.column);
        // Has to stop the test on a mismatch, since the comparison below dereferences `c.found`,
        // which must not be done while it is empty.
        ASSERT_EQ(line.has_value(), c.found.has_value()) << qPrintable(c.column);
        if (line) {
            EXPECT_EQ(QStringList({line->city, line->state, line->postalCode}), *c.found) << qPrintable(c.column);
        }
    }
    // With no blank in the text there is nothing to split at, so the whole text comes back as the
    // postal code.
    EXPECT_EQ(splitCityPostal(QStringLiteral("Nowhere"), 0).postalCode, QStringLiteral("Nowhere"));
}

} // namespace
} // namespace qm::backup
