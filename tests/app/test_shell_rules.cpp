/*
 * Checks the rules behind the main window as plain functions, without creating a window. Most
 * tests run a table of inputs and expected results, covering caption texts, backup time, tax table
 * date, delete ranges and the items a user gets to see. The rules that depend on the date or time
 * take it as an argument, so results do not vary with the day of the run. Where a rule reads a
 * file, the test first writes that file into a temporary directory and then passes its path.
 */
#include "app/credentials.h"
#include "app/scramble.h"
#include "app/shellrules.h"
#include "platform/textfile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qm::app;

namespace {

TEST(ShellCaption, CompanyPartIsTheTextBeforeTheFirstSeparatorTrimmed)
{
    // The separator is a hyphen with two blanks on each side, and the first one decides. In "
    // Acme Co   -  Bob  -  more" the text before it is "  Acme Co ", which trims to "Acme Co";
    // later separators belong to the rest.
    const struct {
        const char* caption;
        const char* company;
    } cases[] = {
        {"Acme  -  System Administration", "Acme"},
        {"Acme  -  Mary Ann Smith", "Acme"},
        {"  Acme Co   -  Bob  -  more", "Acme Co"},
        {"Quillmont", "Quillmont"},           // no separator: trimmed only
        {"  Quillmont  ", "Quillmont"},
        {"Acme - Bob", "Acme - Bob"},         // one blank each side is no separator
        {"  -  System Administration", ""},   // empty company element
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(companyPartOfCaption(QString::fromUtf8(c.caption)), QString::fromUtf8(c.company))
            << c.caption;
    // The user's name goes in as given, trailing blank included; trimming happens only when the
    // company part is read back.
    EXPECT_EQ(loggedInCaption(QStringLiteral("Acme"), QStringLiteral("Mary ")), QStringLiteral("Acme  -  Mary "));
    EXPECT_EQ(companyPartOfCaption(loggedInCaption(QStringLiteral("Acme"), QStringLiteral("Bob"))),
              QStringLiteral("Acme"));
}

TEST(ShellCaption, ARenamedCompanyKeepsTheRestOfTheCaption)
{
    // Everything from the first separator on is kept as it stands, and only the new company is
    // trimmed. A blank company therefore leaves a caption that starts with the separator, "  -
    // Bob".
    const struct {
        const char* caption;
        const char* company;
        const char* renamed;
    } cases[] = {
        {"  -  System Administration", "Acme Tools", "Acme Tools  -  System Administration"},
        {"Old Co  -  Mary  -  x", " New Co ", "New Co  -  Mary  -  x"},
        {"Old Co", "New Co", "New Co"}, // logged out: the company alone
        {"Old Co  -  Bob", " ", "  -  Bob"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(captionWithCompany(QString::fromUtf8(c.caption), QString::fromUtf8(c.company)),
                  QString::fromUtf8(c.renamed))
            << c.caption;
}

TEST(ShellMessages, LogOutAndNewDocumentTexts)
{
    EXPECT_EQ(logOutMessage(QStringLiteral("9:00:01 AM"), QStringLiteral("5:30:00 PM")),
              QStringLiteral("User Log Off\r\nTime In: 9:00:01 AM\r\nTime Out: 5:30:00 PM"));
    // An unknown log-in time leaves its place blank, but the line itself stays.
    EXPECT_EQ(logOutMessage(QString(), QStringLiteral("5:30:00 PM")),
              QStringLiteral("User Log Off\r\nTime In: \r\nTime Out: 5:30:00 PM"));
    // The document name appears twice in the question, and the second name below shows that
    // neither place is fixed text.
    EXPECT_EQ(newDocumentQuestion(QStringLiteral("Invoice")),
              QStringLiteral("New Invoice will be Created.\r\nDo you want to Create a New Invoice?"));
    EXPECT_EQ(newDocumentQuestion(QStringLiteral("Receipt")),
              QStringLiteral("New Receipt will be Created.\r\nDo you want to Create a New Receipt?"));
    EXPECT_EQ(newDocumentTitle(QStringLiteral("Receipt")), QStringLiteral("New Receipt"));
}

TEST(BackupTime, DueWhenHourAndMinuteMatch)
{
    // Hour and minute must match exactly, so "2:30 PM" is due from 14:30:00 to 14:30:59 and no
    // longer at 14:31:00. Text that is no time is not due at all; the empty cases use midnight to
    // show that a missing time is not taken for 0:00.
    const struct {
        const char* stored;
        QTime now;
        bool due;
    } cases[] = {
        {"2:30 PM", QTime(14, 30, 0), true},
        {"2:30 PM", QTime(14, 30, 59), true}, // seconds do not count
        {"14:30", QTime(14, 30, 12), true},
        {"2:30 PM", QTime(14, 31, 0), false},
        {"2:30 PM", QTime(2, 30, 0), false},
        {"2:30 AM", QTime(2, 30, 0), true},
        {"0:15 AM", QTime(0, 15, 0), true},
        {"12:00 AM", QTime(0, 0, 30), true},
        {"12:05 PM", QTime(12, 5, 0), true},
        {"", QTime(0, 0, 0), false},
        {" ", QTime(0, 0, 0), false},
        {"soon", QTime(14, 30, 0), false},
        {"25:99", QTime(14, 30, 0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(backupTimeDue(QString::fromUtf8(c.stored), c.now), c.due)
            << c.stored << " at " << c.now.toString().toStdString();
}

TEST(BackupTime, FirstLineOfTheSettingsFileUnscrambled)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("R84PQCQU.dat"));
    EXPECT_EQ(readBackupTime(path), QString()) << "missing file";

    ASSERT_TRUE(qm::files::writeText(path, scrambled(QStringLiteral("2:30 PM"))));
    EXPECT_EQ(readBackupTime(path), QStringLiteral("2:30 PM")) << "one value, no line end";

    // The second line is left unscrambled on purpose: only the first one is read, so it must not
    // affect the result.
    ASSERT_TRUE(qm::files::writeLines(path, {scrambled(QStringLiteral("9:05 AM")), QStringLiteral("x")}));
    EXPECT_EQ(readBackupTime(path), QStringLiteral("9:05 AM"));

    // What matters for an empty file is the outcome, so the value read is passed straight on to
    // backupTimeDue(), at midnight, where a time defaulting to 0:00 would match.
    ASSERT_TRUE(qm::files::writeText(path, QString()));
    EXPECT_FALSE(backupTimeDue(readBackupTime(path), QTime(0, 0))) << "an empty file starts nothing";
}

TEST(TaxTable, NeedsUpdateUnlessTheFirstLineIsADateOfThisYear)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TaxTable.txt"));
    // Only the year of this date counts: both 01/01/2026 and the later 12/31/26 are current, while
    // 01/01/2025 is out of date.
    const QDate today(2026, 7, 3);
    EXPECT_TRUE(taxTableNeedsUpdate(path, today)) << "missing";

    // The contents are raw bytes so that each case controls its own line ends. An unreadable first
    // line asks for an update, and 13/01/2026 is one of these: it is not reread with the day
    // first.
    const struct {
        QByteArray bytes;
        bool update;
    } cases[] = {
        {"", true},
        {"\r\n", true},
        {"Tax Table\r\nFICA|SSTax|0.062\r\n", true},
        {"01/01/2025\r\nFICA|SSTax|0.062\r\n", true},
        {"01/01/2026\r\nFICA|SSTax|0.062\r\n", false},
        {"1/1/2026\nFICA|SSTax|0.062\n", false}, // fetched with LF line ends
        {"January 1, 2026\r\n", false},
        {"12/31/26", false},
        {"13/01/2026\r\n", true},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file, so a failed write ends the test before old contents
        // can be judged.
        ASSERT_TRUE(qm::files::writeBytes(path, c.bytes));
        EXPECT_EQ(taxTableNeedsUpdate(path, today), c.update) << c.bytes.toStdString();
    }
}

TEST(EditDelete, RangeFollowsTheCaretAndLineBreaks)
{
    const QString text = QStringLiteral("ab\r\ncd");
    // The CR is at 2 and the LF at 3. A caret before the CR, or a selection of the CR alone, grows
    // to two characters so that no single LF stays behind. Longer selections keep their exact
    // length, as {2, 3} shows.
    const struct {
        int start;
        int length;
        std::optional<TextRange> range;
    } cases[] = {
        {6, 0, std::nullopt},          // caret at the end: nothing
        {0, 0, TextRange{0, 1}},       // one character after the caret
        {2, 0, TextRange{2, 2}},       // CR LF goes as one
        {2, 1, TextRange{2, 2}},
        {1, 3, TextRange{1, 3}},       // a selection goes exactly
        {2, 3, TextRange{2, 3}},       // even when it starts with the CR
        {5, 0, TextRange{5, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deleteRange(text, c.start, c.length), c.range) << c.start << "/" << c.length;
    // The CR is the last character here, so the range stays at one and does not run past the end
    // of the text.
    EXPECT_EQ(deleteRange(QStringLiteral("x\r"), 1, 0), (TextRange{1, 1})) << "a lone CR at the end";
    EXPECT_EQ(deleteRange(QString(), 0, 0), std::nullopt);
}

TEST(LogInRights, ItemsShownByEachKindOfUser)
{
    const QStringList everyone{QStringLiteral("mnuCustomers"), QStringLiteral("mnuVendors"),
                               QStringLiteral("mnuMessages")};
    const QStringList accounting{QStringLiteral("mnuAccounting"), QStringLiteral("mnuBanking"),
                                 QStringLiteral("mnuPayrollIndex")};
    // The first 11 toolbar buttons go to every user who logs in; the two in `bank` are added only
    // with the accounting right.
    const QStringList first11 = toolbarButtons().mid(0, 11);
    const QStringList bank{QStringLiteral("CommandWriteChecks"), QStringLiteral("CommandRegister")};

    auto result = [](bool success, bool admin, bool accounts) {
        LogInResult r;
        r.success = success;
        r.administration = admin;
        r.accounting = accounts;
        return r;
    };
    // The lists are compared in order: administration menu, common menus, accounting menus, common
    // buttons, bank buttons. In the failed case both rights are set, yet nothing is shown, because
    // success is required first.
    const struct {
        const char* who;
        LogInResult result;
        QStringList items;
    } cases[] = {
        {"administration", result(true, true, true),
         QStringList{QStringLiteral("mnuAdministration")} + everyone + accounting + first11 + bank},
        {"accounting", result(true, false, true), everyone + accounting + first11 + bank},
        {"other employee", result(true, false, false), everyone + first11},
        {"failed", result(false, true, true), QStringList{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(itemsShownBy(c.result), c.items) << c.who;
    // The totals tie in with the lists above: 11 + 2 buttons, and 1 + 3 + 3 menus. A new button or
    // menu needs these numbers and the lists changed together.
    EXPECT_EQ(toolbarButtons().size(), 13);
    EXPECT_EQ(rightsMenus().size(), 7);
}

} // namespace
