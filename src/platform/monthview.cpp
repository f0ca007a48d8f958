#include "platform/monthview.h"

#include "platform/focustold.h"
#include "platform/usformat.h"
#include "platform/validate.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>

namespace qm::ui {

namespace {

// "Pay Period Calendar": the opener's name, calendar said once; `kept`
// (the month's own) where the opener has none (a grid's viewport).
QString spokenNameFor(QWidget* opener, const QString& kept)
{
    QAccessibleInterface* face = opener ? QAccessible::queryAccessibleInterface(opener) : nullptr;
    const QString name = face ? face->text(QAccessible::Name).trimmed() : QString();
    if (name.isEmpty())
        return kept.isEmpty() ? QStringLiteral("Calendar") : kept;
    if (name.contains(QLatin1String("Calendar"), Qt::CaseInsensitive))
        return name;
    return name + QStringLiteral(" Calendar");
}

// The keys Qt's view walks the days with.
bool walksTheDays(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

QString refusalBeforeCalendar(const QString& refusal, const QWidget* calendarButton)
{
    if (!calendarButton || ValidateFilter::leavingFor() != calendarButton)
        return refusal;
    return refusal + QStringLiteral("\r\n") + kNoMonthOverRefusedDate;
}

MonthView::MonthView(QWidget* parent)
    : QCalendarWidget(parent)
{
    // A window of its own, so that no page it opens over cuts it.
    setWindowFlags(Qt::Popup);
    // Weeks from Sunday and English names, whatever the machine's language.
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // A date is typed into its box, which refuses a year outside the window
    // in words; the month only walks to a day and picks it.
    setDateEditEnabled(false);
    followWindow();
    days_ = findChild<QAbstractItemView*>();
    if (days_)
        days_->installEventFilter(this);
    connect(this, &QCalendarWidget::clicked, &life_, [this](const QDate& d) { pick(d); });
    connect(this, &QCalendarWidget::activated, &life_, [this](const QDate& d) { pick(d); });
}

MonthView::MonthView(const QString& objectName, QWidget* parent)
    : MonthView(parent)
{
    setObjectName(objectName);
}

void MonthView::setSpokenName(const QString& name)
{
    ownName_ = name;
    nameDays(name);
}

void MonthView::nameDays(const QString& name)
{
    // Told as it changes, to the object that has it.
    if (accessibleName() != name)
        setAccessibleName(name);
    if (days_ && days_->accessibleName() != name)
        days_->setAccessibleName(name);
}

void MonthView::setValue(const QDate& date)
{
    followWindow();
    setSelectedDate(date);
}

void MonthView::popUp(QWidget* under, const QRect& area)
{
    // Never for a control that is not on show: it would stand alone.
    if (!under || !under->isVisible())
        return;
    QWidget* focus = QApplication::focusWidget();
    under_ = under;
    focusBack_ = focus && focus != this && !isAncestorOf(focus) ? focus : under;
    // The days hold the focus: they carry the name themselves, and a
    // screen reader that met them before is told it anew.
    nameDays(spokenNameFor(under, ownName_));
    followWindow();
    ensurePolished();
    // Whole: every week row and the month and year above them.
    const QSize size = sizeHint().expandedTo(minimumSizeHint());
    const QRect from = area.isEmpty() ? under->rect() : area;
    QPoint at = under->mapToGlobal(from.bottomLeft() + QPoint(0, 1));
    if (const QScreen* screen = under->screen()) {
        const QRect room = screen->availableGeometry();
        const int above = under->mapToGlobal(from.topLeft()).y() - size.height();
        if (at.y() + size.height() > room.bottom() + 1 && above >= room.top())
            at.setY(above);
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    }
    setGeometry(QRect(at, size));
    {
        // The view tells of its current day as it takes the focus, and then
        // of itself: unsaid, the month is told by its name and then its day,
        // once each, once it is on show and named. Each day the keys come to
        // the view tells itself.
        const FocusHushed opening(this);
        show();
        raise();
        setFocus(Qt::PopupFocusReason);
    }
    if (days_ && days_->hasFocus())
        tellFocus(days_);
    tellDayFocused();
}

void MonthView::showEvent(QShowEvent* event)
{
    followWindow();
    QCalendarWidget::showEvent(event);
}

void MonthView::mousePressEvent(QMouseEvent* event)
{
    // A press outside closes the month. Qt hands it on to what it was made
    // on only where the platform replays a press outside a popup; under X
    // (this program's desktop) it does not, and the press is lost once it
    // has closed the month, as with every drop-down list of the program.
    // Where it is handed on, a press on the month's opener is not: it would
    // open the month again.
    const QPoint at = event->globalPosition().toPoint();
    const auto on = [at](const QWidget* w) {
        return w && w->isVisible() && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(at);
    };
    setAttribute(Qt::WA_NoMouseReplay, on(under_) || on(focusBack_));
    // Not the calendar's own, which keeps every press from going on.
    QWidget::mousePressEvent(event);
}

bool MonthView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == days_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Cancel)) {
            closeMonth();
            return true;
        }
        if (walksTheDays(key)) {
            walkDays(key);
            return true;
        }
    }
    return QCalendarWidget::eventFilter(watched, event);
}

void MonthView::walkDays(QKeyEvent* key)
{
    // Into another month Qt's view makes the day current twice, once as it
    // shows the month and once as it selects the day, and tells assistive
    // programs of each: it walks unheard, and the day it comes to is made
    // current (and told) once.
    QItemSelectionModel* selection = days_->selectionModel();
    {
        const QSignalBlocker quiet(selection);
        static_cast<QObject*>(days_)->event(key);
    }
    const QModelIndex day = selection->currentIndex();
    if (!day.isValid())
        return;
    selection->clearCurrentIndex();
    selection->setCurrentIndex(day, QItemSelectionModel::SelectCurrent);
    days_->viewport()->update();
}

// The window moves with the year.
void MonthView::followWindow()
{
    setDateRange(QDate(us::firstWindowYear(), 1, 1), QDate(us::lastWindowYear(), 12, 31));
}

void MonthView::pick(const QDate& date)
{
    if (!us::inCenturyWindow(date))
        return;
    const QPointer<MonthView> self(this);
    emit DateClick(date);
    if (self && isVisible())
        closeMonth();
}

// The focus goes first, while the month is still open: closed, the month
// then hands it to the control that has it already, which is told once
// (closed first, the month hands it to the window's last control, the
// opener, which is told before the box the focus goes on to).
void MonthView::closeMonth()
{
    giveFocusBack();
    hide();
}

// Where the window's own handler put no focus: to the control the month
// was opened from, as the window knew it then.
void MonthView::giveFocusBack()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this && !isAncestorOf(focus))
        return;
    if (focusBack_ && focusBack_->isVisible() && focusBack_->isEnabled())
        focusBack_->setFocus(Qt::PopupFocusReason);
}

void MonthView::tellDayFocused()
{
    if (!days_ || !days_->hasFocus() || !isVisible() || !QAccessible::isActive())
        return;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(days_);
    QAccessibleTableInterface* table = face ? face->tableInterface() : nullptr;
    const QModelIndex current = days_->currentIndex();
    QAccessibleInterface* day = table && current.isValid() ? table->cellAt(current.row(), current.column()) : nullptr;
    if (!day)
        return;
    tellFocus(days_, face->indexOfChild(day));
}

} // namespace qm::ui
