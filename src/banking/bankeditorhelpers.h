#pragma once
// What the banking windows share: the list font of their pickers.
#include <QFont>

namespace qm::banking {

QFont courier(double points);

} // namespace qm::banking
