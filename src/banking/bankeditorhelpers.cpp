#include "banking/bankeditorhelpers.h"

#include "banking/frmbankregister.h"
#include "platform/forms.h"

namespace qm::banking {

bool registerOpen()
{
    return ui::hasInstance<frmBankRegister>();
}

QFont courier(double points)
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(points);
    return f;
}

frmBankRegister& bankRegister()
{
    return ui::instance<frmBankRegister>();
}

} // namespace qm::banking
