/*
 * Runs the window that replaces the master tables from a QuickBooks export file. The path gets
 * into TextFile from the file dialog or the keyboard, and the later steps read it from that box.
 * The import button asks first, then ValidateImportFile tests the file, and only a file that
 * passes reaches ImportIIFFile. That step hands the work to importIifFile with a progress
 * callback, shows the outcome, and closes the window on success alone. While RunProgress reports a
 * run, Form_QueryUnload refuses to close the window.
 */
#include "backup/frmdbimportqb.h"

#include "app/frmhelp.h"
#include "app/mdimain.h"
#include "app/openers.h"
#include "backup/iif.h"
#include "backup/runprogress.h"
#include "database/setupui.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "platform/editswitch.h"
#include "platform/textfile.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm::backup {

namespace {
// Shared by the failure and the success box of ImportIIFFile, so both outcomes carry one title.
const QString kDoneTitle = QStringLiteral("QuickBooks Import/Export .IIF File");
} // namespace

QString importInstructionsAddress()
{
    return files::inProgramFolder(
        QStringLiteral("Help/Manual/File/Administration/SetupRestore/ImportQuickbooks/ImportQuickbooks.html"));
}

frmDBImportQB::frmDBImportQB()
{
    setObjectName(QStringLiteral("frmDBImportQB"));
    // Its boxes leave the Edit menu off.
    ui::keepEditMenuOff(this);
    setCaption(QStringLiteral("Import Quickbooks .IIF File"));

    LabelInstructions = new ui::Label(QStringLiteral("LabelInstructions"), QString(), this);
    LabelInstructions->setWordWrap(true);
    CommandInstructions = new ui::CommandButton(QStringLiteral("CommandInstructions"),
                                                QStringLiteral("&Instructions"), this);
    Label2 = new ui::Label(QStringLiteral("Label2"), QStringLiteral("Selected Quickbooks .IIF File Location"), this);
    TextFile = new ui::TextBox(QStringLiteral("TextFile"), this);
    TextFile->setAccessibleName(QStringLiteral("IIF File"));
    CommandSelect = new ui::CommandButton(QStringLiteral("CommandSelect"), QStringLiteral("&Select .IIF File"), this);
    CommandSelect->setToolTipText(QStringLiteral("Select QuickBooks .IIF File. "));
    CommandImportQuickBooks = new ui::CommandButton(QStringLiteral("CommandImportQuickBooks"),
                                                    QStringLiteral("Import &File"), this);
    CommandImportQuickBooks->setToolTipText(QStringLiteral("Start Importing QuickBooks Information."));
    prgImport = new ui::ProgressBar(this);
    prgImport->setObjectName(QStringLiteral("prgImport"));
    RunProgress::prepare(prgImport);
    Label3 = new ui::Label(QStringLiteral("Label3"), QStringLiteral("Warning"), this);
    database::setBold(Label3);
    LabelWarning = new ui::Label(QStringLiteral("LabelWarning"),
                                 QStringLiteral("Importing Files should only be done during setup. "), this);
    LabelWarning->setWordWrap(true);
    Line1 = database::decorativeLine(QStringLiteral("Line1"), this);
    Line2 = database::decorativeLine(QStringLiteral("Line2"), this);
    Line3 = database::decorativeLine(QStringLiteral("Line3"), this);
    Line4 = database::decorativeLine(QStringLiteral("Line4"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Line1);
    auto* top = new QHBoxLayout;
    top->addWidget(LabelInstructions, 1);
    top->addWidget(CommandInstructions, 0, Qt::AlignTop);
    layout->addLayout(top);
    layout->addWidget(Line2);
    layout->addWidget(Label2);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(TextFile, 1);
    fileRow->addWidget(CommandSelect);
    layout->addLayout(fileRow);
    layout->addWidget(CommandImportQuickBooks, 0, Qt::AlignHCenter);
    layout->addWidget(prgImport);
    layout->addWidget(Line3);
    layout->addWidget(Label3);
    layout->addWidget(LabelWarning);
    layout->addWidget(Line4);
    // The size is in twips, 1440 to the inch, so 7200 by 4600 is 5 by about 3.2 inches.
    setClientSizeTwips(7200, 4600);

    connect(CommandInstructions, &ui::CommandButton::Click, this, &frmDBImportQB::CommandInstructions_Click);
    connect(CommandSelect, &ui::CommandButton::Click, this, &frmDBImportQB::CommandSelect_Click);
    connect(CommandImportQuickBooks, &ui::CommandButton::Click, this,
            &frmDBImportQB::CommandImportQuickBooks_Click);
}

void frmDBImportQB::Form_Load()
{
    LabelInstructions->setCaption(
        QStringLiteral("To Import Customer, Employee, Vendor, Item, Purchase, Shipping Information from "
                       "Quickbooks, create a .IIF File from QuickBooks Export Controls. Then select this file "
                       "to import information."));
    CommandInstructions->setToolTipText(
        QStringLiteral("Click here to view Instructions to Create Quickbooks .IIF File"));
}

void frmDBImportQB::CommandInstructions_Click()
{
    ui::WaitCursor wait;
    const QString address = importInstructionsAddress();
    // openTextWindow gets the first try at the page; when it returns true, frmHelp is not needed.
    // Otherwise the help window is shown first and then sent to the page.
    if (app::openTextWindow(QStringLiteral("frmHelp"), address))
        return;
    app::frmHelp& help = ui::instance<app::frmHelp>();
    help.showForm();
    help.Navigate(address);
}

void frmDBImportQB::CommandSelect_Click()
{
    ui::FileRequest request;
    request.title = QStringLiteral("Select QuickBooks .IIF File");
    request.filter =
        QStringLiteral("All Files (*.*)|*.*|QuickBooks Import/Export (*.IIF)|*.IIF|Text (*.txt)|*.txt");
    // Filter entries count from 1, so 2 preselects the .IIF entry, not All Files.
    request.filterIndex = 2;
    request.fileName = dialogFileName_;
    request.fileMustExist = true;
    if (const std::optional<ui::FileChoice> choice = ui::dialogs().openFile(request))
        dialogFileName_ = choice->path;
    // Runs after a cancel too: dialogFileName_ then still holds the last choice, or nothing, and
    // that replaces whatever was typed in the box.
    TextFile->setText(dialogFileName_);
}

// Consent comes before the file is looked at: anything but OK ends here, with neither the file nor
// the database touched.
void frmDBImportQB::CommandImportQuickBooks_Click()
{
    if (ui::msgBox(QStringLiteral("WARNING: Importing QuickBooks Data into Quillmont \r\n"
                                  "will replace Customer, Vendor and Employee Files.\r\n"
                                  "Do you want to import data?"),
                   ui::vbOKCancel + ui::vbCritical, QStringLiteral("WARNING: Importing QuickBooks .IIF File"))
        != ui::vbOK)
        return;
    ValidateImportFile();
}

// Answers a missing file and a wrong kind of file with a message of its own for each, and leaves
// the window open so the user can pick again. The path is read from the box at this moment, so a
// typed one counts as much as a chosen one.
void frmDBImportQB::ValidateImportFile()
{
    switch (checkIifFile(TextFile->text())) {
    case IifFileCheck::Missing:
        ui::msgBox(QStringLiteral("WARNING: Selected QuickBooks .IIF File does not exist.\r\n"
                                  "Please select another File."),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("QuickBooks .IIF File Missing"));
        return;
    case IifFileCheck::Invalid:
        ui::msgBox(QStringLiteral("WARNING: Invalid QuickBooks Import/Export File.\r\n"
                                  "QuickBooks Pro  Version 10.0D   Release R1P 1\r\n"
                                  "Please select another File."),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Invalid QuickBooks .IIF File"));
        return;
    case IifFileCheck::Ok:
        // importIifFile repeats this check before it deletes anything, so a file that disappears
        // in between ends in an error and not in emptied tables.
        ImportIIFFile();
        return;
    }
}

void frmDBImportQB::ImportIIFFile()
{
    // Lives outside the inner block because the message boxes below need it after the wait cursor
    // and the progress display are gone.
    IifImportResult result;
    {
        ui::WaitCursor wait;
        // The block bounds the run: shown ends with it, before any message box and before
        // unload(), whose close request Form_QueryUnload would refuse if a run were still
        // reported.
        RunProgress shown(prgImport, QStringLiteral("lines"));
        result = importIifFile(app::MDIMain::instance().ConnectString, TextFile->text(), shown.callback());
    }
    if (!result.ok) {
        // Rolled back: the seven tables hold what they held before.
        ui::showFailure(QStringLiteral("WARNING: QuickBooks .IIF File was not imported.\r\n")
                            + ui::failureText(result.error, result.locked)
                            + QStringLiteral("\r\nThe Database has not been changed."),
                        result.locked, ui::vbOKOnly + ui::vbExclamation, kDoneTitle);
        // The window stays open with the path still in the box, for another try.
        return;
    }
    ui::msgBox(QStringLiteral("QuickBooks Import/Export .IIF File has been Inserted to Database."),
               ui::vbOKOnly + ui::vbExclamation, kDoneTitle);
    unload();
}

// mode is not looked at, so during a run each way of closing that asks here is refused alike.
void frmDBImportQB::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    (void)mode;
    // Not while a run replaces the masters: it ends whole or not at all.
    if (RunProgress::running())
        cancel = true;
}

} // namespace qm::backup
