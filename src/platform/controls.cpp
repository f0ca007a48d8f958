/*
 * Gives Qt widgets one common set of events (Click, Change, GotFocus, LostFocus, KeyPress,
 * Validate) and settles when each is raised, since Qt's own signals differ on repeated clicks,
 * changes made from code and half-finished selections. Typed keys in the text and combo boxes pass
 * through runKeyPress, which lets a handler drop or replace them before the Qt base class sees
 * them. Small flags such as picking_, pressing_, adding_ and fromCode_ mark what is going on while
 * a base class runs, so that the signal handlers connected in the constructors can tell a user's
 * act from a side effect. Helpers for colours, font-scaled sizes, captions, the clipboard and the
 * wait cursor serve the controls and their callers.
 */
#include "platform/controls.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QStorageInfo>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace qm::ui {

namespace {

// Focus changes between fields, not window switches or popups, are what
// GotFocus and LostFocus report.
bool isFieldFocusChange(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
        && reason != Qt::MenuBarFocusReason;
}

// The character a key press types, as KeyPress reports it; 0 for keys that
// type nothing (arrows, Tab, function keys).
int asciiOf(const QKeyEvent* e)
{
    // Return, Enter, Backspace and Escape are settled by key code, so their result does not depend
    // on the text the platform puts in the event. Tab is settled here too, as 0, and so never
    // reaches a KeyPress handler.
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
    // One UTF-16 unit exactly: longer input, such as a character outside the basic plane, counts
    // as no key. Code 127 is left out, as Delete can carry it as text.
    if (t.size() == 1 && t.at(0).unicode() != 0 && t.at(0).unicode() != 127)
        return t.at(0).unicode();
    return 0;
}

// Builds the press that stands for a character a handler chose. The editing keys need their real
// key codes, since the widgets act on those; for the rest the text is what gets typed. So 97
// becomes Key_A with the text "a", and 49 becomes Key_unknown with the text "1".
std::unique_ptr<QKeyEvent> keyEventFor(int ascii, const QKeyEvent* original)
{
    // Without Ctrl the replacement is typed as a character and cannot trigger a shortcut.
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

// Runs KeyPress for a typed key. Returns the event to hand on to the
// widget: the original, a replacement in `holder`, or nullptr when the
// handler dropped the key.
template <class Control>
QKeyEvent* runKeyPress(Control* control, bool connected, QKeyEvent* e, std::unique_ptr<QKeyEvent>& holder)
{
    // A key that types nothing, or a control without a KeyPress handler, goes on untouched.
    const int original = asciiOf(e);
    if (!original || !connected)
        return e;
    int key = original;
    emit control->KeyPress(key);
    // Accepting a dropped key keeps Qt from offering it to the parent widget.
    if (key == 0) {
        e->accept();
        return nullptr;
    }
    if (key == original)
        return e;
    // The caller owns the replacement through holder, which must outlive the base class's use of
    // the returned pointer.
    holder = keyEventFor(key, e);
    return holder.get();
}

// Yields true when a handler refused the contents. With no handler connected cancel stays false,
// so the check passes.
template <class Control>
bool emitValidate(Control* control)
{
    bool cancel = false;
    emit control->Validate(cancel);
    return cancel;
}

// Only the pair is turned into a line feed; a carriage return standing alone stays in the text.
QString toLf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

// Length as callers count it, a line break being two characters: "a\nb" has 3 here and gives 4.
int crlfLength(const QString& lf)
{
    return lf.size() + lf.count(QLatin1Char('\n'));
}

} // namespace

// Reads the application palette at each call, so a colour already set on a widget by setBackColor
// does not follow a later palette change.
QColor sysColor(SysColor color)
{
    const QPalette p = QApplication::palette();
    switch (color) {
    case SysColor::Window:
        return p.color(QPalette::Base);
    case SysColor::ButtonFace:
        return p.color(QPalette::Button);
    case SysColor::ThreeDLight:
        return p.color(QPalette::Midlight);
    case SysColor::ThreeDHighlight:
        return p.color(QPalette::Light);
    case SysColor::Menu:
        return p.color(QPalette::Window);
    }
    return p.color(QPalette::Base);
}

// Works on a copy of the widget's palette and changes the Base role alone, leaving text and
// selection colours as they were.
void setBackColor(QWidget* widget, SysColor color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, sysColor(color));
    widget->setPalette(p);
}

// Ratio of the application font's average letter width to DesignCharWidth, kept between 1 and 4,
// so layouts grow with a large font but never shrink below the design. Measuring is done again
// only when the font's key changes.
double fontScale()
{
    static QString key;
    static double scale = 1.0;
    // Font metrics need a GUI application; before one exists, or in a console program, sizes stay
    // unscaled.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 1.0;
    const QFont font = QGuiApplication::font();
    if (font.key() != key) {
        key = font.key();
        // Averaged over the letters, as dialog units are.
        static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        const double average = QFontMetricsF(font).horizontalAdvance(letters) / letters.size();
        scale = std::clamp(average / DesignCharWidth, 1.0, 4.0);
    }
    return scale;
}

