/*
 * Runs the text, lookup and SQL rules behind the card-file windows on tables of inputs and
 * expected results, calling them directly without showing a window. The first tests follow a typed
 * value from leaving its box to the value that is saved, and the next check that each window's
 * configuration picks the right rule for its columns. The rest cover account lookup, pick lists,
 * record numbers, statements and captions. A single space is the blank value throughout, distinct
 * from an empty string. The tests can run in any order: the configurations are built once and only
 * read, and the one test that sets the clock clears it again.
 */
#include <gtest/gtest.h>

#include "database/schema.h"
#include "forms/cardrules.h"
#include "masters/cardconfigs.h"
#include "forms/fieldrules.h"
#include "platform/usformat.h"

#include <QScopeGuard>

using namespace qm::masters;
using namespace qm::forms;
namespace us = qm::us;

namespace {

// Gives the failure messages a readable rule. The return after the switch covers a value outside
// the listed enumerators, so a new LeaveRule shows as "?" until it gets a case here.
const char* ruleName(LeaveRule r)
{
    switch (r) {
    case LeaveRule::Clean: return "Clean";
    case LeaveRule::CleanAndCut: return "CleanAndCut";
    case LeaveRule::UnitPrice: return "UnitPrice";
    case LeaveRule::Account: return "Account";
    }
    return "?";
}

// ---- Leaving a box ---------------------------------------------------------

struct FieldLeaveCase {
    LeaveRule rule;
    Cleaner cleaner;
    // Width of the column in characters. It decides the outcome for money and for cut categories:
    // 999999999999 formats to 999,999,999,999.00, which is 18 characters, so it is refused at 16
    // and accepted at 24.
    int width;
    QString typed;
    // The text left in the box afterwards. A refusal can still change it: 1'5 is no valid price,
    // yet its apostrophe has already become a backquote.
    QString shown;
    bool refused;
};

TEST(LeavingABox, CleansRefusesOrLeavesAlone)
{
    // Longer than the 24 characters of the category column, so the cut must leave "Office
    // Furniture And Fix".
    const QString c30 = QStringLiteral("Office Furniture And Fixtures"); // 29
    const FieldLeaveCase cases[] = {
        // the blank value is never cleaned
        {LeaveRule::Clean, Cleaner::Name, 72, " ", " ", false},
        {LeaveRule::UnitPrice, Cleaner::Text, 16, " ", " ", false},
        {LeaveRule::CleanAndCut, Cleaner::Text, 24, " ", " ", false},
        // an emptied box receives the blank
        {LeaveRule::Clean, Cleaner::Text, 72, "", " ", false},
        {LeaveRule::Clean, Cleaner::Phone, 24, "   ", " ", false},
        {LeaveRule::UnitPrice, Cleaner::Text, 16, "", " ", false},
        // names
        {LeaveRule::Clean, Cleaner::Name, 72, "smith & jones", "Smith & Jones", false},
        {LeaveRule::Clean, Cleaner::Name, 72, "acme tools, inc", "Acme Tools, Inc", false},
        {LeaveRule::Clean, Cleaner::Name, 72, "dr. smith", "Dr Smith", false},
        {LeaveRule::Clean, Cleaner::Text, 72, "smith & jones", "smith & jones", false},
        // apostrophes, bars
        {LeaveRule::Clean, Cleaner::Text, 72, " O'Hara|Street ", "O`HaraStreet", false},
        {LeaveRule::Clean, Cleaner::Phone, 24, "555'1234", "555-1234", false},
        // phones and states
        {LeaveRule::Clean, Cleaner::Phone, 24, "800.555.1212", "(800) 555-1212", false},
        {LeaveRule::Clean, Cleaner::Phone, 24, "555 1234", "555-1234", false},
        {LeaveRule::Clean, Cleaner::State, 72, "texas", "TX", false},
        {LeaveRule::Clean, Cleaner::State, 72, "ca", "CA", false},
        {LeaveRule::Clean, Cleaner::State, 72, "Ontario", "Ontario", false},
        // categories are cut to their column
        {LeaveRule::CleanAndCut, Cleaner::Text, 24, c30, c30.left(24), false},
        {LeaveRule::CleanAndCut, Cleaner::Text, 24, " Tools ", "Tools", false},
        // unit prices
        {LeaveRule::UnitPrice, Cleaner::Text, 16, "12.5", "12.50", false},
        {LeaveRule::UnitPrice, Cleaner::Text, 16, "1234.5", "1,234.50", false},
        {LeaveRule::UnitPrice, Cleaner::Text, 16, "-3", "(3.00)", false},
        {LeaveRule::UnitPrice, Cleaner::Text, 24, "12", "12.00", false},
        {LeaveRule::UnitPrice, Cleaner::Text, 16, "abc", "abc", true},
        {LeaveRule::UnitPrice, Cleaner::Text, 16, "1'5", "1`5", true},
        {LeaveRule::UnitPrice, Cleaner::Text, 16, " 7 ", "7.00", false},
        // a money text the column cannot hold is refused
        {LeaveRule::UnitPrice, Cleaner::Text, 16, "999999999999", "999999999999", true},
        {LeaveRule::UnitPrice, Cleaner::Text, 24, "999999999999", "999,999,999,999.00", false},
        // the account check is the window's
        {LeaveRule::Account, Cleaner::Text, 72, "ASSETS", "ASSETS", false},
    };
    for (const FieldLeaveCase& c : cases) {
        const LeaveResult r = leaveText(c.rule, c.cleaner, c.width, c.typed);
        // All rows share this line, so the message carries the rule and the typed text to tell
        // which row failed. EXPECT lets the remaining rows run after a failure.
        EXPECT_EQ(r.text, c.shown) << ruleName(c.rule) << " '" << c.typed.toStdString() << "'";
        EXPECT_EQ(r.refused, c.refused) << ruleName(c.rule) << " '" << c.typed.toStdString() << "'";
    }
}

// ---- What the save writes ----------------------------------------------------

struct SaveCase {
    Cleaner cleaner;
    int width;
    QString text;
    // No value means the column is not written at all. That differs from a stored single space: a
    // blank " " gives no value, while an emptied "" is stored as " ".
    std::optional<QString> stored;
};

TEST(SavingAField, BlankIsNotWrittenAndEveryValueFitsItsColumn)
{
    // The rows mix values that pass through a cleaner with values that cannot be formatted. For
    // the long currency row, 99999999999 would become 99,999,999,999.00, which is 17 characters
    // against a width of 16, so the plain digits are kept instead.
    const SaveCase cases[] = {
        {Cleaner::Text, 72, " ", std::nullopt},
        {Cleaner::Name, 72, " ", std::nullopt},
        {Cleaner::Text, 72, "", QStringLiteral(" ")},
        {Cleaner::Name, 72, "BLUE RIVER SUPPLY", QStringLiteral("Blue River Supply")},
        {Cleaner::Phone, 24, "8005551212 34", QStringLiteral("(800) 555-1212 ext. 34")},
        {Cleaner::State, 72, "new hampshire", QStringLiteral("NH")},
        {Cleaner::Currency, 16, "12.5", QStringLiteral("12.50")},
        {Cleaner::Currency, 16, "abc", QStringLiteral("abc")},
        // too long as money text: kept as typed, cleaned
        {Cleaner::Currency, 16, "99999999999", QStringLiteral("99999999999")},
        {Cleaner::Text, 72, "Apt 4'B", QStringLiteral("Apt 4`B")},
        {Cleaner::Date, 8, "7/4/2006", QStringLiteral("07/04/06")},
        // a year outside the century window: never cut into another date
        {Cleaner::Date, 8, "12/31/2050", std::nullopt},
    };
    // Two-digit years are read against the current date, so the clock is fixed in June 2026.
    // Without this the two date rows could change their result with the year in which the tests
    // run.
    us::setNow(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    // Restores the real clock on every way out of the test, so later tests do not inherit 2026.
    // The guard needs a name: an unnamed one would be destroyed at once and clear the clock before
    // the loop.
    const auto done = qScopeGuard([] { us::clearNow(); });
    for (const SaveCase& c : cases) {
        const auto v = savedValue(c.cleaner, c.width, c.text);
        EXPECT_EQ(v, c.stored) << c.text.toStdString();
        // Reading the size of an empty optional is undefined, and some rows expect no value. The
        // width check is separate from the expected text, so it also catches a row whose own
        // expectation is too long for its column.
        if (v) {
            EXPECT_LE(v->size(), c.width) << c.text.toStdString();
        }
    }
}

TEST(SavingAField, ChangeRuleOfTheWindows)
{
    // Under WhileFileTabSelected the second argument decides whether a change marks the record;
    // under Always it makes no difference.
    EXPECT_TRUE(changeMarksRecord(ChangeRule::WhileFileTabSelected, true));
    EXPECT_FALSE(changeMarksRecord(ChangeRule::WhileFileTabSelected, false));
    EXPECT_TRUE(changeMarksRecord(ChangeRule::Always, true));
    EXPECT_TRUE(changeMarksRecord(ChangeRule::Always, false));
}

// ---- Which rule applies to which field ---------------------------------------

struct FieldCase {
    const char* window;
    // The key by which the field is looked up in the window's configuration; the members after it
    // are what that field must hold.
    const char* column;
    const char* control;
    FieldKind kind;
    LeaveRule leave;
    Cleaner leaveCleaner;
    // Kept apart from the leave cleaner because the two can differ. In the unit price rows the box
    // is left with Text, where the UnitPrice rule does the formatting, and saved with Currency.
    Cleaner saveCleaner;
};

// Finds a window's configuration by name, comparing one by one. An unlisted name yields a default
// configuration rather than a failure, so callers must check what they look up in it.
const CardFileConfig& configOf(const char* window)
{
    // Static because the function returns a reference into this array, which has to outlive the
    // call. It also means the five configurations are built only on the first call.
    static const CardFileConfig configs[] = {customersConfig(), vendorsConfig(), inventoryItemsConfig(),
                                         vendorItemsConfig(), payeeConfig()};
    for (const CardFileConfig& s : configs)
        if (s.windowName == QLatin1String(window))
            return s;
    static CardFileConfig none;
    return none;
}

TEST(FieldRules, EachFieldHasItsCleanersAndCheck)
{
    const FieldCase cases[] = {
        {"frmCustomers", "CustomerName", "TextCustomerName", FieldKind::Text, LeaveRule::Clean, Cleaner::Name, Cleaner::Name},
        {"frmCustomers", "ContactName1", "TextContactName1", FieldKind::Text, LeaveRule::Clean, Cleaner::Text, Cleaner::Text},
        {"frmCustomers", "StateProvince", "TextStateProvince", FieldKind::Text, LeaveRule::Clean, Cleaner::State, Cleaner::State},
        {"frmCustomers", "Country", "TextCountry", FieldKind::Text, LeaveRule::Clean, Cleaner::Text, Cleaner::Text},
        {"frmCustomers", "PhoneMain", "TextPhoneMain", FieldKind::Text, LeaveRule::Clean, Cleaner::Phone, Cleaner::Phone},
        {"frmCustomers", "PhoneOffice", "TextPhoneOffice", FieldKind::Text, LeaveRule::Clean, Cleaner::Phone, Cleaner::Phone},
        {"frmCustomers", "PhoneFax", "TextPhoneFax", FieldKind::Text, LeaveRule::Clean, Cleaner::Phone, Cleaner::Phone},
        {"frmCustomers", "Notes", "TextNotes", FieldKind::MultiLine, LeaveRule::Clean, Cleaner::Text, Cleaner::Text},
        {"frmVendors", "CompanyName", "TextCompanyName", FieldKind::Text, LeaveRule::Clean, Cleaner::Name, Cleaner::Name},
        {"frmVendors", "PhoneFax", "TextPhoneFax", FieldKind::Text, LeaveRule::Clean, Cleaner::Phone, Cleaner::Phone},
        {"frmVendors", "WebSiteURL", "TextWebSiteURL", FieldKind::Text, LeaveRule::Clean, Cleaner::Text, Cleaner::Text},
        {"frmInventoryItems", "ItemName", "TextItemName", FieldKind::Text, LeaveRule::Clean, Cleaner::Text, Cleaner::Text},
        {"frmInventoryItems", "Category", "ComboCategory", FieldKind::Combo, LeaveRule::CleanAndCut, Cleaner::Text, Cleaner::Text},
        {"frmInventoryItems", "Description", "TextDescription", FieldKind::Lines, LeaveRule::Clean, Cleaner::Text, Cleaner::Text},
        {"frmInventoryItems", "UnitPrice", "TextUnitPrice", FieldKind::Text, LeaveRule::UnitPrice, Cleaner::Text, Cleaner::Currency},
        {"frmVendorItems", "UnitPrice", "TextUnitPrice", FieldKind::Text, LeaveRule::UnitPrice, Cleaner::Text, Cleaner::Currency},
        {"frmVendorItems", "Category", "ComboCategory", FieldKind::Combo, LeaveRule::CleanAndCut, Cleaner::Text, Cleaner::Text},
        {"frmVendorItems", "Account", "ComboChartofAccounts", FieldKind::Combo, LeaveRule::Account, Cleaner::Text, Cleaner::Text},
        {"frmPayee", "Payee", "TextPayee", FieldKind::Text, LeaveRule::Clean, Cleaner::Name, Cleaner::Name},
        {"frmPayee", "StateProvince", "TextStateProvince", FieldKind::Text, LeaveRule::Clean, Cleaner::State, Cleaner::State},
        {"frmPayee", "PostalCode", "TextPostalCode", FieldKind::Text, LeaveRule::Clean, Cleaner::Text, Cleaner::Text},
    };
    for (const FieldCase& c : cases) {
        const CardFileConfig& s = configOf(c.window);
        const auto f = std::find_if(s.fields.begin(), s.fields.end(),
                                    [&](const FieldConfig& x) { return x.column == QLatin1String(c.column); });
        // The lines below dereference the iterator, so a missing column has to stop here. ASSERT
        // ends the whole test, and the rows after the failing one are then not checked.
        ASSERT_NE(f, s.fields.end()) << c.window << " " << c.column;
        EXPECT_EQ(f->name, QLatin1String(c.control)) << c.window << " " << c.column;
        EXPECT_EQ(f->kind, c.kind) << c.window << " " << c.column;
        EXPECT_EQ(f->leave, c.leave) << c.window << " " << c.column;
        EXPECT_EQ(f->leaveCleaner, c.leaveCleaner) << c.window << " " << c.column;
        EXPECT_EQ(f->saveCleaner, c.saveCleaner) << c.window << " " << c.column;
        // Not part of the table, but derived from the field itself: the Edit menu flag must be off
        // for a field with the Account rule and on for the others.
        EXPECT_EQ(f->switchesEditMenu, f->leave != LeaveRule::Account) << c.window << " " << c.column;
    }
}

TEST(FieldRules, EveryColumnButTheNumberHasOneFieldAndOneSearchBoxInTableOrder)
{
    for (const char* window : {"frmCustomers", "frmVendors", "frmInventoryItems", "frmVendorItems", "frmPayee"}) {
        const CardFileConfig& s = configOf(window);
        const qm::data::TableDef* table = qm::database::findTable(s.table);
        // The table is dereferenced on the next line, so an unknown table name must end the test
        // here.
        ASSERT_NE(table, nullptr) << window;
        QStringList columns = qm::database::columnNames(*table);
        // The record number has neither an entry field nor a search box, so it is taken out before
        // the lists are compared.
        columns.removeAll(QStringLiteral("strNumber"));
        QStringList fields, searched;
        for (const FieldConfig& f : s.fields)
            fields << f.column;
        for (const SearchConfig& b : s.search)
            searched << b.column;
        // Comparing whole lists checks more than presence: a column that is missing, doubled or
        // out of table order makes them differ. A new table column therefore needs both a field
        // and a search box, at the same place.
        EXPECT_EQ(fields, columns) << window;
        EXPECT_EQ(searched, columns) << window;
        for (const SearchConfig& b : s.search) {
            // the search box cleans as its field does when left
            const auto f = std::find_if(s.fields.begin(), s.fields.end(),
                                        [&](const FieldConfig& x) { return x.column == b.column; });
            EXPECT_EQ(b.cleaner, f->leaveCleaner) << window << " " << b.name.toStdString();
            // Compares two yes/no answers, so the price rule must be on both the field and its
            // search box or on neither. The other leave rules may differ between the two.
            EXPECT_EQ(b.leave == LeaveRule::UnitPrice, f->leave == LeaveRule::UnitPrice) << b.name.toStdString();
            // Category fields cut their text when left, but a search box must not, which is why
            // the rules are not simply compared for equality above.
            EXPECT_NE(b.leave, LeaveRule::CleanAndCut) << b.name.toStdString();
        }
    }
}

// ---- Accounts -----------------------------------------------------------------

TEST(AccountCheck, AnAccountByItsWholeTextNumberOrName)
{
    // Each entry is number, space, name and a closing bar, the last one included. This is the form
    // buildAccountListing produces in accountList.
    const QString list = QStringLiteral("101 Cash|102 Petty Cash|401 Sales|401.1 Sales Returns|");
    // Numbers match whole and by value: 40 is refused although 401 begins with it, 0101 counts as
    // 101, and 01 is 1, which is not listed. Names match whole and in either case. In "401 Sales
    // Returns" the leading 401 wins over the name, which belongs to 401.1.
    struct {
        const char* text;
        const char* account; // nullptr: refused
    } cases[] = {
        {"101 Cash", "101 Cash"},   {"  101 Cash  ", "101 Cash"}, {"101 cash", "101 Cash"},
        {"101", "101 Cash"},        {"401.1", "401.1 Sales Returns"}, {"Cash", "101 Cash"},
        {"petty cash", "102 Petty Cash"},
        {"", nullptr},              {" ", nullptr},               {"Cash|102", nullptr},
        {"ASSETS", nullptr},        {"CASH RELATED ACCOUNTS", nullptr}, {"999 Other", nullptr},
        {"01 Cash", nullptr},       {"40", nullptr},
        // A text beginning with an account's number names that account, as
        // the reports read it, whatever words follow.
        {"401 Sales Returns", "401 Sales"}, {"0101 Cash", "101 Cash"},
    };
    for (const auto& c : cases) {
        const std::optional<QString> want =
            c.account ? std::optional<QString>(QString::fromLatin1(c.account)) : std::nullopt;
        // Both functions have to agree on every row. The first returns the entry as listed, so
        // "petty cash" comes back as "102 Petty Cash"; the second only answers yes or no.
        EXPECT_EQ(acceptedAccount(list, QString::fromLatin1(c.text)), want) << c.text;
        EXPECT_EQ(accountAccepted(list, QString::fromLatin1(c.text)), c.account != nullptr) << c.text;
    }
}

TEST(AccountCheck, ListHasHeadingsWhereTypeOrCategoryChanges)
{
    QList<ChartRow> rows = {
        {"402", "REVENUES", "OPERATING REVENUES", "Service Income"},
        {"101", "ASSETS", "CASH RELATED ACCOUNTS", "Cash"},
        {"301", "OWNER`S EQUITY", "OWNER`S EQUITY", "Capital"},
        {"401.1", "REVENUES", "OPERATING REVENUES", "Sales Returns"},
        {"102", "ASSETS", "CASH RELATED ACCOUNTS", "Petty Cash"},
        {"401", "REVENUES", "OPERATING REVENUES", "Sales"},
    };
    // Sorting comes before building, because headings are placed where type or category changes
    // from one row to the next. In the order given above, the REVENUES rows are scattered and
    // would not form one group.
    sortChartRows(rows);
    const AccountListing l = buildAccountListing(rows);
    // Type and category each get their own heading line even when their texts are equal, hence
    // OWNER`S EQUITY twice before 301.
    EXPECT_EQ(l.lines, (QStringList{"ASSETS", "CASH RELATED ACCOUNTS", "101 Cash", "102 Petty Cash",
                                    "OWNER`S EQUITY", "OWNER`S EQUITY", "301 Capital", "REVENUES",
                                    "OPERATING REVENUES", "401 Sales", "401.1 Sales Returns",
                                    "402 Service Income"}));
    // Headings stay out of this string, so a heading such as ASSETS cannot be accepted as an
    // account.
    EXPECT_EQ(l.accountList,
              QStringLiteral("101 Cash|102 Petty Cash|301 Capital|401 Sales|401.1 Sales Returns|402 Service Income|"));
}

TEST(PickLists, CategoriesFromTheCache)
{
    // Index 7 is still read with a count of 7, and index 8, Beyond, is not. The prefix must stand
    // at the start and includes its bar, which keeps out both VendorItemCategory and ItemCategoryX
    // when ItemCategory is asked for. An entry with nothing after the bar is dropped.
    const QStringList cache = {"", "Company", "ItemCategory|Tools", "VendorItemCategory|Paper",
                               "ItemCategory|", "ItemCategory|Paint|x", "ItemCategoryX|No",
                               "VendorItemCategory|Ink|Toner", "ItemCategory|Beyond"};
    // the last element is past the count
    EXPECT_EQ(cacheEntries(cache, 7, "ItemCategory|", CacheEntry::ItemValue), (QStringList{"Tools", "Paint"}));
    // WholeRest keeps everything after the prefix, so Ink|Toner stays whole, while ItemValue stops
    // at the next bar and makes Paint out of Paint|x.
    EXPECT_EQ(cacheEntries(cache, 7, "VendorItemCategory|", CacheEntry::WholeRest),
              (QStringList{"Paper", "Ink|Toner"}));
    EXPECT_TRUE(cacheEntries(cache, 0, "ItemCategory|", CacheEntry::ItemValue).isEmpty());
}

// ---- Numbers, statements, position -----------------------------------------------

TEST(RecordNumbers, OnePlusTheLargestNumericNumber)
{
    struct {
        QStringList numbers;
        // Ten digits, padded with zeros, or no value when none is left: 9999999999 plus one would
        // need eleven. Texts that are not numbers, such as 12x, are skipped, and a negative
        // largest number still gives 1. The result may pass the 32-bit limit, as the 2147483648
        // row shows.
        std::optional<QString> next;
    } cases[] = {
        {{}, QStringLiteral("0000000001")},
        {{"0000000003", "0000000010", "0000000002"}, QStringLiteral("0000000011")},
        {{"abc", " ", "0000000004", "12x"}, QStringLiteral("0000000005")},
        {{"7", "0000000005"}, QStringLiteral("0000000008")}, // not the row count, not text order
        {{"-4"}, QStringLiteral("0000000001")},
        {{"2147483647"}, QStringLiteral("2147483648")},
        {{"9999999998"}, QStringLiteral("9999999999")},
        {{"9999999999"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextRecordNumber(c.numbers), c.next) << c.numbers.join(',').toStdString();
}

TEST(Statements, ListAndSearchBindEveryValue)
{
    const auto all = listStatement("Customers", "CustomerName", kListAllAlphabetical);
    // The statement is optional and is dereferenced next, so the test must stop if there is none.
    ASSERT_TRUE(all);
    EXPECT_EQ(all->sql, QStringLiteral("Select * From Customers Where Not(strNumber = '')"));
    EXPECT_TRUE(all->params.isEmpty());

    const auto letter = listStatement("Payee", "Payee", "B");
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->sql, QStringLiteral("Select * From Payee Where (Payee LIKE ? ESCAPE '\\')"));
    EXPECT_EQ(letter->params, QVariantList{QStringLiteral("B%")});
    // An entry that is neither the list-all entry nor a letter, such as the caption of a search,
    // yields no statement.
    EXPECT_FALSE(listStatement("Payee", "Payee", "Search Results"));
    EXPECT_FALSE(listStatement("Payee", "Payee", ""));

    // When every term is blank or empty, the search falls back to a condition on an empty
    // strNumber, the very rows the list statement leaves out, instead of dropping the condition
    // and returning the whole table.
    const Statement none = searchStatement("Vendors", QList<SearchTerm>{{"CompanyName", " "}, {"City", ""}});
    EXPECT_EQ(none.sql, QStringLiteral("SELECT * FROM Vendors WHERE (strNumber = '')"));
    EXPECT_TRUE(none.params.isEmpty());

    // Blank terms are skipped and the others trimmed, then wrapped in % to match anywhere in the
    // column. Parameters follow the order of the remaining terms, since the placeholders are
    // positional.
    const Statement two =
        searchStatement("Vendors", QList<SearchTerm>{{"CompanyName", " O`Hara "}, {"Address1", " "}, {"City", "a%b"}});
    EXPECT_EQ(two.sql, QStringLiteral("SELECT * FROM Vendors WHERE (CompanyName LIKE ? ESCAPE '\\') AND "
                                      "(City LIKE ? ESCAPE '\\')"));
    // A wildcard typed is the character it is.
    EXPECT_EQ(two.params, (QVariantList{QStringLiteral("%O`Hara%"), QStringLiteral("%a\\%b%")}));

    EXPECT_EQ(numbersStatement("Items"), QStringLiteral("SELECT strNumber FROM Items WHERE Not(strNumber = '') "));
    // The list-all entry comes first and the letters follow: 1 + 26 = 27.
    EXPECT_EQ(listEntries().size(), 27);
    EXPECT_EQ(listEntries().first(), kListAllAlphabetical);
    EXPECT_EQ(listEntries().last(), QStringLiteral("Z"));
}

TEST(Statements, PositionLabelAndNewRow)
{
    EXPECT_EQ(recordCountText(positionCaption(3), 17), QStringLiteral("3 of 17"));
    // A negative position shows as 0, whether or not the table holds records.
    EXPECT_EQ(recordCountText(positionCaption(-3), 0), QStringLiteral("0 of 0"));
    EXPECT_EQ(recordCountText(positionCaption(-1), 4), QStringLiteral("0 of 4"));

    // A new row gets its number, USA as the country and a single space in the other columns, in
    // the order the columns were passed.
    const auto values = newRowValues({"strNumber", "CustomerName", "Country", "Notes"}, "0000000001");
    EXPECT_EQ(values, (QList<QPair<QString, QString>>{{"strNumber", "0000000001"}, {"CustomerName", " "},
                                                      {"Country", "USA"}, {"Notes", " "}}));
}

TEST(Confirmations, NameTheRecordKind)
{
    // The record kind is inserted as given, twice in the text and once in the title, so a caller
    // passes the full wording, "File" included. The line break is a carriage return plus line feed
    // and is part of the compared text.
    const Confirmation n = newRecordConfirmation("Vendor Item File");
    EXPECT_EQ(n.text, QStringLiteral("New Vendor Item File will be Created.\r\nDo you want to Create Vendor Item File?"));
    EXPECT_EQ(n.title, QStringLiteral("New Vendor Item File"));
    const Confirmation d = deleteRecordConfirmation("Payee File");
    EXPECT_EQ(d.text, QStringLiteral("WARNING: Payee File will be Deleted.\r\nDo you want to Delete Payee File?"));
    EXPECT_EQ(d.title, QStringLiteral("Delete Payee File"));
}

} // namespace
