// Importing an IIF file into a company: all seven tables replaced, or none.
#include "backup/iif.h"

#include "backup_fixture.h"
#include "support/refusal.h"
#include "support/write_lock.h"

#include <QDir>

namespace qm::backup::test {
namespace {

// Used just for membership tests, so the order of the names has no effect on the snapshots.
const QStringList kMasters = {"Items", "Customers", "Vendors", "Employees",
                              "ShippingMethods", "PaymentMethods", "PurchaseTerms"};

// Gives each test a company that already holds a customer and a user account. A successful import
// has to remove both, and a refused one has to leave both in place.
class IifImport : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        company = makeCompany(QStringLiteral("DB"));
        company.insert(QStringLiteral("Customers"), {{QStringLiteral("strNumber"), QStringLiteral("0000000001")},
                                                     {QStringLiteral("CustomerName"), QStringLiteral("Old Customer")}});
        // Has the same number that the first imported employee would get, which the paycheck test
        // below relies on.
        company.insert(QStringLiteral("Employees"), {{QStringLiteral("strNumber"), QStringLiteral("0000000001")},
                                                     {QStringLiteral("UserName"), QStringLiteral("boss")},
                                                     {QStringLiteral("Password"), fastHash(QStringLiteral("pw"))}});
    }

    // Each call writes to the same path, so a later file takes the place of an earlier one within
    // a test. Import or check a file before writing the next.
    QString file(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("export.IIF"));
        EXPECT_TRUE(writeBytesTo(path, bytes));
        return path;
    }

    // Keeps the tables in the order company.tables() lists them. Two snapshots compare equal only
    // if that order, the names and the contents agree.
    Snapshot masters() const
    {
        Snapshot s;
        for (const auto& t : company.tables())
            if (kMasters.contains(t.first))
                s.append(t);
        return s;
    }

    Company company;
};

const QByteArray kExport =
    "!HDR\tPROD\tVER\tREL\r\n"
    "!CUST\tNAME\tREFNUM\r\n"
    "CUST\tSmith\t\t\t\t123 Main St\tSpringfield, IL 62701\t\t\t\t\t\t\t\t555-1212\t\t\tsmith@x.com\t\r\n"
    "CUST\tSmith:Kitchen\t\r\n"
    "CUST\tJones\t\r\n"
    "!VEND\tNAME\r\n"
    "VEND\t\"Parts, Inc.\"\t\r\n"
    "!EMP\tNAME\r\n"
    "EMP\tMary Ann Smith\t\t\t\t\t12 Oak\tHelena, MT 59601\t\t\t\t\t\t123-45-6789\t\r\n"
    "!INVITEM\tNAME\r\n"
    "INVITEM\tWidget\t\t\t\tA widget\t\t\t\t\t\t\t12.5\t\r\n"
    "!SHIPMETH\tNAME\r\n"
    "SHIPMETH\tUPS\t\r\n"
    "SHIPMETH\tFedEx\t\r\n"
    "!PAYMETH\tNAME\r\n"
    "PAYMETH\tCheck\t\r\n"
    "!TERMS\tNAME\r\n"
    "TERMS\tNet 30\t"; // the last line without its line end

TEST_F(IifImport, TheSevenTablesAreReplacedByTheFile)
{
    // Taken before the import, and holds the tables outside the seven, so the last check can tell
    // whether the import changed one of them.
    const Snapshot chartBefore = [&] {
        Snapshot s;
        for (const auto& t : company.tables())
            if (!kMasters.contains(t.first))
                s.append(t);
        return s;
    }();
    const IifImportResult r = importIifFile(company.connectString, file(kExport));
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    // Sorting by rowid gives the rows in the order they were inserted. Two rows are left from
    // three CUST lines, and the old customer is gone.
    EXPECT_EQ(company.rows(QStringLiteral("SELECT strNumber, CustomerName, Address1, City, StateProvince, PostalCode, "
                                          "PhoneMain, Email FROM Customers ORDER BY rowid")),
              (QList<QStringList>{{"0000000001", "Smith", "123 Main St", "Springfield  ", "IL", "62701", "555-1212",
                                   "smith@x.com"},
                                  {"0000000002", "Jones", " ", " ", " ", " ", " ", " "}}));
    EXPECT_EQ(company.rows(QStringLiteral("SELECT strNumber, CompanyName FROM Vendors")),
              (QList<QStringList>{{"0000000001", "Parts, Inc."}}));
    // The account "boss" went with the old employees. The new row has a blank user name and
    // password but is active.
    EXPECT_EQ(company.rows(QStringLiteral("SELECT strNumber, FirstName, MiddleName, LastName, City, SSNumber, "
                                          "UserName, Password, Active FROM Employees")),
              (QList<QStringList>{{"0000000001", "Mary", "Ann", "Smith", "Helena  ", "123-45-6789", " ", " ", "Yes"}}));
    EXPECT_EQ(company.rows(QStringLiteral("SELECT strNumber, ItemName, Description, UnitPrice FROM Items")),
              (QList<QStringList>{{"0000000002", "Widget", "A widget", "12.5"}}))
        << "items continue the count of the employees before them";
    EXPECT_EQ(company.rows(QStringLiteral("SELECT strNumber, ShippingMethod FROM ShippingMethods ORDER BY rowid")),
              (QList<QStringList>{{"1", "UPS"}, {"2", "FedEx"}}));
    EXPECT_EQ(company.rows(QStringLiteral("SELECT strNumber, PaymentMethod FROM PaymentMethods")),
              (QList<QStringList>{{"1", "Check"}}));
    EXPECT_EQ(company.rows(QStringLiteral("SELECT strNumber, PurchaseTerm FROM PurchaseTerms")),
              (QList<QStringList>{{"1", "Net 30"}}));

    Snapshot chartAfter;
    for (const auto& t : company.tables())
        if (!kMasters.contains(t.first))
            chartAfter.append(t);
    EXPECT_EQ(chartAfter, chartBefore) << "nothing else is touched";
}

