#pragma once
// The transaction-type chooser of a register row of no kind yet: payment or
// deposit. It says which; the register turns the row and opens its editor.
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

signals:
    // The row shown is to become a payment or a deposit.
    void paymentChosen();
    void depositChosen();
};

} // namespace qm::banking
