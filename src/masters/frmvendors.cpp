/*
 * Hands the vendor configuration to CardFileForm, which does the work.
 */
#include "masters/frmvendors.h"

namespace qm::masters {

frmVendors::frmVendors(QWidget* parent)
    : CardFileForm(vendorsConfig(), parent)
{
}

} // namespace qm::masters
