#pragma once
// The program as a user of an assistive program meets it: the shell logged
// in on its own desktop, and the assistive program (atclient.py) reaching
// its windows over the accessibility bus.
#include "app/every_window_shell.h"
#include "client.h"
#include "support/desktop.h"

#include "platform/connection.h"
#include "platform/lockwait.h"
#include "platform/lockwaitnotice.h"
#include "support/wait_watch.h"
#include "support/write_lock.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <functional>
#include <optional>
#include <utility>

namespace qm::app::test {

// How long a connection opened meanwhile waits for a lock.
class LockWaitsOf {
public:
    explicit LockWaitsOf(int milliseconds)
        : previous_(data::Connection::defaultBusyTimeout())
    {
        data::Connection::setDefaultBusyTimeout(milliseconds);
    }
    ~LockWaitsOf() { data::Connection::setDefaultBusyTimeout(previous_); }
    LockWaitsOf(const LockWaitsOf&) = delete;
    LockWaitsOf& operator=(const LockWaitsOf&) = delete;

private:
    int previous_;
};

// Runs `work` at the first slice of the next lock wait, on the interface
// thread, as the waiting notice comes.
class AtWaitStart {
public:
    explicit AtWaitStart(std::function<void()> work)
        : work_(std::move(work))
        , watch_([this](qint64) {
            if (work_)
                std::exchange(work_, nullptr)();
        })
    {
    }

private:
    std::function<void()> work_;
    qm::test::OnWait watch_;
};

// How long the tests wait for what the assistive program hears before they
// give up: far past what a loaded machine takes, and reached only when what
// was awaited never comes.
inline constexpr int kHeardWithinMs = 30000;

// The name an assistive program hears for `control`.
inline QString spokenName(QWidget* control)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    return face ? face->text(QAccessible::Name) : QString();
}

// The name an assistive program hears for the part of `control` the focus
// is at within it: an item view's current cell; else the control's own.
inline QString spokenFocusedPart(QWidget* control)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    auto* view = qobject_cast<QAbstractItemView*>(control);
    const QModelIndex at = view ? view->currentIndex() : QModelIndex();
    if (face && at.isValid() && face->tableInterface())
        if (QAccessibleInterface* cell = face->tableInterface()->cellAt(at.row(), at.column()))
            return cell->text(QAccessible::Name);
    return spokenName(control);
}

// The desktop's keyboard at `top`, as at a user's window they type into:
// asked for when elsewhere, then waited for until the X server has said
// so. A focus change it tells late (a window or list gone a while ago, on
// a busy machine) would otherwise leave no window to take the key.
inline bool keyboardAt(QWidget* top)
{
    const auto there = [top] {
        return QGuiApplication::focusWindow() == top->windowHandle() && QApplication::activeWindow() == top;
    };
    if (!there()) {
        top->raise();
        top->activateWindow();
    }
    return QTest::qWaitFor(there, kHeardWithinMs);
}

// A key as the keyboard sends it, once the desktop's keyboard is at the
// window in front (an open list or calendar takes it as it is).
inline void keyAtDesktop(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (!QApplication::activePopupWidget()) {
        QWidget* top = QApplication::activeModalWidget();
        if (!top)
            top = QApplication::activeWindow();
        if (!top)
            top = &MDIMain::instance();
        keyboardAt(top);
    }
    qm::test::keyThroughWindow(key, modifiers);
}

