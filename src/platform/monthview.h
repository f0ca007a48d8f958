#pragma once
#include <QCalendarWidget>
#include "platform/lifetime.h"
#include <QDate>
#include <QPointer>

class QAbstractItemView;
class QKeyEvent;

namespace qm::ui {

// A calendar whose clicked date a window stores as MM/DD/YY: it offers the
// years of the century window alone (usformat.h), as they stand when it
// is shown, so that no date clicked comes back in another century.
//
// It opens in a window of its own (`popUp`), drawn whole whatever the page
// under it, with the keyboard in it: the arrows move the day, Page Up and
// Page Down the month, Return picks the day as a click on it does
// (DateClick), Escape closes it and nothing is set. Either way the focus
// goes back to the control the user opened it from, or where the window's
// DateClick put it, and is told there once. Assistive programs hear it as
// "<opener> Calendar", its focused day by its whole date, once for each
// key that walks to it.
// Said after a date box's refusal when the user was on the way to the box's
// calendar button: the month opens only once the box may be left.
inline const QString kNoMonthOverRefusedDate =
    QStringLiteral("The calendar opens once this box holds a date: type one, or press Escape to put back what it held.");

// A date box's refusal `refusal`, and why no month comes where the click it
// refuses was on `calendarButton`.
QString refusalBeforeCalendar(const QString& refusal, const QWidget* calendarButton);

class MonthView : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MonthView(QWidget* parent = nullptr);
    explicit MonthView(const QString& objectName, QWidget* parent = nullptr);
    QDate value() const { return selectedDate(); }
    void setValue(const QDate& date); // from code: no DateClick

    // Shows the month below `area` of `under` (all of it when empty), or
    // above where the screen has no room below, and gives it the keyboard.
    // It is heard by `under`'s name, or by its own where `under` has none.
    void popUp(QWidget* under, const QRect& area = QRect());
    // Its own name ("Date Calendar"), for an opener that has none.
    void setSpokenName(const QString& name);

signals:
    // A day clicked, or Return on the day shown.
    void DateClick(const QDate& date);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followWindow();
    void pick(const QDate& date);
    // The month and its days, which hold the focus, heard by `name`.
    void nameDays(const QString& name);
    // A key that walks the days, told once at the day it comes to.
    void walkDays(QKeyEvent* key);
    // Closed, the focus back where the window put it or on the control it
    // was opened from.
    void closeMonth();
    void giveFocusBack();
    // Tells assistive programs that the day shown has the focus.
    void tellDayFocused();

    QAbstractItemView* days_ = nullptr;
    QPointer<QWidget> under_;
    QPointer<QWidget> focusBack_;
    QString ownName_;

    Lifetime life_; // last: ends first (lifetime.h)
};

} // namespace qm::ui
