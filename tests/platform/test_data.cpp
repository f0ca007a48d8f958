/*
 * Exercises the database layer on real files in temporary directories: connections, transactions,
 * the Recordset that keeps edits in memory until updateBatch() writes them, and the helpers that
 * tie a window's boxes and unsaved marks to a Recordset. Tests on the DataTest fixture start from
 * the same five Items rows and an empty ItemCategories table; many open a second Connection on the
 * same path to act as another workstation. The usual path is open, move, edit, updateBatch(), then
 * a plain SQL read, so that what was stored is checked apart from what the Recordset shows. Tests
 * of long lists add thousands of rows and run the event loop, because the remaining rows arrive
 * while events are processed.
 */
#include "platform/data.h"
#include "platform/textfile.h"
#include "platform/unsavededits.h"
#include "support/event_loop_watch.h"
#include "support/write_lock.h"

#include <utility>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qm::data;

namespace {

// Tests depend on both the order and the widths here. ItemName must stay at index 1 and Category
// at index 2, since some tests address columns by number. The width limits of 10, 12 and 5 are
// what the overlong values in later tests exceed by one or two characters.
const TableDef kItems{QStringLiteral("Items"),
                      {{QStringLiteral("strNumber"), 10},
                       {QStringLiteral("ItemName"), 12},
                       {QStringLiteral("Category"), 5},
                       {QStringLiteral("TotalDue"), 16}}};
// Category is wider here (24) than in Items (5), so the awkward texts of the quoting test fit,
// while '00001' fills strNumber exactly.
const TableDef kCats{QStringLiteral("ItemCategories"),
                     {{QStringLiteral("strNumber"), 5}, {QStringLiteral("Category"), 24}}};

// Reads one column through the Recordset's own view, so sort, filter and pending edits all show in
// the result. It moves the current row and leaves the set at EOF; a test that cares about the
// position must set it again afterwards. NULL becomes "<null>" so that it cannot be mistaken for
// empty text.
QStringList column(Recordset& rs, const QString& name)
{
    QStringList out;
    for (rs.moveFirst(); !rs.isEOF(); rs.moveNext())
        out << (rs.isNull(name) ? QStringLiteral("<null>") : rs.field(name));
    return out;
}

// Reads what a connection sees in the file, bypassing any Recordset. Just the first result column
// is kept, which is why callers join several columns with || to compare whole rows. In SQL, ||
// with a NULL operand gives NULL, so queries over columns that may be unset wrap them in ifnull or
// coalesce.
QStringList column(Connection& c, const QString& sql, const Params& params = {})
{
    QStringList out;
    const QueryResult r = c.query(sql, params);
    for (const auto& row : r.rows)
        out << (row.at(0).isValid() ? row.at(0).toString() : QStringLiteral("<null>"));
    return out;
}

// Turns a thrown DataError into its kind so that it can be compared in one line. Exceptions of
// another type are not caught here and fail the test through the framework.
template <typename F>
ErrorKind errorOf(F&& f)
{
    try {
        f();
    } catch (const DataError& e) {
        return e.kind();
    }
    // Some callers expect ErrorKind::Other, the very value returned below. The recorded failure is
    // therefore what makes the test fail when nothing was thrown.
    ADD_FAILURE() << "no DataError thrown";
    return ErrorKind::Other;
}

// Gives each test its own directory, file and connection, so a test may change or delete rows
// without affecting the next one.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs against
        // a missing directory.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("DB.mdb"));
        // The file has to be created first, because openFile() refuses a path that does not exist.
        createDatabase(path, {kItems, kCats});
        db = Connection::openFile(path);
        // Insertion order gives the rowid order that many expectations use as the read order. The
        // mixed case (banana, Apple; tools, TOOLS) is what makes the case-insensitive tests
        // meaningful. TotalDue is text, so "(5.00)" and "1,250.00" are compared as characters and
        // not as amounts.
        const char* rows[][4] = {
            {"0000000001", "Hammer", "tools", "10.00"},
            {"0000000002", "banana", "food", "0.00"},
            {"0000000003", "Apple", "food", "(5.00)"},
            {"0000000004", "Bolt", "TOOLS", "1,250.00"},
            {"0000000005", "apricot", "food", "3.00"},
        };
        for (const auto& r : rows)
            db.execute(QStringLiteral("INSERT INTO Items (strNumber,ItemName,Category,TotalDue) VALUES (?,?,?,?)"),
                       {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]),
                        QString::fromLatin1(r[3])});
    }

    // Members are destroyed in reverse order: the connection goes before the directory that holds
    // its file. Declaring db ahead of dir would have the directory removed while the database was
    // still open.
    QTemporaryDir dir;
    QString path;
    Connection db;
};

} // namespace

// ---- Connection ---------------------------------------------------------

TEST(DataConnection, MissingDatabaseIsAnErrorAndCreatesNothing)
{
    // SQLite's default open mode creates a missing file, which would make a mistyped path look
    // like an empty database. The exists() checks show that a refused open leaves nothing behind.
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("DB.mdb"));
    EXPECT_EQ(errorOf([&] { Connection::openFile(missing); }), ErrorKind::MissingFile);
    EXPECT_FALSE(QFileInfo::exists(missing));

    // Through a definition naming the missing file, and a missing definition.
    const QString dsn = dir.filePath(QStringLiteral("DB.dsn"));
    // Thirteen filler lines put DBQ on the fourteenth line, the position from which the path is
    // read. With fewer lines the error would come from the short definition and not from the
    // missing database.
    QStringList lines(13, QStringLiteral("x=y"));
    lines << QStringLiteral("DBQ=") + missing;
    ASSERT_TRUE(qm::files::writeLines(dsn, lines));
    EXPECT_EQ(errorOf([&] { Connection::open(QStringLiteral("FILEDSN=") + dsn); }), ErrorKind::MissingFile);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(errorOf([&] { Connection::open(QStringLiteral("FILEDSN=") + dir.filePath(QStringLiteral("No.dsn"))); }),
              ErrorKind::MissingFile);
}

TEST(DataConnection, ConnectStringAndDefinitionLines)
{
    // The key is matched whatever its letter case, and the path after it is returned unchanged.
    // "DSN=DB" names no definition file and must not be taken for one.
    struct Case { const char* text; const char* dsn; };
    const Case cases[] = {
        {"FILEDSN=C:\\Prog\\DB.dsn", "C:\\Prog\\DB.dsn"},
        {"filedsn=/opt/q/DB.dsn", "/opt/q/DB.dsn"},
        {"DSN=DB", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Connection::dsnPathFromConnectString(QString::fromLatin1(c.text)), QString::fromLatin1(c.dsn)) << c.text;

    QTemporaryDir dir;
    const QString dbPath = dir.filePath(QStringLiteral("Acme.mdb"));
    createDatabase(dbPath, {kCats});
    const QString dsn = dir.filePath(QStringLiteral("Acme.dsn"));
    // DBQ is the fourteenth entry, index 13. Adding or removing a line above it changes which line
    // is read as the path.
    const QStringList lines{
        "[ODBC]", "DRIVER=Microsoft Access Driver (*.mdb)", "UID=admin", "UserCommitSync=Yes", "Threads=3",
        "SafeTransactions=0", "PageTimeout=5", "MaxScanRows=8", "MaxBufferSize=512", "ImplicitCommitSync=Yes",
        "FIL=MS Access", "DriverId=25", "DefaultDir=" + dir.path() + "/", "DBQ=" + dbPath};
    ASSERT_TRUE(qm::files::writeLines(dsn, lines));
    EXPECT_EQ(Connection::databasePathFromDsn(dsn), dbPath);
    Connection c = Connection::open(QStringLiteral("FILEDSN=") + dsn);
    EXPECT_EQ(c.databasePath(), dbPath);
    // execute() reports the number of rows affected, here the one inserted.
    EXPECT_EQ(c.execute(QStringLiteral("INSERT INTO ItemCategories (strNumber,Category) VALUES ('00001','Parts')")), 1);
    // SQLite's WAL mode needs every user of the file to be on one machine, so a database file
    // shared between workstations depends on a rollback journal such as "delete".
    EXPECT_EQ(column(c, QStringLiteral("PRAGMA journal_mode")), QStringList{"delete"});

    // The path is taken by position: a short definition names no database.
    ASSERT_TRUE(qm::files::writeLines(dsn, lines.mid(0, 13)));
    // mid(0, 13) keeps indexes 0 to 12 and so drops just the DBQ line. The error must come even
    // though the database file itself exists.
    EXPECT_EQ(errorOf([&] { Connection::databasePathFromDsn(dsn); }), ErrorKind::MissingFile);
}

TEST_F(DataTest, BoundValuesKeepQuotesAndNull)
{
    // Each of these would change the meaning of a statement if pasted into its text: a quote ends
    // a literal, and %, _ and * are wildcards in patterns. Bound as values, they must come back
    // character for character.
    const QStringList tricky{"O'Brien", "a''b", "x'); DROP", "\"q\"", "%_*"};
    // Numbers run from 10 to 14 in list order, so O'Brien is stored under 10. The lookup further
    // down by 'o'brien' expects that number, which shows that a bound value is compared without
    // regard to case as well.
    int n = 10;
    for (const QString& t : tricky)
        db.execute(QStringLiteral("INSERT INTO ItemCategories (strNumber,Category) VALUES (?,?)"),
                   {QString::number(n++), t});
    // An invalid QVariant stands for NULL. The read through column() has to give "<null>" for it,
    // after the five texts.
    db.execute(QStringLiteral("INSERT INTO ItemCategories (strNumber,Category) VALUES (?,?)"), {QStringLiteral("99"), QVariant()});
    EXPECT_EQ(column(db, QStringLiteral("SELECT Category FROM ItemCategories ORDER BY rowid")),
              tricky + QStringList{"<null>"});
    EXPECT_EQ(column(db, QStringLiteral("SELECT strNumber FROM ItemCategories WHERE Category = ?"), {QStringLiteral("o'brien")}),
              QStringList{"10"});
    // SQLite by itself treats a placeholder without a value as NULL, and the query would quietly
    // match nothing. The layer is expected to report the forgotten value as an error.
    EXPECT_EQ(errorOf([&] { db.query(QStringLiteral("SELECT * FROM Items WHERE strNumber = ?")); }), ErrorKind::Other);
    // One statement per call; a second one is refused, not run.
    EXPECT_EQ(errorOf([&] { db.execute(QStringLiteral("DELETE FROM Items; DELETE FROM ItemCategories")); }), ErrorKind::Other);
    // A single trailing semicolon is accepted. The count of 5 also proves that the first half of
    // the refused double statement did not run.
    EXPECT_EQ(column(db, QStringLiteral("SELECT count(*) FROM Items;")), QStringList{"5"});
}

TEST_F(DataTest, ColumnWidthIsEnforced)
{
    // The limits are inclusive: 12 characters of ItemName are stored and 13 are refused, 10 of
    // strNumber are stored and 11 are refused. SQLite does not enforce a declared text length
    // itself, so this depends on how createDatabase() builds the table.
    const QString insert = QStringLiteral("INSERT INTO Items (strNumber,ItemName) VALUES (?,?)");
    EXPECT_EQ(db.execute(insert, {QStringLiteral("0000000009"), QString(12, u'x')}), 1);
    EXPECT_EQ(errorOf([&] { db.execute(insert, {QStringLiteral("0000000010"), QString(13, u'x')}); }), ErrorKind::Constraint);
    EXPECT_EQ(errorOf([&] { db.execute(insert, {QStringLiteral("00000000011"), QStringLiteral("y")}); }), ErrorKind::Constraint);
    // Unset columns stay allowed.
    EXPECT_EQ(db.execute(QStringLiteral("INSERT INTO Items (strNumber) VALUES ('0000000012')")), 1);
}

TEST_F(DataTest, TextIgnoresAsciiCaseInSql)
{
    // Equality, LIKE and ORDER BY all have to ignore ASCII case. Under plain byte order the last
    // query would give Apple, Bolt, Hammer, apricot, banana, because capitals sort before small
    // letters.
    EXPECT_EQ(column(db, QStringLiteral("SELECT strNumber FROM Items WHERE Category = 'Tools' ORDER BY rowid")),
              (QStringList{"0000000001", "0000000004"}));
    EXPECT_EQ(column(db, QStringLiteral("SELECT ItemName FROM Items WHERE ItemName LIKE 'A%' ORDER BY rowid")),
              (QStringList{"Apple", "apricot"}));
    EXPECT_EQ(column(db, QStringLiteral("SELECT ItemName FROM Items ORDER BY ItemName")),
              (QStringList{"Apple", "apricot", "banana", "Bolt", "Hammer"}));
}

TEST_F(DataTest, TransactionGuardAndNesting)
{
    const QString insert = QStringLiteral("INSERT INTO ItemCategories (strNumber,Category) VALUES (?,'c')");
    {
        // A guard destroyed without commit() rolls back. Row 1 is written, row 2 is undone with
        // the inner guard, row 3 is written and the outer commit keeps 1 and 3. Row 4 then goes
        // with the dropped guard.
        Transaction outer(db);
        db.execute(insert, {QStringLiteral("1")});
        {
            // A nested guard must undo just its own work. If it rolled back the whole transaction,
            // row 1 would be lost and row 3 would be written outside any transaction.
            Transaction inner(db);
            db.execute(insert, {QStringLiteral("2")});
        } // rolled back alone
        db.execute(insert, {QStringLiteral("3")});
        outer.commit();
    }
    {
        Transaction dropped(db);
        db.execute(insert, {QStringLiteral("4")});
    }
    // No transaction may stay open after the guards; it would hold the lock and swallow later
    // writes.
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(column(db, QStringLiteral("SELECT strNumber FROM ItemCategories ORDER BY rowid")), (QStringList{"1", "3"}));
}

TEST_F(DataTest, BusyDatabaseReportsLocked)
{
    Connection other = Connection::openFile(path);
    other.begin(); // holds the write lock
    other.execute(QStringLiteral("UPDATE Items SET ItemName = 'Mallet' WHERE strNumber = '0000000001'"));
    // With no waiting time the lock is reported at once, and the test does not sit out a timeout.
    db.setBusyTimeout(0);

    EXPECT_EQ(errorOf([&] { db.execute(QStringLiteral("DELETE FROM Items")); }), ErrorKind::Locked);

    Recordset rs;
    // Reading still works while the other connection has an uncommitted write, and it sees the
    // stored name Hammer, not Mallet.
    rs.open(db, QStringLiteral("SELECT * FROM Items"));
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("Sledge"));
    EXPECT_EQ(errorOf([&] { rs.updateBatch(); }), ErrorKind::Locked);
    // A save refused for the lock must lose nothing: the edit stays pending and its row is counted
    // by conflictCount(), so the caller can simply save again.
    EXPECT_TRUE(rs.hasPendingChanges());
    EXPECT_EQ(rs.conflictCount(), 1);

    // The rollback matters for the next step. Had Mallet been committed, the row would differ from
    // what this set read and the second save would be a conflict.
    other.rollback();
    rs.updateBatch(); // the same change goes through once the lock is gone
    EXPECT_EQ(column(db, QStringLiteral("SELECT ItemName FROM Items WHERE strNumber = '0000000001'")), QStringList{"Sledge"});
}

