#pragma once
#include "ledger/journalreportform.h"

namespace qm::ledger {

class frmGeneralLedger : public JournalReportForm {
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

} // namespace qm::ledger
