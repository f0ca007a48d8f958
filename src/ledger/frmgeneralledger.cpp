/*
 * Shows the ledger of one chosen account over a period. loadLists fills the account box and the
 * matching text list from the chart; when the base form signals that the journal is ready,
 * CheckLedgerAccount tests the box's text against that list, and only an account that passes
 * reaches CalculateLedger. The journal is then read and laid out aside, and the finished text goes
 * to showReport.
 */
#include "ledger/frmgeneralledger.h"

#include <QFont>

#include "app/accountentry.h"
#include "forms/periods.h"
#include "ledger/report_journal.h"
#include "ledger/report_layout.h"
#include "ledger/report_ledger.h"
#include "ledger/reportwindowcommon.h"
#include "ledger/reportwindows_data.h"
#include "ledger/statements.h"
#include "platform/data.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "platform/editswitch.h"
#include "platform/textfile.h"

namespace qm::ledger {

frmGeneralLedger::frmGeneralLedger()
    : JournalReportForm({QStringLiteral("General Ledger"), Dates::Period, forms::standardPresets(), AtLoad::Hint,
                  QStringLiteral("Select Account and Enter Dates."), true})
{
    setObjectName(QStringLiteral("frmGeneralLedger"));
    LabelAccount = new ui::Label(QStringLiteral("LabelAccount"), QStringLiteral("Account"), this);
    QFont bold = LabelDate->font();
    LabelAccount->setFont(bold);
    ComboChartofAccounts =
        new ui::ComboBox(QStringLiteral("ComboChartofAccounts"), ui::ComboBox::DropdownCombo, this);
    ui::keepEditMenuOff(ComboChartofAccounts); // an account is chosen, not edited
    // The chart's type and category headings are shown, never picked.
    ComboChartofAccounts->setPickable(app::isAccountText);
    ui::setBuddyLabel(LabelAccount, ComboChartofAccounts);

    // The account row goes first; the dates move to a second row.
    place(LabelAccount, 120, 165, 735, 255);
    place(ComboChartofAccounts, 900, 120, 5175, 315);
    placeButtons(6315, 120);
    placeDateRow(480);
    placeReport(840, 4575);
    setFirstFocus(CommandCalculate);
}

// Both lists are emptied before the chart is read, so a failed read leaves no accounts from an
// earlier load behind.
void frmGeneralLedger::loadLists()
{
    ComboChartofAccounts->clear();
    strAccountList.clear();
    try {
        data::Connection connection = openCompany();
        const QVector<ReportChartRow> chart = readReportChart(connection);
        connection.close();
        ComboChartofAccounts->addItems(ledgerAccountEntries(chart));
        strAccountList = ledgerAccountList(chart);
    } catch (const data::DataError& e) {
        tellDataFailure(e);
    }
    // Set last and on both paths: the box opens on a prompt rather than an account, even after a
    // failed read.
    ComboChartofAccounts->setText(QStringLiteral("Chart of Accounts"));
}

void frmGeneralLedger::CheckLedgerAccount()
{
    // An account named by its number or its name alone is reported as the
    // chart writes it, which the journal's lines carry.
    if (const std::optional<QString> account = app::accountNamedBy(ComboChartofAccounts->text(), strAccountList);
        account && *account != ComboChartofAccounts->text().trimmed())
        ComboChartofAccounts->setText(*account);
    // Tested after the rewrite above, so a bare number or name that was resolved is checked in the
    // chart's own wording.
    if (isValidLedgerAccount(strAccountList, ComboChartofAccounts->text().trimmed())) {
        CalculateLedger();
        return;
    }
    ui::msgBox(QStringLiteral("Please select a valid Account."), ui::vbOKOnly + ui::vbExclamation,
               QStringLiteral("Chart of Accounts"));
}

void frmGeneralLedger::CalculateLedger()
{
    ui::WaitCursor wait;
    const bool complete = periodComplete();
    const QString company = companyCaption(), path = journalPath();
    // Everything the report needs is copied out of the controls first; the work set aside uses
    // these copies and touches no widget.
    const QString account = ComboChartofAccounts->text().trimmed();
    const QDate from = fromDate(), to = toDate();
    std::optional<QString> text;
    const bool open = runAside([&] {
        if (!complete) {
            // An incomplete period still gives a report, laid out from no lines and without
            // opening the journal file. With a complete one, text stays unset only when the
            // journal could not be read.
            text = generalLedgerReport({}, account, company, from, to);
        } else if (const auto journal = readJournalLinesOf(path, ledgerLineFilter(account))) {
            text = generalLedgerReport(*journal, account, company, from, to);
        }
    });
    if (!open)
        return;
    if (!text) {
        tellJournalUnreadable();
        return;
    }
    showReport(*text);
}

} // namespace qm::ledger
