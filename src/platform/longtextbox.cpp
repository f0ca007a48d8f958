/*
 * Shows and edits a long text line by line and describes it to assistive programs. The text lives
 * in lines_; anchor_ and caret_ are positions in it, and what lies between them is the selection.
 * moveCaret scrolls to the caret and announces it, while replaceSelection is the path of typing,
 * cut, paste and undo: it changes lines_, keeps the undo step, adjusts the scroll bars and emits
 * Change. setText replaces everything and forgets the undo steps. The layout functions turn
 * positions into viewport points and back, with the vertical scroll bar counting lines and the
 * horizontal one pixels.
 */
#include "platform/longtextbox.h"

#include "platform/accessiblecontrol.h"
#include "platform/clipboard.h"
#include "platform/controlevents.h"
#include "platform/syscolor.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>
#include <algorithm>
#include <climits>
#include <memory>

namespace qm::ui {

using namespace detail;

namespace {

// Room between the box's edge and the text, as a plain text box keeps.
constexpr int kMargin = 4;

// One notion of a word for the whole box: Ctrl with the arrows, double click, whole-word search
// and the words read to assistive programs all use it, so "item_2" is a single word in each.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

// Assistive programs hear of the box as a multi-line text field, as they do
// of the standard text boxes, and read its text: whole, by line, word or
// character at an offset, with the caret and the selection.
class LongTextBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LongTextBoxAccessible(LongTextBox* box)
        : QAccessibleWidget(box, QAccessible::EditableText)
    {
    }
    LongTextBox* box() const { return detail::controlOf<LongTextBox>(object()); }
    bool isValid() const override { return box() && QAccessibleWidget::isValid(); }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiLine = true;
        s.editable = !box()->isReadOnly();
        s.readOnly = !s.editable;
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->text();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // ---- Selection ----
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && box()->selLength() > 0) {
            *start = box()->selStart();
            *end = *start + box()->selLength();
        }
    }
    int selectionCount() const override { return box()->selLength() > 0 ? 1 : 0; }
    // The box has a single selection, so adding one replaces what was selected.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        // The selection is dropped by pulling the anchor to the caret; the caret itself stays
        // where it is.
        if (index == 0)
            box()->moveCaret(box()->caret_, false);
    }
    void setSelection(int index, int start, int end) override
    {
        if (index != 0)
            return;
        box()->anchor_ = box()->lines_.snap(start);
        box()->moveCaret(end, true);
    }

    // ---- Caret ----
    int cursorPosition() const override { return static_cast<int>(box()->caret_); }
    void setCursorPosition(int position) override { box()->moveCaret(position, false); }

    // ---- Text ----
    int characterCount() const override { return static_cast<int>(box()->lines_.size()); }
    QString text(int start, int end) const override
    {
        const QString& all = box()->lines_.text();
        // Offsets from outside may lie anywhere. With 10 characters, 8 to 20 gives the last two,
        // and an end before the start gives an empty string.
        start = std::clamp(start, 0, int(all.size()));
        end = std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        const auto [from, to] = span(offset, type);
        *start = int(from);
        *end = int(to);
        return text(*start, *end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        // Steps one character back from the start of the unit at the offset and takes the unit
        // found there. The gap between words is a unit of its own: in "ab cd", the one before
        // offset 4 is the space at 2, not "ab".
        const qsizetype at = span(offset, type).first;
        if (at <= 0 || type == QAccessible::NoBoundary) {
            *start = *end = 0;
            return {};
        }
        return textAtOffset(int(box()->lines_.snap(at - 1)), type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        // The end of one unit is the start of the next, so no step is needed here. At the end of
        // the text the answer is empty, with both offsets at the character count.
        const qsizetype at = span(offset, type).second;
        if (at >= box()->lines_.size() || type == QAccessible::NoBoundary) {
            *start = *end = characterCount();
            return {};
        }
        return textAtOffset(int(at), type, start, end);
    }

    // ---- Geometry ----
    QRect characterRect(int offset) const override
    {
        const QRect r = box()->positionRect(offset);
        return QRect(box()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint at = box()->viewport()->mapFromGlobal(point);
        if (!box()->viewport()->rect().contains(at))
            return -1;
        return static_cast<int>(box()->positionAt(at));
    }
    void scrollToSubstring(int start, int end) override
    {
        // ensureCaretVisible works on caret_, so the caret is lent to each end in turn and put
        // back without being announced. The start comes last: if both ends do not fit in the view,
        // the start is the one left in sight.
        const qsizetype keep = box()->caret_, anchor = box()->anchor_;
        box()->caret_ = box()->lines_.snap(end);
        box()->ensureCaretVisible();
        box()->caret_ = box()->lines_.snap(start);
        box()->ensureCaretVisible();
        box()->caret_ = keep;
        box()->anchor_ = anchor;
        box()->viewport()->update();
    }
    QString attributes(int offset, int* start, int* end) const override
    {
        (void)offset;
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    // The unit of text holding `offset`: a line with its CR LF; a word or
    // the gap after it, within its line; one character (a CR LF is one).
    std::pair<qsizetype, qsizetype> span(int offset, QAccessible::TextBoundaryType type) const
    {
        const TextLines& lines = box()->lines_;
        const QString& all = lines.text();
        const qsizetype size = lines.size();
        const qsizetype at = lines.snap(std::clamp<qsizetype>(offset, 0, size));
        const qsizetype line = lines.lineOf(at);
        const qsizetype lineStart = lines.lineStart(line);
        const qsizetype lineEnd = lines.lineEnd(line);
        // The last line has no line after it, so its unit ends with the text. In "ab cd" CR LF
        // "ef", the first line runs from 0 to 5 and the next one starts at 7: a word at offset 4
        // is 3 to 5, the gap at 2 is 2 to 3, and both a character and a word at 5 are the CR LF, 5
        // to 7.
        const qsizetype nextLine = line + 1 < lines.lineCount() ? lines.lineStart(line + 1) : size;
        switch (type) {
        case QAccessible::CharBoundary:
            if (at >= size)
                return {size, size};
            return {at, at == lineEnd ? nextLine : at + 1};
        case QAccessible::WordBoundary: {
            if (at >= lineEnd)
                return {lineEnd, nextLine};
            qsizetype from = at, to = at;
            // The kind of the character at the offset decides whether a word or a gap is gathered,
            // and the search then grows both ways while the kind stays the same, never past the
            // ends of the line.
            const bool word = isWordChar(all[at]);
            while (from > lineStart && isWordChar(all[from - 1]) == word)
                --from;
            while (to < lineEnd && isWordChar(all[to]) == word)
                ++to;
            return {from, to};
        }
        case QAccessible::NoBoundary:
            return {0, size};
        case QAccessible::SentenceBoundary:
        case QAccessible::ParagraphBoundary:
        case QAccessible::LineBoundary:
        default:
            return {lineStart, nextLine};
        }
    }
};

namespace {

// Qt asks its factories with the class name of the object and then of its base classes, so
// subclasses are matched as well. Null leaves the object to the others.
QAccessibleInterface* longTextBoxAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(LongTextBox::staticMetaObject.className()))
        if (auto* box = qobject_cast<LongTextBox*>(object))
            return new LongTextBoxAccessible(box);
    return nullptr;
}

} // namespace

LongTextBox::LongTextBox(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    init();
}

LongTextBox::LongTextBox(const QString& objectName, QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(objectName);
    init();
}

void LongTextBox::init()
{
    // The static runs the lambda with the first box only, so the factory is installed once however
    // many boxes are made.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(longTextBoxAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    ValidateFilter::ensureInstalled();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    updateScrollBars();
}

void LongTextBox::setText(const QString& text)
{
    TextLines fresh;
    fresh.setText(text);
    // Compared as TextLines holds it, not as given. The same text again is no change: caret,
    // scroll position and undo steps stay and Change is not emitted.
    if (fresh.text() == lines_.text())
        return;
    const QString old = lines_.text();
    lines_ = std::move(fresh);
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent changed(this, 0, old, lines_.text());
        QAccessible::updateAccessibility(&changed);
        QAccessibleTextCursorEvent moved(this, 0);
        QAccessible::updateAccessibility(&moved);
    }
    anchor_ = caret_ = 0;
    goalX_ = -1;
    // Undo steps hold positions in the old text and would cut into the wrong place of the new one.
    undo_.clear();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    emit Change();
}

