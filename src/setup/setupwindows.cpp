#include "setup/setupwindows.h"

#include "app/openers.h"
#include "setup/frmadminsetup.h"
#include "setup/frmcompany.h"
#include "setup/frmdailymessages.h"
#include "setup/frmtaxtableupdate.h"

namespace qm::setup {

void registerSetupWindows()
{
    app::registerSingle<frmCompany>(QStringLiteral("frmCompany"));
    app::registerWindow(QStringLiteral("TaxInformation"), [] {
        frmCompany& w = ui::instance<frmCompany>();
        w.showForm();
        // A window that could not open (no company record) is gone.
        if (!w.isUnloaded())
            w.OpenTaxTable();
    });
    app::registerSingle<frmTaxTableUpdate>(QStringLiteral("frmTaxTableUpdate"));
    app::registerSingle<frmDailyMessages>(QStringLiteral("frmDailyMessages"));
    // The caption chooses the list; choosing another list switches the window.
    app::registerTextWindow(QStringLiteral("frmAdminSetup"), [](const QString& caption) {
        ui::instance<frmAdminSetup>().openList(caption);
    });
}

} // namespace qm::setup
