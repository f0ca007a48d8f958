// Plain rules of the vendor invoice window: the printout text, the
// account test, vendor item fields, and paid and due.
#include "vendorinvoice_fixture.h"

#include "platform/rtf.h"
#include "purchasing/vendorinvoiceprint.h"
#include "purchasing/vendorinvoicerules.h"
#include "purchasing/vendorpaiddue.h"

namespace qm::purchasing::test {

namespace {

// The printout lines its columns up with runs of blanks, so the expected text spells each run as a
// count that can be added up against the column widths.
QString sp(int n) { return QString(n, u' '); }

forms::PrintCompany invoiceCompany()
{
    forms::PrintCompany c;
    c.name = QStringLiteral("Main Street Bakery");
    c.name2 = QStringLiteral("Fine Breads");
    c.address1 = QStringLiteral("1 Main St");
    c.address2 = QStringLiteral("Suite 2");
    c.city = QStringLiteral("Springfield");
    c.state = QStringLiteral("IL");
    c.postalCode = QStringLiteral("62701");
    c.country = QStringLiteral("USA");
    c.phoneMain = QStringLiteral("(217) 555-0100");
    c.phoneFax = QStringLiteral("(217) 555-0101");
    // A field without a value holds one blank, not an empty string. The blank e-mail must leave
    // nothing behind in the letterhead, where only the web site is expected.
    c.email = QStringLiteral(" ");
    c.webSite = QStringLiteral("www.bakery.test");
    return c;
}

VendorInvoicePrintHeader invoiceHeader()
{
    VendorInvoicePrintHeader h;
    h.invoice = QStringLiteral("VI-12");
    h.date = QStringLiteral("03/15/26");
    // Braces are RTF group marks, so this name makes the test fail if the vendor's text goes into
    // the document unescaped.
    h.vendorName = QStringLiteral("Acme {Supply}");
    h.address = QStringLiteral("12 Main St");
    h.city = QStringLiteral("Springfield");
    h.state = QStringLiteral("IL");
    h.postalCode = QStringLiteral("62701");
    h.country = QStringLiteral("USA");
    // Every ship-to field but the country is blank, which shows that the ship-to column keeps its
    // width and prints no stray comma between a missing city and state.
    h.shipName = h.shipAddress = h.shipCity = h.shipState = h.shipPostalCode = QStringLiteral(" ");
    h.shipCountry = QStringLiteral("USA");
    h.purchaseTerms = QStringLiteral("Net 30");
    h.shippingMethod = QStringLiteral("UPS Ground");
    h.subTotal = QStringLiteral("10.00");
    h.discount = h.shipping = h.salesTax = QStringLiteral(" ");
    h.totalAmnt = QStringLiteral("10.00");
    return h;
}

forms::PrintItem widget()
{
    // The values are positional: name, number, description, quantity, unit price, amount. 4 at
    // 2.50 gives the 10.00 that the header's subtotal and total also hold.
    return {QStringLiteral("Widget"), QStringLiteral("W-1"), QStringLiteral("Blue widget"), QStringLiteral("4"),
            QStringLiteral("2.50"), QStringLiteral("10.00")};
}

} // namespace

TEST(VendorInvoicePrintout, WholeDocumentText)
{
    // Both control words end in a blank that belongs to them as delimiter and does not print, so a
    // blank in the text after them is a real one.
    const QString par = QStringLiteral("\\par ");
    const QString tab = QStringLiteral("\\tab ");
    QString e = QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720") + rtf::printoutHeader();
    e += QStringLiteral("\\deflang1033\\pard\\plain\\f2\\fs20\\cf0\\b ");
    // The first company name is put in capitals and followed by three blanks, while the second
    // keeps its letter case.
    e += QStringLiteral("MAIN STREET BAKERY   ");
    e += QStringLiteral("Fine Breads") + tab.repeated(5) + QStringLiteral("VENDOR INVOICE\\plain\\f2\\fs20\\cf0");
    e += par + QStringLiteral("1 Main St Suite 2 ");
    e += par + QStringLiteral("Springfield IL, 62701 USA ");
    // The parentheses of the stored numbers are gone here: "(217) 555-0100" prints as "217
    // 555-0100".
    e += par + QStringLiteral("Phone ~ 217 555-0100   ") + QStringLiteral("Fax ~ 217 555-0101");
    e += par + tab.repeated(7) + QStringLiteral("Vendor Invoice # VI-12");
    e += par + QStringLiteral("www.bakery.test") + tab.repeated(5) + QStringLiteral("Date: 03/15/26");
    e += QStringLiteral("\\par");
    e += QStringLiteral("\\par \\plain\\f2\\fs20\\cf0\\b VENDER: \\plain\\f2\\fs20\\cf0 ") + tab.repeated(4)
        + QStringLiteral("\\plain\\f2\\fs20\\cf0\\b SHIP TO:\\plain\\f4\\fs20\\cf0");
    // The vendor column is 30 wide, counted before escaping: "Acme {Supply}" is 13 characters plus
    // 17 blanks. The two backslashes add to the RTF but not to the printed width. The ship-to
    // column takes the next 24.
    e += par + QStringLiteral("Acme \\{Supply\\}") + sp(17) + QStringLiteral(" ") + sp(23) + QStringLiteral("VI# VI-12");
    e += par + QStringLiteral("12 Main St") + sp(20) + QStringLiteral(" ") + sp(23) + QStringLiteral("Net 30");
    e += par + QStringLiteral("Springfield, IL") + sp(15) + sp(24) + QStringLiteral("UPS Ground");
    e += par + QStringLiteral("62701  USA") + sp(20) + QStringLiteral("   USA") + sp(18);
    e += par;
    e += par + QString(69, u'_');
    e += QStringLiteral("\\par \\plain\\f4\\fs20\\cf0 ITEM      NUMBER    DESCRIPTION             QTY      PRICE     AMOUNT");
    e += par;
    // The columns are 10, 10, 21, 6, 11 and 11 wide, 69 in all, the same as the heading and the
    // rule above it. The last three are aligned to the right.
    e += par + QStringLiteral("Widget    W-1       Blue widget") + sp(10) + QStringLiteral("     4       2.50      10.00");
    e += QStringLiteral("\\par");
    // The amounts end at the same column as the item rows: 49 blanks, a label of 10 and an amount
    // of 10 make 69. The TOTAL line gets there with 53 blanks and 16 characters.
    e += par + sp(49) + QStringLiteral("Sub Total      10.00");
    e += par + sp(49) + QStringLiteral("Discount  ") + sp(10);
    e += par + sp(49) + QStringLiteral("Shipping  ") + sp(10);
    e += par + sp(49) + QStringLiteral("Sales Tax ") + sp(10);
    e += par + sp(53) + QStringLiteral("TOTAL      10.00");
    // One item row leaves 21 filler lines, since rows and fillers together make 22 on a short
    // invoice.
    e += par.repeated(21);
    e += QStringLiteral("\\par \\plain\\f2\\fs20\\cf0 ") + QString(79, u'_');
    e += QStringLiteral("\\par \\plain\\f3\\fs20\\cf0");
    // The null string in the middle of the message list still takes a line of its own, hence two
    // paragraph marks in a row before "Thanks".
    e += QStringLiteral("\\par \\pard\\qc\\plain\\f2\\fs20\\cf0 Line one") + par + par + QStringLiteral("Thanks");
    e += QStringLiteral("\\par \\pard\\plain\\f2\\fs20");
    e += QStringLiteral("\\par }");

    const QString got = vendorInvoicePrintout(invoiceHeader(), {widget()}, invoiceCompany(),
                                              {QStringLiteral("Line one"), QString(), QStringLiteral("Thanks")});
    EXPECT_EQ(got, e);
    EXPECT_EQ(vendorInvoicePrintoutCaption(QStringLiteral("VI-12")), QStringLiteral("Vendor Invoice # VI-12"));
    EXPECT_EQ(vendorInvoiceItemHeading().size(), 69);
}

TEST(VendorInvoicePrintout, HeadingRepeatsAndFillerFollowTheRowCount)
{
    struct Case {
        int rows;
        int headings;
        int fillers; // "\par " runs between the TOTAL line and the rule
    };
    // The filler count is 22 less the rows and stops at 0, so 5 rows leave 17. The 23rd row brings
    // the second heading, and the larger cases lie 57 rows further on each time: 23, 80, 137.
    const Case cases[] = {{0, 1, 22}, {5, 1, 17}, {22, 1, 0}, {23, 2, 0}, {80, 3, 0}, {137, 4, 0}};
    const QString heading = vendorInvoiceItemHeading();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const QList<forms::PrintItem> items(c.rows, widget());
        const QString doc = vendorInvoicePrintout(invoiceHeader(), items, invoiceCompany(), {QStringLiteral("x")});
        EXPECT_EQ(doc.count(heading), c.headings);
        const int total = doc.indexOf(QStringLiteral("TOTAL      10.00"));
        // The item rule of 69 underscores has no font change before it, so this search text passes
        // over it and finds the rule at the foot of the page.
        const int rule = doc.indexOf(QStringLiteral("\\par \\plain\\f2\\fs20\\cf0 ____"));
        ASSERT_GT(rule, total);
        // 16 is the length of the TOTAL text searched for above, so the piece starts right behind
        // it and must hold filler lines and nothing else.
        const QString between = doc.mid(total + 16, rule - total - 16);
        EXPECT_EQ(between, QStringLiteral("\\par ").repeated(c.fillers));
    }
}

