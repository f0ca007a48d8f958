// Two companies, two users: a log-in never inherits the windows of the
// session before it, and nothing reaches a company nobody is logged in to.
#include "app/frmhelp.h"
#include "app/shellrules.h"
#include "shell_fixture.h"

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

// Drives the shell through log-in, log-out and a change of company, checking captions, connect
// strings, visible menus and the list of open forms at each stage. The fixture builds a second
// company file beside the base fixture's own and swaps the company windows for counters, so a menu
// command can be seen to run without a real window opening. A test picks a company in the chooser,
// logs in, then triggers menu items and answers the message boxes it queued beforehand. A form
// that asks before closing stands in for unsaved work, and its answer decides whether the session
// may end.
const QString kOtherCompany = QStringLiteral("Beacon Tools");
const QString kPendingQuestion = QStringLiteral("Save the changes?");

// A window with unsaved work: closing asks, and Cancel keeps it open, as a
// changed document or an unbalanced entry does.
class frmPendingWork : public ui::Form {
public:
    frmPendingWork() { setObjectName(QStringLiteral("frmPendingWork")); }

protected:
    // Only Cancel sets the flag; Yes and No both leave it alone and let the window close, and
    // nothing is saved either way.
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override
    {
        (void)mode;
        if (ui::msgBox(kPendingQuestion, ui::vbYesNoCancel + ui::vbQuestion, QStringLiteral("Pending"))
            == ui::vbCancel)
            cancel = true;
    }
};

