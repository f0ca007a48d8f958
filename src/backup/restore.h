#pragma once
// Restoring a backup file: the header test, then every row of the 33 tables
// replaced by the file's records, all in one transaction. A file that is not
// whole (cut, a damaged line, a line of no table, a count or checksum that
// disagrees with its closing line) or a refused insert rolls everything
// back: the books stay as they were.
#include "backup/progress.h"

#include <QString>

namespace qm::data {
class Connection;
}

namespace qm::backup {

enum class BackupFileCheck {
    Ok,
    Missing, // no file there (a folder, "" and any other non-file included)
    Invalid, // the first line is not the header, exactly; or there is none
};
BackupFileCheck checkBackupFile(const QString& path);
// True when line 2 is the opening line: the file must end with a closing
// line that agrees with it. False for a file written before the seal
// existed (its completeness cannot be checked) and for any other file.
bool isSealedBackupFile(const QString& path);

struct RestoreResult {
    bool ok = false;
    bool locked = false; // another workstation held the company file
    QString error;      // what failed, with the line number when a line did
    qint64 records = 0; // rows inserted (0 when not ok)
};

// Runs checkBackupFile again first, so it never empties a table for a file
// that is not a backup. A file without the seal is refused unless
// `acceptUnsealed` says the user chose to restore it anyway. `progress`
// counts the file's bytes read of its size.
RestoreResult restoreBackupFile(data::Connection& connection, const QString& path, bool acceptUnsealed = false,
                                const ProgressFn& progress = {});
// On a connection of its own to the database `connectString` names.
RestoreResult restoreBackupFile(const QString& connectString, const QString& path, bool acceptUnsealed = false,
                                const ProgressFn& progress = {});

} // namespace qm::backup
