/*
 * Presents a Recordset to Qt views as a table of texts, with an optional blank line below the last
 * record. Nothing is copied: row and column counts and values are read from the set on demand, and
 * its signals are turned into the begin/end calls Qt requires around each change. Edits travel the
 * other way through setData, which writes to the set and leaves the repaint to the set's
 * rowChanged signal. Column settings are kept here by index, apart from the set.
 */
#include "platform/recordsetmodel.h"

#include <utility>

namespace qm::ui {

using qm::data::Recordset;

RecordsetModel::RecordsetModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void RecordsetModel::setRecordset(Recordset* recordset)
{
    // The swap happens inside one reset because rowCount() and columnCount() answer from rs_. The
    // old links go first, so the former set can no longer drive this model.
    beginResetModel();
    for (const auto& c : links_)
        disconnect(c);
    links_.clear();
    rs_ = recordset;
    if (rs_) {
        // The reset opened here is closed by the reset signal, so the two signals must come in
        // pairs.
        links_ << connect(rs_, &Recordset::aboutToReset, this, [this] {
            beginResetModel();
            inPlace_.clear();
        });
        links_ << connect(rs_, &Recordset::reset, this, [this] {
            endResetModel();
            emit columnsChanged();
        });
        links_ << connect(rs_, &Recordset::rowsAboutToBeInserted, this, [this](int first, int last) {
            // A row added at the end takes the place of the new-row line,
            // which moves down: a cell being typed there stays in its row.
            takesNewLine_ = allowAddNew_ && first == records();
            // With 3 records the blank line is row 3. Appending one record gives first = 3, so row
            // 4 is announced: old row 3 becomes the record and row 4 the new blank line. This
            // relies on records() still giving the old count here.
            const int shift = takesNewLine_ ? 1 : 0;
            inPlace_.clear();
            beginInsertRows({}, first + shift, last + shift);
        });
        links_ << connect(rs_, &Recordset::rowsInserted, this, [this](int first) {
            endInsertRows();
            // The view was told of a row further down, so it has to be asked to repaint row first,
            // which turned from blank line into record.
            if (std::exchange(takesNewLine_, false))
                emit dataChanged(index(first, 0), index(first, columnCount() - 1));
        });
        links_ << connect(rs_, &Recordset::rowsAboutToBeRemoved, this, [this](int first, int last) {
            beginRemoveRows({}, first, last);
            inPlace_.clear();
        });
        links_ << connect(rs_, &Recordset::rowsRemoved, this, [this] { endRemoveRows(); });
        links_ << connect(rs_, &Recordset::rowChanged, this, [this](int row, int column) {
            // A negative column means the whole row changed.
            if (column < 0)
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
            else
                emit dataChanged(index(row, column), index(row, column));
        });
        // The set is not owned here. QPointer is already null when destroyed is emitted, so this
        // reset makes views read an empty table.
        links_ << connect(rs_, &QObject::destroyed, this, [this] {
            beginResetModel();
            endResetModel();
        });
    }
    endResetModel();
    emit columnsChanged();
}

int RecordsetModel::records() const
{
    // Rows still being read come in as they are read.
    return rs_ && rs_->isOpen() ? rs_->readCount() : 0;
}

bool RecordsetModel::isAddNewRow(int row) const
{
    return allowAddNew_ && row == records();
}

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent gives 0 because table cells have no children. A closed set has no blank line
    // either.
    if (parent.isValid() || !rs_ || !rs_->isOpen())
        return 0;
    return records() + (allowAddNew_ ? 1 : 0);
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !rs_ || !rs_->isOpen())
        return 0;
    return rs_->fieldCount();
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !rs_)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columns_.value(index.column()).alignment);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // This comes before valueAt() because the set holds no record for the blank line.
    if (isAddNewRow(index.row()))
        return QString();
    if (const auto shown = inPlace_.constFind({index.row(), index.column()}); shown != inPlace_.constEnd())
        return *shown;
    const QVariant v = rs_->valueAt(index.row(), index.column());
    // Null reads as empty text, so setData sees empty text entered over a null as no change and
    // the null stays.
    return v.isNull() ? QString() : v.toString();
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return isAddNewRow(section) ? QStringLiteral("*") : QString();
    return columnCaption(section);
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A hidden column is the program's own (a row's link to its document,
    // its number): no key typed into the grid ever reaches it.
    const ColumnSetting column = columns_.value(index.column());
    if (allowUpdate_ && rs_ && !rs_->isReadOnly() && !column.locked && !column.hidden)
        f |= Qt::ItemIsEditable;
    return f;
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !rs_ || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int column = index.column();
    const QString text = value.toString();
    const bool adding = isAddNewRow(index.row());
    const QString old = adding ? QString() : data(index, Qt::EditRole).toString();
    // The blank line skips this test, so even an empty text committed there adds a record.
    if (!adding && text == old)
        return false;
    bool cancel = false;
    emit BeforeColUpdate(column, old, cancel);
    // Listeners answer through the reference, so they must be connected directly. Since false is
    // also returned for an unchanged text, refused_ records the refusal until takeRefused() reads
    // it.
    if (cancel) {
        refused_ = true;
        return false;
    }
    // setValue() takes no row, so the set must first stand on the row being edited. Doing this
    // only after BeforeColUpdate means a cancelled entry adds no record and moves nothing.
    if (adding) {
        rs_->addNew();
    } else if (rs_->currentRow() != index.row()) {
        rs_->setCurrentRow(index.row());
    }
    rs_->setValue(rs_->fieldName(column), text);
    emit AfterColUpdate(column);
    return true;
}

