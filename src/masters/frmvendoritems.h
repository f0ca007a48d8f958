#pragma once
// The items bought from vendors, each with the account its purchases are
// booked to. The account must be one of the chart's (or part of one), and
// a saved item's account is carried into the purchase rows of that item
// in the same write.
#include "forms/cardfileform.h"
#include "masters/cardconfigs.h"

namespace qm::masters {

class frmVendorItems : public forms::CardFileForm {
    Q_OBJECT
public:
    explicit frmVendorItems(QWidget* parent = nullptr);

    // Every account text of the chart followed by "|", as read at load.
    QString accountList() const { return AccountList; }

protected:
    QString listFilter() const override { return QString(); }
    QString clearedSearchText() const override { return forms::kBlank; }
    void fillPickLists() override;
    void fieldGotFocus(int field) override;
    void fieldValidate(int field, bool& cancel) override;
    void fieldClick(int field) override;
    bool beforeSave() override;
    void saveBesideBatch(qm::data::Connection& connection) override;
    void rowShown() override;

private:
    // The account check; on failure the message and the earlier account back.
    bool checkAccount();

    int accountField_ = -1;
    QString AccountList;
    QString AccountAtFocus;
};

} // namespace qm::masters
