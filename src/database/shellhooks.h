#pragma once
// What the setup and connection windows need from the main window. The main
// window lives in a library above this one, so it fills these in at start-up;
// an unset hook does nothing.
#include <functional>

namespace qm::database {

struct ShellHooks {
    // Closes the main window, asking nothing; called once every other
    // window has gone, after which the application ends.
    static inline std::function<void()> closeMainWindow;
};

// Closes every loaded window, newest first, asking none, then the main
// window: the end of a successful setup.
void closeEveryWindow();

} // namespace qm::database
