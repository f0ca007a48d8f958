#include "platform/commandbutton.h"

#include "platform/accesskey.h"

namespace qm::ui {

CommandButton::CommandButton(QWidget* parent)
    : QPushButton(parent)
{
    init();
}

CommandButton::CommandButton(const QString& objectName, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    setObjectName(objectName);
    init();
}

void CommandButton::init()
{
    setAutoDefault(true); // Enter clicks the focused button, as Space does
    connect(this, &QPushButton::clicked, this, [this] { emit Click(); });
}

void CommandButton::setPicture(const QIcon& icon)
{
    setIcon(icon);
}

void CommandButton::setToolTipText(const QString& text)
{
    setToolTip(text);
    if (stripAccessKey(QPushButton::text()).trimmed().isEmpty())
        setAccessibleName(text);
}

} // namespace qm::ui
