#pragma once
// The account edit window: creates, changes and deletes one account, within
// its category's number range, never one of the protected accounts.
#include "platform/controls.h"
#include "platform/forms.h"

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
    // The chart window's New and Edit.
    void enterNewMode();
    void enterEditMode();

    bool isShown() const;
    void hideForm();

protected:
    void Form_Load() override;

private:
    void ValidateAccount();
    void fillCategories(const QString& typeShown);
};

} // namespace qm::ledger
