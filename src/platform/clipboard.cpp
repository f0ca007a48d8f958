/*
 * Passes plain text to and from Qt's global clipboard, which needs an existing QGuiApplication.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace qm::ui {

namespace clipboard {
void clear()
{
    QGuiApplication::clipboard()->clear();
}

void setText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString getText()
{
    // Empty when the clipboard holds no text.
    return QGuiApplication::clipboard()->text();
}
} // namespace clipboard

} // namespace qm::ui
