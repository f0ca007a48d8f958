#pragma once
// The program as a user meets it: a program folder with one company, the
// shell started on it, the windows of later subsystems stood in for by
// counters, and every message box answered from a script.
#include "app/defaultcache.h"
#include "app/frmloaddefaults.h"
#include "app/frmlogin.h"
#include "app/mdimain.h"
#include "app/openers.h"
#include "app/shell.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "database/frmdsnlist.h"
#include "database/shellhooks.h"
#include "platform/controls.h"
#include "platform/data.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/ui_helpers.h"
#include "platform/usformat.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QMap>
#include <QPointer>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>
#include <sodium.h>
#include "support/whole_books.h"

namespace qm::app::test {

inline const QString kCompany = QStringLiteral("Acme Supply");
inline const QString kAdminName = QStringLiteral("System Administration");
inline const QString kDenied = QStringLiteral("Please Enter Correct User Name & Password.\r\n ");

// Scripted boxes, plus boxes whose text ends in a cause the system reports
// (matched by title and the start of the text).
class ShellDialogs : public qm::test::ScriptedDialogs {
public:
    ShellDialogs& expectStart(const QString& title, const QString& startsWith)
    {
        loose_.push_back({title, startsWith});
        return *this;
    }
    ~ShellDialogs() override
    {
        for (const auto& l : loose_)
            ADD_FAILURE() << "expected box never shown: " << l.first.toStdString() << ": "
                          << l.second.toStdString();
    }

protected:
    ui::MsgBoxResult showMessage(const QString& text, int style, const QString& title) override
    {
        if (!loose_.empty() && loose_.front().first == title && text.startsWith(loose_.front().second)) {
            loose_.pop_front();
            return ui::vbOK;
        }
        return ScriptedDialogs::showMessage(text, style, title);
    }

private:
    std::deque<std::pair<QString, QString>> loose_;
};

// The smallest hashing limits keep the log-ins fast.
inline QString quickHash(const QString& password)
{
    return hashPassword(password, crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN);
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previousFolder_ = files::programFolder();
        files::setProgramFolder(dir.path());
        us::setNow(QDateTime(QDate(2026, 7, 3), QTime(14, 5, 7)));
        dbPath = dir.filePath(QStringLiteral("DB.mdb"));
        const auto created = database::createCompanyDatabase(dbPath);
        ASSERT_TRUE(created.ok()) << created.error.toStdString();
        const auto dsn = database::writeDsnFile(dbPath, dir.path());
        ASSERT_TRUE(dsn.ok) << dsn.error.toStdString();
        connectString = database::connectStringFor(dsn.dsnPath);
        execute(QStringLiteral("UPDATE Company SET CompanyName = ?"), {kCompany});

        // Stand-ins for the windows of the subsystems above the shell.
        for (const QString& name : standIns())
            registerWindow(name, [this, name] { ++opened[name]; });
    }

    void TearDown() override
    {
        // Whatever is left open goes, the defaults window included.
        if (ui::hasInstance<frmLoadDefaults>())
            ui::instance<frmLoadDefaults>().prgLoad->setValue(100);
        ui::closeAll();
        qm::test::flushDeletes();
        qm::test::expectWholeBooks(dbPath);
        for (const QString& name : standIns())
            unregisterWindow(name);
        unregisterWindow(QStringLiteral("NewInvoice"));
        database::frmDSNList::onConnectString = nullptr;
        database::frmDSNList::onConnected = nullptr;
        database::ShellHooks::closeMainWindow = nullptr;
        DefaultArrayCount = 0;
        us::clearNow();
        files::setProgramFolder(previousFolder_);
    }

    static QStringList standIns()
    {
        return {QStringLiteral("frmLoadGJtxt"), QStringLiteral("frmTaxTableUpdate"),
                QStringLiteral("AutomaticBackup"), QStringLiteral("frmInvoices")};
    }

    void execute(const QString& sql, const data::Params& params = {})
    {
        data::Connection c = data::Connection::openFile(dbPath);
        c.execute(sql, params);
        c.close();
    }

