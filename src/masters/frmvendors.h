#pragma once
// The vendor cards. Unlike the customers, every change of a field's text
// marks the shown vendor, so browsing and then changing tab stores the
// vendor shown through the cleaners again.
#include "forms/cardfileform.h"

namespace qm::masters {

class frmVendors : public CardFileForm {
    Q_OBJECT
public:
    explicit frmVendors(QWidget* parent = nullptr);

protected:
    ChangeRule changeRule() const override { return ChangeRule::Always; }
    QString clearedSearchText() const override { return kBlank; }

private:
    void ListVendors() { List(); }
};

} // namespace qm::masters
