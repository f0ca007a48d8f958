#pragma once
// Data layer over SQLite: a connection that opens an existing company file,
// and a client-side record set that edits rows in memory and writes them back
// in one optimistic batch. Tables have no keys, so a row is known by its
// rowid and checked against the values it was read with.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <stdexcept>

struct sqlite3;

namespace qm::data {

// What went wrong, so a window can choose its message ("Database Locked",
// "Data Edit/Save", ...).
enum class ErrorKind {
    Locked,      // another workstation holds the file (busy/locked)
    Constraint,  // the database refused a value (too long for its column)
    Conflict,    // a batch update found rows changed or deleted by someone else
    MissingFile, // data-source definition or database file not found
    ReadOnly,    // the record set cannot be written back (join, aggregate)
    Other,
};

class DataError : public std::runtime_error {
public:
    DataError(ErrorKind kind, const QString& message);
    ErrorKind kind() const { return kind_; }
    QString message() const { return message_; }

private:
    ErrorKind kind_;
    QString message_;
};

// A null QVariant binds NULL; everything else binds as text, except integral
// and floating types which bind as numbers.
using Params = QVariantList;

struct QueryResult {
    QStringList columns;
    QVector<QVector<QVariant>> rows; // NULL is a null QVariant, text a QString

    int columnIndex(const QString& name) const; // first match, ignoring case; -1
    // Text of a cell; NULL reads as "".
    QString text(int row, const QString& column) const;
    bool isEmpty() const { return rows.isEmpty(); }
};

// A copyable handle; copies share one SQLite connection (a record set keeps
// one so it can write back and requery).
// Layout of the company file this program writes, kept in the file's
// PRAGMA user_version. Files made before it was recorded read 0.
inline constexpr int kSchemaVersion = 1;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&);
    Connection& operator=(const Connection&);

    // "FILEDSN=<path of the .dsn>": the database path is line 14 of the
    // definition without its first four characters ("DBQ=").
    static Connection open(const QString& connectString);
    // An existing database file, read/write; never creates one.
    static Connection openFile(const QString& databasePath);
    // A new (or existing) database file, created when missing. For setup.
    static Connection createFile(const QString& databasePath);

    // Throws MissingFile when the definition cannot be read or is short.
    static QString databasePathFromDsn(const QString& dsnPath);
    // The path after "FILEDSN=" (case-insensitive prefix); "" when absent.
    static QString dsnPathFromConnectString(const QString& connectString);

    bool isOpen() const;
    void close(); // closes for every copy
    QString databasePath() const;
    void setBusyTimeout(int milliseconds); // default 5000

    // Rows changed by an INSERT/UPDATE/DELETE.
    int execute(const QString& sql, const Params& params = {});
    QueryResult query(const QString& sql, const Params& params = {});
    qint64 lastInsertRowId() const;

    // Nested calls use savepoints, so a batch inside a caller's transaction
    // stays part of it. The outermost begin takes the write lock at once.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    sqlite3* handle() const;

private:
    struct Impl;
    explicit Connection(std::shared_ptr<Impl> impl);
    static std::shared_ptr<Impl> openImpl(const QString& path, bool create);
    // Tells record sets that saved a batch inside the level that ended.
    void transactionEnded(int level, bool committed);
    std::shared_ptr<Impl> d_;
    friend class Recordset;
};

// Rolls back on scope exit unless committed.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

private:
    Connection& c_;
    bool open_ = true;
};

// A field of a disconnected record set, or a column of a table.
struct Column {
    QString name;
    int width = 0; // characters; 0 = unlimited
};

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
    void setField(const QString& name, const QString& text);
    void setValue(const QString& name, const QVariant& value); // null = NULL
    RowStatus status() const;

    // Any visible row, for a grid model.
    QVariant valueAt(int row, int column) const;
    void setValueAt(int row, int column, const QVariant& value);
    RowStatus statusAt(int row) const;

    // Navigation
    bool isEOF() const;
    bool isBOF() const;
    int recordCount() const; // visible rows
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int absolutePosition() const; // 1-based or PosBOF/PosEOF/PosUnknown
    void setAbsolutePosition(int position);
    int currentRow() const; // 0-based visible row, -1 when none
    void setCurrentRow(int row); // -1 or out of range: EOF
    Bookmark bookmark() const; // -1 when no current row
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

    bool hasPendingChanges() const;
    // Writes every new, modified and deleted row in one transaction. Each
    // change is checked against the values originally read; a row changed or
    // removed meanwhile is a conflict. On any failure nothing is written,
    // the failing rows are marked (setFilterConflicting) and DataError is
    // thrown (Conflict, Constraint, Locked, ...); the changes stay pending.
    // Inside a caller's transaction the rows count as saved only until that
    // transaction is rolled back: then they are pending again as before the
    // batch (later edits kept), with aboutToReset/reset.
    void updateBatch();
    // Restores every row as read; added rows go away, deleted ones return.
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

private:
    friend class Connection;
    void transactionEnded(int level, bool committed);
    void dropBatchUndo();
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Schema of our own: every column TEXT COLLATE NOCASE with a width CHECK;
// NULL allowed; no keys. Only built-in collations and functions so the
// plain sqlite3 tool can still read a company file.
struct TableDef {
    QString name;
    QList<Column> columns;
};

QString createTableSql(const TableDef& table);
QString createIndexSql(const QString& indexName, const QString& table, const QStringList& columns);
// Double quotes an identifier.
QString quoteIdentifier(const QString& name);
// Creates the file and its tables in one transaction; on failure the new
// file is removed and DataError thrown. An existing file is an error.
void createDatabase(const QString& databasePath, const QList<TableDef>& tables);

} // namespace qm::data
