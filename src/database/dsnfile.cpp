/*
 * Writes, reads and lists the small text files that tie a data-source name to a company database.
 * writeDsnFile checks the path with dsnPathProblem, derives the name from the database file name
 * and writes the lines of dsnLines; readDsnDatabasePath later takes the path back out by line
 * position alone. The writer and the reader therefore depend on each other and have to change
 * together.
 */
#include "database/dsnfile.h"

#include "platform/textfile.h"

#include <algorithm>

namespace qm::database {

namespace {

constexpr QLatin1String kExtension(".dsn");

// Gives -1 when there is neither separator. dsnNameFor relies on that: -1 + 1 is 0, so the whole
// path counts as the file name.
qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

// Converts there and back; a character that Windows-1252 lacks does not return as itself, so the
// texts differ.
bool fitsCp1252(const QString& text)
{
    return files::fromCp1252(files::toCp1252(text)) == text;
}

} // namespace

std::optional<QString> dsnNameFor(const QString& databasePath)
{
    const QString fileName = databasePath.mid(lastSeparator(databasePath) + 1);
    // Four characters or fewer leave no name: ".mdb" gives nullopt, "a.mdb" gives "a".
    if (fileName.size() <= 4)
        return std::nullopt;
    return fileName.left(fileName.size() - 4);
}

QString databaseFolderOf(const QString& databasePath)
{
    const qsizetype sep = lastSeparator(databasePath);
    return sep < 0 ? databasePath : databasePath.left(sep + 1);
}

QString dsnFilePath(const QString& dsnName, const QString& programFolder)
{
    QString folder = programFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + dsnName + kExtension;
}

QString connectStringFor(const QString& dsnPath)
{
    return QStringLiteral("FILEDSN=") + dsnPath;
}

// The order matters: DBQ= has to stay the fourteenth line, because readDsnDatabasePath takes index
// 13 without looking at the key. Put an added line after it, not before.
QStringList dsnLines(const QString& databasePath)
{
    return {
        QStringLiteral("[ODBC]"),
        QStringLiteral("DRIVER=Microsoft Access Driver (*.mdb)"),
        QStringLiteral("UID=admin"),
        QStringLiteral("UserCommitSync=Yes"),
        QStringLiteral("Threads=3"),
        QStringLiteral("SafeTransactions=0"),
        QStringLiteral("PageTimeout=5"),
        QStringLiteral("MaxScanRows=8"),
        QStringLiteral("MaxBufferSize=512"),
        QStringLiteral("ImplicitCommitSync=Yes"),
        QStringLiteral("FIL=MS Access"),
        QStringLiteral("DriverId=25"),
        QStringLiteral("DefaultDir=") + databaseFolderOf(databasePath),
        QStringLiteral("DBQ=") + databasePath,
    };
}

QString dsnPathProblem(const QString& databasePath)
{
    if (!dsnNameFor(databasePath))
        return QStringLiteral("The database file name \"%1\" is too short to name a "
                              "DSN Connection File.")
            .arg(databasePath);
    if (databasePath.contains(u'\r') || databasePath.contains(u'\n'))
        return QStringLiteral("The database path contains a line break.");
    if (!fitsCp1252(databasePath))
        return QStringLiteral("The database path \"%1\" contains characters that a "
                              "DSN Connection File cannot hold.")
            .arg(databasePath);
    return {};
}

DsnWriteResult writeDsnFile(const QString& databasePath, const QString& programFolder)
{
    DsnWriteResult result;
    result.error = dsnPathProblem(databasePath);
    if (!result.error.isEmpty())
        return result;
    // Can be dereferenced without a test, since dsnPathProblem has already turned away a path that
    // yields no name.
    const QString name = *dsnNameFor(databasePath);
    result.dsnName = name;
    // Name and path are filled in before the write, so after a failed write they are set while ok
    // is still false. Callers have to go by ok.
    result.dsnPath = dsnFilePath(name, programFolder);

    QString why;
    if (!files::writeLines(result.dsnPath, dsnLines(databasePath), &why)) {
        result.error = QStringLiteral("Cannot write %1: %2").arg(result.dsnPath, why);
        return result;
    }
    // A definition copied from read-only media must stay replaceable.
    files::setNormalAttributes(result.dsnPath);
    result.ok = true;
    return result;
}

std::optional<QString> readDsnDatabasePath(const QString& dsnPath)
{
    const auto lines = files::readLines(dsnPath);
    if (!lines || lines->size() < 14)
        return std::nullopt;
    // Drops the four characters of "DBQ=" without comparing them.
    return lines->at(13).mid(4);
}

QStringList listDsnNames(const QString& folder)
{
    QStringList names;
    // The pattern may also match other letter cases, depending on the file system, so the ending
    // is tested again exactly.
    for (const QString& file : files::list(folder, QStringLiteral("*") + kExtension))
        if (file.endsWith(kExtension, Qt::CaseSensitive))
            names << file.left(file.size() - kExtension.size());
    // The file system lists in no useful order; sort as a Windows folder would.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // Names that differ only in case compare equal here, so the second comparison settles
        // them: "AB" comes before "ab".
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString setupCompleteTitle()
{
    return QStringLiteral("Database Setup");
}

QString setupCompleteText()
{
    return QStringLiteral("Setup Complete! \r\nDatabase is connected and is ready to use.\r\n"
                          "The Program will now Exit.");
}

} // namespace qm::database
