// Changing the built-in administrator's password from the command line.
#include "app/credentials.h"
#include "app/scramble.h"
#include "platform/textfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

using namespace qm::app;

namespace {

bool adminLogsIn(const QString& path, const char* user, const char* password)
{
    return CheckLogIn(QString::fromUtf8(user), QString::fromUtf8(password), LoadAdminCredentials(path),
                      nullptr)
        .success;
}

TEST(AdminPassword, SettingItReplacesTheKnownDefaultAndKeepsTheName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("L7QAX3MK.dat"));

    // A fresh installation: the file is written by the first start.
    ASSERT_TRUE(ensureAdminCredentialsFile(path));
    ASSERT_TRUE(adminLogsIn(path, "admin", "vuzt"));

    QString error;
    ASSERT_TRUE(setAdminPassword(path, QStringLiteral("Cobalt-9 river"), &error)) << error.toStdString();
    EXPECT_TRUE(adminLogsIn(path, "admin", "Cobalt-9 river"));
    EXPECT_FALSE(adminLogsIn(path, "admin", "vuzt")) << "the known password no longer opens the menu";

    const AdminCredentials stored = LoadAdminCredentials(path);
    EXPECT_EQ(stored.userName, QStringLiteral("admin"));
    EXPECT_TRUE(isPasswordHash(stored.password));
    const auto lines = qm::files::readLines(path);
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 2);
    for (const QString& line : *lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("Cobalt"))) << "never in clear";
        EXPECT_FALSE(unscrambled(line).contains(QStringLiteral("Cobalt")));
    }

    // A name changed in the file stays; only the password is replaced.
    ASSERT_TRUE(SaveAdminCredentials(path, QStringLiteral("boss"), QStringLiteral("x1")));
    ASSERT_TRUE(setAdminPassword(path, QStringLiteral("y2")));
    EXPECT_TRUE(adminLogsIn(path, "boss", "y2"));
    EXPECT_FALSE(adminLogsIn(path, "boss", "x1"));

    // Nothing to set: the file stays as it was.
    EXPECT_FALSE(setAdminPassword(path, QStringLiteral("   "), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(adminLogsIn(path, "boss", "y2"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("L7QAX3MK.dat")});
}

TEST(AdminPassword, TheOptionAsksTwiceAndRefusesWhatItCannotTrust)
{
    const struct {
        const char* name;
        QByteArray input;
        int exitCode;
        const char* logsIn; // the password that opens the menu afterwards
    } cases[] = {
        {"twice the same", "n3w pass\nn3w pass\n", 0, "n3w pass"},
        {"line ends of another system", "n3w pass\r\nn3w pass\r\n", 0, "n3w pass"},
        {"mistyped", "n3w pass\nn3w pas\n", 1, "vuzt"},
        {"empty", "\n\n", 1, "vuzt"},
        {"blanks only", "   \n   \n", 1, "vuzt"},
        {"input ends after one", "n3w pass\n", 1, "vuzt"},
        {"no input", "", 1, "vuzt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("L7QAX3MK.dat"));
        ASSERT_TRUE(ensureAdminCredentialsFile(path));
        QByteArray input = c.input;
        QBuffer in(&input);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QString shown;
        QTextStream out(&shown);
        EXPECT_EQ(runSetAdminPassword(in, out, path), c.exitCode);
        out.flush();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("New administrator password: "))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("n3w"))) << "the password is never written back";
        EXPECT_TRUE(adminLogsIn(path, "admin", c.logsIn));
    }
}

// The prompt reads from a terminal with its echo off, and gives the echo
// back afterwards; a pseudo terminal stands in for the user's.
TEST(AdminPassword, ThePromptSwitchesTheTerminalEchoOffWhileReading)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    auto echoOn = [slave] {
        termios t{};
        tcgetattr(slave, &t);
        return (t.c_lflag & ECHO) != 0;
    };
    ASSERT_TRUE(echoOn());

    {
        EchoOff quiet(slave);
        EXPECT_TRUE(quiet.active());
        EXPECT_FALSE(echoOn());
    }
    EXPECT_TRUE(echoOn()) << "restored";

    // The prompt reading from the terminal: a line typed while it waits is
    // not echoed back to the screen, and the echo is back afterwards.
    QFile in;
    ASSERT_TRUE(in.open(slave, QIODevice::ReadOnly | QIODevice::Unbuffered));
    QString shown;
    QTextStream out(&shown);
    std::optional<QString> typed;
    std::thread reader([&] { typed = readSecretLine(in, out, QStringLiteral("Password: "), slave); });
    for (int i = 0; i < 30000 && echoOn(); ++i)
        usleep(1000);
    EXPECT_FALSE(echoOn()) << "echo off while the prompt waits";
    // Joined whatever the write did: a thread left running ends the program.
    const ssize_t written = write(master, "t0p s3cret\n", 11);
    if (written != 11)
        ::close(master);
    reader.join();
    ASSERT_EQ(written, 11);
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(*typed, QStringLiteral("t0p s3cret"));
    EXPECT_TRUE(echoOn());
    out.flush();
    EXPECT_EQ(shown, QStringLiteral("Password: "));
    char buffer[256] = {};
    fcntl(master, F_SETFL, O_NONBLOCK);
    const ssize_t n = read(master, buffer, sizeof buffer - 1);
    const QByteArray screen(buffer, n > 0 ? int(n) : 0);
    EXPECT_FALSE(screen.contains("s3cret")) << screen.toStdString();

    // A pipe or a file is no terminal: nothing is switched.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    EXPECT_FALSE(EchoOff(pipeEnds[0]).active());
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    in.close();
    close(slave);
    close(master);
}

} // namespace
