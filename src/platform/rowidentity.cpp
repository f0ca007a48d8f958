#include "platform/rowidentity.h"

#include "platform/connection.h"
#include "platform/dataerror.h"
#include "platform/schemabuilder.h"
#include "platform/sqlitestatement.h"
#include "platform/storedtext.h"

#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>

namespace qm::data {

using namespace detail;

namespace {

QString columnText(sqlite3_stmt* s, int i)
{
    return textFromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}

// Every row of a query as texts; nullopt when it cannot run.
std::optional<QList<QStringList>> rowsOf(sqlite3* db, const QString& sql)
{
    Statement st;
    if (prepare(db, sql, st) != SQLITE_OK)
        return std::nullopt;
    QList<QStringList> rows;
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(st.s); ++i)
            row << columnText(st.s, i);
        rows << row;
    }
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return rows;
}

// Past blanks and comments, as SQLite's reader skips them between words.
qsizetype skipBlanks(const QString& sql, qsizetype at)
{
    while (at < sql.size()) {
        if (sql.at(at).isSpace()) {
            ++at;
        } else if (QStringView(sql).mid(at).startsWith(u"--")) {
            const qsizetype end = sql.indexOf(u'\n', at);
            at = end < 0 ? sql.size() : end + 1;
        } else if (QStringView(sql).mid(at).startsWith(u"/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), at + 2);
            at = end < 0 ? sql.size() : end + 2;
        } else {
            break;
        }
    }
    return at;
}

// The word at `at`, in any letters, ending where a name would; advances past it.
bool takeWord(const QString& sql, qsizetype& at, QLatin1String word)
{
    if (!QStringView(sql).mid(at).startsWith(word, Qt::CaseInsensitive))
        return false;
    const qsizetype end = at + word.size();
    if (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == u'_' || sql.at(end) == u'$'))
        return false;
    at = skipBlanks(sql, end);
    return true;
}

} // namespace

bool isTriggerStatement(const QString& sql)
{
    qsizetype at = skipBlanks(sql, 0);
    if (!takeWord(sql, at, QLatin1String("create")))
        return false;
    if (!takeWord(sql, at, QLatin1String("temp")))
        takeWord(sql, at, QLatin1String("temporary"));
    return takeWord(sql, at, QLatin1String("trigger"));
}

