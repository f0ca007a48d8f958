/*
 * Lets the user pick a backup folder and a daily time, and runs backups both on request and
 * unattended. The drive list drives the folder list, which fills the file list and the text box;
 * the button checks that text, saves it and calls CheckDBFile, which reads the folder back from
 * the settings file to build the path. AutomaticBackUp starts from the same settings file and ends
 * in the same BackUpData. The RunProgress state is shared by both: it postpones a daily run that
 * meets another run and keeps the window from closing during one.
 */
#include "backup/frmdbarchive.h"

#include "app/defaultcache.h"
#include "app/mdimain.h"
#include "backup/backupsettings.h"
#include "database/setupui.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "platform/editswitch.h"
#include "platform/textfile.h"
#include "platform/usformat.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qm::backup {

namespace {

const QString kTitle = QStringLiteral("Database Backup");
const QString kTimeMessage = QStringLiteral("Please Enter Recognizable Time.\r\nExample: 14:30 or 2:30 PM");

// Characters for a message: line ends by name, the rest as they are.
QString shownCharacters(const QString& characters)
{
    // A bare line end would be invisible in the message or break it, so a lone CR is shown as
    // "CR"; the padding blanks separate neighbours and are trimmed at the ends.
    QString shown = characters;
    shown.replace(QLatin1Char('\r'), QStringLiteral(" CR "));
    shown.replace(QLatin1Char('\n'), QStringLiteral(" LF "));
    return shown.trimmed();
}

// The minute of the last daily run: a second tick in it runs nothing.
QString& lastAutomaticMinute()
{
    // Lives as long as the process and starts empty, so the first daily run can never match it.
    static QString minute;
    return minute;
}

} // namespace

frmDBArchive::frmDBArchive()
{
    setObjectName(QStringLiteral("frmDBArchive"));
    // Its boxes leave the Edit menu off.
    ui::keepEditMenuOff(this);
    setCaption(kTitle);

    lblHeaderText = new ui::Label(QStringLiteral("lblHeaderText"), QStringLiteral("Backup File Location"), this);
    database::setBold(lblHeaderText);
    TextDataFile = new ui::TextBox(QStringLiteral("TextDataFile"), this);
    TextDataFile->setToolTip(QStringLiteral("Backup File Location"));
    drvListInput = new ui::DriveList(this);
    drvListInput->setObjectName(QStringLiteral("drvListInput"));
    dirListInput = new ui::DirList(this);
    dirListInput->setObjectName(QStringLiteral("dirListInput"));
    filListInput = new ui::FileList(this);
    filListInput->setObjectName(QStringLiteral("filListInput"));
    TextDataFile->setAccessibleName(QStringLiteral("Backup File Location"));
    drvListInput->setAccessibleName(QStringLiteral("Drive"));
    dirListInput->setAccessibleName(QStringLiteral("Folders"));
    filListInput->setAccessibleName(QStringLiteral("Files"));
    CommandArchiveDatabase = new ui::CommandButton(QStringLiteral("CommandArchiveDatabase"),
                                                   QStringLiteral("&Backup Database"), this);
    prgBackup = new ui::ProgressBar(this);
    prgBackup->setObjectName(QStringLiteral("prgBackup"));
    RunProgress::prepare(prgBackup);
    Label3 = new ui::Label(QStringLiteral("Label3"), QStringLiteral("&Daily automatic Archive Time:"), this);
    TextTime = new ui::TextBox(QStringLiteral("TextTime"), this);
    // The "&D" of the caption gives the keyboard focus to TextTime, since a label cannot take it
    // itself.
    ui::setBuddyLabel(Label3, TextTime);
    CommandSetTime = new ui::CommandButton(QStringLiteral("CommandSetTime"), QStringLiteral("&Set Time"), this);
    Line1 = database::decorativeLine(QStringLiteral("Line1"), this);
    Line2 = database::decorativeLine(QStringLiteral("Line2"), this);
    Line3 = database::decorativeLine(QStringLiteral("Line3"), this);
    Line4 = database::decorativeLine(QStringLiteral("Line4"), this);

    // The lists open on the process's current folder, not the saved one.
    const QString current = QDir::currentPath();
    dirListInput->setPath(current);
    drvListInput->setDrive(current);
    filListInput->setPath(current);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Line1);
    layout->addWidget(lblHeaderText);
    layout->addWidget(TextDataFile);
    auto* lists = new QHBoxLayout;
    auto* folders = new QVBoxLayout;
    folders->addWidget(drvListInput);
    folders->addWidget(dirListInput, 1);
    lists->addLayout(folders, 1);
    lists->addWidget(filListInput, 1);
    layout->addLayout(lists, 1);
    layout->addWidget(Line2);
    layout->addWidget(CommandArchiveDatabase, 0, Qt::AlignHCenter);
    layout->addWidget(prgBackup);
    layout->addWidget(Line3);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(Label3);
    timeRow->addWidget(TextTime, 1);
    timeRow->addWidget(CommandSetTime);
    layout->addLayout(timeRow);
    layout->addWidget(Line4);
    // Twips are 1/1440 inch, so at 96 dots per inch 15 make a pixel: 6600 by 6400 is 440 by about
    // 427 pixels.
    setClientSizeTwips(6600, 6400);

    // Connected only after the lists have their first paths, so that setup cannot run the Change
    // slots, which would overwrite the text box and caption.
    connect(drvListInput, &ui::DriveList::Change, this, &frmDBArchive::drvListInput_Change);
    connect(dirListInput, &ui::DirList::Change, this, &frmDBArchive::dirListInput_Change);
    connect(TextTime, &ui::TextBox::Validate, this, &frmDBArchive::TextTime_Validate);
    connect(CommandSetTime, &ui::CommandButton::Click, this, &frmDBArchive::CommandSetTime_Click);
    connect(CommandArchiveDatabase, &ui::CommandButton::Click, this, &frmDBArchive::CommandArchiveDatabase_Click);
}

