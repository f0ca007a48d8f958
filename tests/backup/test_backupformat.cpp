// The backup file's lines and names, without a database.
#include "app/scramble.h"
#include "backup/backupformat.h"
#include "database/schema.h"
#include "platform/textfile.h"

#include <gtest/gtest.h>

namespace qm::backup {
namespace {

using Values = QList<std::optional<QString>>;

const BackupTable& table(const QString& name)
{
    // The lookup wants the tag as it opens a record line, bar included, such as "Items|". The name
    // must be that of a backup table, since the pointer is dereferenced below.
    const BackupTable* t = backupTableForTag(name + QLatin1Char('|'));
    EXPECT_NE(t, nullptr) << name.toStdString();
    return *t;
}

// A record of `name` with these values by column, unset elsewhere.
Values valuesFor(const BackupTable& t, const QList<QPair<QString, std::optional<QString>>>& given)
{
    // Each place starts as an empty optional, which is how a record marks a column as unset; only
    // the columns named in the list are then filled.
    Values v(t.columnCount());
    for (const auto& [column, value] : given)
        v[database::columnIndex(*t.def, column)] = value;
    return v;
}

TEST(BackupFormat, HeaderIsOneCodePageLineWithTheCopyrightByte)
{
    // The sign is the single byte A9, so the length is 22 + 1 + 11 = 34; in UTF-8 it would take
    // two bytes and give 35. The escape ends after A9 because the O that follows is no hex digit.
    const QByteArray expected("Quillmont Backup File \xA9Orvane Inc.");
    EXPECT_EQ(backupHeaderBytes(), expected);
    EXPECT_EQ(backupHeaderBytes().size(), 34);
}

TEST(BackupFormat, TablesInFileOrderWithTheirSelectionColumnsAndBarCounts)
{
    // The position in this list is the order in the file, so a table moved or added in the program
    // has to be moved or added here too. Four tables are not selected by strNumber:
    // ChartofAccounts, Company, GeneralJournal and LogInMessage. The number of bars equals the
    // number of columns, since one bar stands before each value.
    const struct {
        const char* name;
        const char* selection;
        int bars;
    } expected[] = {
        {"BankDeposits", "strNumber", 11},   {"BankTrans", "strNumber", 21},
        {"ChartofAccounts", "AccountNumber", 4}, {"Company", "DateCreated", 17},
        {"CreditMemos", "strNumber", 19},    {"CreditMemoItems", "strNumber", 10},
        {"Customers", "strNumber", 16},      {"DailyMessages", "strNumber", 4},
        {"DepartmentNames", "strNumber", 2}, {"Employees", "strNumber", 47},
        {"EmployeePositions", "strNumber", 2}, {"GeneralJournal", "DocRef", 8},
        {"Invoices", "strNumber", 30},       {"InvoiceItems", "strNumber", 10},
        {"ItemCategories", "strNumber", 2},  {"Items", "strNumber", 6},
        {"LogInMessage", "DateCreated", 2},  {"Payee", "strNumber", 7},
        {"Paychecks", "strNumber", 41},      {"PaymentMethods", "strNumber", 2},
        {"PurchaseTerms", "strNumber", 2},   {"Receipts", "strNumber", 25},
        {"ReceiptItems", "strNumber", 10},   {"ShippingMethods", "strNumber", 2},
        {"VendorInvoices", "strNumber", 31}, {"VendorInvoiceItems", "strNumber", 11},
        {"VendorItemCategories", "strNumber", 2}, {"VendorItems", "strNumber", 7},
        {"VendorPOrders", "strNumber", 31},  {"VendorPOItems", "strNumber", 11},
        {"VendorReturns", "strNumber", 21},  {"VendorReturnItems", "strNumber", 11},
        {"Vendors", "strNumber", 16},
    };
    const QList<BackupTable>& tables = backupTables();
    // This has to stop the test on a mismatch, as the loop reads both lists by the same index up
    // to 33.
    ASSERT_EQ(tables.size(), 33);
    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(tables[i].name(), QString::fromLatin1(expected[i].name)) << i;
        EXPECT_EQ(tables[i].selectionColumn, QString::fromLatin1(expected[i].selection)) << expected[i].name;
        EXPECT_EQ(tables[i].columnCount(), expected[i].bars) << expected[i].name;
    }
}

TEST(BackupFormat, FileNameFromFolderCompanyAndStamp)
{
    const QDateTime when(QDate(2024, 3, 15), QTime(9, 30, 5));
    const struct {
        QString folder;
        QString company;
        QString path;
    } cases[] = {
        {"/backups", "Acme Tools, Inc.", "/backups/AcmeTools,Inc.20240315093005.txt"},
        {"/", "Acme", "/Acme20240315093005.txt"},          // a root: no doubled separator
        {"/backups/", "Acme", "/backups/Acme20240315093005.txt"},
        {"/backups", " ", "/backups/20240315093005.txt"},  // the blank value
        {"/backups", " \\/:*?\"<>|", "/backups/20240315093005.txt"},
        // The name cannot leave the folder nor break the file system.
        {"/backups", "../../etc/passwd", "/backups/....etcpasswd20240315093005.txt"},
        {"/backups", "Two\r\nLines\tTab\x01", "/backups/TwoLinesTab20240315093005.txt"},
        {"/backups", QString(70, u'x'), "/backups/" + QString(58, u'x') + "20240315093005.txt"},
        {"/backups", "Caf\u00E9 M\u00FCller", "/backups/Caf\u00E9M\u00FCller20240315093005.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(backupFilePath(c.folder, c.company, when), c.path) << c.company.toStdString();

    // The year is not padded while the other parts take two digits each: 999, 01, 02, 03, 04, 05
    // gives 13 characters instead of 14.
    EXPECT_EQ(backupStamp(QDateTime(QDate(999, 1, 2), QTime(3, 4, 5))), QStringLiteral("9990102030405"));
    EXPECT_EQ(backupStamp(QDateTime(QDate(2031, 12, 31), QTime(23, 59, 59))), QStringLiteral("20311231235959"));
}

TEST(BackupFormat, RecordLinesHoldOneBarPerColumn)
{
    // Items has six columns, few enough to write whole lines out by hand.
    const BackupTable& items = table(QStringLiteral("Items"));
    const struct {
        const char* what;
        Values values;
        QString line;
    } cases[] = {
        {"every column",
         {QString("0000000001"), QString("Widget"), QString("W-1"), QString("Parts"), QString("A widget"),
          QString("12.50")},
         "Items|0000000001|Widget|W-1|Parts|A widget|12.50"},
        {"unset and empty in the middle: adjacent bars",
         {QString("0000000002"), std::nullopt, QString(""), QString(" "), QString("x"), QString("1.00")},
         "Items|0000000002||| |x|1.00"},
        {"a blank last column is written as a blank",
         {QString("0000000003"), QString("A"), QString(" "), QString(" "), QString(" "), QString(" ")},
         "Items|0000000003|A| | | | "},
    };
    for (const auto& c : cases) {
        // The plain line writes unset and empty alike, as nothing between two bars. In the second
        // case columns two and three both vanish that way, while the blank in column four stays
        // visible.
        EXPECT_EQ(recordLine(items, c.values), c.line) << c.what;
        EXPECT_EQ(recordLine(items, c.values).count(u'|'), 6) << c.what;
    }
    // The scrambler trims: the last blank goes and the line ends with its bar.
    const QString scrambled = scrambledRecordLine(items, cases[2].values);
    // The plain line ends in a bar and a blank. Trimming takes the blank but not the bar, so the
    // count stays at six and the line still has a place for its last column.
    EXPECT_TRUE(scrambled.endsWith(u'|'));
    EXPECT_EQ(scrambled.count(u'|'), 6);
    // Compared with the trimmed plain line, so that the missing blank alone cannot make the two
    // differ.
    EXPECT_NE(scrambled, recordLine(items, cases[2].values).trimmed()) << "the text is substituted";
    // Unscrambling does not bring the trimmed blank back: the text stops at the last bar.
    EXPECT_EQ(app::unscrambled(scrambled), QStringLiteral("Items|0000000003|A| | | |"));
}

TEST(BackupFormat, AwkwardValuesSurviveALineAndComeBackWhole)
{
    // Customers has 16 columns, so a bar let through from a value would show as a 17th.
    const BackupTable& customers = table(QStringLiteral("Customers"));
    const QString values[] = {
        QStringLiteral("O'Brien"),                      // apostrophe, which the scrambler would turn
        QStringLiteral("Smith | Sons"),                 // a bar would add a field
        QStringLiteral("line one\r\nline two\nthree\r"), // line ends would split the record
        QStringLiteral("Z\u00FCrich \u20AC 5 \u00A9"),  // in the code page: kept as they are
        QStringLiteral("\u0141\u00F3d\u017A \u6771\u4EAC \U0001F600"), // outside it: escaped
        QStringLiteral("\x1b\x1c\x1d\x1e\x1f"),          // the escape characters themselves
        QStringLiteral("\x1e" "0041"),                  // what looks like an escape
        QStringLiteral("tab\there"),
    };
    for (const QString& v : values) {
        // Only the number and the notes are set; the other columns stay unset, which the last
        // check of the loop relies on.
        const QString line = scrambledRecordLine(
            customers, valuesFor(customers, {{"strNumber", QString("0000000001")}, {"Notes", v}}));
        EXPECT_EQ(line.count(u'|'), 16) << qPrintable(v);
        EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n') || line.contains(u'\'')) << qPrintable(v);
        // cp1252Byte answers below zero for a character the code page lacks. The loop goes by
        // UTF-16 unit, so either half of an unescaped emoji would fail as well.
        for (const QChar c : line)
            EXPECT_GE(files::cp1252Byte(c), 0) << "every character has a byte";
        const RestoreLine back = parseRestoreLine(line);
        // Has to hold before the values are read by index, as a line that is no record need not
        // carry them.
        ASSERT_EQ(back.kind, RestoreLine::Kind::Record) << qPrintable(v);
        EXPECT_EQ(back.values.at(database::columnIndex(*customers.def, QStringLiteral("Notes"))), v);
        EXPECT_EQ(back.values.at(0), QStringLiteral("0000000001"));
        EXPECT_EQ(back.values.at(1), QStringLiteral(" ")) << "unset comes back as the blank value";
    }
}

// The plain form turns an unset column into a blank when read back. The sealed form must keep
// unset, empty and blank apart, and also the blanks at the end of a line that the scrambler would
// trim.
TEST(BackupFormat, ASealedLineKeepsEveryValueAsStored)
{
    const BackupTable& items = table(QStringLiteral("Items"));
    const struct {
        const char* what;
        Values values;
    } cases[] = {
        {"unset, empty and blank apart",
         {QString("0000000001"), std::nullopt, QString(""), QString(" "), QString("  x  "), QString(" ")}},
        {"the last column unset", {QString("0000000002"), QString("a"), QString("b"), QString("c"), QString("d"),
                                   std::nullopt}},
        {"the last column empty", {QString("0000000003"), QString("a"), QString("b"), QString("c"), QString("d"),
                                   QString("")}},
        {"blanks at the end of the last column", {QString("0000000004"), QString("it's | \u0141"), QString("\x1a"),
                                                  QString("\r\n"), QString("\x1e" "0020"), QString("1.00   ")}},
    };
    for (const auto& c : cases) {
        const QString line = scrambledSealedRecordLine(items, c.values);
        EXPECT_EQ(line.count(u'|'), 6) << c.what;
        // The flag tells the parser to read the sealed form; it has to match the function that
        // wrote the line.
        const RestoreLine back = parseRestoreLine(line, true);
        ASSERT_EQ(back.kind, RestoreLine::Kind::Record) << c.what;
        // values and unset run side by side. Where unset is true the text is passed over and an
        // empty optional takes its place, so an unset column cannot pass for an empty one.
        Values restored;
        for (int i = 0; i < back.values.size(); ++i)
            restored << (back.unset.at(i) ? std::nullopt : std::optional<QString>(back.values.at(i)));
        EXPECT_EQ(restored, c.values) << c.what;
    }
}

TEST(BackupFormat, TheClosingLineIsReadOnlyInItsOwnForm)
{
    // The sum is 64 characters long, with its letters in lower case.
    const QByteArray sum(64, 'a');
    EXPECT_EQ(closingLineBytes(12, sum), "~End of backup|12|" + sum);
    // Stops the test if nothing was parsed, because the next line dereferences the result.
    ASSERT_TRUE(parseClosingLine(closingLineBytes(12, sum)));
    EXPECT_EQ(parseClosingLine(closingLineBytes(12, sum))->records, 12);
    // In turn: a sum one character short, a negative count, no count, a bar too many, a sum in
    // upper case, and the opening words in lower case. Each differs from the good line in one
    // point only.
    for (const QByteArray& bad : {"~End of backup|12|" + sum.left(63), "~End of backup|-1|" + sum,
                                  "~End of backup||" + sum, "~End of backup|12|" + sum + "|",
                                  "~End of backup|12|" + QByteArray(64, 'A'), "~end of backup|12|" + sum})
        EXPECT_FALSE(parseClosingLine(bad)) << bad.constData();

    // No record line of any table can begin as the seal lines do.
    for (const BackupTable& t : backupTables())
        EXPECT_FALSE(isSealLine(files::toCp1252(scrambledSealedRecordLine(t, {})))) << t.name().toStdString();
}

TEST(BackupFormat, RestoredFieldsAreCutBeforeTheyAreTrimmed)
{
    // The order of steps shows in "  abc" at width 3: the cut leaves "  a" and the trim "a",
    // whereas trimming first would have kept "abc". What ends up empty is stored as one blank, and
    // an apostrophe becomes a backquote. Width counts characters, not UTF-16 units: "ab" and an
    // emoji fill a width of 3 with four units.
    const struct {
        QString field;
        int width;
        QString stored;
    } cases[] = {
        {"  abc", 3, "a"}, // "  a" after the cut, then trimmed
        {"abc", 3, "abc"},
        {"it's", 10, "it`s"},
        {"", 10, " "},
        {"     ", 10, " "},
        {" x ", 10, "x"},
        {QString(300, u'n'), 254, QString(254, u'n')},
        {"ab\U0001F600cd", 3, "ab\U0001F600"}, // a character outside the plane counts once
    };
    for (const auto& c : cases)
        EXPECT_EQ(restoreField(c.field, c.width), c.stored) << qPrintable(c.field);
}

TEST(BackupFormat, LinesThatAreNoRecordOfTheirTable)
{
    // GeneralJournal has eight columns, so eight bars make a record, while nine or seven give
    // BarCount. A known tag with too few bars is still BarCount, as "Items|" shows with one bar
    // instead of six. The tag is matched by case: the lower-case line has the right eight bars and
    // is unknown all the same. The file header has no tag of a table and also comes out as
    // unknown.
    const struct {
        QString line;
        RestoreLine::Kind kind;
    } cases[] = {
        {"GeneralJournal|0000000001|20240101|01/01/24|GJ-1|101 Cash|Opening|2000000100|100.00",
         RestoreLine::Kind::Record},
        {"GeneralJournal|0000000001|20240101|01/01/24|GJ-1|101 Cash|Opening|2000000100|100.00|extra",
         RestoreLine::Kind::BarCount},
        {"GeneralJournal|0000000001|20240101|01/01/24|GJ-1|101 Cash|Opening|2000000100",
         RestoreLine::Kind::BarCount},
        {"Items|", RestoreLine::Kind::BarCount}, // the tag alone
        {"generaljournal|1|2|3|4|5|6|7|8", RestoreLine::Kind::UnknownTag},
        {"Ledger|1|2", RestoreLine::Kind::UnknownTag},
        {"Quillmont Backup File \u00A9Orvane Inc.", RestoreLine::Kind::UnknownTag},
        {" ", RestoreLine::Kind::Blank},
        {"", RestoreLine::Kind::Blank},
    };
    // These lines are plain text, so they go to the parser that skips the unscrambling.
    for (const auto& c : cases)
        EXPECT_EQ(parseUnscrambledLine(c.line).kind, c.kind) << qPrintable(c.line);

    // The tag is not among the values: it becomes the table pointer, and the first value is the
    // first column.
    const RestoreLine gj = parseUnscrambledLine(cases[0].line);
    EXPECT_EQ(gj.table->name(), QStringLiteral("GeneralJournal"));
    EXPECT_EQ(gj.values, QStringList({"0000000001", "20240101", "01/01/24", "GJ-1", "101 Cash", "Opening",
                                      "2000000100", "100.00"}));
}

TEST(BackupFormat, AnEmployeeLineCarriesItsAccountAsStored)
{
    const BackupTable& employees = table(QStringLiteral("Employees"));
    // The text form of an Argon2id hash, with dollar signs, equals signs and commas. It has to
    // come back character for character, or the password would no longer match it.
    const QString hash = QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNo");
    const Values v = valuesFor(employees, {{"strNumber", QString("0000000007")},
                                           {"UserName", QString("jdoe")},
                                           {"Password", hash},
                                           {"Active", QString("Yes")},
                                           {"Administration", QString("Yes")},
                                           {"Accounting", QString(" ")}});
    const QString line = scrambledRecordLine(employees, v);
    EXPECT_EQ(line.count(u'|'), 47);
    // The user name must not be readable in the file's line.
    EXPECT_FALSE(line.contains(QStringLiteral("jdoe"))) << "scrambled";
    const RestoreLine back = parseRestoreLine(line);
    ASSERT_EQ(back.kind, RestoreLine::Kind::Record);
    // Looks a value up by column name, so the checks below do not depend on where a column stands
    // among the 47.
    const auto at = [&](const char* column) {
        return back.values.at(database::columnIndex(*employees.def, QString::fromLatin1(column)));
    };
    EXPECT_EQ(at("UserName"), QStringLiteral("jdoe"));
    EXPECT_EQ(at("Password"), hash);
    EXPECT_EQ(at("Active"), QStringLiteral("Yes"));
    EXPECT_EQ(at("Administration"), QStringLiteral("Yes"));
    // Accounting was given as a blank; in this plain form an unset column would read the same.
    EXPECT_EQ(at("Accounting"), QStringLiteral(" "));
}

} // namespace
} // namespace qm::backup
