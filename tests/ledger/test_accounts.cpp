/*
 * Checks the chart of accounts from the rules of its entry window down to the stored books. The
 * first tests call functions that need no database, such as validation, the duplicate search and
 * the listing. The later ones build a fresh CompanyDb and follow a delete or a change of an
 * account through the tables whose rows name it. There a text such as "105 Petty Cash" ties a
 * posting to the chart, so these tests compare both the outcome returned and the rows left behind.
 */
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "accounts_testdb.h"
#include "ledger/accounts.h"
#include "ledger/journalbuilder.h"
#include "ledger/journalfile.h"
#include "ledger/statements.h"
#include "platform/money.h"
#include "support/qstring_print.h"
#include "support/table_rows.h"
#include "support/company_fixture.h"
#include "platform/dialogs.h"

using namespace qm::ledger;
using qm::ui::vbExclamation;
using qm::ui::vbOKCancel;
using qm::ui::vbOKOnly;

namespace {

// Types as the window shows them. They are matched exactly, case included, and the backtick is how
// an apostrophe is kept in stored texts.
const QString kAssets = "(100-199) Assets";
const QString kLiabilities = "(200-299) Liabilities";
const QString kEquity = "(300-399) Owner`s Equity";
const QString kRevenues = "(400-499) Revenues";
const QString kExpenses = "(500-599) Operating Expenses";

struct ValidateCase {
    const char* number;
    QString type;
    const char* category;
    const char* message; // "" when the account may be saved
    // Refusals normally carry the exclamation icon; the rows for protected accounts override this
    // with vbOKOnly.
    int style = vbOKOnly + vbExclamation;
};

TEST(AccountRules, ValidationOfTypeCategoryRangeAndProtection)
{
    const char* cash = "100s - Cash Related Accounts";
    const char* receivables = "120s - Receivables";
    const char* sales = "400s - Operating Revenues";
    const char* range100 = "Account Number must be greater or equal to 100 and less than 120.";
    // Each category takes numbers from its lower bound up to, but not including, its upper one, so
    // 119.99 fits the cash accounts and 120 does not. The number is rounded to a 32-bit float
    // first: 119.999999 becomes 120 and is refused, 99.999999 becomes 100 and passes. Text that is
    // no number fails the range test.
    const ValidateCase cases[] = {
        {"100", kAssets, cash, ""},
        {"119.99", kAssets, cash, ""},
        {"99", kAssets, cash, range100},
        {"120", kAssets, cash, range100},
        // judged by the 32-bit value
        {"119.999999", kAssets, cash, range100},
        {"99.999999", kAssets, cash, ""},
        {"abc", kAssets, cash, range100},
        {" ", kAssets, cash, range100},
        {"101.0", kAssets, cash, ""},
        {"120", kAssets, receivables, ""},
        {"105", kLiabilities, cash, "Please select a correct Account Category."},
        {"105", kAssets, "Select Category", "Please select a correct Account Category."},
        {"105", kAssets, "100s - cash related accounts", "Please select a correct Account Category."},
        {"105", "Select Account Type", cash, "Please select an Account Type."},
        {"105", "(100-199) assets", cash, "Please select an Account Type."},
        {"312", kEquity, "Owner`s Equity", ""},
        {"299", kEquity, "Owner`s Equity",
         "Account Number must be greater or equal to 300 and less than 400."},
        {"299.5", kLiabilities, "250s - Long-Term Liabilities", ""},
        {"300", kLiabilities, "250s - Long-Term Liabilities",
         "Account Number must be greater or equal to 250 and less than 300."},
        {"549", kExpenses, "520s-40s General and Administrative Expenses", ""},
        {"410", kRevenues, sales, "Account Number must be greater or equal to 400 and less than 410."},
        // protected accounts, after the range test, without an icon
        {"103", kAssets, cash, "103 cannot be modified.", vbOKOnly},
        {"121", kAssets, receivables, "121 cannot be modified.", vbOKOnly},
        {"122", kAssets, receivables, "122 cannot be modified.", vbOKOnly},
        {"202", kLiabilities, "200s - Short-term Payables", "202 cannot be modified.", vbOKOnly},
        {"401", kRevenues, sales, "401 cannot be modified.", vbOKOnly},
        {"401.1", kRevenues, sales, "401.1 cannot be modified.", vbOKOnly},
        {"401.10", kRevenues, sales, "401.10 cannot be modified.", vbOKOnly},
        {"401.2", kRevenues, sales, "401.2 cannot be modified.", vbOKOnly},
        {"401.11", kRevenues, sales, ""},
        {"402", kRevenues, sales, ""},
    };
    for (const ValidateCase& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " / " + c.category);
        const auto refusal = validateAccount({c.number, c.type, c.category, "Some Account"});
        if (QString(c.message).isEmpty()) {
            // The streamed text is evaluated when the expectation fails, which is exactly when
            // there is a refusal to read it from.
            EXPECT_FALSE(refusal.has_value()) << refusal->text.toStdString();
            // An accepted account must also translate into a stored row, so the two functions are
            // held to the same texts.
            EXPECT_TRUE(storedAccount({c.number, c.type, c.category, "Some Account"}).has_value());
        } else {
            ASSERT_TRUE(refusal.has_value());
            EXPECT_EQ(refusal->text, c.message);
            EXPECT_EQ(refusal->style, c.style);
            EXPECT_EQ(refusal->title, "Chart of Accounts");
        }
    }
}

