#include "desktop.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace qm::test {

namespace {

QString g_error = QStringLiteral("the desktop was not started");
std::vector<pid_t> g_started; // each the leader of its own process group

// Runs `argv` with the write end of a pipe as descriptor `fd` in it, in a
// process group of its own (what a bus starts on demand joins it), and
// reads the line the program writes there once it is ready; or, with a
// `fifo` named, the line something it starts writes into that named pipe.
QString startAndRead(const std::vector<QByteArray>& argv, int fd, int timeoutMs, QString& line,
                     const QByteArray& fifo = {})
{
    int pipeFds[2] = {-1, -1};
    if (fifo.isEmpty() ? pipe(pipeFds) != 0
                       // Open for writing too: never waits for a writer, never ends early.
                       : (pipeFds[0] = open(fifo.constData(), O_RDWR | O_CLOEXEC)) < 0)
        return QStringLiteral("no pipe");
    const pid_t pid = fork();
    if (pid < 0)
        return QStringLiteral("cannot start %1").arg(QString::fromLocal8Bit(argv.front()));
    if (pid == 0) {
        setpgid(0, 0);
        // Gone with the test program, even one stopped by its timeout.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(pipeFds[0]);
        if (pipeFds[1] >= 0 && pipeFds[1] != fd) {
            dup2(pipeFds[1], fd);
            close(pipeFds[1]);
        }
        const int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, 0);
        dup2(quiet, 1);
        dup2(quiet, 2);
        std::vector<char*> args;
        for (const QByteArray& a : argv)
            args.push_back(const_cast<char*>(a.constData()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    setpgid(pid, pid);
    g_started.push_back(pid);
    if (pipeFds[1] >= 0)
        close(pipeFds[1]);
    QByteArray read;
    pollfd p{pipeFds[0], POLLIN, 0};
    while (!read.contains('\n')) {
        if (poll(&p, 1, timeoutMs) <= 0)
            break;
        char buffer[256];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        read.append(buffer, n);
    }
    close(pipeFds[0]);
    if (!read.contains('\n'))
        return QStringLiteral("%1 did not start").arg(QString::fromLocal8Bit(argv.front()));
    line = QString::fromLocal8Bit(read.left(read.indexOf('\n'))).trimmed();
    return {};
}

QString program(const char* name, const QStringList& places)
{
    for (const QString& place : places) {
        const QString path = QDir(place).filePath(QString::fromLatin1(name));
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return {};
}

} // namespace

QString Desktop::start(bool windowManager, bool accessibility)
{
    const QStringList bins{QStringLiteral("/usr/bin"), QStringLiteral("/bin")};
    const QString xvfb = program("Xvfb", bins);
    const QString dbus = program("dbus-daemon", bins);
    const QString launcher = accessibility ? program("at-spi-bus-launcher", {QStringLiteral("/usr/libexec"),
                                                                              QStringLiteral("/usr/lib/at-spi2-core")})
                                           : QStringLiteral("-");
    const QString wm = windowManager ? program("openbox", bins) : QStringLiteral("-");
    if (xvfb.isEmpty() || dbus.isEmpty() || launcher.isEmpty() || wm.isEmpty()) {
        g_error = QStringLiteral("missing: %1 (the packages xvfb, dbus-daemon%2)")
                      .arg(QStringList{xvfb.isEmpty() ? QStringLiteral("Xvfb") : QString(),
                                       dbus.isEmpty() ? QStringLiteral("dbus-daemon") : QString(),
                                       launcher.isEmpty() ? QStringLiteral("at-spi-bus-launcher") : QString(),
                                       wm.isEmpty() ? QStringLiteral("openbox") : QString()}
                               .join(u' ')
                               .simplified(),
                           QString(accessibility ? QStringLiteral(", at-spi2-core") : QString())
                               + (windowManager ? QStringLiteral(", openbox") : QString()));
        return g_error;
    }
    // An X server on the first free display, said once it takes clients.
    QString display;
    if (QString e = startAndRead({xvfb.toLocal8Bit(), "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                  "-nolisten", "tcp"},
                                 3, 15000, display);
        !e.isEmpty())
        return g_error = e;
    qputenv("DISPLAY", ":" + display.toLocal8Bit());
    // A session bus of its own: the accessibility bus is started from it.
    QString address;
    if (QString e = startAndRead({dbus.toLocal8Bit(), "--session", "--nofork", "--nopidfile", "--print-address=3"}, 3,
                                 15000, address);
        !e.isEmpty())
        return g_error = e;
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLocal8Bit());
    qunsetenv("AT_SPI_BUS_ADDRESS");
    if (windowManager) {
        // The window manager says it manages the screen by running its
        // startup command, which writes a line where this reads it.
        static QTemporaryDir folder;
        const QByteArray ready = QFile::encodeName(folder.filePath(QStringLiteral("wm-ready")));
        if (!folder.isValid() || mkfifo(ready.constData(), 0600) != 0)
            return g_error = QStringLiteral("no place to hear the window manager start");
        QString line;
        if (QString e = startAndRead({wm.toLocal8Bit(), "--sm-disable", "--startup",
                                      "/bin/sh -c 'echo ready > \"$0\"' " + ready},
                                     -1, 15000, line, ready);
            !e.isEmpty())
            return g_error = e;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (accessibility)
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    g_error.clear();
    std::atexit(&Desktop::stop);
    return g_error;
}

bool Desktop::startWhenAsked(int argc, char** argv)
{
    if (qgetenv("QM_DESKTOP") != "1")
        return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    if (const QString e = start(true, false); !e.isEmpty()) {
        std::fprintf(stderr, "QM_DESKTOP=1: no desktop with a window manager: %s\n", qPrintable(e));
        return false;
    }
    return true;
}

QString Desktop::error()
{
    return g_error;
}

void Desktop::stop()
{
    // The bus first: what it started goes with its group.
    for (auto it = g_started.rbegin(); it != g_started.rend(); ++it) {
        kill(-*it, SIGTERM);
        waitpid(*it, nullptr, 0);
    }
    g_started.clear();
}

} // namespace qm::test
