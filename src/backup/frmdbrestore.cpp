/*
 * Runs the window that replaces the whole company database with a backup file. A click on Restore
 * takes the path from TextDateFile through three steps: the general question, CheckBackupFile with
 * its test of the file, and RestoreData, which calls restoreBackupFile and reports the outcome.
 * The user can stop at the question, and once more if the file has no closing line. Only success
 * closes the window, and Form_QueryUnload keeps it open while RunProgress reports a run.
 */
#include "backup/frmdbrestore.h"

#include "app/mdimain.h"
#include "backup/restore.h"
#include "backup/runprogress.h"
#include "database/setupui.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "platform/editswitch.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm::backup {

frmDBRestore::frmDBRestore()
{
    setObjectName(QStringLiteral("frmDBRestore"));
    // Its boxes leave the Edit menu off.
    ui::keepEditMenuOff(this);
    setCaption(QStringLiteral("Database Restore"));

    lblHeaderText = new ui::Label(QStringLiteral("lblHeaderText"), QStringLiteral("Restore Data from "), this);
    database::setBold(lblHeaderText);
    Label1 = new ui::Label(QStringLiteral("Label1"),
                           QStringLiteral("Instructions: Select desired Backup Text File "
                                          "(example: DatabaseName20020110013245.txt)"),
                           this);
    Label1->setWordWrap(true);
    TextDateFile = new ui::TextBox(QStringLiteral("TextDateFile"), this);
    TextDateFile->setAccessibleName(QStringLiteral("Backup File"));
    // This is ordinary text in the box, not a hint that vanishes: if it is left there, Restore
    // passes it to checkBackupFile as a path.
    TextDateFile->setText(QStringLiteral("Enter Data Filer Location"));
    CommandSelect = new ui::CommandButton(QStringLiteral("CommandSelect"), QStringLiteral("&Select Backup File"), this);
    CommandSelect->setToolTipText(QStringLiteral("Select Backup File"));
    CommandRestoreDatabase = new ui::CommandButton(QStringLiteral("CommandRestoreDatabase"),
                                                   QStringLiteral("&Restore Database"), this);
    prgRestore = new ui::ProgressBar(this);
    prgRestore->setObjectName(QStringLiteral("prgRestore"));
    RunProgress::prepare(prgRestore);
    Line1 = database::decorativeLine(QStringLiteral("Line1"), this);
    Line2 = database::decorativeLine(QStringLiteral("Line2"), this);
    Line3 = database::decorativeLine(QStringLiteral("Line3"), this);
    Line4 = database::decorativeLine(QStringLiteral("Line4"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Line1);
    layout->addWidget(Label1);
    layout->addWidget(Line2);
    layout->addWidget(lblHeaderText);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(TextDateFile, 1);
    fileRow->addWidget(CommandSelect);
    layout->addLayout(fileRow);
    layout->addWidget(Line3);
    layout->addWidget(CommandRestoreDatabase, 0, Qt::AlignHCenter);
    layout->addWidget(prgRestore);
    layout->addWidget(Line4);
    setClientSizeTwips(7200, 3200);

    connect(CommandSelect, &ui::CommandButton::Click, this, &frmDBRestore::CommandSelect_Click);
    connect(CommandRestoreDatabase, &ui::CommandButton::Click, this, &frmDBRestore::CommandRestoreDatabase_Click);
}

// Nothing is left to do on load: the constructor already sets the captions, texts and tips.
void frmDBRestore::Form_Load()
{
}

void frmDBRestore::CommandSelect_Click()
{
    ui::FileRequest request;
    request.title = QStringLiteral("Select Backup File");
    request.filter = QStringLiteral("All Files (*.*)|*.*|Text (*.txt)|*.txt");
    // Entries count from 1, so 2 preselects the .txt entry, the kind of name the instructions give
    // as their example.
    request.filterIndex = 2;
    request.fileName = dialogFileName_;
    request.fileMustExist = true;
    // A cancel leaves the dialog's file name as it was, and the box takes it.
    if (const std::optional<ui::FileChoice> choice = ui::dialogs().openFile(request))
        dialogFileName_ = choice->path;
    TextDateFile->setText(dialogFileName_);
}

void frmDBRestore::CommandRestoreDatabase_Click()
{
    // Lasts until the handler returns, so it also covers the file check and the restore, which set
    // no wait cursor of their own in this class.
    ui::WaitCursor wait;
    if (ui::msgBox(QStringLiteral("Data will be restored.\r\nDo you want to restore data?"),
                   ui::vbOKCancel + ui::vbQuestion, QStringLiteral("Restore Backup Data"))
        != ui::vbOK)
        return;
    CheckBackupFile(TextDateFile->text());
}

// Turns away a missing or invalid file before the restore starts, and settles whether a file
// without a closing line may be used. Each early return leaves the database as it is and the
// window open.
void frmDBRestore::CheckBackupFile(const QString& path)
{
    switch (checkBackupFile(path)) {
    case BackupFileCheck::Missing:
        ui::msgBox(QStringLiteral("WARNING: Backup File does not exist.\r\nPlease select a Backup File."),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Backup File Missing"));
        return;
    case BackupFileCheck::Invalid:
        ui::msgBox(QStringLiteral("WARNING: Invalid Backup File.\r\nPlease select another File."),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Invalid Backup File"));
        return;
    case BackupFileCheck::Ok:
        break;
    }
    // A file from before the closing line existed: the user decides.
    const bool sealed = isSealedBackupFile(path);
    // The sealed test comes first in the condition, so a file with its closing line goes on
    // without this second question.
    if (!sealed
        && ui::msgBox(QStringLiteral("This backup file has no closing line, so it cannot be checked for "
                                     "completeness.\r\nRestore it anyway?"),
                      ui::vbOKCancel + ui::vbQuestion, QStringLiteral("Restore Backup Data"))
               != ui::vbOK)
        return;
    // acceptUnsealed is true only when the user has just agreed to it; for a sealed file it is
    // false, so the restore is given no leave to take an unsealed one.
    RestoreData(path, !sealed);
}

void frmDBRestore::RestoreData(const QString& path, bool acceptUnsealed)
{
    RestoreResult result;
    {
        // The block ends the progress display before the outcome is shown. unload() below depends
        // on that, as Form_QueryUnload cancels while a run is reported.
        RunProgress shown(prgRestore, QStringLiteral("bytes"));
        result = restoreBackupFile(app::MDIMain::instance().ConnectString, path, acceptUnsealed, shown.callback());
    }
    if (!result.ok) {
        // Everything was rolled back: say why, and keep the window for
        // another choice.
        ui::showFailure(QStringLiteral("WARNING: Backup File was not restored.\r\n") + ui::failureText(result.error, result.locked)
                            + QStringLiteral("\r\nThe Database has not been changed."),
                        result.locked, ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Database Restore"));
        return;
    }
    ui::msgBox(QStringLiteral("Archived Data has been restored to Database."), ui::vbOKOnly + ui::vbExclamation,
               QStringLiteral("Database Restore"));
    unload();
}

// Sets cancel only while a run is going; otherwise it leaves the value as it was handed in, so
// this window raises no objection of its own.
void frmDBRestore::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    (void)mode;
    // Not while a run replaces the books: it ends whole or not at all.
    if (RunProgress::running())
        cancel = true;
}

} // namespace qm::backup
