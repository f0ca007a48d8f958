#include "platform/commandbutton.h"

#include "platform/accesskey.h"

#include <QHash>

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
    // Arrow captions are read aloud as the move they make.
    static const QHash<QString, QString> spoken{{QStringLiteral("|<"), QStringLiteral("First")},
                                                {QStringLiteral("<"), QStringLiteral("Previous")},
                                                {QStringLiteral(">"), QStringLiteral("Next")},
                                                {QStringLiteral(">|"), QStringLiteral("Last")}};
    if (const auto it = spoken.constFind(QPushButton::text().trimmed()); it != spoken.constEnd())
        setAccessibleName(*it);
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
