#pragma once
// A trigger another program put into the company file is dropped as the
// file opens (rowidentity.h), on whichever thread opened it; the user is
// told here, on the GUI thread, once the opening is over.
#include <QString>

namespace qm::ui {

inline const QString kDroppedTriggersTitle = QStringLiteral("Company File Changed");

// One message box for every trigger dropped since the last one was told;
// nothing when none was.
void tellDroppedTriggers();

} // namespace qm::ui
