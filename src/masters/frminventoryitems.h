#pragma once
// The items the business sells. Every row with a record number is listed,
// and the category boxes offer the item categories of the default data.
#include "forms/cardfileform.h"
#include "masters/cardconfigs.h"

namespace qm::masters {

class frmInventoryItems : public forms::CardFileForm {
    Q_OBJECT
public:
    explicit frmInventoryItems(QWidget* parent = nullptr);

protected:
    QString listFilter() const override { return QString(); }
    QString clearedSearchText() const override { return forms::kBlank; }
    void fillPickLists() override;
};

} // namespace qm::masters
