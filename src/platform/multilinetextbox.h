#pragma once
#include <QPlainTextEdit>
#include "platform/lifetime.h"
#include "platform/validate.h"

namespace qm::ui {

// Several lines with a vertical scroll bar. Text reads with CR LF line ends.
class MultiLineTextBox : public QPlainTextEdit, public Validating {
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget* parent = nullptr);
    explicit MultiLineTextBox(const QString& objectName, QWidget* parent = nullptr);

    QString text() const; // CR LF between lines
    void setText(const QString& text); // CR LF or LF; Change only when different

    void setMaxLength(int length); // 0: no limit
    int maxLength() const { return maxLength_; }

    void setLocked(bool locked);
    bool isLocked() const { return isReadOnly(); }

    // Positions count characters of text() (a line end counts two).
    int selStart() const;
    void setSelStart(int start);
    int selLength() const;
    void setSelLength(int length);
    QString selText() const;
    void setSelText(const QString& text);
    void selectAllText() { selectAll(); }

    void setCausesValidation(bool causes) { qm::ui::setCausesValidation(this, causes); }

    // [start, end) of toPlainText() typed over with `lf`, as typing does:
    // the limit applies and Change says so. How an assistive program's
    // edit is made.
    void typeOver(int start, int end, const QString& lf);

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
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void init();
    int room() const; // characters that may still be typed
    void insertTyped(const QString& lf); // at the cursor, as much as the limit lets in
    int toDocPos(int crlfPos) const;
    int fromDocPos(int docPos) const;
    int maxLength_ = 0;
    QString shown_; // put back when a wait refuses a text set
    Lifetime life_; // last: ends first (lifetime.h)
};

} // namespace qm::ui
