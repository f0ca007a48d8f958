/*
 * Checks the payroll rules that turn typed or cached text into what a paycheck stores, calling
 * them directly without opening a window. Text goes in as a user types it or as a cache row holds
 * it, and comes back formatted, refused or cut to the width of its column. Other tests take the
 * figures worked out from such boxes, and the column values of a new paycheck and its bank
 * payment. A blank is a single space, not an empty string, so the tables below keep the two apart.
 * The settings file test also moves the program folder, which is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/scramble.h"
#include "payroll/paycheckcalc.h"
#include "payroll/paycheckrules.h"
#include "payroll_fixture.h"

using namespace qm::payroll;

// The group decides the sign, not the typing: -12.5 as a deduction gives (12.50), and -250 as an
// earning gives 250.00. Zero gets no parentheses in either group.
TEST(PaycheckFields, AmountBoxesKeepTheSignOfTheirGroup)
{
    struct Case {
        QString typed;
        bool deduction;
        // Characters the column holds, counting comma, point and parentheses. As a deduction
        // 9999.99 becomes (9,999.99), exactly 10, while 10000 would become (10,000.00), which is
        // 11, and is refused.
        int width;
        QString shown;
        // Refused text comes back unformatted, as typed, except that an apostrophe becomes a
        // backquote.
        bool refused;
        // Whether the box must be given the returned text. It is set even for abc, whose text
        // stays the same; only the single space, already the form of a blank, leaves the box
        // alone.
        bool rewrite;
    };
    const Case cases[] = {
        {"-40", false, 6, "40.00", false, true},
        {"15.5", false, 6, "15.50", false, true},
        {"12.5", true, 10, "(12.50)", false, true},
        {"-12.5", true, 10, "(12.50)", false, true},
        {"(12.50)", true, 10, "(12.50)", false, true},
        {"-250", false, 10, "250.00", false, true},
        {"1234.5", false, 10, "1,234.50", false, true},
        {"0", true, 10, "0.00", false, true},
        {"0", false, 6, "0.00", false, true},
        {"12|5", false, 10, "125.00", false, true},
        {"abc", false, 10, "abc", true, true},
        {"it's", true, 10, "it`s", true, true},
        {" ", true, 10, " ", false, false},
        {"", false, 10, " ", false, true},
        {"   ", false, 10, " ", false, true},
        // Longer than the column once formatted: refused while it can be fixed.
        {"10000", true, 10, "10000", true, true},
        {"9999.99", true, 10, "(9,999.99)", false, true},
        {"1000", false, 6, "1000", true, true},
        {"999.99", false, 6, "999.99", false, true},
    };
    for (const Case& c : cases) {
        const FieldCheck r = checkAmount(c.typed, c.deduction, c.width);
        // Names the typed text in a failure, since every row runs through the same three checks.
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(r.text, c.shown);
        EXPECT_EQ(r.refused, c.refused);
        EXPECT_EQ(r.rewrite, c.rewrite);
    }
}

// Every figure the calculation works out is stored in a column ten
// characters wide: one whose money text would not fit is named with the
// largest it may be, the gross before what is worked out from it; a
// deduction by how much it withholds, a net below nothing by how far.
TEST(PaycheckFigures, AFigureItsColumnCannotHoldIsNamedWithItsLimit)
{
    // Starts from figures that all fit and lets the case change only those it is about, so a
    // refusal can come from nothing else.
    const auto with = [](const std::function<void(PaycheckFigures&)>& set) {
        PaycheckFigures f;
        f.hourlyAmount = f.overtimeAmount = "0.00";
        f.grossWages = f.netWages = "400.00";
        f.fica = f.fedIncomeTax = f.taxContrib = "0.00";
        set(f);
        return f;
    };
    struct Case {
        const char* what;
        PaycheckFigures figures;
        // No value means that every figure fits its column.
        std::optional<QString> refusal;
    };
    const Case cases[] = {
        {"a week's wage", with([](PaycheckFigures&) {}), std::nullopt},
        {"each at its limit", with([](PaycheckFigures& f) {
             // Both texts are exactly ten characters long. The parentheses take two of them, so a
             // withheld amount ends at 9,999.99 where a positive one reaches 999,999.99.
             f.hourlyAmount = f.overtimeAmount = f.grossWages = "999,999.99";
             f.fica = f.fedIncomeTax = f.taxContrib = f.netWages = "(9,999.99)";
         }),
         std::nullopt},
        {"hours at a rate", with([](PaycheckFigures& f) { f.hourlyAmount = "1,000,000.00"; }),
         "Hourly Amount cannot be larger than 999,999.99."},
        {"overtime", with([](PaycheckFigures& f) { f.overtimeAmount = "1,000,000.00"; }),
         "Overtime Hourly Amount cannot be larger than 999,999.99."},
        {"the gross before the net it gives", with([](PaycheckFigures& f) {
             // Gross and net are both too large here, so the expected message shows which of them
             // is named first.
             f.grossWages = "1,999,998.00";
             f.netWages = "1,999,998.00";
         }),
         "Gross Wages cannot be larger than 999,999.99."},
        {"FICA", with([](PaycheckFigures& f) { f.fica = "(10,000.00)"; }),
         "FICA Tax Withheld cannot be larger than 9,999.99."},
        {"federal tax", with([](PaycheckFigures& f) { f.fedIncomeTax = "(10,000.00)"; }),
         "Federal Income Tax Withheld cannot be larger than 9,999.99."},
        {"the deductions together", with([](PaycheckFigures& f) { f.taxContrib = "(12,000.00)"; }),
         "Taxes & Contributions cannot be larger than 9,999.99."},
        {"a net past the gross's limit", with([](PaycheckFigures& f) { f.netWages = "1,000,000.00"; }),
         "Net Wages cannot be larger than 999,999.99."},
        {"a net far below nothing", with([](PaycheckFigures& f) { f.netWages = "(10,000.00)"; }),
         "Net Wages cannot be less than (9,999.99)."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(figureBeyondColumn(c.figures), c.refusal) << c.what;

    // As the calculation gives them: two earnings each of their box's
    // largest make a gross its column cannot hold.
    PaycheckBoxes b;
    b.dateFrom = "01/01/26";
    b.dateTo = "01/07/26";
    // 999,999.00 is ten characters and fits its own box, but two of them add up to 1,999,998.00,
    // which is twelve.
    b.bonus = b.commission = "999,999.00";
    const PaycheckFigures twice = calculatePaycheck(b, {}, 0, {});
    // The calculation does not refuse such a gross itself. The width is a separate check that the
    // caller has to make on its result.
    EXPECT_FALSE(twice.refused);
    EXPECT_EQ(figureBeyondColumn(twice), "Gross Wages cannot be larger than 999,999.99.");
    // A blank commission adds nothing, so the gross falls back to 999,999.00 and fits.
    b.commission = " ";
    EXPECT_EQ(figureBeyondColumn(calculatePaycheck(b, {}, 0, {})), std::nullopt);
}

TEST(PaycheckFields, DatesCheckNumbersAndBankAccounts)
{
    struct DateCase {
        QString typed, shown;
        bool refused, rewrite;
    };
    // Each part of a date ends up with two digits: 2/3/6 becomes 02/03/06, and the year 2026
    // becomes 26. A month of 13 is refused and left as typed.
    const DateCase dates[] = {
        {"2/3/6", "02/03/06", false, true}, {"1/15/2026", "01/15/26", false, true},
        {"abc", "abc", true, true},         {" ", " ", false, false},
        {"", " ", false, true},             {"13/1/26", "13/1/26", true, true},
    };
    for (const DateCase& c : dates) {
        const FieldCheck r = checkDate(c.typed);
        EXPECT_EQ(r.text, c.shown) << c.typed.toStdString();
        EXPECT_EQ(r.refused, c.refused) << c.typed.toStdString();
        EXPECT_EQ(r.rewrite, c.rewrite) << c.typed.toStdString();
    }

    struct NumberCase {
        QString typed, shown;
        bool refused, rewrite;
    };
    // Check numbers are whole, and a half goes to the even neighbour: 12.5 gives 12 but 13.5 gives
    // 14. The sign and the commas are dropped.
    const NumberCase numbers[] = {
        {"12.5", "12", false, true},   {"13.5", "14", false, true}, {"-45", "45", false, true},
        {"1,200", "1200", false, true}, {"40000", "40000", false, true},
        {"abc", "abc", true, false},   {" ", " ", false, false},
    };
    for (const NumberCase& c : numbers) {
        const FieldCheck r = checkCheckNumber(c.typed);
        EXPECT_EQ(r.refused, c.refused) << c.typed.toStdString();
        EXPECT_EQ(r.rewrite, c.rewrite) << c.typed.toStdString();
        // A refused check number is not rewritten, unlike a refused amount or date, so the
        // returned text counts only when rewrite is set.
        if (r.rewrite) {
            EXPECT_EQ(r.text, c.shown) << c.typed.toStdString();
        }
    }

    EXPECT_EQ(bankAccountText("101 cash"), "101 Cash");
    EXPECT_EQ(bankAccountText(" "), " ");
    // 4 characters and 40 more make 44, which are cut to 32.
    EXPECT_EQ(bankAccountText("101 " + QString(40, u'a')).size(), 32);

    // What a save stores from a box that was never left.
    EXPECT_EQ(savedAmount("12.50", true), "(12.50)");
    EXPECT_EQ(savedAmount("-100", false), "100.00");
    // These functions return plain text and cannot refuse, so what is no amount or date is kept,
    // with only its apostrophes replaced.
    EXPECT_EQ(savedAmount("n/a", true), "n/a");
    EXPECT_EQ(savedDate("1/9/2026"), "01/09/26");
    EXPECT_EQ(savedDate("soon'ish"), "soon`ish");
}

TEST(PaycheckCache, BankAccountsAndEmployeesFromTheCache)
{
    // Seventeen blank elements, 0 to 16, put the first account row at index 17.
    QStringList cache = {QString()};
    for (int i = 1; i <= 16; ++i)
        cache << QString();
    // An account is listed when its number is at least 100 and below 110 and a name follows, which
    // leaves out the 100s heading, 110 and the bare 105. The table name before the bar must match
    // whole: EmployeeInitials is not Employee, and the 101 Cash of CustomerName is no account.
    cache << "ChrtAccnts|ASSETS" << "ChrtAccnts|100s - Cash Related Accounts" << "ChrtAccnts|100 Petty"
          << "ChrtAccnts|100.5 Savings" << "ChrtAccnts|101 Cash" << "ChrtAccnts|110 Other"
          << "ChrtAccnts|105" << "ChrtAccnts|" << "Employee|0000000002|Smith, John A|4 Oak Rd||Butte|"
          << "EmployeeInitials|JAS" << "Employee|" << "CustomerName|101 Cash";
    // The count is the index of the last element, 28 for these 29 elements. The 19 further down
    // therefore still includes 100 Petty, which stands at index 19.
    const qint32 count = qint32(cache.size() - 1);
    EXPECT_EQ(bankAccountsFromCache(cache, count),
              QStringList({"100 Petty", "100.5 Savings", "101 Cash"}));
    EXPECT_EQ(employeesFromCache(cache, count), QStringList({"Smith, John A"}));
    // Only the elements up to the count are read.
    EXPECT_EQ(bankAccountsFromCache(cache, 19), QStringList({"100 Petty"}));
}

TEST(NewPaycheck, RowFromTheEmployeeCacheRow)
{
    // Fields are taken by their position between the bars. The empty one before Butte is the
    // second address line, and it is stored as a blank.
    const QString row = "Employee|0000000007|Smith, John A|4 Oak Rd||Butte|MT|59701|USA|Employee|Single|1|"
                        "10.00|15.00|Weekly|500.00|Y|Y|Y|Y|Y|Y|Y|Y|Y|Y|Y|Y|Y|Y|Y|";
    const ColumnValues values = newPaycheckValues("0000000003", "0000000009", "101 Cash", row, QDate(2026, 1, 9));
    QHash<QString, QString> v;
    for (const auto& [column, value] : values)
        v.insert(column, value);
    // Counted on the list and not on the hash, which would hide a column given twice and does not
    // keep the order.
    EXPECT_EQ(values.size(), 41);
    EXPECT_EQ(values.first().first, "strNumber");
    const QList<QPair<QString, QString>> expected = {
        {"strNumber", "0000000003"}, {"BankNumber", "0000000009"}, {"BankAccount", "101 Cash"},
        {"DateSort", "20260109"},    {"DatePaycheck", "01/09/26"}, {"DateFrom", " "},
        {"EmployeeNumber", "0000000007"}, {"Employee", "Smith, John A"}, {"Address1", "4 Oak Rd"},
        {"Address2", " "},           {"City", "Butte"},            {"StateProvince", "MT"},
        {"PostalCode", "59701"},     {"HourlyRate", "10.00"},      {"OvertimeRate", "15.00"},
        {"BasePay", "500.00"},       {"HourlyHours", " "},         {"NumberTrans", " "},
        {"GrossWages", " "},         {"NetWages", " "},
    };
    for (const auto& [column, value] : expected)
        EXPECT_EQ(v.value(column), value) << column.toStdString();

    // No row: the employee columns stay blank.
    const ColumnValues none = newPaycheckValues("0000000003", "0000000009", "101 Cash", QString(), QDate(2026, 1, 9));
    for (const auto& [column, value] : none)
        if (column == "Employee" || column == "HourlyRate") {
            EXPECT_EQ(value, " ");
        }
}

TEST(NewPaycheck, BankTransactionValuesFromThePaycheck)
{
    // The space after 101 Cash and the empty postal code are there on purpose: the first is
    // trimmed and the second becomes a blank.
    const QHash<QString, QString> paycheck = {
        {"BankAccount", "101 Cash "}, {"DateSort", "20260109"}, {"DatePaycheck", "01/09/26"},
        {"NumberTrans", "1001"},      {"Employee", "Smith, John A"}, {"Address1", "4 Oak Rd"},
        {"Address2", " "},            {"City", "Butte"},         {"StateProvince", "MT"},
        {"PostalCode", ""},           {"Notes", " "},            {"Amount", "1,234.56"},
    };
    // The rule asks for each value by its paycheck column name, so a hash can stand in for a
    // stored row.
    const ColumnValues values = bankTransValues([&](const QString& c) { return paycheck.value(c); });
    QStringList texts;
    for (const auto& [column, value] : values)
        texts << column + "=" + value;
    // Some columns change their name on the way: DatePaycheck becomes DateTrans, Employee becomes
    // Payee and Amount becomes Payment. AmountSort is 2000000000 plus the amount, without commas,
    // so 1,234.56 gives 2000001234.56.
    EXPECT_EQ(texts, QStringList({"BankAccount=101 Cash", "DateSort=20260109", "DateTrans=01/09/26",
                                  "NumberTrans=1001", "Payee=Smith, John A", "Address1=4 Oak Rd", "Address2= ",
                                  "City=Butte", "StateProvince=MT", "PostalCode= ", "Notes= ",
                                  "Payment=1,234.56", "AmountSort=2000001234.56"}));
}

TEST(NewPaycheck, BankAccountSettingsFile)
{
    QTemporaryDir dir;
    // Has to come before the first read, which expects a folder with no settings file in it and so
    // a blank account.
    qm::files::setProgramFolder(dir.path());
    EXPECT_EQ(readPaycheckAccount(), " ");
    ASSERT_TRUE(writePaycheckAccount("101 Cash"));
    // Scrambled and without a line end.
    const auto all = qm::files::readAll(paycheckAccountFilePath());
    // Ends the test if the file could not be read, because the next line dereferences the result.
    ASSERT_TRUE(all.has_value());
    const QByteArray bytes = qm::files::toCp1252(*all);
    EXPECT_EQ(bytes, qm::files::toCp1252(qm::app::scrambled("101 Cash")));
    EXPECT_FALSE(bytes.endsWith('\n'));
    EXPECT_EQ(readPaycheckAccount(), "101 Cash");
    // A longer value than a bank transaction holds is cut to it.
    ASSERT_TRUE(writePaycheckAccount("101 " + QString(40, u'x')));
    EXPECT_EQ(readPaycheckAccount().size(), 32);
}

TEST(PaycheckFields, TheBankAccountChosenIsOneOfTheList)
{
    const QStringList accounts = {"101 Cash", "102 Bank Account", "105 Petty cash"};
    struct Case {
        const char* typed;
        const char* chosen; // nullptr: none
    };
    // The whole text, the number alone or the name alone finds an account, whatever its capitals
    // or outer spaces. A mere part of the number or name, such as 10 or Bank, finds none.
    const Case cases[] = {
        {"101 Cash", "101 Cash"},   {" 102 BANK ACCOUNT ", "102 Bank Account"},
        {"105 Petty Cash", "105 Petty cash"}, // the save's capitals find the chart's text
        {"101", "101 Cash"},        {"Bank Account", "102 Bank Account"}, {"petty cash", "105 Petty cash"},
        {"Select Account", nullptr}, {" ", nullptr}, {"", nullptr}, {"10", nullptr}, {"Bank", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QString> chosen = chosenBankAccount(QString::fromLatin1(c.typed), accounts);
        if (c.chosen)
            EXPECT_EQ(chosen, QString::fromLatin1(c.chosen)) << c.typed;
        else
            EXPECT_FALSE(chosen.has_value()) << c.typed;
    }
    // A box too large for its column says how large it may be.
    EXPECT_EQ(amountRefusal("1000", false, 6, "Hourly Rate", "Please enter a valid number."),
              "Hourly Rate cannot be larger than 999.99.");
    // The limit is named only for text that is a number; for anything else the message passed in
    // comes back.
    EXPECT_EQ(amountRefusal("abc", false, 6, "Hourly Rate", "Please enter a valid number."),
              "Please enter a valid number.");
    EXPECT_EQ(amountRefusal("10000", true, 10, "Amount", "Please enter a valid currency amount."),
              "Amount cannot be larger than 9,999.99.");
}
