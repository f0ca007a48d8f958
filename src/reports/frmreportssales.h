/*
 * Gives the sales reports one method each, so that a caller can start a report without knowing its
 * title text. A method only passes that title to runReport of the shared form; this class adds no
 * state or calculation of its own.
 */
#pragma once
#include "reports/documentreportform.h"

namespace qm::reports {

class frmReportsSales : public DocumentReportForm {
    Q_OBJECT
public:
    frmReportsSales();

    void CalculateAgedReceivables() { runReport(QStringLiteral("Aged Receivables")); }
    void CalculateCustomerActivity() { runReport(QStringLiteral("Customer Activity")); }
    void CalculateSalesByItemCategory() { runReport(QStringLiteral("Sales by Item Category")); }
    void CalculateSalesByItem() { runReport(QStringLiteral("Sales by Item")); }
    void CalculateSalesBySalesperson() { runReport(QStringLiteral("Sales by Salesperson")); }
    void CalculateSalesByCustomer() { runReport(QStringLiteral("Sales by Customer")); }
    void CalculateSalesByMonth() { runReport(QStringLiteral("Sales by Month")); }
    void CalculateSalesByDate() { runReport(QStringLiteral("Sales by Date")); }
    void CalculateSalesTaxes() { runReport(QStringLiteral("Sales Taxes")); }
};

} // namespace qm::reports
