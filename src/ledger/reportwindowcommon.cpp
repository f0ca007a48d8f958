/*
 * Supplies the date hint text and opens a new connection from the main window's ConnectString on
 * each call.
 */
#include "ledger/reportwindowcommon.h"

#include "app/mdimain.h"

namespace qm::ledger {

const QString kDatesHint = QStringLiteral("Enter desired Date From and Date To. \r\n"
                                          "Then click 'Calculate' to create report.");

data::Connection openCompany()
{
    return data::Connection::open(app::MDIMain::instance().ConnectString);
}

} // namespace qm::ledger