// ---- Recordset: reading and moving -------------------------------------

TEST_F(DataTest, MovesAndPositions)
{
    Recordset rs;
    // A WHERE clause on a single table leaves the set editable; joins and aggregates do not, as a
    // later test shows.
    rs.open(db, QStringLiteral("Select * From Items Where Not(strNumber = '')"));
    EXPECT_FALSE(rs.isReadOnly());
    EXPECT_EQ(rs.tableName(), QStringLiteral("Items"));
    EXPECT_EQ(rs.fieldCount(), 4);
    // Field indexes count from 0 and ignore the case of the name, while absolutePosition() counts
    // from 1.
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("itemname")), 1);
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_EQ(rs.absolutePosition(), 1);
    rs.moveLast();
    EXPECT_EQ(rs.absolutePosition(), 5);
    // One step past the last row reaches EOF, and one step back from there returns to the last
    // row, not to the one before it.
    rs.moveNext();
    EXPECT_TRUE(rs.isEOF());
    EXPECT_EQ(rs.absolutePosition(), Recordset::PosEOF);
    rs.movePrevious();
    EXPECT_EQ(rs.field(QStringLiteral("ItemName")), QStringLiteral("apricot"));
    rs.moveFirst();
    rs.movePrevious();
    // BOF is a position of its own in a set that has rows. There is no current row there, so
    // reading a field throws instead of returning a blank.
    EXPECT_TRUE(rs.isBOF());
    EXPECT_FALSE(rs.isEOF());
    EXPECT_EQ(errorOf([&] { rs.field(QStringLiteral("ItemName")); }), ErrorKind::Other);
    rs.setAbsolutePosition(3);
    EXPECT_EQ(rs.field(QStringLiteral("strNumber")), QStringLiteral("0000000003"));
    // The bookmark is taken on row 3 and must lead back to it after the current row has moved
    // elsewhere.
    const auto mark = rs.bookmark();
    rs.moveFirst();
    EXPECT_TRUE(rs.moveToBookmark(mark));
    EXPECT_EQ(rs.absolutePosition(), 3);
    EXPECT_EQ(errorOf([&] { rs.field(QStringLiteral("NoSuchField")); }), ErrorKind::Other);

    // Opening again replaces the rows and the position of the same object. A set with no rows is
    // at BOF and EOF at once, so a loop that tests just isEOF() ends immediately.
    rs.open(db, QStringLiteral("SELECT * FROM Items WHERE strNumber = ?"), {QStringLiteral("none")});
    EXPECT_TRUE(rs.isBOF());
    EXPECT_TRUE(rs.isEOF());
    EXPECT_EQ(rs.recordCount(), 0);
}

TEST_F(DataTest, FilterStrings)
{
    // Two more rows for the edge cases: 6 has a single blank as its name, and 7 has no name at
    // all. Both have NULL in Category and TotalDue, so comparisons on those columns must leave
    // them out.
    db.execute(QStringLiteral("INSERT INTO Items (strNumber,ItemName) VALUES ('0000000006',' ')"));
    db.execute(QStringLiteral("INSERT INTO Items (strNumber) VALUES ('0000000007')"));
    Recordset rs;
    rs.open(db, QStringLiteral("SELECT * FROM Items"));
    // Expected numbers are written without leading zeros; the loop shortens '0000000002' to "2"
    // before comparing.
    struct Case { const char* filter; QStringList numbers; };
    // TotalDue > '0' compares text: "0.00" is longer than "0" and passes, while "(5.00)" fails
    // because '(' sorts before '0'. In patterns, * and % match any run and ? and _ match one
    // character, so 'b_l?' finds Bolt. A comparison with NULL is neither true nor false, so
    // Not(...) leaves out row 7, yet "= NULL" finds it, unlike in SQL. AND may follow a closing
    // quote without a space.
    const Case cases[] = {
        {"", {"1", "2", "3", "4", "5", "6", "7"}},
        {"strNumber = '0000000002'", {"2"}},
        {"Category = 'tools'", {"1", "4"}},
        {"strNumber > '0000000001' AND strNumber <= '0000000003'", {"2", "3"}},
        {"strNumber >= '0000000004'AND Category <> 'food'", {"4"}},
        {"ItemName LIKE 'a*'", {"3", "5"}},
        {"ItemName LIKE '%an%'", {"2"}},
        {"ItemName like 'b_l?'", {"4"}},
        {"Category = 'tools' OR ItemName = 'apple'", {"1", "3", "4"}},
        {"(Category = 'food' OR Category = 'tools') AND strNumber < '0000000003'", {"1", "2"}},
        {"TotalDue > '0' ", {"1", "2", "4", "5"}},
        {"Not(ItemName = '')", {"1", "2", "3", "4", "5", "6"}},
        {"ItemName = ' '", {"6"}},
        {"ItemName = NULL", {"7"}},
        {"[ItemName] = 'O''Brien'", {}},
    };
    for (const auto& c : cases) {
        rs.setFilter(QString::fromLatin1(c.filter));
        QStringList got;
        for (const QString& n : column(rs, QStringLiteral("strNumber")))
            got << QString::number(n.toInt());
        EXPECT_EQ(got, c.numbers) << c.filter;
        // recordCount() has to count the rows the filter lets through, not the rows read.
        EXPECT_EQ(rs.recordCount(), c.numbers.size()) << c.filter;
    }
    // Missing operand, unknown column, unclosed text and dangling AND: each must raise an error,
    // because a filter that silently matched nothing would look like an empty table.
    for (const char* bad : {"strNumber =", "Nope = 'x'", "strNumber = 'open", "strNumber = 'x' AND"})
        EXPECT_EQ(errorOf([&] { rs.setFilter(QString::fromLatin1(bad)); }), ErrorKind::Other) << bad;
}

