#include <QApplication>

#include "app/shell.h"
#include "backup/backupwindows.h"
#include "ledger/ledgerwindows.h"
#include "masters/masterwindows.h"
#include "print/printwindows.h"
#include "sales/saleswindows.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("Quillmont");
    // Every subsystem names its windows to the shell before it starts.
    qm::print::registerPrintWindows();
    qm::masters::registerMasterWindows();
    qm::ledger::registerLedgerWindows();
    qm::sales::registerSalesWindows();
    qm::backup::registerBackupWindows();
    qm::app::startShell();
    return app.exec();
}
