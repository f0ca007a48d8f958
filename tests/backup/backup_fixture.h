/*
 * Gives a backup test its surroundings: the program folder moved to a temporary directory, a fixed
 * clock, and global state that is put back afterwards. A test gets each Company from makeCompany,
 * which also notes its path, fills it through insert or addAwkwardRows, and can compare the result
 * of tables() from two moments. Company keeps no connection: its helpers open the file, do their
 * work and close it, so no transaction spans two of them. TearDown checks the noted databases
 * before the old program folder is set again.
 */
#pragma once
// Company databases in a temporary program folder, filled with awkward
// values, and ways to read a whole database back for comparison.
#include "app/credentials.h"
#include "app/defaultcache.h"
#include "app/mdimain.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "database/schema.h"
#include "platform/data.h"
#include "platform/forms.h"
#include "support/file_size_limit.h"
#include "support/session_rights.h"
#include "platform/textfile.h"
#include "platform/ui_helpers.h"
#include "platform/usformat.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sodium.h>

#include <csignal>
#include <sys/resource.h>
#include "support/whole_books.h"

namespace qm::backup::test {

// A file that cannot be opened gives an empty array, just as an empty file does; a test that must
// tell the two apart has to check that the file exists.
inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces what the file held. A short write counts as a failure, as the number of bytes taken
// must equal the size asked for.
inline bool writeBytesTo(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

using qm::test::FileSizeLimit;

// The file's lines with their line ends.
inline QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // indexOf gives -1 when no line end is left, so the rest becomes the last line. "a\nb"
        // gives "a\n" and "b", and joining the lines gives back the same bytes.
        end = end < 0 ? bytes.size() : end + 1;
        lines << bytes.mid(start, end - start);
        start = end;
    }
    return lines;
}

// A file as written before the seal existed: no opening or closing line.
inline QByteArray unsealed(const QByteArray& sealed)
{
    // Index 0 is the header and index 1 the opening seal line, so the input needs at least those
    // two lines. Header, opening, record, closing becomes header, record.
    QList<QByteArray> lines = linesOf(sealed);
    lines.removeAt(1);
    lines.removeLast();
    return lines.join();
}

// Every row of every table, in stored order, NULL shown as "<NULL>".
using Snapshot = QList<QPair<QString, QList<QStringList>>>;

inline Snapshot snapshot(data::Connection& c)
{
    Snapshot s;
    for (const data::TableDef& t : database::companyTables()) {
        // Without the ORDER BY, SQLite promises no row order, and two equal databases could give
        // unequal snapshots.
        const data::QueryResult r = c.query(QStringLiteral("SELECT * FROM ") + t.name + QStringLiteral(" ORDER BY rowid"));
        QList<QStringList> rows;
        for (const auto& row : r.rows) {
            QStringList cells;
            // The type check keeps a string cell as its own text even if the variant calls itself
            // null, so an empty string and a database NULL stay apart in the comparison.
            for (const QVariant& v : row)
                cells << (v.isNull() && v.typeId() != QMetaType::QString ? QStringLiteral("<NULL>") : v.toString());
            rows << cells;
        }
        s.append({t.name, rows});
    }
    return s;
}

// The same hash function as the program's, at libsodium's lowest cost limits, so that a test with
// accounts does not spend its time on hashing.
inline QString fastHash(const QString& password)
{
    return app::hashPassword(password, crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN);
}

// A company of its own: database, definition and connect string.
struct Company {
    QString dbPath;
    QString connectString;

    // The caller owns the connection and closes it, as the helpers below do.
    data::Connection open() const { return data::Connection::openFile(dbPath); }

    void execute(const QString& sql, const data::Params& params = {}) const
    {
        data::Connection c = open();
        c.execute(sql, params);
        c.close();
    }

    Snapshot tables() const
    {
        data::Connection c = open();
        Snapshot s = snapshot(c);
        c.close();
        return s;
    }

    int count(const QString& table) const
    {
        data::Connection c = open();
        // The count always comes as one row with one cell, even for an empty table, so no check
        // for an empty result is needed.
        const int n = c.query(QStringLiteral("SELECT count(*) FROM ") + table).rows.first().first().toInt();
        c.close();
        return n;
    }

    // NULL comes out here as an empty string; where the difference matters, use tables() instead.
    QList<QStringList> rows(const QString& sql, const data::Params& params = {}) const
    {
        data::Connection c = open();
        QList<QStringList> out;
        for (const auto& row : c.query(sql, params).rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << v.toString();
            out << cells;
        }
        c.close();
        return out;
    }

