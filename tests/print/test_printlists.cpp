/*
 * Checks the text of the master listings character by character, from the centred header to the
 * price columns. Each listing test fills a fresh Company with rows, reads the listing through
 * listing(), which fixes the company name and the date, and compares it with text put together by
 * header() and lines(). The header takes five lines, so the body starts at index 5 once a listing
 * is split at its line ends. The expected blanks are written out as numbers, so the tests don't
 * repeat the arithmetic they check.
 */
#include "print/companyname.h"
#include "print/printlists.h"
#include "print_support.h"

#include <gtest/gtest.h>

using namespace qm;
using namespace qm::print;
using qm::print::test::Company;

namespace {

// A fixed date is handed to the listings, so the expected header doesn't depend on the day the
// tests run.
const QDate kToday(2026, 7, 3); // "July 3, 2026": 12 characters, 28 blanks

// Ends every line with CR LF, the last one too, so an empty string in the list stands for a blank
// line.
QString lines(std::initializer_list<QString> l)
{
    QString out;
    for (const QString& s : l)
        out += s + QStringLiteral("\r\n");
    return out;
}

// A count of 0 gives an empty string, which the 68-character name below relies on.
QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

// "Acme Widgets" is 12 characters: 28 blanks.
QString header(const QString& title, int titleBlanks)
{
    // Five lines: company, title, date, a rule of 69 underscores and a blank line. The caller
    // passes the title's blanks because they depend on its length.
    return lines({sp(28) + QStringLiteral("Acme Widgets"), sp(titleBlanks) + title,
                  sp(28) + QStringLiteral("July 3, 2026"), QString(69, QLatin1Char('_')), QString()});
}

// The name is given directly and not taken from a window caption, so these tests need no main
// window.
QString listing(MasterList list, Company& company)
{
    return readListing(list, company.db, QStringLiteral("Acme Widgets"), kToday);
}

} // namespace

TEST(ListingHeader, TitlesAndNamesAreCentredWithHalvesToEven)
{
    // The expected blanks are half of 69 less the title's length, with halves going to the even
    // number. "Payee List" has 10 characters: 59 / 2 = 29.5 gives 30. "Inventory Items List" has
    // 20: 49 / 2 = 24.5 gives 24. Plain rounding up or down would miss one of the two.
    struct Case {
        MasterList list;
        int blanks;
    };
    const Case cases[] = {
        {MasterList::ChartofAccounts, 26}, {MasterList::Customers, 28}, {MasterList::Employees, 28},
        {MasterList::Items, 24},           {MasterList::Payees, 30},    {MasterList::Vendors, 29},
        {MasterList::VendorItems, 26},
    };
    for (const Case& c : cases) {
        const QString title = masterListLayout(c.list).title;
        const QStringList got = listingHeader(QStringLiteral("X"), title, kToday).split(QStringLiteral("\r\n"));
        EXPECT_EQ(got.value(1), sp(c.blanks) + title) << title.toStdString();
    }

    // Names are centred in 68 columns, one less than titles: 10 characters get 29 blanks, where a
    // title of that length gets 30. Lengths 11 and 13 give 28.5 and 27.5, and both go to the even
    // 28. A name of 68 fills the width and gets no blanks.
    struct NameCase {
        int length;
        int blanks;
    };
    // The first entry spells out NameCase, from which the compiler deduces the type of the other
    // braces.
    for (const NameCase& n : {NameCase{10, 29}, {11, 28}, {13, 28}, {12, 28}, {68, 0}}) {
        const QString name(n.length, QLatin1Char('N'));
        const QStringList got = listingHeader(name, QStringLiteral("T"), kToday).split(QStringLiteral("\r\n"));
        EXPECT_EQ(got.value(0), sp(n.blanks) + name) << n.length;
    }
}

