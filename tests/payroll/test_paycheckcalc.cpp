/*
 * Checks the paycheck arithmetic without a window or a database. The helpers build a defaults
 * array in memory, the tests fill PaycheckBoxes with text as a user would type it, and
 * calculatePaycheck turns both, with the lines of a tax table, into formatted figures that are
 * compared as text. The steps below it are also tested alone: finding the employee, naming the pay
 * period from the dates, and reading allowance, rates and bracket from the table. Deductions are
 * negative amounts shown in parentheses, so the net is the gross plus the total.
 */
#include <gtest/gtest.h>

#include "payroll/paycheckcalc.h"
#include "payroll_fixture.h"

using namespace qm::payroll;
using qm::Money;

namespace {

// A cache row as the defaults load writes it: the tag, fields 2-31, and a
// closing bar; blank fields stand as nothing.
QString employeeRow(const QString& number, const QString& name, const QString& status,
                    const QString& allowances, const QString& switches = QStringLiteral("Y"))
{
    // Position is what gives a field its meaning: these sixteen and the fifteen switches make 31,
    // with the status as field 11 and the allowances as field 12. A field added or dropped here
    // shifts those after it.
    QStringList f = {"Employee", number, name, "4 Oak Rd", "", "Butte", "MT", "59701", "USA",
                     "Employee", status, allowances, "10.00", "15.00", "Monthly", ""};
    for (int i = 0; i < 15; ++i)
        f << switches;
    return f.join(u'|') + u'|';
}

// Puts the first employee row at index 18: element 0 is blank, 1 to 16 are blank, and 17 is a row
// with another tag that a search for employees has to pass over. Tests that expect a fixed index
// rely on this layout.
QStringList cacheWith(const QStringList& rows)
{
    QStringList cache;
    cache << QString();
    for (int i = 1; i <= 16; ++i)
        cache << QString();
    cache << "ChrtAccnts|101 Cash";
    cache << rows;
    return cache;
}

// The text must be a valid amount, since the result is taken without a check. It is also used on
// formatted figures, so it has to read forms such as (1,034.65).
Money m(const char* text)
{
    return Money::parse(QString::fromLatin1(text)).value();
}

} // namespace

