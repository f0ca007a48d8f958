#pragma once
#include <QCalendarWidget>
#include <QDate>

namespace qm::ui {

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

} // namespace qm::ui
