#pragma once
// Texts as the company file holds them: read back character for character,
// and measured as a column's width check measures them.
#include <QString>

namespace qm::data {

// UTF-8 bytes of the file as a text, every character kept: a U+FEFF at the
// start is part of the value, not a byte-order mark to drop.
QString textFromUtf8(const char* bytes, qsizetype size);

// The length a column's width check gives a text: one for each character,
// one outside the basic plane too. The file's check cannot count past a
// NUL, so a text holding one counts its UTF-8 bytes instead (never fewer
// than its characters).
int storedLength(const QString& text);

// The longest start of `text` whose stored length is at most `width`
// (0 or less: the whole text); a character is never split.
QString cutToStoredLength(const QString& text, int width);

// Blanks (only blanks, not tabs or line ends) removed at both ends, as the
// stored texts' cleaning and comparisons take them.
QString trimBlanks(const QString& text);

// The width check of a column, in SQL, for the file's table definitions.
QString widthCheckSql(const QString& quotedColumn, int width);

} // namespace qm::data
