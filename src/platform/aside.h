#pragma once
// Long work off the interface thread: the work runs on a thread of its own
// while the event loop keeps turning, so every window stays painted and
// takes input; the call returns once the work has ended. The work opens
// and closes whatever company-file connection it uses on its own thread.
#include <functional>

namespace qm::ui {

void runAside(const std::function<void()>& work);

} // namespace qm::ui
