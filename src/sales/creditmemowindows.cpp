/*
 * Registers the credit memo window under its name and passes message text for the credit memo
 * footer to the window's current instance.
 */
#include "sales/creditmemowindows.h"

#include "app/openers.h"
#include "print/footermessages.h"
#include "print/frmmessageedit.h"
#include "sales/frmcreditmemos.h"

namespace qm::sales {

void registerCreditMemoWindows()
{
    app::registerSingle<frmCreditMemos>(QStringLiteral("frmCreditMemos"));
    print::frmMessageEdit::setMessageTarget(print::FooterKind::CreditMemo, [](const QString& m) {
        ui::instance<frmCreditMemos>().setMessageText(m);
    });
}

} // namespace qm::sales
