/*
 * Finds the download host, fetches the tax table from it and puts it in place. The host is kept
 * scrambled in a file in the program folder and is turned into a URL ending in the table's file
 * name. The fetch blocks its caller in a local event loop and reports failure as text, not by an
 * exception. Its bytes go to the installer, which writes nothing until the content check has
 * passed.
 */
#include "setup/taxdownload.h"

#include "app/scramble.h"
#include "platform/textfile.h"
#include "setup/taxtable.h"

#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace qm::setup {

QString taxTableHostFilePath()
{
    return files::inProgramFolder(QStringLiteral("QMTXHOST.dat"));
}

QString taxTableHost()
{
    // A file that cannot be read, has no lines or holds just blanks ends the same way as no file:
    // an empty host.
    const std::optional<QStringList> lines = files::readLines(taxTableHostFilePath());
    if (lines && !lines->isEmpty()) {
        const QString host = app::unscrambled(lines->first()).trimmed();
        if (!host.isEmpty())
            return host;
    }
    return QString();
}

bool setTaxTableHost(const QString& host)
{
    return files::writeText(taxTableHostFilePath(), app::scrambled(host));
}

QUrl taxTableUrl(const QString& host)
{
    QString base = host.trimmed();
    // Every trailing slash is cut, so the joined path does not get a double one. A scheme already
    // given, such as http, is kept.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (!base.contains(QLatin1String("://")))
        base = QStringLiteral("https://") + base;
    return QUrl(base + QStringLiteral("/TaxTable.txt"));
}

FetchResult fetchTaxTable(const QUrl& url, int timeoutMs)
{
    FetchResult result;
    if (!url.isValid()) {
        result.error = QStringLiteral("the download address is not valid");
        return result;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer timeout restarts while data keeps arriving; this timer limits the whole
    // request, so a slow trickle ends too. The abort emits finished, which quits the loop.
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    guard.start(timeoutMs);
    // Had the reply finished already, its signal would be past and nothing would quit the loop.
    // User input is held back so that a second click cannot start another download during the
    // wait.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    guard.stop();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested before the status, which is 0 when no HTTP answer came. An abort by either timeout
    // arrives as OperationCanceledError.
    if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->error() == QNetworkReply::OperationCanceledError
                           ? QStringLiteral("the download site did not answer in time")
                           : reply->errorString();
    } else if (status < 200 || status >= 300) {
        result.error = QStringLiteral("the download site answered %1").arg(status);
    } else {
        result.bytes = reply->readAll();
        result.ok = true;
    }
    delete reply;
    return result;
}

QString taxTableDownloadFailedText(const QString& tablePath)
{
    return QStringLiteral("Download was not successfull.\r\n"
                          "An internet connection must be established.\r\n"
                          "If you wish to receive the Update File \r\n"
                          "by email please contact us.\r\n"
                          "\r\n"
                          "To install a tax table by hand, see \"Installing a tax table by hand\" in the README: "
                          "the table is the file %1.")
        .arg(QDir::toNativeSeparators(tablePath));
}

InstallResult installTaxTable(const QByteArray& bytes, const QString& path)
{
    InstallResult r;
    // The check comes before `path` is touched, so refused bytes leave the current table alone.
    if (const std::optional<QString> problem = downloadProblem(bytes)) {
        r.error = QStringLiteral("The downloaded file was not a tax table: ") + *problem + QLatin1Char('.');
        return r;
    }
    QString error;
    if (!files::writeBytes(path, bytes, &error)) {
        r.error = QStringLiteral("The tax table could not be written: ") + error;
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace qm::setup
