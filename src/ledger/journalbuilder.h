#pragma once
// The rebuild of the journal file: every posting of the company, derived
// from the transaction tables in one pass (one query per table) and written
// scrambled, one line each, in source order.
#include "ledger/postings.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace qm::data {
class Connection;
}

namespace qm::ledger {

// Called with 5, 10, 20, 40, 50, 70, 80, 85, 90 and 100 as the run passes
// its sources; never falls.
using Progress = std::function<void(int percent)>;

struct RebuildResult {
    bool ok = false;
    qint64 lineCount = 0;
    bool reused = false; // the file already held these books: nothing written
    QString error; // why the run failed; empty when ok
    bool locked = false; // it failed on another workstation's lock
    // Rows with an amount whose account text names no account of the chart
    // ("GJ-4: "9" 50.00"); they are posted under the text as stored.
    QStringList unnamedAccounts;
};

// The run reads the FICA rates of the tax table in the program folder, to
// split each paycheck's stored FICA, and the chart of accounts.
//
// Every journal line in file order, before scrambling (and before the
// file's escapes), all tables read in one read transaction: general journal,
// deposit items, payments, paychecks, invoices, receipts, credit memos,
// vendor invoices, vendor returns. Throws (data::DataError or
// std::runtime_error) when a table cannot be read.
JournalLines readJournal(const data::Connection& connection, const Progress& progress = {});

// Replaces outputPath with the scrambled lines. The file is written whole
// or not at all; a failed run also removes an older file, so no stale or
// partial books stay behind and the next run starts afresh.
RebuildResult rebuildJournal(const data::Connection& connection, const QString& outputPath,
                             const Progress& progress = {});
// Opens the company named by a "FILEDSN=..." connection text first.
RebuildResult rebuildJournal(const QString& connectString, const QString& outputPath,
                             const Progress& progress = {});

// The same, unless the file already holds these books: every rebuild keeps
// beside the journal (outputPath + ".stamp") what it was made of (the company
// file's identity, schema version and change counter, the program, the FICA
// rates of the tax table) and the journal file it wrote; when all of it still matches, the
// rebuild would write the same bytes and is skipped.
RebuildResult refreshJournal(const data::Connection& connection, const QString& outputPath,
                             const Progress& progress = {});
RebuildResult refreshJournal(const QString& connectString, const QString& outputPath,
                             const Progress& progress = {});

// Whether the journal at outputPath still holds the books of the company
// that connectString names, as its stamp says: what refreshJournal checks
// before it skips the rebuild, without rebuilding. Costs an open of the
// company and a look at two files.
enum class JournalState {
    Current,
    Stale,
    Locked,     // another workstation holds the company: it waited its time out
    Unreadable, // the company cannot be read for another cause
};
JournalState journalState(const QString& connectString, const QString& outputPath);

// A rebuilt journal is in place (and its sums in memory) when the rebuild
// returns; its way to the disk, the stamp and the sums kept beside it follow
// on another thread. This waits for them, as every rebuild does first.
void waitForJournalOnDisk();

} // namespace qm::ledger
