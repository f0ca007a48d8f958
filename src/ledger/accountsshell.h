#pragma once
// What the chart and journal windows need from the main window: its connect
// string.
#include <QString>

namespace qm::ledger {

QString mainConnectString();

} // namespace qm::ledger
