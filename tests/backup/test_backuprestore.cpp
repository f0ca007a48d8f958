// Backing a company up and restoring it elsewhere, and the files a restore
// must refuse without touching the books.
#include "backup/backupformat.h"
#include "backup/backupwriter.h"
#include "backup/restore.h"
#include "app/scramble.h"

#include "backup_fixture.h"
#include "support/refusal.h"
#include "support/write_lock.h"

#include <QDir>
#include <QScopeGuard>
#include <QFileInfo>

#include <sqlite3.h>

namespace qm::backup::test {
namespace {

// Fixture with two companies that differ from the start: source holds the blank-filled books plus
// the awkward rows, target the blank-filled books plus one customer of its own. A restore that
// merged rows instead of replacing them, or that wrote to the wrong company, therefore shows up
// when the two sets of tables are compared.
class BackupRestore : public BackupTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the companies and the backup paths below are made
        // with what the base class provides.
        BackupTest::SetUp();
        source = makeCompany(QStringLiteral("Source"));
        source.blankFill();
        addAwkwardRows(source);
        target = makeCompany(QStringLiteral("Target"));
        target.blankFill();
        // No backup of source holds this customer, so it has to be gone after a good restore and
        // still be there after a refused one. Tests that compare target with an earlier snapshot
        // rely on it to make the two companies differ.
        target.insert(QStringLiteral("Customers"), {{QStringLiteral("strNumber"), QStringLiteral("0000000009")},
                                                    {QStringLiteral("CustomerName"), QStringLiteral("Only Here")}});
    }

    // Writes a backup of c into the test folder and gives back its path. A failed backup is only
    // recorded as a failure, since a function that returns a value cannot use the ASSERT macros;
    // the path comes back all the same and the caller's next step then fails too. Calling it twice
    // with one name replaces the earlier file.
    QString backupOf(const Company& c, const QString& name)
    {
        const QString path = dir.filePath(name);
        const BackupResult r = writeBackupFile(c.connectString, path);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return path;
    }

    Company source;
    Company target;
};

