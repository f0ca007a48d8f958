#include "print/companyname.h"

namespace qm::print {

QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString companyNameFromCaption(const QString& caption)
{
    const qsizetype cut = caption.indexOf(QLatin1String("  -  "));
    return trimBlanks(cut >= 0 ? caption.left(cut) : caption);
}

} // namespace qm::print
