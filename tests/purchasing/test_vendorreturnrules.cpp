// The vendor return window's plain rules: the printout text, the vendor
// invoice picker's lines, the amount boxes' check and the touched vendor
// invoices.
#include "support/qstring_print.h"
#include "app/currencyentry.h"
#include "platform/rtf.h"
#include "purchasing/vendorreturnprint.h"
#include "purchasing/vendorreturnrules.h"

#include <gtest/gtest.h>


namespace qm::purchasing::test {

namespace {

// Fax and e-mail hold a single space while the web site is an empty string, so the whole-document
// test meets both forms of "blank" and expects neither a fax, an e-mail nor a web line.
forms::PrintCompany returnCompany()
{
    forms::PrintCompany c;
    c.name = QStringLiteral("Acme Supply");
    c.name2 = QStringLiteral("Inc");
    c.address1 = QStringLiteral("1 Main");
    c.address2 = QStringLiteral("Suite 2");
    c.city = QStringLiteral("Dallas");
    c.state = QStringLiteral("TX");
    c.postalCode = QStringLiteral("75001");
    c.country = QStringLiteral("USA");
    c.phoneMain = QStringLiteral("(214) 555-0100");
    c.phoneFax = QStringLiteral(" ");
    c.email = QStringLiteral(" ");
    c.webSite = QString();
    return c;
}

// The amounts agree with each other: 20.00 plus 1.24 tax is 21.24. Discount and shipping are one
// space, which prints as a label with nothing in its amount column.
VendorReturnPrint returnHeader()
{
    VendorReturnPrint h;
    h.number = QStringLiteral("VR-3");
    h.date = QStringLiteral("03/15/26");
    h.vendorName = QStringLiteral("Bolt & Nut Co");
    h.address = QStringLiteral("5 Iron Rd");
    h.city = QStringLiteral("Tulsa");
    h.state = QStringLiteral("OK");
    h.postalCode = QStringLiteral("74101");
    h.country = QStringLiteral("USA");
    h.subTotal = QStringLiteral("20.00");
    h.discount = QStringLiteral(" ");
    h.shipping = QStringLiteral(" ");
    h.salesTax = QStringLiteral("1.24");
    h.totalAmnt = QStringLiteral("21.24");
    return h;
}

// The empty middle line has to survive as a bare paragraph between the company name and the
// thanks.
const QStringList kFooter{QStringLiteral("Acme Supply"), QString(), QStringLiteral("THANK YOU FOR YOUR BUSINESS")};

// Six cells of one space each: a row that takes up a line on the page but adds no text, for tests
// where only the number of rows matters.
forms::PrintItem blankItem()
{
    return {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
            QStringLiteral(" ")};
}

} // namespace

TEST(VendorReturnPrintout, ProducesTheWholeDocument)
{
    // The braces in the description are control characters in RTF. They must come out escaped, yet
    // the added backslashes must not count in the column width: the 17 visible characters still
    // leave nine spaces before the quantity, just as plain text would.
    const QList<forms::PrintItem> items{{QStringLiteral("Hex bolt big"), QStringLiteral("B-12"),
                                         QStringLiteral("Steel bolt {zinc}"), QStringLiteral("4"),
                                         QStringLiteral("5.00"), QStringLiteral("20.00")}};
    // The expected text is written out in full except for the header that rtf::printoutHeader()
    // supplies, so a change in the order of blocks, a tab or a font switch shows up here. The
    // first company name is printed in capitals, the second as given, and the brackets around the
    // area code are dropped.
    QString expected = QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720") + rtf::printoutHeader();
    expected += QStringLiteral(
        "\\deflang1033\\pard\\plain\\f2\\fs20\\cf0\\b "
        "ACME SUPPLY   Inc\\tab \\tab \\tab \\tab \\tab VENDOR RETURN\\plain\\f2\\fs20\\cf0"
        "\\par 1 Main Suite 2 "
        "\\par Dallas TX, 75001 USA "
        "\\par Phone ~ 214 555-0100   "
        "\\par \\tab \\tab \\tab \\tab \\tab \\tab \\tab Vendor Return # VR-3"
        "\\par \\tab \\tab \\tab \\tab \\tab \\tab \\tab Date: 03/15/26\\par"
        "\\par \\plain\\f2\\fs20\\cf0\\b VENDOR: \\plain\\f2\\fs20\\cf0"
        "\\par Bolt & Nut Co"
        "\\par 5 Iron Rd"
        "\\par Tulsa, OK"
        "\\par 74101  USA"
        "\\par "
        "\\par \\plain\\f4\\fs20\\cf0 _____________________________________________________________________"
        "\\par ITEM      NUMBER    DESCRIPTION             QTY      PRICE     AMOUNT"
        "\\par "
        "\\par Hex bolt  B-12      Steel bolt \\{zinc\\}         4       5.00      20.00"
        "\\par");
    // Each totals line ends at column 69, level with the item table: 49 spaces plus a label and
    // amount that together take 20. The TOTAL line reaches the same edge with 53 spaces plus 16
    // characters.
    const QString indent20(49, u' ');
    expected += QStringLiteral("\\par ") + indent20 + QStringLiteral("Sub Total      20.00");
    expected += QStringLiteral("\\par ") + indent20 + QStringLiteral("Discount") + QString(12, u' ');
    expected += QStringLiteral("\\par ") + indent20 + QStringLiteral("Shipping") + QString(12, u' ');
    expected += QStringLiteral("\\par ") + indent20 + QStringLiteral("Sales Tax") + QString(7, u' ') + QStringLiteral("1.24");
    expected += QStringLiteral("\\par ") + QString(53, u' ') + QStringLiteral("TOTAL      21.24");
    // One item row leaves 21 empty lines, because the body is filled up to 22 rows before the
    // footer starts.
    expected += QStringLiteral("\\par ").repeated(21);
    expected += QStringLiteral(
        "\\par \\plain\\f2\\fs20\\cf0 "
        "_______________________________________________________________________________"
        "\\par \\plain\\f3\\fs20\\cf0"
        "\\par \\pard\\qc\\plain\\f2\\fs20\\cf0 Acme Supply"
        "\\par "
        "\\par THANK YOU FOR YOUR BUSINESS"
        "\\par \\pard\\plain\\f2\\fs20"
        "\\par }");
    EXPECT_EQ(vendorReturnPrintout(returnHeader(), items, returnCompany(), kFooter), expected);
    // The heading's width is the sum of the item columns, 10 + 10 + 20 + 7 + 11 + 11 = 69,
    // counting the spaces between them. Changing one column means changing the heading and the
    // totals indent too.
    EXPECT_EQ(vendorReturnItemHeading().size(), 69);
}

TEST(VendorReturnPrintout, CompanyWithMailWebAndFax)
{
    forms::PrintCompany c = returnCompany();
    // The spaces around the address must be trimmed off, as the expected line below has none. Once
    // an e-mail or web site is there it shares its line with the return number or the date, and
    // fewer tabs lead up to that text.
    c.email = QStringLiteral(" sales@acme.test ");
    c.webSite = QStringLiteral("acme.test");
    c.phoneFax = QStringLiteral("(214) 555-0199");
    const QString rtf = vendorReturnPrintout(returnHeader(), {}, c, kFooter);
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\par Phone ~ 214 555-0100   Fax ~ 214 555-0199\\par ")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\par Email: sales@acme.test\\tab \\tab \\tab \\tab Vendor Return # VR-3")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\par acme.test\\tab \\tab \\tab \\tab \\tab Date: 03/15/26\\par\\par ")));
}

