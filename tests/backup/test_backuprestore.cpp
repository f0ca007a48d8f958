// Backing a company up and restoring it elsewhere, and the files a restore
// must refuse without touching the books.
#include "backup/backupformat.h"
#include "backup/backupwriter.h"
#include "backup/restore.h"
#include "app/scramble.h"

#include "backup_fixture.h"

#include <QDir>
#include <QFileInfo>

namespace qm::backup::test {
namespace {

class BackupRestore : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        source = makeCompany(QStringLiteral("Source"));
        source.blankFill();
        addAwkwardRows(source);
        target = makeCompany(QStringLiteral("Target"));
        target.blankFill();
        target.insert(QStringLiteral("Customers"), {{QStringLiteral("strNumber"), QStringLiteral("0000000009")},
                                                    {QStringLiteral("CustomerName"), QStringLiteral("Only Here")}});
    }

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

TEST_F(BackupRestore, RestoringABackupElsewhereGivesIdenticalTables)
{
    const QString file = backupOf(source, QStringLiteral("a.txt"));
    const RestoreResult r = restoreBackupFile(target.connectString, file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(target.tables(), source.tables());

    // And a backup of the restored company is the same file, byte for byte.
    EXPECT_EQ(readBytes(backupOf(target, QStringLiteral("b.txt"))), readBytes(file));
}

TEST_F(BackupRestore, TheFileIsCodePageTextWithTheHeaderAndCrLfLines)
{
    const QByteArray bytes = readBytes(backupOf(source, QStringLiteral("a.txt")));
    ASSERT_TRUE(bytes.startsWith(QByteArray("Quillmont Backup File \xA9Orvane Inc.\r\n")));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.endsWith("\r\n\r\n")) << "no line after the last record";
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "every line ends in CR LF";
    EXPECT_EQ(bytes.count('\r'), bytes.count('\n')) << "no CR of a value is left in the file";
    EXPECT_FALSE(bytes.contains("Brien")) << "record lines are scrambled";

    // Lines in table order; each holds its table's bars.
    const QStringList lines = files::fromCp1252(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    int lastTable = -1;
    for (int i = 1; i < lines.size(); ++i) {
        const RestoreLine line = parseRestoreLine(lines[i]);
        ASSERT_EQ(line.kind, RestoreLine::Kind::Record) << i;
        int index = 0;
        while (&backupTables()[index] != line.table)
            ++index;
        EXPECT_GE(index, lastTable) << "tables follow the file order";
        lastTable = index;
    }
}

TEST_F(BackupRestore, RowsWithoutTheirSelectionValueStayOutAndStayPut)
{
    // A journal row is chosen by DocRef; an unset or empty key keeps a row out.
    source.insert(QStringLiteral("GeneralJournal"), {{QStringLiteral("strNumber"), QStringLiteral("0000000005")},
                                                     {QStringLiteral("DocRef"), QStringLiteral("")}});
    source.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName) VALUES (NULL, 'No number')"));
    target.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName) VALUES ('', 'Kept')"));
    const QString file = backupOf(source, QStringLiteral("a.txt"));
    ASSERT_TRUE(restoreBackupFile(target.connectString, file).ok);

    EXPECT_EQ(target.rows(QStringLiteral("SELECT strNumber, DocRef FROM GeneralJournal")),
              (QList<QStringList>{{" ", "GJ-1"}}))
        << "the row with a DocRef came, the one without did not";
    EXPECT_EQ(target.rows(QStringLiteral("SELECT ItemName FROM Items ORDER BY rowid")),
              (QList<QStringList>{{"Kept"}, {"Widget"}}));
}

TEST_F(BackupRestore, UnsetColumnsComeBackAsTheBlankValue)
{
    source.execute(QStringLiteral("INSERT INTO Payee (strNumber, Payee) VALUES ('0000000001', 'Gas Co')"));
    ASSERT_TRUE(restoreBackupFile(target.connectString, backupOf(source, QStringLiteral("a.txt"))).ok);
    EXPECT_EQ(target.rows(QStringLiteral("SELECT * FROM Payee")),
              (QList<QStringList>{{"0000000001", "Gas Co", " ", " ", " ", " ", " "}}));
}

TEST_F(BackupRestore, AnEmptyDatabaseGivesTheHeaderAlone)
{
    for (const BackupTable& t : backupTables())
        source.execute(QStringLiteral("DELETE FROM ") + t.name());
    const QString file = backupOf(source, QStringLiteral("a.txt"));
    EXPECT_EQ(readBytes(file), QByteArray("Quillmont Backup File \xA9Orvane Inc.\r\n"));

    // Restoring it empties every table.
    ASSERT_TRUE(restoreBackupFile(target.connectString, file).ok);
    for (const auto& [name, rows] : target.tables())
        EXPECT_TRUE(rows.isEmpty()) << name.toStdString();
}