void LongTextBox::setLocked(bool locked)
{
    setReadOnly(locked);
    setLockedLook(this, locked);
}

// ---- Selection ------------------------------------------------------------------------

int LongTextBox::selStart() const
{
    return static_cast<int>(std::min(anchor_, caret_));
}

// Collapses the selection to the new start, so a caller that wants a stretch selected sets the
// start first and the length after it.
void LongTextBox::setSelStart(int start)
{
    moveCaret(start, false);
}

int LongTextBox::selLength() const
{
    return static_cast<int>(std::max(anchor_, caret_) - std::min(anchor_, caret_));
}

// Keeps the start and moves the caret to the far end: start 3 and length 4 give anchor 3 and caret
// 7. A negative length counts as 0.
void LongTextBox::setSelLength(int length)
{
    const qsizetype start = selStart();
    anchor_ = start;
    moveCaret(start + std::max(0, length), true);
}

QString LongTextBox::selText() const
{
    return lines_.text().mid(selStart(), selLength());
}

// Works on a read-only box too, for the program's own use: cut, paste and typing test readOnly_
// themselves, and replaceSelection does not.
void LongTextBox::setSelText(const QString& text)
{
    replaceSelection(text);
}

// Sets the two positions without moveCaret, so the view does not jump to the end of the text; the
// change is announced here instead.
void LongTextBox::selectAllText()
{
    const qsizetype oldCaret = caret_, oldAnchor = anchor_;
    anchor_ = 0;
    caret_ = lines_.size();
    goalX_ = -1;
    viewport()->update();
    announceCaret(oldCaret, oldAnchor);
}

