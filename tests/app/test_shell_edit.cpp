/*
 * Drives the main window's Edit menu against live text boxes and checks which items are on, what a
 * command does to the focused field and which text Undo brings back. The fixture fixes the clock,
 * shows the main window, opens a form with four boxes and parks the focus on the box that keeps
 * the menu off. A test then moves the focus, triggers commands through the menu items and compares
 * the field's text, caret or clipboard. Since commands act on the focused field, the focus has to
 * be moved before a command is run.
 */
#include "app/mdimain.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/editswitch.h"
#include "platform/forms.h"
#include "platform/ui_helpers.h"
#include "platform/usformat.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::app;

namespace {

// A data window as the others are written: its fields switch nothing
// themselves, the Edit menu follows the focus. TextPlain is marked as a box
// that keeps the menu off.
class EditForm : public ui::Form {
public:
    EditForm()
    {
        setObjectName(QStringLiteral("EditForm"));
        TextName = new ui::TextBox(QStringLiteral("TextName"), this);
        TextMemo = new ui::MultiLineTextBox(QStringLiteral("TextMemo"), this);
        TextLocked = new ui::TextBox(QStringLiteral("TextLocked"), this);
        // Locked is not disabled: the box still takes the focus and its text can be selected and
        // copied.
        TextLocked->setLocked(true);
        TextPlain = new ui::TextBox(QStringLiteral("TextPlain"), this);
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(TextName), static_cast<QWidget*>(TextMemo),
                           static_cast<QWidget*>(TextLocked), static_cast<QWidget*>(TextPlain)})
            l->addWidget(w);
        ui::keepEditMenuOff(TextPlain);
        setClientSizeTwips(6000, 4000);
    }
    ui::TextBox* TextName;
    ui::MultiLineTextBox* TextMemo;
    ui::TextBox* TextLocked;
    ui::TextBox* TextPlain;
};

class EditMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is fixed before any window appears. 14:05:07 on this day is what the Time/Date
        // command later writes as "7/3/2026 2:05:07 PM".
        us::setNow(QDateTime(QDate(2026, 7, 3), QTime(14, 5, 7)));
        qm::test::showActive(main());
        // The fixture only borrows the form and does not delete it; TearDown closes it through
        // ui::closeAll().
        form = &ui::instance<EditForm>();
        form->showForm();
        QApplication::processEvents();
        // Start on the box that keeps the menu off, whichever field the window focused.
        focus(form->TextPlain);
    }
    // Undoes SetUp in reverse: windows are closed and pending deletions run while the clock is
    // still fixed, then the clock is released so that the fixed time does not reach later tests.
    void TearDown() override
    {
        ui::closeAll();
        qm::test::flushDeletes();
        us::clearNow();
    }
    static MDIMain& main() { return MDIMain::instance(); }
    // Triggers the action directly instead of opening the menu, so the focus stays on the field
    // the command is meant for. The name must be one menuItem() knows, because the result is used
    // unchecked.
    static void run(const char* item) { main().menuItem(QString::fromLatin1(item))->trigger(); }
    // Events are processed at once so that the menu has reacted to the focus change before the
    // caller looks at it.
    static void focus(QWidget* w)
    {
        w->setFocus();
        QApplication::processEvents();
    }

    EditForm* form = nullptr;
};

TEST_F(EditMenuTest, ItemsFollowTheFocusOfEditFields)
{
    const QStringList switched{"mnuEditUndo", "mnuEditCut", "mnuEditCopy", "mnuEditPaste",
                               "mnuEditDelete", "mnuEditSelectAll", "mnuEditTimeDate"};
    // Lists the enabled items in the order of `switched`, so "all on" compares equal to that list
    // and a failure names the items that differ.
    auto enabled = [&] {
        QStringList on;
        for (const QString& s : switched)
            if (main().menuItem(s)->isEnabled())
                on << s;
        return on;
    };
    EXPECT_EQ(enabled(), QStringList{});
    focus(form->TextName);
    EXPECT_EQ(enabled(), switched);
    focus(form->TextPlain);
    EXPECT_EQ(enabled(), QStringList{}) << "a box marked to keep the menu off";
    focus(form->TextMemo);
    EXPECT_EQ(enabled(), switched);
    EXPECT_TRUE(main().menuItem(QStringLiteral("mnuEditRevert"))->isEnabled());

    // With nothing typed to take back it does nothing, and says nothing.
    qm::test::ScriptedDialogs dialogs;
    run("mnuEditRevert");
    EXPECT_EQ(dialogs.shown(), QStringList());
}

