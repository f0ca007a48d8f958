#include "platform/commandbutton.h"

#include "platform/accesskey.h"
#include "platform/application.h"
#include "platform/lockwait.h"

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
    // A click that comes while a statement waits for a lock (an assistive
    // program's, one from code) is carried out once the wait is over.
    connect(this, &QPushButton::clicked, &life_, [this] {
        data::LockWait::afterWait(this, [this] { runHandler([this] { emit Click(); }); });
    });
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
