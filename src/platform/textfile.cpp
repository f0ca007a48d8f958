/*
 * Reads and writes whole files for the program, with text held on disk as Windows-1252 and in
 * memory as QString. A write goes to a temporary beside the target and is renamed over it by
 * commit(), so readers see the old content or the new, not a half-written file. FileWriter must be
 * opened, written and committed in that order; one failure makes its later writes and commit fail
 * too. Writes and removals also raise counters, one for the process and one per path, by which a
 * reader can tell that its copy may be out of date.
 */
#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryFile>

#include <array>
#include <atomic>
#include <filesystem>
#include <mutex>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace qm::files {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. Zero marks the five
// undefined bytes, which map to the control character of the same number.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

std::atomic<quint64>& writes()
{
    static std::atomic<quint64> count{0};
    return count;
}

// The same per file, so that a reader of one file does not take the writes
// of its neighbours for changes of its own.
struct PathWrites {
    // Guards count, which threads writing different files share; the process-wide counter is
    // atomic and needs no lock.
    std::mutex mutex;
    QHash<QString, quint64> count;
};

PathWrites& pathWrites()
{
    // Never destroyed: a thread may still write as the statics go.
    static PathWrites* const counts = new PathWrites;
    return *counts;
}

// Different spellings of one path must reach the same counter: with /data as the current folder,
// "x/../a.txt" and "a.txt" both become "/data/a.txt".
QString writeKey(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void countWrite(const QString& path)
{
    ++writes();
    const QString key = writeKey(path);
    PathWrites& counts = pathWrites();
    const std::lock_guard lock(counts.mutex);
    ++counts.count[key];
}

bool save(const QString& path, const QByteArray& bytes, QString* error)
{
    // Counted here and again in commit(), so a successful save adds two and one that fails to open
    // adds one. Compare counts for a difference; they are not a number of saves.
    countWrite(path);
    FileWriter file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    // The caller's string is touched on failure only, and error may be null.
    if (error)
        *error = file.errorString();
    return false;
}

// An empty file gives an empty array, while a folder or a file that cannot be opened gives
// nullopt, so callers can tell the two apart.
std::optional<QByteArray> load(const QString& path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

FileWriter::FileWriter(const QString& path, Sync sync) : path_(path), sync_(sync)
{
    if (sync_ == Sync::BeforeRename) {
        saveFile_ = new QSaveFile(path);
        file_ = saveFile_;
    } else {
        // Beside the file, so the rename stays on one file system.
        tempFile_ = new QTemporaryFile(path + QStringLiteral(".XXXXXX"));
        file_ = tempFile_;
    }
}

FileWriter::~FileWriter()
{
    // Never committed: the temporary goes.
    if (saveFile_ && saveFile_->isOpen())
        saveFile_->cancelWriting();
    // file_ is the same object as saveFile_ or tempFile_, so this one delete is enough. A
    // QTemporaryFile still set to remove itself deletes its file here.
    delete file_;
}

// Returns false so that callers can fail and return in one statement. They fetch the error text
// before the call, as cancelling or closing the device may change it.
bool FileWriter::fail(const QString& why)
{
    failed_ = true;
    error_ = why;
    if (saveFile_)
        saveFile_->cancelWriting();
    else if (tempFile_->isOpen())
        tempFile_->close();
    return false;
}

bool FileWriter::open()
{
    if (file_->open(QIODevice::WriteOnly)) {
        // A temporary file is made for its owner alone; the journal is read
        // as any other file of the program's.
        if (tempFile_)
            tempFile_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                      | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        return true;
    }
    failed_ = true;
    error_ = file_->errorString();
    return false;
}

bool FileWriter::write(const QByteArray& bytes)
{
    // After a failure the content would have a gap, so nothing more is accepted and error_ keeps
    // the first reason.
    if (failed_)
        return false;
    if (file_->write(bytes) == bytes.size()) {
#ifdef Q_OS_LINUX
        // Large pieces start on their way to the disk now, so the commit's
        // sync waits for the last of them only.
        if (bytes.size() >= (1 << 20) && file_->flush())
            ::sync_file_range(file_->handle(), file_->pos() - bytes.size(), bytes.size(), SYNC_FILE_RANGE_WRITE);
#endif
        return true;
    }
    return fail(file_->errorString());
}

bool FileWriter::commit()
{
    if (failed_)
        return false;
    countWrite(path_);
    // commit() does not look at the result of its own flush, so a full disk
    // would rename a cut file into place: flush first and check.
    if (!file_->flush())
        return fail(file_->errorString());
    if (saveFile_) {
        if (!saveFile_->commit()) {
            // A QSaveFile whose commit failed has already discarded its temporary, so there is
            // nothing left to cancel.
            failed_ = true;
            error_ = saveFile_->errorString();
            return false;
        }
        return true;
    }
    const QString temp = tempFile_->fileName();
    tempFile_->close();
    // close() returns nothing, and the last bytes may fail only there, so the device's error is
    // asked for before the rename.
    if (tempFile_->error() != QFileDevice::NoError)
        return fail(tempFile_->errorString());
    std::error_code ec;
    // Unlike QFile::rename, this replaces an existing target. If it fails, the temporary keeps
    // auto-remove and goes with the writer.
    std::filesystem::rename(std::filesystem::path(temp.toStdU16String()),
                            std::filesystem::path(path_.toStdU16String()), ec);
    if (ec)
        return fail(QString::fromStdString(ec.message()));
    tempFile_->setAutoRemove(false); // its name is the file's now
    return true;
}

void FileWriter::cancel()
{
    // Marks the writer failed so that a later commit() cannot put the partial content in place;
    // error_ is left as it was.
    failed_ = true;
    if (saveFile_ && saveFile_->isOpen())
        saveFile_->cancelWriting();
    else if (tempFile_ && tempFile_->isOpen())
        tempFile_->close();
}

bool syncToDisk(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
#ifdef Q_OS_UNIX
    // fsync works on the file, not on the descriptor that wrote it, so a read-only handle opened
    // afterwards will do.
    return ::fsync(file.handle()) == 0;
#else
    return true;
#endif
}

bool FileWriter::setPermissions(QFileDevice::Permissions permissions)
{
    // Changes the temporary, whose permissions then come with the rename. Without a QSaveFile,
    // open() sets its own, so call this after it.
    return file_->setPermissions(permissions);
}

int cp1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    if (u <= 0x9F) // the undefined bytes only; the rest of 0x80-0x9F is taken
        return kHigh[u - 0x80] == 0 ? int(u) : -1;
    // The zero entries cannot match, as u is above 0xFF by now. U+201C is found at index 19 and
    // gives 0x93.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u)
            return 0x80 + i;
    }
    return -1;
}

