#pragma once

namespace qm::sales {

// The credit memo window under the name the main window asks for, and the
// footer editor's target for the credit memo message.
void registerCreditMemoWindows();

} // namespace qm::sales
