// Every command bound to a right runs only for a session that holds it, by
// every route: the menu item triggered from code, pressed through the
// accessibility interface, enabled again by someone, and the opener registry
// itself. Hidden commands are disabled too, and a log-in applies its rights
// anew.
#include "app/frmwelcomemessage.h"
#include "app/rights.h"
#include "app/shellrules.h"
#include "shell_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QPointer>
#include <functional>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

// The windows the main window opens itself rather than through the registry.
const QStringList& ownWindows()
{
    static const QStringList names{QStringLiteral("frmWelcomeMessage"), QStringLiteral("frmDBSetup"),
                                   QStringLiteral("frmDSNSetup")};
    return names;
}

struct User {
    const char* name;
    const char* password;
    bool administration;
    bool accounting;
};

// The built-in administrator and one employee of each kind of rights.
const User kUsers[] = {
    {"admin", "vuzt", true, true},
    {"Carl", "pw2", true, false}, // Administration "Yes" (Accounting comes with it)
    {"Bob", "pw1", false, true},  // Accounting "Yes" alone
    {"Dee", "pw3", false, false}, // no rights
};

class RightsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Every window and operation bound to a right counts its openings.
        for (const QString& name : boundNames()) {
            if (ownWindows().contains(name))
                continue;
            if (name == QLatin1String("frmAdminSetup"))
                registerTextWindow(name, [this, name](const QString&) { ++opened[name]; });
            else
                registerWindow(name, [this, name] { ++opened[name]; });
        }
        addEmployee(QStringLiteral("0000000001"), QStringLiteral("Bob"), QStringLiteral("pw1"), QStringLiteral(" "),
                    QStringLiteral("Yes"), QStringLiteral("Bob"), QStringLiteral("Jones"));
        addEmployee(QStringLiteral("0000000002"), QStringLiteral("Carl"), QStringLiteral("pw2"),
                    QStringLiteral("Yes"), QStringLiteral(" "), QStringLiteral("Carl"), QStringLiteral("Moss"));
        addEmployee(QStringLiteral("0000000003"), QStringLiteral("Dee"), QStringLiteral("pw3"), QStringLiteral(" "),
                    QStringLiteral(" "), QStringLiteral("Dee"), QStringLiteral("Park"));
    }

    void TearDown() override
    {
        ShellTest::TearDown();
        for (const QString& name : boundNames())
            unregisterWindow(name);
    }

    static QStringList boundNames() { return namesBoundTo(Right::Administration) + namesBoundTo(Right::Accounting); }

    // The commands of a menu and its submenus.
    QList<QAction*> commandsOf(const QString& menuName)
    {
        QList<QAction*> out;
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (a->menu())
                    walk(a->menu());
                else if (!a->isSeparator())
                    out << a;
            }
        };
        walk(main().menuItem(menuName)->menu());
        return out;
    }

    // The item as an assistive program finds it: a child of its menu's
    // accessible interface.
    static QAccessibleInterface* accessibleItem(QAction* a)
    {
        auto* menu = qobject_cast<QMenu*>(a->parent());
        QAccessibleInterface* menuFace = menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
        if (!menuFace)
            return nullptr;
        for (int i = 0; i < menuFace->childCount(); ++i) {
            QAccessibleInterface* item = menuFace->child(i);
            if (item && item->object() == a)
                return item;
        }
        return nullptr;
    }

    // Presses the item through that interface's press action.
    static bool pressAccessibly(QAction* a)
    {
        QAccessibleInterface* item = accessibleItem(a);
        QAccessibleActionInterface* actions = item ? item->actionInterface() : nullptr;
        if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
            return false;
        actions->doAction(QAccessibleActionInterface::pressAction());
        return true;
    }

    // Runs `command`; true when it opened anything (a counted window or
    // operation, or a window of the program). What it opened is closed.
    bool opens(const std::function<void()>& command)
    {
        const QMap<QString, int> before = opened;
        const QList<ui::Form*> open = ui::loadedForms();
        command();
        qm::test::flushDeletes();
        bool any = opened != before;
        QList<QPointer<ui::Form>> fresh;
        for (ui::Form* f : ui::loadedForms())
            if (!open.contains(f))
                fresh.prepend(f);
        for (const QPointer<ui::Form>& f : fresh) {
            any = true;
            if (f)
                f->unload(ui::UnloadMode::ControlMenu);
        }
        qm::test::flushDeletes();
        return any;
    }

    void logInAs(const User& u)
    {
        logInAndLoad(QString::fromLatin1(u.name), QString::fromLatin1(u.password));
        ASSERT_TRUE(main().isLoggedIn()) << u.name;
    }
};

