#pragma once
// An assistive program in a process of its own (atclient.py, on the
// assistive stack the desktop's users have), reaching the program's windows
// over the accessibility bus as a screen reader does. It answers each
// command with a line; lines that come while the program is busy (a lock
// wait handles its events between slices) reach onLine there.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace qm::test {

class AssistiveClient {
public:
    AssistiveClient();
    ~AssistiveClient();
    AssistiveClient(const AssistiveClient&) = delete;
    AssistiveClient& operator=(const AssistiveClient&) = delete;

    // Empty once it found the program on the bus, else why not.
    QString start();

    // Sends one command, its fields joined by tabs.
    void send(const QStringList& fields);
    // The next line from the client beginning with `prefix`, the events
    // handled meanwhile; empty after `timeoutMs`.
    QString await(const QString& prefix, int timeoutMs = 20000);
    // Finds a control (atclient.py's find) and keeps it as `key`.
    // `part`: its first part of that role instead (a combo box's text).
    bool find(const QString& key, const QString& window, const QString& role, const QString& name,
              const QString& part = {});

    // Told of every line as it comes, wherever the events are handled.
    void onLine(std::function<void(const QString&)> seen) { seen_ = std::move(seen); }
    QStringList lines() const { return lines_; }

private:
    void readLines();

    QProcess process_;
    QByteArray partial_;
    QStringList lines_;
    qsizetype taken_ = 0; // lines already returned by await
    std::function<void(const QString&)> seen_;
};

} // namespace qm::test
