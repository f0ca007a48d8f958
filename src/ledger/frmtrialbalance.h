/*
 * Starts the trial balance calculation whenever the base form signals that the journal is ready.
 */
#pragma once
#include "ledger/journalreportform.h"

namespace qm::ledger {

class frmTrialBalance : public JournalReportForm {
    Q_OBJECT
public:
    frmTrialBalance();

protected:
    void journalReady() override { CalculateTrialBalance(); }

private:
    void CalculateTrialBalance();
};

} // namespace qm::ledger
