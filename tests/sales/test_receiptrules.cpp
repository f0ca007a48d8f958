// Plain rules of the receipt window: the unpaid-invoice picker, the money
// fields, the receipt printout's page rule and company lines, and edits kept
// over a rolled-back save.
#include "app/currencyentry.h"
#include "database/createdb.h"
#include "platform/data.h"
#include "sales/receiptprint.h"
#include "sales/receiptrules.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qm::sales {
namespace {

// Calls the receipt functions directly, with no window open, and compares what they return with
// fixed texts and counts. Two tests need stored rows: their fixture creates a company database in
// a temporary directory before the test body and opens one connection, which both the test's own
// SQL and the functions under test go through. The other tests hand in plain values, often as a
// table of cases that a loop runs with the typed text or count in the failure message. The
// printout tests look for exact fragments in the returned RTF text, so a changed space, tab or
// column width shows up here.
class ReceiptRulesDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp ends it and keeps the test body from running, so no test goes
        // on without a directory, a database file or a connection.
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("DB.mdb"));
        ASSERT_TRUE(database::createCompanyDatabase(path).ok());
        db = data::Connection::openFile(path);
    }
    void addInvoice(const char* invoice, const char* customer, const char* date, const char* total,
                    const char* due)
    {
        // The amounts go in as text just as given, so a test can store "abc", a blank or "(5.00)".
        // Rows added here share strNumber '1'; the tests tell them apart by invoice number.
        db.execute(QStringLiteral("INSERT INTO Invoices (strNumber, Invoice, CustomerName, DateCreated, TotalAmnt, "
                                  "TotalDue) VALUES ('1', ?, ?, ?, ?, ?)"),
                   {QString::fromLatin1(invoice), QString::fromLatin1(customer), QString::fromLatin1(date),
                    QString::fromLatin1(total), QString::fromLatin1(due)});
    }
    // Declared before the connection and so destroyed after it: the connection object is gone by
    // the time QTemporaryDir removes the folder with the database file.
    QTemporaryDir dir;
    data::Connection db;
};

TEST_F(ReceiptRulesDb, PickerOffersTheCustomersInvoicesStillDue)
{
    addInvoice("I-1", "Smith", "03/01/26", "100.00", "100.00");
    addInvoice("I-2", "Smithers Ltd", "03/02/26", "abc", "20.00");  // amount not numeric: empty column
    addInvoice("I-3", "Smith", "03/03/26", "50.00", "0.00");
    addInvoice("I-4", "Smith", "03/04/26", "50.00", " ");
    addInvoice("I-5", "Smith", "03/05/26", "50.00", "(5.00)");
    addInvoice("I-6", "Jones", "03/06/26", "50.00", "50.00");
    addInvoice("I-7", "Blank Date", " ", "1,234,567,890.12", "1,234,567,890.12");
    addInvoice("I-8", "O'Smith", "03/08/26", "50.00", "abc");

    const QStringList smith = unpaidInvoiceLines(db, QStringLiteral("Smith"));
    // Heading plus I-1 and I-2. The name is matched inside the customer's name, so "Smithers Ltd"
    // counts; "O'Smith" holds it too, but I-8's due of "abc" is no amount and drops out. Due texts
    // of 0.00, blank and (5.00) drop I-3, I-4 and I-5.
    ASSERT_EQ(smith.size(), 3);
    EXPECT_EQ(smith.at(0), unpaidInvoiceHeading());
    // The date and a space take 9 columns, the amount ends in column 41 and the amount due in
    // column 58, the same ends as in the heading.
    EXPECT_EQ(smith.at(1), QStringLiteral("03/01/26 I-1                       100.00           100.00"));
    EXPECT_EQ(smith.at(2), QStringLiteral("03/02/26 I-2                                         20.00"));
    for (const QString& line : smith)
        EXPECT_EQ(line.size(), 58);

    // The invoice number stands in the same columns whatever the date holds.
    const QStringList blank = unpaidInvoiceLines(db, QStringLiteral("Blank"));
    // I-7 pairs a blank date with two amounts of 16 characters, so its number is read correctly
    // only if the blank date still fills its columns and the long amount does not run into the
    // number.
    ASSERT_EQ(blank.size(), 2);
    EXPECT_EQ(invoiceOfLine(blank.at(1)), QStringLiteral("I-7"));
    EXPECT_EQ(invoiceOfLine(smith.at(2)), QStringLiteral("I-2"));
    // The heading is cut like any row and gives "Invoice", so a caller has to turn the heading
    // away itself before using the result.
    EXPECT_EQ(invoiceOfLine(unpaidInvoiceHeading()), QStringLiteral("Invoice"));

    // The name is a bound value: an apostrophe is just a character.
    EXPECT_EQ(unpaidInvoiceLines(db, QStringLiteral("O'Smith")).size(), 1);

    // So are "%" and "_": a name holding them finds its own invoices, not
    // every name they would stand for.
    addInvoice("I-9", "A_C Farms", "03/09/26", "10.00", "10.00");
    // The name that "A_C" would also match if "_" stood for any one character; its absence from
    // the result is the point of the check.
    addInvoice("I-10", "ABC Farms", "03/10/26", "10.00", "10.00");
    addInvoice("I-11", "100% Feed", "03/11/26", "10.00", "10.00");
    const QStringList underscore = unpaidInvoiceLines(db, QStringLiteral("A_C Farms"));
    ASSERT_EQ(underscore.size(), 2);
    EXPECT_EQ(invoiceOfLine(underscore.at(1)), QStringLiteral("I-9"));
    // As a wildcard, "%" would bring back customers such as Smith and Jones. Taken literally, it
    // is found in the middle of "100% Feed" alone.
    const QStringList percent = unpaidInvoiceLines(db, QStringLiteral("%"));
    ASSERT_EQ(percent.size(), 2);
    EXPECT_EQ(invoiceOfLine(percent.at(1)), QStringLiteral("I-11"));
}

