#pragma once
// Data-source definitions: one 14-line text file per company database in the
// program folder, named after the database file. The system reads back only
// line 14, the database path after "DBQ=".
#include <QString>
#include <QStringList>
#include <optional>

namespace qm::database {

// The data-source name of a database path: the text after the last "/" or
// "\" (the whole path when it has none) less its last four characters,
// whatever they are ("DB.mdb" -> "DB", ".../Data/Ledger" -> "Le"). nullopt
// when that leaves nothing.
std::optional<QString> dsnNameFor(const QString& databasePath);
// The path up to and including its last "/" or "\", the whole path when it
// has none (line 13 of the definition).
QString databaseFolderOf(const QString& databasePath);
// programFolder + "/" + name + ".dsn".
QString dsnFilePath(const QString& dsnName, const QString& programFolder);
// "FILEDSN=" + the definition's path.
QString connectStringFor(const QString& dsnPath);

// The 14 lines of the definition for a database path (no line ends).
QStringList dsnLines(const QString& databasePath);

// Why no definition can be written for this path ("" when one can): no
// data-source name, a line break, or characters outside Windows-1252 (the
// definition could not be read back).
QString dsnPathProblem(const QString& databasePath);

struct DsnWriteResult {
    bool ok = false;
    QString dsnName;
    QString dsnPath;
    QString error; // why nothing was written
};

// Writes (or replaces) the definition of databasePath in programFolder:
// Windows-1252, CR LF after every line, through a temporary file so that a
// failed write leaves an existing definition whole. Writes nothing when
// dsnPathProblem() names a problem.
DsnWriteResult writeDsnFile(const QString& databasePath, const QString& programFolder);

// The database path named by a definition: line 14 without its first four
// characters. nullopt when the file cannot be read or has fewer than 14
// lines.
std::optional<QString> readDsnDatabasePath(const QString& dsnPath);

// Names of the definitions in a folder: files whose name ends in exactly
// ".dsn" (letter case included), without that ending, sorted ignoring case.
QStringList listDsnNames(const QString& folder);

// The message shown once a definition is written (title "Database Setup").
QString setupCompleteTitle();
QString setupCompleteText();

} // namespace qm::database
