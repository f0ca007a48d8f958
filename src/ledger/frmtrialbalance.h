#pragma once
#include "forms/reportform.h"

namespace qm::ledger {

class frmTrialBalance : public ReportForm {
    Q_OBJECT
public:
    frmTrialBalance();

protected:
    void journalReady() override { CalculateTrialBalance(); }

private:
    void CalculateTrialBalance();
};

} // namespace qm::ledger
