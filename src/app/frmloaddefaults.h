#pragma once
// The defaults window: after a log-in (and on Defaults Update) it deletes the
// journal file, rebuilds the default-data cache, writes the caption, checks
// the tax table file and hands over to the journal builder.
#include "platform/controls.h"
#include "platform/forms.h"

namespace qm::app {

class frmLoadDefaults : public ui::Form {
    Q_OBJECT
public:
    frmLoadDefaults();

    ui::Label* LabelMessage = nullptr;
    ui::ProgressBar* prgLoad = nullptr;
    ui::TimerControl* tmrTimer = nullptr;

    // The first tick runs LoadDefaults; later ticks do nothing.
    void tmrTimer_Timer();
    int ticks() const { return ticks_; }

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void LoadDefaults();
    void CheckTaxTable();
    void setProgress(int value);

    qint16 ticks_ = 0;
};

} // namespace qm::app