// Runs the whole calculation once for each row of a table. The FICA and federal tax boxes start
// with old figures: rows that expect other amounts show these replaced, and the two rows without
// positive earnings show them kept.
TEST(PaycheckCalculation, FiguresFromTheBoxesTheEmployeeAndTheTaxTable)
{
    const QStringList cache = cacheWith({
        employeeRow("0000000001", "Smith, John A", "Single", "1"),
        employeeRow("0000000002", "Jones, Mary", "Married", "1"),
        employeeRow("0000000003", "Brown, Al", "Single", "2"),
        // Every pay-item switch off: the calculation does not look at them.
        employeeRow("0000000004", "Gray, Ed", "Single", "1", ""),
        employeeRow("0000000005", "White, Bo", "Single", ""),
        employeeRow("0000000006", "Green, Di", "Single", "0"),
    });
    // The texts from employee to state go into the boxes; those from hourly to net are the
    // expected figures. withTable false runs the row with an empty tax table.
    struct Case {
        const char* what;
        QString employee, from, to, rate, hours, otRate, otHours, bonus, eic, state;
        bool withTable;
        QString hourly, overtime, fica, fed, gross, total, net;
    };
    // Both end dates count, so these two span seven days and give the Weekly period.
    const QString wk1 = "01/01/26", wk7 = "01/07/26";
    // First row: 40 x 10.00 = 400.00 gross; FICA is 400.00 x (0.062 + 0.0145) = 30.60; one
    // allowance leaves 400.00 - 60.00 = 340.00, taxed 14.70 + (340.00 - 198.00) x 0.15 = 36.00.
    // With the typed (5.05) the total is (71.65) and the net 328.35. The row ending 01/08/26 spans
    // eight days, so it is BiWeekly: an allowance of 500.00 exceeds the 400.00 earned and no
    // federal tax is due. The EIC advance of 20 raises the gross to 420.00 while FICA stays at
    // 30.60.
    const Case cases[] = {
        {"weekly single, one allowance", "Smith, John A", wk1, wk7, "10.00", "40", "", "", "", "", "(5.05)", true,
         "400.00", "0.00", "(30.60)", "(36.00)", "400.00", "(71.65)", "328.35"},
        {"married bracket", "Jones, Mary", wk1, wk7, "10.00", "40", "", "", "", "", "(5.05)", true,
         "400.00", "0.00", "(30.60)", "(999.00)", "400.00", "(1,034.65)", "(634.65)"},
        {"two allowances", "Brown, Al", wk1, wk7, "10.00", "40", "", "", "", "", "", true,
         "400.00", "0.00", "(30.60)", "(27.00)", "400.00", "(57.60)", "342.40"},
        {"switches off change nothing", "Gray, Ed", wk1, wk7, "10.00", "40", "", "", "", "", "(5.05)", true,
         "400.00", "0.00", "(30.60)", "(36.00)", "400.00", "(71.65)", "328.35"},
        {"blank allowances count one", "White, Bo", wk1, wk7, "10.00", "40", "", "", "", "", "", true,
         "400.00", "0.00", "(30.60)", "(36.00)", "400.00", "(66.60)", "333.40"},
        // Nothing taken off: 14.70 + (400.00 - 198.00) x 0.15 = 45.00.
        {"no allowances", "Green, Di", wk1, wk7, "10.00", "40", "", "", "", "", "", true,
         "400.00", "0.00", "(30.60)", "(45.00)", "400.00", "(75.60)", "324.40"},
        {"overtime adds to gross", "Smith, John A", wk1, wk7, "10.00", "40", "15.00", "5", "", "", "", true,
         "400.00", "75.00", "(36.34)", "(47.25)", "475.00", "(83.59)", "391.41"},
        {"a higher bracket", "Smith, John A", wk1, wk7, "25.00", "40", "", "", "", "", "", true,
         "1,000.00", "0.00", "(76.50)", "(154.70)", "1,000.00", "(231.20)", "768.80"},
        {"above the last bracket takes the last", "Smith, John A", wk1, wk7, "50.00", "40", "", "", "", "", "",
         true, "2,000.00", "0.00", "(153.00)", "(404.70)", "2,000.00", "(557.70)", "1,442.30"},
        {"wages equal to the allowance withhold nothing", "Smith, John A", wk1, wk7, "10.00", "6", "", "", "", "",
         "", true, "60.00", "0.00", "(4.59)", "0.00", "60.00", "(4.59)", "55.41"},
        {"wages below the allowances withhold nothing", "Smith, John A", "01/01/26", "01/08/26", "10.00", "40", "",
         "", "", "", "", true, "400.00", "0.00", "(30.60)", "0.00", "400.00", "(30.60)", "369.40"},
        {"EIC advance paid but not taxed", "Smith, John A", wk1, wk7, "10.00", "40", "", "", "", "20", "(5.05)",
         true, "400.00", "0.00", "(30.60)", "(36.00)", "420.00", "(71.65)", "348.35"},
        {"bonus is taxed", "Smith, John A", wk1, wk7, "10.00", "40", "", "", "100", "", "", true,
         "400.00", "0.00", "(38.25)", "(51.00)", "500.00", "(89.25)", "410.75"},
        {"no tax table", "Smith, John A", wk1, wk7, "10.00", "40", "", "", "", "", "(5.05)", false,
         "400.00", "0.00", "0.00", "0.00", "400.00", "(5.05)", "394.95"},
        {"rate not a number", "Smith, John A", wk1, wk7, "ten", "40", "", "", "100", "", "", true,
         "0.00", "0.00", "(7.65)", "0.00", "100.00", "(7.65)", "92.35"},
        {"no dates: daily, no daily brackets", "Smith, John A", " ", " ", "10.00", "40", "", "", "", "", "", true,
         "400.00", "0.00", "(30.60)", "0.00", "400.00", "(30.60)", "369.40"},
        {"a typed deduction counts with its sign", "Smith, John A", wk1, wk7, "10.00", "40", "", "", "", "",
         "5.05", true, "400.00", "0.00", "(30.60)", "(36.00)", "400.00", "(61.55)", "338.45"},
        // Nothing earned: no tax is computed; the FICA and federal tax shown
        // stay, and the total and net follow them so the paycheck adds up.
        {"nothing earned", "Smith, John A", wk1, wk7, " ", " ", "", "", "", "", "(5.05)", true,
         "0.00", "0.00", "(30.60)", "(36.00)", "0.00", "(71.65)", "(71.65)"},
        {"earnings below zero", "Smith, John A", wk1, wk7, "10.00", "-4", "", "", "", "", "", true,
         "(40.00)", "0.00", "(30.60)", "(36.00)", "(40.00)", "(66.60)", "(106.60)"},
    };
    for (const Case& c : cases) {
        PaycheckBoxes b;
        // The employee number is left unset, so the row is found by the whole name.
        b.employee = c.employee;
        b.dateFrom = c.from;
        b.dateTo = c.to;
        b.hourlyRate = c.rate;
        b.hourlyHours = c.hours;
        b.overtimeRate = c.otRate;
        b.overtimeHours = c.otHours;
        b.bonus = c.bonus;
        b.eicAdvance = c.eic;
        b.stateIncomeTax = c.state;
        // What an earlier calculation left in the boxes.
        b.fica = "(30.60)";
        b.fedIncomeTax = "(36.00)";
        // The count passed is the index of the last cache row, one less than the list's size. With
        // an empty table FICA and federal tax become 0.00 instead of keeping the old figures,
        // while the typed deduction still counts.
        const PaycheckFigures f = calculatePaycheck(b, cache, qint32(cache.size() - 1),
                                                    c.withTable ? qm::test::exampleTaxTable() : QStringList());
        SCOPED_TRACE(c.what);
        EXPECT_EQ(f.hourlyAmount, c.hourly);
        EXPECT_EQ(f.overtimeAmount, c.overtime);
        EXPECT_EQ(f.fica, c.fica);
        EXPECT_EQ(f.fedIncomeTax, c.fed);
        EXPECT_EQ(f.grossWages, c.gross);
        EXPECT_EQ(f.taxContrib, c.total);
        EXPECT_EQ(f.netWages, c.net);
        // What is stored always adds up: net = gross + total.
        EXPECT_EQ(m(qPrintable(f.netWages)), m(qPrintable(f.grossWages)) + m(qPrintable(f.taxContrib)));
    }
}