TEST(ListingHeader, CompanyNameComesFromTheCaption)
{
    // Exactly as long as a listing name may be, so longer captions show where the cut falls.
    const QString name68(68, QLatin1Char('C'));
    struct Case {
        QString caption;
        QString listing; // cut to 68, then trimmed
        QString footer;  // trimmed, never cut
    };
    // The name ends at the first dash with two blanks on either side: "A - B" keeps its inner
    // dash, and a caption without such a dash is taken whole. Three leading blanks count towards
    // the 68 before they are trimmed, so 65 letters are left for the listing, while the footer
    // keeps all 68.
    const Case cases[] = {
        {QStringLiteral(" Acme Widgets   -  System Administration"), QStringLiteral("Acme Widgets"),
         QStringLiteral("Acme Widgets")},
        {QStringLiteral("Quillmont"), QStringLiteral("Quillmont"), QStringLiteral("Quillmont")},
        {QStringLiteral("A - B  -  C  -  D"), QStringLiteral("A - B"), QStringLiteral("A - B")},
        {name68 + QStringLiteral("XYZ"), name68, name68 + QStringLiteral("XYZ")},
        {sp(3) + name68, name68.left(65), name68},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listingCompanyName(c.caption), c.listing) << c.caption.toStdString();
        EXPECT_EQ(companyNameFromCaption(c.caption), c.footer) << c.caption.toStdString();
    }
}

TEST(Listings, EmptyTablesGiveTheHeaderOnly)
{
    // A new Company has no customers, payees or items yet, so the listings below have nothing to
    // print after their headers.
    Company company;
    EXPECT_EQ(listing(MasterList::Customers, company), header(QStringLiteral("Customer List"), 28));
    EXPECT_EQ(listing(MasterList::Payees, company), header(QStringLiteral("Payee List"), 30));
    // Items differ from the other two: the column headings and the blank line after them are
    // printed even without rows.
    EXPECT_EQ(listing(MasterList::Items, company),
              header(QStringLiteral("Inventory Items List"), 24)
                  + lines({QStringLiteral("Item Name  Description") + sp(37) + QStringLiteral("Price/Unit"),
                           QString()}));
    // Inactive employees only: still nothing but the header.
    company.insert(QStringLiteral("Employees"),
                   {{"strNumber", "0000000001"}, {"LastName", "Baker"}, {"Active", "yes"}});
    // The stored "yes" is in lower case. An employee is listed for "Yes" in exactly that spelling.
    EXPECT_EQ(listing(MasterList::Employees, company), header(QStringLiteral("Employee List"), 28));
}

TEST(Listings, ItemHeadingsPutPriceUnitInTheirColumns)
{
    // No rows are needed, as the headings are printed for empty tables too.
    Company company;
    const QStringList items = listing(MasterList::Items, company).split(QStringLiteral("\r\n"));
    const QStringList vendorItems = listing(MasterList::VendorItems, company).split(QStringLiteral("\r\n"));
    // The item heading is 22 characters, 37 blanks and the 10 of "Price/Unit", 69 in all. The
    // vendor heading has " - " in place of two blanks and is one character longer, so its price
    // title starts and ends one column further right.
    EXPECT_EQ(items.value(5).size(), 69);
    EXPECT_EQ(items.value(5).indexOf(QStringLiteral("Price/Unit")), 59); // columns 60-69
    EXPECT_EQ(vendorItems.value(5).size(), 70);
    EXPECT_EQ(vendorItems.value(5).indexOf(QStringLiteral("Price/Unit")), 60); // columns 61-70
    EXPECT_TRUE(vendorItems.value(5).startsWith(QStringLiteral("Item Name - Description ")));
}

