/*
 * Runs the tax table download from end to end against a small HTTP server on the loopback address,
 * with the table and the host setting as files on disk. A test prepares the files it needs, then
 * compares what the window says and which bytes are left on disk. Message boxes that a click will
 * raise are queued on boxes beforehand, because the click goes through the whole exchange before
 * it returns. The server lives in the test's own thread, so it answers only while that thread
 * handles events.
 */
#include "setup_fixture.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>

#include "setup/frmtaxtableupdate.h"
#include "setup/taxdownload.h"
#include "setup/taxtable.h"

using namespace qm;
using namespace qm::setup;
using namespace qm::setup::test;

namespace {

// A small table that the content check accepts: a 2026 date, the three FICA figures and
// withholding lines for one period. Its year matches the 2026 the window reports; kOldTable below
// is a year behind, which is enough to make it stale.
const QByteArray kTable = "01/01/2026\r\n"
                          "FICA|SSTax|0.062\r\n"
                          "FICA|SSTaxBase|100\r\n"
                          "FICA|MedTax|0.0145\r\n"
                          "FedWith|Weekly|60.00\r\n"
                          "FedWith|Single|Weekly|0|51|0|0\r\n";
const QByteArray kOldTable = "01/01/2025\r\nFICA|SSTax|0.05\r\n";

// Answers every request on 127.0.0.1 with one canned HTTP response.
class LocalServer {
public:
    // Port 0 lets the system pick a free port, so runs side by side do not collide; host() reads
    // the port back afterwards. The handlers capture this, so the object has to stay where it was
    // built and outlive the exchange.
    explicit LocalServer(QByteArray status, QByteArray body)
        : status_(std::move(status))
        , body_(std::move(body))
    {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request may arrive in pieces. The bytes are gathered until the blank line
                    // that ends the headers; a GET has no body to wait for after it.
                    request_ += s->readAll();
                    if (!request_.contains("\r\n\r\n"))
                        return;
                    s->write("HTTP/1.1 " + status_ + "\r\nContent-Type: text/plain\r\nContent-Length: "
                             + QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // A constructor cannot use ASSERT_TRUE, so the outcome is kept for the test to check
        // through listening().
        listening_ = server_.listen(QHostAddress::LocalHost, 0);
    }
    bool listening() const { return listening_; }
    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    QByteArray request() const { return request_; }

private:
    QTcpServer server_;
    QByteArray status_;
    QByteArray body_;
    QByteArray request_;
    bool listening_ = false;
};

// A port on 127.0.0.1 nobody listens on.
QString closedHost()
{
    // Binding and closing again yields a port number that was free a moment ago, so a connection
    // there is refused instead of waiting for the timeout.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

QByteArray fileBytes(const QString& path)
{
    // The marker keeps a missing file apart from an empty one, and shows up as such in a failed
    // comparison.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QString kConfirmText = QStringLiteral("Current tax table will be downloaded.\r\nDo you want to Update the Tax Table?");
const QString kTitle = QStringLiteral("Tax Table Update");
// The six lines, the last one where the README tells how to put a table in
// place by hand, and the file it is: no e-mail address, no host.
QString failedText()
{
    return QStringLiteral("Download was not successfull.\r\n"
                          "An internet connection must be established.\r\n"
                          "If you wish to receive the Update File \r\n"
                          "by email please contact us.\r\n\r\n"
                          "To install a tax table by hand, see \"Installing a tax table by hand\" in the README: "
                          "the table is the file ")
        + QDir::toNativeSeparators(files::inProgramFolder(QStringLiteral("TaxTable.txt"))) + QLatin1Char('.');
}

} // namespace

using TaxTableDownload = SetupTest;

TEST_F(TaxTableDownload, HostComesFromTheSettingsFile)
{
    EXPECT_EQ(taxTableHost(), QString()) << "no host is built in";
    ASSERT_TRUE(setTaxTableHost(QStringLiteral("http://127.0.0.1:8080")));
    EXPECT_EQ(taxTableHost(), QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(taxTableUrl(taxTableHost()).toString(), QStringLiteral("http://127.0.0.1:8080/TaxTable.txt"));
    // A host without a scheme gets https, while one that names http keeps it; a slash at the end
    // is not doubled.
    EXPECT_EQ(taxTableUrl(QStringLiteral("updates.example/")).toString(), QStringLiteral("https://updates.example/TaxTable.txt"));
}

TEST_F(TaxTableDownload, FetchAcceptsOnlySuccessfulAnswers)
{
    // The status decides, not the body: the 500 answer carries a whole valid table and still
    // fails, and the 200 answer with no bytes succeeds.
    struct Case {
        QByteArray status;
        QByteArray body;
        bool ok;
    } cases[] = {
        {"200 OK", kTable, true},
        {"200 OK", QByteArray(), true}, // empty, refused later by the content check
        {"404 Not Found", "no such file", false},
        {"500 Internal Server Error", kTable, false},
    };
    for (const Case& c : cases) {
        LocalServer server(c.status, c.body);
        ASSERT_TRUE(server.listening());
        const FetchResult r = fetchTaxTable(taxTableUrl(server.host()), 5000);
        EXPECT_EQ(r.ok, c.ok) << c.status.toStdString() << " " << r.error.toStdString();
        if (c.ok) {
            EXPECT_EQ(r.bytes, c.body);
            EXPECT_TRUE(server.request().startsWith("GET /TaxTable.txt HTTP/1.1"));
        } else {
            EXPECT_FALSE(r.error.isEmpty());
        }
    }
    const FetchResult refused = fetchTaxTable(taxTableUrl(closedHost()), 5000);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.isEmpty());
}

TEST_F(TaxTableDownload, WindowStatusFollowsTheFile)
{
    const QString path = taxTablePath();
    struct Case {
        std::optional<QByteArray> content;
        QString status;
        bool warning;
    } cases[] = {
        {std::nullopt, QStringLiteral("Tax Table does not exist. To download current tax table Click 'Download Update'."), true},
        {QByteArray(), QStringLiteral("Tax Table is not current with this year 2026. To download current tax table Click 'Download Update'."), true},
        {kOldTable, QStringLiteral("Tax Table is not current with this year 2026. To download current tax table Click 'Download Update'."), true},
        {kTable, QStringLiteral("Tax Table is current with this year 2026"), false},
    };
    for (const Case& c : cases) {
        // Removing first keeps the table of the case before from standing in for the one that has
        // no file.
        QFile::remove(path);
        if (c.content) {
            ASSERT_TRUE(files::writeBytes(path, *c.content));
        }
        frmTaxTableUpdate& w = shown(ui::instance<frmTaxTableUpdate>());
        EXPECT_EQ(w.caption(), QStringLiteral("Tax Table Update"));
        EXPECT_EQ(w.statusText(), c.status);
        EXPECT_EQ(w.warningShown(), c.warning) << c.status.toStdString();
        EXPECT_EQ(w.LabelWarning->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // The window has to be gone before the next case, which needs a new one that reads the
        // file as it is then.
        w.unload();
        qm::test::flushDeletes();
    }
}

TEST_F(TaxTableDownload, GoodDownloadReplacesTheTableAndClosesTheWindow)
{
    ASSERT_TRUE(files::writeBytes(taxTablePath(), kOldTable));
    LocalServer server("200 OK", kTable);
    ASSERT_TRUE(server.listening());
    ASSERT_TRUE(setTaxTableHost(server.host()));
    frmTaxTableUpdate& w = shown(ui::instance<frmTaxTableUpdate>());
    ASSERT_TRUE(w.warningShown());

    boxes->expect(kConfirmText, kTitle, ui::vbOK, kConfirm);
    boxes->expect(QStringLiteral("Updated Tax Table for 2026\r\nhas been successfully installed!"), kTitle, ui::vbOK, kNotice);
    w.CommandDownload->click();
    qm::test::flushDeletes();
    // w must not be used from here on: success closes the window, and flushing the pending deletes
    // destroys it.
    EXPECT_FALSE(ui::hasInstance<frmTaxTableUpdate>());
    EXPECT_EQ(fileBytes(taxTablePath()), kTable);
    EXPECT_TRUE(isTaxTableCurrent(taxTablePath(), today));
}

TEST_F(TaxTableDownload, FailedOrBadDownloadKeepsTheOldTable)
{
    struct Case {
        const char* what;
        QByteArray status;
        QByteArray body;
        bool serve;
        bool hostSet;
        const char* reason; // why, when the test knows it whole
    } cases[] = {
        {"empty answer", "200 OK", QByteArray(), true, true, nullptr},
        {"portal page", "200 OK", "<html>Please sign in</html>", true, true, nullptr},
        {"not found", "404 Not Found", "gone", true, true, nullptr},
        {"nobody listening", "", "", false, true, nullptr},
        {"no host set", "", "", false, false, "The download failed: no download host is set."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(files::writeBytes(taxTablePath(), kOldTable));
        // Declared outside the branch so that the server lives through the click below.
        std::unique_ptr<LocalServer> server;
        // The host setting survives from one case to the next, so it is removed here; otherwise
        // the case without a host would use the closed port of the case before it.
        QFile::remove(taxTableHostFilePath());
        if (c.serve) {
            server = std::make_unique<LocalServer>(c.status, c.body);
            ASSERT_TRUE(server->listening());
            ASSERT_TRUE(setTaxTableHost(server->host()));
        } else if (c.hostSet) {
            ASSERT_TRUE(setTaxTableHost(closedHost()));
        }
        frmTaxTableUpdate& w = shown(ui::instance<frmTaxTableUpdate>());
        boxes->expect(kConfirmText, kTitle, ui::vbOK, kConfirm);
        boxes->expect(failedText(), kTitle, ui::vbOK, kNotice);
        qm::test::clickAt(w.CommandDownload, w.CommandDownload->rect().center());
        EXPECT_TRUE(boxes->allAnswered()) << c.what;
        // The window stays open after a failure, and this has to hold before w is read again.
        ASSERT_TRUE(ui::hasInstance<frmTaxTableUpdate>()) << c.what;
        EXPECT_EQ(w.statusText(), QStringLiteral("Tax Table installation was not Complete")) << c.what;
        EXPECT_TRUE(w.warningShown()) << c.what;
        EXPECT_FALSE(w.failureReason().isEmpty()) << c.what;
        if (c.reason) {
            EXPECT_EQ(w.failureReason(), QString::fromLatin1(c.reason));
        }
        EXPECT_EQ(fileBytes(taxTablePath()), kOldTable) << c.what;
        w.unload();
        qm::test::flushDeletes();
    }
}

TEST_F(TaxTableDownload, CancelChangesNothing)
{
    LocalServer server("200 OK", kTable);
    ASSERT_TRUE(setTaxTableHost(server.host()));
    frmTaxTableUpdate& w = shown(ui::instance<frmTaxTableUpdate>());
    const QString before = w.statusText();
    boxes->expect(kConfirmText, kTitle, ui::vbCancel, kConfirm);
    w.CommandDownload->click();
    EXPECT_EQ(w.statusText(), before);
    EXPECT_TRUE(w.warningShown());
    EXPECT_FALSE(files::exists(taxTablePath()));
    // No request reached the server, so the cancel takes effect before the fetch and not merely
    // before the file is written.
    EXPECT_TRUE(server.request().isEmpty());
}
