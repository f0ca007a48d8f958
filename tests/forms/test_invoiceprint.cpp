// The invoice printout: the whole RTF text of one invoice, the fixed-width
// fields, the heading repeats and filler lines, and the footer file.
#include "app/scramble.h"
#include "platform/textfile.h"
#include "forms/invoiceprint.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::forms;

namespace {

// Padding is written as a count so that each column can be added up: an 18-character name in a
// 30-column field is followed by sp(12).
QString sp(int n) { return QString(n, QLatin1Char(' ')); }

// Each awkward value tests one rule of the heading: the name is printed in capitals, the braces in
// name2 must come out escaped as \{ and \}, and the parentheses of the phone numbers are dropped.
// address2 is a single blank and adds no paragraph between the street and the city.
PrintCompany company()
{
    PrintCompany c;
    c.name = "Quill & Co";
    c.name2 = "Parts {and} Tools";
    c.address1 = "12 Main St";
    c.address2 = " ";
    c.city = "Helena";
    c.state = "MT";
    c.postalCode = "59601";
    c.country = "USA";
    c.phoneMain = "(406) 555-1212";
    c.phoneFax = "(406) 555-1313";
    c.email = "info@quill.example";
    c.webSite = "www.quill.example";
    return c;
}

PrintHeader header()
{
    PrintHeader h;
    h.number = "I-27";
    h.date = "03/15/26";
    h.customerName = "Acme {West} Supply";
    h.address = "1 Back\\Road";
    h.city = "Butte";
    h.state = "MT";
    h.postalCode = "59701";
    h.country = "USA";
    h.shipName = "Acme Dock";
    h.shipAddress = "9 Pier Rd";
    h.shipCity = "Anaconda";
    h.shipState = "MT";
    h.shipPostalCode = "59711";
    h.shipCountry = "USA";
    h.poNumber = "PO-55";
    h.purchaseTerms = "Net 30";
    h.shippingMethod = "UPS Ground";
    h.subTotal = "135.47";
    h.discount = "10.00";
    h.shipping = "7.50";
    h.salesTax = "8.81";
    h.totalAmnt = "141.78";
    h.totalPaid = "50.00"; // never printed on an invoice
    // Like the amount paid, this figure has no place in the expected text, whose totals end with
    // TOTAL 141.78.
    h.totalDue = "91.78";
    return h;
}

// The second row has characters to escape and a description over 20 characters long; the third has
// a blank description, which must still fill its column so that the quantity stays in line.
QList<PrintItem> items()
{
    return {
        {"Widget", "W-100", "Blue widget", "3", "19.99", "59.97"},
        {"Gizmo{2}", "G\\200", "Gizmo with a long description here", "12", "5.50", "66.00"},
        {"Bracket", "B-7", " ", "1", "9.50", "9.50"},
    };
}

const QStringList kFooter = {"Please make checks payable to Quill & Co", "Net {30} days", "THANK YOU"};

TEST(InvoicePrintout, WholeDocument)
{
    // The pieces are joined with nothing between them, so each one carries its own \par. The blank
    // after a control word ends that word and is not printed, which is why "\par" and "\par " are
    // kept apart here. Field widths are counted before escaping: Gizmo{2} is 8 characters and gets
    // 2 blanks to reach 10, although its escaped form is 10 characters long.
    const QString expected = QStringList{
        R"({\rtf1\ansi\deff0\deftab720{\fonttbl{\f0\fswiss MS Sans Serif;}{\f1\froman\fcharset2 Symbol;})"
        R"({\f2\fswiss MS Sans Serif;}{\f3\fswiss Fixedsys;}{\f4\fswiss Courier New;}})"
        R"({\colortbl\red0\green0\blue0;})",
        R"(\deflang1033\pard\plain\f2\fs20\cf0\b )",
        "QUILL & CO   ",
        R"(Parts \{and\} Tools\tab \tab \tab \tab \tab INVOICE\plain\f2\fs20\cf0)",
        R"(\par 12 Main St   )",
        R"(\par Helena MT, 59601 USA )",
        R"(\par Phone ~ 406 555-1212   )",
        "Fax ~ 406 555-1313",
        R"(\par Email: info@quill.example\tab \tab \tab \tab Invoice # I-27)",
        R"(\par www.quill.example\tab \tab \tab \tab \tab Date: 03/15/26)",
        R"(\par)",
        R"(\par \plain\f2\fs20\cf0\b CUSTOMER: \plain\f2\fs20\cf0 \tab \tab \tab \tab )"
        R"(\plain\f2\fs20\cf0\b SHIP TO:\plain\f4\fs20\cf0)",
        R"(\par Acme \{West\} Supply)" + sp(12) + "Acme Dock" + sp(15) + "PO# PO-55",
        R"(\par 1 Back\\Road)" + sp(19) + "9 Pier Rd" + sp(15) + "Net 30",
        R"(\par Butte, MT)" + sp(21) + "Anaconda, MT" + sp(12) + "UPS Ground",
        R"(\par 59701  USA)" + sp(20) + "59711  USA" + sp(14),
        R"(\par )",
        R"(\par )" + QString(69, '_'),
        R"(\par \plain\f4\fs20\cf0 ITEM        NUMBER      DESCRIPTION         QTY      PRICE     AMOUNT)",
        R"(\par )",
        R"(\par Widget    W-100     Blue widget               3      19.99      59.97)",
        R"(\par Gizmo\{2\}  G\\200     Gizmo with a long de     12       5.50      66.00)",
        R"(\par Bracket   B-7       )" + sp(21) + "     1       9.50       9.50",
        R"(\par)",
        R"(\par )" + sp(49) + "Sub Total     135.47",
        R"(\par )" + sp(49) + "Discount       10.00",
        R"(\par )" + sp(49) + "Shipping        7.50",
        R"(\par )" + sp(49) + "Sales Tax       8.81",
        R"(\par )" + sp(53) + "TOTAL     141.78",
        QString(R"(\par )").repeated(19),
        R"(\par \plain\f2\fs20\cf0 )" + QString(79, '_'),
        R"(\par \plain\f3\fs20\cf0)",
        R"(\par \pard\qc\plain\f2\fs20\cf0 Please make checks payable to Quill & Co)",
        R"(\par Net \{30\} days)",
        R"(\par THANK YOU)",
        R"(\par \pard\plain\f2\fs20)",
        R"(\par })",
    }.join(QString());

    const QString actual = invoicePrintout(header(), items(), company(), kFooter);
    EXPECT_EQ(actual, expected);
    if (actual != expected) {
        // The equality check above already fails the test; this only narrows a long document down
        // to its first differing paragraph. A "\par" without the blank does not split, so the
        // number printed counts the pieces between "\par " marks.
        const QStringList a = actual.split("\\par "), e = expected.split("\\par ");
        for (int i = 0; i < qMin(a.size(), e.size()); ++i)
            if (a[i] != e[i]) {
                ADD_FAILURE() << "first difference in paragraph " << i << ":\n  got      [" << a[i].toStdString()
                              << "]\n  expected [" << e[i].toStdString() << "]";
                break;
            }
    }
    EXPECT_EQ(invoicePrintoutCaption("I-27"), "Invoice # I-27");
}

// The company block's optional parts.
TEST(InvoicePrintout, CompanyBlockVariants)
{
    // The invoice number and date share lines with the e-mail and web address, so the tabs before
    // them depend on what is there: 4 after an e-mail and 5 after a web address, but 7 when either
    // is blank. Neither line may vanish, or the number or date would go with it.
    const struct {
        const char* name;
        const char* phone;
        const char* fax;
        const char* email;
        const char* web;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {"no e-mail, no web", "(406) 555-1212", " ", " ", " ",
         {R"(\par \tab \tab \tab \tab \tab \tab \tab Invoice # I-27\par \tab \tab \tab \tab \tab \tab \tab Date: 03/15/26\par\par )"},
         {"Email: ", "Fax ~ "}},
        {"e-mail only", "(406) 555-1212", "", "  a@b.example ", "",
         {R"(\par Email: a@b.example\tab \tab \tab \tab Invoice # I-27\par \tab \tab \tab \tab \tab \tab \tab Date: )"},
         {"Fax ~ "}},
        {"web only", "(406) 555-1212", "", " ", " w.example ",
         {R"(\par \tab \tab \tab \tab \tab \tab \tab Invoice # I-27\par w.example\tab \tab \tab \tab \tab Date: )"},
         {"Email: "}},
        {"fax of parentheses and blanks", "(406) 555-1212", " (  ) ", " ", " ", {}, {"Fax ~ "}},
        {"fax trimmed", "(406) 555-1212", " (406) 555-1313 ", " ", " ",
         {R"(\par Phone ~ 406 555-1212   Fax ~ 406 555-1313\par )"}, {}},
        {"blank main phone still printed", " ", " ", " ", " ", {R"(\par Phone ~     \par )"}, {}},
    };
    for (const auto& c : cases) {
        // Each case starts from the full company again, so a value blanked by one case does not
        // carry over into the next.
        PrintCompany co = company();
        co.phoneMain = c.phone;
        co.phoneFax = c.fax;
        co.email = c.email;
        co.webSite = c.web;
        const QString doc = invoicePrintout(header(), items(), co, kFooter);
        for (const QString& p : c.present)
            EXPECT_TRUE(doc.contains(p)) << c.name << ": missing " << p.toStdString();
        // The labels are looked for rather than the values, since a blank value must take its
        // label with it. The fax " (  ) " counts as blank too: nothing is left once its
        // parentheses and blanks are gone.
        for (const QString& p : c.absent)
            EXPECT_FALSE(doc.contains(p)) << c.name << ": has " << p.toStdString();
    }
}

// The three columns start at 0, 30 and 54. The first two are cut one short of their width, to 29
// and 23, so that a blank always parts them from the next column.
TEST(InvoicePrintout, CustomerBlockLines)
{
    PrintHeader h = header();
    h.customerName = QString(40, 'C');
    h.shipName = QString(30, 'S');
    h.poNumber = "PO-1234567890123456789";
    h.shipCity = " ";
    h.shipState = "WY";
    h.city = "Billings";
    h.state = "MT";
    const QStringList lines = customerBlockLines(h);
    // Stops the test here on a wrong count, because the checks below index into the list.
    ASSERT_EQ(lines.size(), 4);
    // Columns cut to 29 and 23, the whole line to 71: the PO number loses its end.
    EXPECT_EQ(lines[0], QString(29, 'C') + " " + QString(23, 'S') + " " + "PO# PO-1234567890");
    // 30 + 24 leaves 17 of the 71 characters for the last column: "PO# " takes 4 and
    // "PO-1234567890" the other 13.
    EXPECT_EQ(lines[0].size(), 71);
    // A blank ship-to city: the city, two blanks and the state.
    EXPECT_EQ(lines[2], "Billings, MT" + sp(18) + "   WY" + sp(19) + "UPS Ground");
    // This line has nothing in the third column, yet the second keeps its padding, which makes it
    // 30 + 24 = 54 characters long.
    EXPECT_EQ(lines[3], "59701  USA" + sp(20) + "59711  USA" + sp(14));
}

TEST(InvoicePrintout, FixedWidthFields)
{
    // Values too long for their field lose their end, money included: 1,234,567.89 keeps its first
    // 10 characters and prints as "1,234,567.". Blank and empty fields both give a line of the
    // full width.
    const struct {
        PrintItem item;
        QString line;
    } cases[] = {
        // Names cut to 9, description to 20, quantity to 5, money to 10.
        {{"ABCDEFGHIJKL", "123456789012", "D", "1234567", "1,234,567.89", "12,345,678.90"},
         "ABCDEFGHI 123456789 D" + sp(21) + "12345 1,234,567. 12,345,678"},
        {{"Nut", "N-1", "Hex nut", "10", "0.05", "0.50"},
         "Nut       N-1       Hex nut" + sp(14) + "    10       0.05       0.50"},
        {{" ", " ", " ", " ", " ", " "}, sp(69)},
        {{"", "", "", "", "", ""}, sp(69)},
    };
    for (const auto& c : cases) {
        const QString line = itemLine(c.item);
        // The width adds up as 10 for the name, 10 for the number, 22 for the description, 5 for
        // the quantity, then twice a blank and 10 for the money: 69, the length of the ruled line
        // above the heading as well.
        EXPECT_EQ(line.size(), 69);
        EXPECT_EQ(line, c.line);
    }
    EXPECT_EQ(itemHeading().size(), 69);
    // The first number is how many characters are kept, the second the width to pad to. Both
    // functions keep the start of the text; they differ only in the side the blanks go on.
    EXPECT_EQ(leftField("abcdef", 3, 5), "abc  ");
    EXPECT_EQ(rightField("abcdef", 3, 5), "  abc");
    // The label ends at column 59 whatever its length, so the 10-wide amount lands under the
    // AMOUNT column: 48 + 11 and 53 + 6 both make 59.
    EXPECT_EQ(totalsLine("TOTAL PAID ", "0.00"), sp(48) + "TOTAL PAID       0.00");
    EXPECT_EQ(totalsLine("TOTAL ", "1,234,567.89"), sp(53) + "TOTAL 1,234,567.");
}

// Everything between the totals and the closing rule.
int fillerLines(const QString& doc)
{
    // The search is case-sensitive, so "Sub Total" is passed over and the grand total is found.
    const qsizetype total = doc.indexOf("TOTAL ");
    // The underscore belongs to the pattern: it picks out the closing rule, and the ruled line
    // above the item heading does not match because no font codes precede it.
    const qsizetype end = doc.indexOf(R"(\par \plain\f2\fs20\cf0 _)");
    const QString between = doc.mid(total, end - total);
    // The text stops just before the closing rule, so that paragraph's own mark is not counted.
    // Three item rows give 19.
    return int(between.count(R"(\par )"));
}

TEST(InvoicePrintout, HeadingRepeatsAndFillerLines)
{
    // Filler lines make up for rows short of 22, so 1 row gets 21 and 22 or more get none. The
    // heading is printed again after row 23 and then after every 57 rows, at 80 and 137. It
    // follows the row at once, even when that row is the last: 23 rows already show two headings.
    const struct {
        int rows;
        int headings;
        int filler;
    } cases[] = {{0, 1, 22}, {1, 1, 21}, {22, 1, 0}, {23, 2, 0}, {24, 2, 0}, {79, 2, 0}, {80, 3, 0}, {137, 4, 0}};
    for (const auto& c : cases) {
        QList<PrintItem> many;
        for (int i = 1; i <= c.rows; ++i)
            many << PrintItem{QString("Row%1").arg(i), "N", "D", "1", "1.00", "1.00"};
        const QString doc = invoicePrintout(header(), many, company(), kFooter);
        EXPECT_EQ(doc.count("ITEM        NUMBER"), c.headings) << c.rows;
        EXPECT_EQ(fillerLines(doc), c.filler) << c.rows;
    }
    // After row 23 the heading and an empty line, then row 24.
    QList<PrintItem> rows;
    for (int i = 1; i <= 24; ++i)
        rows << PrintItem{QString("Row%1").arg(i), "N", "D", "1", "1.00", "1.00"};
    const QString doc = invoicePrintout(header(), rows, company(), kFooter);
    EXPECT_TRUE(doc.contains(R"(1.00\par \plain\f4\fs20\cf0 ITEM        NUMBER      DESCRIPTION         QTY      PRICE     AMOUNT\par \par Row24 )"));
}

TEST(InvoicePrintout, NoItemRows)
{
    const QString doc = invoicePrintout(header(), {}, company(), kFooter);
    // With no rows the heading's empty line is followed directly by the paragraph that parts the
    // items from the totals.
    EXPECT_TRUE(doc.contains(R"(AMOUNT\par \par\par )" + sp(49) + "Sub Total"));
    EXPECT_EQ(fillerLines(doc), 22);
}

// ---- Footer ----------------------------------------------------------------

class FooterFile : public ::testing::Test {
protected:
    // The program folder is shared state outside the fixture, so the old one is remembered before
    // the temporary folder takes its place.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = files::programFolder();
        files::setProgramFolder(dir.path());
    }
    // Puts the old folder back before dir is destroyed and its directory removed, so that later
    // tests do not look there.
    void TearDown() override { files::setProgramFolder(previous); }
    // Takes readable lines and stores them scrambled, the form in which readFooter expects the
    // file; the tests then compare against the plain text.
    void write(const QStringList& plain)
    {
        QStringList lines;
        for (const QString& l : plain)
            lines << app::scrambled(l);
        ASSERT_TRUE(files::writeLines(files::inProgramFolder(kInvoiceFooterFile), lines));
    }
    QTemporaryDir dir;
    QString previous;
};

