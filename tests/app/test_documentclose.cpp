// The document window asks to save only what the user typed, on every way it
// is closed (its File > Exit, its close box, the main window's Exit and
// Log Out), and each answer does what it says.
#include "print/frmrtf.h"
#include "print/printwindows.h"
#include "frame_clicks.h"
#include "shell_fixture.h"

#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyleOptionTitleBar>
#include <optional>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

// Drives rich-text document windows with simulated clicks and keys and checks what closing them
// leaves behind. The fixture logs in, opens windows and holds a script of expected message boxes;
// a test queues its expectations first, then closes by one of four paths, because the boxes are
// answered while the closing click is still running. Afterwards it compares the windows, the
// session and the saved file with what the path and the answer call for. The last test swaps the
// script for real message boxes and answers them from a timer.
const QString kQuestion = QStringLiteral("Save changes to Document?");
const QString kTitle = QStringLiteral("Rich Text");
constexpr int kQuestionStyle = ui::vbYesNoCancel + ui::vbExclamation;

// The first two act on one document window; the last two act on the main window, so they take
// every open document with them and end the session.
enum class RtfClosePath { WindowFileExit, CloseBox, MainExit, LogOut };

const char* pathName(RtfClosePath p)
{
    switch (p) {
    case RtfClosePath::WindowFileExit: return "WindowFileExit";
    case RtfClosePath::CloseBox: return "CloseBox";
    case RtfClosePath::MainExit: return "MainExit";
    case RtfClosePath::LogOut: return "LogOut";
    }
    return "";
}

// A click on the close button in the title bar of a window inside the main
// window.
void clickCloseBox(QMdiSubWindow* sub)
{
    qm::test::clickAt(sub, qm::test::closeButtonOf(sub));
}

