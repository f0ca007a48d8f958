#pragma once
// The payees of bank payments.
#include "forms/cardfileform.h"

namespace qm::masters {

class frmPayee : public CardFileForm {
    Q_OBJECT
public:
    explicit frmPayee(QWidget* parent = nullptr);

    // Re-reads the list for the entry ComboList shows.
    void ListPayees() { List(); }
};

} // namespace qm::masters