TEST_F(EditMenuTest, UndoRestoresThePreviousTextAndNeverEmptiesAField)
{
    // The text is set before the field gets the focus, which makes "Acme" the text Undo can fall
    // back to.
    form->TextName->setText(QStringLiteral("Acme"));
    focus(form->TextName);
    run("mnuEditUndo");
    EXPECT_EQ(form->TextName->text(), QStringLiteral("Acme")) << "nothing typed: nothing to take back";

    // Position 4 is the end of "Acme", so the keys append to it.
    form->TextName->setCursorPosition(4);
    QTest::keyClicks(form->TextName, QStringLiteral(" Co"));
    EXPECT_EQ(form->TextName->text(), QStringLiteral("Acme Co"));
    run("mnuEditUndo");
    EXPECT_EQ(form->TextName->text(), QStringLiteral("Acme"));

    // A deletion made through the menu has to be undoable just like typed text.
    run("mnuEditSelectAll");
    run("mnuEditDelete");
    EXPECT_EQ(form->TextName->text(), QString());
    run("mnuEditUndo");
    EXPECT_EQ(form->TextName->text(), QStringLiteral("Acme"));

    // The window rewrote the field while it had the focus: the text it had
    // on getting the focus comes back.
    form->TextName->setText(QStringLiteral("Other"));
    run("mnuEditUndo");
    EXPECT_EQ(form->TextName->text(), QStringLiteral("Acme"));

    // After leaving and coming back, what is typed then is taken back.
    focus(form->TextMemo);
    focus(form->TextName);
    // Placing the caret also drops any selection, so the key gives "Acme!" instead of replacing
    // the text.
    form->TextName->setCursorPosition(4);
    QTest::keyClicks(form->TextName, QStringLiteral("!"));
    run("mnuEditUndo");
    EXPECT_EQ(form->TextName->text(), QStringLiteral("Acme"));
}

// The text Undo falls back to is the one the field held when the user came
// to it: a trip to another window (a window of its own, a dialog box) keeps
// it, a move to another control of the field's window starts afresh.
TEST_F(EditMenuTest, UndoKeepsTheFieldsTextAcrossAnotherWindowOnly)
{
    // The clicks below go to positions on the screen, so the form has to lie within the visible
    // part of the main window.
    qm::test::fitMainWindow(*form);
    QWidget other;
    other.setWindowTitle(QStringLiteral("Other"));
    auto* button = new QPushButton(QStringLiteral("OK"), &other);
    other.resize(200, 100);
    // There is no layout here, so the button is sized by hand to fill its window and a click on it
    // is sure to hit.
    button->resize(200, 100);
    other.show();
    // Opened with show() and not exec(), the box does not block, and the test can click back into
    // the form while it is still open.
    QDialog box;
    box.setWindowTitle(QStringLiteral("Box"));
    auto* answer = new QLineEdit(&box);
    box.resize(200, 100);
    answer->resize(200, 30);
    box.show();
    const struct {
        const char* away;
        QWidget* to;
        const char* afterUndo;
    } cases[] = {{"another window", button, "Acme"},
                 {"a dialog box's own box", answer, "Acme"},
                 {"another control of the same window", form->TextPlain, "Other"}};
    // Each round makes "Acme" the remembered text, changes the field to "Other" while it is
    // focused, goes away and comes back. After another window Undo still gives "Acme"; after
    // TextPlain the return has remembered "Other" anew, so Undo leaves "Other".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        // Starting from another box of the same form makes the next click on TextName count as a
        // fresh arrival, so nothing is carried over from the previous round.
        focus(form->TextPlain);
        form->TextName->setText(QStringLiteral("Acme"));
        qm::test::clickThroughWindow(form->TextName);
        ASSERT_EQ(QApplication::focusWidget(), form->TextName);
        form->TextName->setText(QStringLiteral("Other")); // the window rewrites the field
        qm::test::clickThroughWindow(c.to);
        // Without a real focus change the trip would prove nothing, so the round stops here if the
        // click missed.
        ASSERT_EQ(QApplication::focusWidget(), c.to);
        EXPECT_FALSE(main().menuItem(QStringLiteral("mnuEditUndo"))->isEnabled());
        qm::test::clickThroughWindow(form->TextName);
        ASSERT_EQ(QApplication::focusWidget(), form->TextName);
        ASSERT_TRUE(main().menuItem(QStringLiteral("mnuEditUndo"))->isEnabled());
        run("mnuEditUndo");
        EXPECT_EQ(form->TextName->text(), QString::fromLatin1(c.afterUndo));
    }
}