TEST(Listings, CustomersSortedWithAddressCityAndLabelledLines)
{
    // The rows go in against the order of their names. The expected order ignores case: by
    // character codes the name starting with a small "b" would come last.
    Company company;
    // Fields holding a single blank count as empty: no second address line and no office phone are
    // printed. The main phone is stored with blanks around it and printed trimmed.
    company.insert(QStringLiteral("Customers"),
                   {{"strNumber", "0000000001"}, {"CustomerName", "Zeta Supply"},
                    {"Address1", "12 Main St"}, {"Address2", " "}, {"City", "Helena"},
                    {"StateProvince", "MT"}, {"PostalCode", "59601"},
                    {"PhoneMain", " (406) 555-1212 "}, {"PhoneOffice", " "}, {"Email", "z@zeta.com"}});
    // The state is blank but its separators stay, two blanks on either side, so four blanks stand
    // between the city and the postal code.
    company.insert(QStringLiteral("Customers"),
                   {{"strNumber", "0000000002"}, {"CustomerName", "beta Books"}, {"Address1", " "},
                    {"Address2", " "}, {"City", "Butte"}, {"StateProvince", " "},
                    {"PostalCode", "59701"}, {"PhoneFax", "555-0000"}, {"WebSiteURL", "beta.com"}});
    // An empty first address leaves no gap before "Suite 5", and without city, state and postal
    // code there is no city line at all. The blank stored after the name is dropped.
    company.insert(QStringLiteral("Customers"),
                   {{"strNumber", "0000000003"}, {"CustomerName", "Alpha Co "}, {"Address1", " "},
                    {"Address2", "Suite 5"}, {"PhoneOffice", "555-1111"}});
    // A row without its key is not listed.
    company.insert(QStringLiteral("Customers"), {{"strNumber", ""}, {"CustomerName", "Hidden"}});

    // Labels are padded to seven columns, so "Office" is followed by one blank and "Fax" by four.
    // A blank line closes each customer, the last one included.
    EXPECT_EQ(listing(MasterList::Customers, company),
              header(QStringLiteral("Customer List"), 28)
                  + lines({
                      QStringLiteral("Alpha Co"),
                      QStringLiteral("Suite 5"),
                      QStringLiteral("Office 555-1111"),
                      QString(),
                      QStringLiteral("beta Books"),
                      QStringLiteral("Butte    59701"),
                      QStringLiteral("Fax    555-0000"),
                      QStringLiteral("URL    beta.com"),
                      QString(),
                      QStringLiteral("Zeta Supply"),
                      QStringLiteral("12 Main St"),
                      QStringLiteral("Helena  MT  59601"),
                      QStringLiteral("Phone  (406) 555-1212"),
                      QStringLiteral("Email  z@zeta.com"),
                      QString(),
                  }));
}

TEST(Listings, EmployeesOnlyActiveWithStoredPhoneValues)
{
    Company company;
    // The home phone is stored with a leading blank, which stays: after the seven columns of the
    // label it makes three blanks, not two. Customer phones are trimmed instead.
    company.insert(QStringLiteral("Employees"),
                   {{"strNumber", "0000000001"}, {"LastName", "Smith"}, {"FirstName", "John"},
                    {"MiddleName", "Q"}, {"PositionTitle", "Clerk"}, {"Address1", "1 A St"},
                    {"City", "Helena"}, {"StateProvince", "MT"}, {"PostalCode", "59601"},
                    {"PhoneHome", " 555-2222"}, {"PhoneCell", "555-3333"}, {"Active", "Yes"}});
    // Empty first and middle names keep their separators: the comma is followed by one blank for
    // each and two before the position, four in all. With no address or phone the entry is a
    // single line.
    company.insert(QStringLiteral("Employees"),
                   {{"strNumber", "0000000002"}, {"LastName", "Adams"}, {"FirstName", " "},
                    {"MiddleName", " "}, {"PositionTitle", "Manager"}, {"Active", "Yes"}});
    // Neither "YES" nor a blank passes the test for active employees, so this row and the next
    // must be missing below.
    company.insert(QStringLiteral("Employees"),
                   {{"strNumber", "0000000003"}, {"LastName", "Baker"}, {"Active", "YES"}});
    company.insert(QStringLiteral("Employees"),
                   {{"strNumber", "0000000004"}, {"LastName", "Cole"}, {"Active", " "}});

    EXPECT_EQ(listing(MasterList::Employees, company).toStdString(),
              (header(QStringLiteral("Employee List"), 28)
                  + lines({
                      QStringLiteral("Adams,    Manager"),
                      QString(),
                      QStringLiteral("Smith, John Q  Clerk"),
                      QStringLiteral("1 A St"),
                      QStringLiteral("Helena  MT  59601"),
                      QStringLiteral("Phone   555-2222"),
                      QStringLiteral("Cell   555-3333"),
                      QString(),
                  })).toStdString());
}

