#pragma once
// What the chart and journal windows need from the main window: its connect
// string and the Edit-menu switching.
#include <QString>

namespace qm::ledger {

QString mainConnectString();
void enableEditControls();
void disableEditControls();

} // namespace qm::ledger
