/*
 * Checks the company schema twice: as data, against a hand-typed list of tables, columns and
 * widths, and as a real SQLite file. The data tests read companyTables, columnWidth,
 * createTableStatement and lookupIndexes without opening a database. The SchemaDb tests build an
 * empty file through createDatabaseFile, then open it with a Probe and run SQL to see which
 * values, duplicates, comparisons and row orders the file accepts or gives. A change to a table
 * therefore has to be made in the expected list too, along with its column count and the overall
 * total.
 */
#include "database/createdb.h"
#include "database/probe.h"
#include "database/schema.h"
#include "platform/schemabuilder.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qm::database;
using qm::database::test::Probe;

namespace {

// The count is typed separately from the column text so that the two check each other. A column
// dropped from the text gives one parsed entry too few, and the test stops before it compares
// names with the schema.
struct ExpectedTable {
    const char* name;
    int columnCount;
    const char* columns; // "Name width, Name width, ..."
};

// Creation order. Employees.Password is 128 wide: it holds a salted hash.
const ExpectedTable kExpected[] = {
    {"BankDeposits", 11,
     "BankTrans 10, strNumber 4, BankAccount 72, DateSort 10, DateTrans 8, DocRef 24, "
     "Payee 72, Account 72, PaymentMethod 24, AuthorNumber 24, Amount 16"},
    {"BankTrans", 21,
     "strNumber 10, BankTrans 14, BankAccount 32, Type 1, DateSort 10, DateTrans 8, "
     "NumberTrans 24, VendorInvoice 24, Payee 72, Address1 72, Address2 72, City 72, "
     "StateProvince 72, PostalCode 24, Account 72, Notes 72, Reconcile 1, Payment 16, "
     "Deposit 16, AmountSort 16, Balance 16"},
    {"ChartofAccounts", 4,
     "AccountNumber 24, AccountType 72, AccountCategory 72, AccountDescription 72"},
    {"Company", 17,
     "DateCreated 8, CompanyName 72, CompanyName2 72, Address1 72, Address2 72, City "
     "72, StateProvince 72, Country 72, PostalCode 24, PhoneMain 24, PhoneOffice 24, "
     "PhoneFax 24, Email 72, WebSiteURL 72, EIN 24, CoType 19, AccntMeth 14"},
    {"CreditMemos", 19,
     "strNumber 10, CreditMemo 14, DateSort 10, DateCreated 8, CustomerName 72, "
     "Address 72, City 72, StateProvince 72, PostalCode 72, Country 72, PhoneNumber "
     "24, Invoice 24, SubTotal 16, Discount 16, Shipping 16, SalesTax 16, TotalAmnt "
     "16, ReceivedBy 24, Notes 254"},
    {"CreditMemoItems", 10,
     "CreditMemo 10, strNumber 10, DateSort 10, DateItem 8, ItemName 72, ItemNumber "
     "24, Description 72, Quantity 16, UnitPrice 16, Amount 16"},
    {"Customers", 16,
     "strNumber 10, CustomerName 72, ContactName1 72, ContactName2 72, Address1 72, "
     "Address2 72, City 72, StateProvince 72, Country 72, PostalCode 24, PhoneMain 24, "
     "PhoneOffice 24, PhoneFax 24, Email 72, WebSiteURL 72, Notes 254"},
    {"DailyMessages", 4,
     "strNumber 10, DateSort 10, DateMessage 8, Message 254"},
    {"DepartmentNames", 2,
     "strNumber 5, Department 24"},
    {"Employees", 47,
     "strNumber 10, LastName 72, FirstName 72, MiddleName 72, PositionTitle 24, "
     "Address1 72, Address2 72, City 72, StateProvince 72, PostalCode 24, Country 72, "
     "PhoneHome 24, PhoneOffice 24, PhoneCell 24, PhoneFax 24, Email 72, SSNumber 24, "
     "DateOfBirth 8, UserName 24, Password 128, Active 3, Administration 3, Accounting "
     "3, DateHired 8, DateReleased 8, EmpoyeeType 22, MarriageStat 7, Allowances 1, "
     "HourlyRate 6, OvertimeRate 6, PayPeriod 11, BasePay 10, BasePayChk 1, "
     "CommissionChk 1, BonusChk 1, EICAdvanceChk 1, FICAChk 1, FedIncomeTaxChk 1, "
     "StateIncomeTaxChk 1, LocalIncomeTaxChk 1, OtherDeductionsChk 1, K401planChk 1, "
     "ChildCareChk 1, DentalChk 1, MedicalChk 1, MedicalReimbChk 1, OtherContribChk 1"},
    {"EmployeePositions", 2,
     "strNumber 5, Position 24"},
    {"GeneralJournal", 8,
     "strNumber 10, DateSort 10, DateTrans 8, DocRef 24, Description 72, Explanation "
     "72, AmountSort 16, Amount 16"},
    {"Invoices", 30,
     "strNumber 10, Invoice 14, DateSort 10, DateCreated 8, CustomerName 72, Address "
     "72, City 72, StateProvince 72, PostalCode 72, Country 72, PhoneNumber 24, "
     "ShipName 72, ShipAddress 72, ShipCity 72, ShipStateProvince 72, ShipPostalCode "
     "72, ShipCountry 72, ShipPhoneNumber 24, PONumber 24, PurchaseTerms 24, "
     "ShippingMethod 24, SubTotal 16, Discount 16, Shipping 16, SalesTax 16, TotalAmnt "
     "16, TotalPaid 16, TotalDue 16, ReceivedBy 24, Notes 254"},
    {"InvoiceItems", 10,
     "InvoiceNumber 10, strNumber 10, DateSort 10, DateItem 8, ItemName 72, ItemNumber "
     "24, Description 72, Quantity 16, UnitPrice 16, Amount 16"},
    {"ItemCategories", 2,
     "strNumber 5, Category 24"},
    {"Items", 6,
     "strNumber 10, ItemName 72, ItemNumber 24, Category 24, Description 72, UnitPrice "
     "16"},
    {"LogInMessage", 2,
     "DateCreated 8, LogInMessage 254"},
    {"Paychecks", 41,
     "strNumber 10, BankNumber 10, BankAccount 72, DateSort 8, DatePaycheck 8, "
     "DateFrom 8, DateTo 8, EmployeeNumber 10, Employee 72, Address1 72, Address2 72, "
     "City 72, StateProvince 72, PostalCode 24, Notes 72, NumberTrans 24, Amount 10, "
     "HourlyRate 6, HourlyHours 6, HourlyAmount 10, OvertimeRate 6, OvertimeHours 6, "
     "OvertimeAmount 10, BasePay 10, Commission 10, Bonus 10, EICAdvance 10, FICA 10, "
     "FedIncomeTax 10, StateIncomeTax 10, LocalIncomeTax 10, OtherDeductions 10, "
     "K401plan 10, ChildCare 10, Dental 10, Medical 10, MedicalReimb 10, OtherContrib "
     "10, GrossWages 10, TaxContrib 10, NetWages 10"},
    {"Payee", 7,
     "strNumber 10, Payee 72, Address1 72, Address2 72, City 72, StateProvince 72, "
     "PostalCode 24"},
    {"PaymentMethods", 2,
     "strNumber 5, PaymentMethod 24"},
    {"PurchaseTerms", 2,
     "strNumber 5, PurchaseTerm 24"},
    {"Receipts", 25,
     "strNumber 10, Receipt 14, DateSort 10, DateCreated 8, CustomerName 72, Address "
     "72, City 72, StateProvince 72, PostalCode 72, Country 72, PhoneNumber 24, "
     "ReceiptType 18, Invoice 24, PaymentMethod 24, PaymentName 24, AuthorNumber 24, "
     "ExpireDate 8, SubTotal 16, Discount 16, Shipping 16, SalesTax 16, TotalAmnt 16, "
     "ReceivedBy 24, Notes 254, Undeposited 3"},
    {"ReceiptItems", 10,
     "ReceiptNumber 10, strNumber 10, DateSort 10, DateItem 8, ItemName 72, ItemNumber "
     "24, Description 72, Quantity 16, UnitPrice 16, Amount 16"},
    {"ShippingMethods", 2,
     "strNumber 5, ShippingMethod 24"},
    {"VendorInvoices", 31,
     "strNumber 10, Invoice 14, DateSort 10, DateCreated 8, VendorName 72, Address 72, "
     "City 72, StateProvince 72, PostalCode 72, Country 72, PhoneNumber 24, ShipName "
     "72, ShipAddress 72, ShipCity 72, ShipStateProvince 72, ShipPostalCode 72, "
     "ShipCountry 72, ShipPhoneNumber 72, VendorInvoice 24, SalesRep 24, PurchaseTerms "
     "24, ShippingMethod 24, SubTotal 16, Discount 16, Shipping 16, SalesTax 16, "
     "TotalAmnt 16, TotalPaid 16, TotalDue 16, ReceivedBy 24, Notes 254"},
    {"VendorInvoiceItems", 11,
     "InvoiceNumber 10, strNumber 10, DateSort 10, DateItem 8, ItemName 72, ItemNumber "
     "24, Description 72, Quantity 16, UnitPrice 16, Amount 16, Account 72"},
    {"VendorItemCategories", 2,
     "strNumber 5, Category 24"},
    {"VendorItems", 7,
     "strNumber 10, ItemName 72, ItemNumber 24, Description 72, UnitPrice 16, Category "
     "24, Account 72"},
    {"VendorPOrders", 31,
     "strNumber 10, PurchaseOrder 14, DateSort 10, DateCreated 8, VendorName 72, "
     "Address 72, City 72, StateProvince 72, PostalCode 72, Country 72, PhoneNumber "
     "24, ShipName 72, ShipAddress 72, ShipCity 72, ShipStateProvince 72, "
     "ShipPostalCode 72, ShipCountry 72, ShipPhoneNumber 24, VendorInvoice 24, "
     "SalesRep 24, PurchaseTerms 24, ShippingMethod 24, SubTotal 16, Discount 16, "
     "Shipping 16, SalesTax 16, TotalAmnt 16, TotalPaid 16, TotalDue 16, ReceivedBy "
     "24, Notes 254"},
    {"VendorPOItems", 11,
     "PurchaseOrder 10, strNumber 10, DateSort 10, DateItem 8, ItemName 72, ItemNumber "
     "24, Description 72, Quantity 16, UnitPrice 16, Amount 16, Account 72"},
    {"VendorReturns", 21,
     "strNumber 10, VendorReturn 14, DateSort 10, DateCreated 8, VendorName 72, "
     "Address 72, City 72, StateProvince 72, PostalCode 72, Country 72, PhoneNumber "
     "24, VendorInvoice 24, SalesRep 24, Invoice 24, SubTotal 16, Discount 16, "
     "Shipping 16, SalesTax 16, TotalAmnt 16, ReceivedBy 24, Notes 254"},
    {"VendorReturnItems", 11,
     "VendorReturn 10, strNumber 10, DateSort 10, DateItem 8, ItemName 72, ItemNumber "
     "24, Description 72, Quantity 16, UnitPrice 16, Amount 16, Account 72"},
    {"Vendors", 16,
     "strNumber 10, CompanyName 72, ContactName1 72, ContactName2 72, Address1 72, "
     "Address2 72, City 72, StateProvince 72, Country 72, PostalCode 24, PhoneMain 24, "
     "PhoneOffice 24, PhoneFax 24, Email 72, WebSiteURL 72, Notes 254"},
};

// Turns the typed column text into columns by splitting at comma and blank, then at the blank
// between name and width: BankTrans 10, strNumber 4 gives two columns with widths 10 and 4. The
// literals in the list are joined by the compiler, so the blank at the end of a broken line has to
// stay.
QList<qm::data::Column> parseColumns(const char* text)
{
    QList<qm::data::Column> cols;
    for (const QString& part : QString::fromLatin1(text).split(QStringLiteral(", "))) {
        const QStringList nw = part.split(u' ');
        // value() gives an empty string where a part is missing, so a column typed without a width
        // gets 0 and fails the comparison instead of being read out of range.
        cols.append({nw.value(0), nw.value(1).toInt()});
    }
    return cols;
}

// Compares by position, so a table or column that has moved fails even when its name and width are
// right.
TEST(Schema, TablesColumnsAndWidthsInOrder)
{
    const auto& tables = companyTables();
    // An ASSERT, because the loop uses the index of a schema table to read from the expected list.
    ASSERT_EQ(tables.size(), int(std::size(kExpected)));
    int total = 0;
    for (int t = 0; t < tables.size(); ++t) {
        const ExpectedTable& e = kExpected[t];
        // Adds the table name to failure messages inside the loop, which otherwise show just a
        // column.
        SCOPED_TRACE(e.name);
        EXPECT_EQ(tables[t].name, QLatin1String(e.name));
        const auto expected = parseColumns(e.columns);
        // The first check tests the typed list against its own count, the second tests the schema.
        // Both must hold before the inner loop may index the two column lists.
        ASSERT_EQ(expected.size(), e.columnCount);
        ASSERT_EQ(tables[t].columns.size(), e.columnCount);
        for (int c = 0; c < e.columnCount; ++c) {
            EXPECT_EQ(tables[t].columns[c].name, expected[c].name) << "column " << c;
            EXPECT_EQ(tables[t].columns[c].width, expected[c].width) << expected[c].name.toStdString();
        }
        total += tables[t].columns.size();
    }
    // The sum of the column counts above, 11 + 21 + 4 and so on, so adding one column means
    // raising this figure as well.
    EXPECT_EQ(total, 441);
}

TEST(Schema, NamesAreUniqueAndWidthsInRange)
{
    QSet<QString> tableNames;
    for (const auto& t : companyTables()) {
        // Names are lowered before they are compared, because SQLite ignores the case of ASCII
        // letters in table names and would refuse a second table that differs in case alone.
        EXPECT_FALSE(tableNames.contains(t.name.toLower())) << t.name.toStdString();
        tableNames.insert(t.name.toLower());
        // A new set for each table: the same column name may occur in many tables, as strNumber
        // does, but not twice in one.
        QSet<QString> cols;
        for (const auto& c : t.columns) {
            // Column names are compared ignoring case by the store.
            EXPECT_FALSE(cols.contains(c.name.toLower())) << t.name.toStdString();
            cols.insert(c.name.toLower());
            // A width of 0 has to stay free, as columnWidth uses it to say that a table or column
            // is unknown.
            EXPECT_GE(c.width, 1);
            EXPECT_LE(c.width, 254);
        }
    }
}

// One lookup and its answer; a width of 0 means that the table or column is not known.
struct WidthCase {
    const char* table;
    const char* column;
    int width;
};

// Same-named columns whose widths differ between tables, and the tight ones.
const WidthCase kWidths[] = {
    {"BankDeposits", "strNumber", 4},
    {"DepartmentNames", "strNumber", 5},
    {"VendorItemCategories", "strNumber", 5},
    {"Invoices", "strNumber", 10},
    {"CreditMemoItems", "CreditMemo", 10},
    {"CreditMemos", "CreditMemo", 14},
    {"VendorPOItems", "PurchaseOrder", 10},
    {"VendorPOrders", "PurchaseOrder", 14},
    {"BankDeposits", "BankTrans", 10},
    {"BankTrans", "BankTrans", 14},
    {"Invoices", "Invoice", 14},
    {"Receipts", "Invoice", 24},
    {"Receipts", "PostalCode", 72},
    {"Customers", "PostalCode", 24},
    {"Invoices", "ShipPhoneNumber", 24},
    {"VendorInvoices", "ShipPhoneNumber", 72},
    {"BankTrans", "BankAccount", 32},
    {"Paychecks", "BankAccount", 72},
    {"BankTrans", "Notes", 72},
    {"Customers", "Notes", 254},
    {"Paychecks", "DateSort", 8},
    {"Paychecks", "Amount", 10},
    {"Employees", "EmpoyeeType", 22},
    {"Employees", "Password", 128},
    {"Employees", "Allowances", 1},
    {"Receipts", "ReceiptType", 18},
    // unknown names
    {"Employees", "EmployeeType", 0},
    {"Employee", "strNumber", 0},
    {"employees", "strNumber", 0},
};

// The lookup needs the table and column exactly as stored: employees in small letters gives 0, and
// the employee type is found only under EmpoyeeType. Widths belong to the pair of table and
// column, since strNumber is 4 wide in BankDeposits, 5 in DepartmentNames and 10 in Invoices.
TEST(Schema, ColumnWidthLookup)
{
    for (const WidthCase& c : kWidths)
        EXPECT_EQ(columnWidth(QLatin1String(c.table), QLatin1String(c.column)), c.width)
            << c.table << "." << c.column;
}

TEST(Schema, StatementsDeclareTextNocaseWithLengthCheckAndNoKeys)
{
    const auto* bd = findTable(u"BankDeposits");
    // The pointer is read through in the next line, so the test has to stop if the table was not
    // found.
    ASSERT_NE(bd, nullptr);
    const QString sql = createTableStatement(*bd);
    // The check has two parts because length() in SQLite stops at the first zero character. Two
    // letters, a zero character and 20 more letters have a length of 2 and would pass the first
    // part, but as a blob they are 23 bytes, more than the 10 allowed. Text without a zero
    // character is measured in characters alone.
    EXPECT_TRUE(sql.startsWith(QStringLiteral(
        "CREATE TABLE \"BankDeposits\" (\"BankTrans\" TEXT COLLATE NOCASE CHECK "
        "(length(\"BankTrans\") <= 10 AND (instr(\"BankTrans\", char(0)) = 0 OR "
        "length(CAST(\"BankTrans\" AS BLOB)) <= 10)), \"strNumber\" TEXT COLLATE NOCASE CHECK "
        "(length(\"strNumber\") <= 4 AND (instr(\"strNumber\", char(0)) = 0 OR "
        "length(CAST(\"strNumber\" AS BLOB)) <= 4)), ")))
        << sql.toStdString();
    // Each table must take rows with repeated numbers and missing values, so no key, uniqueness,
    // NOT NULL or default may appear. The search covers the whole statement, so a column with one
    // of these words in its name would fail as well.
    for (const auto& t : companyTables()) {
        const QString s = createTableStatement(t);
        EXPECT_FALSE(s.contains(QStringLiteral("PRIMARY"), Qt::CaseInsensitive));
        EXPECT_FALSE(s.contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive));
        EXPECT_FALSE(s.contains(QStringLiteral("NOT NULL"), Qt::CaseInsensitive));
        EXPECT_FALSE(s.contains(QStringLiteral("DEFAULT"), Qt::CaseInsensitive));
        // The tables need their rowid: the tests below read the newest row by it, and it gives the
        // order in which rows were stored.
        EXPECT_FALSE(s.contains(QStringLiteral("WITHOUT ROWID"), Qt::CaseInsensitive));
    }
    // The full list of statements is searched too, since a unique index would refuse duplicates
    // even where the table itself accepts them.
    for (const QString& s : schemaStatements())
        EXPECT_FALSE(s.contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive)) << s.toStdString();
}

