/*
 * Hooks the vendor return window into the program: an opener under its name, and a footer callback
 * that fetches the window only when a message arrives.
 */
#include "purchasing/vendorreturnwindows.h"

#include "app/openers.h"
#include "print/footermessages.h"
#include "print/frmmessageedit.h"
#include "purchasing/frmvendorreturns.h"

namespace qm::purchasing {

void registerVendorReturnWindows()
{
    app::registerSingle<frmVendorReturns>(QStringLiteral("frmVendorReturns"));
    print::frmMessageEdit::setMessageTarget(print::FooterKind::VendorReturn, [](const QString& m) {
        ui::instance<frmVendorReturns>().setMessageText(m);
    });
}

} // namespace qm::purchasing
