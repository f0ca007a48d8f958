#include <QApplication>
#include <gtest/gtest.h>
#include <sodium.h>

#include "support/desktop.h"
#include "app/credentials.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "support/scripted_dialogs.h"
#include "support/write_lock.h"

#include <cstring>

// The program on a desktop of its own, reached over its accessibility bus.
// Listing the tests needs none.
int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    if (listing)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else
        qm::test::Desktop::start(false, true);
    if (!qm::test::Desktop::error().isEmpty() && !listing)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        qm::ui::Application app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        qm::test::setProgramLockWaitMs(qm::data::Connection::defaultBusyTimeout());
        qm::data::Connection::setDefaultBusyTimeout(100);
        // Passwords hashed and log-ins checked at the smallest limits: fast, and
        // every log-in's one check still of the same work.
        qm::app::setPasswordLimits({crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN});
        qm::test::ScriptedDialogs unscripted;
        result = RUN_ALL_TESTS();
    }
    // The display goes once the program has let go of it.
    qm::test::Desktop::stop();
    return result;
}
