/*
 * Decides from a path's ending how a document is opened and saved, and supplies the fixed lists
 * and text conversions that go with it. The functions keep no state between calls, apart from one
 * constant colour table built on first use. A save runs from the filter text through the chosen
 * filter index to saveExtension and saveAsPath; the finished name then determines in savesAsText
 * which format is written.
 */
#include "print/documentrules.h"

#include "platform/usformat.h"

namespace qm::print {

DocumentType documentTypeOf(const QString& path)
{
    // right(4) returns the whole string when the path is shorter, so short names simply match
    // nothing. "a.docx" ends in "docx" and is Unsupported.
    const QString end = path.right(4).toLower();
    if (end == QLatin1String(".rtf") || end == QLatin1String(".doc"))
        return DocumentType::Rtf;
    if (end == QLatin1String(".txt"))
        return DocumentType::Text;
    return DocumentType::Unsupported;
}

bool savesAsText(const QString& path)
{
    return path.right(4).toLower() == QLatin1String(".txt");
}

QString openFilter()
{
    return QStringLiteral("Word for Windows (*.doc)|*.doc|Rich Text Format (*.rtf)|*.rtf|Text "
                          "Documents (*.txt)|*.txt|All Documents (*.*)|*.*");
}

QString saveFilter()
{
    // The order of the types here must match the cases in saveExtension, which knows them only by
    // position.
    return QStringLiteral(
        "Word for Windows (*.doc)|*.doc|Rich Text Format (*.rtf)|*.rtf|Text Document (*.txt)|*.txt");
}

QString saveExtension(int filterIndex)
{
    switch (filterIndex) {
    case 1: return QStringLiteral(".doc");
    case 3: return QStringLiteral(".txt");
    // Index 2 lands here, and so does an index outside 1 to 3.
    default: return QStringLiteral(".rtf");
    }
}

QString saveAsPath(const QString& chosen, int filterIndex)
{
    // Both separators count. The index is -1 without a folder, so "letter.txt" has its dot at 6,
    // beyond 0, and loses ".txt". In "a.b/letter" the dot at 1 lies before the slash at 3, so the
    // folder name stays whole and the extension is appended.
    const qsizetype slash = std::max(chosen.lastIndexOf(QLatin1Char('/')),
                                     chosen.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    // A dot that starts the name (".notes") makes no extension.
    const bool hasExtension = dot > slash + 1;
    return (hasExtension ? chosen.left(dot) : chosen) + saveExtension(filterIndex);
}

QStringList dateStampForms(const QDate& day)
{
    const QString m = QString::number(day.month());
    const QString d = QString::number(day.day());
    const QString y = QString::number(day.year());
    return {
        us::shortDate(day),
        m + QLatin1Char('/') + d + QLatin1Char('/') + y,
        us::monthAbbrev(day.month()) + QLatin1Char(' ') + d + QStringLiteral(", ") + y,
        d + QLatin1Char(' ') + us::monthAbbrev(day.month()) + QLatin1Char(' ') + y,
        us::monthName(day.month()) + QLatin1Char(' ') + d + QStringLiteral(", ") + y,
        us::longDate(day),
    };
}

const QList<DocumentColor>& documentColors()
{
    static const QList<DocumentColor> colors = {
        {QStringLiteral("Black"), 0x000000},   {QStringLiteral("Blue"), 0xFF0000},
        {QStringLiteral("Cyan"), 0xFFFF00},    {QStringLiteral("Green"), 0x00FF00},
        {QStringLiteral("Magenta"), 0xFF00FF}, {QStringLiteral("Red"), 0x0000FF},
        {QStringLiteral("Yellow"), 0x00FFFF},  {QStringLiteral("White"), 0xFFFFFF},
    };
    return colors;
}

int colorRed(unsigned value) { return int(value & 0xFF); }
int colorGreen(unsigned value) { return int((value >> 8) & 0xFF); }
int colorBlue(unsigned value) { return int((value >> 16) & 0xFF); }

QStringList fontSizes()
{
    QStringList sizes;
    for (int s = 8; s <= 72; s += 2)
        sizes << QString::number(s);
    return sizes;
}

QString editorLines(const QString& text)
{
    QString out = text;
    // Pairs go first; replacing single CRs first would turn each CR LF into two line ends.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

} // namespace qm::print
