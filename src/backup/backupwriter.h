#pragma once
// Writing a backup file: the header, the opening line, every record of the
// 33 tables in stored order, and the closing line (see backupformat.h),
// one row in memory at a time, read in one snapshot. The file is written
// under a temporary name, every write and the final flush checked, and
// renamed into place only when complete; it is readable by its owner alone
// (it holds the user accounts). Both backup runs write through here.
#include "backup/progress.h"

#include <QString>

namespace qm::data {
class Connection;
}

namespace qm::backup {

struct BackupResult {
    bool ok = false;
    bool locked = false; // another workstation held the company file
    QString error;      // why no file was written
    qint64 records = 0; // record lines written
};

// Nothing is left at `path` (nor changed there) when the result is not ok.
// `progress` counts record lines written of all the records to write.
BackupResult writeBackupFile(data::Connection& connection, const QString& path, const ProgressFn& progress = {});
// The same on a connection of its own to the database that `connectString`
// ("FILEDSN=...") names.
BackupResult writeBackupFile(const QString& connectString, const QString& path, const ProgressFn& progress = {});

} // namespace qm::backup
