#include "ledger/frmgeneraljournalreport.h"

#include <QFont>

#include "forms/periods.h"
#include "ledger/report_journal.h"
#include "ledger/report_layout.h"
#include "ledger/report_ledger.h"
#include "ledger/reportwindowcommon.h"
#include "ledger/reportwindows_data.h"
#include "ledger/statements.h"
#include "platform/data.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

namespace qm::ledger {

frmGeneralJournalReport::frmGeneralJournalReport()
    : JournalReportForm({QStringLiteral("General Journal - Report"), Dates::Period, forms::standardPresets(), AtLoad::Hint,
                  kDatesHint, true})
{
    setObjectName(QStringLiteral("frmGeneralJournalReport"));
    setFirstFocus(CommandPrint);
}

void frmGeneralJournalReport::CalculateGeneralJournal()
{
    ui::WaitCursor wait;
    const bool complete = periodComplete();
    const QString company = companyCaption(), path = journalPath();
    const QDate from = fromDate(), to = toDate();
    // The journal of a big company takes seconds to read and lay out: the
    // work goes aside and the program stays usable.
    std::optional<QString> text;
    const bool open = runAside([&] {
        if (!complete) {
            text = generalJournalReport({}, company, from, to);
        } else {
            text = generalJournalReportOf(path, company, from, to);
        }
    });
    if (!open)
        return;
    if (!text) {
        tellJournalUnreadable();
        return;
    }
    // The entry list is kept in memory; a doc.txt left behind by an older
    // run is cleared where the report would have replaced it.
    if (complete && *text != layout::kNoRecords) {
        const QString docFile = files::inProgramFolder(QStringLiteral("doc.txt"));
        if (files::exists(docFile))
            files::remove(docFile);
    }
    showReport(*text);
}

} // namespace qm::ledger
