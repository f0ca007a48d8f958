/*
 * Sets up the purchase report window by handing the shared form its caption, hint text, report
 * list and purchase document tables.
 */
#include "reports/frmreportsvendors.h"

#include "reports/reportsources.h"

namespace qm::reports {

frmReportsVendors::frmReportsVendors()
    : DocumentReportForm(
          {QStringLiteral("Reports - Purchases & Accounts Payable"),
           QStringLiteral("Select Purchase Report, enter dates and click 'Calculate' to create report."),
           &purchaseReportList(), forms::purchaseDocumentTables()})
{
}

} // namespace qm::reports
