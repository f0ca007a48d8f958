#pragma once
// Fetching a new TaxTable.txt. The address comes from a settings file, the
// bytes are checked before they replace the table, and the table is replaced
// through a temporary file, so a failed or bad download keeps the old one.
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace qm::setup {

inline constexpr int kTaxTableTimeoutMs = 30000;

// Settings file (one scrambled value) holding the download host.
QString taxTableHostFilePath();
// The host from the settings file; "" when none is set: no host is built in.
QString taxTableHost();
bool setTaxTableHost(const QString& host);
// host + "/TaxTable.txt"; a host without a scheme is taken as https.
QUrl taxTableUrl(const QString& host);

struct FetchResult {
    bool ok = false;
    QByteArray bytes;
    QString error; // why it failed
};
// One GET, waiting in a local event loop until the reply or the time-out.
// Only a 2xx answer counts.
FetchResult fetchTaxTable(const QUrl& url, int timeoutMs = kTaxTableTimeoutMs);

struct InstallResult {
    bool ok = false;
    QString error;
};
// What a failed download says: where no host answers, a table is put in
// place by hand, as the README tells.
QString taxTableDownloadFailedText(const QString& tablePath);
// Why nothing was fetched where no host is set.
inline const QString kNoTaxTableHost = QStringLiteral("no download host is set");

// Checks the bytes (downloadProblem) and writes them unchanged to `path`
// through a temporary file. Anything wrong leaves `path` as it was.
InstallResult installTaxTable(const QByteArray& bytes, const QString& path);

} // namespace qm::setup
