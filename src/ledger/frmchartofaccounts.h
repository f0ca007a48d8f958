#pragma once
// The chart of accounts window: every account grouped under its type and
// category, the way into the account edit window, and the chart printout.
#include "ledger/accounts.h"
#include "ledger/accountsshell.h"
#include "platform/controls.h"
#include "platform/data.h"
#include "platform/forms.h"
#include "platform/savefailure.h"

#include <functional>

namespace qm::ledger {

class frmChartofAccounts : public ui::Form {
    Q_OBJECT
public:
    frmChartofAccounts();

    // Rebuilds the list and AccountNumbers from the table.
    void ListAccounts();
    // The listed numbers, each followed by "|".
    QString AccountNumbers;
    // Deletes the account `number` as the list shows it (the edit window's
    // Delete). The list is read again after it, showing the rows as stored
    // now; a line of the account is selected while one is listed. Where
    // postings name it, `uses` says where (deleteListedAccount).
    ListedDelete deleteListed(const QString& number, QList<AccountUse>* uses = nullptr);
    // Selects the line of the account `number`, when listed.
    void selectAccount(const QString& number);

    ui::ListBox* ListChartofAccounts;
    ui::CommandButton* CommandNew;
    ui::CommandButton* CommandEdit;
    ui::CommandButton* CommandPrint;

    void CommandNew_Click();
    void CommandEdit_Click();
    void ListChartofAccounts_DblClick();
    void CommandPrint_Click();

    // The chart printout in a document window. The list printout's document
    // window is not part of this folder, so the program hands it in here;
    // without it Print does nothing.
    static void setPrintChartofAccounts(std::function<void()> print);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;
    void Form_Unload() override;

private:
    void EditSelectedAccount();
    // Shows the edit window, placed below and right of this one when it was hidden.
    void showEditWindow();
    QString editNumber_;
    data::Connection conn_;
    data::Recordset chart_; // the rows listed, each by its identity
    // A chart a lock kept from being read is read again once the file is free.
    ui::ListReadAgain readAgain_{this, [] { return mainConnectString(); }, [this] { ListAccounts(); }};
};

} // namespace qm::ledger
