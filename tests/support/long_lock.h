#pragma once
// A command given while another workstation holds the company file longer
// than the program waits, whatever the kind of its lock, each message box
// read a while before it is answered: one the lock refuses waits once,
// shows it as every window does (the notice, the wait cursor) and says
// "Database Locked" once, while the other still holds the file; one the
// lock lets through waits for nothing.
#include "platform/savefailure.h"
#include "support/notice_at.h"
#include "support/scripted_dialogs.h"
#include "support/wait_counter.h"
#include "support/write_lock.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qm::test {

// `command` gives it (a click); `boxesBefore` message boxes the command
// shows ahead of the wait are read first too.
inline void expectOneWaitSaidWhileHeld(ScriptedDialogs& dialogs, const QString& dbPath, WriteLock::Kind kind,
                                       bool refused, const std::function<void()>& command, int boxesBefore = 0)
{
    constexpr int kReadMs = 1500;
    const int aheadMs = boxesBefore * kReadMs;
    dialogs.answerAfter(kReadMs);
    const auto held = std::make_shared<WriteLock>(dbPath, kind);
    WriteLock& lock = *held;
    // Held until the command is over, so that "Database Locked" is said
    // while the other holds the file however long the machine takes; a
    // command that waited twice waits its second time out too, and is
    // counted. Let go only far past every wait, for a command that would
    // never end.
    lock.releaseAfter(10 * (aheadMs + programLockWaitMs() + kReadMs));
    if (refused)
        dialogs.expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK,
                       ui::vbOKOnly + ui::vbInformation)
            .whileShown([held = std::weak_ptr<WriteLock>(held)] {
                const auto lock = held.lock();
                EXPECT_TRUE(lock && lock->isHeld()) << "said once the other had let go";
            });
    NoticeAt during(programLockWaitMs() / 2);
    WaitCounter counted;
    QElapsedTimer took;
    took.start();
    command();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(WaitCounter::waits, refused ? 1 : 0);
    if (refused) {
        // A lower bound only: a busy machine takes longer.
        EXPECT_GE(took.elapsed(), aheadMs + programLockWaitMs()) << "waited out";
        EXPECT_TRUE(lock.isHeld()) << "told after " << took.elapsed() << " ms, once the other had let go";
        EXPECT_EQ(during.seen(), ui::LockWaitNotice::text()) << "the window says that it waits";
        EXPECT_EQ(during.pointer(), ui::MousePointer::Hourglass);
    }
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
    dialogs.answerAfter(0);
}

} // namespace qm::test
