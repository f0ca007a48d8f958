#pragma once
// The sales and the purchase report windows: the report form of the ledger
// reports with a report list, its own Calculate (the tables, no journal
// file), Print at the size of the report the list names, and "List All"
// from the earliest document of the window's tables. A new window for every
// use; each keeps its own period-line texts between its reports.
#include "ledger/periods.h"
#include "forms/reportform.h"
#include "reports/salesreports.h"

namespace qm::reports {

// Shared by the two windows; each gives its caption, prompt, list and tables.
class DocumentReportForm : public ledger::ReportForm {
    Q_OBJECT
public:
    ui::Label* LabelReport = nullptr;
    ui::ComboBox* ComboReports = nullptr;

    // Runs the report whose name the report list shows exactly; any other
    // text does nothing.
    void CommandCalculate_Click() override;
    // The report box's text under the report list's text, in Courier New 10
    // (8 for the aged report the list names).
    print::frmRTF& CommandPrint_Click() override;

    // The halves of the period line as the last report left them.
    const PeriodTexts& periodTexts() const { return periodTexts_; }

protected:
    struct Config {
        QString caption;
        QString prompt;
        const QVector<ReportEntry>* reports = nullptr;
        QStringList listAllTables;
    };
    explicit DocumentReportForm(const Config& config);

    // The report list: "Select Report", then the names.
    void loadLists() override;
    // These reports read the tables; Calculate never asks for the journal.
    void journalReady() override { CommandCalculate_Click(); }
    // No border lines around these windows.
    void paintEvent(QPaintEvent* event) override;

    // Computes one report into the report box; a failed read is told and
    // leaves the box as it was.
    void runReport(const ReportEntry& entry);
    void runReport(const QString& name);

private:
    ledger::PeriodDates listAllSpan(const QDate& today);

    Config config_;
    PeriodTexts periodTexts_;
};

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

// "frmReportsSales" and "frmReportsVendors", a new window for every use.
void registerReportWindows();

} // namespace qm::reports
