#pragma once
// The purchase order window: the transaction document form on VendorPOrders
// and VendorPOItems, with the vendor and ship-to blocks, the vendor's own
// invoice number and sales representative, totals with the tax percent,
// item rows that carry the chosen vendor item's account, the offers to
// create a missing vendor or vendor item, the printout, and the conversion
// of the shown order into a new vendor invoice. Orders are never posted:
// there are no paid and due amounts.
#include "forms/transactionform.h"

namespace qm::purchasing {

// The purchase order window's values of the document form.
forms::TransactionSpec purchaseOrderSpec();

class frmVendorPurchaseOrders : public forms::TransactionForm {
    Q_OBJECT
public:
    frmVendorPurchaseOrders();

    // ---- Public operations ----
    // ListData(), CreateNewRecord(), DeleteItem() come from the form.
    void CheckItem() override;

    // ---- Header fields (bound to the VendorPOrders column of the same name);
    // the shared ones are the form's
    ui::TextBox* TextPurchaseOrder = nullptr;
    ui::ComboBox* ComboVendorName = nullptr;
    ui::TextBox* TextVendorInvoice = nullptr;
    ui::TextBox* TextSalesRep = nullptr;
    ui::ComboBox* ComboPurchaseTerms = nullptr;
    ui::ComboBox* ComboShippingMethod = nullptr;
    // "Create New Vendor Invoice with PO information".
    ui::CommandButton* CommandVendorInvoice = nullptr;

protected:
    void fillPickLists() override;
    void CalculateTotals() override;
    void itemPicked(const QString& name, const QString& rest) override;
    std::optional<app::CurrencyEntryRules> moneyBoxRules(int field) const override;
    void fieldClick(int field) override;
    bool printout(QString& caption, QString& rtf) override;

private:
    void CommandVendorInvoice_Click();
    void buildFields();

    int vendorField_ = -1, discountField_ = -1, shippingField_ = -1, salesTaxField_ = -1;
};

} // namespace qm::purchasing
