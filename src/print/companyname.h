#pragma once
// The company name that printouts and default footer lines take from the main
// window's caption ("Company  -  User Name" after a log-in).
#include <QString>

namespace qm::print {

// The text before the first "  -  " (the whole caption when it holds none),
// blanks at both ends removed.
QString companyNameFromCaption(const QString& caption);

// Blanks (only blanks, not tabs or line ends) removed at both ends.
QString trimBlanks(const QString& text);

// The main window's caption as it stands now; "" before there is one.
QString mainWindowCaption();

} // namespace qm::print
