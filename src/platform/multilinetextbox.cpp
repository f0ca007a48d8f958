#include "platform/multilinetextbox.h"

#include "platform/controlevents.h"
#include "platform/storedtext.h"
#include "platform/syscolor.h"
#include "platform/typedboxaccessible.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <algorithm>
#include <memory>

namespace qm::ui {

using namespace detail;

namespace {

QString toLf(QString text)
{
    // Only the pair is turned; a CR standing alone stays in the text.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

// As the column counts the text stored with CR LF line ends.
int crlfLength(const QString& lf)
{
    // One is added for each LF, standing for the CR that the box does not hold.
    return data::storedLength(lf) + int(lf.count(QLatin1Char('\n')));
}

// Assistive programs read the box as the text it shows, offsets counting
// a line end once, and line by line as it is laid out; an edit of theirs
// is the user's typing (editFromOutside), never a text put in beside it.
class MultiLineTextBoxAccessible : public TypedBoxAccessible<MultiLineTextBox> {
public:
    using TypedBoxAccessible::TypedBoxAccessible;
    using TypedBoxAccessible::text;

    QAccessible::State state() const override
    {
        QAccessible::State s = TypedBoxAccessible::state();
        s.multiLine = true;
        return s;
    }

    // ---- Selection and caret ----
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // The box has one selection at most, at index 0. For another index, or with nothing
        // selected, both ends stay 0.
        const QTextCursor c = box()->textCursor();
        if (index == 0 && c.hasSelection()) {
            *start = c.selectionStart();
            *end = c.selectionEnd();
        }
    }
    int selectionCount() const override { return box()->textCursor().hasSelection() ? 1 : 0; }
    // With room for one selection only, adding one replaces what was selected.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index != 0)
            return;
        // textCursor() returns a copy, so a change to it shows only once it is set back.
        QTextCursor c = box()->textCursor();
        c.clearSelection();
        box()->setTextCursor(c);
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            box()->setTextCursor(cursorOver(start, end));
    }
    int cursorPosition() const override { return box()->textCursor().position(); }
    void setCursorPosition(int position) override { box()->setTextCursor(cursorOver(position, position)); }

