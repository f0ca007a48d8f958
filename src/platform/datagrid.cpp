#include "platform/datagrid.h"

#include "platform/forms.h"
#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/griddelegate.h"
#include "platform/syscolor.h"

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
    // Checked as a box is, by the one filter that runs the checks.
    ValidateFilter::ensureInstalled();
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
    connect(model_, &QAbstractItemModel::modelReset, &life_, [this] {
        content_.clear();
        // The rows are measured once the window has set its columns (a
        // sort, a filter and the captions that follow the reading cost no
        // pass of their own), or as the grid is shown.
        if (!rowsDue_) {
            rowsDue_ = true;
            QMetaObject::invokeMethod(&life_, [this] { measureRowsDue(); }, Qt::QueuedConnection);
        }
        measureColumns(0, -1, true);
    });
    connect(model_, &QAbstractItemModel::headerDataChanged, &life_, [this] { measureColumns(1, 0, true); });
    connect(model_, &QAbstractItemModel::dataChanged, &life_,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                // A new alignment or colour changes no width.
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                    measureColumns(from.row(), to.row(), false);
            });
    connect(model_, &QAbstractItemModel::rowsAboutToBeInserted, &life_, [this](const QModelIndex&, int first, int last) {
        const int top = rowAt(0);
        shiftOnInsert_ = top >= 0 && first <= top ? last - first + 1 : 0;
    });
    connect(model_, &QAbstractItemModel::rowsInserted, &life_, [this](const QModelIndex&, int first, int last) {
        // A long list read in steps: a few rows of each step tell the widths.
        constexpr int kMeasuredOfInserted = 200;
        measureColumns(first, std::min(last, first + kMeasuredOfInserted - 1), false);
        // Rows coming in above those in view leave the view where it was.
        if (showCurrent_ && currentIndex().isValid()) {
            shiftOnInsert_ = 0;
            updateGeometries();
            scrollToCurrentRow();
        } else if (shiftOnInsert_ > 0) {
            updateGeometries();
            QScrollBar* bar = verticalScrollBar();
            const int step = verticalScrollMode() == QAbstractItemView::ScrollPerItem ? 1 : rowHeight(0);
            bar->setValue(bar->value() + shiftOnInsert_ * step);
            shiftOnInsert_ = 0;
        }
    });
    connect(model_, &RecordsetModel::BeforeColUpdate, &life_,
            [this](int column, const QString& old, bool& cancel) { emit BeforeColUpdate(column, old, cancel); });
    connect(model_, &RecordsetModel::AfterColUpdate, &life_, [this](int column) { emit AfterColUpdate(column); });
    connect(model_, &RecordsetModel::columnsChanged, &life_, [this] { applyColumns(); });
    connect(model_, &QAbstractItemModel::modelReset, &life_, [this] {
        if (const Recordset* rs = model_->recordset())
            followRecordset(rs->currentRow());
    });
    connect(this, &QAbstractItemView::doubleClicked, &life_, [this] { runHandler([this] { emit DblClick(); }); });
    // Scrolled by the user to the top of a list still read from its end.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, &life_, [this] {
        showCurrent_ = false;
        const Recordset* rs = model_->recordset();
        if (rs && rs->isReadingRest() && verticalScrollBar()->sliderPosition() <= verticalScrollBar()->minimum())
            rs->readAll();
    });
}

void DataGrid::setRecordset(Recordset* recordset)
{
    if (Recordset* old = model_->recordset())
        disconnect(old, &Recordset::currentRowChanged, &life_, nullptr);
    model_->setRecordset(recordset);
    if (recordset) {
        connect(recordset, &Recordset::currentRowChanged, &life_, [this](int row) { followRecordset(row); });
        followRecordset(recordset->currentRow());
    }
}

void DataGrid::applyColumns()
{
    for (int c = 0; c < model_->columnCount(); ++c)
        setColumnHidden(c, model_->isColumnHidden(c));
    // A caption, a set width or a column hidden measures no row again.
    measureColumns(1, 0, true);
}

