#include "platform/monthview.h"

#include "platform/usformat.h"

namespace qm::ui {

MonthView::MonthView(QWidget* parent)
    : QCalendarWidget(parent)
{
    followWindow();
    connect(this, &QCalendarWidget::clicked, &life_, [this](const QDate& d) {
        if (us::inCenturyWindow(d))
            emit DateClick(d);
    });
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

void MonthView::showEvent(QShowEvent* event)
{
    followWindow();
    QCalendarWidget::showEvent(event);
}

// The window moves with the year.
void MonthView::followWindow()
{
    setDateRange(QDate(us::firstWindowYear(), 1, 1), QDate(us::lastWindowYear(), 12, 31));
}

} // namespace qm::ui
