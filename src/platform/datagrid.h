#pragma once
// A grid over a record set: the grid's current row is the record set's
// current row, and a cell edit is written into that row (the window writes
// the set back with its batch update). What is typed into a cell enters the
// row at one point only, its commit, after BeforeColUpdate has passed it:
// Tab, Enter, another cell, leaving the grid, and (the grid being checked
// as a box is) every save and close of its window.
#include <QPersistentModelIndex>
#include <QPointer>
#include <functional>
#include <QRegularExpression>
#include <QTableView>

#include "platform/data.h"
#include "platform/lifetime.h"
#include "platform/recordsetmodel.h"
#include "platform/validate.h"

class QKeyEvent;
class QLineEdit;

namespace qm::ui {

class DataGrid : public QTableView, public Validating {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    explicit DataGrid(const QString& objectName, QWidget* parent = nullptr);

    using QTableView::edit;
    RecordsetModel* gridModel() const { return model_; }
    void setRecordset(qm::data::Recordset* recordset);

    // Current cell; row -1 when the set has no current row.
    int row() const;
    int col() const;
    void setCol(int column);
    // The current cell's text, the open editor's while one is open.
    QString text() const;
    void setText(const QString& text);
    // The current row's cell under this caption (or field name).
    QString columnText(const QString& caption) const;
    // The open cell editor, for caret placement; nullptr when none.
    QLineEdit* editor() const { return editor_.data(); }
    // The cell being typed goes into its row, and its editor closes. False
    // when BeforeColUpdate refused it: nothing of it is kept, the cell shows
    // what it held and stays current.
    bool commitEdit();
    // The cell being typed closes without going into its row.
    void cancelEdit();

    // Checked as a box is: leaving the grid or its window, and every save,
    // commits the cell being typed.
    bool hasValidateHandler() const override { return true; }
    bool runValidate() override { return !commitEdit(); }
    QWidget* validatingWidget() override { return this; }
    bool pressLeavesTyping(const QWidget* hit) const override;
    bool checksOwnTab() const override { return true; }
    // The cell being typed shows what its row holds again.
    bool canPutBack() const override { return editor_ && isUnchecked(); }
    void putBack() override
    {
        cancelEdit();
        setUnchecked(false);
    }
    // No cell is being typed: a refused one shows what its row holds.
    bool showsPassed() const override { return !editor_; }

    // Scrolls the current row into view (whatever column is current).
    void scrollToCurrentRow();

    // Geometry in twips within the grid, for pick lists laid over a cell.
    int rowTopTwips(int row) const;
    int columnLeftTwips(int column) const;

    // The columns share the grid's width: when the values would make them
    // wider, text columns give back first what their values added, then
    // down to their captions; a value is cut at its column's edge. Money
    // columns keep their width.
    void setColumnsFitWidth(bool fit);

    void setAllowUpdate(bool allow) { model_->setAllowUpdate(allow); }
    // A grid the user types into, locked against it: no cell takes an edit
    // and the grid has the locked look (syscolor.h).
    void setLocked(bool locked);
    bool isLocked() const;

    // Ctrl+Tab and Ctrl+Shift+Tab leave the grid for the next or previous
    // control of the window; Tab alone walks the cells.
    static bool isLeaveKey(const QKeyEvent* key);
    void leaveGrid(bool forward);
    // Tab at the last cell and Shift+Tab at the first leave the grid too,
    // rather than wrapping round to its other end.
    bool isEdgeTab(const QKeyEvent* key) const;
    // Leaves the grid when `key` is one of those; false for any other key.
    bool leaveByKey(const QKeyEvent* key);
    // What a cell of `column` lets be typed into it: a money cell the
    // characters of an amount only.
    static const QRegularExpression& moneyCellCharacters();
    bool cellTakes(int column, const QString& typed) const;
    // The focus last came in by Tab or Shift+Tab (not by a click or from code).
    bool enteredByTab() const { return enteredByTab_; }
    void setAllowAddNew(bool allow) { model_->setAllowAddNew(allow); }
    // A cell typed into elsewhere (a pick list laid over it): `takes` is
    // asked whenever the user would open the grid's own editor on a cell (a
    // key, F2, a click, Tab or Enter carrying the typing on) and, taking the
    // edit there, returns true; the grid then opens no editor of its own.
    void setEditElsewhere(std::function<bool(const QModelIndex& cell, QEvent* event)> takes)
    {
        editElsewhere_ = std::move(takes);
    }

signals:
    // Every keystroke in the cell being edited.
    void Change();
    void BeforeColUpdate(int column, const QString& oldValue, bool& cancel);
    void AfterColUpdate(int column);
    // The edit of a cell ended (committed or not).
    void AfterColEdit(int column);
    // The current cell moved; told the row and column left.
    void RowColChange(int lastRow, int lastCol);
    // A key the cell being edited does not take (a letter in a money cell)
    // was dropped.
    void KeyRefused(int column);
    void DblClick();
    void GotFocus();
    void LostFocus();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    friend class GridDelegate;
    void init();
    void applyColumns();
    void measureColumns(int firstRow, int lastRow, bool fresh);
    // The pass over the rows a reading left due, if it is still due.
    void measureRowsDue();
    void fitColumns();
    void followRecordset(int row);
    // The first (or last) shown column, editable ones first.
    int entryColumn(int row, bool first) const;
    // The shown columns in the order they stand, from the left or the right.
    QList<int> shownColumns(bool leftFirst) const;

    RecordsetModel* model_ = nullptr;
    QPointer<QLineEdit> editor_;
    int editColumn_ = -1;
    bool syncing_ = false;
    QList<int> needed_; // each column's width before the last one fills up
    QList<int> set_;     // each column's set width, at least its caption's
    QList<int> caption_; // each column's caption width
    QList<int> content_; // each column's widest value; -1: not measured yet
    bool fitWidth_ = false;
    int shiftOnInsert_ = 0; // rows coming in above the top row in view
    // Shown with a current row the view has not scrolled to yet (it was not
    // laid out): rows coming in keep that row in view until the user scrolls.
    bool showCurrent_ = false;
    bool fitting_ = false;
    bool rowsDue_ = false; // read again: the rows are measured once the columns are set
    bool enteredByTab_ = false;
    std::function<bool(const QModelIndex&, QEvent*)> editElsewhere_;
    bool carrying_ = false; // Tab or Enter takes the typing on to the next cell
    // A click on the current cell opens it a moment later: that edit is the
    // click's, not one from code.
    QPersistentModelIndex clickedOpen_;
    // The editor being opened came without a click or a key of its own (the
    // typing carried on by Tab or Enter, or code): its first click selects.
    bool openedUnclicked_ = false;
    // Last: ends first, and with it the delegate that filters the cell
    // editors (lifetime.h).
    Lifetime life_;
};

} // namespace qm::ui
