#include "platform/monthview.h"

namespace qm::ui {

MonthView::MonthView(QWidget* parent)
    : QCalendarWidget(parent)
{
    connect(this, &QCalendarWidget::clicked, this, [this](const QDate& d) { emit DateClick(d); });
}

MonthView::MonthView(const QString& objectName, QWidget* parent)
    : MonthView(parent)
{
    setObjectName(objectName);
}

void MonthView::setValue(const QDate& date)
{
    setSelectedDate(date);
}

} // namespace qm::ui
