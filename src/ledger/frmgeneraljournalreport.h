/*
 * Runs the general journal report each time the base form signals that the journal is ready.
 */
#pragma once
#include "ledger/journalreportform.h"

namespace qm::ledger {

class frmGeneralJournalReport : public JournalReportForm {
    Q_OBJECT
public:
    frmGeneralJournalReport();
    void CalculateGeneralJournal();

protected:
    void journalReady() override { CalculateGeneralJournal(); }
};

} // namespace qm::ledger