// A column is as wide as its set width, its header and its widest value;
// `fresh` starts again from the set widths, otherwise the rows given can
// only widen their columns (lastRow -1: to the end; an empty range: none).
// The rows measured are capped for long lists. A column's widest value is
// measured once over every row, when it is first shown after the rows were
// read; captions, set widths and hiding reuse it, so that a window setting
// its columns one by one costs one pass over the rows, not one a column.
void DataGrid::measureColumns(int firstRow, int lastRow, bool fresh)
{
    constexpr int kMeasuredRows = 2000;
    const int columns = model_->columnCount();
    if (fresh || needed_.size() != columns) {
        needed_.fill(0, columns);
        set_.fill(0, columns);
        caption_.fill(0, columns);
        fresh = true;
    }
    if (content_.size() != columns)
        content_.fill(-1, columns);
    const int everyRow = std::min(model_->rowCount(), kMeasuredRows) - 1;
    if (lastRow < 0)
        lastRow = everyRow;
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
            caption_[c] = QFontMetrics(headerFont).horizontalAdvance(caption) + headerMargin;
            w = std::max(w, caption_.at(c));
            set_[c] = w;
        }
        if (rowsDue_) {
            // Until then the set widths alone.
            needed_[c] = w;
            continue;
        }
        const bool known = content_.at(c) >= 0;
        int widest = std::max(0, content_.at(c));
        const int to = known ? lastRow : std::max(lastRow, everyRow);
        // A column's cells differ only by their text, and a long list
        // repeats its dates, names and places: each text is measured once.
        QHash<QString, int> measured;
        for (int r = known ? std::max(0, firstRow) : 0; r <= to; ++r) {
            const QModelIndex i = model_->index(r, c);
            const QString text = i.data(Qt::DisplayRole).toString();
            auto it = measured.constFind(text);
            if (it == measured.constEnd())
                it = measured.insert(text, itemDelegateForIndex(i)->sizeHint(option, i).width() + 4);
            widest = std::max(widest, *it);
        }
        content_[c] = widest;
        needed_[c] = std::max(w, widest);
    }
    fitColumns();
}

void DataGrid::setLocked(bool locked)
{
    model_->setAllowUpdate(!locked);
    setLockedLook(this, locked);
}

bool DataGrid::isLocked() const
{
    return hasLockedLook(this);
}

void DataGrid::setColumnsFitWidth(bool fit)
{
    fitWidth_ = fit;
    // One line a row, cut with an ellipsis rather than wrapped out of sight.
    setWordWrap(!fit);
    setTextElideMode(Qt::ElideRight);
    fitColumns();
}

static QList<int> fittedWidths(const QList<int>& needed, const QList<QList<int>>& floors, const QList<bool>& shrinks,
                        int room)
{
    QList<int> widths = needed;
    for (const QList<int>& floor : floors) {
        int total = 0;
        qint64 slack = 0;
        for (int c = 0; c < widths.size(); ++c) {
            total += widths.at(c);
            if (shrinks.at(c))
                slack += std::max(0, widths.at(c) - floor.at(c));
        }
        if (total <= room || slack == 0)
            continue;
        const qint64 take = std::min<qint64>(total - room, slack);
        qint64 given = 0, seen = 0;
        for (int c = 0; c < widths.size(); ++c) {
            if (!shrinks.at(c))
                continue;
            const int over = std::max(0, widths.at(c) - floor.at(c));
            seen += over;
            // Each column's share of what is taken, rounded so the shares add up.
            const qint64 upTo = (take * seen + slack - 1) / slack;
            widths[c] -= int(upTo - given);
            given = upTo;
        }
    }
    return widths;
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
    QList<int> widths = needed_;
    if (fitWidth_) {
        QList<bool> shrinks(needed_.size(), false);
        QList<int> shown = needed_;
        for (int c = 0; c < needed_.size(); ++c) {
            shrinks[c] = !isColumnHidden(c) && !model_->isColumnMoney(c);
            if (isColumnHidden(c))
                shown[c] = 0;
        }
        widths = fittedWidths(shown, {set_, caption_}, shrinks, viewport()->width());
    }
    int used = 0;
    for (int c = 0; c < last; ++c) {
        if (isColumnHidden(c))
            continue;
        if (columnWidth(c) != widths.at(c))
            setColumnWidth(c, widths.at(c));
        used += widths.at(c);
    }
    if (last >= 0) {
        const int w = std::max(widths.at(last), viewport()->width() - used);
        if (columnWidth(last) != w)
            setColumnWidth(last, w);
    }
    fitting_ = false;
}

