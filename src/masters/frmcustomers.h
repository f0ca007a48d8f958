#pragma once
// The customer cards.
#include "forms/cardfileform.h"

namespace qm::masters {

class frmCustomers : public CardFileForm {
    Q_OBJECT
public:
    explicit frmCustomers(QWidget* parent = nullptr);

    // Re-reads the list for the entry ComboList shows.
    void ListCustomers() { List(); }
};

} // namespace qm::masters
