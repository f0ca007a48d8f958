#include "platform/datepicker.h"

#include "platform/controlevents.h"
#include "platform/twips.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QHBoxLayout>

namespace qm::ui {

using namespace detail;

DatePicker::DatePicker(QWidget* parent)
    : QWidget(parent)
{
    init();
}

DatePicker::DatePicker(const QString& objectName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    init();
}

// Wide enough for the widest date of the format, beside its drop-down button.
static void fitDateEdit(QDateEdit* edit)
{
    const QString widest = QDate(2088, 12, 28).toString(edit->displayFormat());
    edit->setMinimumWidth(textWidth(edit->font(), widest) + 28);
}

void DatePicker::init()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    check_ = new QCheckBox(this);
    check_->setObjectName(QStringLiteral("checkBox"));
    check_->setChecked(true);
    check_->setVisible(false);
    edit_ = new QDateEdit(this);
    edit_->setObjectName(QStringLiteral("dateEdit"));
    edit_->setCalendarPopup(true);
    edit_->setDisplayFormat(QStringLiteral("MM/dd/yy")); // as the date boxes beside them store dates
    edit_->setDate(QDate::currentDate());
    fitDateEdit(edit_);
    layout->addWidget(check_);
    layout->addWidget(edit_, 1);
    setFocusProxy(edit_);
    edit_->installEventFilter(this);

    connect(check_, &QCheckBox::clicked, this, [this](bool on) {
        edit_->setEnabled(on);
        emit Change();
    });
    connect(edit_, &QDateEdit::dateChanged, this, [this] {
        if (!fromCode_)
            emit Change();
    });
}

std::optional<QDate> DatePicker::value() const
{
    if (showCheck_ && !check_->isChecked())
        return std::nullopt;
    return edit_->date();
}

void DatePicker::setValue(const std::optional<QDate>& date)
{
    fromCode_ = true;
    if (date) {
        check_->setChecked(true);
        edit_->setEnabled(true);
        edit_->setDate(*date);
    } else {
        setShowCheckBox(true);
        check_->setChecked(false);
        edit_->setEnabled(false);
    }
    fromCode_ = false;
}

void DatePicker::setShowCheckBox(bool show)
{
    showCheck_ = show;
    check_->setVisible(show);
    if (!show) {
        check_->setChecked(true);
        edit_->setEnabled(true);
    }
}

void DatePicker::setDisplayFormat(const QString& format)
{
    edit_->setDisplayFormat(format);
    fitDateEdit(edit_);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_) {
        if (event->type() == QEvent::FocusIn
            && isFieldFocusChange(static_cast<QFocusEvent*>(event)->reason()))
            emit GotFocus();
        else if (event->type() == QEvent::FocusOut
                 && isFieldFocusChange(static_cast<QFocusEvent*>(event)->reason()))
            emit LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qm::ui
