#pragma once
// The check the window tests' fixtures run as they tear down, once every
// window is closed: the company file holds only what the windows would
// have stored (books_check.h says what that is).
#include "support/books_check.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

namespace qm::test {

// Fails the running test once for every fault of the company file at
// `databasePath`, naming the table, the document and what disagrees; the
// kinds the test skipped are left out. A file the test removed is nothing
// to check.
void expectWholeBooks(const QString& databasePath);
// The same over every company file a test made, as one.
void expectWholeBooks(const QStringList& databasePaths);

// The running test stores a fault of this kind on purpose (an old file's
// row, a damaged file): its check leaves that kind out. A skip the check
// finds nothing for fails the test, so none outlives its reason.
void skipBooksCheck(BooksFault::Kind kind, const char* reason);

// The same for tests named in one table (whole_books_skips.cpp), each with
// its reason, equally strict: a skip that finds nothing fails its test.
struct NamedSkip {
    const char* test; // "Suite.Name" as the test runner prints it
    std::vector<BooksFault::Kind> kinds;
    const char* reason;
};
const std::vector<NamedSkip>& namedBooksCheckSkips();

} // namespace qm::test
