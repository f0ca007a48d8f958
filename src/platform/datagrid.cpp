#include "platform/datagrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QStyle>
#include <algorithm>

#include "platform/controls.h"
#include "platform/griddelegate.h"

namespace qm::ui {

using qm::data::Recordset;

// ---------------------------------------------------------------------------
// DataGrid

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent)
{
    init();
}

DataGrid::DataGrid(const QString& objectName, QWidget* parent)
    : QTableView(parent)
{
    setObjectName(objectName);
    init();
}

void DataGrid::init()
{
    model_ = new RecordsetModel(this);
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::SelectedClicked);
    verticalHeader()->setDefaultSectionSize(std::max(twipsToPixels(240), fontMetrics().height()) + 4);
    // A bold header over the selected cell would outgrow its column.
    horizontalHeader()->setHighlightSections(false);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { measureColumns(0, -1, true); });
    connect(model_, &QAbstractItemModel::headerDataChanged, this, [this] { measureColumns(0, -1, true); });
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { measureColumns(from.row(), to.row(), false); });
    connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { measureColumns(first, last, false); });
    connect(model_, &RecordsetModel::BeforeColUpdate, this, &DataGrid::BeforeColUpdate);
    connect(model_, &RecordsetModel::AfterColUpdate, this, &DataGrid::AfterColUpdate);
    connect(model_, &RecordsetModel::columnsChanged, this, &DataGrid::applyColumns);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        if (const Recordset* rs = model_->recordset())
            followRecordset(rs->currentRow());
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit DblClick(); });
}

void DataGrid::setRecordset(Recordset* recordset)
{
    if (Recordset* old = model_->recordset())
        disconnect(old, &Recordset::currentRowChanged, this, nullptr);
    model_->setRecordset(recordset);
    if (recordset) {
        connect(recordset, &Recordset::currentRowChanged, this, &DataGrid::followRecordset);
        followRecordset(recordset->currentRow());
    }
}

void DataGrid::applyColumns()
{
    for (int c = 0; c < model_->columnCount(); ++c)
        setColumnHidden(c, model_->isColumnHidden(c));
    measureColumns(0, -1, true);
}

// A column is as wide as its set width, its header and its widest value;
// `fresh` starts again from the set widths, otherwise the rows given can
// only widen their columns. The rows measured are capped for long lists.
void DataGrid::measureColumns(int firstRow, int lastRow, bool fresh)
{
    constexpr int kMeasuredRows = 2000;
    const int columns = model_->columnCount();
    if (fresh || needed_.size() != columns) {
        needed_.fill(0, columns);
        fresh = true;
    }
    if (lastRow < 0)
        lastRow = model_->rowCount() - 1;
    lastRow = std::min(lastRow, kMeasuredRows - 1);
    QHeaderView* header = horizontalHeader();
    QFont headerFont = header->font();
    headerFont.setBold(true);
    const int headerMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 6;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int c = 0; c < columns; ++c) {
        if (model_->isColumnHidden(c))
            continue;
        int w = needed_.at(c);
        if (fresh) {
            const int tw = model_->columnWidthTwips(c);
            w = tw ? twipsToPixels(tw) : header->defaultSectionSize();
            const QString caption = model_->headerData(c, Qt::Horizontal).toString();
            w = std::max(w, QFontMetrics(headerFont).horizontalAdvance(caption) + headerMargin);
        }
        for (int r = std::max(0, firstRow); r <= lastRow; ++r) {
            const QModelIndex i = model_->index(r, c);
            w = std::max(w, itemDelegateForIndex(i)->sizeHint(option, i).width() + 4);
        }
        needed_[c] = w;
    }
    fitColumns();
}