namespace {

struct StrangeTrigger {
    qint64 entry = 0; // the rowid of its row in the layout
    QString name;
    QString sql;
    QString table;
};

struct Guard {
    QStringList tables;           // the file's own tables
    bool marksTable = false;      // the marks' table is there
    bool marksAsMade = false;     // with the columns and key it is made with
    QStringList badMarks;         // tables whose mark is no whole number >= 0, or a row's
    QStringList unmarked;         // tables without a mark
    QStringList badTriggers;      // tables whose triggers are missing or of another form
    bool anyTrigger = false;      // a trigger of the guard is there
    // Triggers the file holds that are not the program's own: foreign ones
    // and guard triggers changed. `foreign` names the former "x on Table".
    QList<StrangeTrigger> strange;
    QStringList foreign;
    bool harmfulTriggers = false; // a trigger could take, change or leave a blank row
    bool readable = true;
};

Guard readGuard(sqlite3* db)
{
    Guard g;
    // Every entry: SQLite loads a trigger whatever the letters of its type
    // (another program may have written the layout itself), so a trigger is
    // known by its type in any letters or by its statement.
    const auto master = rowsOf(db, QStringLiteral("SELECT type, name, sql, tbl_name, rowid FROM sqlite_master"));
    if (!master) {
        g.readable = false;
        return g;
    }
    QList<StrangeTrigger> triggers;
    QSet<qint64> asMade; // entries written as SQLite writes a trigger's
    for (const QStringList& row : *master) {
        const QString& type = row.at(0);
        if (type.compare(QLatin1String("trigger"), Qt::CaseInsensitive) == 0 || isTriggerStatement(row.at(2))) {
            triggers << StrangeTrigger{row.at(4).toLongLong(), row.at(1), row.at(2), row.at(3)};
            if (type == u"trigger")
                asMade.insert(row.at(4).toLongLong());
            g.anyTrigger = g.anyTrigger || row.at(1).startsWith(QLatin1String("qm_"));
        } else if (type.compare(QLatin1String("table"), Qt::CaseInsensitive) != 0) {
            continue;
        } else if (row.at(1) == kRowidTopTable) {
            g.marksTable = true;
        } else if (!row.at(1).startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) {
            g.tables << row.at(1);
        }
    }
    QStringList full; // tables whose mark is the largest rowid
    if (g.marksTable) {
        const auto columns = rowsOf(db, QStringLiteral("SELECT name, upper(type), \"notnull\", pk FROM "
                                                       "pragma_table_info(%1)")
                                            .arg(u'\'' + kRowidTopTable + u'\''));
        g.marksAsMade = columns
                        && *columns
                               == QList<QStringList>{{QStringLiteral("tbl"), QStringLiteral("TEXT"),
                                                      QStringLiteral("0"), QStringLiteral("1")},
                                                     {QStringLiteral("top"), QStringLiteral("INTEGER"),
                                                      QStringLiteral("1"), QStringLiteral("0")}};
        if (g.marksAsMade) {
            const auto all = rowsOf(db, QStringLiteral("SELECT tbl, top, typeof(top) FROM %1")
                                            .arg(quoteIdentifier(kRowidTopTable)));
            if (!all)
                g.marksAsMade = false;
            // A mark names a rowid no row holds (0, or the last one deleted
            // at the top); one a row holds was set wrong, and the fill
            // trigger of an earlier form would take that row away.
            QStringList held;
            Params heldParams;
            QStringList marked;
            for (const QStringList& row : all.value_or(QList<QStringList>{})) {
                marked << row.at(0);
                const qint64 top = row.at(1).toLongLong();
                if (row.at(2) != u"integer" || top < 0)
                    g.badMarks << row.at(0);
                else if (top == kLargestRowid)
                    full << row.at(0); // none is left, whether a row holds it or not
                else if (top > 0 && g.tables.contains(row.at(0))) {
                    held << QStringLiteral("SELECT ? FROM %1 WHERE rowid = ?").arg(quoteIdentifier(row.at(0)));
                    heldParams << row.at(0) << QVariant::fromValue(top);
                }
            }
            if (!held.isEmpty()) {
                Statement st;
                if (prepare(db, held.join(QStringLiteral(" UNION ALL ")), st) == SQLITE_OK) {
                    bindAll(db, st.s, heldParams);
                    while (sqlite3_step(st.s) == SQLITE_ROW)
                        g.badMarks << columnText(st.s, 0);
                }
            }
            for (const QString& table : std::as_const(g.tables))
                if (!marked.contains(table))
                    g.unmarked << table;
        }
    }
    // The file's triggers are the guard's, exactly as made, and no other:
    // one of another program's, on any table, would write behind this one.
    QHash<QString, RowIdentityTrigger> made; // by name in small letters, as SQLite matches them
    for (const QString& table : std::as_const(g.tables))
        for (const RowIdentityTrigger& t : rowIdentityTriggers(table))
            made.insert(t.name.toLower(), t);
    QSet<QString> own;
    for (const StrangeTrigger& t : std::as_const(triggers)) {
        const auto m = made.constFind(t.name.toLower());
        if (m != made.cend() && m->name == t.name && m->sql == t.sql && asMade.contains(t.entry)) {
            own.insert(t.name);
            continue;
        }
        g.strange.append(t);
        if (m == made.cend())
            g.foreign << QStringLiteral("%1 on %2").arg(t.name, t.table);
        g.harmfulTriggers = true;
    }
    for (const QString& table : std::as_const(g.tables)) {
        int missing = 0; // a bit for each kind
        for (const RowIdentityTrigger& t : rowIdentityTriggers(table))
            if (!own.contains(t.name))
                missing |= 1 << t.kind;
        if (!missing)
            continue;
        g.badTriggers << table;
        // A missing trigger only lets a rowid be given out again, unless the
        // placeholder would stay as a blank row: nothing takes it away, or
        // there is no rowid above it.
        const auto lacks = [&](RowIdentityTrigger::Kind kind) { return (missing & (1 << kind)) != 0; };
        if (!lacks(RowIdentityTrigger::Hole)
            && (lacks(RowIdentityTrigger::Fill) || (lacks(RowIdentityTrigger::Full) && full.contains(table))))
            g.harmfulTriggers = true;
    }
    return g;
}

QString tablesText(const QStringList& tables)
{
    return tables.size() == 1 ? QStringLiteral("table ") + tables.first()
                              : QStringLiteral("%1 tables (%2)").arg(tables.size()).arg(tables.join(QStringLiteral(", ")));
}

QStringList faultsOf(const Guard& g, bool* harmful)
{
    QStringList faults;
    bool harm = false;
    if (!g.readable) {
        faults << QStringLiteral("its layout cannot be read");
        harm = true;
    }
    if (g.tables.isEmpty()) { // a file being made: its maker lays it out
        if (harmful)
            *harmful = harm;
        return faults;
    }
    if (!g.marksTable) {
        faults << QStringLiteral("its table of record identities (%1) is missing").arg(kRowidTopTable);
        harm = harm || g.anyTrigger;
    } else if (!g.marksAsMade) {
        faults << QStringLiteral("its table of record identities (%1) is not as it is made").arg(kRowidTopTable);
        harm = harm || g.anyTrigger;
    }
    if (!g.badMarks.isEmpty()) {
        faults << QStringLiteral("the record identity kept for %1 is wrong").arg(tablesText(g.badMarks));
        harm = true;
    }
    if (!g.unmarked.isEmpty())
        faults << QStringLiteral("no record identity is kept for %1").arg(tablesText(g.unmarked));
    if (!g.badTriggers.isEmpty())
        faults << QStringLiteral("the triggers that keep the record identities of %1 are missing or changed")
                      .arg(tablesText(g.badTriggers));
    if (!g.foreign.isEmpty())
        faults << (g.foreign.size() == 1 ? QStringLiteral("it holds a trigger Quillmont does not make (%1)")
                                         : QStringLiteral("it holds triggers Quillmont does not make (%1)"))
                      .arg(g.foreign.join(QStringLiteral(", ")));
    harm = harm || g.harmfulTriggers;
    if (harmful)
        *harmful = harm;
    return faults;
}

void run(sqlite3* db, const QString& sql, const Params& params = {})
{
    Statement st;
    if (const int rc = prepare(db, sql, st); rc != SQLITE_OK)
        fail(db, rc, QString());
    bindAll(db, st.s, params);
    if (const int rc = sqlite3_step(st.s); rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(db, rc, QString());
}

qint64 integerOf(sqlite3* db, const QString& sql, const Params& params = {})
{
    Statement st;
    if (const int rc = prepare(db, sql, st); rc != SQLITE_OK)
        fail(db, rc, QString());
    bindAll(db, st.s, params);
    const int rc = sqlite3_step(st.s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(db, rc, QString());
    return rc == SQLITE_ROW ? sqlite3_column_int64(st.s, 0) : 0;
}

void mendInTransaction(sqlite3* db, const Guard& g)
{
    const QString marks = quoteIdentifier(kRowidTopTable);
    // What was recorded and can be believed.
    QHash<QString, qint64> recorded;
    if (g.marksTable) {
        Statement st;
        if (prepare(db, QStringLiteral("SELECT tbl, top FROM %1").arg(marks), st) == SQLITE_OK) {
            while (sqlite3_step(st.s) == SQLITE_ROW) {
                const QString table = columnText(st.s, 0);
                if (!g.badMarks.contains(table) && sqlite3_column_type(st.s, 1) == SQLITE_INTEGER
                    && sqlite3_column_int64(st.s, 1) >= 0)
                    recorded[table] = std::max(recorded.value(table), sqlite3_column_int64(st.s, 1));
            }
        }
    }
    // Before anything is written, so that none of them runs. DROP TRIGGER
    // takes away only an entry written as SQLite writes one (its type in
    // small letters, its name as in its statement, in the file's own
    // layout): any other stays in the layout, to be loaded again at the
    // next opening, and goes by hand. SQLite reads the layout again when
    // its version is raised, here and at every other workstation.
    bool byHand = false;
    for (const StrangeTrigger& trigger : g.strange) {
        run(db, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quoteIdentifier(trigger.name)));
        if (integerOf(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE rowid = ?"),
                      {QVariant::fromValue(trigger.entry)})
            == 0)
            continue;
        run(db, QStringLiteral("PRAGMA writable_schema = ON"));
        try {
            run(db, QStringLiteral("DELETE FROM sqlite_master WHERE rowid = ?"), {QVariant::fromValue(trigger.entry)});
        } catch (const DataError&) {
            run(db, QStringLiteral("PRAGMA writable_schema = OFF"));
            throw;
        }
        run(db, QStringLiteral("PRAGMA writable_schema = OFF"));
        byHand = true;
    }
    if (byHand)
        run(db, QStringLiteral("PRAGMA schema_version = %1")
                    .arg(integerOf(db, QStringLiteral("PRAGMA schema_version")) + 1));
    const bool remade = !g.marksTable || !g.marksAsMade;
    if (g.marksTable && !g.marksAsMade)
        run(db, QStringLiteral("DROP TABLE %1").arg(marks));
    if (remade)
        run(db, rowidTopTableSql());
    // A mark made again is above every rowid in use, and at least what was
    // recorded: the rowid above the highest row is the nearest one no row
    // holds, and the one the last row deleted before the damage had.
    for (const QString& table : g.tables) {
        if (!remade && !g.badMarks.contains(table) && !g.unmarked.contains(table))
            continue;
        const qint64 highest =
            integerOf(db, QStringLiteral("SELECT coalesce(max(rowid), 0) FROM %1").arg(quoteIdentifier(table)));
        const qint64 above = highest <= 0 ? 0 : highest < kLargestRowid ? highest + 1 : kLargestRowid;
        const qint64 mark = std::max(recorded.value(table), above);
        run(db, QStringLiteral("INSERT OR REPLACE INTO %1 (tbl, top) VALUES (?, ?)").arg(marks),
                {table, QVariant::fromValue(mark)});
    }
    // A wrong mark of no table goes.
    run(db, QStringLiteral("DELETE FROM %1 WHERE typeof(top) <> 'integer' OR top < 0").arg(marks));
    for (const QString& table : g.tables) {
        if (!remade && !g.badTriggers.contains(table))
            continue;
        for (const RowIdentityTrigger& t : rowIdentityTriggers(table)) {
            run(db, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quoteIdentifier(t.name)));
            run(db, t.sql);
        }
    }
    if (integerOf(db, QStringLiteral("PRAGMA user_version")) < kSchemaVersion)
        run(db, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
}

QMutex& droppedMutex()
{
    static QMutex mutex;
    return mutex;
}

// What openings dropped and no window has told yet; a file may be opened on
// any thread.
QList<DroppedTrigger>& droppedList()
{
    static QList<DroppedTrigger> list;
    return list;
}

} // namespace

QList<DroppedTrigger> takeDroppedTriggers()
{
    const QMutexLocker lock(&droppedMutex());
    return std::exchange(droppedList(), {});
}

QString droppedTriggersText(const QList<DroppedTrigger>& dropped)
{
    // The statements are shown: the program keeps no log a bookkeeper could
    // open, and whoever put a trigger there may need it again. One too long
    // for a message box is cut (standard error has it whole).
    constexpr qsizetype kShown = 1000;
    QStringList names, statements;
    for (const DroppedTrigger& t : dropped) {
        names << QStringLiteral("%1 on the table %2").arg(t.name, t.table);
        statements << (t.sql.size() <= kShown ? t.sql
                                              : t.sql.left(kShown)
                                                    + QStringLiteral(" ... (%1 more characters)").arg(t.sql.size() - kShown));
    }
    if (dropped.size() == 1)
        return QStringLiteral("The company file was changed by another program: it held a trigger that "
                              "Quillmont does not make, %1, which could change or remove records whenever "
                              "they are saved.\r\nThe trigger was removed before anything was saved. It "
                              "was:\r\n%2")
            .arg(names.first(), statements.first());
    return QStringLiteral("The company file was changed by another program: it held %1 triggers that "
                          "Quillmont does not make, which could change or remove records whenever they are "
                          "saved:\r\n%2\r\nThe triggers were removed before anything was saved. They "
                          "were:\r\n%3")
        .arg(dropped.size())
        .arg(names.join(QStringLiteral("\r\n")), statements.join(QStringLiteral("\r\n")));
}

QStringList rowIdentityFaults(sqlite3* db, bool* harmful)
{
    return faultsOf(readGuard(db), harmful);
}

void mendRowIdentity(sqlite3* db, const QString& path)
{
    const auto refuse = [&](const QStringList& faults, const DataError& cause) {
        if (cause.kind() == ErrorKind::Locked)
            throw cause;
        throw DataError(cause.kind(),
                        QStringLiteral("The company file %1 is damaged: %2. It could not be mended: %3")
                            .arg(path, faults.join(QStringLiteral("; ")), cause.message()));
    };
    if (const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        try {
            fail(db, rc, QString());
        } catch (const DataError& e) {
            refuse(rowIdentityFaults(db), e);
        }
    }
    // Read again under the lock: another workstation may have mended it.
    const Guard g = readGuard(db);
    const QStringList faults = faultsOf(g, nullptr);
    const bool mending = !faults.isEmpty() && g.readable && !g.tables.isEmpty();
    try {
        if (mending)
            mendInTransaction(db, g);
        if (const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK)
            fail(db, rc, QString());
    } catch (const DataError& e) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        refuse(faults, e);
    }
    // The user is told, statements and all, by the window that opened the
    // file; standard error has them too for whoever runs it from a console.
    if (mending && !g.strange.isEmpty()) {
        QList<DroppedTrigger> dropped;
        for (const StrangeTrigger& t : std::as_const(g.strange)) {
            qWarning().noquote() << "Quillmont: dropped from" << path << "the trigger" << t.name
                                 << "as it was:" << t.sql;
            dropped.append({path, t.name, t.table, t.sql});
        }
        const QMutexLocker lock(&droppedMutex());
        droppedList() << dropped;
    }
    if (!g.readable)
        refuse(faults, DataError(ErrorKind::Other, QStringLiteral("the file's layout cannot be read")));
}

} // namespace qm::data
