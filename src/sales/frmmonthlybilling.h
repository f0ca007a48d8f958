#pragma once
// The monthly billing window: invoices with an amount due, multi-select,
// one billing statement per confirmed invoice.
#include "platform/data.h"
#include "platform/forms.h"

#include <QString>

namespace qm::ui {
class ListBox;
class Label;
class CommandButton;
} // namespace qm::ui

namespace qm::sales {

class frmMonthlyBilling : public qm::ui::Form {
    Q_OBJECT
public:
    explicit frmMonthlyBilling(QWidget* parent = nullptr);
    ~frmMonthlyBilling() override;

    qm::ui::ListBox* ListInvoices = nullptr;
    qm::ui::Label* Label1 = nullptr;
    qm::ui::Label* Label2 = nullptr;
    qm::ui::Label* Label3 = nullptr;
    qm::ui::Label* Label4 = nullptr;
    qm::ui::Label* Label5 = nullptr;
    qm::ui::Label* Label6 = nullptr;
    qm::ui::CommandButton* CommandSelectAll = nullptr;
    qm::ui::CommandButton* CommandSettings = nullptr;
    qm::ui::CommandButton* CommandPrintAll = nullptr;
    qm::ui::CommandButton* CommandCancel = nullptr;

    void CommandSelectAll_Click();
    void CommandSettings_Click();
    void CommandPrintAll_Click();
    void CommandCancel_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, qm::ui::UnloadMode mode) override;

private:
    void loadList();
    void askExit();
    // Kept from one confirmed print run to the next, as the statements' item
    // reads share it.
    data::Connection itemConnection_;
};

} // namespace qm::sales
