/*
 * Makes the customer window from a configuration handed to CardFileForm.
 */
#include "masters/frmcustomers.h"

namespace qm::masters {

// The base does all the building; nothing follows.
frmCustomers::frmCustomers(QWidget* parent)
    : CardFileForm(customersConfig(), parent)
{
}

} // namespace qm::masters