// Checks the round trip twice over: the tables must compare equal, and a backup taken from the
// restored company must equal the first file. The second check works because nothing in the file
// depends on which company it came from or when it was written.
TEST_F(BackupRestore, RestoringABackupElsewhereGivesIdenticalTables)
{
    const QString file = backupOf(source, QStringLiteral("a.txt"));
    const RestoreResult r = restoreBackupFile(target.connectString, file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(target.tables(), source.tables());

    // And a backup of the restored company is the same file, byte for byte.
    EXPECT_EQ(readBytes(backupOf(target, QStringLiteral("b.txt"))), readBytes(file));
}

// A restore waits six times a statement's wait for another workstation
// (30 seconds; 3 s here, where a statement waits half a second), from the
// opening of the company file on: a restore elsewhere that keeps even
// reads out for three statements' waits is waited for, not refused.
TEST_F(BackupRestore, ARestoreWaitsItsLongerWaitForALockFromTheOpeningOn)
{
    // The default wait is shared by the whole process, so the old value is kept and the guard
    // below puts it back even when an ASSERT leaves the test early.
    const int statementWait = data::Connection::defaultBusyTimeout();
    data::Connection::setDefaultBusyTimeout(500);
    const auto restoreWait = qScopeGuard([&] { data::Connection::setDefaultBusyTimeout(statementWait); });
    // The 1500 ms used below only proves something while the longer wait is 6 x 500 = 3000 ms.
    // Should that factor change, the test stops here instead of passing or failing for another
    // reason.
    ASSERT_EQ(data::Connection::longBusyTimeout(), 6 * data::Connection::defaultBusyTimeout());
    const QString file = backupOf(source, QStringLiteral("a.txt"));
    // An exclusive lock shuts out readers as well as writers, so the restore already meets it at
    // its first look into the company file, not only when it begins to write.
    qm::test::WriteLock lock(target.dbPath, qm::test::WriteLock::Exclusive);
    // 3 x 500 = 1500 ms is longer than one statement's wait of 500 ms and shorter than the
    // restore's 3000 ms. A restore using the short wait anywhere from the opening on would give up
    // before the lock is let go.
    lock.releaseOnceWaited(3 * 500);
    const RestoreResult r = restoreBackupFile(target.connectString, file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The lock frees itself only once it has been waited for, so finding it released shows that
    // the restore really met it.
    EXPECT_FALSE(lock.isHeld());
    EXPECT_EQ(target.tables(), source.tables());
}

// Another program's texts, as it stored them: one sqlite3 connection of
// its own, no part of this program's data layer.
struct Elsewhere {
    sqlite3* db = nullptr;
    // The open flags leave out SQLITE_OPEN_CREATE: a wrong path is reported as an error instead of
    // quietly producing a new, empty database.
    explicit Elsewhere(const QString& path)
    {
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    ~Elsewhere() { sqlite3_close(db); }
    // The struct owns the sqlite3 handle and closes it in its destructor; a copy would close the
    // same handle a second time.
    Elsewhere(const Elsewhere&) = delete;
    Elsewhere& operator=(const Elsewhere&) = delete;

    // Runs one statement with its values bound in order as text. SQLite counts parameters from 1,
    // hence i + 1. The byte length is passed along, so a value with a NUL inside is stored whole
    // instead of ending there. Once a step fails, ok keeps the later ones from running, and only
    // SQLITE_DONE counts as success, so a statement that returns rows gives false.
    bool run(const char* sql, const QList<QByteArray>& values)
    {
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
        for (int i = 0; ok && i < values.size(); ++i)
            ok = sqlite3_bind_text(st, i + 1, values[i].constData(), int(values[i].size()), SQLITE_TRANSIENT) == SQLITE_OK;
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        // Reached on failure too: finalizing a null statement does nothing, so the failed prepare
        // needs no branch of its own.
        sqlite3_finalize(st);
        return ok;
    }
    // The stored bytes of a column, in hex.
    std::string bytesOf(const QString& column, const QString& number)
    {
        sqlite3_stmt* st = nullptr;
        // The cast to BLOB hands back the bytes as they lie in the file, with no text conversion
        // that could hide a difference. A column name cannot be bound as a parameter, so it goes
        // into the SQL itself; the row's number is bound.
        const QByteArray sql = QStringLiteral("SELECT CAST(%1 AS BLOB) FROM Customers WHERE strNumber = ?").arg(column).toUtf8();
        const QByteArray key = number.toUtf8();
        // Stays in place when the statement fails or finds nothing, which keeps a missing row
        // apart from an empty value, whose hex is the empty string.
        std::string out = "<no row>";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK
            && sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            out = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0))
                      .toHex(' ')
                      .toStdString();
        sqlite3_finalize(st);
        return out;
    }
};

// The expected side of bytesOf: the same UTF-8 bytes in the same spaced hex, so the two can be
// compared directly and marks, NULs and control characters can be read in a failure message.
std::string hexOf(const QString& text) { return text.toUtf8().toHex(' ').toStdString(); }

// Texts another program stored, with what a text can hold at its edges: read
// back as stored, saved again without a change from elsewhere being seen,
// and stored the same after a backup and a restore.
TEST_F(BackupRestore, TextsStoredElsewhereReadSaveBackUpAndRestoreAsTheyWere)
{
    // Built from a count and a character, because a NUL in a plain C string would be taken for its
    // end.
    const QString nul(1, QChar(0));
    // U+FEFF, the byte order mark. Text decoders commonly drop it at the start of their input,
    // which is why the cases put it first, doubled, inside and last.
    const QString mark(1, QChar(0xFEFF));
    QString controls;
    // This loop and the next collect 32 + 33 = 65 characters: U+0000 to U+001F, then U+007F to
    // U+009F. CR, LF and the NUL are among them, so the file's line structure is put to the test
    // as well.
    for (char16_t u = 0; u < 0x20; ++u)
        controls.append(QChar(u));
    for (char16_t u = 0x7F; u < 0xA0; ++u)
        controls.append(QChar(u));
    // One text and the Customers column it goes into; what names the case in a failure. The
    // position in the list matters: the case at index 0 becomes customer T1, and the three loops
    // below count in step.
    struct Case {
        const char* what;
        const char* column;
        QString text;
    };
    // The width cases count characters, not UTF-16 units: 70 letters, one emoji and one mark are
    // 72 characters though 73 units, and a NUL with 71 letters is 72 as well. In Notes, 250
    // letters and 4 blanks make 254.
    const Case cases[] = {
        {"a mark first", "CustomerName", mark + QStringLiteral("Acme Supply")},
        {"two marks first", "CustomerName", mark + mark + QStringLiteral("Acme")},
        {"a mark inside and last", "CustomerName", QStringLiteral("Acme") + mark + QStringLiteral("Supply") + mark},
        {"a NUL inside", "CustomerName", QStringLiteral("Acme") + nul + QStringLiteral("Supply")},
        {"every control character", "Notes", controls + QStringLiteral("end")},
        {"blanks and a tab at both ends", "Notes", QStringLiteral("  \tAcme\t  ")},
        {"at the column's width", "CustomerName", QString(70, u'x') + QString::fromUcs4(U"\U0001F600") + mark},
        {"a NUL at the column's width", "CustomerName", nul + QString(71, u'y')},
        {"the last column at its width, ending in blanks", "Notes", QString(250, u'z') + QStringLiteral("    ")},
    };
    {
        // The inner block closes this foreign connection before the program opens its own below,
        // so neither works beside the other.
        Elsewhere other(source.dbPath);
        int n = 0;
        for (const Case& c : cases) {
            const QString sql = QStringLiteral("INSERT INTO Customers (strNumber, %1) VALUES (?, ?)").arg(c.column);
            ASSERT_TRUE(other.run(sql.toUtf8().constData(),
                                  {QStringLiteral("T%1").arg(++n).toUtf8(), c.text.toUtf8()}))
                << c.what << ": " << sqlite3_errmsg(other.db);
        }
    }
    // From here the texts go through the program's own data layer, which has to cope with values
    // it did not write itself.
    data::Connection mine = source.open();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString number = QStringLiteral("T%1").arg(++n);
        data::Recordset rs;
        rs.open(mine, QStringLiteral("SELECT * FROM Customers WHERE strNumber = ?"), {number});
        ASSERT_FALSE(rs.isEOF());
        EXPECT_EQ(hexOf(rs.field(QLatin1String(c.column))), hexOf(c.text)) << "read back";
        // Only City is changed. The text under test is not touched by the test, so any difference
        // in its bytes after the save comes from reading or saving the row.
        rs.setField(QStringLiteral("City"), QStringLiteral("Springfield"));
        // An exception is turned into an ordinary failure, so the remaining cases still run and
        // report under their own trace.
        try {
            rs.updateBatch();
        } catch (const data::DataError& e) {
            ADD_FAILURE() << "saved again: " << e.message().toStdString();
        }
        // Looks at the row through a fresh foreign connection, so what is compared is what reached
        // the file and not what the recordset still holds in memory.
        Elsewhere other(source.dbPath);
        EXPECT_EQ(other.bytesOf(QLatin1String(c.column), number), hexOf(c.text)) << "after the save";
        EXPECT_EQ(other.bytesOf(QStringLiteral("City"), number), hexOf(QStringLiteral("Springfield")));
    }
    mine.close();

    const RestoreResult r = restoreBackupFile(target.connectString, backupOf(source, QStringLiteral("a.txt")));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    Elsewhere restored(target.dbPath);
    // Starts the count again so that case and customer number line up as they did when the rows
    // were written.
    n = 0;
    for (const Case& c : cases)
        EXPECT_EQ(restored.bytesOf(QLatin1String(c.column), QStringLiteral("T%1").arg(++n)), hexOf(c.text)) << c.what;
    EXPECT_EQ(target.tables(), source.tables());
}

