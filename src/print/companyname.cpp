/*
 * Cuts the company name from a caption: "Acme  -  Jo" yields "Acme", with blanks trimmed by the
 * shared data::trimBlanks.
 */
#include "print/companyname.h"
#include "platform/storedtext.h"

namespace qm::print {

QString trimBlanks(const QString& text)
{
    return data::trimBlanks(text);
}

QString companyNameFromCaption(const QString& caption)
{
    const qsizetype cut = caption.indexOf(QLatin1String("  -  "));
    return trimBlanks(cut >= 0 ? caption.left(cut) : caption);
}

} // namespace qm::print