TEST_F(ReceiptRulesDb, StoredLinksAndRowsPutBackAfterARollback)
{
    db.execute(QStringLiteral("INSERT INTO Receipts (strNumber, Receipt, Invoice, City) VALUES "
                              "('0000000001', 'R-1', 'I-4', 'A'), ('0000000002', 'R-2', ' ', 'B')"));
    // The key 0000000009 has no receipt and adds nothing to the list, while a receipt without an
    // invoice still gives its stored blank. The result can therefore be shorter than the list of
    // keys.
    EXPECT_EQ(storedInvoiceLinks(db, {QStringLiteral("0000000002"), QStringLiteral("0000000001"),
                                      QStringLiteral("0000000009")}),
              QStringList({QStringLiteral(" "), QStringLiteral("I-4")}));

    data::Recordset rs;
    rs.open(db, QStringLiteral("SELECT * FROM Receipts"));
    // Sorted by key, the last row is R-2, so the edit below is made on a known record.
    rs.setSort(QStringLiteral("strNumber"));
    rs.moveLast();
    rs.setField(QStringLiteral("City"), QStringLiteral("Helena"));
    const QList<PendingRow> edits = changedRows(rs, QStringLiteral("strNumber"));
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits.first().key, QStringLiteral("0000000002"));

    // The batch goes through, then the transaction around it is undone.
    db.begin();
    // The update clears the pending state, and the rollback then takes the row out of the database
    // again. Without restoring the edit, the second updateBatch below would have nothing to write
    // and City would stay 'B'.
    rs.updateBatch();
    db.rollback();
    // The record set takes back what the rollback undid, and stays on the row.
    EXPECT_TRUE(rs.hasPendingChanges());
    EXPECT_EQ(rs.field(QStringLiteral("strNumber")), QStringLiteral("0000000002"));
    EXPECT_EQ(rs.field(QStringLiteral("City")), QStringLiteral("Helena"));
    rs.updateBatch();
    EXPECT_EQ(db.query(QStringLiteral("SELECT City FROM Receipts WHERE Receipt = 'R-2'")).text(0, QStringLiteral("City")),
              QStringLiteral("Helena"));
}

