#pragma once
// Registers the vendor invoice window with the main window's openers and
// the footer editor.

namespace qm::purchasing {

void registerVendorInvoiceWindows();

} // namespace qm::purchasing
