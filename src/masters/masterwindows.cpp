/*
 * Ties the card-file classes to names held as strings, so that a window can be asked for by name.
 * Renaming a class leaves its string as it was, and the string is what must match the callers.
 */
#include "masters/masterwindows.h"

#include "app/openers.h"
#include "masters/frmcustomers.h"
#include "masters/frmemployees.h"
#include "masters/frminventoryitems.h"
#include "masters/frmpayee.h"
#include "masters/frmvendoritems.h"
#include "masters/frmvendors.h"

namespace qm::masters {

void registerMasterWindows()
{
    app::registerSingle<frmCustomers>(QStringLiteral("frmCustomers"));
    app::registerSingle<frmInventoryItems>(QStringLiteral("frmInventoryItems"));
    app::registerSingle<frmVendors>(QStringLiteral("frmVendors"));
    app::registerSingle<frmVendorItems>(QStringLiteral("frmVendorItems"));
    app::registerSingle<frmPayee>(QStringLiteral("frmPayee"));
    app::registerSingle<frmEmployees>(QStringLiteral("frmEmployees"));
}

} // namespace qm::masters
