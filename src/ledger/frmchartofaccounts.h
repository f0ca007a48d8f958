#pragma once
// The chart of accounts window: every account grouped under its type and
// category, the way into the account edit window, and the chart printout.
#include "platform/controls.h"
#include "platform/forms.h"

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
    void Form_Unload() override;

private:
    void EditSelectedAccount();
    // Shows the edit window, placed below and right of this one when it was hidden.
    void showEditWindow();
    QString editNumber_;
};

} // namespace qm::ledger
