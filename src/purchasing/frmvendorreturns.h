#pragma once
// The vendor return window: the transaction document form on VendorReturns
// and VendorReturnItems. A return names the vendor invoice it is made
// against (picked from the vendor's recent invoices); every save and delete
// recomputes the paid and due of each vendor invoice it touches, in the same
// transaction as the return's own rows.
#include "forms/transactionform.h"

#include <memory>

namespace qm::data {
class Transaction;
}

namespace qm::purchasing {

// The vendor return window's values of the document form.
forms::TransactionSpec vendorReturnSettings();

class frmVendorReturns : public forms::TransactionForm {
    Q_OBJECT
public:
    frmVendorReturns();
    ~frmVendorReturns() override;

    // ---- Public operations ----
    // ListData(), CreateNewRecord(), DeleteItem() come from the form.
    // Recomputes and stores paid and due of the linked vendor invoice (and of
    // the one the stored return named, when that differs).
    void CalculateTotalDue() override;
    // Offers to create the current row's vendor item when it is missing.
    void CheckItem() override;

    // ---- Header fields (bound to the VendorReturns column of the same name);
    // the shared ones are the form's
    ui::TextBox* TextVendorReturn = nullptr;
    ui::ComboBox* ComboVendorName = nullptr;
    ui::TextBox* TextVendorInvoice = nullptr;
    ui::TextBox* TextSalesRep = nullptr;
    ui::TextBox* TextInvoice = nullptr;
    // The vendor invoice picker and the account picker over the item grid.
    ui::CommandButton* CommandInvoices = nullptr;
    ui::ListBox* ListInvoices = nullptr;
    ui::ComboBox* ComboChartofAccounts = nullptr;

protected:
    void fillPickLists() override;
    bool itemLockRule() const override { return !hasHeaderRows(); }
    bool subtotalSetsHeaderChanged() const override { return false; }
    void CalculateTotals() override;
    void itemPicked(const QString& name, const QString& rest) override;
    void itemCellMoved() override;
    void fileTabEntered() override;
    std::optional<app::CurrencyEntryRules> moneyBoxRules(int field) const override;
    bool printout(QString& caption, QString& rtf) override;
    void documentWriteStarting(DocumentWrite write) override;
    void documentWritten(DocumentWrite write) override;
    void documentWriteEnded(DocumentWrite write, bool stored) override;
    void documentStoredAgain(const forms::NewDocument& stored) override;
    std::optional<Settled> settledNow(data::Connection& connection) const override;

private:
    void buildFields();
    void buildPickers();
    void CommandInvoices_Click();
    void ListInvoices_Click();
    void ComboChartofAccounts_Validate(bool& cancel);
    void ComboChartofAccounts_Click();

    int discountField_ = -1, shippingField_ = -1, salesTaxField_ = -1;
    QString accountOnEntry_;
    // The save and delete in progress: the vendor invoices they touch.
    struct Write;
    std::unique_ptr<Write> write_;
};

} // namespace qm::purchasing
