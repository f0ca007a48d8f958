/*
 * Registers the invoice and monthly billing windows and fills the hooks through which transaction
 * forms show printouts and open the footer editor. The hooks are static members of
 * TransactionForm, so one assignment serves the forms built on it, and those forms need not know
 * the print windows.
 */
#include "sales/saleswindows.h"

#include "app/openers.h"
#include "print/footermessages.h"
#include "print/frmmessageedit.h"
#include "print/frmrtf.h"
#include "sales/frmmonthlybilling.h"
#include "sales/frminvoices.h"

namespace qm::sales {

void registerSalesWindows()
{
    app::registerSingle<frmInvoices>(QStringLiteral("frmInvoices"));
    app::registerSingle<frmMonthlyBilling>(QStringLiteral("frmMonthlyBilling"));
    app::registerOperation(QStringLiteral("NewInvoice"), [] {
        frmInvoices& w = ui::instance<frmInvoices>();
        w.showForm();
        w.CreateNewRecord();
    });

    forms::TransactionForm::openDocument = [](const QString& caption, const QString& rtf) {
        print::frmRTF::showRtf(caption, rtf);
    };
    forms::TransactionForm::openMessageEditor = [](const QString& caption, int top, int left) {
        const auto kind = print::footerKindOf(caption);
        // A caption that matches no footer kind opens nothing.
        if (!kind)
            return;
        // The position is already the opener's corner plus the offset.
        print::frmMessageEdit& editor = ui::instance<print::frmMessageEdit>();
        editor.setCaption(caption);
        editor.showForm();
        editor.moveTwips(left, top);
        // Comes last, once the caption is set and the editor is shown.
        editor.LoadMessage();
    };
    print::frmMessageEdit::setMessageTarget(print::FooterKind::Invoice, [](const QString& m) {
        ui::instance<frmInvoices>().setMessageText(m);
    });
}

} // namespace qm::sales
