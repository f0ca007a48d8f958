/*
 * Ties window types and printout functions to text names, so code that asks by name needs none of
 * their headers.
 */
#include "print/printwindows.h"

#include "app/openers.h"
#include "print/frmcalculator.h"
#include "print/frmrtf.h"
#include "print/modprintlists.h"

namespace qm::print {

void registerPrintWindows()
{
    app::registerNew<frmRTF>(QStringLiteral("frmRTF"));
    app::registerNew<frmCalculator>(QStringLiteral("frmCalculator"));
    // The lambda drops the returned window pointer; a nullptr needs no handling here, since
    // printList has already shown the failure.
    app::registerOperation(QStringLiteral("PrintChartofAccounts"), [] { PrintChartofAccounts(); });
    app::registerOperation(QStringLiteral("PrintCustomers"), [] { PrintCustomers(); });
    app::registerOperation(QStringLiteral("PrintEmployees"), [] { PrintEmployees(); });
    app::registerOperation(QStringLiteral("PrintItems"), [] { PrintItems(); });
    app::registerOperation(QStringLiteral("PrintPayees"), [] { PrintPayees(); });
    app::registerOperation(QStringLiteral("PrintVendors"), [] { PrintVendors(); });
    app::registerOperation(QStringLiteral("PrintVendorItems"), [] { PrintVendorItems(); });
}

} // namespace qm::print