// An empty schema (no rows) in a temporary folder.
class SchemaDb : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so each one starts with its own folder
    // and an empty file, and rows from one test are not seen by the next.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Schema.mdb"));
        // The empty third argument means no rows, so the tables start without the default entries.
        const auto r = createDatabaseFile(path, companyTables(), {});
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        // Opened after the file has been created. The pointer allows this, as the path is not
        // known until SetUp has run.
        db = std::make_unique<Probe>(path);
        ASSERT_TRUE(db->isOpen());
    }
    // The order of these members matters. They are destroyed from last to first, so the Probe goes
    // before the temporary folder that holds its file is removed.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<Probe> db;
};

// Compares the file itself with the schema: the list of tables, the triggers and the column
// details. An additional table or trigger fails just as a missing one does.
TEST_F(SchemaDb, FileHoldsExactlyTheTablesWithTheirColumns)
{
    QStringList expected;
    for (const auto& t : companyTables())
        expected << t.name;
    // Beside them, the marks that keep every table's rowids from reuse.
    expected << qm::data::kRowidTopTable;
    // Ordering by the rowid of sqlite_master gives the tables in the order they were created. That
    // is why the table of rowid marks is expected at the end, after the company tables.
    EXPECT_EQ(db->rows(QStringLiteral(
                  "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid")),
              expected);
    // And the triggers that keep them, exactly as an opening expects them.
    QStringList triggers;
    for (const auto& t : companyTables())
        for (const qm::data::RowIdentityTrigger& trigger : qm::data::rowIdentityTriggers(t.name))
            triggers << trigger.name + u'|' + trigger.sql;
    // The query for the triggers names no order, so both lists are sorted before they are
    // compared. Each entry holds the name and the full SQL text, so a trigger with the right name
    // but another body does not match.
    triggers.sort();
    QStringList stored = db->rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger'"));
    stored.sort();
    EXPECT_EQ(stored, triggers);
    for (const auto& t : companyTables()) {
        SCOPED_TRACE(t.name.toStdString());
        QStringList cols;
        for (const auto& c : t.columns)
            cols << c.name + QStringLiteral("|TEXT|0|<null>|0"); // type, notnull, default, pk
        EXPECT_EQ(db->rows(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk "
                                          "FROM pragma_table_info(?)"),
                           {t.name}),
                  cols);
        // A table name cannot be bound as a parameter in FROM, so it is put into the text in
        // quotes.
        EXPECT_EQ(db->value(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t.name)),
                  QStringLiteral("0"));
    }
}

