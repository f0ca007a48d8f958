#pragma once
// What the editors of the bank register's current row share: the register
// they work on and the list font.
#include <QFont>

namespace qm::banking {

class frmBankRegister;

// The register's default instance (created when missing).
frmBankRegister& bankRegister();
bool registerOpen();

QFont courier(double points);

} // namespace qm::banking
