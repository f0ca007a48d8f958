#pragma once
// The seven ledger report windows, each a report form with its caption,
// dates, presets and computation; a new window for every use.
#include "forms/reportform.h"

namespace qm::ledger {

class frmGeneralJournalReport : public ReportForm {
    Q_OBJECT
public:
    frmGeneralJournalReport();
    void CalculateGeneralJournal();

protected:
    void journalReady() override { CalculateGeneralJournal(); }
};

class frmGeneralLedger : public ReportForm {
    Q_OBJECT
public:
    frmGeneralLedger();

    ui::Label* LabelAccount = nullptr;
    ui::ComboBox* ComboChartofAccounts = nullptr;
    // Every account text of the chart followed by "|", read at load.
    QString strAccountList;

    void CalculateLedger();

protected:
    void loadLists() override;
    // The account must stand in the chart before the ledger is computed.
    void journalReady() override { CheckLedgerAccount(); }

private:
    void CheckLedgerAccount();
};

class frmTrialBalance : public ReportForm {
    Q_OBJECT
public:
    frmTrialBalance();

protected:
    void journalReady() override { CalculateTrialBalance(); }

private:
    void CalculateTrialBalance();
};

class frmIncomeStatement : public ReportForm {
    Q_OBJECT
public:
    frmIncomeStatement();

protected:
    void journalReady() override { CalculateIncomeStatement(); }

private:
    void CalculateIncomeStatement();
};

class frmStatementOwnersEquity : public ReportForm {
    Q_OBJECT
public:
    frmStatementOwnersEquity();

protected:
    void journalReady() override { CalculateOwnersEquity(); }

private:
    // Reads the owner's draws from the general journal table as well.
    void CalculateOwnersEquity();
};

class frmBalanceSheet : public ReportForm {
    Q_OBJECT
public:
    frmBalanceSheet();
    void CalculateBalanceSheet();

protected:
    void journalReady() override { CalculateBalanceSheet(); }
};

class frmStatementofCashFlows : public ReportForm {
    Q_OBJECT
public:
    frmStatementofCashFlows();
    // Loads the journal; the chart is read only when it holds lines.
    void CalculateCashFlow();

protected:
    void journalReady() override { CalculateCashFlow(); }
};

} // namespace qm::ledger
