/*
 * Gives the purchase reports one method each, which passes the report's title to runReport of the
 * shared form. The titles are the same texts as in purchaseReportList, so a title changed there
 * has to change here too.
 */
#pragma once
#include "reports/documentreportform.h"

namespace qm::reports {

class frmReportsVendors : public DocumentReportForm {
    Q_OBJECT
public:
    frmReportsVendors();

    void CalculateAgedPayables() { runReport(QStringLiteral("Aged Payables")); }
    void CalculateVendorActivity() { runReport(QStringLiteral("Vendor Activity")); }
    void CalculatePurchasesByItemCategory() { runReport(QStringLiteral("Purchases by Item Category")); }
    void CalculatePurchasesByItem() { runReport(QStringLiteral("Purchases by Item")); }
    void CalculatePurchasesByVendor() { runReport(QStringLiteral("Purchases by Vendor")); }
    void CalculatePurchasesByMonth() { runReport(QStringLiteral("Purchases by Month")); }
    void CalculatePurchasesByDate() { runReport(QStringLiteral("Purchases by Date")); }
};

} // namespace qm::reports