void LongTextBox::copy() const
{
    // With nothing selected the clipboard keeps what it has.
    if (selLength() == 0)
        return;
    clipboard::clear();
    clipboard::setText(selText());
}

void LongTextBox::cut()
{
    if (readOnly_ || selLength() == 0)
        return;
    copy();
    replaceSelection(QString());
}

void LongTextBox::paste()
{
    if (readOnly_)
        return;
    const QString text = clipboard::getText();
    if (!text.isEmpty())
        replaceSelection(text);
}

// Selects what the last edit put in and replaces it by what that edit took out. After "dog" typed
// over "cat" at 5, it selects 5 to 8 and puts "cat" back. The positions hold because steps are
// taken back in reverse order, and this replacement is not recorded, so the next call goes one
// step further back.
void LongTextBox::undo()
{
    if (undo_.isEmpty())
        return;
    const Edit last = undo_.takeLast();
    anchor_ = last.pos;
    caret_ = last.pos + last.added.size();
    replaceSelection(last.removed, false);
}

bool LongTextBox::find(const QString& what, QTextDocument::FindFlags flags)
{
    const bool backward = flags.testFlag(QTextDocument::FindBackward);
    const Qt::CaseSensitivity cs =
        flags.testFlag(QTextDocument::FindCaseSensitively) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString& text = lines_.text();
    // Starting from the far side of the selection in the direction of the search makes a repeated
    // call go on to the next match instead of finding the selected one again.
    qsizetype from = backward ? std::min(anchor_, caret_) : std::max(anchor_, caret_);
    for (;;) {
        const qsizetype at = lines_.find(what, from, backward, cs);
        if (at < 0)
            return false;
        const qsizetype end = at + what.size();
        // A match is whole when no word character touches it on either side, the ends of the text
        // counting as free. For "cat" in "concat cat", the match at 3 fails on the "n" before it
        // and the one at 7 is taken.
        const bool whole = !flags.testFlag(QTextDocument::FindWholeWords)
                           || ((at == 0 || !isWordChar(text[at - 1])) && (end == text.size() || !isWordChar(text[end])));
        if (whole) {
            anchor_ = at;
            moveCaret(end, true);
            return true;
        }
        // Moves on by one character and not by the length of the match, so that a match
        // overlapping the rejected one is still tried.
        from = backward ? end - 1 : at + 1;
    }
}

