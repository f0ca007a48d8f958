#pragma once
// The invoice window: the transaction document form on Invoices and
// InvoiceItems, with the bill-to and ship-to blocks, the amounts with the
// tax percent, paid and due with the "PAID" status, the offers to create a
// missing customer or item, and the printout.
#include "forms/transactionform.h"

namespace qm::sales {

// The invoice window's values of the document form.
TransactionSpec invoiceSpec();

class frmInvoices : public TransactionForm {
    Q_OBJECT
public:
    frmInvoices();

    void CheckItem() override;
    void CalculateTotalDue() override;

    // ---- Header fields ----
    ui::TextBox* TextInvoice = nullptr;
    ui::ComboBox* ComboCustomerName = nullptr;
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
    ui::TextBox* TextPONumber = nullptr;
    ui::ComboBox* ComboPurchaseTerms = nullptr;
    ui::ComboBox* ComboShippingMethod = nullptr;
    ui::MultiLineTextBox* TextNotes = nullptr;
    ui::ComboBox* ComboReceivedBy = nullptr;
    ui::TextBox* TextSubTotal = nullptr;
    ui::TextBox* TextDiscount = nullptr;
    ui::TextBox* TextShipping = nullptr;
    ui::TextBox* TextSalesTax = nullptr;
    ui::TextBox* TextTotalAmnt = nullptr;
    ui::TextBox* TextTotalPaid = nullptr;
    ui::TextBox* TextTotalDue = nullptr;

protected:
    void fillPickLists() override;
    void CheckParty() override { CheckCustomer(); }
    bool listTabRunsCheckItem() const override { return true; }
    ui::TextBox* subTotalBox() const override { return TextSubTotal; }
    void CalculateTotals() override;
    void CalculateLineAmount() override;
    void fieldChange(int field) override;
    void fieldValidate(int field, bool& cancel) override;
    void partyPicked() override;
    bool printout(QString& caption, QString& rtf) override;

private:
    void CheckCustomer();
    void TextTotalDue_Change();
    void buildFields();

    int discountField_ = -1, shippingField_ = -1, salesTaxField_ = -1, dueField_ = -1;
};

} // namespace qm::sales
