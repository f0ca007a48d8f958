#pragma once
// Event rules the field controls share: which focus changes they report,
// and how a typed key goes through KeyPress and a check through Validate.
#include <QKeyEvent>
#include <functional>
#include <memory>

class QObject;

namespace qm::ui::detail {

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