TEST_F(DataTest, SortIsStableAndIgnoresCase)
{
    Recordset rs;
    rs.open(db, QStringLiteral("SELECT * FROM Items"));
    struct Case { const char* sort; QStringList names; };
    // For "Category" the food rows come out as banana, Apple, apricot, their read order, and
    // "tools" and "TOOLS" count as equal, so Hammer stays before Bolt. Adding ItemName DESC
    // reorders just within a category: banana, apricot, Apple.
    const Case cases[] = {
        {"ItemName", {"Apple", "apricot", "banana", "Bolt", "Hammer"}},
        {"ItemName DESC", {"Hammer", "Bolt", "banana", "apricot", "Apple"}},
        // equal categories keep the read order
        {"Category", {"banana", "Apple", "apricot", "Hammer", "Bolt"}},
        {"Category ASC, ItemName DESC", {"banana", "apricot", "Apple", "Hammer", "Bolt"}},
        {"", {"Hammer", "banana", "Apple", "Bolt", "apricot"}},
    };
    for (const auto& c : cases) {
        rs.setSort(QString::fromLatin1(c.sort));
        EXPECT_EQ(column(rs, QStringLiteral("ItemName")), c.names) << c.sort;
    }
    // The current row stays current through a sort.
    rs.setAbsolutePosition(2);
    // The last case of the loop restored the read order, where position 2 is banana. Sorted by
    // name, the same row is third, after Apple and apricot.
    rs.setSort(QStringLiteral("ItemName"));
    EXPECT_EQ(rs.field(QStringLiteral("ItemName")), QStringLiteral("banana"));
    EXPECT_EQ(rs.absolutePosition(), 3);
    EXPECT_EQ(errorOf([&] { rs.setSort(QStringLiteral("Nope")); }), ErrorKind::Other);
}

TEST_F(DataTest, FindSearchesFromTheCurrentRow)
{
    Recordset rs;
    rs.open(db, QStringLiteral("SELECT * FROM Items"));
    // find() tests the current row first. Starting on Hammer (tools), it stops at row 2, the first
    // food row.
    EXPECT_TRUE(rs.find(QStringLiteral("Category = 'FOOD'")));
    EXPECT_EQ(rs.absolutePosition(), 2);
    EXPECT_TRUE(rs.find(QStringLiteral("Category = 'FOOD'"))); // the current row matches itself
    EXPECT_EQ(rs.absolutePosition(), 2);
    // Skipping one row starts the search at row 3. This is how a caller finds the next match
    // instead of the same one again.
    EXPECT_TRUE(rs.find(QStringLiteral("Category = 'FOOD'"), 1));
    EXPECT_EQ(rs.absolutePosition(), 3);
    // From row 3, one row skipped backward means starting at row 2, which is food, and then
    // reaching row 1, which is tools.
    EXPECT_TRUE(rs.find(QStringLiteral("Category = 'tools'"), 1, false)); // backward, past the current row
    EXPECT_EQ(rs.absolutePosition(), 1);
    // Row 1 is skipped and nothing lies before it. A failed backward search ends at BOF and a
    // failed forward search at EOF, so the current row is lost and callers must position again.
    EXPECT_FALSE(rs.find(QStringLiteral("Category = 'tools'"), 1, false));
    EXPECT_TRUE(rs.isBOF());
    rs.moveLast();
    // Starts on row 5 itself, which does not match, and goes back to row 4, whose TOOLS equals
    // 'tools'.
    EXPECT_TRUE(rs.find(QStringLiteral("Category = 'tools'"), 0, false));
    EXPECT_EQ(rs.absolutePosition(), 4);
    EXPECT_FALSE(rs.find(QStringLiteral("ItemName = 'Nail'")));
    EXPECT_TRUE(rs.isEOF());
}

TEST_F(DataTest, UnsetEmptyAndBlankStayDistinct)
{
    // A QString built from QLatin1String is not null in Qt's sense, so a text is stored here and
    // not NULL.
    db.execute(QStringLiteral("INSERT INTO ItemCategories (strNumber,Category) VALUES ('1',?)"), {QString(QLatin1String(""))});
    db.execute(QStringLiteral("INSERT INTO ItemCategories (strNumber,Category) VALUES ('2',' ')"));
    db.execute(QStringLiteral("INSERT INTO ItemCategories (strNumber) VALUES ('3')"));
    Recordset rs;
    rs.open(db, QStringLiteral("SELECT * FROM ItemCategories"));
    struct Expect { bool null; const char* text; const char* orBlank; };
    // Through field() a NULL reads as empty text and through fieldOrBlank() as one space. Neither
    // tells it from a row that really holds such a text; isNull() does.
    const Expect rows[] = {{false, "", ""}, {false, " ", " "}, {true, "", " "}};
    for (const auto& e : rows) {
        ASSERT_FALSE(rs.isEOF());
        EXPECT_EQ(rs.isNull(QStringLiteral("Category")), e.null);
        EXPECT_EQ(rs.field(QStringLiteral("Category")), QString::fromLatin1(e.text));
        EXPECT_EQ(rs.fieldOrBlank(QStringLiteral("Category")), QString::fromLatin1(e.orBlank));
        rs.moveNext();
    }
    // The row holding NULL is left out too, since in SQL a negated comparison with NULL is not
    // true.
    EXPECT_EQ(column(db, QStringLiteral("SELECT strNumber FROM ItemCategories WHERE Not(Category = '')")), QStringList{"2"});
    EXPECT_EQ(column(db, QStringLiteral("SELECT strNumber FROM ItemCategories WHERE Category = ' '")), QStringList{"2"});

    // Writing back keeps the three apart, and NULL is written as NULL.
    rs.moveFirst();
    // The first and last rows swap kinds: the first becomes NULL and the last becomes text. The
    // stored column must then read "<null>", one blank and empty text, in that order.
    rs.setValue(QStringLiteral("Category"), QVariant());
    rs.moveLast();
    rs.setField(QStringLiteral("Category"), QString(QLatin1String("")));
    rs.updateBatch();
    EXPECT_EQ(column(db, QStringLiteral("SELECT Category FROM ItemCategories ORDER BY rowid")),
              (QStringList{"<null>", " ", ""}));
}

// ---- Recordset: editing and the batch ----------------------------------

TEST_F(DataTest, BatchWritesModifyDeleteAndAddTogether)
{
    Recordset rs;
    // Category and TotalDue are not selected. The save must leave them alone in existing rows, so
    // row 2 keeps "food", and leave them NULL in the added row.
    rs.open(db, QStringLiteral("SELECT strNumber, ItemName FROM Items WHERE Not(strNumber = '')"));
    rs.setSort(QStringLiteral("strNumber"));
    rs.setAbsolutePosition(2);
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("Plantain"));
    EXPECT_EQ(rs.status(), RowStatus::Modified);
    rs.setAbsolutePosition(3);
    rs.deleteCurrent();
    rs.addNew();
    rs.setField(QStringLiteral("strNumber"), QStringLiteral("0000000006"));
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("Nail"));
    rs.update();
    // Five rows, less the deleted one, plus the added one. Pending deletes are already out of the
    // count before the save.
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_TRUE(rs.hasPendingChanges());
    // Nothing reaches the file before the batch.
    EXPECT_EQ(column(db, QStringLiteral("SELECT count(*) FROM Items WHERE ItemName IN ('Plantain','Nail')")), QStringList{"0"});

    rs.updateBatch();
    EXPECT_FALSE(rs.hasPendingChanges());
    // Without ifnull the whole joined text of the Nail row would be NULL, because its Category is.
    EXPECT_EQ(column(db, QStringLiteral("SELECT strNumber || ' ' || ItemName || ' ' || ifnull(Category,'<null>') FROM Items ORDER BY rowid")),
              (QStringList{"0000000001 Hammer tools", "0000000002 Plantain food", "0000000004 Bolt TOOLS",
                           "0000000005 apricot food", "0000000006 Nail <null>"}));

    // The added row now knows its rowid: a second edit updates, not inserts.
    EXPECT_TRUE(rs.find(QStringLiteral("ItemName = 'nail'")));
    EXPECT_EQ(rs.status(), RowStatus::Unchanged);
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("Nails"));
    rs.updateBatch();
    EXPECT_EQ(column(db, QStringLiteral("SELECT ItemName FROM Items WHERE strNumber = '0000000006'")), QStringList{"Nails"});
}

// A batch saved inside a caller's transaction that is then rolled back
// stored nothing: its rows must be pending again, not believed saved.
TEST_F(DataTest, BatchUndoneByTheCallersRollbackStaysPending)
{
    const QString all = QStringLiteral("SELECT strNumber || ' ' || ItemName FROM Items ORDER BY rowid");
    const QStringList stored = column(db, all);
    // A rollback called by hand and one made by the guard's destructor have to bring the pending
    // changes back in the same way. The second round needs the table as it was, hence the
    // restoring step at the end of the loop.
    for (const bool byGuard : {false, true}) {
        SCOPED_TRACE(byGuard ? "guard destroyed" : "explicit rollback");
        Recordset rs;
        rs.open(db, QStringLiteral("SELECT strNumber, ItemName FROM Items"));
        int resets = 0;
        // Listeners such as grids must hear that the rows changed back. The counter is cleared
        // just before the rollback so that signals from the edits and the save do not count, and
        // exactly one reset is expected.
        QObject::connect(&rs, &Recordset::reset, [&] { ++resets; });
        {
            Transaction tx(db);
            rs.setAbsolutePosition(2);
            rs.setField(QStringLiteral("ItemName"), QStringLiteral("Plantain"));
            rs.setAbsolutePosition(3);
            rs.deleteCurrent();
            rs.addNew();
            rs.setField(QStringLiteral("strNumber"), QStringLiteral("0000000006"));
            rs.setField(QStringLiteral("ItemName"), QStringLiteral("Nail"));
            rs.updateBatch();
            // Inside the transaction the batch counts as saved, which is true only for as long as
            // the transaction is not undone.
            EXPECT_FALSE(rs.hasPendingChanges());
            // An edit after the batch survives the rollback too.
            rs.setAbsolutePosition(1);
            rs.setField(QStringLiteral("ItemName"), QStringLiteral("Mallet"));
            resets = 0;
            if (!byGuard)
                tx.rollback();
        }
        EXPECT_FALSE(db.inTransaction());
        // The file holds its earlier rows again; from here on the edits exist in the Recordset
        // alone.
        EXPECT_EQ(column(db, all), stored);
        EXPECT_EQ(resets, 1);

        EXPECT_TRUE(rs.hasPendingChanges());
        EXPECT_EQ(rs.absolutePosition(), 1); // the current row stays current
        // This read leaves the set at EOF, so the position has to be checked before it.
        EXPECT_EQ(column(rs, QStringLiteral("ItemName")), (QStringList{"Mallet", "Plantain", "Bolt", "apricot", "Nail"}));
        // Row 0 was edited after the batch, row 1 was written and undone, and the last row has to
        // be New again so that the next save inserts it. The delete of Apple is pending too, but a
        // deleted row is not in the view.
        const RowStatus expected[] = {RowStatus::Modified, RowStatus::Modified, RowStatus::Unchanged,
                                      RowStatus::Unchanged, RowStatus::New};
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(rs.statusAt(row), expected[row]) << "row " << row;

        // A wrong status would show here: the Nail row, if still believed stored, would be updated
        // by a rowid that no longer exists instead of being inserted.
        rs.updateBatch(); // outside any transaction: written for good
        EXPECT_FALSE(rs.hasPendingChanges());
        EXPECT_EQ(column(db, all), (QStringList{"0000000001 Mallet", "0000000002 Plantain", "0000000004 Bolt",
                                                "0000000005 apricot", "0000000006 Nail"}));
        // Back to the stored rows for the next round.
        db.execute(QStringLiteral("DELETE FROM Items"));
        // Each stored line is split at its first space into number and name. Category and TotalDue
        // are not restored, which is enough because this test never reads them.
        for (const QString& line : stored)
            db.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName) VALUES (?, ?)"),
                       {line.section(u' ', 0, 0), line.section(u' ', 1)});
    }
}