    // A row with these values and " " in every other column.
    void insert(const QString& table, const QList<QPair<QString, QString>>& values) const
    {
        const data::TableDef* def = database::findTable(table);
        // The assertion leaves only this function: an unknown table marks the test as failed, but
        // the caller goes on without the row.
        ASSERT_NE(def, nullptr) << table.toStdString();
        QStringList marks;
        data::Params params;
        // Names, marks and parameters follow the same column order, which is what pairs each value
        // with its column. If a column is given twice, the last value counts.
        for (const QString& col : database::columnNames(*def)) {
            marks << QStringLiteral("?");
            QString v = QStringLiteral(" ");
            for (const auto& [name, value] : values)
                if (name == col)
                    v = value;
            params << v;
        }
        // Values are bound, not written into the SQL, so O'Brien needs no quoting.
        execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, database::columnNames(*def).join(u','), marks.join(u',')),
                params);
    }

    // Unset and '' columns of the default rows as the blank value, the form
    // every full-record insert of the system writes.
    void blankFill() const
    {
        data::Connection c = open();
        // One transaction holds the updates of the whole database, so they are stored together at
        // the commit.
        c.begin();
        for (const data::TableDef& t : database::companyTables())
            for (const data::Column& col : t.columns)
                c.execute(QStringLiteral("UPDATE %1 SET %2 = ' ' WHERE %2 IS NULL OR %2 = ''").arg(t.name, col.name));
        c.commit();
        c.close();
    }
};

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Read before the next line overwrites it; TearDown needs it to put the folder back.
        previousFolder_ = files::programFolder();
        files::setProgramFolder(dir.path());
        // A file stamp of this moment reads 20240315093005.
        us::setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 30, 5)));
    }

    void TearDown() override
    {
        // Windows are closed and their pending deletes run first, so the databases are checked
        // after the windows are done with them.
        ui::closeAll();
        qm::test::flushDeletes();
        qm::test::expectWholeBooks(companies_);
        // The main window object and the defaults outlive a single test; left filled, they would
        // carry this company into the next one.
        app::MDIMain::instance().ConnectString.clear();
        app::DefaultArrayCount = 0;
        app::DefaultArray.clear();
        us::clearNow();
        files::setProgramFolder(previousFolder_);
    }

    Company makeCompany(const QString& name)
    {
        Company c;
        c.dbPath = dir.filePath(name + QStringLiteral(".mdb"));
        // The checks here are EXPECT, not ASSERT, because ASSERT cannot be used in a function that
        // returns a value. After a failure the company is still returned.
        const auto created = database::createCompanyDatabase(c.dbPath);
        EXPECT_TRUE(created.ok()) << created.error.toStdString();
        const auto dsn = database::writeDsnFile(c.dbPath, dir.path());
        EXPECT_TRUE(dsn.ok) << dsn.error.toStdString();
        c.connectString = database::connectStringFor(dsn.dsnPath);
        companies_ << c.dbPath;
        return c;
    }

    // Values that test every escape of a record line.
    void addAwkwardRows(const Company& c)
    {
        // The e-mail literal is in two pieces because a hex escape takes every hex digit that
        // follows: unsplit, \x1e would swallow 0041b too.
        c.insert(QStringLiteral("Customers"),
                 {{QStringLiteral("strNumber"), QStringLiteral("0000000001")},
                  {QStringLiteral("CustomerName"), QStringLiteral("O'Brien | Sons")},
                  {QStringLiteral("City"), QStringLiteral("Z\u00FCrich \u20AC")},
                  {QStringLiteral("Address1"), QStringLiteral("\u0141\u00F3d\u017A \u6771\u4EAC \U0001F600")},
                  {QStringLiteral("Notes"), QStringLiteral("first line\r\nsecond line\r\n\tthird")},
                  {QStringLiteral("Email"), QStringLiteral("a\x1e" "0041b\x1c")}});
        c.insert(QStringLiteral("Invoices"), {{QStringLiteral("strNumber"), QStringLiteral("0000000001")},
                                              {QStringLiteral("Invoice"), QStringLiteral("I-1")},
                                              {QStringLiteral("CustomerName"), QStringLiteral("O'Brien | Sons")},
                                              {QStringLiteral("TotalAmnt"), QStringLiteral("1,234.50")}});
        // The number is blank while DocRef is filled: this table is selected by DocRef, not by
        // strNumber.
        c.insert(QStringLiteral("GeneralJournal"), {{QStringLiteral("strNumber"), QStringLiteral(" ")},
                                                    {QStringLiteral("DocRef"), QStringLiteral("GJ-1")},
                                                    {QStringLiteral("Amount"), QStringLiteral("(12.00)")}});
        c.insert(QStringLiteral("Employees"), {{QStringLiteral("strNumber"), QStringLiteral("0000000001")},
                                               {QStringLiteral("LastName"), QStringLiteral("D\u00EDaz")},
                                               {QStringLiteral("UserName"), QStringLiteral("mdiaz")},
                                               {QStringLiteral("Password"), fastHash(QStringLiteral("s3cret"))},
                                               {QStringLiteral("SSNumber"), QStringLiteral("123-45-6789")},
                                               {QStringLiteral("Active"), QStringLiteral("Yes")}});
        // Last column " ": the scrambler's trim takes its blank.
        c.insert(QStringLiteral("Items"), {{QStringLiteral("strNumber"), QStringLiteral("0000000001")},
                                           {QStringLiteral("ItemName"), QStringLiteral("Widget")}});
    }

    // Declared first and so destroyed last: the folder is removed after the other members are
    // gone.
    QTemporaryDir dir;

private:
    QString previousFolder_;
    qm::test::AdministratorRights rights_;
    QStringList companies_; // each company made, checked as the test ends
};

} // namespace qm::backup::test
