#pragma once
// Fetching a new TaxTable.txt. The address comes from a settings file, the
// bytes are checked before they replace the table, and the table is replaced
// through a temporary file, so a failed or bad download keeps the old one.
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace qm::setup {

// Placeholder of the maker's download endpoint until a real one is set.
inline constexpr const char* kDefaultTaxTableHost = "https://download.quillmont.example";
// Where the failure message sends the user for an update by e-mail.
inline constexpr const char* kTaxTableEmail = "taxtables@quillmont.example";
inline constexpr int kTaxTableTimeoutMs = 30000;

// Settings file (one scrambled value) holding the download host.
QString taxTableHostFilePath();
// The host from the settings file, or the placeholder when there is none.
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
// Checks the bytes (downloadProblem) and writes them unchanged to `path`
// through a temporary file. Anything wrong leaves `path` as it was.
InstallResult installTaxTable(const QByteArray& bytes, const QString& path);

} // namespace qm::setup
