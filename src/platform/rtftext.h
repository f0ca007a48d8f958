#pragma once
// RTF as text, without a document: escaping record texts and the opening
// tables of the printouts. Plain code builds printouts with these alone.
#include <QString>

namespace qm {

// A record text made safe inside an RTF document: "\", "{" and "}" escaped, a
// tab as \tab, every non-ASCII character as \'hh (Windows-1252) or, outside
// that code page, as \uN? so that older readers show "?". Line ends are kept:
// RTF ignores them, as it ignored them in the printouts.
QString rtfEscape(const QString& text);

namespace rtf {

// The font and colour tables that open every document printout, after
// "{\rtf1\ansi\deff0\deftab720".
QString printoutHeader();

// True when the text is RTF at all: "{\rtf" after optional white space.
bool isRtf(const QString& text);

// One character escaped as rtfEscape() does, appended to the text.
void appendEscaped(QString& out, QChar c);

// What the document printouts write between their fields.
inline const QString kPar = QStringLiteral("\\par ");
inline QString tabs(int n) { return QStringLiteral("\\tab ").repeated(n); }
inline QString esc(const QString& text) { return rtfEscape(text); }

// A phone or fax number as the printouts show it: its parentheses dropped.
inline QString withoutParentheses(QString text)
{
    text.remove(QLatin1Char('('));
    text.remove(QLatin1Char(')'));
    return text;
}

} // namespace rtf
} // namespace qm
