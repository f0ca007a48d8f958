/*
 * Starts the program in one of two modes. If an argument equals the password option, the password
 * change runs on the terminal without a window, and its result becomes the exit code. Otherwise
 * the subsystems register their windows, the shell starts, and control stays in the event loop
 * until the program quits.
 */
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

#include "app/credentials.h"

#include "app/shell.h"
#include "platform/application.h"
#include "platform/dataerror.h"
#include "banking/bankingwindows.h"
#include "backup/backupwindows.h"
#include "ledger/ledgerwindows.h"
#include "masters/masterwindows.h"
#include "payroll/payrollwindows.h"
#include "print/printwindows.h"
#include "purchasing/purchaseorderwindows.h"
#include "purchasing/vendorinvoicewindows.h"
#include "purchasing/vendorreturnwindows.h"
#include "reports/reportswindows.h"
#include "sales/creditmemowindows.h"
#include "sales/receiptwindows.h"
#include "sales/saleswindows.h"
#include "setup/setupwindows.h"

namespace {

// Every installation starts with the same administrator's password; this
// option replaces it without opening a window.
int setAdminPasswordFromTerminal(int argc, char** argv)
{
    // Qt allows one application object at a time; this branch returns before main builds its own.
    QCoreApplication app(argc, argv);
    QFile in;
    // Unbuffered, so QFile keeps no read-ahead of its own while the same input is also passed on
    // as STDIN_FILENO.
    if (!in.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 1;
    QTextStream out(stderr);
    return qm::app::runSetAdminPassword(in, out, qm::app::adminCredentialsPath(), STDIN_FILENO);
}

} // namespace

int main(int argc, char** argv)
{
    // Tested before the windowed application exists, so the option needs no display. It may stand
    // at any position after the program name.
    for (int i = 1; i < argc; ++i)
        if (qm::app::kSetAdminPasswordOption == QString::fromLocal8Bit(argv[i]))
            return setAdminPasswordFromTerminal(argc, argv);

    qm::ui::Application app(argc, argv);
    app.setApplicationName("Quillmont");
    // Every subsystem names its windows to the shell before it starts.
    qm::print::registerPrintWindows();
    qm::masters::registerMasterWindows();
    qm::ledger::registerLedgerWindows();
    qm::sales::registerSalesWindows();
    qm::sales::registerReceiptWindows();
    qm::sales::registerCreditMemoWindows();
    qm::purchasing::registerVendorInvoiceWindows();
    qm::purchasing::registerPurchaseOrderWindows();
    qm::purchasing::registerVendorReturnWindows();
    qm::banking::registerBankingWindows();
    qm::payroll::registerPayrollWindows();
    qm::backup::registerBackupWindows();
    qm::setup::registerSetupWindows();
    qm::reports::registerReportWindows();
    // Only a DataError is caught here; control then still reaches exec.
    try {
        qm::app::startShell();
    } catch (const qm::data::DataError& error) {
        // The main window is up: the user can try again from its menus.
        qm::ui::Application::reportHandlerError(error);
    }
    return app.exec();
}
