// A statement of the interface thread waiting for another workstation's
// lock: the events handled between its slices start nothing that would use
// a connection meanwhile, and the waiting connection refuses other use.
#include "platform/data.h"
#include "platform/lockwait.h"
#include "platform/lockwaitnotice.h"
#include "platform/multilinetextbox.h"
#include "platform/textbox.h"
#include "platform/timercontrol.h"
#include "support/event_loop_watch.h"
#include "platform/ui_helpers.h"
#include "support/from_elsewhere.h"
#include "support/wait_counter.h"
#include "support/wait_watch.h"
#include "support/write_lock.h"

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/savefailure.h"
#include "support/scripted_dialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QWindow>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

using namespace qm::data;

namespace {

// A file of one table, and a connection to it that waits as a workstation does.
struct LockWait_ : ::testing::Test {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DB.mdb"));
    Connection c;

    void SetUp() override
    {
        createDatabase(path, {TableDef{QStringLiteral("Notes"), {{QStringLiteral("Note"), 20}}}});
        c = Connection::openFile(path);
        c.setBusyTimeout(2 * qm::test::kLockHeldMs);
    }
};

} // namespace

TEST_F(LockWait_, WhatItsEventsStartWaitsForTheStatementAndTheWaitingConnectionTakesNoOtherUse)
{

    bool inStatement = false;
    int ticksInStatement = 0, ticks = 0;
    qm::ui::TimerControl timer;
    timer.setInterval(10);
    QObject::connect(&timer, &qm::ui::TimerControl::Timer, [&] {
        ++ticks;
        ticksInStatement += inStatement;
    });
    bool activeSeen = false;
    std::optional<ErrorKind> nested, nestedElsewhere;
    qint64 nestedElsewhereMs = -1;
    // A call posted from another thread is delivered inside the wait.
    qm::test::FromElsewhere posted(100, [&] {
        activeSeen = LockWait::active();
        try {
            c.query(QStringLiteral("SELECT count(*) FROM Notes"));
        } catch (const DataError& e) {
            nested = e.kind();
        }
        // Another connection's write begun there meets the lock too: it
        // does not wait beneath the waiting one.
        QElapsedTimer t;
        t.start();
        try {
            Connection other = Connection::openFile(path);
            other.setBusyTimeout(2 * qm::test::kLockHeldMs);
            other.execute(QStringLiteral("INSERT INTO Notes (Note) VALUES ('nested')"));
        } catch (const DataError& e) {
            nestedElsewhere = e.kind();
        }
        nestedElsewhereMs = t.elapsed();
    });

    qm::test::WriteLock lock(path);
    lock.releaseOnceWaited(qm::test::kLockHeldMs);
    QElapsedTimer took;
    took.start();
    inStatement = true;
    c.execute(QStringLiteral("INSERT INTO Notes (Note) VALUES (?)"), {QStringLiteral("typed")});
    inStatement = false;
    EXPECT_GE(took.elapsed(), qm::test::kLockHeldMs - 200) << "the insert waited for the lock";
    EXPECT_TRUE(activeSeen);
    EXPECT_EQ(nested, ErrorKind::Locked) << "no statement inside the waiting one";
    EXPECT_EQ(nestedElsewhere, ErrorKind::Locked);
    // Waiting, it would wait out its own busy timeout, twice the hold.
    EXPECT_LT(nestedElsewhereMs, qm::test::kLoopStillMs);
    EXPECT_EQ(ticksInStatement, 0);
    EXPECT_FALSE(LockWait::active());

    // The postponed tick comes once the statement is done.
    QElapsedTimer after;
    after.start();
    while (ticks == 0 && after.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(c.query(QStringLiteral("SELECT Note FROM Notes")).rows.size(), 1);
}

// An assistive program reads a window one question at a time, each asked
// once the last is answered, from another process. During a wait each is
// answered as it comes, within a slice, not kept for the slice's end: a
// screen reader reading a window of hundreds of controls would otherwise
// wait a slice per question, half a minute for payroll's.
TEST_F(LockWait_, QuestionsFromElsewhereAreAnsweredAsTheyComeDuringAWait)
{
    std::atomic<bool> asking{true};
    std::atomic<int> answered{0};

    int answeredInWait = 0;
    bool inStatement = false;
    // The questions are asked of it: one still on its way when the test
    // ends goes with it.
    QObject asked;
    // Stopped and joined however the test ends.
    struct Joined {
        std::atomic<bool>& asking;
        std::thread thread;
        ~Joined()
        {
            asking = false;
            if (thread.joinable())
                thread.join();
        }
    } reader{asking, {}};
    reader.thread = std::thread([&] {
        while (asking) {
            auto done = std::make_shared<QSemaphore>();
            QMetaObject::invokeMethod(
                &asked,
                [&, done] {
                    answeredInWait += inStatement && LockWait::active();
                    ++answered;
                    done->release();
                },
                Qt::QueuedConnection);
            // Answered, or given up on once the test is over.
            while (asking && !done->tryAcquire(1, 50)) {
            }
            // The answer travels back over the bus before the next question.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    int slices = 0;
    const qm::test::OnWait counting([&slices](qint64) { ++slices; });

    qm::test::WriteLock lock(path);
    lock.releaseOnceWaited(qm::test::kLockHeldMs / 4);
    inStatement = true;
    c.execute(QStringLiteral("INSERT INTO Notes (Note) VALUES (?)"), {QStringLiteral("typed")});
    inStatement = false;
    asking = false;
    reader.thread.join();
    QApplication::processEvents(); // the last question, still on its way
    ASSERT_GT(slices, 5) << "the insert waited";
    // One a slice at most when they wait for its end; many when answered
    // as they come.
    EXPECT_GT(answeredInWait, 3 * slices / 2) << answeredInWait << " answered in " << slices << " slices";
}

// What arrives from any source while a statement waits: timers and work put
// off fire once the wait is over, once each and in the order they came; a
// button pressed by an assistive program is clicked then too; keys typed
// meanwhile reach no box; a message box asked for meanwhile is not shown,
// and one "Database Locked" says so afterwards.
TEST_F(LockWait_, EverythingArrivingDuringAWaitRunsOnceAfterItInOrderAndKeysAndBoxesAreRefused)
{

    QWidget window;
    auto* box = new QLineEdit(&window);
    auto* button = new QPushButton(QStringLiteral("Delete"), &window);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    QApplication::processEvents();

    bool inStatement = false;
    QStringList ran;
    auto note = [&](const QString& what) { ran << (inStatement ? what + QStringLiteral(" inside") : what); };
    QTimer once;
    once.setSingleShot(true);
    QObject::connect(&once, &QTimer::timeout, [&] { note(QStringLiteral("once")); });
    QTimer repeating;
    repeating.setInterval(10);
    QObject::connect(&repeating, &QTimer::timeout, [&] {
        note(QStringLiteral("repeating"));
        repeating.stop();
    });
    QObject::connect(button, &QPushButton::clicked, [&] { note(QStringLiteral("clicked")); });
    std::optional<qm::ui::MsgBoxResult> answered;

    qm::test::ScriptedDialogs dialogs;
    dialogs.expect(qm::ui::kLockedMessage, QStringLiteral("Database Locked"), qm::ui::vbOK,
                   qm::ui::vbOKOnly + qm::ui::vbInformation);
    // Given once the statement waits, by its own count.
    qm::test::WhenWaited first(100, [&] {
        once.start(40);
        repeating.start();
    });
    qm::test::WhenWaited second(qm::test::kLockHeldMs / 3, [&] {
        LockWait::afterWait(&window, [&] { note(QStringLiteral("afterWait")); });
        // As an assistive program presses a button: a click a moment later.
        button->animateClick();
        QTest::keyClicks(box, QStringLiteral("JUNK"));
        QTest::keyClick(&window, Qt::Key_Return);
        answered = qm::ui::msgBox(QStringLiteral("Delete the note?"), qm::ui::vbYesNo + qm::ui::vbQuestion);
        qm::ui::msgBox(QStringLiteral("A second box"));
    });

    qm::test::WriteLock lock(path);
    lock.releaseOnceWaited(qm::test::kLockHeldMs);
    inStatement = true;
    c.execute(QStringLiteral("INSERT INTO Notes (Note) VALUES (?)"), {QStringLiteral("typed")});
    inStatement = false;
    EXPECT_TRUE(ran.isEmpty()) << ran.join(u',').toStdString();
    EXPECT_EQ(answered, qm::ui::vbNo) << "refused as if cancelled";

    QElapsedTimer after;
    after.start();
    while ((ran.size() < 4 || !dialogs.allAnswered()) && after.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    qm::test::heldWorkDone();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("repeating"), QStringLiteral("once"), QStringLiteral("afterWait"),
                                QStringLiteral("clicked")}));
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(box->text(), QString()) << "keys typed during the wait reach no box";
    EXPECT_EQ(c.query(QStringLiteral("SELECT Note FROM Notes")).rows.size(), 1);
}

// The notice comes on the window the user last worked in, even when no
// window is active as the wait comes (a box just closed with no window
// manager to hand the focus back, or another program has it).
TEST_F(LockWait_, TheNoticeComesOnTheWindowLastWorkedInWhenNoneIsActive)
{
    QWidget first, worked, message;
    auto* box = new QLineEdit(&worked);
    auto* ok = new QPushButton(QStringLiteral("OK"), &message);
    for (QWidget* w : {&first, &worked, &message}) {
        w->resize(300, 200);
        w->show();
    }
    QApplication::setActiveWindow(&first);
    qm::test::clickThroughWindow(box);
    ASSERT_EQ(QApplication::focusWidget(), box);
    // A box comes, is answered and goes; the focus goes back to no window.
    qm::test::clickThroughWindow(ok);
    ASSERT_EQ(QApplication::focusWidget(), ok);
    message.hide();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    const auto noticeOn = [](const QWidget& w) {
        const auto* n = w.findChild<const qm::ui::LockWaitNotice*>(QString(), Qt::FindDirectChildrenOnly);
        return n && n->isVisible();
    };
    std::optional<bool> onWorked, onFirst;
    qm::test::WhenWaited look(qm::test::kLockHeldMs / 2, [&] {
        onWorked = noticeOn(worked);
        onFirst = noticeOn(first);
    });
    qm::test::WriteLock lock(path);
    lock.releaseOnceWaited(qm::test::kLockHeldMs);
    c.execute(QStringLiteral("INSERT INTO Notes (Note) VALUES ('typed')"));
    EXPECT_EQ(onWorked, true);
    EXPECT_EQ(onFirst, false);
}

namespace {

// A window of its own that counts the times it is asked to close.
struct CountingForm : qm::ui::Form {
    int* asked = nullptr;
    void Form_QueryUnload(bool&, qm::ui::UnloadMode) override { ++*asked; }
};

} // namespace

// A window asked to close during a wait (its close box, the window system's
// request) stays until the wait is over, then closes once, however often it
// was asked; what was held for it after that request is dropped with it,
// what came before runs in its turn.
TEST_F(LockWait_, AWindowAskedToCloseDuringAWaitClosesAfterItAndTakesTheWorkHeldForItAlong)
{
    int asked = 0;
    auto* form = new CountingForm;
    form->asked = &asked;
    form->setTopLevel(true);
    form->showForm();
    QPointer<CountingForm> open = form;
    auto* button = new QPushButton(QStringLiteral("Delete"), form);
    auto* ticking = new qm::ui::TimerControl(form);
    ticking->setEnabled(false);
    ticking->setInterval(5);
    QApplication::processEvents();

    QStringList ran;
    std::optional<bool> closedInside;
    QObject::connect(ticking, &qm::ui::TimerControl::Timer, [&] { ran << QStringLiteral("tick"); });
    qm::test::WhenWaited during(100, [&] {
        LockWait::afterWait(button, [&] { ran << QStringLiteral("given before the close"); });
        ticking->setEnabled(true);
        closedInside = form->windowHandle()->close();
        form->windowHandle()->close();
        LockWait::afterWait(button, [&] { ran << QStringLiteral("given after the close"); });
        LockWait::afterWait(form, [&] { ran << QStringLiteral("for the window after the close"); });
    });
    qm::test::WriteLock lock(path);
    lock.releaseOnceWaited(500);
    c.execute(QStringLiteral("INSERT INTO Notes (Note) VALUES (?)"), {QStringLiteral("typed")});
    EXPECT_EQ(closedInside, false) << "not while the statement waits";
    EXPECT_TRUE(open);

    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            qm::test::flushDeletes();
            return !open;
        },
        30000))
        << "closed once the wait was over";
    qm::test::heldWorkDone(); // what was held after the close had its turn
    EXPECT_EQ(ran, QStringList{QStringLiteral("given before the close")});
    EXPECT_EQ(asked, 1);
}