// A list still read from its end: going to its top reads the rest first,
// so that the first row is the first of them all.
QModelIndex DataGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const Recordset* rs = model_->recordset();
    if (rs && rs->isReadingRest()) {
        const int r = row();
        const bool toTop = (cursorAction == MoveHome && (modifiers & Qt::ControlModifier))
            || ((cursorAction == MoveUp || cursorAction == MovePageUp) && r <= std::max(1, rowAt(viewport()->height()) - rowAt(0)));
        if (toTop)
            rs->readAll();
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void DataGrid::scrollToCurrentRow()
{
    const int r = row();
    if (r < 0)
        return;
    // A hidden column is scrolled to nowhere: the row's first shown cell.
    int c = currentIndex().column();
    for (int k = 0; k < model_->columnCount() && isColumnHidden(c); ++k)
        c = k;
    if (!isColumnHidden(c))
        scrollTo(model_->index(r, c));
}

// The current row made current before the grid was shown is in view.
void DataGrid::measureRowsDue()
{
    if (!std::exchange(rowsDue_, false))
        return;
    measureColumns(0, -1, true);
}

void DataGrid::showEvent(QShowEvent* event)
{
    measureRowsDue();
    QTableView::showEvent(event);
    if (currentIndex().isValid()) {
        scrollToCurrentRow();
        showCurrent_ = true;
    }
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
    if (showCurrent_ && currentIndex().isValid())
        scrollToCurrentRow();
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
    if (!syncing_)
        showCurrent_ = false; // the user's own pick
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

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The current cell may rest on a column the grid hides (a row's link to
    // its document, which takes no typing): a key typed there goes to the
    // row's first shown cell that takes it, where the user sees it land.
    if (index.isValid() && isColumnHidden(index.column()) && (trigger == AnyKeyPressed || trigger == EditKeyPressed)) {
        const int c = entryColumn(index.row(), true);
        if (c < 0 || isColumnHidden(c))
            return false;
        const QModelIndex shown = model_->index(index.row(), c);
        setCurrentIndex(shown);
        return edit(shown, trigger, event);
    }
    // Only the user's edit that would open the grid's own editor goes
    // elsewhere; an edit begun from code stays in the grid.
    const bool byUser = trigger != AllEditTriggers || carrying_;
    if (editElsewhere_ && byUser && state() != EditingState && index.isValid() && model_->allowUpdate()
        && (index.flags() & Qt::ItemIsEditable) && (trigger & editTriggers()) && editElsewhere_(index, event))
        return true;
    // Opened by a click (the delayed one included), a key or F2, the editor
    // takes its next click as the text editor it is; opened by the typing
    // carried on by Tab or Enter, or from code, its first click is the one
    // that comes to the cell, and selects its text whole.
    const bool byClick = trigger == SelectedClicked || trigger == DoubleClicked
                         || (trigger == AllEditTriggers && !event && !carrying_ && clickedOpen_.isValid()
                             && clickedOpen_ == index);
    const bool byKey = trigger == AnyKeyPressed || trigger == EditKeyPressed;
    if (trigger != NoEditTriggers)
        openedUnclicked_ = !byClick && !byKey;
    const bool hadEditor = editor_;
    const bool opened = QTableView::edit(index, trigger, event);
    if (trigger == SelectedClicked && opened && !editor_)
        clickedOpen_ = index;
    else if (trigger != NoEditTriggers)
        clickedOpen_ = QPersistentModelIndex();
    // An amount clicked into is typed over, never run on into another
    // number: its editor opens with all of it selected (a click on the
    // selected cell opens it a moment later, as an edit of all triggers).
    // Typing that opened the editor has put its key in already; F2 keeps
    // the caret at the end.
    if (opened && editor_ && !hadEditor && model_->isColumnMoney(index.column())
        && (trigger == SelectedClicked || trigger == DoubleClicked || (trigger == AllEditTriggers && !event)))
        editor_->selectAll();
    // F2 edits the text as it stands, the caret at its end.
    if (opened && editor_ && !hadEditor && trigger == EditKeyPressed)
        editor_->end(false);
    return opened;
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

bool DataGrid::commitEdit()
{
    QPointer<QLineEdit> e = editor_;
    if (!e)
        return true;
    commitData(e);
    if (!e || e != editor_)
        return true; // gone meanwhile, its window with it
    const bool refused = model_->takeRefused();
    closeEditor(e, QAbstractItemDelegate::NoHint);
    return !refused;
}

void DataGrid::cancelEdit()
{
    if (QLineEdit* e = editor_.data())
        closeEditor(e, QAbstractItemDelegate::RevertModelCache);
}

bool DataGrid::pressLeavesTyping(const QWidget* hit) const
{
    // Another cell, or anywhere else in the grid but the editor itself.
    const QLineEdit* e = editor_.data();
    return e && hit && hit != e && !e->isAncestorOf(hit);
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A value its cell refused leaves nothing of itself: the cell shows what
    // it held and stays current (Tab or Enter does not carry the typing on
    // into the next one).
    if (model_->takeRefused())
        hint = QAbstractItemDelegate::NoHint;
    const int column = editColumn_;
    const bool own = editor == editor_.data();
    if (own) {
        editor_ = nullptr;
        editColumn_ = -1;
        setUnchecked(false);
    }
    carrying_ = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, hint);
    carrying_ = false;
    if (own)
        emit AfterColEdit(column);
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
        return grid->leaveByKey(static_cast<QKeyEvent*>(event));
    }

private:
    using QObject::QObject;
};

} // namespace

