#include "platform/combobox.h"

#include <QScopedValueRollback>

#include "platform/accessiblecontrol.h"
#include "platform/lengthlimit.h"
#include "platform/controlevents.h"
#include "platform/syscolor.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>
#include <QWheelEvent>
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
    QComboBox* combo() const { return detail::controlOf<QComboBox>(object()); }
    bool isValid() const override { return combo() && QAccessibleWidget::isValid(); }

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
        // Locked, it takes no pick and no typing.
        s.readOnly = hasLockedLook(combo());
        s.editable = combo()->isEditable() && !s.readOnly;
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

// The open list's keys and focus, seen before the list's own. Qt gives the
// list the focus with no entry current (the text is no entry) and then
// makes its first entry current unhighlighted: assistive programs would
// hear an entry that Return does not take. The entry the list opens at is
// made current (and highlighted) before the list takes the focus, or none
// is. Tab takes the highlighted entry as Return does and goes on from the
// box; Return with nothing highlighted closes the list. It dies with the
// box's own destructor, before the list does.
class ListKeys : public QObject {
public:
    explicit ListKeys(ComboBox* combo)
        : QObject(&combo->life_)
        , combo_(combo)
    {
        combo->view()->installEventFilter(this);
        combo->view()->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QAbstractItemView* list = combo_->view();
        if (watched == list->viewport()) {
            // A click on a heading takes nothing (Qt would take the entry
            // last pointed at): the list stays open.
            if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonPress
                && event->type() != QEvent::MouseButtonDblClick)
                return false;
            const QModelIndex at = list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            return at.isValid() && !combo_->isPickable(at.row());
        }
        if (watched != list)
            return false;
        if (event->type() == QEvent::FocusIn) {
            combo_->highlightShownEntry();
            return false;
        }
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        if (!list->isVisible())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
        if (enter && !combo_->isPickable(list->currentIndex().isValid() ? list->currentIndex().row() : -1)) {
            combo_->hidePopup();
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && mods == Qt::NoModifier && combo_->stepOverHeadings(key->key()))
            return true;
        const bool tab = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                         && !(mods & (Qt::ControlModifier | Qt::AltModifier));
        if (!tab || event->type() != QEvent::KeyPress)
            return false;
        const QPointer<ComboBox> combo = combo_;
        QWidget* window = combo_->window();
        combo_->pickHighlighted();
        // On from wherever the pick left the focus (a cell picker's pick
        // goes back to its grid), unless the pick put up a box of its own.
        QWidget* focus = QApplication::focusWidget();
        if (combo && focus && focus->window() == window && !QApplication::activePopupWidget()
            && !QApplication::activeModalWidget()) {
            QKeyEvent step(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QApplication::sendEvent(focus, &step);
        }
        return true;
    }

private:
    ComboBox* combo_;
};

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
    new ListKeys(this);
    if (style_ == DropdownCombo) {
        // No completion and no adding of typed texts to the list.
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        connect(lineEdit(), &QLineEdit::textEdited, &life_, [this] {
            setUnchecked(true); // until Validate passes it
            emit Change();
        });
        // A pick, or a write while nothing typed is pending, is what a put
        // back shows (typing reports its edit first).
        connect(lineEdit(), &QLineEdit::textChanged, &life_, [this](const QString& now) {
            // A text written over the box from outside it (the Edit menu's
            // Undo puts back the text the box was come to with) is the
            // user's edit as typing is: the window's row follows it. Typing
            // and Qt's own writes of an entry are neither.
            if (!writing_ && !lineEdit()->isModified() && !isBeingChecked() && now != itemText(currentIndex())) {
                setUnchecked(true);
                emit Change();
                return;
            }
            if (!isUnchecked() && !isBeingChecked())
                accepted_ = now;
        });
        // A picked entry shows from its start, as a text written from code.
        connect(this, &QComboBox::currentIndexChanged, &life_, [this] { lineEdit()->home(false); });
    }
    // Qt also reports an activation when Return confirms a typed text that
    // matches an entry; only a pick from the list or the arrow keys is a
    // Click here.
    connect(this, &QComboBox::activated, &life_, [this] {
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
        {
            const QScopedValueRollback<bool> own(writing_, true);
            lineEdit()->setText(text);
        }
        // From its start, unless the user is in the box.
        if (!hasFocus() && !lineEdit()->hasFocus())
            lineEdit()->home(false);
        setUnchecked(false);
        if (!isBeingChecked())
            accepted_ = text;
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
    setLockedLook(this, locked);
}

void ComboBox::setPickable(std::function<bool(const QString&)> pickable)
{
    const bool first = !pickable_;
    pickable_ = std::move(pickable);
    if (first) {
        connect(model(), &QAbstractItemModel::rowsInserted, &life_,
                [this](const QModelIndex& parent, int from, int to) {
                    if (parent == rootModelIndex())
                        markPickable(from, to);
                });
        connect(model(), &QAbstractItemModel::dataChanged, &life_,
                [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                    if (from.parent() == rootModelIndex()
                        && (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole)))
                        markPickable(from.row(), to.row());
                });
    }
    markPickable(0, count() - 1);
}

