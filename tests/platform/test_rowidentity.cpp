// A rowid is never handed out twice: a row deleted at another workstation
// never comes back as another row under the identity a record set holds.
#include "platform/data.h"
#include "support/qstring_print.h"
#include "support/wait_watch.h"
#include "support/write_lock.h"

#include "platform/droppedtriggers.h"
#include "platform/rowidentity.h"
#include "platform/savefailure.h"
#include "support/scripted_dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

using namespace qm::data;

namespace {

const TableDef kNotes{QStringLiteral("Notes"), {{QStringLiteral("strNumber"), 10}, {QStringLiteral("Note"), 20}}};

QStringList rows(Connection& c)
{
    QStringList out;
    const QueryResult r = c.query(QStringLiteral("SELECT rowid, strNumber, Note FROM Notes ORDER BY rowid"));
    for (const auto& row : r.rows)
        out << QStringLiteral("%1 %2 %3").arg(row.at(0).toString(), row.at(1).toString(), row.at(2).toString());
    return out;
}

void add(Connection& c, const char* number, const char* note)
{
    c.execute(QStringLiteral("INSERT INTO Notes (strNumber, Note) VALUES (?, ?)"),
              {QString::fromLatin1(number), QString::fromLatin1(note)});
}

class RowIdentity : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("DB.mdb"));
        createDatabase(path, {kNotes});
        db = Connection::openFile(path);
        add(db, "N-1", "first");
        add(db, "N-2", "second");
    }
    // The file made anew with a row for each number, open in `db`.
    void remake(std::initializer_list<const char*> numbers)
    {
        db.close();
        QFile::remove(path);
        createDatabase(path, {kNotes});
        db = Connection::openFile(path);
        for (const char* n : numbers)
            add(db, n, "");
    }
    QTemporaryDir dir;
    QString path;
    Connection db;
};

} // namespace

TEST_F(RowIdentity, TheLastRowsRowidIsNotTakenAgain)
{
    db.execute(QStringLiteral("DELETE FROM Notes WHERE strNumber = 'N-2'"));
    add(db, "N-2", "again");
    EXPECT_EQ(db.lastInsertRowId(), 3);
    // Every row of a table gone, and rows deleted below the last one.
    db.execute(QStringLiteral("DELETE FROM Notes"));
    add(db, "N-1", "after all");
    add(db, "N-2", "and more");
    EXPECT_EQ(db.lastInsertRowId(), 5);
    EXPECT_EQ(rows(db), (QStringList{"4 N-1 after all", "5 N-2 and more"}));
    db.execute(QStringLiteral("DELETE FROM Notes WHERE rowid = 4"));
    add(db, "N-3", "");
    EXPECT_EQ(rows(db), (QStringList{"5 N-2 and more", "6 N-3 "}));
}

// The other workstation deletes the row a set holds and stores a new one
// with the very same values: the set's save finds its row gone, not the
// new one, and reading again says so; the new row is left as it was.
TEST_F(RowIdentity, ARowDeletedElsewhereIsNotTheRowMadeInItsPlace)
{
    Recordset rs;
    rs.open(db, QStringLiteral("SELECT * FROM Notes WHERE strNumber = 'N-2'"));
    ASSERT_EQ(rs.recordCount(), 1);
    Connection other = Connection::openFile(path);
    other.execute(QStringLiteral("DELETE FROM Notes WHERE strNumber = 'N-2'"));
    add(other, "N-2", "second");
    rs.setField(QStringLiteral("Note"), QStringLiteral("edited"));
    EXPECT_THROW(rs.updateBatch(), DataError);
    EXPECT_FALSE(rs.rereadCurrent());
    EXPECT_EQ(rows(db), (QStringList{"1 N-1 first", "3 N-2 second"}));
    rs.cancelBatch();
    EXPECT_FALSE(rs.hasPendingChanges());
}