// The employees replaced keep their paychecks: an imported employee is
// never given a number they name, and his year to date starts from nothing.
TEST_F(IifImport, AnImportedEmployeePassesOverNumbersThePaychecksName)
{
    // One number ties the rows together: the paycheck names it as its employee and as its bank
    // entry, and the BankTrans row below bears it.
    const QString paid = QStringLiteral("0000000001");
    company.insert(QStringLiteral("Paychecks"), {{QStringLiteral("strNumber"), paid},
                                                 {QStringLiteral("BankNumber"), paid},
                                                 {QStringLiteral("EmployeeNumber"), paid},
                                                 {QStringLiteral("Employee"), QStringLiteral("Boss")}});
    company.insert(QStringLiteral("BankTrans"), {{QStringLiteral("strNumber"), paid},
                                                 {QStringLiteral("BankTrans"), QStringLiteral("Bt-1")},
                                                 {QStringLiteral("Type"), QStringLiteral("E")}});
    const IifImportResult r = importIifFile(company.connectString, file(kExport));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The !EMP header restarts the count, so Smith would be 0000000001. The paycheck names that
    // number, so he gets the next one.
    EXPECT_EQ(company.rows(QStringLiteral("SELECT strNumber, LastName FROM Employees")),
              (QList<QStringList>{{"0000000002", "Smith"}}));
    // The paycheck is left as it was and still names number 1, which no employee bears after the
    // import.
    EXPECT_EQ(company.rows(QStringLiteral("SELECT EmployeeNumber FROM Paychecks")), (QList<QStringList>{{paid}}));
    // The other cards are numbered as before: nothing names them by number.
    EXPECT_EQ(company.rows(QStringLiteral("SELECT strNumber FROM Customers ORDER BY rowid")),
              (QList<QStringList>{{"0000000001"}, {"0000000002"}}));
}

TEST_F(IifImport, EveryKindOfLineEndReadsTheSameRecords)
{
    ASSERT_TRUE(importIifFile(company.connectString, file(kExport)).ok);
    // The import of the CRLF file is the yardstick for the other three line ends.
    const Snapshot expected = masters();
    QByteArray lf = kExport;
    lf.replace("\r\n", "\n");
    QByteArray cr = kExport;
    cr.replace("\r\n", "\r");
    QByteArray mixed = kExport;
    // Here Jones's record ends in a CR alone and the vendor header in an LF alone, while the other
    // lines keep CRLF. A reader that settles on one line end for the whole file would join or
    // split records.
    mixed.replace("CUST\tJones\t\r\n", "CUST\tJones\t\r").replace("!VEND\tNAME\r\n", "!VEND\tNAME\n");
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"LF", lf}, {"CR alone, as older exports have", cr}, {"mixed", mixed}};
    for (const auto& c : cases) {
        // The tables already match `expected` from the import before. Without this deletion, an
        // import that wrote nothing would pass as well.
        company.execute(QStringLiteral("DELETE FROM Customers"));
        const IifImportResult r = importIifFile(company.connectString, file(c.bytes));
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error.toStdString();
        EXPECT_EQ(masters(), expected) << c.what;
    }
}

