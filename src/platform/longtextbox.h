#pragma once
// A multi-line text box for long, fixed-pitch text such as a report of a
// million lines: the text is held once and only the lines in sight are laid
// out, so putting a text in costs one pass to find its lines. It selects
// with the mouse and Shift with the moving keys, copies, finds, and takes
// plain typing (no wrap, no rich text). Text reads with CR LF line ends and
// positions count characters of it, as in MultiLineTextBox.
#include <QAbstractScrollArea>
#include <QTextDocument>
#include <QVector>

#include "platform/textlines.h"
#include "platform/validate.h"

namespace qm::ui {

class LongTextBox : public QAbstractScrollArea, public Validating {
    Q_OBJECT
public:
    explicit LongTextBox(QWidget* parent = nullptr);
    explicit LongTextBox(const QString& objectName, QWidget* parent = nullptr);

    QString text() const { return lines_.text(); } // CR LF between lines
    void setText(const QString& text);             // CR LF or LF; Change only when different

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    void setLocked(bool locked);
    bool isLocked() const { return readOnly_; }

    int selStart() const;
    void setSelStart(int start);
    int selLength() const;
    void setSelLength(int length);
    QString selText() const;
    void setSelText(const QString& text); // typed over the selection (read-only or not)
    void selectAllText();

    void copy() const;
    void cut();
    void paste();
    bool isUndoAvailable() const { return !undo_.isEmpty(); }
    void undo();

    // Selects the next occurrence after the selection (before it with
    // FindBackward) and scrolls it into sight; false, nothing moved, when
    // there is none.
    bool find(const QString& what, QTextDocument::FindFlags flags = {});

    // The line a position is on and its rectangle in the viewport (where a
    // user would click to reach it).
    QRect positionRect(int pos) const;
    int firstVisibleLine() const;

    void setCausesValidation(bool causes) { qm::ui::setCausesValidation(this, causes); }

    bool hasValidateHandler() const override;
    bool runValidate() override;
    QWidget* validatingWidget() override { return this; }
    void emitLostFocus() override { emit LostFocus(); }

signals:
    void Change();
    void KeyPress(int& keyAscii);
    void Validate(bool& cancel);
    void GotFocus();
    void LostFocus();
    void Click();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class LongTextBoxAccessible;
    struct Edit {
        qsizetype pos;
        QString removed;
        QString added;
    };

    void init();
    void updateScrollBars();
    int lineHeight() const;
    int visibleLines() const;
    // The x of a column of a line, in text coordinates (no scroll).
    qreal columnX(qsizetype line, qsizetype column) const;
    qsizetype positionAt(QPoint viewportPoint) const;
    void moveCaret(qsizetype pos, bool keepAnchor);
    // Tells assistive programs where the caret and the selection went.
    void announceCaret(qsizetype oldCaret, qsizetype oldAnchor);
    void ensureCaretVisible();
    void replaceSelection(const QString& with, bool recordUndo = true);
    qsizetype wordStart(qsizetype pos) const;
    qsizetype wordEnd(qsizetype pos) const;
    bool handleMove(QKeyEvent* e);

    TextLines lines_;
    qsizetype anchor_ = 0;
    qsizetype caret_ = 0;
    qreal goalX_ = -1; // kept while moving up and down
    bool readOnly_ = false;
    bool dragging_ = false;
    QVector<Edit> undo_;
};

} // namespace qm::ui
