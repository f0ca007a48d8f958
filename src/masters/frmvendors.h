#pragma once
// The vendor cards. Unlike the customers, every change of a field's text
// marks the shown vendor, so browsing and then changing tab stores the
// vendor shown through the cleaners again.
#include "forms/cardfileform.h"
#include "masters/cardconfigs.h"

namespace qm::masters {

class frmVendors : public forms::CardFileForm {
    Q_OBJECT
public:
    explicit frmVendors(QWidget* parent = nullptr);

protected:
    forms::ChangeRule changeRule() const override { return forms::ChangeRule::Always; }
    QString clearedSearchText() const override { return forms::kBlank; }

private:
    void ListVendors() { List(); }
};

} // namespace qm::masters
