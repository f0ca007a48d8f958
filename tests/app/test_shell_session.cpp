/*
 * Runs the shell's main window through whole sessions, from start-up and log-in through the
 * loading of the defaults to log-out or exit, and compares what is open, shown and counted at each
 * stage. A session needs a fixed order: employees go into the database, ShellDialogs is made,
 * start() opens the log-in window, logIn() checks the credentials and runDefaults() lets the
 * defaults window load and close. Answers to message boxes are queued with expect() before the
 * step that raises them, and allAnswered() then tells whether they came. The tests read their
 * results from main(), from the list of open forms and from the counts kept in opened, which add
 * up over a whole test.
 */
#include "app/frmhelp.h"
#include "app/frmwelcomemessage.h"
#include "app/scramble.h"
#include "app/shellrules.h"
#include "platform/droppedtriggers.h"
#include "platform/rowidentity.h"
#include "shell_fixture.h"

#include <sqlite3.h>

#include <QWindow>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

// QStringList compares in order, so this order, menus first and toolbar buttons after them, is the
// one an expected list must follow unless both lists are sorted first.
QStringList allRightsItems()
{
    return rightsMenus() + toolbarButtons();
}

// Follows one administrator session through each stage, so that the state after every step is
// compared with the one before it: nothing shown, everything shown, and nothing shown again after
// the log-out.
TEST_F(ShellTest, AdministratorLogsInAndOut)
{
    ShellDialogs dialogs;
    start();

    // Start-up: product caption, nothing of a user's, the log-in window
    // opened by the chooser's one definition.
    EXPECT_EQ(main().caption(), QStringLiteral("Quillmont"));
    // An empty list here means that not one of the menus and buttons that depend on rights is
    // visible before someone has logged in.
    EXPECT_EQ(shownOf(allRightsItems()), QStringList{});
    // Both commands are disabled until the first log-in that succeeds. After that they stay
    // enabled even when the user has logged out, as the checks after the log-out below show.
    EXPECT_FALSE(main().menuItem(QStringLiteral("mnuLogIn"))->isEnabled());
    EXPECT_FALSE(main().menuItem(QStringLiteral("mnuLogOut"))->isEnabled());
    EXPECT_TRUE(shown(QStringLiteral("mnuDefaultsUpdate")));
    EXPECT_EQ(main().ConnectString, connectString);
    // Comparing the whole list proves two things at once: the log-in window is open, and no other
    // form is.
    EXPECT_EQ(openFormNames(), QStringList{QStringLiteral("frmLogIn")});
    // 60000 ms is one tick a minute, which suits a daily backup time that is given to the minute.
    EXPECT_EQ(main().Timer1->interval(), 60000);
    EXPECT_TRUE(main().Timer1->isEnabled());

    logIn(QStringLiteral("admin"), QStringLiteral("vuzt"));
    // The time in is read before runDefaults(), because the log-in sets it and not the loading of
    // the defaults.
    EXPECT_EQ(main().TimeIn, QStringLiteral("2:05:07 PM"));
    EXPECT_EQ(shownOf(allRightsItems()), allRightsItems()) << "everything for the administrator";
    // These items have a list of their own, outside the rights items, and stay hidden even from
    // the administrator.
    for (const QString& item : databaseSetupItems())
        EXPECT_FALSE(shown(item)) << item.toStdString();
    EXPECT_TRUE(main().menuItem(QStringLiteral("mnuLogIn"))->isEnabled());
    EXPECT_TRUE(main().menuItem(QStringLiteral("mnuLogOut"))->isEnabled());
    // The log-in window is hidden at once; the defaults window loads as soon
    // as it has painted (see DefaultsUpdate...), then closes them both.
    EXPECT_TRUE(!ui::hasInstance<frmLogIn>() || logInWindow().isHidden()
                || !logInWindow().subWindow()->isVisible());
    runDefaults();
    // The caption joins company and full name with a dash between two blanks on each side; without
    // a user it is the company name alone.
    EXPECT_EQ(main().caption(), kCompany + QStringLiteral("  -  ") + kAdminName);
    EXPECT_EQ(companyElement(1), kCompany);
    EXPECT_GT(DefaultArrayCount, 16);
    // One load of the defaults hands over to frmLoadGJtxt once. frmTaxTableUpdate is opened as
    // well only because the tax table file is missing; with the file there, the count does not
    // rise.
    EXPECT_EQ(opened.value(QStringLiteral("frmLoadGJtxt")), 1);
    EXPECT_EQ(opened.value(QStringLiteral("frmTaxTableUpdate")), 1) << "no TaxTable.txt";
    EXPECT_EQ(openFormNames(), QStringList{}) << "log-in and defaults windows gone";
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);

    // The second argument is the time in that the log-off message must show. The clock stands
    // still in this test, so it is the time of the log-in above.
    logOut(dialogs, QStringLiteral("2:05:07 PM"));
    // The company stays loaded after the log-out, so the caption keeps its name and does not go
    // back to the product's.
    EXPECT_EQ(main().caption(), kCompany);
    EXPECT_EQ(main().TimeIn, QString());
    EXPECT_EQ(shownOf(allRightsItems()), QStringList{});
    EXPECT_TRUE(main().menuItem(QStringLiteral("mnuLogIn"))->isEnabled());
    EXPECT_TRUE(main().menuItem(QStringLiteral("mnuLogOut"))->isEnabled());
    EXPECT_EQ(main().ConnectString, connectString) << "kept until the next choice";
    EXPECT_EQ(openFormNames(), QStringList{QStringLiteral("frmLogIn")}) << "chooser connected again";
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);

    // Log Out right after a log-out: no time in, the chooser again.
    logOut(dialogs, QString());
    EXPECT_EQ(main().caption(), kCompany);
    EXPECT_EQ(openFormNames(), QStringList{QStringLiteral("frmLogIn")});
}

