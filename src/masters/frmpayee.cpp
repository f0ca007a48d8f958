/*
 * Builds the payee card file from its configuration alone.
 */
#include "masters/frmpayee.h"

namespace qm::masters {

frmPayee::frmPayee(QWidget* parent)
    : CardFileForm(payeeConfig(), parent)
{
}

} // namespace qm::masters