TEST_F(RightsTest, EveryRightsBoundCommandOpensOnlyForASessionWithItsRight)
{
    // The right of each command comes from the menu it stands in, not from
    // the table under test.
    struct Command {
        QAction* action;
        bool administration; // else Accounting
    };
    QList<Command> commands;
    for (QAction* a : commandsOf(QStringLiteral("mnuAdministration")))
        commands.append({a, true});
    for (const char* menu : {"mnuAccounting", "mnuBanking", "mnuPayrollIndex"})
        for (QAction* a : commandsOf(QString::fromLatin1(menu)))
            commands.append({a, false});
    ASSERT_EQ(commands.size(), 36);

    ShellDialogs dialogs;
    start();
    // Row: command; columns: each user, "trigger/accessible" as 1 (opened) or
    // 0 (nothing). Compared whole, so a failure shows the table.
    QStringList expected;
    QStringList actual;
    for (const User& u : kUsers) {
        SCOPED_TRACE(u.name);
        logInAs(u);
        for (const Command& c : commands) {
            const QString name = c.action->objectName();
            // Database Setup and Create DSN Connection stay hidden after every
            // log-in: nobody reaches them from the menu.
            const bool given = c.administration ? u.administration : (u.accounting || u.administration);
            const bool reachable = given && !databaseSetupItems().contains(name);
            const QString row = QString::fromLatin1(u.name) + u' ' + name + u' ';
            expected << row + (reachable ? QStringLiteral("1/1") : QStringLiteral("0/0"));
            QPointer<QAction> action(c.action);
            const bool byCode = opens([action] { action->trigger(); });
            bool pressed = false;
            const bool byAccessibility = opens([&] { pressed = pressAccessibly(action); });
            EXPECT_TRUE(pressed) << name.toStdString() << ": no accessible press action";
            actual << row + (byCode ? u'1' : u'0') + u'/' + (byAccessibility ? u'1' : u'0');
            // What it cannot run, it does not offer.
            EXPECT_EQ(action->isEnabled(), reachable) << row.toStdString();
        }
        logOut(dialogs, QStringLiteral("2:05:07 PM"));
    }
    EXPECT_EQ(actual, expected);
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(RightsTest, AHiddenCommandEnabledAgainStillDoesNothing)
{
    ShellDialogs dialogs;
    start();
    logInAs(kUsers[3]); // Dee: no rights
    for (const char* item : {"mnuEmployees", "mnuDatabaseBackup", "mnuRestoreDatabase", "mnuImportQuickBooks",
                             "mnuLogInMessage", "mnuDepartmentNames", "mnuGeneralJournal", "mnuTrailBalance",
                             "mnuPayroll", "mnuRegisterReconcile", "mnuDatabaseDBSetup"}) {
        SCOPED_TRACE(item);
        QAction* a = main().menuItem(QString::fromLatin1(item));
        ASSERT_TRUE(a);
        EXPECT_FALSE(a->isEnabled());
        a->setEnabled(true); // as any code that reaches it could
        EXPECT_FALSE(opens([a] { a->trigger(); }));
        EXPECT_FALSE(opens([a] { pressAccessibly(a); }));
    }
    // A command of a menu the user does have still runs.
    registerWindow(QStringLiteral("NewInvoice"), [] {});
    dialogs.expect(QStringLiteral("New Invoice will be Created.\r\nDo you want to Create a New Invoice?"),
                   QStringLiteral("New Invoice"), ui::vbCancel);
    main().menuItem(QStringLiteral("mnuNewInvoice"))->trigger();
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(RightsTest, TheRegistryRefusesEveryBoundNameWithoutItsRight)
{
    const struct {
        SessionRights session;
        Right allowed[2];
    } sessions[] = {
        {{}, {Right::None, Right::None}},
        {{.administration = false, .accounting = true}, {Right::Accounting, Right::None}},
        {{.administration = true, .accounting = false}, {Right::Administration, Right::Accounting}},
        {{.administration = true, .accounting = true}, {Right::Administration, Right::Accounting}},
    };
    ASSERT_FALSE(boundNames().isEmpty());
    for (const auto& s : sessions) {
        setSessionRights(s.session);
        for (const QString& name : boundNames()) {
            if (ownWindows().contains(name))
                continue;
            SCOPED_TRACE(name.toStdString());
            const Right right = rightFor(name);
            const bool given = right == s.allowed[0] || right == s.allowed[1];
            const int before = opened.value(name);
            const bool reported = name == QLatin1String("frmAdminSetup")
                                      ? openTextWindow(name, QStringLiteral("Payment Methods"))
                                      : (openWindow(name, OpenKind::Single) && runOperation(name));
            EXPECT_EQ(reported, given);
            EXPECT_EQ(opened.value(name) - before, !given ? 0 : name == QLatin1String("frmAdminSetup") ? 1 : 2);
        }
    }
    setSessionRights({});
    // Names bound to no right open as before, for anyone.
    EXPECT_TRUE(openWindow(QStringLiteral("frmInvoices"), OpenKind::Single));
    EXPECT_EQ(opened.value(QStringLiteral("frmInvoices")), 1);
}

TEST_F(RightsTest, HiddenItemsAreDisabledForAssistivePrograms)
{
    ShellDialogs dialogs;
    start();
    const auto offered = [](QAccessibleInterface* face) { return face && !face->state().disabled; };
    // Before a log-in, after each kind of log-in and after the log-out: every
    // command of a rights menu is offered exactly while its menu is shown.
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const QString& menu : rightsMenus()) {
            const bool menuShown = main().menuItem(menu)->isVisible();
            EXPECT_EQ(main().menuItem(menu)->isEnabled(), menuShown) << menu.toStdString();
            for (QAction* a : commandsOf(menu)) {
                const bool itemShown = menuShown && a->isVisible();
                EXPECT_EQ(a->isEnabled(), itemShown) << a->objectName().toStdString();
                EXPECT_EQ(offered(accessibleItem(a)), itemShown) << a->objectName().toStdString();
            }
        }
        for (const QString& name : toolbarButtons()) {
            ui::CommandButton* b = main().toolbarButton(name);
            EXPECT_EQ(b->isEnabled(), !b->isHidden()) << name.toStdString();
            EXPECT_EQ(offered(QAccessible::queryAccessibleInterface(b)), !b->isHidden()) << name.toStdString();
        }
    };
    check("before the first log-in");
    for (const User& u : kUsers) {
        SCOPED_TRACE(u.name);
        logInAs(u);
        check("logged in");
        logOut(dialogs, QStringLiteral("2:05:07 PM"));
        check("logged out");
    }
}