void ComboBox::markPickable(int first, int last)
{
    auto* items = qobject_cast<QStandardItemModel*>(model());
    if (!pickable_ || !items)
        return;
    for (int row = qMax(first, 0); row <= last && row < count(); ++row) {
        QStandardItem* item = items->itemFromIndex(model()->index(row, modelColumn(), rootModelIndex()));
        if (!item)
            continue;
        const Qt::ItemFlags picks = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const Qt::ItemFlags flags = pickable_(item->text()) ? item->flags() | picks : item->flags() & ~picks;
        if (flags != item->flags())
            item->setFlags(flags);
    }
}

bool ComboBox::isPickable(int index) const
{
    if (index < 0 || index >= count())
        return false;
    return model()->index(index, modelColumn(), rootModelIndex()).flags().testFlag(Qt::ItemIsEnabled);
}

void ComboBox::highlightShownEntry()
{
    QAbstractItemView* list = view();
    QItemSelectionModel* selection = list->selectionModel();
    if (!selection)
        return;
    const int shown = shownEntry();
    const QModelIndex at = shown >= 0 ? model()->index(shown, modelColumn(), rootModelIndex()) : QModelIndex();
    // Through the view, which then no longer makes its first entry current
    // as it takes the focus.
    list->setCurrentIndex(at);
    if (at.isValid()) {
        if (!selection->isSelected(at))
            selection->select(at, QItemSelectionModel::ClearAndSelect);
        list->scrollTo(at, QAbstractItemView::PositionAtCenter);
    } else {
        selection->clearSelection();
    }
}

bool ComboBox::stepOverHeadings(int key)
{
    if (!pickable_ || (key != Qt::Key_Home && key != Qt::Key_End && key != Qt::Key_PageUp && key != Qt::Key_PageDown))
        return false;
    QAbstractItemView* list = view();
    const int rows = count();
    const int current = list->currentIndex().isValid() ? list->currentIndex().row() : -1;
    const int page = qMax(1, list->viewport()->height() / qMax(1, list->sizeHintForRow(0)) - 1);
    const bool down = key == Qt::Key_End || key == Qt::Key_PageDown;
    int from = key == Qt::Key_Home ? 0
               : key == Qt::Key_End ? rows - 1
               : qBound(0, down ? current + page : (current < 0 ? rows : current) - page, rows - 1);
    // The nearest pick at or past the row the key names, else back
    // towards the current one.
    int to = -1;
    for (int row = from; row >= 0 && row < rows && to < 0; row += down ? 1 : -1)
        if (isPickable(row))
            to = row;
    for (int row = from; row >= 0 && row < rows && to < 0 && row != current; row += down ? -1 : 1)
        if (isPickable(row))
            to = row;
    if (to >= 0 && to != current)
        list->setCurrentIndex(model()->index(to, modelColumn(), rootModelIndex()));
    return true;
}

