#include "platform/datepicker.h"

#include "platform/controlevents.h"
#include "platform/twips.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace qm::ui {

using namespace detail;

namespace {

// Tab leaves the date: month, day and year are one stop, walked with the
// arrow keys rather than with Tab.
class PickerDateEdit : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

    // Opens the calendar as a click on the drop-down arrow does.
    void openCalendar()
    {
        // The box is drawn as an editable combo box while it has a calendar.
        QStyleOptionComboBox opt;
        opt.initFrom(this);
        opt.editable = true;
        opt.subControls = QStyle::SC_All;
        QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this);
        if (!arrow.isValid() || arrow.isEmpty())
            arrow = QRect(width() - 12, 0, 12, height());
        const QPoint at = arrow.center();
        QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(this, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(this, &release);
    }

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

bool isCalendarKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_F4
        || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
}

bool isPlainSpace(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Space
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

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
    check_->setFocusPolicy(Qt::NoFocus);
    edit_ = new PickerDateEdit(this);
    edit_->setObjectName(QStringLiteral("dateEdit"));
    edit_->setCalendarPopup(true);
    edit_->setDisplayFormat(QStringLiteral("MM/dd/yy")); // as the date boxes beside them store dates
    edit_->setDate(QDate::currentDate());
    fitDateEdit(edit_);
    layout->addWidget(check_);
    layout->addWidget(edit_, 1);
    setFocusProxy(edit_);
    edit_->installEventFilter(this);
    check_->installEventFilter(this);
    // The keys reach the date's own line box first.
    for (QWidget* inner : edit_->findChildren<QWidget*>())
        inner->installEventFilter(this);

    connect(check_, &QCheckBox::clicked, this, [this](bool on) { userTick(on); });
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
    placeStop();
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
    placeStop();
}

void DatePicker::placeStop()
{
    const bool ticked = !showCheck_ || check_->isChecked();
    QWidget* stop = ticked ? static_cast<QWidget*>(edit_) : check_;
    const bool focused = isAncestorOf(QApplication::focusWidget());
    check_->setFocusPolicy(ticked ? Qt::NoFocus : Qt::StrongFocus);
    if (focusProxy() != stop)
        setFocusProxy(stop);
    if (focused && !stop->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != stop) {
        movingInside_ = true;
        stop->setFocus(Qt::OtherFocusReason);
        movingInside_ = false;
    }
}

void DatePicker::userTick(bool on)
{
    check_->setChecked(on);
    // The tick box takes the focus before the date goes grey, so that the
    // focus stays on the picker.
    if (!on)
        placeStop();
    edit_->setEnabled(on);
    placeStop();
    emit Change();
}

void DatePicker::setDisplayFormat(const QString& format)
{
    edit_->setDisplayFormat(format);
    fitDateEdit(edit_);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == check_ && isCalendarKey(key))
            return true;
        if (watched != check_ && edit_->isEnabled()) {
            if (isCalendarKey(key)) {
                static_cast<PickerDateEdit*>(edit_)->openCalendar();
                return true;
            }
            if (showCheck_ && isPlainSpace(key)) {
                userTick(false);
                return true;
            }
        }
    }
    // The picker gets and loses the focus as one control: a move between
    // its tick and its date is neither.
    if (watched == edit_ || watched == check_) {
        if (event->type() == QEvent::FocusIn && !movingInside_
            && isFieldFocusChange(static_cast<QFocusEvent*>(event)->reason()))
            emit GotFocus();
        else if (event->type() == QEvent::FocusOut && !isAncestorOf(QApplication::focusWidget())
                 && isFieldFocusChange(static_cast<QFocusEvent*>(event)->reason()))
            emit LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qm::ui
