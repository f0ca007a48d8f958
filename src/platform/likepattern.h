#pragma once
// A text searched for with LIKE is found as it is typed: its "%" and "_"
// stand for themselves, not for any text or any character. The pattern is
// bound as any value; the condition names the character that escapes them.
#include <QString>

namespace qm::data {

// `text` with "%", "_" and the escape character each escaped.
QString likeEscaped(const QString& text);
// Patterns for a value that holds `text` anywhere, or begins with it.
QString likeContaining(const QString& text);
QString likeStartingWith(const QString& text);
// "(column LIKE ? ESCAPE '\')": `column` as it goes into the statement
// (quoted where it needs to be), its pattern one of the above.
QString likeCondition(const QString& column);

} // namespace qm::data