// One value to insert into one column, and whether the file should take it.
struct StoreCase {
    const char* table;
    const char* column;
    QString value;
    bool stored;
};

// Many cases come in pairs, one value at the full width and one a character longer: 0001 fits the
// 4 of BankDeposits.strNumber and 00001 does not. The same 30 digits are refused by
// Invoices.ShipPhoneNumber, 24 wide, and taken by VendorInvoices.ShipPhoneNumber, 72 wide. The
// amount (9,999.99) is just 10 characters with its brackets and comma.
const StoreCase kStore[] = {
    {"BankDeposits", "strNumber", QStringLiteral("0001"), true},
    {"BankDeposits", "strNumber", QStringLiteral("00001"), false},
    {"PaymentMethods", "strNumber", QStringLiteral("00001"), true},
    {"PaymentMethods", "strNumber", QStringLiteral("000001"), false},
    {"Invoices", "ShipPhoneNumber", QString(24, u'5'), true},
    {"Invoices", "ShipPhoneNumber", QString(30, u'5'), false},
    {"VendorInvoices", "ShipPhoneNumber", QString(30, u'5'), true},
    {"Customers", "Notes", QString(254, u'n'), true},
    {"Customers", "Notes", QString(255, u'n'), false},
    {"Employees", "Allowances", QStringLiteral("9"), true},
    {"Employees", "Allowances", QStringLiteral("10"), false},
    {"Employees", "Password", QString(128, u'h'), true},
    {"Employees", "Password", QString(129, u'h'), false},
    {"Paychecks", "Amount", QStringLiteral("(9,999.99)"), true},
    {"Paychecks", "Amount", QStringLiteral("(10,000.00)"), false},
    // Width counts characters, not bytes.
    {"Company", "DateCreated", QString(8, QChar(0x00E9)), true},
    {"Company", "DateCreated", QString(9, QChar(0x00E9)), false},
    // The system's empty value, and a zero-length text.
    {"Company", "CoType", QStringLiteral(" "), true},
    {"Company", "CoType", QString(), true},
};

