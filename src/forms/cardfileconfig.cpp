#include "forms/cardfileconfig.h"

namespace qm::forms {

Confirmation newRecordConfirmation(const QString& recordNoun)
{
    return {QStringLiteral("New %1 will be Created.\r\nDo you want to Create %1?").arg(recordNoun),
            QStringLiteral("New ") + recordNoun};
}

Confirmation deleteRecordConfirmation(const QString& recordNoun)
{
    return {QStringLiteral("WARNING: %1 will be Deleted.\r\nDo you want to Delete %1?").arg(recordNoun),
            QStringLiteral("Delete ") + recordNoun};
}

Confirmation deletedElsewhereConfirmation(const QString& recordNoun)
{
    return {QStringLiteral("This %1 was deleted at another workstation.\r\n"
                           "Store it again as shown, as a new %1 with a new number?\r\n"
                           "No lets it go.")
                .arg(recordNoun),
            QStringLiteral("Data Edit/Save")};
}

} // namespace qm::forms