// The rows on show stay on show through an undone batch, whatever the
// filter makes of the values it puts back or keeps: the current row above
// all, whose window goes on showing it (an edit that moved a document out
// of the list's period, in a save refused after its rows were written).
TEST_F(DataTest, AnUndoneBatchLeavesTheRowsOnShowWhereTheyWere)
{
    Recordset rs;
    rs.open(db, QStringLiteral("SELECT strNumber, ItemName FROM Items"));
    rs.setSort(QStringLiteral("strNumber"));
    // Case is ignored, so Hammer, banana and Bolt pass while Apple and apricot sort below 'B'.
    // Sorted by number, position 2 is banana.
    rs.setFilter(QStringLiteral("ItemName >= 'B'"));
    const QStringList before = column(rs, QStringLiteral("strNumber"));
    ASSERT_EQ(before.size(), 3);
    rs.setAbsolutePosition(2);
    const QString current = rs.field(QStringLiteral("strNumber"));
    {
        Transaction tx(db);
        // Edited to a value the filter refuses, written, then undone.
        rs.setField(QStringLiteral("ItemName"), QStringLiteral("Anvil"));
        // Anvil sorts below 'B', so a filter applied again at the save or at the rollback would
        // take this row out of the view.
        rs.updateBatch();
        tx.rollback();
    }
    EXPECT_TRUE(rs.hasPendingChanges());
    EXPECT_EQ(rs.absolutePosition(), 2);
    EXPECT_EQ(rs.field(QStringLiteral("strNumber")), current);
    EXPECT_EQ(rs.field(QStringLiteral("ItemName")), QStringLiteral("Anvil"));
    // All three rows are still on show although the current one no longer fits the filter. The
    // read moves to EOF, hence the new position after it.
    EXPECT_EQ(column(rs, QStringLiteral("strNumber")), before);
    rs.setAbsolutePosition(2);
    // Written for good, it is still the row on show.
    rs.updateBatch();
    EXPECT_EQ(rs.field(QStringLiteral("strNumber")), current);
}

TEST_F(DataTest, BatchInsideACommittedOrNestedTransaction)
{
    const QString names = QStringLiteral("SELECT ItemName FROM Items ORDER BY rowid");
    Recordset rs;
    rs.open(db, QStringLiteral("SELECT strNumber, ItemName FROM Items"));
    {
        // Only the savepoint around the batch is rolled back: pending again,
        // and the outer commit writes nothing of it.
        Transaction outer(db);
        {
            // Left without commit(), so the inner guard undoes the batch while the outer
            // transaction goes on.
            Transaction inner(db);
            rs.setField(QStringLiteral("ItemName"), QStringLiteral("Sledge"));
            rs.updateBatch();
        }
        EXPECT_TRUE(rs.hasPendingChanges());
        EXPECT_EQ(rs.status(), RowStatus::Modified);
        outer.commit();
    }
    // The first name is still Hammer: the outer commit had nothing of the undone batch to write.
    EXPECT_EQ(column(db, names).value(0), QStringLiteral("Hammer"));

    {
        // A released savepoint belongs to the outer transaction: its commit
        // keeps the rows saved, and a later rollback elsewhere changes nothing.
        Transaction outer(db);
        {
            Transaction inner(db);
            // The Sledge edit is still pending from the block above, so this batch writes it
            // together with the new row. That is why both names are expected at the end.
            rs.addNew();
            rs.setField(QStringLiteral("ItemName"), QStringLiteral("Nail"));
            rs.updateBatch();
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_FALSE(rs.hasPendingChanges());
    {
        // An unrelated transaction that is rolled back must not make rows pending that were saved
        // and committed earlier.
        Transaction other(db);
    }
    EXPECT_FALSE(rs.hasPendingChanges());
    EXPECT_EQ(column(db, names), (QStringList{"Sledge", "banana", "Apple", "Bolt", "apricot", "Nail"}));
}

TEST_F(DataTest, RecordSetGoneBeforeTheCallersRollback)
{
    const QString all = QStringLiteral("SELECT ItemName FROM Items ORDER BY rowid");
    const QStringList stored = column(db, all);
    Recordset reopened;
    {
        Transaction tx(db);
        // Held by pointer so that it can be destroyed while the transaction is still open. The
        // rollback afterwards must not reach back into the destroyed set.
        auto rs = std::make_unique<Recordset>();
        rs->open(db, QStringLiteral("SELECT * FROM Items"));
        rs->setField(QStringLiteral("ItemName"), QStringLiteral("Sledge"));
        rs->updateBatch();
        rs.reset();

        // Opened again: the rows read now are what counts.
        reopened.open(db, QStringLiteral("SELECT * FROM Items"));
        reopened.addNew();
        reopened.setField(QStringLiteral("ItemName"), QStringLiteral("Nail"));
        reopened.updateBatch();
        // Opening again discards the rows of the batch just written. The rollback must not put the
        // Nail row back into a set that now shows just the one banana row.
        reopened.open(db, QStringLiteral("SELECT * FROM Items WHERE ItemName = 'banana'"));
        tx.rollback();
    }
    EXPECT_EQ(column(db, all), stored);
    EXPECT_FALSE(reopened.hasPendingChanges());
    EXPECT_EQ(reopened.recordCount(), 1);
}

TEST_F(DataTest, ConflictFailsTheWholeBatch)
{
    Recordset rs;
    rs.open(db, QStringLiteral("Select * From Items Where Not(strNumber = '')"));
    {
        // Outside a transaction each statement is committed at once, and the connection closes at
        // the end of the block. The batch below therefore meets changed rows and not a lock.
        Connection other = Connection::openFile(path);
        // A change of letter case alone is a change too.
        other.execute(QStringLiteral("UPDATE Items SET ItemName = 'BANANA' WHERE strNumber = '0000000002'"));
        other.execute(QStringLiteral("DELETE FROM Items WHERE strNumber = '0000000004'"));
    }
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("Mallet"));           // row 1: fine
    rs.moveNext();
    rs.setField(QStringLiteral("TotalDue"), QStringLiteral("1.00"));             // row 2: changed elsewhere
    rs.setAbsolutePosition(4);
    rs.deleteCurrent();                                                           // row 4: already gone
    rs.addNew();
    rs.setField(QStringLiteral("strNumber"), QStringLiteral("0000000009"));

    try {
        rs.updateBatch();
        FAIL() << "the batch went through";
    } catch (const DataError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Conflict);
    }
    // The harmless edit of row 1 is undone with the rest: the file shows Hammer, the other side's
    // BANANA, no row 4 and no 0000000009. A batch is stored whole or not at all.
    EXPECT_EQ(column(db, QStringLiteral("SELECT ItemName || ' ' || TotalDue FROM Items ORDER BY rowid")),
              (QStringList{"Hammer 10.00", "BANANA 0.00", "Apple (5.00)", "apricot 3.00"}));
    EXPECT_TRUE(rs.hasPendingChanges());
    EXPECT_EQ(rs.conflictCount(), 1) << "a row deleted on both sides is settled";

    rs.setFilterConflicting();
    EXPECT_TRUE(rs.isFilterConflicting());
    // Just row 2 is in conflict. Row 1 and the added row were merely held back with it, and row 4
    // is gone on both sides.
    EXPECT_EQ(column(rs, QStringLiteral("strNumber")), QStringList{"0000000002"}); // deleted rows stay hidden
    // The conflicting row now reads as stored, with this set's own edit on top.
    EXPECT_EQ(column(rs, QStringLiteral("ItemName")), QStringList{"BANANA"});
    EXPECT_EQ(column(rs, QStringLiteral("TotalDue")), QStringList{"1.00"});

    // Undoing the batch brings back the rows as now stored.
    rs.setFilter(QString());
    // After cancelling, Mallet is Hammer again and row 2 shows BANANA, not the banana first read.
    // Bolt does not come back, since the file no longer has it.
    rs.cancelBatch();
    EXPECT_FALSE(rs.hasPendingChanges());
    EXPECT_EQ(column(rs, QStringLiteral("ItemName")), (QStringList{"Hammer", "BANANA", "Apple", "apricot"}));

    // A fresh read gives the same names, which shows that the cancelled set already matched the
    // file.
    rs.requery();
    EXPECT_EQ(column(rs, QStringLiteral("ItemName")), (QStringList{"Hammer", "BANANA", "Apple", "apricot"}));
}

// A delete that met a change to its row is taken back alone: the row shows
// again, current, as stored now with this set's edits on top, and the other
// pending changes (another row's edit, another delete) stay for the next
// save. A row deleted elsewhere cannot be taken back; nor a row not deleted.
TEST_F(DataTest, ADeleteTakenBackAloneKeepsTheOtherPendingChanges)
{
    Recordset rs;
    rs.open(db, QStringLiteral("Select * From Items Where Not(strNumber = '')"));
    Connection other = Connection::openFile(path);
    other.execute(QStringLiteral("UPDATE Items SET TotalDue = '7.00' WHERE strNumber = '0000000003'"));
    other.execute(QStringLiteral("DELETE FROM Items WHERE strNumber = '0000000005'"));
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("Mallet")); // row 1: an edit
    rs.setAbsolutePosition(2);
    rs.deleteCurrent(); // row 2: a delete
    // With row 2 gone from the view, position 2 is now 0000000003.
    rs.setAbsolutePosition(2);
    ASSERT_EQ(rs.field(QStringLiteral("strNumber")), QStringLiteral("0000000003"));
    rs.setField(QStringLiteral("Category"), QStringLiteral("fruit"));
    // Bookmarks are taken before the delete, because a deleted row has no position by which it
    // could be found later.
    const Recordset::Bookmark apple = rs.bookmark();
    rs.deleteCurrent(); // row 3: edited, then deleted; changed elsewhere
    rs.moveLast();
    ASSERT_EQ(rs.field(QStringLiteral("strNumber")), QStringLiteral("0000000005"));
    const Recordset::Bookmark apricot = rs.bookmark();
    rs.deleteCurrent(); // row 5: deleted elsewhere too
    rs.moveFirst();
    const Recordset::Bookmark hammer = rs.bookmark();
    EXPECT_EQ(errorOf([&] { rs.updateBatch(); }), ErrorKind::Conflict);

    EXPECT_FALSE(rs.undelete(hammer)) << "not deleted";
    EXPECT_FALSE(rs.undelete(apricot)) << "deleted elsewhere";
    // The row comes back as the current one with TotalDue 7.00 from the other workstation and
    // Category fruit from this set. Having been read again, it no longer counts as a conflict.
    ASSERT_TRUE(rs.undelete(apple));
    EXPECT_EQ(rs.field(QStringLiteral("strNumber")), QStringLiteral("0000000003"));
    EXPECT_EQ(rs.field(QStringLiteral("TotalDue")), QStringLiteral("7.00"));
    EXPECT_EQ(rs.field(QStringLiteral("Category")), QStringLiteral("fruit"));
    EXPECT_EQ(rs.status(), RowStatus::Modified);
    EXPECT_EQ(rs.conflictCount(), 0);
    // Rows 1, 3 and 4 are visible. Row 2 still waits to be deleted and row 5 is already gone from
    // the file.
    EXPECT_EQ(rs.recordCount(), 3);

    rs.updateBatch();
    EXPECT_EQ(column(db, QStringLiteral("SELECT strNumber || ' ' || ItemName || ' ' || Category || ' ' || TotalDue "
                                        "FROM Items ORDER BY strNumber")),
              (QStringList{"0000000001 Mallet tools 10.00", "0000000003 Apple fruit 7.00",
                           "0000000004 Bolt TOOLS 1,250.00"}));
}

