#pragma once
// The nine sales and receivables reports and the seven purchase and
// payables reports: each reads its tables through the connection given and
// returns the whole report text. `periodTexts` is the window's pair of
// period-line halves, updated from the pickers that hold a date.
#include "reports/reportframe.h"

namespace qm::data {
class Connection;
}

namespace qm::reports {

using ReportFunction = QString (*)(data::Connection&, const ReportRequest&, PeriodTexts&);

// Sales & Accounts Receivable.
QString agedReceivablesReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts);
QString customerActivityReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts);
QString salesByItemCategoryReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts);
QString salesByItemReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts);
QString salesBySalespersonReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts);
QString salesByCustomerReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts);
QString salesByMonthReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts);
QString salesByDateReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts);
QString salesTaxesReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts);

// Purchases & Accounts Payable.
QString agedPayablesReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts);
QString vendorActivityReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts);
QString purchasesByItemCategoryReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts);
QString purchasesByItemReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts);
QString purchasesByVendorReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts);
QString purchasesByMonthReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts);
QString purchasesByDateReport(data::Connection& c, const ReportRequest& request, PeriodTexts& periodTexts);

// A report list entry: its name (also its title), its computation and the
// font size its text is shown and printed in.
struct ReportEntry {
    QString name;
    ReportFunction compute = nullptr;
    int fontSize = 10;
};

// The report lists of the two windows, in their order.
const QVector<ReportEntry>& salesReportList();
const QVector<ReportEntry>& purchaseReportList();
// The entry whose name equals `text` exactly; nullptr for any other text.
const ReportEntry* findReport(const QVector<ReportEntry>& list, const QString& text);

} // namespace qm::reports
