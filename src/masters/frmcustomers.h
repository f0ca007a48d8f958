#pragma once
// The customer cards.
#include "forms/cardfileform.h"
#include "masters/cardconfigs.h"

namespace qm::masters {

class frmCustomers : public forms::CardFileForm {
    Q_OBJECT
public:
    explicit frmCustomers(QWidget* parent = nullptr);

    // Re-reads the list for the entry ComboList shows.
    void ListCustomers() { List(); }
};

} // namespace qm::masters