// Compares stored order as well as content. The rows are put in so that sorting by any of the
// values used here would change their order, and the result is read back by rowid.
TEST_F(BackupRestore, EveryTableComesBackRowForRowInStoredOrder)
{
    // Stored order that no index gives: items of two invoices interleaved,
    // journal references that sort as text otherwise.
    for (const auto& [invoice, line] : {std::pair{"I-2", "0000000001"}, {"I-1", "0000000001"},
                                        {"I-2", "0000000002"}, {"I-1", "0000000002"}})
        source.insert(QStringLiteral("InvoiceItems"), {{QStringLiteral("InvoiceNumber"), invoice},
                                                       {QStringLiteral("strNumber"), line},
                                                       {QStringLiteral("ItemName"), QStringLiteral("Widget")}});
    // With the GJ-1 row the fixture already holds, the stored order is GJ-1, GJ-2, GJ-10, GJ-1.
    // Sorted as text it would be GJ-1, GJ-1, GJ-10, GJ-2, so a backup that read through a sorted
    // index would be noticed.
    for (const char* ref : {"GJ-2", "GJ-10", "GJ-1"})
        source.insert(QStringLiteral("GeneralJournal"), {{QStringLiteral("strNumber"), QStringLiteral("0000000001")},
                                                         {QStringLiteral("DocRef"), ref}});
    // Blank, empty and unset apart; blanks at both ends of values, the last
    // column included (the scrambler trims the line).
    source.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName, ItemNumber, Category, Description, "
                                  "UnitPrice) VALUES ('0000000002', ' ', '', NULL, '  two blanks before', 'x  ')"));
    // One value with an apostrophe, the bar that separates fields in the file, a character
    // Windows-1252 has, one it lacks, and a line feed. Each could break a record line or be lost
    // if it were written as it stands.
    source.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName, UnitPrice) VALUES ('0000000003', "
                                  "'it''s | \u00A9 \u0141\n', ' ')"));
    // This row and the next differ only in their last column, unset here and empty there. At the
    // end of a line both could come out as nothing, so the file has to mark the difference.
    source.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName, UnitPrice) VALUES ('0000000004', "
                                  "'last unset', NULL)"));
    source.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName, UnitPrice) VALUES ('0000000005', "
                                  "'last empty', '')"));

    const QString file = backupOf(source, QStringLiteral("a.txt"));
    const RestoreResult r = restoreBackupFile(target.connectString, file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const Snapshot expected = source.tables();
    const Snapshot restored = target.tables();
    // Table and row counts are asserted before the loops index into both snapshots; without that a
    // missing row would read past the end of a list. Comparing row by row lets a failure name the
    // table and the row.
    ASSERT_EQ(restored.size(), expected.size());
    for (qsizetype t = 0; t < expected.size(); ++t) {
        const auto& [name, rows] = expected[t];
        ASSERT_EQ(restored[t].second.size(), rows.size()) << name.toStdString();
        for (qsizetype i = 0; i < rows.size(); ++i)
            EXPECT_EQ(restored[t].second[i], rows[i]) << name.toStdString() << " row " << i;
    }
    EXPECT_EQ(target.rows(QStringLiteral("SELECT DocRef FROM GeneralJournal ORDER BY rowid")),
              (QList<QStringList>{{"GJ-1"}, {"GJ-2"}, {"GJ-10"}, {"GJ-1"}}));
    // Asks the database itself, so the check does not depend on how a snapshot shows an unset
    // value. The one row that fits is item 0000000002, with ItemName one blank, ItemNumber empty
    // and Category unset.
    EXPECT_EQ(target.rows(QStringLiteral("SELECT count(*) FROM Items WHERE Category IS NULL AND ItemNumber = '' "
                                         "AND ItemName = ' '")),
              (QList<QStringList>{{"1"}}))
        << "unset, empty and blank stay apart";
}

