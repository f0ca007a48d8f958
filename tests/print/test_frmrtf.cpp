/*
 * Tests the rich text window, the master list printouts that open in it, and the calculator
 * window, mostly through real controls and key strokes. Dialogs are answered from a script: a test
 * queues the expected questions with their answers and then triggers the action, so the queue
 * order must match the order in which the code asks. The document tests work on files in a
 * temporary folder, the list tests on a new company database reached through the main window's
 * connect string. An edited window asks before it closes, which the clean-up has to get round by
 * clearing the edited mark first.
 */
#include "platform/forms.h"
#include "platform/rtf.h"
#include "print/frmcalculator.h"
#include "print/frmrtf.h"
#include "print/modprintlists.h"
#include "print/printlists.h"
#include "print_support.h"
#include "platform/ui_helpers.h"
#include "support/scripted_dialogs.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTextBlock>
#include <gtest/gtest.h>
#include "support/whole_books.h"

using namespace qm;
using namespace qm::print;
using qm::print::test::readBytes;
namespace pt = qm::print::test;
using qm::test::ScriptedDialogs;

namespace {

const QString kTitle = QStringLiteral("Rich Text");
const QString kQuestion = QStringLiteral("Save changes to Document?");
// Button set and icon are added into one style number, which the scripted dialog compares along
// with text and title.
constexpr int kQuestionStyle = ui::vbYesNoCancel + ui::vbExclamation;

// Counts the page objects in the raw PDF. The lookahead rejects "/Type /Pages", the page tree
// node, which would otherwise add to the count. A file that cannot be read gives 0.
int pdfPages(const QString& path)
{
    const QString pdf = QString::fromLatin1(readBytes(path));
    return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

// Fixture for tests that type into, save and open documents. Windows come from typed() or
// createNew(), and TearDown closes those a test leaves open.
class DocumentWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pt::setMainWindow(QStringLiteral("Acme Widgets  -  System Administration"), QString());
    }
    void TearDown() override
    {
        // The print hook is static and a test's lambda may refer to that test's local variables,
        // so it must not survive the test.
        frmRTF::printDialog = nullptr;
        // A test may end with an edited window still open. Closing it would bring up the save
        // question when no answer is queued.
        for (ui::Form* f : ui::loadedForms())
            if (auto* w = qobject_cast<frmRTF*>(f))
                w->rtfData->setEdited(false); // closes without the question
        ui::closeAll();
        pt::flushDeletes();
    }
    QString at(const QString& name) const { return dir.filePath(name); }
    // A new window whose text the user typed.
    static frmRTF& typed(const QString& text)
    {
        // Makes another window on each call, so a test can leave one open and go on with the next.
        frmRTF& w = ui::createNew<frmRTF>();
        w.showForm();
        typeOver(w, text);
        return w;
    }
    // The user replaces the whole text by typing: a click into the box,
    // Ctrl+A, then the lines a key at a time.
    static void typeOver(frmRTF& w, const QString& text)
    {
        // The key strokes go through the window system's path to whatever has the focus, so the
        // window has to be active and the box clicked before the first key.
        qm::test::showActive(*w.window());
        qm::test::fitMainWindow(w);
        qm::test::clickThroughWindow(w.rtfData->viewport());
        // Without the focus the keys would land elsewhere. The assertion leaves just this helper,
        // not the calling test.
        ASSERT_EQ(QApplication::focusWidget(), w.rtfData);
        qm::test::keyThroughWindow(Qt::Key_A, Qt::ControlModifier);
        // Typing replaces the selection, but an empty text types nothing, so the selected text has
        // to be deleted explicitly.
        if (text.isEmpty())
            qm::test::keyThroughWindow(Qt::Key_Delete);
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        // Return is pressed between lines, not after each one. A text ending in "\r\n" splits into
        // a last empty part, so it still ends with a Return.
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                qm::test::keyThroughWindow(Qt::Key_Return);
            qm::test::typeKeys(w.rtfData, lines.at(i));
        }
    }
    // Writes the bytes unchanged, without text mode, so line ends and encoding are exactly those
    // the test gives.
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(at(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
};

} // namespace

