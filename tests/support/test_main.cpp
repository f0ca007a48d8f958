#include <QApplication>
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/connection.h"
#include "support/scripted_dialogs.h"
#include "support/write_lock.h"

// Every test program gets one QApplication so that window tests can run
// offscreen beside the plain-function tests.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qm::ui::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A lock another connection holds is met at once rather than after the
    // five seconds a workstation waits for it.
    qm::test::setProgramLockWaitMs(qm::data::Connection::defaultBusyTimeout());
    qm::data::Connection::setDefaultBusyTimeout(100);
    // Under every test's own script: a prompt nobody scripted fails the test
    // it appears in instead of waiting for a click that never comes.
    qm::test::ScriptedDialogs unscripted;
    return RUN_ALL_TESTS();
}
