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
sales::TransactionSpec purchaseOrderSpec();

class frmVendorPurchaseOrders : public sales::TransactionForm {
    Q_OBJECT
public:
    frmVendorPurchaseOrders();

    // ---- Public operations ----
    // ListData(), CreateNewRecord(), DeleteItem() come from the form.
    void CheckItem() override;

    // ---- Header fields (bound to the VendorPOrders column of the same name)
    ui::TextBox* TextPurchaseOrder = nullptr;
    ui::ComboBox* ComboVendorName = nullptr;
    ui::TextBox* TextAddress = nullptr;
    ui::TextBox* TextCity = nullptr;
    ui::TextBox* TextStateProvince = nullptr;
    ui::TextBox* TextPostalCode = nullptr;
    ui::TextBox* TextCountry = nullptr;
    ui::TextBox* TextPhoneNumber = nullptr;
    ui::TextBox* TextShipName = nullptr;
    ui::TextBox* TextShipAddress = nullptr;
    ui::TextBox* TextShipCity = nullptr;
    ui::TextBox* TextShipStateProvince = nullptr;
    ui::TextBox* TextShipPostalCode = nullptr;
    ui::TextBox* TextShipCountry = nullptr;
    ui::TextBox* TextShipPhoneNumber = nullptr;
    ui::TextBox* TextVendorInvoice = nullptr;
    ui::TextBox* TextSalesRep = nullptr;
    ui::ComboBox* ComboPurchaseTerms = nullptr;
    ui::ComboBox* ComboShippingMethod = nullptr;
    ui::MultiLineTextBox* TextNotes = nullptr;
    ui::ComboBox* ComboReceivedBy = nullptr;
    ui::TextBox* TextSubTotal = nullptr;
    ui::TextBox* TextDiscount = nullptr;
    ui::TextBox* TextShipping = nullptr;
    ui::TextBox* TextSalesTax = nullptr;
    ui::TextBox* TextTotalAmnt = nullptr;
    // "Create New Vendor Invoice with PO information".
    ui::CommandButton* CommandVendorInvoice = nullptr;

protected:
    void fillPickLists() override;
    void CheckParty() override { CheckVendor(); }
    bool hasTotalDue() const override { return false; }
    ui::TextBox* subTotalBox() const override { return TextSubTotal; }
    void CalculateTotals() override;
    void CalculateLineAmount() override;
    void itemPicked(const QString& name, const QString& rest) override;
    void fieldChange(int field) override;
    void fieldValidate(int field, bool& cancel) override;
    void fieldClick(int field) override;
    void partyPicked() override;
    bool printout(QString& caption, QString& rtf) override;

private:
    void CheckVendor();
    void CommandVendorInvoice_Click();
    void buildFields();

    int vendorField_ = -1, discountField_ = -1, shippingField_ = -1, salesTaxField_ = -1;
};

} // namespace qm::purchasing
