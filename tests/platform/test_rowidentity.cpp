// A rowid is never handed out twice: a row deleted at another workstation
// never comes back as another row under the identity a record set holds.
#include "platform/data.h"
#include "support/write_lock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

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
        sqlite3_exec(raw,
                     "DROP TRIGGER qm_gone_Notes; DROP TRIGGER qm_hole_Notes; DROP TRIGGER qm_fill_Notes; "
                     "DROP TABLE qm_rowid_top; PRAGMA user_version = 1",
                     nullptr, nullptr, nullptr);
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
    db.execute(QStringLiteral("DELETE FROM Notes WHERE strNumber = 'N-2'"));
    add(db, "N-3", "third");
    EXPECT_EQ(rows(db), (QStringList{"1 N-1 first", "3 N-3 third"}));
}
