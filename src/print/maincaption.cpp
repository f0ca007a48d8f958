#include "app/mdimain.h"
#include "print/companyname.h"

namespace qm::print {

QString mainWindowCaption()
{
    // Reading the caption must not be what creates the main window.
    if (!app::MDIMain::hasInstance())
        return {};
    return app::MDIMain::instance().windowTitle();
}

} // namespace qm::print