TEST_F(RightsTest, RightsAreTakenAtLogInAndAChangeOfUserAppliesTheNewOnesAtOnce)
{
    ShellDialogs dialogs;
    start();
    QAction* employees = main().menuItem(QStringLiteral("mnuEmployees"));
    QAction* journal = main().menuItem(QStringLiteral("mnuGeneralJournal"));
    logInAs(kUsers[1]); // Carl, Administration
    EXPECT_TRUE(opens([employees] { employees->trigger(); }));

    // The administrator takes Carl's rights away while he works: they go at
    // his next log-in.
    execute(QStringLiteral("UPDATE Employees SET Administration = ' ', Accounting = ' ' WHERE UserName = 'Carl'"));
    EXPECT_TRUE(opens([employees] { employees->trigger(); }));
    logOut(dialogs, QStringLiteral("2:05:07 PM"));
    logInAs(kUsers[1]);
    EXPECT_FALSE(employees->isEnabled());
    EXPECT_FALSE(opens([employees] { employees->trigger(); }));
    EXPECT_FALSE(opens([journal] { journal->trigger(); }));
    EXPECT_FALSE(openWindow(QStringLiteral("frmEmployees"), OpenKind::Single));

    // File > Log In while he is logged in: out first, then the
    // administrator, whose commands all run at once.
    dialogs.expect(QStringLiteral("User Log Off\r\nTime In: 2:05:07 PM\r\nTime Out: 2:05:07 PM"),
                   QStringLiteral("Log Out"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
    main().menuItem(QStringLiteral("mnuLogIn"))->trigger();
    qm::test::flushDeletes();
    EXPECT_FALSE(opens([employees] { employees->trigger(); })) << "nobody is logged in";
    EXPECT_FALSE(openWindow(QStringLiteral("frmGeneralJournal"), OpenKind::Single));
    logInAs(kUsers[0]);
    EXPECT_TRUE(opens([employees] { employees->trigger(); }));
    EXPECT_TRUE(opens([journal] { journal->trigger(); }));
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(RightsTest, TheLogInOpensTheTaxTableWindowOnlyForAUserWithTheRightToIt)
{
    // No tax table file: the log-in's check asks for the window every time.
    ShellDialogs dialogs;
    start();
    for (const User& u : kUsers) {
        SCOPED_TRACE(u.name);
        const int before = opened.value(QStringLiteral("frmTaxTableUpdate"));
        logInAs(u);
        EXPECT_EQ(opened.value(QStringLiteral("frmTaxTableUpdate")) - before, u.accounting || u.administration ? 1 : 0);
        logOut(dialogs, QStringLiteral("2:05:07 PM"));
    }
}

TEST_F(RightsTest, CompanyTaxInformationIsAPayrollCommandTheCompanyCommandIsNot)
{
    // The same window behind two commands: each asks for its own menu's right.
    ShellDialogs dialogs;
    start();
    logInAs(kUsers[2]); // Bob, Accounting alone
    main().menuItem(QStringLiteral("mnuTaxInformation"))->trigger();
    main().menuItem(QStringLiteral("mnuCompany"))->trigger();
    EXPECT_EQ(opened.value(QStringLiteral("TaxInformation")), 1);
    EXPECT_EQ(opened.value(QStringLiteral("frmCompany")), 0);
    EXPECT_FALSE(ui::hasInstance<frmWelcomeMessage>());
}

} // namespace