// A file of the earlier layout (no guard on its rowids) gets it when it is
// opened, unless another workstation holds the file then: it opens all the
// same and takes the guard at a later opening.
TEST_F(RowIdentity, AnEarlierLayoutIsBroughtUpWhenOpened)
{
    db.close();
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
        for (const RowIdentityTrigger& t : rowIdentityTriggers(kNotes.name))
            sqlite3_exec(raw, ("DROP TRIGGER " + t.name.toUtf8()).constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "DROP TABLE qm_rowid_top; PRAGMA user_version = 1", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    const auto version = [](Connection& c) {
        return c.query(QStringLiteral("PRAGMA user_version")).rows.at(0).at(0).toInt();
    };
    {
        qm::test::WriteLock lock(path);
        Connection held = Connection::openFile(path);
        EXPECT_EQ(version(held), 1);
    }
    db = Connection::openFile(path);
    EXPECT_EQ(version(db), kSchemaVersion);
    EXPECT_TRUE(rowIdentityFaults(db.handle()).isEmpty());
    db.execute(QStringLiteral("DELETE FROM Notes WHERE strNumber = 'N-2'"));
    add(db, "N-3", "third");
    // Rows deleted at the top before the guard are not known: the one above
    // the highest row is taken as given out already.
    EXPECT_EQ(rows(db), (QStringList{"1 N-1 first", "4 N-3 third"}));
}

namespace {

// Runs statements on the file as another program would, past the
// connection's own check.
void damage(const QString& path, const char* sql)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(raw, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(raw);
}

const TableDef kCustomers{QStringLiteral("Customers"), {{QStringLiteral("CustomerName"), 30}}};
const TableDef kInvoices{QStringLiteral("Invoices"),
                         {{QStringLiteral("strNumber"), 10}, {QStringLiteral("Customer"), 30}}};

// Three customers with an invoice each.
void makeCompany(const QString& path)
{
    createDatabase(path, {kCustomers, kInvoices});
    Connection c = Connection::openFile(path);
    Transaction tx(c);
    for (int i = 1; i <= 3; ++i) {
        c.execute(QStringLiteral("INSERT INTO Customers (CustomerName) VALUES (?)"), {QStringLiteral("C-%1").arg(i)});
        c.execute(QStringLiteral("INSERT INTO Invoices (strNumber, Customer) VALUES (?, ?)"),
                  {QStringLiteral("I-%1").arg(i), QStringLiteral("C-%1").arg(i)});
    }
    tx.commit();
    c.close();
}

// What the file's layout holds, each as its type, name and statement, read
// past the program's own opening.
QStringList schemaIn(const QString& path)
{
    QStringList out;
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(raw, "SELECT type, name, sql FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                out << QStringLiteral("%1 %2: %3")
                           .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))));
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    out.sort();
    return out;
}

// The triggers alone, as names and statements; one whose type is not
// written in small letters (SQLite loads it all the same) whole, with it.
QStringList triggersIn(const QString& path)
{
    QStringList out;
    for (const QString& entry : schemaIn(path)) {
        const QString type = entry.section(u' ', 0, 0);
        const QString sql = entry.section(QStringLiteral(": "), 1);
        if (type == u"trigger")
            out << entry.mid(8);
        else if (type.compare(QLatin1String("trigger"), Qt::CaseInsensitive) == 0 || isTriggerStatement(sql))
            out << entry;
    }
    return out;
}

// The dropped triggers an opening kept for the user, "name on table".
QStringList droppedNames()
{
    QStringList out;
    for (const DroppedTrigger& t : takeDroppedTriggers())
        out << t.name + QStringLiteral(" on ") + t.table;
    return out;
}

QStringList values(Connection& c, const QString& sql)
{
    QStringList out;
    for (const auto& row : c.query(sql).rows) {
        QStringList fields;
        for (const QVariant& v : row)
            fields << v.toString();
        out << fields.join(u' ');
    }
    return out;
}

} // namespace