// A column the program works out itself in the same write (a running
// balance) is left out of the check against what was read: another
// workstation's change to it is no conflict, and it is written only where
// this set changed it. A change to any other column still is one.
TEST_F(DataTest, AColumnWorkedOutByTheWriteIsNoConflict)
{
    Recordset rs;
    // The column name is given in small letters on purpose: it has to match TotalDue whatever the
    // case. The setting belongs to the object and outlives close() and open().
    rs.setWorkedOut({QStringLiteral("totaldue")});
    rs.open(db, QStringLiteral("Select * From Items Where Not(strNumber = '')"));
    rs.close();
    rs.open(db, QStringLiteral("Select * From Items Where Not(strNumber = '')"));
    EXPECT_EQ(rs.workedOut(), QStringList{QStringLiteral("totaldue")}) << "kept across close and open";
    Connection other = Connection::openFile(path);
    // All three rows touched below now differ from what was read, but just in the column declared
    // as worked out, so the save must go through.
    other.execute(QStringLiteral("UPDATE Items SET TotalDue = '9.00' WHERE strNumber IN ('0000000001', '0000000002', "
                                 "'0000000003')"));
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("Mallet"));
    rs.moveNext();
    rs.setField(QStringLiteral("TotalDue"), QStringLiteral("1.00")); // worked out here again
    rs.moveNext();
    rs.deleteCurrent();
    rs.updateBatch();
    // Row 1 keeps the other side's 9.00, because this set did not change TotalDue there. Row 2
    // gets its own 1.00, and row 3 is deleted in spite of the change.
    EXPECT_EQ(column(db, QStringLiteral("SELECT ItemName || ' ' || TotalDue FROM Items ORDER BY rowid")),
              (QStringList{"Mallet 9.00", "banana 1.00", "Bolt 1,250.00", "apricot 3.00"}));

    // Another column changed elsewhere is a conflict as ever.
    other.execute(QStringLiteral("UPDATE Items SET Category = 'parts' WHERE strNumber = '0000000004'"));
    // Row 3 has been deleted, so position 3 is now 0000000004.
    rs.setAbsolutePosition(3);
    ASSERT_EQ(rs.field(QStringLiteral("strNumber")), QStringLiteral("0000000004"));
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("Nut"));
    EXPECT_EQ(errorOf([&] { rs.updateBatch(); }), ErrorKind::Conflict);
    EXPECT_EQ(column(db, QStringLiteral("SELECT ItemName FROM Items WHERE strNumber = '0000000004'")),
              QStringList{"Bolt"});
}

// The save after a conflict stores this set's edits over what the other
// workstation stored, and only those: its other changes stay.
TEST_F(DataTest, TheSaveAfterAConflictStoresTheEditsOverTheOtherChanges)
{
    Recordset rs;
    rs.open(db, QStringLiteral("Select * From Items Where Not(strNumber = '')"));
    Connection other = Connection::openFile(path);
    other.execute(QStringLiteral("UPDATE Items SET ItemName = 'BANANA', TotalDue = '9.00' WHERE strNumber = '0000000002'"));
    other.execute(QStringLiteral("DELETE FROM Items WHERE strNumber IN ('0000000003', '0000000004')"));
    rs.moveNext();
    rs.setField(QStringLiteral("TotalDue"), QStringLiteral("1.00")); // changed elsewhere
    rs.moveNext();
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("Pear")); // deleted elsewhere
    rs.moveNext();
    rs.deleteCurrent(); // deleted elsewhere too
    EXPECT_EQ(errorOf([&] { rs.updateBatch(); }), ErrorKind::Conflict);
    // Rows 2 and 3 are in conflict. Row 4 was deleted on both sides and needs no decision.
    EXPECT_EQ(rs.conflictCount(), 2);

    // The row changed here and deleted there is never stored again by a
    // save alone: every save meets it until it is stored again or let go.
    rs.setFilter(QString());
    // The default of -1 covers an empty list, and the size check that follows ends the test before
    // such an index could be used.
    const int pear = rs.removedRows().value(0, -1);
    ASSERT_EQ(rs.removedRows().size(), 1);
    EXPECT_EQ(rs.valueAt(pear, rs.fieldIndex(QStringLiteral("ItemName"))).toString(), QStringLiteral("Pear"));
    EXPECT_EQ(errorOf([&] { rs.updateBatch(); }), ErrorKind::Conflict);
    EXPECT_EQ(column(db, QStringLiteral("SELECT TotalDue FROM Items WHERE strNumber = '0000000002'")),
              QStringList{"9.00"}) << "nothing of the refused save is stored";

    // Asks for the row to be inserted again at the next save. It comes back as Pear with (5.00):
    // the edited name and the amount read before the other side removed it.
    rs.storeRemovedAgain(pear);
    rs.updateBatch();
    EXPECT_FALSE(rs.hasPendingChanges());
    // Row 2 combines both sides: BANANA is the other workstation's name, which this set never
    // edited, and 1.00 is this set's edit over their 9.00.
    EXPECT_EQ(column(db, QStringLiteral("SELECT strNumber || ' ' || ItemName || ' ' || TotalDue FROM Items "
                                        "WHERE Not(strNumber = '') ORDER BY strNumber")),
              (QStringList{"0000000001 Hammer 10.00", "0000000002 BANANA 1.00", "0000000003 Pear (5.00)",
                           "0000000005 apricot 3.00"}));
}

// Boxes over a row, as a window keeps them: after a conflict those the user
// left alone show what is stored now, and what a save only tidied in them
// gives way; the box typed in (and every box of its column) keeps its text.
TEST_F(DataTest, BoxesLeftAloneFollowTheRowReadAgainAfterAConflict)
{
    Recordset rs;
    rs.open(db, QStringLiteral("SELECT * FROM Items WHERE strNumber = '0000000002'"));
    // The map plays the part of the text boxes: each box's getter and setter work on one entry, so
    // the test can type by assigning to it.
    QMap<QString, QString> texts;
    ShownRow shown;
    // Two boxes share a column: "TotalDue copy" is cut at its first space and binds to TotalDue.
    // The order here gives the box numbers 0 to 3 used below.
    for (const char* box : {"ItemName", "Category", "TotalDue", "TotalDue copy"}) {
        const QString name = QString::fromLatin1(box);
        // The name is captured by value because it lives for one turn of the loop, whereas the map
        // outlives both functions.
        shown.add({name.section(u' ', 0, 0), [&texts, name] { return texts.value(name); },
                   [&texts, name](const QString& value) { texts[name] = value; }});
    }
    shown.showRow(rs);
    EXPECT_EQ(texts.value(QStringLiteral("ItemName")), QStringLiteral("banana"));
    EXPECT_FALSE(shown.changed(0));

    // Typed into one of the two boxes of TotalDue; the save tidies the name.
    texts[QStringLiteral("TotalDue")] = QStringLiteral("2.00");
    // Change is judged for each box, not for each column: the copy still shows 0.00 as it was
    // given.
    EXPECT_TRUE(shown.changed(2));
    EXPECT_FALSE(shown.changed(3));
    // Writes boxes in order, as a window does on saving. Box 0 stores a tidied "Banana" that
    // nobody typed. Box 2 puts 2.00 in the row; box 3 still shows 0.00, was left alone and no
    // longer agrees with the row, so mayWrite() must keep it from overwriting the 2.00.
    for (int box = 0; box < shown.size(); ++box)
        if (shown.mayWrite(box, rs))
            rs.setField(shown.column(box), box == 0 ? QStringLiteral("Banana") : shown.text(box));
    Connection other = Connection::openFile(path);
    other.execute(QStringLiteral("UPDATE Items SET ItemName = 'Plantain', Category = 'fruit', TotalDue = '7.00' "
                                 "WHERE strNumber = '0000000002'"));
    EXPECT_EQ(errorOf([&] { rs.updateBatch(); }), ErrorKind::Conflict);

    // The boxes take up the row as read again after the conflict. "Banana" gives way to Plantain
    // since it came from the save and not from the user, while the typed 2.00 stays.
    shown.followRow(rs);
    EXPECT_EQ(texts.value(QStringLiteral("ItemName")), QStringLiteral("Plantain"));
    EXPECT_EQ(texts.value(QStringLiteral("Category")), QStringLiteral("fruit"));
    EXPECT_EQ(texts.value(QStringLiteral("TotalDue")), QStringLiteral("2.00"));
    EXPECT_EQ(texts.value(QStringLiteral("TotalDue copy")), QStringLiteral("0.00")) << "its column is kept";
    EXPECT_FALSE(shown.changed(0));
    // A box left alone that does not show the row as it is now is not written.
    EXPECT_TRUE(shown.mayWrite(1, rs));
    // The box still shows fruit while the row now holds veg, so writing the box would undo the
    // newer value.
    rs.setField(QStringLiteral("Category"), QStringLiteral("veg"));
    EXPECT_FALSE(shown.mayWrite(1, rs));
    // Put back so that the save below stores the other workstation's category unchanged.
    rs.setField(QStringLiteral("Category"), QStringLiteral("fruit"));

    rs.updateBatch();
    EXPECT_EQ(column(db, QStringLiteral("SELECT ItemName || ' ' || Category || ' ' || TotalDue FROM Items "
                                        "WHERE strNumber = '0000000002'")),
              QStringList{"Plantain fruit 2.00"});
}

