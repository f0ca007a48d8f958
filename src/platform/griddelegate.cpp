#include "platform/griddelegate.h"

#include "platform/lengthlimit.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <utility>

#include "platform/datagrid.h"
#include "platform/dialogs.h"

namespace qm::ui {

using qm::data::Recordset;

namespace {

// Set on an editor while its keystroke is reported: whatever the handler
// does (a message box, a requery), the editor outlives the report, since
// the line edit still works on itself after its signal returns.
const char* const kReporting = "qmReporting";
const char* const kGoneAfterReport = "qmGoneAfterReport";
// An editor opened without a click or key of its own: its first click,
// while its text is wholly selected, keeps it so (a spreadsheet's cell
// clicked once is typed over); a second click or F2 gives the caret.
const char* const kFirstClickSelects = "qmFirstClickSelects";
// The press that selected: its drag and release go nowhere either.
const char* const kClickHeld = "qmClickHeld";

// The first click into an editor that selects on it: true when it is taken.
bool firstClickSelects(QLineEdit* editor, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // A key makes the text the user's own: a click then places the caret.
        editor->setProperty(kFirstClickSelects, QVariant());
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const bool selects = editor->property(kFirstClickSelects).toBool();
        editor->setProperty(kFirstClickSelects, QVariant());
        if (!selects || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || editor->text().isEmpty()
            || editor->selectedText() != editor->text())
            return false;
        editor->selectAll();
        editor->setProperty(kClickHeld, true);
        return true;
    }
    case QEvent::MouseMove:
        return editor->property(kClickHeld).toBool();
    case QEvent::MouseButtonRelease: {
        const bool held = editor->property(kClickHeld).toBool();
        editor->setProperty(kClickHeld, QVariant());
        return held;
    }
    default:
        return false;
    }
}

} // namespace

GridDelegate::GridDelegate(DataGrid* grid)
    : QStyledItemDelegate(&grid->life_)
    , grid_(grid)
{
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // Heard by its column while it is typed in.
    editor->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString().trimmed());
    // Typed where the value shows: a money cell from its right edge.
    if (const QVariant align = index.data(Qt::TextAlignmentRole); align.isValid())
        editor->setAlignment(align.value<Qt::Alignment>());
    // A money cell takes the characters of an amount only.
    if (grid_->model_->isColumnMoney(index.column()))
        editor->setValidator(new QRegularExpressionValidator(DataGrid::moneyCellCharacters(), editor));
    const Recordset* rs = grid_->model_->recordset();
    if (rs && index.column() < rs->fieldCount() && rs->fieldWidth(index.column()) > 0) {
        // An amount is plain ASCII: its own check stays the cell's validator.
        if (grid_->model_->isColumnMoney(index.column()))
            editor->setMaxLength(rs->fieldWidth(index.column()));
        else
            LengthLimit::set(editor, rs->fieldWidth(index.column()));
    }
    grid_->editor_ = editor;
    grid_->editColumn_ = index.column();
    editor->setProperty(kFirstClickSelects, std::exchange(grid_->openedUnclicked_, false));
    grid_->model_->takeRefused(); // only this edit's refusal holds it in its cell
    DataGrid* grid = grid_;
    connect(editor, &QLineEdit::textEdited, &grid->life_, [grid, editor] {
        // Typed, not yet committed: a save or a close commits it first.
        grid->setUnchecked(true);
        editor->setProperty(kReporting, true);
        emit grid->Change();
        editor->setProperty(kReporting, QVariant());
        if (editor->property(kGoneAfterReport).toBool())
            editor->deleteLater();
    });
    return editor;
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (editor->property(kReporting).toBool()) {
        editor->hide();
        editor->setProperty(kGoneAfterReport, true);
        return;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    // A message box takes the focus only while it is up: the cell stays in
    // edit, and its text is not written into the row behind the box. Nor
    // does the focus going elsewhere write what was typed: it enters the
    // row only by the grid's commit, which leaving the grid or its window,
    // a save and a close run with the cell's check.
    if (event->type() == QEvent::FocusOut
        && (Dialogs::isShowing() || QApplication::activeModalWidget() || grid_->isUnchecked()))
        return false;
    // Ctrl+Tab in a cell leaves the grid, as Tab in its last cell does.
    if (event->type() == QEvent::KeyPress && grid_->leaveByKey(static_cast<QKeyEvent*>(event)))
        return true;
    if (object == grid_->editor_.data() && firstClickSelects(grid_->editor_.data(), event))
        return true;
    if (event->type() == QEvent::KeyPress && object == grid_->editor_.data()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool typed = !text.isEmpty() && text.at(0).isPrint()
                           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (typed && !grid_->cellTakes(grid_->editColumn_, text))
            emit grid_->KeyRefused(grid_->editColumn_);
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace qm::ui
