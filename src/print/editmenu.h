#pragma once
// The main window's Edit-menu switching, called by edit fields as they gain
// and lose the focus.
#include "app/mdimain.h"

namespace qm::print {

// Nothing happens while there is no main window (a window tested alone).
inline void EnableEditControls()
{
    if (app::MDIMain::hasInstance())
        app::MDIMain::instance().EnableEditControls();
}

inline void DisableEditControls()
{
    if (app::MDIMain::hasInstance())
        app::MDIMain::instance().DisableEditControls();
}

} // namespace qm::print