// Inserts each value into a row where the other columns stay unset, so a refusal can come only
// from the column under test. The cases share one file, and rows that were accepted stay in it for
// the later cases.
TEST_F(SchemaDb, StoresUpToTheWidthAndRefusesOneMore)
{
    for (const StoreCase& c : kStore) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " length "
                     + std::to_string(c.value.size()));
        // QString() is a null string, so an empty one is passed in its place. The case is meant to
        // test text of length zero, which is not the same as an SQL null.
        const int rc = db->exec(
            QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (?)").arg(c.table, c.column),
            {c.value.isNull() ? QStringLiteral("") : c.value});
        // A failed CHECK is expected as the primary code SQLITE_CONSTRAINT. The extended code for
        // a CHECK is a different number and would not match.
        EXPECT_EQ(rc, c.stored ? SQLITE_OK : SQLITE_CONSTRAINT);
        if (c.stored) {
            // The row just added has the highest rowid, so sorting downwards puts it first.
            // Reading it back shows that the value was kept as given and not cut. For the null
            // case the comparison still holds, as Qt treats null and empty strings as equal.
            EXPECT_EQ(db->value(QStringLiteral("SELECT \"%2\" FROM \"%1\" ORDER BY rowid DESC")
                                    .arg(c.table, c.column)),
                      c.value);
        }
    }
}

