#include "platform/combobox.h"

#include "platform/controlevents.h"
#include "platform/syscolor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QAbstractItemView>
#include <QTimer>
#include <memory>

namespace qm::ui {

using namespace detail;

ComboBox::ComboBox(QWidget* parent, Style style)
    : QComboBox(parent)
    , style_(style)
{
    init();
}

ComboBox::ComboBox(const QString& objectName, Style style, QWidget* parent)
    : QComboBox(parent)
    , style_(style)
{
    setObjectName(objectName);
    init();
}

void ComboBox::init()
{
    ValidateFilter::ensureInstalled();
    setEditable(style_ == DropdownCombo);
    if (style_ == DropdownCombo) {
        // No completion and no adding of typed texts to the list.
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
            setUnchecked(true); // until Validate passes it
            emit Change();
        });
        // A picked entry shows from its start, as a text written from code.
        connect(this, &QComboBox::currentIndexChanged, this, [this] { lineEdit()->home(false); });
    }
    // Qt also reports an activation when Return confirms a typed text that
    // matches an entry; only a pick from the list or the arrow keys is a
    // Click here.
    connect(this, &QComboBox::activated, this, [this] {
        if (picking_ || style_ == DropdownList)
            emit Click();
    });
}

QString ComboBox::text() const
{
    return currentText();
}

void ComboBox::setText(const QString& text)
{
    if (style_ == DropdownCombo) {
        if (text == lineEdit()->text())
            return;
        lineEdit()->setText(text);
        // From its start, unless the user is in the box.
        if (!hasFocus() && !lineEdit()->hasFocus())
            lineEdit()->home(false);
        setUnchecked(false);
        emit Change();
    } else {
        setCurrentIndex(findText(text, Qt::MatchExactly));
    }
}

QStringList ComboBox::listTexts() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << itemText(i);
    return texts;
}

void ComboBox::setListIndex(int index)
{
    if (index == currentIndex())
        return;
    setCurrentIndex(index);
    emit Click();
}

void ComboBox::setLocked(bool locked)
{
    locked_ = locked;
    if (lineEdit())
        lineEdit()->setReadOnly(locked);
    setBackColor(this, locked ? SysColor::ButtonFace : SysColor::Window);
}

void ComboBox::showPopup()
{
    if (locked_)
        return;
    picking_ = true;
    QComboBox::showPopup();
}

void ComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // The activation of a picked entry follows the hiding.
    QTimer::singleShot(0, this, [this] { picking_ = false; });
}

bool ComboBox::hasValidateHandler() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&ComboBox::Validate));
}

bool ComboBox::runValidate()
{
    return emitValidate(this);
}

void ComboBox::keyPressEvent(QKeyEvent* event)
{
    if (locked_) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_F4:
            event->accept();
            return;
        default:
            break;
        }
    }
    std::unique_ptr<QKeyEvent> replacement;
    if (QKeyEvent* e = runKeyPress(this, isSignalConnected(QMetaMethod::fromSignal(&ComboBox::KeyPress)), event, replacement)) {
        const bool listKey = e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter;
        const bool wasPicking = picking_;
        picking_ = picking_ || listKey;
        QComboBox::keyPressEvent(e);
        // F4 or Alt+Down opened the list: the entry chosen in it is a pick.
        if (!view()->isVisible())
            picking_ = wasPicking;
    }
}

void ComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    if (isFieldFocusChange(event->reason()))
        emit GotFocus();
}

void ComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (isFieldFocusChange(event->reason()) && !isLostFocusHeld(this))
        emit LostFocus();
}

} // namespace qm::ui
