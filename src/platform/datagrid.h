#pragma once
// A grid over a record set: the grid's current row is the record set's
// current row, and a cell edit is written into that row (the window writes
// the set back with its batch update).
#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include "platform/data.h"

class QLineEdit;

namespace qm::ui {

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(QObject* parent = nullptr);

    void setRecordset(qm::data::Recordset* recordset);
    qm::data::Recordset* recordset() const { return rs_.data(); }

    // Column settings by field index; they stay when the set is reopened.
    void setColumnCaption(int column, const QString& caption);
    QString columnCaption(int column) const; // the field name unless set
    void setColumnWidthTwips(int column, int twips);
    int columnWidthTwips(int column) const; // 0: not set
    void setColumnHidden(int column, bool hidden);
    bool isColumnHidden(int column) const;
    void setColumnLocked(int column, bool locked);
    bool isColumnLocked(int column) const;
    void setColumnAlignment(int column, Qt::Alignment alignment);
    // By caption first, then by field name; -1 when none.
    int columnIndex(const QString& captionOrField) const;

    // Cells accept edits (the grid's AllowUpdate).
    void setAllowUpdate(bool allow);
    bool allowUpdate() const { return allowUpdate_; }
    // A blank line under the last row; typing into it adds a row.
    void setAllowAddNew(bool allow);
    bool allowAddNew() const { return allowAddNew_; }
    bool isAddNewRow(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // Before a cell's new value goes into the row; cancel keeps the old one.
    void BeforeColUpdate(int column, const QString& oldValue, bool& cancel);
    void AfterColUpdate(int column);
    // Captions, widths, hidden columns changed.
    void columnsChanged();

private:
    struct ColumnSetting {
        QString caption;
        int widthTwips = 0;
        bool hidden = false;
        bool locked = false;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };
    int records() const;

    QPointer<qm::data::Recordset> rs_;
    QList<QMetaObject::Connection> links_;
    QHash<int, ColumnSetting> columns_;
    bool allowUpdate_ = true;
    bool allowAddNew_ = false;
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    explicit DataGrid(const QString& objectName, QWidget* parent = nullptr);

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

    // Geometry in twips within the grid, for pick lists laid over a cell.
    int rowTopTwips(int row) const;
    int columnLeftTwips(int column) const;

    void setAllowUpdate(bool allow) { model_->setAllowUpdate(allow); }
    void setAllowAddNew(bool allow) { model_->setAllowAddNew(allow); }

signals:
    // Every keystroke in the cell being edited.
    void Change();
    void BeforeColUpdate(int column, const QString& oldValue, bool& cancel);
    void AfterColUpdate(int column);
    // The edit of a cell ended (committed or not).
    void AfterColEdit(int column);
    // The current cell moved; told the row and column left.
    void RowColChange(int lastRow, int lastCol);
    void DblClick();
    void GotFocus();
    void LostFocus();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class GridDelegate;
    void init();
    void applyColumns();
    void measureColumns(int firstRow, int lastRow, bool fresh);
    void fitColumns();
    void followRecordset(int row);

    RecordsetModel* model_ = nullptr;
    QPointer<QLineEdit> editor_;
    int editColumn_ = -1;
    bool syncing_ = false;
    QList<int> needed_; // each column's width before the last one fills up
    bool fitting_ = false;
};

// Cell editor that reports each keystroke to its grid.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid* grid);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    DataGrid* grid_;
};

} // namespace qm::ui