// Stores the same row twice and expects both to stay, since the tables have no key to refuse the
// second.
TEST_F(SchemaDb, UnsetColumnsAndDuplicatesAreAccepted)
{
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(db->exec(QStringLiteral(
                      "INSERT INTO BankTrans (strNumber, Payment) VALUES ('0000000001', '5.00')")),
                  SQLITE_OK);
    // Payee was not named in the insert and reads as null. The length check lets it pass because
    // length() of null is null, and SQLite treats a CHECK as failed only when its result is zero.
    EXPECT_EQ(db->rows(QStringLiteral("SELECT strNumber, Payee FROM BankTrans")),
              QStringList({"0000000001|<null>", "0000000001|<null>"}));
}

// Without quotes, 0000000003 is the number 3 and 12.50 the number 12.5. The TEXT columns turn them
// into text afterwards, when the zeros are already gone, so a search for 0000000003 would not find
// this row.
TEST_F(SchemaDb, NumericLiteralsAreStoredAsText)
{
    // An import writes unpadded numbers as plain literals.
    ASSERT_EQ(db->exec(QStringLiteral(
                  "INSERT INTO Items (strNumber, UnitPrice) VALUES (0000000003, 12.50)")),
              SQLITE_OK);
    // typeof is read beside each value because the printed result alone would not tell text from a
    // number.
    EXPECT_EQ(db->rows(QStringLiteral(
                  "SELECT strNumber, typeof(strNumber), UnitPrice, typeof(UnitPrice) FROM Items")),
              QStringList({"3|text|12.5|text"}));
}