TEST_F(BackupRestore, TheFileIsCodePageTextWithTheHeaderAndCrLfLines)
{
    const QByteArray bytes = readBytes(backupOf(source, QStringLiteral("a.txt")));
    ASSERT_TRUE(bytes.startsWith(QByteArray("Quillmont Backup File \xA9Orvane Inc.\r\n")));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.endsWith("\r\n\r\n")) << "no line after the last record";
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "every line ends in CR LF";
    // Together with the check above this pairs the two characters off: as many CR LF pairs as LFs,
    // and as many CRs as LFs, leaves no single one of either.
    EXPECT_EQ(bytes.count('\r'), bytes.count('\n')) << "no CR of a value is left in the file";
    EXPECT_FALSE(bytes.contains("Brien")) << "record lines are scrambled";

    // The opening line, records in table order (each holds its table's
    // bars), the closing line with the count of records and the checksum of
    // every byte above it.
    const QStringList lines = files::fromCp1252(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines[1], QStringLiteral("~Sealed backup"));
    const QStringList closing = lines.last().split(u'|');
    ASSERT_EQ(closing.size(), 3);
    EXPECT_EQ(closing[0], QStringLiteral("~End of backup"));
    // Three lines are not records: the header, the opening line and the closing line. A file with
    // 120 records splits into 123 lines, because SkipEmptyParts drops the empty piece after the
    // last line end.
    EXPECT_EQ(closing[1].toInt(), lines.size() - 3);
    EXPECT_EQ(closing[2].size(), 64);
    BackupChecksum sum;
    // lastIndexOf finds where the closing line begins, and left() stops just short of it. The sum
    // thus covers the line end before the closing line but no byte of the closing line itself.
    sum.add(bytes.left(bytes.lastIndexOf("~End of backup|")));
    EXPECT_EQ(sum.hex(), closing[2].toLatin1());
    int lastTable = -1;
    // Begins behind the header and the opening line and stops before the closing line, so only
    // record lines are parsed.
    for (int i = 2; i < lines.size() - 1; ++i) {
        const RestoreLine line = parseRestoreLine(lines[i], true);
        ASSERT_EQ(line.kind, RestoreLine::Kind::Record) << i;
        int index = 0;
        // Compares addresses, not names: a parsed record points at an entry of backupTables()
        // itself. The loop has no end test and depends on that, which is why the kind is asserted
        // to be Record beforehand.
        while (&backupTables()[index] != line.table)
            ++index;
        // Equal is allowed because the records of one table follow each other; only a step back to
        // an earlier table is wrong.
        EXPECT_GE(index, lastTable) << "tables follow the file order";
        lastTable = index;
    }
}

// The rule that picks rows for the file also picks the rows a restore deletes. A row without its
// key is left out of the backup, and a row without its key in the target outlives the restore.
TEST_F(BackupRestore, RowsWithoutTheirSelectionValueStayOutAndStayPut)
{
    // A journal row is chosen by DocRef; an unset or empty key keeps a row out.
    source.insert(QStringLiteral("GeneralJournal"), {{QStringLiteral("strNumber"), QStringLiteral("0000000005")},
                                                     {QStringLiteral("DocRef"), QStringLiteral("")}});
    source.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName) VALUES (NULL, 'No number')"));
    // The empty number puts this row outside the selection, so the restore neither replaces nor
    // removes it. It was stored first, which is why it comes before Widget below.
    target.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName) VALUES ('', 'Kept')"));
    const QString file = backupOf(source, QStringLiteral("a.txt"));
    ASSERT_TRUE(restoreBackupFile(target.connectString, file).ok);

    EXPECT_EQ(target.rows(QStringLiteral("SELECT strNumber, DocRef FROM GeneralJournal")),
              (QList<QStringList>{{" ", "GJ-1"}}))
        << "the row with a DocRef came, the one without did not";
    EXPECT_EQ(target.rows(QStringLiteral("SELECT ItemName FROM Items ORDER BY rowid")),
              (QList<QStringList>{{"Kept"}, {"Widget"}}));
}