// The number decides whenever there is one, with spaces around it ignored, and a number without a
// row does not fall back to the name. Only a blank number lets the name decide, and then it must
// match in full. When no one is found the status is a single space and the allowances are 1.
TEST(PaycheckCalculation, EmployeeFoundByNumberNeverByAPartOfTheName)
{
    const QStringList cache = cacheWith({
        employeeRow("0000000001", "Smith, John Albert", "Married", "3"),
        employeeRow("0000000002", "Smith, John A", "Single", "1"),
        employeeRow("0000000003", "Jones, Mary", "Single", "2"),
    });
    const qint32 count = qint32(cache.size() - 1);
    struct Case {
        const char* what;
        QString number, name;
        QString status;
        int allowances;
        bool found;
    };
    const Case cases[] = {
        {"by number", "0000000002", "Smith, John A", "Single", 1, true},
        {"the number wins over an edited name", "0000000002", "Smith, John Albert", "Single", 1, true},
        {"the number wins over a name of nobody", " 0000000003 ", "anything", "Single", 2, true},
        {"a number of nobody finds no one", "0000000009", "Smith, John A", " ", 1, false},
        {"no number: the whole name", " ", "Smith, John A", "Single", 1, true},
        {"no number: a part of a name is no name", "", "Smith, John", " ", 1, false},
        {"no number, no name", "", "", " ", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EmployeeTax e = employeeTax(cache, count, c.number, c.name);
        EXPECT_EQ(e.status, c.status);
        EXPECT_EQ(e.allowances, c.allowances);
        EXPECT_EQ(e.found, c.found);
    }
    // Index 19 is the second employee, as cacheWith puts the first at 18. That is also why a count
    // of 17 hides the first one; 0 means not found, which element 0 being no row makes possible.
    EXPECT_EQ(findEmployeeRow(cache, count, "0000000002"), 19);
    EXPECT_EQ(findEmployeeRowByName(cache, count, "Smith, John A"), 19);
    // Rows above the count are not read.
    EXPECT_EQ(findEmployeeRow(cache, 17, "0000000001"), 0);
}

// The name matches a cached row but the number does not, so the employee is not found and the
// federal tax in the box stays. FICA needs no employee data and is computed: 400.00 - 36.00 -
// 30.60 = 333.40.
TEST(PaycheckCalculation, WithholdingOfAnEmployeeWithoutARowIsKept)
{
    const QStringList cache = cacheWith({employeeRow("0000000001", "Smith, John A", "Single", "1")});
    PaycheckBoxes b;
    b.employeeNumber = "0000000007"; // made inactive since: no cache row
    b.employee = "Smith, John A";
    b.dateFrom = "01/01/26";
    b.dateTo = "01/07/26";
    b.hourlyRate = "10.00";
    b.hourlyHours = "40";
    b.fedIncomeTax = "(36.00)";
    const PaycheckFigures f = calculatePaycheck(b, cache, qint32(cache.size() - 1), qm::test::exampleTaxTable());
    EXPECT_FALSE(f.employee.found);
    EXPECT_EQ(f.fedIncomeTax, "(36.00)");
    EXPECT_EQ(f.fica, "(30.60)");
    EXPECT_EQ(f.netWages, "333.40");
}

// An empty ButNotOver field makes a bracket open-ended. The holding bracket must be found whatever
// the order of the lines, as here the top ones stand before the lower ones.
TEST(PaycheckCalculation, AWageAboveTheTopBracketTakesTheTopBracketsRule)
{
    const QStringList cache = cacheWith({employeeRow("0000000001", "Smith, John A", "Single", "1")});
    // The brackets in any order, the top one open-ended.
    const QStringList table = {
        "01/01/2026",
        "FedWith|Weekly|60.00",
        "FedWith|Single|Weekly|653|1533|82.95|0.25",
        "FedWith|Single|Weekly|1533||302.95|0.28",
        "FedWith|Single|Weekly|198|653|14.70|0.15",
        "FedWith|Single|Weekly|51|198|0|0.10",
    };
    struct Case {
        const char* rate;
        const char* fed;
    };
    const Case cases[] = {
        {"50.00", "(416.91)"},  // 2,000 - 60 = 1,940: 302.95 + 407 x 0.28
        {"25.00", "(154.70)"},  // 940: 82.95 + 287 x 0.25
        {"10.00", "(36.00)"},   // 340: 14.70 + 142 x 0.15
        {"1.00", "0.00"},       // 40 - 60: nothing taxable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        PaycheckBoxes b;
        b.employee = "Smith, John A";
        b.dateFrom = "01/01/26";
        b.dateTo = "01/07/26";
        b.hourlyRate = c.rate;
        b.hourlyHours = "40";
        const PaycheckFigures f = calculatePaycheck(b, cache, qint32(cache.size() - 1), table);
        EXPECT_EQ(f.fedIncomeTax, c.fed);
    }
    // Asks for the bracket alone, with the wage already reduced by allowances. 5000 lands in the
    // open-ended bracket from 1533; 10 lies below 51, where the lowest one starts, and Married has
    // no lines, so both give nothing.
    const auto top = withholdingBracket(table, "Single", "Weekly", m("5000"));
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->over, m("1533"));
    EXPECT_FALSE(withholdingBracket(table, "Single", "Weekly", m("10")).has_value());
    EXPECT_FALSE(withholdingBracket(table, "Married", "Weekly", m("5000")).has_value());
}

