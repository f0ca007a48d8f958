/*
 * Tests the making of a company file: its default rows, its creation date, how its path is
 * treated, and what remains on disk when creation is refused or fails. Each test works in its own
 * temporary folder, creates a file there, then reads it back through a separate SQLite connection
 * or compares the folder's contents. Later tests add the definition file written beside the
 * program and the layout number that decides whether a file may be opened.
 */
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "database/probe.h"
#include "database/schema.h"
#include "platform/data.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qm::database;
using qm::database::test::Probe;

namespace {

using qm::database::test::readBytes;

// Hidden files and folders are included so that anything left behind, such as a journal, shows up
// in the comparison.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
}

// Fixes the creation date, which the rows then show as 04/09/07, so that expected values do not
// depend on the day of the run.
CreateOptions april9(ChartVariant variant = ChartVariant::SetupSingle)
{
    return {QDate(2007, 4, 9), variant};
}

class CreateDb : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString at(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(CreateDb, NewDatabaseHoldsExactlyTheDefaultRows)
{
    const QString path = at(QStringLiteral("DB.mdb"));
    const auto r = createCompanyDatabase(path, april9());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(filesIn(dir.path()), QStringList({"DB.mdb"})); // no journal left behind

    Probe db(path);
    ASSERT_TRUE(db.isOpen());
    // Only tables that start with rows are listed; the loop below expects 0 for every other table
    // of the layout.
    const QMap<QString, int> filled = {
        {"Company", 1},        {"ChartofAccounts", 144}, {"EmployeePositions", 8},
        {"LogInMessage", 1},   {"PaymentMethods", 9},    {"PurchaseTerms", 6},
        {"ShippingMethods", 9},
    };
    for (const auto& t : companyTables())
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t.name)).toInt(),
                  filled.value(t.name, 0))
            << t.name.toStdString();

    EXPECT_EQ(db.rows(QStringLiteral("SELECT * FROM Company")),
              QStringList({"04/09/07| | | | | | |USA| | | | | | | | | "}));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT * FROM LogInMessage")),
              QStringList({"04/09/07|Log In Message"}));
    // Ordering by rowid gives the order of insertion, so the first and last rows also pin down the
    // sequence of the chart.
    const QStringList chart = db.rows(QStringLiteral("SELECT * FROM ChartofAccounts ORDER BY rowid"));
    ASSERT_EQ(chart.size(), 144);
    EXPECT_EQ(chart.first(), QStringLiteral("101|ASSETS|CASH RELATED ACCOUNTS|Cash"));
    EXPECT_EQ(chart.last(),
              QStringLiteral("557|OPERATING EXPENSES|OTHER EXPENSES|Employee Benefit Expense"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT * FROM ChartofAccounts WHERE AccountNumber = '218'")),
              QStringLiteral("218|LIABILITIES|EMPLOYEE PAYROLL RELATED PAYABLES|"
                             "401K Savings Bond Deductions Payable"));
    // The same term is expected under two numbers; the duplicate belongs to the default rows and
    // must not be merged.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT strNumber FROM PurchaseTerms "
                                     "WHERE PurchaseTerm = '2%-10/Net 30' ORDER BY rowid")),
              QStringList({"00002", "00006"}));
    // Descending order brings the last row inserted to the front, where value() picks it up.
    EXPECT_EQ(db.value(QStringLiteral("SELECT * FROM ShippingMethods ORDER BY rowid DESC")),
              QStringLiteral("00009|UPS"));
    // The next record numbers the lookup windows will hand out.
    EXPECT_EQ(db.value(QStringLiteral("SELECT max(CAST(strNumber AS INTEGER)) + 1 FROM "
                                      "PaymentMethods")),
              QStringLiteral("10"));
}