// ---- Layout ---------------------------------------------------------------------------

int LongTextBox::lineHeight() const
{
    return std::max(1, QFontMetrics(font()).lineSpacing());
}

// Counts only lines that fit whole, and at least one, so that paging and scrolling still move in a
// very low box. With a height of 200 and lines of 16, (200 - 4) / 16 gives 12.
int LongTextBox::visibleLines() const
{
    return std::max(1, (viewport()->height() - kMargin) / lineHeight());
}

int LongTextBox::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}

// The x is measured from the start of the line, without margin or scrolling; callers add those
// where they need viewport coordinates.
qreal LongTextBox::columnX(qsizetype line, qsizetype column) const
{
    const QStringView text = lines_.line(line);
    return QFontMetricsF(font()).horizontalAdvance(text.left(column).toString());
}

QRect LongTextBox::positionRect(int pos) const
{
    const qsizetype p = lines_.snap(pos);
    const qsizetype line = lines_.lineOf(p);
    const int x = kMargin - horizontalScrollBar()->value()
                  + qRound(columnX(line, p - lines_.lineStart(line)));
    const int y = kMargin + static_cast<int>(line - firstVisibleLine()) * lineHeight();
    return QRect(x, y, std::max(1, QFontMetrics(font()).horizontalAdvance(u' ')), lineHeight());
}

void LongTextBox::updateScrollBars()
{
    const int shown = visibleLines();
    const qsizetype lines = lines_.lineCount();
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, static_cast<int>(std::clamp<qsizetype>(lines - shown, 0, INT_MAX)));
    v->setPageStep(shown);
    v->setSingleStep(1);

    const QFontMetricsF fm(font());
    const qreal widest = fm.horizontalAdvance(lines_.line(lines_.longestLine()).toString());
    QScrollBar* h = horizontalScrollBar();
    const int room = viewport()->width();
    // The extra pixel is for the caret behind the last character. A line of 500 pixels in a
    // viewport of 300 gives a range up to 209; scrolled there, the caret is drawn at 4 - 209 + 500
    // = 295, with the margin of 4 still to its right. ensureCaretVisible counts with the same
    // margins and must stay in step.
    h->setRange(0, std::max(0, qCeil(widest) + 2 * kMargin + 1 - room));
    h->setPageStep(room);
    h->setSingleStep(std::max(1, qRound(fm.horizontalAdvance(u' '))));
}

qsizetype LongTextBox::positionAt(QPoint point) const
{
    const int h = lineHeight();
    const int y = point.y() - kMargin;
    // Rounds down for points above the text as well, where plain division would round towards
    // zero. With lines of 16, y = -1 gives row -1 and y = -17 gives row -2, so a drag above the
    // box reaches the lines before the first visible one.
    const qsizetype row = y < 0 ? (y - h + 1) / h : y / h;
    const qsizetype line = std::clamp<qsizetype>(firstVisibleLine() + row, 0, lines_.lineCount() - 1);
    const QStringView text = lines_.line(line);
    const qreal x = point.x() + horizontalScrollBar()->value() - kMargin;
    const QFontMetricsF fm(font());
    qreal at = 0;
    qsizetype column = 0;
    for (; column < text.size(); ++column) {
        const qreal advance = fm.horizontalAdvance(text[column]);
        // The nearer edge of a character wins: on one 8 pixels wide, x = 3 falls before it and x =
        // 5 after it. A point right of the text runs the loop out and gives the end of the line.
        if (x < at + advance / 2)
            break;
        at += advance;
    }
    return lines_.lineStart(line) + column;
}