// The program folder is put in the box first and stays there when no saved folder can be read.
// With no settings file yet, it is also saved as the backup folder, provided the file can hold its
// name, so from then on savedBackupFolder finds a folder even if the user never chose one.
void frmDBArchive::Form_Load()
{
    const QString program = files::programFolder();
    TextDataFile->setText(program);
    const QString folderFile = backupFolderSettingsPath();
    if (files::exists(folderFile)) {
        lblHeaderText->setCaption(QStringLiteral("Last Backup File Location"));
        if (const std::optional<QString> folder = readFolderSetting(folderFile))
            TextDataFile->setText(*folder);
    } else if (unkeptFolderCharacters(program).isEmpty()) {
        writeFolderSetting(folderFile, program);
    }
    const QString timeFile = backupTimeSettingsPath();
    // An existing but empty time file leaves the box empty; the "Set Time" prompt appears only
    // when there is no file.
    if (files::exists(timeFile))
        TextTime->setText(readSetting(timeFile).value_or(QString()));
    else
        TextTime->setText(QStringLiteral("Set Time"));
}

void frmDBArchive::drvListInput_Change()
{
    const QString root = drvListInput->drive();
    const QDir dir(root);
    if (!root.isEmpty() && dir.exists() && dir.isReadable()) {
        dirListInput->setPath(root);
        return;
    }
    // A volume that cannot be read: back to the folder list's, silently.
    const QSignalBlocker block(drvListInput);
    drvListInput->setDrive(dirListInput->path());
}

