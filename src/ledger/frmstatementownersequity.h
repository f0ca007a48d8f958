#pragma once
#include "ledger/journalreportform.h"

namespace qm::ledger {

class frmStatementOwnersEquity : public JournalReportForm {
    Q_OBJECT
public:
    frmStatementOwnersEquity();

protected:
    void journalReady() override { CalculateOwnersEquity(); }

private:
    // Reads the owner's draws from the general journal table as well.
    void CalculateOwnersEquity();
};

} // namespace qm::ledger