// The fraction is cut off, so 10.9 pixels become 10, while pixelsToTwips rounds. A size taken
// there and back can therefore come out slightly smaller.
int twipsToPixels(int twips)
{
    return static_cast<int>(twips * fontScale() / TwipsPerPixel);
}

// Inverse of twipsToPixels under the same scale. Both must be called with the same application
// font for the results to match.
int pixelsToTwips(int pixels)
{
    return qRound(pixels * TwipsPerPixel / fontScale());
}

// The text's advance in pixels plus a fixed 12; fitDateEdit adds its own amount on top of this.
int textWidth(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text) + 12;
}

// Removes the mark and keeps the letter: "&Save" gives "Save" and "A && B" gives "A & B". An "&"
// at the very end marks nothing and stays.
QString stripAccessKey(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out += caption.at(i);
    }
    return out;
}

// Does by markup what Qt does for a label with a buddy: the letter after "&" is underlined, and
// "&&" shows one "&". Each character is escaped, so a caption holding angle brackets is shown as
// written.
QString accessKeyToRichText(const QString& caption)
{
    // Rich text would otherwise fold runs of spaces into one, unlike the plain captions.
    QString out = QStringLiteral("<span style=\"white-space:pre\">");
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == QLatin1Char('&') && i + 1 < caption.size()) {
            const QChar next = caption.at(++i);
            if (next == QLatin1Char('&'))
                out += QLatin1String("&amp;");
            else
                out += QLatin1String("<u>") + QString(next).toHtmlEscaped() + QLatin1String("</u>");
        } else {
            out += QString(c).toHtmlEscaped();
        }
    }
    return out + QLatin1String("</span>");
}

// Ties a caption to its input for the access key and for screen readers. It can be called again
// after the caption changes, to renew the accessible name.
void setBuddyLabel(QLabel* label, QWidget* input)
{
    // The text of one of our labels may be markup made by render(), so the caption is taken from
    // the label's own copy.
    const auto* ours = qobject_cast<Label*>(label);
    const QString caption = ours ? ours->caption() : label->text();
    input->setAccessibleName(stripAccessKey(caption).trimmed());
    // In a date picker the inner date edit is what gets the focus, so it needs the name as well.
    if (auto* picker = qobject_cast<DatePicker*>(input))
        picker->dateEdit()->setAccessibleName(input->accessibleName());
    // The buddy must be set before render(), which chooses between plain and rich text by asking
    // for it.
    label->setBuddy(input);
    if (auto* l = qobject_cast<Label*>(label))
        l->render();
}

// ---------------------------------------------------------------------------
// TextBox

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

// Change follows textChanged, not textEdited, so setting the text from code raises it as typing
// does.
void TextBox::init()
{
    ValidateFilter::ensureInstalled();
    connect(this, &QLineEdit::textChanged, this, [this] { emit Change(); });
}

// Zero or less means no limit, which QLineEdit can only express as a large number. A text longer
// than a new limit is cut by QLineEdit.
void TextBox::setMaxLength(int length)
{
    QLineEdit::setMaxLength(length > 0 ? length : 32767);
}

// Turns that large number back into 0, so a limit set to 32767 or more also reads as none.
int TextBox::maxLength() const
{
    const int n = QLineEdit::maxLength();
    return n >= 32767 ? 0 : n;
}

// The box stays enabled, so its text can still be focused, selected and copied; only the colour
// shows that it cannot be edited.
void TextBox::setLocked(bool locked)
{
    setReadOnly(locked);
    setBackColor(this, locked ? SysColor::ButtonFace : SysColor::Window);
}

// QLineEdit gives -1 as the selection start when nothing is selected, so the cursor position
// stands in.
int TextBox::selStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

// Leaves an empty selection at the new place. A caller who wants a range must set the start first
// and the length afterwards.
void TextBox::setSelStart(int start)
{
    deselect();
    setCursorPosition(start);
}

int TextBox::selLength() const
{
    return hasSelectedText() ? selectionLength() : 0;
}

// With the start at 2, a length of 3 selects characters 2 to 4. Zero or less drops the selection
// and puts the cursor back at its start, not at its end.
void TextBox::setSelLength(int length)
{
    const int start = selStart();
    if (length <= 0)
        setSelStart(start);
    else
        setSelection(start, length);
}

// Replaces the selection, or inserts at the cursor when there is none. QLineEdit applies the
// maximum length, and Change follows if the text is altered.
void TextBox::setSelText(const QString& text)
{
    insert(text);
}

