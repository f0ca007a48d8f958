/*
 * Records the names already in the window registry, runs the subsystems' register functions, and
 * on destruction takes out the names that were added since. The registry outlives the object, so
 * the windows are available just for its lifetime; EveryWindowShellTest closes the open windows
 * before destroying it.
 */
#pragma once
// Every subsystem's windows registered with the main window, as the program
// does at start; what was not registered before is unregistered again.
#include "app/openers.h"
#include "backup/backupwindows.h"
#include "banking/bankingwindows.h"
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

namespace qm::test {

class EveryWindowRegistered {
public:
    // The names are taken in the initializer, ahead of the registrations; taken after them, they
    // would include the new windows and the destructor would remove nothing.
    EveryWindowRegistered() : before_(app::registeredNames())
    {
        print::registerPrintWindows();
        masters::registerMasterWindows();
        ledger::registerLedgerWindows();
        sales::registerSalesWindows();
        sales::registerReceiptWindows();
        sales::registerCreditMemoWindows();
        purchasing::registerVendorInvoiceWindows();
        purchasing::registerPurchaseOrderWindows();
        purchasing::registerVendorReturnWindows();
        banking::registerBankingWindows();
        payroll::registerPayrollWindows();
        backup::registerBackupWindows();
        setup::registerSetupWindows();
        reports::registerReportWindows();
    }
    ~EveryWindowRegistered()
    {
        // With two of these nested, the inner one finds the outer one's names in before_ and
        // leaves them registered.
        for (const QString& name : app::registeredNames())
            if (!before_.contains(name))
                app::unregisterWindow(name);
    }
    // A copy would hold the same before_, and its destructor would unregister the windows while
    // the original still needs them.
    EveryWindowRegistered(const EveryWindowRegistered&) = delete;
    EveryWindowRegistered& operator=(const EveryWindowRegistered&) = delete;

private:
    QStringList before_;
};

} // namespace qm::test
