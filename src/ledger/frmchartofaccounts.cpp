/*
 * Runs the chart window: it lists the accounts grouped by type and category, and opens the edit
 * window on a new or selected account. The list lines, AccountNumbers and the open record set
 * chart_ come from the same read in ListAccounts, and a delete works on the rows chart_ holds, so
 * what is deleted is compared with what was listed. The edit window is loaded with this one and
 * unloaded with it.
 */
#include "ledger/frmchartofaccounts.h"

#include "ledger/accounts.h"
#include "ledger/accountsshell.h"
#include "ledger/frmchartofaccountsedit.h"
#include "platform/data.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm::ledger {

namespace {

// The static inside the function is built on first use, so the print action can be set before any
// chart window exists, and all of them share it.
std::function<void()>& printHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void frmChartofAccounts::setPrintChartofAccounts(std::function<void()> print)
{
    printHook() = std::move(print);
}

frmChartofAccounts::frmChartofAccounts()
{
    setObjectName(QStringLiteral("frmChartofAccounts"));
    setCaption(ChartTitle);
    ListChartofAccounts = new ui::ListBox(QStringLiteral("ListChartofAccounts"), false, this);
    ListChartofAccounts->setAccessibleName(ChartTitle + QStringLiteral(" List"));
    CommandNew = new ui::CommandButton(QStringLiteral("CommandNew"), QStringLiteral("New"), this);
    CommandEdit = new ui::CommandButton(QStringLiteral("CommandEdit"), QStringLiteral("Edit"), this);
    CommandPrint = new ui::CommandButton(QStringLiteral("CommandPrint"), QStringLiteral("Print"), this);
    CommandNew->setToolTipText(QStringLiteral("Create New Account"));
    CommandEdit->setToolTipText(QStringLiteral("Edit Selected Account"));
    CommandPrint->setToolTipText(QStringLiteral("View Print Document"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandNew);
    buttons->addWidget(CommandEdit);
    buttons->addWidget(CommandPrint);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListChartofAccounts, 1);
    layout->addLayout(buttons);
    // A fixed-pitch font keeps the indents even: three blanks before a category, six before an
    // account.
    ListChartofAccounts->setFont(QFont(QStringLiteral("Courier New")));
    setClientSizeTwips(6000, 6600);

    connect(CommandNew, &ui::CommandButton::Click, this, &frmChartofAccounts::CommandNew_Click);
    connect(CommandEdit, &ui::CommandButton::Click, this, &frmChartofAccounts::CommandEdit_Click);
    connect(CommandPrint, &ui::CommandButton::Click, this, &frmChartofAccounts::CommandPrint_Click);
    connect(ListChartofAccounts, &ui::ListBox::DblClick, this,
            &frmChartofAccounts::ListChartofAccounts_DblClick);
}

void frmChartofAccounts::Form_Load()
{
    ui::instance<frmChartofAccountsEdit>(); // loaded, not shown
    ListAccounts();
}

void frmChartofAccounts::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    // The edit window goes first: one holding a refused save asks, and
    // staying keeps both.
    if (ui::hasInstance<frmChartofAccountsEdit>() && !ui::instance<frmChartofAccountsEdit>().unload(mode))
        cancel = true;
}

void frmChartofAccounts::Form_Unload()
{
    if (ui::hasInstance<frmChartofAccountsEdit>())
        ui::instance<frmChartofAccountsEdit>().unload();
}

void frmChartofAccounts::ListAccounts()
{
    ui::WaitCursor wait;
    try {
        conn_ = data::Connection::open(mainConnectString());
        openChart(conn_, chart_);
        // The listing is complete before the list box is cleared, so a read that throws cannot
        // leave it empty or half filled.
        const ChartListing listing = buildChartListing(accountRows(chart_));
        ListChartofAccounts->clear();
        ListChartofAccounts->addItems(listing.lines);
        AccountNumbers = listing.accountNumbers;
        readAgain_.stop();
    } catch (const data::DataError& e) {
        // Said not read; the lines last read stay on show meanwhile, and a
        // chart a lock kept is read again once the file is free.
        chart_.close();
        const bool locked = ui::blamesAnotherWorkstation(e);
        ui::showFailure(ui::listFailureText(e, locked), locked, ui::vbOKOnly + ui::vbCritical, ChartTitle);
        if (locked)
            readAgain_.start();
    }
}

// Deletes from the rows of the last read, then lists again whatever the outcome, since a refusal
// can mean the stored rows have changed. If the delete throws, the relisting is skipped. After a
// successful delete no line carries the number, so nothing is selected again.
ListedDelete frmChartofAccounts::deleteListed(const QString& number, QList<AccountUse>* uses)
{
    if (!chart_.isOpen())
        throw data::DataError(data::ErrorKind::Other, QStringLiteral("The chart of accounts could not be read."));
    const ListedDelete outcome = deleteListedAccount(conn_, chart_, number, uses);
    ListAccounts();
    selectAccount(number);
    return outcome;
}

// Compares number texts exactly: "      101 Cash" yields "101", which matches "101" but not
// "101.0". Type and category lines yield no number and never match. The first match wins; without
// one the selection is left alone.
void frmChartofAccounts::selectAccount(const QString& number)
{
    for (int i = 0; i < ListChartofAccounts->listCount(); ++i)
        if (accountNumberOfLine(ListChartofAccounts->list(i)) == number) {
            ListChartofAccounts->setListIndex(i);
            return;
        }
}

void frmChartofAccounts::showEditWindow()
{
    auto& edit = ui::instance<frmChartofAccountsEdit>();
    // Placed beside the chart only when it was hidden, so a window already on show stays where the
    // user moved it.
    if (!edit.isShown()) {
        edit.showForm();
        edit.moveTwips(leftTwips() + 2000, topTwips() + 1000);
    }
    edit.showForm(); // to the front
}

void frmChartofAccounts::CommandNew_Click()
{
    showEditWindow();
    ui::instance<frmChartofAccountsEdit>().enterNewMode();
}

void frmChartofAccounts::CommandEdit_Click()
{
    EditSelectedAccount();
}

void frmChartofAccounts::ListChartofAccounts_DblClick()
{
    EditSelectedAccount();
}

void frmChartofAccounts::EditSelectedAccount()
{
    const std::optional<QString> number = accountNumberOfLine(ListChartofAccounts->text());
    if (!number) {
        const AccountMessage m = selectValidAccountMessage();
        ui::msgBox(m.text, m.style, m.title);
        return;
    }
    // Keeps the number apart from the list, whose selection is lost when ListAccounts refills it.
    editNumber_ = *number;
    showEditWindow();
    auto& edit = ui::instance<frmChartofAccountsEdit>();
    // An account that cannot be read is not shown to be edited, said once;
    // one stored no more has the chart list what is stored now.
    if (const auto read = edit.readAccount(editNumber_); read != frmChartofAccountsEdit::Read::Shown) {
        edit.hideForm();
        showForm();
        if (read == frmChartofAccountsEdit::Read::Gone)
            ListAccounts();
        return;
    }
    edit.enterEditMode();
}

void frmChartofAccounts::CommandPrint_Click()
{
    // Until a print action is set the hook is empty, and calling an empty std::function would
    // throw, so Print then does nothing.
    if (printHook())
        printHook()();
}

} // namespace qm::ledger
