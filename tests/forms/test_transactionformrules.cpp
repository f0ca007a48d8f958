// Plain rules of the document form: numbers, new rows, list and search
// statements, quantities, subtotals, the status caption, settings files and
// the inserts of missing customers and items.
#include "support/qstring_print.h"
#include "app/scramble.h"
#include "database/createdb.h"
#include "platform/textfile.h"
#include "forms/invoicegrid.h"
#include "sales/frminvoices.h"
#include "forms/invoicesearch.h"
#include "forms/missingrecords.h"
#include "forms/transactionformrules.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>


namespace qm::forms {
namespace {

// The next number is one more than the largest stored text that reads as a number. In the third
// case 41 beats 7 and "x9" is passed over, giving 42; with no number to go by, as in the first two
// cases, counting starts at 1.
TEST(TransactionNumbers, NextNumberSkipsTextsThatAreNotNumbers)
{
    struct Case {
        QStringList stored;
        qint64 next;
    };
    const Case cases[] = {
        {{}, 1},
        {{"abc", " ", ""}, 1},
        {{"0000000041", "0000000007", "x9"}, 42},
        {{"9", "10"}, 11}, // compared as numbers, not as texts
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextNumber(c.stored), c.next) << c.stored.join(',').toStdString();
    EXPECT_EQ(paddedNumber(257, 10), QStringLiteral("0000000257"));
    EXPECT_EQ(displayNumber(QStringLiteral("I-"), 257), QStringLiteral("I-257"));
    // A row added after a deleted middle row does not repeat a stored number.
    EXPECT_EQ(nextLineNumber({"0001", "0003", "0004"}), QStringLiteral("0005"));
}

TEST(TransactionNewDocument, HeaderAndBlankItemRows)
{
    const NewDocumentSpec spec = sales::invoiceSpec().document;
    const QDate today(2026, 3, 15);
    const ColumnValues h = newHeaderValues(spec, QStringLiteral("0000000003"), QStringLiteral("I-3"), today);
    // Looks a column up by name in the list of pairs. The "<absent>" answer keeps a column that
    // was left out apart from one stored as a single blank, which is what TotalAmnt expects.
    auto value = [](const ColumnValues& v, const char* column) {
        for (const auto& [c, x] : v)
            if (c == QLatin1String(column))
                return x;
        return QStringLiteral("<absent>");
    };
    EXPECT_EQ(h.size(), 30);
    EXPECT_EQ(value(h, "Invoice"), QStringLiteral("I-3"));
    // One date gives two texts: year, month and day without separators, which sorts in date order,
    // and the shown month/day/two-digit year.
    EXPECT_EQ(value(h, "DateSort"), QStringLiteral("20260315"));
    EXPECT_EQ(value(h, "DateCreated"), QStringLiteral("03/15/26"));
    EXPECT_EQ(value(h, "Country"), QStringLiteral("USA"));
    EXPECT_EQ(value(h, "ShipCountry"), QStringLiteral("USA"));
    EXPECT_EQ(value(h, "TotalAmnt"), QStringLiteral(" "));
    const ColumnValues i = blankItemValues(spec, QStringLiteral("0000000003"), QStringLiteral("0002"), today);
    EXPECT_EQ(value(i, "InvoiceNumber"), QStringLiteral("0000000003"));
    EXPECT_EQ(value(i, "strNumber"), QStringLiteral("0002"));
    EXPECT_EQ(value(i, "DateItem"), QStringLiteral("03/15/26"));
    EXPECT_EQ(value(i, "Amount"), QStringLiteral(" "));
}

TEST(TransactionLists, StatementPerMode)
{
    // This caption is passed to listStatement beside the mode. The first case, where both are
    // equal, sorts by number and makes the last row current; the other listing modes sort by
    // customer name.
    const QString all = QStringLiteral("List All - by Invoice");
    struct Case {
        const char* mode;
        bool lists;
        const char* sort;
        bool last;
        // An invalid QVariant means that nothing is bound: params.value(0) on an empty list gives
        // the same invalid value, so both kinds of case go through one comparison.
        QVariant param;
    };
    // A letter binds itself plus a percent sign, so "B" finds names beginning with B. For a typed
    // "%" the pattern is backslash, percent, percent: the first percent is the character, the
    // second stands for the rest of the name.
    const Case cases[] = {
        {"List All - by Invoice", true, "strNumber", true, {}},
        {"List All - Alphabetical", true, "CustomerName", false, {}},
        {"B", true, "CustomerName", false, QStringLiteral("B%")},
        {"'", true, "CustomerName", false, QStringLiteral("'%")}, // bound, never breaks the statement
        {"%", true, "CustomerName", false, QStringLiteral("\\%%")}, // the character, not any text
        {"_", true, "CustomerName", false, QStringLiteral("\\_%")},
        {"Search Results", false, "", false, {}},
        {"List Transactions", false, "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const ListStatement s = listStatement(QString::fromLatin1(c.mode), all, QStringLiteral("Invoices"),
                                              QStringLiteral("CustomerName"));
        EXPECT_EQ(s.lists, c.lists);
        if (!c.lists)
            continue;
        EXPECT_EQ(s.sortColumn, QString::fromLatin1(c.sort));
        EXPECT_EQ(s.lastRowCurrent, c.last);
        EXPECT_EQ(s.params.value(0), c.param);
    }
    EXPECT_EQ(listModes(all).size(), 28);
}

TEST(TransactionSearch, ConditionsOnlyForFilledBoxes)
{
    // Boxes that are empty or hold blanks add no condition. With none filled the statement still
    // has a WHERE that asks for an empty strNumber, so an empty form does not list the whole
    // table.
    const SearchStatement none = searchStatement(QStringLiteral("Invoices"), {{"City", " "}, {"Notes", ""}});
    EXPECT_FALSE(none.anyCondition);
    EXPECT_EQ(none.sql, QStringLiteral("SELECT * FROM \"Invoices\" WHERE (strNumber = '')"));
    // Typed text is trimmed before the percent signs go round it, and the values stand in the
    // order of the boxes, since each question mark takes its value by position.
    const SearchStatement two = searchStatement(QStringLiteral("Invoices"),
                                                {{"CustomerName", " Smith "}, {"City", " "}, {"Address", "Main St"}});
    EXPECT_EQ(two.sql, QStringLiteral("SELECT * FROM \"Invoices\" WHERE (\"CustomerName\" LIKE ? ESCAPE '\\') AND "
                                      "(\"Address\" LIKE ? ESCAPE '\\')"));
    EXPECT_EQ(two.params, (data::Params{QStringLiteral("%Smith%"), QStringLiteral("%Main St%")}));
    // A wildcard typed is the character: escaped, never any text.
    const SearchStatement wild =
        searchStatement(QStringLiteral("Invoices"), {{"Notes", "%"}, {"City", "a_b\\c"}});
    // The backslash is the escape character itself, so it is doubled: a_b\c becomes a\_b\\c
    // between the two percent signs.
    EXPECT_EQ(wild.params, (data::Params{QStringLiteral("%\\%%"), QStringLiteral("%a\\_b\\\\c%")}));
    EXPECT_EQ(invoiceSearchBoxes().size(), 21);
}

TEST(TransactionGrid, QuantityAndCellCleaning)
{
    struct Case {
        CellCleaner cleaner;
        const char* typed;
        const char* stored;
    };
    // Halves round to the even neighbour (2.5 to 2, 3.5 to 4), a minus sign and thousands commas
    // are dropped, and a quantity that is no number stays as typed. Text cells are trimmed, lose
    // their bars and get a backtick for an apostrophe.
    const Case cases[] = {
        {CellCleaner::Quantity, "2.5", "2"},   {CellCleaner::Quantity, "3.5", "4"},
        {CellCleaner::Quantity, "-3", "3"},    {CellCleaner::Quantity, "1,000", "1000"},
        {CellCleaner::Quantity, "ten", "ten"}, {CellCleaner::Quantity, "", " "},
        {CellCleaner::Quantity, "99999999999999999", "99999999999999999"}, // kept, not wrapped
        {CellCleaner::Currency, "1234.5", "1,234.50"}, {CellCleaner::Currency, "", " "},
        {CellCleaner::Text, " O'Brien|s ", "O`Briens"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cleanCell(c.cleaner, QString::fromLatin1(c.typed)), QString::fromLatin1(c.stored)) << c.typed;
}

TEST(TransactionAmounts, SubtotalCheckAndPaidCaption)
{
    // Parentheses mean a negative amount and a blank counts as nothing: 1,000.00 - 5.00 = 995.00,
    // which differs from the stored 900.00.
    const SubtotalCheck a = checkSubtotal({"1,000.00", "(5.00)", " "}, QStringLiteral("900.00"));
    EXPECT_TRUE(a.differs);
    EXPECT_EQ(a.subTotalText, QStringLiteral("995.00"));
    EXPECT_FALSE(checkSubtotal({" ", " "}, QStringLiteral(" ")).differs);

    struct Case {
        const char* caption;
        const char* due;
        const char* after;
    };
    // With nothing left to pay, or less than nothing, an empty caption becomes PAID, and an amount
    // due takes PAID away again. Another caption such as New stays, and a blank due is not read as
    // zero.
    const Case cases[] = {{"", "0.00", "PAID"}, {"PAID", "10.00", ""}, {"", "(20.00)", "PAID"},
                          {"New", "0.00", "New"}, {"", " ", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(statusAfterDueChange(QString::fromLatin1(c.caption), QString::fromLatin1(c.due)),
                  QString::fromLatin1(c.after))
            << c.caption << " / " << c.due;
}

TEST(TransactionSettings, TaxPercentAndFooterFiles)
{
    QTemporaryDir dir;
    const QString tax = dir.filePath(QStringLiteral("NBCRBENU.dat"));
    EXPECT_EQ(readTaxPercent(tax), QString());
    ASSERT_TRUE(writeTaxPercent(tax, QStringLiteral("6.2")));
    EXPECT_EQ(readTaxPercent(tax), QStringLiteral("6.2"));
    EXPECT_NE(files::readAll(tax).value_or(QString()), QStringLiteral("6.2")); // stored scrambled
    const QString footer = dir.filePath(QStringLiteral("KQBUJVXZ.dat"));
    // Until the file exists the three default lines are used; afterwards its lines, each scrambled
    // by itself, take their place. Both come back joined by CR LF.
    EXPECT_EQ(readFooterText(footer, {"a", "b", "c"}), QStringLiteral("a\r\nb\r\nc"));
    ASSERT_TRUE(files::writeLines(footer, {app::scrambled("Pay to us"), app::scrambled("Soon"), app::scrambled("Thanks")}));
    EXPECT_EQ(readFooterText(footer, {"a", "b", "c"}), QStringLiteral("Pay to us\r\nSoon\r\nThanks"));
}

// Gives each test its own company database in a temporary folder and makes that the program
// folder, where customerExists also finds default.txt. The folder set before is put back
// afterwards, since the setting outlives the test.
class MissingRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous_ = files::programFolder();
        files::setProgramFolder(dir.path());
        ASSERT_TRUE(database::createCompanyDatabase(dir.filePath("DB.mdb")).ok());
        db = data::Connection::openFile(dir.filePath("DB.mdb"));
    }
    void TearDown() override
    {
        // Closed before the members are destroyed, because dir removes the folder with the
        // database file in it.
        db.close();
        files::setProgramFolder(previous_);
    }
    QTemporaryDir dir;
    data::Connection db;
    QString previous_;
};

TEST_F(MissingRecordsTest, CustomerFoundInTableOrDefaultTxt)
{
    db.execute("INSERT INTO Customers (strNumber, CustomerName) VALUES ('0000000041', 'Acme Supply')");
    EXPECT_TRUE(customerExists(db, "Acme Supply"));
    EXPECT_TRUE(customerExists(db, "acme supply")); // the database compares without case
    EXPECT_FALSE(customerExists(db, "Beta"));
    ASSERT_TRUE(files::writeLines(dir.filePath("default.txt"), {app::scrambled("CustomerName|Beta Works|x")}));
    EXPECT_TRUE(customerExists(db, "Beta")); // contained, as the line begins with it
    // Unlike the database lookup, the search in default.txt minds the case.
    EXPECT_FALSE(customerExists(db, "beta works"));
}

TEST_F(MissingRecordsTest, InsertsNumberAndCutValuesToTheirColumns)
{
    db.execute("INSERT INTO Customers (strNumber, CustomerName) VALUES ('0000000041', 'Acme Supply')");
    // 72 characters against a column of 24: the insert must cut the value rather than fail on it.
    const QString longPostal(72, u'9');
    const InsertResult r = insertCustomer(db, {"Zeta", "5 Pine", "Helena", "MT", "USA", longPostal, "555", "n"});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.strNumber, QStringLiteral("0000000042"));
    const data::QueryResult row = db.query("SELECT PostalCode, Address2, Notes FROM Customers WHERE CustomerName = 'Zeta'");
    EXPECT_EQ(row.text(0, "PostalCode"), longPostal.left(24));
    EXPECT_EQ(row.text(0, "Address2"), QStringLiteral(" "));
    EXPECT_EQ(row.text(0, "Notes"), QStringLiteral("n"));

    const InsertResult item = insertItem(db, {"Gadget", "G-7", "Red gadget", "4.50"});
    ASSERT_TRUE(item.ok);
    EXPECT_EQ(item.strNumber, QStringLiteral("0000000001"));
    EXPECT_TRUE(itemExists(db, "Gadget"));
    EXPECT_EQ(db.query("SELECT Category FROM Items").text(0, "Category"), QStringLiteral(" "));
}

TEST_F(MissingRecordsTest, NewDocumentIsOneTransaction)
{
    const NewDocumentSpec spec = sales::invoiceSpec().document;
    const NewDocument first = createDocument(db, spec, QDate(2026, 3, 15));
    EXPECT_EQ(first.strNumber, QStringLiteral("0000000001"));
    EXPECT_EQ(first.display, QStringLiteral("I-1"));
    EXPECT_EQ(db.query("SELECT count(*) FROM InvoiceItems WHERE InvoiceNumber = '0000000001'").rows[0][0].toInt(), 4);
    // A refused item row leaves no header behind.
    NewDocumentSpec broken = spec;
    // The missing table makes the item insert fail. The count of one header below is the first
    // document's, which shows that the second header does not outlive its refused item row.
    broken.itemTable = QStringLiteral("NoSuchTable");
    broken.blankItemRows = 1;
    EXPECT_THROW(createDocument(db, broken, QDate(2026, 3, 15)), data::DataError);
    EXPECT_EQ(db.query("SELECT count(*) FROM Invoices").rows[0][0].toInt(), 1);
}

} // namespace
} // namespace qm::forms
