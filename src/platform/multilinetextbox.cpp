#include "platform/multilinetextbox.h"

#include "platform/controlevents.h"
#include "platform/storedtext.h"
#include "platform/syscolor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <memory>

namespace qm::ui {

using namespace detail;

namespace {

QString toLf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

// As the column counts the text stored with CR LF line ends.
int crlfLength(const QString& lf)
{
    return data::storedLength(lf) + int(lf.count(QLatin1Char('\n')));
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
    ValidateFilter::ensureInstalled();
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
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
    maxLength_ = length > 0 ? length : 0;
}

void MultiLineTextBox::setLocked(bool locked)
{
    setReadOnly(locked);
    setBackColor(this, locked ? SysColor::ButtonFace : SysColor::Window);
}

int MultiLineTextBox::fromDocPos(int docPos) const
{
    const QString plain = toPlainText();
    return docPos + static_cast<int>(QStringView(plain).left(docPos).count(QLatin1Char('\n')));
}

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

void MultiLineTextBox::setSelStart(int start)
{
    QTextCursor c = textCursor();
    c.setPosition(toDocPos(start));
    setTextCursor(c);
}

int MultiLineTextBox::selLength() const
{
    const QTextCursor c = textCursor();
    return fromDocPos(c.selectionEnd()) - fromDocPos(c.selectionStart());
}

void MultiLineTextBox::setSelLength(int length)
{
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
    textCursor().insertText(toLf(text));
}

int MultiLineTextBox::room() const
{
    if (maxLength_ <= 0)
        return INT_MAX;
    QString selected = textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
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
    std::unique_ptr<QKeyEvent> replacement;
    QKeyEvent* e = runKeyPress(this, isSignalConnected(QMetaMethod::fromSignal(&MultiLineTextBox::KeyPress)), event, replacement);
    if (!e)
        return;
    if (maxLength_ > 0 && !isReadOnly() && !(e->modifiers() & Qt::ControlModifier)) {
        const int ascii = asciiOf(e);
        const int needed = ascii == 13 ? 2 : (ascii >= 32 ? 1 : 0);
        if (needed > 0 && room() < needed) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

void MultiLineTextBox::insertFromMimeData(const QMimeData* source)
{
    if (maxLength_ <= 0 || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString text = toLf(source->text());
    int left = room();
    int take = 0;
    while (take < text.size()) {
        const int step = text.at(take) == QLatin1Char('\n') ? 2 : 1;
        if (step > left)
            break;
        left -= step;
        // A character outside the basic plane counts once and stays whole.
        take += text.at(take).isHighSurrogate() && take + 1 < text.size() && text.at(take + 1).isLowSurrogate() ? 2 : 1;
    }
    if (take > 0)
        insertPlainText(text.left(take));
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
    if (isFieldFocusChange(event->reason()) && !isLostFocusHeld(this))
        emit LostFocus();
}

void MultiLineTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
}

} // namespace qm::ui
