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

namespace qm::test {

// `command` gives it (a click); `boxesBefore` message boxes the command
// shows ahead of the wait are read first too.
inline void expectOneWaitSaidWhileHeld(ScriptedDialogs& dialogs, const QString& dbPath, WriteLock::Kind kind,
                                       bool refused, const std::function<void()>& command, int boxesBefore = 0)
{
    constexpr int kReadMs = 1500;
    const int aheadMs = boxesBefore * kReadMs;
    dialogs.answerAfter(kReadMs);
    WriteLock lock(dbPath, kind);
    // Past one wait and its box read, with room for a busy machine, and
    // short of two waits: a command that waited twice ends after the lock
    // has gone (a second wait is counted too).
    lock.releaseAfter(aheadMs + programLockWaitMs() + kReadMs + 3000);
    if (refused)
        dialogs.expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK,
                       ui::vbOKOnly + ui::vbInformation);
    NoticeAt during(aheadMs + programLockWaitMs() / 2);
    WaitCounter counted;
    QElapsedTimer took;
    took.start();
    command();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(WaitCounter::waits, refused ? 1 : 0);
    if (refused) {
        EXPECT_GE(took.elapsed(), aheadMs + programLockWaitMs()) << "waited out";
        EXPECT_TRUE(lock.isHeld()) << "told after " << took.elapsed() << " ms, once the other had let go";
        EXPECT_EQ(during.seen(), ui::LockWaitNotice::text()) << "the window says that it waits";
        EXPECT_EQ(during.pointer(), ui::MousePointer::Hourglass);
    }
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
    dialogs.answerAfter(0);
}

} // namespace qm::test