TEST_F(CreateDb, CreationDateComesFromTheClock)
{
    qm::us::setNow(QDateTime(QDate(2031, 1, 2), QTime(23, 59, 59)));
    const QString path = at(QStringLiteral("Clock.mdb"));
    const auto r = createCompanyDatabase(path);
    // The clock is released before the assertion, since a failed ASSERT leaves the test at once
    // and would carry the fixed time into later tests.
    qm::us::clearNow();
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    Probe db(path);
    EXPECT_EQ(db.value(QStringLiteral("SELECT DateCreated FROM Company")), QStringLiteral("01/02/31"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT DateCreated FROM LogInMessage")),
              QStringLiteral("01/02/31"));
}

TEST_F(CreateDb, SetupVariantWritesItsOwnWording)
{
    const QString path = at(QStringLiteral("Net.mdb"));
    // The wording differs by variant: account 218 reads "401K Deductions Payable" here but "401K
    // Savings Bond Deductions Payable" in the variant april9() uses by default.
    ASSERT_TRUE(createCompanyDatabase(path, april9(ChartVariant::Setup)).ok());
    Probe db(path);
    EXPECT_EQ(db.rows(QStringLiteral("SELECT AccountNumber, AccountDescription FROM "
                                     "ChartofAccounts WHERE AccountNumber IN ('218','223','531') "
                                     "ORDER BY rowid")),
              QStringList({"218|401K Deductions Payable", "223|Workers Compensation Ins Payable",
                           "531|Workers Compensation Ins Expense"}));
}

TEST_F(CreateDb, PathIsUsedUnchanged)
{
    // Outer spaces, a missing extension and a colon must all reach the disk as given, with nothing
    // trimmed or appended.
    for (const char* name : {" Blank Co .mdb ", "NoExtension", "file:Acme.mdb"}) {
        const QString path = at(QString::fromLatin1(name));
        const auto r = createCompanyDatabase(path, april9());
        ASSERT_TRUE(r.ok()) << name << ": " << r.error.toStdString();
        EXPECT_TRUE(QFileInfo(path).isFile()) << name;
    }
    EXPECT_EQ(filesIn(dir.path()).size(), 3) << filesIn(dir.path()).join(u',').toStdString();
}

TEST_F(CreateDb, ExistingFileIsNeverTouched)
{
    const QString path = at(QStringLiteral("DB.mdb"));
    {
        // The inner block closes the file, so its contents are written before the permissions and
        // time are recorded.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("someone else's data");
    }
    // Read-only permission is an uncommon state, so a file that was replaced or had its
    // permissions reset would be noticed.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    const auto permissions = QFile::permissions(path);
    const auto before = QFileInfo(path).lastModified();

    const auto r = createCompanyDatabase(path, april9());
    EXPECT_EQ(r.status, CreateResult::Status::Exists);
    EXPECT_EQ(r.error, QStringLiteral("WARNING: ") + path
                           + QStringLiteral(" Exists.\r\nData Base will not be created."));
    EXPECT_EQ(readBytes(path), QByteArray("someone else's data"));
    EXPECT_EQ(QFile::permissions(path), permissions);
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
    EXPECT_EQ(filesIn(dir.path()), QStringList({"DB.mdb"}));
    EXPECT_EQ(existsWarningTitle(), QStringLiteral("Warning"));
}

struct FailCase {
    const char* what;
    QString name;      // relative to the temporary folder
    const char* inWay; // file or folder made first, nullptr for none
    bool inWayIsFolder;
};

TEST_F(CreateDb, FailureLeavesNothingBehind)
{
    // The journal case has no J.mdb, only the file name SQLite would use for that database's
    // rollback journal. Creation must fail and leave that file's bytes as they were.
    const FailCase cases[] = {
        {"missing folder", QStringLiteral("none/DB.mdb"), nullptr, false},
        {"folder at the path", QStringLiteral("Folder.mdb"), "Folder.mdb", true},
        {"leftover journal", QStringLiteral("J.mdb"), "J.mdb-journal", false},
        {"empty path", QString(), nullptr, false},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir d;
        ASSERT_TRUE(d.isValid());
        if (c.inWay) {
            if (c.inWayIsFolder) {
                ASSERT_TRUE(QDir(d.path()).mkdir(QLatin1String(c.inWay)));
            } else {
                QFile f(d.filePath(QLatin1String(c.inWay)));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("junk");
            }
        }
        // Taken after the obstacle is in place, so the later comparison expects the obstacle to
        // remain and nothing to be added.
        const QStringList before = filesIn(d.path());
        // Joining an empty name to the folder would give the folder's path, so the empty path is
        // passed on as it is.
        const QString path = c.name.isEmpty() ? QString() : d.filePath(c.name);
        const auto r = createCompanyDatabase(path, april9());
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(filesIn(d.path()), before);
        if (c.inWay && !c.inWayIsFolder) {
            EXPECT_EQ(readBytes(d.filePath(QLatin1String(c.inWay))), QByteArray("junk"));
        }
    }
}

TEST_F(CreateDb, FailureMidWayRemovesTheNewFile)
{
    const QString path = at(QStringLiteral("Half.mdb"));
    // Tables are made and two rows go in before the third is refused.
    QList<DefaultRow> rows = defaultRows(QStringLiteral("04/09/07"));
    // Index 3 puts this row behind three default ones, so the failure comes when the file already
    // has content. It fills only strNumber.
    rows.insert(3, {QStringLiteral("BankDeposits"), {QStringLiteral("strNumber")},
                    {QStringLiteral("00001")}});
    const auto r = createDatabaseFile(path, companyTables(), rows);
    EXPECT_EQ(r.status, CreateResult::Status::Failed);
    EXPECT_TRUE(r.error.contains(QStringLiteral("BankDeposits"))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(path)) << r.error.toStdString();
    EXPECT_TRUE(filesIn(dir.path()).isEmpty()) << filesIn(dir.path()).join(u',').toStdString();

    // A table the store refuses, after others were made.
    QList<qm::data::TableDef> tables = companyTables().mid(0, 5);
    // SQLite ignores case in column names, so "A" and "a" are a duplicate and the sixth table
    // cannot be made.
    tables.append({QStringLiteral("Twice"), {{QStringLiteral("A"), 1}, {QStringLiteral("a"), 1}}});
    // No rows are passed, so a refused table is the only failure being tried.
    const auto t = createDatabaseFile(path, tables, {});
    EXPECT_EQ(t.status, CreateResult::Status::Failed);
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());

    // The same path works once the cause is gone.
    EXPECT_TRUE(createCompanyDatabase(path, april9()).ok());
}

