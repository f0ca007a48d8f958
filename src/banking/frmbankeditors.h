#pragma once
// The windows that edit the bank register's current row: the payment
// editor, the deposit editor with its items, the undeposited-receipt window
// and the transaction-type chooser. None keeps a record of its own.
#include <QString>
#include <QStringList>

#include "platform/data.h"
#include "platform/forms.h"

namespace qm::ui {
class ComboBox;
class CommandButton;
class DataGrid;
class DatePicker;
class Label;
class ListBox;
class TextBox;
} // namespace qm::ui

namespace qm::banking {

class frmBankRegister;

// The register's default instance (created when missing).
frmBankRegister& bankRegister();

class frmBankPayment : public qm::ui::Form {
    Q_OBJECT
public:
    explicit frmBankPayment(QWidget* parent = nullptr);
    ~frmBankPayment() override;

    qm::ui::ComboBox* ComboPayee = nullptr;
    qm::ui::TextBox* TextAddress1 = nullptr;
    qm::ui::TextBox* TextAddress2 = nullptr;
    qm::ui::TextBox* TextCity = nullptr;
    qm::ui::TextBox* TextStateProvince = nullptr;
    qm::ui::TextBox* TextPostalCode = nullptr;
    qm::ui::ComboBox* ComboChartofAccounts = nullptr;
    qm::ui::TextBox* TextNotes = nullptr;
    qm::ui::ComboBox* ComboNumberTrans = nullptr;
    qm::ui::TextBox* TextDate = nullptr;
    qm::ui::DatePicker* DTPicker1 = nullptr;
    qm::ui::TextBox* TextAmount = nullptr;
    qm::ui::TextBox* TextVendorInvoice = nullptr;
    qm::ui::CommandButton* CommandInvoices = nullptr;
    qm::ui::ListBox* ListInvoices = nullptr;
    qm::ui::CommandButton* CommandEnterSave = nullptr;

    QString ValidAccounts;

    // The eleven payment fields, and the ten the reconcile mark locks.
    QList<QWidget*> paymentFields() const;
    QList<QWidget*> reconcileLockFields() const;
    void setFieldLocked(QWidget* field, bool locked);

    void ComboNumberTrans_Click();
    void ComboPayee_Click();
    void ComboChartofAccounts_Click();
    void CommandInvoices_Click();
    void ListInvoices_Click();
    void CommandEnterSave_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, qm::ui::UnloadMode mode) override;

private:
    void fieldChanged(QWidget* field);
    void validate(QWidget* field, bool& cancel);
    void TextVendorInvoice_Change();
    void DTPicker1_Change();
    QString accountOnEntry_;
};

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
    // balances, all in one transaction. Returns the items added.
    int depositReceipts(const QStringList& receipts);

    void CommandNew_Click();
    void CommandDelete_Click();
    void CommandUndeposited_Click();
    void CommandEnterSave_Click();

protected:
    void Form_Load() override;

private:
    void hidePickLists();
    void TextDate_Validate(bool& cancel);
    void DTPicker1_Change();
    void writeItemDates(const QString& dateText);
    void cleanCurrentItem();
    void gridCellEdited(int column);
    void gridRowColChange();
    void pickListPicked(qm::ui::ComboBox* list, const QString& caption);
    void pickListValidate(qm::ui::ComboBox* list, const QString& caption, int limit);
    void accountPicked();
    void accountValidate(bool& cancel);
    QString depositNumber() const;
    qm::data::Recordset* Adodc1 = nullptr;
    bool locked_ = true;
};

class frmBankUndeposited : public qm::ui::Form {
    Q_OBJECT
public:
    explicit frmBankUndeposited(QWidget* parent = nullptr);
    ~frmBankUndeposited() override;

    qm::ui::ListBox* ListUndeposited = nullptr;
    qm::ui::CommandButton* CommandDeposit = nullptr;
    qm::ui::CommandButton* CommandCancel = nullptr;
    qm::ui::Label* Label1 = nullptr;

    void GetUndepositedList();
    void CommandDeposit_Click();
    void CommandCancel_Click();

protected:
    void Form_QueryUnload(bool& cancel, qm::ui::UnloadMode mode) override;

private:
    void DepositSelectedReceipts();
};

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