// Logs in three employees who differ only in their Administration and Accounting marks and
// compares the items each one sees. Administration brings the accounting items with it: Carl has
// no Accounting mark and still sees them.
TEST_F(ShellTest, EmployeesSeeTheMenusOfTheirRights)
{
    const QStringList everyone{QStringLiteral("mnuCustomers"), QStringLiteral("mnuVendors"),
                               QStringLiteral("mnuMessages")};
    const QStringList accounts{QStringLiteral("mnuAccounting"), QStringLiteral("mnuBanking"),
                               QStringLiteral("mnuPayrollIndex")};
    // The buttons left out are those at indexes 11 and 12, Write Checks and Check
    // Register/Reconcile, which go with the accounting rights.
    const QStringList first11 = toolbarButtons().mid(0, 11);
    // A blank stands for a right not given, "Yes" for one given. Bob has " " for Administration
    // and "Yes" for Accounting.
    addEmployee(QStringLiteral("0000000001"), QStringLiteral("Bob"), QStringLiteral("pw1"), QStringLiteral(" "),
                QStringLiteral("Yes"), QStringLiteral("Bob"), QStringLiteral("Jones"));
    addEmployee(QStringLiteral("0000000002"), QStringLiteral("Carl"), QStringLiteral("pw2"), QStringLiteral("Yes"),
                QStringLiteral(" "), QStringLiteral("Carl"), QStringLiteral("Moss"));
    addEmployee(QStringLiteral("0000000003"), QStringLiteral("Dee"), QStringLiteral("pw3"), QStringLiteral(" "),
                QStringLiteral(" "), QStringLiteral("Dee"), QStringLiteral("Park"));
    const struct {
        const char* user;
        const char* password;
        QStringList items;
        const char* name;
    } cases[] = {
        {"Bob", "pw1", everyone + accounts + toolbarButtons(), "Bob Jones"},
        {"Carl", "pw2", QStringList{QStringLiteral("mnuAdministration")} + everyone + accounts + toolbarButtons(),
         "Carl Moss"},
        {"Dee", "pw3", everyone + first11, "Dee Park"},
    };

    ShellDialogs dialogs;
    start();
    // All three use the same running program, one after another. Dee, with the fewest rights,
    // comes right after Carl with the most, so an item left over from his session would show up in
    // her list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        logInAndLoad(QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        QStringList expected = c.items;
        QStringList actual = shownOf(allRightsItems());
        // The expected lists are put together group by group and not in the order of
        // allRightsItems(), so both sides are sorted before they are compared.
        expected.sort();
        actual.sort();
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(main().caption(), kCompany + QStringLiteral("  -  ") + QString::fromUtf8(c.name));
        for (const QString& item : databaseSetupItems())
            EXPECT_FALSE(shown(item));
        logOut(dialogs, QStringLiteral("2:05:07 PM"));
        EXPECT_EQ(shownOf(allRightsItems()), QStringList{});
    }
}

