#pragma once
// The deposit editor: edits the bank register's current row when it is a
// deposit, with the deposit's items. It keeps no record of its own.
#include <QString>
#include <QStringList>
#include <optional>

#include "forms/postingwrite.h"
#include "platform/data.h"
#include "platform/forms.h"

namespace qm::ui {
class ComboBox;
class CommandButton;
class DataGrid;
class DatePicker;
class Label;
class TextBox;
} // namespace qm::ui

namespace qm::banking {

class frmBankDeposit : public qm::ui::Form {
    Q_OBJECT
public:
    explicit frmBankDeposit(QWidget* parent = nullptr);
    ~frmBankDeposit() override;

    qm::ui::TextBox* TextDate = nullptr;
    qm::ui::DatePicker* DTPicker1 = nullptr;
    qm::ui::TextBox* TextAmount = nullptr;
    qm::ui::TextBox* TextNotes = nullptr;
    qm::ui::DataGrid* DataGrid1 = nullptr;
    qm::ui::ComboBox* ComboPayee = nullptr;
    qm::ui::ComboBox* ComboChartofAccountsItems = nullptr;
    qm::ui::ComboBox* ComboPaymentMethod = nullptr;
    qm::ui::CommandButton* CommandNew = nullptr;
    qm::ui::CommandButton* CommandDelete = nullptr;
    qm::ui::CommandButton* CommandUndeposited = nullptr;
    qm::ui::CommandButton* CommandEnterSave = nullptr;
    qm::ui::Label* LabelDepositItems = nullptr;

    bool ItemsChanged = false;
    QString AccountList;

    // Adodc1: the items of the register's current deposit.
    qm::data::Recordset* items() const { return Adodc1; }

    void ADODB1_Connect();
    // Batch save of the items; "Data Edit/Save", re-read and lock on failure.
    bool ADODB1_ErrorSave();
    void SaveFormData();
    // Saves the items, the deposit row with its total and the balances in
    // one transaction; on failure nothing is written and all stays pending.
    void EnterData();
    void CalculateDepositTotal();
    void LockItems();
    void UnlockItems();
    bool itemsLocked() const { return locked_; }

    // Turns these receipts into items of the current deposit, marks them
    // deposited and saves the deposit row with its new total and the
    // balances, all in one transaction. Returns the items added; -1 when an
    // item without its account refused the write.
    int depositReceipts(const QStringList& receipts);

    // The first item with an amount and no account of the chart; -1: none.
    int itemWithoutAccount() const;
    std::optional<qm::forms::PostingRefusal> itemRefusal() const;
    // Tells of that item and goes to its Account cell; false when none.
    // Writes ask the register, which tells once whatever refuses.
    bool refuseItemWithoutAccount();

    void CommandNew_Click();
    void CommandDelete_Click();
    void CommandUndeposited_Click();
    void CommandEnterSave_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, qm::ui::UnloadMode mode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hidePickLists();
    void TextDate_Validate(bool& cancel);
    void DTPicker1_Change();
    void DTPicker1_LostFocus();
    // The register's one check of every posting row a write would store.
    bool refuseUnposted();
    bool pickedDatePending_ = false; // a date changed in the picker, stored when it is left
    void writeItemDates(const QString& dateText);
    void cleanCurrentItem();
    void gridCellEdited(int column);
    void gridRowColChange();
    // The pick list of the current cell, laid over it; nullptr for a cell
    // without one.
    qm::ui::ComboBox* currentCellPicker();
    void pickListPicked(qm::ui::ComboBox* list, const QString& caption);
    void pickListValidate(qm::ui::ComboBox* list, const QString& caption, int limit);
    void accountPicked();
    void accountValidate(bool& cancel);
    void setItemAccount(const QString& account);
    QList<qm::ui::ComboBox*> pickLists() const;
    QString depositNumber() const;
    qm::data::Recordset* Adodc1 = nullptr;
    bool locked_ = true;
};

} // namespace qm::banking
