#include "platform/controlevents.h"

#include "platform/lockwait.h"
#include "platform/lockwaitnotice.h"

#include <QSignalBlocker>

namespace qm::ui::detail {

bool textSetRefusedDuringWait(QObject* box, const std::function<void()>& restore)
{
    if (!data::LockWait::active())
        return false;
    const QSignalBlocker quiet(box);
    restore();
    LockWaitNotice::inputDropped();
    return true;
}

bool isFieldFocusChange(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
        && reason != Qt::MenuBarFocusReason;
}

int asciiOf(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0;
    default:
        break;
    }
    const QString t = e->text();
    if (t.size() == 1 && t.at(0).unicode() != 0 && t.at(0).unicode() != 127)
        return t.at(0).unicode();
    return 0;
}

std::unique_ptr<QKeyEvent> keyEventFor(int ascii, const QKeyEvent* original)
{
    const auto mods = original->modifiers() & ~Qt::ControlModifier;
    switch (ascii) {
    case 13:
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    case 8:
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    case 27:
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    default: {
        const QChar c(static_cast<char16_t>(ascii));
        const int key = c.isLetter() ? c.toUpper().unicode() : static_cast<int>(Qt::Key_unknown);
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, key, mods, QString(c));
    }
    }
}

} // namespace qm::ui::detail
