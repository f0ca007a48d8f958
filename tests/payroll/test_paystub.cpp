/*
 * Checks paystub output by exact text: padded row lines, a whole RTF document, which rows and
 * headings appear, and the caption. In the document tests firstPaycheck() supplies a map of
 * strings, toDateSums() adds up a list of such maps, and paystubRtf() combines the current map,
 * the company and the sums. The fixture functions return fresh values, so a test can alter its
 * copy without affecting another. Spacing is part of the expected text, so a change to padding or
 * line order fails here.
 */
#include <gtest/gtest.h>

#include "payroll/paystub.h"

using namespace qm::payroll;
using qm::Money;

namespace {

QString sp(int n)
{
    return QString(n, u' ');
}

// The figures agree with each other: 30.60 + 36.00 + 5.05 = 71.65 withheld, and 400.00 - 71.65 =
// 328.35 net. Deductions are written in parentheses, as the paystub prints them. Change one amount
// and the totals here and the expected document must follow.
PaycheckValues firstPaycheck()
{
    PaycheckValues p;
    const QStringList amounts = {"OvertimeRate", "OvertimeHours", "OvertimeAmount", "BasePay", "Commission",
                                 "Bonus", "EICAdvance", "LocalIncomeTax", "OtherDeductions", "K401plan",
                                 "ChildCare", "Dental", "Medical", "MedicalReimb", "OtherContrib"};
    // A single space stands for an amount that is not given. It adds nothing to the sums, so a row
    // blank on every paycheck is left out of the document.
    for (const QString& c : amounts)
        p.insert(c, " ");
    p.insert("EmployeeNumber", "0000000001");
    p.insert("Employee", "Smith, John A");
    p.insert("Address1", "4 Oak Rd");
    p.insert("Address2", " ");
    p.insert("City", "Butte");
    p.insert("StateProvince", "MT");
    p.insert("PostalCode", "59701");
    p.insert("NumberTrans", "1001");
    p.insert("DateFrom", "01/01/26");
    p.insert("DateTo", "01/07/26");
    p.insert("DatePaycheck", "01/09/26");
    p.insert("HourlyRate", "10.00");
    p.insert("HourlyHours", "40.00");
    p.insert("HourlyAmount", "400.00");
    p.insert("GrossWages", "400.00");
    p.insert("FICA", "(30.60)");
    p.insert("FedIncomeTax", "(36.00)");
    p.insert("StateIncomeTax", "(5.05)");
    p.insert("TaxContrib", "(71.65)");
    p.insert("NetWages", "328.35");
    p.insert("Amount", "328.35");
    return p;
}

PaystubCompany company()
{
    // The values are matched to the fields by position, so the empty strings must stay: the first
    // holds the place of name2, the other that of the second address line.
    return {"Acme Tools", "", "12 Main St", "", "Helena", "MT", "59601"};
}

} // namespace