TEST_F(FooterFile, DefaultsWithoutAFile)
{
    EXPECT_EQ(readFooter(kInvoiceFooterFile, "Quill & Co"),
              (QStringList{"Please make checks payable to Quill & Co", "Premium is due upon delivery",
                           "THANK YOU FOR YOUR BUSINESS"}));
    // An empty file counts as no file: the default lines are used again.
    ASSERT_TRUE(files::writeBytes(files::inProgramFolder(kInvoiceFooterFile), QByteArray()));
    // value(1) gives an empty string when the list is too short, so a missing line shows up as a
    // failed comparison instead of an index out of range.
    EXPECT_EQ(readFooter(kInvoiceFooterFile, "X").value(1), "Premium is due upon delivery");
}

TEST_F(FooterFile, FirstThreeLinesUnscrambled)
{
    write({"Pay to Quill", "Due in 30 days", "Thanks!", "never printed"});
    EXPECT_EQ(readFooter(kInvoiceFooterFile, "Quill & Co"),
              (QStringList{"Pay to Quill", "Due in 30 days", "Thanks!"}));
}

// Missing lines are not filled up from the defaults: two lines in the file give a two-line footer,
// and the printout goes from the second straight to its closing codes.
TEST_F(FooterFile, ShortFilePrintsTheLinesItHas)
{
    write({"Pay to Quill", "Due in 30 days"});
    const QStringList footer = readFooter(kInvoiceFooterFile, "Quill & Co");
    EXPECT_EQ(footer, (QStringList{"Pay to Quill", "Due in 30 days"}));
    const QString doc = invoicePrintout(header(), items(), company(), footer);
    EXPECT_TRUE(doc.endsWith(R"(\par \pard\qc\plain\f2\fs20\cf0 Pay to Quill\par Due in 30 days)"
                             R"(\par \pard\plain\f2\fs20\par })"));
}

