// Backup and restore benchmark.
//
//   cmake -S . -B build-bench -DQM_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target bench_journal bench_backup -j3
//   ./build-bench/bench_backup [runs] [folder]
//
//   runs: timed repetitions, default 3; folder: work on company.db there
//   (the five-year company bench_journal makes; when missing, bench_backup
//   runs bench_journal once in that folder to make it).
//
// Times the backup of the whole company to a backup file and the restore of
// that file into the same company, beside a bare SQLite dump of the same
// tables to SQL text (every row as an INSERT statement, as the sqlite3
// tool's .dump writes them) and a bare load of that text in one
// transaction, in the same run. Prints each run, the medians, and each ratio
// as the median of the runs' own ratios (each run's figure over its own bare
// counterpart) with their range; the aim is each within three times its
// bare counterpart. The machine's load is printed before and after.
#include "benchcommon.h"

#include "backup/backupformat.h"
#include "backup/backupwriter.h"
#include "backup/restore.h"
#include "database/schema.h"
#include "platform/data.h"
#include "platform/textfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error ? error : "?");
        sqlite3_free(error);
        return false;
    }
    return true;
}

// Every row of the backup's tables as "INSERT INTO T VALUES(...);" lines,
// text quoted as SQL quotes it; returns the bytes written.
qint64 bareDump(sqlite3* db, const QString& path)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    exec(db, "BEGIN");
    QByteArray buffer;
    for (const qm::backup::BackupTable& table : qm::backup::backupTables()) {
        const QByteArray name = table.name().toUtf8();
        const QByteArray sql = "SELECT * FROM " + name + " ORDER BY rowid";
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            buffer.append("INSERT INTO ").append(name).append(" VALUES(");
            for (int i = 0; i < n; ++i) {
                if (i)
                    buffer.append(',');
                if (sqlite3_column_type(st, i) == SQLITE_NULL) {
                    buffer.append("NULL");
                    continue;
                }
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                const int size = sqlite3_column_bytes(st, i);
                buffer.append('\'');
                for (int k = 0; k < size; ++k) {
                    if (text[k] == '\'')
                        buffer.append('\'');
                    buffer.append(text[k]);
                }
                buffer.append('\'');
            }
            buffer.append(");\n");
            if (buffer.size() > (1 << 16)) {
                out.write(buffer);
                buffer.clear();
            }
        }
        sqlite3_finalize(st);
    }
    out.write(buffer);
    exec(db, "COMMIT");
    out.close();
    return out.size();
}

// The dump loaded into the same company, its tables emptied first, in one
// transaction.
bool bareLoad(sqlite3* db, const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray sql = in.readAll();
    if (!exec(db, "BEGIN"))
        return false;
    for (const qm::backup::BackupTable& table : qm::backup::backupTables())
        if (!exec(db, ("DELETE FROM " + table.name().toUtf8()).constData()))
            return false;
    return exec(db, sql.constData()) && exec(db, "COMMIT");
}

qint64 rowCount(sqlite3* db)
{
    qint64 rows = 0;
    for (const qm::backup::BackupTable& table : qm::backup::backupTables()) {
        const QByteArray sql = "SELECT count(*) FROM " + table.name().toUtf8();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            rows += sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;

    QTemporaryDir temp;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();
    if (folder.isEmpty() || !qm::files::folderExists(folder)) {
        std::fprintf(stderr, "no folder to work in\n");
        return 2;
    }
    const QString dbPath = folder + QStringLiteral("/company.db");
    if (!qm::files::exists(dbPath)) {
        std::printf("making the five-year company with bench_journal...\n");
        std::fflush(stdout);
        const int rc = QProcess::execute(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_journal"),
                                         {QStringLiteral("1"), folder});
        if (rc != 0 || !qm::files::exists(dbPath)) {
            std::fprintf(stderr, "bench_journal could not make %s\n", qPrintable(dbPath));
            return 2;
        }
    }
    const QString backupPath = folder + QStringLiteral("/backup.txt");
    const QString dumpPath = folder + QStringLiteral("/dump.sql");

    qm::data::Connection db = qm::data::Connection::openFile(dbPath);
    const qint64 rows = rowCount(db.handle());
    bareDump(db.handle(), dumpPath); // warm the page cache for both

    bench::printLoad("at the start");
    std::vector<qint64> dump, load, backup, restore;
    bench::PairedRatio backupRatio, restoreRatio;
    qint64 dumpBytes = 0, backupBytes = 0;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.start();
        dumpBytes = bareDump(db.handle(), dumpPath);
        const qint64 dumpNs = t.nsecsElapsed();
        t.restart();
        const qm::backup::BackupResult b = qm::backup::writeBackupFile(db, backupPath);
        const qint64 backupNs = t.nsecsElapsed();
        if (!b.ok) {
            std::fprintf(stderr, "backup failed: %s\n", qPrintable(b.error));
            return 1;
        }
        backupBytes = qm::files::size(backupPath);
        t.restart();
        if (!bareLoad(db.handle(), dumpPath))
            return 1;
        const qint64 loadNs = t.nsecsElapsed();
        t.restart();
        const qm::backup::RestoreResult r = qm::backup::restoreBackupFile(db, backupPath);
        const qint64 restoreNs = t.nsecsElapsed();
        if (!r.ok) {
            std::fprintf(stderr, "restore failed: %s\n", qPrintable(r.error));
            return 1;
        }
        std::printf("run %d: bare dump %.0f ms, backup %.0f ms (%.2fx), bare load %.0f ms, restore %.0f ms "
                    "(%.2fx) (%lld records)\n",
                    i + 1, dumpNs / 1e6, backupNs / 1e6, double(backupNs) / double(dumpNs), loadNs / 1e6,
                    restoreNs / 1e6, double(restoreNs) / double(loadNs), static_cast<long long>(r.records));
        dump.push_back(dumpNs);
        backup.push_back(backupNs);
        load.push_back(loadNs);
        restore.push_back(restoreNs);
        backupRatio.add(double(backupNs), double(dumpNs));
        restoreRatio.add(double(restoreNs), double(loadNs));
    }
    std::printf("company: %lld rows, %.1f MB; dump %.1f MB; backup file %.1f MB\n", static_cast<long long>(rows),
                qm::files::size(dbPath) / 1048576.0, dumpBytes / 1048576.0, backupBytes / 1048576.0);
    const auto ms = [](const std::vector<qint64>& v) { return bench::median(v) / 1e6; };
    std::printf("median bare dump:  %6.0f ms\n"
                "median backup:     %6.0f ms  ratio %.2f, runs %.2f-%.2f (aim: 3.00 or less)\n"
                "median bare load:  %6.0f ms\n"
                "median restore:    %6.0f ms  ratio %.2f, runs %.2f-%.2f (aim: 3.00 or less)\n"
                "(each ratio: the median of the runs' own ratios)\n",
                ms(dump), ms(backup), backupRatio.median(), backupRatio.least(), backupRatio.most(), ms(load),
                ms(restore), restoreRatio.median(), restoreRatio.least(), restoreRatio.most());
    bench::printLoad("at the end");
    return 0;
}
