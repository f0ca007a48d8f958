#pragma once
// Field controls with the event rules the windows are written against:
// events are signals named as the windows name them (Change, Click,
// Validate, ...). Handlers are connected directly; the reference arguments
// (KeyPress, Validate) are written back by the handler.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <optional>

#include "platform/validate.h"

class QDateEdit;

namespace qm::ui {

// 1440 twips to the inch, 15 to the pixel at 96 dpi, in the font the
// windows were laid out for. Text is drawn in the application's font, which
// is wider, so sizes grow with it: by the ratio of its average character
// width to the design font's (never below 1).
constexpr int TwipsPerPixel = 15;
// Average character width of the design font, in pixels.
constexpr double DesignCharWidth = 5.75;
double fontScale();
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
// Room a text needs in a control drawn in this font, with the control's
// usual margins.
int textWidth(const QFont& font, const QString& text);

// The system colours the windows paint fields with.
enum class SysColor {
    Window,          // editable fields
    ButtonFace,      // locked fields
    ThreeDLight,     // locked fields and grids in most windows
    ThreeDHighlight, // computed totals
    Menu,
};
QColor sysColor(SysColor color);
void setBackColor(QWidget* widget, SysColor color);

// "&Name" -> "Name"; "&&" -> "&".
QString stripAccessKey(const QString& caption);
// "&Name" -> "<u>N</u>ame" as rich text, "&&" -> "&".
QString accessKeyToRichText(const QString& caption);

// The input is announced by its label's text, and the label's access key
// moves the focus to it.
void setBuddyLabel(QLabel* label, QWidget* input);

// ---------------------------------------------------------------------------

class TextBox : public QLineEdit, public Validating {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    explicit TextBox(const QString& objectName, QWidget* parent = nullptr);

    // Change fires on typing and on a write of a different text alike.
    using QLineEdit::setText;

    // Typing limit in characters; 0 means no limit.
    void setMaxLength(int length);
    int maxLength() const;

    // Read-only, painted with the button face.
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
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void init();
    bool mouseFocusPending_ = false;
};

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
    int toDocPos(int crlfPos) const;
    int fromDocPos(int docPos) const;
    int maxLength_ = 0;
};

// A caption with "&" access keys; Change fires when the caption changes.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

signals:
    void Change();
    void Click();
    void DblClick();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend void setBuddyLabel(QLabel*, QWidget*);
    void render();
    QString caption_;
};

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

    void setLocked(bool locked);
    bool isLocked() const { return locked_; }

    void setCausesValidation(bool causes) { qm::ui::setCausesValidation(this, causes); }

    bool hasValidateHandler() const override;
    bool runValidate() override;
    QWidget* validatingWidget() override { return this; }
    void emitLostFocus() override { emit LostFocus(); }

    void showPopup() override;
    void hidePopup() override;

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
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void init();
    Style style_;
    bool locked_ = false;
    bool picking_ = false; // the popup is open or a list key is at work
};

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr, bool multiSelect = false);
    ListBox(const QString& objectName, bool multiSelect, QWidget* parent = nullptr);

    void addItem(const QString& text);
    int listCount() const { return count(); }
    QString list(int index) const;
    int listIndex() const { return currentRow(); }
    void setListIndex(int index); // -1 clears; runs Click when it changes
    // The selected entry's text; "" when none.
    QString text() const;
    bool isSelected(int index) const;
    void setSelected(int index, bool selected);
    QVariant itemData(int index) const;
    void setItemData(int index, const QVariant& data);

signals:
    void Click();
    void DblClick();
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void GotFocus();
    void LostFocus();

protected:
    // A right click leaves the selection alone.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void init(bool multiSelect);
    bool multi_ = false;
    bool pressing_ = false;     // inside a mouse press
    bool clickPending_ = false; // the press made another row current
};

