/*
 * Passes both switches on to the MDIMain instance and keeps no state.
 */
#include "forms/editmenu.h"

#include "app/mdimain.h"

namespace qm::masters {

void EnableEditControls()
{
    app::MDIMain::instance().EnableEditControls();
}

void DisableEditControls()
{
    app::MDIMain::instance().DisableEditControls();
}

} // namespace qm::masters
