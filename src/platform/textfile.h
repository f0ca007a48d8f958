#pragma once
// Text files as the system reads and writes them: Windows-1252, one byte per
// character, lines ended by CR LF. Every write goes to a temporary file that
// is renamed into place, so a failed write leaves the previous file whole.
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <optional>

class QSaveFile;
class QTemporaryFile;

namespace qm::files {

// A character outside Windows-1252 becomes '?': the code page has no room
// for it, and a visible mark is better than a silent drop. A surrogate pair
// is one character and becomes one '?'. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of
// the same number both ways, as Windows does.
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);
// One character: its byte, or -1 when the code page has none.
int cp1252Byte(QChar c);
QChar cp1252Char(unsigned char byte);

// Every line break (CR LF, LF, CR, or the editor's paragraph and line
// separators) as CR LF, for text that leaves through a ".txt" file.
QString toCrLf(const QString& text);

// nullopt when the file cannot be read. Lines split on CR LF, LF or CR; a
// final line end does not make an extra empty line.
std::optional<QStringList> readLines(const QString& path);
std::optional<QString> readAll(const QString& path);

// Every line ends in CR LF. Writing over a read-only file fails and leaves
// it as it was.
bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr);
// The text exactly as given (a one-value settings file: no line end).
bool writeText(const QString& path, const QString& text, QString* error = nullptr);
bool writeBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The file's bytes as they are; nullopt when it cannot be read.
std::optional<QByteArray> readBytes(const QString& path);
// Rises with every write and removal made through this layer, so a copy
// kept in memory knows when a file it was read from may have changed.
quint64 writeCount();
// The same for one file (as named by its path) only.
quint64 writeCount(const QString& path);

// A file written piece by piece under a temporary name and renamed into
// place by commit() only when every write and the final flush succeeded
// (a full disk must never leave a cut file that looks whole). Without a
// commit the temporary goes and any earlier file at the path stays.
//
// By default the file reaches the disk before it is renamed. A file that can
// be made again (Sync::Later) is renamed at once, and syncToDisk() makes it
// durable afterwards; until then a crash may leave it damaged, so whatever
// vouches for it is written only after that.
class FileWriter {
public:
    enum class Sync { BeforeRename, Later };
    explicit FileWriter(const QString& path, Sync sync = Sync::BeforeRename);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    bool open();
    // False once any write failed; later writes do nothing.
    bool write(const QByteArray& bytes);
    bool commit();
    void cancel();
    bool setPermissions(QFileDevice::Permissions permissions);
    QString errorString() const { return error_; }

private:
    bool fail(const QString& why);

    QString path_;
    Sync sync_;
    QSaveFile* saveFile_ = nullptr;     // Sync::BeforeRename
    QTemporaryFile* tempFile_ = nullptr; // Sync::Later
    QFileDevice* file_;
    QString error_;
    bool failed_ = false;
};

// Waits until what was written to the file is on the disk; false when the
// system says it is not.
bool syncToDisk(const QString& path);

bool exists(const QString& path);
bool folderExists(const QString& path);
bool remove(const QString& path);
// "Normal" attributes: the owner may read and write the file again (a
// read-only file would refuse the next rewrite).
bool setNormalAttributes(const QString& path);
qint64 size(const QString& path); // -1 when missing
// Names (not paths) of the files in a folder matching a wildcard such as
// "*.dsn", in the order the file system lists them.
QStringList list(const QString& folder, const QString& wildcard);

// The folder holding the program's settings, definitions and journal: the
// executable's folder unless a test has set another.
QString programFolder();
void setProgramFolder(const QString& folder);
// programFolder() + "/" + name
QString inProgramFolder(const QString& name);

} // namespace qm::files
