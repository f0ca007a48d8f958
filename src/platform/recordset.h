#pragma once
#include "platform/column.h"
#include "platform/connection.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qm::data {

enum class RowStatus { Unchanged, Modified, New, Deleted };

// Positions: 0-based "row" arguments below index the visible rows (after
// filter and sort), the same numbering the signals use. AbsolutePosition is
// 1-based as the windows show it.
class Recordset : public QObject {
    Q_OBJECT
public:
    static constexpr int PosUnknown = -1;
    static constexpr int PosBOF = -2;
    static constexpr int PosEOF = -3;
    using Bookmark = qint64; // stable identity of a row within this set

    explicit Recordset(QObject* parent = nullptr);
    ~Recordset() override;

    // Reads the whole result. A single-table SELECT gets each row's rowid and
    // can be written back; joins, aggregates, DISTINCT, GROUP BY and UNION are
    // read-only. Pending changes of an earlier open are dropped. Sort and
    // filter are cleared; the first row is current.
    void open(const Connection& connection, const QString& sql, const Params& params = {});
    // Like open, for a long list whose last rows are looked at first: reads
    // the `firstRows` newest rows (by rowid) now and the rest, newest first,
    // in steps while the program waits for the user, each step a statement
    // of its own. Until the last step, readCount() counts the visible rows
    // read, rows read later go before those held (a view sorted again when
    // they do not sort first) and absolutePosition() counts within what is
    // read; anything that needs every row (recordCount, a move other than
    // setCurrentRow, find, an edit, a save) reads the rest first. A
    // statement that cannot be written back is read whole, as by open.
    void openLastFirst(const Connection& connection, const QString& sql, const Params& params, int firstRows);
    bool isReadingRest() const;
    // Reads the rows not read yet now.
    void readAll() const;
    // In-memory set with text fields of the given widths; no connection.
    void openDisconnected(const QList<Column>& fields);
    static std::unique_ptr<Recordset> createDisconnected(const QList<Column>& fields,
                                                         QObject* parent = nullptr);
    void close();
    bool isOpen() const;
    bool isReadOnly() const;
    bool isDisconnected() const;
    QString sql() const;
    QString tableName() const; // "" unless writable

    // Re-reads with the same statement; pending changes are lost. Sort and
    // filter stay; the first row becomes current.
    void requery();

    // Fields
    int fieldCount() const;
    QString fieldName(int column) const;
    int fieldWidth(int column) const; // 0 unknown
    int fieldIndex(const QString& name) const; // first match, ignoring case; -1

    // Current row. Reading with no current row or an unknown name throws.
    QString field(const QString& name) const; // NULL reads as ""
    QString fieldOrBlank(const QString& name) const; // NULL reads as " "
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const;
    // The value as last read from the table: as stored when the set was
    // opened, or as stored now after a save met a change made elsewhere.
    QVariant originalValue(const QString& name) const;
    void setField(const QString& name, const QString& text);
    void setValue(const QString& name, const QVariant& value); // null = NULL
    RowStatus status() const;

    // Any visible row, for a grid model.
    QVariant valueAt(int row, int column) const;
    // The value as last read from the table (null for a row added here).
    QVariant originalValueAt(int row, int column) const;
    // Whether the row as last read differs from the values read before
    // (the first of them, as many as were kept): changed elsewhere since.
    bool readDiffersFrom(int row, const QList<QVariant>& before) const;
    void setValueAt(int row, int column, const QVariant& value);
    RowStatus statusAt(int row) const;

    // Navigation
    bool isEOF() const;
    bool isBOF() const;
    int recordCount() const; // visible rows
    int readCount() const;   // visible rows read so far
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int absolutePosition() const; // 1-based or PosBOF/PosEOF/PosUnknown
    void setAbsolutePosition(int position);
    int currentRow() const; // 0-based visible row, -1 when none
    void setCurrentRow(int row); // -1 or out of range: EOF
    Bookmark bookmark() const; // -1 when no current row
    Bookmark bookmarkAt(int row) const; // of a visible row; -1 out of range
    bool moveToBookmark(Bookmark mark); // false when not visible

    // Filter: "Col op 'literal'" joined by AND/OR, parentheses, op one of
    // = <> < > <= >= LIKE (with * or % and _ or ?). Comparison ignores ASCII
    // case like the database. "" removes the filter. Throws Other when it
    // cannot be parsed. The first row becomes current.
    void setFilter(const QString& criteria);
    // Only the rows whose last batch update conflicted or failed.
    void setFilterConflicting();
    QString filter() const;
    bool isFilterConflicting() const;

    // "Col1, Col2 DESC": stable, ignoring ASCII case, NULL first. "" = read
    // order. The current row stays current.
    void setSort(const QString& sort);
    QString sort() const;

    // One condition, same syntax as a filter; searches forward (or backward)
    // from the current row, skipping `skip` rows first. Not found: EOF (BOF).
    bool find(const QString& criteria, int skip = 0, bool forward = true);

    // Editing. addNew appends a row (all NULL) at the end and makes it current.
    void addNew();
    // Ends the edit of the current row (moves end it too).
    void update();
    // Undoes the edits of the current row since it became current; a row
    // added and not yet updated is removed.
    void cancelUpdate();
    // Marks the current row deleted and hides it; it stays current until a
    // move (MoveNext goes to the row after it).
    void deleteCurrent();