TEST(AccountRules, ProtectedAccountsByValue)
{
    // Protection goes by value where the duplicate test goes by text: "103.0" and "0103" are 103,
    // and "401.10" is 401.1. Near 401 neighbouring 32-bit floats lie about 0.00003 apart, so
    // 401.100001 falls on 401.1 while 401.11 stays distinct.
    const std::pair<const char*, bool> cases[] = {
        {"103", true},   {"103.0", true},  {"0103", true},      {"121", true},
        {"122", true},   {"202", true},    {"401", true},       {"401.1", true},
        {"401.10", true}, {"401.2", true}, {"401.100001", true}, // same 32-bit value
        {"104", false},  {"401.11", false}, {"202.1", false},   {"400", false},
        {" ", false},    {"", false},      {"abc", false},      {"-103", false},
    };
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(isProtectedAccount(number), expected) << number;
    EXPECT_EQ(checkProtectedForDelete("122")->text, "122 cannot be deleted.");
    EXPECT_EQ(checkProtectedForDelete("122")->style, vbOKOnly);
    EXPECT_FALSE(checkProtectedForDelete("123").has_value());
}

TEST(AccountRules, LeavingTheNumberBox)
{
    struct Case {
        const char* box;
        // No value means the box is left as it is; a value is the text to put back, which may come
        // together with a refusal.
        std::optional<QString> cleaned;
        bool refused;
    };
    // A box holding exactly one blank is passed over, while an empty one or several blanks are
    // turned into one blank without a refusal. Cleaning comes before the number test: "1|05" loses
    // its bar and passes as 105, "1'0" becomes "1`0" and is refused.
    const Case cases[] = {
        {" ", std::nullopt, false}, // one blank: nothing at all
        {"", " ", false},
        {"   ", " ", false},
        {"abc", "abc", true},
        {"401.1", "401.1", false},
        {" 105 ", "105", false},
        {"1|05", "105", false},
        {"1'0", "1`0", true},
        {"1234567890123456789012345", "1234567890123456789012345", true}, // wider than the column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const NumberCheck check = checkNumberBox(c.box);
        EXPECT_EQ(check.cleaned, c.cleaned);
        EXPECT_EQ(check.refusal.has_value(), c.refused);
        if (check.refusal) {
            EXPECT_EQ(check.refusal->text, "Please enter a valid Account Number");
            EXPECT_EQ(check.refusal->style, vbOKOnly + vbExclamation);
        }
    }
    // An empty description stays empty, whereas the number box turns empty into a blank.
    EXPECT_EQ(cleanDescription(""), "");
    EXPECT_EQ(cleanDescription("  Owner's Draw | "), "Owner`s Draw");
}

TEST(AccountRules, DuplicatesAreFoundByTextOnly)
{
    // Each number ends with a bar, and a match must be a whole entry: "10" is not found in "101|".
    // "101.0" and "401.10" are not duplicates here, although they equal stored numbers by value.
    const QString numbers = "101|102|122|401.1|";
    EXPECT_TRUE(isDuplicateNumber("101", numbers));
    EXPECT_TRUE(isDuplicateNumber("401.1", numbers));
    EXPECT_FALSE(isDuplicateNumber("101.0", numbers));
    EXPECT_FALSE(isDuplicateNumber("10", numbers));
    EXPECT_FALSE(isDuplicateNumber("401.10", numbers));
    EXPECT_FALSE(isDuplicateNumber("", numbers));
    EXPECT_FALSE(isDuplicateNumber("101", ""));
    EXPECT_EQ(duplicateMessage().text,
              "WARNING: Duplicate Account Number\r\nPlease enter a different Account Number!");
}

TEST(AccountRules, TypesAndCategories)
{
    ASSERT_EQ(accountTypes().size(), 5);
    ASSERT_EQ(accountCategories().size(), 22);
    int listed = 0;
    for (const AccountType& t : accountTypes()) {
        const auto categories = categoriesOfType(t.shown);
        // The sum over the types must come to the size of the category table: a category under no
        // type would make it smaller, one under two types larger.
        listed += categories.size();
        for (const AccountCategory& c : categories) {
            EXPECT_FALSE(c.shown.isEmpty()) << c.stored.toStdString();
            // A category's range lies inside its type's, so a number that passes the category's
            // range test fits the type as well.
            EXPECT_GE(c.lower, t.lower);
            EXPECT_LE(c.upper, t.upper);
            EXPECT_EQ(categoryByStored(c.stored)->shown, c.shown);
        }
    }
    EXPECT_EQ(listed, 22);
    EXPECT_EQ(categoriesOfType(kAssets).size(), 9);
    EXPECT_EQ(categoriesOfType(kLiabilities).size(), 6);
    EXPECT_EQ(categoriesOfType(kEquity).size(), 1);
    EXPECT_EQ(categoriesOfType(kRevenues).size(), 2);
    EXPECT_EQ(categoriesOfType(kExpenses).size(), 4);
    EXPECT_EQ(categoriesOfType(kEquity).first().shown, "Owner`s Equity");
    EXPECT_EQ(categoriesOfType(kEquity).first().stored, "OWNER`S EQUITY");
    // Equity has a single category, which is offered at once; a type with several asks for a
    // choice, and a text that is no type gives nothing.
    EXPECT_EQ(categoryPromptOfType(kEquity), "Owner`s Equity");
    EXPECT_EQ(categoryPromptOfType(kExpenses), "Select Category");
    EXPECT_FALSE(categoryPromptOfType("Select Account Type").has_value());
    EXPECT_EQ(typeByStored("OWNER`S EQUITY")->shown, kEquity);
    // The lookup takes the stored capitals exactly; "Assets" is neither the stored nor the shown
    // text.
    EXPECT_FALSE(typeByStored("Assets").has_value());
}