    // ---- Text ----
    QString text(int start, int end) const override
    {
        // Qt gives line ends in selected text as paragraph separators. One LF for each keeps the
        // length equal to the offsets asked for.
        QString t = cursorOver(start, end).selectedText();
        t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return t;
    }
    int characterCount() const override
    {
        QTextCursor c(box()->document());
        c.movePosition(QTextCursor::End);
        return c.position();
    }
    QRect characterRect(int offset) const override
    {
        const QTextCursor c = cursorOver(offset, offset);
        const QRect caret = box()->cursorRect(c);
        const QTextBlock block = c.block();
        // A block's length counts its line end, so a character stands at inBlock only below length
        // - 1. In a line "abc" of length 4, offsets 0 to 2 are measured, and offset 3, where at()
        // would be out of range, gets a width of 1.
        const int inBlock = c.position() - block.position();
        const int width = inBlock < block.length() - 1
                              ? QFontMetrics(box()->font()).horizontalAdvance(block.text().at(inBlock))
                              : 1;
        return QRect(box()->viewport()->mapToGlobal(caret.topLeft()), QSize(width, caret.height()));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint at = box()->viewport()->mapFromGlobal(point);
        // cursorForPosition finds the nearest position for any point, so a point outside the
        // viewport is ruled out first.
        return box()->viewport()->rect().contains(at) ? box()->cursorForPosition(at).position() : -1;
    }
    void scrollToSubstring(int start, int end) override
    {
        // Scrolling follows the box's own cursor, so it is moved there and the user's cursor put
        // back after. The end goes first and the start last, so that the start is in sight when
        // both do not fit.
        const QTextCursor keep = box()->textCursor();
        box()->setTextCursor(cursorOver(end, end));
        box()->ensureCursorVisible();
        box()->setTextCursor(cursorOver(start, start));
        box()->ensureCursorVisible();
        box()->setTextCursor(keep);
    }
    // By the lines as laid out in the box, words and sentences as the text
    // runs.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        if (type == QAccessible::NoBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
        const auto [from, to] = boundaries(offset, type);
        *start = from;
        *end = to;
        return text(from, to);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        *start = *end = -1;
        if (type == QAccessible::NoBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
        // The unit before is the one holding the character just ahead of this unit's start. Where
        // this one starts at 0 there is none, and both offsets stay -1.
        const int first = boundaries(offset, type).first;
        if (first <= 0)
            return {};
        return textAtOffset(first - 1, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        *start = *end = -1;
        if (type == QAccessible::NoBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
        const auto here = boundaries(offset, type);
        // A line or word ends where the next begins, or a character before.
        int next = here.second;
        if (boundaries(next, type) == here)
            ++next;
        // Nothing follows the last character: the text is empty and both offsets stay -1.
        if (next >= characterCount())
            return {};
        return textAtOffset(next, type, start, end);
    }

    // ---- Editing ----
    void replaceText(int start, int end, const QString& text) override
    {
        MultiLineTextBox* b = box();
        // The box is reached through two functions, one that reads its text and one that types
        // over a range. As the second is typeOver, the maximum length holds for these edits too.
        detail::editFromOutside(b, start, end, toLf(text),
                                {[b] { return b->toPlainText(); },
                                 [b](int from, int to, const QString& typed) { b->typeOver(from, to, typed); }});
    }

private:
    QTextCursor cursorOver(int start, int end) const
    {
        // A cursor of its own, so the user's stays where it is. Both offsets are clamped because
        // setPosition does not move to a position outside the document; start becomes the anchor
        // and end the caret.
        QTextCursor c(box()->document());
        const int count = characterCount();
        c.setPosition(std::clamp(start, 0, count));
        c.setPosition(std::clamp(end, 0, count), QTextCursor::KeepAnchor);
        return c;
    }
    std::pair<int, int> boundaries(int offset, QAccessible::TextBoundaryType type) const
    {
        const QPair<int, int> b = QAccessible::qAccessibleTextBoundaryHelper(cursorOver(offset, offset), type);
        return {b.first, b.second};
    }
};

QAccessibleInterface* multiLineTextBoxAccessible(const QString& className, QObject* object)
{
    // Qt asks with the names of the object's class and then of its base classes. Only this exact
    // name is answered; nullptr leaves the object to other factories.
    if (className == QLatin1String(MultiLineTextBox::staticMetaObject.className()))
        if (auto* box = qobject_cast<MultiLineTextBox*>(object))
            return new MultiLineTextBoxAccessible(box);
    return nullptr;
}

void installMultiLineTextBoxAccessible()
{
    // A local static is initialised once, so further boxes do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(multiLineTextBoxAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

MultiLineTextBox::MultiLineTextBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    init();
}

MultiLineTextBox::MultiLineTextBox(const QString& objectName, QWidget* parent)
    : QPlainTextEdit(parent)
{
    setObjectName(objectName);
    init();
}

void MultiLineTextBox::init()
{
    installMultiLineTextBoxAccessible();
    ValidateFilter::ensureInstalled();
    // Tab moves on to the next control instead of going into the text.
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QPlainTextEdit::textChanged, &life_, [this] {
        // On a refusal shown_ still holds the text from before the change, which is what the
        // function passed here puts back, and no Change is emitted. Otherwise shown_ is renewed
        // before Change, so a handler that sets the text again has the current one to fall back
        // on.
        if (textSetRefusedDuringWait(this, [this] { setPlainText(shown_); }))
            return;
        shown_ = toPlainText();
        emit Change();
    });
}

QString MultiLineTextBox::text() const
{
    QString t = toPlainText();
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

void MultiLineTextBox::setText(const QString& text)
{
    // Compared with LF line ends, so a text that differs only in CR LF against LF counts as the
    // same: no Change, and the caret and the scroll position stay.
    const QString lf = toLf(text);
    if (lf == toPlainText())
        return;
    setPlainText(lf);
    // From its first line, whatever was shown before.
    moveCursor(QTextCursor::Start);
    ensureCursorVisible();
}

void MultiLineTextBox::setMaxLength(int length)
{
    // Zero stands for no limit, and a negative length is taken as zero.
    maxLength_ = length > 0 ? length : 0;
}

void MultiLineTextBox::setLocked(bool locked)
{
    setReadOnly(locked);
    setLockedLook(this, locked);
}

int MultiLineTextBox::fromDocPos(int docPos) const
{
    const QString plain = toPlainText();
    // Adds one for each line end ahead of docPos: with "ab", a line end and "cd", position 3
    // (before the c) becomes 4.
    return docPos + static_cast<int>(QStringView(plain).left(docPos).count(QLatin1Char('\n')));
}

int MultiLineTextBox::toDocPos(int crlfPos) const
{
    const QString plain = toPlainText();
    int crlf = 0;
    for (int i = 0; i < plain.size(); ++i) {
        const int step = plain.at(i) == QLatin1Char('\n') ? 2 : 1;
        // A position between CR and LF falls back to before the line end: with "ab", a line end
        // and "cd", 3 gives 2 and 4 gives 3. A negative position gives 0, and one past the end
        // gives the size of the text.
        if (crlf + step > crlfPos)
            return i;
        crlf += step;
    }
    return static_cast<int>(plain.size());
}

int MultiLineTextBox::selStart() const
{
    return fromDocPos(textCursor().selectionStart());
}

void MultiLineTextBox::setSelStart(int start)
{
    QTextCursor c = textCursor();
    // Moving without KeepAnchor drops any selection, so a caller sets the start first and the
    // length after it.
    c.setPosition(toDocPos(start));
    setTextCursor(c);
}

int MultiLineTextBox::selLength() const
{
    const QTextCursor c = textCursor();
    // Each end is converted by itself, so line ends inside the selection count two.
    return fromDocPos(c.selectionEnd()) - fromDocPos(c.selectionStart());
}

void MultiLineTextBox::setSelLength(int length)
{
    // Measured from the lower end, whichever way the selection was made; the caret ends up at the
    // far end.
    const int start = selStart();
    QTextCursor c = textCursor();
    c.setPosition(toDocPos(start));
    c.setPosition(toDocPos(start + qMax(0, length)), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString MultiLineTextBox::selText() const
{
    QString t = textCursor().selectedText();
    t.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    return t;
}

void MultiLineTextBox::setSelText(const QString& text)
{
    // Replaces the selection without asking room() or the read-only state.
    textCursor().insertText(toLf(text));
}

int MultiLineTextBox::room() const
{
    if (maxLength_ <= 0)
        return INT_MAX;
    QString selected = textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // The selection is about to be replaced, so its length is given back: with a limit of 10, a
    // counted length of 9 and 3 of it selected, 4 are left. The result is negative when code has
    // set a text well over the limit, and then nothing fits.
    return maxLength_ - crlfLength(toPlainText()) + crlfLength(selected);
}

bool MultiLineTextBox::hasValidateHandler() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&MultiLineTextBox::Validate));
}

bool MultiLineTextBox::runValidate()
{
    return emitValidate(this);
}

void MultiLineTextBox::keyPressEvent(QKeyEvent* event)
{
    // Declared out here so that an event placed in it by runKeyPress lives until the base class
    // has handled it.
    std::unique_ptr<QKeyEvent> replacement;
    QKeyEvent* e = runKeyPress(this, isSignalConnected(QMetaMethod::fromSignal(&MultiLineTextBox::KeyPress)), event, replacement);
    if (!e)
        return;
    // Keys with Ctrl held are not measured here; pasted text is measured in insertFromMimeData.
    if (maxLength_ > 0 && !isReadOnly() && !(e->modifiers() & Qt::ControlModifier)) {
        const int ascii = asciiOf(e);
        // Return needs two places, for CR and LF, and a code from 32 up needs one. Other codes
        // need none, so they still work in a full box.
        const int needed = ascii == 13 ? 2 : (ascii >= 32 ? 1 : 0);
        if (needed > 0 && room() < needed) {
            // Accepted, so that the refused key does not travel on to the parent widget.
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

void MultiLineTextBox::insertFromMimeData(const QMimeData* source)
{
    // With no limit, or no text to measure, Qt's own handling is enough.
    if (maxLength_ <= 0 || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    insertTyped(toLf(source->text()));
}

void MultiLineTextBox::insertTyped(const QString& lf)
{
    int left = room();
    int take = 0;
    // Takes the longest beginning that fits. A line end goes in whole or not at all: with 3 places
    // left, "ab", a line end and "c" stop after "ab", as the line end needs 2 and 1 is left.
    while (take < lf.size()) {
        const int step = lf.at(take) == QLatin1Char('\n') ? 2 : 1;
        if (step > left)
            break;
        left -= step;
        // A character outside the basic plane counts once and stays whole.
        take += lf.at(take).isHighSurrogate() && take + 1 < lf.size() && lf.at(take + 1).isLowSurrogate() ? 2 : 1;
    }
    // When nothing fits, nothing is inserted and the selected text stays.
    if (take > 0)
        insertPlainText(lf.left(take));
}

void MultiLineTextBox::typeOver(int start, int end, const QString& lf)
{
    const int size = int(toPlainText().size());
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(start, 0, size));
    c.setPosition(std::clamp(end, 0, size), QTextCursor::KeepAnchor);
    setTextCursor(c);
    // The range is selected by now, so room() counts it as free. Empty text means deletion, which
    // insertTyped would not carry out.
    if (!lf.isEmpty())
        insertTyped(lf);
    else if (c.hasSelection())
        textCursor().removeSelectedText();
}

void MultiLineTextBox::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (isFieldFocusChange(event->reason()))
        emit GotFocus();
}

void MultiLineTextBox::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // Emitted last, so nothing here touches the box after a handler has run.
    if (isFieldFocusChange(event->reason()) && !isLostFocusHeld(this))
        emit LostFocus();
}

void MultiLineTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    // A left release that ends a drag over the text emits Click as well.
    if (event->button() == Qt::LeftButton)
        emit Click();
}

} // namespace qm::ui
