/*
 * Runs a Python helper as a child process and exchanges lines of tab-separated UTF-8 text with it.
 * send() writes a command; output arrives through Qt's events, where readLines() cuts it into
 * lines_ and calls the onLine callback. await() walks lines_ with taken_, which only moves
 * forward, so a line is returned or skipped once. start() comes before any command.
 */
#include "client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

namespace qm::test {

AssistiveClient::AssistiveClient()
{
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_, [this] { readLines(); });
}

AssistiveClient::~AssistiveClient()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.write("quit\n");
    process_.closeWriteChannel();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

QString AssistiveClient::start()
{
    process_.setProgram(QStringLiteral("/usr/bin/python3"));
    process_.setArguments({QStringLiteral(QM_ASSISTIVE_CLIENT), QString::number(QCoreApplication::applicationPid())});
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    if (!process_.waitForStarted(10000))
        return QStringLiteral("/usr/bin/python3 did not start");
    const QString first = await(QString(), 30000);
    if (first.startsWith(QLatin1String("ready")))
        return {};
    return first.isEmpty() ? QStringLiteral("the assistive program did not answer") : first;
}

void AssistiveClient::send(const QStringList& fields)
{
    process_.write((fields.join(u'\t') + u'\n').toUtf8());
    process_.waitForBytesWritten(1000);
}

void AssistiveClient::readLines()
{
    partial_ += process_.readAllStandardOutput();
    qsizetype end;
    // Bytes after the last newline stay in partial_: "done\tit" waits until "em\n" arrives, and a
    // character split between two reads is still decoded whole.
    while ((end = partial_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(partial_.left(end));
        partial_.remove(0, end + 1);
        lines_ << line;
        if (seen_)
            seen_(line);
    }
}

QString AssistiveClient::await(const QString& prefix, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        while (taken_ < lines_.size()) {
            // A line that does not match is passed over for good; an error line ends the wait
            // whatever the prefix.
            const QString line = lines_.at(taken_++);
            if (line.startsWith(prefix) || line.startsWith(QLatin1String("error")))
                return line;
        }
        if (waited.elapsed() > timeoutMs || process_.state() == QProcess::NotRunning)
            return {};
        // Handles events meanwhile, so that readLines() can add to lines_.
        QTest::qWait(10);
    }
}

bool AssistiveClient::find(const QString& key, const QString& window, const QString& role, const QString& name,
                           const QString& part)
{
    QStringList fields{QStringLiteral("find"), key, window, role, name};
    if (!part.isEmpty())
        fields << part;
    send(fields);
    // The empty prefix takes the next unread line whatever it says, so earlier replies must
    // already have been read.
    const QString line = await(QString(), 30000);
    return line == QStringLiteral("found\t") + key;
}

} // namespace qm::test
