#pragma once
// Whether TaxTable.txt is current, and the download of a new one.
#include "platform/controls.h"
#include "platform/forms.h"

namespace qm::setup {

class frmTaxTableUpdate : public ui::Form {
    Q_OBJECT
public:
    frmTaxTableUpdate();

    void DownloadTaxTable();
    void CommandDownload_Click() { DownloadTaxTable(); }

    QString statusText() const { return LabelStatus->caption(); }
    bool warningShown() const { return !LabelWarning->isHidden(); }
    // Why the last download was not installed; "" otherwise.
    QString failureReason() const { return LabelReason->caption(); }

    ui::Label* Label1 = nullptr;
    ui::Label* LabelStatus = nullptr;
    ui::Label* LabelWarning = nullptr;
    ui::Label* LabelReason = nullptr;
    ui::CommandButton* CommandDownload = nullptr;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;
    // Escape closes the window, as its close box does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setStatus(const QString& text);
    QString FirstLine;
    QString StatusText;
};

} // namespace qm::setup