// An import replaces seven tables at once, as a restore replaces them all,
// and waits as long for another workstation (30 seconds), from the opening
// of the company file on: a lock that keeps even reads out for longer than a
// command's five seconds is waited for, not refused. Here a command waits
// one second and the lock is held until the import has waited two.
TEST_F(IifImport, ItWaitsPastACommandsFiveSecondsForALockFromTheOpeningOn)
{
    // Sets the wait of a single command to one second, so the test need not last longer than the
    // real five.
    qm::test::RealLockWaits realWaits(1000);
    const QString path = file(kExport);
    // Exclusive, because a lesser lock would still let reads through and the opening of the
    // company would not be put to the test.
    qm::test::WriteLock lock(company.dbPath, qm::test::WriteLock::Exclusive);
    // Has to be arranged before the import, which does not return while it waits. Two seconds is
    // twice the wait of a command, so an import with just a command's patience would fail here.
    lock.releaseOnceWaited(2000);
    const IifImportResult r = importIifFile(company.connectString, path);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Shows that the import got through because the lock was given up, not because it went round
    // it.
    EXPECT_FALSE(lock.isHeld());
    EXPECT_EQ(company.rows(QStringLiteral("SELECT CustomerName FROM Customers ORDER BY rowid")),
              (QList<QStringList>{{"Smith"}, {"Jones"}}));
}

TEST_F(IifImport, AFileWithoutRecordsIsRefusedAndChangesNothing)
{
    const Snapshot before = masters();
    // These files begin with !HDR, so they pass the header check and are refused for their
    // contents: a header with a transaction line, a header alone, and a CUST with no tab after it,
    // which has no record type.
    for (const QByteArray& bytes : {QByteArray("!HDR\tPROD\r\n!CUST\tNAME\r\nTRNS\t1\t2\r\n"), QByteArray("!HDR\r\n"),
                                    QByteArray("!HDR\tPROD\r!CUST\tNAME\rCUST\r")}) {
        const IifImportResult r = importIifFile(company.connectString, file(bytes));
        EXPECT_FALSE(r.ok) << bytes.constData();
        EXPECT_TRUE(r.error.contains(QStringLiteral("no records"))) << r.error.toStdString();
        EXPECT_EQ(masters(), before) << bytes.constData();
    }
}

TEST_F(IifImport, AFailureHalfWayLeavesTheMastersAsTheyWere)
{
    // The database refuses the vendor, long after the customers went in.
    const qm::test::Refusal refusal(QStringLiteral("BEFORE INSERT ON Vendors"), QStringLiteral("vendor refused"));
    const Snapshot before = masters();
    // With an empty snapshot the comparison after the failure would prove nothing.
    ASSERT_FALSE(before.isEmpty());
    const IifImportResult r = importIifFile(company.connectString, file(kExport));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("vendor refused"))) << r.error.toStdString();
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Line 7 "))) << r.error.toStdString();
    EXPECT_EQ(masters(), before);
    // The vendor comes before the employee in the file, so no new employee had been read yet. The
    // old account is there because the emptying of the tables was undone too.
    EXPECT_EQ(company.rows(QStringLiteral("SELECT UserName FROM Employees")), (QList<QStringList>{{"boss"}}))
        << "the user accounts are still there";
}

// The check looks at the very start of the file: a blank or an empty line before !HDR, or lower
// case, makes it invalid. An empty file that exists is Invalid and not Missing.
TEST_F(IifImport, OnlyFilesThatBeginWithTheHeaderAreImported)
{
    const struct {
        QByteArray bytes;
        IifFileCheck check;
    } cases[] = {
        {"!HDR\tPROD\r\n", IifFileCheck::Ok},
        {"!HDR", IifFileCheck::Ok},
        {"!HDRX\r\n", IifFileCheck::Ok}, // only the first four characters count
        {"!hdr\tPROD\r\n", IifFileCheck::Invalid},
        {" !HDR\tPROD\r\n", IifFileCheck::Invalid},
        {"\r\n!HDR\r\n", IifFileCheck::Invalid},
        {"", IifFileCheck::Invalid},
    };
    const Snapshot before = masters();
    for (const auto& c : cases) {
        const QString path = file(c.bytes);
        EXPECT_EQ(checkIifFile(path), c.check) << c.bytes.constData();
        // Files that pass the check are not imported here, since a bare header would be refused
        // anyway for having no records.
        if (c.check == IifFileCheck::Invalid) {
            // The import makes the header check itself and does not depend on the caller having
            // called checkIifFile() first.
            EXPECT_FALSE(importIifFile(company.connectString, path).ok);
            EXPECT_EQ(masters(), before) << c.bytes.constData();
        }
    }
    // A folder exists under its path but cannot be read as a file, so it counts as Missing, like a
    // path with nothing there and a null path.
    QDir(dir.path()).mkdir(QStringLiteral("folder.IIF"));
    EXPECT_EQ(checkIifFile(dir.filePath(QStringLiteral("folder.IIF"))), IifFileCheck::Missing);
    EXPECT_EQ(checkIifFile(dir.filePath(QStringLiteral("none.IIF"))), IifFileCheck::Missing);
    EXPECT_EQ(checkIifFile(QString()), IifFileCheck::Missing);
}

} // namespace
} // namespace qm::backup::test
