/*
 * Takes the dropped triggers still waiting to be told and names them together in one warning box.
 */
#include "platform/droppedtriggers.h"

#include "platform/dialogs.h"
#include "platform/rowidentity.h"

namespace qm::ui {

void tellDroppedTriggers()
{
    const QList<data::DroppedTrigger> dropped = data::takeDroppedTriggers();
    if (!dropped.isEmpty())
        msgBox(data::droppedTriggersText(dropped), vbOKOnly + vbExclamation, kDroppedTriggersTitle);
}

} // namespace qm::ui