// NOCASE is part of the column, so queries get this behaviour without asking for it. It folds the
// ASCII letters only; accented letters still differ by case.
TEST_F(SchemaDb, ComparisonsAndSortIgnoreCase)
{
    for (const char* name : {"bob", "Alice", "ADMIN", "carol"})
        ASSERT_EQ(db->exec(QStringLiteral("INSERT INTO Employees (strNumber, UserName) "
                                          "VALUES ('1', ?)"),
                           {QString::fromLatin1(name)}),
                  SQLITE_OK);
    // The name is stored as ADMIN and searched for as admin, and it comes back as it was stored.
    EXPECT_EQ(db->rows(QStringLiteral("SELECT UserName FROM Employees WHERE UserName = ?"),
                       {QStringLiteral("admin")}),
              QStringList({"ADMIN"}));
    // LIKE ignores the case of ASCII letters by its own default in SQLite, not through the
    // collation of the column.
    EXPECT_EQ(db->rows(QStringLiteral("SELECT UserName FROM Employees WHERE UserName LIKE 'B%'")),
              QStringList({"bob"}));
    EXPECT_EQ(db->rows(QStringLiteral("SELECT UserName FROM Employees ORDER BY UserName")),
              QStringList({"ADMIN", "Alice", "bob", "carol"}));
}

