/*
 * Keeps two backup settings, the folder and the daily time, each as one scrambled line in its own
 * file. Reads go through firstLine and writes through writeScrambled; the folder uses the exact
 * scrambler and the time the ordinary one, so a value must be read by the partner of the function
 * that wrote it. currentBackupPath joins the saved folder, company name and clock into the path of
 * the next backup.
 */
#include "backup/backupsettings.h"

#include "app/filters.h"
#include "app/scramble.h"
#include "backup/backupformat.h"
#include "platform/textfile.h"
#include "platform/usformat.h"

namespace qm::backup {

QString backupFolderSettingsPath()
{
    return files::inProgramFolder(QStringLiteral("HBKSFF77.dat"));
}

QString backupTimeSettingsPath()
{
    return files::inProgramFolder(QStringLiteral("R84PQCQU.dat"));
}

namespace {

// A missing file, a failed read and a file without lines all come back as nullopt, so callers need
// one test.
std::optional<QString> firstLine(const QString& path)
{
    if (!files::exists(path))
        return std::nullopt;
    const std::optional<QStringList> lines = files::readLines(path);
    if (!lines || lines->isEmpty())
        return std::nullopt;
    return lines->first();
}

bool writeScrambled(const QString& path, const QString& scrambled, QString* error)
{
    if (!files::writeText(path, scrambled, error))
        return false;
    files::setNormalAttributes(path);
    return true;
}

} // namespace

std::optional<QString> readSetting(const QString& path)
{
    const std::optional<QString> line = firstLine(path);
    return line ? std::optional(app::unscrambled(*line)) : std::nullopt;
}

bool writeSetting(const QString& path, const QString& value, QString* error)
{
    return writeScrambled(path, app::scrambled(value), error);
}

std::optional<QString> readFolderSetting(const QString& path)
{
    const std::optional<QString> line = firstLine(path);
    return line ? std::optional(app::unscrambledExactly(*line)) : std::nullopt;
}

bool writeFolderSetting(const QString& path, const QString& folder, QString* error)
{
    return writeScrambled(path, app::scrambledExactly(folder), error);
}

QString cleanFolderText(const QString& text)
{
    return trimBlanks(text);
}

QString unkeptFolderCharacters(const QString& folder)
{
    // Walks whole characters: a surrogate pair is taken as one two-unit string, which can never be
    // kept. CR and LF are refused although they have a code page byte, because firstLine would
    // return only the text before them.
    QString unkept;
    for (qsizetype i = 0; i < folder.size(); ++i) {
        QString c = folder.at(i);
        if (folder.at(i).isHighSurrogate() && i + 1 < folder.size() && folder.at(i + 1).isLowSurrogate())
            c += folder.at(++i);
        const bool kept = c.size() == 1 && files::cp1252Byte(c.at(0)) >= 0 && c != u"\r" && c != u"\n";
        if (!kept && !unkept.contains(c))
            unkept += c;
    }
    return unkept;
}

std::optional<QString> savedBackupFolder()
{
    // Trimming serves only the blank test; the folder is returned exactly as stored.
    const std::optional<QString> folder = readFolderSetting(backupFolderSettingsPath());
    if (!folder || trimBlanks(*folder).isEmpty())
        return std::nullopt;
    return folder;
}

bool isAcceptableTimeText(const QString& text)
{
    return text == QLatin1String(" ") || us::isDateOrTime(text);
}

std::optional<QString> dailyTimeText(const QString& text)
{
    if (!us::isDateOrTime(text))
        return std::nullopt;
    // The filter edits its argument in place, so it works on a copy, and a text it empties counts
    // as no time.
    QString cleaned = text;
    app::FilterTime(cleaned);
    if (cleaned.isEmpty())
        return std::nullopt;
    return cleaned;
}

std::optional<QString> currentBackupPath(const QString& companyName, const QDateTime& now)
{
    const std::optional<QString> folder = savedBackupFolder();
    if (!folder)
        return std::nullopt;
    return backupFilePath(*folder, companyName, now);
}

} // namespace qm::backup
