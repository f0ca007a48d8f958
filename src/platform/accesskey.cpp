/*
 * Turns captions with access key marks into plain, spoken or rich text; spokenCaption builds on
 * stripAccessKey, while accessKeyToRichText walks the caption itself.
 */
#include "platform/accesskey.h"

namespace qm::ui {

QString stripAccessKey(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The character after a mark is taken as it is, so "&&" yields one "&"; a mark ending the
        // caption stays.
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out += caption.at(i);
    }
    return out;
}

QString spokenCaption(const QString& caption)
{
    QString name = stripAccessKey(caption).trimmed();
    while (name.endsWith(u':'))
        name.chop(1);
    // Trimmed again for a blank before the colon, as in "Name :".
    return name.trimmed();
}

QString accessKeyToRichText(const QString& caption)
{
    // Keeps runs of blanks that rich text would collapse.
    QString out = QStringLiteral("<span style=\"white-space:pre\">");
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == QLatin1Char('&') && i + 1 < caption.size()) {
            const QChar next = caption.at(++i);
            if (next == QLatin1Char('&'))
                out += QLatin1String("&amp;");
            else
                out += QLatin1String("<u>") + QString(next).toHtmlEscaped() + QLatin1String("</u>");
        } else {
            out += QString(c).toHtmlEscaped();
        }
    }
    return out + QLatin1String("</span>");
}

} // namespace qm::ui
