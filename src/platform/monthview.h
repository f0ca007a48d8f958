#pragma once
#include <QCalendarWidget>
#include "platform/lifetime.h"
#include <QDate>

namespace qm::ui {

// A calendar whose clicked date a window stores as MM/DD/YY: it offers the
// years of the century window alone (usformat.h), as they stand when it
// is shown, so that no date clicked comes back in another century.
class MonthView : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MonthView(QWidget* parent = nullptr);
    explicit MonthView(const QString& objectName, QWidget* parent = nullptr);
    QDate value() const { return selectedDate(); }
    void setValue(const QDate& date); // from code: no DateClick

signals:
    void DateClick(const QDate& date);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void followWindow();
    Lifetime life_; // last: ends first (lifetime.h)
};

} // namespace qm::ui