// isSignalConnected is protected in QObject, so the question has to be answered by the class
// itself.
bool TextBox::hasValidateHandler() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TextBox::Validate));
}

// True means a handler cancelled, so the focus should not move on.
bool TextBox::runValidate()
{
    return emitValidate(this);
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    // Must live until the base class has finished with the event, as e may point into it.
    std::unique_ptr<QKeyEvent> replacement;
    if (QKeyEvent* e = runKeyPress(this, isSignalConnected(QMetaMethod::fromSignal(&TextBox::KeyPress)), event, replacement))
        QLineEdit::keyPressEvent(e);
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Set before GotFocus, because the click that brought the focus reaches mousePressEvent only
    // after that handler has run.
    mouseFocusPending_ = event->reason() == Qt::MouseFocusReason;
    if (isFieldFocusChange(event->reason()))
        emit GotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    mouseFocusPending_ = false;
    // Both conditions must hold: the focus went to another field, and no one is holding LostFocus
    // back for this box.
    if (isFieldFocusChange(event->reason()) && !isLostFocusHeld(this))
        emit LostFocus();
}

void TextBox::mousePressEvent(QMouseEvent* event)
{
    // A GotFocus handler that selects the text must not lose the selection
    // to the click that brought the focus.
    const bool keep = mouseFocusPending_ && hasSelectedText();
    // Read before the base call, which moves the cursor to the click and drops the selection.
    const int start = selectionStart();
    const int length = selectionLength();
    mouseFocusPending_ = false;
    QLineEdit::mousePressEvent(event);
    if (keep)
        setSelection(start, length);
}

// A press dragged out of the box and released there is no Click. A double click raises Click,
// DblClick and then Click again, since Qt sends a second release.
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

// ---------------------------------------------------------------------------
// MultiLineTextBox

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

// Tab moves on to the next field here instead of going into the text, as it does in the
// single-line box.
void MultiLineTextBox::init()
{
    ValidateFilter::ensureInstalled();
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { emit Change(); });
}

