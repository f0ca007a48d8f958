/*
 * Connects the ledger report windows to the functions that compose their texts. A Calculate method
 * loads the journal or its summary, adds chart or draw rows from the database where the report
 * needs them, and hands the finished text to showReport. A failed load ends the method early, so
 * the report already on display is not replaced. Several period reports skip loading while the
 * period is incomplete and still call the report function, which gets empty data. The general
 * ledger also checks the chosen account before calculating.
 */
#include "ledger/reportwindows.h"

#include <QFont>

#include "app/mdimain.h"
#include "ledger/periods.h"
#include "ledger/report_journal.h"
#include "ledger/report_layout.h"
#include "ledger/report_ledger.h"
#include "ledger/reportwindows_data.h"
#include "ledger/statements.h"
#include "platform/data.h"
#include "platform/dialogs.h"
#include "platform/editswitch.h"
#include "platform/textfile.h"

namespace qm::ledger {

namespace {

const QString kDatesHint = QStringLiteral("Enter desired Date From and Date To. \r\n"
                                          "Then click 'Calculate' to create report.");

// Each call opens a connection of its own, which the caller closes after reading. Callers keep the
// call inside their try block, so a DataError from opening is reported like one from reading.
data::Connection openCompany()
{
    return data::Connection::open(app::MDIMain::instance().ConnectString);
}

} // namespace

// ---- General journal report ---------------------------------------------------

frmGeneralJournalReport::frmGeneralJournalReport()
    : ReportForm({QStringLiteral("General Journal - Report"), Dates::Period, standardPresets(), AtLoad::Hint,
                  kDatesHint, true})
{
    setObjectName(QStringLiteral("frmGeneralJournalReport"));
    setFirstFocus(CommandPrint);
}

void frmGeneralJournalReport::CalculateGeneralJournal()
{
    ui::WaitCursor wait;
    QVector<JournalEntryLine> journal;
    // With an incomplete period the journal stays empty and is not read; generalJournalReport
    // answers a missing date with its date message before it looks at any line.
    if (periodComplete()) {
        auto loaded = loadJournal();
        if (!loaded)
            return;
        journal = std::move(*loaded);
    }
    const QString text = generalJournalReport(journal, companyCaption(), fromDate(), toDate());
    // The entry list is kept in memory; a doc.txt left behind by an older
    // run is cleared where the report would have replaced it.
    if (periodComplete() && text != layout::kNoRecords) {
        // Reached only when a real report was made, so the date message and the "no records" text
        // leave an existing doc.txt alone.
        const QString docFile = files::inProgramFolder(QStringLiteral("doc.txt"));
        if (files::exists(docFile))
            files::remove(docFile);
    }
    showReport(text);
}

// ---- General ledger -------------------------------------------------------------

frmGeneralLedger::frmGeneralLedger()
    : ReportForm({QStringLiteral("General Ledger"), Dates::Period, standardPresets(), AtLoad::Hint,
                  QStringLiteral("Select Account and Enter Dates."), true})
{
    setObjectName(QStringLiteral("frmGeneralLedger"));
    LabelAccount = new ui::Label(QStringLiteral("LabelAccount"), QStringLiteral("Account"), this);
    // Taken from the date label so that both captions look alike.
    QFont bold = LabelDate->font();
    LabelAccount->setFont(bold);
    ComboChartofAccounts =
        new ui::ComboBox(QStringLiteral("ComboChartofAccounts"), ui::ComboBox::DropdownCombo, this);
    ui::keepEditMenuOff(ComboChartofAccounts); // an account is chosen, not edited
    ui::setBuddyLabel(LabelAccount, ComboChartofAccounts);

    // The account row goes first; the dates move to a second row.
    place(LabelAccount, 120, 165, 735, 255);
    place(ComboChartofAccounts, 900, 120, 5175, 315);
    placeButtons(6315, 120);
    // The date row at 480 and the report at 840 sit below the account row at 120; moving one means
    // moving the others.
    placeDateRow(480);
    placeReport(840, 4575);
    setFirstFocus(CommandCalculate);
}

// Fills the selector and the list that CheckLedgerAccount tests against from a single read of the
// chart, so both describe the same accounts.
void frmGeneralLedger::loadLists()
{
    ComboChartofAccounts->clear();
    // Cleared before the read: if that fails, the list stays empty and isValidLedgerAccount
    // refuses whatever is chosen, instead of accepting accounts from an earlier load.
    strAccountList.clear();
    try {
        data::Connection connection = openCompany();
        const QVector<ReportChartRow> chart = readReportChart(connection);
        connection.close();
        ComboChartofAccounts->addItems(ledgerAccountEntries(chart));
        strAccountList = ledgerAccountList(chart);
    } catch (const data::DataError& e) {
        tellDataFailure(e.message());
    }
    // Set last, after the entries are added, and also after a failed read, so the box shows this
    // caption until an account is picked.
    ComboChartofAccounts->setText(QStringLiteral("Chart of Accounts"));
}

void frmGeneralLedger::CheckLedgerAccount()
{
    // The box also offers type and category headings and accepts typed text, so its content is
    // looked up in the account list before anything is calculated.
    if (isValidLedgerAccount(strAccountList, ComboChartofAccounts->text().trimmed())) {
        CalculateLedger();
        return;
    }
    ui::msgBox(QStringLiteral("Please select a valid Account."), ui::vbOKOnly + ui::vbExclamation,
               QStringLiteral("Chart of Accounts"));
}

void frmGeneralLedger::CalculateLedger()
{
    ui::WaitCursor wait;
    QVector<JournalEntryLine> journal;
    if (periodComplete()) {
        auto loaded = loadJournal();
        if (!loaded)
            return;
        journal = std::move(*loaded);
    }
    // The account goes in as shown in the box, without outer blanks; the report prints it whole
    // but matches journal lines by its leading number.
    showReport(generalLedgerReport(journal, ComboChartofAccounts->text().trimmed(), companyCaption(),
                                   fromDate(), toDate()));
}

// ---- Trial balance ------------------------------------------------------------

frmTrialBalance::frmTrialBalance()
    : ReportForm({QStringLiteral("Trial Balance"), Dates::AsOf, {}, AtLoad::Compute, {}, true})
{
    setObjectName(QStringLiteral("frmTrialBalance"));
}

// This report has one date, held in the From field, and passes no end date. The summary is loaded
// without a check of the period first.
void frmTrialBalance::CalculateTrialBalance()
{
    ui::WaitCursor wait;
    const auto journal = loadJournalSummary();
    if (!journal)
        return;
    showReport(trialBalanceReport(*journal, companyCaption(), fromDate()));
}

// ---- Income statement -----------------------------------------------------------

frmIncomeStatement::frmIncomeStatement()
    : ReportForm({QStringLiteral("Income Statement"), Dates::Period, incomeStatementPresets(), AtLoad::Compute,
                  {}, true})
{
    setObjectName(QStringLiteral("frmIncomeStatement"));
    setFirstFocus(ComboTime);
}

void frmIncomeStatement::CalculateIncomeStatement()
{
    ui::WaitCursor wait;
    // An empty summary stands in while the period is incomplete, so the statement function still
    // runs and decides what to show.
    JournalSummary journal;
    if (periodComplete()) {
        auto loaded = loadJournalSummary();
        if (!loaded)
            return;
        journal = std::move(*loaded);
    }
    showReport(incomeStatementReport(journal, companyCaption(), fromDate(), toDate()));
}

// ---- Statement of owner's equity --------------------------------------------------

frmStatementOwnersEquity::frmStatementOwnersEquity()
    : ReportForm({QStringLiteral("Statement of Owners Equity"), Dates::Period, ownersEquityPresets(),
                  AtLoad::Compute, {}, true})
{
    setObjectName(QStringLiteral("frmStatementOwnersEquity"));
}

// Combines two sources, the journal summary and the draw rows from the database. Both must load
// before anything is shown; a failure of either leaves the method without a report.
void frmStatementOwnersEquity::CalculateOwnersEquity()
{
    ui::WaitCursor wait;
    JournalSummary journal;
    QVector<ReportDrawRow> draws;
    if (periodComplete()) {
        auto loaded = loadJournalSummary();
        if (!loaded)
            return;
        journal = std::move(*loaded);
        // The draws come from the table itself, as entered since the last
        // rebuild too.
        try {
            data::Connection connection = openCompany();
            // Read after the summary, so a failed summary load never opens the database.
            draws = readOwnerDraws(connection);
            connection.close();
        } catch (const data::DataError& e) {
            tellDataFailure(e.message());
            return;
        }
    }
    showReport(ownersEquityReport(journal, draws, companyCaption(), fromDate(), toDate()));
}

// ---- Balance sheet --------------------------------------------------------------

frmBalanceSheet::frmBalanceSheet()
    : ReportForm({QStringLiteral("Balance Sheet"), Dates::AsOf, {}, AtLoad::Compute, {}, false})
{
    setObjectName(QStringLiteral("frmBalanceSheet"));
}

// Follows the trial balance: one date from the From field, and no report when the summary cannot
// be loaded.
void frmBalanceSheet::CalculateBalanceSheet()
{
    ui::WaitCursor wait;
    const auto journal = loadJournalSummary();
    if (!journal)
        return;
    showReport(balanceSheetReport(*journal, companyCaption(), fromDate()));
}

// ---- Statement of cash flows ------------------------------------------------------

frmStatementofCashFlows::frmStatementofCashFlows()
    : ReportForm({QStringLiteral("Statement of Cash Flows"), Dates::Period, standardPresets(), AtLoad::Hint,
                  kDatesHint, false})
{
    setObjectName(QStringLiteral("frmStatementofCashFlows"));
}

// Loads the summary whether or not the period is complete, and passes both dates on as they are
// for cashFlowReport to deal with.
void frmStatementofCashFlows::CalculateCashFlow()
{
    ui::WaitCursor wait;
    const auto journal = loadJournalSummary();
    if (!journal)
        return;
    QVector<ReportChartRow> chart;
    // The chart is read only when there are journal figures to go with it; an empty summary saves
    // the database call and sends an empty chart along.
    if (!journal->isEmpty()) {
        try {
            data::Connection connection = openCompany();
            chart = readReportChart(connection);
            connection.close();
        } catch (const data::DataError& e) {
            // Returning here keeps a report from being built on journal figures without their
            // chart.
            tellDataFailure(e.message());
            return;
        }
    }
    showReport(cashFlowReport(*journal, chart, companyCaption(), fromDate(), toDate()));
}

} // namespace qm::ledger
