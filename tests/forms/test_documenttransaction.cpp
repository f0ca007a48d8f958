// One write of a document: its row checked by identity, its rows and what
// is worked out from them stored together or not at all.
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

#include "forms/documenttransaction.h"
#include "platform/data.h"
#include "platform/schemabuilder.h"
#include "support/write_lock.h"

using namespace qm;
using namespace qm::data;
using forms::DocumentTransaction;
using forms::WriteOutcome;

namespace {

const TableDef kDocs{QStringLiteral("Docs"), {{QStringLiteral("strNumber"), 10}, {QStringLiteral("Total"), 16}}};
// DocNumber ties a line to the strNumber of its document, while the line's own strNumber counts
// within it. Amounts are compared as text throughout, so '10.00' must match to the last digit.
const TableDef kLines{QStringLiteral("Lines"),
                      {{QStringLiteral("DocNumber"), 10}, {QStringLiteral("strNumber"), 4}, {QStringLiteral("Amount"), 16}}};

class DocumentTransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its directory.
        ASSERT_TRUE(dir.isValid());
        prepare(QStringLiteral("DB.mdb"));
    }

    // A company of one document of one line, in a file of its own.
    void prepare(const QString& file)
    {
        // A test may call this again after SetUp, so the recordsets are closed before the
        // connection they were opened on, and that before db is given a new file.
        header.close();
        lines.close();
        db.close();
        path = dir.filePath(file);
        createDatabase(path, {kDocs, kLines});
        db = Connection::openFile(path);
        db.execute(QStringLiteral("INSERT INTO Docs VALUES ('0000000001', '10.00')"));
        db.execute(QStringLiteral("INSERT INTO Lines VALUES ('0000000001', '0001', '10.00')"));
        header.open(db, QStringLiteral("SELECT * FROM Docs WHERE strNumber = '0000000001'"));
        lines.open(db, QStringLiteral("SELECT * FROM Lines WHERE DocNumber = '0000000001'"));
    }

    // A second line of 5.00 and the header's total from the lines.
    void typeSecondLine()
    {
        lines.addNew();
        lines.setField(QStringLiteral("DocNumber"), QStringLiteral("0000000001"));
        lines.setField(QStringLiteral("strNumber"), QStringLiteral("0002"));
        lines.setField(QStringLiteral("Amount"), QStringLiteral("5.00"));
        // This ends the added row but does not yet put it in the file: until a commit, the row
        // counts as a pending change, just like the header's new total.
        lines.update();
        header.setField(QStringLiteral("Total"), QStringLiteral("15.00"));
    }

    // Joins the first column of every row with commas, so one comparison checks both the values
    // and the number of rows. An unwanted second line would read "10.00,5.00" instead of "10.00".
    QString stored(const QString& sql)
    {
        const QueryResult r = db.query(sql);
        QStringList out;
        for (const auto& row : r.rows)
            out << row.at(0).toString();
        return out.join(u',');
    }

    // Members are destroyed in reverse order: the lock goes first, then the recordsets and the
    // connection, and the directory last, when nothing holds its files open.
    QTemporaryDir dir;
    QString path;
    Connection db;
    Recordset header, lines;
    std::unique_ptr<test::WriteLock> lock;
};

} // namespace

TEST_F(DocumentTransactionTest, StoresTheDocumentItsRowsAndItsStepsWhole)
{
    typeSecondLine();
    QStringList order;
    DocumentTransaction write(db);
    write.rule([&] {
        order << QStringLiteral("rule");
        return true;
    });
    write.rows(lines);
    write.step([&](Connection& c) {
        order << QStringLiteral("step");
        // Inside the write: the rows are there already.
        EXPECT_EQ(c.query(QStringLiteral("SELECT count(*) FROM Lines")).rows.at(0).at(0).toInt(), 2);
    });
    write.document(header);
    EXPECT_EQ(write.commit(), WriteOutcome::Stored);
    EXPECT_FALSE(write.error());
    // Comparing the whole list shows that the rule and the step each ran exactly once, the rule
    // first.
    EXPECT_EQ(order, (QStringList{"rule", "step"}));
    EXPECT_EQ(stored(QStringLiteral("SELECT Total FROM Docs")), QStringLiteral("15.00"));
    EXPECT_EQ(stored(QStringLiteral("SELECT Amount FROM Lines ORDER BY strNumber")), QStringLiteral("10.00,5.00"));
    EXPECT_FALSE(header.hasPendingChanges());
    EXPECT_FALSE(lines.hasPendingChanges());
}

