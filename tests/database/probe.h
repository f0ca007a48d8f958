/*
 * Gives tests a plain text view of a SQLite file, plus a way to run statements on it. A Probe
 * keeps one connection for its lifetime, and queries and statements share one step that prepares
 * them and binds their parameters. Failures come back as text or a result code instead of being
 * thrown, so a test can compare them directly.
 */
#pragma once
// Reads a company file straight through SQLite, bypassing the code under
// test, so the tests see what is really stored.
#include <QFile>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace qm::database::test {

// An unreadable file and an empty one both give an empty array.
inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Probe {
public:
    // Without the create flag a missing file is not made, so probing cannot add files to a folder
    // under test.
    explicit Probe(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails, and it must still be
            // closed.
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~Probe() { sqlite3_close(db_); }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    bool isOpen() const { return db_ != nullptr; }

    // Every row, fields joined by "|"; NULL reads as "<null>".
    QStringList rows(const QString& sql, const QStringList& params = {}) const
    {
        QStringList out;
        sqlite3_stmt* st = prepare(sql, params);
        if (!st)
            return {QStringLiteral("<error> ") + QString::fromUtf8(sqlite3_errmsg(db_))};
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fields;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (sqlite3_column_type(st, i) == SQLITE_NULL)
                    fields << QStringLiteral("<null>");
                else
                    fields << QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            }
            out << fields.join(u'|');
        }
        sqlite3_finalize(st);
        return out;
    }

    // Returns the whole first row, joined, not just its first field.
    QString value(const QString& sql, const QStringList& params = {}) const
    {
        const QStringList r = rows(sql, params);
        return r.isEmpty() ? QString() : r.first();
    }

    // SQLITE_OK, or the (primary) result code of the failed step.
    int exec(const QString& sql, const QStringList& params = {}) const
    {
        sqlite3_stmt* st = prepare(sql, params);
        if (!st)
            return sqlite3_errcode(db_);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        // Masking drops the extended part: 2067, a unique constraint, becomes 19, a constraint.
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : (rc & 0xff);
    }

private:
    // The caller must finalize the statement returned.
    sqlite3_stmt* prepare(const QString& sql, const QStringList& params) const
    {
        if (!db_)
            return nullptr;
        sqlite3_stmt* st = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, utf8.constData(), -1, &st, nullptr) != SQLITE_OK)
            return nullptr;
        for (int i = 0; i < params.size(); ++i) {
            const QByteArray p = params[i].toUtf8();
            // SQLite must take its own copy, because p is gone after this pass of the loop.
            // Positions count from 1.
            sqlite3_bind_text(st, i + 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        }
        return st;
    }

    sqlite3* db_ = nullptr;
};

} // namespace qm::database::test
