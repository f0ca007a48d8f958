#include "platform/textbox.h"

#include "platform/controlevents.h"
#include "platform/lengthlimit.h"
#include "platform/syscolor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QTimer>
#include <memory>
#include <utility>

namespace qm::ui {

using namespace detail;

TextBox::TextBox(QWidget* parent)
    : QLineEdit(parent)
{
    init();
}

TextBox::TextBox(const QString& objectName, QWidget* parent)
    : QLineEdit(parent)
{
    setObjectName(objectName);
    init();
}

void TextBox::init()
{
    ValidateFilter::ensureInstalled();
    // What the user types stays unchecked until Validate passes it; a text
    // written from code replaces it (textEdited comes first, for the user's
    // edits only).
    connect(this, &QLineEdit::textEdited, this, [this] { typed_ = true; });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
        if (textSetRefusedDuringWait(this, [this] { QLineEdit::setText(shown_); })) {
            typed_ = false;
            return;
        }
        shown_ = now;
        if (inTypedChange_) {
            // Written by a Change handler while it follows the user's edit.
            emit Change();
            return;
        }
        const bool typed = std::exchange(typed_, false);
        setUnchecked(typed);
        inTypedChange_ = typed;
        emit Change();
        inTypedChange_ = false;
    });
}

void TextBox::setText(const QString& text)
{
    QLineEdit::setText(text);
    if (!inTypedChange_ && !hasFocus())
        home(false);
}

void TextBox::setMaxLength(int length)
{
    LengthLimit::set(this, length);
}

int TextBox::maxLength() const
{
    return LengthLimit::of(this);
}

void TextBox::setLocked(bool locked)
{
    setReadOnly(locked);
    setBackColor(this, locked ? SysColor::ButtonFace : SysColor::Window);
}

int TextBox::selStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TextBox::setSelStart(int start)
{
    deselect();
    setCursorPosition(start);
}

int TextBox::selLength() const
{
    return hasSelectedText() ? selectionLength() : 0;
}

void TextBox::setSelLength(int length)
{
    const int start = selStart();
    if (length <= 0)
        setSelStart(start);
    else
        setSelection(start, length);
}

void TextBox::setSelText(const QString& text)
{
    insert(text);
}

bool TextBox::hasValidateHandler() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TextBox::Validate));
}

bool TextBox::runValidate()
{
    return emitValidate(this);
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    std::unique_ptr<QKeyEvent> replacement;
    if (QKeyEvent* e = runKeyPress(this, isSignalConnected(QMetaMethod::fromSignal(&TextBox::KeyPress)), event, replacement))
        QLineEdit::keyPressEvent(e);
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    mouseFocusPending_ = event->reason() == Qt::MouseFocusReason;
    if (isFieldFocusChange(event->reason()))
        emit GotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    mouseFocusPending_ = false;
    if (isFieldFocusChange(event->reason()) && !isLostFocusHeld(this))
        emit LostFocus();
}

void TextBox::mousePressEvent(QMouseEvent* event)
{
    // A GotFocus handler that selects the text must not lose the selection
    // to the click that brought the focus.
    const bool keep = mouseFocusPending_ && hasSelectedText();
    const int start = selectionStart();
    const int length = selectionLength();
    mouseFocusPending_ = false;
    QLineEdit::mousePressEvent(event);
    if (keep)
        setSelection(start, length);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    emit DblClick();
}

} // namespace qm::ui
