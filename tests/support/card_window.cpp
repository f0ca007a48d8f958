/*
 * Shows the customers form and returns it as its base Form, hiding the concrete type.
 */
#include "support/card_window.h"

#include "masters/frmcustomers.h"
#include "platform/forms.h"

namespace qm::test {

qm::ui::Form& openCustomersWindow()
{
    auto& customers = qm::ui::instance<qm::masters::frmCustomers>();
    customers.showForm();
    return customers;
}

} // namespace qm::test
