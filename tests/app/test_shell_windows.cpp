#include "app/frmhelp.h"
#include "app/frmwelcomemessage.h"
#include "shell_fixture.h"
#include "platform/leave_paths.h"
#include "platform/savefailure.h"
#include "support/write_lock.h"

#include <QDir>
#include <QTextBrowser>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

class WindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The administrator is logged in: the menus touch the company only then.
        start();
        logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
        ASSERT_EQ(main().ConnectString, connectString);
    }

    void storeMessage(const QString& date, const QString& message)
    {
        execute(QStringLiteral("UPDATE LogInMessage SET DateCreated = ?, LogInMessage = ?"), {date, message});
    }

    QPair<QString, QString> storedMessage()
    {
        const data::QueryResult r = query(QStringLiteral("SELECT DateCreated, LogInMessage FROM LogInMessage"));
        EXPECT_EQ(r.rows.size(), 1);
        return {r.text(0, QStringLiteral("DateCreated")), r.text(0, QStringLiteral("LogInMessage"))};
    }

    frmWelcomeMessage& openEditor()
    {
        main().menuItem(QStringLiteral("mnuLogInMessage"))->trigger();
        EXPECT_TRUE(ui::hasInstance<frmWelcomeMessage>());
        return ui::instance<frmWelcomeMessage>();
    }
};

TEST_F(WindowTest, LogInMessageIsSavedOnCloseAfterAChange)
{
    us::setNow(QDateTime(QDate(2026, 5, 7), QTime(10, 0)));
    const struct {
        const char* stored;
        const char* typed; // nullptr: the box is left alone
        const char* shown; // the box after the close
        const char* saved; // nullptr: nothing written
    } cases[] = {
        {"Log In Message", nullptr, "Log In Message", "Log In Message"}, // loading counts as a change
        {"Employee Log In Message", nullptr, "Employee Log In Message", nullptr},
        {"Old", "  O'Neil | says hi  ", "O`Neil  says hi", "O`Neil  says hi"},
        {"Old", "", " ", " "},
        {" ", nullptr, " ", nullptr},       // the blank value alone is not saved
        {"Old", "x\r\ny", "x\r\ny", "x\r\ny"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored + std::string(" / ") + (c.typed ? c.typed : "-"));
        storeMessage(QStringLiteral("01/02/25"), QString::fromUtf8(c.stored));
        frmWelcomeMessage& w = openEditor();
        EXPECT_EQ(w.caption(), QStringLiteral("Employee Welcome Message"));
        EXPECT_EQ(w.TextLogInMessage->text(), QString::fromUtf8(c.stored));
        EXPECT_EQ(w.LabelDateCreated->caption(), QStringLiteral("01/02/25"));
        EXPECT_EQ(w.LabelDateCreated->toolTip(), QStringLiteral("Thursday, January 2, 2025"));
        if (c.typed) {
            w.TextLogInMessage->setFocus();
            w.TextLogInMessage->selectAll();
            QTest::keyClick(w.TextLogInMessage, Qt::Key_Delete);
            w.TextLogInMessage->setText(QString::fromUtf8(c.typed));
        }
        ui::MultiLineTextBox* box = w.TextLogInMessage;
        QString shownAfter;
        QObject::connect(box, &ui::MultiLineTextBox::Change, box, [&] { shownAfter = box->text(); });
        EXPECT_TRUE(w.unload(ui::UnloadMode::ControlMenu));
        qm::test::flushDeletes();
        if (c.saved) {
            EXPECT_EQ(storedMessage(), qMakePair(QStringLiteral("05/07/26"), QString::fromUtf8(c.saved)));
        } else {
            EXPECT_EQ(storedMessage(), qMakePair(QStringLiteral("01/02/25"), QString::fromUtf8(c.stored)));
        }
        if (!shownAfter.isEmpty()) {
            EXPECT_EQ(shownAfter, QString::fromUtf8(c.shown)) << "the cleaned text goes back into the box";
        }
    }
}

