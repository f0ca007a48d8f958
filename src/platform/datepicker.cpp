#include "platform/datepicker.h"

#include "platform/forms.h"
#include "platform/controlevents.h"
#include "platform/dialogs.h"
#include "platform/monthview.h"
#include "platform/twips.h"
#include "platform/usformat.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace qm::ui {

using namespace detail;

namespace {

// Tab leaves the date: month, day and year are one stop, walked with the
// arrow keys rather than with Tab. A date is typed as in a text box: digits
// fill the selected part, and a separator or a part that is full moves on to
// the next part, never out of the box.
class PickerDateEdit : public QDateEdit {
public:
    explicit PickerDateEdit(QWidget* parent)
        : QDateEdit(parent)
    {
        lineEdit()->installEventFilter(this);
    }

    // The range follows the clock, which tests move.
    void followWindow() { setDateRange(QDate(us::firstWindowYear(), 1, 1), QDate(us::lastWindowYear(), 12, 31)); }

    // Where the drop-down arrow is drawn: the box is drawn as an editable
    // combo box while it has a calendar.
    QRect arrowRect() const
    {
        QStyleOptionComboBox opt;
        opt.initFrom(this);
        opt.editable = true;
        opt.subControls = QStyle::SC_All;
        QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this);
        if (!arrow.isValid() || arrow.isEmpty())
            arrow = QRect(width() - 12, 0, 12, height());
        return arrow;
    }

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

    void focusInEvent(QFocusEvent* event) override
    {
        followWindow();
        QDateEdit::focusInEvent(event);
        endTyping();
        // However the box is come to, typing starts with its first part.
        switch (event->reason()) {
        case Qt::MouseFocusReason:
            // The click places the caret after this; its release puts it back.
            firstPartOnRelease_ = true;
            break;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
            setCurrentSectionIndex(0);
            break;
        default:
            break;
        }
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        firstPartOnRelease_ = false;
        QDateEdit::focusOutEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && firstPartOnRelease_) {
            firstPartOnRelease_ = false;
            const bool result = QDateEdit::eventFilter(watched, event);
            setCurrentSectionIndex(0);
            return result;
        }
        return QDateEdit::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const QString text = event->text();
        const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (plain && text.size() == 1 && (text[0].isDigit() || isSeparator(text[0]))) {
            typeKey(text[0]);
            event->accept();
            return;
        }
        endTyping();
        QDateEdit::keyPressEvent(event);
    }

