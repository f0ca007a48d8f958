#include "forms/cellpickers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFocusEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QMouseEvent>
#include <QTimer>
#include <utility>
#include <QStyle>

#include "platform/combobox.h"
#include "platform/datagrid.h"
#include "platform/validate.h"

namespace qm::forms {

namespace {

// A first click onto a picker lying over its cell (the grid kept the focus)
// selects the cell's text, as a click on the cell does, so that what is
// typed next replaces it rather than landing where the click fell. So does
// the first click onto a picker the cell was come to by (the typing carried
// on by Tab or Enter) while its text is wholly selected; a second click, or
// one after a key, places the caret.
class FirstClickSelects : public QObject {
public:
    static constexpr const char* kName = "qm_firstClickSelects";

    // It dies with the picker's own destructor, before the picker's parts.
    FirstClickSelects(ui::ComboBox* picker, QLineEdit* edit)
        : QObject(picker->lifetime())
        , picker_(picker)
        , edit_(edit)
    {
        setObjectName(QString::fromLatin1(kName));
        picker->installEventFilter(this);
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The focus is given before the press that gave it is delivered:
        // a press right after a focus by the mouse is the first click.
        if (watched == picker_) {
            if (event->type() == QEvent::FocusIn) {
                if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                    armed_ = true;
                    QTimer::singleShot(0, this, [this] { armed_ = false; });
                } else if (isFieldFocusReason(static_cast<QFocusEvent*>(event)->reason())) {
                    cameByKeys_ = true;
                }
            } else if (event->type() == QEvent::KeyPress
                       || (event->type() == QEvent::FocusOut
                           && isFieldFocusReason(static_cast<QFocusEvent*>(event)->reason()))) {
                // Left, or typed into (a box or its own list over it is
                // neither): the next click is no first one.
                cameByKeys_ = false;
            }
            return false;
        }
        if (watched != edit_)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            cameByKeys_ = false;
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const bool whole = !edit_->text().isEmpty() && edit_->selectedText() == edit_->text();
            const bool first = std::exchange(armed_, false) || (std::exchange(cameByKeys_, false) && whole);
            if (!first || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            edit_->selectAll();
            held_ = true;
            return true;
        }
        case QEvent::MouseMove:
            return held_;
        case QEvent::MouseButtonRelease:
            return std::exchange(held_, false);
        default:
            return false;
        }
    }

private:
    ui::ComboBox* picker_;
    QLineEdit* edit_;
    static bool isFieldFocusReason(Qt::FocusReason reason)
    {
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
               && reason != Qt::MenuBarFocusReason;
    }

    bool armed_ = false; // focused by a press not yet delivered
    bool cameByKeys_ = false; // focused without a click, and no key or click since
    bool held_ = false;  // the press went to selecting: its drag and release too
};

// A picker keeps to its cell when the grid's columns or rows are sized
// again under it (a grid fitted to its width after a write re-reads it):
// left where it was, it would cover part of the cell, or of the next.
class FollowsCell : public QObject {
public:
    static constexpr const char* kName = "qm_followsCell";

    FollowsCell(ui::ComboBox* picker, ui::DataGrid* grid)
        : QObject(picker->lifetime())
        , picker_(picker)
        , grid_(grid)
    {
        setObjectName(QString::fromLatin1(kName));
        const auto follow = [this] { QTimer::singleShot(0, this, [this] { place(); }); };
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, follow);
        connect(grid->verticalHeader(), &QHeaderView::sectionResized, this, follow);
        connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
    }

    void set(int row, int column)
    {
        row_ = row;
        column_ = column;
    }

    void place()
    {
        if (!grid_ || !picker_->isVisible() || row_ < 0 || column_ < 0)
            return;
        const QModelIndex index = grid_->gridModel()->index(row_, column_);
        if (!index.isValid())
            return;
        const QRect cell = grid_->visualRect(index);
        const QPoint at = grid_->viewport()->mapTo(picker_->parentWidget(), cell.topLeft());
        const QRect wanted(at.x(), at.y(), cell.width(), qMax(cell.height(), picker_->sizeHint().height()));
        if (picker_->geometry() != wanted)
            picker_->setGeometry(wanted);
    }

private:
    ui::ComboBox* picker_;
    QPointer<ui::DataGrid> grid_;
    int row_ = -1;
    int column_ = -1;
};

} // namespace

