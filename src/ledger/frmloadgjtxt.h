#pragma once
// The journal builder window ("Accounting Data"): shown by the defaults
// window, it rebuilds GJ.txt in the program folder from the company's
// tables, showing the progress, and closes itself when done.
#include "platform/controls.h"
#include "platform/forms.h"

namespace qm::ledger {

struct RebuildResult;

// What a failed rebuild says: another workstation's lock in the program's
// own "Database Locked" (its cause to the log), anything else by its cause.
void showRebuildFailure(const RebuildResult& result);

class frmLoadGJtxt : public ui::Form {
    Q_OBJECT
public:
    frmLoadGJtxt();

    ui::Label* LabelMessage = nullptr;
    ui::ProgressBar* prgLoad = nullptr;
    ui::TimerControl* tmrTimer = nullptr;

    // The first tick runs CreateGJtxt; later ticks do nothing.
    void tmrTimer_Timer();
    int ticks() const { return ticks_; }

    // The rebuild, on a thread of its own: this window stays painted and
    // answering, the other windows refuse input until it ends. Ends with the
    // bar at 100 and the window closed, after a message when the rebuild
    // failed.
    void CreateGJtxt();

    // Shows the window and runs CreateGJtxt at once rather than on the
    // timer's tick: a report waits for the journal it reads.
    static void RefreshJournal();

    // The journal file's path: the program folder's GJ.txt.
    static QString journalPath();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void setProgress(int value);

    qint16 ticks_ = 0;
};

} // namespace qm::ledger
