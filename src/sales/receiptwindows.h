#pragma once

namespace qm::sales {

// The receipt window under the names the main window asks for
// ("frmReceipts", "NewReceipt") and as the footer editor's target for the
// receipt message.
void registerReceiptWindows();

} // namespace qm::sales
