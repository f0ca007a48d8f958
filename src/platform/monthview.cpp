#include "platform/monthview.h"

#include "platform/usformat.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

namespace qm::ui {

namespace {

// "Pay Period Calendar": the opener's name, calendar said once.
QString spokenNameFor(QWidget* opener)
{
    QAccessibleInterface* face = opener ? QAccessible::queryAccessibleInterface(opener) : nullptr;
    const QString name = face ? face->text(QAccessible::Name).trimmed() : QString();
    if (name.isEmpty())
        return QStringLiteral("Calendar");
    if (name.contains(QLatin1String("Calendar"), Qt::CaseInsensitive))
        return name;
    return name + QStringLiteral(" Calendar");
}

} // namespace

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
    setAccessibleName(spokenNameFor(under));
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
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
    // The view tells of its current day as it takes the focus, and then of
    // itself: the day is told again last, the object that holds the focus.
    // Each day the keys come to the view tells itself.
    tellDayFocused();
}

void MonthView::showEvent(QShowEvent* event)
{
    followWindow();
    QCalendarWidget::showEvent(event);
}

void MonthView::mousePressEvent(QMouseEvent* event)
{
    // A press outside closes the month and goes on to what it was made on,
    // as it would with the month shut; on the month's opener it only closes
    // it (handed on, it would open the month again).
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
    if (watched == days_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
        hide();
        giveFocusBack();
        return true;
    }
    return QCalendarWidget::eventFilter(watched, event);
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
    if (!self || !isVisible())
        return;
    hide();
    giveFocusBack();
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
    QAccessibleEvent focused(days_, QAccessible::Focus);
    focused.setChild(face->indexOfChild(day));
    QAccessible::updateAccessibility(&focused);
}

} // namespace qm::ui