void DataGrid::leaveGrid(bool forward)
{
    // A cell being typed is committed first; refused, the focus stays in it.
    if (!commitEdit())
        return;
    // Past the view's own Tab handling, which walks the cells.
    QWidget::focusNextPrevChild(forward);
}

QList<int> DataGrid::shownColumns(bool leftFirst) const
{
    QList<int> shown;
    const int n = model_->columnCount();
    for (int k = 0; k < n; ++k)
        if (const int c = horizontalHeader()->logicalIndex(leftFirst ? k : n - 1 - k); !isColumnHidden(c))
            shown << c;
    return shown;
}

bool DataGrid::isEdgeTab(const QKeyEvent* key) const
{
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    const int rows = model_->rowCount();
    const QModelIndex at = currentIndex();
    if (rows == 0 || !at.isValid())
        return true;
    const QList<int> shown = shownColumns(back);
    return at.row() == (back ? 0 : rows - 1) && at.column() == (shown.isEmpty() ? -1 : shown.first());
}

const QRegularExpression& DataGrid::moneyCellCharacters()
{
    // An exponent too: 1E400 is read as the number it is and refused as too
    // large, never taken as 1400.
    static const QRegularExpression amount(QStringLiteral("[0-9$,.()\\-+Ee ]*"));
    return amount;
}

bool DataGrid::cellTakes(int column, const QString& typed) const
{
    if (!model_->isColumnMoney(column))
        return true;
    const QRegularExpressionMatch m = moneyCellCharacters().match(typed);
    return m.capturedLength() == typed.size();
}

bool DataGrid::leaveByKey(const QKeyEvent* key)
{
    if (!isLeaveKey(key) && !isEdgeTab(key))
        return false;
    leaveGrid(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    return true;
}

int DataGrid::entryColumn(int row, bool first) const
{
    const QList<int> shown = shownColumns(first);
    for (int c : shown)
        if (model_->flags(model_->index(row, c)) & Qt::ItemIsEditable)
            return c;
    return shown.isEmpty() ? -1 : shown.first();
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    if (leaveByKey(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::focusInEvent(QFocusEvent* event)
{
    LeaveKeyWatch::putFirst();
    QTableView::focusInEvent(event);
    // Come to by Tab, the grid starts at the current row's first cell that
    // takes typing (by Shift+Tab, its last), not where it was last left.
    const bool tab = event->reason() == Qt::TabFocusReason;
    enteredByTab_ = tab || event->reason() == Qt::BacktabFocusReason;
    if (enteredByTab_ && model_->rowCount() > 0) {
        const int r = currentIndex().isValid() ? currentIndex().row() : 0;
        const int c = model_->isAddNewRow(r) ? -1 : entryColumn(r, tab);
        if (c >= 0 && currentIndex() != model_->index(r, c))
            setCurrentIndex(model_->index(r, c));
    }
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit GotFocus();
}

void DataGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // Focus going into the grid's own cell editor is not leaving the grid.
    if (editor_ && QApplication::focusWidget() == editor_.data())
        return;
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason
        && !withinClosedWindow(this))
        emit LostFocus();
}

} // namespace qm::ui