// anchor_ is the end of the selection that stays and caret_ the one that moves; equal, they mean
// nothing is selected. keepAnchor extends the selection, otherwise it collapses to the new place.
// goalX_ is not touched here: callers that need it reset do so themselves.
void LongTextBox::moveCaret(qsizetype pos, bool keepAnchor)
{
    const qsizetype oldCaret = caret_, oldAnchor = anchor_;
    caret_ = lines_.snap(pos);
    if (!keepAnchor)
        anchor_ = caret_;
    anchor_ = lines_.snap(anchor_);
    ensureCaretVisible();
    viewport()->update();
    announceCaret(oldCaret, oldAnchor);
}

void LongTextBox::announceCaret(qsizetype oldCaret, qsizetype oldAnchor)
{
    if (!QAccessible::isActive())
        return;
    // The ends are compared in order, so swapping anchor and caret is no change of selection: from
    // anchor 2 and caret 5 to anchor 5 and caret 2, only the caret is announced.
    if (std::min(oldCaret, oldAnchor) != selStart() || std::max(oldCaret, oldAnchor) != selStart() + selLength()) {
        QAccessibleTextSelectionEvent selected(this, selStart(), selStart() + selLength());
        QAccessible::updateAccessibility(&selected);
    }
    if (caret_ != oldCaret) {
        QAccessibleTextCursorEvent moved(this, static_cast<int>(caret_));
        QAccessible::updateAccessibility(&moved);
    }
}

void LongTextBox::ensureCaretVisible()
{
    const qsizetype line = lines_.lineOf(caret_);
    QScrollBar* v = verticalScrollBar();
    if (line < v->value())
        v->setValue(static_cast<int>(line));
    else if (line >= v->value() + visibleLines())
        v->setValue(static_cast<int>(line - visibleLines() + 1));

    QScrollBar* h = horizontalScrollBar();
    const int x = qRound(columnX(line, caret_ - lines_.lineStart(line)));
    const int room = viewport()->width() - 2 * kMargin - 1;
    if (x < h->value())
        h->setValue(x);
    else if (x > h->value() + room)
        h->setValue(x - room);
}

// ---- Editing --------------------------------------------------------------------------

void LongTextBox::replaceSelection(const QString& with, bool recordUndo)
{
    const qsizetype start = std::min(anchor_, caret_);
    const qsizetype length = std::max(anchor_, caret_) - start;
    // Nothing taken out and nothing put in: no undo step is kept and Change is not emitted.
    if (length == 0 && with.isEmpty())
        return;
    const QString removed = lines_.text().mid(start, length);
    const qsizetype after = lines_.replace(start, length, with);
    // Read back from lines_ and not taken from `with`, because undo selects by the length of what
    // is really in the text.
    const QString added = lines_.text().mid(start, after - start);
    if (recordUndo)
        undo_.push_back({start, removed, added});
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent changed(this, static_cast<int>(start), removed, added);
        QAccessible::updateAccessibility(&changed);
    }
    goalX_ = -1;
    // The ranges come before the caret: a scroll bar does not take a value beyond its range, so
    // the view could not follow the caret to a line just added at the end.
    updateScrollBars();
    moveCaret(after, false);
    emit Change();
}

