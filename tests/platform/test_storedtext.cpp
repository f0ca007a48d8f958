// One count of a stored text's length for the file's width check, the
// record set's check, the cut of a value to its column and the boxes'
// typing limit; and texts read back from the file as they were written.
#include "platform/controls.h"
#include "platform/data.h"
#include "platform/storedtext.h"
#include "ui_helpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace qm::data;

namespace {

const QString kNul(1, QChar(0));
const QString kSmile = QString::fromUcs4(U"\U0001F600");
const QString kMark(1, QChar(0xFEFF));

std::string hexOf(const QString& text) { return text.toUtf8().toHex(' ').toStdString(); }

// A file of one table whose Note holds six characters.
struct NoteFile {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DB.mdb"));
    NoteFile() { createDatabase(path, {TableDef{QStringLiteral("Notes"), {{QStringLiteral("Note"), 6}}}}); }

    // Written by a program of its own, not through this one's connection:
    // false when the file refuses it.
    bool writtenElsewhere(const QString& text) const
    {
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        const QByteArray utf8 = text.toUtf8();
        bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                  && sqlite3_prepare_v2(db, "INSERT INTO Notes (Note) VALUES (?)", -1, &st, nullptr) == SQLITE_OK
                  && sqlite3_bind_text(st, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK
                  && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return ok;
    }
};

} // namespace

TEST(StoredText, TheFilesCheckTheRecordSetAndTheCutCountALengthAlike)
{
    struct Case {
        const char* what;
        QString text;
        int length;
    };
    const Case cases[] = {
        {"plain, at the width", QStringLiteral("abcdef"), 6},
        {"plain, one over", QStringLiteral("abcdefg"), 7},
        {"a character outside the basic plane counts once", QStringLiteral("abcde") + kSmile, 6},
        {"the same, one over", QStringLiteral("abcdef") + kSmile, 7},
        {"a mark first is a character", kMark + QStringLiteral("abcde"), 6},
        {"a NUL: its bytes, at the width", QStringLiteral("ab") + kNul + QStringLiteral("def"), 6},
        {"a NUL: its bytes, past the width where the file stops counting", QStringLiteral("ab") + kNul + QStringLiteral("defg"), 7},
        {"a NUL beside a two-byte character", QStringLiteral("\u00e9") + kNul + QStringLiteral("abcd"), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(storedLength(c.text), c.length);
        const bool fits = c.length <= 6;

        NoteFile file;
        EXPECT_EQ(file.writtenElsewhere(c.text), fits) << "the file's own check";
        Recordset set;
        set.openDisconnected({{QStringLiteral("Note"), 6}});
        set.addNew();
        bool refused = false;
        try {
            set.setField(QStringLiteral("Note"), c.text);
        } catch (const DataError& e) {
            refused = e.kind() == ErrorKind::Constraint;
        }
        EXPECT_EQ(refused, !fits) << "the record set's check";

        // The cut keeps the most the column holds, whole characters only.
        const QString cut = cutToStoredLength(c.text, 6);
        EXPECT_TRUE(c.text.startsWith(cut));
        EXPECT_EQ(cut == c.text, fits);
        EXPECT_LE(storedLength(cut), 6);
        EXPECT_FALSE(cut.back().isHighSurrogate()) << hexOf(cut);
        if (!fits) {
            const qsizetype next = c.text.at(cut.size()).isHighSurrogate() ? 2 : 1;
            EXPECT_GT(storedLength(c.text.left(cut.size() + next)), 6) << hexOf(cut);
        }
        EXPECT_TRUE(file.writtenElsewhere(cut)) << hexOf(cut);
    }
}

TEST(StoredText, ReadBackCharacterForCharacter)
{
    const QString cases[] = {
        kMark + QStringLiteral("abc"),
        kMark + kMark,
        QStringLiteral("a") + kMark,
        QStringLiteral("a") + kNul + QStringLiteral("b"),
        kNul,
        QStringLiteral("\u00e9") + kSmile,
    };
    NoteFile file;
    for (const QString& text : cases)
        ASSERT_TRUE(file.writtenElsewhere(text)) << hexOf(text);
    Connection c = Connection::openFile(file.path);
    const QueryResult r = c.query(QStringLiteral("SELECT Note FROM Notes ORDER BY rowid"));
    Recordset set;
    set.open(c, QStringLiteral("SELECT Note FROM Notes ORDER BY rowid"));
    ASSERT_EQ(int(r.rows.size()), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(hexOf(r.text(i, QStringLiteral("Note"))), hexOf(cases[i]));
        EXPECT_EQ(hexOf(set.valueAt(i, 0).toString()), hexOf(cases[i]));
        const QByteArray utf8 = cases[i].toUtf8();
        EXPECT_EQ(hexOf(textFromUtf8(utf8.constData(), utf8.size())), hexOf(cases[i]));
    }
}

// The boxes count as the column does, for what is typed and for what code
// writes into them, and never split a character.
TEST(StoredText, BoxesHoldTheColumnsLengthCountedAsTheColumnCounts)
{
    QWidget w;
    auto* box = new qm::ui::TextBox(&w);
    auto* combo = new qm::ui::ComboBox(&w);
    auto* lines = new qm::ui::MultiLineTextBox(&w);
    box->setMaxLength(3);
    combo->setMaxLength(3);
    lines->setMaxLength(3);
    qm::test::showActive(w);
    EXPECT_EQ(box->maxLength(), 3);
    EXPECT_EQ(combo->maxLength(), 3);

    // A character outside the basic plane goes in whole and counts once.
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("ab"));
    QGuiApplication::clipboard()->setText(kSmile + QStringLiteral("cd"));
    box->paste();
    EXPECT_EQ(hexOf(box->text()), hexOf(QStringLiteral("ab") + kSmile));
    QTest::keyClicks(box, QStringLiteral("x"));
    EXPECT_EQ(hexOf(box->text()), hexOf(QStringLiteral("ab") + kSmile));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QStringLiteral("xy"));
    EXPECT_EQ(box->text(), QStringLiteral("abx"));
    lines->setFocus();
    lines->paste();
    EXPECT_EQ(hexOf(lines->text()), hexOf(kSmile + QStringLiteral("cd")));

    // Written from code: cut to the same length, the character kept whole.
    const QString written = QStringLiteral("ab") + kSmile + QStringLiteral("cd");
    box->setText(written);
    combo->setText(written);
    EXPECT_EQ(hexOf(box->text()), hexOf(QStringLiteral("ab") + kSmile));
    EXPECT_EQ(hexOf(combo->text()), hexOf(QStringLiteral("ab") + kSmile));
    box->setText(QStringLiteral("a") + kNul + QStringLiteral("bcd"));
    EXPECT_EQ(hexOf(box->text()), hexOf(QStringLiteral("a") + kNul + QStringLiteral("b")));
}