QChar cp1252Char(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F && kHigh[byte - 0x80] != 0)
        return QChar(kHigh[byte - 0x80]);
    return QChar(char16_t(byte));
}

QByteArray toCp1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is one character to the user, so its second half is skipped and the
        // pair becomes a single '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        const int b = cp1252Byte(c);
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

QString fromCp1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out.append(cp1252Char(static_cast<unsigned char>(b)));
    return out;
}

QString toCrLf(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            // An existing CR LF is taken as one break, so "a\r\nb" stays as it is and text already
            // converted does not change.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out.append(u"\r\n");
        } else if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            out.append(u"\r\n");
        } else {
            out.append(c);
        }
    }
    return out;
}

std::optional<QStringList> readLines(const QString& path)
{
    const auto text = readAll(path);
    if (!text)
        return std::nullopt;
    QStringList lines;
    const QString& s = *text;
    qsizetype start = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(s.mid(start, i - start));
        if (c == u'\r' && i + 1 < s.size() && s.at(i + 1) == u'\n')
            ++i;
        // For "a\r\nb" the CR at 1 ends "a", the LF is skipped and start becomes 3, leaving "b"
        // for the tail.
        start = i + 1;
    }
    // A break at the very end adds no empty line: "a\r\n" gives one line, and an empty file gives
    // an empty list.
    if (start < s.size())
        lines.append(s.mid(start));
    return lines;
}

std::optional<QString> readAll(const QString& path)
{
    const auto bytes = load(path);
    if (!bytes)
        return std::nullopt;
    return fromCp1252(*bytes);
}

bool writeLines(const QString& path, const QStringList& lines, QString* error)
{
    qsizetype total = 0;
    for (const QString& line : lines)
        total += line.size() + 2;
    QByteArray bytes;
    bytes.reserve(total);
    for (const QString& line : lines) {
        bytes.append(toCp1252(line));
        // The last line is ended too, so readLines() gives back the same number of lines as long
        // as none contains a break itself.
        bytes.append("\r\n", 2);
    }
    return save(path, bytes, error);
}

bool writeText(const QString& path, const QString& text, QString* error)
{
    return save(path, toCp1252(text), error);
}

bool writeBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    return save(path, bytes, error);
}

std::optional<QByteArray> readBytes(const QString& path)
{
    return load(path);
}

quint64 writeCount()
{
    return writes();
}

quint64 writeCount(const QString& path)
{
    const QString key = writeKey(path);
    PathWrites& counts = pathWrites();
    const std::lock_guard lock(counts.mutex);
    // A path not yet counted gives 0, and value() adds no entry for it.
    return counts.count.value(key, 0);
}

bool exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool folderExists(const QString& path)
{
    return QFileInfo(path).isDir();
}

bool remove(const QString& path)
{
    if (!exists(path))
        return false;
    // Removal counts as a write, so a reader holding the old content notices; a missing file
    // returns earlier and is not counted.
    countWrite(path);
    return QFile::remove(path);
}

bool setNormalAttributes(const QString& path)
{
    if (!exists(path))
        return false;
    QFile file(path);
    // Rights are only added, so those the group and others already have stay.
    return file.setPermissions(file.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner
                               | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

qint64 size(const QString& path)
{
    const QFileInfo info(path);
    // -1 keeps a missing file or a folder apart from an empty file, whose size is 0.
    if (!info.exists() || info.isDir())
        return -1;
    return info.size();
}

QStringList list(const QString& folder, const QString& wildcard)
{
    // Case-sensitive like the listing readers expect ("*.dsn" does not list
    // "A.DSN"); hidden files are listed as a file list on Windows shows them.
    QDir dir(folder);
    // Gives bare names without the folder, in no set order; callers that need an order must sort.
    return dir.entryList(QStringList{wildcard}, QDir::Files | QDir::Hidden | QDir::CaseSensitive,
                         QDir::Unsorted);
}

QString programFolder()
{
    const QString& over = programFolderOverride();
    if (!over.isEmpty())
        return over;
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder)
{
    // An empty folder ends the override, and programFolder() is the executable's folder again.
    programFolderOverride() = folder;
}

QString inProgramFolder(const QString& name)
{
    return programFolder() + u'/' + name;
}

} // namespace qm::files