void RecordsetModel::showInPlace(int row, int column, const QString& text)
{
    const QPair<int, int> cell{row, column};
    if (const auto shown = inPlace_.constFind(cell); shown != inPlace_.constEnd() && *shown == text)
        return;
    inPlace_.insert(cell, text);
    emit dataChanged(index(row, column), index(row, column));
}

void RecordsetModel::clearShownInPlace()
{
    // The keys are copied and the hash emptied before any signal, so views reading back through
    // data() get the row's own values, and a listener may call showInPlace() without disturbing
    // the loop.
    const QList<QPair<int, int>> cells = inPlace_.keys();
    inPlace_.clear();
    for (const auto& [row, column] : cells)
        emit dataChanged(index(row, column), index(row, column));
}

void RecordsetModel::setColumnCaption(int column, const QString& caption)
{
    // Testing contains() as well lets a column's first setting be stored and announced even when
    // it equals the default.
    if (columns_.contains(column) && columns_.value(column).caption == caption)
        return;
    columns_[column].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString RecordsetModel::columnCaption(int column) const
{
    const QString c = columns_.value(column).caption;
    if (!c.isEmpty() || !rs_ || column >= rs_->fieldCount())
        return c;
    return rs_->fieldName(column);
}

void RecordsetModel::setColumnWidthTwips(int column, int twips)
{
    if (columns_.contains(column) && columns_.value(column).widthTwips == twips)
        return;
    columns_[column].widthTwips = twips;
    emit columnsChanged();
}

int RecordsetModel::columnWidthTwips(int column) const
{
    return columns_.value(column).widthTwips;
}

void RecordsetModel::setColumnHidden(int column, bool hidden)
{
    if (columns_.contains(column) && columns_.value(column).hidden == hidden)
        return;
    columns_[column].hidden = hidden;
    emit columnsChanged();
}

bool RecordsetModel::isColumnHidden(int column) const
{
    return columns_.value(column).hidden;
}

void RecordsetModel::setColumnLocked(int column, bool locked)
{
    // No signal is sent; flags() reads the lock each time it is asked.
    columns_[column].locked = locked;
}

bool RecordsetModel::isColumnLocked(int column) const
{
    return columns_.value(column).locked;
}

void RecordsetModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    columns_[column].alignment = alignment;
    // An empty table has no last row to build an index from.
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

void RecordsetModel::setColumnMoney(int column, bool money)
{
    // An unchanged flag returns early and keeps an alignment set separately. Turning money off
    // sets left alignment, not whatever was there before.
    if (columns_.value(column).money == money)
        return;
    columns_[column].money = money;
    setColumnAlignment(column, (money ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

bool RecordsetModel::isColumnMoney(int column) const
{
    return columns_.value(column).money;
}

int RecordsetModel::columnIndex(const QString& captionOrField) const
{
    // The leftmost match wins, and a caption beats a field name: if column 0 is captioned Amount
    // and field 3 is named Amount, the result is 0. The fallback finds fields whose name is
    // covered by a caption.
    for (int c = 0; c < columnCount(); ++c)
        if (columnCaption(c) == captionOrField)
            return c;
    return rs_ ? rs_->fieldIndex(captionOrField) : -1;
}

void RecordsetModel::setAllowUpdate(bool allow)
{
    allowUpdate_ = allow;
}

void RecordsetModel::setAllowAddNew(bool allow)
{
    if (allow == allowAddNew_)
        return;
    // The blank line's index equals the record count whether it is being added or removed. The
    // flag changes between the begin and end calls because rowCount() depends on it.
    const int line = records();
    if (allow) {
        beginInsertRows({}, line, line);
        allowAddNew_ = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, line, line);
        allowAddNew_ = false;
        endRemoveRows();
    }
}

} // namespace qm::ui