// Goes back over the gap first and then over the word: in "foo, bar", position 5 leads to 3 and
// then to 0. Line ends count as gap, so it crosses into the line before.
qsizetype LongTextBox::wordStart(qsizetype pos) const
{
    const QString& text = lines_.text();
    while (pos > 0 && !isWordChar(text[pos - 1]))
        --pos;
    while (pos > 0 && isWordChar(text[pos - 1]))
        --pos;
    return pos;
}

// Passes the rest of the word and the gap after it, to the start of the next word: 0 leads to 5 in
// "foo, bar". The gap ends at a CR, so from the last word of a line it stops at the end of that
// line.
qsizetype LongTextBox::wordEnd(qsizetype pos) const
{
    const QString& text = lines_.text();
    while (pos < text.size() && isWordChar(text[pos]))
        ++pos;
    while (pos < text.size() && !isWordChar(text[pos]) && text[pos] != u'\r')
        ++pos;
    return pos;
}

// Returns false for a key that is no caret move, leaving it to keyPressEvent. Otherwise it works
// out the target, and shift decides whether the selection is extended.
bool LongTextBox::handleMove(QKeyEvent* e)
{
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const QString& text = lines_.text();
    const qsizetype line = lines_.lineOf(caret_);
    qsizetype to = caret_;
    bool vertical = false;
    switch (e->key()) {
    case Qt::Key_Left:
        to = ctrl ? wordStart(caret_) : lines_.snap(caret_ - 1);
        break;
    case Qt::Key_Right:
        if (ctrl)
            to = wordEnd(caret_);
        else
            to = caret_ + (caret_ + 1 < text.size() && text[caret_] == u'\r' && text[caret_ + 1] == u'\n' ? 2 : 1);
        break;
    case Qt::Key_Home:
        to = ctrl ? 0 : lines_.lineStart(line);
        break;
    case Qt::Key_End:
        to = ctrl ? text.size() : lines_.lineEnd(line);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (ctrl && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down))
            return false;
        vertical = true;
        const qsizetype step = (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown) ? visibleLines() : 1;
        const bool up = e->key() == Qt::Key_Up || e->key() == Qt::Key_PageUp;
        const qsizetype target = std::clamp<qsizetype>(up ? line - step : line + step, 0, lines_.lineCount() - 1);
        // The first vertical move remembers the x of the caret, and those that follow keep aiming
        // for it. Starting at x = 80, a line only 30 wide puts the caret at its end, and the next
        // long line brings it back to about 80.
        if (goalX_ < 0)
            goalX_ = columnX(line, caret_ - lines_.lineStart(line));
        if (step > 1) {
            QScrollBar* v = verticalScrollBar();
            // The view moves by as many lines as the caret, which so keeps its row on the screen
            // where the range allows. This comes before moveCaret, whose own scrolling would only
            // bring the caret to the edge of the view.
            v->setValue(v->value() + static_cast<int>(target - line));
        }
        // The column under the remembered x on the line reached.
        const QStringView reached = lines_.line(target);
        const QFontMetricsF fm(font());
        qreal at = 0;
        qsizetype column = 0;
        for (; column < reached.size(); ++column) {
            const qreal advance = fm.horizontalAdvance(reached[column]);
            if (goalX_ < at + advance / 2)
                break;
            at += advance;
        }
        to = lines_.lineStart(target) + column;
        break;
    }
    default:
        return false;
    }
    const qreal goal = goalX_;
    moveCaret(to, shift);
    // A sideways move forgets the remembered x, so the next vertical one starts from the new
    // column.
    goalX_ = vertical ? goal : -1;
    return true;
}

// ---- Events ---------------------------------------------------------------------------

bool LongTextBox::hasValidateHandler() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&LongTextBox::Validate));
}

bool LongTextBox::runValidate()
{
    return emitValidate(this);
}