TEST_F(CreateDb, SetUpWritesDatabaseAndDefinition)
{
    // A second folder stands in for the program's, which lets the test see the database and its
    // definition apart.
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    const QString path = at(QStringLiteral("Acme.mdb"));
    const auto r = setUpCompanyDatabase(path, program.path(), april9());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // The definition takes the database's file name without its extension: Acme.mdb gives Acme and
    // Acme.dsn.
    EXPECT_EQ(r.dsnName, QStringLiteral("Acme"));
    EXPECT_EQ(r.dsnPath, program.path() + QStringLiteral("/Acme.dsn"));
    EXPECT_EQ(readDsnDatabasePath(r.dsnPath), path);
    EXPECT_EQ(Probe(path).value(QStringLiteral("SELECT count(*) FROM ChartofAccounts")),
              QStringLiteral("144"));

    // A second run at the same path is refused and changes nothing.
    const QByteArray dsn = readBytes(r.dsnPath);
    const auto again = setUpCompanyDatabase(path, program.path(), april9());
    EXPECT_EQ(again.status, CreateResult::Status::Exists);
    EXPECT_EQ(readBytes(r.dsnPath), dsn);
}

TEST_F(CreateDb, SetUpCreatesNothingWhenNoDefinitionCanBeWritten)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    // The database folder is usable in each case; it is the definition's name or folder that makes
    // the set-up fail.
    const struct {
        const char* what;
        QString dbName;
        QString programFolder;
    } cases[] = {
        {"name too short", QStringLiteral("a.m"), program.path()},
        {"outside Windows-1252", QStringLiteral("\u03a9mega.mdb"), program.path()},
        {"program folder missing", QStringLiteral("Acme.mdb"), program.filePath("none")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = setUpCompanyDatabase(at(c.dbName), c.programFolder, april9());
        EXPECT_EQ(r.status, CreateResult::Status::Failed);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(filesIn(dir.path()).isEmpty()) << filesIn(dir.path()).join(u',').toStdString();
        // Also covers the missing program folder: "none" must not have been created inside this
        // one.
        EXPECT_TRUE(filesIn(program.path()).isEmpty());
    }
}

} // namespace

// The file records the layout it was made with, so a later layout can tell
// old files from new; a file from a newer program is refused, not damaged.
TEST_F(CreateDb, FileRecordsItsLayoutAndNewerLayoutsAreRefused)
{
    const QString path = at(QStringLiteral("DB.mdb"));
    ASSERT_TRUE(createCompanyDatabase(path, april9()).ok());
    {
        // The block closes the probe before the file is opened through Connection.
        Probe db(path);
        EXPECT_EQ(db.value(QStringLiteral("PRAGMA user_version")).toInt(), qm::data::kSchemaVersion);
    }
    EXPECT_NO_THROW(qm::data::Connection::openFile(path));

    struct Case { int version; bool opens; };
    // The newer layout has to come last. Each pass opens the file normally to store its number,
    // and once a newer number is stored that opening is refused.
    for (const Case c : {Case{0, true}, Case{qm::data::kSchemaVersion, true},
                         Case{qm::data::kSchemaVersion + 1, false}}) {
        // The temporary connection ends with this statement, so the next opening reads the stored
        // number afresh.
        qm::data::Connection::openFile(path).execute(
            QStringLiteral("PRAGMA user_version = %1").arg(c.version));
        if (c.opens) {
            EXPECT_NO_THROW(qm::data::Connection::openFile(path)) << c.version;
        } else {
            try {
                // The exception is caught by hand so that its message can be checked as well as
                // its type.
                qm::data::Connection::openFile(path);
                ADD_FAILURE() << "layout " << c.version << " opened";
            } catch (const qm::data::DataError& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("newer version"))) << e.what();
            }
        }
    }
}