TEST(AccountRules, LineNumbersAndConfirmations)
{
    // The number is the first word of a listing line after its indentation, and it must read as a
    // number; headings give none.
    EXPECT_EQ(accountNumberOfLine("      401.1 Sales Returns and Allowances"), "401.1");
    EXPECT_EQ(accountNumberOfLine("      101 Cash"), "101");
    EXPECT_FALSE(accountNumberOfLine("ASSETS").has_value());
    EXPECT_FALSE(accountNumberOfLine("   CASH RELATED ACCOUNTS").has_value());
    EXPECT_FALSE(accountNumberOfLine("").has_value());

    const auto row = storedAccount({"105", kAssets, "100s - Cash Related Accounts", "Petty Cash"});
    ASSERT_TRUE(row);
    // Saving swaps the shown type and category for their stored texts, so "100s - Cash Related
    // Accounts" becomes "CASH RELATED ACCOUNTS".
    EXPECT_EQ(*row, (AccountRow{"105", "ASSETS", "CASH RELATED ACCOUNTS", "Petty Cash"}));
    const AccountMessage ask = saveConfirmation(*row);
    EXPECT_EQ(ask.text, "Do you want to enter and save the following account information?\r\n\r\n"
                        "ASSETS\r\n      CASH RELATED ACCOUNTS\r\n            105 Petty Cash");
    EXPECT_EQ(ask.style, vbOKCancel + vbExclamation);
    EXPECT_EQ(deleteConfirmation("      122 Accounts Receivable").text,
              "WARNING: Account will be Deleted\r\nDo you want to Delete Selected Account?\r\n\r\n"
              "122 Accounts Receivable");
    EXPECT_EQ(selectValidAccountMessage().text, "Please Select Valid Account");
    // Texts that never went through their box are cleaned on the way in.
    EXPECT_EQ(storedAccount({"1|05", kAssets, "100s - Cash Related Accounts", "A|b's"})->description,
              "Ab`s");
}

TEST(AccountListing, GroupsUnderTypeAndCategory)
{
    const QList<AccountRow> rows{
        {"101", "ASSETS", "CASH RELATED ACCOUNTS", "Cash"},
        {"102", "ASSETS", "CASH RELATED ACCOUNTS", "Bank Account"},
        {"122", "ASSETS", "RECEIVABLES", "Accounts Receivable"},
    };
    // The indentation tells the levels: none for a type, three blanks for a category, six for an
    // account. A heading is written when its text differs from the row before, so rows of one
    // group must come together to share it.
    const ChartListing listing = buildChartListing(rows);
    EXPECT_EQ(listing.lines, (QStringList{"ASSETS", "   CASH RELATED ACCOUNTS", "      101 Cash",
                                          "      102 Bank Account", "   RECEIVABLES",
                                          "      122 Accounts Receivable"}));
    // With a bar after the last number too, this is the form isDuplicateNumber searches.
    EXPECT_EQ(listing.accountNumbers, "101|102|122|");

    EXPECT_TRUE(buildChartListing({}).lines.isEmpty());
    EXPECT_TRUE(buildChartListing({}).accountNumbers.isEmpty());

    // The category test does not depend on the type test; both are exact.
    const ChartListing odd = buildChartListing({{"301", "OWNER`S EQUITY", "OWNER`S EQUITY", "Capital"},
                                                {"401", "REVENUES", "OWNER`S EQUITY", "Odd"},
                                                {"402", "Revenues", "OWNER`S EQUITY", "Odder"}});
    // The second row changes the type but not the category, so REVENUES gets a heading and no
    // category line follows. The third type differs from the second by case alone, and "Revenues"
    // is still a new heading.
    EXPECT_EQ(odd.lines, (QStringList{"OWNER`S EQUITY", "   OWNER`S EQUITY", "      301 Capital",
                                      "REVENUES", "      401 Odd", "Revenues", "      402 Odder"}));

    // The pick list has the same lines without indentation; accountLines holds just the account
    // lines, so a heading picked can be told from an account.
    const AccountPickList pick = buildAccountPickList(rows);
    EXPECT_EQ(pick.items, (QStringList{"ASSETS", "CASH RELATED ACCOUNTS", "101 Cash",
                                       "102 Bank Account", "RECEIVABLES",
                                       "122 Accounts Receivable"}));
    EXPECT_EQ(pick.accountLines, "101 Cash|102 Bank Account|122 Accounts Receivable|");
}

