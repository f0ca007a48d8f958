#pragma once
// The document window's rules that need no window: file names and types,
// the date stamp forms, the colour and size lists.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace qm::print {

// What Open does with a file, by its last four characters in lower case.
enum class DocumentType { Rtf, Text, Unsupported };
DocumentType documentTypeOf(const QString& path);

// Save writes plain text when the name ends in ".txt" (any letter case),
// RTF otherwise.
bool savesAsText(const QString& path);

// The open and save dialogs' filters; the second entry is preselected.
QString openFilter();
QString saveFilter();
// The extension of the save dialog's type (1-based): ".doc", ".rtf", ".txt".
QString saveExtension(int filterIndex);

// The name Save As writes: an extension of the last path component is
// replaced by the chosen type's, a name without one gets it appended
// ("letter.txt" -> "letter.rtf", "quarterly" -> "quarterly.rtf").
QString saveAsPath(const QString& chosen, int filterIndex);

// The six date stamps for a day, in list order.
QStringList dateStampForms(const QDate& day);

struct DocumentColor {
    QString name;
    unsigned value; // 0x00BBGGRR
};
const QList<DocumentColor>& documentColors();
// 0x00BBGGRR as red, green, blue.
int colorRed(unsigned value);
int colorGreen(unsigned value);
int colorBlue(unsigned value);

// "8" .. "72", even sizes.
QStringList fontSizes();

// Text with CR LF, LF or CR line ends as the editor takes it (LF).
QString editorLines(const QString& text);

} // namespace qm::print
