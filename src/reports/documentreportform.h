#pragma once
// The sales and the purchase report windows: the report form of the ledger
// reports with a report list, its own Calculate (the tables, no journal
// file), Print at the size of the report the list names, and "List All"
// from the earliest document of the window's tables. A new window for every
// use; each keeps its own period-line texts between its reports.
#include "forms/periods.h"
#include "forms/reportform.h"
#include "reports/salesreports.h"

namespace qm::reports {

// Shared by the two windows; each gives its caption, prompt, list and tables.
class DocumentReportForm : public forms::ReportForm {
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
    // No border lines around these windows.
    void paintEvent(QPaintEvent* event) override;

    // Computes one report into the report box; a failed read is told and
    // leaves the box with the window's prompt, never another report's text
    // under the name the report list shows.
    void runReport(const ReportEntry& entry);
    void runReport(const QString& name);

private:
    forms::PeriodDates listAllSpan(const QDate& today);

    Config config_;
    PeriodTexts periodTexts_;
};

} // namespace qm::reports