TEST(AccountTable, ReadsInNumberTextOrderAndWritesBoundValues)
{
    qm::test::CompanyDb db;
    auto c = db.open();
    // A new company comes with a chart of its own, which would mix into the order checked below.
    c.execute("DELETE FROM ChartofAccounts");
    auto add = [&](const char* n, const char* desc) {
        EXPECT_TRUE(insertAccount(c, {n, "REVENUES", "OPERATING REVENUES", desc})) << n;
    };
    add("402", "Service");
    add("401.2", "Sales Discounts");
    add("401", "Sales");
    add("401.1", "Sales Returns and Allowances");
    add("", "No number");
    add(" ", "Blank number");
    add("1000", "Big");
    QStringList order;
    for (const AccountRow& r : readChart(c))
        order << r.number;
    // Numbers sort as text: the blank comes first and "1000" before "401". The row stored with an
    // empty number is not read back at all, though its insert succeeded.
    EXPECT_EQ(order, (QStringList{" ", "1000", "401", "401.1", "401.2", "402"}));

    // Texts go in as values: quotes and statement text are stored as typed.
    const auto rowsOf = [&](const QString& number) {
        qm::data::Recordset rs;
        openAccount(c, rs, number);
        return accountRows(rs);
    };
    EXPECT_TRUE(insertAccount(c, {"550", "OPERATING EXPENSES", "OTHER EXPENSES", "x'); DELETE FROM ChartofAccounts; --"}));
    EXPECT_EQ(rowsOf("550").value(0).description, "x'); DELETE FROM ChartofAccounts; --");

    // A number stored already is refused by the insert itself, character
    // for character; nothing of it is stored.
    EXPECT_FALSE(insertAccount(c, {"402", "REVENUES", "OPERATING REVENUES", "Second 402"}));
    EXPECT_EQ(rowsOf("402").size(), 1);
    // Equal in value, yet another text: the insert's check works like isDuplicateNumber, not like
    // the by-value test of protected accounts.
    EXPECT_TRUE(insertAccount(c, {"402.0", "REVENUES", "OPERATING REVENUES", "Not 402 by text"}));
    EXPECT_EQ(rowsOf("402.0").size(), 1);
}

// The chart's delete takes an account as the listing read it: every row of
// its number, in one write. A row changed there, deleted there or given the
// number there since the listing refuses it whole (nothing deleted, the
// listing holding the rows as stored now), or finds nothing left to delete.
TEST(AccountTable, ADeleteTakesTheAccountAsListedOrNothing)
{
    const struct {
        const char* name;
        const char* elsewhere; // run between the listing and the delete
        ListedDelete outcome;
        int left;              // rows of 409 stored after it
        const char* listed;    // 409's description in the listing after it
    } cases[] = {
        {"untouched", "", ListedDelete::Deleted, 0, "Service"},
        {"another row given the number there", "INSERT INTO ChartofAccounts VALUES ('409','REVENUES','OPERATING REVENUES','Fees')", ListedDelete::ChangedElsewhere, 2, "Service"},
        {"changed there", "UPDATE ChartofAccounts SET AccountDescription = 'Services' WHERE AccountNumber = '409'", ListedDelete::ChangedElsewhere, 1, "Services"},
        {"deleted there", "DELETE FROM ChartofAccounts WHERE AccountNumber = '409'", ListedDelete::DeletedElsewhere, 0, ""},
        {"deleted and made again there", "DELETE FROM ChartofAccounts WHERE AccountNumber = '409';"
         "INSERT INTO ChartofAccounts VALUES ('409','REVENUES','OPERATING REVENUES','Service')", ListedDelete::ChangedElsewhere, 1, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        qm::test::CompanyDb db;
        auto c = db.open();
        ASSERT_TRUE(insertAccount(c, {"409", "REVENUES", "OPERATING REVENUES", "Service"}));
        qm::data::Recordset chart;
        openChart(c, chart);
        // Each statement runs on a connection of its own after the chart was listed, as another
        // workstation would do it, while the listing was read before the change. The empty text of
        // the first case splits into no statement.
        for (const QString& statement : QString::fromLatin1(k.elsewhere).split(u';', Qt::SkipEmptyParts))
            db.open().execute(statement);
        // Counted after the outside change, so that the check after the delete sees just what the
        // delete did to other accounts.
        const int unrelated = db.count("SELECT * FROM ChartofAccounts WHERE NOT AccountNumber = '409'");

        EXPECT_EQ(deleteListedAccount(c, chart, "409"), k.outcome);
        EXPECT_EQ(db.count("SELECT * FROM ChartofAccounts WHERE AccountNumber = '409'"), k.left);
        EXPECT_EQ(db.count("SELECT * FROM ChartofAccounts WHERE NOT AccountNumber = '409'"), unrelated);
        // A refused delete is taken back: the listing holds the rows as
        // stored now, the other accounts among them.
        QString listed;
        for (const AccountRow& r : accountRows(chart))
            if (r.number == "409")
                listed = r.description;
        // After a delete that went through, the listing is not compared, so the first case's
        // "Service" is not looked at.
        if (k.outcome != ListedDelete::Deleted) {
            EXPECT_EQ(listed, QString::fromLatin1(k.listed));
            // The listing takes up changed and deleted rows but not rows added since: with "Fees"
            // added, two rows of 409 are stored and one is listed, and a row deleted and made
            // again is stored but not listed.
            EXPECT_EQ(accountRows(chart).size(), unrelated + (*k.listed ? 1 : 0));
        }
    }
}

} // namespace

namespace {

// Rows naming accounts as the windows, and older ones, store them.
struct UseCase {
    const char* name;
    // An empty table name stores no row, which leaves the posting rules as the one thing that can
    // hold the account.
    const char* table;
    QList<QPair<QString, QString>> row;
    const char* number; // the account deleted
    QList<AccountUse> uses; // empty: it is deleted
};

} // namespace

