#pragma once
#include "forms/reportform.h"

namespace qm::ledger {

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

} // namespace qm::ledger
