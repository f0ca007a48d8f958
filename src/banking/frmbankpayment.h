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

#include "banking/frmbankeditor.h"

namespace qm::ui {
class ComboBox;
class CommandButton;
class ListBox;
class TextBox;
} // namespace qm::ui

namespace qm::banking {

class frmBankPayment : public BankTransEditor {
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
    qm::ui::ComboBox* ComboNumberTrans = nullptr;
    qm::ui::TextBox* TextVendorInvoice = nullptr;
    qm::ui::CommandButton* CommandInvoices = nullptr;
    qm::ui::ListBox* ListInvoices = nullptr;

    QString ValidAccounts;

    // ---- The payment ------------------------------------------------------------
    // Shows the payment of this number as stored now.
    Opened openRow(const QString& strNumber);
    // A new payment of the bank account, stored at once under a number its
    // write draws; true when it is. One that cannot be stored (a lock held
    // elsewhere past the wait) is said once and let go: nothing is shown.
    bool newPayment(const QString& bankAccount);
    // The row of this number (one of no kind yet) becomes a payment, stored
    // at once; shown only when it is stored.
    Opened makePayment(const QString& strNumber);
    // The one write of the payment, whatever asks for it: Save Edits &
    // Exit, the date left, the register moving on or closing, closing, a
    // second save after a change elsewhere, storing it again. The boxes the
    // user changed (and whose check passed; `passed` is a box whose check is
    // passing it now) go into the row; nothing is written when nothing
    // changed. A refusal, a lock or a change elsewhere is told once and
    // keeps everything typed.
    forms::WriteOutcome storeDocument(QWidget* passed = nullptr) override;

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

protected:
    void Form_Load() override;
    void showAsStored() override;
    // The boxes, in the order the row's columns are bound to them.
    QList<QWidget*> boxes() const override;
    bool closingWithEdits(bool& cancel, qm::ui::UnloadMode mode) override;
    std::optional<forms::PostingRefusal> postingRefusal() const override;
    void focusRefusedAccount(const forms::PostingRefusal& refusal) override;
    void startAgainAsNew() override;

private:
    void fieldChanged(QWidget* field);
    void validate(QWidget* field, bool& cancel);
    void TextVendorInvoice_Change();
    // The account box of a payment that names a vendor invoice is locked on
    // Accounts Payable, however the payment came on show.
    void applyPayableRule();
    // What the write would store in `column`: the changed box's value, or
    // the row's.
    QString valueToStore(const QString& column) const;
    // The row a new payment starts with, unstored, as the current row.
    void startNewRow(const QList<QPair<QString, QVariant>>& values);
    // A payment of `amount` that the vendor invoice it pays, or the running
    // balances of its account, could not take into their columns: the
    // refusal in the Amount box's words, with the largest payment allowed;
    // none where it fits or cannot be read now (`quick`: a lock held
    // elsewhere is not waited for).
    std::optional<QString> roomRefusal(Money amount, bool quick);
    // Before the write: refused (said once for the same amounts) where the
    // payment to be stored has no room.
    bool roomForWrite();

    QString accountOnEntry_;
    // The bank account and vendor invoice the payment named when it was
    // read: a write works them out again whatever it stores.
    QStringList readRefs_;
    bool payeeChanged_ = false; // the payee was typed since the payment was shown
    QString roomTold_; // the room refusal said last
};

} // namespace qm::banking