TEST(Paystub, RowLineColumns)
{
    struct Case {
        QString label, current, toDate;
        int width;
        QString line;
    };
    // Padding is counted on the text before escaping. "Hourly Pay @ {1}/hr" has 19 characters and
    // "1\2" has 3, so 40 - 19 - 3 = 18 spaces go between them, although the escaped line is
    // longer.
    const Case cases[] = {
        // Current values end in column W + 2, to-date values 29 further.
        {"Gross Wages", "400.00", "800.00", 38, "Gross Wages" + sp(23) + "400.00" + sp(23) + "800.00"},
        {"Hours", "40.00 hrs", "40 hrs", 28, "Hours" + sp(16) + "40.00 hrs" + sp(23) + "40 hrs"},
        {"Overtime Hours", "  hrs", "0  hrs", 28, "Overtime Hours" + sp(11) + "  hrs" + sp(23) + "0  hrs"},
        // The count takes the whole current text; the column shows 9.
        {"Net Wages", "(1,234.56)", "(2,469.12)", 38, "Net Wages" + sp(21) + "(1,234.56" + sp(19) + "(2,469.12)"},
        // Record texts are escaped.
        {"Hourly Pay @ {1}/hr", "1\\2", "3.00", 38, "Hourly Pay @ \\{1\\}/hr" + sp(18) + "1\\\\2" + sp(25) + "3.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paystubRowLine(c.label, c.current, c.toDate, c.width), c.line) << c.label.toStdString();
    // Without escaping or a cut value, the length is W + 2 + 29: 69 for width 38 and 59 for width
    // 28.
    EXPECT_EQ(paystubRowLine("Gross Wages", "400.00", "800.00", 38).size(), 69);
    EXPECT_EQ(paystubRowLine("Hours", "40.00 hrs", "40 hrs", 28).size(), 59);
}

TEST(Paystub, DocumentOfAFirstHourlyPaycheck)
{
    const PaycheckValues p = firstPaycheck();
    // Two paychecks of the employee alike: every to-date sum doubles.
    const ToDateSums sums = toDateSums({p, p});
    EXPECT_EQ(sums.value("HourlyHours"), Money::fromUnits(80));
    EXPECT_EQ(sums.value("NetWages"), Money::parse("656.70").value());

    // The current hours keep their stored text, "40.00 hrs", while the summed hours lose their
    // zero decimals, "80 hrs". The contributions heading is missing because none of its amounts
    // has a value.
    const QString expected =
        QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
                       "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss MS Sans Serif;}{\\f3\\fswiss Courier New;}"
                       "{\\f4\\fswiss Arial;}}")
        + "{\\colortbl\\red0\\green0\\blue0;}"
        + "\\deflang1033\\pard\\plain\\f4\\fs20\\b ACME TOOLS   \\plain\\f4\\fs20"
        + "\\par  12 Main St   "
        + "\\par  Helena, MT   59601"
        + "\\par \\par \\par \\par \\par "
        + "\\par Smith, John A"
        + "\\par 4 Oak Rd    "
        + "\\par Butte, MT"
        + "\\par 59701"
        + "\\par \\par \\par \\par \\par "
        + "\\par \\plain\\f4\\fs20\\b Employee Paystub"
        + "\\par \\plain\\f3\\fs20"
        + "\\par Check Number  1001"
        + "\\par Pay Period    01/01/26 - 01/07/26"
        + "\\par Pay Date      01/09/26"
        + "\\par "
        + "\\par \\plain\\f4\\fs20\\b Employee"
        + "\\par \\plain\\f4\\fs20"
        + "\\par Smith, John A"
        + "\\par 4 Oak Rd"
        + "\\par Butte, MT  59701"
        + "\\par "
        + "\\par \\plain\\f4\\fs20\\b Earnings and Hours\\plain\\f3\\fs20" + sp(19) + "Current" + sp(25) + "YTD"
        + "\\par "
        + "\\par Hours" + sp(16) + "40.00 hrs" + sp(23) + "80 hrs"
        + "\\par Hourly Pay @ 10.00/hr" + sp(13) + "400.00" + sp(23) + "800.00"
        + "\\par Gross Wages" + sp(23) + "400.00" + sp(23) + "800.00"
        + "\\par "
        + "\\par \\plain\\f4\\fs20\\b Taxes and Withholdings"
        + "\\par \\plain\\f3\\fs20 "
        + "\\par FICA" + sp(29) + "(30.60)" + sp(22) + "(61.20)"
        + "\\par Federal Income Tax" + sp(15) + "(36.00)" + sp(22) + "(72.00)"
        + "\\par State - Withholding" + sp(15) + "(5.05)" + sp(22) + "(10.10)"
        + "\\par \\plain\\f3\\fs20\\b"
        + "\\par Net Wages" + sp(25) + "328.35" + sp(23) + "656.70"
        + "\\par "
        + "\\par }";
    EXPECT_EQ(paystubRtf(p, company(), sums), expected);
}

TEST(Paystub, RowsAndHeadingsShownByCurrentValueOrTotal)
{
    PaycheckValues p = firstPaycheck();
    PaycheckValues other = p;
    other.insert("Dental", "(12.50)");
    other.insert("OvertimeHours", "2.00");
    p.insert("Dental", "0.00");
    // The current paycheck is in the list too, so its own values count towards the totals: Dental
    // is 0.00 + (12.50), and Overtime Hours is a blank + 2.00, shown as "2".
    const QString rtf = paystubRtf(p, company(), toDateSums({p, other}));
    // Zero here but not on another paycheck: shown, with the heading.
    EXPECT_TRUE(rtf.contains("\\par \\par \\plain\\f4\\fs20\\b Employee Contributions\\par \\plain\\f3\\fs20 "
                             "\\par Dental Insurance"));
    EXPECT_TRUE(rtf.contains("\\par Dental Insurance" + sp(20) + "0.00" + sp(22) + "(12.50)"));
    EXPECT_TRUE(rtf.contains("\\par Overtime Hours" + sp(11) + "  hrs" + sp(23) + "2  hrs"));
    // Commission and the earned income credit are blank on both paychecks, so neither the current
    // value nor the total calls for a row.
    EXPECT_FALSE(rtf.contains("Commission"));
    EXPECT_FALSE(rtf.contains("Earned Income Credit"));

    // Nothing to show: the tax heading stays, the contributions heading goes.
    PaycheckValues empty;
    const QString bare = paystubRtf(empty, company(), toDateSums({}));
    EXPECT_TRUE(bare.contains("Taxes and Withholdings"));
    EXPECT_FALSE(bare.contains("Employee Contributions"));
    // Net Wages is printed even without a value. The empty current text leaves 40 - 9 = 31 spaces,
    // and 29 - 4 = 25 more precede "0.00", which makes 56.
    EXPECT_TRUE(bare.contains("\\par \\plain\\f3\\fs20\\b\\par Net Wages" + sp(56) + "0.00"));

    // A second company name joins the first; texts with RTF characters are escaped.
    PaystubCompany c = company();
    c.name2 = "& Dies";
    p.insert("Notes", "x");
    // Each brace and the final backslash gains a backslash. Unescaped, the braces would open and
    // close an RTF group, and the last backslash would run into the \par that follows.
    p.insert("Employee", "O{Brien}\\");
    const QString escaped = paystubRtf(p, c, toDateSums({p}));
    EXPECT_TRUE(escaped.contains("\\b ACME TOOLS& DIES   \\plain"));
    EXPECT_TRUE(escaped.contains("\\par O\\{Brien\\}\\\\\\par "));
}

TEST(Paystub, Caption)
{
    // The month loses its leading zero, the slashes become hyphens and the year grows to four
    // digits: 01/15/06 gives 1-15-2006. A blank date drops out together with its separating space.
    EXPECT_EQ(paystubCaption("01/15/06", "Smith, John A"), "Paycheck 1-15-2006 Smith, John A");
    EXPECT_EQ(paystubCaption(" ", "Smith, John A"), "Paycheck Smith, John A");
    EXPECT_EQ(paystubCaption("12/31/25", "Doe"), "Paycheck 12-31-2025 Doe");
}
