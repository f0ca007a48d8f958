/*
 * Connects the base form's signal that the journal is ready to the income statement's calculation.
 */
#pragma once
#include "ledger/journalreportform.h"

namespace qm::ledger {

class frmIncomeStatement : public JournalReportForm {
    Q_OBJECT
public:
    frmIncomeStatement();

protected:
    void journalReady() override { CalculateIncomeStatement(); }

private:
    void CalculateIncomeStatement();
};

} // namespace qm::ledger