// A damaged guard is made again when the file is opened: New and Delete
// work, no row is lost and no rowid is given out again, in this connection
// and in another that held the file open before. Rows 1-5 were stored and
// row 5 deleted, so the mark is 5; the next row must be above it.
TEST_F(RowIdentity, ADamagedGuardIsMadeAgainFromTheRows)
{
    const struct {
        const char* name;
        const char* sql;
        qint64 next; // the next row's rowid
    } cases[] = {
        {"the marks' table dropped", "DROP TABLE qm_rowid_top", 6},
        {"the marks' table emptied", "DELETE FROM qm_rowid_top", 6},
        {"the mark set too low, on a row", "UPDATE qm_rowid_top SET top = 4 WHERE tbl = 'Notes'", 6},
        {"the mark set too low, on a row below the top", "UPDATE qm_rowid_top SET top = 2 WHERE tbl = 'Notes'", 6},
        {"the mark no number", "UPDATE qm_rowid_top SET top = 'five' WHERE tbl = 'Notes'", 6},
        {"the mark negative", "UPDATE qm_rowid_top SET top = -4 WHERE tbl = 'Notes'", 6},
        {"a trigger dropped", "DROP TRIGGER qm_gone_Notes", 6},
        {"the marks' table of another shape",
         "DROP TABLE qm_rowid_top; CREATE TABLE qm_rowid_top (tbl TEXT, top TEXT); "
         "INSERT INTO qm_rowid_top VALUES ('Notes', '5')",
         6},
        {"a trigger of the earlier form, that takes the row at the mark away",
         "DROP TRIGGER qm_fill_Notes; CREATE TRIGGER qm_fill_Notes AFTER INSERT ON Notes WHEN NEW.rowid - 1 = "
         "(SELECT top FROM qm_rowid_top WHERE tbl = 'Notes') BEGIN DELETE FROM Notes WHERE rowid = NEW.rowid - 1; END; "
         "UPDATE qm_rowid_top SET top = 4 WHERE tbl = 'Notes'",
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        remake({"N-1", "N-2", "N-3", "N-4", "N-5"});
        db.execute(QStringLiteral("DELETE FROM Notes WHERE strNumber = 'N-5'"));
        const QStringList before = rows(db);
        ASSERT_EQ(before.size(), 4);
        db.close();

        damage(path, c.sql);
        bool harmful = false;
        {
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
            EXPECT_FALSE(rowIdentityFaults(raw, &harmful).isEmpty()) << "the damage is seen";
            sqlite3_close(raw);
        }
        db = Connection::openFile(path);
        EXPECT_TRUE(rowIdentityFaults(db.handle()).isEmpty()) << rowIdentityFaults(db.handle()).join(u'\n').toStdString();
        EXPECT_EQ(rows(db), before) << "no row lost or changed";
        add(db, "N-6", "new");
        EXPECT_EQ(db.lastInsertRowId(), c.next);
        db.execute(QStringLiteral("DELETE FROM Notes WHERE strNumber = 'N-1'"));
        db.execute(QStringLiteral("DELETE FROM Notes WHERE strNumber = 'N-6'"));
        add(db, "N-7", "newer");
        EXPECT_EQ(db.lastInsertRowId(), c.next + 1) << "the deleted top row's rowid is not given out again";
        EXPECT_EQ(rows(db).size(), 4);
    }
}

// A harmful fault that another workstation's lock keeps from being mended
// refuses the file as locked; once the lock is gone the file opens mended.
// A harmless one opens at once and is mended at a later opening.
TEST_F(RowIdentity, AGuardThatCannotBeMendedUnderALockRefusesTheFile)
{
    db.close();
    damage(path, "DROP TABLE qm_rowid_top");
    {
        qm::test::WriteLock lock(path);
        try {
            Connection held = Connection::openFile(path);
            ADD_FAILURE() << "opened with the marks' table missing";
        } catch (const DataError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Locked) << e.message().toStdString();
        }
    }
    db = Connection::openFile(path);
    EXPECT_TRUE(rowIdentityFaults(db.handle()).isEmpty());
    db.close();

    damage(path, "DROP TRIGGER qm_gone_Notes");
    {
        qm::test::WriteLock lock(path);
        Connection held = Connection::openFile(path);
        EXPECT_FALSE(rowIdentityFaults(held.handle()).isEmpty()) << "left for later";
        held.close();
    }
    db = Connection::openFile(path);
    EXPECT_TRUE(rowIdentityFaults(db.handle()).isEmpty());
}

