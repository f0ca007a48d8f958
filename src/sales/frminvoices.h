#pragma once
// The invoice window: the transaction document form on Invoices and
// InvoiceItems, with the bill-to and ship-to blocks, the amounts with the
// tax percent, paid and due with the "PAID" status, the offers to create a
// missing customer or item, and the printout.
#include "forms/transactionform.h"

namespace qm::sales {

// The invoice window's values of the document form.
forms::TransactionSpec invoiceSpec();

class frmInvoices : public forms::TransactionForm {
    Q_OBJECT
public:
    frmInvoices();

    void CheckItem() override;

    // ---- Header fields of this window (the shared ones are the form's) ----
    ui::TextBox* TextInvoice = nullptr;
    ui::ComboBox* ComboCustomerName = nullptr;
    ui::TextBox* TextPONumber = nullptr;
    ui::ComboBox* ComboPurchaseTerms = nullptr;
    ui::ComboBox* ComboShippingMethod = nullptr;

protected:
    void fillPickLists() override;
    bool listTabRunsCheckItem() const override { return true; }
    std::optional<app::CurrencyEntryRules> moneyBoxRules(int field) const override;
    bool printout(QString& caption, QString& rtf) override;
    std::optional<forms::PaidDue> paidDueOnFile(data::Connection& connection, const QString& display,
                                                const QString& total) override;

private:
    void buildFields();

    int discountField_ = -1, shippingField_ = -1, salesTaxField_ = -1;
};

} // namespace qm::sales