// An account that postings name stays, whatever names it: a journal line,
// a bank row, a deposit item, a paycheck, a vendor document's row, a vendor
// item, or the posting rules; the texts count as the journal rebuild takes
// them. An account nothing names is deleted as before.
TEST(AccountTable, AnAccountPostingsNameIsNotDeleted)
{
    const QString journal = "General Journal";
    // A text names an account by its leading number, whatever words follow, or by the description
    // alone, ignoring case and outer blanks. So "105 Petty Box" still holds 105, while "Cash" is
    // account 101 and leaves 105 free. Posting rules hold 231 and 221 without a stored row, hence
    // their count of 0.
    const UseCase cases[] = {
        {"journal line", "GeneralJournal", {{"Description", "105 Petty Cash"}, {"Amount", "250.00"}}, "105",
         {{journal, 1}}},
        {"its number alone", "GeneralJournal", {{"Description", "105"}, {"Amount", "250.00"}}, "105", {{journal, 1}}},
        {"its name alone, any case", "GeneralJournal", {{"Description", " petty CASH "}}, "105", {{journal, 1}}},
        {"its number before an older description", "GeneralJournal", {{"Description", "105 Petty Box"}}, "105",
         {{journal, 1}}},
        {"bank payment", "BankTrans", {{"Type", "P"}, {"BankAccount", "101 Cash"}, {"Account", "105 Petty Cash"}},
         "105", {{"Bank Register", 1}}},
        {"bank row's own account", "BankTrans", {{"Type", "D"}, {"BankAccount", "105 Petty Cash"}}, "105",
         {{"Bank Register", 1}}},
        {"deposit item", "BankDeposits", {{"BankAccount", "101 Cash"}, {"Account", "105 Petty Cash"}}, "105",
         {{"Bank Deposits", 1}}},
        {"paycheck paid from it", "Paychecks", {{"BankAccount", "105 Petty Cash"}}, "105", {{"Paychecks", 1}}},
        {"vendor invoice row", "VendorInvoiceItems", {{"Account", "514 Store Supplies Expense"}}, "514",
         {{"Vendor Invoices", 1}}},
        {"vendor return row", "VendorReturnItems", {{"Account", "514 Store Supplies Expense"}}, "514",
         {{"Vendor Returns", 1}}},
        {"purchase order row", "VendorPOItems", {{"Account", "514 Store Supplies Expense"}}, "514",
         {{"Purchase Orders", 1}}},
        {"vendor item", "VendorItems", {{"Account", "514 Store Supplies Expense"}}, "514", {{"Vendor Items", 1}}},
        {"posting rules, nothing stored", "", {}, "231", {{"Posting rules of Invoices, Receipts, Credit Memos", 0}}},
        {"posting rules of paychecks", "", {}, "221", {{"Posting rules of Paychecks", 0}}},
        {"another account's line", "GeneralJournal", {{"Description", "104 Holding Account"}}, "105", {}},
        {"another account's name", "GeneralJournal", {{"Description", "Cash"}}, "105", {}},
        {"nothing", "", {}, "105", {}},
    };
    for (const UseCase& k : cases) {
        SCOPED_TRACE(k.name);
        qm::test::CompanyDb db;
        auto c = db.open();
        if (*k.table)
            qm::test::insertWholeRow(c, k.table, k.row);
        qm::data::Recordset chart;
        openChart(c, chart);
        QList<AccountUse> uses;
        // The places that name the account come back through the last argument; the list stays
        // empty when the delete goes through.
        const ListedDelete outcome = deleteListedAccount(c, chart, k.number, &uses);
        EXPECT_EQ(outcome, k.uses.isEmpty() ? ListedDelete::Deleted : ListedDelete::InUse);
        EXPECT_EQ(uses, k.uses);
        EXPECT_EQ(db.count("SELECT * FROM ChartofAccounts WHERE AccountNumber = ?", {k.number}),
                  k.uses.isEmpty() ? 0 : 1);
        if (*k.table)
            c.execute(QStringLiteral("DELETE FROM %1").arg(k.table));
    }
}

// The check is made inside the delete's write: a posting stored at another
// workstation after the chart was listed keeps the account too, and each
// place is counted.
TEST(AccountTable, APostingStoredElsewhereAfterTheListingKeepsTheAccount)
{
    qm::test::CompanyDb db;
    auto c = db.open();
    qm::data::Recordset chart;
    // The chart is read before the two postings, each of which goes in over its own connection, so
    // the listing cannot know of them. The delete has to look at the tables itself.
    openChart(c, chart);
    db.addJournalRow("0000000001", "20260105", "GJ-1", "105 Petty Cash", "250.00");
    db.addJournalRow("0000000002", "20260105", "GJ-1", "105 Petty Cash", "(250.00)");
    QList<AccountUse> uses;
    EXPECT_EQ(deleteListedAccount(c, chart, "105", &uses), ListedDelete::InUse);
    EXPECT_EQ(uses, (QList<AccountUse>{{"General Journal", 2}}));
    EXPECT_EQ(db.count("SELECT * FROM ChartofAccounts WHERE AccountNumber = '105'"), 1);
    // The listing line is trimmed for the message. A count of 0 stands for a posting rule and
    // prints the place alone; 1 prints "line", 2 prints "lines".
    EXPECT_EQ(accountInUseMessage("      105 Petty Cash", uses + QList<AccountUse>{{"Posting rules of Invoices", 0}}),
              (AccountMessage{"105 Petty Cash cannot be deleted while postings name it:\r\n"
                              "General Journal: 2 lines\r\nPosting rules of Invoices",
                              vbOKOnly + vbExclamation}));
    EXPECT_EQ(accountInUseMessage("105 Petty Cash", {{"Paychecks", 1}}).text,
              "105 Petty Cash cannot be deleted while postings name it:\r\nPaychecks: 1 line");
    c.execute("DELETE FROM GeneralJournal");
}

