#pragma once
#include <QLineEdit>
#include "platform/lifetime.h"
#include "platform/validate.h"

namespace qm::ui {

// Assistive programs hear a text box, and a combo box's text part, as
// editable only while it takes typing.
void installTextBoxAccessible();

class TextBox : public QLineEdit, public Validating {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    explicit TextBox(const QString& objectName, QWidget* parent = nullptr);

    // Change fires on typing and on a write of a different text alike. A
    // text written from code shows from its start, as a long address reads
    // best; in the box the user is in, the cursor goes to its end.
    void setText(const QString& text);

    // Typing limit in characters as the column counts them (LengthLimit);
    // 0 means no limit.
    void setMaxLength(int length);
    int maxLength() const;

    // Read-only, with the locked look (syscolor.h).
    void setLocked(bool locked);
    bool isLocked() const { return isReadOnly(); }

    int selStart() const;
    void setSelStart(int start);  // clears the selection
    int selLength() const;
    void setSelLength(int length); // from selStart
    QString selText() const { return selectedText(); }
    void setSelText(const QString& text); // replaces the selection
    void selectAllText() { setSelection(0, text().size()); }

    void setCausesValidation(bool causes) { qm::ui::setCausesValidation(this, causes); }

    bool hasValidateHandler() const override;
    bool runValidate() override;
    QWidget* validatingWidget() override { return this; }
    void emitLostFocus() override { emit LostFocus(); }
    bool canPutBack() const override;
    void putBack() override;
    bool showsPassed() const override { return text() == accepted_; }
    // Shows `text` as the user's own, not yet passed, over what a write
    // from code showed; a put back shows that write's text again.
    void showUnchecked(const QString& text);

signals:
    void Change();
    // keyAscii may be changed, or set to 0 to drop the key.
    void KeyPress(int& keyAscii);
    void Validate(bool& cancel);
    void GotFocus();
    void LostFocus();
    void Click();
    void DblClick();

protected:
    void checkPassed() override { accepted_ = text(); }
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void init();
    bool mouseFocusPending_ = false;
    bool typed_ = false;         // the coming textChanged is the user's edit
    bool inTypedChange_ = false; // Change of the user's edit running
    QString shown_;              // put back when a wait refuses a text set
    QString accepted_;           // stored or passed: what a put back shows
    Lifetime life_; // last: ends first (lifetime.h)
};

} // namespace qm::ui
