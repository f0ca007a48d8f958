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

std::optional<QString> readSetting(const QString& path)
{
    if (!files::exists(path))
        return std::nullopt;
    const std::optional<QStringList> lines = files::readLines(path);
    if (!lines || lines->isEmpty())
        return std::nullopt;
    return app::unscrambled(lines->first());
}

bool writeSetting(const QString& path, const QString& value, QString* error)
{
    if (!files::writeText(path, app::scrambled(value), error))
        return false;
    files::setNormalAttributes(path);
    return true;
}

QString cleanFolderText(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1Char('`'));
    return trimBlanks(s);
}

std::optional<QString> savedBackupFolder()
{
    const std::optional<QString> folder = readSetting(backupFolderSettingsPath());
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