TEST(ReceiptRules, MoneyFieldsTakeTheAbsoluteAmountOrRefuse)
{
    // A refused entry has a text to show as well: the cleaned one, so "1|2" tested as typed is
    // refused and leaves "12".
    struct Case {
        const char* typed;
        bool testTyped;
        bool accepted;
        const char* shown;
    };
    // Signs and parentheses are dropped, so -12 becomes 12.00. The 14 digits of the last case need
    // 17 characters once ".00" is added, over the limit of 16 even without commas.
    const Case cases[] = {
        {"-12", false, true, "12.00"},
        {"(1,234.5)", false, true, "1,234.50"},
        {"abc", false, false, "abc"},
        {"1|2", false, true, "12.00"},   // discount and shipping test the cleaned text
        {"1|2", true, false, "12"},      // the sales tax tests the text as typed
        {"  7 ", true, true, "7.00"},
        {"", false, true, " "},
        {"12345678901234", false, false, "12345678901234"}, // its money text would not fit 16
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const qm::app::CurrencyEntry r =
            qm::app::checkCurrencyEntry(QString::fromLatin1(c.typed), {.testTyped = c.testTyped, .maxLength = 16});
        EXPECT_EQ(!r.refused, c.accepted);
        EXPECT_EQ(r.text, QString::fromLatin1(c.shown));
    }
}

TEST(ReceiptRules, SearchBoxesAreTheElevenHeaderColumns)
{
    QStringList columns;
    for (const forms::SearchBox& b : receiptSearchBoxes())
        columns << b.column;
    // The lists are compared in order, so moving a search box fails here as well as adding or
    // removing one.
    EXPECT_EQ(columns, QStringList({"CustomerName", "Address", "City", "StateProvince", "PostalCode", "Country",
                                    "PhoneNumber", "Receipt", "DateCreated", "Notes", "ReceivedBy"}));
}

// ---- Printout ----

QList<forms::PrintItem> items(int n)
{
    // The rows are identical, so counting "Hex bolt" in the printout gives the number of item
    // lines.
    return QList<forms::PrintItem>(n, forms::PrintItem{QStringLiteral("Bolt"), QStringLiteral("B-1"), QStringLiteral("Hex bolt"),
                                         QStringLiteral("1"), QStringLiteral("0.50"), QStringLiteral("0.50")});
}

QString itemTable(const QString& doc)
{
    // The table opens with "\par\plain" without a space, while a repeated heading has "\par
    // \plain", so a repeat cannot be taken for the start. The row of underscores under the totals
    // ends the cut.
    const int from = doc.indexOf(QStringLiteral("\\par\\plain\\f4"));
    const int to = doc.indexOf(QStringLiteral("\\par \\plain\\f2\\fs20\\cf0 ____"));
    return doc.mid(from, to - from);
}

TEST(ReceiptPrintout, HeadingRepeatsAndFillerLinesFollowTheItemCount)
{
    const QString heading = receiptItemHeading();
    EXPECT_EQ(heading.size(), 69);
    // QTY, PRICE and AMOUNT are right-aligned headings, ending in columns 47, 58 and 69 over the
    // figures.
    EXPECT_EQ(heading.indexOf(QStringLiteral("QTY")) + 3, 47);
    EXPECT_EQ(heading.indexOf(QStringLiteral("PRICE")) + 5, 58);
    struct Case {
        int items;
        int repeats;
        int fillers;
    };
    // Filler lines make up 22 items: 4 items leave 18, and 22 or more leave none. The heading
    // comes again after item 23 and then after 57 more each time, at 80 and 137, so 79 items still
    // have one repeat.
    const Case cases[] = {{0, 0, 22}, {4, 0, 18}, {22, 0, 0}, {23, 1, 0}, {79, 1, 0}, {80, 2, 0}, {137, 3, 0}};
    const QString repeat = QStringLiteral("\\par \\plain\\f4\\fs20\\cf0 ") + heading + QStringLiteral("\\par ");
    // The header passed in is empty, so the total's amount prints as spaces and this text ends the
    // totals block.
    const QString totalsEnd = QStringLiteral("TOTAL           ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        const QString doc = receiptPrintout({}, items(c.items), {}, {});
        const QString table = itemTable(doc);
        EXPECT_EQ(table.count(repeat), c.repeats);
        EXPECT_EQ(table.count(QStringLiteral("Hex bolt")), c.items);
        const QString afterTotals = table.mid(table.indexOf(totalsEnd) + totalsEnd.size());
        EXPECT_EQ(afterTotals, QStringLiteral("\\par ").repeated(c.fillers));
        if (c.repeats > 0) { // after the 23rd line
            // An item line is "\par " plus 69 columns, 74 characters, so 23 of them put the first
            // repeat 1702 characters after the first item.
            EXPECT_EQ(table.indexOf(repeat), table.indexOf(QStringLiteral("\\par Bolt")) + 23 * 74);
        }
    }
}