TEST(VendorReturnPrintout, HeadingRepeatsAndFillerLinesByRowCount)
{
    // The first heading follows the rule line and carries no font switch of its own, so this
    // longer pattern finds only the repeated headings.
    const QString heading = QStringLiteral("\\par \\plain\\f4\\fs20\\cf0 ITEM      NUMBER");
    const QString afterTotals = QStringLiteral("TOTAL      21.24");
    struct Case {
        int rows;
        int headingRepeats;
        int fillers;
    };
    // Fillers are 22 minus the rows, and none from 22 rows on: 4 rows leave 18. The heading is
    // repeated when row 23 is reached and then every 57 rows, at 80 and 137. The cases sit on both
    // sides of the first two steps, 22 and 23, then 79 and 80.
    const Case cases[] = {{0, 0, 22}, {4, 0, 18}, {22, 0, 0}, {23, 1, 0}, {79, 1, 0}, {80, 2, 0}, {137, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const QList<forms::PrintItem> items(c.rows, blankItem());
        const QString rtf = vendorReturnPrintout(returnHeader(), items, returnCompany(), kFooter);
        EXPECT_EQ(rtf.count(heading), c.headingRepeats);
        const QString tail = rtf.mid(rtf.indexOf(afterTotals) + afterTotals.size());
        // The start of the footer's rule line is part of the pattern, so one filler too many fails
        // as surely as one too few.
        const QString filler = QStringLiteral("\\par ").repeated(c.fillers) + QStringLiteral("\\par \\plain\\f2\\fs20\\cf0 _");
        EXPECT_TRUE(tail.startsWith(filler)) << tail.left(200).toStdString();
    }
}

TEST(VendorReturnPrintout, CutsLongTextsToTheirColumns)
{
    VendorReturnPrint h = returnHeader();
    h.totalAmnt = QStringLiteral("1,234,567.89");
    h.vendorName = QString(80, u'V');
    // Texts lose their right end and are neither wrapped nor allowed to push the next column: 9
    // characters of the item name, 20 of the description, 5 of the quantity and 10 of each amount
    // are kept. The vendor's name stops at 71.
    const QList<forms::PrintItem> items{{QStringLiteral("ABCDEFGHIJKLMNO"), QStringLiteral("N"),
                                         QStringLiteral("123456789012345678901234567890"), QStringLiteral("123456"),
                                         QStringLiteral("1,234,567.89"), QStringLiteral("1,234,567.89")}};
    const QString rtf = vendorReturnPrintout(h, items, returnCompany(), kFooter);
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\par ") + QString(71, u'V') + QStringLiteral("\\par 5 Iron Rd")));
    EXPECT_TRUE(rtf.contains(QStringLiteral(
        "\\par ABCDEFGHI N         12345678901234567890  12345 1,234,567. 1,234,567.")));
    // The total obeys the same 10 character limit as the item amounts, so the line keeps its 69
    // columns.
    EXPECT_TRUE(rtf.contains(QStringLiteral("TOTAL 1,234,567.\\par ")));
    EXPECT_EQ(vendorReturnPrintoutCaption(QStringLiteral("VR-12")), QStringLiteral("Vendor Return # VR-12"));
}

TEST(VendorReturnPicker, LinesAndChosenNumber)
{
    EXPECT_EQ(invoicePickerCaption(), QStringLiteral("Date     Vendor Invoice            Amount          Amt Due"));
    EXPECT_EQ(invoicePickerLine(QStringLiteral("03/01/26"), QStringLiteral("VI-7"), QStringLiteral("1,234.50"),
                                QStringLiteral("(12.50)")),
              QStringLiteral("03/01/26 VI-7") + QString(20, u' ') + QStringLiteral("1,234.50") + QString(10, u' ')
                  + QStringLiteral("(12.50)"));
    // Every field is longer than its column here. The date keeps 8 characters, the invoice number
    // 14 and the amount 16, while a blank amount due still fills its 17 columns, so the lines stay
    // aligned under the caption.
    EXPECT_EQ(invoicePickerLine(QStringLiteral("03/01/2026"), QStringLiteral("VI-123456789012345"),
                                QStringLiteral("12345678901234567"), QStringLiteral(" ")),
              QStringLiteral("03/01/20 VI-12345678901  1234567890123456") + QString(17, u' '));

    // The number is the second word of the line, so it is read back from the text shown in the
    // list. The caption therefore yields "Vendor" like an ordinary line, and the caller has to
    // keep the caption from being chosen. A line with fewer than two words gives no value.
    struct Case {
        const char* line;
        const char* number; // nullptr: nothing chosen
    };
    const Case cases[] = {
        {"03/01/26 VI-7                   1,234.50          (12.50)", "VI-7"},
        {"Date     Vendor Invoice            Amount          Amt Due", "Vendor"},
        {"03/01/26", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto n = pickedInvoiceNumber(QString::fromLatin1(c.line));
        if (c.number)
            EXPECT_EQ(n.value_or(QStringLiteral("<none>")), QString::fromLatin1(c.number));
        else
            EXPECT_FALSE(n.has_value());
    }
}

TEST(VendorReturnAmounts, LeaveCheckOfTheAmountBoxes)
{
    using B = ReturnAmountBox;
    struct Case {
        B box;
        const char* typed;
        bool accepted;
        const char* text;
    };
    // A refused entry still returns text, which may already be cleaned: the discount "12|3" is
    // refused but comes back as "123". Minus signs and brackets are dropped, so "(5.00)" becomes
    // 5.00. An empty box is accepted as one space for discount and shipping, but refused for sales
    // tax.
    const Case cases[] = {
        {B::Discount, "-1234.5", true, "1,234.50"},
        {B::Discount, "12|3", false, "123"}, // tested as typed
        {B::Shipping, "12|3", true, "123.00"},
        {B::SalesTax, "12|3", true, "123.00"},
        {B::Discount, "", true, " "},
        {B::Shipping, "  ", true, " "},
        {B::SalesTax, "", false, " "},
        {B::Shipping, "abc", false, "abc"},
        {B::Shipping, "(5.00)", true, "5.00"},
        {B::SalesTax, "9999999999999", false, "9999999999999"}, // 17 characters as money: too long
        {B::SalesTax, "999999999.5", true, "999,999,999.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        qm::app::CurrencyEntryRules rules = returnAmountRules(c.box);
        // The length limit is set here on top of the box's own rules. It applies to the formatted
        // text: 999999999.5 grows to 14 characters with commas and cents and still fits.
        rules.maxLength = 16;
        const qm::app::CurrencyEntry r = qm::app::checkCurrencyEntry(QString::fromLatin1(c.typed), rules);
        EXPECT_EQ(!r.refused, c.accepted);
        EXPECT_EQ(r.text, QString::fromLatin1(c.text));
    }
}

TEST(VendorReturnPaidDue, TouchedInvoicesOnceEachWithoutBlanks)
{
    // Names are compared without regard to letter case and the first spelling is kept, in the
    // order given. One space and a null string both count as no invoice.
    EXPECT_EQ(touchedInvoices({QStringLiteral("VI-12"), QStringLiteral(" "), QStringLiteral("vi-12"),
                               QStringLiteral("VI-13"), QString()}),
              (QStringList{QStringLiteral("VI-12"), QStringLiteral("VI-13")}));
}

} // namespace qm::purchasing::test