TEST(VendorInvoicePrintout, BlockLinesCutAndSeparate)
{
    VendorInvoicePrintHeader h = invoiceHeader();
    h.vendorName = QString(35, u'V');
    h.shipCity = QStringLiteral("Ogden");
    h.shipState = QStringLiteral("UT");
    h.shippingMethod = QString(40, u'M');
    const QStringList lines = vendorBlockLines(h);
    ASSERT_EQ(lines.size(), 4);
    // A name too long for its column is cut to 29 characters, not 30, so that a blank always parts
    // it from the ship-to column.
    EXPECT_EQ(lines[0].left(30), QString(29, u'V') + QStringLiteral(" "));
    EXPECT_EQ(lines[2].mid(30, 24), QStringLiteral("Ogden, UT") + sp(15));
    // The 40 characters of the shipping method are cut to 15, which keeps the line at 30 + 24 + 15
    // = 69.
    EXPECT_EQ(lines[2].size(), 69);
    const forms::PrintItem six{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("123456"),
                               QStringLiteral("1"), QStringLiteral("1")};
    // The quantity column is 6 wide and starts at 41. It keeps a leading blank and five
    // characters, so "123456" loses its last digit instead of running into the description.
    EXPECT_EQ(forms::itemLine(six).mid(41, 6), QStringLiteral(" 12345"));
}