// Two things must hold together: a search by header number uses its index, and rows still come
// back in the order they were stored.
TEST_F(SchemaDb, LookupIndexesAreUsedAndKeepStoredOrder)
{
    // Rows stored out of key order, two sharing a header.
    const char* items[][2] = {{"0000000009", "0002"}, {"0000000001", "0001"},
                              {"0000000009", "0001"}, {"0000000005", "0001"}};
    for (const auto& it : items)
        ASSERT_EQ(db->exec(QStringLiteral("INSERT INTO InvoiceItems (InvoiceNumber, strNumber) "
                                          "VALUES (?, ?)"),
                           {QString::fromLatin1(it[0]), QString::fromLatin1(it[1])}),
                  SQLITE_OK);

    // The same text is used for the plan and for the real query, so the plan that is checked is
    // the one that produces the rows.
    const QString byHeader =
        QStringLiteral("SELECT InvoiceNumber, strNumber FROM InvoiceItems WHERE InvoiceNumber = ?");
    // The bound value need not exist: EXPLAIN QUERY PLAN describes how the search would run and
    // returns no rows of the table. Its lines are joined so that the index name can be looked for
    // in one string.
    const QString plan =
        db->rows(QStringLiteral("EXPLAIN QUERY PLAN ") + byHeader, {QStringLiteral("x")}).join(u' ');
    EXPECT_TRUE(plan.contains(QStringLiteral("ix_InvoiceItems_InvoiceNumber"))) << plan.toStdString();
    EXPECT_EQ(db->rows(byHeader, {QStringLiteral("0000000009")}),
              QStringList({"0000000009|0002", "0000000009|0001"}));

    // No condition on the key: stored order, not key order.
    EXPECT_EQ(db->rows(QStringLiteral("SELECT strNumber FROM InvoiceItems")),
              QStringList({"0002", "0001", "0001", "0001"}));
    // The query reads nothing but the indexed column, so SQLite might be able to answer it from an
    // index alone, and the numbers would then come out as 1, 5, 9, 9. The expected 9, 1, 9, 5
    // requires that a read without a condition goes through the table.
    EXPECT_EQ(db->rows(QStringLiteral("SELECT InvoiceNumber FROM InvoiceItems")),
              QStringList({"0000000009", "0000000001", "0000000009", "0000000005"}));
}