TEST(ReceiptPrintout, CompanyLinesFollowEmailWebAndFax)
{
    struct Case {
        const char* email;
        const char* web;
        const char* fax;
        const char* numberLine;
        const char* dateLine;
        const char* phoneLine;
    };
    // Both " " and "" count as not given: the line then starts with seven tabs in place of the
    // text. The website is trimmed, and the parentheses of the phone numbers are left out.
    const Case cases[] = {
        {" ", "", " ", "\\par \\tab \\tab \\tab \\tab \\tab \\tab \\tab Receipt # R-7",
         "\\par \\tab \\tab \\tab \\tab \\tab \\tab \\tab Date: 01/02/26", "\\par Phone ~ 212 555-0100   \\par "},
        {"a@b.com", " w.com ", "(212) 555-0101",
         "\\par Email: a@b.com\\tab \\tab \\tab \\tab Receipt # R-7",
         "\\par w.com\\tab \\tab \\tab \\tab \\tab Date: 01/02/26",
         "\\par Phone ~ 212 555-0100   Fax ~ 212 555-0101\\par "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        forms::PrintCompany co;
        co.phoneMain = QStringLiteral("(212) 555-0100");
        co.phoneFax = QString::fromLatin1(c.fax);
        co.email = QString::fromLatin1(c.email);
        co.webSite = QString::fromLatin1(c.web);
        ReceiptPrintHeader h;
        h.receipt = QStringLiteral("R-7");
        h.date = QStringLiteral("01/02/26");
        const QString doc = receiptPrintout(h, {}, co, {{"one", "two", "three"}, false});
        // The text that must follow is part of the search, so anything extra at the end of the
        // line fails too.
        EXPECT_TRUE(doc.contains(QString::fromLatin1(c.numberLine) + QStringLiteral("\\par ")));
        EXPECT_TRUE(doc.contains(QString::fromLatin1(c.dateLine) + QStringLiteral("\\par\\par ")));
        EXPECT_TRUE(doc.contains(QString::fromLatin1(c.phoneLine)));
        // A footer file's lines have no line end of their own.
        EXPECT_TRUE(doc.contains(QStringLiteral("\\cf0 one\\par two\\par three\\par \\pard")));
    }
}

TEST(ReceiptPrintout, LongCustomerTextsAreCutAt69AndEscapedAfter)
{
    ReceiptPrintHeader h;
    // 83 characters: 60 x, three that RTF reserves, and 20 y. The cut at 69 leaves 6 y; escaping
    // first would use up three more places and leave 3.
    h.customerName = QString(60, u'x') + QStringLiteral("{}\\") + QString(20, u'y');
    const QString doc = receiptPrintout(h, {}, {}, {});
    EXPECT_TRUE(doc.contains(QStringLiteral("\\par ") + QString(60, u'x') + QStringLiteral("\\{\\}\\\\yyyyyy\\par ")));
}

TEST(ReceiptRules, OnlyTheTwoReceiptTypesAreTypes)
{
    struct Case {
        const char* typed;
        const char* type; // nullptr: refused
    };
    // Case and outer spaces are ignored and the standard spelling is returned, but the whole text
    // has to match: "Payment" is too short and "Cash Sales Receipts" one letter too long.
    const Case cases[] = {
        {"Cash Sales Receipt", "Cash Sales Receipt"}, {"Payment Receipt", "Payment Receipt"},
        {" payment receipt ", "Payment Receipt"},     {"CASH SALES RECEIPT", "Cash Sales Receipt"},
        {"Bay Cafe", nullptr},  {" ", nullptr}, {"", nullptr}, {"Payment", nullptr},
        {"Cash Sales Receipts", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QString> type = receiptTypeOf(QString::fromLatin1(c.typed));
        if (c.type)
            EXPECT_EQ(type, QString::fromLatin1(c.type)) << c.typed;
        else
            EXPECT_FALSE(type.has_value()) << c.typed;
    }
}

} // namespace
} // namespace qm::sales
