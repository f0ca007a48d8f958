/*
 * Builds a captioned group box, either bare or with its object name and caption.
 */
#include "platform/frame.h"

namespace qm::ui {

Frame::Frame(QWidget* parent)
    : QGroupBox(parent)
{
}

Frame::Frame(const QString& objectName, const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent)
{
    setObjectName(objectName);
}

} // namespace qm::ui