// A window's unsaved edits, whatever holds them: a row changed, one added
// and one deleted, a box typed, and what the window keeps aside (here a
// typed cell whose drop writes into the row it was being typed for) all
// count, a value put back as read or a worked-out column does not; a drop
// takes every one back, the rows as read, and clears the marks, the
// refused one too. Nothing reaches the file.
TEST_F(DataTest, UnsavedEditsAreDroppedWhateverPartHoldsThem)
{
    Recordset rs;
    rs.open(db, QStringLiteral("SELECT * FROM Items"));
    rs.setSort(QStringLiteral("strNumber"));
    QString typed;
    ShownRow shown;
    shown.add({QStringLiteral("ItemName"), [&typed] { return typed; }, [&typed](const QString& v) { typed = v; }});
    shown.showRow(rs);
    QString aside;
    bool changed = false, refused = false;
    // This object is given the addresses of the set, the shown row and the two marks, so these are
    // declared before it and are destroyed after it.
    qm::ui::UnsavedEdits edits;
    edits.addRecordset(&rs);
    edits.addShownRow(&shown);
    edits.addMark(&changed);
    edits.setRefusedMark(&refused);
    // A part is a pair of functions: one tells whether something is held, the other lets it go.
    // Letting go here writes into the row, so the row's edits have to be cancelled after the parts
    // are dropped; otherwise the drop itself would leave a new edit behind. std::exchange empties
    // the text while passing it on.
    edits.addPart([&aside] { return !aside.isEmpty(); }, [&aside, &rs] {
        // Written into the row as it goes, as a closing cell editor does.
        if (!aside.isEmpty())
            rs.setField(QStringLiteral("Category"), std::exchange(aside, QString()));
    });
    int shownAgain = 0;
    // Boxes are filled again from the restored row after a drop. The check that the typed text
    // equals the row's ItemName depends on it.
    edits.afterDrop([&] {
        ++shownAgain;
        shown.showRow(rs);
    });
    EXPECT_FALSE(edits.any());

    // One round: make an edit on the first row, expect it to count, drop, then expect nothing
    // left. The mark is set each time as well, so every drop has to clear it along with the edit,
    // and the set must be back at five rows.
    const auto pending = [&](const char* what, const std::function<void()>& edit) {
        SCOPED_TRACE(what);
        rs.moveFirst();
        edit();
        changed = true;
        EXPECT_TRUE(edits.any());
        edits.drop();
        EXPECT_FALSE(edits.any());
        EXPECT_FALSE(changed);
        EXPECT_EQ(rs.recordCount(), 5);
        EXPECT_EQ(typed, rs.field(QStringLiteral("ItemName")));
    };
    pending("a row changed", [&] { rs.setField(QStringLiteral("Category"), QStringLiteral("hardware")); });
    // A value typed and put back as it was is no edit, nor a column every
    // write works out again itself.
    rs.moveFirst();
    rs.setField(QStringLiteral("Category"), QStringLiteral("hardware"));
    rs.setField(QStringLiteral("Category"), QStringLiteral("tools"));
    rs.setWorkedOut({QStringLiteral("TotalDue")});
    rs.setField(QStringLiteral("TotalDue"), QStringLiteral("1.00"));
    // The two views differ on purpose. The Recordset still has a row to write, but compared with
    // what was read nothing is left that the user would lose.
    EXPECT_TRUE(rs.hasPendingChanges());
    EXPECT_FALSE(edits.any());
    edits.drop();
    pending("a row added", [&] {
        rs.addNew();
        rs.setField(QStringLiteral("ItemName"), QStringLiteral("Nail"));
        rs.update();
    });
    pending("a row deleted", [&] { rs.deleteCurrent(); });
    pending("a box typed", [&] { typed = QStringLiteral("Mallet"); });
    pending("a part aside", [&] { aside = QStringLiteral("hardware"); });
    refused = true;
    EXPECT_TRUE(edits.refused());
    edits.drop();
    EXPECT_FALSE(refused);
    // Seven drops: five rounds of the helper, the one after the value put back, and the one for
    // the refused mark. The callback runs even when there was nothing to drop.
    EXPECT_EQ(shownAgain, 7);

    // Saving after all the drops must change nothing, which proves that no edit was left behind
    // unnoticed.
    rs.updateBatch();
    EXPECT_EQ(column(db, QStringLiteral("SELECT ItemName || ' ' || Category || ' ' || TotalDue FROM Items "
                                        "ORDER BY strNumber")),
              (QStringList{"Hammer tools 10.00", "banana food 0.00", "Apple food (5.00)", "Bolt TOOLS 1,250.00",
                           "apricot food 3.00"}));
}

// Read again while another workstation changed, removed and added rows: each
// row shows what is stored now where this set did not change it, its own
// edits, deletes and added rows stay pending, and the next save stores just
// those.
TEST_F(DataTest, ReadingAgainShowsWhatIsStoredNowWithThisSetsEditsOnTop)
{
    Recordset rs;
    rs.open(db, QStringLiteral("Select * From Items Where Not(strNumber = '')"));
    rs.setSort(QStringLiteral("strNumber"));
    Connection other = Connection::openFile(path);
    other.execute(QStringLiteral("UPDATE Items SET ItemName = 'HAMMER', TotalDue = '11.00' WHERE strNumber = '0000000001'"));
    other.execute(QStringLiteral("UPDATE Items SET ItemName = 'BANANA' WHERE strNumber = '0000000002'"));
    other.execute(QStringLiteral("DELETE FROM Items WHERE strNumber IN ('0000000003', '0000000004')"));
    other.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName, TotalDue) VALUES ('0000000007', 'Fig', '2.00')"));
    rs.setField(QStringLiteral("TotalDue"), QStringLiteral("1.00")); // changed elsewhere, another column
    rs.moveNext();
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("Plantain")); // changed elsewhere, the same column
    rs.moveNext();
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("Pear")); // removed elsewhere
    rs.moveLast();
    rs.deleteCurrent(); // unchanged elsewhere
    rs.addNew();
    rs.setField(QStringLiteral("strNumber"), QStringLiteral("0000000006"));
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("Kiwi"));
    rs.update();
    // Row numbers count from 0 here, so this is 0000000002. The reading again must keep it current
    // although rows around it disappear and appear.
    rs.setCurrentRow(1);

    rs.rereadKeepingEdits();
    EXPECT_EQ(rs.field(QStringLiteral("ItemName")), QStringLiteral("Plantain")) << "the current row stays";
    // Built with valueAt(), which does not move the current row; column() would leave the set at
    // EOF and spoil the checks on the current row.
    QStringList shown;
    for (int r = 0; r < rs.recordCount(); ++r)
        shown << rs.valueAt(r, rs.fieldIndex(QStringLiteral("strNumber"))).toString() + u' '
                     + rs.valueAt(r, rs.fieldIndex(QStringLiteral("ItemName"))).toString() + u' '
                     + rs.valueAt(r, rs.fieldIndex(QStringLiteral("TotalDue"))).toString();
    // Row 1 joins the stored HAMMER with this set's 1.00, and row 2 keeps Plantain over BANANA.
    // Row 4, untouched here and removed there, is gone; row 5 is hidden by the pending delete.
    // Kiwi has no TotalDue and ends in a blank, and Fig is the other workstation's new row.
    EXPECT_EQ(shown, (QStringList{"0000000001 HAMMER 1.00", "0000000002 Plantain 0.00", "0000000003 Pear (5.00)",
                                  "0000000006 Kiwi ", "0000000007 Fig 2.00"}));
    EXPECT_EQ(rs.removedRows(), QList<int>{2}) << "the row removed elsewhere stays on show, marked";

    // Let go: nothing of it is stored, and the rest is.
    EXPECT_EQ(errorOf([&] { rs.updateBatch(); }), ErrorKind::Conflict);
    // Gives up the edit of the removed row. The index is the one removedRows() reported, valid as
    // long as the view has not changed since.
    rs.dropRemoved(2);
    EXPECT_EQ(rs.field(QStringLiteral("ItemName")), QStringLiteral("Plantain")) << "the current row stays";
    rs.updateBatch();
    // Kiwi's TotalDue is NULL, and without coalesce its whole line would be NULL.
    EXPECT_EQ(column(db, QStringLiteral("SELECT strNumber || ' ' || ItemName || ' ' || coalesce(TotalDue, '') FROM Items "
                                        "WHERE Not(strNumber = '') ORDER BY strNumber")),
              (QStringList{"0000000001 HAMMER 1.00", "0000000002 Plantain 0.00", "0000000006 Kiwi ",
                           "0000000007 Fig 2.00"}));

    // One row read again: false, and left as it is, once it is stored no more.
    rs.moveFirst();
    other.execute(QStringLiteral("UPDATE Items SET Category = 'hand' WHERE strNumber = '0000000001'"));
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("Mallet"));
    // Takes the stored Category while keeping the pending name. Without this step the save would
    // meet the changed Category as a conflict.
    EXPECT_TRUE(rs.rereadCurrent());
    EXPECT_EQ(rs.field(QStringLiteral("Category")), QStringLiteral("hand"));
    EXPECT_EQ(rs.field(QStringLiteral("ItemName")), QStringLiteral("Mallet"));
    rs.updateBatch();
    EXPECT_EQ(column(db, QStringLiteral("SELECT ItemName || ' ' || Category FROM Items WHERE strNumber = '0000000001'")),
              QStringList{"Mallet hand"});
    other.execute(QStringLiteral("DELETE FROM Items WHERE strNumber = '0000000001'"));
    // The last stored values stay readable after the row has vanished, so a window can go on
    // showing them.
    EXPECT_FALSE(rs.rereadCurrent());
    EXPECT_EQ(rs.field(QStringLiteral("ItemName")), QStringLiteral("Mallet"));
}

TEST_F(DataTest, OverlongValueFailsTheBatch)
{
    Recordset rs;
    rs.open(db, QStringLiteral("SELECT * FROM Items"));
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("Claw"));
    rs.moveNext();
    // The field accepts the text and the width is checked when the batch is written, unlike in a
    // disconnected set, where setField() itself refuses.
    rs.setField(QStringLiteral("Category"), QStringLiteral("produce")); // 7 > 5
    EXPECT_EQ(errorOf([&] { rs.updateBatch(); }), ErrorKind::Constraint);
    // The valid edit of row 1 is undone with the failing one: Claw was not stored.
    EXPECT_EQ(column(db, QStringLiteral("SELECT ItemName FROM Items WHERE strNumber = '0000000001'")), QStringList{"Hammer"});
    // After a failed batch the same filter leads to the row that caused it, here the one with the
    // overlong category.
    rs.setFilterConflicting();
    EXPECT_EQ(column(rs, QStringLiteral("strNumber")), QStringList{"0000000002"});
}

