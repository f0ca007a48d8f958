#include "platform/savefailure.h"

#include "platform/dialogs.h"

namespace qm::ui {

bool blamesAnotherWorkstation(const data::DataError& error)
{
    return error.kind() == data::ErrorKind::Locked || error.kind() == data::ErrorKind::Conflict;
}

SaveFailureMessage saveFailureMessage(const data::DataError& error, const QString& lockedTitle)
{
    if (blamesAnotherWorkstation(error))
        return {kLockedMessage, vbOKOnly + vbInformation, lockedTitle};
    // What was typed stays in the window; the user can shorten it and save again.
    return {QStringLiteral("The changes could not be saved.\r\n") + error.message(), vbOKOnly + vbExclamation,
            kDataEditSaveTitle};
}

void showSaveFailure(const data::DataError& error, const QString& lockedTitle)
{
    const SaveFailureMessage m = saveFailureMessage(error, lockedTitle);
    msgBox(m.text, m.style, m.title);
}

} // namespace qm::ui
