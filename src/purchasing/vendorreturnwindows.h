#pragma once

namespace qm::purchasing {

// The vendor return window under the name the main window asks for, and
// the footer editor's target for the vendor return message.
void registerVendorReturnWindows();

} // namespace qm::purchasing
