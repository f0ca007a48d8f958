#include "database/shellhooks.h"

#include "platform/forms.h"

namespace qm::database {

void closeEveryWindow()
{
    // Newest first; a window that would ask is passed over, never waited on.
    const QList<ui::Form*> forms = ui::loadedForms();
    QList<QPointer<ui::Form>> guarded(forms.begin(), forms.end());
    for (qsizetype i = guarded.size() - 1; i >= 0; --i)
        if (ui::Form* f = guarded.at(i).data(); f && !f->isUnloaded())
            f->unload(ui::UnloadMode::Code);
    if (ShellHooks::closeMainWindow)
        ShellHooks::closeMainWindow();
}

} // namespace qm::database