TEST_F(BackupRestore, UnsetColumnsStayUnsetButComeBackBlankFromAnOlderFile)
{
    // Only two of Payee's seven columns are given a value; the other five stay unset and must come
    // back unset, not as blanks.
    source.execute(QStringLiteral("INSERT INTO Payee (strNumber, Payee) VALUES ('0000000001', 'Gas Co')"));
    const QString file = backupOf(source, QStringLiteral("a.txt"));
    ASSERT_TRUE(restoreBackupFile(target.connectString, file).ok);
    EXPECT_EQ(target.rows(QStringLiteral("SELECT count(*) FROM Payee WHERE Address1 IS NULL AND PostalCode IS NULL")),
              (QList<QStringList>{{"1"}}));

    // A file from before the seal wrote unset as nothing, read back as " ".
    const QString old = dir.filePath(QStringLiteral("old.txt"));
    // The same records in the older form. The table holds unset columns from the restore just
    // done, so the blanks found at the end can only come from this second file.
    ASSERT_TRUE(writeBytesTo(old, unsealed(readBytes(file))));
    EXPECT_FALSE(isSealedBackupFile(old));
    const RestoreResult refused = restoreBackupFile(target.connectString, old);
    EXPECT_FALSE(refused.ok) << "only when the user accepts an unchecked file";
    EXPECT_TRUE(refused.error.contains(QStringLiteral("cannot be checked for completeness")))
        << refused.error.toStdString();
    // The third argument stands for the user's consent to a file without a seal. The same file was
    // refused two steps earlier for want of it.
    const RestoreResult r = restoreBackupFile(target.connectString, old, true);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(target.rows(QStringLiteral("SELECT * FROM Payee")),
              (QList<QStringList>{{"0000000001", "Gas Co", " ", " ", " ", " ", " "}}));
}

TEST_F(BackupRestore, AnEmptyDatabaseGivesTheHeaderAndTheSealAlone)
{
    // Takes the names from backupTables(), so the source is emptied of exactly the tables a backup
    // covers, the blank-filled rows included.
    for (const BackupTable& t : backupTables())
        source.execute(QStringLiteral("DELETE FROM ") + t.name());
    const QString file = backupOf(source, QStringLiteral("a.txt"));
    const QByteArray above("Quillmont Backup File \xA9Orvane Inc.\r\n~Sealed backup\r\n");
    BackupChecksum sum;
    sum.add(above);
    // The whole expected file is spelled out: zero records, and a checksum over just the header
    // and the opening line.
    EXPECT_EQ(readBytes(file), above + "~End of backup|0|" + sum.hex() + "\r\n");

    // Restoring it empties every table.
    ASSERT_TRUE(restoreBackupFile(target.connectString, file).ok);
    // The target had its blank-filled rows and a customer of its own, so an empty table here means
    // its rows were deleted although the file brought none to replace them.
    for (const auto& [name, rows] : target.tables())
        EXPECT_TRUE(rows.isEmpty()) << name.toStdString();
}