// With no message stored (none made, or the one there let go by No to the
// question about a message deleted elsewhere), the editor shows its own
// texts and takes typing it stores: the close stores it as the message.
TEST_F(WindowTest, LogInMessageEditorWithoutARowStoresWhatIsTypedAsANewOne)
{
    us::setNow(QDateTime(QDate(2026, 5, 7), QTime(10, 0)));
    const auto typeAndClose = [this](frmWelcomeMessage& w, const QString& text) {
        qm::test::fitMainWindow(w);
        qm::test::clickThroughWindow(w.TextLogInMessage);
        QTest::keyClick(w.TextLogInMessage, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.TextLogInMessage, text);
        qm::test::clickCloseBoxOf(&w);
        qm::test::flushDeletes();
        EXPECT_FALSE(ui::hasInstance<frmWelcomeMessage>());
    };
    const auto rows = [this] {
        QStringList out;
        const data::QueryResult r = query(QStringLiteral("SELECT DateCreated, LogInMessage FROM LogInMessage"));
        for (int i = 0; i < r.rows.size(); ++i)
            out << r.text(i, QStringLiteral("DateCreated")) + u'|' + r.text(i, QStringLiteral("LogInMessage"));
        return out;
    };
    {
        SCOPED_TRACE("none made");
        ShellDialogs dialogs; // nothing is asked
        execute(QStringLiteral("DELETE FROM LogInMessage"));
        frmWelcomeMessage& w = openEditor();
        EXPECT_EQ(w.TextLogInMessage->text(), QStringLiteral("Employee Log In Message"));
        EXPECT_EQ(w.LabelDateCreated->caption(), QStringLiteral("Date Entered"));
        typeAndClose(w, QStringLiteral("Welcome back"));
        EXPECT_EQ(rows(), QStringList{QStringLiteral("05/07/26|Welcome back")});
    }
    {
        SCOPED_TRACE("let go by No");
        ShellDialogs dialogs;
        frmWelcomeMessage& w = openEditor();
        execute(QStringLiteral("DELETE FROM LogInMessage"));
        dialogs.expect(ui::deletedElsewhereQuestion(QStringLiteral("The log-in message")),
                       QStringLiteral("Data Edit/Save"), ui::vbNo, ui::vbYesNoCancel + ui::vbExclamation);
        typeAndClose(w, QStringLiteral("Closed Monday"));
        EXPECT_TRUE(rows().isEmpty());
        // The next editor takes typing, and stores it.
        typeAndClose(openEditor(), QStringLiteral("Open Tuesday"));
        EXPECT_EQ(rows(), QStringList{QStringLiteral("05/07/26|Open Tuesday")});
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    }
}

TEST_F(WindowTest, LogInMessageLongerThanTheColumnIsCutNotLost)
{
    frmWelcomeMessage& w = openEditor();
    const QString typed = QString(255, u'm');
    w.TextLogInMessage->setText(typed);
    EXPECT_TRUE(w.unload());
    EXPECT_EQ(storedMessage().second, QString(254, u'm'));
}

TEST_F(WindowTest, LogInMessageThatCannotBeSavedKeepsTheWindowOpen)
{
    ShellDialogs dialogs;
    frmWelcomeMessage& w = openEditor();
    w.TextLogInMessage->setText(QStringLiteral("Keep me"));
    ASSERT_TRUE(QFile::remove(dbPath));
    // A missing file is nobody else's lock: said as it is, nothing to retry.
    // The text it could not store is asked about, never dropped unsaid:
    // Cancel keeps the window, No at the next close lets it go.
    dialogs.expect(QStringLiteral("The changes could not be saved.\r\nThe database file %1 does not exist.").arg(dbPath),
                   QStringLiteral("Data Edit/Save"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbCancel,
                   ui::vbYesNoCancel + ui::vbExclamation);
    EXPECT_FALSE(w.unload(ui::UnloadMode::ControlMenu));
    EXPECT_EQ(w.TextLogInMessage->text(), QStringLiteral("Keep me"));
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo, ui::vbYesNoCancel + ui::vbExclamation);
    EXPECT_TRUE(w.unload(ui::UnloadMode::ControlMenu)) << "a second close leaves at No";
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
}

