#include "ledger/accountsshell.h"

#include "app/mdimain.h"

namespace qm::ledger {

QString mainConnectString()
{
    return app::MDIMain::instance().ConnectString;
}

void enableEditControls()
{
    if (app::MDIMain::hasInstance())
        app::MDIMain::instance().EnableEditControls();
}

void disableEditControls()
{
    if (app::MDIMain::hasInstance())
        app::MDIMain::instance().DisableEditControls();
}

} // namespace qm::ledger
