#pragma once
// Event rules the field controls share: which focus changes they report,
// and how a typed key goes through KeyPress and a check through Validate.
#include <QKeyEvent>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace qm::ui::detail {

// How a box takes an edit as typing: its text as an assistive program's
// offsets count it, and the edit of [start, end) made as typed over a
// selection (the box's limit and characters apply, Change says so).
struct TypedEdits {
    std::function<QString()> text;
    std::function<void(int start, int end, const QString& text)> typeOver;
};

// Whether typing reaches the box now: shown, enabled and not read-only.
bool takesTyping(const QWidget* box);

// An assistive program's edit of a box's text is typing, whenever it comes:
// made at once while the box takes typing, refused (the box as it was)
// when it does not. During a lock wait it is held, the box showing what it
// showed, and made once the wait is over if the box takes typing then (a
// save refused by the lock locks its window's boxes: then it is refused);
// an edit of part of the text only while the box still shows what it was
// given against. Either way what the box shows after the wait is what its
// window takes as typed and the next save stores.
void editFromOutside(QWidget* box, int start, int end, const QString& text, const TypedEdits& edits);

// A text, date or tick set into a control while a statement waits for a
// lock comes from outside (an assistive program's set value or toggle:
// nothing of the program runs then) by a way that cannot be held for after
// the wait, and is refused as keys given then are: `restore` puts back what
// the control showed, without a change, and the waiting notice says why.
// False outside a wait.
bool textSetRefusedDuringWait(QObject* box, const std::function<void()>& restore);

// Focus changes between fields, not window switches or popups, are what
// GotFocus and LostFocus report.
bool isFieldFocusChange(Qt::FocusReason reason);

// The character a key press types, as KeyPress reports it; 0 for keys that
// type nothing (arrows, Tab, function keys).
int asciiOf(const QKeyEvent* e);

std::unique_ptr<QKeyEvent> keyEventFor(int ascii, const QKeyEvent* original);

// Runs KeyPress for a typed key. Returns the event to hand on to the
// widget: the original, a replacement in `holder`, or nullptr when the
// handler dropped the key.
template <class Control>
QKeyEvent* runKeyPress(Control* control, bool connected, QKeyEvent* e, std::unique_ptr<QKeyEvent>& holder)
{
    const int original = asciiOf(e);
    if (!original || !connected)
        return e;
    int key = original;
    emit control->KeyPress(key);
    if (key == 0) {
        e->accept();
        return nullptr;
    }
    if (key == original)
        return e;
    holder = keyEventFor(key, e);
    return holder.get();
}

template <class Control>
bool emitValidate(Control* control)
{
    bool cancel = false;
    emit control->Validate(cancel);
    return cancel;
}

} // namespace qm::ui::detail