// The document separates lines by one character, while callers get and set "\r\n". The position
// methods below convert offsets between the two counts.
QString MultiLineTextBox::text() const
{
    QString t = toPlainText();
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

void MultiLineTextBox::setText(const QString& text)
{
    const QString lf = toLf(text);
    // setPlainText resets the cursor and the undo history and raises Change, none of which should
    // happen when the text is the same.
    if (lf == toPlainText())
        return;
    setPlainText(lf);
}

// QPlainTextEdit has no limit of its own; this one is applied to typed keys and to pasted or
// dropped text. Text already in the box is not shortened.
void MultiLineTextBox::setMaxLength(int length)
{
    maxLength_ = length > 0 ? length : 0;
}

void MultiLineTextBox::setLocked(bool locked)
{
    setReadOnly(locked);
    setBackColor(this, locked ? SysColor::ButtonFace : SysColor::Window);
}

// Adds one for each line break before the position. In "ab\ncd" the "c" is at 3 in the document
// and at 4 for callers.
int MultiLineTextBox::fromDocPos(int docPos) const
{
    const QString plain = toPlainText();
    return docPos + static_cast<int>(QStringView(plain).left(docPos).count(QLatin1Char('\n')));
}

// Walks the text until the next character would pass the wanted offset. In "ab\ncd", 4 gives 3; an
// offset of 3, between the two halves of the break, gives 2, just before it. Offsets beyond the
// end give the end.
int MultiLineTextBox::toDocPos(int crlfPos) const
{
    const QString plain = toPlainText();
    int crlf = 0;
    for (int i = 0; i < plain.size(); ++i) {
        const int step = plain.at(i) == QLatin1Char('\n') ? 2 : 1;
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

// textCursor() returns a copy, so the move has no effect until setTextCursor. Any selection
// collapses.
void MultiLineTextBox::setSelStart(int start)
{
    QTextCursor c = textCursor();
    c.setPosition(toDocPos(start));
    setTextCursor(c);
}

// Converts both ends before subtracting, so a break inside the selection counts as two: "b\nc" has
// length 4.
int MultiLineTextBox::selLength() const
{
    const QTextCursor c = textCursor();
    return fromDocPos(c.selectionEnd()) - fromDocPos(c.selectionStart());
}

void MultiLineTextBox::setSelLength(int length)
{
    const int start = selStart();
    QTextCursor c = textCursor();
    // The first call drops the old selection and sets the anchor; the second moves only the cursor
    // and so spans the range. A negative length selects nothing.
    c.setPosition(toDocPos(start));
    c.setPosition(toDocPos(start + qMax(0, length)), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString MultiLineTextBox::selText() const
{
    QString t = textCursor().selectedText();
    // QTextCursor marks line breaks in a selection by the paragraph separator, not by "\n".
    t.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    return t;
}

// The copy of the cursor is enough here, as inserting through it edits the shared document and
// replaces the selection. The maximum length is not consulted.
void MultiLineTextBox::setSelText(const QString& text)
{
    textCursor().insertText(toLf(text));
}

// How many more characters fit, in callers' count. Selected ones are added back because the new
// text replaces them: with a limit of 10, "ab\ncd" (6) and one letter selected, 5 are left. The
// result can be negative when code has set a longer text.
int MultiLineTextBox::room() const
{
    if (maxLength_ <= 0)
        return INT_MAX;
    return maxLength_ - crlfLength(toPlainText()) + selLength();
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
    std::unique_ptr<QKeyEvent> replacement;
    QKeyEvent* e = runKeyPress(this, isSignalConnected(QMetaMethod::fromSignal(&MultiLineTextBox::KeyPress)), event, replacement);
    if (!e)
        return;
    // Ctrl combinations pass, since they are commands; a paste started that way is limited in
    // insertFromMimeData.
    if (maxLength_ > 0 && !isReadOnly() && !(e->modifiers() & Qt::ControlModifier)) {
        // Asked of e and not of event, as a handler may have put another character in place of the
        // typed one.
        const int ascii = asciiOf(e);
        // Return adds a break and needs two places, a printable character one. Backspace and
        // Escape need none, so a full box can still be edited down.
        const int needed = ascii == 13 ? 2 : (ascii >= 32 ? 1 : 0);
        if (needed > 0 && room() < needed) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

// Paste and drop both end up here. Text that does not fit is cut, not refused, and it goes in as
// plain text.
void MultiLineTextBox::insertFromMimeData(const QMimeData* source)
{
    if (maxLength_ <= 0 || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString text = toLf(source->text());
    int left = room();
    int take = 0;
    for (; take < text.size(); ++take) {
        const int step = text.at(take) == QLatin1Char('\n') ? 2 : 1;
        // A break that has only one place left ends the copy whole, never as half a pair. With a
        // limit of 5 and an empty box, "ab\ncdef" is cut to "ab\nc", which counts as 5.
        if (step > left)
            break;
        left -= step;
    }
    // When nothing fits, the selection stays as it is instead of being deleted by an empty insert.
    if (take > 0)
        insertPlainText(text.left(take));
}

void MultiLineTextBox::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (isFieldFocusChange(event->reason()))
        emit GotFocus();
}

// Same rule as in TextBox: a window switch or a popup does not count as leaving, nor does a moment
// when LostFocus is held.
void MultiLineTextBox::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (isFieldFocusChange(event->reason()) && !isLostFocusHeld(this))
        emit LostFocus();
}

// No check of the position is made here, so a drag selection that ends outside the box also counts
// as Click.
void MultiLineTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
}

// ---------------------------------------------------------------------------
// Label

Label::Label(QWidget* parent)
    : QLabel(parent)
{
}

// Sets the caption without going through setCaption, so building a label raises no Change.
Label::Label(const QString& objectName, const QString& caption, QWidget* parent)
    : QLabel(parent)
{
    setObjectName(objectName);
    caption_ = caption;
    render();
}

// Keeps the caption as given, with its "&", because the text QLabel holds may be markup. Change
// comes after rendering, so a handler sees the new state.
void Label::setCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    render();
    emit Change();
}

void Label::render()
{
    // With a buddy Qt draws the access key itself; without one a plain
    // label would show the "&".
    if (buddy() || !caption_.contains(QLatin1Char('&'))) {
        // Named outright, as QLabel's automatic choice could take a caption with angle brackets
        // for markup.
        setTextFormat(Qt::PlainText);
        QLabel::setText(caption_);
    } else {
        setTextFormat(Qt::RichText);
        QLabel::setText(accessKeyToRichText(caption_));
    }
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit DblClick();
}

// ---------------------------------------------------------------------------
// ComboBox

ComboBox::ComboBox(QWidget* parent, Style style)
    : QComboBox(parent)
    , style_(style)
{
    init();
}

ComboBox::ComboBox(const QString& objectName, Style style, QWidget* parent)
    : QComboBox(parent)
    , style_(style)
{
    setObjectName(objectName);
    init();
}

// Sets up both styles: an editable box with a list, and a pure list whose text can only be one of
// its entries.
void ComboBox::init()
{
    ValidateFilter::ensureInstalled();
    // Comes first, because making the box editable creates the line edit that the completer
    // setting and the connection need.
    setEditable(style_ == DropdownCombo);
    if (style_ == DropdownCombo) {
        // No completion and no adding of typed texts to the list.
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        // textEdited reports the user's typing only, which is why setText raises Change itself.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit Change(); });
    }
    // Qt also reports an activation when Return confirms a typed text that
    // matches an entry; only a pick from the list or the arrow keys is a
    // Click here.
    connect(this, &QComboBox::activated, this, [this] {
        // picking_ is on while the popup is open or a list key is handled. A pure list has no
        // typed text to confirm, so there every activation counts.
        if (picking_ || style_ == DropdownList)
            emit Click();
    });
}

QString ComboBox::text() const
{
    return currentText();
}

// In the editable style any text is accepted, listed or not. In the list style a text that is not
// found gives index -1 and clears the choice, and neither Change nor Click is raised.
void ComboBox::setText(const QString& text)
{
    if (style_ == DropdownCombo) {
        if (text == lineEdit()->text())
            return;
        lineEdit()->setText(text);
        emit Change();
    } else {
        setCurrentIndex(findText(text, Qt::MatchExactly));
    }
}

QStringList ComboBox::listTexts() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << itemText(i);
    return texts;
}

// Qt sends activated only for the user's picks, so a change from code raises Click by hand.
// Setting the index already current raises nothing.
void ComboBox::setListIndex(int index)
{
    if (index == currentIndex())
        return;
    setCurrentIndex(index);
    emit Click();
}

// Read-only covers typing in the editable style; the pure list has no line edit. locked_ covers
// the popup and the list keys.
void ComboBox::setLocked(bool locked)
{
    locked_ = locked;
    if (lineEdit())
        lineEdit()->setReadOnly(locked);
    setBackColor(this, locked ? SysColor::ButtonFace : SysColor::Window);
}

void ComboBox::showPopup()
{
    if (locked_)
        return;
    // Set before the base call, so that the flag is already on when an entry is picked.
    picking_ = true;
    QComboBox::showPopup();
}

// A zero timer runs once control is back in the event loop. Clearing the flag at once would lose
// the Click of an entry picked in an editable box.
void ComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // The activation of a picked entry follows the hiding.
    QTimer::singleShot(0, this, [this] { picking_ = false; });
}

bool ComboBox::hasValidateHandler() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&ComboBox::Validate));
}

