#pragma once
// Every way a user leaves a box, for tables of cases over the windows: the
// box holds a text its check refuses, and whichever way is taken the check
// runs, its message shows, the focus stays in the box and nothing is stored.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <functional>
#include <gtest/gtest.h>

#include "app/mdimain.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/refusedentry.h"
#include "platform/ui_helpers.h"
#include "support/scripted_dialogs.h"

namespace qm::test {

enum class Leave {
    Tab,               // Tab out of the box (from the last box of a page too)
    ShiftTab,          // Shift+Tab
    ClickIntoBox,      // a click into another box of the window
    TabStrip,          // a click on another page's tab
    OtherWindowClient, // a click into another window
    OtherWindowFrame,  // another window brought forward by its frame
    New,               // the window's New command
    Close,             // the window's close box
    CloseAll,          // Window > Close All
    Exit,              // File > Exit
};

inline const char* leaveName(Leave how)
{
    switch (how) {
    case Leave::Tab: return "Tab";
    case Leave::ShiftTab: return "Shift+Tab";
    case Leave::ClickIntoBox: return "click into another box";
    case Leave::TabStrip: return "tab strip";
    case Leave::OtherWindowClient: return "click into another window";
    case Leave::OtherWindowFrame: return "another window's frame";
    case Leave::New: return "New";
    case Leave::Close: return "close";
    case Leave::CloseAll: return "Close All";
    case Leave::Exit: return "Exit";
    }
    return "?";
}

// Exit last: it closes the other window on its way.
inline QList<Leave> everyLeave()
{
    return {Leave::Tab,   Leave::ShiftTab, Leave::ClickIntoBox, Leave::TabStrip, Leave::OtherWindowClient,
            Leave::OtherWindowFrame, Leave::New, Leave::Close, Leave::Exit};
}

// A second window to leave for, opened the way the window under test is (an
// MDI child or a window of its own).
class OtherWindow : public qm::ui::Form {
public:
    qm::ui::TextBox* box = new qm::ui::TextBox(QStringLiteral("TextOther"), this);
    OtherWindow()
    {
        setCaption(QStringLiteral("Other"));
        box->setGeometry(10, 10, 120, 24);
        setClientSizeTwips(3000, 1500);
    }
    static OtherWindow* open(bool topLevel)
    {
        auto* w = &qm::ui::createNew<OtherWindow>();
        w->setTopLevel(topLevel);
        w->showForm();
        if (QMdiSubWindow* sub = w->subWindow())
            sub->move(0, 0); // its title bar in sight
        QApplication::processEvents();
        return w;
    }
};

// A click on the title bar of `w`'s MDI frame; a window of its own is
// brought forward as the window system does when its frame is clicked.
inline void clickFrameOf(qm::ui::Form* w)
{
    if (QMdiSubWindow* sub = w->subWindow()) {
        const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
        clickAt(sub, QPoint(sub->width() / 2, qMax(2, title / 2)));
        return;
    }
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
}

// A click on the close box of `w`'s MDI frame; a window of its own is closed
// as the window system closes it when its close box is clicked.
inline void clickCloseBoxOf(qm::ui::Form* w)
{
    QMdiSubWindow* sub = w->subWindow();
    if (!sub) {
        w->close();
        return;
    }
    QStyleOptionTitleBar title;
    title.initFrom(sub);
    title.subControls = QStyle::SC_All;
    title.titleBarFlags = sub->windowFlags();
    title.titleBarState = sub->windowState();
    title.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub));
    const QRect box = sub->style()->subControlRect(QStyle::CC_TitleBar, &title, QStyle::SC_TitleBarCloseButton, sub);
    clickAt(sub, box.center());
}

struct LeaveTarget {
    QWidget* box = nullptr;           // holds the refused text and the focus
    QWidget* sameWindowBox = nullptr; // another box of its window
    QTabBar* tabs = nullptr;          // the window's tab strip
    int otherTab = 0;                 // a page other than the box's
    QWidget* newButton = nullptr;     // the window's New command
    qm::ui::Form* form = nullptr;     // the window
    QPointer<OtherWindow> other;      // another window of the program
};

