#pragma once

namespace qm::purchasing {

// The purchase order window under the name the main window asks for, and
// the footer editor's target for the purchase order message.
void registerPurchaseOrderWindows();

} // namespace qm::purchasing
