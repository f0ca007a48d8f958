#pragma once
#include <QString>

namespace qm::ui {

// "&Name" -> "Name"; "&&" -> "&".
QString stripAccessKey(const QString& caption);
// "&Name" -> "<u>N</u>ame" as rich text, "&&" -> "&".
QString accessKeyToRichText(const QString& caption);

} // namespace qm::ui
