/*
 * Builds LIKE patterns, and the condition they are bound to, in which the searched text stands for
 * itself: 50%_a becomes 50\%\_a.
 */
#include "platform/likepattern.h"

namespace qm::data {

namespace {
constexpr QChar kEscape = u'\\';
} // namespace

QString likeEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // An unescaped backslash would take the next character as escaped.
        if (c == u'%' || c == u'_' || c == kEscape)
            out += kEscape;
        out += c;
    }
    return out;
}

QString likeContaining(const QString& text)
{
    return u'%' + likeEscaped(text) + u'%';
}

QString likeStartingWith(const QString& text)
{
    return likeEscaped(text) + u'%';
}

QString likeCondition(const QString& column)
{
    return QStringLiteral("(%1 LIKE ? ESCAPE '%2')").arg(column, kEscape);
}

} // namespace qm::data