    data::QueryResult query(const QString& sql, const data::Params& params = {})
    {
        data::Connection c = data::Connection::openFile(dbPath);
        data::QueryResult r = c.query(sql, params);
        c.close();
        return r;
    }

    void addEmployee(const QString& number, const QString& userName, const QString& password,
                     const QString& administration, const QString& accounting, const QString& first,
                     const QString& last, const QString& active = QStringLiteral("Yes"))
    {
        execute(QStringLiteral("INSERT INTO Employees (strNumber, UserName, Password, Active, Administration, "
                               "Accounting, FirstName, MiddleName, LastName) VALUES (?,?,?,?,?,?,?,?,?)"),
                {number, userName, quickHash(password), active, administration, accounting, first,
                 QStringLiteral(" "), last});
    }

    MDIMain& main() { return MDIMain::instance(); }

    // Starts the program: with the one definition in the folder the chooser
    // connects at once and the log-in window opens.
    void start()
    {
        startShell();
        qm::test::showActive(main());
    }

    frmLogIn& logInWindow()
    {
        EXPECT_TRUE(ui::hasInstance<frmLogIn>());
        return ui::instance<frmLogIn>();
    }

    // Types both boxes as a user does and presses Enter; the password
    // check runs beside the interface, and its outcome is waited for.
    void logIn(const QString& user, const QString& password)
    {
        frmLogIn& w = logInWindow();
        w.TextUserName->setFocus();
        QTest::keyClicks(w.TextUserName, user);
        w.TextPassword->setFocus();
        QTest::keyClicks(w.TextPassword, password);
        qm::test::clickThroughWindow(w.CommandEnter);
        waitForLogInCheck();
    }

    // Turns the event loop until the log-in window's check has ended and
    // its outcome was told (the window answering meanwhile).
    static void waitForLogInCheck()
    {
        if (!ui::hasInstance<frmLogIn>())
            return;
        QPointer<frmLogIn> w = &ui::instance<frmLogIn>();
        QDeadlineTimer deadline(60000);
        while (w && w->checking() && !deadline.hasExpired())
            QTest::qWait(2);
        EXPECT_FALSE(w && w->checking()) << "the password check never ended";
    }

    // The defaults window's run: its first tick comes as soon as it has
    // painted, often while the log-in's click is still being handled.
    void runDefaults()
    {
        // Waited for, not counted in turns: on a busy machine its tick comes late.
        (void)QTest::qWaitFor(
            [] {
                qm::test::flushDeletes();
                return !ui::hasInstance<frmLoadDefaults>();
            },
            60000);
        ASSERT_FALSE(ui::hasInstance<frmLoadDefaults>()) << "the defaults window ran and closed";
    }

    void logInAndLoad(const QString& user, const QString& password)
    {
        logIn(user, password);
        runDefaults();
    }

    void logOut(ShellDialogs& dialogs, const QString& timeIn)
    {
        dialogs.expect(QStringLiteral("User Log Off\r\nTime In: ") + timeIn
                           + QStringLiteral("\r\nTime Out: 2:05:07 PM"),
                       QStringLiteral("Log Out"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
        main().menuItem(QStringLiteral("mnuLogOut"))->trigger();
        qm::test::flushDeletes();
    }

    bool shown(const QString& item)
    {
        if (QAction* a = main().menuItem(item))
            return a->isVisible();
        return !main().toolbarButton(item)->isHidden();
    }

    QStringList shownOf(const QStringList& items)
    {
        QStringList out;
        for (const QString& i : items)
            if (shown(i))
                out << i;
        return out;
    }

    QStringList openFormNames()
    {
        QStringList names;
        for (ui::Form* f : ui::loadedForms())
            names << f->objectName();
        return names;
    }

    QTemporaryDir dir;
    QString dbPath;
    QString connectString;
    QMap<QString, int> opened;

private:
    QString previousFolder_;
};

} // namespace qm::app::test
