#pragma once
#include <QComboBox>
#include <functional>
#include "platform/lifetime.h"
#include "platform/validate.h"

namespace qm::ui {

// Assistive programs then hear the combo boxes of the program (this one
// and the drive list) by their captions, their entry as the value.
void installComboBoxAccessible();

class ComboBox : public QComboBox, public Validating {
    Q_OBJECT
public:
    enum Style {
        DropdownCombo, // typing and a list
        DropdownList,  // a list only
    };
    explicit ComboBox(QWidget* parent = nullptr, Style style = DropdownCombo);
    ComboBox(const QString& objectName, Style style, QWidget* parent = nullptr);

    Style style() const { return style_; }

    // The text part; may hold a text that is no entry ("Select Account
    // Type"). In a list-only box it selects the matching entry or none.
    QString text() const;
    void setText(const QString& text);

    int listCount() const { return count(); }
    QString list(int index) const { return itemText(index); }
    QStringList listTexts() const; // every entry, in list order
    int listIndex() const { return currentIndex(); }
    // Selecting from code runs Click, as a pick does.
    void setListIndex(int index);

    // Typing limit of the text part, counted as the column counts a text
    // (LengthLimit); 0 means none. A list-only box has no text to type.
    void setMaxLength(int length);
    int maxLength() const;

    // Entries `pickable` says no to (a chart's type and category headings)
    // are shown in the list but are no picks: the arrows pass over them, a
    // click or Return on one takes nothing, and assistive programs hear
    // them as unavailable. The rule holds for entries added later too.
    void setPickable(std::function<bool(const QString&)> pickable);
    bool isPickable(int index) const;

    void setLocked(bool locked);
    bool isLocked() const { return locked_; }

    void setCausesValidation(bool causes) { qm::ui::setCausesValidation(this, causes); }

    bool hasValidateHandler() const override;
    bool runValidate() override;
    QWidget* validatingWidget() override { return this; }
    void emitLostFocus() override { emit LostFocus(); }
    bool canPutBack() const override;
    void putBack() override;
    bool showsPassed() const override;
    // Shows `text` in the text part as the user's own, not yet passed, over
    // what a write from code showed; a put back shows that write's text.
    void showUnchecked(const QString& text);

    void showPopup() override;
    void hidePopup() override;

    // The owner and context of the filters and connections that others put
    // on the box or its parts and that call the box (a cell picker's): they
    // end with the box's own destructor (lifetime.h).
    QObject* lifetime() { return &life_; }

signals:
    // An entry was chosen (mouse or keys) or selected from code.
    void Click();
    // The text part changed by typing or by setText; not by picking.
    void Change();
    void KeyPress(int& keyAscii);
    void Validate(bool& cancel);
    void GotFocus();
    void LostFocus();

protected:
    void checkPassed() override { accepted_ = text(); }
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A locked box keeps its entry: the wheel scrolls what holds it instead.
    void wheelEvent(QWheelEvent* event) override;

private:
    void init();
    // The entry the text shows (a window writes a stored value into the
    // text alone): the same text, else the same with case and outer blanks
    // aside; -1 when the text is no entry, or one that is no pick.
    int shownEntry() const;
    // The same, a heading too: the entry of the text part's text, or -1.
    int entryOfText() const;
    // A closed box's arrow from a text the current entry does not show
    // (Qt would step from that entry): the entry taken, as a pick; false
    // when Qt's own step is the right one.
    bool stepFromText(int key);
    // `row` taken as Qt takes an entry picked in the list.
    void takeEntry(int row);
    // The shown entry made the current one without a signal, so that the
    // list and the arrows start from it; the text stays as it is.
    void followText();
    void markPickable(int first, int last);
    friend class ListKeys;
    // The open list's highlighted entry taken as a pick (Tab, as Return does).
    void pickHighlighted();
    // Home, End and the page keys in the open list of a box with headings:
    // to the nearest entry that is a pick (Qt stops short of a heading).
    bool stepOverHeadings(int key);
    // The list at the entry its text shows, highlighted, or at none.
    void highlightShownEntry();
    std::function<bool(const QString&)> pickable_;
    Style style_;
    bool locked_ = false;
    bool picking_ = false; // the popup is open or a list key is at work
    QString accepted_;     // stored, picked or passed: what a put back shows
    bool writing_ = false; // setText at work
    Lifetime life_; // last: ends first
};

} // namespace qm::ui
