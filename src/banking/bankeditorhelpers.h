#pragma once
// What the editors of the bank register's current row share: the register
// they work on, the Edit menu while they have the focus, and the list font.
#include <QFont>

namespace qm::banking {

class frmBankRegister;

// The register's default instance (created when missing).
frmBankRegister& bankRegister();
bool registerOpen();

void enableEdit();
void disableEdit();

QFont courier(double points);

} // namespace qm::banking