TEST(VendorInvoiceRules, VendorItemFields)
{
    // The fields are parted by bars and read by position. The fourth, "Parts", is passed over and
    // the account is the fifth.
    const VendorItemFields f = vendorItemFields(QStringLiteral("W-1|Blue widget|2.50|Parts|501 Purchases"));
    EXPECT_EQ(f.number, QStringLiteral("W-1"));
    EXPECT_EQ(f.description, QStringLiteral("Blue widget"));
    EXPECT_EQ(f.unitPrice, QStringLiteral("2.50"));
    EXPECT_EQ(f.account, QStringLiteral("501 Purchases"));
    // A text with fewer parts gives empty fields for those it lacks.
    EXPECT_EQ(vendorItemFields(QStringLiteral("W-1")).account, QString());
}

TEST(VendorPaidDue, Arithmetic)
{
    struct Case {
        const char* total;
        QStringList payments;
        QStringList returns;
        const char* paid;
        const char* due;
    };
    // Paid is payments plus returns, and due is the total less paid. Blanks and text that is no
    // number count as zero, and negative amounts are written in parentheses: 100.00 less 80.00 and
    // 45.00 is (25.00), and (10.00) less (5.00) is (5.00).
    const Case cases[] = {
        {"300.00", {}, {}, "0.00", "300.00"},
        {"300.00", {"100.00"}, {"25.00"}, "125.00", "175.00"},
        {"300.00", {"100.00", " ", "abc"}, {" "}, "100.00", "200.00"},
        {"100.00", {"80.00"}, {"45.00"}, "125.00", "(25.00)"},
        {" ", {"1,234.50"}, {}, "1,234.50", "(1,234.50)"},
        {"(10.00)", {}, {"(5.00)"}, "(5.00)", "(5.00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        const VendorPaidDue r = vendorPaidAndDue(QString::fromLatin1(c.total), c.payments, c.returns);
        EXPECT_EQ(r.paidText, QString::fromLatin1(c.paid));
        EXPECT_EQ(r.dueText, QString::fromLatin1(c.due));
    }
}

TEST_F(VendorInvoiceWindowTest, StoredPaidAndDueForTheNamedVendorInvoicesInOneGo)
{
    addVendorInvoice("12", "03/02/26", "Acme Supply", " ", "300.00");
    addVendorInvoice("120", "03/03/26", "Acme Supply", " ", "50.00");
    addVendorInvoice("13", "03/03/26", "Acme Supply", " ", "abc");
    addPayment("0000000001", "VI-12", "100.00");
    addPayment("0000000002", "VI-120", "50.00");
    addPayment("0000000003", "VI-13", "5.00");
    addReturn("0000000001", "VI-12", "25.00");
    addReturn("0000000002", "VI-12", " ");

    // The blank name is skipped and VI-12, named twice, is counted once, so the result is 2 rows.
    EXPECT_EQ(storeVendorInvoicePaidDue(db, QStringList{QStringLiteral("VI-12"), QStringLiteral(" "),
                                                        QStringLiteral("VI-12"), QStringLiteral("VI-13")}),
              2);
    struct Case {
        const char* invoice;
        const char* paid;
        const char* due;
    };
    // The total "abc" of VI-13 counts as zero, so its payment of 5.00 leaves (5.00) due. VI-120
    // was not named and keeps its blanks, although its name begins with VI-12 and it has a
    // payment.
    const Case cases[] = {{"VI-12", "125.00", "175.00"}, {"VI-13", "5.00", "(5.00)"}, {"VI-120", " ", " "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invoice);
        const QString inv = QString::fromLatin1(c.invoice);
        EXPECT_EQ(stored(QStringLiteral("SELECT TotalPaid FROM VendorInvoices WHERE Invoice = ?"), {inv}),
                  QString::fromLatin1(c.paid));
        EXPECT_EQ(stored(QStringLiteral("SELECT TotalDue FROM VendorInvoices WHERE Invoice = ?"), {inv}),
                  QString::fromLatin1(c.due));
    }
    // Inside a caller's transaction the update is undone with it.
    db.begin();
    addPayment("0000000004", "VI-120", "50.00");
    EXPECT_EQ(storeVendorInvoicePaidDue(db, QStringLiteral("VI-120")), 1);
    db.rollback();
    // The blank is back only because the function leaves the commit to its caller. A commit of its
    // own would have kept the 50.00.
    EXPECT_EQ(stored(QStringLiteral("SELECT TotalPaid FROM VendorInvoices WHERE Invoice = 'VI-120'")), QStringLiteral(" "));
    // An empty list updates no row and returns 0; it does not stand for all vendor invoices.
    EXPECT_EQ(storeVendorInvoicePaidDue(db, QStringList{}), 0);
}

} // namespace qm::purchasing::test
