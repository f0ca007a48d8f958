#pragma once
// The payment editor: edits the bank register's current row when it is a
// payment. It keeps no record of its own.
#include <QList>
#include <QString>

#include "platform/forms.h"

namespace qm::ui {
class ComboBox;
class CommandButton;
class DatePicker;
class ListBox;
class TextBox;
} // namespace qm::ui

namespace qm::banking {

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
    // The boxes show an amount and no account of the chart.
    bool showsAmountWithoutAccount() const;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, qm::ui::UnloadMode mode) override;

private:
    void fieldChanged(QWidget* field);
    void validate(QWidget* field, bool& cancel);
    void TextVendorInvoice_Change();
    void DTPicker1_Change();
    void DTPicker1_LostFocus();
    QString accountOnEntry_;
    bool pickedDatePending_ = false; // a date changed in the picker, stored when it is left
};

} // namespace qm::banking