class DocumentClose : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Taken before the print windows are registered, so that TearDown can tell the names added
        // here from those that were there already.
        before_ = registeredNames();
        print::registerPrintWindows();
        dialogs_.emplace();
        start();
        logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
        qm::test::flushDeletes();
    }

    void TearDown() override
    {
        // A failed test can leave a typed document open. Its edited mark is cleared first, so that
        // closeAll, run after the script is gone, has no typed text to ask about.
        for (ui::Form* f : ui::loadedForms())
            if (auto* doc = qobject_cast<print::frmRTF*>(f))
                doc->rtfData->setEdited(false);
        dialogs_.reset();
        ui::closeAll();
        qm::test::flushDeletes();
        for (const QString& name : registeredNames())
            if (!before_.contains(name))
                unregisterWindow(name);
        ShellTest::TearDown();
    }

    QList<print::frmRTF*> documents() const
    {
        QList<print::frmRTF*> out;
        for (ui::Form* f : ui::loadedForms())
            if (auto* doc = qobject_cast<print::frmRTF*>(f))
                out << doc;
        return out;
    }

    // The main window's text-editor button, then text typed into the box.
    print::frmRTF* typedDocument(const QString& text)
    {
        qm::test::clickThroughWindow(main().toolbarButton(QStringLiteral("CommandTextEditor")));
        const QList<print::frmRTF*> docs = documents();
        // Anything but exactly one open document gives null, which the callers turn into a fatal
        // failure; ASSERT macros cannot be used in a function that returns a value.
        if (docs.size() != 1)
            return nullptr;
        print::frmRTF* doc = docs.first();
        qm::test::fitMainWindow(*doc);
        qm::test::clickThroughWindow(doc->rtfData->viewport());
        qm::test::typeKeys(doc->rtfData, text);
        return doc;
    }

    // Closes by one path; the log-out message comes when the session ends.
    void close(print::frmRTF* doc, RtfClosePath path)
    {
        // Only the two window paths use doc; for MainExit and LogOut it does not matter which
        // document is passed.
        switch (path) {
        case RtfClosePath::WindowFileExit:
            qm::test::clickMenuItem(doc->menuBar, doc->mnuExit);
            break;
        case RtfClosePath::CloseBox:
            clickCloseBox(doc->subWindow());
            break;
        case RtfClosePath::MainExit:
            qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuExit")));
            break;
        case RtfClosePath::LogOut:
            qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuLogOut")));
            break;
        }
        // Callers look at QPointers and at the loaded forms straight after this, so deletions
        // still pending from the close have to run first.
        qm::test::flushDeletes();
    }

    void expectLogOutMessage()
    {
        // Both times are the same text, so this holds only while the clock the program reads
        // stands still at 2:05:07 PM from log-in to log-out.
        dialogs().expect(QStringLiteral("User Log Off\r\nTime In: 2:05:07 PM\r\nTime Out: 2:05:07 PM"),
                         QStringLiteral("Log Out"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
    }

    static bool endsSession(RtfClosePath p) { return p == RtfClosePath::MainExit || p == RtfClosePath::LogOut; }

    // What the path did when it went through: the program gone, or the
    // session ended.
    void expectWentOn(RtfClosePath path)
    {
        // Both session paths end the log-in, but only MainExit hides the main window. For the two
        // window paths nothing is checked here.
        if (path == RtfClosePath::MainExit) {
            EXPECT_FALSE(main().isVisible()) << "the program ended";
        }
        if (path == RtfClosePath::LogOut) {
            EXPECT_TRUE(main().TimeIn.isEmpty()) << "logged out";
            EXPECT_TRUE(main().isVisible());
        }
    }

    void expectStopped(RtfClosePath path)
    {
        EXPECT_TRUE(main().isVisible()) << "the program is still there";
        if (endsSession(path)) {
            // Logging out empties TimeIn, so the unchanged log-in time shows that the session was
            // not ended.
            EXPECT_EQ(main().TimeIn, QStringLiteral("2:05:07 PM")) << "still logged in";
        }
    }

    // Must not be called while dialogs_ is empty, as it is before SetUp fills it and during the
    // real-box test.
    ShellDialogs& dialogs() { return *dialogs_; }

    QStringList before_;
    std::optional<ShellDialogs> dialogs_;
};

struct AnswerCase {
    const char* name;
    ui::MsgBoxResult answer;
    bool saveChosen; // Yes: a name given in the save dialog, or the dialog cancelled
    // False for Cancel, and also for Yes followed by a cancelled save dialog: backing out of the
    // save calls off the close.
    bool closes;
};

class TypedDocumentClose : public DocumentClose,
                           public ::testing::WithParamInterface<std::tuple<RtfClosePath, AnswerCase>> {};

TEST_P(TypedDocumentClose, AsksAndEachAnswerDoesWhatItSays)
{
    const auto [path, c] = GetParam();
    // The close may delete the window; the QPointer then turns null instead of dangling, which the
    // checks below rely on.
    QPointer<print::frmRTF> doc = typedDocument(QStringLiteral("Call the bank"));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->text(), QStringLiteral("Call the bank"));
    ASSERT_TRUE(doc->documentChanged());

    // The save dialog is answered with "note", without an extension, so finding this file also
    // shows that the program added ".rtf".
    const QString saved = dir.filePath(QStringLiteral("note.rtf"));
    dialogs().expect(kQuestion, kTitle, c.answer, kQuestionStyle);
    if (c.answer == ui::vbYes)
        dialogs().expectSave(c.saveChosen ? std::optional(ui::FileChoice{dir.filePath(QStringLiteral("note")), 2})
                                          : std::nullopt);
    // Queued after the question because it comes later. MainExit with No expects the question and
    // then this message; MainExit with Cancel expects the question alone.
    if (c.closes && endsSession(path))
        expectLogOutMessage();
    close(doc, path);
    EXPECT_TRUE(dialogs().allAnswered()) << dialogs().shown().join(QStringLiteral(" | ")).toStdString();

    // Checked both ways: the file must exist after Yes with a name, and must not exist after No,
    // Cancel or a cancelled save.
    EXPECT_EQ(files::exists(saved), c.answer == ui::vbYes && c.saveChosen);
    if (c.closes) {
        EXPECT_TRUE(!doc || doc->isUnloaded()) << "the window closed";
        expectWentOn(path);
    } else {
        ASSERT_TRUE(doc && !doc->isUnloaded()) << "the window stays";
        EXPECT_EQ(doc->text(), QStringLiteral("Call the bank"));
        // The text must still count as unsaved, or the next close would drop it without asking.
        EXPECT_TRUE(doc->documentChanged());
        expectStopped(path);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypedDocumentClose,
    ::testing::Combine(::testing::Values(RtfClosePath::WindowFileExit, RtfClosePath::CloseBox, RtfClosePath::MainExit,
                                         RtfClosePath::LogOut),
                       ::testing::Values(AnswerCase{"No", ui::vbNo, false, true},
                                         AnswerCase{"Cancel", ui::vbCancel, false, false},
                                         AnswerCase{"YesSaved", ui::vbYes, true, true},
                                         AnswerCase{"YesNotSaved", ui::vbYes, false, false})),
    [](const auto& info) {
        // Path and answer are joined into names such as "CloseBoxYesSaved", which keeps the 16
        // combinations distinct, as GoogleTest requires.
        return std::string(pathName(std::get<0>(info.param))) + std::get<1>(info.param).name;
    });

// Printouts nobody touched close on every path without a question, whether
// the box has the focus or not, after being clicked into and scrolled.
class UntouchedPrintoutClose : public DocumentClose, public ::testing::WithParamInterface<RtfClosePath> {};

TEST_P(UntouchedPrintoutClose, NeverAsks)
{
    const RtfClosePath path = GetParam();
    for (const char* item : {"mnuCustomersPrint", "mnuChartofAccountsPrint"})
        main().menuItem(QString::fromLatin1(item))->trigger();
    qm::test::flushDeletes();
    const QList<print::frmRTF*> docs = documents();
    ASSERT_EQ(docs.size(), 2);
    // Read as a user reads: a click into the text, the keys that move.
    print::frmRTF* last = docs.last();
    qm::test::fitMainWindow(*last);
    qm::test::clickThroughWindow(last->rtfData->viewport());
    for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_Down, Qt::Key_End, Qt::Key_Home})
        qm::test::keyThroughWindow(key);
    // Selecting everything changes the selection but not the text, so it must not count as an
    // edit.
    qm::test::keyThroughWindow(Qt::Key_A, Qt::ControlModifier);
    for (print::frmRTF* doc : docs)
        EXPECT_FALSE(doc->documentChanged()) << doc->caption().toStdString();

    // No save question is queued on any path; the log-out message is the only box that may come.
    if (endsSession(path))
        expectLogOutMessage();
    // The window paths need one close for each printout, while a single Exit or Log Out has to
    // close both.
    if (path == RtfClosePath::WindowFileExit || path == RtfClosePath::CloseBox) {
        for (print::frmRTF* doc : docs) {
            qm::test::fitMainWindow(*doc);
            close(doc, path);
        }
    } else {
        close(docs.first(), path);
    }
    EXPECT_TRUE(dialogs().allAnswered()) << dialogs().shown().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(documents().isEmpty());
    expectWentOn(path);
}

