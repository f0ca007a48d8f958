#pragma once
#include <utility>
#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>

#include "platform/data.h"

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
    // A money column: right-aligned, and a grid fitting its columns to its
    // width never cuts it.
    void setColumnMoney(int column, bool money);
    bool isColumnMoney(int column) const;
    // By caption first, then by field name; -1 when none.
    int columnIndex(const QString& captionOrField) const;

    // A text a cell shows in place of its row's value, the row left as it
    // is: what typing another cell of the row would make of it, until that
    // typing is committed or dropped. Cleared by clearShownInPlace() and
    // whenever rows come, go or are read again.
    void showInPlace(int row, int column, const QString& text);
    void clearShownInPlace();

    // Cells accept edits (the grid's AllowUpdate).
    void setAllowUpdate(bool allow);
    bool allowUpdate() const { return allowUpdate_; }
    // A value BeforeColUpdate cancelled since the last call.
    bool takeRefused() { return std::exchange(refused_, false); }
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
        bool money = false;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };
    int records() const;

    QPointer<qm::data::Recordset> rs_;
    QList<QMetaObject::Connection> links_;
    QHash<int, ColumnSetting> columns_;
    QHash<QPair<int, int>, QString> inPlace_; // (row, column): shown text
    bool allowUpdate_ = true;
    bool refused_ = false;
    bool allowAddNew_ = false;
    bool takesNewLine_ = false; // the rows being inserted replace the new-row line
};

} // namespace qm::ui