TEST(Footer, CompanyNameFromCaption)
{
    // The name ends at the first hyphen with two blanks on each side, and outer blanks are
    // trimmed. A hyphen with single blanks belongs to the name, so "A - B  -  Jane Roe  -  x"
    // gives "A - B".
    const struct {
        const char* caption;
        const char* name;
    } cases[] = {{"Quill & Co  -  System Administration", "Quill & Co"},
                 {"  Quill & Co  ", "Quill & Co"},
                 {"A - B  -  Jane Roe  -  x", "A - B"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(companyNameFromCaption(c.caption), QString::fromLatin1(c.name)) << c.caption;
}

TEST(Printout, OpenerTakesThePlaceOfTheDocumentWindow)
{
    QStringList shown;
    setPrintoutOpener([&](const QString& caption, const QString& rtf) { shown << caption << rtf.left(5); });
    EXPECT_TRUE(hasPrintoutOpener());
    showPrintout("Invoice # I-1", "{\\rtf1}");
    // The opener stays set until it is replaced, and this one refers to the local list, so it has
    // to be cleared before the test returns.
    setPrintoutOpener(nullptr);
    EXPECT_EQ(shown, (QStringList{"Invoice # I-1", "{\\rtf"}));
    EXPECT_FALSE(hasPrintoutOpener());
}

} // namespace
