#pragma once
// The items the business sells. Every row with a record number is listed,
// and the category boxes offer the item categories of the default data.
#include "forms/cardfileform.h"

namespace qm::masters {

class frmInventoryItems : public CardFileForm {
    Q_OBJECT
public:
    explicit frmInventoryItems(QWidget* parent = nullptr);

protected:
    QString listFilter() const override { return QString(); }
    QString clearedSearchText() const override { return kBlank; }
    void fillPickLists() override;
};

} // namespace qm::masters
