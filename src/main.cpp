#include <QApplication>

#include "app/shell.h"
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

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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
    qm::app::startShell();
    return app.exec();
}
