/*
 * Exercises the conversion between QString and code page 1252 and the file functions built on it:
 * reading, writing, listing, removing and the writer that shows its result at commit. The checks
 * go through raw bytes where they can: a test writes with the functions and looks with a plain
 * QFile, or plants bytes and reads them with the functions, so matching errors in both directions
 * cannot cancel out. Tests that touch files work in a temporary folder of their own. The program
 * folder is shared by the whole process, so its test puts the default back.
 */
#include "platform/textfile.h"
#include "support/file_size_limit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace qm::files;

namespace {

// The marker for a file that cannot be opened differs from an empty result, so a comparison shows
// a lost file as lost and not as empty.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// The assertion leaves only this helper, and the calling test runs on. The file is closed when f
// goes out of scope, so the bytes are in place before the caller's next step.
void putBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

using qm::test::FileSizeLimit;

} // namespace

TEST(Cp1252, CharactersBecomeTheirBytes)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // A hex escape in a C++ literal takes in every hex digit that follows, so the character after
    // each one here is not a hex digit: an O, a blank, a q, an x or another backslash.
    const Case cases[] = {
        {QStringLiteral("Quillmont Backup File \u00A9Orvane Inc."),
         QByteArray("Quillmont Backup File \xA9Orvane Inc.")},
        {QStringLiteral("\u20AC 5"), QByteArray("\x80 5")},
        {QStringLiteral("\u201Cquoted\u201D \u2018x\u2019"), QByteArray("\x93quoted\x94 \x91x\x92")},
        {QStringLiteral("Caf\u00E9 \u00FF \u0178 \u2122 \u2014"), QByteArray("Caf\xE9 \xFF \x9F \x99 \x97")},
        // outside the code page: one '?' per character, a surrogate pair too
        {QStringLiteral("\u03A9-\U0001F600-\u4E2D"), QByteArray("?-?-?")},
        // 0x80 is the euro sign, so U+0080 has no byte; the undefined 0x81
        // stays itself
        {QStringLiteral("\u0080\u0081\u009D"), QByteArray("?\x81\x9D")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toCp1252(c.text), c.bytes) << c.text.toStdString();
        // A '?' in the bytes stands for a character that was lost, so such rows are checked one
        // way only: the omega becomes '?', which could only read back as '?'.
        if (!c.bytes.contains('?')) {
            EXPECT_EQ(fromCp1252(c.bytes), c.text) << c.text.toStdString();
        }
    }
}

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = fromCp1252(all);
    // One character for each byte, undefined bytes included; without this the round trip could not
    // name 256 different bytes.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toCp1252(text), all);
    // The single-character functions are checked apart from the string ones, and the failing byte
    // is printed. The result must compare equal to 0 through 255, so bytes from 0x80 up must not
    // come back negative.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(cp1252Byte(cp1252Char(static_cast<unsigned char>(b))), b) << b;
}

TEST(TextFile, LinesAreWrittenWithCrLfAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("GJ.txt");
    const QStringList lines{"20260703|07/03/26|I-27|122 Accounts Receivable||1,234.56",
                            QStringLiteral("\u00A9 \u20AC \u201Cx\u201D"), "", "last"};
    ASSERT_TRUE(writeLines(path, lines));
    // The last line gets its CR LF as well, and the empty third line shows as two line ends in a
    // row.
    EXPECT_EQ(fileBytes(path),
              QByteArray("20260703|07/03/26|I-27|122 Accounts Receivable||1,234.56\r\n"
                         "\xA9 \x80 \x93x\x94\r\n\r\nlast\r\n"));
    EXPECT_EQ(readLines(path), lines);
    // The size is counted in bytes on disk, line ends included.
    EXPECT_EQ(size(path), fileBytes(path).size());
}