// A file that cannot be written and whose guard is damaged, or that holds a
// trigger of another program's, is refused with words that say so, not with
// SQLite's own, and left as it was.
TEST_F(RowIdentity, AFileThatCannotBeMendedIsRefusedSayingWhy)
{
    const struct {
        const char* name;
        const char* sql;
        const char* said;
    } cases[] = {
        {"the marks' table missing", "DROP TABLE qm_rowid_top", "(qm_rowid_top) is missing"},
        {"another program's trigger", "CREATE TRIGGER wipe AFTER INSERT ON Notes BEGIN DELETE FROM Notes; END",
         "it holds a trigger Quillmont does not make (wipe on Notes)"},
    };
    db.close();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        damage(path, c.sql);
        const QStringList before = schemaIn(path);
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        try {
            mendRowIdentity(raw, path);
            ADD_FAILURE() << "mended a file it cannot write";
        } catch (const DataError& e) {
            EXPECT_NE(e.kind(), ErrorKind::Locked);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("The company file ") + path + QStringLiteral(" is damaged: ")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.said))) << e.message().toStdString();
        }
        sqlite3_close(raw);
        EXPECT_EQ(schemaIn(path), before);
        Connection::openFile(path).close(); // mended for the next case
    }
}

// No rowid is left above the largest: an insert is refused naming the
// table, never stored as a blank row at a rowid picked at random, whether
// the mark or a row stands there; the opening's repair keeps the mark there.
TEST_F(RowIdentity, NoRowIsAddedPastTheLargestRowid)
{
    const struct {
        const char* name;
        const char* sql;
    } cases[] = {
        {"the mark at the largest rowid", "UPDATE qm_rowid_top SET top = 9223372036854775807 WHERE tbl = 'Notes'"},
        {"a row at the largest rowid, its mark lost",
         "INSERT INTO Notes (rowid, strNumber, Note) VALUES (9223372036854775807, 'N-9', 'last'); "
         "DELETE FROM qm_rowid_top WHERE tbl = 'Notes'"},
        {"the mark there in a file made before inserts were refused",
         "UPDATE qm_rowid_top SET top = 9223372036854775807 WHERE tbl = 'Notes'; DROP TRIGGER qm_full_Notes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        remake({"N-1", "N-2"});
        db.close();
        damage(path, c.sql);

        db = Connection::openFile(path);
        EXPECT_TRUE(rowIdentityFaults(db.handle()).isEmpty()) << rowIdentityFaults(db.handle()).join(u'\n').toStdString();
        EXPECT_EQ(db.query(QStringLiteral("SELECT top FROM qm_rowid_top WHERE tbl = 'Notes'")).rows.at(0).at(0).toLongLong(),
                  kLargestRowid);
        const QStringList before = rows(db);
        try {
            add(db, "N-3", "third");
            ADD_FAILURE() << "a row was added past the largest rowid";
        } catch (const DataError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Constraint);
            EXPECT_EQ(e.message(), QStringLiteral("No new record can be added to Notes: its record numbers are used up."));
            EXPECT_EQ(qm::ui::saveFailureMessage(e).title, qm::ui::kDataEditSaveTitle);
        }
        EXPECT_EQ(rows(db), before) << "no blank row";
        db.execute(QStringLiteral("DELETE FROM Notes WHERE strNumber = 'N-1'"));
        EXPECT_EQ(rows(db), before.mid(1));
    }
}


