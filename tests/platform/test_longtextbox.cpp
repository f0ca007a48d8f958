/*
 * Tests a line index over long texts by itself, then a text box driven with key and mouse events
 * as a user would send them. The index tests compare its lines, starts and search results with
 * worked tables or with an index built anew. The box tests share a fixture that makes a new window
 * and box for each test, turns text positions into click points and reads back text, selection and
 * scroll position. Positions count characters, so a CR LF counts as two although the caret steps
 * over it as one. The box tests need a live QApplication, and one of them overwrites the
 * application's clipboard.
 */
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <random>

#include "platform/longtextbox.h"
#include "platform/textlines.h"
#include "ui_helpers.h"

using namespace qm::ui;
using qm::test::showActive;

namespace {

QStringList linesOf(const TextLines& t)
{
    QStringList out;
    for (qsizetype i = 0; i < t.lineCount(); ++i)
        out << t.line(i).toString();
    return out;
}

// ---- The line index ---------------------------------------------------------------

TEST(TextLines, FindsEveryLineWhateverItsEnd)
{
    // `kept` is the text after loading: a lone CR or LF becomes CR LF. There is one more line than
    // there are line ends, so an empty text has one empty line and "\r\n\r\n" has three.
    const struct {
        QString text;
        QString kept;
        QStringList lines;
    } cases[] = {
        {"", "", {""}},
        {"one", "one", {"one"}},
        {"one\r\ntwo", "one\r\ntwo", {"one", "two"}},
        {"one\r\ntwo\r\n", "one\r\ntwo\r\n", {"one", "two", ""}},
        {"one\ntwo\n", "one\r\ntwo\r\n", {"one", "two", ""}},
        {"a\rb\r\nc\nd", "a\r\nb\r\nc\r\nd", {"a", "b", "c", "d"}},
        {"\r\n\r\n", "\r\n\r\n", {"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TextLines t;
        t.setText(c.text);
        EXPECT_EQ(t.text(), c.kept);
        EXPECT_EQ(linesOf(t), c.lines);
        for (qsizetype i = 0; i < t.lineCount(); ++i) {
            EXPECT_EQ(t.lineOf(t.lineStart(i)), i);
            // So lineEnd must fall short of the next line's start, or lineOf would answer i + 1.
            EXPECT_EQ(t.lineOf(t.lineEnd(i)), i) << "a line's end belongs to it";
        }
    }
}

TEST(TextLines, AReportInCrLfIsSharedNotCopied)
{
    const QString report = QString("Line of a report\r\n").repeated(1000);
    TextLines t;
    t.setText(report);
    // Compares addresses, not characters: equal pointers mean both strings use one buffer. This
    // can hold only because the report has no lone CR or LF to rewrite.
    EXPECT_EQ(t.text().constData(), report.constData());
    EXPECT_EQ(t.lineCount(), 1001);
    EXPECT_EQ(t.lineStart(1000), report.size());
}

// Edits anywhere (across line ends, at the ends, with new lines) leave the
// index as one made afresh from the edited text, and never split a CR LF.
TEST(TextLines, EditsKeepTheIndexAsAFreshOne)
{
    TextLines t;
    t.setText("alpha\r\nbeta\r\n\r\ngamma delta\r\nepsilon\r\n");
    // The fixed seed repeats the same edits on each run with a given standard library, so a
    // failing step can be reached again.
    std::mt19937 rng(7);
    // "" makes a plain deletion, while the last two bring in lone line ends that the edit must
    // turn into CR LF. The index drawn below runs from 0 to 5 and must follow the size of this
    // list.
    const QString pieces[] = {"", "x", "\r\n", "new\r\nlines\r\n", "lone\nfeed", "zz\r"};
    for (int step = 0; step < 400; ++step) {
        const qsizetype size = t.size();
        const qsizetype pos = std::uniform_int_distribution<qsizetype>(0, size)(rng);
        // At most 12 characters go, and never more than remain after pos. As pos may equal size,
        // text is also appended.
        const qsizetype length = std::uniform_int_distribution<qsizetype>(0, std::min<qsizetype>(12, size - pos))(rng);
        const QString& with = pieces[std::uniform_int_distribution<int>(0, 5)(rng)];
        const qsizetype after = t.replace(pos, length, with);

        TextLines fresh;
        fresh.setText(t.text());
        // setText rewrites lone line ends, so the texts match only if the edited one had none
        // left.
        ASSERT_EQ(fresh.text(), t.text()) << "every line end stays CR LF, step " << step;
        ASSERT_EQ(linesOf(t), linesOf(fresh)) << "step " << step;
        for (qsizetype i = 0; i < t.lineCount(); ++i)
            ASSERT_EQ(t.lineStart(i), fresh.lineStart(i)) << "step " << step;
        ASSERT_EQ(t.snap(after), after) << "the caret after an edit sits on no CR LF's middle";
        // Compares lengths, not line numbers, since two lines may tie for longest.
        ASSERT_EQ(t.line(t.longestLine()).size(), fresh.line(fresh.longestLine()).size());
    }
}

// The three lines start at 0, 10 and 20. Backward from 23, the match at 20 would end at 24, past
// `from`, so the answer is 10. An empty search text finds nothing.
TEST(TextLines, FindsForwardAndBackward)
{
    TextLines t;
    t.setText("Cash 100\r\ncash 200\r\nCASH 300\r\n");
    const struct {
        const char* what;
        qsizetype from;
        bool backward;
        Qt::CaseSensitivity cs;
        qsizetype expected;
    } cases[] = {
        {"cash", 0, false, Qt::CaseInsensitive, 0},
        {"cash", 1, false, Qt::CaseInsensitive, 10},
        {"cash", 0, false, Qt::CaseSensitive, 10},
        {"CASH", 11, false, Qt::CaseSensitive, 20},
        {"cash", 30, true, Qt::CaseInsensitive, 20},
        {"cash", 23, true, Qt::CaseInsensitive, 10}, // ends at or before `from`
        {"cash", 3, true, Qt::CaseInsensitive, -1},
        {"100\r\ncash", 0, false, Qt::CaseSensitive, 5}, // across a line end
        {"tax", 0, false, Qt::CaseInsensitive, -1},
        {"", 0, false, Qt::CaseInsensitive, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.find(QString::fromLatin1(c.what), c.from, c.backward, c.cs), c.expected)
            << c.what << " from " << c.from << (c.backward ? " backward" : "");
}

// ---- The box, as a user works it ------------------------------------------------------

QString numberedLines(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString("%1  Entry GJ-%2   1,234.56\r\n").arg(i, 5).arg(i);
    return text;
}

struct LongBox : ::testing::Test {
    QWidget window;
    // The window owns the box and deletes it. It must be declared first, so that it is built
    // before the box takes it as parent.
    LongTextBox* box = new LongTextBox(QStringLiteral("TextReport"), &window);

    void SetUp() override
    {
        QFont mono(QStringLiteral("Courier New"));
        mono.setStyleHint(QFont::Monospace);
        box->setFont(mono);
        box->setGeometry(10, 10, 400, 200);
        window.resize(420, 220);
        showActive(window);
    }
    // Where a user clicks to put the caret before character `pos`.
    QPoint at(int pos) const
    {
        // The rect is in viewport coordinates and follows scrolling, so ask for the point just
        // before use and only for a position in sight.
        const QRect r = box->positionRect(pos);
        return QPoint(r.left() + 1, r.center().y());
    }
    void click(int pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        qm::test::clickAt(box->viewport(), at(pos), Qt::LeftButton, modifiers);
    }
};

TEST_F(LongBox, ALongTextShowsWholeAndScrollsToTheCaret)
{
    const QString text = numberedLines(5000);
    box->setText(text);
    EXPECT_EQ(box->text(), text);
    click(0);
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    // The last line (empty, after the last CR LF) is in sight.
    EXPECT_EQ(box->selStart(), text.size());
    EXPECT_EQ(box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());
    EXPECT_TRUE(box->viewport()->rect().contains(box->positionRect(box->selStart()).center()));
    QTest::keyClick(box, Qt::Key_PageUp);
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    EXPECT_EQ(box->selStart(), 0);
}

TEST_F(LongBox, MouseAndShiftKeysSelectAndCtrlCCopies)
{
    const QString text = numberedLines(3000);
    box->setText(text);
    const int line2 = int(text.indexOf("    2  Entry"));
    const int line4 = int(text.indexOf("    4  Entry"));

    // A click at a line's start, Shift with the moving keys.
    click(line2);
    QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(box->selText(), text.mid(line2, line4 - line2));
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(box->selText(), text.mid(line2, line4 - line2 - 2)) << "a line end is one step";

    // A click, then a Shift+click further on.
    click(line2 + 7);
    click(line4 + 12, Qt::ShiftModifier);
    EXPECT_EQ(box->selText(), text.mid(line2 + 7, line4 + 12 - line2 - 7));
    // Emptied first, so that text left from earlier can't pass for the copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), text.mid(line2 + 7, line4 + 12 - line2 - 7));

    // A drag from one place to another, upward.
    QTest::mousePress(box->viewport(), Qt::LeftButton, Qt::NoModifier, at(line4 + 3));
    QTest::mouseMove(box->viewport(), at(line2 + 5));
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, Qt::NoModifier, at(line2 + 5));
    // The drag began at the later place, yet selStart gives the lower end of the selection.
    EXPECT_EQ(box->selStart(), line2 + 5);
    EXPECT_EQ(box->selText(), text.mid(line2 + 5, line4 - line2 - 2));

    // A double click takes the word.
    qm::test::doubleClickAt(box->viewport(), at(line2 + 9));
    EXPECT_EQ(box->selText(), "Entry");

    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selLength(), text.size());
}

TEST_F(LongBox, FindSelectsTheNextOccurrenceAndBringsItIntoSight)
{
    const QString text = numberedLines(4000);
    box->setText(text);
    ASSERT_TRUE(box->find("gj-2999 "));
    EXPECT_EQ(box->selText(), "GJ-2999 ");
    EXPECT_EQ(box->selStart(), text.indexOf("GJ-2999 "));
    EXPECT_TRUE(box->viewport()->rect().contains(box->positionRect(box->selStart()).center()));
    // From after the selection on, and backward from before it.
    ASSERT_TRUE(box->find("Entry"));
    EXPECT_EQ(box->selStart(), text.indexOf("Entry GJ-3000 "));
    ASSERT_TRUE(box->find("Entry", QTextDocument::FindBackward));
    EXPECT_EQ(box->selStart(), text.indexOf("Entry GJ-2999 "));
    EXPECT_FALSE(box->find("gj-", QTextDocument::FindCaseSensitively));
    EXPECT_FALSE(box->find("GJ-29", QTextDocument::FindWholeWords));
    EXPECT_EQ(box->selText(), "Entry") << "nothing found, nothing moved";
}

TEST_F(LongBox, TypingEditsTheTextAndUndoTakesItBack)
{
    box->setText("first\r\nsecond\r\n");
    QSignalSpy change(box, &LongTextBox::Change);
    click(int(QString("first\r\nsec").size()));
    QTest::keyClicks(box, "ond");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), "first\r\nsecond\r\nond\r\n");
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "first\r\nsecondond\r\n") << "Backspace takes a whole line end";
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "first\r\nseconond\r\n");
    // Three letters, Return and two Backspaces: one signal for each key. The spy was made after
    // setText, so that load isn't counted.
    EXPECT_EQ(change.count(), 6);
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(box, "1st");
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), "1stseconond\r\n") << "Delete takes a whole line end";
    // Four steps back undo Delete, "t", "s" and the "1" that replaced the selected "first". The
    // edits made before them stay.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "first\r\nseconond\r\n");

    box->setReadOnly(true);
    QTest::keyClicks(box, "no");
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "first\r\nseconond\r\n");
}

TEST_F(LongBox, ANewTextIsAChangeOnlyWhenDifferentAndStartsAtTheTop)
{
    QSignalSpy change(box, &LongTextBox::Change);
    box->setText(numberedLines(500));
    box->setSelStart(int(box->text().size()));
    // Without this the check for 0 further down would prove nothing, as the box might never have
    // scrolled.
    ASSERT_GT(box->verticalScrollBar()->value(), 0);
    box->setText(numberedLines(500).replace("\r\n", "\n"));
    EXPECT_EQ(change.count(), 1) << "the same text with LF line ends is no change";
    box->setText(numberedLines(400));
    EXPECT_EQ(change.count(), 2);
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    EXPECT_EQ(box->selStart(), 0);
    // Loading a text is not itself a step that Undo can take back.
    EXPECT_FALSE(box->isUndoAvailable());
}

} // namespace
