#pragma once
// The payment editor: one payment of the bank register, a document of its
// own. It reads its BankTrans row when it is opened on it (by its number at
// that moment, held by its identity from then on), shows it in its boxes and
// stores it with one write: the row, the running balances of the bank
// accounts and the paid and due of the vendor invoices it touches, together
// or not at all. It knows nothing of the register; the register hears of a
// write through `stored`.
#include <QList>
#include <QString>
#include <QStringList>

#include "forms/documenttransaction.h"
#include "platform/data.h"
#include "platform/forms.h"

namespace qm::ui {
class ComboBox;
class CommandButton;
class DatePicker;
class ListBox;
class TextBox;
} // namespace qm::ui

namespace qm::forms {
class ToldOnce;
}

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

    // ---- The payment ------------------------------------------------------------
    // Shows the payment of this number as stored now; false (nothing
    // shown) when no row carries it any more.
    bool openRow(const QString& strNumber);
    // A new payment of the bank account, stored at once under a number its
    // write draws. A write that fails keeps it on show, to be saved again.
    void newPayment(const QString& bankAccount);
    // The row of this number (one of no kind yet) becomes a payment, stored at once.
    bool makePayment(const QString& strNumber);
    // The one write of the payment, whatever asks for it: Save Edits &
    // Exit, the date left, the register moving on or closing, closing, a
    // second save after a change elsewhere, storing it again. The boxes the
    // user changed (and whose check passed; `passed` is a box whose check is
    // passing it now) go into the row; nothing is written when nothing
    // changed. A refusal, a lock or a change elsewhere is told once and
    // keeps everything typed.
    forms::WriteOutcome storeDocument(QWidget* passed = nullptr);
    // The same write asked for again by the user (closing, the question's
    // Yes): tried even when the key or click that refused it is not over.
    forms::WriteOutcome storeAgain();
    // The payment shown: its number as stored ("" for one not stored yet).
    QString strNumber() const;
    bool showsPayment() const;
    // The boxes hold what is not stored.
    bool editsPending() const;
    bool hasRefusedEdits() const override { return refused_; }
    // Lets the payment go: edits dropped, the editor hidden.
    void dropDocument();

    // The eleven payment fields, and the ten a reconciled row keeps locked.
    QList<QWidget*> paymentFields() const;
    QList<QWidget*> reconcileLockFields() const;
    void setFieldLocked(QWidget* field, bool locked);
    void LockPaymentFields();
    void UnlockPaymentFields();

    void ComboNumberTrans_Click();
    void ComboPayee_Click();
    void ComboChartofAccounts_Click();
    void CommandInvoices_Click();
    void ListInvoices_Click();
    void CommandEnterSave_Click();
    // Offers to add a payee typed here to the payee file.
    void CheckPayee();

signals:
    // A write stored the payment: its number now, and before the write ("" for a new one).
    void stored(const QString& strNumber, const QString& before);
    // The payment was let go after it was found deleted elsewhere.
    void letGo(const QString& strNumber);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, qm::ui::UnloadMode mode) override;
    bool saveRefusedEdits() override;
    void discardRefusedEdits() override;

private:
    void fieldChanged(QWidget* field);
    void validate(QWidget* field, bool& cancel);
    void TextVendorInvoice_Change();
    void DTPicker1_Change();
    void DTPicker1_LostFocus();
    // The boxes, in the order the row's columns are bound to them.
    QList<QWidget*> boxes() const;
    void showRow();
    // After a write: every box shows the row as stored, but one holding a
    // text its check has not passed yet.
    void showStored();
    // What the write would store in `column`: the changed box's value, or
    // the row's.
    QString valueToStore(const QString& column) const;
    void copyBoxes(QWidget* passed);
    // An amount without its account of the chart: said once, the focus on
    // the account; true when the write may not go on.
    bool refusePosting();
    void tellNoAccount();
    // The question of a payment deleted at another workstation; Yes stores
    // it again whole under a new number, No lets it go.
    forms::WriteOutcome deletedElsewhere();
    forms::WriteOutcome storeAgainAsNew();
    // The row a new payment starts with, unstored, as the current row.
    void startNewRow(const QList<QPair<QString, QVariant>>& values);

    qm::data::Connection conn_;
    qm::data::Recordset* rs_ = nullptr;
    qm::data::ShownRow shown_;
    qm::forms::ToldOnce* told_ = nullptr;
    // A write that failed is not tried again for the same key or click
    // (a lock is waited out, and told, once per command).
    qm::forms::ToldOnce* failed_ = nullptr;
    forms::WriteOutcome lastFailure_ = forms::WriteOutcome::Failed;
    bool forced_ = false;
    QString accountOnEntry_;
    // A new payment's bank account, given to its row by the write (a text
    // too long for the column is refused there, every time it is tried).
    QString newAccount_;
    QString storedAgainFrom_; // the number of a payment being stored again as new
    // The bank account and vendor invoice the payment named when it was
    // read: a write works them out again whatever it stores.
    QStringList readRefs_;
    bool pickedDatePending_ = false; // a date changed in the picker, stored when it is left
    bool refused_ = false;           // the last write was refused: its edits wait on show
    bool payeeChanged_ = false;      // the payee was typed since the payment was shown
    bool showing_ = false;           // the boxes are being filled from the row
    bool telling_ = false;
};

} // namespace qm::banking
