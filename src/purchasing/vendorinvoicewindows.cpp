/*
 * Hooks the vendor invoice window into the program: an opener under its name, and a footer
 * callback that fetches the window only when a message arrives.
 */
#include "purchasing/vendorinvoicewindows.h"

#include "app/openers.h"
#include "print/footermessages.h"
#include "print/frmmessageedit.h"
#include "purchasing/frmvendorinvoices.h"

namespace qm::purchasing {

void registerVendorInvoiceWindows()
{
    app::registerSingle<frmVendorInvoices>(QStringLiteral("frmVendorInvoices"));
    print::frmMessageEdit::setMessageTarget(print::FooterKind::VendorInvoice, [](const QString& m) {
        ui::instance<frmVendorInvoices>().setMessageText(m);
    });
}

} // namespace qm::purchasing
