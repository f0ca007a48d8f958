// Plain rules of the purchase order window: money fields, the new vendor
// item's account, the printout text and the conversion into a vendor
// invoice.
#include "support/qstring_print.h"
#include "app/currencyentry.h"
#include "database/createdb.h"
#include "platform/data.h"
#include "platform/rtf.h"
#include "purchasing/purchaseorderrules.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>


namespace qm::purchasing::test {

namespace {

// One space is the blank value throughout these tests: unfilled fields carry it, and the
// conversion turns a null value into it. The comparisons are exact, so an empty string would not
// match it.
const QString B = QStringLiteral(" ");

// The last argument makes leftJustified cut as well as pad, so the result has exactly width
// characters: "W-1" in 10 gets seven spaces, while a text of 12 would lose its last two. The
// column positions in the expected lines rest on this.
QString L(const char* s, int width) { return QString::fromLatin1(s).leftJustified(width, u' ', true); }
// Too long a text is cut at its right end here too, so it would keep its leading characters. "3"
// in 6 becomes five spaces and the digit.
QString R(const char* s, int width) { return QString::fromLatin1(s).rightJustified(width, u' ', true); }
// A totals line: the label, the amount right in 10, all right in 69.
QString T(const char* label, const char* amount)
{
    // "Sub Total " and its amount take 20 characters, so 49 spaces go in front; "TOTAL " is four
    // shorter and gets 53. The amounts therefore end at column 69 whatever the label's length.
    // This call pads but does not cut.
    return (QString::fromLatin1(label) + R(amount, 10)).rightJustified(69);
}

} // namespace

TEST(PurchaseOrderMoneyEntry, DiscountIsTestedAsTypedShippingAndTaxOnceCleaned)
{
    struct Case {
        const char* typed;
        // Chooses which text must be numeric: the one typed when true, the cleaned one when false.
        // The first two cases type the same text and differ in this flag.
        bool testTyped;
        bool refused;
        // What comes back in either outcome. An accepted amount has no sign, has thousands commas
        // and two decimals; a refused text is cleaned but not formatted, so the first case gives
        // 10 and not 10.00.
        const char* text;
    };
    // In the last case the 15 digits would fit into 16 characters as typed. Formatted as money
    // they become 123,456,789,012,345.00, which is 22 characters, so the limit has to be measured
    // on the formatted text.
    const Case cases[] = {
        {"1|0", true, true, "10"},          // discount: the typed bar is not numeric
        {"1|0", false, false, "10.00"},     // shipping: cleaned first
        {"-12.5", true, false, "12.50"},    // absolute value
        {"(3.25)", false, false, "3.25"},
        {"1,234", false, false, "1,234.00"},
        {"abc", false, true, "abc"},
        {" 7 ", true, false, "7.00"},
        {"O'Neil", false, true, "O`Neil"},  // refused text comes back cleaned
        {"123456789012345", false, true, "123456789012345"}, // money text longer than the column
    };
    for (const Case& c : cases) {
        // The flag is part of the trace because "1|0" occurs twice; the typed text alone would not
        // tell which case failed.
        SCOPED_TRACE(std::string(c.typed) + (c.testTyped ? " as typed" : " cleaned"));
        const qm::app::CurrencyEntry e =
            qm::app::checkCurrencyEntry(QString::fromLatin1(c.typed), {.testTyped = c.testTyped, .maxLength = 16});
        EXPECT_EQ(e.refused, c.refused);
        EXPECT_EQ(e.text, QString::fromLatin1(c.text));
    }
}

TEST(PurchaseOrderMoneyEntry, NewVendorItemTakesTheRowAccountTrimmed)
{
    // A null variant, a string of blanks and a null string have to end as the same single space,
    // so that a row without an account gives the new item a blank one.
    EXPECT_EQ(newVendorItemAccount(QVariant()), B);
    EXPECT_EQ(newVendorItemAccount(QStringLiteral("   ")), B);
    EXPECT_EQ(newVendorItemAccount(QString()), B);
    EXPECT_EQ(newVendorItemAccount(QStringLiteral("  501 Purchases ")), QStringLiteral("501 Purchases"));
}

// ---- Printout ----

TEST(PurchaseOrderPrintout, BlockColumnsCutsAndShipCitySeparator)
{
    // The block is three columns of 30, 24 and 15 characters, 69 together. The names and the
    // shipping method are made longer than their columns on purpose, to show where the cut falls.
    forms::PrintHeader h;
    h.poNumber = QStringLiteral("PO-5");
    h.customerName = QString(40, u'V');
    h.shipName = QString(30, u'S');
    h.address = QStringLiteral("12 Main St");
    h.shipAddress = QStringLiteral("Dock 4");
    h.purchaseTerms = QStringLiteral("Net 30");
    // The two cities are both blank but are joined differently to the state, which is why this
    // header fills them with spaces instead of leaving them out.
    h.city = B;
    h.state = QStringLiteral("IL");
    h.shipCity = QStringLiteral("  ");
    h.shipState = QStringLiteral("MT");
    h.shippingMethod = QString(20, u'M');
    h.postalCode = QStringLiteral("62701");
    h.country = QStringLiteral("USA");
    h.shipPostalCode = QStringLiteral("59601");
    h.shipCountry = QStringLiteral("USA");
    const QStringList lines = purchaseOrderBlockLines(h);
    // ASSERT and not EXPECT, because the indexing below needs four lines to exist.
    ASSERT_EQ(lines.size(), 4);
    // The names are cut one short of their columns, to 29 and 23, and a space follows. Without
    // that gap a long vendor name would run straight into the ship name.
    EXPECT_EQ(lines[0], QString(29, u'V') + B + QString(23, u'S') + B + QStringLiteral("PO# PO-5"));
    EXPECT_EQ(lines[1], L("12 Main St", 30) + L("Dock 4", 24) + QStringLiteral("Net 30"));
    // The vendor city always joins with ", "; a blank ship city with "  ".
    EXPECT_EQ(lines[2], L(" , IL", 30) + L("    MT", 24) + QString(15, u'M'));
    // 30 + 24 + 15 = 69: the shipping method of 20 characters is cut so that the line ends where
    // the totals and the rule line end.
    EXPECT_EQ(lines[2].size(), 69);
    // The third column is empty on this line, but the second keeps its padding, so the line is 54
    // characters long with trailing spaces.
    EXPECT_EQ(lines[3], L("62701  USA", 30) + L("59601  USA", 24));
}

// Compares the whole RTF text with one built piece by piece below, in the order in which it is
// printed. Spaces count as well, so a change to the wording, a width or a font switch has to be
// made here too.
TEST(PurchaseOrderPrintout, WholeDocumentText)
{
    forms::PrintCompany co;
    co.name = QStringLiteral("Main Street Bakery");
    // Blank company fields are still joined in with their separators. This is where the extra
    // spaces after the name, the street and the phone number in the expected text come from.
    co.name2 = B;
    co.address1 = QStringLiteral("1 Oak St");
    co.address2 = B;
    co.city = QStringLiteral("Helena");
    co.state = QStringLiteral("MT");
    co.postalCode = QStringLiteral("59601");
    co.country = QStringLiteral("USA");
    co.phoneMain = QStringLiteral("(406) 555-1212");
    co.phoneFax = B;
    co.email = B;
    co.webSite = B;
    forms::PrintHeader h;
    h.number = h.poNumber = QStringLiteral("PO-5");
    h.date = QStringLiteral("03/15/26");
    h.customerName = QStringLiteral("Acme Supply");
    h.address = QStringLiteral("12 Main St");
    h.city = QStringLiteral("Springfield");
    h.state = QStringLiteral("IL");
    h.postalCode = QStringLiteral("62701");
    h.country = QStringLiteral("USA");
    // Braces open and close groups in RTF, so they must be escaped in the text. The column has to
    // be padded by the unescaped length: 8 characters and 16 spaces make 24, as the expected line
    // below has it.
    h.shipName = QStringLiteral("Dock {4}");
    h.shipAddress = B;
    h.shipCity = QStringLiteral("Helena");
    h.shipState = QStringLiteral("MT");
    h.shipPostalCode = B;
    h.shipCountry = QStringLiteral("USA");
    h.purchaseTerms = QStringLiteral("Net 30");
    h.shippingMethod = QStringLiteral("UPS Ground");
    h.subTotal = QStringLiteral("7.50");
    h.discount = B;
    h.shipping = QStringLiteral("1.00");
    h.salesTax = QStringLiteral("0.47");
    h.totalAmnt = QStringLiteral("8.97");
    const QList<forms::PrintItem> items = {
        {QStringLiteral("Widget"), QStringLiteral("W-1"), QStringLiteral("Blue widget"), QStringLiteral("3"),
         QStringLiteral("2.50"), QStringLiteral("7.50")},
    };
    // The empty middle line must survive as a line of its own; it shows up as two paragraph marks
    // in a row near the end of the document.
    const QStringList footer = {QStringLiteral("Main Street Bakery"), QString(),
                                QStringLiteral("THANK YOU FOR YOUR BUSINESS")};

    const QString tabs7 = QStringLiteral("\\tab ").repeated(7);
    // The header comes from the same function the program has, so this test does not pin its
    // content, only its place in the document.
    QString e = QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720") + rtf::printoutHeader();
    e += QStringLiteral("\\deflang1033\\pard\\plain\\f2\\fs20\\cf0\\b ");
    e += QStringLiteral("MAIN STREET BAKERY    \\tab \\tab \\tab \\tab \\tab PURCHASE ORDER\\plain\\f2\\fs20\\cf0\\par ");
    e += QStringLiteral("1 Oak St   \\par ");
    e += QStringLiteral("Helena MT, 59601 USA \\par ");
    // The parentheses of the stored phone number are dropped in print, and the blank fax number
    // leaves just its spaces.
    e += QStringLiteral("Phone ~ 406 555-1212   \\par ");
    e += tabs7 + QStringLiteral("Purchase Order # PO-5\\par ");
    e += tabs7 + QStringLiteral("Date: 03/15/26\\par");
    e += QStringLiteral("\\par \\plain\\f2\\fs20\\cf0\\b VENDOR: \\plain\\f2\\fs20\\cf0 \\tab \\tab \\tab \\tab "
                        "\\plain\\f2\\fs20\\cf0\\b SHIP TO:\\plain\\f4\\fs20\\cf0");
    e += QStringLiteral("\\par ") + L("Acme Supply", 30) + QStringLiteral("Dock \\{4\\}") + QString(16, u' ')
        + QStringLiteral("PO# PO-5");
    // A blank ship address still fills its 24 columns, otherwise the terms would move left out of
    // the third column.
    e += QStringLiteral("\\par ") + L("12 Main St", 30) + L(" ", 24) + QStringLiteral("Net 30");
    e += QStringLiteral("\\par ") + L("Springfield, IL", 30) + L("Helena, MT", 24) + QStringLiteral("UPS Ground");
    e += QStringLiteral("\\par ") + L("62701  USA", 30) + L("   USA", 24);
    e += QStringLiteral("\\par ");
    e += QStringLiteral("\\par ") + QString(69, u'_');
    // The heading is spelled out here so that its text is checked. Its words sit over the row's
    // columns: 10 + 10 + 21 + 6 + 11 + 11 = 69.
    e += QStringLiteral("\\par \\plain\\f4\\fs20\\cf0 ITEM      NUMBER    DESCRIPTION             QTY      PRICE     AMOUNT");
    e += QStringLiteral("\\par ");
    e += QStringLiteral("\\par ") + L("Widget", 10) + L("W-1", 10) + L("Blue widget", 21) + R("3", 6) + R("2.50", 11)
        + R("7.50", 11);
    e += QStringLiteral("\\par");
    e += QStringLiteral("\\par ") + T("Sub Total ", "7.50");
    // A blank discount keeps its line and label, with spaces in place of the amount.
    e += QStringLiteral("\\par ") + T("Discount  ", " ");
    e += QStringLiteral("\\par ") + T("Shipping  ", "1.00");
    e += QStringLiteral("\\par ") + T("Sales Tax ", "0.47");
    e += QStringLiteral("\\par ") + T("TOTAL ", "8.97");
    // The item area is filled up to 22 rows with empty paragraphs, so that the footer stays in
    // place on a short order. One item leaves 22 - 1 = 21 of them.
    e += QStringLiteral("\\par ").repeated(21);
    e += QStringLiteral("\\par \\plain\\f2\\fs20\\cf0 ") + QString(79, u'_') + QStringLiteral("\\par \\plain\\f3\\fs20\\cf0");
    e += QStringLiteral("\\par \\pard\\qc\\plain\\f2\\fs20\\cf0 Main Street Bakery\\par \\par THANK YOU FOR YOUR BUSINESS");
    e += QStringLiteral("\\par \\pard\\plain\\f2\\fs20\\par }");

    const QString rtf = purchaseOrderPrintout(h, items, co, footer);
    EXPECT_EQ(rtf, e);
    EXPECT_EQ(purchaseOrderPrintoutCaption(QStringLiteral("PO-5")), QStringLiteral("Purchase Order # PO-5"));
}

TEST(PurchaseOrderPrintout, HeadingRepeatsAfterRow23AndFillerStops)
{
    forms::PrintHeader h;
    // The font switch is included so that a match is a heading line. The wording is taken from the
    // function itself, as the whole-document test already checks it against a literal.
    const QString heading = QStringLiteral("\\par \\plain\\f4\\fs20\\cf0 ") + purchaseOrderHeading();
    struct Case {
        int rows;
        int headings;  // the head plus repeats
        int fillers;
    };
    // The boundary lies between 22 and 23 rows: 22 rows need no filler and no second heading, 23
    // bring the first repeat. From 22 rows on the filler count is zero and must not go below it.
    const Case cases[] = {{0, 1, 22}, {22, 1, 0}, {23, 2, 0}, {80, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        QList<forms::PrintItem> items;
        for (int i = 0; i < c.rows; ++i)
            items.append({QStringLiteral("I"), B, B, B, B, B});
        const QString rtf = purchaseOrderPrintout(h, items, {}, {B, B, B});
        EXPECT_EQ(rtf.count(heading), c.headings);
        // The filler is held between the TOTAL line and the rule above the footer, so one
        // paragraph too many or too few breaks the match. Counting paragraph marks alone would mix
        // in those of other lines.
        const QString tail = QStringLiteral("\\par ").repeated(c.fillers) + QStringLiteral("\\par \\plain\\f2\\fs20\\cf0 _");
        EXPECT_TRUE(rtf.contains(T("TOTAL ", " ") + tail));
    }
}

// ---- Conversion ----

TEST(PurchaseOrderConversion, HeaderIsCleanedAndCutAsTheSaveWould)
{
    struct Case {
        const char* column;
        QString value;
        QString stored;
    };
    // Between them the cases cover capitals, the two-letter state, cutting to the column's length,
    // the replaced apostrophe, money format and null. What happens depends on the column name, so
    // the same kind of text can be treated differently in two columns.
    const Case cases[] = {
        {"VendorName", QStringLiteral("acme supply"), QStringLiteral("Acme Supply")},
        {"VendorName", B, B},
        {"ShipStateProvince", QStringLiteral("Montana"), QStringLiteral("MT")},
        {"PurchaseTerms", QString(30, u'T'), QString(24, u'T')},
        {"Notes", QString(300, u'n'), QString(254, u'n')},
        {"Notes", QStringLiteral("O'Brien"), QStringLiteral("O`Brien")},
        {"SubTotal", QStringLiteral("1234.5"), QStringLiteral("1,234.50")},
        {"SalesRep", QString(30, u'r'), QString(24, u'r')},
        {"ShipPhoneNumber", QString(), B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const forms::ColumnValues out = cleanedInvoiceHeader({{QString::fromLatin1(c.column), c.value}});
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(out.first().second, c.stored);
    }
    // A column added to or dropped from the copied header changes this count; the two checks after
    // it pin the ends of the list.
    EXPECT_EQ(copiedHeaderColumns().size(), 25);
    EXPECT_EQ(copiedHeaderColumns().first(), QStringLiteral("VendorName"));
    EXPECT_EQ(copiedHeaderColumns().last(), QStringLiteral("TotalAmnt"));
}

TEST(PurchaseOrderConversion, ItemRowsNumberedFromOneWithToday)
{
    const QList<OrderItem> items = {
        {QStringLiteral("Widget"), QStringLiteral("W-1"), QStringLiteral("Blue widget"), QStringLiteral("3"),
         QStringLiteral("2.50"), QStringLiteral("7.50"), QStringLiteral("501 Purchases")},
        {QStringLiteral("Gizmo"), QString(), B, QStringLiteral("1"), QStringLiteral("4.00"), QStringLiteral("4.00"),
         QVariant()},
    };
    // The date is passed in and not read from the clock, which keeps the expected texts fixed. The
    // invoice number is text, and its leading zeros must stay.
    const QList<forms::ColumnValues> rows = invoiceItemRows(QStringLiteral("0000000012"), items, QDate(2026, 3, 15));
    ASSERT_EQ(rows.size(), 2);
    // Joins name and value, so that one comparison checks the columns, their order and their
    // contents, and a failure prints readable rows.
    const auto texts = [](const forms::ColumnValues& row) {
        QStringList out;
        for (const auto& [column, value] : row)
            out << column + u'=' + value;
        return out;
    };
    EXPECT_EQ(texts(rows[0]),
              QStringList({"InvoiceNumber=0000000012", "strNumber=0001", "DateSort=20260315", "DateItem=03/15/26",
                           "ItemName=Widget", "ItemNumber=W-1", "Description=Blue widget", "Quantity=3",
                           "UnitPrice=2.50", "Amount=7.50", "Account=501 Purchases"}));
    // The null item number and the null account both arrive as one space, and the row number goes
    // on to 0002.
    EXPECT_EQ(texts(rows[1]),
              QStringList({"InvoiceNumber=0000000012", "strNumber=0002", "DateSort=20260315", "DateItem=03/15/26",
                           "ItemName=Gizmo", "ItemNumber= ", "Description= ", "Quantity=1", "UnitPrice=4.00",
                           "Amount=4.00", "Account= "}));
}

// The invoice made from an order has the totals of the rows it gets: an
// order shown with rows that add up to its subtotal keeps its header as it
// is; one whose rows are gone (deleted with it elsewhere) or another sum
// has its subtotal and total worked from them, discount, shipping and tax
// kept.
TEST(PurchaseOrderConversion, TheInvoiceHasTheTotalsOfItsRows)
{
    // Amount is the one column these rows have, so the totals have to be worked from it alone. The
    // blank amount in the third case counts as zero.
    const auto row = [](const char* amount) {
        return forms::ColumnValues{{QStringLiteral("Amount"), QString::fromLatin1(amount)}};
    };
    struct Case {
        const char* name;
        QList<forms::ColumnValues> rows;
        const char* subTotal;
        const char* total;
    } cases[] = {
        {"rows as the subtotal", {row("15.00"), row("5.00")}, "20.00", "21.50"},
        {"no rows", {}, "0.00", "1.50"},
        {"other rows", {row("7.50"), row(" ")}, "7.50", "9.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const forms::ColumnValues header = {{QStringLiteral("VendorName"), QStringLiteral("Acme Supply")},
                                            {QStringLiteral("SubTotal"), QStringLiteral("20.00")},
                                            {QStringLiteral("Discount"), QStringLiteral("1.00")},
                                            {QStringLiteral("Shipping"), QStringLiteral("2.00")},
                                            {QStringLiteral("SalesTax"), QStringLiteral("0.50")},
                                            {QStringLiteral("TotalAmnt"), QStringLiteral("21.50")}};
        // The total is subtotal - discount + shipping + tax. With no rows that is 0.00 - 1.00 +
        // 2.00 + 0.50 = 1.50, and with rows of 7.50 it is 9.00.
        const forms::ColumnValues out = totalledFromRows(header, c.rows);
        // The values are read by position below, so the columns must come back in the same number
        // and order.
        ASSERT_EQ(out.size(), header.size());
        EXPECT_EQ(out.at(0).second, QStringLiteral("Acme Supply"));
        EXPECT_EQ(out.at(1).second, QLatin1String(c.subTotal));
        EXPECT_EQ(out.at(2).second, QStringLiteral("1.00"));
        EXPECT_EQ(out.at(3).second, QStringLiteral("2.00"));
        EXPECT_EQ(out.at(4).second, QStringLiteral("0.50"));
        EXPECT_EQ(out.at(5).second, QLatin1String(c.total));
    }
}

TEST(PurchaseOrderConversion, HeaderAndRowsAreStoredTogetherOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DB.mdb"));
    ASSERT_TRUE(database::createCompanyDatabase(path).ok());
    data::Connection db = data::Connection::openFile(path);
    // One invoice with a blank vendor name is enough: a header written by a failed import would
    // show in that name, and the later queries can do without a WHERE.
    db.execute(QStringLiteral("INSERT INTO VendorInvoices (strNumber, Invoice, VendorName) VALUES ('0000000003', 'VI-3', ' ')"));
    // The apostrophes must reach the table unchanged. They would end a string literal if the
    // values were pasted into the SQL text.
    const QList<OrderItem> items = {
        {QStringLiteral("O'Brien's bolt"), B, B, B, B, B, B},
        {QStringLiteral("Nut"), B, B, B, B, B, B},
    };
    const forms::ColumnValues header = {{QStringLiteral("VendorName"), QStringLiteral("O`Brien Co")},
                                        {QStringLiteral("Notes"), QStringLiteral("a'b")}};
    const QDate today(2026, 3, 15);

    // No such vendor invoice: nothing at all is stored.
    EXPECT_THROW(storeImportedOrder(db, QStringLiteral("0000000099"), header,
                                    invoiceItemRows(QStringLiteral("0000000099"), items, today)),
                 data::DataError);
    EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) FROM VendorInvoiceItems")).rows[0][0].toInt(), 0);

    // The second row fails: the first is not kept, nor the header.
    QList<forms::ColumnValues> bad = invoiceItemRows(QStringLiteral("0000000003"), items, today);
    // The unknown column is in the second row alone, so the first row is good by itself and its
    // absence afterwards shows that the import was undone as a whole.
    bad[1].append({QStringLiteral("NoSuchColumn"), B});
    EXPECT_THROW(storeImportedOrder(db, QStringLiteral("0000000003"), header, bad), data::DataError);
    EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) FROM VendorInvoiceItems")).rows[0][0].toInt(), 0);
    EXPECT_EQ(db.query(QStringLiteral("SELECT VendorName FROM VendorInvoices")).rows[0][0].toString(), B);

    // Runs on the connection that has just seen two failures, so these must not leave it in a
    // state that blocks the next import.
    storeImportedOrder(db, QStringLiteral("0000000003"), header,
                       invoiceItemRows(QStringLiteral("0000000003"), items, today));
    EXPECT_EQ(db.query(QStringLiteral("SELECT VendorName FROM VendorInvoices")).rows[0][0].toString(),
              QStringLiteral("O`Brien Co"));
    EXPECT_EQ(db.query(QStringLiteral("SELECT Notes FROM VendorInvoices")).rows[0][0].toString(), QStringLiteral("a'b"));
    const data::QueryResult r = db.query(
        QStringLiteral("SELECT strNumber, ItemName FROM VendorInvoiceItems WHERE InvoiceNumber = ? ORDER BY strNumber"),
        {QStringLiteral("0000000003")});
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.text(0, QStringLiteral("strNumber")), QStringLiteral("0001"));
    EXPECT_EQ(r.text(0, QStringLiteral("ItemName")), QStringLiteral("O'Brien's bolt"));
    EXPECT_EQ(r.text(1, QStringLiteral("strNumber")), QStringLiteral("0002"));
}

} // namespace qm::purchasing::test
