/*
 * Ties the two report window classes to the names they are registered under.
 */
#include "reports/reportswindows.h"

#include "app/openers.h"

namespace qm::reports {

void registerReportWindows()
{
    app::registerNew<frmReportsSales>(QStringLiteral("frmReportsSales"));
    app::registerNew<frmReportsVendors>(QStringLiteral("frmReportsVendors"));
}

} // namespace qm::reports
