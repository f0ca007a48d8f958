#pragma once
// The scrambler for settings files, the journal file, backup record lines and
// default.txt: a one-for-one substitution that keeps "|", blanks and line ends
// visible, so files stay split into lines and fields.
#include <QString>

namespace qm::app {

// Apostrophes become backquotes, blanks at both ends go, each domain
// character is replaced by its partner; an empty result becomes " ".
void ScrambleText(QString& text);
// The same steps with the inverse substitution.
void UnscrambleText(QString& text);

QString scrambled(QString text);
QString unscrambled(QString text);

// The substitution alone, apostrophes and blanks kept: for a text that must
// come back exactly as it was chosen (a folder).
QString scrambledExactly(QString text);
QString unscrambledExactly(QString text);

// The 85 characters that are substituted, and their partners at the same
// positions. Exposed for tests and tools.
extern const char kScrambleDomain[];
extern const char kScramblePartners[];

} // namespace qm::app
