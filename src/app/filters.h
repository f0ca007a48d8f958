#pragma once
// Field cleaners: each prepares one typed text in place before it is stored,
// shown or used in a statement. All first turn apostrophes into backquotes,
// remove every "|" and trim blanks at both ends, then give the text its
// stored form. Applying a cleaner to its own result gives that result again.
#include <QString>

namespace qm::app {

// The cleaning rule alone: apostrophe -> backquote, no "|", blanks trimmed.
// Empty stays empty.
QString cleanText(const QString& text);

void FilterText(QString& text);      // cleaned; empty -> " "
void FilterCurrency(QString& text);  // 1,234.50 / (1,234.50); non-numeric stays cleaned; empty -> " "
void FilterDate(QString& text);      // MM/DD/YY; not a date, or one outside the century window, stays cleaned; empty -> " "
void FilterDateSort(QString& text);  // YYYYMMDD, anything else -> " "
void FilterDateLong(QString& text);  // Wednesday, April 19, 2006; not a date stays cleaned; empty stays ""
void FilterDateText(QString& text);  // April 9, 2006; not a date stays cleaned; empty stays ""
void FilterTime(QString& text);      // 2:30 PM / 0:15 AM; anything else -> ""
void FilterName(QString& text);      // capitalised words, at most 72 characters; empty -> " "
void FilterPhone(QString& text);     // (406) 555-1212 ext. 34, at most 24 characters; empty -> " "
void FilterState(QString& text);     // two-letter postal code, else cleaned as typed; empty -> " "

} // namespace qm::app