namespace {

// The journal's sum per account text, as the rebuild posts the books.
QMap<QString, qint64> sumsByAccount(const qm::data::Connection& c, int* lines = nullptr)
{
    // The key is the account text as the journal gives it, so the same account under two texts
    // makes two sums. raw() gives a whole number, which adds up without rounding.
    QMap<QString, qint64> sums;
    const JournalLines journal = readJournal(c);
    for (const JournalLine& l : journal)
        sums[l.description] += qm::Money::fromText(l.amount).raw();
    if (lines)
        *lines = int(journal.size());
    return sums;
}

// Petty cash named by a journal entry, a bank payment, a deposit item, a
// paycheck, a vendor invoice row and a vendor item; an invoice whose sales
// tax the posting rules post to 231.
void storePettyCashBooks(qm::test::CompanyDb& db)
{
    // Each of the six places names 105 once, so a rename must report a count of 1 for each. The
    // amounts agree among themselves: wages of 100.00 less 7.65 are 92.35, and 100.00 plus 8.00
    // tax is 108.00.
    auto c = db.open();
    db.addJournalRow("0000000001", "20260105", "GJ-1", "105 Petty Cash", "250.00");
    db.addJournalRow("0000000002", "20260105", "GJ-1", "101 Cash", "(250.00)");
    qm::test::insertWholeRow(c, "BankTrans", {{"strNumber", "0000000001"}, {"BankTrans", "1"}, {"Type", "P"},
                                              {"BankAccount", "101 Cash"}, {"DateSort", "20260106"},
                                              {"Account", "105 Petty Cash"}, {"Payment", "40.00"}});
    qm::test::insertWholeRow(c, "BankDeposits", {{"BankTrans", "2"}, {"strNumber", "0001"}, {"BankAccount", "101 Cash"},
                                                 {"DateSort", "20260107"}, {"Account", "105 Petty Cash"},
                                                 {"Amount", "15.00"}});
    qm::test::insertWholeRow(c, "Paychecks", {{"strNumber", "0000000001"}, {"BankAccount", "105 Petty Cash"},
                                              {"DateSort", "20260108"}, {"GrossWages", "100.00"},
                                              {"FICA", "7.65"}, {"NetWages", "92.35"}});
    qm::test::insertWholeRow(c, "VendorInvoiceItems", {{"InvoiceNumber", "0000000001"}, {"strNumber", "0001"},
                                                       {"DateSort", "20260109"}, {"Account", "105 Petty Cash"},
                                                       {"Amount", "12.00"}});
    qm::test::insertWholeRow(c, "VendorItems", {{"strNumber", "0000000001"}, {"ItemName", "Stamps"},
                                                {"Account", "105 Petty Cash"}});
    qm::test::insertWholeRow(c, "Invoices", {{"strNumber", "0000000001"}, {"Invoice", "I-1"}, {"DateSort", "20260110"},
                                             {"SubTotal", "100.00"}, {"Discount", "0.00"}, {"Shipping", "0.00"},
                                             {"SalesTax", "8.00"}, {"TotalAmnt", "108.00"}});
}

// The chart must stay last: the rename test takes the first six entries as the tables whose rows
// name accounts.
const QStringList kPlaces = {"GeneralJournal", "BankTrans",   "BankDeposits", "Paychecks",
                             "VendorInvoiceItems", "VendorItems", "ChartofAccounts"};

// Copies the rows of these tables, for comparing before and after a change that is refused or
// fails and must leave nothing behind.
QMap<QString, QStringList> everyPlace(qm::data::Connection& c)
{
    QMap<QString, QStringList> rows;
    for (const QString& t : kPlaces)
        rows[t] = qm::test::tableRows(c, t);
    return rows;
}

} // namespace

