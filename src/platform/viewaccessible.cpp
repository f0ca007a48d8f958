/*
 * Gives Qt's accessibility layer interfaces for item views, tab strips and widgets that hand their
 * focus on. The factory near the end picks an interface by class name. The interfaces with
 * children make a part for a row, cell, heading or tab when asked for it by number, and keep it in
 * a cache. A part holds a position and a guarded pointer to its widget, and reads text and state
 * afresh at each call. One focus test decides whether the widget or its current part reports the
 * focus.
 */
#include "platform/viewaccessible.h"
#include "platform/accessiblecontrol.h"
#include "platform/syscolor.h"
#include "platform/usformat.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTableView>

#include <memory>
#include <utility>

namespace qm::ui {

namespace {

// Compares with the application's focus widget itself, because QWidget::hasFocus() follows a focus
// proxy and would also say yes for a widget that passes its focus on. A null widget has no focus.
bool holdsFocus(const QWidget* w)
{
    return w && QApplication::focusWidget() == w;
}

// The parts a list or tab strip is made of, each known by its place among
// its parent's children; they are made as asked for and dropped whenever
// the rows or tabs change.
class PartCache {
public:
    // The parts have no QObject behind them, so Qt does not drop them when a widget dies; without
    // this they would stay registered after their parent is gone.
    ~PartCache() { clear(); }
    // Null means either that the number was not asked for yet or that Qt no longer knows the id.
    // Callers make a new part in both cases.
    QAccessibleInterface* find(int index) const
    {
        const auto it = ids_.constFind(index);
        return it == ids_.constEnd() ? nullptr : QAccessible::accessibleInterface(*it);
    }
    // Registering hands the part to Qt, which deletes it by its id later. Call this after find()
    // has failed: a second insert for the same number would lose the first id, and clear() could
    // then not delete that part.
    QAccessibleInterface* keep(int index, QAccessibleInterface* part)
    {
        ids_.insert(index, QAccessible::registerAccessibleInterface(part));
        return part;
    }
    // Searches by pointer through the parts made so far, so the cost grows with their number. A
    // part that was dropped, or that belongs to another parent, gives -1.
    int indexOf(const QAccessibleInterface* part) const
    {
        for (auto it = ids_.constBegin(); it != ids_.constEnd(); ++it)
            if (QAccessible::accessibleInterface(*it) == part)
                return it.key();
        return -1;
    }
    void clear()
    {
        // The table is emptied before the first part is deleted, so a look-up made while the loop
        // runs finds nothing instead of an id about to go.
        const QHash<int, QAccessible::Id> ids = std::exchange(ids_, {});
        for (const QAccessible::Id id : ids)
            QAccessible::deleteAccessibleInterface(id);
    }

private:
    QHash<int, QAccessible::Id> ids_;
};

// The name of the combo box `w` belongs to, if any: its drop-down list and
// the window that holds the list are heard by it.
QString comboName(const QWidget* w)
{
    // The walk starts at the parent, so a combo box is not found as its own owner. The nearest one
    // decides, even when its name turns out empty.
    for (QObject* p = w->parent(); p; p = p->parent())
        if (auto* combo = qobject_cast<QComboBox*>(p)) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(combo);
            return face ? face->text(QAccessible::Name) : QString();
        }
    return {};
}

// ---- Lists, grids and calendars ----------------------------------------------

// The calendar whose days a view shows, if any.
QCalendarWidget* calendarOf(const QAbstractItemView* view)
{
    // Just the direct parent counts; a table deeper inside some other widget is treated as a plain
    // table.
    return view ? qobject_cast<QCalendarWidget*>(view->parentWidget()) : nullptr;
}

// The day a cell of a calendar's month stands for: its number, in the month
// shown, or in the one before or after (the first week's high numbers, the
// last weeks' low ones). None for a heading.
QDate calendarDay(const QCalendarWidget* calendar, const QModelIndex& cell)
{
    bool ok = false;
    const int day = cell.data(Qt::DisplayRole).toInt(&ok);
    const bool namesRow = calendar->horizontalHeaderFormat() != QCalendarWidget::NoHorizontalHeader;
    // Names of weekdays already fail the conversion to a number, but week numbers convert well, so
    // the heading row and column must be told apart by their place.
    const bool weeksColumn = calendar->verticalHeaderFormat() == QCalendarWidget::ISOWeekNumbers;
    if (!ok || (namesRow && cell.row() == 0) || (weeksColumn && cell.column() == 0))
        return {};
    // Weeks count from 0 below the row of names. With January 2026 shown and that row present, a
    // 29 in row 1 is week 0 and becomes December 29, 2025, while a 5 in row 6 is week 5 and
    // becomes February 5, 2026.
    const int week = cell.row() - (namesRow ? 1 : 0);
    // The first of the month is used for the arithmetic, so that addMonths() has no day to shorten
    // when the next month has fewer days.
    QDate month(calendar->yearShown(), calendar->monthShown(), 1);
    if (week == 0 && day > 7)
        month = month.addMonths(-1);
    else if (week >= 4 && day < 15)
        month = month.addMonths(1);
    // A number the month does not have gives an invalid date, so the caller must test it before
    // use.
    return QDate(month.year(), month.month(), day);
}

// Children are laid out as the views number them in their own events: a
// list's rows one by one; a table's cells row by row with its column
// headings first and a row heading before each row.
class ItemViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    // The role is settled once from the view's type. table() makes the same distinction later, so
    // the role and the numbering of children agree.
    explicit ItemViewAccessible(QAbstractItemView* view)
        : QAccessibleWidget(view, qobject_cast<QTableView*>(view) ? QAccessible::Table : QAccessible::List)
    {
    }
    QAbstractItemView* view() const { return detail::controlOf<QAbstractItemView>(object()); }
    // The methods below use view() without testing it, so they count on the interface being valid
    // when they are called.
    bool isValid() const override { return view() && QAccessibleWidget::isValid(); }
    QTableView* table() const { return qobject_cast<QTableView*>(view()); }
    QAbstractItemModel* model() const { return view()->model(); }

