#pragma once
#include <QString>

namespace qm::ui {

// "&Name" -> "Name"; "&&" -> "&".
QString stripAccessKey(const QString& caption);
// What a label's caption says read out as a control's name: without its
// access key mark, blanks at both ends or a closing colon ("E&xpires: "
// -> "Expires").
QString spokenCaption(const QString& caption);
// "&Name" -> "<u>N</u>ame" as rich text, "&&" -> "&".
QString accessKeyToRichText(const QString& caption);

} // namespace qm::ui
