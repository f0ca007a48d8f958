#pragma once
// The transaction-type chooser of a new register row: payment or deposit.
#include "platform/forms.h"

namespace qm::ui {
class CommandButton;
class Label;
} // namespace qm::ui

namespace qm::banking {

class frmBankPayDep : public qm::ui::Form {
    Q_OBJECT
public:
    explicit frmBankPayDep(QWidget* parent = nullptr);
    ~frmBankPayDep() override;

    qm::ui::Label* Label1 = nullptr;
    qm::ui::CommandButton* CommandPayment = nullptr;
    qm::ui::CommandButton* CommandDeposit = nullptr;

    void CommandPayment_Click();
    void CommandDeposit_Click();
};

} // namespace qm::banking
