/*
 * Checks the rules behind the employee card by calling them directly, with no window open. The
 * flag tests hold the check box list against the table definition and the texts a box reads and
 * writes. The field tests run typed text through the rule applied when a box is left and compare
 * the two parts of its result: the text then shown and whether it was refused. The account tests
 * cover duplicate user names, which need rows in a temporary database, and the hashing of a typed
 * password. No test leaves state for another, so their order does not matter.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/credentials.h"
#include "database/createdb.h"
#include "database/schema.h"
#include "masters/employeeconfig.h"
#include "masters/employeerules.h"
#include "platform/data.h"

using namespace qm::masters;

namespace {

// ---- Flags behind the check boxes ---------------------------------------------------

TEST(EmployeeFlags, EighteenFlagColumnsInTableOrderWithTheirMarkers)
{
    const qm::data::TableDef* table = qm::database::findTable("Employees");
    ASSERT_NE(table, nullptr);
    const QStringList columns = qm::database::columnNames(*table);

    const QList<EmployeeFlag>& flags = employeeFlags();
    // The count stops the test when wrong, because the loop and the fixed positions 0 and 6 below
    // index into this list.
    ASSERT_EQ(flags.size(), 18);
    // Starting at -1 lets a flag sit in the table's first column; the strict comparison below then
    // fails on a repeated column as well as on one out of order.
    int previous = -1;
    for (int i = 0; i < flags.size(); ++i) {
        const EmployeeFlag& f = flags.at(i);
        const int at = int(columns.indexOf(f.column));
        ASSERT_GE(at, 0) << f.column.toStdString();
        EXPECT_GT(at, previous) << f.column.toStdString();
        previous = at;
        EXPECT_EQ(f.control, "Check" + f.column);
        // Position alone decides the group: flags 0 to 2 are the rights, stored as "Yes" on the
        // File page, and 3 to 17 are pay items, stored as "Y" on the Payroll page. A flag inserted
        // among the first three shifts this boundary.
        const bool right = i < 3;
        EXPECT_EQ(f.marker, right ? "Yes" : "Y") << f.column.toStdString();
        EXPECT_EQ(f.page, right ? FlagPage::File : FlagPage::Payroll);
        EXPECT_GE(qm::database::columnWidth("Employees", f.column), f.marker.size());
    }
    EXPECT_EQ(flags.at(0).caption, "&Active Employee");
    EXPECT_EQ(flags.at(6).caption, " Advanced EIC ");
}

TEST(EmployeeFlags, OnlyTheExactMarkerReadsAsChecked)
{
    struct Case {
        QString stored;
        QString marker;
        bool checked;
    };
    // The comparison neither trims nor folds case, so "Yes " fails against "Yes", and one group's
    // marker does not count for the other's.
    const Case cases[] = {
        {"Yes", "Yes", true}, {"yes", "Yes", false}, {"YES", "Yes", false}, {"Yes ", "Yes", false},
        {" Yes", "Yes", false}, {"Y", "Yes", false},  {"Y", "Y", true},      {"Yes", "Y", false},
        {"y", "Y", false},     {" ", "Y", false},    {"", "Yes", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(flagChecked(c.stored, c.marker), c.checked)
            << "'" << c.stored.toStdString() << "' for " << c.marker.toStdString();
    EXPECT_EQ(flagText(true, "Yes"), "Yes");
    EXPECT_EQ(flagText(true, "Y"), "Y");
    // Unchecked is written as one blank, not as an empty text, and the blank reads back as
    // unchecked.
    EXPECT_EQ(flagText(false, "Yes"), " ");
}

// ---- Leaving the fields ---------------------------------------------------------------

struct LeaveCase {
    // One row of a leave test: the text typed, the text the box shows afterwards, and whether the
    // rule refuses it.
    QString typed;
    QString shown;
    bool refused;
};

// Fits rules that take only the typed text; the pay amount rule also needs a column width, so its
// test has its own loop. A failed row does not stop the rest, and the message names the rule and
// the text typed.
void expectLeaves(const char* what, const QList<LeaveCase>& cases, qm::forms::LeaveResult (*rule)(const QString&))
{
    for (const LeaveCase& c : cases) {
        const qm::forms::LeaveResult r = rule(c.typed);
        EXPECT_EQ(r.text, c.shown) << what << " '" << c.typed.toStdString() << "'";
        EXPECT_EQ(r.refused, c.refused) << what << " '" << c.typed.toStdString() << "'";
    }
}

TEST(EmployeeFields, DatesBecomeMonthDayYearOrAreRefused)
{
    // Accepted dates are trimmed and padded, so "4/18/06" becomes "04/18/06", and an empty box
    // becomes one blank. Refused text stays for correction, though an apostrophe still turns into
    // a backquote.
    expectLeaves("date",
                 {
                     {" ", " ", false},
                     {"", " ", false},
                     {"   ", " ", false},
                     {"4/18/06", "04/18/06", false},
                     {"1/1/2006", "01/01/06", false},
                     {" 12/31/99 ", "12/31/99", false},
                     {"abc", "abc", true},
                     {"13/45/06", "13/45/06", true},
                     {"o'clock", "o`clock", true},
                 },
                 employeeDateLeave);
}

TEST(EmployeeFields, AllowancesAreZeroToNineOrTheBlank)
{
    // The rule judges the trimmed text, not its numeric value: " 3 " passes as "3", while "00" and
    // "3.0" are refused.
    QList<LeaveCase> cases = {
        {" ", " ", false},   {"", " ", false},  {" 3 ", "3", false}, {"00", "00", true},
        {"10", "10", true},  {"a", "a", true},  {"3.0", "3.0", true}, {"-1", "-1", true},
    };
    for (int n = 0; n <= 9; ++n)
        cases.append({QString::number(n), QString::number(n), false});
    expectLeaves("allowances", cases, allowancesLeave);
}

TEST(EmployeeFields, PayPeriodIsOneOfFiveWordsLetterCaseCounting)
{
    expectLeaves("pay period",
                 {
                     {"Weekly", "Weekly", false},
                     {" Weekly ", "Weekly", false},
                     {"BiWeekly", "BiWeekly", false},
                     {"SemiMonthly", "SemiMonthly", false},
                     {"Monthly", "Monthly", false},
                     {"Daily", "Daily", false},
                     {"weekly", "weekly", true},
                     {"WEEKLY", "WEEKLY", true},
                     {"Biweekly", "Biweekly", true},
                     {"Yearly", "Yearly", true},
                     {" ", " ", false},
                     {"", " ", false},
                 },
                 payPeriodLeave);
}

TEST(EmployeeFields, PayAmountsAreStoredAsPositiveMoneyText)
{
    struct Case {
        QString typed;
        // The column's width in characters, with commas and the decimal point counted. "999.99"
        // just fills 6, but "1000" would become "1,000.00", which is 8, and is refused.
        int width;
        QString shown;
        bool refused;
    };
    const Case cases[] = {
        {"-12.5", 6, "12.50", false},
        {"7", 6, "7.00", false},
        {"(8)", 6, "8.00", false},
        {"2000", 10, "2,000.00", false},
        {"$1,500", 10, "1,500.00", false},
        {"999.99", 6, "999.99", false},
        {"999999.99", 10, "999,999.99", false},
        {"12|5", 6, "125.00", false},
        {" ", 6, " ", false},
        {"", 6, " ", false},
        {"  ", 6, " ", false},
        {"ten", 6, "ten", true},
        {"1.2.3", 6, "1.2.3", true},
        // The money text would not fit its column: refused, not cut.
        {"1000", 6, "1000", true},
        {"1000000", 10, "1000000", true},
        // Beyond the money range: refused, the program goes on.
        {"1E400", 6, "1E400", true},
        {"9E20", 10, "9E20", true},
    };
    for (const Case& c : cases) {
        const qm::forms::LeaveResult r = payAmountLeave(c.typed, c.width);
        EXPECT_EQ(r.text, c.shown) << "'" << c.typed.toStdString() << "'";
        EXPECT_EQ(r.refused, c.refused) << "'" << c.typed.toStdString() << "'";
    }
}

TEST(EmployeeFields, PayrollPageNamesTheEmployeeAsTheBoxesStand)
{
    // Parts are joined by single spaces without trimming, so a blank middle name leaves three
    // spaces: separator, blank, separator.
    EXPECT_EQ(payrollEmployeeName("Mary", "Ann", "Smith"), "Mary Ann Smith");
    EXPECT_EQ(payrollEmployeeName("Mary", " ", "Smith"), "Mary   Smith");
    EXPECT_EQ(payrollEmployeeName(" ", " ", " "), "     ");
}

TEST(EmployeeFields, PayrollColumnsAreTheSevenPayrollFields)
{
    const CardFileConfig c = employeesConfig();
    // Collected in the order of the card's fields, so the comparison fails on a missing column and
    // on a different order.
    QStringList onPayroll;
    for (const FieldConfig& f : c.fields)
        if (payrollColumns().contains(f.column))
            onPayroll << f.column;
    EXPECT_EQ(onPayroll, payrollColumns());
    EXPECT_EQ(c.fields.size() + 1, 28); // the password box is the window's own
}

// ---- User accounts --------------------------------------------------------------------

// The card's own row is left out by its identity, never by its number: a
// row of the same number (another's card stored under the number a new card
// shows) is another's.
TEST(EmployeeAccounts, UserNameInUseWhenAnotherEmployeeHasItLetterCaseAside)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("DB.mdb");
    ASSERT_TRUE(qm::database::createCompanyDatabase(path).ok());
    auto db = qm::data::Connection::openFile(path);
    // Row ids in insertion order. The cases below refer to a row by its position here, since two
    // rows share number 0000000001.
    QList<qint64> rowids;
    for (const auto& [number, name] : QList<QPair<QString, QString>>{{"0000000001", "Bob"},
                                                                    {"0000000002", "carol"},
                                                                    {"0000000003", "o`neil"},
                                                                    {"0000000004", " "},
                                                                    {"0000000001", "Eve "}}) {
        db.execute("INSERT INTO Employees (strNumber, UserName) VALUES (?, ?)", {number, name});
        rowids << db.lastInsertRowId();
    }

    struct Case {
        QString name;
        int own; // the row of the card saved; -1: a new card, stored nowhere
        bool inUse;
    };
    // The name is compared as given: "o'neil" does not find the stored "o`neil", and "%" is no
    // wildcard.
    const Case cases[] = {
        {"Bob", -1, true},
        {"Bob", 0, false},  // the employee's own row
        {"bob", -1, true},  // letter case aside, the same name
        {"BOB", 1, true},
        {"BOB", 0, false},
        {"Bob", 4, true},   // the same number, another's row
        {"eve", 0, true},   // a stored name's outer blanks aside
        {"eve", 4, false},
        {"carol", 0, true},
        {"o`neil", 0, true},
        {"o'neil", 0, false},
        {"dave", 0, false},
        {" ", -1, false},   // a blank name is never a duplicate
        {"", -1, false},
        {"%", -1, false},
    };
    for (const Case& c : cases) {
        // A new card passes -1, which leaves no row out of the search.
        const qint64 own = c.own < 0 ? -1 : rowids.at(c.own);
        EXPECT_EQ(userNameInUse(db, c.name, own), c.inUse) << c.name.toStdString() << " for row " << c.own;
    }
    EXPECT_EQ(storedUserName(db, rowids.at(2)), "o`neil");
    EXPECT_EQ(storedUserName(db, -1), "");
}

TEST(EmployeeAccounts, TypedPasswordIsStoredOnlyAsAHashOfItsCleanedText)
{
    // Blank input yields no value rather than the hash of an empty password, so a caller can tell
    // that nothing was typed.
    EXPECT_FALSE(passwordToStore(" ").has_value());
    EXPECT_FALSE(passwordToStore("").has_value());
    EXPECT_FALSE(passwordToStore("    ").has_value());

    const auto hash = passwordToStore("  s3cret  ");
    ASSERT_TRUE(hash.has_value());
    EXPECT_TRUE(qm::app::isPasswordHash(*hash));
    EXPECT_FALSE(hash->contains("s3cret"));
    // A hash cut to fit its column could no longer be verified.
    EXPECT_LE(hash->size(), qm::database::columnWidth("Employees", "Password"));
    EXPECT_TRUE(qm::app::verifyPassword(*hash, "s3cret"));
    EXPECT_FALSE(qm::app::verifyPassword(*hash, "S3cret"));

    // The log-in cleans its box the same way.
    const auto quoted = passwordToStore("it's|me");
    ASSERT_TRUE(quoted.has_value());
    EXPECT_TRUE(qm::app::verifyPassword(*quoted, qm::app::cleanLogInBox("it's|me")));
    // Equal passwords give different hashes, so a password can be checked only through
    // verifyPassword, not by hashing it again and comparing.
    EXPECT_NE(*passwordToStore("same"), *passwordToStore("same")); // salted
}

} // namespace