void LongTextBox::keyPressEvent(QKeyEvent* event)
{
    // Declared out here because e may point to the event it owns, and e is used down to the last
    // line. A null e means that nothing is left to do for this key.
    std::unique_ptr<QKeyEvent> replacement;
    QKeyEvent* e = runKeyPress(this, isSignalConnected(QMetaMethod::fromSignal(&LongTextBox::KeyPress)), event,
                               replacement);
    if (!e)
        return;
    // Accepted in advance for all the returns below; a key the box has no use for is ignored again
    // at the end. The original event is marked, since that is the one Qt looks at, even if e is
    // another.
    event->accept();
    if (e->matches(QKeySequence::SelectAll)) {
        selectAllText();
        return;
    }
    if (e->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        cut();
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    if (e->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    // Moving comes before the read-only test, like select all and copy, so a locked text can still
    // be read through and copied.
    if (handleMove(e))
        return;
    if (!readOnly_) {
        const QString& text = lines_.text();
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            replaceSelection(QStringLiteral("\r\n"));
            return;
        case Qt::Key_Backspace:
            // With nothing selected, Backspace and Delete first select one character and then
            // remove the selection like any other. A CR LF counts as one character: Delete in
            // front of it sets the anchor two further.
            if (anchor_ == caret_)
                anchor_ = lines_.snap(caret_ - 1);
            replaceSelection(QString());
            return;
        case Qt::Key_Delete:
            if (anchor_ == caret_ && caret_ < text.size())
                anchor_ = caret_ + (caret_ + 1 < text.size() && text[caret_] == u'\r' ? 2 : 1);
            replaceSelection(QString());
            return;
        default:
            break;
        }
        const QString typed = e->text();
        const bool printable = !typed.isEmpty() && std::all_of(typed.cbegin(), typed.cend(), [](QChar c) {
            return c.isPrint();
        });
        // Tab and Escape carry text too but are not printable, so they are not inserted.
        // Combinations with Ctrl or Alt are left to others.
        if (printable && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            replaceSelection(typed);
            return;
        }
    }
    event->ignore();
    QAbstractScrollArea::keyPressEvent(e);
}

bool LongTextBox::event(QEvent* event)
{
    // The keys the box handles itself go to it, not to a menu's shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* e = static_cast<QKeyEvent*>(event);
        const bool ours = e->matches(QKeySequence::SelectAll) || e->matches(QKeySequence::Copy)
                          || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste)
                          || e->matches(QKeySequence::Undo) || e->key() == Qt::Key_Delete
                          || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Home || e->key() == Qt::Key_End
                          || e->key() == Qt::Key_Left || e->key() == Qt::Key_Right
                          || (!e->text().isEmpty() && e->text().at(0).isPrint()
                              && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
        if (ours) {
            // An accepted ShortcutOverride makes Qt deliver the key as a normal key press, which
            // then reaches keyPressEvent.
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void LongTextBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    goalX_ = -1;
    dragging_ = true;
    moveCaret(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void LongTextBox::mouseMoveEvent(QMouseEvent* event)
{
    // Both are needed: the press must have begun in this box, and the button must still be down.
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        moveCaret(positionAt(event->position().toPoint()), true);
}

void LongTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        emit Click();
    }
}

// Qt sends this in place of the second press, so dragging_ is set here as well. The search runs
// both ways from the point: at 5 in "foo bar" it selects 4 to 7. With no word character on either
// side, the selection is empty.
void LongTextBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype at = positionAt(event->position().toPoint());
    const QString& text = lines_.text();
    qsizetype start = at, end = at;
    while (start > 0 && isWordChar(text[start - 1]))
        --start;
    while (end < text.size() && isWordChar(text[end]))
        ++end;
    anchor_ = start;
    moveCaret(end, true);
    dragging_ = true;
}

void LongTextBox::contextMenuEvent(QContextMenuEvent* event)
{
    // The commands of a plain text box's own menu.
    QMenu menu(this);
    const bool selected = selLength() > 0;
    menu.addAction(tr("&Undo"), this, &LongTextBox::undo)->setEnabled(!readOnly_ && isUndoAvailable());
    menu.addSeparator();
    menu.addAction(tr("Cu&t"), this, &LongTextBox::cut)->setEnabled(!readOnly_ && selected);
    menu.addAction(tr("&Copy"), this, &LongTextBox::copy)->setEnabled(selected);
    menu.addAction(tr("&Paste"), this, &LongTextBox::paste)->setEnabled(!readOnly_ && !clipboard::getText().isEmpty());
    menu.addAction(tr("Delete"), this, [this] { replaceSelection(QString()); })->setEnabled(!readOnly_ && selected);
    menu.addSeparator();
    menu.addAction(tr("Select All"), this, &LongTextBox::selectAllText)->setEnabled(lines_.size() > 0);
    menu.exec(event->globalPos());
}

void LongTextBox::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // paintEvent draws the caret only with the focus, so gaining or losing it needs a repaint.
    viewport()->update();
    if (isFieldFocusChange(event->reason()))
        emit GotFocus();
}

