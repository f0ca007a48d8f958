#pragma once
// Helpers the setup and connection windows share.
#include "platform/dialogs.h"

#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace qm::database {

// The file dialog of the setup windows: database files first, all files as
// the other choice; names that do not exist yet may be typed, and an
// existing file is taken without a question.
ui::FileRequest databaseFileRequest(const QString& fileName);

// A decorative rule between sections.
QFrame* decorativeLine(const QString& name, QWidget* parent);

void setBold(QLabel* label);

} // namespace qm::database