// A command waits for a lock once: once a statement of it has waited its
// time out, the rest of it gives up at once, through the press and release
// of its click and a box it shows, even one answered by a key. The user's
// next click is another command and waits again, wherever it comes; so does
// a command nobody typed, a while after one gave up.
TEST_F(LockWait_, ACommandWaitsOnceAndTheNextOneWaitsAgain)
{
    c.setBusyTimeout(150);
    qm::test::ScriptedDialogs dialogs;
    QWidget window;
    window.resize(200, 100);
    auto* button = new QPushButton(QStringLiteral("Save"), &window);
    button->setGeometry(10, 10, 100, 30);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    int refused = 0;
    auto insert = [&] {
        try {
            c.execute(QStringLiteral("INSERT INTO Notes (Note) VALUES ('typed')"));
        } catch (const DataError& e) {
            refused += e.kind() == ErrorKind::Locked;
        }
    };
    // The press checks at the window, before the button has it, as a box
    // being left is checked; the click saves.
    struct AtPress : QObject {
        std::function<void()> work;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress)
                work();
            return false;
        }
    } atPress;
    atPress.work = insert;
    window.windowHandle()->installEventFilter(&atPress);
    bool withBox = false;
    QObject::connect(button, &QPushButton::clicked, [&] {
        if (withBox) {
            // A key given to the box once it is up.
            QTimer::singleShot(0, [] {
                QTimer::singleShot(0, [] {
                    if (QWidget* box = QApplication::activeModalWidget())
                        QTest::keyClick(box, Qt::Key_Space);
                });
            });
            dialogs.expect(QStringLiteral("Not saved."), QStringLiteral("Quillmont"), qm::ui::vbOK);
            qm::ui::msgBox(QStringLiteral("Not saved."));
        }
        insert();
    });
    // Clicked at the window, which hands the press on to the button.
    auto click = [&] { QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 25)); };

    qm::test::WriteLock lock(path);
    qm::test::WaitCounter counted;
    click();
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(qm::test::WaitCounter::waits, 1) << "the release's statement gave up at once";

    withBox = true;
    click();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_GT(dialogs.inputAtBoxes(), 0);
    EXPECT_EQ(refused, 4);
    EXPECT_EQ(qm::test::WaitCounter::waits, 2) << "the next click waits again, once, its box answered";

    // Nobody typed these, a while later: the second goes on from the first.
    ASSERT_TRUE(qm::test::waitingAllowedAgain());
    insert();
    insert();
    EXPECT_EQ(refused, 6);
    EXPECT_EQ(qm::test::WaitCounter::waits, 3);

    // Given up before an event loop runs, as at the program's start: a click
    // delivered by that loop, deeper down, is a command of its own.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        click();
        loop.quit();
    });
    loop.exec();
    EXPECT_EQ(refused, 8);
    EXPECT_EQ(qm::test::WaitCounter::waits, 4);
}

