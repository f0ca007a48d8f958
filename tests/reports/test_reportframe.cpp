// The report frame without a database: cells, header lines, the period
// texts a window keeps, the sorted walk, month labels and the "List All" span.
#include <gtest/gtest.h>

#include "reports/reportfamilies.h"
#include "reports/reportframe.h"
#include "reports/reportsources.h"
#include "reports_fixture.h"

using namespace qm::reports;
using qm::Money;
using qm::test::linesOf;

namespace {

// Feeds hand-made requests and rows to the report frame and compares the resulting text blank for
// blank, so a shift of one column fails. Many tests are tables of cases walked by one loop, with
// the input streamed into the failure message. Header tests read their lines through headerLines;
// walk tests make rows with row, compose a whole report and cut out its group lines with bodyOf.
// PeriodTexts goes in by reference and is changed by the header, so a test that wants no
// carry-over starts with a fresh one.
Money m(const char* text)
{
    return Money::parse(QString::fromLatin1(text)).value();
}

TEST(ReportCells, NameCellsAreTrimmedCutAndPadded)
{
    // A name cell keeps at most width - 1 characters, so a blank parts it from the next column.
    // With width 18, "Exactly17Letters!" fits whole, while "Exactly18Letters!!" loses its last
    // character. Outer blanks go before the cut.
    struct Case {
        QString text;
        int width;
        QString expected;
    } cases[] = {
        {"  Acme Supply  ", 18, "Acme Supply       "},
        {"Cash Buyer Incorporated Ltd", 18, "Cash Buyer Incorp "},
        {"Northwind Traders", 15, "Northwind Trad "},
        {"All Customers", 14, "All Customers "},
        {"", 18, QString(18, ' ')},
        {"Exactly17Letters!", 18, "Exactly17Letters! "},
        {"Exactly18Letters!!", 18, "Exactly18Letters! "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nameCell(c.text, c.width), c.expected) << c.text.toStdString();
}

TEST(ReportCells, AmountCellsAreMoneyTextCutAndRightAligned)
{
    // The text is rounded to cents before it is aligned: 0.005 becomes 0.01, and -0.004 becomes
    // 0.00 without the parentheses of a negative. The cut works from the right end, so -1000000000
    // at width 17 loses its last digit and the closing parenthesis.
    struct Case {
        const char* sum;
        int width;
        QString expected;
    } cases[] = {
        {"-1234.5", 17, "       (1,234.50)"},
        {"0", 17, "             0.00"},
        {"0", 13, "         0.00"},
        {"3", 16, "            3.00"},
        {"2.5", 16, "            2.50"},
        {"1234", 16, "        1,234.00"},
        {"0.005", 17, "             0.01"},
        {"-0.004", 17, "             0.00"},
        // Longer money texts keep their first width - 1 characters.
        {"10000000000", 17, " 10,000,000,000.0"},
        {"-1000000000", 17, " (1,000,000,000.0"},
        {"10000000", 13, " 10,000,000.0"},
        {"9999999.99", 13, " 9,999,999.99"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(amountCell(m(c.sum), c.width), c.expected) << c.sum;
}

TEST(ReportCells, OnlyNumericTextsAreAmounts)
{
    EXPECT_EQ(amountOf("1,234.50"), m("1234.5"));
    EXPECT_EQ(amountOf("(12.00)"), m("-12"));
    EXPECT_EQ(amountOf("-7"), m("-7"));
    EXPECT_EQ(amountOf("12.00   "), m("12"));
    // A text that is no number gives an empty optional and not zero, so callers can tell a blank
    // field from an amount of 0.00.
    EXPECT_FALSE(amountOf(" ").has_value());
    EXPECT_FALSE(amountOf("").has_value());
    EXPECT_FALSE(amountOf("n/a").has_value());
}

ReportShape twoLineShape()
{
    // Two headings make the header exactly eight lines long, which bodyOf counts on. The third
    // amount column is the first less the second, as the expected lines of the walk tests show.
    ReportShape shape;
    shape.headings = {"H1", "H2"};
    shape.totalsLabel = "All Things";
    shape.showLine = firstOrSecondPositive;
    shape.amounts = netColumns;
    return shape;
}

QStringList headerLines(const ReportRequest& request, PeriodTexts& texts)
{
    // Keeps the company, title and period lines only. The call also updates the caller's texts,
    // even where the returned lines are dropped.
    return linesOf(reportHeader(request, texts, twoLineShape())).mid(0, 3);
}

TEST(ReportHeader, CompanyLineComesFromTheMainWindowCaption)
{
    const QString name75 = QString(75, 'x');
    // The company is the part before the first "  -  ", a dash with two blanks on both sides; a
    // caption without one counts whole, as does one with single blanks around its dash. The name
    // is trimmed and cut to the 70 characters of the line, so the 75 letter name starts at the
    // left edge.
    struct Case {
        QString caption;
        QString expected;
    } cases[] = {
        {"Abcdefghijk  -  Jane Smith", QString(29, ' ') + "Abcdefghijk"},
        {"  Whole Caption Co  ", QString(27, ' ') + "Whole Caption Co"},
        {"First  -  Second  -  User", QString(33, ' ') + "First"},
        {"Dash-Inside Name - not a separator", QString(18, ' ') + "Dash-Inside Name - not a separator"},
        {name75 + "  -  User", QString(70, 'x')},
    };
    for (const Case& c : cases) {
        PeriodTexts texts;
        ReportRequest request{c.caption, "Sales by Customer", std::nullopt, std::nullopt, QDate(2006, 4, 20)};
        EXPECT_EQ(headerLines(request, texts).value(0), c.expected) << c.caption.toStdString();
    }
}

TEST(ReportHeader, TitlesAreCentredHalvesToEven)
{
    // The blanks are 35 less half the length, with that half rounded to the even number. Length 11
    // gives 5.5, rounded to 6, so 29 blanks; length 13 gives 6.5, also rounded to 6, so 29 again.
    // Rounding the halves up would give 28 for length 13.
    struct Case {
        int length;
        int blanks;
    } cases[] = {{11, 29}, {12, 29}, {13, 29}, {14, 28}, {15, 27}, {16, 27}, {17, 27}, {26, 22}};
    for (const Case& c : cases) {
        PeriodTexts texts;
        const QString title(c.length, 'T');
        ReportRequest request{"Co", title, std::nullopt, std::nullopt, QDate(2006, 4, 20)};
        EXPECT_EQ(headerLines(request, texts).value(1), QString(c.blanks, ' ') + title) << c.length;
    }
}

TEST(ReportHeader, RuleHeadingsAndEmptyLinesFollowThePeriodLine)
{
    PeriodTexts texts;
    ReportShape shape = twoLineShape();
    shape.headRule = 70;
    const QString header =
        reportHeader({"Co", "T", QDate(2006, 4, 1), QDate(2006, 4, 30), QDate(2006, 4, 20)}, texts, shape);
    // From the period line on there are six lines, eight with the company and title. The fixed
    // start of the group lines in bodyOf rests on this count.
    EXPECT_EQ(linesOf(header).mid(2), (QStringList{QString(16, ' ') + "April 1, 2006  Through  April 30, 2006",
                                                   QString(70, '_'), "", "H1", "H2", ""}));
}

TEST(ReportHeader, PeriodTextsCarryOverWhenAPickerHoldsNoDate)
{
    PeriodTexts texts;
    const QDate today(2006, 4, 20);
    // The first report without dates has empty halves.
    EXPECT_EQ(headerLines({"Co", "T", std::nullopt, std::nullopt, today}, texts).value(2),
              QString(29, ' ') + "  Through  ");
    // Called for its effect on texts alone: both halves are now stored, and the next two headers
    // each replace one half and take the other from here.
    headerLines({"Co", "T", QDate(2006, 4, 9), QDate(2006, 4, 30), today}, texts);
    EXPECT_EQ(texts.from, "April 9, 2006");
    EXPECT_EQ(texts.to, "April 30, 2006");
    EXPECT_EQ(headerLines({"Co", "T", std::nullopt, QDate(2006, 5, 31), today}, texts).value(2),
              QString(17, ' ') + "April 9, 2006  Through  May 31, 2006");
    EXPECT_EQ(headerLines({"Co", "T", QDate(2005, 12, 1), std::nullopt, today}, texts).value(2),
              QString(15, ' ') + "December 1, 2005  Through  May 31, 2006");
}

ReportRow row(const QString& key, const char* sales, const char* credits = "0")
{
    ReportRow r;
    // Sorting and grouping share one key here; a test that needs them apart overwrites sortKey
    // afterwards.
    r.sortKey = r.groupKey = key;
    r.add[0] = m(sales);
    r.add[1] = m(credits);
    return r;
}

QStringList bodyOf(const QString& text)
{
    // Between the empty line after the headings and the totals rule.
    const QStringList lines = linesOf(text);
    const int first = 8;
    // The search starts after the header, because a rule of the same kind also stands under the
    // period line.
    const int rule = int(lines.indexOf(QString(69, '_'), first));
    return lines.mid(first, rule - first);
}

TEST(ReportWalk, OneLinePerExactKeyInSortOrder)
{
    PeriodTexts texts;
    // Keys that differ in case stay separate groups, yet both stand before "Beta", which a plain
    // comparison of character codes would put between them. The rows of a key need not be
    // neighbours in the input: Acme gets 10 + 1 = 11.00, less 2.00 of credits, so 9.00.
    const QVector<ReportRow> rows = {row("acme", "5"), row("Beta", "7"), row("Acme", "10"),
                                     row("acme", "1"), row("Acme", "1", "2")};
    const QString text = composeReport({"Co", "T", std::nullopt, std::nullopt, QDate()}, texts, twoLineShape(), rows);
    EXPECT_EQ(bodyOf(text),
              (QStringList{"Acme                          11.00             2.00             9.00",
                           "acme                           6.00             0.00             6.00",
                           "Beta                           7.00             0.00             7.00"}));
}

TEST(ReportWalk, SuppressedGroupsStillCountInTheTotals)
{
    PeriodTexts texts;
    QVector<ReportRow> rows = {row("Gone", "-30"), row("Kept", "10"), row("Zero", "0"), row("Credit", "0", "4")};
    // A row with an empty key is left out altogether. The total is -30 + 10 = (20.00), without
    // this 100; Gone and Zero print no line, but Gone's -30 is in it.
    ReportRow blank = row("", "100");
    rows.push_back(blank);
    const QString text = composeReport({"Co", "T", std::nullopt, std::nullopt, QDate()}, texts, twoLineShape(), rows);
    EXPECT_EQ(bodyOf(text),
              (QStringList{"Credit                         0.00             4.00           (4.00)",
                           "Kept                          10.00             0.00            10.00"}));
    EXPECT_EQ(linesOf(text).last(), "All Things                  (20.00)             4.00          (24.00)");
}

TEST(ReportWalk, SortOnOneKeyGroupOnAnother)
{
    PeriodTexts texts;
    auto dated = [](const QString& sort, const QString& group, const char* sales) {
        ReportRow r = row(group, sales);
        r.sortKey = sort;
        return r;
    };
    // As text "01/02/06" comes before "12/31/05", so only the sort key puts the 2005 line first.
    // The two rows of 01/02/06 add up to 5.00, and the row with empty keys prints nothing.
    const QVector<ReportRow> rows = {dated("20060102", "01/02/06", "2"), dated("20051231", "12/31/05", "1"),
                                     dated("20060102", "01/02/06", "3"), dated("", "", "50")};
    const QString text = composeReport({"Co", "T", std::nullopt, std::nullopt, QDate()}, texts, twoLineShape(), rows);
    EXPECT_EQ(bodyOf(text),
              (QStringList{"12/31/05                       1.00             0.00             1.00",
                           "01/02/06                       5.00             0.00             5.00"}));
}

TEST(ReportMonths, LabelsUseFixedEnglishNames)
{
    // The last two characters are the month and the first four the year, with the month padded to
    // ten. That is why the short key "2006" reads as June 2006. A month without a name is printed
    // as it stands, such as 13 or ab.
    struct Case {
        QString key;
        QString label;
    } cases[] = {
        {"200601", "January   2006"}, {"200602", "February  2006"}, {"200605", "May       2006"},
        {"200609", "September 2006"}, {"200612", "December  2006"}, {"200613", "13        2006"},
        {"2006", "June      2006"},   {"20 6ab", "ab        20 6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(monthLabel(c.key), c.label) << c.key.toStdString();
}

TEST(ReportListAll, EarliestDocumentDateOrToday)
{
    const QDate today(2006, 4, 20);
    // The earliest date comes as a number in yyyymmdd form. A missing value, one that names no
    // calendar day (month 13, day 40) and one with a fraction all fall back to today, so the span
    // then covers a single day.
    struct Case {
        std::optional<double> earliest;
        QDate from;
    } cases[] = {
        {20060419.0, QDate(2006, 4, 19)}, {19991231.0, QDate(1999, 12, 31)}, {std::nullopt, today},
        {5.0, today},                     {20061340.0, today},                {20060419.5, today},
    };
    for (const Case& c : cases) {
        const auto span = listAllSpan(c.earliest, today);
        EXPECT_EQ(span.from, c.from) << c.earliest.value_or(-1);
        EXPECT_EQ(span.to, today);
    }
}

TEST(ReportAges, InvoiceDateTakesItsCenturyFromDateSort)
{
    // The century of a two-digit year depends on the current day, so the clock is held still.
    qm::test::FixedToday today(QDate(2006, 4, 20));
    // DateSort lends its century only if the rest of the date agrees: 01/05/30 with 20300105 gives
    // 2030, but with a blank it gives 1930. It never stands in for a creation date that can't be
    // read; those cases expect no date.
    struct Case {
        QString dateCreated;
        QString dateSort;
        std::optional<QDate> expected;
    } cases[] = {
        {"04/19/06", "20060419", QDate(2006, 4, 19)},
        {"01/05/30", "19300105", QDate(1930, 1, 5)},
        {"01/05/30", "20300105", QDate(2030, 1, 5)},
        {"01/05/30", " ", QDate(1930, 1, 5)},          // the two-digit window of 2006
        {"04/19/06", "20070419", QDate(2006, 4, 19)},  // DateSort of another day counts not
        {"not a date", "20060101", std::nullopt},
        {" ", "20060101", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(documentDate(c.dateCreated, c.dateSort), c.expected) << c.dateCreated.toStdString();
}

} // namespace
