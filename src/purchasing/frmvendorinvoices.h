#pragma once
// The vendor invoice window: the transaction document form on
// VendorInvoices and VendorInvoiceItems. Every item row names the account
// it is charged to (account picker over the grid); paid and due follow the
// bank payments and vendor returns that name the vendor invoice.
//
// For the purchase order conversion: CreateNewRecord() draws the number,
// saves a header of its own (no item rows) and leaves it shown on the
// File/Edit tab; LabelstrNumber then holds its strNumber. Header values
// written into the fields from then on mark the header as edited, and
// ShowFileTab() (or TabStrip1->selectTab(1)) saves them and reloads the item
// rows inserted meanwhile.
#include "forms/transactionform.h"

namespace qm::purchasing {

// The vendor invoice window's values of the document form.
forms::TransactionSpec vendorInvoiceSpec();

class frmVendorInvoices : public forms::TransactionForm {
    Q_OBJECT
public:
    frmVendorInvoices();

    // ---- Public operations ----
    // ListData(), DeleteItem() come from the form.
    // A new header only: next number, "VI-"+number, today's date, "USA" in
    // both country columns, " " elsewhere; shown on the File/Edit tab.
    void CreateNewRecord();
    // The header record set's batch update with its "Database Locked"
    // handling; true when it went through.
    bool ADODB_ErrorSave() { return TransactionForm::ADODB_ErrorSave(); }
    void CheckItem() override;
    // Selects the File/Edit tab; its handling saves the shown vendor invoice
    // first and reloads the item rows, also when the tab is already shown.
    void ShowFileTab();

    // ---- Header fields (bound to the VendorInvoices column of the same name);
    // the shared ones are the form's
    ui::TextBox* TextInvoice = nullptr;
    // TextDateCreated, LabelstrNumber, TextTaxPercent, TextMessage,
    // LabelCommand come from the form.
    ui::ComboBox* ComboVendorName = nullptr;
    ui::TextBox* TextVendorInvoice = nullptr;
    ui::TextBox* TextSalesRep = nullptr;
    ui::ComboBox* ComboPurchaseTerms = nullptr;
    ui::ComboBox* ComboShippingMethod = nullptr;
    // The account picker over the item grid's Account column.
    ui::ComboBox* ComboChartofAccounts = nullptr;

protected:
    void fillPickLists() override;
    bool fileTabRunsCheckItem() const override { return true; }
    void fieldChange(int field) override;
    std::optional<app::CurrencyEntryRules> moneyBoxRules(int field) const override;
    void itemPicked(const QString& name, const QString& rest) override;
    void itemCellMoved() override;
    bool printout(QString& caption, QString& rtf) override;
    int newCommandBlankRows() const override { return 4; }
    std::optional<forms::PaidDue> paidDueOnFile(data::Connection& connection, const QString& display,
                                                const QString& total) override;

private:
    void buildFields();
    void buildAccountPicker();
    void setAccountCell(const QString& text);
    void ComboChartofAccounts_GotFocus();
    void ComboChartofAccounts_Validate(bool& cancel);
    void ComboChartofAccounts_Click();

    int discountField_ = -1, shippingField_ = -1, salesTaxField_ = -1, totalField_ = -1;
    QString rememberedAccount_;
};

} // namespace qm::purchasing