bool ComboBox::runValidate()
{
    return emitValidate(this);
}

void ComboBox::keyPressEvent(QKeyEvent* event)
{
    // Keys that would move through the entries or open the list are swallowed and accepted, so
    // they do not reach the parent either. Keys not named here, such as Tab, still work.
    if (locked_) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_F4:
            event->accept();
            return;
        default:
            break;
        }
    }
    std::unique_ptr<QKeyEvent> replacement;
    if (QKeyEvent* e = runKeyPress(this, isSignalConnected(QMetaMethod::fromSignal(&ComboBox::KeyPress)), event, replacement)) {
        // Return in an editable box confirms what was typed, which Qt may report as an activation.
        // Other keys, such as Down, can make a real pick while the base class handles them.
        const bool listKey = e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter;
        const bool wasPicking = picking_;
        picking_ = picking_ || listKey;
        QComboBox::keyPressEvent(e);
        picking_ = wasPicking;
    }
}

void ComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    if (isFieldFocusChange(event->reason()))
        emit GotFocus();
}

void ComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (isFieldFocusChange(event->reason()) && !isLostFocusHeld(this))
        emit LostFocus();
}

// ---------------------------------------------------------------------------
// ListBox

ListBox::ListBox(QWidget* parent, bool multiSelect)
    : QListWidget(parent)
{
    init(multiSelect);
}

ListBox::ListBox(const QString& objectName, bool multiSelect, QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(objectName);
    init(multiSelect);
}

