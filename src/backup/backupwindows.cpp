/*
 * Ties names to code: three window classes opened as single instances, and the static daily run,
 * which needs no archive window to be open.
 */
#include "backup/backupwindows.h"

#include "app/openers.h"
#include "backup/frmdbarchive.h"
#include "backup/frmdbimportqb.h"
#include "backup/frmdbrestore.h"

namespace qm::backup {

void registerBackupWindows()
{
    app::registerSingle<frmDBArchive>(QStringLiteral("frmDBArchive"));
    app::registerSingle<frmDBRestore>(QStringLiteral("frmDBRestore"));
    app::registerSingle<frmDBImportQB>(QStringLiteral("frmDBImportQB"));
    app::registerOperation(QStringLiteral("AutomaticBackup"), [] { frmDBArchive::AutomaticBackUp(); });
}

} // namespace qm::backup