TEST(TextFile, OneValueIsWrittenWithoutLineEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("R84PQCQU.dat");
    ASSERT_TRUE(writeText(path, QStringLiteral("2:30 PM \u00A9")));
    EXPECT_EQ(fileBytes(path), QByteArray("2:30 PM \xA9"));
    EXPECT_EQ(readAll(path), QStringLiteral("2:30 PM \u00A9"));
    // Text after the last line end still counts as a line, so a value written without one reads as
    // a list of one.
    EXPECT_EQ(readLines(path), QStringList{QStringLiteral("2:30 PM \u00A9")});

    // Raw bytes go out untouched: the lone LF does not grow into CR LF and 0x80 is not converted.
    ASSERT_TRUE(writeBytes(path, QByteArray("raw\nbytes\x80")));
    EXPECT_EQ(fileBytes(path), QByteArray("raw\nbytes\x80"));
}

TEST(TextFile, LinesSplitOnAnyLineEnd)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    // A line end closes a line and does not open another, so "a\r\n" is one line, "\r\n" is one
    // empty line and an empty file has none.
    const Case cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}}, // LF then CR: two line ends
        {"\r\n\r\nx", {"", "", "x"}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    for (const Case& c : cases) {
        putBytes(path, c.bytes);
        EXPECT_EQ(readLines(path), c.lines) << c.bytes.toStdString();
    }
}

TEST(TextFile, MissingFilesAndFolders)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("none.txt");
    EXPECT_FALSE(readLines(missing).has_value());
    EXPECT_FALSE(readAll(missing).has_value());
    EXPECT_FALSE(readAll(dir.path()).has_value());
    EXPECT_FALSE(exists(missing));
    EXPECT_FALSE(exists(dir.path())); // a folder is not a file
    EXPECT_TRUE(folderExists(dir.path()));
    EXPECT_FALSE(folderExists(missing));
    // A missing file has size -1, which keeps it apart from the empty file below, whose size is 0.
    EXPECT_EQ(size(missing), -1);
    EXPECT_FALSE(remove(missing));
    EXPECT_FALSE(remove(dir.path()));
    EXPECT_TRUE(folderExists(dir.path()));

    const QString empty = dir.filePath("TaxTable.txt");
    putBytes(empty, "");
    EXPECT_TRUE(exists(empty));
    EXPECT_EQ(size(empty), 0);
    // An empty file gives a list without lines, while a missing one gives no list at all; callers
    // can tell the two apart.
    EXPECT_EQ(readLines(empty), QStringList{});
    EXPECT_TRUE(remove(empty));
    EXPECT_FALSE(exists(empty));
}

TEST(TextFile, FailedWriteLeavesThePreviousFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("KQBUJVXZ.dat");
    putBytes(path, "previous\r\n");
    // Each line is 24 characters and a CR LF, so the text is 5200 bytes against the limit of 16,
    // while the 10 bytes already in the file lie under it.
    const QStringList big(200, QStringLiteral("a line that does not fit"));

    // Starts as true so that the false expected below can come only from the call.
    bool wrote = true;
    QString error;
    {
        FileSizeLimit limit(16);
        wrote = writeLines(path, big, &error);
    }
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fileBytes(path), QByteArray("previous\r\n"));
    // Hidden files are listed too, since a leftover temporary could carry a dotted name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"KQBUJVXZ.dat"}); // no temporary left behind
}

