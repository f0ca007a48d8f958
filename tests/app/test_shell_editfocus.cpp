// The Edit menu follows the focus as the user clicks about the program's own
// windows: on in a box or a grid the user types into, off on a button, a list
// or a window that keeps it off.
#include "every_window.h"
#include "shell_fixture.h"

#include "app/frmlogin.h"
#include "backup/frmdbarchive.h"
#include "backup/frmdbimportqb.h"
#include "backup/frmdbrestore.h"
#include "database/frmdbsetup.h"
#include "database/frmdsnsetup.h"
#include "ledger/frmchartofaccounts.h"
#include "platform/datagrid.h"
#include "print/frmrtf.h"
#include "setup/frmadminsetup.h"
#include "setup/frmcompany.h"
#include "setup/frmdailymessages.h"

#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <optional>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

class EditFocus : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        registered_.emplace();
        start();
        logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
        ASSERT_TRUE(main().isLoggedIn());
        // Progress windows the log-in opened run to their end; then only the
        // windows a test opens stay, so that its clicks land on them.
        for (int round = 0; round < 3; ++round) {
            for (ui::Form* f : ui::loadedForms())
                for (ui::TimerControl* t : f->findChildren<ui::TimerControl*>())
                    if (t->isEnabled() && t->interval() > 0)
                        emit t->Timer();
            qm::test::flushDeletes();
        }
        main().closeChildWindows();
        qm::test::flushDeletes();
    }

    void TearDown() override
    {
        ui::closeAll();
        qm::test::flushDeletes();
        registered_.reset();
        ShellTest::TearDown();
    }

    bool on() { return main().editControlsEnabled(); }

    // The window a menu command opens.
    template <class T>
    T& open(const char* item)
    {
        main().menuItem(QString::fromLatin1(item))->trigger();
        qm::test::flushDeletes();
        T* found = nullptr;
        for (ui::Form* f : ui::loadedForms())
            if (auto* t = qobject_cast<T*>(f))
                found = t;
        EXPECT_TRUE(found) << item;
        return *found;
    }

    // A click on the control, as a user gives it the focus.
    static void click(QWidget* w)
    {
        auto* view = qobject_cast<QAbstractItemView*>(w);
        qm::test::clickThroughWindow(view ? view->viewport() : w);
    }

    static ui::Form* formOf(QWidget* w)
    {
        for (; w; w = w->parentWidget())
            if (auto* f = qobject_cast<ui::Form*>(w))
                return f;
        return nullptr;
    }

    // Puts `right`'s window beside `left`'s, so that a click on either lands
    // on it, and makes the main window hold both.
    static void placeBeside(ui::Form& left, ui::Form& right)
    {
        QWidget* a = left.subWindow();
        QWidget* b = right.subWindow();
        ASSERT_TRUE(a && b);
        a->move(0, 0);
        b->move(a->width(), 0);
        QApplication::processEvents();
        qm::test::fitMainWindow(left);
        qm::test::fitMainWindow(right);
    }

    static bool hasFocus(QWidget* w)
    {
        QWidget* f = QApplication::focusWidget();
        return f && (f == w || w->isAncestorOf(f));
    }

    std::optional<qm::test::EveryWindowRegistered> registered_;
};

TEST_F(EditFocus, FollowsClicksIntoBoxesOntoButtonsAndIntoOtherWindows)
{
    auto& lookup = open<setup::frmAdminSetup>("mnuDepartmentNames");
    auto& company = open<setup::frmCompany>("mnuCompany");
    auto& chart = open<ledger::frmChartofAccounts>("mnuChartofAccounts");
    placeBeside(lookup, company);
    chart.subWindow()->move(0, lookup.subWindow()->height());
    qm::test::fitMainWindow(chart);
    ui::TextBox* name = company.textBox(QStringLiteral("TextCompanyName"));
    ASSERT_TRUE(name);

    struct Step {
        const char* what;
        QWidget* target;
        bool on;
    };
    const Step steps[] = {
        {"a text box", name, true},
        {"a button of another window", lookup.CommandFirst, false},
        {"a grid the user types into", lookup.DataGrid1, true},
        {"a list of another window", chart.ListChartofAccounts, false},
        {"back into the text box", name, true},
        {"a text box straight to a grid of another window", lookup.DataGrid1, true},
        {"a button of the same window", lookup.CommandFirst, false},
    };
    EXPECT_FALSE(on()) << "after the log-in nothing is focused to edit";
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        click(s.target);
        ASSERT_TRUE(hasFocus(s.target));
        EXPECT_EQ(on(), s.on);
        // The switched items move together; Revert is never switched.
        for (const char* item : {"mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuEditDelete", "mnuEditSelectAll",
                                 "mnuEditTimeDate"})
            EXPECT_EQ(main().menuItem(QString::fromLatin1(item))->isEnabled(), s.on) << item;
        EXPECT_TRUE(main().menuItem(QStringLiteral("mnuEditRevert"))->isEnabled());
    }

    // Typing into a grid cell opens its editor: still the grid, still on.
    click(lookup.DataGrid1);
    qm::test::typeKeys(lookup.DataGrid1, QStringLiteral("x"));
    ASSERT_TRUE(lookup.DataGrid1->editor());
    EXPECT_EQ(QApplication::focusWidget(), lookup.DataGrid1->editor());
    EXPECT_TRUE(on());
}