    // Columns whose stored value the program works out itself in the same
    // write (a running balance, a total of rows): a change made to them
    // elsewhere since they were read is no conflict, and each is written
    // only where this set changed it. Kept across open() and close().
    void setWorkedOut(const QStringList& columns);
    QStringList workedOut() const;

    bool hasPendingChanges() const;
    // A row added or deleted here, or a value other than the one read: what
    // a user would lose (a value written back to what was read is none, nor
    // a worked-out column's).
    bool holdsEdits() const;
    // Writes every new, modified and deleted row in one transaction. Each
    // change is checked against the values originally read; a row changed or
    // removed meanwhile is a conflict: what is stored now becomes the row as
    // read, with this set's own edits on top, so that the next save stores
    // the edits over the other workstation's (a row removed meanwhile stays
    // removed, see isRemovedAt). On any failure nothing is written,
    // the failing rows are marked (setFilterConflicting) and DataError is
    // thrown (Conflict, Constraint, Locked, ...); the changes stay pending.
    // Inside a caller's transaction the rows count as saved only until that
    // transaction is rolled back: then they are pending again as before the
    // batch (later edits kept), with aboutToReset/reset.
    void updateBatch();
    // Reads the current row again as stored now, with this set's own edits
    // on top, as after a conflict. False, the row left as it was, when it is
    // stored no more (removed elsewhere, or added here and not saved yet).
    bool rereadCurrent();
    // The current row is still stored (under the identity it was read with,
    // whatever its values now); false for a row added here and not saved,
    // or one removed elsewhere.
    bool currentRowStored() const;
    // The identity the current row is stored under (its rowid), as this set
    // holds it; -1 with no current row, or for a row added here and not
    // stored. A row a batch stored inside a caller's transaction has one
    // until that transaction is rolled back.
    qint64 rowIdentity() const;
    // Reads the statement's rows again as stored now, this set's own edits
    // on top: values it did not change follow what is stored, rows stored
    // since come in, a row removed elsewhere goes (or is added anew where
    // this set changed it); its deletes and added rows stay pending. Sort
    // and filter stay, and the current row by its identity.
    void rereadKeepingEdits();
    // A row this set changed that was deleted at another workstation since
    // it was read (a save met it, or a read again found it gone). Its edits
    // stay on show and every save meets it as a conflict, until the window
    // stores it again or lets it go: nothing deleted elsewhere comes back
    // without the user saying so.
    bool isRemovedAt(int row) const;
    // Such a row whose delete was this workstation's own: another window's
    // record set deleted it.
    bool isRemovedHereAt(int row) const;
    QList<int> removedRows() const; // visible rows
    // Stores such a row again with its values, as a new row, at the next save.
    void storeRemovedAgain(int row);
    // The number in `column` a row stored again is written under, given
    // inside the write that stores it by `numberFor(connection, own)` from
    // the number it was read under: its own where that is still free. Kept
    // across open() and close().
    void setStoredAgainNumber(const QString& column,
                              std::function<QVariant(Connection&, const QVariant& own)> numberFor);
    // Lets it go: it leaves the set and nothing of it is stored.
    void dropRemoved(int row);
    // Takes back the pending delete of the row `mark` (its bookmark before
    // deleteCurrent) alone: it shows again, current, with the values it
    // holds (as read, or as stored now after a save met a change to it,
    // with this set's edits on top) and in conflict no more. False when it
    // is no row deleted here, or it was found deleted elsewhere.
    bool undelete(Bookmark mark);
    // Restores every row as read; added rows and rows deleted elsewhere go
    // away, deleted ones return.
    void cancelBatch();
    int conflictCount() const;

signals:
    // For a grid model; rows are visible rows.
    void aboutToReset();
    void reset(); // content, filter or sort changed
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void rowChanged(int row, int column); // column -1: whole row
    // For bound controls.
    void currentRowChanged(int row); // -1: none (BOF/EOF)
    void fieldChanged(const QString& name);
    // A step of openLastFirst's rows came in; `all`: it was the last.
    void moreRowsRead(bool all);

private:
    // Keeps what a batch wrote, as this workstation's own (before accept).
    void rememberWritten(const std::vector<int>& distinct) const;
    // Whether every row a batch met changed (each as read in `asRead`, by
    // its index) holds now only what this workstation's own sets wrote.
    bool changedHere(const std::vector<std::pair<int, QVector<QVariant>>>& asRead) const;
    void openRows(const Connection& connection, const QString& sql, const Params& params, int firstRows);
    void readRestStep();
    void readRest(int count);
    friend class Connection;
    void transactionEnded(int level, bool committed);
    void dropBatchUndo();
    void takeStoredRows();
    // A row of the table as stored now, a value per field; none when it is
    // stored no more.
    std::optional<QVector<QVariant>> storedRow(qint64 rowid) const;
    // What is stored now becomes row `idx` as read, with this set's own
    // edits on top (none: it is stored no more). True when a value shown changed.
    bool takeStored(int idx, const std::optional<QVector<QVariant>>& stored);
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace qm::data
