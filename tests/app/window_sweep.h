#pragma once
// Going through every window the menus open: the menu items that open one,
// and closing all that is open again.
#include "app/frmloaddefaults.h"
#include "every_window.h"
#include "every_window_shell.h"
#include "shell_fixture.h"
#include "app/mdimain.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/ui_helpers.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <optional>

namespace qm::app::test {

// Prompts on the way are not what these tests are about: each is answered
// with the choice that goes on (Yes or OK to a new document, else No,
// Cancel or OK), input and file dialogs cancelled, and kept for the failure
// message.
class SweepDialogs : public ShellDialogs {
protected:
    ui::MsgBoxResult showMessage(const QString& text, int style, const QString& title) override
    {
        seen << title + QStringLiteral(": ") + text;
        const bool isNew = title.startsWith(QStringLiteral("New "));
        switch (style & 7) {
        case ui::vbYesNo:
        case ui::vbYesNoCancel:
            return isNew ? ui::vbYes : ui::vbNo;
        case ui::vbOKCancel:
            return isNew ? ui::vbOK : ui::vbCancel;
        default:
            return ui::vbOK;
        }
    }
    std::optional<QString> showInput(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<ui::FileChoice> showOpen(const ui::FileRequest&) override { return std::nullopt; }
    std::optional<ui::FileChoice> showSave(const ui::FileRequest&) override { return std::nullopt; }

public:
    QStringList seen;
};

// The menu items that open something, in menu order; the session, exit,
// edit and window commands and the hidden setup commands open no window.
inline QList<QAction*> windowCommands(MDIMain& main)
{
    static const QStringList skipped = {
        QStringLiteral("mnuLogIn"),         QStringLiteral("mnuLogOut"),          QStringLiteral("mnuExit"),
        QStringLiteral("mnuEdit"),          QStringLiteral("mnuWindow"),          QStringLiteral("mnuDefaultsUpdate"),
        QStringLiteral("mnuDatabaseDBSetup"), QStringLiteral("mnuCreateDSNFile"),
    };
    QList<QAction*> out;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible() || skipped.contains(a->objectName()))
                continue;
            if (a->menu())
                walk(a->menu());
            else if (a->isEnabled())
                out << a;
        }
    };
    for (QAction* top : main.menuBar()->actions())
        if (top->menu() && top->isVisible() && !skipped.contains(top->objectName()))
            walk(top->menu());
    return out;
}

// Opens each window of the menus, then the toolbar's text editor and
// calculator, one command at a time: `look` is told the command's name while
// what it opened is open. False when a toolbar button is missing.
inline bool openEachWindow(MDIMain& main, const std::function<void(const QString&)>& look)
{
    for (QAction* command : windowCommands(main)) {
        command->trigger();
        qm::test::flushDeletes();
        look(command->objectName());
    }
    for (const char* button : {"CommandTextEditor", "CommandCalculator"}) {
        ui::CommandButton* b = main.toolbarButton(QString::fromLatin1(button));
        if (!b)
            return false;
        b->Click();
        qm::test::flushDeletes();
        look(QString::fromLatin1(button));
    }
    return true;
}

// Each page of each window open now brought in front with a click on its
// tab, then looked at: `look` is told the window and the page's name.
inline void forEachPage(MDIMain& main, const std::function<void(ui::Form*, const QString&)>& look)
{
    for (ui::Form* f : ui::loadedForms()) {
        if (!f->isVisible())
            continue;
        auto* tabs = f->findChild<ui::TabStrip*>(QStringLiteral("TabStrip1"));
        for (int page = 0; page < (tabs ? tabs->count() : 1); ++page) {
            qm::test::showActive(main);
            qm::test::fitMainWindow(*f);
            if (tabs && tabs->selectedIndex() != page) {
                qm::test::clickTab(tabs, page);
                QApplication::processEvents();
                if (tabs->selectedIndex() != page)
                    continue;
            }
            look(f, f->windowTitle() + (tabs ? QStringLiteral(" [") + tabs->tabText(page) + u']' : QString()));
        }
    }
}

// Every window the main window holds closed, the defaults window too.
inline void closeEveryWindow(MDIMain& main)
{
    if (ui::hasInstance<frmLoadDefaults>())
        ui::instance<frmLoadDefaults>().prgLoad->setValue(100);
    main.closeChildWindows();
    qm::test::flushDeletes();
}

} // namespace qm::app::test