TEST_F(EditFocus, TheMenuBarAndADropDownListLeaveTheFieldItsMenu)
{
    auto& company = open<setup::frmCompany>("mnuCompany");
    qm::test::fitMainWindow(company);
    ui::TextBox* name = company.textBox(QStringLiteral("TextCompanyName"));
    click(name);
    ASSERT_TRUE(on());

    // The Edit menu opened with the mouse finds its commands on.
    QMenuBar* bar = main().menuBar();
    QAction* editMenu = main().menuItem(QStringLiteral("mnuEdit"));
    qm::test::clickAt(bar, bar->actionGeometry(editMenu).center());
    ASSERT_TRUE(editMenu->menu()->isVisible());
    EXPECT_TRUE(main().menuItem(QStringLiteral("mnuEditCopy"))->isEnabled());
    QTest::keyClick(editMenu->menu(), Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    QApplication::processEvents();

    // And from the keyboard: Alt gives the menu bar the keys for a moment.
    click(name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt);
    QApplication::processEvents();
    EXPECT_TRUE(on());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();

    // A combo box's open list holds the focus while it is open.
    qm::test::clickAt(company.TabStrip1, company.TabStrip1->tabRect(1).center());
    ASSERT_TRUE(company.ComboCoType->isVisible());
    click(company.ComboCoType->lineEdit());
    ASSERT_TRUE(hasFocus(company.ComboCoType));
    EXPECT_TRUE(on());
    company.ComboCoType->showPopup();
    QApplication::processEvents();
    ASSERT_TRUE(company.ComboCoType->view()->isVisible());
    EXPECT_TRUE(on()) << "while the list is open";
    company.ComboCoType->hidePopup();
    QApplication::processEvents();
    EXPECT_TRUE(hasFocus(company.ComboCoType));
    EXPECT_TRUE(on());
}

// Windows and controls that keep the Edit menu off although the user types
// into them, each reached by a click from a box that had switched it on.
TEST_F(EditFocus, WindowsAndControlsMarkedOffKeepTheMenuOff)
{
    auto& company = open<setup::frmCompany>("mnuCompany");
    ui::TextBox* name = company.textBox(QStringLiteral("TextCompanyName"));

    struct Case {
        const char* what;
        std::function<QWidget*()> open;
    };
    const Case cases[] = {
        {"backup", [&] { return open<backup::frmDBArchive>("mnuDatabaseBackup").TextDataFile; }},
        {"restore", [&] { return open<backup::frmDBRestore>("mnuRestoreDatabase").TextDateFile; }},
        {"import", [&] { return open<backup::frmDBImportQB>("mnuImportQuickBooks").TextFile; }},
        {"database setup",
         [] {
             auto& w = ui::instance<database::frmDBSetup>();
             w.showForm();
             return w.TextInvoiceNumber;
         }},
        {"connection setup",
         [] {
             auto& w = ui::instance<database::frmDSNSetup>();
             w.showForm();
             return w.TextDatabase;
         }},
        {"log-in",
         [] {
             auto& w = ui::instance<frmLogIn>();
             w.showForm();
             return w.TextUserName;
         }},
        {"document window, with an Edit menu of its own",
         [] {
             auto& w = ui::createNew<print::frmRTF>();
             w.showForm();
             return static_cast<QWidget*>(w.rtfData);
         }},
        {"period choice of the daily messages",
         [&] { return open<setup::frmDailyMessages>("mnuDailyMessages").ComboTime; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* box = c.open();
        ASSERT_TRUE(box);
        ui::Form* form = formOf(box);
        ASSERT_TRUE(form);
        placeBeside(company, *form);
        click(name);
        ASSERT_TRUE(hasFocus(name));
        ASSERT_TRUE(on());
        click(box);
        ASSERT_TRUE(hasFocus(box));
        EXPECT_FALSE(on());
    }
}

} // namespace