// Click means different things by mode. With single selection it follows the current row, whether
// moved by mouse, arrow keys or code; with multiple selection it follows each mouse click on an
// item.
void ListBox::init(bool multiSelect)
{
    multi_ = multiSelect;
    setSelectionMode(multiSelect ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (multi_)
            return;
        // A mouse press makes the row current before it selects it; Click
        // waits until the clicked row is both.
        if (pressing_) {
            clickPending_ = true;
            return;
        }
        emit Click();
    });
    connect(this, &QListWidget::itemClicked, this, [this] {
        if (multi_)
            emit Click();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

void ListBox::addItem(const QString& text)
{
    QListWidget::addItem(text);
}

QString ListBox::list(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

// The selection is cleared before the row, so a Click handler started by the row change already
// finds nothing selected.
void ListBox::setListIndex(int index)
{
    if (index < 0) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index);
}

// Qt can make a row current without selecting it, for example when the list gets the focus. With
// single selection such a row does not count as chosen; with multiple selection the current row is
// given either way.
QString ListBox::text() const
{
    const QListWidgetItem* it = currentItem();
    if (!it || (!multi_ && !it->isSelected()))
        return {};
    return it->text();
}

// item() returns null for an index outside the list, so this answers false; setSelected and
// setItemData do nothing in that case.
bool ListBox::isSelected(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

void ListBox::setSelected(int index, bool selected)
{
    if (QListWidgetItem* it = item(index))
        it->setSelected(selected);
}

// The value sits in the item's user role and goes away with the item. An unknown index or an item
// without data gives an invalid QVariant.
QVariant ListBox::itemData(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->data(Qt::UserRole) : QVariant();
}

void ListBox::setItemData(int index, const QVariant& data)
{
    if (QListWidgetItem* it = item(index))
        it->setData(Qt::UserRole, data);
}

// Delays Click until Qt has finished the press. If row 1 is current and row 3 is pressed,
// currentRowChanged only sets clickPending_; the base class then selects row 3, and Click goes out
// with text() giving that row.
void ListBox::mousePressEvent(QMouseEvent* event)
{
    // A right click brings the focus but leaves row and selection alone; its release is reported
    // by MouseUp.
    if (event->button() == Qt::RightButton) {
        if (focusPolicy() != Qt::NoFocus)
            setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    pressing_ = true;
    clickPending_ = false;
    QListWidget::mousePressEvent(event);
    pressing_ = false;
    if (clickPending_) {
        clickPending_ = false;
        emit Click();
    }
}

// MouseUp is sent for every button, after Qt's own handling. The base class is spared a right
// release, having never seen the press.
void ListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        QListWidget::mouseReleaseEvent(event);
    const QPoint p = event->position().toPoint();
    emit MouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void ListBox::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    if (isFieldFocusChange(event->reason()))
        emit GotFocus();
}

void ListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    if (isFieldFocusChange(event->reason()))
        emit LostFocus();
}

// ---------------------------------------------------------------------------
// Buttons and frames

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
    setAutoDefault(true); // Enter clicks the focused button, as Space does
    connect(this, &QPushButton::clicked, this, [this] { emit Click(); });
}

void CommandButton::setPicture(const QIcon& icon)
{
    setIcon(icon);
}

// A button with only a picture has no caption for a screen reader, so the tip becomes its name. A
// caption of spaces counts as none.
void CommandButton::setToolTipText(const QString& text)
{
    setToolTip(text);
    if (stripAccessKey(QPushButton::text()).trimmed().isEmpty())
        setAccessibleName(text);
}

CheckBox::CheckBox(QWidget* parent)
    : QCheckBox(parent)
{
    // toggled also fires when code changes the state, so setChecked raises Click if it alters
    // anything.
    connect(this, &QCheckBox::toggled, this, [this] { emit Click(); });
}

CheckBox::CheckBox(const QString& objectName, const QString& caption, QWidget* parent)
    : CheckBox(parent)
{
    setObjectName(objectName);
    setText(caption);
}

OptionButton::OptionButton(QWidget* parent)
    : QRadioButton(parent)
{
    // Choosing one button switches another off. Only the one switched on raises Click, so one
    // change of choice gives one event.
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            emit Click();
    });
}

OptionButton::OptionButton(const QString& objectName, const QString& caption, QWidget* parent)
    : OptionButton(parent)
{
    setObjectName(objectName);
    setText(caption);
}

Frame::Frame(QWidget* parent)
    : QGroupBox(parent)
{
}

Frame::Frame(const QString& objectName, const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent)
{
    setObjectName(objectName);
}

// ---------------------------------------------------------------------------
// TabStrip

TabStrip::TabStrip(QWidget* parent)
    : QTabBar(parent)
{
    setExpanding(false);
    connect(this, &QTabBar::currentChanged, this, [this] {
        // QTabBar makes the first tab current as it is added, which would otherwise look like a
        // click.
        if (!adding_)
            emit Click();
    });
}

TabStrip::TabStrip(const QString& objectName, QWidget* parent)
    : TabStrip(parent)
{
    setObjectName(objectName);
}

int TabStrip::addTab(const QString& caption, const QString& toolTip, const QIcon& icon)
{
    adding_ = true;
    const int index = QTabBar::addTab(icon, caption);
    adding_ = false;
    if (!toolTip.isEmpty())
        setTabToolTip(index, toolTip);
    return index;
}

// Ends in one Click either way: by hand when the tab is already current, as Qt then signals
// nothing, and through currentChanged when the tab changes.
void TabStrip::selectTab(int index)
{
    if (index == currentIndex())
        emit Click();
    else
        setCurrentIndex(index);
}

// The part of the strip below its tabs, in the parent's coordinates, where the pages go. A strip
// at (10, 20) sized 300 by 200 with tabs 25 high gives (10, 45) and 300 by 175. With no tabs the
// size hint stands in for their height.
QRect TabStrip::clientRect() const
{
    const int bar = count() > 0 ? tabRect(0).height() : sizeHint().height();
    const QRect g = geometry();
    return QRect(g.x(), g.y() + bar, g.width(), qMax(0, g.height() - bar));
}

