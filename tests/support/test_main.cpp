#include <QApplication>
#include <gtest/gtest.h>
#include <sodium.h>

#include "app/credentials.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/rowidentity.h"
#include "support/desktop.h"
#include "support/scripted_dialogs.h"
#include "support/write_lock.h"

namespace {

// Tests of one suite share a process: a trigger one test's opening dropped
// is told by that test's windows or not at all, never by the next test's.
class NothingPendingFromTheTestBefore : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { qm::data::takeDroppedTriggers(); }
};

} // namespace

// Every test program gets one QApplication so that window tests can run
// offscreen beside the plain-function tests, or on a desktop with a window
// manager when asked (QM_DESKTOP=1).
int main(int argc, char** argv)
{
    if (!qm::test::Desktop::startWhenAsked(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qm::ui::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new NothingPendingFromTheTestBefore);
    // A lock another connection holds is met at once rather than after the
    // five seconds a workstation waits for it.
    qm::test::setProgramLockWaitMs(qm::data::Connection::defaultBusyTimeout());
    qm::data::Connection::setDefaultBusyTimeout(100);
    // Passwords hashed and log-ins checked at the smallest limits: fast, and
    // every log-in's one check still of the same work.
    qm::app::setPasswordLimits({crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN});
    // Under every test's own script: a prompt nobody scripted fails the test
    // it appears in instead of waiting for a click that never comes.
    qm::test::ScriptedDialogs unscripted;
    return RUN_ALL_TESTS();
}