TEST_F(DataTest, DeleteKeepsThePlaceUntilTheNextMove)
{
    Recordset rs;
    rs.open(db, QStringLiteral("SELECT * FROM Items"));
    rs.setAbsolutePosition(2);
    // The deleted row stays current but has no position in the view. A caller can still read it
    // until the next move.
    rs.deleteCurrent();
    EXPECT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.absolutePosition(), Recordset::PosUnknown);
    EXPECT_EQ(rs.field(QStringLiteral("ItemName")), QStringLiteral("banana")); // still readable
    EXPECT_EQ(rs.status(), RowStatus::Deleted);
    // Moves to the row that followed the deleted one. A second step forward here, as in a loop
    // that always advances, would skip Apple.
    rs.moveNext();
    EXPECT_EQ(rs.field(QStringLiteral("ItemName")), QStringLiteral("Apple"));
    EXPECT_EQ(rs.recordCount(), 4);

    rs.moveLast();
    // After the last row is deleted the next step is EOF, and below, after the first is deleted,
    // the step back is BOF. Banana, apricot and Hammer are gone by then, which leaves Apple and
    // Bolt.
    rs.deleteCurrent();
    rs.moveNext();
    EXPECT_TRUE(rs.isEOF());

    rs.moveFirst();
    rs.deleteCurrent();
    rs.movePrevious();
    EXPECT_TRUE(rs.isBOF());
    rs.updateBatch();
    EXPECT_EQ(column(db, QStringLiteral("SELECT ItemName FROM Items ORDER BY rowid")), (QStringList{"Apple", "Bolt"}));
}

TEST_F(DataTest, CancelUpdateUndoesTheRowEdit)
{
    Recordset rs;
    rs.open(db, QStringLiteral("SELECT * FROM Items"));
    rs.moveLast();
    rs.addNew();
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("Saw"));
    // Cancelling a new row removes it and returns to the row that was current before addNew(),
    // here the last one.
    rs.cancelUpdate();
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_EQ(rs.field(QStringLiteral("ItemName")), QStringLiteral("apricot"));

    // On an existing row the same call puts the read value back and leaves nothing pending.
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("Peach"));
    rs.cancelUpdate();
    EXPECT_EQ(rs.field(QStringLiteral("ItemName")), QStringLiteral("apricot"));
    EXPECT_FALSE(rs.hasPendingChanges());
}

TEST_F(DataTest, JoinsAndDuplicateColumnsAreReadOnly)
{
    db.execute(QStringLiteral("INSERT INTO ItemCategories (strNumber,Category) VALUES ('1','food')"));
    Recordset rs;
    // The single food category matches three items. Editing in memory is allowed even here; the
    // refusal comes at updateBatch(), so a caller that wants to know earlier has to ask
    // isReadOnly().
    rs.open(db, QStringLiteral("SELECT i.ItemName, c.strNumber FROM Items i JOIN ItemCategories c ON c.Category = i.Category"));
    EXPECT_TRUE(rs.isReadOnly());
    EXPECT_EQ(rs.recordCount(), 3);
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("x"));
    EXPECT_EQ(errorOf([&] { rs.updateBatch(); }), ErrorKind::ReadOnly);

    rs.open(db, QStringLiteral("SELECT count(*) AS n FROM Items"));
    EXPECT_TRUE(rs.isReadOnly());
    EXPECT_EQ(rs.field(QStringLiteral("n")), QStringLiteral("5"));

    // A column selected twice: by name the first copy, and the row still writes.
    rs.open(db, QStringLiteral("SELECT ItemName, strNumber, ItemName FROM Items"));
    EXPECT_FALSE(rs.isReadOnly());
    // Column 2 is the second copy of ItemName. By name the first copy is read and still says
    // Hammer, but the save stores the copy that was changed.
    rs.setValueAt(0, 2, QStringLiteral("Mallet"));
    EXPECT_EQ(rs.field(QStringLiteral("ItemName")), QStringLiteral("Hammer"));
    rs.updateBatch();
    EXPECT_EQ(column(db, QStringLiteral("SELECT ItemName FROM Items WHERE strNumber = '0000000001'")), QStringList{"Mallet"});
}

TEST(DataDisconnected, AppendedFieldsInMemory)
{
    // No connection is involved: the fields and their widths are given directly, and rows exist in
    // memory alone.
    auto rs = Recordset::createDisconnected({{QStringLiteral("DateSort"), 10},
                                             {QStringLiteral("DocRef"), 24},
                                             {QStringLiteral("Amount"), 16}});
    EXPECT_TRUE(rs->isDisconnected());
    EXPECT_TRUE(rs->isEOF() && rs->isBOF());
    const char* lines[][3] = {{"20240105", "I-3", "10.00"}, {"20240101", "b-1", "5.00"}, {"20240103", "I-3", "-2.00"}, {"20240102", "B-2", "1.00"}};
    for (const auto& l : lines) {
        rs->addNew();
        rs->setField(QStringLiteral("DateSort"), QString::fromLatin1(l[0]));
        rs->setField(QStringLiteral("DocRef"), QString::fromLatin1(l[1]));
        rs->setField(QStringLiteral("Amount"), QString::fromLatin1(l[2]));
        rs->update();
    }
    EXPECT_EQ(rs->recordCount(), 4);
    EXPECT_EQ(rs->fieldWidth(1), 24);
    rs->setSort(QStringLiteral("DocRef"));
    // By DocRef without regard to case the order is b-1, B-2, I-3, I-3. The two equal references
    // keep the order in which they were added, so 20240105 comes before 20240103.
    EXPECT_EQ(column(*rs, QStringLiteral("DateSort")), (QStringList{"20240101", "20240102", "20240105", "20240103"}));
    // The sort stays in force under the filter, so B-2 comes before I-3.
    rs->setFilter(QStringLiteral("DateSort >= '20240102' AND DateSort <= '20240103'"));
    EXPECT_EQ(column(*rs, QStringLiteral("DocRef")), (QStringList{"B-2", "I-3"}));
    rs->setFilter(QString());
    rs->moveFirst();
    // Eleven characters for a width of ten. The refused value must leave the field as it was.
    EXPECT_EQ(errorOf([&] { rs->setField(QStringLiteral("DateSort"), QStringLiteral("20240101010")); }), ErrorKind::Constraint);
    EXPECT_EQ(rs->field(QStringLiteral("DateSort")), QStringLiteral("20240101"));
}

TEST_F(DataTest, NotifiesRowsAndCurrentRow)
{
    Recordset rs;
    // Collects the signals in order of arrival, because listeners depend on the sequence as well
    // as on the signals themselves.
    QStringList log;
    QObject::connect(&rs, &Recordset::reset, [&] { log << QStringLiteral("reset"); });
    QObject::connect(&rs, &Recordset::currentRowChanged, [&](int r) { log << QStringLiteral("current %1").arg(r); });
    QObject::connect(&rs, &Recordset::rowChanged, [&](int r, int c) { log << QStringLiteral("row %1,%2").arg(r).arg(c); });
    QObject::connect(&rs, &Recordset::fieldChanged, [&](const QString& f) { log << QStringLiteral("field ") + f; });
    QObject::connect(&rs, &Recordset::rowsInserted, [&](int a, int b) { log << QStringLiteral("inserted %1-%2").arg(a).arg(b); });
    QObject::connect(&rs, &Recordset::rowsRemoved, [&](int a, int b) { log << QStringLiteral("removed %1-%2").arg(a).arg(b); });

    rs.open(db, QStringLiteral("SELECT * FROM Items"));
    rs.moveNext();
    rs.moveNext();
    // The name is given in small letters, yet the signal has to carry it as the column is spelled,
    // ItemName.
    rs.setField(QStringLiteral("itemname"), QStringLiteral("Pear"));
    rs.setField(QStringLiteral("ItemName"), QStringLiteral("Pear")); // no change, no signal
    rs.setValueAt(0, 2, QStringLiteral("misc"));                      // another row: no field signal
    rs.addNew();
    rs.deleteCurrent();
    rs.setFilter(QStringLiteral("Category = 'food'"));
    // An added row is announced before it becomes current. A deleted one is announced as removed
    // before the current row turns to -1, since it has no place in the view any more. A new filter
    // resets the view and selects its first row.
    EXPECT_EQ(log, (QStringList{"reset", "current 0", "current 1", "current 2", "row 2,1", "field ItemName", "row 0,2",
                                "inserted 5-5", "current 5", "removed 5-5", "current -1", "reset", "current 0"}));
}

// ---- Recordset: a long list read from its end ------------------------------

namespace {

// 4,500 more items: numbers in rowid order except the 1,234th, numbered
// above all others (typed out of turn); names and categories mixed.
void addManyItems(Connection& db)
{
    // One transaction for all rows; committing each insert separately would make SQLite flush the
    // file thousands of times.
    db.begin();
    for (int i = 1; i <= 4500; ++i) {
        // The first digit is followed by i padded to nine places: 1 gives 1000000001 and 1234
        // gives 2000001234. The fixture's rows begin with 0 and so sort before these.
        const QString number = QStringLiteral("%1%2").arg(i == 1234 ? 2 : 1).arg(i, 9, 10, QLatin1Char('0'));
        // 7919 shares no factor with 4500, so the names run through 0 to 4499 once each in
        // scattered order; i = 1 gives Item 3419. Every third row is in tools, and TotalDue
        // repeats after 50 rows, which provides ties for the sort.
        db.execute(QStringLiteral("INSERT INTO Items (strNumber,ItemName,Category,TotalDue) VALUES (?,?,?,?)"),
                   {number, QStringLiteral("Item %1").arg((i * 7919) % 4500), i % 3 ? QStringLiteral("food") : QStringLiteral("tools"),
                    QStringLiteral("%1.00").arg(i % 50)});
    }
    db.commit();
}

// Every visible row's number, in view order.
QStringList numbers(const Recordset& rs)
{
    // Goes by readCount() and valueAt(), so it neither moves the current row nor forces the
    // remaining rows to be read, as recordCount() would.
    QStringList out;
    const int c = rs.fieldIndex(QStringLiteral("strNumber"));
    for (int r = 0; r < rs.readCount(); ++r)
        out << rs.valueAt(r, c).toString();
    return out;
}

void readInSteps(const Recordset& rs)
{
    // The remaining rows are read while the event loop runs, so the test has to keep it turning.
    // It gives up after ten seconds; callers check isReadingRest() afterwards to tell an end from
    // a giving up.
    QElapsedTimer waited;
    waited.start();
    while (rs.isReadingRest() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

} // namespace

TEST_F(DataTest, ListReadFromItsEndEndsAsTheWholeRead)
{
    addManyItems(db);
    struct Case {
        const char* sort;
        const char* filter;
        int firstRows;
    };
    const Case cases[] = {
        {"strNumber", "", 500},                         // mostly in rowid order
        {"ItemName", "", 500},                          // in no order of rowids
        {"TotalDue DESC, ItemName", "", 1},
        {"strNumber", "Category = 'tools'", 300},
        {"", "", 700},                                  // read order
        {"strNumber", "", 100000},                      // everything at once
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.sort) + " / " + k.filter + " / " + std::to_string(k.firstRows));
        // No row has the number "none", so all 4,505 pass. The condition is there so that the
        // parameter has to be bound in the stepwise read as well.
        const QString sql = QStringLiteral("SELECT * FROM Items WHERE Not(strNumber = ?)");
        Recordset whole;
        whole.open(db, sql, {QStringLiteral("none")});
        whole.setSort(QString::fromLatin1(k.sort));
        whole.setFilter(QString::fromLatin1(k.filter));

        Recordset steps;
        // Sort and filter are set while rows are still missing, and each later step has to fit its
        // rows into the view they define.
        steps.openLastFirst(db, sql, {QStringLiteral("none")}, k.firstRows);
        steps.setSort(QString::fromLatin1(k.sort));
        steps.setFilter(QString::fromLatin1(k.filter));
        // Neither sorting nor filtering may finish the reading. Just the case that asks for 100000
        // rows, more than the 4,505 there are, has nothing left to read.
        EXPECT_EQ(steps.isReadingRest(), k.firstRows < 4505);
        // At most, because readCount() counts visible rows: with the tools filter just some of the
        // 300 rows read first are shown.
        EXPECT_LE(steps.readCount(), k.firstRows);
        readInSteps(steps);
        ASSERT_FALSE(steps.isReadingRest());
        // Rows must agree in order as well, ties included, so reading from the end may not change
        // which of two equal rows comes first.
        EXPECT_EQ(numbers(steps), numbers(whole));
        EXPECT_EQ(steps.recordCount(), whole.recordCount());
    }
}