void TabStrip::mousePressEvent(QMouseEvent* event)
{
    // A click on the tab already selected changes nothing in Qt, but is a
    // Click all the same.
    const bool again = event->button() == Qt::LeftButton
        && tabAt(event->position().toPoint()) == currentIndex() && currentIndex() >= 0;
    // The test above must come before this call, which may change the current tab; tested
    // afterwards, a click on another tab would raise Click twice. Its check for 0 or more rules
    // out an empty strip, where tabAt and currentIndex both give -1.
    QTabBar::mousePressEvent(event);
    if (again)
        emit Click();
}

// ---------------------------------------------------------------------------
// Timer, progress bar, dates

TimerControl::TimerControl(QObject* parent)
    : QObject(parent)
{
    connect(&timer_, &QTimer::timeout, this, [this] { emit Timer(); });
}

void TimerControl::setInterval(int milliseconds)
{
    interval_ = qMax(0, milliseconds);
    apply();
}

// Enabling a timer that is already enabled returns early, so its running countdown is not started
// over.
void TimerControl::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    apply();
}

// Runs only when enabled with a positive interval, because QTimer would take 0 as "fire whenever
// idle". A new interval on a running timer restarts the countdown.
void TimerControl::apply()
{
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

ProgressBar::ProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

DatePicker::DatePicker(QWidget* parent)
    : QWidget(parent)
{
    init();
}

DatePicker::DatePicker(const QString& objectName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    init();
}

// Wide enough for the widest date of the format, beside its drop-down button.
static void fitDateEdit(QDateEdit* edit)
{
    // In the default format this measures "12/28/88".
    const QString widest = QDate(2088, 12, 28).toString(edit->displayFormat());
    edit->setMinimumWidth(textWidth(edit->font(), widest) + 28);
}

// Builds the picker with its check box hidden and ticked, so it holds a date from the start. The
// signals are connected last, so none of this setup raises Change.
void DatePicker::init()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    check_ = new QCheckBox(this);
    check_->setObjectName(QStringLiteral("checkBox"));
    check_->setChecked(true);
    check_->setVisible(false);
    edit_ = new QDateEdit(this);
    edit_->setObjectName(QStringLiteral("dateEdit"));
    edit_->setCalendarPopup(true);
    edit_->setDisplayFormat(QStringLiteral("MM/dd/yy")); // as the date boxes beside them store dates
    edit_->setDate(QDate::currentDate());
    fitDateEdit(edit_);
    layout->addWidget(check_);
    layout->addWidget(edit_, 1);
    // Focus given to the picker goes to the date edit, so its focus events are watched there by
    // the event filter.
    setFocusProxy(edit_);
    edit_->installEventFilter(this);

    // clicked reports the user only; setValue and setShowCheckBox can tick the box without raising
    // Change.
    connect(check_, &QCheckBox::clicked, this, [this](bool on) {
        edit_->setEnabled(on);
        emit Change();
    });
    connect(edit_, &QDateEdit::dateChanged, this, [this] {
        if (!fromCode_)
            emit Change();
    });
}

// Empty only when the check box is in use and not ticked. showCheck_ is asked because a widget's
// visibility is also false while its window is hidden.
std::optional<QDate> DatePicker::value() const
{
    if (showCheck_ && !check_->isChecked())
        return std::nullopt;
    return edit_->date();
}

// Raises no Change: fromCode_ silences the date edit meanwhile. With no date the edit keeps its
// last one, greyed, and ticking the box brings it back.
void DatePicker::setValue(const std::optional<QDate>& date)
{
    fromCode_ = true;
    if (date) {
        check_->setChecked(true);
        edit_->setEnabled(true);
        edit_->setDate(*date);
    } else {
        // Without a check box value() could not report an empty date, so setting none turns the
        // box on.
        setShowCheckBox(true);
        check_->setChecked(false);
        edit_->setEnabled(false);
    }
    fromCode_ = false;
}

void DatePicker::setShowCheckBox(bool show)
{
    showCheck_ = show;
    check_->setVisible(show);
    // A hidden box must not leave the edit disabled, as the user would have no way to enable it
    // again.
    if (!show) {
        check_->setChecked(true);
        edit_->setEnabled(true);
    }
}

void DatePicker::setDisplayFormat(const QString& format)
{
    edit_->setDisplayFormat(format);
    fitDateEdit(edit_);
}