// The toolbar and the document start with different fonts: the boxes offer Times New Roman 10,
// while the document's own default is MS Sans Serif 9.75. Showing the window must not count as an
// edit, so it closes without a dialog.
TEST_F(DocumentWindow, StartsAsTheEmptyRichTextWindow)
{
    frmRTF& w = ui::createNew<frmRTF>();
    w.showForm();
    EXPECT_EQ(w.caption(), kTitle);
    EXPECT_FALSE(w.documentChanged());
    EXPECT_TRUE(w.documentFile().isEmpty());
    EXPECT_EQ(w.ComboFontName->text(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(w.ComboFontSize->text(), QStringLiteral("10"));
    EXPECT_EQ(w.ComboFontSize->count(), 33);
    EXPECT_EQ(w.ListFontColor->count(), 8);
    EXPECT_EQ(w.ListFontColor->list(w.ListFontColor->listIndex()), QStringLiteral("Black"));
    EXPECT_TRUE(w.ListDateTime->isHidden());
    EXPECT_TRUE(w.ListFontColor->isHidden());
    EXPECT_EQ(w.rtfData->document()->defaultFont().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_DOUBLE_EQ(w.rtfData->document()->defaultFont().pointSizeF(), 9.75);
    EXPECT_EQ(w.CommandDateTime->toolTip(), QStringLiteral("Date Stamp"));
    EXPECT_EQ(w.mnuPrint->text(), QStringLiteral("&Print..."));
    EXPECT_EQ(w.mnuSave->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // Closes without a question.
    EXPECT_TRUE(w.unload());
}

// Each block types into a window of its own and queues its own answers. unload() returns whether
// the window really closed: after No and after a completed save it does, after Cancel or a
// cancelled save dialog it does not.
TEST_F(DocumentWindow, TheCloseQuestionsThreeAnswers)
{
    {   // No: closes, nothing written.
        frmRTF& w = typed(QStringLiteral("draft"));
        // The script is created after the typing and queued before unload(), which asks the
        // question inside the call.
        ScriptedDialogs dialogs;
        dialogs.expect(kQuestion, kTitle, ui::vbNo, kQuestionStyle);
        EXPECT_TRUE(w.unload(ui::UnloadMode::ControlMenu));
    }
    pt::flushDeletes();
    {   // Cancel: the window and its text stay.
        frmRTF& w = typed(QStringLiteral("draft"));
        ScriptedDialogs dialogs;
        dialogs.expect(kQuestion, kTitle, ui::vbCancel, kQuestionStyle);
        EXPECT_FALSE(w.unload(ui::UnloadMode::ControlMenu));
        EXPECT_FALSE(w.isUnloaded());
        EXPECT_EQ(w.text(), QStringLiteral("draft"));
        EXPECT_TRUE(w.documentChanged());
    }
    {   // Yes with the save dialog cancelled: nothing written, the window stays.
        frmRTF& w = typed(QStringLiteral("draft"));
        ScriptedDialogs dialogs;
        dialogs.expect(kQuestion, kTitle, ui::vbYes, kQuestionStyle);
        // No value stands for a save dialog closed without a choice. That also stops the close,
        // since the text would be lost otherwise.
        dialogs.expectSave(std::nullopt);
        EXPECT_FALSE(w.unload(ui::UnloadMode::ControlMenu));
        EXPECT_TRUE(w.documentChanged());
        EXPECT_EQ(w.text(), QStringLiteral("draft"));
        w.focusDocument();
        EXPECT_TRUE(w.documentChanged()) << "the focus clears nothing";
    }
    {   // Yes: Save As, then the window closes.
        frmRTF& w = typed(QStringLiteral("line 1\r\nline 2"));
        ScriptedDialogs dialogs;
        dialogs.expect(kQuestion, kTitle, ui::vbYes, kQuestionStyle);
        // The name has no ending; type 3 makes it "kept.txt".
        dialogs.expectSave(ui::FileChoice{at(QStringLiteral("kept")), 3});
        EXPECT_TRUE(w.unload(ui::UnloadMode::ControlMenu));
        // The dialog is offered with the second filter, rich text, selected, although the scripted
        // user then picks the third.
        EXPECT_EQ(dialogs.lastFileRequest().filterIndex, 2);
        // The text file holds just what was typed: CRLF between the lines and none after the last.
        EXPECT_EQ(readBytes(at(QStringLiteral("kept.txt"))), QByteArray("line 1\r\nline 2"));
    }
}

// Follows one window through New and Open with each answer. The steps build on each other: the
// text is typed anew where the next question needs an edited document.
TEST_F(DocumentWindow, NewAndOpenAskFirst)
{
    frmRTF& w = typed(QStringLiteral("old text"));
    {   // New, Yes: saved through Save As, the old text stays in the box.
        // Yes only saves. The box is cleared by the answer No, as a later block shows.
        ScriptedDialogs dialogs;
        dialogs.expect(kQuestion, kTitle, ui::vbYes, kQuestionStyle);
        dialogs.expectSave(ui::FileChoice{at(QStringLiteral("old.rtf")), 2});
        w.NewDocument();
    }
    EXPECT_EQ(w.text(), QStringLiteral("old text"));
    EXPECT_TRUE(rtf::isRtf(QString::fromLatin1(readBytes(at(QStringLiteral("old.rtf"))))));

    typeOver(w, QStringLiteral("changed"));
    {   // New, Cancel: nothing happens. Open, Cancel: no dialog.
        ScriptedDialogs dialogs;
        // One answer for each of the two calls below. No open dialog is queued, because a
        // cancelled question must end OpenDocument() before it gets that far.
        dialogs.expect(kQuestion, kTitle, ui::vbCancel, kQuestionStyle);
        dialogs.expect(kQuestion, kTitle, ui::vbCancel, kQuestionStyle);
        w.NewDocument();
        w.OpenDocument();
    }
    EXPECT_EQ(w.text(), QStringLiteral("changed"));
    {   // New, No: cleared; the new empty document is unchanged.
        // Clearing the box is itself no edit: the new document counts as unchanged and has no file
        // name.
        ScriptedDialogs dialogs;
        dialogs.expect(kQuestion, kTitle, ui::vbNo, kQuestionStyle);
        w.NewDocument();
    }
    EXPECT_EQ(w.text(), QString());
    EXPECT_FALSE(w.documentChanged());
    EXPECT_TRUE(w.documentFile().isEmpty());
    typeOver(w, QStringLiteral("next"));
    {   // Open, Yes with the save dialog cancelled: the open does not go on.
        // A cancelled save counts like Cancel on the question, so again no open dialog is queued.
        ScriptedDialogs dialogs;
        dialogs.expect(kQuestion, kTitle, ui::vbYes, kQuestionStyle);
        dialogs.expectSave(std::nullopt);
        w.OpenDocument();
    }
}

// Saves one typed text under four names in turn, which shows that Save As works on an unchanged
// document too and that the document takes the name of the latest save.
TEST_F(DocumentWindow, SaveAsNamesAndTypes)
{
    frmRTF& w = typed(QStringLiteral("alpha\r\nbeta\r\n"));
    struct Case {
        const char* typed;
        int type;
        const char* written;
        bool text;
    };
    const Case cases[] = {
        {"quarterly", 2, "quarterly.rtf", false},
        {"letter.txt", 2, "letter.rtf", false},
        {"memo", 1, "memo.doc", false},
        {"notes.rtf", 3, "notes.txt", true},
    };
    for (const Case& c : cases) {
        {
            ScriptedDialogs dialogs;
            // The typed name and the chosen type together decide the file: "letter.txt" with type
            // 2 is written as "letter.rtf".
            dialogs.expectSave(ui::FileChoice{at(QString::fromLatin1(c.typed)), c.type});
            EXPECT_TRUE(w.SaveDocumentAs()) << c.typed;
            EXPECT_EQ(dialogs.lastFileRequest().filter,
                      QStringLiteral("Word for Windows (*.doc)|*.doc|Rich Text Format (*.rtf)|*.rtf|"
                                     "Text Document (*.txt)|*.txt"));
        }
        const QString path = at(QString::fromLatin1(c.written));
        EXPECT_EQ(w.documentFile(), path);
        const QByteArray bytes = readBytes(path);
        if (c.text) {
            // The text form is compared byte for byte, including the CRLF after the last line.
            EXPECT_EQ(bytes, QByteArray("alpha\r\nbeta\r\n")) << c.written;
        } else {
            // The RTF form is read back into a document instead, so the check depends on the text
            // and not on the exact RTF codes. QTextDocument gives paragraph ends as "\n".
            QTextDocument doc;
            ASSERT_TRUE(rtf::readBytes(bytes, &doc)) << c.written;
            EXPECT_EQ(doc.toPlainText(), QStringLiteral("alpha\nbeta\n")) << c.written;
        }
    }
    // Guards against cutting four characters off a name without an ending, which would turn
    // "quarterly" into "quart".
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("quart.rtf"))));

    // An existing file: No keeps it and the name.
    typeOver(w, QStringLiteral("other"));
    // Keeps the bytes from the first row, to show below that the answer No leaves the file alone.
    const QByteArray before = readBytes(at(QStringLiteral("quarterly.rtf")));
    {
        ScriptedDialogs dialogs;
        dialogs.expectSave(ui::FileChoice{at(QStringLiteral("quarterly.rtf")), 2});
        // The replace question follows the choice of the file, so it is queued after it.
        dialogs.expect(at(QStringLiteral("quarterly.rtf")) + QStringLiteral(" already Exists.\r\nDo you want to replace it?"),
                       kTitle, ui::vbNo, ui::vbYesNo + ui::vbExclamation);
        EXPECT_FALSE(w.SaveDocumentAs());
    }
    EXPECT_EQ(readBytes(at(QStringLiteral("quarterly.rtf"))), before);
    // The name is still that of the last successful save in the table above, and the edit is still
    // pending.
    EXPECT_EQ(w.documentFile(), at(QStringLiteral("notes.txt")));
    EXPECT_TRUE(w.documentChanged());
}

// Save picks the format by the ending of the current name, whatever its case, and asks nothing
// when the document has a name.
TEST_F(DocumentWindow, SaveWritesByTheNamesEnding)
{
    writeFile(QStringLiteral("NOTES.TXT"), "first\r\nsecond");
    writeFile(QStringLiteral("Report.DOC"), "{\\rtf1\\ansi Report\\par}");
    frmRTF& w = ui::createNew<frmRTF>();
    w.showForm();
    {
        ScriptedDialogs dialogs;
        dialogs.expectOpen(ui::FileChoice{at(QStringLiteral("NOTES.TXT")), 3});
        w.OpenDocument();
        // The open dialog also starts with the second filter selected, even though a text file is
        // chosen here.
        EXPECT_EQ(dialogs.lastFileRequest().filterIndex, 2);
    }
    EXPECT_EQ(w.text(), QStringLiteral("first\r\nsecond"));
    EXPECT_EQ(w.documentFile(), at(QStringLiteral("NOTES.TXT")));
    w.rtfData->moveCursor(QTextCursor::End);
    // The box takes "\n" and the file gets "\r\n". The accented letter must come out as the single
    // byte E9, not as the two bytes of UTF-8.
    w.rtfData->insertPlainText(QStringLiteral("\nthird \u00e9"));
    EXPECT_TRUE(w.SaveDocument());
    EXPECT_EQ(readBytes(at(QStringLiteral("NOTES.TXT"))), QByteArray("first\r\nsecond\r\nthird \xe9"));
    EXPECT_FALSE(w.documentChanged());

    {   // A ".doc" holds RTF, and an unedited one is written back as it came.
        ScriptedDialogs dialogs;
        dialogs.expectOpen(ui::FileChoice{at(QStringLiteral("Report.DOC")), 1});
        w.OpenDocument();
    }
    EXPECT_EQ(w.text(), QStringLiteral("Report\r\n"));
    EXPECT_TRUE(w.SaveDocument());
    // Comparing the exact bytes matters: RTF generated anew from the document would carry other
    // codes than this short original.
    EXPECT_EQ(readBytes(at(QStringLiteral("Report.DOC"))), QByteArray("{\\rtf1\\ansi Report\\par}"));
}

// Four refusals in a row on one window, each of which has to leave the text and the empty file
// name as they were.
TEST_F(DocumentWindow, OpenRefusesWhatItCannotShow)
{
    writeFile(QStringLiteral("notes.docx"), "x");
    writeFile(QStringLiteral("fake.rtf"), "plain words");
    frmRTF& w = ui::createNew<frmRTF>();
    w.showForm();
    // No save question is queued below, so text set by code must not count as an edit here.
    w.setText(QStringLiteral("kept"));
    w.focusDocument();
    {
        ScriptedDialogs dialogs;
        // The queue serves the four OpenDocument() calls in order: a missing file, an unsupported
        // ending, an .rtf without RTF inside, and a dialog closed without a choice. The third adds
        // no message, so the next entry is already the fourth call's dialog.
        dialogs.expectOpen(ui::FileChoice{at(QStringLiteral("gone.rtf")), 2});
        dialogs.expect(at(QStringLiteral("gone.rtf")) + QStringLiteral(" does not exist.\r\nPlease select another document file."),
                       kTitle, ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
        dialogs.expectOpen(ui::FileChoice{at(QStringLiteral("notes.docx")), 4});
        dialogs.expect(QStringLiteral("Incompatable document format.\r\nPlease select another document file."),
                       kTitle, ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
        dialogs.expectOpen(ui::FileChoice{at(QStringLiteral("fake.rtf")), 2});
        // A dialog closed without a choice gives an empty name, tested alike.
        dialogs.expectOpen(std::nullopt);
        dialogs.expect(QStringLiteral(" does not exist.\r\nPlease select another document file."), kTitle,
                       ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
        w.OpenDocument();
        w.OpenDocument();
        w.OpenDocument(); // not RTF: silently nothing
        w.OpenDocument();
    }
    EXPECT_EQ(w.text(), QStringLiteral("kept"));
    EXPECT_TRUE(w.documentFile().isEmpty());
}

TEST_F(DocumentWindow, AFailedSaveIsReportedAndTheDocumentStaysChanged)
{
    frmRTF& w = typed(QStringLiteral("important"));
    // The folders in this path do not exist, so the write fails. Type 2 adds the ".rtf" that the
    // error path and the message show.
    const QString target = at(QStringLiteral("no/such/folder/doc"));
    QString error;
    // Makes the same write fail first to obtain the system's error text for the expected message.
    ASSERT_FALSE(files::writeText(target + QStringLiteral(".rtf"), QStringLiteral("x"), &error));
    {
        ScriptedDialogs dialogs;
        dialogs.expectSave(ui::FileChoice{target, 2});
        dialogs.expect(target + QStringLiteral(".rtf could not be saved.\r\n") + error, kTitle, ui::vbOK,
                       ui::vbOKOnly + ui::vbExclamation);
        EXPECT_FALSE(w.SaveDocumentAs());
    }
    // A failed save must neither clear the edited mark nor adopt the name; otherwise the window
    // could close later without asking and the text would be gone.
    EXPECT_TRUE(w.documentChanged());
    EXPECT_TRUE(w.documentFile().isEmpty());
    EXPECT_EQ(w.text(), QStringLiteral("important"));
}

TEST_F(DocumentWindow, PrintsEachCopyAsAJobThroughThePdfPrinter)
{
    QStringList rows;
    // Ninety lines need more than one Letter page, which makes the page count below meaningful.
    for (int i = 1; i <= 90; ++i)
        rows << QStringLiteral("Line %1").arg(i);
    frmRTF& w = frmRTF::showPlainText(QStringLiteral("Two Pages"), rows.join(QStringLiteral("\r\n")));
    const QString pdf = at(QStringLiteral("out.pdf"));
    int jobsSeen = 0;
    // Takes the place of the print dialog: it sets up the printer as a user would and returns true
    // for OK. The fixed paper size keeps the page count independent of the machine's default.
    frmRTF::printDialog = [&](QPrinter& printer, bool, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setCopyCount(3);
        ++jobsSeen;
        return true;
    };
    // The return value is the number of jobs, one for each of the 3 copies, while the dialog
    // appears once.
    EXPECT_EQ(w.PrintDocument(), 3);
    EXPECT_EQ(jobsSeen, 1);
    // The jobs write to the same file name, so the file ends up with one copy of 2 pages and not
    // 6.
    EXPECT_EQ(pdfPages(pdf), 2);

    // Returning false stands for a cancelled dialog: nothing is printed and the job count is 0.
    frmRTF::printDialog = [](QPrinter&, bool, QWidget*) { return false; };
    EXPECT_EQ(w.PrintDocument(), 0);
}

TEST_F(DocumentWindow, PrintoutsKeepTheirRtfUntilEdited)
{
    // The sample text contains an apostrophe, braces, a backslash and an accented letter. Braces
    // and backslashes are RTF syntax, so without rtfEscape() they would be read as codes instead
    // of text.
    const QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720") + rtf::printoutHeader()
        + QStringLiteral("\\plain\\f2\\fs20 ") + rtfEscape(QStringLiteral("O'Neil {Co} \\ caf\u00e9"))
        + QStringLiteral("\\par }");
    frmRTF& w = frmRTF::showRtf(QStringLiteral("Invoice"), rtf);
    EXPECT_EQ(w.caption(), QStringLiteral("Invoice"));
    EXPECT_EQ(w.text(), QStringLiteral("O'Neil {Co} \\ caf\u00e9\r\n"));
    // An unedited printout hands back the very string it was given, not RTF rebuilt from the
    // document.
    EXPECT_EQ(w.textRTF(), rtf);
    EXPECT_FALSE(w.documentChanged()) << "a printout is no edit";

    w.rtfData->moveCursor(QTextCursor::End);
    w.rtfData->insertPlainText(QStringLiteral("more"));
    // After the first edit the kept string would be out of date, so the RTF now has to come from
    // the document. Reading it back shows that the special characters survive this path as well.
    EXPECT_NE(w.textRTF(), rtf);
    QTextDocument back;
    ASSERT_TRUE(rtf::read(w.textRTF(), &back));
    EXPECT_EQ(back.toPlainText(), QStringLiteral("O'Neil {Co} \\ caf\u00e9\nmore"));
}

TEST_F(DocumentWindow, FormattingButtonsHandTheFocusBack)
{
    frmRTF& w = typed(QStringLiteral("Hello world"));
    ASSERT_TRUE(w.documentChanged());
    QTextCursor c = w.rtfData->textCursor();
    // Setting the position to 0 and then to 5 with KeepAnchor selects "Hello".
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    w.rtfData->setTextCursor(c);
    EXPECT_FALSE(frmRTF::isOn(w.CommandBold));
    w.CommandBold->click();
    EXPECT_TRUE(frmRTF::isOn(w.CommandBold));
    EXPECT_TRUE(w.documentChanged()) << "the focus handed back clears no edit";
    // Formatting splits the block into fragments, and the first one is now the bold "Hello".
    EXPECT_EQ(w.rtfData->document()->begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);

    // The selection's state shows on the toolbar: all bold, mixed, none.
    c.setPosition(0);
    // Position 11 is the end of "Hello world". The selection is part bold and part plain, and the
    // button shows that as off.
    c.setPosition(11, QTextCursor::KeepAnchor);
    w.rtfData->setTextCursor(c);
    EXPECT_FALSE(frmRTF::isOn(w.CommandBold));
    // Positions 1 to 3 lie wholly inside the bold word, so the button is on.
    c.setPosition(1);
    c.setPosition(3, QTextCursor::KeepAnchor);
    w.rtfData->setTextCursor(c);
    EXPECT_TRUE(frmRTF::isOn(w.CommandBold));

    // Colour and alignment.
    w.CommandColor->click();
    EXPECT_FALSE(w.ListFontColor->isHidden());
    // Choosing an entry applies the colour and hides the list again. The index counts from 0 in
    // the order of documentColors().
    w.ListFontColor->setListIndex(5); // Red
    EXPECT_TRUE(w.ListFontColor->isHidden());
    EXPECT_EQ(w.rtfData->textCursor().charFormat().foreground().color(), QColor(255, 0, 0));
    w.CommandCenter->click();
    EXPECT_TRUE(frmRTF::isOn(w.CommandCenter));
    EXPECT_FALSE(frmRTF::isOn(w.CommandLeft));
    // The mask leaves out the vertical alignment bits, so just the horizontal setting is compared.
    EXPECT_EQ(w.rtfData->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);

    // Bullets: 500 twips of indent, written back as such.
    w.CommandBullet->click();
    ASSERT_NE(w.rtfData->document()->begin().textList(), nullptr);
    EXPECT_TRUE(w.textRTF().contains(QStringLiteral("\\pnlvlblt")));
    EXPECT_TRUE(w.textRTF().contains(QStringLiteral("\\li500")));
    // The button toggles: a second click takes the paragraph out of its list.
    w.CommandBullet->click();
    EXPECT_EQ(w.rtfData->document()->begin().textList(), nullptr);
}

TEST_F(DocumentWindow, DateStampAndSizeLists)
{
    // Fixes the clock so that the date forms are known. The setting is global, so it is cleared
    // again once the stamp is in the text.
    us::setNow(QDateTime(QDate(2026, 7, 3), QTime(9, 0)));
    frmRTF& w = typed(QString());
    w.CommandDateTime->click();
    ASSERT_FALSE(w.ListDateTime->isHidden());
    EXPECT_EQ(w.ListDateTime->count(), 6);
    // Closing empties the list, and the next click fills it again with the current forms.
    w.CommandDateTime->click(); // closed again: left empty
    EXPECT_TRUE(w.ListDateTime->isHidden());
    EXPECT_EQ(w.ListDateTime->count(), 0);
    w.CommandDateTime->click();
    // Entry 2, counted from 0, is the third form, "Jul 3, 2026". Choosing it inserts the text and
    // hides the list.
    w.ListDateTime->setListIndex(2);
    EXPECT_EQ(w.text(), QStringLiteral("Jul 3, 2026"));
    EXPECT_TRUE(w.ListDateTime->isHidden());
    us::clearNow();

    // The size applies to the selection, so the stamp has to be selected first. Picking an entry
    // by its index is what triggers the change.
    w.rtfData->selectAll();
    w.ComboFontSize->setListIndex(w.ComboFontSize->findText(QStringLiteral("24")));
    EXPECT_DOUBLE_EQ(w.rtfData->document()->begin().begin().fragment().charFormat().fontPointSize(), 24);
    w.ComboFontName->setText(QStringLiteral("Courier New"));
    EXPECT_NE(w.rtfData->document()->begin().begin().fragment().charFormat().fontFamilies().toStringList().value(0),
              QStringLiteral("Courier New")); // typing alone changes nothing
}

TEST_F(DocumentWindow, ClipboardCarriesPlainText)
{
    frmRTF& w = typed(QStringLiteral("Cut me"));
    w.rtfData->selectAll();
    w.CommandBold->click();
    // Selects the text again so that Cut is sure to take all of it, whatever the Bold button left
    // selected.
    w.rtfData->selectAll();
    w.CommandCut->click();
    EXPECT_EQ(ui::clipboard::getText(), QStringLiteral("Cut me"));
    EXPECT_EQ(w.text(), QString());
    w.CommandPaste->click();
    EXPECT_EQ(w.text(), QStringLiteral("Cut me"));
}

// ---------------------------------------------------------------------------

class ListPrintouts : public ::testing::Test {
protected:
    // The print functions take no arguments. They find the company through the main window, so its
    // caption and connect string are set before any call.
    void SetUp() override
    {
        pt::setMainWindow(QStringLiteral("Acme Widgets  -  System Administration"), company.connectString);
        company.insert(QStringLiteral("Customers"),
                       {{"strNumber", "0000000001"}, {"CustomerName", "Zeta Supply"}, {"City", "Helena"}});
    }
    void TearDown() override
    {
        // Clears the edited marks as in the document fixture, so that closing asks nothing; the
        // windows are gone before the database is checked.
        for (ui::Form* f : ui::loadedForms())
            if (auto* w = qobject_cast<frmRTF*>(f))
                w->rtfData->setEdited(false);
        ui::closeAll();
        pt::flushDeletes();
        qm::test::expectWholeBooks(company.dbPath);
    }
    pt::Company company;
};

// Goes through all seven master lists. Each must open a window with the listing text unchanged, in
// Courier New 10, which keeps the columns aligned because every character has the same width.
TEST_F(ListPrintouts, OpenANewCourierWindowPerCall)
{
    struct Case {
        frmRTF* (*print)();
        MasterList list;
    };
    const Case cases[] = {
        {PrintChartofAccounts, MasterList::ChartofAccounts}, {PrintCustomers, MasterList::Customers},
        {PrintEmployees, MasterList::Employees},             {PrintItems, MasterList::Items},
        {PrintPayees, MasterList::Payees},                   {PrintVendors, MasterList::Vendors},
        {PrintVendorItems, MasterList::VendorItems},
    };
    for (const Case& c : cases) {
        frmRTF* w = c.print();
        ASSERT_NE(w, nullptr);
        // The expected text is built by the same reader with the fixture's own connection, so this
        // compares what the window shows and not how a listing is laid out.
        const QString expected =
            readListing(c.list, company.db, QStringLiteral("Acme Widgets"), us::today());
        EXPECT_EQ(w->caption(), masterListLayout(c.list).caption);
        EXPECT_EQ(w->text(), expected) << w->caption().toStdString();
        EXPECT_EQ(w->ComboFontName->text(), QStringLiteral("Courier New"));
        EXPECT_EQ(w->ComboFontSize->text(), QStringLiteral("10"));
        const QTextCharFormat f = w->rtfData->document()->begin().begin().fragment().charFormat();
        EXPECT_DOUBLE_EQ(f.fontPointSize(), 10);
        EXPECT_EQ(w->rtfData->document()->defaultFont().families().value(0), QStringLiteral("Courier New"));
        // Filling the window and setting its font must not count as edits, or a printout would ask
        // to be saved on closing.
        EXPECT_FALSE(w->documentChanged());
    }
    EXPECT_EQ(PrintItems()->caption(), QStringLiteral("Inventory Items List (Invoice/Receipts}"));
    // Both windows stay loaded, so different pointers prove that the second call did not reuse the
    // first window.
    EXPECT_NE(PrintCustomers(), PrintCustomers());
}

TEST_F(ListPrintouts, AnUnreadableDatabaseOpensNoWindow)
{
    // The connect string names a DSN file that was not written, so opening the database has to
    // fail.
    pt::setMainWindow(QStringLiteral("Acme"), QStringLiteral("FILEDSN=") + company.dir.filePath(QStringLiteral("none.dsn")));
    QString message;
    // Opens the same connection directly to learn the error text that the dialog must show.
    try {
        data::Connection::open(app::MDIMain::instance().ConnectString);
    } catch (const data::DataError& e) {
        message = e.message();
    }
    // An empty message would mean that the connection opened after all, and the rest would test
    // nothing.
    ASSERT_FALSE(message.isEmpty());
    const int before = int(ui::loadedForms().size());
    {
        ScriptedDialogs dialogs;
        dialogs.expect(message, QStringLiteral("Customer List"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
        EXPECT_EQ(PrintCustomers(), nullptr);
    }
    // The count of loaded forms also catches a window that was created before the error and then
    // left behind, which the null result alone would not show.
    EXPECT_EQ(int(ui::loadedForms().size()), before);
}

// ---------------------------------------------------------------------------

TEST(CalculatorWindow, KeysMessagesAndReadout)
{
    // The test has no fixture, so it makes the window itself and unloads it at the end.
    frmCalculator& calc = ui::createNew<frmCalculator>();
    calc.showForm();
    EXPECT_EQ(calc.caption(), QStringLiteral("Calculator"));
    EXPECT_EQ(calc.Readout->caption(), QStringLiteral("0."));
    {
        ScriptedDialogs dialogs;
        dialogs.expect(QStringLiteral("Can't divide by zero"), QStringLiteral("Calculator"), ui::vbOK,
                       ui::vbOKOnly + ui::vbExclamation);
        dialogs.expect(QStringLiteral("NOT DONE - Also set the keypad strokes to work"),
                       ui::Dialogs::applicationTitle(), ui::vbOK, ui::vbOKOnly);
        calc.Number[5]->click();
        calc.Operator[0]->click(); // "/"
        calc.Number[0]->click();
        calc.Operator[4]->click(); // "="
        // After the failed division the first operand is shown again, with the point of a typed
        // entry.
        EXPECT_EQ(calc.Readout->caption(), QStringLiteral("5."));
        calc.Backspace->click();
    }
    // That 5 is also still the first operand, so "+ 3 =" gives 8 without typing it again.
    calc.Operator[1]->click(); // "+"
    calc.Number[3]->click();
    calc.Operator[4]->click();
    EXPECT_EQ(calc.Readout->caption(), QStringLiteral("8"));
    calc.Cancel->click();
    EXPECT_EQ(calc.Readout->caption(), QStringLiteral("0."));
    EXPECT_TRUE(calc.unload());
    pt::flushDeletes();
}
