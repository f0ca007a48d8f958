#pragma once
// The account edit window: creates, changes and deletes one account, within
// its category's number range, never one of the protected accounts.
#include "ledger/accounts.h"
#include "platform/controls.h"
#include "platform/data.h"
#include "platform/forms.h"
#include "platform/shownrow.h"

namespace qm::ledger {

class frmChartofAccountsEdit : public ui::Form {
    Q_OBJECT
public:
    frmChartofAccountsEdit();

    // Protected test on the number box, then SaveAccount.
    void CheckAccounts();
    // Confirmation, the write, and a fresh chart listing.
    void SaveAccount();

    ui::TextBox* TextAccountNumber;
    ui::ComboBox* ComboAccountType;
    ui::ComboBox* ComboAccountCategory;
    ui::TextBox* TextAccountDescription;
    ui::CommandButton* CommandEnterSave;
    ui::CommandButton* CommandDelete;
    ui::Label* LabelCommand;

    void TextAccountNumber_Validate(bool& cancel);
    void TextAccountDescription_Validate(bool& cancel);
    void ComboAccountType_Click();
    void ComboAccountCategory_Click();
    void CommandEnterSave_Click();
    void CommandDelete_Click();

    // The modes the chart window sets.
    static QString newMode() { return QStringLiteral("New Account"); }
    static QString editMode() { return QStringLiteral("Edit Account"); }
    // The chart window's New and Edit: Edit reads the account's rows, shows
    // them in the boxes (the last one when several carry the number) and
    // keeps them as read for the save. Else said: the rows could not be
    // read (Failed), or none is stored under the number any more (Gone).
    enum class Read { Shown, Failed, Gone };
    void enterNewMode();
    Read readAccount(const QString& number);
    void enterEditMode();

    bool isShown() const;
    void hideForm();

protected:
    void Form_Load() override;
    // Closed with typing on an account deleted elsewhere since it was read:
    // asked whether it is stored again as shown (the save's checks first)
    // or let go, never dropped unsaid.
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;
    bool saveRefusedEdits() override;

private:
    void ValidateAccount();
    void fillCategories(const QString& typeShown);
    // The edit mode's write of the boxes the user changed into the rows as
    // read; false when it was refused (said, the boxes kept).
    bool storeEdits(const AccountRow& row);
    // The account was deleted at another workstation: asked whether it is
    // stored again as shown; false when it was not.
    bool storeDeletedAgain(const AccountRow& row);
    // After a save or delete: the chart listed again, the edit window hidden.
    void backToChart(const std::optional<QString>& select);

    data::Connection conn_;
    data::Recordset rows_; // edit mode: the account's rows as read
    data::ShownRow shown_; // what the boxes were shown of them
    // The last save was refused (a change or delete elsewhere, a lock): the
    // boxes hold what it could not store until a save stores it, another
    // account is taken up, or a drop takes it back.
    bool refused_ = false;
};

} // namespace qm::ledger