class ShellSwitchTest : public ShellTest {
protected:
    // The base set-up runs first because the second company file is created in its directory. The
    // connect string kept here is what the tests later compare with the shell's own after choosing
    // that file.
    void SetUp() override
    {
        ShellTest::SetUp();
        otherDbPath = dir.filePath(QStringLiteral("Other.mdb"));
        const auto created = database::createCompanyDatabase(otherDbPath);
        ASSERT_TRUE(created.ok()) << created.error.toStdString();
        const auto dsn = database::writeDsnFile(otherDbPath, dir.path());
        ASSERT_TRUE(dsn.ok) << dsn.error.toStdString();
        otherConnectString = database::connectStringFor(dsn.dsnPath);
        data::Connection c = data::Connection::openFile(otherDbPath);
        c.execute(QStringLiteral("UPDATE Company SET CompanyName = ?"), {kOtherCompany});
        // Administration and Accounting hold a single blank instead of "Yes", which makes this the
        // user without rights. The blank middle name must not show up in the caption: "Cal", " ",
        // "Lerk" is expected as "Cal Lerk".
        c.execute(QStringLiteral("INSERT INTO Employees (strNumber, UserName, Password, Active, Administration, "
                                 "Accounting, FirstName, MiddleName, LastName) VALUES (?,?,?,?,?,?,?,?,?)"),
                  {QStringLiteral("0000000001"), QStringLiteral("clerk"), quickHash(QStringLiteral("pw")),
                   QStringLiteral("Yes"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("Cal"),
                   QStringLiteral(" "), QStringLiteral("Lerk")});
        c.close();
        // Each counter captures its own copy of the name, since the loop's reference ends with the
        // iteration. It also captures this fixture, so it must not stay registered once the test
        // is over.
        for (const QString& name : companyWindows())
            registerWindow(name, [this, name] { ++opened[name]; });
    }

    // The counters go before the base tear-down, as they point into this fixture and would dangle
    // if a later test opened one of these names.
    void TearDown() override
    {
        for (const QString& name : companyWindows())
            unregisterWindow(name);
        ShellTest::TearDown();
    }

    // Set-up, tear-down and the logged-out test share this list, so a name added here is
    // registered, removed and checked for zero openings together.
    static QStringList companyWindows()
    {
        return {QStringLiteral("frmGeneralJournal"), QStringLiteral("frmChartofAccounts"),
                QStringLiteral("frmCustomers"), QStringLiteral("frmEmployees")};
    }

    // Double-clicks the definition of that database file in the chooser.
    void choose(const QString& databaseFile)
    {
        // A failed ASSERT leaves only this helper, and the calling test carries on, so later
        // failures in a test may stem from here.
        ASSERT_TRUE(ui::hasInstance<database::frmDSNList>());
        auto& chooser = ui::instance<database::frmDSNList>();
        // The chooser is searched by file name without its last extension: "Other.mdb" is looked
        // up as "Other". If two entries had the same name, the last would be picked.
        const QString name = QFileInfo(databaseFile).completeBaseName();
        QListWidgetItem* item = nullptr;
        for (int i = 0; i < chooser.ListDSN->count(); ++i)
            if (chooser.ListDSN->item(i)->text().trimmed() == name)
                item = chooser.ListDSN->item(i);
        ASSERT_NE(item, nullptr) << name.toStdString();
        // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and
        // not to the list widget itself.
        const QRect r = chooser.ListDSN->visualItemRect(item);
        QTest::mouseClick(chooser.ListDSN->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::mouseDClick(chooser.ListDSN->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QApplication::processEvents();
    }

    frmPendingWork& openPendingWork()
    {
        auto& w = ui::instance<frmPendingWork>();
        w.showForm();
        return w;
    }

    // The text, title and buttons have to match what the pending form passes to its message box.
    void expectPendingQuestion(ShellDialogs& dialogs, ui::MsgBoxResult answer)
    {
        dialogs.expect(kPendingQuestion, QStringLiteral("Pending"), answer, ui::vbYesNoCancel + ui::vbQuestion);
    }

    QString otherDbPath;
    QString otherConnectString;
};

TEST_F(ShellSwitchTest, AWindowThatRefusesToCloseKeepsTheSessionAndItsCompany)
{
    ShellDialogs dialogs;
    start();
    choose(dbPath);
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    const QString caption = main().caption();
    ASSERT_EQ(caption, kCompany + QStringLiteral("  -  ") + kAdminName);
    main().menuItem(QStringLiteral("mnuInstructionManual"))->trigger();
    openPendingWork();
    const QStringList before{QStringLiteral("frmHelp"), QStringLiteral("frmPendingWork")};
    ASSERT_EQ(openFormNames(), before);

    // All three commands can share one loop because a refused close must leave everything as it
    // was, so each pass starts from the same state.
    const struct {
        const char* item;
    } commands[] = {{"mnuLogIn"}, {"mnuLogOut"}, {"mnuExit"}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.item);
        // The newest window asks first and refuses: no log-off message, no
        // chooser, the older window untouched.
        expectPendingQuestion(dialogs, ui::vbCancel);
        main().menuItem(QString::fromLatin1(c.item))->trigger();
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_TRUE(main().isLoggedIn());
        EXPECT_EQ(main().caption(), caption);
        EXPECT_EQ(main().ConnectString, connectString);
        EXPECT_EQ(main().TimeIn, QStringLiteral("2:05:07 PM"));
        // Comparing the shown items with the complete list proves that not one menu or button was
        // hidden.
        EXPECT_EQ(shownOf(rightsMenus() + toolbarButtons()), rightsMenus() + toolbarButtons());
        EXPECT_EQ(openFormNames(), before);
        EXPECT_FALSE(ui::hasInstance<database::frmDSNList>());
        EXPECT_TRUE(main().isVisible());
    }
    // Still the administrator's session: its commands still run.
    main().menuItem(QStringLiteral("mnuGeneralJournal"))->trigger();
    EXPECT_EQ(opened.value(QStringLiteral("frmGeneralJournal")), 1);

    // Answering No lets the window go at last; with Cancel it would still be open when the test
    // ends.
    expectPendingQuestion(dialogs, ui::vbNo);
    EXPECT_TRUE(ui::instance<frmPendingWork>().unload());
}

TEST_F(ShellSwitchTest, LogInLogsOutFirstAndTheNextUserInheritsNoWindow)
{
    ShellDialogs dialogs;
    start();
    choose(dbPath);
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    main().menuItem(QStringLiteral("mnuInstructionManual"))->trigger();
    openPendingWork();

    // File > Log In: every window closes (the pending one agrees), the
    // log-off message follows, and only then the chooser.
    expectPendingQuestion(dialogs, ui::vbNo);
    // Both times are the same, so this text holds only while the clock stands still between log-in
    // and log-out.
    dialogs.expect(QStringLiteral("User Log Off\r\nTime In: 2:05:07 PM\r\nTime Out: 2:05:07 PM"),
                   QStringLiteral("Log Out"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
    main().menuItem(QStringLiteral("mnuLogIn"))->trigger();
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_FALSE(main().isLoggedIn());
    // The user's name leaves the caption but the company's stays, because logging out does not
    // drop the chosen company.
    EXPECT_EQ(main().caption(), kCompany);
    EXPECT_EQ(openFormNames(), QStringList{QStringLiteral("frmDSNList")});
    EXPECT_EQ(shownOf(rightsMenus() + toolbarButtons()), QStringList{});

    // The other company, a user without rights.
    choose(otherDbPath);
    // The connect string changes as soon as the company is chosen, before anyone logs in to it.
    EXPECT_EQ(main().ConnectString, otherConnectString);
    logInAndLoad(QStringLiteral("clerk"), QStringLiteral("pw"));
    EXPECT_EQ(main().caption(), kOtherCompany + QStringLiteral("  -  Cal Lerk"));
    EXPECT_EQ(openFormNames(), QStringList{}) << "nothing of the administrator's session";
    QStringList expected{QStringLiteral("mnuCustomers"), QStringLiteral("mnuVendors"), QStringLiteral("mnuMessages")};
    // The comparison is order-sensitive: menus come first, then the first eleven toolbar buttons.
    // Any button after those must be hidden for this user.
    expected += toolbarButtons().mid(0, 11);
    EXPECT_EQ(shownOf(rightsMenus() + toolbarButtons()), expected);
}

TEST_F(ShellSwitchTest, CompanyCommandsRunOnlyWhileSomeoneIsLoggedIn)
{
    ShellDialogs dialogs;
    start();
    choose(dbPath);
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    // The log-in itself opened this window once, so the later check expects the count to stay at
    // 1, not 0.
    EXPECT_EQ(opened.value(QStringLiteral("frmTaxTableUpdate")), 1);
    logOut(dialogs, QStringLiteral("2:05:07 PM"));
    ASSERT_FALSE(main().isLoggedIn());
    // With the connect string still set, a command that tested only for a chosen company would
    // run; the checks below hold only if the log-in is what counts.
    ASSERT_EQ(main().ConnectString, connectString) << "a company is still chosen";

    // The first and last items open windows outside the shared list, so they get checks of their
    // own after the loop.
    const char* const items[] = {"mnuDefaultsUpdate", "mnuGeneralJournal", "mnuChartofAccounts",
                                 "mnuCustomersList",  "mnuEmployees",      "mnuTaxTableUpdate"};
    for (const char* item : items) {
        SCOPED_TRACE(item);
        main().menuItem(QString::fromLatin1(item))->trigger();
        qm::test::flushDeletes();
    }
    EXPECT_FALSE(ui::hasInstance<frmLoadDefaults>()) << "no defaults window";
    EXPECT_EQ(opened.value(QStringLiteral("frmTaxTableUpdate")), 1) << "no tax table window";
    for (const QString& name : companyWindows())
        EXPECT_EQ(opened.value(name), 0) << name.toStdString();
    // A shortcut of a hidden menu asks nothing either.
    QTest::keyClick(&main(), Qt::Key_I, Qt::ControlModifier);
    // The log-out box was the only one queued, so the shortcut must not have raised another.
    EXPECT_TRUE(dialogs.allAnswered());

    // Commands that touch no company still work.
    main().menuItem(QStringLiteral("mnuInstructionManual"))->trigger();
    EXPECT_TRUE(ui::hasInstance<frmHelp>());
}

} // namespace
