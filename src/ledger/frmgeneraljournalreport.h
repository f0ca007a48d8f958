#pragma once
#include "forms/reportform.h"

namespace qm::ledger {

class frmGeneralJournalReport : public ReportForm {
    Q_OBJECT
public:
    frmGeneralJournalReport();
    void CalculateGeneralJournal();

protected:
    void journalReady() override { CalculateGeneralJournal(); }
};

} // namespace qm::ledger
