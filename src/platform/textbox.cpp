#include "platform/textbox.h"

#include "platform/controlevents.h"
#include "platform/lengthlimit.h"
#include "platform/lockwait.h"
#include "platform/lockwaitnotice.h"
#include "platform/syscolor.h"
#include "platform/typedboxaccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

namespace qm::ui {

using namespace detail;

namespace {

// An assistive program's edit is the user's, made as typing is (a selection
// typed over): the box's limit and characters apply, it is checked
// (Validate) when left or saved, and its window takes it as changed.
void typeOver(QLineEdit* box, int start, int end, const QString& text)
{
    const int size = int(box->text().size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    if (end > start)
        box->setSelection(start, end - start);
    else
        box->setCursorPosition(start);
    if (!text.isEmpty() || end > start)
        box->insert(text);
}

void editFromOutside(QLineEdit* box, int start, int end, const QString& text)
{
    detail::editFromOutside(box, start, end, text,
                            {[box] { return box->text(); },
                             [box](int from, int to, const QString& typed) { typeOver(box, from, to, typed); }});
}

// Assistive programs read the box's text as shown (a password's dots).
class TextBoxAccessible : public TypedBoxAccessible<QLineEdit> {
public:
    using TypedBoxAccessible::TypedBoxAccessible;
    using TypedBoxAccessible::text;

    QAccessible::State state() const override
    {
        QAccessible::State s = TypedBoxAccessible::state();
        s.passwordEdit = box()->echoMode() != QLineEdit::Normal;
        return s;
    }

    // ---- Selection and caret ----
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && box()->hasSelectedText()) {
            *start = box()->selectionStart();
            *end = box()->selectionEnd();
        }
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            box()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            box()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    // ---- Text ----
    QString text(int start, int end) const override
    {
        const QString all = box()->displayText();
        start = std::clamp(start, 0, int(all.size()));
        end = std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(box()->displayText().size()); }
    QRect characterRect(int offset) const override
    {
        // The text as laid out in the box: from the left, or ending at the
        // right edge for an amount.
        const QString all = box()->displayText();
        const QFontMetrics fm(box()->font());
        const QRect room = box()->contentsRect().marginsRemoved(box()->textMargins()).adjusted(2, 0, -2, 0);
        const int before = fm.horizontalAdvance(all.left(offset));
        const int left = box()->alignment() & Qt::AlignRight ? room.right() - fm.horizontalAdvance(all) : room.left();
        const int width = offset < all.size() ? fm.horizontalAdvance(all.at(offset)) : 1;
        const QRect r(left + before, room.top(), width, room.height());
        return QRect(box()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint at = box()->mapFromGlobal(point);
        return box()->rect().contains(at) ? box()->cursorPositionAt(at) : -1;
    }
    void scrollToSubstring(int start, int end) override
    {
        box()->setCursorPosition(end);
        box()->setCursorPosition(start);
    }
    // ---- Editing ----
    void replaceText(int start, int end, const QString& text) override { editFromOutside(box(), start, end, text); }
};

QAccessibleInterface* textBoxAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(TextBox::staticMetaObject.className()))
        if (auto* box = qobject_cast<TextBox*>(object))
            return new TextBoxAccessible(box);
    // The text part of a combo box the user types into, and the box a grid
    // opens over a cell.
    if (className == QLatin1String("QLineEdit"))
        if (auto* box = qobject_cast<QLineEdit*>(object);
            box
            && (qobject_cast<QComboBox*>(box->parent())
                || (box->parent() && qobject_cast<QAbstractItemView*>(box->parent()->parent()))))
            return new TextBoxAccessible(box);
    return nullptr;
}

} // namespace

void installTextBoxAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(textBoxAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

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
    installTextBoxAccessible();
    ValidateFilter::ensureInstalled();
    // What the user types stays unchecked until Validate passes it; a text
    // written from code replaces it (textEdited comes first, for the user's
    // edits only).
    connect(this, &QLineEdit::textEdited, &life_, [this] { typed_ = true; });
    connect(this, &QLineEdit::textChanged, &life_, [this](const QString& now) {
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
        // Written from code, it is what a put back shows; not what its own
        // check writes before it has passed.
        if (!typed && !isBeingChecked())
            accepted_ = now;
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
    setLockedLook(this, locked);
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

bool TextBox::canPutBack() const
{
    return isUnchecked() && text() != accepted_;
}

void TextBox::putBack()
{
    if (text() != accepted_)
        setText(accepted_);
    setUnchecked(false);
    // Ready to be typed over, as after a refusal that puts its text back.
    if (hasFocus())
        selectAll();
}

void TextBox::showUnchecked(const QString& text)
{
    const QString accepted = accepted_;
    if (this->text() != text)
        setText(text);
    accepted_ = accepted;
    setUnchecked(true);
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
    // Escape takes back what was typed, a text its check refused included.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier) && !isReadOnly()
        && hasValidateHandler() && canPutBack()) {
        putBack();
        event->accept();
        return;
    }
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