TEST_F(EditMenuTest, DeleteCutCopyPasteAndTimeDateOnTheFocusedField)
{
    struct Step {
        const char* item;
        int selStart;
        int selLength;
        const char* after;
        int caret; // selStart afterwards
    };
    const QString memo = QStringLiteral("ab\r\ncd");
    // Positions in the memo are a=0, b=1, CR=2, LF=3, c=4, d=5, with 6 as the end. The time stamp
    // has 19 characters, so inserted at 2 it leaves the caret at 21; replacing the two characters
    // selected from 0 leaves it at 19.
    const Step steps[] = {
        {"mnuEditDelete", 6, 0, "ab\r\ncd", 6}, // caret at the end: nothing
        {"mnuEditDelete", 2, 0, "abcd", 2},     // the line break as one
        {"mnuEditDelete", 0, 0, "b\r\ncd", 0},
        {"mnuEditDelete", 1, 3, "acd", 1},      // the selection only
        {"mnuEditTimeDate", 2, 0, "ab7/3/2026 2:05:07 PM\r\ncd", 21},
        {"mnuEditTimeDate", 0, 2, "7/3/2026 2:05:07 PM\r\ncd", 19},
    };
    focus(form->TextMemo);
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.item) + " at " + std::to_string(s.selStart));
        // The text is reset for every step, and the selection start is set before the length,
        // which counts from it.
        form->TextMemo->setText(memo);
        form->TextMemo->setSelStart(s.selStart);
        form->TextMemo->setSelLength(s.selLength);
        run(s.item);
        EXPECT_EQ(qm::test::visibleLineBreaks(form->TextMemo->text()),
                  qm::test::visibleLineBreaks(QString::fromUtf8(s.after)));
        EXPECT_EQ(form->TextMemo->selStart(), s.caret);
    }

    focus(form->TextName);
    form->TextName->setText(QStringLiteral("Widgets Inc"));
    form->TextName->setSelection(0, 7);
    run("mnuEditCopy");
    EXPECT_EQ(ui::clipboard::getText(), QStringLiteral("Widgets"));
    // Copy leaves the selection in place, so Cut takes the same seven characters.
    run("mnuEditCut");
    EXPECT_EQ(form->TextName->text(), QStringLiteral(" Inc"));
    form->TextName->setCursorPosition(4);
    run("mnuEditPaste");
    EXPECT_EQ(form->TextName->text(), QStringLiteral(" IncWidgets"));
    // Moving the caret clears the selection. Copy must then overwrite the clipboard with empty
    // text, not leave "Widgets" there.
    form->TextName->setCursorPosition(0);
    run("mnuEditCopy");
    EXPECT_EQ(ui::clipboard::getText(), QString()) << "nothing selected: the empty text";
    run("mnuEditSelectAll");
    EXPECT_EQ(form->TextName->selectedText(), QStringLiteral(" IncWidgets"));
}

TEST_F(EditMenuTest, ALockedFieldIsReadButNeverChanged)
{
    form->TextLocked->setText(QStringLiteral("Fixed"));
    // The clipboard is filled first, since a paste with nothing to insert would leave the text
    // unchanged on any field.
    ui::clipboard::setText(QStringLiteral("pasted"));
    focus(form->TextLocked);
    for (const char* item : {"mnuEditPaste", "mnuEditDelete", "mnuEditTimeDate", "mnuEditUndo"}) {
        // With the caret at 0 there is a character for Delete to remove, so unchanged text shows
        // that the lock held.
        form->TextLocked->setCursorPosition(0);
        run(item);
        EXPECT_EQ(form->TextLocked->text(), QStringLiteral("Fixed")) << item;
    }
    run("mnuEditSelectAll");
    run("mnuEditCopy");
    EXPECT_EQ(ui::clipboard::getText(), QStringLiteral("Fixed"));
}

TEST_F(EditMenuTest, DelKeyGoesThroughTheDeleteRule)
{
    focus(form->TextMemo);
    form->TextMemo->setText(QStringLiteral("ab\r\ncd"));
    form->TextMemo->setSelStart(2);
    // Sent to the native window and not to the text box, the key takes the route of a real press,
    // where shortcuts are tried before the focused widget. With the caret in front of the CR, both
    // CR and LF must go.
    QTest::keyClick(main().windowHandle(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(qm::test::visibleLineBreaks(form->TextMemo->text()), qm::test::visibleLineBreaks(QStringLiteral("abcd")));
}

} // namespace
