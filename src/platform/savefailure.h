#pragma once
// The message of a failed save, chosen by what went wrong: only a database
// another workstation holds, or rows it changed or deleted, blame another
// workstation; anything else (a value too long for its column, a broken
// file) says what it was, under "Data Edit/Save".
#include <QString>

#include "platform/data.h"

namespace qm::ui {

inline const QString kLockedMessage =
    QStringLiteral("Form edit commands are locked\r\nby another user workstation.");
inline const QString kDataEditSaveTitle = QStringLiteral("Data Edit/Save");

// True when another workstation holds the database or changed the rows.
bool blamesAnotherWorkstation(const data::DataError& error);

struct SaveFailureMessage {
    QString text;
    int style = 0;
    QString title;
};
// `lockedTitle` is the window's own title for the locked message ("Database
// Locked" for a header or record, "Data Edit/Save" for grid rows).
SaveFailureMessage saveFailureMessage(const data::DataError& error, const QString& lockedTitle);
// Shows that message.
void showSaveFailure(const data::DataError& error, const QString& lockedTitle);

} // namespace qm::ui
