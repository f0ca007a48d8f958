#pragma once

namespace qm::sales {

// The invoice and monthly billing windows under the names the main window
// asks for, and the document window and footer editor the transaction
// windows hand their printouts and messages to.
void registerSalesWindows();

} // namespace qm::sales
