#pragma once
// The undeposited receipts: picks receipts to become items of the deposit
// being edited.
#include <QPointer>

#include "platform/data.h"
#include "platform/forms.h"

namespace qm::ui {
class CommandButton;
class Label;
class ListBox;
} // namespace qm::ui

namespace qm::banking {

class frmBankUndeposited : public qm::ui::Form {
    Q_OBJECT
public:
    explicit frmBankUndeposited(QWidget* parent = nullptr);
    ~frmBankUndeposited() override;

    qm::ui::ListBox* ListUndeposited = nullptr;
    qm::ui::CommandButton* CommandDeposit = nullptr;
    qm::ui::CommandButton* CommandCancel = nullptr;
    qm::ui::Label* Label1 = nullptr;

    // The window brought forward again when this one closes.
    void setOwner(qm::ui::Form* owner) { owner_ = owner; }
    void GetUndepositedList();
    void CommandDeposit_Click();
    void CommandCancel_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, qm::ui::UnloadMode mode) override;

private:
    void DepositSelectedReceipts();
    qm::data::Connection conn_;
    QPointer<qm::ui::Form> owner_;
};

} // namespace qm::banking
