// Every window the administrator reaches from the main window's menus and
// toolbar opens and closes again, with every prompt on the way scripted.
#include "app/shellrules.h"
#include "every_window_shell.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <functional>
#include <optional>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

struct Prompt {
    const char* text;
    const char* title;
    ui::MsgBoxResult answer;
};

// The questions a command asks before its window opens.
const QMap<QString, QList<Prompt>>& openingPrompts()
{
    static const QMap<QString, QList<Prompt>> prompts{
        {QStringLiteral("mnuNewInvoice"),
         {{"New Invoice will be Created.\r\nDo you want to Create a New Invoice?", "New Invoice", ui::vbOK}}},
        {QStringLiteral("CommandNewInvoice"),
         {{"New Invoice will be Created.\r\nDo you want to Create a New Invoice?", "New Invoice", ui::vbOK}}},
        {QStringLiteral("mnuNewReceipt"),
         {{"New Receipt will be Created.\r\nDo you want to Create a New Receipt?", "New Receipt", ui::vbOK}}},
        {QStringLiteral("CommandNewReceipt"),
         {{"New Receipt will be Created.\r\nDo you want to Create a New Receipt?", "New Receipt", ui::vbOK}}},
    };
    return prompts;
}

// The questions closing a command's window asks. None does: a list
// printout nobody edited closes without offering to be saved.
const QMap<QString, QList<Prompt>>& closingPrompts()
{
    static const QMap<QString, QList<Prompt>> prompts;
    return prompts;
}

// Commands that are no window: the session, the edit commands and the
// arrangement of the windows.
const QStringList& notWindows()
{
    static const QStringList names{
        QStringLiteral("mnuLogIn"),         QStringLiteral("mnuLogOut"),        QStringLiteral("mnuExit"),
        QStringLiteral("mnuEditUndo"),
        QStringLiteral("mnuEditRevert"),    QStringLiteral("mnuEditCut"),       QStringLiteral("mnuEditCopy"),
        QStringLiteral("mnuEditPaste"),     QStringLiteral("mnuEditDelete"),    QStringLiteral("mnuEditSelectAll"),
        QStringLiteral("mnuEditTimeDate"),  QStringLiteral("mnuWindowCascade"), QStringLiteral("mnuWindowTileVert"),
        QStringLiteral("mnuWindowTileHorizon"), QStringLiteral("mnuWindowClose"),
    };
    return names;
}

class SmokeTest : public EveryWindowShellTest {
protected:

    // The visible commands of the menus, in menu order.
    QList<QAction*> menuCommands()
    {
        QList<QAction*> out;
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (!a->isVisible() || a->isSeparator() || !a->isEnabled())
                    continue;
                if (a->menu())
                    walk(a->menu());
                else if (!notWindows().contains(a->objectName()))
                    out << a;
            }
        };
        for (QAction* a : main().menuBar()->actions())
            if (a->isVisible() && a->menu())
                walk(a->menu());
        return out;
    }

    // Runs one command and closes what it opened, newest first, as the
    // user does with each window's close box.
    void openAndClose(const QString& name, const std::function<void()>& command)
    {
        SCOPED_TRACE(name.toStdString());
        const QList<ui::Form*> open = ui::loadedForms();
        {
            ShellDialogs dialogs;
            for (const Prompt& p : openingPrompts().value(name))
                dialogs.expect(QString::fromLatin1(p.text), QString::fromLatin1(p.title), p.answer);
            command();
            qm::test::flushDeletes();
            // Progress windows start their work on their timer's first tick,
            // and may open the next one.
            for (int round = 0; round < 3; ++round) {
                for (ui::Form* f : ui::loadedForms()) {
                    if (open.contains(f))
                        continue;
                    for (ui::TimerControl* t : f->findChildren<ui::TimerControl*>())
                        if (t->isEnabled() && t->interval() > 0)
                            emit t->Timer();
                }
                qm::test::flushDeletes();
            }
            for (const Prompt& p : closingPrompts().value(name))
                dialogs.expect(QString::fromLatin1(p.text), QString::fromLatin1(p.title), p.answer);
            QList<QPointer<ui::Form>> opened;
            for (ui::Form* f : ui::loadedForms())
                if (!open.contains(f))
                    opened.prepend(f);
            for (const QPointer<ui::Form>& f : opened) {
                if (!f)
                    continue;
                SCOPED_TRACE(f->objectName().toStdString());
                ++windows_;
                EXPECT_TRUE(f->unload(ui::UnloadMode::ControlMenu));
                qm::test::flushDeletes();
            }
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        }
        // The shell's own windows stay; nothing the command opened is left.
        QStringList left;
        for (ui::Form* f : ui::loadedForms())
            if (!open.contains(f))
                left << f->objectName();
        EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
        EXPECT_TRUE(main().isVisible());
    }

    int windows_ = 0;
};

TEST_F(SmokeTest, EveryWindowOfTheMenusAndToolbarOpensAndClosesForTheAdministrator)
{
    start();
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    ASSERT_TRUE(main().isLoggedIn());
    const QList<QAction*> commands = menuCommands();
    ASSERT_GT(commands.size(), 40);
    for (QAction* a : commands) {
        QPointer<QAction> action(a);
        openAndClose(a->objectName(), [action] {
            if (action)
                action->trigger();
        });
    }
    for (const QString& name : toolbarButtons()) {
        ui::CommandButton* button = main().toolbarButton(name);
        ASSERT_TRUE(button) << name.toStdString();
        if (button->isHidden())
            continue;
        openAndClose(name, [button] { qm::test::clickThroughWindow(button); });
    }
    EXPECT_GT(windows_, 40);
}

} // namespace