// Runs one table of damaged files, each made from the same good file by a single change. For each
// one the restore has to fail, say the right thing, and leave the target as it was.
TEST_F(BackupRestore, ADamagedFileRestoresNothing)
{
    const QByteArray good = readBytes(backupOf(source, QStringLiteral("a.txt")));
    // The pieces keep their line ends, so joining them gives back the file byte for byte and a
    // test can take out or put in a whole line.
    const QList<QByteArray> lines = linesOf(good);
    // With more than 100 lines the middle one is a record, well away from the opening and closing
    // lines, as the cases below assume.
    ASSERT_GT(lines.size(), 100);
    const auto without = [&](qsizetype index) {
        QList<QByteArray> l = lines;
        l.removeAt(index);
        return l.join();
    };
    const auto with = [&](qsizetype index, const QByteArray& line) {
        QList<QByteArray> l = lines;
        l.insert(index, line);
        return l.join();
    };
    QByteArray otherSum = good;
    const qsizetype sumAt = good.lastIndexOf('|') + 1;
    // Swaps one digit of the checksum for another, so the closing line keeps its form and only the
    // comparison of the sums can fail.
    otherSum[sumAt] = otherSum[sumAt] == '0' ? '1' : '0';
    QByteArray otherCount = good;
    // Puts a 1 in front of the record count, so 120 would become 1120. The line keeps its form,
    // and the count is what gets reported.
    otherCount.replace("~End of backup|", "~End of backup|1");
    const qsizetype middle = lines.size() / 2;
    QByteArray changedValue = good;
    // The position of the byte after the first bar of the middle line, that is, the first byte of
    // a value.
    const qsizetype valueAt = good.indexOf(lines[middle]) + lines[middle].indexOf('|') + 1;
    // Flipping the lowest bit changes exactly one byte and leaves the length alone, for example 61
    // hex to 60 hex. A closing brace would turn into a bar, add a field and bring up another
    // message, which the next line rules out.
    changedValue[valueAt] = char(changedValue[valueAt] ^ 1);
    ASSERT_NE(changedValue[valueAt], '|');
    const QByteArray header("Quillmont Backup File \xA9Orvane Inc.\r\n");
    // A well-formed Items record: the table's name and then six fields, 1 and a to e. The cases
    // for older files add or drop one field to miss that number.
    const QByteArray oneLine = files::toCp1252(app::scrambled(QStringLiteral("Items|1|a|b|c|d|e"))) + "\r\n";

    // Several damages break more than one rule, so the expected text also fixes which check speaks
    // first. A removed or an added record spoils the checksum too, yet the count is what must be
    // reported, as that tells the user more.
    const struct {
        const char* what;
        // The case with binary garbage gives its length, 13, by hand: 4 bytes, 3 bars, a line end,
        // 2 NULs and a line end. Without it the array would stop at the first NUL.
        QByteArray bytes;
        bool acceptUnsealed; // a file from before the seal, accepted by the user
        const char* message; // a part of the error
    } cases[] = {
        // Sealed files.
        {"cut at a line end", good.left(good.size() - lines.last().size()), false, "without its closing line"},
        {"cut at a line end in the middle", lines.mid(0, middle).join(), false, "without its closing line"},
        {"cut within its last line", good.left(good.size() - 7), false, "ends without a line end"},
        {"cut within a line in the middle", good.left(good.size() / 2), false, "ends without a line end"},
        {"a record line removed", without(middle), false, "records where its closing line says"},
        {"the opening line removed", without(1), false, "cannot be checked"},
        {"the checksum changed", otherSum, false, "checksum"},
        {"the count changed", otherCount, false, "records where its closing line says"},
        {"a value changed", changedValue, false, "checksum"},
        {"an extra record line", with(middle, lines[middle]), false, "records where its closing line says"},
        {"an extra line after the closing line", good + lines[middle], false, "follows the closing line"},
        {"a second closing line", good + lines.last(), false, "follows the closing line"},
        {"a closing line of the wrong form", with(lines.size() - 1, "~End of backup|x|y\r\n"), false,
         "no closing line"},
        {"a line of no table", with(middle, "random garbage without a tag\r\n"), false, "names no table"},
        // Files from before the seal.
        {"old: a line with a field too many",
         header + oneLine + files::toCp1252(app::scrambled(QStringLiteral("Items|1|a|b|c|d|e|f"))) + "\r\n", true,
         "Line 3 of the file is a record of the table Items with 7 fields, where the table has 6"},
        {"old: a line with a field too few",
         header + oneLine + files::toCp1252(app::scrambled(QStringLiteral("Items|1|a|b|c|d"))) + "\r\n", true,
         "Line 3 of the file is a record of the table Items with 5 fields"},
        {"old: a line of no table", header + oneLine + "random garbage without a tag\r\n", true,
         "Line 3 of the file names no table"},
        {"old: binary garbage after the header", header + QByteArray("\x01\x02\xff\xfe|||\r\n\x00\x00\r\n", 13),
         true, "Line 2 of the file names no table"},
        {"old: a table name in other letter case",
         header + files::toCp1252(app::scrambled(QStringLiteral("items|1|a|b|c|d|e"))) + "\r\n", true,
         "Line 2 of the file names no table (\"items|\")"},
        {"old: cut within a line", unsealed(good).chopped(5), true, "ends without a line end"},
        {"old, not accepted", unsealed(good), false, "cannot be checked for completeness"},
    };
    const Snapshot before = target.tables();
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("damaged.txt"));
        ASSERT_TRUE(writeBytesTo(path, c.bytes));
        // The quick check looks at the header alone, and all these files have a good one. The
        // damage has to be found by the restore itself.
        EXPECT_EQ(checkBackupFile(path), BackupFileCheck::Ok) << c.what;
        const RestoreResult r = restoreBackupFile(target.connectString, path, c.acceptUnsealed);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.message))) << c.what << ": " << r.error.toStdString();
        // Compared after each case and not once at the end, so a restore that did change something
        // is reported under the damage that let it through.
        EXPECT_EQ(target.tables(), before) << c.what;
    }

    // A damaged line names its line and the table around it.
    const QString path = dir.filePath(QStringLiteral("damaged.txt"));
    ASSERT_TRUE(writeBytesTo(path, with(middle, "random garbage without a tag\r\n")));
    // The garbage went in at index middle, so the line before it is still lines[middle - 1]. Its
    // table is the one the message must name, and chopped(2) takes off the line end that the
    // parser does not expect.
    const RestoreLine expectedTable = parseRestoreLine(files::fromCp1252(lines[middle - 1].chopped(2)), true);
    const RestoreResult r = restoreBackupFile(target.connectString, path);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Line %1 of the file names no table").arg(middle + 1)))
        << r.error.toStdString();
    EXPECT_TRUE(r.error.endsWith(QStringLiteral("after the records of the table %1.").arg(expectedTable.table->name())))
        << r.error.toStdString();
}

