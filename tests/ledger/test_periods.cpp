/*
 * Checks how a named period such as "Last Quarter" becomes a pair of dates, how such a pair
 * becomes a filter on the DateSort text, and how the picker widget joins the two. The preset and
 * filter functions are fed fixed dates, so their results do not depend on the real day. The
 * filters are checked as text and then against a database, where a bound SQL condition and a
 * record-set filter must pick the same rows. The widget tests pin the program's clock before the
 * picker is built, because its opening dates come from the current day.
 */
#include <QDateEdit>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

#include "accounts_testdb.h"
#include "forms/periods.h"
#include "forms/periodspicker.h"
#include "platform/usformat.h"

using namespace qm::forms;

namespace {

// Takes month, day, year so that the tables below read like the US dates in their comments; QDate
// itself wants the year first.
QDate d(int m, int day, int y)
{
    return QDate(y, m, day);
}

// One row of the preset table. The day is an input and not the clock, which lets month ends, leap
// days and New Year be tried on any machine.
struct PresetCase {
    QDate today;
    const char* preset;
    // Both ends belong to the span, so a one-day period such as "Today" has the same date twice.
    QDate from;
    QDate to;
};

// Weeks run Sunday to Saturday; months clamp; quarters and years turn over.
const PresetCase kPresetCases[] = {
    // Tuesday 03/31/2026
    {d(3, 31, 2026), "Today", d(3, 31, 2026), d(3, 31, 2026)},
    {d(3, 31, 2026), "Yesterday", d(3, 30, 2026), d(3, 30, 2026)},
    {d(3, 31, 2026), "This Week", d(3, 29, 2026), d(3, 31, 2026)},
    {d(3, 31, 2026), "Last Week", d(3, 22, 2026), d(3, 28, 2026)},
    {d(3, 31, 2026), "This Month", d(3, 1, 2026), d(3, 31, 2026)},
    {d(3, 31, 2026), "Last Month", d(2, 1, 2026), d(2, 28, 2026)},
    {d(3, 31, 2026), "This Quarter", d(1, 1, 2026), d(3, 31, 2026)},
    {d(3, 31, 2026), "Last Quarter", d(10, 1, 2025), d(12, 31, 2025)},
    {d(3, 31, 2026), "This Year", d(1, 1, 2026), d(3, 31, 2026)},
    {d(3, 31, 2026), "Last Year", d(1, 1, 2025), d(12, 31, 2025)},
    {d(3, 31, 2026), "List All", d(1, 1, 1990), d(12, 31, 2099)},
    // Sunday 05/31/2026: the week is today alone
    {d(5, 31, 2026), "This Week", d(5, 31, 2026), d(5, 31, 2026)},
    {d(5, 31, 2026), "Last Week", d(5, 24, 2026), d(5, 30, 2026)},
    {d(5, 31, 2026), "Last Month", d(4, 1, 2026), d(4, 30, 2026)},
    {d(5, 31, 2026), "Last Quarter", d(1, 1, 2026), d(3, 31, 2026)},
    {d(5, 31, 2026), "This Quarter", d(4, 1, 2026), d(5, 31, 2026)},
    // Saturday 05/30/2026: the last day of its week
    {d(5, 30, 2026), "This Week", d(5, 24, 2026), d(5, 30, 2026)},
    {d(5, 30, 2026), "Last Week", d(5, 17, 2026), d(5, 23, 2026)},
    // Wednesday 04/01/2026: first day of a quarter
    {d(4, 1, 2026), "This Quarter", d(4, 1, 2026), d(4, 1, 2026)},
    {d(4, 1, 2026), "Last Quarter", d(1, 1, 2026), d(3, 31, 2026)},
    {d(4, 1, 2026), "Yesterday", d(3, 31, 2026), d(3, 31, 2026)},
    {d(4, 1, 2026), "Last Month", d(3, 1, 2026), d(3, 31, 2026)},
    // Thursday 01/01/2026: everything "last" is in the year before
    {d(1, 1, 2026), "Yesterday", d(12, 31, 2025), d(12, 31, 2025)},
    {d(1, 1, 2026), "This Week", d(12, 28, 2025), d(1, 1, 2026)},
    {d(1, 1, 2026), "Last Week", d(12, 21, 2025), d(12, 27, 2025)},
    {d(1, 1, 2026), "This Month", d(1, 1, 2026), d(1, 1, 2026)},
    {d(1, 1, 2026), "Last Month", d(12, 1, 2025), d(12, 31, 2025)},
    {d(1, 1, 2026), "This Quarter", d(1, 1, 2026), d(1, 1, 2026)},
    {d(1, 1, 2026), "Last Quarter", d(10, 1, 2025), d(12, 31, 2025)},
    {d(1, 1, 2026), "This Year", d(1, 1, 2026), d(1, 1, 2026)},
    {d(1, 1, 2026), "Last Year", d(1, 1, 2025), d(12, 31, 2025)},
    // Wednesday 12/31/2025
    {d(12, 31, 2025), "This Quarter", d(10, 1, 2025), d(12, 31, 2025)},
    {d(12, 31, 2025), "Last Quarter", d(7, 1, 2025), d(9, 30, 2025)},
    {d(12, 31, 2025), "Last Month", d(11, 1, 2025), d(11, 30, 2025)},
    {d(12, 31, 2025), "This Year", d(1, 1, 2025), d(12, 31, 2025)},
    {d(12, 31, 2025), "Last Week", d(12, 21, 2025), d(12, 27, 2025)},
    // Leap years
    {d(3, 31, 2024), "Last Month", d(2, 1, 2024), d(2, 29, 2024)},
    {d(3, 1, 2024), "Yesterday", d(2, 29, 2024), d(2, 29, 2024)},
    {d(3, 1, 2024), "Last Month", d(2, 1, 2024), d(2, 29, 2024)},
    {d(2, 29, 2024), "This Month", d(2, 1, 2024), d(2, 29, 2024)},
    {d(2, 29, 2024), "Last Month", d(1, 1, 2024), d(1, 31, 2024)},
    {d(2, 29, 2024), "This Week", d(2, 25, 2024), d(2, 29, 2024)},
    {d(2, 29, 2024), "Last Week", d(2, 18, 2024), d(2, 24, 2024)},
    {d(2, 29, 2024), "Last Quarter", d(10, 1, 2023), d(12, 31, 2023)},
    {d(2, 29, 2024), "Last Year", d(1, 1, 2023), d(12, 31, 2023)},
    {d(5, 31, 2024), "Last Quarter", d(1, 1, 2024), d(3, 31, 2024)},
    {d(8, 31, 2025), "Last Quarter", d(4, 1, 2025), d(6, 30, 2025)},
    {d(11, 30, 2025), "Last Quarter", d(7, 1, 2025), d(9, 30, 2025)},
};

// The "This ..." presets end on the given day and not at the end of the period: on 05/31/2026
// "This Quarter" is 04/01 to 05/31. The "Last ..." presets cover the whole period before.
TEST(PeriodPresets, EachPresetGivesItsSpan)
{
    for (const PresetCase& c : kPresetCases) {
        // All rows share the same assertion lines, so the trace is what tells which preset and day
        // failed.
        SCOPED_TRACE(std::string(c.preset) + " on " + c.today.toString(Qt::ISODate).toStdString());
        const auto dates = SetPeriodDates(QString::fromLatin1(c.preset), c.today);
        // An assertion and not an expectation, since the next lines dereference the optional. A
        // preset that is not recognized ends the whole test here and the later rows do not run.
        ASSERT_TRUE(dates.has_value());
        EXPECT_EQ(dates->from, c.from);
        EXPECT_EQ(dates->to, c.to);
    }
}

// A preset is matched by its exact text: another letter case, a blank before or after, or a
// doubled inner blank gives no dates. The two markers and the separators also fall through here,
// which is how choosing them leaves the pickers as they were.
TEST(PeriodPresets, TextsThatAreNoPresetLeaveThePickers)
{
    const QStringList texts{"List Transactions", "-----------------", "--------", "",
                            "this month", " Today", "Today ", "Last  Week", "Next Month"};
    for (const QString& t : texts)
        EXPECT_FALSE(SetPeriodDates(t, d(3, 31, 2026)).has_value()) << t.toStdString();
}

// The lists are compared in order, as position matters to code that selects an entry by index,
// like the picker test that takes index 2 as "Today".
TEST(PeriodPresets, ListsOfTheWindowKinds)
{
    EXPECT_EQ(standardPresets(),
              (QStringList{"List Transactions", "-----------------", "Today", "Yesterday",
                           "This Week", "Last Week", "This Month", "Last Month", "This Quarter",
                           "Last Quarter", "This Year", "Last Year", "--------", "List All"}));
    EXPECT_EQ(incomeStatementPresets(),
              (QStringList{"Today", "Yesterday", "This Week", "Last Week", "This Month",
                           "Last Month", "This Quarter", "Last Quarter", "This Year",
                           "Last Year"}));
    // Built from the income statement list with the two leading entries put before it, so it has
    // neither the second separator nor "List All".
    EXPECT_EQ(ownersEquityPresets(), (QStringList{"List Transactions", "-----------------"}
                                      + incomeStatementPresets()));
    EXPECT_EQ(initialPreset(), "This Month");
    // Every listed text other than the two markers is a preset.
    for (const QString& t : standardPresets())
        EXPECT_EQ(SetPeriodDates(t, d(6, 15, 2026)).has_value(),
                  t != "List Transactions" && !t.startsWith('-'))
            << t.toStdString();
}

// One combination of picker dates with the filter text expected from each of the two window kinds.
struct FilterCase {
    // No value stands for a picker that holds no date.
    std::optional<QDate> from;
    std::optional<QDate> to;
    // An empty text means that no restriction applies at all, not that nothing matches.
    const char* transaction;
    const char* journal;
};

// The two kinds differ as soon as one date is absent. A transaction window drops that bound and
// keeps the other; a journal window gives up both and takes every row whose DateSort sorts above
// '0'.
TEST(PeriodFilters, BothFormsOverThePickers)
{
    const FilterCase cases[] = {
        {d(3, 1, 2026), d(3, 31, 2026), "DateSort >= '20260301' AND DateSort <= '20260331'",
         "DateSort >= '20260301' AND DateSort <= '20260331'"},
        {d(3, 1, 2026), std::nullopt, "DateSort >= '20260301'", "DateSort > '0'"},
        {std::nullopt, d(3, 31, 2026), "DateSort <= '20260331'", "DateSort > '0'"},
        {std::nullopt, std::nullopt, "", "DateSort > '0'"},
    };
    for (const FilterCase& c : cases) {
        EXPECT_EQ(transactionDateFilter(c.from, c.to), QString::fromLatin1(c.transaction));
        EXPECT_EQ(journalDateFilter(c.from, c.to), QString::fromLatin1(c.journal));
        // The bound forms carry the same shape with the values apart.
        const DateCondition t = transactionDateCondition(c.from, c.to);
        // The placeholders are filled from left to right, one per value, so the comparison also
        // proves that the values are listed in the order in which their question marks appear.
        QString expanded = t.sql;
        for (const QVariant& v : t.params)
            expanded.replace(expanded.indexOf('?'), 1, "'" + v.toString() + "'");
        EXPECT_EQ(expanded, QString::fromLatin1(c.transaction));
        // The journal condition goes through the same expansion, and with a date absent it must
        // still come out as DateSort > '0' and not as an empty condition.
        const DateCondition j = journalDateCondition(c.from, c.to);
        expanded = j.sql;
        for (const QVariant& v : j.params)
            expanded.replace(expanded.indexOf('?'), 1, "'" + v.toString() + "'");
        EXPECT_EQ(expanded, QString::fromLatin1(c.journal));
    }
}

// The bound condition and the record-set filter select the same rows, both
// bounds included, undated rows only where no date bound applies.
TEST(PeriodFilters, SelectTheSameRowsInTheDatabaseAndTheRecordset)
{
    qm::test::CompanyDb db;
    // The values sit on and just beside the bounds in use: 20260228 and 20260401 around March,
    // 19891231 and 21000101 around the "List All" span. The single blank stands for an undated
    // row.
    const char* sorts[] = {"19891231", "19900101", "20260228", "20260301", "20260315",
                           "20260331", "20260401", "20991231", "21000101", " "};
    int n = 0;
    // Row numbers are padded to ten digits, 0000000001 onward, so that each row has a number of
    // its own.
    for (const char* s : sorts)
        db.addJournalRow(QString::number(++n).rightJustified(10, '0'), s, "GJ-1", "101 Cash", " ");

    struct Span {
        std::optional<QDate> from, to;
    };
    // A closed month, the widest preset, each bound alone, and no bound. Each is run for both
    // window kinds, which makes ten comparisons.
    const Span spans[] = {{d(3, 1, 2026), d(3, 31, 2026)},
                          {listAllPeriod().from, listAllPeriod().to},
                          {d(3, 1, 2026), std::nullopt},
                          {std::nullopt, d(3, 31, 2026)},
                          {std::nullopt, std::nullopt}};
    auto c = db.open();
    for (const Span& s : spans) {
        for (bool journal : {false, true}) {
            const DateCondition cond = journal ? journalDateCondition(s.from, s.to)
                                               : transactionDateCondition(s.from, s.to);
            QString sql = "SELECT DateSort FROM GeneralJournal";
            // An empty condition must not add a WHERE, or the statement would end in a bare
            // keyword and fail.
            if (!cond.isEmpty())
                sql += " WHERE " + cond.sql;
            // Both sides are sorted by the same column, so the two lists can be compared item by
            // item.
            sql += " ORDER BY DateSort";
            const auto r = c.query(sql, cond.params);
            QStringList fromSql;
            for (int i = 0; i < r.rows.size(); ++i)
                fromSql << r.text(i, "DateSort");

            qm::data::Recordset rs;
            rs.open(c, "SELECT * FROM GeneralJournal WHERE NOT (DocRef = ?)", {QString()});
            // The filter text works on rows already read, while the SQL above lets the database
            // choose. A change to one form without the other shows up as a difference between the
            // lists.
            rs.setFilter(journal ? journalDateFilter(s.from, s.to)
                                 : transactionDateFilter(s.from, s.to));
            rs.setSort("DateSort");
            QStringList fromSet;
            for (rs.moveFirst(); !rs.isEOF(); rs.moveNext())
                fromSet << rs.field("DateSort");
            EXPECT_EQ(fromSql, fromSet) << sql.toStdString();
        }
    }

    // "List All" in the journal window: 1990 through 2099, nothing else.
    qm::data::Recordset rs;
    // Opened afresh over the whole table, so that the filters below are the one restriction on the
    // ten rows.
    rs.open(c, "SELECT * FROM GeneralJournal", {});
    rs.setFilter(journalDateFilter(listAllPeriod().from, listAllPeriod().to));
    rs.setSort("DateSort");
    QStringList listed;
    for (rs.moveFirst(); !rs.isEOF(); rs.moveNext())
        listed << rs.field("DateSort");
    EXPECT_EQ(listed, (QStringList{"19900101", "20260228", "20260301", "20260315", "20260331",
                                   "20260401", "20991231"}));
    // A picker without a date: every dated row, whatever the other holds.
    rs.setFilter(journalDateFilter(std::nullopt, d(1, 1, 1995)));
    // Ten rows less the blank one. The 1995 end date has no effect, as the journal form ignores a
    // lone bound.
    EXPECT_EQ(rs.recordCount(), 9);
    // In a transaction window the other bound still applies.
    rs.setFilter(transactionDateFilter(std::nullopt, d(1, 1, 1995)));
    // The comparison is on text and a blank sorts before any digit, so an end date alone lets the
    // undated row through.
    EXPECT_EQ(rs.recordCount(), 3); // 19891231, 19900101 and the blank
}

// The span of "List All" in document reports runs from the earliest usable document to today,
// unlike the fixed 1990 to 2099 of the plain preset.
TEST(PeriodPresets, ListAllOfTheDocumentReportsStartsAtTheEarliestDocument)
{
    qm::test::CompanyDb db;
    auto c = db.open();
    // The table name is put into the statement text because SQL cannot bind an identifier; the two
    // values are bound.
    auto add = [&](const char* table, const char* strNumber, const char* dateSort) {
        c.execute(QString("INSERT INTO %1 (strNumber, DateSort) VALUES (?, ?)").arg(table),
                  {QString(strNumber), QString(dateSort)});
    };
    const QDate today = d(7, 3, 2026);
    // Empty tables give no value and not zero, and the period then starts on 01/01/1990.
    EXPECT_FALSE(earliestDateSort(c, salesDocumentTables()).has_value());
    EXPECT_EQ(listAllDocumentsPeriod(std::nullopt, today), (PeriodDates{d(1, 1, 1990), today}));

    add("Invoices", "0000000001", "20060409");
    add("Invoices", "0000000002", " ");
    add("Invoices", "0000000003", "abc");
    add("Receipts", "0000000001", "20050317");
    add("CreditMemos", "", "19991231"); // no number: not read
    add("VendorReturns", "0000000001", "20010101");
    // The smallest number over all the sales tables wins: 20050317 from Receipts beats 20060409
    // from Invoices. The blank and "abc" are not numbers, and the 2001 row belongs to a purchase
    // table.
    EXPECT_EQ(earliestDateSort(c, salesDocumentTables()), 20050317.0);
    // The number is read back as year, month and day, so 20050317 becomes 03/17/2005.
    EXPECT_EQ(listAllDocumentsPeriod(earliestDateSort(c, salesDocumentTables()), today),
              (PeriodDates{d(3, 17, 2005), today}));
    EXPECT_EQ(earliestDateSort(c, purchaseDocumentTables()), 20010101.0);
    // A numeric DateSort that is no date falls back to the fixed first day.
    EXPECT_EQ(listAllDocumentsPeriod(12345.0, today).from, d(1, 1, 1990));
}

// ---- The picker widget ---------------------------------------------------------

struct PickerFixture : ::testing::Test {
    // Handed to create() as the picker's window, so it has to exist before SetUp runs and outlast
    // the use of the picker.
    QWidget window;
    // A plain pointer that the fixture does not delete.
    PeriodPicker* picker = nullptr;
    void SetUp() override
    {
        // The clock is set before the picker is created: it opens on "This Month" and would
        // otherwise take its dates from the real day.
        qm::us::setNow(QDateTime(d(3, 31, 2026), QTime(10, 0)));
        picker = PeriodPicker::create(&window);
    }
    // The pinned time is not part of the fixture object, so it must be cleared or later tests
    // would still see March 2026.
    void TearDown() override { qm::us::clearNow(); }
    void choose(const QString& text)
    {
        // Goes through the list index, as picking an entry does, so the same change handling runs
        // as for a user.
        picker->combo()->setListIndex(picker->combo()->findText(text));
    }
};

TEST_F(PickerFixture, OpensOnThisMonthAndSetsDatesOnAChoice)
{
    EXPECT_EQ(picker->combo()->objectName(), "ComboTime");
    EXPECT_EQ(picker->fromPicker()->objectName(), "DTPicker1");
    EXPECT_EQ(picker->toPicker()->objectName(), "DTPicker2");
    EXPECT_EQ(picker->combo()->text(), "This Month");
    EXPECT_EQ(picker->from(), d(3, 1, 2026));
    EXPECT_EQ(picker->to(), d(3, 31, 2026));
    // The length of the standard list, separators included, which is what create() uses when no
    // list is passed.
    EXPECT_EQ(picker->combo()->listCount(), 14);

    // The spies start after creation, so the choice made while opening is not counted.
    QSignalSpy chosen(picker, &PeriodPicker::Chosen);
    QSignalSpy hand(picker, &PeriodPicker::HandChanged);
    choose("Last Quarter");
    EXPECT_EQ(picker->from(), d(10, 1, 2025));
    EXPECT_EQ(picker->to(), d(12, 31, 2025));
    // One choice changes two pickers but reports once, so a window that lists on this signal lists
    // a single time.
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(hand.count(), 0); // dates set from code are no hand change

    // The span's end beyond the century window is held as its last day,
    // which the picker shows as it reads back.
    choose("List All");
    // The preset asks for 12/31/2099, but the picker holds 12/31/2046. The filter is built from
    // what the picker holds, so the shown date and the selected rows agree.
    EXPECT_EQ(picker->journalFilter(), "DateSort >= '19900101' AND DateSort <= '20461231'");
    EXPECT_EQ(picker->toPicker()->dateEdit()->text(), "12/31/46");
}

TEST_F(PickerFixture, AHandChangeShowsListTransactionsAndTheNextChoiceKeepsTheDates)
{
    QSignalSpy chosen(picker, &PeriodPicker::Chosen);
    QSignalSpy hand(picker, &PeriodPicker::HandChanged);
    // As the user does it: through the date box itself.
    picker->fromPicker()->dateEdit()->setDate(d(2, 14, 2026));
    EXPECT_EQ(picker->combo()->text(), "List Transactions");
    ASSERT_EQ(hand.count(), 1);
    // The signal's argument tells which picker moved: 1 for the start date, 2 for the end date.
    EXPECT_EQ(hand.at(0).at(0).toInt(), 1);
    EXPECT_EQ(chosen.count(), 0); // no re-listing on a hand change

    picker->toPicker()->dateEdit()->setDate(d(2, 20, 2026));
    // The combo already shows "List Transactions" at this point; a further hand change is still
    // reported.
    EXPECT_EQ(hand.count(), 2);
    EXPECT_EQ(hand.at(1).at(0).toInt(), 2);

    // Choosing "List Transactions" (or a separator) keeps the dates but is a choice.
    picker->combo()->setListIndex(2);
    // Index 2 is "Today", which sets both dates to 03/31/2026. It is chosen first because the
    // combo already stood on "List Transactions", and the count of two below is these two choices.
    choose("List Transactions");
    EXPECT_EQ(chosen.count(), 2);
    picker->fromPicker()->dateEdit()->setDate(d(2, 14, 2026));
    choose("--------");
    EXPECT_EQ(picker->from(), d(2, 14, 2026));
    // The start is the hand-set 02/14. The end is 03/31, left by "Today" and not the 02/20 set
    // earlier, which shows that the separator changed neither date.
    EXPECT_EQ(picker->transactionFilter(), "DateSort >= '20260214' AND DateSort <= '20260331'");
}

TEST_F(PickerFixture, ListAllCanBeGivenASpanOfItsOwn)
{
    // The function given here replaces the fixed span of "List All". It receives the picker's
    // current day, here the pinned 03/31/2026, which becomes the end of the period.
    picker->setListAllSpan([](const QDate& today) {
        return listAllDocumentsPeriod(20050317.0, today);
    });
    choose("List All");
    EXPECT_EQ(picker->from(), d(3, 17, 2005));
    EXPECT_EQ(picker->to(), d(3, 31, 2026));
    // Pickers emptied from code count as no date in the filters.
    picker->fromPicker()->setValue(std::nullopt);
    // With the start emptied, the end date still limits a transaction window, while the journal
    // filter widens to all dated rows.
    EXPECT_EQ(picker->transactionFilter(), "DateSort <= '20260331'");
    EXPECT_EQ(picker->journalFilter(), "DateSort > '0'");
}

TEST(PeriodPickerKinds, IncomeStatementListHasNoListTransactionsButAHandChangeShowsIt)
{
    QWidget window;
    PeriodPicker* p = PeriodPicker::create(&window, incomeStatementPresets());
    EXPECT_EQ(p->combo()->listCount(), 10);
    // This test does not pin the clock, so the new date is taken relative to the picker's own
    // value. One day back is a real change on whatever day the test runs.
    p->toPicker()->dateEdit()->setDate(p->toPicker()->value()->addDays(-1));
    // The text is not among the ten entries, so the combo has to show it without having it in its
    // list.
    EXPECT_EQ(p->combo()->text(), "List Transactions");
}

} // namespace
