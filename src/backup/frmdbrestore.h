#pragma once
// The restore window: a backup file chosen, confirmed and tested by its
// header, then the whole company database replaced by it in one go.
#include "platform/controls.h"
#include "platform/forms.h"

class QFrame;

namespace qm::backup {

class frmDBRestore : public ui::Form {
    Q_OBJECT
public:
    frmDBRestore();

    ui::Label* lblHeaderText = nullptr;
    ui::Label* Label1 = nullptr;
    ui::TextBox* TextDateFile = nullptr;
    ui::CommandButton* CommandSelect = nullptr;
    ui::CommandButton* CommandRestoreDatabase = nullptr;
    // Shown while a restore runs: bytes of the file read of all.
    ui::ProgressBar* prgRestore = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QFrame* Line3 = nullptr;
    QFrame* Line4 = nullptr;

    void CommandSelect_Click();
    void CommandRestoreDatabase_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void CheckBackupFile(const QString& path);
    void RestoreData(const QString& path, bool acceptUnsealed);

    // The file dialog's file name: empty until a file has been chosen.
    QString dialogFileName_;
};

} // namespace qm::backup