TEST_F(BackupRestore, HeadersThatAreNotTheBackupsAreRefused)
{
    const QByteArray oneLine = files::toCp1252(app::scrambled(QStringLiteral("Items|1|a|b|c|d|e"))) + "\r\n";
    const QByteArray cases[] = {
        "Quillmont Backup File \xA9Orvane Inc. \r\n" + oneLine, // a blank more
        "QUILLMONT BACKUP FILE \xA9ORVANE INC.\r\n" + oneLine,  // other case
        "Quillmont Backup File \xC2\xA9Orvane Inc.\r\n" + oneLine, // UTF-8
        QByteArray(),
    };
    const Snapshot before = target.tables();
    for (const QByteArray& bytes : cases) {
        const QString path = dir.filePath(QStringLiteral("damaged.txt"));
        ASSERT_TRUE(writeBytesTo(path, bytes));
        EXPECT_EQ(checkBackupFile(path), BackupFileCheck::Invalid) << bytes.constData();
        // Consent is given here to show that it covers only the missing seal; a wrong header is
        // refused all the same.
        EXPECT_FALSE(restoreBackupFile(target.connectString, path, true).ok);
        EXPECT_EQ(target.tables(), before);
    }
}

// Lets the restore delete and insert for a good while before the database refuses a row. All that
// work has to be undone, so the target must equal its snapshot, its own customer included.
TEST_F(BackupRestore, AnInsertRefusedHalfWayRollsEverythingBack)
{
    const QString file = backupOf(source, QStringLiteral("a.txt"));
    // The database refuses one row late in the file (Items come after most tables).
    const qm::test::Refusal refusal(QStringLiteral("BEFORE INSERT ON Items WHEN NEW.ItemName = 'Widget'"),
                                    QStringLiteral("refused"));
    const Snapshot before = target.tables();
    const RestoreResult r = restoreBackupFile(target.connectString, file);
    EXPECT_FALSE(r.ok);
    // The cause the database gave has to reach the user, and the next check wants the line of the
    // file in front of it.
    EXPECT_TRUE(r.error.contains(QStringLiteral("refused"))) << r.error.toStdString();
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Line "))) << r.error.toStdString();
    EXPECT_EQ(target.tables(), before);
}

// The longest record any table can make comes back whole; a line longer
// than that is refused as soon as that much of it is read, the rest of the
// line (a gigabyte, say) never read.
TEST_F(BackupRestore, ALineLongerThanAnyRecordIsRefusedOnceItIsThatLong)
{
    // The limit the reader works with, taken from the format code and not written out here, so the
    // test follows when a table gains a column or a width changes.
    const qint64 longest = longestRecordLineBytes();
    // Every column of the widest table full of characters that travel as
    // two escapes each.
    const data::TableDef* widest = database::findTable(QStringLiteral("VendorInvoices"));
    ASSERT_NE(widest, nullptr);
    QList<QPair<QString, QString>> full;
    for (const data::Column& c : widest->columns)
        full.append({c.name, QString(QStringLiteral("\U0001F600")).repeated(c.width)});
    source.insert(widest->name, full);
    const QByteArray good = readBytes(backupOf(source, QStringLiteral("a.txt")));
    qint64 longestWritten = 0;
    // The two bytes of the line end are taken off, since the limit speaks of the line's content
    // only.
    for (const QByteArray& line : linesOf(good))
        longestWritten = std::max<qint64>(longestWritten, line.size() - 2);
    // Equality guards both sides. A lower limit would refuse a real record, and a higher one would
    // let a reader collect more than a record can need.
    EXPECT_EQ(longestWritten, longest) << "the limit is the longest line a record makes";
    const RestoreResult whole = restoreBackupFile(target.connectString, dir.filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(whole.ok) << whole.error.toStdString();
    EXPECT_EQ(target.tables(), source.tables());

    const QByteArray header("Quillmont Backup File \xA9Orvane Inc.\r\n");
    const QByteArray sealedStart = header + "~Sealed backup\r\n";
    // 1 << 20 is 1,048,576 bytes, far more than the few bytes of slack allowed below, so a reader
    // that ran on to the end of the line would be caught.
    const QByteArray rest(1 << 20, 'x'); // more of the line than the test lets be read
    // The lengths sit on both sides of the limit. At exactly longest bytes the line is read and
    // refused for its content; one byte more and its length is the reason. In the fourth case that
    // extra byte is a CR with no LF behind it, so it ends no line and counts towards the length.
    const struct {
        const char* what;
        QByteArray bytes;
        bool acceptUnsealed;
        const char* message;
    } cases[] = {
        {"sealed: as long as a record may be, but no record", sealedStart + QByteArray(longest, 'x') + "\r\n", false,
         "Line 3 of the file names no table"},
        {"sealed: a byte longer", sealedStart + QByteArray(longest + 1, 'x') + "\r\n", false,
         "Line 3 of the file is longer than a record of any table can be"},
        {"sealed: a byte longer, then a megabyte more", sealedStart + QByteArray(longest + 1, 'x') + rest + "\r\n",
         false, "Line 3 of the file is longer than a record of any table can be"},
        {"sealed: a line end within that byte", sealedStart + QByteArray(longest, 'x') + "\r" + rest, false,
         "Line 3 of the file is longer than a record of any table can be"},
        {"older file: a byte longer, then a megabyte more", header + QByteArray(longest + 1, 'x') + rest, true,
         "Line 2 of the file is longer than a record of any table can be"},
    };
    const Snapshot before = target.tables();
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeBytesTo(path, c.bytes));
        qint64 read = 0;
        // The progress callback is used as a gauge: its last call leaves in read how many bytes of
        // the file the restore had taken when it stopped.
        const RestoreResult r = restoreBackupFile(target.connectString, path, c.acceptUnsealed,
                                                  [&](qint64 done, qint64) { read = done; });
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.startsWith(QString::fromLatin1(c.message))) << r.error.toStdString();
        // The start of a sealed file, the longest record and its two-byte line end. For the older
        // file, whose start is shorter, the bound is a little wider but still about a megabyte
        // under the file's size.
        EXPECT_LE(read, sealedStart.size() + longest + 2) << "read no further than the limit";
        EXPECT_EQ(target.tables(), before);
    }

    // A header line a megabyte long is no header, found without reading it.
    ASSERT_TRUE(writeBytesTo(path, header.chopped(2) + rest + "\r\n"));
    EXPECT_EQ(checkBackupFile(path), BackupFileCheck::Invalid);
}