// A new description reaches every row that names the account, in the save's
// own write; the posting rules post to the renamed account by its number.
// The books keep every sum under the new texts, line for line, and no text
// is left naming no account.
TEST(AccountChange, ARenamedAccountKeepsItsPostings)
{
    qm::test::CompanyDb db;
    storePettyCashBooks(db);
    auto c = db.open();
    int linesBefore = 0, linesAfter = 0;
    const QMap<QString, qint64> before = sumsByAccount(c, &linesBefore);
    // Both texts must be there first: the take() calls further down would otherwise hand over a
    // sum of 0 for a missing key.
    ASSERT_TRUE(before.contains("105 Petty Cash"));
    ASSERT_TRUE(before.contains("231 Sales Tax Payable"));
    const QList<AccountUse> usesBefore = accountUses(c, "105");
    // The trial balance as the window makes it from the rebuilt journal.
    const auto trialBalance = [&c] {
        // Each call rebuilds the journal from the database into a file of its own, so the report
        // shows the books at that moment.
        QTemporaryDir dir;
        const QString path = dir.filePath("GJ.txt");
        EXPECT_TRUE(rebuildJournal(c, path).ok);
        const auto lines = readJournalFile(path);
        EXPECT_TRUE(lines.has_value());
        return trialBalanceReport(lines.value_or(QVector<JournalEntryLine>()), "Sample", QDate(2026, 12, 31))
            .split("\r\n");
    };
    // The totals are picked by the word "Column". Account lines change their text with a rename;
    // these two lines must not change at all.
    const auto columnTotals = [](const QStringList& report) { return report.filter("Column"); };
    const QStringList trialBefore = trialBalance();
    ASSERT_EQ(columnTotals(trialBefore).size(), 2);

    const AccountCarry petty = changeStoredAccount(c, "105", "105", "Petty Cash Box");
    EXPECT_EQ(petty.refused, QStringList());
    EXPECT_EQ(petty.carried, (QList<AccountUse>{{"General Journal", 1}, {"Bank Register", 1}, {"Bank Deposits", 1},
                                                {"Paychecks", 1}, {"Vendor Invoices", 1}, {"Vendor Items", 1}}));
    const AccountCarry tax = changeStoredAccount(c, "231", "231", "Sales Tax Owed");
    EXPECT_EQ(tax.refused, QStringList());
    // No stored row names 231; the invoice's tax reaches it through the posting rules, which find
    // the new description by number at the next rebuild. Nothing is therefore carried.
    EXPECT_EQ(tax.carried, QList<AccountUse>());

    // The first six places leave the chart out. The three columns are looked for by name, and one
    // that a table lacks is skipped.
    for (const QString& t : kPlaces.mid(0, 6)) {
        const auto r = c.query(QStringLiteral("SELECT * FROM %1").arg(t));
        for (int i = 0; i < r.rows.size(); ++i)
            for (const char* column : {"Description", "BankAccount", "Account"}) {
                if (r.columnIndex(column) >= 0) {
                    EXPECT_NE(r.text(i, column), "105 Petty Cash") << t.toStdString();
                }
            }
    }
    QMap<QString, qint64> expected = before;
    // take() removes the old text and hands its sum to the new one, so the comparison fails if
    // anything is left under the old text.
    expected.insert("105 Petty Cash Box", expected.take("105 Petty Cash"));
    expected.insert("231 Sales Tax Owed", expected.take("231 Sales Tax Payable"));
    EXPECT_EQ(sumsByAccount(c, &linesAfter), expected);
    EXPECT_EQ(linesAfter, linesBefore);
    const QStringList trialAfter = trialBalance();
    EXPECT_EQ(columnTotals(trialAfter), columnTotals(trialBefore));
    EXPECT_EQ(trialAfter.size(), trialBefore.size());
    EXPECT_EQ(trialAfter.filter("105 Petty Cash Box").size(), 1) << trialAfter.join('\n').toStdString();
    EXPECT_EQ(trialAfter.filter("231 Sales Tax Owed").size(), 1);
    EXPECT_EQ(trialAfter.filter("231 Sales Tax Payable").size(), 0);
    // Uses are counted by place, not by text, so renaming leaves them equal.
    EXPECT_EQ(accountUses(c, "105"), usesBefore);
    QTemporaryDir dir;
    const RebuildResult rebuilt = rebuildJournal(c, dir.filePath("GJ.txt"));
    EXPECT_TRUE(rebuilt.ok);
    EXPECT_EQ(rebuilt.unnamedAccounts, QStringList());

    // A window that listed the chart before stores the text it listed: its
    // number still names the account. The journal keeps its words, and the
    // reports, matching accounts by number, show 105 once under the text
    // that sorts last among its lines, with both sums; nothing is noted.
    db.addJournalRow("0000000003", "20260111", "GJ-2", "105 Petty Cash", "5.00");
    db.addJournalRow("0000000004", "20260111", "GJ-2", "101 Cash", "(5.00)");
    // In the journal the old text is a separate entry with its own 5.00, since sums go by text;
    // the balancing 101 line lowers cash by the same 5.00.
    expected["105 Petty Cash"] = qm::Money::fromText("5.00").raw();
    expected["101 Cash"] -= qm::Money::fromText("5.00").raw();
    EXPECT_EQ(sumsByAccount(c), expected);
    const QStringList trialLater = trialBalance();
    const QStringList pettyLines = trialLater.filter(" 105 ");
    ASSERT_EQ(pettyLines.size(), 1) << trialLater.join('\n').toStdString();
    const QString pettyBox = trialAfter.filter("105 Petty Cash Box").value(0);
    EXPECT_TRUE(pettyLines.first().startsWith("      105 Petty Cash Box ")) << pettyLines.first().toStdString();
    // Six blanks and "105 Petty Cash Box" take 24 characters, so the text from position 26 holds
    // the amount with its padding. The later amount must be the earlier one plus the 5.00 posted
    // since.
    EXPECT_EQ(qm::Money::parse(pettyLines.first().mid(26).trimmed()),
              *qm::Money::parse(pettyBox.mid(26).trimmed()) + qm::Money::fromText("5.00"));
    EXPECT_EQ(rebuildJournal(c, dir.filePath("GJ.txt")).unnamedAccounts, QStringList());
}

