#pragma once
// The employee cards: table, captions, fields, search boxes and list
// columns. The password box and the eighteen check boxes are the window's
// own (they are not bound).
#include "masters/cardconfigs.h"

namespace qm::masters {

CardFileConfig employeesConfig();

// Field columns shown on the "Payroll" page, in table order.
QStringList payrollColumns();

} // namespace qm::masters