// Only watches: the event always goes on, so the date edit handles its focus as usual.
bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_) {
        if (event->type() == QEvent::FocusIn
            && isFieldFocusChange(static_cast<QFocusEvent*>(event)->reason()))
            emit GotFocus();
        else if (event->type() == QEvent::FocusOut
                 && isFieldFocusChange(static_cast<QFocusEvent*>(event)->reason()))
            emit LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

MonthView::MonthView(QWidget* parent)
    : QCalendarWidget(parent)
{
    // clicked comes from the mouse alone, so setValue selects a day without raising DateClick.
    connect(this, &QCalendarWidget::clicked, this, [this](const QDate& d) { emit DateClick(d); });
}

MonthView::MonthView(const QString& objectName, QWidget* parent)
    : MonthView(parent)
{
    setObjectName(objectName);
}

void MonthView::setValue(const QDate& date)
{
    setSelectedDate(date);
}

// ---------------------------------------------------------------------------
// Drive, folder and file lists

DriveList::DriveList(QWidget* parent)
    : QComboBox(parent)
{
    // Filled before the connection is made, and refresh blocks signals itself, so a new list
    // raises no Change.
    refresh();
    connect(this, &QComboBox::currentTextChanged, this, [this] { emit Change(); });
}

// Rebuilds the list of ready volumes and keeps the chosen one if it is still there, else takes the
// first. No Change is raised even then, so a caller who needs the drive must read it afterwards.
void DriveList::refresh()
{
    const QSignalBlocker block(this);
    const QString keep = currentText();
    clear();
    QStringList roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            roots << v.rootPath();
    roots.sort(Qt::CaseInsensitive);
    roots.removeDuplicates();
    addItems(roots);
    const int i = findText(keep);
    setCurrentIndex(i >= 0 ? i : 0);
}

// Any path will do, as it is reduced to the root of the volume that holds it. A volume missing
// from the list is ignored.
void DriveList::setDrive(const QString& drive)
{
    const QString root = QStorageInfo(drive).rootPath();
    const int i = findText(root);
    if (i >= 0)
        setCurrentIndex(i);
}

DirList::DirList(QWidget* parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        // The item's text must be read before setPath, whose refresh deletes the items. If the
        // folder cannot be entered, dir stays the same and setPath does nothing.
        QDir dir(path_);
        if (it->text() == QLatin1String(".."))
            dir.cdUp();
        else
            dir.cd(it->text());
        setPath(dir.absolutePath());
    });
}

// Compares absolute paths, so a relative name for the same folder changes nothing. Change comes
// after the list is refilled.
void DirList::setPath(const QString& path)
{
    const QString abs = QDir(path).absolutePath();
    if (abs == path_)
        return;
    path_ = abs;
    refresh();
    emit Change();
}

void DirList::refresh()
{
    clear();
    QDir dir(path_);
    // The root has no parent, so the entry for going up is left out there.
    if (!dir.isRoot())
        QListWidget::addItem(QStringLiteral(".."));
    QListWidget::addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

FileList::FileList(QWidget* parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemClicked, this, [this] { emit Click(); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

// Refills even for the same path, so it also picks up files added since; unlike DirList it raises
// no signal.
void FileList::setPath(const QString& path)
{
    path_ = QDir(path).absolutePath();
    refresh();
}

void FileList::setPattern(const QString& pattern)
{
    pattern_ = pattern;
    refresh();
}

// The current item counts only while selected, so the name is empty until a file is really chosen.
QString FileList::fileName() const
{
    const QListWidgetItem* it = currentItem();
    return it && it->isSelected() ? it->text() : QString();
}

// The pattern may list several masks: "*.txt; *.*" is split and trimmed into "*.txt" and "*". The
// swap is needed because Qt takes "*.*" literally and would leave out names without a dot. An
// empty pattern filters nothing.
void FileList::refresh()
{
    clear();
    if (path_.isEmpty())
        return;
    QStringList filters;
    for (QString p : pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        p = p.trimmed();
        filters << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    }
    // Without CaseSensitive the patterns ignore case, as on the original.
    QListWidget::addItems(QDir(path_).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

// ---------------------------------------------------------------------------
// Clipboard and mouse pointer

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
    return QGuiApplication::clipboard()->text();
}
} // namespace clipboard

namespace {
MousePointer g_pointer = MousePointer::Default;
}

// Qt keeps override cursors on a stack, so each push needs one pop. The test for the same pointer
// sees to that: Hourglass set twice and then Default pushes once and pops once.
void setMousePointer(MousePointer pointer)
{
    if (pointer == g_pointer)
        return;
    if (pointer == MousePointer::Hourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    g_pointer = pointer;
}

MousePointer mousePointer()
{
    return g_pointer;
}

// Shows the hourglass for the life of the object and may be nested. An inner one finds Hourglass
// already set and puts back Hourglass, so the pointer returns to Default only when the outermost
// ends.
WaitCursor::WaitCursor()
    : before_(g_pointer)
{
    setMousePointer(MousePointer::Hourglass);
}

WaitCursor::~WaitCursor()
{
    setMousePointer(before_);
}

} // namespace qm::ui