void LongTextBox::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    if (isFieldFocusChange(event->reason()) && !isLostFocusHeld(this))
        emit LostFocus();
}

void LongTextBox::resizeEvent(QResizeEvent* event)
{
    // Both ranges depend on the size of the viewport: the height gives the number of visible
    // lines, the width the room for the longest one.
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void LongTextBox::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Line height and text widths come from the font, so the old ranges no longer fit.
        updateScrollBars();
        viewport()->update();
    }
}

void LongTextBox::scrollContentsBy(int, int)
{
    // Repaints everything instead of shifting pixels, because the vertical distance given is in
    // lines.
    viewport()->update();
}

void LongTextBox::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.setFont(font());
    const QFontMetricsF fm(font());
    const QPalette& pal = palette();
    const int h = lineHeight();
    const qreal left = kMargin - horizontalScrollBar()->value();
    const qsizetype selFrom = std::min(anchor_, caret_), selTo = std::max(anchor_, caret_);
    const bool showCaret = hasFocus();
    // Only the lines in sight are laid out.
    int y = kMargin;
    for (qsizetype l = firstVisibleLine(); l < lines_.lineCount() && y < viewport()->height(); ++l, y += h) {
        const QString line = lines_.line(l).toString();
        const QPointF base(left, y + fm.ascent());
        p.setPen(pal.color(QPalette::Text));
        p.drawText(base, line);
        const qsizetype start = lines_.lineStart(l), end = lines_.lineEnd(l);
        // A selection ending exactly at the start of a line leaves that line unmarked. In "ab" CR
        // LF "cd", the selection 1 to 5 marks "b" with the line end on the first line and "c" on
        // the second.
        if (selFrom < selTo && selFrom <= end && selTo > start) {
            const qreal x0 = left + fm.horizontalAdvance(line.left(std::max(selFrom, start) - start));
            qreal x1 = left + fm.horizontalAdvance(line.left(std::min(selTo, end) - start));
            if (selTo > end) // the line end is selected too
                x1 += fm.horizontalAdvance(u' ');
            const QRectF band(x0, y, x1 - x0, h);
            p.save();
            // The whole line is drawn a second time from the same base point, clipped to the band,
            // so the selected letters stand exactly where the plain ones did.
            p.setClipRect(band);
            p.fillRect(band, pal.color(QPalette::Highlight));
            p.setPen(pal.color(QPalette::HighlightedText));
            p.drawText(base, line);
            p.restore();
        }
        // The end of a line lies before its CR LF and the next line starts after it, so the caret
        // belongs to one line only and is drawn once.
        if (showCaret && caret_ >= start && caret_ <= end) {
            const qreal x = left + fm.horizontalAdvance(line.left(caret_ - start));
            p.fillRect(QRectF(x, y, 1, h), pal.color(QPalette::Text));
        }
    }
}

} // namespace qm::ui