TEST(Listings, VendorsAndPayees)
{
    Company company;
    // The main phone ends in a blank, and the expected line keeps it: vendor phones are printed as
    // stored.
    company.insert(QStringLiteral("Vendors"),
                   {{"strNumber", "0000000001"}, {"CompanyName", "Acme Supply"},
                    {"ContactName1", "Joe"}, {"ContactName2", "Sue"}, {"PhoneMain", "555-1000 "},
                    {"Email", "a@acme.com"}, {"City", "Helena"}, {"StateProvince", "MT"}});
    // The table is called Payee, in the singular, while the list is Payees. The blank postal code
    // tests the end of the city line.
    company.insert(QStringLiteral("Payee"),
                   {{"strNumber", "0000000001"}, {"Payee", "Power Co"}, {"Address1", "PO Box 1"},
                    {"Address2", "Dept 2"}, {"City", "Helena"}, {"StateProvince", "MT"},
                    {"PostalCode", " "}});

    // Vendor labels take eight columns, one more than those of customers and employees, so
    // "Contact" still has a blank after it.
    EXPECT_EQ(listing(MasterList::Vendors, company),
              header(QStringLiteral("Vendor List"), 29)
                  + lines({
                      QStringLiteral("Acme Supply"),
                      QStringLiteral("Helena  MT"),
                      QStringLiteral("Phone   555-1000 "),
                      QStringLiteral("Email   a@acme.com"),
                      QStringLiteral("Contact Joe"),
                      QStringLiteral("Alt     Sue"),
                      QString(),
                  }));
    // Payees have both addresses on one line, two blanks apart. With no postal code the city line
    // ends at the state, without trailing blanks.
    EXPECT_EQ(listing(MasterList::Payees, company),
              header(QStringLiteral("Payee List"), 30)
                  + lines({QStringLiteral("Power Co"), QStringLiteral("PO Box 1  Dept 2"),
                           QStringLiteral("Helena  MT"), QString()}));
}

TEST(Listings, ItemLinesEndThePriceInColumn69)
{
    Company company;
    // Name, separator and description come to 30 + 2 + 40 = 72 characters, too long for the 52
    // columns in front of the price.
    const QString longName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"); // 30
    const QString longDescription(40, QLatin1Char('d'));
    const QString longPrice = QStringLiteral("1,234,567,890.12"); // 16
    // The short item is inserted first but expected last, as items are sorted by name.
    company.insert(QStringLiteral("Items"), {{"strNumber", "0000000001"}, {"ItemName", "Widget"},
                                             {"Description", "Blue widget"}, {"UnitPrice", "12.50"}});
    company.insert(QStringLiteral("Items"), {{"strNumber", "0000000002"}, {"ItemName", longName},
                                             {"Description", longDescription}, {"UnitPrice", longPrice}});
    // Vendor items go by description, not by name.
    company.insert(QStringLiteral("VendorItems"), {{"strNumber", "0000000001"}, {"ItemName", "AAA"},
                                                   {"Description", "zinc"}, {"UnitPrice", "1.00"}});
    // The names and the descriptions sort in opposite ways, so the expected order shows which of
    // the two is used.
    company.insert(QStringLiteral("VendorItems"), {{"strNumber", "0000000002"}, {"ItemName", "ZZZ"},
                                                   {"Description", "brass"}, {"UnitPrice", "2.00"}});

    // The cut at 52 keeps the whole name, the two blanks and the first 20 characters of the
    // description.
    const QString full = (longName + QStringLiteral("  ") + longDescription).left(52);
    // A line is 52 columns of text, a blank and 16 for the price, 69 in all. The short item has 19
    // characters of text, 44 blanks and " 12.50", which is 6: again 69.
    EXPECT_EQ(listing(MasterList::Items, company),
              header(QStringLiteral("Inventory Items List"), 24)
                  + lines({QStringLiteral("Item Name  Description") + sp(37) + QStringLiteral("Price/Unit"),
                           QString(), full + QLatin1Char(' ') + longPrice,
                           QStringLiteral("Widget  Blue widget") + sp(44) + QStringLiteral(" 12.50")}));
    // Price lines end in column 69 here too, though the vendor heading reaches column 70: 10
    // characters, 54 blanks and the 5 of " 2.00".
    EXPECT_EQ(listing(MasterList::VendorItems, company),
              header(QStringLiteral("Vendor Items List"), 26)
                  + lines({QStringLiteral("Item Name - Description") + sp(37) + QStringLiteral("Price/Unit"),
                           QString(), QStringLiteral("ZZZ  brass") + sp(54) + QStringLiteral(" 2.00"),
                           QStringLiteral("AAA  zinc") + sp(55) + QStringLiteral(" 1.00")}));
    // Index 7 skips the five header lines, the headings and the blank line after them; the next
    // two lines are the items.
    for (const QString& line : listing(MasterList::Items, company).split(QStringLiteral("\r\n")).mid(7, 2))
        EXPECT_EQ(line.size(), 69) << line.toStdString();
}

