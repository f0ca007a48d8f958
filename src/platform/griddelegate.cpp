#include "platform/griddelegate.h"

#include <QLineEdit>

#include "platform/datagrid.h"

namespace qm::ui {

using qm::data::Recordset;

GridDelegate::GridDelegate(DataGrid* grid)
    : QStyledItemDelegate(grid)
    , grid_(grid)
{
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    const Recordset* rs = grid_->model_->recordset();
    if (rs && index.column() < rs->fieldCount() && rs->fieldWidth(index.column()) > 0)
        editor->setMaxLength(rs->fieldWidth(index.column()));
    grid_->editor_ = editor;
    grid_->editColumn_ = index.column();
    DataGrid* grid = grid_;
    connect(editor, &QLineEdit::textEdited, grid, [grid] { emit grid->Change(); });
    return editor;
}

} // namespace qm::ui