TEST(TextFile, AFileSyncedLaterIsRenamedWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("GJ.txt");
    putBytes(path, "previous\r\n");
    // Reads the folder afresh at each call, so it shows what is there after each step.
    const auto files = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };

    {
        FileWriter file(path, FileWriter::Sync::Later);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("new "));
        ASSERT_TRUE(file.write("text"));
        EXPECT_EQ(fileBytes(path), QByteArray("previous\r\n")) << "nothing shows before the commit";
        ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
    }
    EXPECT_EQ(fileBytes(path), QByteArray("new text"));
    EXPECT_EQ(files(), QStringList{"GJ.txt"});
    EXPECT_TRUE(syncToDisk(path));
    // Readable as the program's other files, not its owner's alone.
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::ReadOther);

    // Cancelled, failed or dropped: the earlier file stays and no temporary.
    {
        FileWriter file(path, FileWriter::Sync::Later);
        ASSERT_TRUE(file.open());
        file.write("cancelled");
        file.cancel();
        EXPECT_FALSE(file.commit());
    }
    {
        FileWriter file(path, FileWriter::Sync::Later);
        ASSERT_TRUE(file.open());
        // Declared after the writer, so it is destroyed first and the limit no longer applies when
        // the writer's destructor runs.
        FileSizeLimit limit(16);
        // The failure may show at the write or, if the bytes were buffered, only at the commit;
        // either one satisfies the check.
        EXPECT_FALSE(file.write(QByteArray(64, 'x')) && file.commit());
    }
    {
        FileWriter file(path, FileWriter::Sync::Later);
        ASSERT_TRUE(file.open());
        file.write("never committed");
    }
    EXPECT_EQ(fileBytes(path), QByteArray("new text"));
    EXPECT_EQ(files(), QStringList{"GJ.txt"});
    EXPECT_FALSE(syncToDisk(dir.filePath("missing.txt")));
}

TEST(TextFile, WriteIntoUnwritableFolderFails)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.rtf");
    putBytes(path, "previous");
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // A user such as root may write whatever the mode says, and then the failure cannot be
    // provoked. The permissions go back before the skip so that the temporary folder can be
    // emptied.
    if (access(dir.path().toLocal8Bit().constData(), W_OK) == 0) {
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner);
        GTEST_SKIP() << "permissions do not bind this user";
    }
    QString error;
    const bool wrote = writeText(path, "new text", &error);
    // Restored before the checks, again so that the folder can be removed at the end.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fileBytes(path), QByteArray("previous"));
}

TEST(TextFile, NormalAttributesMakeAReadOnlyFileWritable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("U19S6S8K.dat");
    putBytes(path, "6.2");
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    ASSERT_TRUE(setNormalAttributes(path));
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::WriteOwner);
    EXPECT_TRUE(writeText(path, "7"));
    EXPECT_EQ(fileBytes(path), QByteArray("7"));
    EXPECT_FALSE(setNormalAttributes(dir.filePath("missing.dat")));
}

TEST(TextFile, ListMatchesTheWildcardCaseSensitivelyAndFilesOnly)
{
    QTemporaryDir dir;
    // "Acme.dsn" and "ACME.DSN" differ in case alone, so they are two files only on a
    // case-sensitive file system.
    for (const char* name : {"DB.dsn", "Acme.dsn", "ACME.DSN", "Old.Dsn", "x.dsn.bak", "notes.txt",
                             ".hidden.dsn"})
        putBytes(dir.filePath(name), "x");
    QDir(dir.path()).mkdir("folder.dsn");

    QStringList names = list(dir.path(), "*.dsn");
    // Sorted because the test does not rely on the order of the listing; by character code the dot
    // comes before the capitals.
    names.sort();
    EXPECT_EQ(names, (QStringList{".hidden.dsn", "Acme.dsn", "DB.dsn"}));
    EXPECT_TRUE(list(dir.filePath("missing"), "*.dsn").isEmpty());
}

TEST(TextFile, LineBreaksBecomeCrLf)
{
    // A CR LF already there is kept as one break and not doubled, two LFs stay two breaks, and the
    // Unicode paragraph and line separators count as breaks.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"a\nb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\rb\n", "a\r\nb\r\n"},
        {"a\n\nb", "a\r\n\r\nb"},
        {QStringLiteral("a\u2029b\u2028c"), "a\r\nb\r\nc"},
        {"no break", "no break"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toCrLf(c.in), c.out) << c.in.toStdString();
}

TEST(TextFile, ProgramFolderDefaultsToTheExecutablesFolder)
{
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath());
    setProgramFolder("/srv/acct");
    EXPECT_EQ(inProgramFolder("GJ.txt"), "/srv/acct/GJ.txt");
    // An empty folder name brings the default back, which also keeps the setting from reaching
    // tests that run later in this process.
    setProgramFolder(QString());
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath());
}