// An assistive program's edits of a one-line or a multi-line box are typing.
// Given during a wait, the box shows what it showed until the wait is over,
// then they are made as typing is (its limit applies, a one-line box is left
// unchecked for its Validate, Change says so), in the order they came; an
// edit of part of the text only while the box still shows what it was made
// against. A box that takes no typing once the wait is over (hidden with its
// page, or locked) refuses them, as it refuses them outside a wait: it
// shows what it showed.
TEST_F(LockWait_, EditsGivenDuringAWaitAreMadeAsTypedOnceItIsOverIfTheBoxStillTakesTyping)
{
    enum class Meanwhile { Nothing, Written, Hidden, Locked };
    struct Case {
        const char* name;
        Meanwhile meanwhile; // what work held before the edits does to the box
        std::function<void(QAccessibleEditableTextInterface*)> edit;
        const char* after;
    } cases[] = {
        {"whole text replaced, past the limit", Meanwhile::Nothing,
         [](QAccessibleEditableTextInterface* e) { e->replaceText(0, 3, QStringLiteral("Longer text")); }, "Longe"},
        {"two edits in a row", Meanwhile::Nothing,
         [](QAccessibleEditableTextInterface* e) {
             e->insertText(1, QStringLiteral("XY"));
             e->deleteText(0, 1);
         },
         "XYbc"},
        {"part edited, box written meanwhile", Meanwhile::Written,
         [](QAccessibleEditableTextInterface* e) { e->insertText(1, QStringLiteral("XY")); }, "zzz"},
        {"whole replaced, box written meanwhile", Meanwhile::Written,
         [](QAccessibleEditableTextInterface* e) { e->replaceText(0, 3, QStringLiteral("new")); }, "new"},
        {"whole replaced, box hidden meanwhile", Meanwhile::Hidden,
         [](QAccessibleEditableTextInterface* e) { e->replaceText(0, 3, QStringLiteral("new")); }, "abc"},
        {"part edited, box locked meanwhile", Meanwhile::Locked,
         [](QAccessibleEditableTextInterface* e) { e->insertText(3, QStringLiteral("d")); }, "abc"},
    };
    struct Kind {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        std::function<QString(QWidget*)> text;
        std::function<void(QWidget*, const QString&)> write;
        std::function<void(QWidget*)> lock;
        std::function<void(QWidget*, int&)> countChanges;
    };
    const auto kindOf = []<class Box>(const char* name, const char* objectName) {
        return Kind{name,
                    [objectName](QWidget* parent) -> QWidget* {
                        auto* box = new Box(QString::fromLatin1(objectName), parent);
                        box->setMaxLength(5);
                        return box;
                    },
                    [](QWidget* box) { return static_cast<Box*>(box)->text(); },
                    [](QWidget* box, const QString& text) { static_cast<Box*>(box)->setText(text); },
                    [](QWidget* box) { static_cast<Box*>(box)->setLocked(true); },
                    [](QWidget* box, int& changes) {
                        QObject::connect(static_cast<Box*>(box), &Box::Change, [&changes] { ++changes; });
                    }};
    };
    const Kind kinds[] = {kindOf.operator()<qm::ui::TextBox>("one line", "TextNote"),
                          kindOf.operator()<qm::ui::MultiLineTextBox>("several lines", "TextNotes")};
    // A command that gave up before this one (nobody's typing either) lets
    // the next wait a second later.
    ASSERT_TRUE(qm::test::waitingAllowedAgain());
    for (const Kind& k : kinds)
        for (const Case& t : cases) {
            SCOPED_TRACE(std::string(k.name) + ": " + t.name);
            QWidget window;
            QWidget* box = k.make(&window);
            box->resize(200, 60);
            k.write(box, QStringLiteral("abc"));
            window.show();
            QApplication::processEvents();
            int changes = 0;
            k.countChanges(box, changes);
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(box);
            ASSERT_NE(spoken, nullptr);
            ASSERT_NE(spoken->editableTextInterface(), nullptr);

            std::optional<QString> shownInside;
            qm::test::WhenWaited given(100, [&] {
                LockWait::afterWait(box, [&] {
                    switch (t.meanwhile) {
                    case Meanwhile::Nothing: break;
                    case Meanwhile::Written: k.write(box, QStringLiteral("zzz")); break;
                    case Meanwhile::Hidden: box->hide(); break;
                    case Meanwhile::Locked: k.lock(box); break;
                    }
                });
                t.edit(spoken->editableTextInterface());
                shownInside = k.text(box);
            });
            qm::test::WriteLock lock(path);
            lock.releaseOnceWaited(300);
            changes = 0;
            c.execute(QStringLiteral("INSERT INTO Notes (Note) VALUES ('typed')"));
            qm::test::heldWorkDone();

            EXPECT_EQ(shownInside, QStringLiteral("abc"));
            EXPECT_EQ(k.text(box), QString::fromLatin1(t.after));
            const bool typed = k.text(box) != QLatin1String("zzz") && k.text(box) != QLatin1String("abc");
            if (auto* one = qobject_cast<qm::ui::TextBox*>(box)) {
                EXPECT_EQ(one->isUnchecked(), typed) << "checked when left or saved, as typing is";
            }
            EXPECT_EQ(changes > 0, k.text(box) != QLatin1String("abc"));

            // Outside a wait the same: a box that takes no typing refuses it
            // (a locked one is heard as no box to type into at all).
            if (QAccessibleEditableTextInterface* e = spoken->editableTextInterface();
                e && (t.meanwhile == Meanwhile::Hidden || t.meanwhile == Meanwhile::Locked)) {
                t.edit(e);
                EXPECT_EQ(k.text(box), QStringLiteral("abc"));
            }
        }
}

// The waits the tests shorten are the program's own: a command five
// seconds, a backup, a restore or an import six times that.
TEST(LockWaitLimits, AWorkstationWaitsFiveSecondsForALockAndABackupThirty)
{
    EXPECT_EQ(qm::test::programLockWaitMs(), 5000);
    const qm::test::RealLockWaits programs;
    EXPECT_EQ(Connection::defaultBusyTimeout(), 5000);
    EXPECT_EQ(Connection::longBusyTimeout(), 30000);
}