class BusShellTest : public EveryWindowShellTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(qm::test::Desktop::error(), QString()) << "no desktop with an accessibility bus";
        EveryWindowShellTest::SetUp();
        dialogs_.emplace();
        start();
        logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
        qm::test::flushDeletes();
        // Whatever a case before left the desktop's focus at.
        ASSERT_TRUE(keyboardAt(&main())) << "the main window never had the keyboard";
    }
    void TearDown() override
    {
        closePopups();
        dialogs_.reset();
        EveryWindowShellTest::TearDown();
    }
    // A list or calendar a failed case left open goes, so it takes no key
    // or click of what follows.
    static void closePopups()
    {
        for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
            QApplication::activePopupWidget()->close();
    }
    // The windows closed while a case's own answers to their questions
    // still stand, however the case ended.
    void closeWindows()
    {
        closePopups();
        main().closeChildWindows();
        qm::test::flushDeletes();
    }

    // The window a menu item opens or brings forward: the current one,
    // which is the active one only while the desktop's focus is at the
    // program.
    ui::Form* open(const char* command)
    {
        main().menuItem(QString::fromLatin1(command))->trigger();
        qm::test::flushDeletes();
        QMdiSubWindow* frame = main().mdiArea()->currentSubWindow();
        return frame ? frame->findChild<ui::Form*>() : nullptr;
    }

    // Once the windows to reach are there: it finds the program on the bus.
    void startClient() { ASSERT_EQ(client_.start(), QString()) << "the assistive program"; }

    // Notes whether the program answers the bus's edit of "box" while a
    // save waits; the other workstation lets go of `lock` once it has, where
    // `lockGoes`.
    void noteAnswerDuringWait(qm::test::WriteLock& lock, bool lockGoes)
    {
        answeredInWait_.reset();
        client_.onLine([this, &lock, lockGoes](const QString& line) {
            if (!line.startsWith(QLatin1String("done\tbox")))
                return;
            answeredInWait_ = data::LockWait::active();
            if (lockGoes)
                lock.release();
        });
    }

    // Once the edit is answered and every message box came (or four waits
    // passed), and what was held had its turn: it was answered during the
    // wait, and every box came.
    void expectAnsweredDuringWait(int waitMs)
    {
        (void)QTest::qWaitFor([&] { return answeredInWait_ && dialogs_->allAnswered(); }, std::max(4 * waitMs, 30000));
        qm::test::heldWorkDone();

        ASSERT_TRUE(answeredInWait_.has_value()) << client_.lines().join(u'\n').toStdString();
        EXPECT_TRUE(*answeredInWait_) << "the program answered the call during the wait";
        EXPECT_TRUE(dialogs_->allAnswered()) << dialogs_->shown().join(u'\n').toStdString();
    }

    // Once the program has answered a call made after what the test did:
    // every event it sent before is heard by then (atclient.py's sync).
    // The index of the answer's line (the lines' end where none came).
    qsizetype synced(qsizetype from)
    {
        const QString key = QString::number(++syncs_);
        client_.send({QStringLiteral("sync"), key});
        const QString answer = QStringLiteral("synced\t") + key;
        qsizetype at = -1;
        (void)QTest::qWaitFor([&] {
            at = client_.lines().indexOf(answer, from);
            return at >= 0;
        }, kHeardWithinMs);
        return at >= 0 ? at : client_.lines().size();
    }

    // What the assistive program heard ("role\tname", the lines that end
    // in a 1: focused, on show) from line `from` on, once a line `until`
    // accepts came (or kHeardWithinMs passed; no `until`: no wait) and the
    // program answered a call made after it.
    QStringList heardSince(qsizetype from, const std::function<bool(const QString&)>& until)
    {
        const auto heard = [&] {
            const QStringList lines = client_.lines().mid(from);
            return std::any_of(lines.begin(), lines.end(), until);
        };
        if (until)
            (void)QTest::qWaitFor(heard, kHeardWithinMs);
        const qsizetype to = synced(from);
        QStringList told;
        const QStringList lines = client_.lines();
        for (qsizetype i = from; i < to; ++i)
            if (lines.at(i).startsWith(QLatin1String("heard\t")) && lines.at(i).endsWith(QLatin1String("\t1")))
                told << lines.at(i).section(u'\t', 1, 2);
        return told;
    }

    std::optional<ShellDialogs> dialogs_;
    qm::test::AssistiveClient client_;
    std::optional<bool> answeredInWait_;
    int syncs_ = 0;
};

} // namespace qm::app::test
