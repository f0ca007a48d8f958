#pragma once
#include <QCheckBox>
#include <QDate>
#include <QWidget>
#include <optional>
#include "platform/lifetime.h"
#include "platform/validate.h"

class QDateEdit;

namespace qm::ui {

class MonthView;

// A date box that may hold no date (its check box cleared). It is one Tab
// stop: the date box while a date is ticked (Space clears the tick, F4 or
// Alt+Down opens the calendar, as a click on its arrow does), the tick box
// while none is (Space ticks it and the focus goes on into the date). The
// calendar is the one month every calendar button opens (monthview.h).
//
// It shows MM/DD/YY, which reads back through the century window, so it
// holds the window's years alone (usformat.h), whether its date is stored
// or only filters a list: a date typed with a four-digit year outside them
// is refused by the words every date box says, the picker keeping the date
// it held; its calendar and arrow keys stay within them, and a date given
// from code beyond them is held as the window's nearest day.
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
    QCheckBox* checkBox() const { return check_; }
    // The name assistive programs say: the picker's and its date box's is
    // `name` (its label's), its tick box's says what the tick chooses.
    void setSpokenName(const QString& name);
    static QString tickName(const QString& name);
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
    // The tick on or off as the user sets it: the date box follows, the
    // focus stays on the picker, Change reports it.
    void userTick(bool on);
    // Which part is the picker's Tab stop, from the tick.
    void placeStop();
    void openMonth();
    QCheckBox* check_ = nullptr;
    QDateEdit* edit_ = nullptr;
    MonthView* month_ = nullptr;
    bool showCheck_ = false;
    bool fromCode_ = false;
    bool movingInside_ = false;
    Lifetime life_; // last: ends first (lifetime.h)
};

} // namespace qm::ui