void ComboBox::pickHighlighted()
{
    const QModelIndex at = view()->currentIndex();
    const int row = at.isValid() && isPickable(at.row()) ? at.row() : -1;
    hidePopup();
    if (row >= 0)
        takeEntry(row);
}

void ComboBox::takeEntry(int row)
{
    // As Qt takes an entry picked in the list.
    if (row != currentIndex())
        setCurrentIndex(row);
    else if (QLineEdit* edit = lineEdit())
        edit->setText(itemText(row));
    emit activated(row);
    emit textActivated(itemText(row));
}

bool ComboBox::stepFromText(int key)
{
    if (style_ != DropdownCombo)
        return false;
    const int from = entryOfText();
    if (from >= 0 && from == currentIndex() && itemText(from) == lineEdit()->text())
        return false; // Qt steps from it
    // A text that is no entry (a prompt) stands before the first entry:
    // either arrow goes to the first pick.
    const int step = from < 0 || key == Qt::Key_Down || key == Qt::Key_PageDown ? 1 : -1;
    int to = from < 0 ? 0 : from + step;
    while (to >= 0 && to < count() && !isPickable(to))
        to += step;
    if (to >= 0 && to < count())
        takeEntry(to);
    return true;
}

int ComboBox::entryOfText() const
{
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

int ComboBox::shownEntry() const
{
    const int entry = style_ == DropdownCombo ? entryOfText() : currentIndex();
    return isPickable(entry) ? entry : -1;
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
    {
        // Qt makes the box's current entry the list's as it opens, whatever
        // the text shows, and tells assistive programs so: behind a prompt
        // its first entry would be heard focused, highlighted by nothing.
        // Unheard here: the list is at the entry shown, or at none when the
        // text is no entry (or a heading), made so again as it takes the
        // focus.
        const QSignalBlocker quiet(view()->selectionModel());
        highlightShownEntry();
        QComboBox::showPopup();
    }
    if (!view()->isVisible())
        return;
    // Told once the list is open, from none: the entry highlighted is heard.
    view()->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    highlightShownEntry();
}

void ComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // The activation of a picked entry follows the hiding.
    QTimer::singleShot(0, &life_, [this] { picking_ = false; });
}

bool ComboBox::canPutBack() const
{
    return style_ == DropdownCombo && isUnchecked() && text() != accepted_;
}

bool ComboBox::showsPassed() const
{
    return style_ == DropdownCombo && text() == accepted_;
}

void ComboBox::putBack()
{
    if (style_ == DropdownCombo && text() != accepted_)
        setText(accepted_);
    setUnchecked(false);
    if (lineEdit() && hasFocus())
        lineEdit()->selectAll();
}

void ComboBox::showUnchecked(const QString& text)
{
    const QString accepted = accepted_;
    setText(text);
    accepted_ = accepted;
    setUnchecked(true);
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
    // Escape takes back what was typed, a text its check refused included.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier) && !locked_
        && !view()->isVisible() && hasValidateHandler() && canPutBack()) {
        putBack();
        event->accept();
        return;
    }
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
        const bool step = !view()->isVisible()
                          && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                          && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_PageUp
                              || e->key() == Qt::Key_PageDown);
        if (step)
            followText();
        const bool wasPicking = picking_;
        picking_ = picking_ || listKey;
        if (!step || !stepFromText(e->key()))
            QComboBox::keyPressEvent(e);
        // F4 or Alt+Down opened the list: the entry chosen in it is a pick.
        if (!view()->isVisible())
            picking_ = wasPicking;
    }
}

void ComboBox::wheelEvent(QWheelEvent* event)
{
    if (locked_) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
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
