/*
 * Registers frmBankRegister with the shell's openers under its own class name.
 */
#include "banking/bankingwindows.h"

#include "app/openers.h"
#include "banking/frmbankregister.h"

namespace qm::banking {

void registerBankingWindows()
{
    app::registerSingle<frmBankRegister>(QStringLiteral("frmBankRegister"));
}

} // namespace qm::banking
