/*
 * Passes on the main window's connect string, read afresh each call.
 */
#include "ledger/accountsshell.h"

#include "app/mdimain.h"

namespace qm::ledger {

QString mainConnectString()
{
    return app::MDIMain::instance().ConnectString;
}

} // namespace qm::ledger