// An amount too large must come back as a refusal with an empty net wage, not as a wrapped or cut
// figure. The cases reach this at different steps: FICA, allowances, withholding, a line amount
// and the earnings.
TEST(PaycheckCalculation, FiguresBeyondTheMoneyRangeAreRefused)
{
    const QStringList cache = cacheWith({employeeRow("0000000001", "Smith, John A", "Single", "2")});
    const auto figures = [&](const QStringList& table, const char* rate, const char* hours, const char* bonus) {
        PaycheckBoxes b;
        b.employee = "Smith, John A";
        b.dateFrom = "01/01/26";
        b.dateTo = "01/07/26";
        b.hourlyRate = rate;
        b.hourlyHours = hours;
        b.bonus = bonus;
        return calculatePaycheck(b, cache, qint32(cache.size() - 1), table);
    };
    const QStringList absurdRates = {"FICA|SSTax|900000000000", "FICA|MedTax|900000000000"};
    // The employee has two allowances, so this line is doubled to 1,800,000,000,000,000 before it
    // is taken from the wage.
    const QStringList absurdAllowance = {"FedWith|Weekly|900000000000000",
                                         "FedWith|Single|Weekly|0|99999|0|0.10"};
    // Without an allowance line the full 400.00 is taxed: 900,000,000,000,000 + 400 x
    // 900,000,000,000 = 1,260,000,000,000,000.
    const QStringList absurdBracket = {"FedWith|Single|Weekly|0|99999|900000000000000|900000000000"};
    struct Case {
        const char* what;
        PaycheckFigures f;
    };
    // The last two rows use no tax table, so the limit in paycheckLimitMessage is what stops them:
    // 999,999 x 999,999 = 999,998,000,001 for the line amount, and a bonus of 99,999,999,999 for
    // the earnings.
    const Case cases[] = {
        {"FICA past the range", figures(absurdRates, "10.00", "40", "")},
        {"allowances past the range", figures(absurdAllowance, "10.00", "40", "")},
        {"withholding past the range", figures(absurdBracket, "10.00", "40", "")},
        {"a line amount past the limit", figures({}, "999999", "999999", "")},
        {"earnings past the limit", figures({}, "", "", "99999999999")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.f.refused);
        EXPECT_TRUE(c.f.netWages.isEmpty());
    }
    // The same boxes with an ordinary table pass, which shows that the refusals above come from
    // the figures and not from the setup.
    EXPECT_FALSE(figures(qm::test::exampleTaxTable(), "10.00", "40", "").refused);
    EXPECT_EQ(paycheckLimitMessage(), "Amount cannot be larger than 9,999,999,999.99\r\nPlease enter less amount.");
}

