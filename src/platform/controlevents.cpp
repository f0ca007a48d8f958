/*
 * Settles what becomes of an edit or a set value that reaches a control from outside the keyboard,
 * and translates between key events and the characters KeyPress reports. Held edits live as
 * dynamic properties on the box itself: editFromOutside applies each new one to the text the
 * earlier ones made, and a single callback, queued by the first, applies the sum when the lock
 * wait ends. asciiOf and keyEventFor are the two directions runKeyPress needs, from event to
 * character and back.
 */
#include "platform/controlevents.h"

#include "platform/lockwait.h"
#include "platform/lockwaitnotice.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace qm::ui::detail {

namespace {

constexpr const char* kHeldText = "qmHeldText";   // what held edits make of the box
constexpr const char* kHeldFrom = "qmHeldFrom";   // what it showed when the first came
constexpr const char* kHeldWhole = "qmHeldWhole"; // each replaced the whole text

QString spliced(const QString& all, int start, int end, const QString& text)
{
    // Offsets out of range are pulled in: on "abc", start 5 and end 9 both become 3, so the text
    // is appended.
    start = std::clamp(start, 0, int(all.size()));
    end = std::clamp(end, start, int(all.size()));
    return all.left(start) + text + all.mid(end);
}

} // namespace

bool takesTyping(const QWidget* box)
{
    return box->isVisible() && box->isEnabled() && !box->property("readOnly").toBool();
}

void editFromOutside(QWidget* box, int start, int end, const QString& text, const TypedEdits& edits)
{
    if (!data::LockWait::active()) {
        if (takesTyping(box))
            edits.typeOver(start, end, text);
        return;
    }
    // A held text may be empty, so the property's validity, not its content, tells whether an edit
    // is already waiting.
    const bool first = !box->property(kHeldText).isValid();
    const QString base = first ? edits.text() : box->property(kHeldText).toString();
    // Stays true only while this edit and those held before it covered the whole text; one partial
    // edit makes the result depend on what the box showed.
    const bool whole = start <= 0 && end >= base.size() && (first || box->property(kHeldWhole).toBool());
    box->setProperty(kHeldText, spliced(base, start, end, text));
    box->setProperty(kHeldWhole, whole);
    if (!first)
        return;
    box->setProperty(kHeldFrom, edits.text());
    LockWaitNotice::inputHeld();
    data::LockWait::afterWait(box, [box = QPointer<QWidget>(box), edits] {
        if (!box)
            return;
        const QString to = box->property(kHeldText).toString();
        const QString from = box->property(kHeldFrom).toString();
        const bool whole = box->property(kHeldWhole).toBool();
        // Cleared before the checks below can return, so the next wait starts with a first edit
        // again.
        for (const char* p : {kHeldText, kHeldFrom, kHeldWhole})
            box->setProperty(p, QVariant());
        if (!takesTyping(box) || (!whole && edits.text() != from))
            return;
        edits.typeOver(0, int(edits.text().size()), to);
    });
}

bool textSetRefusedDuringWait(QObject* box, const std::function<void()>& restore)
{
    if (!data::LockWait::active())
        return false;
    // Restoring must look like no change at all, so the control's own signals stay silent
    // meanwhile.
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
    // Ctrl is dropped so that the new character is typed, not taken as a shortcut: 97 gives Key_A
    // with the text "a".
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