TEST_F(BackupRestore, FilesThatAreNotThere)
{
    // A folder whose name looks like a backup file. It exists, yet counts as missing because there
    // is no file to read.
    QDir(dir.path()).mkdir(QStringLiteral("folder.txt"));
    for (const QString& path : {QString(), QStringLiteral("Enter Data Filer Location"), dir.filePath("none.txt"),
                                dir.filePath(QStringLiteral("folder.txt"))})
        EXPECT_EQ(checkBackupFile(path), BackupFileCheck::Missing) << path.toStdString();
}

// Three outcomes for the file at the target path: not created when its folder is missing,
// untouched when the backup cannot begin, and replaced when it succeeds.
TEST_F(BackupRestore, AFailedWriteLeavesNoFileAndAnEarlierOneWhole)
{
    const BackupResult missingFolder = writeBackupFile(source.connectString, dir.filePath("nowhere/a.txt"));
    EXPECT_FALSE(missingFolder.ok);
    EXPECT_FALSE(missingFolder.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere/a.txt")));

    // No company open: nothing is written, an earlier file of that name stays.
    const QString path = dir.filePath(QStringLiteral("keep.txt"));
    ASSERT_TRUE(writeBytesTo(path, "earlier"));
    // An empty connect string stands for no open company. The failure has to come before the
    // existing file is given up.
    const BackupResult noCompany = writeBackupFile(QString(), path);
    EXPECT_FALSE(noCompany.ok);
    EXPECT_EQ(readBytes(path), QByteArray("earlier"));

    // A second run to the same name replaces the first file.
    ASSERT_TRUE(writeBackupFile(source.connectString, path).ok);
    EXPECT_TRUE(readBytes(path).startsWith("Quillmont Backup File"));
    // The mask keeps only the read rights of group and others, and what is left must be nothing.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions()) << "the file holds the user accounts: owner only";
}

// Caps the file size to imitate a full disk. The error appears only when the buffered text is
// written out, so a writer that ignored the result of its last flush would report success for a
// file cut short.
TEST_F(BackupRestore, AFullDiskFailsTheBackupAndLeavesNoFile)
{
    const QString path = dir.filePath(QStringLiteral("full.txt"));
    const QString earlier = dir.filePath(QStringLiteral("earlier.txt"));
    ASSERT_TRUE(writeBytesTo(earlier, "earlier"));
    const qint64 whole = readBytes(backupOf(source, QStringLiteral("whole.txt"))).size();
    ASSERT_LT(whole, 16384) << "small enough to sit in the writer's buffer until the end";
    // With 4096 bytes the file stops well before its end; with whole - 10 only the last ten bytes
    // are missing, which falls inside the closing line. Both have to count as failures.
    for (const rlim_t limit : {rlim_t(4096), rlim_t(whole - 10)}) {
        BackupResult a, b;
        {
            // The cap holds for the process, so it lives in an inner block and is lifted before
            // the checks below read files and report.
            FileSizeLimit full(limit);
            a = writeBackupFile(source.connectString, path);
            // The same failure over an existing file: the old content must stay until the new file
            // is complete.
            b = writeBackupFile(source.connectString, earlier);
        }
        EXPECT_FALSE(a.ok) << limit;
        EXPECT_FALSE(a.error.isEmpty()) << limit;
        EXPECT_FALSE(QFileInfo::exists(path)) << "no cut file that looks whole: " << limit;
        EXPECT_FALSE(b.ok) << limit;
        EXPECT_EQ(readBytes(earlier), QByteArray("earlier")) << limit;
    }
    // The pattern ends in a star and hidden files are listed too, so a temporary named after the
    // backup with something added would turn up here.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.txt*")}, QDir::Files | QDir::Hidden),
              (QStringList{"earlier.txt", "whole.txt"}))
        << "no temporary left behind";
}

} // namespace
} // namespace qm::backup::test
