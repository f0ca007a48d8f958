/*
 * Has the base form's journalReady hook run the balance sheet calculation, also callable directly.
 */
#pragma once
#include "ledger/journalreportform.h"

namespace qm::ledger {

class frmBalanceSheet : public JournalReportForm {
    Q_OBJECT
public:
    frmBalanceSheet();
    void CalculateBalanceSheet();

protected:
    void journalReady() override { CalculateBalanceSheet(); }
};

} // namespace qm::ledger