// The file's triggers are the program's own and no other. One changed, or
// put there by another program, is dropped as the file opens, before this
// connection writes anything: at once when the file is free, after the wait
// when another workstation is reading it, and when that read outlasts the
// wait the file is refused as locked and left as it was. A customer deleted
// or added, or an invoice added, then changes nothing else. SQLite loads a
// trigger whatever the letters of its type in the layout, and with its
// statement's words in any letters and spacing: each such is dropped too,
// and every trigger dropped is kept, once, for the user to be told.
TEST(ForeignTriggers, AreDroppedBeforeTheFileIsUsed)
{
    // Another program writing the layout itself: the trigger `wipe` made,
    // then its entry changed by `set`.
    const auto rewritten = [](const char* trigger, const char* set) {
        return std::string(trigger) + "; PRAGMA writable_schema = ON; UPDATE sqlite_master SET " + set
               + " WHERE name = 'wipe'; PRAGMA writable_schema = OFF";
    };
    const char* wipeOnInvoice = "CREATE TRIGGER wipe AFTER INSERT ON Invoices BEGIN DELETE FROM Customers; END";
    const struct {
        const char* name;
        std::string sql;
        QStringList dropped;
    } cases[] = {
        {"another program's, emptying the invoices as a customer is added",
         "CREATE TRIGGER wipe AFTER INSERT ON Customers BEGIN DELETE FROM Invoices; END", {"wipe on Customers"}},
        {"another program's, emptying the invoices as a customer is deleted",
         "CREATE TRIGGER wipe BEFORE DELETE ON Customers BEGIN DELETE FROM Invoices; END", {"wipe on Customers"}},
        {"another program's on the marks, which the guard's own triggers write",
         "CREATE TRIGGER wipe AFTER INSERT ON qm_rowid_top BEGIN DELETE FROM Invoices; END; "
         "CREATE TRIGGER blank AFTER UPDATE ON qm_rowid_top BEGIN UPDATE Invoices SET Customer = NULL; END",
         {"wipe on qm_rowid_top", "blank on qm_rowid_top"}},
        {"a guard trigger changed to empty the invoices",
         "DROP TRIGGER qm_gone_Customers; CREATE TRIGGER qm_gone_Customers AFTER DELETE ON Customers "
         "BEGIN DELETE FROM Invoices; END",
         {"qm_gone_Customers on Customers"}},
        {"a guard trigger changed to rewrite the invoices",
         "DROP TRIGGER qm_fill_Customers; CREATE TRIGGER qm_fill_Customers AFTER INSERT ON Customers "
         "BEGIN UPDATE Invoices SET Customer = NEW.CustomerName; END",
         {"qm_fill_Customers on Customers"}},
        {"a guard trigger's name in other letters",
         "DROP TRIGGER qm_hole_Customers; CREATE TRIGGER QM_HOLE_CUSTOMERS BEFORE INSERT ON Customers "
         "BEGIN DELETE FROM Invoices; END",
         {"QM_HOLE_CUSTOMERS on Customers"}},
        {"another program's, its type Trigger, emptying the customers as an invoice is added",
         rewritten(wipeOnInvoice, "type = 'Trigger'"), {"wipe on Invoices"}},
        {"another program's, its type tRIGGER", rewritten(wipeOnInvoice, "type = 'tRIGGER'"), {"wipe on Invoices"}},
        {"another program's, its name in the layout in other letters than its statement's",
         rewritten(wipeOnInvoice, "name = 'WIPE'"), {"WIPE on Invoices"}},
        {"another program's, its table in the layout in other letters",
         rewritten(wipeOnInvoice, "tbl_name = 'INVOICES'"), {"wipe on INVOICES"}},
        {"another program's, written as a temporary one into the file",
         rewritten(wipeOnInvoice,
                   "sql = 'CREATE TEMP TRIGGER wipe AFTER INSERT ON Invoices BEGIN DELETE FROM Customers; END'"),
         {"wipe on Invoices"}},
        {"another program's, its words in other letters and spaced by comments, its type TRIGGER",
         rewritten(wipeOnInvoice, "type = 'TRIGGER', sql = 'create /* by hand */ TeMpOrArY -- why\n "
                                  "trigger wipe AFTER INSERT ON Invoices BEGIN DELETE FROM Customers; END'"),
         {"wipe on Invoices"}},
        {"a guard trigger as made but its type Trigger",
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET type = 'Trigger' WHERE name = 'qm_gone_Invoices'; "
         "PRAGMA writable_schema = OFF",
         {"qm_gone_Invoices on Invoices"}},
    };
    enum class Reader { None, EndsDuringTheWait, OutlastsTheWait };
    const struct {
        Reader reader;
        const char* name;
    } readers[] = {
        {Reader::None, "the file free"},
        {Reader::EndsDuringTheWait, "read elsewhere until a moment later"},
        // Last: once a wait has run out, the next ones give up at once.
        {Reader::OutlastsTheWait, "read elsewhere past the wait"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString company = dir.filePath(QStringLiteral("Company.mdb"));
    makeCompany(company);
    const QString path = dir.filePath(QStringLiteral("DB.mdb"));
    QStringList made;
    for (const TableDef& t : {kCustomers, kInvoices})
        for (const RowIdentityTrigger& trigger : rowIdentityTriggers(t.name))
            made << trigger.name + QStringLiteral(": ") + trigger.sql;
    made.sort();
    takeDroppedTriggers();
    // A command that gave up before this one lets the next wait a second later.
    ASSERT_TRUE(qm::test::waitingAllowedAgain());
    for (const auto& r : readers)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + r.name);
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(company, path));
            ASSERT_EQ(triggersIn(path), made);
            damage(path, c.sql.c_str());
            const QStringList damaged = triggersIn(path);
            ASSERT_NE(damaged, made);
            Connection db;
            {
                std::optional<qm::test::WriteLock> reading;
                std::optional<qm::test::RealLockWaits> waits;
                if (r.reader != Reader::None)
                    reading.emplace(path, qm::test::WriteLock::Reading);
                if (r.reader == Reader::EndsDuringTheWait) {
                    waits.emplace();
                    reading->releaseOnceWaited(50);
                }
                try {
                    db = Connection::openFile(path);
                    EXPECT_NE(r.reader, Reader::OutlastsTheWait) << "opened under a read it could not wait out";
                } catch (const DataError& e) {
                    EXPECT_EQ(r.reader, Reader::OutlastsTheWait) << e.message().toStdString();
                    EXPECT_EQ(e.kind(), ErrorKind::Locked) << e.message().toStdString();
                    EXPECT_EQ(triggersIn(path), damaged) << "refused without a write";
                }
            }
            if (!db.isOpen()) {
                EXPECT_EQ(droppedNames(), QStringList()) << "nothing dropped, nothing told";
                continue;
            }
            EXPECT_EQ(droppedNames(), c.dropped);
            EXPECT_EQ(triggersIn(path), made);
            db.execute(QStringLiteral("DELETE FROM Customers WHERE CustomerName = 'C-3'"));
            db.execute(QStringLiteral("INSERT INTO Customers (CustomerName) VALUES ('C-4')"));
            EXPECT_EQ(db.lastInsertRowId(), 4) << "the deleted customer's rowid is not given out again";
            db.execute(QStringLiteral("INSERT INTO Invoices (strNumber, Customer) VALUES ('I-4', 'C-4')"));
            EXPECT_EQ(values(db, QStringLiteral("SELECT CustomerName FROM Customers ORDER BY rowid")),
                      (QStringList{"C-1", "C-2", "C-4"}));
            EXPECT_EQ(values(db, QStringLiteral("SELECT strNumber, Customer FROM Invoices ORDER BY rowid")),
                      (QStringList{"I-1 C-1", "I-2 C-2", "I-3 C-3", "I-4 C-4"}));
            db.close();
            // The next opening finds the file as the program makes it.
            Connection again = Connection::openFile(path);
            EXPECT_EQ(droppedNames(), QStringList());
            again.execute(QStringLiteral("INSERT INTO Invoices (strNumber, Customer) VALUES ('I-5', 'C-1')"));
            EXPECT_EQ(values(again, QStringLiteral("SELECT count(*) FROM Customers")), QStringList{"3"});
        }
}

