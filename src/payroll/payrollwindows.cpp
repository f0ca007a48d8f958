/*
 * Ties the name "frmPayroll" to the window class frmPayroll through app::registerSingle.
 */
#include "payroll/payrollwindows.h"

#include "app/openers.h"
#include "payroll/frmpayroll.h"

namespace qm::payroll {

void registerPayrollWindows()
{
    app::registerSingle<frmPayroll>(QStringLiteral("frmPayroll"));
}

} // namespace qm::payroll
