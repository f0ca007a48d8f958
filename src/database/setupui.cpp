/*
 * Builds the small parts the setup windows share: the database file request, a ruled line and a
 * bold label.
 */
#include "database/setupui.h"

#include <QFrame>
#include <QLabel>

namespace qm::database {

ui::FileRequest databaseFileRequest(const QString& fileName)
{
    ui::FileRequest request;
    request.filter = QStringLiteral("All Files (*.*)|*.*|Microsoft Data Base (*.mdb)|*.mdb");
    // Counted from 1, so the second pair, *.mdb, is preselected.
    request.filterIndex = 2;
    request.fileName = fileName;
    request.fileMustExist = false;
    request.confirmOverwrite = false;
    return request;
}

QFrame* decorativeLine(const QString& name, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void setBold(QLabel* label)
{
    // Changes a copy, so family and size stay as they were.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
}

} // namespace qm::database
