/*
 * Follows a data-source definition from a database path to a file and back. The name and folder
 * are cut out of the path, writeDsnFile puts the definition into a given folder and reports ok,
 * error, name and file path, and readDsnDatabasePath takes the database path out again by its
 * position. The name picks the file, so two databases with the same name share one definition and
 * the later write wins. Tests that write files use a temporary folder of their own, and several
 * compare raw bytes, because line ends and encoding are part of the format.
 */
#include "database/dsnfile.h"
#include "database/probe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qm::database;

namespace {

using qm::database::test::readBytes;

// Creates the file or replaces its content. The ASSERT on a failed open returns from this helper
// only, and the calling test goes on. The file is closed when f goes out of scope, so the bytes
// can be read as soon as the call returns.
void touch(const QString& path, const QByteArray& bytes = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A path with the name and folder expected from it. The folder is expected even where no name can
// be formed.
struct NameCase {
    const char* path;
    const char* name; // nullptr: none can be derived
    const char* folder;
};

// The name is what follows the last separator, less four characters: Ledger gives Le, and a
// trailing blank counts as one of the four. Where four characters or fewer follow the separator,
// as in .mdb or a.m, nothing is left and there is no name.
const NameCase kNames[] = {
    {"/srv/acct/Acme.mdb", "Acme", "/srv/acct/"},
    {"C:\\Accounts\\Acme.mdb", "Acme", "C:\\Accounts\\"},
    {"/opt/quill/DB.mdb", "DB", "/opt/quill/"},
    // The last four characters go, whatever they are.
    {"/srv/Data/Ledger", "Le", "/srv/Data/"},
    {"/srv/Books.backup", "Books.ba", "/srv/"},
    {"/srv/DB.MDB", "DB", "/srv/"},
    // No separator: the path is its own folder.
    {"Acme.mdb", "Acme", "Acme.mdb"},
    // Either separator counts, whichever comes last.
    {"/srv/a\\Acme.mdb", "Acme", "/srv/a\\"},
    {"C:\\x/Acme.mdb", "Acme", "C:\\x/"},
    // Blanks are kept.
    {"/srv/ My Co .mdb ", " My Co .", "/srv/"},
    {"/srv/A.mdb", "A", "/srv/"},
    {"/srv/.mdb", nullptr, "/srv/"},
    {"/srv/a.m", nullptr, "/srv/"},
    {"/srv/", nullptr, "/srv/"},
    {"", nullptr, ""},
};

TEST(DsnNames, NameAndFolderFromTheDatabasePath)
{
    for (const NameCase& c : kNames) {
        const QString path = QString::fromLatin1(c.path);
        const auto name = dsnNameFor(path);
        // Name and problem text are checked as a pair: a path that yields a name has no problem
        // text, and a path that yields none must come with an explanation.
        if (c.name) {
            EXPECT_EQ(name.value_or(QStringLiteral("<none>")), QLatin1String(c.name)) << c.path;
            EXPECT_TRUE(dsnPathProblem(path).isEmpty()) << c.path;
        } else {
            EXPECT_FALSE(name) << c.path;
            EXPECT_FALSE(dsnPathProblem(path).isEmpty()) << c.path;
        }
        EXPECT_EQ(databaseFolderOf(path), QLatin1String(c.folder)) << c.path;
    }
    EXPECT_EQ(dsnFilePath(QStringLiteral("Acme"), QStringLiteral("/opt/quill")),
              QStringLiteral("/opt/quill/Acme.dsn"));
    // A folder that already ends in a separator must not get a second one.
    EXPECT_EQ(dsnFilePath(QStringLiteral("Acme"), QStringLiteral("/")), QStringLiteral("/Acme.dsn"));
    EXPECT_EQ(connectStringFor(QStringLiteral("/opt/quill/Acme.dsn")),
              QStringLiteral("FILEDSN=/opt/quill/Acme.dsn"));
}

TEST(DsnFile, ExactBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto r = writeDsnFile(QStringLiteral("/srv/acct/Acme.mdb"), dir.path());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.dsnName, QStringLiteral("Acme"));
    EXPECT_EQ(r.dsnPath, dir.path() + QStringLiteral("/Acme.dsn"));
    // The order of the lines matters as much as their text: DBQ has to be the fourteenth, since
    // the reader finds the path by line number and not by key.
    const QByteArray expected = "[ODBC]\r\n"
                                "DRIVER=Microsoft Access Driver (*.mdb)\r\n"
                                "UID=admin\r\n"
                                "UserCommitSync=Yes\r\n"
                                "Threads=3\r\n"
                                "SafeTransactions=0\r\n"
                                "PageTimeout=5\r\n"
                                "MaxScanRows=8\r\n"
                                "MaxBufferSize=512\r\n"
                                "ImplicitCommitSync=Yes\r\n"
                                "FIL=MS Access\r\n"
                                "DriverId=25\r\n"
                                "DefaultDir=/srv/acct/\r\n"
                                "DBQ=/srv/acct/Acme.mdb\r\n";
    EXPECT_EQ(readBytes(r.dsnPath), expected);
    // Hidden files are listed too, so a temporary file left beside the definition would be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Acme.dsn"}));
}

TEST(DsnFile, Windows1252Bytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QStringLiteral("/srv/Caf\u00e9 \u20ac/Co.mdb");
    const auto r = writeDsnFile(path, dir.path());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QByteArray bytes = readBytes(r.dsnPath);
    // In Windows-1252 the accented e is the single byte E9 and the euro sign the single byte 80.
    // Written as UTF-8 they would take two and three bytes and the comparison would fail.
    EXPECT_TRUE(bytes.endsWith("DefaultDir=/srv/Caf\xe9 \x80/\r\nDBQ=/srv/Caf\xe9 \x80/Co.mdb\r\n"))
        << bytes.toStdString();
}

TEST(DsnFile, RoundTripOfTheDatabasePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const char* const paths[] = {
        "/srv/acct/Acme.mdb",
        "  /srv/acct/Blanks.mdb  ",
        "/srv/Caf\u00e9 \u20ac \u0178/Euro.mdb",
        "C:\\Accounts\\Acme.mdb",
        "/srv/NoExtension",
        "relative/Rel.mdb",
    };
    // Blanks around a path must survive, so neither writer nor reader may trim it. Two of the
    // paths give the name Acme and share a file, which works because each path is read back before
    // the next write.
    for (const char* p : paths) {
        const QString path = QString::fromUtf8(p);
        const auto r = writeDsnFile(path, dir.path());
        ASSERT_TRUE(r.ok) << p << ": " << r.error.toStdString();
        EXPECT_EQ(readDsnDatabasePath(r.dsnPath).value_or(QStringLiteral("<none>")), path) << p;
    }
}

// Writes two databases named Acme one after the other. The second path must be the one read back,
// with no second file beside it.
TEST(DsnFile, ReplacesAnEarlierDefinitionOfTheSameName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(writeDsnFile(QStringLiteral("/first/Acme.mdb"), dir.path()).ok);
    const auto r = writeDsnFile(QStringLiteral("/second/Acme.mdb"), dir.path());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(readDsnDatabasePath(r.dsnPath), QStringLiteral("/second/Acme.mdb"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Acme.dsn"}));
}

TEST(DsnFile, RefusedPathLeavesTheExistingDefinitionAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto first = writeDsnFile(QStringLiteral("/srv/Acme.mdb"), dir.path());
    ASSERT_TRUE(first.ok);
    const QByteArray before = readBytes(first.dsnPath);
    // Same data-source name, but the path cannot be held in the file.
    for (const QString& bad : {QStringLiteral("/srv/\u03a9mega/Acme.mdb"),
                               QStringLiteral("/srv/two\r\nlines/Acme.mdb")}) {
        // Both paths give the name Acme and so aim at the file already there. Omega has no place
        // in Windows-1252, and a line break inside the path would spread it over two lines, so the
        // path must be refused before the old file is touched.
        const auto r = writeDsnFile(bad, dir.path());
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(readBytes(first.dsnPath), before);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Acme.dsn"}));
}

// Whether a read-only file can be replaced depends on the platform and the rights of the user, so
// both outcomes are accepted. What may not happen is a mixture: success must give the new path,
// failure the old bytes unchanged.
TEST(DsnFile, ReadOnlyDefinitionIsReplacedWholeOrNotAtAll)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto first = writeDsnFile(QStringLiteral("/srv/old/Acme.mdb"), dir.path());
    ASSERT_TRUE(first.ok);
    const QByteArray before = readBytes(first.dsnPath);
    QFile::setPermissions(first.dsnPath, QFileDevice::ReadOwner | QFileDevice::ReadUser);

    const auto r = writeDsnFile(QStringLiteral("/srv/new/Acme.mdb"), dir.path());
    if (r.ok) {
        EXPECT_EQ(readDsnDatabasePath(r.dsnPath), QStringLiteral("/srv/new/Acme.mdb"));
        // The new file must not take over the read-only mode of the one it replaced.
        EXPECT_TRUE(QFile::permissions(r.dsnPath) & QFileDevice::WriteOwner);
    } else {
        EXPECT_EQ(readBytes(first.dsnPath), before);
    }
}

TEST(DsnFile, WriteIntoAMissingFolderFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder is not created on demand, and the error has to name the file that could not be
    // written.
    const auto r = writeDsnFile(QStringLiteral("/srv/Acme.mdb"), dir.filePath(QStringLiteral("none")));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("Acme.dsn"))) << r.error.toStdString();
}

TEST(DsnFile, ReadingTakesLine14AfterFourCharacters)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        QByteArray bytes;
        std::optional<QString> path;
    } cases[] = {
        // Only the position counts, not the key.
        {QByteArray("a\r\n").repeated(13) + "XYZ=/srv/x.mdb\r\n", QStringLiteral("/srv/x.mdb")},
        {QByteArray("a\r\n").repeated(13) + "DBQ=/srv/x.mdb", QStringLiteral("/srv/x.mdb")},
        {QByteArray("a\n").repeated(13) + "DBQ=/srv/y.mdb\n", QStringLiteral("/srv/y.mdb")},
        {QByteArray("a\r\n").repeated(13) + "DBQ=/srv/x.mdb\r\nextra\r\n", QStringLiteral("/srv/x.mdb")},
        {QByteArray("a\r\n").repeated(13) + "DB\r\n", QString()},
        {QByteArray("a\r\n").repeated(13), std::nullopt},
        {QByteArray(), std::nullopt},
    };
    int i = 0;
    for (const auto& c : cases) {
        // A number in the name gives each case its own file.
        const QString path = dir.filePath(QStringLiteral("c%1.dsn").arg(i++));
        touch(path, c.bytes);
        EXPECT_EQ(readDsnDatabasePath(path), c.path) << c.bytes.toStdString();
    }
    // A file that does not exist gives the same answer as one that is too short.
    EXPECT_EQ(readDsnDatabasePath(dir.filePath(QStringLiteral("missing.dsn"))), std::nullopt);
}

TEST(DsnFile, ListsExactDsnEndingSortedIgnoringCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* f : {"b.dsn", "Acme.dsn", "C.DSN", "d.Dsn", "e.dsn.bak", "f.txt", "acme2.dsn"})
        touch(dir.filePath(QLatin1String(f)));
    // A folder whose name ends in .dsn must be left out of the list, as must C.DSN and d.Dsn,
    // whose endings differ in case.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.dsn")));
    EXPECT_EQ(listDsnNames(dir.path()), QStringList({"Acme", "acme2", "b"}));
    EXPECT_TRUE(listDsnNames(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST(DsnFile, CompletionMessage)
{
    // Title and text are compared exactly, including the blank before the first line break.
    EXPECT_EQ(setupCompleteTitle(), QStringLiteral("Database Setup"));
    EXPECT_EQ(setupCompleteText(),
              QStringLiteral("Setup Complete! \r\nDatabase is connected and is ready to use.\r\n"
                             "The Program will now Exit."));
}

} // namespace
