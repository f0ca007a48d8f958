#pragma once
// The question about changes not saved when a window closes and a box of it
// refuses its entry on the way: no save was tried, so it promises none
// failed. Its title is that of the question about a refused save.
#include <QString>

namespace qm::ui {

// Yes checks the entries again and saves (a refusal is said again and the
// window stays), No discards the changes, Cancel keeps the window open.
inline const QString kRefusedEntryText =
    QStringLiteral("The changes in this window are not saved yet: an entry in it was refused.\r\n"
                   "Do you want to save them?\r\n\r\n"
                   "Yes checks the entries again and saves them, No discards them, Cancel keeps the window open.");

} // namespace qm::ui
