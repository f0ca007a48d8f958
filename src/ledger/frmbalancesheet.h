#pragma once
#include "forms/reportform.h"

namespace qm::ledger {

class frmBalanceSheet : public ReportForm {
    Q_OBJECT
public:
    frmBalanceSheet();
    void CalculateBalanceSheet();

protected:
    void journalReady() override { CalculateBalanceSheet(); }
};

} // namespace qm::ledger