void placeOverCell(ui::ComboBox* picker, ui::DataGrid* grid, int row, int column, const QString& text)
{
    QObject* life = picker->lifetime();
    if (QLineEdit* edit = picker->lineEdit(); edit
        && !life->findChild<QObject*>(QString::fromLatin1(FirstClickSelects::kName), Qt::FindDirectChildrenOnly))
        new FirstClickSelects(picker, edit);
    auto* follows = life->findChild<FollowsCell*>(QString::fromLatin1(FollowsCell::kName), Qt::FindDirectChildrenOnly);
    if (!follows)
        follows = new FollowsCell(picker, grid);
    follows->set(row, column);
    const QRect cell = grid->visualRect(grid->gridModel()->index(row, column));
    QWidget* parent = picker->parentWidget();
    const QPoint at = grid->viewport()->mapTo(parent, cell.topLeft());
    picker->setText(text);
    picker->setGeometry(at.x(), at.y(), cell.width(), qMax(cell.height(), picker->sizeHint().height()));
    // The cell may be narrower than the names in the list.
    picker->view()->setMinimumWidth(picker->view()->sizeHintForColumn(0) + picker->view()->frameWidth() * 2
                                    + picker->QWidget::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    picker->show();
    picker->raise();
}

bool isListKey(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return key->key() == Qt::Key_F4
           || ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && mods == Qt::AltModifier);
}

bool gridKeyToCellPicker(ui::ComboBox* picker, QKeyEvent* key, bool takeTyped)
{
    if (!picker || !picker->isVisible() || !picker->isEnabled())
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool listKey = isListKey(key);
    const bool typed = takeTyped && !key->text().isEmpty() && key->text().at(0).isPrint()
                       && !(mods & (Qt::ControlModifier | Qt::AltModifier));
    if (!listKey && !typed && key->key() != Qt::Key_F2)
        return false;
    picker->setFocus(Qt::OtherFocusReason);
    if (!picker->hasFocus())
        return true;
    if (typed && picker->lineEdit())
        picker->lineEdit()->selectAll(); // typing replaces the cell, as in the grid
    if (listKey || typed) {
        QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
        QApplication::sendEvent(picker, &again);
    }
    return true;
}

void editCellsInPickers(ui::DataGrid* grid, const std::function<ui::ComboBox*()>& pickerOfCell)
{
    grid->setEditElsewhere([grid, pickerOfCell](const QModelIndex& cell, QEvent* event) {
        if (cell != grid->currentIndex())
            return false;
        ui::ComboBox* picker = pickerOfCell();
        if (!picker || !picker->isVisible() || !picker->isEnabled())
            return false;
        auto* key = event && event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        if (key && gridKeyToCellPicker(picker, key, true))
            return true;
        picker->setFocus(Qt::OtherFocusReason);
        if (!picker->hasFocus())
            return true;
        if (picker->lineEdit())
            picker->lineEdit()->selectAll(); // what is typed next replaces the cell, as in the grid
        if (key) {
            QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
            QApplication::sendEvent(picker, &again);
        }
        return true;
    });
}

bool cellPickerKeyToGrid(ui::ComboBox* picker, ui::DataGrid* grid, QKeyEvent* key,
                         const std::function<void()>& restoreCell, const std::function<void()>& onEnter)
{
    if (picker->view()->isVisible())
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool tab = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                     && !(mods & (Qt::ControlModifier | Qt::AltModifier));
    const bool back = key->key() == Qt::Key_Escape && mods == Qt::NoModifier;
    const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
    if (!tab && !back && !enter)
        return false;
    if (back) {
        // The cell as it was.
        restoreCell();
        if (picker->lineEdit())
            picker->lineEdit()->setModified(false);
    }
    // Enter takes what was typed only once the picker's check passes (Tab
    // was checked before it came here).
    if (enter && !ui::ValidateFilter::validateFocused())
        return true;
    // Not as a Tab into the grid, which would start it at its first cell.
    grid->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() != grid)
        return true;
    if (tab) {
        QKeyEvent step(QEvent::KeyPress, key->key(), key->modifiers());
        QApplication::sendEvent(grid, &step);
    } else {
        onEnter();
    }
    return true;
}

} // namespace qm::forms