    QString text(QAccessible::Text t) const override
    {
        // A calendar's days are heard by their own name (the month gives
        // them its opener's) or the calendar's, with the day chosen.
        if (const QCalendarWidget* calendar = calendarOf(view())) {
            // The view's own name comes first, then the calendar's, and a fixed word last, so that
            // the month is not left nameless.
            if (t == QAccessible::Name) {
                const QString name =
                    view()->accessibleName().isEmpty() ? calendar->accessibleName() : view()->accessibleName();
                return name.isEmpty() ? QStringLiteral("Calendar") : name;
            }
            if (t == QAccessible::Value)
                return us::longDate(calendar->selectedDate());
        }
        // The combo box's name is a fallback: a name that Qt already finds for the view is kept.
        const QString s = QAccessibleWidget::text(t);
        return t == QAccessible::Name && s.isEmpty() ? comboName(view()) : s;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // This and focusChild() are two halves of one rule. With the keyboard here, a valid
        // current index makes the child focused and the view not; without one the view itself is
        // focused. Change both together, or two objects or none will claim the focus.
        s.focused = holdsFocus(view()) && !currentIndex().isValid();
        s.readOnly = hasLockedLook(view());
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters because the result is a void pointer: the table interface is the second
        // base class and lies at another address than the object's start.
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Counted under the root index, so a view that shows one branch of a model counts that branch
    // alone. Without a model there are no rows.
    int rows() const { return model() ? model()->rowCount(view()->rootIndex()) : 0; }
    int columns() const { return model() ? model()->columnCount(view()->rootIndex()) : 0; }
    // The row and column of a child, -1 for a heading.
    std::pair<int, int> place(int index) const
    {
        // A list has no headings, and its parts stand for column 0.
        if (!table())
            return {index, 0};
        // One more than the columns, for the row heading. With 3 columns the width is 4: child 0
        // is the corner (-1, -1), child 2 the heading of column 1 (-1, 1), child 4 the heading of
        // row 0 (0, -1), and child 6 the cell (0, 1).
        const int width = columns() + 1;
        return {index / width - 1, index % width - 1};
    }
    int childIndex(int row, int column) const
    {
        // The inverse of place(): with 3 columns, row 0 and column 1 give 1 * 4 + 1 + 1 = 6. A row
        // or column of -1 gives the number of a heading. The two must be changed together.
        return table() ? (row + 1) * (columns() + 1) + column + 1 : row;
    }
    QModelIndex currentIndex() const
    {
        // A view without a model has no selection model either, so this is tested before use; an
        // invalid index then stands for no current item.
        return view()->selectionModel() ? view()->selectionModel()->currentIndex() : QModelIndex();
    }

    // Headings count as children: a table of 2 rows and 3 columns has 3 * 4 = 12. An empty table
    // with 3 columns still has its 4 headings.
    int childCount() const override { return table() ? (rows() + 1) * (columns() + 1) : rows(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Parts of a model that has since been replaced must go first, or an old one could still
        // be found here. A child that child() has not yet handed out gives -1.
        follow();
        return parts_.indexOf(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // indexAt() expects a point in the viewport, while the caller gives one on the screen. A
        // point over no item gives null.
        const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex i = view()->indexAt(at);
        return i.isValid() ? child(childIndex(i.row(), i.column())) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex i = currentIndex();
        return holdsFocus(view()) && i.isValid() ? child(childIndex(i.row(), i.column())) : nullptr;
    }

    // ---- The table interface ----
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        // The range must be tested before the number is worked out, because a wrong column would
        // land on another child: with 3 columns, (0, 3) gives 8, the heading of row 1.
        if (row < 0 || column < 0 || row >= rows() || column >= columns())
            return nullptr;
        return child(childIndex(row, column));
    }
    int selectedCellCount() const override { return int(selectedIndexes().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        // Each selected cell gets its part made here if it has none yet, so a large selection
        // creates as many objects.
        QList<QAccessibleInterface*> out;
        for (const QModelIndex& i : selectedIndexes())
            if (QAccessibleInterface* c = cellAt(i.row(), i.column()))
                out << c;
        return out;
    }
    QString columnDescription(int column) const override
    {
        return model() ? model()->headerData(column, Qt::Horizontal).toString() : QString();
    }
    // A list answers with nothing, as it shows no row headings.
    QString rowDescription(int row) const override
    {
        return table() && model() ? model()->headerData(row, Qt::Vertical).toString() : QString();
    }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return columns(); }
    int rowCount() const override { return rows(); }
    QList<int> selectedColumns() const override
    {
        // The selection model names just the columns in which all rows are selected. A single
        // selected cell therefore counts in selectedCellCount() but, in a larger table, in neither
        // the columns nor the rows.
        QList<int> out;
        if (QItemSelectionModel* s = view()->selectionModel())
            for (const QModelIndex& i : s->selectedColumns())
                out << i.column();
        return out;
    }
    QList<int> selectedRows() const override
    {
        QList<int> out;
        if (QItemSelectionModel* s = view()->selectionModel())
            for (const QModelIndex& i : s->selectedRows())
                out << i.row();
        return out;
    }
    bool isColumnSelected(int column) const override
    {
        return view()->selectionModel() && view()->selectionModel()->isColumnSelected(column, view()->rootIndex());
    }
    bool isRowSelected(int row) const override
    {
        return view()->selectionModel() && view()->selectionModel()->isRowSelected(row, view()->rootIndex());
    }
    bool selectRow(int row) override
    {
        // rows() is 0 without a model, so passing this test also means model() is not null below.
        // A model with no columns has no cell that could become current.
        if (row < 0 || row >= rows() || columns() == 0)
            return false;
        // Makes the row's first cell current; what is selected along with it follows from the
        // view's selection mode and behavior.
        view()->setCurrentIndex(model()->index(row, 0, view()->rootIndex()));
        return true;
    }
    // Answering false tells the caller that the selection was left as it was.
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The kind of change does not matter: a part is known by its number, and nearly any change of
    // shape gives the numbers a new meaning.
    void modelChange(QAccessibleTableModelChangeEvent*) override { parts_.clear(); }

private:
    QModelIndexList selectedIndexes() const
    {
        return view()->selectionModel() ? view()->selectionModel()->selectedIndexes() : QModelIndexList();
    }
    // The parts go whenever the rows or columns change under them.
    void follow() const
    {
        // Runs at the start of child() and indexOfChild(), so a new model is noticed at the next
        // look-up, not at the moment it is set. With the same model this costs one comparison.
        if (watched_ == model())
            return;
        // Replacing the watcher deletes the old one, which ends its connections to the former
        // model. Without that, the former model's signals would go on clearing parts made for the
        // new one.
        watch_ = std::make_unique<QObject>();
        parts_.clear();
        watched_ = model();
        if (!watched_)
            return;
        PartCache* parts = &parts_;
        const auto drop = [parts] { parts->clear(); };
        QObject* w = watch_.get();
        // Each of these signals can shift numbers. A fourth column, for example, moves cell (0, 1)
        // from child 6 to child 7. A change of data alone needs no signal here, since parts read
        // the model when asked.
        QObject::connect(watched_, &QAbstractItemModel::modelReset, w, drop);
        QObject::connect(watched_, &QAbstractItemModel::layoutChanged, w, drop);
        QObject::connect(watched_, &QAbstractItemModel::rowsInserted, w, drop);
        QObject::connect(watched_, &QAbstractItemModel::rowsRemoved, w, drop);
        QObject::connect(watched_, &QAbstractItemModel::rowsMoved, w, drop);
        QObject::connect(watched_, &QAbstractItemModel::columnsInserted, w, drop);
        QObject::connect(watched_, &QAbstractItemModel::columnsRemoved, w, drop);
        QObject::connect(watched_, &QAbstractItemModel::columnsMoved, w, drop);
    }

    // Keep this above the watcher: members are destroyed in reverse order, so the connections,
    // whose slots hold a bare pointer to this cache, end before the cache does. Mutable because
    // const look-ups fill it.
    mutable PartCache parts_;
    mutable QPointer<QAbstractItemModel> watched_;
    // Owns the connections to the model: they go with it.
    mutable std::unique_ptr<QObject> watch_;
};

// A row of a list, a cell of a table, or a heading.
class ItemAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // A row or column of -1 marks a heading. The position is stored instead of a model index,
    // which would not stay good across changes of the model.
    ItemAccessible(QAbstractItemView* view, int row, int column)
        : view_(view)
        , row_(row)
        , column_(column)
    {
    }

    // The view, while it is one.
    QAbstractItemView* view() const { return detail::controlOf<QAbstractItemView>(view_.data()); }
    QModelIndex index() const
    {
        QAbstractItemView* v = view();
        // Headings have no index in the model, so they get an invalid one, as does a part whose
        // view or model is gone.
        if (!v || !v->model() || row_ < 0 || column_ < 0)
            return {};
        return v->model()->index(row_, column_, v->rootIndex());
    }
    bool isHeading() const { return row_ < 0 || column_ < 0; }

    // A heading lives as long as its view. A cell must also still exist in the model, so one held
    // by a caller turns invalid when its row goes.
    bool isValid() const override { return view() && (isHeading() || index().isValid()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view() ? view()->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        // Just the name carries text. The corner of a table belongs to no row or column, so it has
        // an empty name.
        if (!view() || !view()->model() || (t != QAccessible::Name && t != QAccessible::Value))
            return {};
        if (t == QAccessible::Value)
            return {};
        if (row_ < 0 && column_ < 0)
            return {};
        if (row_ < 0)
            return view()->model()->headerData(column_, Qt::Horizontal).toString();
        if (column_ < 0)
            return view()->model()->headerData(row_, Qt::Vertical).toString();
        const QModelIndex i = index();
        // A day of a calendar by its whole date, "Friday, January 16, 2026".
        if (const QCalendarWidget* calendar = calendarOf(view())) {
            // Weekday names and week numbers give no valid day, and go on to the ordinary text
            // below.
            const QDate day = calendarDay(calendar, i);
            if (day.isValid())
                return us::longDate(day);
        }
        const QVariant spoken = i.data(Qt::AccessibleTextRole);
        // The test is whether the model answers at all, not whether the text is empty: a model
        // that gives an empty accessible text gets silence, not the displayed text.
        return spoken.isValid() ? spoken.toString() : i.data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!view())
            return {};
        QRect r;
        // visualRect() answers in the viewport's coordinates, so the result is moved to the screen
        // at the end. Column headings are measured from the header itself, whose section position
        // already allows for scrolling. The corner and the row headings have an empty rectangle.
        if (!isHeading())
            r = view()->visualRect(index());
        else if (auto* table = qobject_cast<QTableView*>(view()); table && row_ < 0 && column_ >= 0)
            return QRect(table->horizontalHeader()->mapToGlobal(
                             QPoint(table->horizontalHeader()->sectionViewportPosition(column_), 0)),
                         QSize(table->horizontalHeader()->sectionSize(column_), table->horizontalHeader()->height()));
        return r.isValid() ? QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size()) : QRect();
    }
    QAccessible::Role role() const override
    {
        // The row is tested first, so the corner, with both at -1, counts as a column heading.
        if (row_ < 0)
            return QAccessible::ColumnHeader;
        if (column_ < 0)
            return QAccessible::RowHeader;
        return qobject_cast<QTableView*>(view()) ? QAccessible::Cell : QAccessible::ListItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!view())
            return s;
        // An item that is scrolled away keeps its rectangle outside this area and so is reported
        // invisible, even though its view is shown.
        const QRect shown(view()->viewport()->mapToGlobal(QPoint(0, 0)), view()->viewport()->size());
        if (!view()->isVisible() || !shown.intersects(rect()))
            s.invisible = true;
        // The rest asks the model about an index, which a heading does not have.
        if (isHeading())
            return s;
        const QModelIndex i = index();
        QItemSelectionModel* selection = view()->selectionModel();
        if (selection && selection->isSelected(i))
            s.selected = true;
        // Only the list the keyboard is in has a focused row.
        if (selection && selection->currentIndex() == i && holdsFocus(view()))
            s.focused = true;
        // A drop-down list's heading is no pick.
        if (!(i.flags() & Qt::ItemIsEnabled))
            s.disabled = true;
        if (i.flags() & Qt::ItemIsSelectable) {
            s.selectable = true;
            s.focusable = true;
            // Compared with one mode each, so single and contiguous selection set neither flag.
            s.multiSelectable = view()->selectionMode() == QAbstractItemView::MultiSelection;
            s.extSelectable = view()->selectionMode() == QAbstractItemView::ExtendedSelection;
        }
        // An item without a check state converts to 0, which is unchecked. A partly checked one is
        // 1 and does not count as checked.
        if (i.data(Qt::CheckStateRole).toInt() == Qt::Checked)
            s.checked = true;
        if (hasLockedLook(view()))
            s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Rows of a list get this interface too; headings are refused, since their row or column
        // is -1.
        if (t == QAccessible::TableCellInterface && !isHeading())
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // ---- The cell interface ----
    bool isSelected() const override
    {
        // A heading has an invalid index, and so is not selected.
        return view() && view()->selectionModel() && view()->selectionModel()->isSelected(index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        auto* table = parentTable();
        // Headings fill the first row of children, after the corner, so column 1 has its heading
        // at child 2.
        QAccessibleInterface* h = table && qobject_cast<QTableView*>(view()) ? table->child(column_ + 1) : nullptr;
        return h ? QList<QAccessibleInterface*>{h} : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QAccessibleInterface* parentTable() const { return parent(); }

    QPointer<QObject> view_;
    int row_;
    int column_;
};

QAccessibleInterface* ItemViewAccessible::child(int index) const
{
    // Must come before the cache is asked, so that a part of the former model is not handed out. A
    // number keeps the same object until the parts are dropped, and indexOfChild() relies on that
    // to find it by its pointer.
    follow();
    if (index < 0 || index >= childCount())
        return nullptr;
    if (QAccessibleInterface* known = parts_.find(index))
        return known;
    const auto [row, column] = place(index);
    return parts_.keep(index, new ItemAccessible(view(), row, column));
}

// ---- Tab strips --------------------------------------------------------------

class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabAccessible(QTabBar* bar, int index)
        : bar_(bar)
        , index_(index)
    {
    }
    // The strip, while it is one.
    QTabBar* bar() const { return detail::controlOf<QTabBar>(bar_.data()); }
    // The part knows its tab by number alone, so it speaks for whichever tab stands there now. It
    // turns invalid when the strip has fewer tabs than that.
    bool isValid() const override { return bar() && index_ < bar()->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return bar() ? bar()->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name) {
            // A name set for assistive programs goes before the text on the tab, here and in the
            // strip's own name.
            const QString name = bar()->accessibleTabName(index_);
            return name.isEmpty() ? bar()->tabText(index_) : name;
        }
        if (t == QAccessible::Description)
            return bar()->tabToolTip(index_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = bar()->tabRect(index_);
        return QRect(bar()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        const bool current = bar()->currentIndex() == index_;
        s.selectable = s.checkable = s.focusable = true;
        // The tab in front is reported as both selected and checked, so a program that asks for
        // either learns of it.
        s.selected = s.checked = current;
        s.invisible = !bar()->isVisible() || !bar()->isTabVisible(index_);
        s.disabled = !bar()->isTabEnabled(index_);
        // Only the strip the keyboard is in has a focused tab.
        s.focused = current && holdsFocus(bar());
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // Other action names are ignored, and so is a press on a tab that no longer exists.
        if (action == pressAction() && isValid())
            bar()->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QObject> bar_;
    int index_;
};

// Heard by its page in front; its tabs are its children, as the strip
// numbers them in its own events.
class TabBarAccessible : public QAccessibleWidget {
public:
    explicit TabBarAccessible(QTabBar* bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {
    }
    QTabBar* bar() const { return detail::controlOf<QTabBar>(object()); }
    bool isValid() const override { return bar() && QAccessibleWidget::isValid(); }
    QString text(QAccessible::Text t) const override
    {
        // With no current tab the index is -1, and the name comes from the base class.
        if (t == QAccessible::Name && bar()->currentIndex() >= 0) {
            const QString name = bar()->accessibleTabName(bar()->currentIndex());
            return name.isEmpty() ? bar()->tabText(bar()->currentIndex()) : name;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The strip claims the focus just when no tab can; a current tab claims it in its own
        // state(). The two tests must stay opposites.
        s.focused = holdsFocus(bar()) && bar()->currentIndex() < 0;
        return s;
    }
    int childCount() const override { return bar()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        if (QAccessibleInterface* known = tabs_.find(index))
            return known;
        return tabs_.keep(index, new TabAccessible(bar(), index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return tabs_.indexOf(child); }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int i = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
        return i >= 0 ? child(i) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        // Without a current tab child() receives -1 and returns null, which agrees with state()
        // calling the strip itself focused.
        return holdsFocus(bar()) ? child(bar()->currentIndex()) : nullptr;
    }

private:
    mutable PartCache tabs_;
};

// ---- Frames and parts that pass the focus on ----------------------------------

// A window's frame in the main window, and a widget whose focus goes to
// another (a date picker's box, a list's viewport): never focused itself.
class PassingAccessible : public QAccessibleWidget {
public:
    PassingAccessible(QWidget* w, QAccessible::Role role)
        : QAccessibleWidget(w, role)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        // A frame goes by its title. One without a title, such as a drop-down list's container,
        // takes the usual name or else its combo box's.
        if (t == QAccessible::Name && role() == QAccessible::Window && !widget()->windowTitle().isEmpty())
            return widget()->windowTitle();
        const QString s = QAccessibleWidget::text(t);
        return t == QAccessible::Name && s.isEmpty() ? comboName(widget()) : s;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Replaces the base class's answer, which would follow the focus proxy and call this
        // widget focused along with the control it serves.
        s.focused = holdsFocus(widget());
        return s;
    }
};

// Qt asks with the object's own class name first and then with those of its base classes.
// Comparing the name with the object's own settles views and tab strips at the first question,
// before a base class name can bring another interface.
QAccessibleInterface* viewAccessible(const QString& className, QObject* object)
{
    auto* w = qobject_cast<QWidget*>(object);
    if (!w)
        return nullptr;
    // Views of the program and the ones Qt builds into its combo boxes and
    // calendars, by their own class names.
    if (className == QLatin1String(object->metaObject()->className())
        && (qobject_cast<QTableView*>(object) || qobject_cast<QListView*>(object)))
        return new ItemViewAccessible(static_cast<QAbstractItemView*>(object));
    if (className == QLatin1String(object->metaObject()->className()) && qobject_cast<QTabBar*>(object))
        return new TabBarAccessible(static_cast<QTabBar*>(object));
    // The name is not compared with the object's own here, so a class derived from QMdiSubWindow
    // is also caught when Qt reaches the base name.
    if (className == QLatin1String("QMdiSubWindow") || className == QLatin1String("QComboBoxPrivateContainer"))
        return new PassingAccessible(w, QAccessible::Window);
    // A plain container whose focus is another's.
    if (className == QLatin1String("QWidget") && w->focusProxy())
        return new PassingAccessible(w, QAccessible::Client);
    // Null passes the object on to the next factory or to Qt's own interfaces.
    return nullptr;
}

} // namespace

void installViewAccessible()
{
    // The initializer of a local static runs once, so further calls install nothing.
    static const bool installed = [] {
        QAccessible::installFactory(viewAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace qm::ui
