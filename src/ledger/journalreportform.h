#pragma once
// The ledger reports' frame: Calculate behind the journal-file gate, which
// brings GJ.txt up to the books (or has the defaults window build it) before
// the window's computation runs.
#include "forms/reportform.h"
#include "ledger/journalfile.h"

#include <optional>

namespace qm::ledger {

class JournalReportForm : public forms::ReportForm {
    Q_OBJECT
public:
    void CommandCalculate_Click() override;

    // The program folder's GJ.txt, which every ledger report reads.
    static QString journalPath();

protected:
    explicit JournalReportForm(Setup setup);

    // What the gate runs once the journal file exists.
    virtual void journalReady() = 0;

    // The journal-file gate: the computation, or the defaults window (which
    // rebuilds the file) when there is no journal file yet. A journal that
    // no longer holds the books is rebuilt first.
    void CheckJournalFile();
    // Rebuilds the journal when the books changed since it was built; false
    // when there is no journal after all (the rebuild failed).
    bool bringJournalUpToDate();

    // The journal's sums per day and account, for the statements; nullopt
    // (the user told) when the file cannot be read.
    std::optional<JournalSummary> loadJournalSummary();
    // What the reports tell the user when the journal cannot be read.
    void tellJournalUnreadable();
};

} // namespace qm::ledger
