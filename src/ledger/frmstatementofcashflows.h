#pragma once
#include "ledger/journalreportform.h"

namespace qm::ledger {

class frmStatementofCashFlows : public JournalReportForm {
    Q_OBJECT
public:
    frmStatementofCashFlows();
    // Loads the journal; the chart is read only when it holds lines.
    void CalculateCashFlow();

protected:
    void journalReady() override { CalculateCashFlow(); }
};

} // namespace qm::ledger
