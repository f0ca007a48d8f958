#include "platform/alertnotice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace qm::ui {

namespace {

// Heard by its text, as a notification: screen readers speak one as it
// comes on show (a label's showing they pass over in silence).
class AlertNoticeAccessible : public QAccessibleWidget {
public:
    explicit AlertNoticeAccessible(AlertNotice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const auto* label = static_cast<const QLabel*>(widget());
            return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* alertNoticeAccessible(const QString&, QObject* object)
{
    if (auto* notice = qobject_cast<AlertNotice*>(object))
        return new AlertNoticeAccessible(notice);
    return nullptr;
}

} // namespace

AlertNotice::AlertNotice(QWidget* parent)
    : QLabel(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(alertNoticeAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void AlertNotice::announce()
{
    if (isVisible())
        hide();
    show();
    // Where the platform has an alert event of its own.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace qm::ui
