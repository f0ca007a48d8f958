#pragma once
// The payees of bank payments.
#include "forms/cardfileform.h"
#include "masters/cardconfigs.h"

namespace qm::masters {

class frmPayee : public forms::CardFileForm {
    Q_OBJECT
public:
    explicit frmPayee(QWidget* parent = nullptr);

    // Re-reads the list for the entry ComboList shows.
    void ListPayees() { List(); }
};

} // namespace qm::masters
