#pragma once
#include "forms/reportform.h"

namespace qm::ledger {

class frmIncomeStatement : public ReportForm {
    Q_OBJECT
public:
    frmIncomeStatement();

protected:
    void journalReady() override { CalculateIncomeStatement(); }

private:
    void CalculateIncomeStatement();
};

} // namespace qm::ledger