// Every way a stored text names the account follows it, under a new
// description and under a new number; texts naming another account, or
// none, are left as they are.
TEST(AccountChange, EveryTextNamingTheAccountFollowsIt)
{
    const struct {
        const char* stored;
        const char* renamed;    // after 105 is described "Petty Cash Box"
        const char* renumbered; // after 105 is renumbered 107
    } cases[] = {
        {"105 Petty Cash", "105 Petty Cash Box", "107 Petty Cash"},
        {"105", "105 Petty Cash Box", "107 Petty Cash"},
        {" petty CASH ", "105 Petty Cash Box", "107 Petty Cash"},
        {"105 Petty Box", "105 Petty Cash Box", "107 Petty Cash"}, // an older description
        {"104 Holding Account", "104 Holding Account", "104 Holding Account"},
        {"Cash", "Cash", "Cash"},
        {"9 Nothing", "9 Nothing", "9 Nothing"},
    };
    // Each way gets a fresh company, because the first change would rewrite the texts the second
    // starts from.
    for (const bool renumber : {false, true}) {
        SCOPED_TRACE(renumber ? "renumbered" : "renamed");
        qm::test::CompanyDb db;
        auto c = db.open();
        int n = 0;
        // Ten-digit numbers in the order of the cases make ORDER BY strNumber return the rows in
        // that order, so row i belongs to case i.
        for (const auto& k : cases)
            db.addJournalRow(QString::number(++n).rightJustified(10, u'0'), "20260105", "GJ-1", k.stored, "1.00");
        const AccountCarry carry = renumber ? changeStoredAccount(c, "105", "107", "Petty Cash")
                                            : changeStoredAccount(c, "105", "105", "Petty Cash Box");
        EXPECT_EQ(carry.refused, QStringList());
        // Of the seven texts the first four name 105; "104 Holding Account" and "Cash" name other
        // accounts, and "9 Nothing" names none.
        EXPECT_EQ(carry.carried, (QList<AccountUse>{{"General Journal", 4}}));
        const auto r = c.query("SELECT Description FROM GeneralJournal ORDER BY strNumber");
        ASSERT_EQ(r.rows.size(), int(std::size(cases)));
        for (int i = 0; i < r.rows.size(); ++i)
            EXPECT_EQ(r.text(i, "Description"), renumber ? cases[i].renumbered : cases[i].renamed) << cases[i].stored;
    }
}

// A change the rows cannot follow is refused whole, each place said, and
// writes nothing: not the account, not a row.
TEST(AccountChange, AChangeTheRowsCannotFollowWritesNothing)
{
    const struct {
        const char* name;
        const char* table;
        qm::test::Values row;
        const char* number;
        const char* newNumber;
        // In the first case "105 Petty Cash Drawer At The Front" is 34 characters, two more than a
        // bank row's account can hold; the change is refused, not the text cut.
        const char* newDescription;
        // A line reading "Cash" names 101 now and "Petty Fund" names nothing, so giving 105 either
        // description would shift what the line means. A number the posting rules use can be
        // neither given up, as 231, nor taken over, as 202.1; a new description for 231 is still
        // allowed, as the rename test shows.
        QStringList refused;
    } cases[] = {
        {"too long for a bank row's account", "BankTrans", {{"Type", "D"}, {"BankAccount", "105 Petty Cash"}}, "105",
         "105", "Petty Cash Drawer At The Front", {"Bank Register: the new text is longer than its 32 characters (1 line)"}},
        {"the name another account is named by", "GeneralJournal", {{"Description", "Cash"}, {"Amount", "1.00"}},
         "105", "105", "Cash", {"General Journal: 1 line would name another account than now"}},
        {"a name that names no account now", "GeneralJournal", {{"Description", "Petty Fund"}, {"Amount", "1.00"}},
         "105", "105", "Petty Fund", {"General Journal: 1 line would name another account than now"}},
        {"a number the rules post to", "", {}, "231", "232", "Sales Tax Payable",
         {"Posting rules of Invoices, Receipts, Credit Memos post to account 231 by its number"}},
        {"to a number the rules post to", "", {}, "105", "202.1", "Petty Cash",
         {"Posting rules of Vendor Invoices, Vendor Returns post to account 202.1 by its number"}},
        {"to a number stored already", "", {}, "105", "104", "Petty Cash", {"Account 104 is stored already"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        qm::test::CompanyDb db;
        auto c = db.open();
        if (*k.table)
            qm::test::insertWholeRow(c, k.table, k.row);
        // The chart is among the places compared, so a half-made change of the account shows as
        // well as one of its postings.
        const auto before = everyPlace(c);
        const AccountCarry carry = changeStoredAccount(c, k.number, k.newNumber, k.newDescription);
        EXPECT_EQ(carry.refused, k.refused);
        EXPECT_EQ(everyPlace(c), before);
    }
    EXPECT_EQ(accountNotCarriedMessage("      105 Petty Cash", "105 Cash", {"General Journal: 1 line would name another account than now"}),
              (AccountMessage{"105 Petty Cash cannot be saved as 105 Cash: the postings that name it cannot follow.\r\n"
                              "General Journal: 1 line would name another account than now\r\nNothing was saved.",
                              vbOKOnly + vbExclamation}));
}

// A write that fails half way (the vendor items, last of the places) takes
// back everything: the account and every row already rewritten.
TEST(AccountChange, AFailureHalfWayLeavesEverythingAsItWas)
{
    qm::test::CompanyDb db;
    storePettyCashBooks(db);
    auto c = db.open();
    // In SQLite, RAISE(ABORT) undoes just the failing UPDATE and leaves the transaction open, so
    // the rows written before it return to their old texts only if the change rolls back its whole
    // write.
    c.execute("CREATE TRIGGER refuse_items BEFORE UPDATE ON VendorItems BEGIN SELECT RAISE(ABORT, 'disk gone'); END");
    const auto before = everyPlace(c);
    // A database failure comes out as an exception, unlike a change the rules turn down, which
    // returns its reasons in refused.
    EXPECT_THROW(changeStoredAccount(c, "105", "105", "Petty Cash Box"), qm::data::DataError);
    EXPECT_EQ(everyPlace(c), before);
    c.execute("DROP TRIGGER refuse_items");
}
