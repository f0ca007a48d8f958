#pragma once
// The credit memo window: the transaction document form on CreditMemos and
// CreditMemoItems. Each memo names the invoice it credits; its total counts
// as paid on that invoice, so the invoice's paid and due amounts are stored
// again whenever a memo's link, total or existence changes.
#include "platform/data.h"
#include "forms/transactionform.h"

#include <QSet>
#include <optional>

namespace qm::sales {

// The credit memo window's values of the document form.
forms::TransactionSpec creditMemoSpec();

class frmCreditMemos : public forms::TransactionForm {
    Q_OBJECT
public:
    frmCreditMemos();
    ~frmCreditMemos() override;

    // Stores TotalPaid and TotalDue of the linked invoice, and of every
    // invoice the shown memo named before.
    void CalculateTotalDue() override;
    void CheckItem() override;

    // ---- Header fields of this window (the shared ones are the form's) ----
    ui::TextBox* TextCreditMemo = nullptr;
    ui::ComboBox* ComboCustomerName = nullptr;
    ui::TextBox* TextInvoice = nullptr;
    ui::CommandButton* CommandInvoices = nullptr;
    ui::ListBox* ListInvoices = nullptr;

protected:
    // Re-entering File/Edit checks a typed item name; the list tab does not.
    bool fileTabRunsCheckItem() const override { return true; }
    // The item grid follows the header list, not the item rows.
    bool itemLockRule() const override { return !hasHeaderRows(); }
    std::optional<app::CurrencyEntryRules> moneyBoxRules(int field) const override;
    void hideMorePopups() override;
    void rowShown() override;
    void documentWriteStarting(DocumentWrite write) override;
    void documentWritten(DocumentWrite write) override;
    void documentWriteEnded(DocumentWrite write, bool stored) override;
    void documentStoredAgain(const forms::NewDocument& stored) override;
    std::optional<Settled> settledNow(data::Connection& connection) const override;
    bool printout(QString& caption, QString& rtf) override;

private:
    void buildFields();
    void CommandInvoices_Click();
    void ListInvoices_Click();
    void rememberLink(const QString& invoice);
    // Stores paid/due of the remembered invoices; throws data::DataError.
    void storeLinkedInvoices();
    // The invoice the shown memo names as stored now; throws data::DataError.
    QString storedMemoLink();

    int discountField_ = -1, shippingField_ = -1, salesTaxField_ = -1;
    // Invoices the shown memo named since they were last stored: the one it
    // was read with, and each link typed or picked since.
    QSet<QString> linkedInvoices_;
    bool saving_ = false;
    // The save under way stores the memo's total or link: its invoices follow.
    bool relink_ = false;
};

} // namespace qm::sales
