/*
 * Registers the receipt window and the operation that shows it and starts a new record, and routes
 * the footer editor's receipt message there; the callbacks fetch the window when they run.
 */
#include "sales/receiptwindows.h"

#include "app/openers.h"
#include "print/footermessages.h"
#include "print/frmmessageedit.h"
#include "sales/frmreceipts.h"

namespace qm::sales {

void registerReceiptWindows()
{
    app::registerSingle<frmReceipts>(QStringLiteral("frmReceipts"));
    // The main window asks its own question first.
    app::registerOperation(QStringLiteral("NewReceipt"), [] {
        frmReceipts& w = ui::instance<frmReceipts>();
        w.showForm();
        w.CreateNewRecord();
    });
    print::frmMessageEdit::setMessageTarget(print::FooterKind::Receipt, [](const QString& m) {
        ui::instance<frmReceipts>().setMessageText(m);
    });
}

} // namespace qm::sales
