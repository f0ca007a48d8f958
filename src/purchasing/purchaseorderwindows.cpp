/*
 * Makes the purchase order window available under its name and routes the text of the footer
 * message editor into it; both work only once registerPurchaseOrderWindows() has run.
 */
#include "purchasing/purchaseorderwindows.h"

#include "app/openers.h"
#include "print/footermessages.h"
#include "print/frmmessageedit.h"
#include "purchasing/frmvendorpurchaseorders.h"

namespace qm::purchasing {

void registerPurchaseOrderWindows()
{
    app::registerSingle<frmVendorPurchaseOrders>(QStringLiteral("frmVendorPurchaseOrders"));
    print::frmMessageEdit::setMessageTarget(print::FooterKind::PurchaseOrder, [](const QString& m) {
        ui::instance<frmVendorPurchaseOrders>().setMessageText(m);
    });
}

} // namespace qm::purchasing