// A message that could not be read takes no typing: the window does not
// open. Read when the file is free again, it opens as always.
TEST_F(WindowTest, LogInMessageThatCannotBeReadOpensNoWindow)
{
    for (const qm::test::WriteLock::Kind kind : {qm::test::WriteLock::Exclusive, qm::test::WriteLock::Reserved}) {
        SCOPED_TRACE(qm::test::lockKindName(kind));
        const bool refused = kind == qm::test::WriteLock::Exclusive;
        ShellDialogs dialogs;
        {
            qm::test::WriteLock lock(dbPath, kind);
            if (refused)
                dialogs.expect(QStringLiteral("The log-in message could not be read.\r\n") + ui::kLockedMessage,
                               QStringLiteral("Database Locked"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
            main().menuItem(QStringLiteral("mnuLogInMessage"))->trigger();
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
            qm::test::flushDeletes();
            EXPECT_EQ(ui::hasInstance<frmWelcomeMessage>(), !refused);
            for (ui::Form* f : ui::loadedForms())
                EXPECT_FALSE(qobject_cast<frmWelcomeMessage*>(f) && refused) << "a window left to type into";
        }
        main().menuItem(QStringLiteral("mnuLogInMessage"))->trigger();
        ASSERT_TRUE(ui::hasInstance<frmWelcomeMessage>());
        frmWelcomeMessage& w = ui::instance<frmWelcomeMessage>();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.TextLogInMessage->text(), storedMessage().second);
        EXPECT_TRUE(w.unload());
        qm::test::flushDeletes();
    }
}

// The log-in message changed or deleted at another workstation after the
// editor read it, closed by its close box. Changed there: said in words that
// match the box (their text named where the box keeps the typing), the date
// label showing theirs, nothing of theirs overwritten; then "Changes Not
// Saved" asks: Yes stores what is shown, No goes without it, Cancel stays
// and the next close stores what is shown. Deleted there: what was typed is
// asked about at once (stored again as shown, let go, or kept on show by
// Cancel, when the next close asks that one question again); untouched,
// their delete stands. Whatever way, the file holds what the user was told.
TEST_F(WindowTest, LogInMessageChangedOrDeletedElsewhereIsSaidAndStoredAsAnswered)
{
    us::setNow(QDateTime(QDate(2026, 5, 7), QTime(10, 0)));
    const QString deletedQuestion = ui::deletedElsewhereQuestion(QStringLiteral("The log-in message"));
    const auto typedOver = [](const char* theirs) {
        return qm::test::changedElsewhereCauseText()
               + ui::changedElsewhereAdvice({{QStringLiteral("The log-in message"), QString::fromLatin1(theirs)}});
    };
    const char* const theirChange =
        "UPDATE LogInMessage SET DateCreated = '05/06/26', LogInMessage = 'Inventory Friday'";
    const int none = 0;
    const struct {
        const char* name;
        const char* typed;     // nullptr: the box is left alone
        const char* elsewhere; // the other workstation's statements, ';' between
        QString said;          // at the first close ("" nothing)
        ui::MsgBoxResult answer;
        int asked;             // the answer to "Changes Not Saved" then (none: not asked)
        const char* shown;     // the box once told
        const char* dateShown; // the label once told
        const char* storedThen;   // the message stored while told ("" no row)
        const char* storedAfter;  // ... once the window is gone
    } cases[] = {
        {"typed, changed there, Cancel", "Closed Monday", theirChange, typedOver("Inventory Friday"), ui::vbOK,
         ui::vbCancel, "Closed Monday", "05/06/26", "Inventory Friday", "Closed Monday"},
        {"typed, changed there, Yes", "Closed Monday", theirChange, typedOver("Inventory Friday"), ui::vbOK, ui::vbYes,
         "Closed Monday", "05/06/26", "Inventory Friday", "Closed Monday"},
        {"typed, changed there, No", "Closed Monday", theirChange, typedOver("Inventory Friday"), ui::vbOK, ui::vbNo,
         "Closed Monday", "05/06/26", "Inventory Friday", "Inventory Friday"},
        {"left alone, changed there", nullptr, theirChange, qm::test::changedElsewhereText(), ui::vbOK, ui::vbCancel,
         "Inventory Friday", "05/06/26", "Inventory Friday", "Inventory Friday"},
        {"typed, its date changed there", "Closed Monday", "UPDATE LogInMessage SET DateCreated = '05/06/26'",
         qm::test::changedElsewhereText(), ui::vbOK, ui::vbCancel, "Closed Monday", "05/06/26", "Log In Message",
         "Closed Monday"},
        {"typed, deleted there, stored again", "Closed Monday", "DELETE FROM LogInMessage", deletedQuestion,
         ui::vbYes, none, "Closed Monday", "01/02/25", "", "Closed Monday"},
        {"typed, deleted there, let go", "Closed Monday", "DELETE FROM LogInMessage", deletedQuestion, ui::vbNo, none,
         "Closed Monday", "01/02/25", "", ""},
        {"typed, deleted there, kept on show", "Closed Monday", "DELETE FROM LogInMessage", deletedQuestion,
         ui::vbCancel, none, "Closed Monday", "01/02/25", "", "Closed Monday"},
        // Nothing typed: their delete stands, as a save finding no row stores nothing.
        {"left alone, deleted there", nullptr, "DELETE FROM LogInMessage", QString(), ui::vbOK, none,
         "Log In Message", "01/02/25", "", ""},
        {"typed, made again there", "Closed Monday",
         "DELETE FROM LogInMessage;INSERT INTO LogInMessage VALUES ('05/06/26','Restored')", typedOver("Restored"),
         ui::vbOK, ui::vbCancel, "Closed Monday", "05/06/26", "Restored", "Closed Monday"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        execute(QStringLiteral("DELETE FROM LogInMessage"));
        execute(QStringLiteral("INSERT INTO LogInMessage VALUES ('01/02/25','Log In Message')"));
        ShellDialogs dialogs;
        frmWelcomeMessage& w = openEditor();
        QPointer<frmWelcomeMessage> window = &w;
        qm::test::fitMainWindow(w);
        if (c.typed) {
            qm::test::clickThroughWindow(w.TextLogInMessage);
            QTest::keyClick(w.TextLogInMessage, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w.TextLogInMessage, QString::fromLatin1(c.typed));
        }
        for (const QString& statement : QString::fromLatin1(c.elsewhere).split(u';', Qt::SkipEmptyParts))
            execute(statement);
        const auto storedNow = [this] {
            const data::QueryResult r = query(QStringLiteral("SELECT LogInMessage FROM LogInMessage"));
            EXPECT_LE(r.rows.size(), 1);
            return r.rows.isEmpty() ? QString() : r.text(0, QStringLiteral("LogInMessage"));
        };
        const auto seen = [&] {
            EXPECT_EQ(w.TextLogInMessage->text(), QString::fromLatin1(c.shown)) << "what the words speak of";
            EXPECT_EQ(storedNow(), QString::fromLatin1(c.storedThen));
        };

        if (!c.said.isEmpty())
            dialogs
                .expect(c.said, QStringLiteral("Data Edit/Save"), c.answer,
                        c.answer == ui::vbOK ? ui::vbOKOnly + ui::vbExclamation : ui::vbYesNoCancel + ui::vbExclamation)
                .whileShown(seen);
        if (c.asked != none)
            dialogs
                .expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::MsgBoxResult(c.asked),
                        ui::vbYesNoCancel + ui::vbExclamation)
                .whileShown([&] {
                    seen();
                    EXPECT_EQ(w.LabelDateCreated->caption(), QString::fromLatin1(c.dateShown));
                });
        qm::test::clickCloseBoxOf(&w);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        if (c.asked == ui::vbCancel) {
            ASSERT_TRUE(ui::hasInstance<frmWelcomeMessage>());
            seen();
            qm::test::clickCloseBoxOf(&w);
        }
        if (c.answer == ui::vbCancel) {
            // Nothing more was asked; the next close asks that one question
            // again, and Yes stores what is shown.
            ASSERT_TRUE(ui::hasInstance<frmWelcomeMessage>());
            seen();
            dialogs.expect(c.said, QStringLiteral("Data Edit/Save"), ui::vbYes, ui::vbYesNoCancel + ui::vbExclamation);
            qm::test::clickCloseBoxOf(&w);
        }
        qm::test::flushDeletes();
        EXPECT_TRUE(window.isNull());
        EXPECT_FALSE(ui::hasInstance<frmWelcomeMessage>());
        EXPECT_EQ(storedNow(), QString::fromLatin1(c.storedAfter));
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    }
}

TEST_F(WindowTest, HelpWindowBrowsesTheManualOutsideTheFrame)
{
    ShellDialogs dialogs; // no box may appear
    // No Help folder: the window opens all the same.
    main().menuItem(QStringLiteral("mnuInstructionManual"))->trigger();
    frmHelp& first = ui::instance<frmHelp>();
    EXPECT_EQ(first.caption(), QStringLiteral("Quillmont - Instruction Manual"));
    EXPECT_EQ(first.subWindow(), nullptr);
    EXPECT_EQ(first.currentPage(), QString());
    first.LabelBack_Click();
    first.LabelForward_Click();
    EXPECT_TRUE(first.unload());
    qm::test::flushDeletes();

    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Help")));
    const QString index = dir.filePath(QStringLiteral("Help/index.html"));
    const QString page = dir.filePath(QStringLiteral("Help/page2.html"));
    ASSERT_TRUE(files::writeText(index, QStringLiteral("<html><body><a href=\"page2.html\">Next</a></body></html>")));
    ASSERT_TRUE(files::writeText(page, QStringLiteral("<html><body>Second</body></html>")));

    main().menuItem(QStringLiteral("mnuInstructionManual"))->trigger();
    frmHelp& w = ui::instance<frmHelp>();
    EXPECT_EQ(w.currentPage(), index);
    EXPECT_EQ(w.LabelBack->caption(), QStringLiteral("  < &Back"));
    EXPECT_EQ(w.LabelForward->caption(), QStringLiteral("  Forward > "));
    EXPECT_EQ(w.LabelIndex->toolTip(), QStringLiteral("Return to Table of Contents"));
    w.Navigate(page);
    EXPECT_EQ(w.currentPage(), page);
    w.LabelBack_Click();
    EXPECT_EQ(w.currentPage(), index);
    w.LabelForward_Click();
    EXPECT_EQ(w.currentPage(), page);
    w.LabelForward_Click();
    EXPECT_EQ(w.currentPage(), page) << "no later page: nothing happens";

    // Opening again brings it forward on the same page.
    main().menuItem(QStringLiteral("mnuInstructionManual"))->trigger();
    EXPECT_EQ(&ui::instance<frmHelp>(), &w);
    EXPECT_EQ(w.currentPage(), page);

    const QString web = QStringLiteral("https://example.invalid/Manual/File/Administration/SetupRestore/"
                                       "ImportQuickbooks/ImportQuickbooks.html");
    w.Navigate(web);
    EXPECT_EQ(w.currentPage(), web);
    EXPECT_TRUE(w.WebBrowser->toHtml().contains(QStringLiteral("ImportQuickbooks.html")));
    w.LabelIndex_Click();
    EXPECT_EQ(w.currentPage(), index);

    w.resize(900, 700);
    QApplication::processEvents();
    EXPECT_GT(w.WebBrowser->width(), 800);
}

TEST_F(WindowTest, OpenersShowTheWaitPointerOnlyWhileOpeningAndIgnoreUnknownNames)
{
    int calls = 0;
    ui::MousePointer during = ui::MousePointer::Default;
    registerWindow(QStringLiteral("frmProbe"), [&] {
        ++calls;
        during = ui::mousePointer();
    });
    registerWindow(QStringLiteral("frmThrows"), [] { throw std::runtime_error("load failed"); });

    EXPECT_FALSE(openWindow(QStringLiteral("frmNobody"), OpenKind::Single));
    EXPECT_TRUE(openWindow(QStringLiteral("frmProbe"), OpenKind::NewCascade));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(during, ui::MousePointer::Hourglass);
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
    EXPECT_THROW(openWindow(QStringLiteral("frmThrows"), OpenKind::Single), std::runtime_error);
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);

    QString caption;
    registerTextWindow(QStringLiteral("frmAdminSetup"), [&](const QString& c) { caption = c; });
    main().menuItem(QStringLiteral("mnuPaymentMethods"))->trigger();
    EXPECT_EQ(caption, QStringLiteral("Payment Methods"));
    main().menuItem(QStringLiteral("mnuEmployeePositions"))->trigger();
    EXPECT_EQ(caption, QStringLiteral("Position Titles - Employees"));

    for (const char* name : {"frmProbe", "frmThrows", "frmAdminSetup"})
        unregisterWindow(QString::fromLatin1(name));
    EXPECT_FALSE(isRegistered(QStringLiteral("frmProbe")));
}

} // namespace
