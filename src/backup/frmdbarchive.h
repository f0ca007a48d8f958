#pragma once
// The backup window: the backup folder, a backup at once, and the daily
// backup time. The daily run itself needs no window: the main window's timer
// calls AutomaticBackUp, which closes this window if the user has it open.
#include "backup/backupwriter.h"
#include "backup/runprogress.h"
#include "platform/controls.h"
#include "platform/forms.h"

class QFrame;

namespace qm::backup {

class frmDBArchive : public ui::Form {
    Q_OBJECT
public:
    frmDBArchive();

    ui::Label* lblHeaderText = nullptr;
    ui::TextBox* TextDataFile = nullptr;
    ui::DriveList* drvListInput = nullptr;
    ui::DirList* dirListInput = nullptr;
    ui::FileList* filListInput = nullptr;
    ui::CommandButton* CommandArchiveDatabase = nullptr;
    // Shown while a backup runs: records written of all.
    ui::ProgressBar* prgBackup = nullptr;
    ui::Label* Label3 = nullptr;
    ui::TextBox* TextTime = nullptr;
    ui::CommandButton* CommandSetTime = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QFrame* Line3 = nullptr;
    QFrame* Line4 = nullptr;

    void drvListInput_Change();
    void dirListInput_Change();
    void TextTime_Validate(bool& cancel);
    void CommandSetTime_Click();
    void CommandArchiveDatabase_Click();

    // The manual run: the question, the backup, its outcome.
    void CheckDBFile();

    // The daily run: no question and no window. Does nothing without a
    // saved folder or an open company, waits for a run under way, and runs
    // at most once in a minute; only a failure is shown.
    static void AutomaticBackUp();
    // Writes the file for the open company, then closes the window when it
    // is open (every run ends so). `shown`, when given, shows the progress.
    static BackupResult BackUpData(const QString& path, RunProgress* shown = nullptr);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;
};

} // namespace qm::backup
