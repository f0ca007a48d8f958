#pragma once
// The receipt window: the transaction document form on Receipts and
// ReceiptItems. A cash sale or a payment on an invoice, with its payment
// details and amounts; it keeps the paid and due amounts of every invoice a
// save or a delete touches, leaves new receipts undeposited, keeps deposited
// ones read-only, offers to create missing customers and items, and prints.
#include "forms/transactionform.h"

#include <memory>

namespace qm::sales {

// The receipt window's values of the document form.
forms::TransactionSpec receiptSpec();

class frmReceipts : public forms::TransactionForm {
    Q_OBJECT
public:
    frmReceipts();

    void CheckItem() override;
    // Paid and due of the invoices the shown receipt names, as stored and
    // as shown. A save does this itself, inside its transaction.
    void CalculateTotalDue() override;

    // ---- Header fields of this window (the shared ones are the form's) ----
    ui::TextBox* TextReceipt = nullptr;
    ui::ComboBox* ComboCustomerName = nullptr;
    ui::ComboBox* ComboReceiptType = nullptr;
    ui::Label* LabelInvoice = nullptr;
    ui::TextBox* TextInvoice = nullptr;
    ui::CommandButton* CommandInvoices = nullptr;
    ui::ListBox* ListInvoices = nullptr;
    ui::ComboBox* ComboPaymentMethod = nullptr;
    ui::TextBox* TextPaymentName = nullptr;
    ui::TextBox* TextAuthorNumber = nullptr;
    ui::TextBox* TextExpireDate = nullptr;

    // ---- This window's names for the form's state ----
    bool& CustomerChanged = PartyChanged;
    bool& TotalsReady = RecalcEnabled;
    Money& CurrentSubTotal = RunningSubTotal;
    int& ItemRowCount = ItemCount;

    // A deposited receipt (Undeposited exactly " ") or no receipt at all.
    bool readOnlyReceipt() const;

protected:
    void fillPickLists() override;
    bool fileTabRunsCheckItem() const override { return true; }
    bool documentReadOnly() const override { return readOnlyReceipt(); }
    // An editable receipt keeps an editable item grid, also without rows.
    bool itemLockRule() const override { return false; }
    bool subtotalSetsHeaderChanged() const override { return false; }
    // A deposited receipt's amounts stay as stored: no subtotal to correct.
    ui::TextBox* subTotalBox() const override;
    void CalculateTotals() override;
    void fileTabEntered() override;
    void documentWriteStarting(DocumentWrite write) override;
    void documentWritten(DocumentWrite write) override;
    void documentStoredAgain(const forms::NewDocument& stored) override;
    std::optional<Settled> settledNow(data::Connection& connection) const override;
    bool documentDeletable() override;
    // A receipt of neither type is never stored.
    bool documentSavable() override;
    void fieldChange(int field) override;
    void fieldValidate(int field, bool& cancel) override;
    std::optional<app::CurrencyEntryRules> moneyBoxRules(int field) const override;
    void fieldClick(int field) override;
    void partyPicked() override;
    bool printout(QString& caption, QString& rtf) override;

private:
    struct PendingSave;
    void buildFields();
    void ComboReceiptType_Click();
    void ComboReceiptType_Validate(bool& cancel);
    void CommandInvoices_Click();
    void ListInvoices_Click();
    void showInvoiceLink();
    void writeInvoicePaidDue(const QStringList& invoices);

    int typeField_ = -1, paymentMethodField_ = -1;
    int expireField_ = -1, discountField_ = -1, shippingField_ = -1, salesTaxField_ = -1;
    std::shared_ptr<PendingSave> save_;
    QStringList deletedLinks_;
};

} // namespace qm::sales
