/*
 * Builds the Courier New font, falling back to a typewriter-style face.
 */
#include "banking/bankeditorhelpers.h"

namespace qm::banking {

QFont courier(double points)
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(points);
    return f;
}

} // namespace qm::banking
