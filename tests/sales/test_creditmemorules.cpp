// Plain rules of the credit memo window: printout text, invoice picker lines
// and the amount boxes' check.
#include "support/qstring_print.h"
#include "app/currencyentry.h"
#include "sales/creditmemorules.h"

#include <gtest/gtest.h>


namespace qm::sales {
using namespace qm::forms;

namespace {

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
// The blank after the control word ends it in RTF and is not printed, so it belongs to each
// repetition.
QString tabs(int n) { return QStringLiteral("\\tab ").repeated(n); }

// A single blank stands for an empty field. Second name, second address line, fax and email are
// blank here and must leave no line of their own in the printout.
forms::PrintCompany lakeside()
{
    forms::PrintCompany c;
    c.name = QStringLiteral("Lakeside Hardware");
    c.name2 = QStringLiteral(" ");
    c.address1 = QStringLiteral("12 Lake Rd");
    c.address2 = QStringLiteral(" ");
    c.city = QStringLiteral("Duluth");
    c.state = QStringLiteral("MN");
    c.postalCode = QStringLiteral("55802");
    c.country = QStringLiteral("USA");
    c.phoneMain = QStringLiteral("(218) 555-0100");
    c.phoneFax = QStringLiteral(" ");
    c.email = QStringLiteral(" ");
    c.webSite = QStringLiteral("www.lakeside.example");
    return c;
}

// The braces in the customer name are RTF syntax and have to come out escaped. Discount and
// shipping are blank, and the figures add up: 20.00 plus 1.30 tax is 21.30.
forms::PrintHeader memo()
{
    forms::PrintHeader h;
    h.number = QStringLiteral("C-7");
    h.date = QStringLiteral("03/15/26");
    h.customerName = QStringLiteral("Acme {Supply}");
    h.address = QStringLiteral("12 Main St");
    h.city = QStringLiteral("Springfield");
    h.state = QStringLiteral("IL");
    h.postalCode = QStringLiteral("62701");
    h.country = QStringLiteral("USA");
    h.subTotal = QStringLiteral("20.00");
    h.discount = QStringLiteral(" ");
    h.shipping = QStringLiteral(" ");
    h.salesTax = QStringLiteral("1.30");
    h.totalAmnt = QStringLiteral("21.30");
    return h;
}

// Three lines that the printout centres below the lower rule.
const QStringList kFooter = {QStringLiteral("Lakeside Hardware"), QStringLiteral("Credit Refund"),
                             QStringLiteral("THANK YOU FOR YOUR BUSINESS")};

// The values follow the order of the printed columns: item, number, description, quantity, price,
// amount; 2 at 10.00 make 20.00.
forms::PrintItem widget()
{
    return {QStringLiteral("Widget"), QStringLiteral("W-1"), QStringLiteral("Blue widget"), QStringLiteral("2"),
            QStringLiteral("10.00"), QStringLiteral("20.00")};
}

// Compares the complete RTF, so a changed blank or control word anywhere fails. The expected text
// is built in print order, piece by piece.
TEST(CreditMemoPrintout, WholeDocumentText)
{
    // The heading is 69 characters wide. The rule above it, the item rows and the totals share
    // that width, which lines up the amounts at the right edge.
    const QString heading = QStringLiteral("ITEM      NUMBER    DESCRIPTION             QTY      PRICE     AMOUNT");
    QString e = QStringLiteral(
        "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
        "{\\f2\\fswiss MS Sans Serif;}{\\f3\\fswiss Fixedsys;}{\\f4\\fswiss Courier New;}}"
        "{\\colortbl\\red0\\green0\\blue0;}");
    e += QStringLiteral("\\deflang1033\\pard\\plain\\f2\\fs20\\cf0\\b ");
    // The company name is printed in capitals, though it is stored in mixed case.
    e += QStringLiteral("LAKESIDE HARDWARE    ") + tabs(5) + QStringLiteral("CREDIT MEMO\\plain\\f2\\fs20\\cf0\\par ");
    e += QStringLiteral("12 Lake Rd   \\par ");
    e += QStringLiteral("Duluth MN, 55802 USA \\par ");
    // The parentheses around the area code are dropped in print.
    e += QStringLiteral("Phone ~ 218 555-0100   \\par "); // blank fax: nothing after the phone
    e += tabs(7) + QStringLiteral("Credit Memo # C-7\\par ");
    e += QStringLiteral("www.lakeside.example") + tabs(5) + QStringLiteral("Date: 03/15/26\\par");
    e += QStringLiteral("\\par \\plain\\f2\\fs20\\cf0\\b CUSTOMER: \\plain\\f2\\fs20\\cf0");
    e += QStringLiteral("\\par Acme \\{Supply\\}\\par 12 Main St\\par Springfield, IL\\par 62701  USA\\par ");
    e += QStringLiteral("\\par \\plain\\f4\\fs20\\cf0 ") + QString(69, QLatin1Char('_'));
    e += QStringLiteral("\\par ") + heading + QStringLiteral("\\par ");
    // Item and number take 10 characters each, description and quantity 27 together, price and
    // amount 11 each, which makes 69.
    e += QStringLiteral("\\par Widget    W-1       Blue widget") + blanks(15) + QStringLiteral("2      10.00      20.00");
    e += QStringLiteral("\\par");
    e += QStringLiteral("\\par ") + blanks(49) + QStringLiteral("Sub Total      20.00");
    // A blank amount still prints its line, with 10 blanks where the figure would stand.
    e += QStringLiteral("\\par ") + blanks(49) + QStringLiteral("Discount  ") + blanks(10);
    e += QStringLiteral("\\par ") + blanks(49) + QStringLiteral("Shipping  ") + blanks(10);
    e += QStringLiteral("\\par ") + blanks(49) + QStringLiteral("Sales Tax       1.30");
    e += QStringLiteral("\\par ") + blanks(53) + QStringLiteral("TOTAL      21.30");
    // With few rows the page is filled up to a fixed length: 22 lines less one for the single item
    // gives 21.
    e += QStringLiteral("\\par ").repeated(21);
    e += QStringLiteral("\\par \\plain\\f2\\fs20\\cf0 ") + QString(79, QLatin1Char('_'));
    e += QStringLiteral("\\par \\plain\\f3\\fs20\\cf0");
    e += QStringLiteral("\\par \\pard\\qc\\plain\\f2\\fs20\\cf0 Lakeside Hardware\\par Credit Refund"
                        "\\par THANK YOU FOR YOUR BUSINESS");
    e += QStringLiteral("\\par \\pard\\plain\\f2\\fs20\\par }");

    EXPECT_EQ(creditMemoPrintout(memo(), {widget()}, lakeside(), kFooter), e);
    EXPECT_EQ(creditMemoItemHeading(), heading);
    EXPECT_EQ(creditMemoPrintoutCaption(QStringLiteral("C-7")), QStringLiteral("Credit Memo # C-7"));
}

// The memo number and date share a line with the email and web address when there are any, and
// then need fewer tabs: 4 after the email, 5 after the web address, 7 on a line of their own.
TEST(CreditMemoPrintout, CompanyLinesFollowEmailWebAndFax)
{
    struct Case {
        const char* email;
        const char* web;
        const char* fax;
        QString expected;
    };
    const Case cases[] = {
        {" ", " ", " ",
         QStringLiteral("Phone ~ 218 555-0100   \\par ") + tabs(7) + QStringLiteral("Credit Memo # C-7\\par ")
             + tabs(7) + QStringLiteral("Date: 03/15/26\\par\\par ")},
        {"sales@lake.example", "lake.example", "(218) 555-0101",
         QStringLiteral("Phone ~ 218 555-0100   Fax ~ 218 555-0101\\par Email: sales@lake.example") + tabs(4)
             + QStringLiteral("Credit Memo # C-7\\par lake.example") + tabs(5)
             + QStringLiteral("Date: 03/15/26\\par\\par ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        forms::PrintCompany company = lakeside();
        company.email = QString::fromLatin1(c.email);
        company.webSite = QString::fromLatin1(c.web);
        company.phoneFax = QString::fromLatin1(c.fax);
        // No items are passed, since only the company block is searched for in the document.
        EXPECT_TRUE(creditMemoPrintout(memo(), {}, company, kFooter).contains(c.expected));
    }
}

TEST(CreditMemoPrintout, HeadingRepeatsAndFillerLinesByRowCount)
{
    // The first heading follows the row of underscores, not this font switch directly, so counting
    // this text finds just the repeated ones.
    const QString repeat = QStringLiteral("\\par \\plain\\f4\\fs20\\cf0 ") + creditMemoItemHeading();
    struct Case {
        int rows;
        int repeats; // headings after the first
        int filler;  // "\par " between the TOTAL line and the lower rule
    };
    // The cases sit on both sides of each limit. Filler is 22 less the rows and ends at 0 from 22
    // rows on. The heading repeats first at 23 rows and again 57 rows later, at 80.
    const Case cases[] = {{0, 0, 22}, {1, 0, 21}, {22, 0, 0}, {23, 1, 0}, {79, 1, 0}, {80, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const QList<forms::PrintItem> items(c.rows, widget());
        const QString d = creditMemoPrintout(memo(), items, lakeside(), kFooter);
        EXPECT_EQ(d.count(repeat), c.repeats);
        if (c.rows == 23) {
            EXPECT_TRUE(d.contains(QStringLiteral("20.00") + repeat + QStringLiteral("\\par \\par")));
        }
        // 16 is the length of the searched text, 5 letters, 6 blanks and 5 characters of amount,
        // so total points just behind it.
        const qsizetype total = d.indexOf(QStringLiteral("TOTAL      21.30")) + 16;
        // The font switch to f2 tells the lower rule from the one above the heading, which is set
        // in f4.
        const qsizetype rule = d.indexOf(QStringLiteral("\\par \\plain\\f2\\fs20\\cf0 ____"));
        // Comparing the whole stretch also proves that nothing but filler stands between the total
        // and the rule.
        EXPECT_EQ(d.mid(total, rule - total), QStringLiteral("\\par ").repeated(c.filler));
    }
}

TEST(CreditMemoPrintout, LongValuesAreCutBeforeEscaping)
{
    forms::PrintHeader h = memo();
    // 70 letters, one backslash and a B are 72 characters, one more than is kept. Escaping before
    // the cut would count the backslash twice and could split the pair.
    h.customerName = QString(70, QLatin1Char('A')) + QStringLiteral("\\B");
    h.totalAmnt = QStringLiteral("1,234,567.89");
    forms::PrintItem item = widget();
    item.amount = QStringLiteral("1,234,567.89");
    item.quantity = QStringLiteral("100.00");
    const QString d = creditMemoPrintout(h, {item}, lakeside(), kFooter);
    // 71 characters: the backslash is the last one kept, escaped.
    EXPECT_TRUE(d.contains(QStringLiteral("\\par ") + QString(70, QLatin1Char('A')) + QStringLiteral("\\\\\\par ")));
    // Quantity is cut to 5 characters and amount to 10, from the right, so 100.00 shows as 100.0
    // and 1,234,567.89 loses its cents.
    EXPECT_TRUE(d.contains(QStringLiteral(" 100.0      10.00 1,234,567.")));
    EXPECT_TRUE(d.contains(blanks(53) + QStringLiteral("TOTAL 1,234,567.")));
}

TEST(InvoicePicker, LinesAndChoiceByColumn)
{
    EXPECT_EQ(invoicePickerHeading(), QStringLiteral("Date     Invoice                   Amount          Amt Due"));
    const QString line = invoicePickerLine(QStringLiteral("03/01/26"), QStringLiteral("I-12"),
                                           QStringLiteral("1,250.00"), QStringLiteral(""));
    // The date with its blank takes 9 characters, number and amount 32 together, the amount due
    // 17. An empty amount due becomes 17 blanks, so the line keeps its full 58.
    EXPECT_EQ(line, QStringLiteral("03/01/26 I-12") + blanks(20) + QStringLiteral("1,250.00") + blanks(17));
    struct Case {
        QString line;
        const char* invoice;
    };
    // The invoice is read from its column, not as the second word. So a blank date does no harm,
    // the heading itself yields its own word, and a line that ends after the date yields an empty
    // text.
    const Case cases[] = {
        {line, "I-12"},
        // A blank date does not make the amount the choice.
        {invoicePickerLine(QStringLiteral(" "), QStringLiteral("I-5"), QStringLiteral("9.00"), QStringLiteral("9.00")), "I-5"},
        {invoicePickerHeading(), "Invoice"},
        {QStringLiteral("03/01/26"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(invoiceOfPickerLine(c.line), QString::fromLatin1(c.invoice));
    }
}

TEST(AmountBoxes, MoneyCheckOnCleanedOrTypedText)
{
    struct Case {
        const char* typed;
        // Chooses what is checked: the text as typed, or the text after stray characters were
        // removed. With 1|0 the first is refused and the second passes as 10.00.
        bool testTyped;
        // What the box holds afterwards. Accepted input is shown as money text; refused input is
        // not reformatted.
        const char* shown;
        bool refused;
    };
    const Case cases[] = {
        {" ", false, " ", false},        // the blank value is left alone
        {"", false, " ", false},         // emptied: the blank value, no message
        {"-5", false, "5.00", false},    // never negative
        {"1,234.5", false, "1,234.50", false},
        {"1|0", false, "10.00", false},  // cleaned first: discount, sales tax
        {"1|0", true, "10", true},       // as typed: shipping refuses, keeps the cleaned text
        {"abc", false, "abc", true},
        {"99999999999999", false, "99999999999999", true}, // money text longer than the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The limit of 16 applies to the money text, not the input: 14 nines fit as typed, but
        // with .00 added they need at least 17 characters and are refused.
        const qm::app::CurrencyEntry r =
            qm::app::checkCurrencyEntry(QString::fromLatin1(c.typed), {.testTyped = c.testTyped, .maxLength = 16});
        EXPECT_EQ(r.text, QString::fromLatin1(c.shown));
        EXPECT_EQ(r.refused, c.refused);
    }
}

} // namespace
} // namespace qm::sales
