/*
 * Puts a window's record noun into the fixed question and title asked before a card is created or
 * deleted.
 */
#include "forms/cardfileconfig.h"

namespace qm::forms {

Confirmation newRecordConfirmation(const QString& recordNoun)
{
    // One arg() call fills both %1 marks; a second would find none left.
    return {QStringLiteral("New %1 will be Created.\r\nDo you want to Create %1?").arg(recordNoun),
            QStringLiteral("New ") + recordNoun};
}

Confirmation deleteRecordConfirmation(const QString& recordNoun)
{
    return {QStringLiteral("WARNING: %1 will be Deleted.\r\nDo you want to Delete %1?").arg(recordNoun),
            QStringLiteral("Delete ") + recordNoun};
}

} // namespace qm::forms
