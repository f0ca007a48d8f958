// The walker's program: GoogleTest's, with the walk's own options taken out
// of the command line first.
//
//   test_walker                         a few seeds of every window (as CTest runs it)
//   test_walker --window Invoices --seed 7 --count 50 --steps 60
//   test_walker --replay walk-Invoices-7.steps
//   --no-cut: a failing walk is reported whole; --cut-seconds N: the cut's time (30);
//   --verbose: every walk's steps are printed
#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <sodium.h>

#include "app/credentials.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/rowidentity.h"
#include "support/desktop.h"
#include "support/write_lock.h"
#include "walk_cut.h"
#include "walk_options.h"

namespace {

class NothingPendingFromTheTestBefore : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { qm::data::takeDroppedTriggers(); }
};

// "--name value" or "--name=value" taken out of argv; false when absent.
bool takeOption(int& argc, char** argv, const char* name, QString& value)
{
    const QByteArray flag = QByteArray("--") + name;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        int used = 0;
        if (arg == flag && i + 1 < argc) {
            value = QString::fromLocal8Bit(argv[i + 1]);
            used = 2;
        } else if (arg.startsWith(flag + '=')) {
            value = QString::fromLocal8Bit(arg.mid(flag.size() + 1));
            used = 1;
        }
        if (used) {
            for (int j = i; j + used < argc; ++j)
                argv[j] = argv[j + used];
            argc -= used;
            return true;
        }
    }
    return false;
}

// "--name" taken out of argv; false when absent.
bool takeFlag(int& argc, char** argv, const char* name)
{
    const QByteArray flag = QByteArray("--") + name;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == flag) {
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            return true;
        }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // On a desktop with a window manager when asked (QM_DESKTOP=1).
    if (!qm::test::Desktop::startWhenAsked(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qm::walk::WalkerOptions& o = qm::walk::walkerOptions();
    QString value;
    if (takeOption(argc, argv, "seed", value))
        o.firstSeed = value.toULongLong();
    if (takeOption(argc, argv, "count", value))
        o.seeds = qMax(1, value.toInt());
    if (takeOption(argc, argv, "steps", value))
        o.steps = qMax(1, value.toInt());
    if (takeOption(argc, argv, "window", value))
        o.window = value;
    if (takeOption(argc, argv, "cut-seconds", value))
        o.cutSeconds = qMax(1, value.toInt());
    if (takeOption(argc, argv, "replay", value))
        o.replay = value;
    if (takeFlag(argc, argv, "no-cut"))
        o.cut = false;
    if (takeFlag(argc, argv, "verbose"))
        o.verbose = true;
    qm::ui::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new NothingPendingFromTheTestBefore);
    qm::test::setProgramLockWaitMs(qm::data::Connection::defaultBusyTimeout());
    qm::data::Connection::setDefaultBusyTimeout(100);
    // Passwords hashed and log-ins checked at the smallest limits: fast, and
    // every log-in's one check still of the same work.
    qm::app::setPasswordLimits({crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN});
    if (!o.replay.isEmpty())
        return qm::walk::replayFile(o.replay);
    return RUN_ALL_TESTS();
}