// Every way a write fails stores nothing of it and keeps every edit pending
// for the next save.
TEST_F(DocumentTransactionTest, AFailedWriteStoresNothingAndKeepsTheEdits)
{
    struct Case {
        const char* name;
        WriteOutcome outcome;
        // Called after the rows and the header were handed to the write, just before the commit,
        // so each case adds only what makes it fail.
        std::function<void(DocumentTransaction&)> arrange;
    };
    const Case cases[] = {
        {"a rule refuses", WriteOutcome::Refused, [](DocumentTransaction& w) { w.rule([] { return false; }); }},
        {"a step fails after the rows", WriteOutcome::Failed,
         [](DocumentTransaction& w) {
             // The error does not escape from commit but comes back as Failed. The step runs when
             // the new line is already written, so this case shows that the line is taken out
             // again.
             w.step([](Connection&) { throw DataError(ErrorKind::Constraint, QStringLiteral("too long")); });
         }},
        {"another workstation holds the file", WriteOutcome::Failed, [this](DocumentTransaction&) {
             // Kept in the fixture's member because a local lock would be released when this
             // function returns, before the commit it has to block.
             lock = std::make_unique<test::WriteLock>(path);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new file, since the retry at the end of the loop leaves 15.00 and two
        // lines in the old one.
        prepare(QStringLiteral("case%1.mdb").arg(++n));
        typeSecondLine();
        DocumentTransaction write(db);
        write.rows(lines);
        write.document(header);
        c.arrange(write);
        EXPECT_EQ(write.commit(), c.outcome);
        // Frees the file for the retry below. In the cases that took no lock the pointer is null
        // and this does nothing.
        lock.reset();
        EXPECT_EQ(stored(QStringLiteral("SELECT Total FROM Docs")), QStringLiteral("10.00"));
        EXPECT_EQ(stored(QStringLiteral("SELECT Amount FROM Lines")), QStringLiteral("10.00"));
        EXPECT_TRUE(header.hasPendingChanges());
        EXPECT_TRUE(lines.hasPendingChanges());
        // The same edits are stored by the next write.
        DocumentTransaction again(db);
        // The edits live in the recordsets and not in the write, so a new DocumentTransaction can
        // pick them up. The refusing rule or failing step belonged to the old one and is gone.
        again.rows(lines);
        again.document(header);
        EXPECT_EQ(again.commit(), WriteOutcome::Stored);
        EXPECT_EQ(stored(QStringLiteral("SELECT Total FROM Docs")), QStringLiteral("15.00"));
        EXPECT_EQ(stored(QStringLiteral("SELECT Amount FROM Lines ORDER BY strNumber")),
                  QStringLiteral("10.00,5.00"));
    }
}

TEST_F(DocumentTransactionTest, LockedIsToldAsALock)
{
    typeSecondLine();
    test::WriteLock lock(path);
    DocumentTransaction write(db);
    write.document(header);
    EXPECT_EQ(write.commit(), WriteOutcome::Failed);
    // An assertion that stops the test, because the next line dereferences the error. Failed alone
    // does not tell a lock from a failed step; the kind of the error does.
    ASSERT_TRUE(write.error());
    EXPECT_EQ(write.error()->kind(), ErrorKind::Locked);
}

// A document deleted elsewhere, its number drawn again by another's new
// document: nothing of this one lands on the other, and the write says so
// whichever of its parts would have met it.
TEST_F(DocumentTransactionTest, ADocumentDeletedElsewhereStoresNothingOnTheOneThatTookItsNumber)
{
    typeSecondLine();
    Connection other = Connection::openFile(path);
    other.execute(QStringLiteral("DELETE FROM Lines WHERE DocNumber = '0000000001'"));
    other.execute(QStringLiteral("DELETE FROM Docs WHERE strNumber = '0000000001'"));
    // The new document has the same number as the one header read, so a check by number alone
    // would find it and overwrite 7.00 with 15.00.
    other.execute(QStringLiteral("INSERT INTO Docs VALUES ('0000000001', '7.00')"));
    other.execute(QStringLiteral("INSERT INTO Lines VALUES ('0000000001', '0001', '7.00')"));

    DocumentTransaction write(db);
    write.rows(lines);
    write.document(header);
    EXPECT_EQ(write.commit(), WriteOutcome::DeletedElsewhere);
    ASSERT_TRUE(write.error());
    EXPECT_TRUE(forms::isDeletedElsewhere(*write.error()));
    EXPECT_EQ(stored(QStringLiteral("SELECT Total FROM Docs")), QStringLiteral("7.00"));
    EXPECT_EQ(stored(QStringLiteral("SELECT Amount FROM Lines")), QStringLiteral("7.00"));
    // Still so on the next try: the edits never land on the other document.
    DocumentTransaction again(db);
    again.rows(lines);
    again.document(header);
    EXPECT_EQ(again.commit(), WriteOutcome::DeletedElsewhere);
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM Lines")), QStringLiteral("1"));
}

TEST_F(DocumentTransactionTest, AChangeElsewhereIsToldAndTheNextWriteStoresTheEditsOnTop)
{
    // Three values tell the outcomes apart: header read 10.00 and types 12.00, while the other
    // connection stores 11.00 in between.
    header.setField(QStringLiteral("Total"), QStringLiteral("12.00"));
    Connection other = Connection::openFile(path);
    other.execute(QStringLiteral("UPDATE Docs SET Total = '11.00'"));
    DocumentTransaction write(db);
    write.document(header);
    EXPECT_EQ(write.commit(), WriteOutcome::ChangedElsewhere);
    EXPECT_EQ(stored(QStringLiteral("SELECT Total FROM Docs")), QStringLiteral("11.00"));
    DocumentTransaction again(db);
    again.document(header);
    // No new edit is made between the two writes. After the first has reported the change, the
    // second no longer meets it and puts 12.00 over 11.00, whereas a deleted document is reported
    // again on every try above.
    EXPECT_EQ(again.commit(), WriteOutcome::Stored);
    EXPECT_EQ(stored(QStringLiteral("SELECT Total FROM Docs")), QStringLiteral("12.00"));
}
