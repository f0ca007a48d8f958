#pragma once
// The sales and the purchase report windows.
#include "reports/documentreportform.h"
#include "reports/frmreportssales.h"
#include "reports/frmreportsvendors.h"

namespace qm::reports {

// "frmReportsSales" and "frmReportsVendors", a new window for every use.
void registerReportWindows();

} // namespace qm::reports