// Checks that the named columns have an index, and lets others exist beside them. The item tables
// are listed by the column that holds the number of their header.
TEST(SchemaIndexes, CoverKeysHeaderLinksAndJournalEntries)
{
    // Each index is written as table and column with a dot between them, since a column name alone
    // would not say which table it belongs to.
    QStringList names;
    for (const auto& i : lookupIndexes())
        names << i.table + u'.' + i.column;
    // A missing index changes no result, it just makes the search read the whole table, so this
    // list is where its loss would show.
    for (const char* expected :
         {"BankDeposits.BankTrans", "BankDeposits.strNumber", "CreditMemoItems.CreditMemo",
          "InvoiceItems.InvoiceNumber", "ReceiptItems.ReceiptNumber",
          "VendorInvoiceItems.InvoiceNumber", "VendorPOItems.PurchaseOrder",
          "VendorReturnItems.VendorReturn", "GeneralJournal.DocRef",
          "ChartofAccounts.AccountNumber", "Invoices.strNumber", "PaymentMethods.strNumber"})
        EXPECT_TRUE(names.contains(QLatin1String(expected))) << expected;
    // Tables without strNumber get none for it.
    EXPECT_FALSE(names.contains(QStringLiteral("Company.strNumber")));
    EXPECT_FALSE(names.contains(QStringLiteral("LogInMessage.strNumber")));
}

} // namespace
