/*
 * Sets up the sales report window by handing the shared form its caption, hint text, report list
 * and sales document tables.
 */
#include "reports/frmreportssales.h"

#include "reports/reportsources.h"

namespace qm::reports {

frmReportsSales::frmReportsSales()
    : DocumentReportForm({QStringLiteral("Reports - Sales & Accounts Receivable"),
                          QStringLiteral("Select Sales Report, enter dates and click 'Calculate' to create report."),
                          &salesReportList(), forms::salesDocumentTables()})
{
}

} // namespace qm::reports
