/*
 * Opens each company file a test left behind and turns the faults found there into failures of the
 * running test, apart from the kinds that test declared. Declared kinds come from calls made
 * during the test and from the named table, and are merged into one set. A call must come before
 * the check, which takes the test's entry out of the shared map as it reads it.
 */
#include "support/whole_books.h"

#include <QFile>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace qm::test {

namespace {

std::string runningTest()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Empty between tests, so a skip registered there is filed under no test's name.
    return info ? std::string(info->test_suite_name()) + '.' + info->name() : std::string();
}

// The kinds each test skips, by the test's full name.
std::map<std::string, std::set<BooksFault::Kind>>& skipped()
{
    static std::map<std::string, std::set<BooksFault::Kind>> kinds;
    return kinds;
}

std::set<BooksFault::Kind> namedSkips(const std::string& test)
{
    std::set<BooksFault::Kind> kinds;
    for (const NamedSkip& s : namedBooksCheckSkips())
        if (test == s.test)
            kinds.insert(s.kinds.begin(), s.kinds.end());
    return kinds;
}

} // namespace

void skipBooksCheck(BooksFault::Kind kind, const char* reason)
{
    // The reason is for the reader of the test; it is required all the same.
    EXPECT_TRUE(reason && *reason) << "a skipped books check says why";
    skipped()[runningTest()].insert(kind);
}

void expectWholeBooks(const QString& databasePath)
{
    expectWholeBooks(QStringList{databasePath});
}

void expectWholeBooks(const QStringList& databasePaths)
{
    const std::string test = runningTest();
    std::set<BooksFault::Kind> skip = skipped()[test];
    // Erased even when the test is then skipped, so a repeat of it in the same process starts
    // without old skips.
    skipped().erase(test);
    for (BooksFault::Kind kind : namedSkips(test))
        skip.insert(kind);
    if (::testing::Test::IsSkipped())
        return;
    // Gathered over all the files: with two files, a skipped kind found in just one of them counts
    // as met.
    std::set<BooksFault::Kind> met;
    for (const QString& databasePath : databasePaths) {
        if (databasePath.isEmpty() || !QFile::exists(databasePath))
            continue;
        try {
            data::Connection c = data::Connection::openFile(databasePath);
            for (const BooksFault& f : booksFaults(c)) {
                met.insert(f.kind);
                if (!skip.count(f.kind))
                    ADD_FAILURE() << "the company file as the test left it: " << f.text().toStdString();
            }
            c.close();
        } catch (const std::exception& e) {
            // An exception from opening, reading or closing becomes a kind of its own, which a
            // test that damages its file can skip like the others.
            met.insert(BooksFault::Unreadable);
            if (!skip.count(BooksFault::Unreadable))
                ADD_FAILURE() << "the company file as the test left it cannot be read: " << e.what();
        }
    }
    for (BooksFault::Kind kind : skip)
        if (!met.count(kind))
            ADD_FAILURE() << "the test skips the books check of " << kindName(kind)
                          << " but the company file holds no such fault";
}

} // namespace qm::test