// Enter and Space click the focused button.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent = nullptr);
    CommandButton(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    // A picture button is announced by its tool tip.
    void setPicture(const QIcon& icon);
    void setToolTipText(const QString& text);
    void setCausesValidation(bool causes) { qm::ui::setCausesValidation(this, causes); }

signals:
    void Click();

private:
    void init();
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    static constexpr int Unchecked = 0;
    static constexpr int Checked = 1;
    explicit CheckBox(QWidget* parent = nullptr);
    CheckBox(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    int value() const { return isChecked() ? Checked : Unchecked; }
    void setValue(int value) { setChecked(value != Unchecked); }

signals:
    // The value changed, by the user or from code.
    void Click();
};

class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr);
    OptionButton(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    bool value() const { return isChecked(); }
    void setValue(bool value) { setChecked(value); }

signals:
    // Became the chosen option, by the user or from code.
    void Click();
};

class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);
    Frame(const QString& objectName, const QString& caption, QWidget* parent = nullptr);
    void setCaption(const QString& caption) { setTitle(caption); }
    QString caption() const { return title(); }
    void zOrder() { raise(); }
};

// Click runs for every selection: a click on any tab (the selected one
// included), a key, and selectTab() from code. It runs after the selection
// has changed.
class TabStrip : public QTabBar {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);
    explicit TabStrip(const QString& objectName, QWidget* parent = nullptr);

    int addTab(const QString& caption, const QString& toolTip = {}, const QIcon& icon = {});
    int selectedIndex() const { return currentIndex(); } // 0-based
    void selectTab(int index);
    // The part below the tabs, in the parent's coordinates, where the
    // window lays its frames.
    QRect clientRect() const;

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool adding_ = false;
};

// The window's Timer control; its event is Timer().
class TimerControl : public QObject {
    Q_OBJECT
public:
    explicit TimerControl(QObject* parent = nullptr);
    int interval() const { return interval_; }
    void setInterval(int milliseconds); // 0 stops it
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

signals:
    void Timer();

private:
    void apply();
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);
};

// A date box that may hold no date (its check box cleared).
class DatePicker : public QWidget {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);
    explicit DatePicker(const QString& objectName, QWidget* parent = nullptr);

    std::optional<QDate> value() const;
    // From code: no Change. nullopt clears the check box.
    void setValue(const std::optional<QDate>& date);
    bool hasDate() const { return value().has_value(); }

    // The check box that lets the user take the date away.
    void setShowCheckBox(bool show);
    bool showCheckBox() const { return showCheck_; }
    void setDisplayFormat(const QString& format); // default MM/dd/yy
    QDateEdit* dateEdit() const { return edit_; }
    void setCausesValidation(bool causes) { qm::ui::setCausesValidation(this, causes); }

signals:
    // The user changed the date or its check box.
    void Change();
    void GotFocus();
    void LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init();
    QCheckBox* check_ = nullptr;
    QDateEdit* edit_ = nullptr;
    bool showCheck_ = false;
    bool fromCode_ = false;
};

class MonthView : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MonthView(QWidget* parent = nullptr);
    explicit MonthView(const QString& objectName, QWidget* parent = nullptr);
    QDate value() const { return selectedDate(); }
    void setValue(const QDate& date); // from code: no DateClick

signals:
    void DateClick(const QDate& date);
};

// The mounted volumes, standing in for drive letters.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);
    QString drive() const { return currentText(); }
    void setDrive(const QString& drive); // the volume holding this path
    void refresh();

signals:
    void Change();
};

// The subfolders of one folder; a double click enters one ("..": up).
class DirList : public QListWidget {
    Q_OBJECT
public:
    explicit DirList(QWidget* parent = nullptr);
    QString path() const { return path_; }
    void setPath(const QString& path);

signals:
    void Change();

private:
    void refresh();
    QString path_;
};

// The files of one folder matching a pattern ("*.txt;*.dat").
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);
    QString path() const { return path_; }
    void setPath(const QString& path);
    QString pattern() const { return pattern_; }
    void setPattern(const QString& pattern);
    QString fileName() const; // the selected file's name; "" when none
    void refresh();

signals:
    void Click();
    void DblClick();

private:
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
};

namespace clipboard {
void clear();
void setText(const QString& text);
QString getText();
} // namespace clipboard

// The screen's mouse pointer is a state, not a stack: one wait shape at a
// time, and Default always returns to the normal shape.
enum class MousePointer { Default, Hourglass };
void setMousePointer(MousePointer pointer);
MousePointer mousePointer();

// Wait shape for a scope; returns to the shape it found.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    MousePointer before_;
};

} // namespace qm::ui