TEST(PaycheckCalculation, PayPeriodFromTheDates)
{
    struct Case {
        QString from, to, period;
    };
    // Days are counted with both ends: 01/05 to 01/11 is seven and Weekly, 01/05 to 01/12 is eight
    // and BiWeekly. Length alone does not settle it: 01/01 to 01/15 and 01/03 to 01/17 are both
    // fifteen days, yet the first is SemiMonthly and the second Monthly. The 41 days from 01/02 to
    // 02/11 are Daily, while 01/01 to 03/31 is Monthly. A blank or unreadable date, or an end
    // before the start, gives Daily.
    const Case cases[] = {
        {"01/01/26", "01/07/26", "Weekly"},      {"01/01/26", "01/14/26", "BiWeekly"},
        {"01/01/26", "01/15/26", "SemiMonthly"}, {"01/16/26", "01/30/26", "SemiMonthly"},
        {"01/16/26", "01/31/26", "SemiMonthly"}, {"01/01/26", "01/30/26", "Monthly"},
        {"01/10/26", "02/09/26", "Monthly"},     {"01/02/26", "02/11/26", "Daily"},
        {"01/20/26", "01/18/26", "Daily"},       {"01/03/26", "01/17/26", "Monthly"},
        {"01/01/26", "03/31/26", "Monthly"},     {"01/05/26", "01/09/26", "Daily"},
        {" ", "01/07/26", "Daily"},              {"01/01/26", "abc", "Daily"},
        {"01/05/26", "01/12/26", "BiWeekly"},    {"01/05/26", "01/11/26", "Weekly"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(payPeriod(c.from, c.to), c.period) << c.from.toStdString() << " - " << c.to.toStdString();
}

TEST(TaxTableReading, ValuesGoThroughSinglePrecision)
{
    struct Case {
        QString text;
        std::optional<Money> value;
    };
    // A float near 80,000 moves in steps of 0.0078125, so 80000.01 becomes 80000.0078125 and is
    // kept as 80000.0078; the smaller values survive unchanged. Commas, outer spaces and
    // parentheses for a negative are accepted, but one stray letter, as in 0.15x, makes the whole
    // text no value.
    const Case cases[] = {
        {"0.0145", m("0.0145")},     {"0.062", m("0.062")},        {"82.95", m("82.95")},
        {"80000.01", m("80000.0078")}, {"1,000", m("1000")},       {"(5)", m("-5")},
        {"-2.5", m("-2.5")},         {" 60.00 ", m("60")},         {"abc", std::nullopt},
        {" ", std::nullopt},         {"", std::nullopt},           {"0.15x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(taxValue(c.text), c.value) << c.text.toStdString();
}

// readBracketLine writes into a bracket the caller keeps, so a second line changes only the fields
// it can read. Here 700 replaces 653, while the x and the two empty fields leave 198, 14.70 and
// 0.15 in place.
TEST(TaxTableReading, BracketFieldsCountFromTheLineStartAndKeepEarlierValues)
{
    TaxBracket b;
    readBracketLine("FedWith|Single|Weekly|198|653|14.70|0.15", b);
    EXPECT_EQ(b.over, m("198"));
    EXPECT_EQ(b.butNotOver, m("653"));
    EXPECT_EQ(b.baseTax, m("14.70"));
    // The rate is single precision, so it must be compared with 0.15f; the double 0.15 is a
    // different number.
    EXPECT_EQ(b.rate, 0.15f);
    // A field that is not a number, and a trailing bar, keep what was read.
    readBracketLine("FedWith|Single|Weekly|x|700||", b);
    EXPECT_EQ(b.over, m("198"));
    EXPECT_EQ(b.butNotOver, m("700"));
    EXPECT_EQ(b.baseTax, m("14.70"));
    EXPECT_EQ(b.rate, 0.15f);
}

// The table is read once from the top and reading ends at the bracket that holds the wage. Line
// order therefore matters: a rate below that bracket is not seen, and a later line with the same
// key replaces an earlier one.
TEST(TaxTableReading, SinglePassStopsAtTheHoldingBracket)
{
    const QStringList table = {
        "01/01/2026",
        "FICA|SSTaxBase|0.9",     // no match for the rate key
        "FICA|SSTax|0.062",
        "FedWith|Weekly|60.00",
        "FedWith|Single|Weekly|0|198|0|0.10",
        "FedWith|Single|Weekly|198|653|14.70|0.15",
        "FICA|MedTax|0.0145",     // below the stop for a wage in 198..653
        "FedWith|Single|Weekly|653|1533|82.95|0.25",
        "FICA|MedTax|0.02",
    };
    struct Case {
        const char* gross;
        bool held;
        const char* over;
        const char* med;
        const char* search;
    };
    // For 400 the allowance leaves 340, held by 198 to 653, so the scan ends before either MedTax
    // line and the rate stays 0. For 1000 it leaves 940: the first MedTax line is passed, 653 to
    // 1533 holds, and 0.02 is not reached. For 5000 nothing holds 4940, so the scan runs to the
    // end, takes 0.02 and keeps the last bracket with held false.
    const Case cases[] = {
        {"400", true, "198", "0", "340"},
        {"258", true, "0", "0", "198"},      // equal to ButNotOver: that bracket
        {"259", true, "198", "0", "199"},
        {"1000", true, "653", "0.0145", "940"},
        {"5000", false, "653", "0.02", "4940"}, // above all: the last read
    };
    for (const Case& c : cases) {
        const TaxScan s = scanTaxTable(table, "Single", "Weekly", m(c.gross), 1);
        SCOPED_TRACE(c.gross);
        EXPECT_EQ(s.held, c.held);
        EXPECT_EQ(s.bracket.over, m(c.over));
        EXPECT_EQ(s.medTax, m(c.med));
        EXPECT_EQ(s.ssTax, m("0.062"));
        EXPECT_EQ(s.ssTaxBase, m("0.9"));
        EXPECT_EQ(s.searchWage, m(c.search));
        EXPECT_EQ(s.allowance, m("60"));
    }
    // Keys end in a bar: Weekly is not BiWeekly, Monthly not SemiMonthly.
    const QStringList periods = {"FedWith|BiWeekly|500", "FedWith|Single|BiWeekly|0|999|1|0",
                                 "FedWith|SemiMonthly|70", "FedWith|Single|SemiMonthly|0|999|2|0"};
    EXPECT_FALSE(scanTaxTable(periods, "Single", "Weekly", m("100"), 1).anyBracket);
    // Had the SemiMonthly lines matched, the allowance would be 70; with no match it stays zero
    // and no bracket is marked as read.
    const TaxScan monthly = scanTaxTable(periods, "Single", "Monthly", m("100"), 1);
    EXPECT_FALSE(monthly.anyBracket);
    EXPECT_EQ(monthly.allowance, Money{});
}

// The line end after the last line must not add an empty fourth line. A missing file gives an
// empty list, the same input calculatePaycheck treats as no tax table.
TEST(TaxTableReading, FileLinesLoseTheirLineEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TaxTable.txt");
    ASSERT_TRUE(qm::files::writeBytes(path, QByteArray("01/01/2026\r\nFICA|SSTax|0.062\r\nFedWith|Weekly|60.00\r\n")));
    const QStringList lines = readTaxTableLines(path);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(1), "FICA|SSTax|0.062");
    EXPECT_EQ(scanTaxTable(lines, "Single", "Weekly", m("100"), 1).ssTax, m("0.062"));
    EXPECT_TRUE(readTaxTableLines(dir.filePath("missing.txt")).isEmpty());
}

// The mark is set when wages were earned but the table gave nothing to tax them with. A table
// whose lines hold no known key counts the same as an empty one, and zero hours leave the mark off
// even without a table.
TEST(PaycheckCalculation, WagesTaxedWithoutATaxTableAreMarked)
{
    const QStringList cache = cacheWith({employeeRow("0000000001", "Smith, John A", "Single", "1")});
    PaycheckBoxes b;
    b.employeeNumber = "0000000001";
    b.employee = "Smith, John A";
    b.dateFrom = "01/01/26";
    b.dateTo = "01/07/26";
    b.hourlyRate = "10.00";
    b.hourlyHours = "40";
    // Blank boxes make sure that no earlier figure enters the net wages: 400.00 without a table,
    // and 400.00 - 30.60 - 36.00 = 333.40 with the example one.
    b.fica = b.fedIncomeTax = b.taxContrib = b.netWages = " ";
    struct Case {
        const char* what;
        QStringList table;
        const char* hours;
        bool marked;
        const char* net;
    };
    const Case cases[] = {
        {"no table", {}, "40", true, "400.00"},
        {"a table of no figures", {"01/01/2026", "nothing"}, "40", true, "400.00"},
        {"the example table", qm::test::exampleTaxTable(), "40", false, "333.40"},
        {"nothing earned, nothing taxed", {}, "0", false, nullptr},
    };
    for (const Case& c : cases) {
        b.hourlyHours = QString::fromLatin1(c.hours);
        const PaycheckFigures f = calculatePaycheck(b, cache, qint32(cache.size()) - 1, c.table);
        EXPECT_EQ(f.noTaxTable, c.marked) << c.what;
        // A null net marks the case where only the flag is checked.
        if (c.net) {
            EXPECT_EQ(f.netWages, QString::fromLatin1(c.net)) << c.what;
        }
    }
    EXPECT_EQ(noTaxTableMessage(), "No Tax Table is loaded.\r\nNo FICA or federal income tax was withheld.");
}