TEST_F(DataTest, ListReadFromItsEndKeepsTheShownRowAsTheRestComesIn)
{
    addManyItems(db);
    Recordset rs;
    int currentChanges = 0, resets = 0;
    QList<int> insertedAt;
    rs.openLastFirst(db, QStringLiteral("SELECT * FROM Items"), {}, 200);
    rs.setSort(QStringLiteral("strNumber"));
    // The last 200 rows do not include the one numbered 2000001234, so the highest number held so
    // far is 1000004500.
    rs.setCurrentRow(rs.readCount() - 1);
    const QString shown = rs.field(QStringLiteral("strNumber"));
    EXPECT_EQ(shown, QStringLiteral("1000004500")) << "the newest row by number";
    // Connected after the set-up, so just the signals caused by the later steps are counted.
    QObject::connect(&rs, &Recordset::currentRowChanged, [&] { ++currentChanges; });
    QObject::connect(&rs, &Recordset::reset, [&] { ++resets; });
    QObject::connect(&rs, &Recordset::rowsInserted, [&](int first, int) { insertedAt << first; });
    readInSteps(rs);
    EXPECT_EQ(currentChanges, 0) << "the bound fields are not shown again";
    EXPECT_EQ(rs.field(QStringLiteral("strNumber")), shown);
    // Rows that sort before those held go on top; the step with the row
    // numbered out of turn, which sorts last, sorts the view anew.
    EXPECT_FALSE(insertedAt.isEmpty());
    // Each insertion reported went in at row 0. Listeners can then shift their rows down without
    // losing the one on show.
    EXPECT_EQ(insertedAt.count(0), insertedAt.size());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(rs.recordCount(), 4505);
    // One row before the end: 2000001234 has come in since and sorts after the row shown.
    EXPECT_EQ(rs.absolutePosition(), rs.recordCount() - 1);
    rs.moveLast();
    EXPECT_EQ(rs.field(QStringLiteral("strNumber")), QStringLiteral("2000001234"));
}

TEST_F(DataTest, WhatNeedsEveryRowOfAListReadFromItsEndReadsTheRestFirst)
{
    addManyItems(db);
    // run performs one operation on a half-read list, and check looks at the outcome once the
    // reading has been seen to be complete.
    struct Step {
        const char* what;
        std::function<void(Recordset&)> run;
        std::function<void(Recordset&)> check;
    };
    const Step steps[] = {
        {"count", [](Recordset& rs) { EXPECT_EQ(rs.recordCount(), 4505); }, [](Recordset&) {}},
        {"first", [](Recordset& rs) { rs.moveFirst(); },
         [](Recordset& rs) { EXPECT_EQ(rs.field(QStringLiteral("strNumber")), QStringLiteral("0000000001")); }},
        {"previous",
         [](Recordset& rs) {
             // Row 0 is just the first of the rows held, with many more above it in the file.
             // Reporting BOF here would be wrong, so the step back must fetch the rest first.
             rs.setCurrentRow(0);
             rs.movePrevious();
         },
         [](Recordset& rs) { EXPECT_GE(rs.currentRow(), 0) << "rows above the first read"; }},
        {"find", [](Recordset& rs) { EXPECT_TRUE(rs.find(QStringLiteral("ItemName = 'Hammer'"), 0, false)); },
         [](Recordset& rs) { EXPECT_EQ(rs.field(QStringLiteral("strNumber")), QStringLiteral("0000000001")); }},
        {"edit and save",
         [](Recordset& rs) {
             // The row is edited while others are still missing. Completing the list must not
             // shift the edit to a neighbour, which the stored name at the end confirms.
             rs.setField(QStringLiteral("ItemName"), QStringLiteral("Mallet"));
             rs.updateBatch();
         },
         [](Recordset& rs) { EXPECT_FALSE(rs.hasPendingChanges()); }},
        {"add", [](Recordset& rs) { rs.addNew(); }, [](Recordset& rs) { EXPECT_EQ(rs.currentRow(), 4505); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Recordset rs;
        rs.openLastFirst(db, QStringLiteral("SELECT * FROM Items"), {}, 50);
        rs.setSort(QStringLiteral("strNumber"));
        rs.setCurrentRow(rs.readCount() - 1);
        // Makes sure the operation really starts on an incomplete list; otherwise the checks after
        // it would prove nothing.
        ASSERT_TRUE(rs.isReadingRest());
        s.run(rs);
        EXPECT_FALSE(rs.isReadingRest());
        EXPECT_EQ(rs.readCount(), rs.recordCount());
        s.check(rs);
    }
    // The sort put 1000004500 last among the first 50 rows read, and this is the row that was
    // current when the edit was made.
    EXPECT_EQ(column(db, QStringLiteral("SELECT ItemName FROM Items WHERE strNumber = '1000004500'")),
              QStringList{"Mallet"}) << "the row shown was the one saved";
}

TEST_F(DataTest, ListReadFromItsEndWaitsOutAnotherWorkstationsLock)
{
    addManyItems(db);
    Recordset rs;
    rs.openLastFirst(db, QStringLiteral("SELECT * FROM Items"), {}, 100);
    {
        // An exclusive lock in SQLite stops readers too, so the next step of the reading cannot
        // proceed.
        qm::test::WriteLock lock(path, qm::test::WriteLock::Exclusive);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(rs.isReadingRest());
        EXPECT_EQ(rs.readCount(), 100) << "the rows read stay on show";
        // Counting needs every row, so it must report the lock instead of returning the 100 rows
        // held as if they were all.
        EXPECT_EQ(errorOf([&] { rs.recordCount(); }), ErrorKind::Locked);
    }
    // The block has ended and with it the lock. Reading has to go on by itself from the event
    // loop, without the list being opened again.
    readInSteps(rs);
    EXPECT_FALSE(rs.isReadingRest());
    EXPECT_EQ(rs.recordCount(), 4505);
}

TEST_F(DataTest, ListReadFromItsEndNeverWaitsForALockNorReadsBeneathThisProgramsOwnWrite)
{
    addManyItems(db);
    // The wait a workstation has for its own statements.
    db.setBusyTimeout(5000);
    struct Case {
        const char* what;
        // The holder is started after the first rows are read and hands back the function that
        // ends it.
        std::function<std::function<void()>()> hold; // returns the release
    };
    // Shared pointers are used because std::function needs a target that can be copied; they also
    // keep the lock or connection alive until the release function is gone. The second case does
    // not stop reads by itself, as BusyDatabaseReportsLocked shows, so the reading has to hold
    // back on its own accord while this program has a write open.
    const Case cases[] = {
        {"another workstation's lock that stops reads",
         [this] {
             auto lock = std::make_shared<qm::test::WriteLock>(path, qm::test::WriteLock::Exclusive);
             return std::function<void()>([lock] { lock->release(); });
         }},
        {"a restore on another connection of this program",
         [this] {
             auto restore = std::make_shared<Connection>(Connection::openFile(path));
             restore->begin();
             restore->execute(QStringLiteral("DELETE FROM ItemCategories"));
             return std::function<void()>([restore] { restore->rollback(); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recordset rs;
        rs.openLastFirst(db, QStringLiteral("SELECT * FROM Items"), {}, 100);
        const auto release = c.hold();
        QElapsedTimer held;
        held.start();
        qint64 longest = 0;
        // Runs the loop for 700 ms and keeps the longest single turn, because a blocked window
        // shows as one long turn and not as a high total.
        while (held.elapsed() < 700) {
            QElapsedTimer turn;
            turn.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            longest = std::max(longest, turn.elapsed());
        }
        // A read that waited would hold its turn for the whole wait (five seconds).
        EXPECT_LT(longest, qm::test::kLoopStillMs) << "the event loop was held by the reading";
        // The reading is neither given up nor advanced while the holder is there: still
        // unfinished, still 100 rows.
        EXPECT_TRUE(rs.isReadingRest());
        EXPECT_EQ(rs.readCount(), 100);
        // Released before waiting for the rest; otherwise readInSteps() would run into its time
        // limit.
        release();
        readInSteps(rs);
        EXPECT_FALSE(rs.isReadingRest());
        EXPECT_EQ(rs.recordCount(), 4505);
    }
}

// A listener of the removal that deletes the same row again (a grid whose
// editor, closed by the removal, takes back its empty new line) leaves one
// row gone and the rest whole.
TEST_F(DataTest, ADeleteAskedAgainWhileItsRowIsRemovedTakesOneRow)
{
    Recordset rs;
    rs.open(db, QStringLiteral("SELECT strNumber, ItemName FROM Items WHERE Not(strNumber = '')"));
    rs.setSort(QStringLiteral("strNumber"));
    // The new row is last, at index 5, after the five stored ones. It was never saved, so its
    // deletion has nothing to do in the file.
    rs.addNew();
    const int last = rs.recordCount() - 1;
    ASSERT_EQ(rs.currentRow(), last);
    bool again = true;
    QObject::connect(&rs, &Recordset::rowsAboutToBeRemoved, [&] {
        // The flag is cleared before the nested call is made. If that call raised the signal
        // again, the handler would not call itself without end.
        if (std::exchange(again, false))
            rs.deleteCurrent();
    });
    rs.deleteCurrent();
    EXPECT_FALSE(again);
    // Five rows remain. If the nested call and the outer one each removed a row by its index, a
    // stored row would go along with the new one.
    EXPECT_EQ(rs.recordCount(), 5);
    rs.moveLast();
    EXPECT_EQ(rs.field(QStringLiteral("strNumber")), QStringLiteral("0000000005"));
    // Saving confirms it in the file as well: no delete of a stored row was left pending.
    rs.updateBatch();
    EXPECT_EQ(column(db, QStringLiteral("SELECT count(*) FROM Items")), QStringList{"5"});
}
