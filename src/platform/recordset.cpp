/*
 * Holds the rows of a query in memory, lets a window browse, filter, sort and edit them, and
 * writes the edits back in one transaction. Rows stay in `rows` until the set is opened again or
 * closed; `view` lists the indices of those shown and `pos` is a place in `view`. Edits change
 * only `cur` and `status`; updateBatch() turns them into SQL, checks updates and deletes against
 * `orig`, and on a conflict takes in the stored values and throws. A set opened newest rows first
 * reads on from a timer, and calls that need every row finish that reading first.
 */
#include "platform/recordset.h"

#include "platform/connectionimpl.h"
#include "platform/filterparser.h"
#include "platform/lockwait.h"
#include "platform/schemabuilder.h"
#include "platform/sqlitestatement.h"
#include "platform/storedtext.h"
#include "platform/transaction.h"

#include <QHash>
#include <QRegularExpression>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace qm::data {

using namespace detail;

// All state of the set. Appending to `rows` leaves the stored indices good; readRest() puts rows
// in front, and so has to shift `view`, `editIdx` and `deletedIdx`.
struct Recordset::Impl {
    struct Row {
        // Identity within this set, used as the Bookmark. It stays with the row when others are
        // inserted before it or the view is sorted, which an index does not.
        qint64 id = 0;
        // The SQLite rowid, or -1 for a row not stored yet and for sets read without one.
        qint64 rowid = -1;
        // One value per field in each: `orig` is what the database held when last read or written,
        // `cur` what is shown. A cell is edited where the two differ.
        QVector<QVariant> orig, cur;
        RowStatus status = RowStatus::Unchanged;
        // Set by updateBatch() on the rows it could not write, and kept until the next save, so
        // that the window can list them.
        bool conflict = false;
        bool gone = false; // dropped from the set (written delete, cancelled add)
        // Changed here and deleted at another workstation since: its edits
        // wait until the window stores it again as new or lets it go.
        bool removed = false;
        // Such a row the window stores again, with the number it was read
        // under: the write gives it that number where it is free.
        bool again = false;
        // Kept apart from `cur`, which a save that failed may already have given another number;
        // the next try asks for this one again.
        QVariant againOwn;
    };

    bool open = false;
    bool disconnected = false;
    bool readOnly = true;
    Connection conn;
    QString sql;
    Params params;
    // Empty unless the set can be written back.
    QString table;
    QVector<Column> fields;
    QStringList origins; // table column of each field (writable sets)

    std::vector<Row> rows;
    QVector<int> view; // indices into rows, visible order
    int pos = 0;       // index into view; -1 before the first, view.size() after the last
    bool onDeleted = false; // current row was just deleted and left the view at pos
    // Index into `rows` of that deleted row; it counts only while `onDeleted` is set.
    int deletedIdx = -1;
    // Goes on counting when open() reads new rows, so an old bookmark never matches one of them.
    // clear() starts it at 1 again.
    qint64 nextId = 1;

    QStringList workedOut; // left out of the check against what was read
    // The number a row stored again takes, given inside its write.
    QString againColumn;
    std::function<QVariant(Connection&, const QVariant&)> againNumber;

    // The filter as it was given, which requery() needs to set it again after open() has cleared
    // it.
    QString filterText;
    // Excludes `filterExpr`: setting either kind of filter clears the other.
    bool filterConflicting = false;
    std::optional<Expr> filterExpr;
    QString sortText;
    std::vector<std::pair<int, bool>> sortKeys; // column, descending

    // Index into `rows` of the row being edited, -1 for none. At most one row is in edit; a change
    // to another one ends it.
    int editIdx = -1;
    bool editIsNew = false;
    // The values and status cancelUpdate() puts back. Taken at the first change of an edit, not at
    // the last save, so earlier finished edits of the row survive a cancel.
    QVector<QVariant> editSnapshot;
    RowStatus editSnapshotStatus = RowStatus::Unchanged;
    // The row that becomes current again when an added one is cancelled.
    Bookmark beforeAddNew = -1;

    // Rows as they were before each batch saved inside a still open
    // transaction, with the transaction level it belongs to (ascending).
    std::vector<std::pair<int, std::vector<Row>>> batchUndo;

    // The rows of a set opened with openLastFirst() not read yet: those
    // below a rowid, read newest first by `restSql` (rowid bound and row
    // count bound after the statement's own parameters).
    bool restPending = false;
    QString restSql;
    // The lowest rowid held. The next read takes rowids strictly below it, so no row comes twice.
    qint64 restBelow = 0;
    QTimer* restTimer = nullptr;

    // Empty again, as made; the timer that reads the rest (stopped) and the
    // worked-out columns stay.
    void clear()
    {
        // What has to stay is moved out first, because the assignment below replaces every field.
        QTimer* timer = restTimer;
        if (timer)
            timer->stop();
        QStringList keep = std::move(workedOut);
        QString keepAgain = std::move(againColumn);
        auto keepNumber = std::move(againNumber);
        *this = Impl();
        restTimer = timer;
        workedOut = std::move(keep);
        againColumn = std::move(keepAgain);
        againNumber = std::move(keepNumber);
    }

    // Negative when `a` comes first. The first key that differs decides, with its sign turned for
    // a descending one; 0 leaves the order to the stable sort.
    int compareKeys(const Row& a, const Row& b) const
    {
        for (const auto& [col, desc] : sortKeys) {
            const int c = compareValues(a.cur.at(col), b.cur.at(col));
            if (c != 0)
                return desc ? -c : c;
        }
        return 0;
    }

    // Of two fields with the same name the first is found; -1 for none.
    int columnOf(const QString& name) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    int requireColumn(const QString& name) const
    {
        const int c = columnOf(name);
        if (c < 0)
            throw DataError(ErrorKind::Other, QStringLiteral("The record set has no field %1.").arg(name));
        return c;
    }
    // Index into `rows`, -1 for none. On a row just deleted it is still that row, so its values
    // and bookmark can be read although it has left the view.
    int currentIdx() const
    {
        if (onDeleted)
            return deletedIdx;
        return (pos >= 0 && pos < view.size()) ? view.at(pos) : -1;
    }
    int requireCurrent() const
    {
        const int idx = currentIdx();
        if (idx < 0)
            throw DataError(ErrorKind::Other, QStringLiteral("There is no current record."));
        return idx;
    }
    // Gone and deleted rows are hidden under every filter. The expression is tested on `cur`, so
    // an edit can make a row fail it; the row leaves the view only when that is next rebuilt.
    bool visible(const Row& r) const
    {
        if (r.gone || r.status == RowStatus::Deleted)
            return false;
        if (filterConflicting)
            return r.conflict;
        if (filterExpr)
            return evaluate(*filterExpr, r.cur);
        return true;
    }
    // `kept`: rows (by identity) that stay in view whatever the filter
    // makes of them now, live ones only.
    void rebuildView(const std::set<qint64>& kept = {})
    {
        // Filled in the order of `rows`, so that the stable sort leaves rows with equal keys in
        // read order. `pos` is not touched and may point at another row afterwards: the caller has
        // to place it.
        view.clear();
        for (int i = 0; i < int(rows.size()); ++i)
            if (visible(rows[i])
                || (kept.count(rows[i].id) && !rows[i].gone && rows[i].status != RowStatus::Deleted))
                view.push_back(i);
        if (!sortKeys.empty())
            std::stable_sort(view.begin(), view.end(),
                             [this](int a, int b) { return compareKeys(rows[a], rows[b]) < 0; });
    }
    // Place in the view of an index into `rows`; -1 when the row is hidden.
    int viewPosOf(int idx) const { return int(view.indexOf(idx)); }
    // Every row a prepared statement gives, numbered from `nextId` on; with
    // `withRowid` its first column is the rowid.
    static std::vector<Row> readRows(sqlite3* db, sqlite3_stmt* s, bool withRowid, qint64& nextId)
    {
        std::vector<Row> rows;
        const int n = sqlite3_column_count(s);
        // With a rowid in front, statement column 1 becomes cell 0.
        const int first = withRowid ? 1 : 0;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            Row r;
            // The counter is the caller's: openRows() passes a copy, readRest() the set's own.
            r.id = nextId++;
            r.rowid = withRowid ? sqlite3_column_int64(s, 0) : -1;
            r.cur.resize(n - first);
            for (int i = first; i < n; ++i)
                r.cur[i - first] = columnValue(s, i);
            // Equal at the start, which is what makes the row count as unedited.
            r.orig = r.cur;
            rows.push_back(std::move(r));
        }
        // The loop ends on an error as well as after the last row; only SQLITE_DONE means that
        // every row was read.
        if (rc != SQLITE_DONE)
            fail(db, rc, QString());
        return rows;
    }
    // A cancelled add keeps the status New, so gone rows have to be left out by their flag.
    bool hasPending() const
    {
        return std::any_of(rows.begin(), rows.end(),
                           [](const Row& r) { return !r.gone && r.status != RowStatus::Unchanged; });
    }
};