// The text box follows the folder list here, and its text, not the list's path, is what the backup
// button uses, so a folder typed by hand counts too.
void frmDBArchive::dirListInput_Change()
{
    const QString path = dirListInput->path();
    filListInput->setPath(path);
    TextDataFile->setText(path);
    // A drive root such as "C:/" has 3 characters and reads as a drive; "C:/Data" has 7 and reads
    // as a folder.
    lblHeaderText->setCaption(path.size() < 4 ? QStringLiteral("Drive Location")
                                              : QStringLiteral("Folder Location"));
}

// Setting cancel rejects the text. A single blank passes here, so the user can leave the box
// without giving a time, but dailyTimeText makes no such exception when Set Time is pressed.
void frmDBArchive::TextTime_Validate(bool& cancel)
{
    if (isAcceptableTimeText(TextTime->text()))
        return;
    ui::msgBox(kTimeMessage, ui::vbOKOnly + ui::vbExclamation, kTitle);
    cancel = true;
}

void frmDBArchive::CommandSetTime_Click()
{
    const std::optional<QString> time = dailyTimeText(TextTime->text());
    if (!time) {
        ui::msgBox(kTimeMessage, ui::vbOKOnly + ui::vbExclamation, kTitle);
        return;
    }
    // The box takes the cleaned text before the save, so it shows the very value that is written
    // and named in the message.
    TextTime->setText(*time);
    QString error;
    if (!writeSetting(backupTimeSettingsPath(), *time, &error)) {
        ui::msgBox(QStringLiteral("WARNING: The time could not be saved.\r\n") + error,
                   ui::vbOKOnly + ui::vbExclamation, kTitle);
        return;
    }
    ui::msgBox(*time + QStringLiteral(" has been entered as time for daily backup."),
               ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Database Archive"));
}

// Every check comes before the first write, so a refused folder leaves the saved one as it was and
// the window open for another choice. Once the folder is saved, the window closes whether the user
// confirms the backup, cancels it or it fails.
void frmDBArchive::CommandArchiveDatabase_Click()
{
    // Tested as it will be saved: the settings file cleans the text, and a
    // folder that exists only before cleaning would be a dangling choice.
    const QString folder = cleanFolderText(TextDataFile->text());
    // A name the settings file would change names another folder: refused
    // before anything is written.
    if (const QString unkept = unkeptFolderCharacters(folder); !unkept.isEmpty()) {
        ui::msgBox(QStringLiteral("WARNING: The Backup Folder cannot be saved: its name holds characters the "
                                  "settings file cannot keep (%1).\r\nPlease select another Folder or Drive.")
                       .arg(shownCharacters(unkept)),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Folder name cannot be saved."));
        return;
    }
    if (!files::folderExists(folder)) {
        ui::msgBox(QStringLiteral("WARNING: Folder does not exists.\r\nPlease select another Folder or Drive."),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Folder does not exist."));
        return;
    }
    if (folder.left(2) == QLatin1String("a:")) {
        ui::msgBox(QStringLiteral("WARNING: Backup will not save data to 3.5 Floppy (A:) Disk\r\n"
                                  "Please select another Folder or Drive."),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Cannot Backup to 3.5 Floppy (A:) Disk"));
        return;
    }
    // A run closes this window before its message, and a message box may
    // delete a closed window: never touch it after the run.
    const QPointer<frmDBArchive> self(this);
    {
        ui::WaitCursor wait;
        QString error;
        // Must come before CheckDBFile, which takes the folder from the settings file and not from
        // the box; otherwise the backup would go to the previous folder. The new folder stays
        // saved even if the user then cancels.
        if (!writeFolderSetting(backupFolderSettingsPath(), folder, &error)) {
            ui::msgBox(QStringLiteral("WARNING: The Backup Folder could not be saved.\r\n") + error,
                       ui::vbOKOnly + ui::vbExclamation, kTitle);
            return;
        }
        CheckDBFile();
    }
    // The pointer turns null if the run has already deleted the window; after a cancelled question
    // the window is still there and is closed here.
    if (self)
        self->unload();
}

void frmDBArchive::CheckDBFile()
{
    // The stamp is the moment of the question, not of the answer.
    const std::optional<QString> path = currentBackupPath(app::companyElement(1), us::now());
    if (!path)
        return;
    // The full path is shown, stamp included, so the user confirms exactly the file that will be
    // written.
    const ui::MsgBoxResult answer =
        ui::msgBox(QStringLiteral("Backup File: ") + *path
                       + QStringLiteral("\r\nFile will be created.\r\nDo you want to Backup Data to File?"),
                   ui::vbOKCancel + ui::vbQuestion, QStringLiteral("Backup Data"));
    if (answer != ui::vbOK)
        return;
    RunProgress shown(prgBackup, QStringLiteral("records"));
    // The window may be gone when this returns, so what follows uses only the local result and no
    // member.
    const BackupResult result = BackUpData(*path, &shown);
    if (result.ok)
        ui::msgBox(QStringLiteral("Backup is complete."), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Backup Data Complete"));
    else
        ui::showFailure(QStringLiteral("WARNING: Backup was not completed.\r\n") + ui::failureText(result.error, result.locked),
                        result.locked, ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Backup Data"));
}

// Without a database or a saved folder the daily run ends silently, as there is nothing to back up
// or nowhere to put it.
void frmDBArchive::AutomaticBackUp()
{
    const QString connectString = app::MDIMain::instance().ConnectString;
    if (connectString.isEmpty() || !savedBackupFolder())
        return;
    // A backup, restore or import under way keeps the event loop turning:
    // the daily backup follows it, of the books as that run leaves them.
    if (RunProgress::running()) {
        // The postponed call starts again from the top, so the connection, folder and clock are
        // read afresh and the file is stamped with the time it really starts.
        RunProgress::whenIdle(&frmDBArchive::AutomaticBackUp);
        return;
    }
    const QDateTime now = us::now();
    const QString minute = now.toString(QStringLiteral("yyyyMMddhhmm"));
    if (lastAutomaticMinute() == minute)
        return;
    // Noted before the run, so a tick arriving while it works, or after it failed, does not start
    // another in that minute: ticks at 14:30:05 and 14:30:40 both end in 1430, and the second
    // returns.
    lastAutomaticMinute() = minute;
    // Uses the same moment as the minute check, so the file's stamp falls in the minute just
    // noted.
    const std::optional<QString> path = currentBackupPath(app::companyElement(1), now);
    if (!path)
        return;
    // No bar, but the windows on show stay painted meanwhile.
    RunProgress shown(nullptr, QStringLiteral("records"));
    const BackupResult result = BackUpData(*path, &shown);
    // Silence here would let the user believe the daily backups exist.
    if (!result.ok)
        ui::showFailure(QStringLiteral("WARNING: Daily automatic Backup was not completed.\r\n")
                            + ui::failureText(result.error, result.locked),
                        result.locked, ui::vbOKOnly + ui::vbExclamation, kTitle);
}

// Shared by both kinds of run and tied to no window. Without a progress object the writer gets an
// empty callback and skips its counting pass over the tables.
BackupResult frmDBArchive::BackUpData(const QString& path, RunProgress* shown)
{
    const BackupResult result =
        writeBackupFile(app::MDIMain::instance().ConnectString, path, shown ? shown->callback() : ProgressFn());
    // Comes before the unload, because Form_QueryUnload refuses to close the window while a run is
    // under way.
    if (shown)
        shown->finish();
    // A daily run may find no archive window; if one is open it is closed, whichever way the
    // backup was started and whether or not it succeeded.
    if (ui::hasInstance<frmDBArchive>())
        ui::instance<frmDBArchive>().unload();
    return result;
}

// The test is for any run under way, not just one started from this window, so a daily backup
// holds the window open as well.
void frmDBArchive::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    (void)mode;
    // Not while a run writes: the file would be left half made.
    if (RunProgress::running())
        cancel = true;
}

} // namespace qm::backup