TEST(Listings, ChartGroupsByTypeAndCategory)
{
    Company company;
    // The default chart as created.
    const QStringList start = listing(MasterList::ChartofAccounts, company).split(QStringLiteral("\r\n"));
    // A new Company already has a chart of accounts, unlike the tables that start empty. Types
    // have no indent, categories three blanks and accounts six.
    EXPECT_EQ(start.mid(5, 3), (QStringList{QStringLiteral("ASSETS"),
                                            QStringLiteral("   CASH RELATED ACCOUNTS"),
                                            QStringLiteral("      101 Cash")}));

    // The default accounts have to go, or they would be listed among the five inserted below.
    company.db.execute(QStringLiteral("DELETE FROM ChartofAccounts"));
    // Takes the fields in the order number, type, category, description, so that each account
    // below fits on one line.
    const auto account = [&](const char* number, const char* type, const char* category,
                             const char* description) {
        company.insert(QStringLiteral("ChartofAccounts"),
                       {{"AccountNumber", number}, {"AccountType", type},
                        {"AccountCategory", category}, {"AccountDescription", description}});
    };
    // Inserted out of order: the listing must bring them out as 101, 102, 121, 150, 201, with a
    // heading where the type or the category changes.
    account("201", "LIABILITIES", "SHORT-TERM PAYABLES", "Notes Payable");
    account("121", "ASSETS", "RECEIVABLES", "Notes Receivable");
    account("101", "ASSETS", "CASH RELATED ACCOUNTS", "Cash");
    account("102", "ASSETS", "CASH RELATED ACCOUNTS", "Bank Account");
    // Its number puts it right after 121, with the same category but another type, the one case
    // where the type changes and the category doesn't.
    account("150", "LIABILITIES", "RECEIVABLES", "Odd One");
    // The chart ends with its last account; no blank line follows, unlike the customer, employee,
    // vendor and payee lists.
    EXPECT_EQ(listing(MasterList::ChartofAccounts, company),
              header(QStringLiteral("Chart of Accounts"), 26)
                  + lines({
                      QStringLiteral("ASSETS"),
                      QStringLiteral("   CASH RELATED ACCOUNTS"),
                      QStringLiteral("      101 Cash"),
                      QStringLiteral("      102 Bank Account"),
                      QStringLiteral("   RECEIVABLES"),
                      QStringLiteral("      121 Notes Receivable"),
                      // The category is tested on its own: unchanged, it
                      // is not printed again under the new type.
                      QStringLiteral("LIABILITIES"),
                      QStringLiteral("      150 Odd One"),
                      QStringLiteral("   SHORT-TERM PAYABLES"),
                      QStringLiteral("      201 Notes Payable"),
                  }));
}
