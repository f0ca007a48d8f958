#pragma once
// What several ledger report windows share.
#include "platform/data.h"

#include <QString>

namespace qm::ledger {

extern const QString kDatesHint;

// The company the main window is connected to.
data::Connection openCompany();

} // namespace qm::ledger
