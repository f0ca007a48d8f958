/*
 * Fixes the path to DB.mdb in the program folder, with no box to change it, and starts the
 * keyboard order at the Create button.
 */
#include "database/frmdbsetupsingle.h"

#include "platform/textfile.h"

namespace qm::database {

frmDBSetupSingle::frmDBSetupSingle()
{
    setObjectName(QStringLiteral("frmDBSetupSingle"));
    setClientSizeTwips(6000, 3600);
    setTabOrder(CommandCreateDB, TextInvoiceNumber);
    setTabOrder(TextInvoiceNumber, TextReceiptNumber);
    CommandCreateDB->setFocus();
}

QString frmDBSetupSingle::databasePath() const
{
    return files::inProgramFolder(QStringLiteral("DB.mdb"));
}

} // namespace qm::database
