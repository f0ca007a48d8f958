#include "ledger/journalreportform.h"

#include "app/frmloaddefaults.h"
#include "app/mdimain.h"
#include "app/openers.h"
#include "ledger/frmloadgjtxt.h"
#include "ledger/journalbuilder.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "platform/textfile.h"
#include "platform/waitcursor.h"

namespace qm::ledger {

JournalReportForm::JournalReportForm(Setup setup)
    : ReportForm(std::move(setup))
{
}

QString JournalReportForm::journalPath()
{
    return files::inProgramFolder(QStringLiteral("GJ.txt"));
}

void JournalReportForm::CheckJournalFile()
{
    if (busy())
        return;
    if (files::exists(journalPath())) {
        if (bringJournalUpToDate())
            journalReady();
        return;
    }
    // The one defaults window rebuilds the journal file; the next Calculate
    // computes the report.
    if (!app::openWindow(QStringLiteral("frmLoadDefaults"), app::OpenKind::Single))
        ui::instance<app::frmLoadDefaults>().showForm();
}

bool JournalReportForm::bringJournalUpToDate()
{
    // Anything saved since the journal was built (here or on another
    // workstation) changes the company file and with it the fingerprint the
    // stamp keeps; only then is the journal rebuilt, in the journal builder's
    // window, which tells the user when it fails.
    const QString connectString = app::MDIMain::instance().ConnectString;
    JournalState state;
    {
        ui::WaitCursor wait;
        state = journalState(connectString, journalPath());
    }
    switch (state) {
    case JournalState::Current:
        return true;
    case JournalState::Locked:
        // The check waited its time out already: said now, and no rebuild
        // that would wait for the same lock a second time.
        ui::msgBox(ui::kLockedMessage, ui::vbOKOnly + ui::vbInformation, ui::kDatabaseLockedTitle);
        return false;
    case JournalState::Stale:
    case JournalState::Unreadable:
        break;
    }
    if (!app::runOperation(QStringLiteral("RefreshJournal"))) {
        // No builder window in this program: the same run without it.
        RebuildResult rebuilt;
        {
            ui::WaitCursor wait;
            const QString path = journalPath();
            if (!runAside([&] { rebuilt = refreshJournal(connectString, path); }))
                return false;
        }
        if (!rebuilt.ok) {
            showRebuildFailure(rebuilt);
        }
    }
    // A failed rebuild leaves no journal, so no report of stale books.
    return files::exists(journalPath());
}

void JournalReportForm::CommandCalculate_Click()
{
    CheckJournalFile();
}

std::optional<JournalSummary> JournalReportForm::loadJournalSummary()
{
    auto summary = readJournalSummary(journalPath());
    if (!summary)
        tellJournalUnreadable();
    return summary;
}

void JournalReportForm::tellJournalUnreadable()
{
    ui::setMousePointer(ui::MousePointer::Default);
    ui::msgBox(QStringLiteral("The journal file could not be read.\r\n") + journalPath(),
               ui::vbOKOnly + ui::vbExclamation, caption());
}

} // namespace qm::ledger