private:
    static bool isSeparator(QChar c) { return c == u'/' || c == u'-' || c == u'.'; }

    void endTyping()
    {
        typedPart_ = -1;
        typed_.clear();
    }

    void typeKey(QChar c)
    {
        const int part = currentSectionIndex();
        if (part < 0)
            return;
        if (typedPart_ < 0) {
            // A new date is being typed: the parts not typed keep their values.
            const QDate d = date();
            dateBefore_ = d;
            month_ = d.month();
            day_ = d.day();
            year_ = d.year();
        }
        if (isSeparator(c)) {
            // Right after a part filled itself the separator is already passed.
            if (typedPart_ == part && !typed_.isEmpty())
                moveOn(part);
            return;
        }
        if (typedPart_ != part) {
            typedPart_ = part;
            typed_.clear();
        }
        const QString digits = typed_ + c;
        const int n = digits.toInt();
        bool full = false;
        switch (sectionAt(part)) {
        case MonthSection:
            if (digits.size() == 2 && (n < 1 || n > 12))
                return;
            if (n >= 1)
                month_ = n;
            full = digits.size() == 2 || n > 1;
            break;
        case DaySection:
            if (digits.size() == 2 && (n < 1 || n > 31))
                return;
            if (n >= 1)
                day_ = n;
            full = digits.size() == 2 || n > 3;
            break;
        case YearSection:
            if (digits.size() > 4)
                return;
            if (digits.size() <= 2) {
                year_ = us::windowYear(n);
            } else if (digits.size() == 4 && n >= 100) {
                if (us::windowYear(n % 100) != n) {
                    refuseDate();
                    return;
                }
                year_ = n;
            }
            full = digits.size() == 4;
            break;
        default:
            return;
        }
        typed_ = digits;
        showTyped();
        if (full)
            moveOn(part);
        else
            setCurrentSectionIndex(part);
    }

    // Nothing of a refused date stays: the box holds the date it held before
    // it was typed, and the next keys (after the message) type a new one.
    void refuseDate()
    {
        endTyping();
        setDate(dateBefore_);
        setCurrentSectionIndex(0);
        msgBox(us::outsideWindowRefusal(), vbOKOnly + vbExclamation, QStringLiteral("Date"));
    }

    void showTyped()
    {
        // A day past the month's end shows its last day, yet the typed day
        // counts again once the month or year it fits is typed.
        const int shownDay = std::min(day_, QDate(year_, month_, 1).daysInMonth());
        setDate(QDate(year_, month_, shownDay));
    }

    void moveOn(int part)
    {
        if (part + 1 < sectionCount()) {
            typedPart_ = part + 1;
            typed_.clear();
            setCurrentSectionIndex(part + 1);
        } else {
            setCurrentSectionIndex(part);
        }
    }

    int typedPart_ = -1;
    QString typed_;
    int month_ = 1;
    int day_ = 1;
    int year_ = 2000;
    QDate dateBefore_;
    bool firstPartOnRelease_ = false;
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
    static_cast<PickerDateEdit*>(edit_)->followWindow();
    edit_->setDate(us::today());
    fitDateEdit(edit_);
    layout->addWidget(check_);
    layout->addWidget(edit_, 1);
    setFocusProxy(edit_);
    edit_->installEventFilter(this);
    check_->installEventFilter(this);
    // The keys reach the date's own line box first.
    for (QWidget* inner : edit_->findChildren<QWidget*>())
        inner->installEventFilter(this);

    connect(check_, &QCheckBox::clicked, &life_, [this](bool on) { userTick(on); });
    // The date shown, put back when a wait refuses a date set meanwhile.
    static constexpr const char* kShown = "qmShownDate";
    connect(edit_, &QDateEdit::dateChanged, &life_, [this] {
        if (!fromCode_ && textSetRefusedDuringWait(edit_, [this] { edit_->setDate(edit_->property(kShown).toDate()); }))
            return;
        edit_->setProperty(kShown, edit_->date());
        if (!fromCode_)
            emit Change();
    });
    edit_->setProperty(kShown, edit_->date());
}

void DatePicker::setSpokenName(const QString& name)
{
    setAccessibleName(name);
    edit_->setAccessibleName(name);
    check_->setAccessibleName(tickName(name));
}

QString DatePicker::tickName(const QString& name)
{
    // "Use From date", "Use Date": no second control of the window says
    // the label alone.
    return name.endsWith(QLatin1String("date"), Qt::CaseInsensitive) ? QStringLiteral("Use ") + name
                                                                      : QStringLiteral("Use %1 date").arg(name);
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
        // Shown as MM/DD/YY, a date outside the window would read back in
        // another century: it is held as the window's nearest day.
        static_cast<PickerDateEdit*>(edit_)->followWindow();
        edit_->setDate(std::clamp(*date, edit_->minimumDate(), edit_->maximumDate()));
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

// The month opens at the date the box holds; only a day picked there (a
// click, or Return) sets the box, as typing it does: the arrows walk the
// month alone, and Escape leaves the box as it was.
void DatePicker::openMonth()
{
    if (!month_) {
        month_ = new MonthView(QStringLiteral("monthView"), this);
        connect(month_, &MonthView::DateClick, &life_, [this](const QDate& date) {
            if (edit_->isEnabled() && edit_->date() != date)
                edit_->setDate(date);
        });
    }
    static_cast<PickerDateEdit*>(edit_)->followWindow();
    month_->setValue(edit_->date());
    month_->popUp(edit_);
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
                openMonth();
                return true;
            }
            if (showCheck_ && isPlainSpace(key)) {
                userTick(false);
                return true;
            }
        }
    }
    // A click on the arrow opens the picker's own month, not the box's.
    if (watched == edit_ && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && edit_->isEnabled() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
        && static_cast<PickerDateEdit*>(edit_)->arrowRect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        openMonth();
        return true;
    }
    // The picker gets and loses the focus as one control: a move between
    // its tick and its date is neither.
    if (watched == edit_ || watched == check_) {
        if (event->type() == QEvent::FocusIn && !movingInside_
            && isFieldFocusChange(static_cast<QFocusEvent*>(event)->reason()))
            emit GotFocus();
        else if (event->type() == QEvent::FocusOut && !isAncestorOf(QApplication::focusWidget())
                 && isFieldFocusChange(static_cast<QFocusEvent*>(event)->reason()) && !withinClosedWindow(this))
            emit LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qm::ui