INSTANTIATE_TEST_SUITE_P(Table, UntouchedPrintoutClose,
                         ::testing::Values(RtfClosePath::WindowFileExit, RtfClosePath::CloseBox, RtfClosePath::MainExit,
                                           RtfClosePath::LogOut),
                         [](const auto& info) { return std::string(pathName(info.param)); });

// With the program's own message boxes, answered by a click on their
// buttons: the main window's Exit after No ends the program.
TEST_F(DocumentClose, RealBoxesNoOnExitEndsTheProgram)
{
    QPointer<print::frmRTF> doc = typedDocument(QStringLiteral("Call the bank"));
    ASSERT_TRUE(doc);
    dialogs_.reset();
    // Remembered so that it can be put back before the local object below goes out of scope.
    ui::Dialogs* scripted = &ui::dialogs();
    ui::QtDialogs real; // the program's own boxes from here
    ui::setDialogs(&real);
    QStringList seen;
    QTimer answer;
    answer.setInterval(5);
    // A modal box runs its own event loop inside the menu click, which does not return until the
    // box is answered. The timer fires within that loop and does the answering.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ticks that find no visible box do nothing; the next one looks again 5 ms later.
        if (!box || !box->isVisible())
            return;
        // One entry is added per click, so a box that stayed open after its click would be listed
        // twice and fail the count of 2.
        seen << box->text();
        QAbstractButton* button = box->button(QMessageBox::No);
        // The save question has a No button; the log-out message offers only OK, so it is answered
        // by this fallback.
        if (!button)
            button = box->button(QMessageBox::Ok);
        ASSERT_NE(button, nullptr);
        qm::test::clickThroughWindow(button);
    });
    answer.start();
    qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuExit")));
    qm::test::flushDeletes();
    answer.stop();
    // Done before the first ASSERT below, since an early return there would leave the program
    // pointing at the destroyed local dialogs.
    ui::setDialogs(scripted);
    dialogs_.emplace();
    ASSERT_EQ(seen.size(), 2) << seen.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen.at(0), kQuestion);
    EXPECT_TRUE(seen.at(1).startsWith(QStringLiteral("User Log Off"))) << seen.at(1).toStdString();
    EXPECT_TRUE(!doc || doc->isUnloaded());
    EXPECT_FALSE(main().isVisible()) << "the program ended";
}

} // namespace