// Tries ten pairs that must fail, in one log-in window, and checks after each that the denial
// leaves nothing behind but the time of the press. A right pair is then admitted in the same
// window.
TEST_F(ShellTest, WrongCredentialsAreDeniedAndTheBoxesCleared)
{
    addEmployee(QStringLiteral("0000000001"), QStringLiteral("Bob"), QStringLiteral("pw1"), QStringLiteral(" "),
                QStringLiteral("Yes"), QStringLiteral("Bob"), QStringLiteral("Jones"));
    // The extra last argument is the Active mark. Ann has both rights and the right password, so
    // her denial can only come from the blank in it.
    addEmployee(QStringLiteral("0000000002"), QStringLiteral("Ann"), QStringLiteral("pw2"), QStringLiteral("Yes"),
                QStringLiteral("Yes"), QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral(" "));
    // Names with quotes in them, which would end an SQL string early, are denied like any unknown
    // name, and so are two empty boxes.
    const struct {
        const char* user;
        const char* password;
    } denied[] = {
        {"bob", "pw1"},                 // the user name's case counts
        {"BOB", "pw1"},
        {"Bob", "PW1"},
        {"Bob", "wrong"},
        {"Ann", "pw2"},                 // inactive
        {"ADMIN", "vuzt"},              // the administrator only in the exact case
        {"admin", "Vuzt"},
        {"x') Or ('1'='1", "x"},
        {"Bob' --", "x"},
        {"", ""},
    };

    ShellDialogs dialogs;
    start();
    // The clock is moved away from 2:05:07 PM so that the time in checked below can only come from
    // a press made in this loop.
    us::setNow(QDateTime(QDate(2026, 7, 3), QTime(9, 1, 2)));
    for (const auto& c : denied) {
        SCOPED_TRACE(c.user);
        // The answer has to be queued before logIn(), since the box comes up while that call is
        // still running.
        dialogs.expect(kDenied, QStringLiteral("Access Denied"), ui::vbOK, ui::vbOKOnly + ui::vbCritical);
        logIn(QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        EXPECT_TRUE(dialogs.allAnswered());
        frmLogIn& w = logInWindow();
        EXPECT_EQ(w.TextUserName->text(), QString());
        EXPECT_EQ(w.TextPassword->text(), QString());
        // No defaults window means that the denied log-in went no further than the check.
        EXPECT_FALSE(ui::hasInstance<frmLoadDefaults>());
        EXPECT_EQ(shownOf(allRightsItems()), QStringList{});
        EXPECT_FALSE(main().menuItem(QStringLiteral("mnuLogIn"))->isEnabled());
        // A denied press sets the time in too, so a filled TimeIn alone does not mean that someone
        // is logged in.
        EXPECT_EQ(main().TimeIn, QStringLiteral("9:01:02 AM")) << "set by every press";
        EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
    }
    // Tries are unlimited.
    logInAndLoad(QStringLiteral("Bob"), QStringLiteral("pw1"));
    // Bob's name was denied several times above, with wrong passwords and in other letters, and
    // his right pair still works at once.
    EXPECT_EQ(main().caption(), kCompany + QStringLiteral("  -  Bob Jones"));
}

// A user name two employees hold (one in capitals) logs neither in: the
// window says why, naming the name and both employees, and empties the
// boxes. The administrator logs in meanwhile; once the name is one
// employee's alone, that employee logs in.
TEST_F(ShellTest, AUserNameTwoEmployeesHoldLogsNeitherInAndSaysWhy)
{
    addEmployee(QStringLiteral("0000000001"), QStringLiteral("Clerk"), QStringLiteral("pw1"), QStringLiteral(" "),
                QStringLiteral("Yes"), QStringLiteral("Carla"), QStringLiteral("Clerk"));
    addEmployee(QStringLiteral("0000000002"), QStringLiteral("clerk"), QStringLiteral("pw2"), QStringLiteral("Yes"),
                QStringLiteral("Yes"), QStringLiteral("Cliff"), QStringLiteral("Clerk"));
    ShellDialogs dialogs;
    start();
    // The window stays open through denials, so one reference serves both tries. It must not be
    // used after the first log-in that succeeds, because loading the defaults closes the window.
    frmLogIn& w = logInWindow();
    const struct {
        const char* user;
        // Each pair is right for one of the two employees, so the refusal rests on the shared name
        // and not on a password.
        const char* password;
    } tries[] = {{"Clerk", "pw1"}, {"clerk", "pw2"}};
    for (const auto& t : tries) {
        SCOPED_TRACE(t.user);
        // The message repeats the name as it was typed, so the two tries differ only in "Clerk"
        // and "clerk". The employees are listed with number and full name, the lower number first,
        // whichever of them is trying.
        dialogs.expect(QStringLiteral("The user name \"%1\" belongs to more than one employee:\r\n"
                                      "0000000001 Carla Clerk\r\n0000000002 Cliff Clerk\r\n"
                                      "No one can log in with it until the administrator gives each of them a "
                                      "user name of their own.")
                           .arg(QString::fromLatin1(t.user)),
                       QStringLiteral("Access Denied"), ui::vbOK, ui::vbOKOnly + ui::vbCritical);
        qm::test::clickThroughWindow(w.TextUserName);
        QTest::keyClicks(w.TextUserName, QString::fromLatin1(t.user));
        qm::test::keyThroughWindow(Qt::Key_Tab);
        // If Tab did not reach the password box, the password would be typed somewhere else and
        // the later failures would mislead, so the test stops here.
        ASSERT_EQ(QApplication::focusWidget(), w.TextPassword);
        QTest::keyClicks(w.TextPassword, QString::fromLatin1(t.password));
        qm::test::keyThroughWindow(Qt::Key_Return);
        // The password is checked beside the interface, so the key press returns before the
        // outcome is known. Nothing below may be read before this wait is over.
        waitForLogInCheck();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_FALSE(w.succeeded());
        EXPECT_FALSE(ui::hasInstance<frmLoadDefaults>());
        EXPECT_EQ(w.TextUserName->text(), QString());
        EXPECT_EQ(w.TextPassword->text(), QString());
        EXPECT_EQ(shownOf(allRightsItems()), QStringList{});
    }

    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    EXPECT_EQ(main().caption(), kCompany + QStringLiteral("  -  ") + kAdminName);
    logOut(dialogs, QStringLiteral("2:05:07 PM"));

    // The log-in window is already open again when the second employee is renamed. The name must
    // therefore be looked up at the press, not when the window opens, for the next log-in to
    // succeed.
    execute(QStringLiteral("UPDATE Employees SET UserName = 'cliff' WHERE strNumber = '0000000002'"));
    logInAndLoad(QStringLiteral("Clerk"), QStringLiteral("pw1"));
    // "Clerk" with "pw1" was refused above and is now admitted, though nothing in Carla's own row
    // has changed.
    EXPECT_EQ(main().caption(), kCompany + QStringLiteral("  -  Carla Clerk"));
}

// An employee holding the administrator's user name in other letters is
// told, with her own password, that the name is the administrator's, and
// logs in no more; the administrator logs in under the name with his.
TEST_F(ShellTest, AnEmployeeUnderTheAdministratorsNameIsToldToGiveItUp)
{
    // She has both rights and her password is right, so neither can be the reason for the refusal.
    addEmployee(QStringLiteral("0000000001"), QStringLiteral("Admin"), QStringLiteral("pw1"), QStringLiteral("Yes"),
                QStringLiteral("Yes"), QStringLiteral("Ada"), QStringLiteral("Min"));
    ShellDialogs dialogs;
    start();
    frmLogIn& w = logInWindow();
    dialogs.expect(QStringLiteral("The user name \"Admin\" is the administrator's, and an employee holds it too:\r\n"
                                  "0000000001 Ada Min\r\n"
                                  "The employee cannot log in with it until the administrator gives the employee a "
                                  "user name of their own."),
                   QStringLiteral("Access Denied"), ui::vbOK, ui::vbOKOnly + ui::vbCritical);
    qm::test::clickThroughWindow(w.TextUserName);
    // The blank typed before the name is dropped: the message expected above names "Admin" without
    // it.
    QTest::keyClicks(w.TextUserName, QStringLiteral(" Admin"));
    qm::test::keyThroughWindow(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.TextPassword);
    QTest::keyClicks(w.TextPassword, QStringLiteral("pw1"));
    qm::test::keyThroughWindow(Qt::Key_Return);
    waitForLogInCheck();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_FALSE(w.succeeded());
    EXPECT_FALSE(ui::hasInstance<frmLoadDefaults>());
    EXPECT_EQ(w.TextUserName->text(), QString());
    EXPECT_EQ(w.TextPassword->text(), QString());
    EXPECT_EQ(shownOf(allRightsItems()), QStringList{});

    // The exact "admin" with the administrator's password is not held up by the employee's row,
    // which is still in the table.
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    EXPECT_EQ(main().caption(), kCompany + QStringLiteral("  -  ") + kAdminName);
}

// Enter in the password box logs in as the Enter button does: a wrong
// password is still denied and both boxes cleared; the password typed with
// a blank before it is cleaned as leaving the box would clean it.
TEST_F(ShellTest, EnterInThePasswordBoxLogsIn)
{
    addEmployee(QStringLiteral("0000000001"), QStringLiteral("Bob"), QStringLiteral("pw1"), QStringLiteral(" "),
                QStringLiteral("Yes"), QStringLiteral("Bob"), QStringLiteral("Jones"));
    ShellDialogs dialogs;
    start();
    frmLogIn& w = logInWindow();
    const struct {
        const char* password;
        Qt::Key enter;
        // Key_Return is the main Enter key and Key_Enter the one on the number pad, and both must
        // start a log-in. The last password, " pw1", becomes "pw1" and is admitted although the
        // key is pressed while the box still has the focus.
        bool admitted;
    } tries[] = {{"wrong", Qt::Key_Return, false}, {"pw2", Qt::Key_Enter, false}, {" pw1", Qt::Key_Return, true}};
    for (const auto& t : tries) {
        SCOPED_TRACE(t.password);
        if (!t.admitted)
            dialogs.expect(kDenied, QStringLiteral("Access Denied"), ui::vbOK, ui::vbOKOnly + ui::vbCritical);
        // Name and password are typed afresh for each try because a denial empties both boxes.
        qm::test::clickThroughWindow(w.TextUserName);
        QTest::keyClicks(w.TextUserName, QStringLiteral("Bob"));
        qm::test::keyThroughWindow(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w.TextPassword);
        QTest::keyClicks(w.TextPassword, QString::fromLatin1(t.password));
        qm::test::keyThroughWindow(t.enter);
        waitForLogInCheck();
        EXPECT_TRUE(dialogs.allAnswered());
        if (!t.admitted) {
            EXPECT_FALSE(w.succeeded());
            EXPECT_FALSE(ui::hasInstance<frmLoadDefaults>());
            EXPECT_EQ(w.TextUserName->text(), QString());
            EXPECT_EQ(w.TextPassword->text(), QString());
        }
    }
    // Admitted: the defaults window loads once painted and closes both.
    runDefaults();
    EXPECT_EQ(openFormNames(), QStringList{});
    EXPECT_EQ(main().caption(), kCompany + QStringLiteral("  -  Bob Jones"));
}

// The password check runs beside the interface: keys and clicks given
// while it runs are taken by the window at once, a second Enter starts no
// second log-in, and what was typed meanwhile is the next try's, not part
// of the one under way. The check costs what a real one does (more here,
// so that it lasts well beyond the keys given during it).
TEST_F(ShellTest, TheLogInWindowAnswersWhileThePasswordIsChecked)
{
    // Saves the limits when it is made and puts them back when the test is left, also when an
    // ASSERT returns early. It has to be declared before the limits are changed, or it would save
    // the changed ones for the tests that follow.
    const struct Restore {
        PasswordLimits was = passwordLimits();
        ~Restore() { setPasswordLimits(was); }
    } restore;
    // Four times the interactive operation count, with the memory unchanged, makes the check
    // longer. The limits are raised before hashPassword() is called below, so that Bob's stored
    // hash is made at the higher cost.
    setPasswordLimits({4 * crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE});
    execute(QStringLiteral("INSERT INTO Employees (strNumber, UserName, Password, Active, Administration, "
                           "Accounting, FirstName, MiddleName, LastName) VALUES (?,?,?,?,?,?,?,?,?)"),
            {QStringLiteral("0000000001"), QStringLiteral("Bob"), hashPassword(QStringLiteral("pw1")),
             QStringLiteral("Yes"), QStringLiteral(" "), QStringLiteral("Yes"), QStringLiteral("Bob"),
             QStringLiteral(" "), QStringLiteral("Jones")});
    ShellDialogs dialogs;
    start();
    frmLogIn& w = logInWindow();
    qm::test::clickThroughWindow(w.TextUserName);
    QTest::keyClicks(w.TextUserName, QStringLiteral("Bob"));
    qm::test::keyThroughWindow(Qt::Key_Tab);
    QTest::keyClicks(w.TextPassword, QStringLiteral("wrong"));
    qm::test::keyThroughWindow(Qt::Key_Return);
    // The key press has returned and the check must still be going on. Had it run on this thread,
    // it would be over by now and the rest of the test would prove nothing.
    ASSERT_TRUE(w.checking()) << "the check ran on the interface thread";

    // Meanwhile: the typo mended a key at a time, Enter again, a click on
    // the Enter button; every key is in the box while the check still runs.
    for (int i = 0; i < 5; ++i)
        qm::test::keyThroughWindow(Qt::Key_Backspace);
    for (const Qt::Key k : {Qt::Key_P, Qt::Key_W, Qt::Key_1})
        qm::test::keyThroughWindow(k);
    EXPECT_EQ(w.TextPassword->text(), QStringLiteral("pw1"));
    qm::test::keyThroughWindow(Qt::Key_Return);
    qm::test::clickThroughWindow(w.CommandEnter);
    EXPECT_TRUE(w.checking()) << "the check ended before the keys given during it were tested";
    // The denial is queued only after this, so a box that came while the check ran would be found
    // here.
    EXPECT_EQ(dialogs.shown(), QStringList{}) << "the outcome came before the check ended";

    // The first press was "wrong", and only that one is told.
    dialogs.expect(kDenied, QStringLiteral("Access Denied"), ui::vbOK, ui::vbOKOnly + ui::vbCritical);
    waitForLogInCheck();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_FALSE(w.succeeded());
    // The name box still held what the try had used and is emptied. The password box was changed
    // during the check, so its "pw1" is kept for the next try.
    EXPECT_EQ(w.TextUserName->text(), QString()) << "the name tried is cleared";
    EXPECT_EQ(w.TextPassword->text(), QStringLiteral("pw1")) << "what was typed meanwhile stays";
    EXPECT_FALSE(w.checking());
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
    qm::test::flushDeletes();
    // One box in all: neither the second Enter nor the click on the button led to a denial of its
    // own.
    EXPECT_EQ(dialogs.shown().size(), 1) << "no second log-in was started";

    // The next try takes what was typed.
    qm::test::clickThroughWindow(w.TextUserName);
    QTest::keyClicks(w.TextUserName, QStringLiteral("Bob"));
    // Only the name is typed again. The password used is the "pw1" left in the box, so success
    // shows that the kept text is really what the next try takes.
    qm::test::clickThroughWindow(w.CommandEnter);
    waitForLogInCheck();
    EXPECT_TRUE(w.succeeded());
    runDefaults();
    EXPECT_EQ(main().caption(), kCompany + QStringLiteral("  -  Bob Jones"));
}

// Stored names and passwords have a backquote where the user types an apostrophe, so a log-in like
// Pat's works only if the boxes change their text in the same way before it is compared.
TEST_F(ShellTest, BoxesAreCleanedWhenLeftAndTheCleanedNameMatches)
{
    addEmployee(QStringLiteral("0000000001"), QStringLiteral("O`Brien"), QStringLiteral("pa`ss"),
                QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("Pat"), QStringLiteral("O`Brien"));
    ShellDialogs dialogs;
    start();
    frmLogIn& w = logInWindow();
    w.TextUserName->setFocus();
    // Cleaning drops the blanks at both ends, turns the apostrophe into a backquote and takes out
    // the bar: "  O'Bri|en " becomes "O`Brien".
    QTest::keyClicks(w.TextUserName, QStringLiteral("  O'Bri|en "));
    w.TextPassword->setFocus();
    // Lets the change of focus be dealt with before the name is read, since it is leaving the box
    // that cleans it.
    QApplication::processEvents();
    EXPECT_EQ(w.TextUserName->text(), QStringLiteral("O`Brien"));
    QTest::keyClicks(w.TextPassword, QStringLiteral(" pa'ss"));
    // The click takes the focus out of the password box, so " pa'ss" becomes "pa`ss", the stored
    // password, before it is checked.
    qm::test::clickThroughWindow(w.CommandEnter);
    waitForLogInCheck();
    // The full name is first name, one blank and last name.
    EXPECT_EQ(w.FullName, QStringLiteral("Pat O`Brien"));
    runDefaults();
    EXPECT_EQ(main().caption(), kCompany + QStringLiteral("  -  Pat O`Brien"));
}

// Goes straight from the administrator to an employee with few rights by File > Log In. Windows,
// items and caption are checked in between, when no one is logged in, and again afterwards.
TEST_F(ShellTest, LogInWhileLoggedInKeepsNothingOfThePreviousUser)
{
    addEmployee(QStringLiteral("0000000001"), QStringLiteral("Dee"), QStringLiteral("pw3"), QStringLiteral(" "),
                QStringLiteral(" "), QStringLiteral("Dee"), QStringLiteral("Park"));
    ShellDialogs dialogs;
    start();
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    main().menuItem(QStringLiteral("mnuInstructionManual"))->trigger();
    main().menuItem(QStringLiteral("mnuLogInMessage"))->trigger();
    // Both windows belong to the administrator's session and must be gone by the time the next
    // user can log in.
    EXPECT_EQ(openFormNames(), (QStringList{QStringLiteral("frmHelp"), QStringLiteral("frmWelcomeMessage")}));

    // File > Log In: the administrator is logged out first, windows and
    // all; the chooser connects at once and the log-in opens.
    dialogs.expect(QStringLiteral("User Log Off\r\nTime In: 2:05:07 PM\r\nTime Out: 2:05:07 PM"),
                   QStringLiteral("Log Out"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
    main().menuItem(QStringLiteral("mnuLogIn"))->trigger();
    // Pending deletions are run first, so that windows already closed do not count as open in the
    // list below.
    qm::test::flushDeletes();
    EXPECT_EQ(openFormNames(), QStringList{QStringLiteral("frmLogIn")});
    EXPECT_EQ(shownOf(allRightsItems()), QStringList{});
    EXPECT_EQ(main().caption(), kCompany);
    // Plain logIn() stops before the defaults are loaded, so the next check shows that the rights
    // are already in force at that point.
    logIn(QStringLiteral("Dee"), QStringLiteral("pw3"));
    qm::test::flushDeletes();
    QStringList expected{QStringLiteral("mnuCustomers"), QStringLiteral("mnuVendors"), QStringLiteral("mnuMessages")};
    expected += toolbarButtons().mid(0, 11);
    // No sorting is needed here: Dee's three menus and first eleven buttons are already in the
    // order of allRightsItems().
    EXPECT_EQ(shownOf(allRightsItems()), expected);
    runDefaults();
    EXPECT_EQ(openFormNames(), QStringList{}) << "log-in and defaults windows gone";
    EXPECT_EQ(main().caption(), kCompany + QStringLiteral("  -  Dee Park"));
}

// Another program's trigger in the company file, its type written in other
// letters than SQLite writes it, which would empty the customers as an
// invoice is stored: the log-in's opening drops it, the user is told once,
// after the log-in, naming it and its table, and no later opening says it
// again. An invoice stored then leaves the customers as they were.
TEST_F(ShellTest, AnotherProgramsTriggerIsDroppedAtLogInAndToldOnce)
{
    // The number is padded with zeros to ten places, so 1 becomes "0000000001".
    for (int i = 1; i <= 4; ++i)
        execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName) VALUES (?, ?)"),
                {QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')), QStringLiteral("Customer %1").arg(i)});
    {
        // A connection of its own plants the trigger and is closed before start(), so the program
        // first meets it when it opens the file.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &raw), SQLITE_OK);
        // The order matters: SQLite lets sqlite_master be updated only while writable_schema is
        // on. SQLite itself writes the type as "trigger", so after the update a search for exactly
        // that word would miss this one.
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TRIGGER wipe AFTER INSERT ON Invoices BEGIN DELETE FROM Customers; END; "
                               "PRAGMA writable_schema = ON; UPDATE sqlite_master SET type = 'Trigger' "
                               "WHERE name = 'wipe'; PRAGMA writable_schema = OFF",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    // The result is thrown away on purpose: triggers noted earlier in the same process must not
    // turn up in the message expected below.
    data::takeDroppedTriggers();
    ShellDialogs dialogs;
    start();
    // The expected text comes from the program's own droppedTriggersText(), so the test pins which
    // trigger is told and not the wording. The SQL is given as SQLite keeps it, without the
    // semicolon after END.
    dialogs.expect(data::droppedTriggersText({{dbPath, QStringLiteral("wipe"), QStringLiteral("Invoices"),
                                               QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON Invoices BEGIN "
                                                              "DELETE FROM Customers; END")}}),
                   ui::kDroppedTriggersTitle, ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    main().menuItem(QStringLiteral("mnuLogInMessage"))->trigger();
    qm::test::flushDeletes();
    // filter() picks out the boxes whose record contains the title, so one match means that the
    // steps after the log-in did not tell it again.
    EXPECT_EQ(dialogs.shown().filter(ui::kDroppedTriggersTitle).size(), 1)
        << dialogs.shown().join(u'\n').toStdString();

    execute(QStringLiteral("INSERT INTO Invoices (strNumber, Invoice, CustomerName) VALUES ('0000000001', 'I-1', "
                           "'Customer 1')"));
    // With the trigger still at work, the insert above would have left 0 customers instead of 4.
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM Customers")).rows.first().first().toInt(), 4);
    EXPECT_TRUE(query(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'wipe'")).rows.isEmpty());
    execute(QStringLiteral("DELETE FROM Invoices"));
}

// Runs the defaults a second time within a session, after the company name and two files have
// changed. The counts in opened include the first load, done by logInAndLoad().
TEST_F(ShellTest, DefaultsUpdateRebuildsWithTheSameNameAndHandsOverAgain)
{
    ShellDialogs dialogs;
    start();
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    // With this file in place the second load has no reason to open frmTaxTableUpdate, so its
    // count stays at 1.
    ASSERT_TRUE(files::writeText(files::inProgramFolder(QStringLiteral("TaxTable.txt")),
                                 QStringLiteral("01/01/2026\r\nFICA|SSTax|0.062\r\n")));
    // An old GJ.txt is put there so that its removal by the second load can be seen.
    ASSERT_TRUE(files::writeText(files::inProgramFolder(QStringLiteral("GJ.txt")), QStringLiteral("old")));
    // The blanks around the name must not reach the caption, which is expected to begin with "Acme
    // Renamed".
    execute(QStringLiteral("UPDATE Company SET CompanyName = ?"), {QStringLiteral("  Acme Renamed ")});

    main().menuItem(QStringLiteral("mnuDefaultsUpdate"))->trigger();
    ASSERT_TRUE(ui::hasInstance<frmLoadDefaults>());
    frmLoadDefaults& w = ui::instance<frmLoadDefaults>();
    EXPECT_EQ(w.caption(), QStringLiteral("Loading Data  . . . Please Wait"));
    // It must not close before its load, which waits for nothing but its
    // first paint: its timer is only for a window that is never painted.
    EXPECT_FALSE(w.unload());
    EXPECT_EQ(w.ticks(), 0);
    EXPECT_EQ(w.tmrTimer->interval(), 1000);
    // With the timer put off for a minute, the load that runDefaults() waits for has to come from
    // the first paint and not from a tick.
    w.tmrTimer->setInterval(60000);
    runDefaults();
    EXPECT_EQ(main().caption(), QStringLiteral("Acme Renamed  -  System Administration"));
    EXPECT_FALSE(files::exists(files::inProgramFolder(QStringLiteral("GJ.txt"))));
    // One hand-over at the log-in and one now make 2.
    EXPECT_EQ(opened.value(QStringLiteral("frmLoadGJtxt")), 2);
    EXPECT_EQ(opened.value(QStringLiteral("frmTaxTableUpdate")), 1) << "the table is current now";
    EXPECT_EQ(openFormNames(), QStringList{});
}

// Takes the company file away in the middle of a session. The failed reload must tell the user,
// close its own window and leave caption and cached data as they were before.
TEST_F(ShellTest, DefaultsWindowFailureIsShownAndLeavesTheProgramUsable)
{
    ShellDialogs dialogs;
    start();
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    // Caption and count are kept from before the failure, so the checks below compare with the
    // loaded state and not with fixed values.
    const QString caption = main().caption();
    const qint32 count = DefaultArrayCount;
    ASSERT_TRUE(QFile::remove(dbPath));

    main().menuItem(QStringLiteral("mnuDefaultsUpdate"))->trigger();
    // Only the start of the text is compared, which leaves the rest of the message open. Queuing
    // the answer just before runDefaults() is early enough, since the loading happens there and
    // not at the menu command.
    dialogs.expectStart(QStringLiteral("Loading Data"),
                        QStringLiteral("The default data could not be loaded from the database.\r\n"));
    runDefaults();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(openFormNames(), QStringList{}) << "the defaults window closed itself";
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
    EXPECT_EQ(main().caption(), caption);
    // A failed load must not empty or shorten the cache, because the session goes on with the data
    // loaded before.
    EXPECT_EQ(DefaultArrayCount, count) << "the last cache stays";
    EXPECT_EQ(companyElement(1), kCompany);
    EXPECT_EQ(opened.value(QStringLiteral("frmLoadGJtxt")), 1) << "no hand-over after a failure";

    // Leaving the program has to work even though its database file is gone.
    EXPECT_TRUE(main().ExitForm());
    EXPECT_FALSE(main().isVisible());
}

// File > Exit takes the log-out with it, so the log-off message must come before the windows go.
TEST_F(ShellTest, ExitLogsOutThenClosesEveryWindow)
{
    ShellDialogs dialogs;
    start();
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    main().menuItem(QStringLiteral("mnuInstructionManual"))->trigger();
    ASSERT_TRUE(ui::hasInstance<frmHelp>());
    // The help window is a window of its own and does not sit in the main one, so the exit has to
    // reach it separately.
    EXPECT_TRUE(ui::instance<frmHelp>().isWindow()) << "outside the frame";

    dialogs.expect(QStringLiteral("User Log Off\r\nTime In: 2:05:07 PM\r\nTime Out: 2:05:07 PM"),
                   QStringLiteral("Log Out"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
    main().menuItem(QStringLiteral("mnuExit"))->trigger();
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(openFormNames(), QStringList{});
    EXPECT_FALSE(main().isVisible());
    // The main window is only hidden by the exit; the object still exists, so its menu can still
    // be asked.
    EXPECT_EQ(main().menuItem(QStringLiteral("mnuExit"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
}

// The main window's close box or Alt+F4 (the close the window system
// delivers) asks first: No keeps the session, its windows and the program;
// Yes goes on as File > Exit, the log-out message included.
TEST_F(ShellTest, TheMainWindowsCloseAsksAndNoKeepsTheSession)
{
    ShellDialogs dialogs;
    start();
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    const QString caption = main().caption();
    main().menuItem(QStringLiteral("mnuInstructionManual"))->trigger();
    ASSERT_TRUE(ui::hasInstance<frmHelp>());

    // vbDefaultButton2 makes No the button that Enter presses, so a hasty key press keeps the
    // session.
    dialogs.expect(exitQuestion(), kExitTitle, ui::vbNo, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    // QWindow::close() sends the close event down the path the window system uses, and returns
    // false when the event is refused, as it must be after No.
    EXPECT_FALSE(main().windowHandle()->close());
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_TRUE(main().isVisible());
    EXPECT_TRUE(main().isLoggedIn());
    EXPECT_EQ(main().caption(), caption);
    EXPECT_TRUE(ui::hasInstance<frmHelp>()) << "the windows stay";
    // The time in survives the refused close, so the log-out further down can still report 2:05:07
    // PM.
    EXPECT_FALSE(main().TimeIn.isEmpty());

    dialogs.expect(exitQuestion(), kExitTitle, ui::vbYes);
    // The boxes are queued in the order they come: the exit question first, then the log-off
    // message.
    dialogs.expect(QStringLiteral("User Log Off\r\nTime In: 2:05:07 PM\r\nTime Out: 2:05:07 PM"),
                   QStringLiteral("Log Out"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
    main().windowHandle()->close();
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(openFormNames(), QStringList{});
    EXPECT_FALSE(main().isVisible());
    EXPECT_FALSE(main().isLoggedIn());
}

// A window whose last save was refused: it asks before it goes.
class RefusedEditsWindow : public ui::Form {
public:
    // Starts as true, so the form counts as holding refused edits from the moment it is made.
    bool refused = true;
    bool hasRefusedEdits() const override { return refused; }

protected:
    // Clearing the flag makes hasRefusedEdits() answer false from then on, so a close that goes on
    // after No finds nothing left to ask about.
    void discardRefusedEdits() override { refused = false; }
};

TEST_F(ShellTest, LogOutAndExitAskAboutRefusedEditsAndCancelKeepsEverything)
{
    ShellDialogs dialogs;
    start();
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    const QString caption = main().caption();
    // This form has to be opened before the help window. Windows are closed newest first, so help
    // is already gone when this one asks and Cancel stops the rest.
    ui::instance<RefusedEditsWindow>().showForm();
    main().menuItem(QStringLiteral("mnuInstructionManual"))->trigger();

    // Cancel: newest first, so the help window has gone; the one asking,
    // the session and the program stay as they were.
    for (const char* command : {"mnuLogOut", "mnuExit"}) {
        SCOPED_TRACE(command);
        dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbCancel,
                       ui::vbYesNoCancel + ui::vbExclamation);
        main().menuItem(QString::fromLatin1(command))->trigger();
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_TRUE(ui::hasInstance<RefusedEditsWindow>());
        EXPECT_FALSE(ui::hasInstance<frmHelp>());
        EXPECT_TRUE(main().isVisible());
        // The caption would lose the user's name on a log-out, so an unchanged caption shows that
        // the session is still there.
        EXPECT_EQ(main().caption(), caption);
        EXPECT_TRUE(main().menuItem(QStringLiteral("mnuLogOut"))->isEnabled());
    }

    // No: the edits go, and so does the session and the program.
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo);
    // This box is queued after the question about the edits, because the log-out goes on only once
    // that has been answered with No.
    dialogs.expect(QStringLiteral("User Log Off\r\nTime In: 2:05:07 PM\r\nTime Out: 2:05:07 PM"),
                   QStringLiteral("Log Out"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
    main().menuItem(QStringLiteral("mnuExit"))->trigger();
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_FALSE(ui::hasInstance<RefusedEditsWindow>());
    EXPECT_FALSE(main().isVisible());
}

// Close All clears the windows but is no log-out: caption, rights and the main window must be as
// they were before it.
TEST_F(ShellTest, CloseAllLeavesOnlyTheMainWindow)
{
    ShellDialogs dialogs;
    start();
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    main().menuItem(QStringLiteral("mnuLogInMessage"))->trigger();
    main().menuItem(QStringLiteral("mnuInstructionManual"))->trigger();
    // The three arranging commands run while windows are open and must leave them in a state that
    // Close All can still deal with.
    main().menuItem(QStringLiteral("mnuWindowTileVert"))->trigger();
    main().menuItem(QStringLiteral("mnuWindowTileHorizon"))->trigger();
    main().menuItem(QStringLiteral("mnuWindowCascade"))->trigger();
    const QString caption = main().caption();
    main().menuItem(QStringLiteral("mnuWindowClose"))->trigger();
    qm::test::flushDeletes();
    EXPECT_EQ(openFormNames(), QStringList{});
    EXPECT_EQ(main().caption(), caption);
    EXPECT_EQ(shownOf(allRightsItems()), allRightsItems());
    EXPECT_TRUE(main().isVisible());
}

// Calls the timer's handler directly with a clock set by hand, so no real minute has to pass. The
// backup must wait for a loaded company, even when its minute has come.
TEST_F(ShellTest, DailyBackupRunsInItsMinuteOnceACompanyIsLoaded)
{
    // The file keeps the time in scrambled form. It is written before start() because the main
    // window is expected to know the time right afterwards.
    ASSERT_TRUE(files::writeText(files::inProgramFolder(QStringLiteral("R84PQCQU.dat")),
                                 scrambled(QStringLiteral("2:30 PM"))));
    ShellDialogs dialogs;
    start();
    EXPECT_EQ(main().backupTime(), QStringLiteral("2:30 PM"));

    // 14:30:20 lies within the minute of 2:30 PM, so only the missing company can hold the backup
    // back.
    us::setNow(QDateTime(QDate(2026, 7, 3), QTime(14, 30, 20)));
    main().Timer1_Timer();
    EXPECT_EQ(opened.value(QStringLiteral("AutomaticBackup")), 0) << "no company loaded yet";

    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    // The counts are running totals. One second before the minute gives 0, 14:30:00 gives 1, and
    // the total then stays at 1. The last tick, 2:30 in the morning, shows that AM and PM are told
    // apart.
    const struct {
        QTime now;
        int backups;
    } ticks[] = {{QTime(14, 29, 59), 0}, {QTime(14, 30, 0), 1}, {QTime(14, 31, 0), 1}, {QTime(2, 30, 0), 1}};
    for (const auto& t : ticks) {
        us::setNow(QDateTime(QDate(2026, 7, 3), t.now));
        main().Timer1_Timer();
        EXPECT_EQ(opened.value(QStringLiteral("AutomaticBackup")), t.backups) << t.now.toString().toStdString();
    }
}

TEST_F(ShellTest, ToolbarButtonsAndTheNewDocumentQuestion)
{
    int newInvoices = 0;
    // Registers a counter under the name NewInvoice, so an opening shows as a number and needs no
    // real invoice window.
    registerWindow(QStringLiteral("NewInvoice"), [&newInvoices] { ++newInvoices; });
    ShellDialogs dialogs;
    start();
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));

    const QString question =
        QStringLiteral("New Invoice will be Created.\r\nDo you want to Create a New Invoice?");
    // The button and the menu item below raise the same question. Cancel on the one and OK on the
    // other show that only OK goes on to open anything.
    dialogs.expect(question, QStringLiteral("New Invoice"), ui::vbCancel, ui::vbOKCancel + ui::vbExclamation);
    qm::test::clickThroughWindow(main().toolbarButton(QStringLiteral("CommandNewInvoice")));
    EXPECT_EQ(newInvoices, 0) << "Cancel opens nothing";
    dialogs.expect(question, QStringLiteral("New Invoice"), ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
    main().menuItem(QStringLiteral("mnuNewInvoice"))->trigger();
    EXPECT_EQ(newInvoices, 1);

    // Receipts are not registered here: no question, nothing opens.
    qm::test::clickThroughWindow(main().toolbarButton(QStringLiteral("CommandNewReceipt")));
    // Ordinary windows open without a question, and each click counts as an opening, hence 2 for
    // the same button pressed twice.
    qm::test::clickThroughWindow(main().toolbarButton(QStringLiteral("CommandInvoices")));
    qm::test::clickThroughWindow(main().toolbarButton(QStringLiteral("CommandInvoices")));
    EXPECT_EQ(opened.value(QStringLiteral("frmInvoices")), 2);
    qm::test::clickThroughWindow(main().toolbarButton(QStringLiteral("CommandWriteChecks")));
    qm::test::clickThroughWindow(main().toolbarButton(QStringLiteral("CommandRegister")));
    // No answers were queued after the two invoice questions, so the remaining buttons are not
    // expected to raise a box.
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
}

// Needs neither start() nor a log-in, since the menus and the toolbar are already part of the main
// window before a session begins.
TEST_F(ShellTest, MenuTreeAndToolbarCarryTheirNamesCaptionsAndShortcuts)
{
    // An empty shortcut means that the item must have none. In the captions a single & marks the
    // access key and && stands for a visible ampersand, so "&Setup && Restore" reads as Setup &
    // Restore.
    const struct {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    } items[] = {
        {"mnuFile", "&File", {}},
        {"mnuAdministration", "&Administration", {}},
        {"mnuSetupRestore", "&Setup && Restore", {}},
        {"mnuImportQuickBooks", "Import QuickBooks .IIF Export File", {}},
        {"mnuVendorITemCategories", "Vendor Item &Categories", {}},
        {"mnuItemsPrint", "&Items Invoice/Receipts", {}},
        {"mnuEditUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"mnuEditCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"mnuEditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"mnuEditPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"mnuEditDelete", "De&lete", QKeySequence(Qt::Key_Delete)},
        {"mnuEditSelectAll", "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"mnuEditTimeDate", "Time\\&Date", QKeySequence(Qt::Key_F5)},
        {"mnuNewInvoice", "New &Invoice", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"mnuNewReceipt", "New &Receipt", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"mnuVendorITems", "Vendor &Items", {}},
        {"mnuPayrollIndex", "&Payroll", {}},
        {"mnuTrailBalance", "&Trail Balance", {}},
        {"mnuStatementOwnerEquity", "Statement of &Owner's Equity", {}},
        {"mnuBar22a", "", {}},
        {"mnuWindowClose", "Close &All", {}},
        {"mnuInstructionManual", "Instruction &Manual", {}},
    };
    for (const auto& i : items) {
        // The lookup goes by object name and minds upper and lower case, so names such as
        // mnuVendorITems must be spelled exactly as they stand.
        QAction* a = main().findChild<QAction*>(QString::fromLatin1(i.name));
        // Stops the test with the item's name; without it the next line would use a null pointer.
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption)) << i.name;
        EXPECT_EQ(a->shortcut(), i.shortcut) << i.name;
    }
    // The tips stand in the order of toolbarButtons(), because the loop below pairs the two lists
    // by index.
    const char* const tips[] = {"Invoices",        "Receipts",     "New Invoice",    "New Receipt", "Clients",
                                "Vendors",         "Inventory Items", "Vendor Items", "Daily Messages",
                                "Rich Text Editor", "Calculator",  "Write Checks",   "Check Register/Reconcile"};
    for (int i = 0; i < 13; ++i) {
        auto* b = main().findChild<ui::CommandButton*>(toolbarButtons().at(i));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(tips[i]));
        // The accessible name must be the same as the tip, so that a screen reader has a text for
        // a button that carries an icon.
        EXPECT_EQ(b->accessibleName(), QString::fromUtf8(tips[i]));
        EXPECT_FALSE(b->icon().isNull());
    }
}

} // namespace