// The last column takes what the others leave of the grid's width.
void DataGrid::fitColumns()
{
    if (fitting_ || needed_.size() != model_->columnCount())
        return;
    fitting_ = true;
    int last = -1;
    for (int c = 0; c < needed_.size(); ++c)
        if (!isColumnHidden(c))
            last = c;
    int used = 0;
    for (int c = 0; c < last; ++c) {
        if (isColumnHidden(c))
            continue;
        if (columnWidth(c) != needed_.at(c))
            setColumnWidth(c, needed_.at(c));
        used += needed_.at(c);
    }
    if (last >= 0) {
        const int w = std::max(needed_.at(last), viewport()->width() - used);
        if (columnWidth(last) != w)
            setColumnWidth(last, w);
    }
    fitting_ = false;
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void DataGrid::followRecordset(int row)
{
    if (syncing_)
        return;
    syncing_ = true;
    const int column = qMax(0, currentIndex().column());
    if (row < 0)
        selectionModel()->clearCurrentIndex();
    else
        setCurrentIndex(model_->index(row, column));
    syncing_ = false;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    Recordset* rs = model_->recordset();
    if (!syncing_ && rs && current.isValid() && current.row() != previous.row()
        && !model_->isAddNewRow(current.row())) {
        syncing_ = true;
        rs->setCurrentRow(current.row());
        syncing_ = false;
    }
    if (current != previous)
        emit RowColChange(previous.isValid() ? previous.row() : -1, previous.isValid() ? previous.column() : -1);
}

int DataGrid::row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

int DataGrid::col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

void DataGrid::setCol(int column)
{
    const int r = row();
    if (r >= 0)
        setCurrentIndex(model_->index(r, column));
}

QString DataGrid::text() const
{
    if (editor_)
        return editor_->text();
    return currentIndex().data(Qt::EditRole).toString();
}

void DataGrid::setText(const QString& text)
{
    if (editor_) {
        editor_->setText(text);
        return;
    }
    model_->setData(currentIndex(), text);
}

QString DataGrid::columnText(const QString& caption) const
{
    const int c = model_->columnIndex(caption);
    const int r = row();
    if (c < 0 || r < 0)
        return {};
    if (editor_ && editColumn_ == c)
        return editor_->text();
    return model_->index(r, c).data(Qt::EditRole).toString();
}

int DataGrid::rowTopTwips(int row) const
{
    return pixelsToTwips(rowViewportPosition(row) + viewport()->y());
}

int DataGrid::columnLeftTwips(int column) const
{
    return pixelsToTwips(columnViewportPosition(column) + viewport()->x());
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const int column = editColumn_;
    QTableView::closeEditor(editor, hint);
    if (editor == editor_.data()) {
        editor_ = nullptr;
        editColumn_ = -1;
        emit AfterColEdit(column);
    }
}

bool DataGrid::isLeaveKey(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        && (key->modifiers() & Qt::ControlModifier) && !(key->modifiers() & Qt::AltModifier);
}

namespace {

// Ctrl+Tab has other uses around a grid (an MDI area switches its windows
// with it, watching every key of the program): while a grid holds the
// focus, it sees the key first.
class LeaveKeyWatch : public QObject {
public:
    static void putFirst()
    {
        static LeaveKeyWatch* watch = new LeaveKeyWatch(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch); // again: first in line
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !DataGrid::isLeaveKey(static_cast<QKeyEvent*>(event)))
            return false;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || watched != focus)
            return false;
        DataGrid* grid = nullptr;
        for (QWidget* w = focus; w && !grid && !w->isWindow(); w = w->parentWidget())
            grid = qobject_cast<DataGrid*>(w);
        if (!grid)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        grid->leaveGrid(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        return true;
    }

private:
    using QObject::QObject;
};

} // namespace

void DataGrid::leaveGrid(bool forward)
{
    // A cell being typed ends as leaving it by mouse ends it.
    if (QLineEdit* e = editor_.data(); e && e->hasFocus()) {
        commitData(e);
        closeEditor(e, QAbstractItemDelegate::NoHint);
    }
    // Past the view's own Tab handling, which walks the cells.
    QWidget::focusNextPrevChild(forward);
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    if (isLeaveKey(event)) {
        event->accept();
        leaveGrid(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::focusInEvent(QFocusEvent* event)
{
    LeaveKeyWatch::putFirst();
    QTableView::focusInEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit GotFocus();
}

void DataGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // Focus going into the grid's own cell editor is not leaving the grid.
    if (editor_ && QApplication::focusWidget() == editor_.data())
        return;
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit LostFocus();
}

} // namespace qm::ui