Recordset::Recordset(QObject* parent) : QObject(parent), d_(std::make_unique<Impl>()) {}
// The connection's list of sets with saved batches must not keep an entry for a set that no longer
// exists.
Recordset::~Recordset() { dropBatchUndo(); }

// Gives up the chance to bring saved batches back after a rollback. The set is on the connection's
// list exactly while it holds such batches, so with none there is nothing to take off.
void Recordset::dropBatchUndo()
{
    if (d_->batchUndo.empty())
        return;
    d_->batchUndo.clear();
    if (auto& impl = d_->conn.d_) {
        auto& v = impl->batchSets;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

// Settles the batches saved inside a transaction level that has ended. A commit of level 2 hands
// its batches to level 1, where a rollback can still undo them; a commit of level 1 makes them
// final. A rollback takes out the batches of that level and deeper ones, and makes their rows
// pending again.
void Recordset::transactionEnded(int level, bool committed)
{
    auto& undo = d_->batchUndo;
    std::vector<std::vector<Impl::Row>> back; // newest first
    if (committed) {
        if (level <= 1)
            undo.clear();
        else
            for (auto& u : undo)
                if (u.first >= level)
                    u.first = level - 1; // now part of the enclosing level
    } else {
        // The list ascends by level, so the batches to undo are all at its end.
        while (!undo.empty() && undo.back().first >= level) {
            back.push_back(std::move(undo.back().second));
            undo.pop_back();
        }
    }
    if (undo.empty()) {
        auto& v = d_->conn.d_->batchSets;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    if (back.empty())
        return;

    // Nothing of those batches was stored: their rows are pending again.
    // Edits made since are kept on top.
    update();
    // Taken before any row changes; it names a deleted current row as well.
    const Bookmark keep = bookmark();
    emit aboutToReset();
    auto& rows = d_->rows;
    // Rows are matched by their identity, never by their place: rows read
    // since may stand before them.
    std::map<qint64, size_t> byId;
    for (size_t i = 0; i < rows.size(); ++i)
        byId[rows[i].id] = i;
    // Newest batch first, so the oldest snapshot is applied last and its `orig` and `rowid` stand:
    // the state before the first of the undone saves.
    for (const auto& snap : back) {
        for (const Impl::Row& s : snap) {
            const auto at = byId.find(s.id);
            if (s.gone || at == byId.end())
                continue;
            Impl::Row& r = rows[at->second];
            // Either the undone save wrote the delete, which left the row gone, or the row was
            // deleted after that save.
            const bool deletedSince = r.gone || r.status == RowStatus::Deleted;
            // A row the undone save had inserted gets its -1 back, since nothing is stored under
            // the rowid it was given.
            r.rowid = s.rowid;
            r.orig = s.orig;
            r.conflict = s.conflict;
            if (s.status == RowStatus::New) {
                r.gone = deletedSince; // never stored, nothing to delete
                r.status = RowStatus::New;
            } else if (s.status == RowStatus::Deleted || deletedSince) {
                // The row is in the database again, so its delete becomes pending once more and is
                // no longer done with.
                r.gone = false;
                r.status = RowStatus::Deleted;
            } else {
                // `cur` still holds the edits, so comparing it with the restored `orig` tells
                // whether something is left to write. Read as "A", saved as "B" and rolled back:
                // `orig` is "A" again, `cur` stays "B", and the row is Modified.
                bool changed = s.status == RowStatus::Modified;
                for (int c = 0; !changed && c < r.cur.size(); ++c)
                    changed = !sameValue(r.cur.at(c), r.orig.at(c));
                r.status = changed ? RowStatus::Modified : RowStatus::Unchanged;
            }
        }
    }
    const int oldPos = d_->pos;
    d_->onDeleted = false;
    // What was on show stays on show: an edit undone (or one kept on top)
    // that the filter would refuse now never takes a row, the current one
    // above all, out from under the window showing it.
    std::set<qint64> shown;
    for (const int i : std::as_const(d_->view))
        shown.insert(rows[i].id);
    d_->rebuildView(shown);
    // The first row is the fallback when the kept one is not in the view.
    d_->pos = 0;
    for (int p = 0; p < d_->view.size(); ++p)
        if (d_->rows[d_->view.at(p)].id == keep)
            d_->pos = p;
    // A current row whose delete was undone is to be deleted again: it stays
    // current, never another row found at its place.
    for (int i = 0; keep >= 0 && i < int(rows.size()); ++i)
        if (rows[i].id == keep && !rows[i].gone && rows[i].status == RowStatus::Deleted) {
            d_->onDeleted = true;
            d_->deletedIdx = i;
            // The place of the gap. It may equal the size of the view, which is right when the
            // deleted row stood last.
            d_->pos = std::clamp(oldPos, 0, int(d_->view.size()));
        }
    emit reset();
    emit currentRowChanged(currentRow());
}

// A set with no database behind it: updateBatch() only accepts its edits in memory. The column
// widths given here are enforced by checkWidth().
std::unique_ptr<Recordset> Recordset::createDisconnected(const QList<Column>& fields, QObject* parent)
{
    auto rs = std::make_unique<Recordset>(parent);
    rs->openDisconnected(fields);
    return rs;
}

namespace {

// "SELECT <list> FROM <one table> [WHERE/ORDER ...]": the only shape that
// can be written back.
bool singleTableSelect(const QString& sql, QString* afterSelect)
{
    // Group 1 is the select list, group 2 the table name, bare or in one of three kinds of quotes.
    // The list is matched lazily, so it ends at the first FROM that a table name follows.
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*select\s+(.+?)\s+from\s+("[^"]+"|\[[^\]]+\]|`[^`]+`|[A-Za-z_][A-Za-z0-9_]*)(\s*(?:$|;|where\b|order\b|limit\b|\s)).*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // One of these words anywhere in the text is enough to make the set read-only.
    static const QRegularExpression notSimple(
        QStringLiteral(R"(\b(join|group\s+by|union|intersect|except|distinct|having)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = shape.match(sql);
    if (!m.hasMatch() || notSimple.match(sql).hasMatch())
        return false;
    // A comma right after the table name means a second table.
    const QString rest = sql.mid(m.capturedEnd(2)).trimmed();
    if (rest.startsWith(u','))
        return false;
    // Hands back the text from the select list on, so that the caller can put the rowid in front:
    // from `SELECT a FROM t` comes `a FROM t`, and openRows() makes `SELECT rowid AS qm_rowid__, a
    // FROM t` of it.
    if (afterSelect)
        *afterSelect = sql.mid(m.capturedStart(1));
    return true;
}

} // namespace

void Recordset::open(const Connection& connection, const QString& sql, const Params& params)
{
    // 0 asks for every row at once.
    openRows(connection, sql, params, 0);
}

void Recordset::openLastFirst(const Connection& connection, const QString& sql, const Params& params, int firstRows)
{
    // At least 1, because 0 would mean reading everything at once.
    openRows(connection, sql, params, std::max(1, firstRows));
}

// Reads into locals and touches the set only when the reading is done, so an exception on the way
// leaves the old rows, filter and position as they were.
void Recordset::openRows(const Connection& connection, const QString& sql, const Params& params, int firstRows)
{
    // A statement with its own order or limit already fixes which rows come and how, so it is not
    // split into parts.
    static const QRegularExpression ordered(QStringLiteral(R"(\b(order\s+by|limit)\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    sqlite3* db = connection.handle();
    Statement st;
    QString afterSelect;
    bool withRowid = false;
    if (singleTableSelect(sql, &afterSelect)) {
        // A table made WITHOUT ROWID has no such column: the prepare fails, and the statement then
        // runs as given, for a read-only set.
        withRowid = prepare(db, QStringLiteral("SELECT rowid AS qm_rowid__, ") + afterSelect, st) == SQLITE_OK;
        if (!withRowid) {
            sqlite3_finalize(st.s);
            st.s = nullptr;
        }
    }
    if (!withRowid)
        if (const int rc = prepare(db, sql, st); rc != SQLITE_OK)
            fail(db, rc, QString());
    bindAll(db, st.s, params);

    const int n = sqlite3_column_count(st.s);
    const int first = withRowid ? 1 : 0;
    QVector<Column> fields;
    QStringList origins;
    QString table;
    // Writing back needs a rowid, and every field has to be a plain column of one and the same
    // table.
    bool writable = withRowid;
    for (int i = first; i < n; ++i) {
        // Width 0 switches the length check off for fields that come from a query.
        fields.push_back({QString::fromUtf8(sqlite3_column_name(st.s, i)), 0});
        // SQLite names a table and column only for a plain column. An expression such as `a || b`
        // gives null here and makes the whole set read-only.
        const char* t = sqlite3_column_table_name(st.s, i);
        const char* o = sqlite3_column_origin_name(st.s, i);
        if (!t || !o) {
            writable = false;
            // An empty entry keeps `origins` in step with `fields`; both are read with the same
            // index.
            origins << QString();
            continue;
        }
        const QString tn = QString::fromUtf8(t);
        if (table.isEmpty())
            table = tn;
        else if (table.compare(tn, Qt::CaseInsensitive) != 0)
            writable = false;
        origins << QString::fromUtf8(o);
    }
    // The newest rows (by rowid) first; the rest are read later, newest
    // first, each step a statement of its own so no lock is held between.
    QString restSql;
    if (firstRows > 0 && withRowid && !ordered.match(afterSelect).hasMatch()) {
        // The statement becomes a subquery, so the bound, order and limit can be put around it
        // whatever WHERE it has.
        const QString inner = QStringLiteral("SELECT rowid AS qm_rowid__, ") + afterSelect;
        restSql = QStringLiteral("SELECT * FROM (%1) WHERE qm_rowid__ < ? ORDER BY qm_rowid__ DESC LIMIT ?").arg(inner);
        sqlite3_finalize(st.s);
        st.s = nullptr;
        if (const int rc = prepare(db, QStringLiteral("SELECT * FROM (%1) ORDER BY qm_rowid__ DESC LIMIT ?").arg(inner), st);
            rc != SQLITE_OK)
            fail(db, rc, QString());
        bindAll(db, st.s, Params(params) << firstRows);
    }
    // A copy of the counter; the set gets the new value only after the read has succeeded.
    qint64 id = d_->nextId;
    std::vector<Impl::Row> rows = Impl::readRows(db, st.s, withRowid, id);
    // A first read that came back full may have left rows behind; a shorter one was everything.
    // With exactly `firstRows` rows in the table, one more step finds nothing and ends the
    // reading.
    const bool restPending = !restSql.isEmpty() && int(rows.size()) == firstRows;
    // Read newest first, held oldest first. With rowids 1 to 1000 and `firstRows` 200, the
    // statement gives 1000 down to 801, and the set then runs from 801 to 1000.
    if (!restSql.isEmpty())
        std::reverse(rows.begin(), rows.end());

    // Has to come while `conn` is still the old connection, whose list this set is on.
    dropBatchUndo();
    emit aboutToReset();
    d_->restPending = restPending;
    d_->restSql = restSql;
    // The front row has the lowest rowid once the order is turned: 801 in the case above.
    d_->restBelow = rows.empty() ? 0 : rows.front().rowid;
    d_->open = true;
    d_->disconnected = false;
    d_->readOnly = !writable;
    d_->conn = connection;
    d_->sql = sql;
    d_->params = params;
    d_->table = writable ? table : QString();
    d_->fields = fields;
    d_->origins = origins;
    d_->rows = std::move(rows);
    d_->nextId = id;
    // Filter and sort refer to the old fields by index, so neither may outlive them.
    d_->filterText.clear();
    d_->filterConflicting = false;
    d_->filterExpr.reset();
    d_->sortText.clear();
    d_->sortKeys.clear();
    d_->editIdx = -1;
    d_->onDeleted = false;
    d_->rebuildView();
    d_->pos = 0;
    emit reset();
    emit currentRowChanged(currentRow());
    if (d_->restPending) {
        if (!d_->restTimer) {
            d_->restTimer = new QTimer(this);
            connect(d_->restTimer, &QTimer::timeout, this, &Recordset::readRestStep);
        }
        // An interval of 0 fires whenever the event loop has nothing else to do, so the window
        // goes on responding between two steps.
        d_->restTimer->start(0);
    } else if (d_->restTimer) {
        d_->restTimer->stop();
    }
}

// One step of the reading in the background. It sets its own pace: straight on after a success, 50
// ms later while a transaction or a wait for a lock is on, 250 ms later after a failure.
void Recordset::readRestStep()
{
    constexpr int kStepRows = 2000;
    if (!d_->restPending) {
        d_->restTimer->stop();
        return;
    }
    // A transaction of the program (this connection's may yet be undone; a
    // restore or an import holds the file) or a statement waiting for a
    // lock beneath these events: read after it.
    if (Connection::anyInTransaction() || LockWait::active()) {
        d_->restTimer->setInterval(50);
        return;
    }
    try {
        // Never waits: another workstation's lock pauses the reading.
        Connection::NoWait quick(d_->conn);
        readRest(kStepRows);
        d_->restTimer->setInterval(0);
    } catch (const DataError&) {
        // Another workstation holds the file: try again a little later;
        // whatever needs every row reads them itself and reports a failure.
        d_->restTimer->setInterval(250);
    }
}

bool Recordset::isReadingRest() const { return d_->restPending; }
// Rows in view so far. Unlike recordCount() it does not make the set read the rest.
int Recordset::readCount() const { return d_->view.size(); }

// Const so that recordCount() and the like can call it: more rows are held afterwards, but the set
// stands for the same records. SQLite takes the limit of -1 as none.
void Recordset::readAll() const
{
    if (d_->restPending)
        const_cast<Recordset*>(this)->readRest(-1);
}

// Reads up to `count` rows below `restBelow`, or all of them when it is negative, and puts them in
// front of those held. Indices into `rows` grow by the number read, and places in the view can
// change, so a caller holding either has to work it out again, as setValueAt() does.
void Recordset::readRest(int count)
{
    sqlite3* db = d_->conn.handle();
    Statement st;
    if (const int rc = prepare(db, d_->restSql, st); rc != SQLITE_OK)
        fail(db, rc, QString());
    bindAll(db, st.s, Params(d_->params) << d_->restBelow << count);
    std::vector<Impl::Row> got = Impl::readRows(db, st.s, true, d_->nextId);
    // Fewer rows than asked for means that the lowest rowid has been reached.
    if (count < 0 || int(got.size()) < count) {
        d_->restPending = false;
        if (d_->restTimer)
            d_->restTimer->stop();
    }
    // The rows are still newest first here, so the last one has the lowest rowid.
    if (!got.empty())
        d_->restBelow = got.back().rowid;
    std::reverse(got.begin(), got.end());
    // Rows of lower rowids than any held go before them in read order; in
    // the view they go first when they sort no later than its first row,
    // else the view is sorted again with the current row kept.
    [&] {
        // A lambda, so that its early returns still lead to the signal after it.
        Impl& d = *d_;
        const int k = int(got.size());
        if (k == 0)
            return;
        // Everything that points into `rows` moves with them: when 300 rows go in front, index 5
        // becomes 305.
        for (int& i : d.view)
            i += k;
        if (d.editIdx >= 0)
            d.editIdx += k;
        if (d.deletedIdx >= 0)
            d.deletedIdx += k;
        d.rows.insert(d.rows.begin(), std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
        QVector<int> fresh;
        for (int i = 0; i < k; ++i)
            if (d.visible(d.rows[i]))
                fresh.push_back(i);
        // The filter hides all the new rows. The view's indices are already shifted, and nothing
        // on show has changed.
        if (fresh.isEmpty())
            return;
        // Sorted among themselves first, so that the last one alone tells whether they all fit
        // before the view's first row.
        if (!d.sortKeys.empty())
            std::stable_sort(fresh.begin(), fresh.end(),
                             [&d](int a, int b) { return d.compareKeys(d.rows[a], d.rows[b]) < 0; });
        const int m = fresh.size();
        // Equal keys may go in front too: the new rows come earlier in read order, and a full sort
        // would put them there as well.
        if (d.view.isEmpty() || d.sortKeys.empty() || d.compareKeys(d.rows[fresh.last()], d.rows[d.view.first()]) <= 0) {
            // A list with no row shown yet shows its first one.
            const bool wasEmpty = d.view.isEmpty() && d.pos == 0;
            emit rowsAboutToBeInserted(0, m - 1);
            d.view = fresh + d.view;
            // Keeps the same row current: place 4 becomes 204 when 200 visible rows go before it.
            // A position before the first row stays at -1.
            if (d.pos >= 0 && !wasEmpty)
                d.pos += m;
            emit rowsInserted(0, m - 1);
            if (wasEmpty)
                emit currentRowChanged(0);
            return;
        }
        // Taken after the shift and before the rebuild, so that it names the same row in both
        // views.
        const int idx = d.currentIdx();
        // A position past the last row has to stay past it in the longer view.
        const bool atEnd = d.pos >= d.view.size();
        emit aboutToReset();
        d.rebuildView();
        if (idx >= 0)
            d.pos = d.viewPosOf(idx);
        else if (atEnd)
            d.pos = d.view.size();
        emit reset();
    }();
    // Sent even when a step found no rows, so listeners learn of the end; true means that nothing
    // is left to read.
    emit moreRowsRead(!d_->restPending);
}

void Recordset::openDisconnected(const QList<Column>& fields)
{
    // Has to come before clear(), which lets go of the connection whose list this set is on.
    dropBatchUndo();
    emit aboutToReset();
    d_->clear();
    d_->open = true;
    d_->disconnected = true;
    d_->readOnly = false;
    d_->fields = QVector<Column>(fields.begin(), fields.end());
    emit reset();
    emit currentRowChanged(-1);
}

// Drops the rows along with any pending edits. What setWorkedOut() and setStoredAgainNumber() were
// given is kept by clear() for the next opening.
void Recordset::close()
{
    dropBatchUndo();
    emit aboutToReset();
    d_->clear();
    emit reset();
    emit currentRowChanged(-1);
}

bool Recordset::isOpen() const { return d_->open; }
bool Recordset::isReadOnly() const { return d_->readOnly; }
bool Recordset::isDisconnected() const { return d_->disconnected; }
QString Recordset::sql() const { return d_->sql; }
QString Recordset::tableName() const { return d_->table; }

// Runs the same statement again. Pending edits are lost and bookmarks no longer match, since the
// rows get new identities; rereadKeepingEdits() keeps both.
void Recordset::requery()
{
    if (!d_->open || d_->disconnected)
        return;
    // Copied first, because open() clears both.
    const QString filterText = d_->filterText;
    const QString sortText = d_->sortText;
    const Connection c = d_->conn;
    open(c, d_->sql, d_->params);
    if (!sortText.isEmpty())
        setSort(sortText);
    // Comes after the sort: setFilter() and moveFirst() both end on the first row, which is then
    // the first in sorted order.
    if (!filterText.isEmpty())
        setFilter(filterText);
    else
        moveFirst();
}

int Recordset::fieldCount() const { return d_->fields.size(); }
// An index out of range gives a default Column, so the name reads as empty and nothing is thrown.
QString Recordset::fieldName(int column) const { return d_->fields.value(column).name; }
int Recordset::fieldWidth(int column) const { return d_->fields.value(column).width; }
int Recordset::fieldIndex(const QString& name) const { return d_->columnOf(name); }

// Also reads from a row just deleted. Throws when the field does not exist or there is no current
// row.
QVariant Recordset::value(const QString& name) const
{
    const int c = d_->requireColumn(name);
    return d_->rows[d_->requireCurrent()].cur.at(c);
}

QString Recordset::field(const QString& name) const { return value(name).toString(); }

QString Recordset::fieldOrBlank(const QString& name) const
{
    const QVariant v = value(name);
    // Null becomes a single space, while an empty text that does not count as null stays empty.
    return isNullValue(v) ? QStringLiteral(" ") : v.toString();
}

bool Recordset::isNull(const QString& name) const { return isNullValue(value(name)); }

QVariant Recordset::originalValue(const QString& name) const
{
    const int c = d_->requireColumn(name);
    return d_->rows[d_->requireCurrent()].orig.at(c);
}

void Recordset::setField(const QString& name, const QString& text) { setValue(name, QVariant(text)); }

namespace {

// What this workstation's own record sets wrote last into each row (by
// file, table and rowid): a row changed since it was read whose stored
// values are all this workstation's own was changed in another window of
// it, not at another workstation.
struct WrittenHere {
    QHash<QString, QVariant> values; // by column, lower case
    // The last write from here was a delete. A later insert under the same rowid clears it.
    bool deleted = false;
};

QHash<QString, WrittenHere>& writtenHere()
{
    // One map for the whole process, shared by all its record sets and kept until the process
    // ends.
    static QHash<QString, WrittenHere> written;
    return written;
}

QString writtenKey(const QString& path, const QString& table, qint64 rowid)
{
    // Table names ignore case in SQLite, hence the lower case; the line breaks keep the three
    // parts apart.
    return path + u'\n' + table.toLower() + u'\n' + QString::number(rowid);
}

} // namespace

namespace {
// Width 0 sets no limit, and null always fits. setValueAt() calls this before it touches the row,
// so a value refused leaves no trace.
void checkWidth(const Column& f, const QVariant& v)
{
    if (f.width > 0 && !isNullValue(v) && storedLength(v.toString()) > f.width)
        throw DataError(ErrorKind::Constraint,
                        QStringLiteral("The value is too long for the field %1 (%2 characters at most).")
                            .arg(f.name).arg(f.width));
}
} // namespace

void Recordset::setValue(const QString& name, const QVariant& value)
{
    // Before the current row's place is taken, since reading more rows can move it.
    readAll();
    const int c = d_->requireColumn(name);
    // This is -1 on a row just deleted, so such a row can be read but not changed.
    const int row = currentRow();
    if (row < 0)
        throw DataError(ErrorKind::Other, QStringLiteral("There is no current record to change."));
    setValueAt(row, c, value);
}

RowStatus Recordset::status() const { return d_->rows[d_->requireCurrent()].status; }

// `row` is a place in the view. Out of range gives an invalid QVariant and no exception, and no
// further rows are read for it.
QVariant Recordset::valueAt(int row, int column) const
{
    if (row < 0 || row >= d_->view.size() || column < 0 || column >= d_->fields.size())
        return {};
    return d_->rows[d_->view.at(row)].cur.at(column);
}

// Changes one cell in memory; the database sees it only in updateBatch(). The first change to a
// row ends the edit of the one before and takes the snapshot that cancelUpdate() goes back to.
void Recordset::setValueAt(int row, int column, const QVariant& value)
{
    if (d_->restPending && row >= 0 && row < d_->view.size()) {
        // Every row is read before one changes; the row given is found again.
        const int idx = d_->view.at(row);
        const qint64 before = d_->rows.size();
        readAll();
        // The rows read went in front, so the index grows by their number. Looking up its place
        // covers a view that was sorted again meanwhile.
        row = d_->viewPosOf(idx + int(d_->rows.size() - before));
    }
    if (row < 0 || row >= d_->view.size() || column < 0 || column >= d_->fields.size())
        throw DataError(ErrorKind::Other, QStringLiteral("No record at row %1, field %2.").arg(row).arg(column));
    checkWidth(d_->fields.at(column), value);
    const int idx = d_->view.at(row);
    auto& r = d_->rows[idx];
    // Whatever type comes in, the cell holds text or null.
    const QVariant v = isNullValue(value) ? QVariant() : QVariant(value.toString());
    // Setting the same value again starts no edit, leaves the status alone and sends no signal.
    if (sameValue(r.cur.at(column), v))
        return;
    if (d_->editIdx != idx) {
        if (d_->editIdx >= 0)
            update();
        d_->editIdx = idx;
        d_->editIsNew = false;
        d_->editSnapshot = r.cur;
        d_->editSnapshotStatus = r.status;
    }
    r.cur[column] = v;
    // A New row stays New, so that it is still inserted and not updated.
    if (r.status == RowStatus::Unchanged)
        r.status = RowStatus::Modified;
    emit rowChanged(row, column);
    if (idx == d_->currentIdx())
        emit fieldChanged(d_->fields.at(column).name);
}

QVariant Recordset::originalValueAt(int row, int column) const
{
    if (row < 0 || row >= d_->view.size() || column < 0 || column >= d_->fields.size())
        return {};
    const auto& r = d_->rows[d_->view.at(row)];
    // A removed row that is to be stored again is New but still has its old `orig`; nothing is
    // stored for it now, so null is given.
    return r.status == RowStatus::New ? QVariant() : r.orig.at(column);
}

// Compares what was read, not the edits, over the columns both sides have.
bool Recordset::readDiffersFrom(int row, const QList<QVariant>& before) const
{
    for (int c = 0; c < fieldCount() && c < before.size(); ++c)
        if (originalValueAt(row, c) != before.at(c))
            return true;
    return false;
}

RowStatus Recordset::statusAt(int row) const
{
    if (row < 0 || row >= d_->view.size())
        return RowStatus::Unchanged;
    return d_->rows[d_->view.at(row)].status;
}

// A row just deleted is at neither end. An empty view is at both, whatever `pos` says.
bool Recordset::isEOF() const { return !d_->onDeleted && (d_->view.isEmpty() || d_->pos >= d_->view.size()); }
bool Recordset::isBOF() const { return !d_->onDeleted && (d_->view.isEmpty() || d_->pos < 0); }
int Recordset::recordCount() const
{
    readAll();
    return d_->view.size();
}

// Place in the view; -1 before the first row, after the last, and on a row just deleted.
int Recordset::currentRow() const
{
    if (d_->onDeleted)
        return -1;
    return (d_->pos >= 0 && d_->pos < d_->view.size()) ? d_->pos : -1;
}

void Recordset::setCurrentRow(int row)
{
    // -1 stands before the first row. Any other place out of range goes past the last, so callers
    // may step over the end without a check.
    if (row < -1 || row >= d_->view.size())
        row = d_->view.size();
    const int before = currentRow();
    const bool wasDeleted = d_->onDeleted;
    update(); // a move ends the edit of the row left
    d_->onDeleted = false;
    d_->pos = row;
    // The two ends both read as -1, so a move from one to the other sends no signal. Leaving a
    // deleted row always does, even when the row after it has taken the same place.
    if (currentRow() != before || wasDeleted)
        emit currentRowChanged(currentRow());
}

void Recordset::moveFirst()
{
    readAll();
    setCurrentRow(0);
}

void Recordset::moveLast()
{
    readAll();
    setCurrentRow(d_->view.isEmpty() ? 0 : d_->view.size() - 1);
}

void Recordset::moveNext()
{
    readAll();
    // With rows 0 to 9 and row 3 deleted, the old row 4 stands at 3, so `pos` does not move on.
    if (d_->onDeleted)
        setCurrentRow(d_->pos); // the row after the deleted one took its place
    else if (d_->pos < d_->view.size())
        setCurrentRow(d_->pos + 1);
}

void Recordset::movePrevious()
{
    readAll();
    if (!d_->onDeleted && d_->pos < 0)
        return;
    // One formula for three cases: a live row, the gap a deleted row left, and past the end, where
    // 10 rows give min(10, 10) - 1 = 9, the last one.
    setCurrentRow(std::min(d_->pos, int(d_->view.size())) - 1);
}

// Counts from 1. A deleted row is tested first because it belongs to neither end, and an empty
// view reports PosEOF, not PosBOF.
int Recordset::absolutePosition() const
{
    if (d_->onDeleted)
        return PosUnknown;
    if (isBOF())
        return d_->view.isEmpty() ? PosEOF : PosBOF;
    if (isEOF())
        return PosEOF;
    return d_->pos + 1;
}

// Unlike setCurrentRow(), a position out of range throws and the current row stays.
void Recordset::setAbsolutePosition(int position)
{
    readAll();
    if (position < 1 || position > d_->view.size())
        throw DataError(ErrorKind::Other, QStringLiteral("There is no record at position %1.").arg(position));
    setCurrentRow(position - 1);
}

// Holds across sorting, filtering and the reading of more rows. On a row just deleted it is that
// row's, which is what undelete() takes.
Recordset::Bookmark Recordset::bookmark() const
{
    const int idx = d_->currentIdx();
    return idx < 0 ? -1 : d_->rows[idx].id;
}

Recordset::Bookmark Recordset::bookmarkAt(int row) const
{
    if (row < 0 || row >= d_->view.size())
        return -1;
    return d_->rows[d_->view.at(row)].id;
}

// Finds only rows in the view. For a hidden or unknown one it returns false and the current row
// stays.
bool Recordset::moveToBookmark(Bookmark mark)
{
    readAll();
    for (int p = 0; p < d_->view.size(); ++p)
        if (d_->rows[d_->view.at(p)].id == mark) {
            setCurrentRow(p);
            return true;
        }
    return false;
}

// Blank criteria lift the filter. Rows still to come are not read here: readRest() tests them
// against the filter as they arrive.
void Recordset::setFilter(const QString& criteria)
{
    // Parsed before anything changes, so an exception from the parser leaves the old filter in
    // force.
    std::optional<Expr> expr;
    if (!criteria.trimmed().isEmpty())
        expr = FilterParser(criteria, [this](const QString& n) { return d_->columnOf(n); }).parse();
    update();
    emit aboutToReset();
    d_->filterText = criteria.trimmed().isEmpty() ? QString() : criteria;
    d_->filterExpr = std::move(expr);
    d_->filterConflicting = false;
    d_->onDeleted = false;
    d_->rebuildView();
    d_->pos = 0;
    emit reset();
    emit currentRowChanged(currentRow());
}

// Shows the rows that the last save marked. The marks do not move with the view; the next
// updateBatch() clears them.
void Recordset::setFilterConflicting()
{
    readAll();
    update();
    emit aboutToReset();
    d_->filterText.clear();
    d_->filterExpr.reset();
    d_->filterConflicting = true;
    d_->onDeleted = false;
    d_->rebuildView();
    d_->pos = 0;
    emit reset();
    emit currentRowChanged(currentRow());
}

QString Recordset::filter() const { return d_->filterText; }
bool Recordset::isFilterConflicting() const { return d_->filterConflicting; }

// Reads a list such as `[Name], Due DESC`; with those as fields 0 and 3 the keys are (0, false)
// and (3, true). A text without names leaves no keys, and the rows stand in read order.
void Recordset::setSort(const QString& sort)
{
    // Collected aside, so that an unknown field or word throws while the old order still holds.
    std::vector<std::pair<int, bool>> keys;
    for (const QString& part : sort.split(u',', Qt::SkipEmptyParts)) {
        QStringList words = part.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        bool desc = false;
        if (words.size() == 2 && words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
            desc = true;
        else if (words.size() > 2 || (words.size() == 2 && words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0))
            throw DataError(ErrorKind::Other, QStringLiteral("Cannot read the sort order \"%1\".").arg(sort));
        QString name = words[0];
        if (name.startsWith(u'[') && name.endsWith(u']'))
            name = name.mid(1, name.size() - 2);
        keys.emplace_back(d_->requireColumn(name), desc);
    }
    update();
    const Bookmark keep = bookmark();
    // A deleted row has no place in the new order, so the first row becomes current after it.
    const bool keepDeleted = d_->onDeleted;
    emit aboutToReset();
    d_->sortText = sort.trimmed();
    d_->sortKeys = std::move(keys);
    d_->rebuildView();
    d_->onDeleted = false;
    d_->pos = 0;
    if (!keepDeleted && keep >= 0)
        for (int p = 0; p < d_->view.size(); ++p)
            if (d_->rows[d_->view.at(p)].id == keep)
                d_->pos = p;
    emit reset();
    emit currentRowChanged(currentRow());
}

QString Recordset::sort() const { return d_->sortText; }

// Makes the first match current. Without one the position goes past the end searched towards,
// after the last row or before the first.
bool Recordset::find(const QString& criteria, int skip, bool forward)
{
    readAll();
    // Criteria that cannot be parsed throw here, before the position moves.
    const Expr e = FilterParser(criteria, [this](const QString& n) { return d_->columnOf(n); }).parse();
    const int n = d_->view.size();
    int start;
    // The gap of a deleted row already holds the next one, so a search forward starts there and
    // one backward starts a row earlier.
    if (d_->onDeleted)
        start = forward ? d_->pos : d_->pos - 1;
    else if (forward)
        start = std::max(d_->pos, 0);
    else
        start = std::min(d_->pos, n - 1);
    // With `skip` 0 the starting row itself is tested; with 1, a search forward from row 4 begins
    // at row 5.
    int p = start + (forward ? skip : -skip);
    for (; p >= 0 && p < n; p += forward ? 1 : -1)
        if (evaluate(e, d_->rows[d_->view.at(p)].cur)) {
            setCurrentRow(p);
            return true;
        }
    setCurrentRow(forward ? n : -1);
    return false;
}

// The new row is put at the end of the view whatever the sort and filter say; they apply to it
// only when the view is next rebuilt.
void Recordset::addNew()
{
    if (!d_->open)
        throw DataError(ErrorKind::Other, QStringLiteral("The record set is not open."));
    readAll();
    update();
    // Taken before the new row becomes current, for cancelUpdate() to return to.
    d_->beforeAddNew = bookmark();
    Impl::Row r;
    r.id = d_->nextId++;
    r.status = RowStatus::New;
    // Cells start as invalid QVariants, which are stored as null unless they are set.
    r.cur.resize(d_->fields.size());
    r.orig = r.cur;
    d_->rows.push_back(std::move(r));
    const int row = d_->view.size();
    emit rowsAboutToBeInserted(row, row);
    d_->view.push_back(int(d_->rows.size()) - 1);
    emit rowsInserted(row, row);
    d_->onDeleted = false;
    d_->pos = row;
    d_->editIdx = int(d_->rows.size()) - 1;
    d_->editIsNew = true;
    d_->editSnapshot.clear();
    emit currentRowChanged(row);
}

// Ends the edit in hand. Nothing is stored and no value changes; cancelUpdate() just cannot undo
// it any longer.
void Recordset::update()
{
    d_->editIdx = -1;
    d_->editIsNew = false;
    d_->editSnapshot.clear();
}

// Undoes the edit in hand only: an added row goes away, any other gets its snapshot back. Without
// an open edit it does nothing.
void Recordset::cancelUpdate()
{
    const int idx = d_->editIdx;
    if (idx < 0)
        return;
    auto& r = d_->rows[idx];
    if (d_->editIsNew) {
        const Bookmark back = d_->beforeAddNew;
        update();
        // Flagged, not erased, since erasing would shift the indices that the view holds.
        r.gone = true;
        const int row = d_->viewPosOf(idx);
        if (row >= 0) {
            emit rowsAboutToBeRemoved(row, row);
            d_->view.remove(row);
            emit rowsRemoved(row, row);
        }
        d_->onDeleted = false;
        // Past the end first, so that moveToBookmark() sees the current row change and signals it.
        // Where the old row cannot be found, the signal is sent here.
        d_->pos = d_->view.size();
        if (!moveToBookmark(back))
            emit currentRowChanged(currentRow());
        return;
    }
    r.cur = d_->editSnapshot;
    // May be Modified and not Unchanged, when the row had been edited and left before this edit.
    r.status = d_->editSnapshotStatus;
    update();
    // Column -1 stands for the whole row.
    if (const int row = d_->viewPosOf(idx); row >= 0)
        emit rowChanged(row, -1);
}

// Takes the current row out of view at once; the database is touched only by updateBatch(). The
// position stays on the gap until the next move.
void Recordset::deleteCurrent()
{
    readAll();
    if (d_->onDeleted || currentRow() < 0)
        throw DataError(ErrorKind::Other, QStringLiteral("There is no current record to delete."));
    update();
    const int row = d_->pos;
    const int idx = d_->view.at(row);
    auto& r = d_->rows[idx];
    if (r.status == RowStatus::New || r.removed)
        r.gone = true; // never written, or deleted already: nothing to delete
    else
        r.status = RowStatus::Deleted;
    emit rowsAboutToBeRemoved(row, row);
    // A listener (a grid moving its current cell off the row) may have
    // moved the rows meanwhile: the row is taken where it stands now.
    if (const int now = d_->viewPosOf(idx); now >= 0)
        d_->view.remove(now);
    emit rowsRemoved(row, row);
    d_->onDeleted = true;
    d_->deletedIdx = idx;
    // No row is current now, although value() and bookmark() still answer for the deleted one.
    emit currentRowChanged(-1);
}

bool Recordset::hasPendingChanges() const { return d_->hasPending(); }

// Narrower than hasPendingChanges(): a Modified row counts only when a cell outside the worked-out
// columns really differs from what was read.
bool Recordset::holdsEdits() const
{
    // A worked-out column is the write's own, never a user's edit.
    const auto edited = [this](const Impl::Row& r) {
        // Disconnected sets have no origins, hence the check of the size before one is looked up.
        for (int c = 0; c < r.cur.size(); ++c)
            if (r.cur.at(c) != r.orig.at(c)
                && !(c < d_->origins.size() && d_->workedOut.contains(d_->origins.at(c), Qt::CaseInsensitive)))
                return true;
        return false;
    };
    return std::any_of(d_->rows.begin(), d_->rows.end(), [&edited](const Impl::Row& r) {
        return !r.gone && (r.status == RowStatus::New || r.status == RowStatus::Deleted || r.removed
                           || (r.status == RowStatus::Modified && edited(r)));
    });
}

bool Recordset::isRemovedAt(int row) const
{
    if (row < 0 || row >= d_->view.size())
        return false;
    const auto& r = d_->rows[d_->view.at(row)];
    return !r.gone && r.removed;
}

// Tells a delete in another window of this workstation from one made elsewhere: the last write
// remembered for the rowid has to be a delete.
bool Recordset::isRemovedHereAt(int row) const
{
    if (!isRemovedAt(row))
        return false;
    const auto& r = d_->rows[d_->view.at(row)];
    const auto w = writtenHere().constFind(writtenKey(d_->conn.databasePath(), d_->table, r.rowid));
    return w != writtenHere().cend() && w->deleted;
}

// Places in the view, from the top down. Dropping one row moves those after it, so the list is
// good for one removal unless it is worked through from its end.
QList<int> Recordset::removedRows() const
{
    QList<int> rows;
    for (int p = 0; p < d_->view.size(); ++p)
        if (isRemovedAt(p))
            rows << p;
    return rows;
}

// Makes a new row of the removed one, which the next updateBatch() inserts with its edits. Other
// rows are left alone.
void Recordset::storeRemovedAgain(int row)
{
    if (!isRemovedAt(row))
        return;
    auto& r = d_->rows[d_->view.at(row)];
    r.removed = false;
    r.conflict = false;
    r.status = RowStatus::New;
    // The old rowid no longer names this record; the insert gives it a new one.
    r.rowid = -1;
    r.again = true;
    const int column = d_->againColumn.isEmpty() ? -1 : d_->columnOf(d_->againColumn);
    r.againOwn = column >= 0 ? r.cur.at(column) : QVariant();
}

void Recordset::setStoredAgainNumber(const QString& column,
                                     std::function<QVariant(Connection&, const QVariant& own)> numberFor)
{
    d_->againColumn = column;
    d_->againNumber = std::move(numberFor);
}

void Recordset::dropRemoved(int row)
{
    if (!isRemovedAt(row))
        return;
    // Compared before any position moves.
    const bool current = row == d_->pos;
    d_->rows[d_->view.at(row)].gone = true;
    emit rowsAboutToBeRemoved(row, row);
    d_->view.remove(row);
    emit rowsRemoved(row, row);
    // The rows after it move up; in its place stands the one after it.
    if (d_->pos > row)
        --d_->pos;
    if (current)
        emit currentRowChanged(currentRow());
}

// Counts over all rows, those that a filter hides included.
int Recordset::conflictCount() const
{
    return int(std::count_if(d_->rows.begin(), d_->rows.end(), [](const Impl::Row& r) { return !r.gone && r.conflict; }));
}

// Takes names of table columns, not of fields, and ignores case. Such columns are written like
// others, but a change made to them elsewhere is no conflict.
void Recordset::setWorkedOut(const QStringList& columns)
{
    d_->workedOut = columns;
}

QStringList Recordset::workedOut() const
{
    return d_->workedOut;
}

// Writes all pending rows or none. It goes on past a conflict or a broken constraint, so that one
// save marks every row in trouble. Conflicts are thrown first, with the stored values already
// taken in; otherwise the first failure is thrown, and the edits stay pending.
void Recordset::updateBatch()
{
    if (!d_->open)
        throw DataError(ErrorKind::Other, QStringLiteral("The record set is not open."));
    readAll();
    update();
    auto& rows = d_->rows;
    // Inside a caller's transaction the save can still be undone by it.
    const bool enclosed = !d_->disconnected && d_->conn.inTransaction();
    std::vector<Impl::Row> before;
    // The whole list with its statuses and edits, which transactionEnded() goes back to on a
    // rollback.
    if (enclosed && d_->hasPending())
        before = rows;
    for (auto& r : rows)
        r.conflict = false;

    // Turns what was just written into what was read: deletes are done with, and the other rows
    // start as unedited.
    auto accept = [this]() {
        for (auto& r : d_->rows) {
            if (r.gone)
                continue;
            if (r.status == RowStatus::Deleted)
                r.gone = true;
            r.orig = r.cur;
            r.status = RowStatus::Unchanged;
            r.again = false;
        }
    };
    if (d_->disconnected) {
        accept();
        return;
    }
    if (!d_->hasPending())
        return;
    if (d_->readOnly)
        throw DataError(ErrorKind::ReadOnly, QStringLiteral("These records cannot be changed: they do not come from one table."));

    // For a failure that no single row is to blame for: every pending row is marked.
    auto markPending = [this]() {
        for (auto& r : d_->rows)
            if (!r.gone && r.status != RowStatus::Unchanged)
                r.conflict = true;
    };

    // Each table column once; a field selected twice writes its first copy.
    std::vector<int> distinct;
    {
        std::set<QString> seen;
        // Column names ignore case in SQLite, so `Name` and `NAME` are one column and are written
        // once.
        for (int i = 0; i < d_->origins.size(); ++i)
            if (seen.insert(d_->origins.at(i).toLower()).second)
                distinct.push_back(i);
    }
    const QString table = quoteIdentifier(d_->table);
    // Lets a statement hit the row only while it still holds what was read. For rowid 7 read with
    // the name Ann this is, but for quoting, `WHERE rowid = ? AND name IS ? COLLATE BINARY` with 7
    // and Ann. If the name is another by now, no row is hit, and that is taken as a conflict.
    auto whereOriginal = [&](const Impl::Row& r, Params& params) {
        QString w = QStringLiteral(" WHERE rowid = ?");
        // Parameters are added in the order of their question marks, so the values of an UPDATE's
        // SET have to be in the list already.
        params << r.rowid;
        for (int c : distinct) {
            if (d_->workedOut.contains(d_->origins.at(c), Qt::CaseInsensitive))
                continue;
            // IS also matches null with null, which `=` does not. BINARY notices a change of case
            // alone, even in a column that compares without it.
            w += QStringLiteral(" AND %1 IS ? COLLATE BINARY").arg(quoteIdentifier(d_->origins.at(c)));
            params << r.orig.at(c);
        }
        return w;
    };

    Connection conn = d_->conn;
    // Kept aside until the commit: an insert that is rolled back must leave its row with the rowid
    // -1.
    std::vector<std::pair<int, qint64>> newRowids;
    // Rows stored again whose number the write gave them anew.
    std::vector<int> renumbered;
    const int againColumn = d_->againNumber && !d_->againColumn.isEmpty() ? d_->columnOf(d_->againColumn) : -1;
    std::optional<DataError> failure;
    bool conflict = false;
    try {
        Transaction tx(conn);
        for (int i = 0; i < int(rows.size()); ++i) {
            auto& r = rows[i];
            if (r.gone || r.status == RowStatus::Unchanged)
                continue;
            if (r.removed) {
                // Deleted elsewhere: stored again only when the window says so.
                r.conflict = true;
                // Nothing is written for this row, but it stops the commit like any other
                // conflict.
                conflict = true;
                continue;
            }
            try {
                Params params;
                QString sql;
                if (r.status == RowStatus::Deleted) {
                    sql = QStringLiteral("DELETE FROM ") + table;
                    sql += whereOriginal(r, params);
                } else if (r.status == RowStatus::Modified) {
                    QStringList sets;
                    for (int c : distinct) {
                        // A later copy of the same column may carry the edit.
                        int src = c;
                        for (int k = 0; k < d_->origins.size(); ++k)
                            if (d_->origins.at(k).compare(d_->origins.at(c), Qt::CaseInsensitive) == 0
                                && !sameValue(r.cur.at(k), r.orig.at(k))) {
                                // With the same column as fields 0 and 3 and only field 3 edited,
                                // the value of field 3 is written.
                                src = k;
                                break;
                            }
                        if (sameValue(r.cur.at(src), r.orig.at(src)))
                            continue;
                        sets << quoteIdentifier(d_->origins.at(c)) + QStringLiteral(" = ?");
                        params << r.cur.at(src);
                    }
                    // Every value is back to what was read, so there is nothing to write; accept()
                    // then makes the row Unchanged.
                    if (sets.isEmpty())
                        continue;
                    sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
                    sql += whereOriginal(r, params);
                } else {
                    // Its own number where that is free by now, under this
                    // write's lock; else the one it is given.
                    if (r.again && againColumn >= 0) {
                        // A row that was number 12 asks for 12 again. If the answer is 57, `cur`
                        // takes 57, and the window is told after the commit.
                        const QVariant number = d_->againNumber(conn, r.againOwn);
                        if (!sameValue(number, r.cur.at(againColumn))) {
                            r.cur[againColumn] = number;
                            renumbered.push_back(i);
                        }
                    }
                    QStringList cols, marks;
                    for (int c : distinct) {
                        cols << quoteIdentifier(d_->origins.at(c));
                        marks << QStringLiteral("?");
                        params << r.cur.at(c);
                    }
                    sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u','));
                    conn.execute(sql, params);
                    newRowids.emplace_back(i, conn.lastInsertRowId());
                    // An insert has no earlier values to check, so it passes over the test for a
                    // conflict.
                    continue;
                }
                // No row was hit: it was changed or deleted after it was read. The loop goes on to
                // find the other conflicts.
                if (conn.execute(sql, params) == 0) {
                    r.conflict = true;
                    conflict = true;
                }
            } catch (const DataError& e) {
                // A broken constraint concerns this row alone, so the others are still tried. Only
                // the first error is kept for throwing.
                r.conflict = true;
                if (!failure)
                    failure = e;
                if (e.kind() != ErrorKind::Constraint)
                    break; // locked or broken: the rest will fail the same way
            }
        }
        if (conflict) {
            tx.rollback();
            // Counted before takeStoredRows(), which can mark rows gone and so take them out of
            // the count.
            const int changed = conflictCount();
            // The values as first read. takeStoredRows() overwrites `orig`, and changedHere()
            // needs both.
            std::vector<std::pair<int, QVector<QVariant>>> asRead;
            for (int i = 0; i < int(rows.size()); ++i)
                if (rows[i].conflict && !rows[i].gone)
                    asRead.emplace_back(i, rows[i].orig);
            // Comes after the rollback, so that it reads what is really stored and not this
            // batch's own writes.
            takeStoredRows();
            throw DataError(ErrorKind::Conflict,
                            changedHere(asRead)
                                ? QStringLiteral("%1 record(s) were changed or deleted in another window of this "
                                                 "workstation after they were read.").arg(changed)
                                : QStringLiteral("%1 record(s) were changed or deleted at another workstation after "
                                                 "they were read.").arg(changed));
        }
        if (failure) {
            tx.rollback();
            throw *failure;
        }
        tx.commit();
    } catch (const DataError&) {
        // The conflicts and failures thrown above pass here too; their rows are marked already and
        // stay as they are.
        if (conflictCount() == 0)
            markPending(); // could not even start or commit
        throw;
    }
    for (const auto& [i, rowid] : newRowids)
        rows[i].rowid = rowid;
    // Before accept(), which makes `cur` and `orig` equal and so wipes out what shows which values
    // were written.
    rememberWritten(distinct);
    accept();
    // Held back until now, as only the commit makes the new numbers final.
    for (const int i : renumbered)
        if (const int row = d_->viewPosOf(i); row >= 0)
            emit rowChanged(row, againColumn);
    if (enclosed && conn.inTransaction()) {
        auto& sets = conn.d_->batchSets;
        if (std::find(sets.begin(), sets.end(), this) == sets.end())
            sets.push_back(this);
        // `tx` has ended by now, so the batch belongs to the caller's level.
        d_->batchUndo.emplace_back(conn.d_->depth, std::move(before));
    }
}

// Notes the writes of a committed batch, so that changedHere() can tell later whose they were.
void Recordset::rememberWritten(const std::vector<int>& distinct) const
{
    const QString path = d_->conn.databasePath();
    for (const Impl::Row& r : d_->rows) {
        if (r.gone || r.removed || r.rowid < 0 || r.status == RowStatus::Unchanged)
            continue;
        WrittenHere& w = writtenHere()[writtenKey(path, d_->table, r.rowid)];
        if (r.status == RowStatus::Deleted) {
            // The values written before count for nothing once the row is deleted.
            w = WrittenHere{{}, true};
            continue;
        }
        w.deleted = false;
        // An insert wrote every column. An update notes only the changed ones, so what was
        // remembered for the others stays.
        for (int c : distinct)
            if (r.status == RowStatus::New || !sameValue(r.cur.at(c), r.orig.at(c)))
                w.values.insert(d_->origins.at(c).toLower(), r.cur.at(c));
    }
}

// True only when writes from this process explain every row. Read as "A" and stored as "B" now, a
// cell is explained if "B" was the last value written from here; a single one that is not makes
// the answer false.
bool Recordset::changedHere(const std::vector<std::pair<int, QVector<QVariant>>>& asRead) const
{
    if (asRead.empty())
        return false;
    const QString path = d_->conn.databasePath();
    for (const auto& [i, before] : asRead) {
        const Impl::Row& r = d_->rows[i];
        const auto w = writtenHere().constFind(writtenKey(path, d_->table, r.rowid));
        if (r.rowid < 0 || w == writtenHere().cend())
            return false;
        // A removed row has no stored values to compare; only a remembered delete explains it.
        if (r.removed) {
            if (!w->deleted)
                return false;
            continue;
        }
        bool differs = false;
        for (int c = 0; c < d_->origins.size() && c < before.size(); ++c) {
            // A worked-out column follows whatever wrote last: no conflict.
            if (sameValue(r.orig.at(c), before.at(c)) || d_->workedOut.contains(d_->origins.at(c), Qt::CaseInsensitive))
                continue;
            differs = true;
            const auto value = w->values.constFind(d_->origins.at(c).toLower());
            if (value == w->values.cend() || !sameValue(*value, r.orig.at(c)))
                return false;
        }
        // Nothing differs from what was read, so no write from here can be shown to be the cause.
        if (!differs)
            return false;
    }
    return true;
}

// Fetches the row as it is stored now, with one value for each field; nothing when the rowid is no
// longer there.
std::optional<QVector<QVariant>> Recordset::storedRow(qint64 rowid) const
{
    // Each stored column is read once; storedAt[k] is where field k's is.
    QStringList columns;
    std::vector<int> storedAt;
    {
        std::map<QString, int> seen;
        for (const QString& origin : d_->origins) {
            // Fields `name`, `id`, `NAME` select two columns and give `storedAt` 0, 1, 0.
            const auto [at, added] = seen.try_emplace(origin.toLower(), int(columns.size()));
            if (added)
                columns << quoteIdentifier(origin);
            storedAt.push_back(at->second);
        }
    }
    const QueryResult stored = d_->conn.query(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                                  .arg(columns.join(QStringLiteral(", ")), quoteIdentifier(d_->table)),
                                              {rowid});
    if (stored.rows.isEmpty())
        return std::nullopt;
    QVector<QVariant> values;
    for (int k = 0; k < d_->origins.size(); ++k)
        values << stored.rows.at(0).at(storedAt[k]);
    return values;
}

// Merges the stored values into a row. Read as "A", "X", with the first edited to "B" and "A", "Y"
// stored now: `cur` becomes "B", "Y" and `orig` becomes "A", "Y", so only the edit is still
// pending. Returns whether the row looks different; a missing row counts as such.
bool Recordset::takeStored(int idx, const std::optional<QVector<QVariant>>& stored)
{
    Impl::Row& r = d_->rows[idx];
    if (!stored) {
        // Removed elsewhere: a row this set changed stays with its edits,
        // marked, and is never stored again without the window asking; any
        // other has nothing left to show or delete.
        if (r.status == RowStatus::Modified)
            r.removed = true;
        else
            r.gone = true;
        return true;
    }
    // Changed in a copy, because the old `cur` is needed below to see whether anything on show is
    // new.
    QVector<QVariant> cur = r.cur;
    for (int k = 0; k < stored->size(); ++k) {
        // A value this set did not change follows what is stored now.
        if (sameValue(r.cur.at(k), r.orig.at(k)))
            cur[k] = stored->at(k);
    }
    const bool shownChanged = cur != r.cur;
    // From here on the next save checks against these values, so the same change elsewhere is not
    // a conflict twice.
    r.orig = *stored;
    r.cur = cur;
    return shownChanged;
}

// Brings the marked rows up to what is stored, with the edits kept on top. Rows never stored have
// nothing to fetch and are passed over.
void Recordset::takeStoredRows()
{
    for (int i = 0; i < int(d_->rows.size()); ++i) {
        Impl::Row& r = d_->rows[i];
        if (r.gone || !r.conflict || r.rowid < 0
            || (r.status != RowStatus::Modified && r.status != RowStatus::Deleted))
            continue;
        std::optional<QVector<QVariant>> stored;
        try {
            stored = storedRow(r.rowid);
        } catch (const DataError&) {
            return; // unreadable now: the next save meets the same change
        }
        // Of the rows that get here only a pending delete can turn gone, and that one has left the
        // view already.
        if (takeStored(i, stored) && !r.gone)
            if (const int row = d_->viewPosOf(i); row >= 0)
                emit rowChanged(row, -1);
    }
}

// Refreshes the current row with its edits kept. True means that the row is still stored, whether
// or not a value changed; false, that it is missing or cannot be looked up.
bool Recordset::rereadCurrent()
{
    if (!d_->open || d_->disconnected || d_->readOnly)
        return false;
    update();
    const int idx = d_->currentIdx();
    if (idx < 0 || d_->rows[idx].gone || d_->rows[idx].rowid < 0)
        return false;
    const std::optional<QVector<QVariant>> stored = storedRow(d_->rows[idx].rowid);
    if (!stored) {
        // takeStored() is not used for a missing row, as it would mark an unedited one gone while
        // the view still lists it.
        if (d_->rows[idx].status == RowStatus::Modified)
            d_->rows[idx].removed = true;
        return false;
    }
    if (takeStored(idx, stored))
        if (const int row = d_->viewPosOf(idx); row >= 0)
            emit rowChanged(row, -1);
    return true;
}

// Asks the database afresh and changes nothing in the set.
bool Recordset::currentRowStored() const
{
    if (!d_->open || d_->disconnected || d_->readOnly)
        return false;
    const int idx = d_->currentIdx();
    if (idx < 0 || d_->rows[idx].gone || d_->rows[idx].rowid < 0 || d_->rows[idx].status == RowStatus::New)
        return false;
    return !d_->conn.query(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(quoteIdentifier(d_->table)),
                           {d_->rows[idx].rowid})
                .rows.isEmpty();
}

// The rowid, which is the same in every set that reads this table, while a bookmark means
// something only in its own set. -1 when nothing is stored for the row.
qint64 Recordset::rowIdentity() const
{
    if (!d_->open || d_->disconnected || d_->readOnly)
        return -1;
    const int idx = d_->currentIdx();
    if (idx < 0 || d_->rows[idx].gone || d_->rows[idx].status == RowStatus::New)
        return -1;
    return d_->rows[idx].rowid;
}

// Runs the statement again and merges the result by rowid. Known rows go through takeStored() and
// keep identity and edits, rows that no longer come are handled there as missing, and new ones are
// added.
void Recordset::rereadKeepingEdits()
{
    if (!d_->open || d_->disconnected || d_->readOnly)
        return;
    readAll();
    update();
    QString afterSelect;
    // The result needs no check: the set can be written, so open() has already found this shape in
    // the statement. Only the text after SELECT is wanted.
    singleTableSelect(d_->sql, &afterSelect);
    sqlite3* db = d_->conn.handle();
    Statement st;
    if (const int rc = prepare(db, QStringLiteral("SELECT rowid AS qm_rowid__, ") + afterSelect, st); rc != SQLITE_OK)
        fail(db, rc, QString());
    bindAll(db, st.s, d_->params);
    qint64 id = d_->nextId;
    std::vector<Impl::Row> got = Impl::readRows(db, st.s, true, id);
    d_->nextId = id;

    const Bookmark keep = bookmark();
    emit aboutToReset();
    std::map<qint64, size_t> byRowid;
    for (size_t i = 0; i < got.size(); ++i)
        byRowid[got[i].rowid] = i;
    std::vector<bool> taken(got.size(), false);
    for (int i = 0; i < int(d_->rows.size()); ++i) {
        Impl::Row& r = d_->rows[i];
        // Rows added here and not stored yet have no counterpart in the result and stay as they
        // are.
        if (r.gone || r.rowid < 0)
            continue;
        const auto at = byRowid.find(r.rowid);
        if (at == byRowid.end()) {
            takeStored(i, std::nullopt);
            continue;
        }
        taken[at->second] = true;
        takeStored(i, got[at->second].cur);
    }
    // Added at the end, so the indices of the rows already held stay good.
    for (size_t i = 0; i < got.size(); ++i)
        if (!taken[i])
            d_->rows.push_back(std::move(got[i]));
    d_->onDeleted = false;
    d_->rebuildView();
    // No current row stays none.
    d_->pos = keep < 0 ? int(d_->view.size()) : 0;
    for (int p = 0; p < d_->view.size(); ++p)
        if (d_->rows[d_->view.at(p)].id == keep)
            d_->pos = p;
    emit reset();
    emit currentRowChanged(currentRow());
}

// Takes back a delete not saved yet and makes the row current. False for any other row, one whose
// delete is already written included.
bool Recordset::undelete(Bookmark mark)
{
    update();
    const auto it = std::find_if(d_->rows.begin(), d_->rows.end(), [mark](const Impl::Row& r) { return r.id == mark; });
    if (it == d_->rows.end() || it->gone || it->status != RowStatus::Deleted)
        return false;
    // A row edited before it was deleted goes back to Modified, so those edits are still saved.
    bool changed = false;
    for (int c = 0; !changed && c < it->cur.size(); ++c)
        changed = !sameValue(it->cur.at(c), it->orig.at(c));
    it->status = changed ? RowStatus::Modified : RowStatus::Unchanged;
    it->conflict = false;
    emit aboutToReset();
    d_->onDeleted = false;
    d_->rebuildView();
    d_->pos = d_->viewPosOf(int(it - d_->rows.begin()));
    if (d_->pos < 0)
        d_->pos = int(d_->view.size()); // hidden by the filter
    emit reset();
    emit currentRowChanged(currentRow());
    return true;
}

// Drops all unsaved changes of the set, while cancelUpdate() undoes only the edit in hand.
void Recordset::cancelBatch()
{
    update();
    // Names a row just deleted as well; that row returns to the view and is current again, unless
    // the filter hides it.
    const Bookmark keep = bookmark();
    emit aboutToReset();
    for (auto& r : d_->rows) {
        if (r.gone)
            continue;
        // Neither kind has a stored record to go back to.
        if (r.status == RowStatus::New || r.removed)
            r.gone = true;
        r.cur = r.orig;
        r.status = RowStatus::Unchanged;
        r.conflict = false;
    }
    d_->onDeleted = false;
    d_->rebuildView();
    d_->pos = 0;
    for (int p = 0; p < d_->view.size(); ++p)
        if (d_->rows[d_->view.at(p)].id == keep)
            d_->pos = p;
    emit reset();
    emit currentRowChanged(currentRow());
}

} // namespace qm::data
