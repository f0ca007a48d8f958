/*
 * Turns text into ASCII-only RTF one UTF-16 unit at a time, and tells RTF from plain text by its
 * opening characters alone.
 */
#include "platform/rtftext.h"

#include "platform/textfile.h"

#include <cstdint>

namespace qm {

namespace rtf {

void appendEscaped(QString& out, QChar c)
{
    const char16_t u = c.unicode();
    switch (u) {
    case u'\\': out.append(u"\\\\"); return;
    case u'{': out.append(u"\\{"); return;
    case u'}': out.append(u"\\}"); return;
    // The space ends the control word; without it a letter that follows would be read as part of
    // its name.
    case u'\t': out.append(u"\\tab "); return;
    default: break;
    }
    if (u < 0x80) {
        out.append(c);
        return;
    }
    const int b = files::cp1252Byte(c);
    if (b >= 0) {
        out.append(QStringLiteral("\\'%1").arg(b, 2, 16, QLatin1Char('0')));
        return;
    }
    // RTF numbers are signed 16-bit; a surrogate pair goes as its two halves.
    out.append(QStringLiteral("\\u%1?").arg(int(std::int16_t(u))));
}

} // namespace rtf

QString rtfEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text)
        rtf::appendEscaped(out, c);
    return out;
}

namespace rtf {

QString printoutHeader()
{
    return QStringLiteral(
        "{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
        "{\\f2\\fswiss MS Sans Serif;}{\\f3\\fswiss Fixedsys;}{\\f4\\fswiss Courier New;}}"
        "{\\colortbl\\red0\\green0\\blue0;}");
}

bool isRtf(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    // For empty or blank text this compares an empty view, so the answer is false.
    return QStringView(text).mid(i, 5) == u"{\\rtf";
}

} // namespace rtf
} // namespace qm