TEST_F(BackupRestore, ADamagedFileRestoresNothing)
{
    const QByteArray good = readBytes(backupOf(source, QStringLiteral("a.txt")));
    const QByteArray header("Quillmont Backup File \xA9Orvane Inc.\r\n");
    const QByteArray oneLine = files::toCp1252(app::scrambled(QStringLiteral("Items|1|a|b|c|d|e"))) + "\r\n";
    const struct {
        const char* what;
        QByteArray bytes;
        bool headerAccepted;
    } cases[] = {
        {"cut within its last line", good.left(good.size() - 7), true},
        {"cut within a line in the middle", good.left(good.size() / 2), true},
        {"a line with a field too many",
         header + oneLine + files::toCp1252(app::scrambled(QStringLiteral("Items|1|a|b|c|d|e|f"))) + "\r\n", true},
        {"a line with a field too few",
         header + oneLine + files::toCp1252(app::scrambled(QStringLiteral("Items|1|a|b|c|d"))) + "\r\n", true},
        {"a line of no table", header + oneLine + "random garbage without a tag\r\n", true},
        {"binary garbage after the header", header + QByteArray("\x01\x02\xff\xfe|||\r\n\x00\x00\r\n", 13), true},
        {"a table name in other letter case",
         header + files::toCp1252(app::scrambled(QStringLiteral("items|1|a|b|c|d|e"))) + "\r\n", true},
        {"the header with a blank more", "Quillmont Backup File \xA9Orvane Inc. \r\n" + oneLine, false},
        {"the header in other case", "QUILLMONT BACKUP FILE \xA9ORVANE INC.\r\n" + oneLine, false},
        {"the header in UTF-8", "Quillmont Backup File \xC2\xA9Orvane Inc.\r\n" + oneLine, false},
        {"an empty file", QByteArray(), false},
    };
    const Snapshot before = target.tables();
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("damaged.txt"));
        ASSERT_TRUE(writeBytesTo(path, c.bytes));
        EXPECT_EQ(checkBackupFile(path) == BackupFileCheck::Ok, c.headerAccepted) << c.what;
        const RestoreResult r = restoreBackupFile(target.connectString, path);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.isEmpty()) << c.what;
        EXPECT_EQ(target.tables(), before) << c.what;
    }
}

TEST_F(BackupRestore, AnInsertRefusedHalfWayRollsEverythingBack)
{
    const QString file = backupOf(source, QStringLiteral("a.txt"));
    // The database refuses one row late in the file (Items come after most tables).
    target.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Items WHEN NEW.ItemName = 'Widget' "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const Snapshot before = target.tables();
    const RestoreResult r = restoreBackupFile(target.connectString, file);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("refused"))) << r.error.toStdString();
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Line "))) << r.error.toStdString();
    EXPECT_EQ(target.tables(), before);
}

TEST_F(BackupRestore, FilesThatAreNotThere)
{
    QDir(dir.path()).mkdir(QStringLiteral("folder.txt"));
    for (const QString& path : {QString(), QStringLiteral("Enter Data Filer Location"), dir.filePath("none.txt"),
                                dir.filePath(QStringLiteral("folder.txt"))})
        EXPECT_EQ(checkBackupFile(path), BackupFileCheck::Missing) << path.toStdString();
}

TEST_F(BackupRestore, AFailedWriteLeavesNoFileAndAnEarlierOneWhole)
{
    const BackupResult missingFolder = writeBackupFile(source.connectString, dir.filePath("nowhere/a.txt"));
    EXPECT_FALSE(missingFolder.ok);
    EXPECT_FALSE(missingFolder.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere/a.txt")));

    // No company open: nothing is written, an earlier file of that name stays.
    const QString path = dir.filePath(QStringLiteral("keep.txt"));
    ASSERT_TRUE(writeBytesTo(path, "earlier"));
    const BackupResult noCompany = writeBackupFile(QString(), path);
    EXPECT_FALSE(noCompany.ok);
    EXPECT_EQ(readBytes(path), QByteArray("earlier"));

    // A second run to the same name replaces the first file.
    ASSERT_TRUE(writeBackupFile(source.connectString, path).ok);
    EXPECT_TRUE(readBytes(path).startsWith("Quillmont Backup File"));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions()) << "the file holds the user accounts: owner only";
}

} // namespace
} // namespace qm::backup::test