// Leaves the box as the user does.
inline void leaveBy(Leave how, const LeaveTarget& t)
{
    switch (how) {
    case Leave::Tab:
        pressKey(Qt::Key_Tab);
        break;
    case Leave::ShiftTab:
        pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Leave::ClickIntoBox:
        clickThroughWindow(t.sameWindowBox);
        break;
    case Leave::TabStrip:
        clickAt(t.tabs, t.tabs->tabRect(t.otherTab).center());
        break;
    case Leave::OtherWindowClient:
        clickIntoWindow(t.other->box);
        break;
    case Leave::OtherWindowFrame:
        clickFrameOf(t.other);
        break;
    case Leave::New:
        clickThroughWindow(t.newButton);
        break;
    case Leave::Close:
        clickCloseBoxOf(t.form);
        break;
    case Leave::CloseAll:
        qm::app::MDIMain::instance().menuItem(QStringLiteral("mnuWindowClose"))->trigger();
        break;
    case Leave::Exit:
        qm::app::MDIMain::instance().menuItem(QStringLiteral("mnuExit"))->trigger();
        break;
    }
    // A box left for another window is checked once the switch is done.
    QApplication::processEvents();
    QApplication::processEvents();
}

// Puts the other window beside `form` in the MDI area, its title bar in
// sight, and makes the main window hold both.
inline void placeBeside(OtherWindow* other, qm::ui::Form* form)
{
    QMdiSubWindow* sub = other->subWindow();
    QMdiSubWindow* mine = form->subWindow();
    if (!sub || !mine)
        return;
    sub->move(mine->geometry().right() + 4, 0);
    fitMainWindow(*other);
}

// Whether the way closes the window (or the session with it).
inline bool closesWindow(Leave how)
{
    return how == Leave::Close || how == Leave::CloseAll || how == Leave::Exit;
}

// Types `typed` over the box, then leaves it every way in `ways`: each time
// the refusal is shown, the focus stays in the box with the typed text, the
// window stays open and `stored` reads what it read before. A box whose
// refusal puts back the text it held before the typing (`restores`) shows
// that text again, and is typed into anew before each way. A close asks
// about the change after the refusal: over a text the box still holds, Yes
// tries the save, whose check refuses the text again; over a text put back,
// Cancel keeps the window (Yes would go on, nothing refused being left).
inline void refusedTextIsNeverStored(const LeaveTarget& t, ScriptedDialogs& dialogs, const QString& message,
                                     const QString& title, const std::function<QString()>& stored,
                                     const QString& typed, const QList<Leave>& ways, bool restores = false)
{
    const QString was = stored();
    auto* edit = qobject_cast<QLineEdit*>(t.box);
    const QString before = edit ? edit->text() : QString();
    typeOver(t.box, typed);
    ASSERT_EQ(QApplication::focusWidget(), t.box);
    for (Leave how : ways) {
        SCOPED_TRACE(leaveName(how));
        if (restores && how != ways.first())
            typeOver(t.box, typed);
        ASSERT_EQ(QApplication::focusWidget(), t.box);
        dialogs.expect(message, title, qm::ui::vbOK);
        if (closesWindow(how)) {
            // No save was tried: the question says so.
            dialogs.expect(qm::ui::kRefusedEntryText, qm::ui::kRefusedEditsTitle,
                           restores ? qm::ui::vbCancel : qm::ui::vbYes, qm::ui::vbYesNoCancel + qm::ui::vbExclamation);
            if (!restores)
                dialogs.expect(message, title, qm::ui::vbOK);
        }
        leaveBy(how, t);
        ASSERT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_FALSE(t.form->isUnloaded());
        EXPECT_EQ(QApplication::focusWidget(), t.box);
        if (edit) {
            EXPECT_EQ(edit->text(), restores ? before : typed);
        }
        EXPECT_EQ(stored(), was);
    }
}

} // namespace qm::test