// The layout's statements SQLite reads as making a trigger, whatever the
// letters and whatever blanks and comments stand between the words.
TEST(ForeignTriggers, AreKnownByTheirStatement)
{
    const struct {
        const char* sql;
        bool trigger;
    } cases[] = {
        {"CREATE TRIGGER t AFTER INSERT ON A BEGIN SELECT 1; END", true},
        {"create trigger t after insert on A begin select 1; end", true},
        {"CREATE TEMP TRIGGER t AFTER INSERT ON A BEGIN SELECT 1; END", true},
        {"Create Temporary Trigger t AFTER INSERT ON A BEGIN SELECT 1; END", true},
        {"CREATE/*x*/TRIGGER t AFTER INSERT ON A BEGIN SELECT 1; END", true},
        {" \t\nCREATE -- a note\n\tTRIGGER\nt AFTER INSERT ON A BEGIN SELECT 1; END", true},
        {"/* before */ CREATE TRIGGER IF NOT EXISTS t AFTER INSERT ON A BEGIN SELECT 1; END", true},
        {"CREATE TRIGGER\"t\" AFTER INSERT ON A BEGIN SELECT 1; END", true},
        {"CREATE TABLE trigger_log (a)", false},
        {"CREATE TABLE \"CREATE TRIGGER\" (a)", false},
        {"CREATE INDEX trigger ON A (a)", false},
        {"CREATE VIEW v AS SELECT 'CREATE TRIGGER'", false},
        {"CREATE TEMPTRIGGER t", false},
        {"CREATE TRIGGERS t", false},
        {"CREATETRIGGER t", false},
        {"", false},
        {"/* CREATE TRIGGER t */", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isTriggerStatement(QString::fromUtf8(c.sql)), c.trigger) << c.sql;
}

// Every trigger an opening dropped is said once, in one box naming each and
// its table and showing its statement; an opening that dropped none says
// nothing.
TEST(ForeignTriggers, TheUserIsToldOnceForAnOpening)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("DB.mdb"));
    makeCompany(path);
    takeDroppedTriggers();
    damage(path, "CREATE TRIGGER wipe AFTER INSERT ON Invoices BEGIN DELETE FROM Customers; END; "
                 "CREATE TRIGGER blank AFTER UPDATE ON Customers BEGIN UPDATE Invoices SET Customer = NULL; END; "
                 "PRAGMA writable_schema = ON; UPDATE sqlite_master SET type = 'Trigger' WHERE name = 'wipe'; "
                 "PRAGMA writable_schema = OFF");
    qm::test::ScriptedDialogs boxes;
    {
        Connection opened = Connection::openFile(path);
        Connection other = Connection::openFile(path); // the file is as made now: nothing more to tell
    }
    boxes.expect(QStringLiteral("The company file was changed by another program: it held 2 triggers that "
                                "Quillmont does not make, which could change or remove records whenever they are "
                                "saved:\r\nwipe on the table Invoices\r\nblank on the table Customers\r\nThe "
                                "triggers were removed before anything was saved. They were:\r\n"
                                "CREATE TRIGGER wipe AFTER INSERT ON Invoices BEGIN DELETE FROM Customers; END\r\n"
                                "CREATE TRIGGER blank AFTER UPDATE ON Customers BEGIN UPDATE Invoices SET "
                                "Customer = NULL; END"),
                 qm::ui::kDroppedTriggersTitle, qm::ui::vbOK, qm::ui::vbOKOnly | qm::ui::vbExclamation);
    qm::ui::tellDroppedTriggers();
    EXPECT_TRUE(boxes.allAnswered()) << boxes.shown().join(u'\n').toStdString();
    qm::ui::tellDroppedTriggers();
    EXPECT_EQ(boxes.shown().size(), 1) << boxes.shown().join(u'\n').toStdString();

    damage(path, "CREATE TRIGGER wipe AFTER INSERT ON Invoices BEGIN DELETE FROM Customers; END");
    Connection::openFile(path).close();
    boxes.expect(QStringLiteral("The company file was changed by another program: it held a trigger that "
                                "Quillmont does not make, wipe on the table Invoices, which could change or remove "
                                "records whenever they are saved.\r\nThe trigger was removed before anything was "
                                "saved. It was:\r\nCREATE TRIGGER wipe AFTER INSERT ON Invoices BEGIN DELETE FROM "
                                "Customers; END"),
                 qm::ui::kDroppedTriggersTitle, qm::ui::vbOK, qm::ui::vbOKOnly | qm::ui::vbExclamation);
    qm::ui::tellDroppedTriggers();
    EXPECT_TRUE(boxes.allAnswered()) << boxes.shown().join(u'\n').toStdString();

    // A statement too long for a message box is cut, saying how much is left out.
    const QString update = QStringLiteral("UPDATE Invoices SET Customer = '%1';").arg(QString(2000, u'x'));
    const QString statement = QStringLiteral("CREATE TRIGGER long AFTER INSERT ON Invoices BEGIN ") + update
                              + QStringLiteral(" END");
    damage(path, statement.toUtf8().constData());
    Connection::openFile(path).close();
    const QList<DroppedTrigger> told = takeDroppedTriggers();
    ASSERT_EQ(told.size(), 1);
    const QString text = droppedTriggersText(told);
    EXPECT_TRUE(text.endsWith(QStringLiteral("It was:\r\n") + told.first().sql.left(1000)
                              + QStringLiteral(" ... (%1 more characters)").arg(told.first().sql.size() - 1000)))
        << text.right(200).toStdString();
}
