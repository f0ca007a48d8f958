#pragma once
// The backup's settings files in the program folder, one scrambled value
// each with no line end: HBKSFF77.dat holds the backup folder, R84PQCQU.dat
// the daily backup time ("2:30 PM").
#include <QDateTime>
#include <QString>
#include <optional>

namespace qm::backup {

QString backupFolderSettingsPath();
QString backupTimeSettingsPath();

// The unscrambled first line; nullopt when the file is missing or empty.
std::optional<QString> readSetting(const QString& path);
// Scrambled, no line end, attributes normal.
bool writeSetting(const QString& path, const QString& value, QString* error = nullptr);

// The folder text as the settings file will hold it: blanks at both ends
// gone. Tested for existence in this form, so the saved folder is the
// folder that was tested.
QString cleanFolderText(const QString& text);
// The characters of `folder` the settings file cannot keep (outside
// Windows-1252, or line ends), each once; empty when it keeps them all.
QString unkeptFolderCharacters(const QString& folder);
// The backup folder's settings file holds the folder exactly: apostrophes
// and all, so that the folder read back is the folder chosen.
std::optional<QString> readFolderSetting(const QString& path);
bool writeFolderSetting(const QString& path, const QString& folder, QString* error = nullptr);
// The saved backup folder; nullopt when there is none (no file, or a
// blank value: a blank would name the file-system root).
std::optional<QString> savedBackupFolder();

// The check of the daily time box: exactly " ", or a text read as a time
// or date.
bool isAcceptableTimeText(const QString& text);
// The cleaned time Set Time stores, or nullopt when the text is no time.
std::optional<QString> dailyTimeText(const QString& text);

// The backup file for now: the saved folder, the company name of the
// default-data cache and the clock. nullopt without a saved folder.
std::optional<QString> currentBackupPath(const QString& companyName, const QDateTime& now);

} // namespace qm::backup
