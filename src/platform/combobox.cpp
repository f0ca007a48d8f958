#include "platform/combobox.h"

#include "platform/lengthlimit.h"
#include "platform/controlevents.h"
#include "platform/syscolor.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTimer>
#include <memory>

namespace qm::ui {

using namespace detail;

namespace {

// The text part of an editable combo box is heard by the combo box's name:
// it is the same control. Kept in step wherever assistive programs come
// to it (the tree, the focus), whoever named the combo box.
void nameTextPart(const QComboBox* combo)
{
    QLineEdit* text = combo->lineEdit();
    if (!text)
        return;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QComboBox*>(combo));
    const QString name = face ? face->text(QAccessible::Name) : combo->accessibleName();
    if (text->accessibleName() != name)
        text->setAccessibleName(name);
}

// Assistive programs hear a combo box by its caption (its label's text)
// and its entry as its value, not the entry as its name.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
    }
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->view()->isVisible();
        s.editable = combo()->isEditable();
        return s;
    }
    // The list first, then the text part, as a standard combo box shows them.
    int childCount() const override { return combo()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->lineEdit()) {
            nameTextPart(combo());
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        }
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == combo()->view())
            return 0;
        if (combo()->lineEdit() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }
};

QAccessibleInterface* comboBoxAccessible(const QString& className, QObject* object)
{
    if (className.startsWith(QLatin1String("qm::ui::")))
        if (auto* combo = qobject_cast<QComboBox*>(object))
            return new ComboBoxAccessible(combo);
    return nullptr;
}

} // namespace

void installComboBoxAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(comboBoxAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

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
    installComboBoxAccessible();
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

void ComboBox::setMaxLength(int length)
{
    if (QLineEdit* edit = lineEdit())
        LengthLimit::set(edit, length);
}

int ComboBox::maxLength() const
{
    return lineEdit() ? LengthLimit::of(lineEdit()) : 0;
}

void ComboBox::setLocked(bool locked)
{
    locked_ = locked;
    if (lineEdit())
        lineEdit()->setReadOnly(locked);
    setBackColor(this, locked ? SysColor::ButtonFace : SysColor::Window);
}

int ComboBox::shownEntry() const
{
    if (style_ != DropdownCombo)
        return currentIndex();
    const QString shown = lineEdit()->text();
    const int same = findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (same >= 0)
        return same;
    const QString bare = shown.trimmed();
    if (bare.isEmpty())
        return -1;
    for (int i = 0; i < count(); ++i)
        if (itemText(i).trimmed().compare(bare, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ComboBox::followText()
{
    if (style_ != DropdownCombo)
        return;
    // Only an entry of the very same text: making another current would
    // write its text over the one shown.
    const int same = findText(lineEdit()->text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (same < 0 || same == currentIndex())
        return;
    const QSignalBlocker quiet(this);
    setCurrentIndex(same);
}

void ComboBox::showPopup()
{
    if (locked_)
        return;
    picking_ = true;
    followText();
    QComboBox::showPopup();
    if (style_ != DropdownCombo || !view()->isVisible())
        return;
    // At the entry shown, or at none when the text is no entry.
    const int shown = shownEntry();
    const QModelIndex at = shown >= 0 ? model()->index(shown, modelColumn(), rootModelIndex()) : QModelIndex();
    if (view()->currentIndex() == at)
        return;
    if (QItemSelectionModel* selection = view()->selectionModel()) {
        if (at.isValid()) {
            selection->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
            view()->scrollTo(at, QAbstractItemView::PositionAtCenter);
        } else {
            selection->clear();
        }
    }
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
        // The arrows of a closed box step from the entry its text shows.
        if (!view()->isVisible()
            && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_PageUp
                || e->key() == Qt::Key_PageDown))
            followText();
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
    nameTextPart(this);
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
