/*
 * Checks the journal's rules from the inside out: first the functions that number entries and rows
 * and shape their texts, then the balance check over account and amount texts, and last the
 * functions that read and write the GeneralJournal table. The later tests lean on the earlier
 * rules: a blank column holds one space, row numbers have at least ten digits, and amounts carry a
 * sort text that orders as the numbers do. Tests that need a table build their own CompanyDb, so
 * no rows pass from one to another. There a second connection, or a row added after the read,
 * plays the other workstation.
 */
#include <gtest/gtest.h>

#include "accounts_testdb.h"
#include "ledger/generaljournal.h"
#include "platform/usformat.h"

using namespace qm::ledger;
using qm::Money;

namespace {

// The result of the parse is dereferenced unchecked, so pass only texts that Money::parse accepts.
// Both ways of writing a negative are used here, "-1234.56" and "(999,999,999.99)".
Money m(const char* text)
{
    return *Money::parse(text);
}

// The next reference is the largest number after "GJ-" plus one. Compared as text, "GJ-9" would
// beat "GJ-10" and GJ-10 would be given out a second time.
TEST(JournalNumbers, EntryNumbersCompareAsNumbers)
{
    struct Case {
        QStringList refs;
        const char* next;
    };
    const Case cases[] = {
        {{}, "GJ-1"},
        {{"GJ-9", "GJ-10"}, "GJ-11"},
        {{"GJ-2", "GJ-abc", "GJ-"}, "GJ-3"},           // rests that are no number are ignored
        {{"GJ-32767"}, "GJ-32768"},                    // no 16-bit ceiling
        {{"GJ-9999999999"}, "GJ-10000000000"},
        {{"gj-50", "GJ-4"}, "GJ-5"},                   // only "GJ-" is removed
        {{"GJ-GJ-7"}, "GJ-8"},                          // every "GJ-" goes
        {{"GJ--3"}, "GJ-1"},                            // a negative rest is smaller than none
    };
    // The streamed references identify the failing row, as these cases have no name.
    for (const Case& c : cases)
        EXPECT_EQ(nextEntryDocRef(c.refs), c.next) << c.refs.join(',').toStdString();
    EXPECT_EQ(entryNumberOf("GJ-12"), 12);
    // A reference of another kind of document gives no number at all, rather than 12, so it cannot
    // push up the journal's own numbering.
    EXPECT_FALSE(entryNumberOf("I-12").has_value());
}

TEST(JournalNumbers, RowNumbersRunAcrossTheTable)
{
    // An empty table starts at 1, padded with zeros to ten digits so that row numbers also order
    // correctly as text.
    EXPECT_EQ(nextRowNumber({}), "0000000001");
    // Texts that are no number (" " and "x") are passed over; the largest of the rest is 10, so 11
    // follows.
    EXPECT_EQ(nextRowNumber({"0000000009", "0000000010", " ", "x"}), "0000000011");
    // Ten digits is the least width, not a limit: the number grows to eleven digits instead of
    // wrapping or being cut.
    EXPECT_EQ(nextRowNumber({"9999999999"}), "10000000000");
}

TEST(JournalFields, AmountSortAndMoneyTexts)
{
    // The sort text is the amount plus 2,000,000,000, which keeps negatives positive and lets a
    // text comparison order them: -1234.56 gives 2000000000 - 1234.56 = 1999998765.44. Cents are
    // written only as far as needed, so 12.5 ends in ".5" and 50 has no point.
    const std::pair<const char*, const char*> sorts[] = {
        {"50", "2000000050"},
        {"-1234.56", "1999998765.44"},
        {"12.5", "2000000012.5"},
        {"0", "2000000000"},
        {"(999,999,999.99)", "1000000000.01"},
        {"999,999,999.99", "2999999999.99"},
    };
    for (const auto& [amount, sort] : sorts)
        EXPECT_EQ(amountSortText(m(amount)), sort) << amount;
    EXPECT_EQ(amountText(m("-1234.56")), "(1,234.56)");
    EXPECT_EQ(amountText(m("1234.56")), "1,234.56");
}

TEST(JournalFields, LeavingTheAmountBox)
{
    struct Case {
        const char* box;
        // An accepted amount comes back reformatted and an empty box as one space; a refused text
        // comes back exactly as typed, so the user can correct it.
        const char* shown;
        bool valid;
        // Separate from valid because a blank box is valid yet holds no amount; a caller that
        // needs a number must look at this one.
        bool numeric;
        // Defaults to empty, so the accepted rows can leave it out.
        const char* message = "";
    };
    const Case cases[] = {
        {" ", " ", true, false},
        {"", " ", true, false},
        {"-50", "(50.00)", true, true},
        {"1234.5", "1,234.50", true, true},
        {"(1,234.56)", "(1,234.56)", true, true},
        {"$12", "12.00", true, true},
        {"12abc", "12abc", false, false, "Please enter a valid currency amount."},
        {"71.0071.00", "71.0071.00", false, false, "Please enter a valid currency amount."},
        {"9E20", "9E20", false, false, "Amount cannot be larger than 7,999,999,999.99."}, // numeric, but no amount
        {"1E400", "1E400", false, false, "Amount cannot be larger than 7,999,999,999.99."},
        {"99999999999999", "99999999999999", false, false, "Amount cannot be larger than 7,999,999,999.99."},
        {"(1000000000)", "(1000000000)", false, false, "Amount cannot be less than (999,999,999.99)."},
        // The sort text keeps ten whole digits up to here.
        {"7999999999.99", "7,999,999,999.99", true, true},
        {"8000000000", "8000000000", false, false, "Amount cannot be larger than 7,999,999,999.99."},
        {"(999,999,999.99)", "(999,999,999.99)", true, true},
        {"1|2", "12.00", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const AmountCheck check = checkAmountBox(c.box);
        EXPECT_EQ(check.text, c.shown);
        EXPECT_EQ(check.valid, c.valid);
        EXPECT_EQ(check.numeric, c.numeric);
        EXPECT_EQ(check.message, c.message);
        // A word is no amount whichever box says so; a number beyond the
        // box's limit names the box.
        EXPECT_EQ(check.title, QString::fromLatin1(c.valid                                           ? ""
                                                   : QByteArray(c.message).startsWith("Please") ? "Currency"
                                                                                                 : "Amount"));
    }
    // Every amount the box takes sorts as it orders: the sort texts have
    // ten whole digits from the smallest to the largest.
    for (const char* taken : {"(999,999,999.99)", "0.00", "1.5", "7,999,999,999.99"}) {
        // Counts the digits before the point, or the whole text when there is none, as for "0.00",
        // which sorts as "2000000000". The upper limit comes from this width: 7,999,999,999.99
        // gives 9999999999.99, while 8,000,000,000 would give the eleven digits 10000000000 and
        // sort below smaller amounts.
        const QString sort = amountSortText(*amountValue(checkAmountBox(taken).text));
        EXPECT_EQ(sort.indexOf(u'.') < 0 ? sort.size() : sort.indexOf(u'.'), 10) << taken;
    }
}

TEST(JournalFields, SignSwitchOfTheOptions)
{
    // The flag asks for an increase (true) or a decrease (false). A value comes back only when the
    // sign has to change, so no value means there is nothing to write.
    EXPECT_EQ(withSign("(50.00)", true), m("50"));
    EXPECT_FALSE(withSign("50.00", true).has_value());
    EXPECT_EQ(withSign("50.00", false), m("-50"));
    // Zero has no sign to switch, yet it still returns a value, unlike 50.00 asked to increase.
    EXPECT_EQ(withSign("0.00", false), Money{});
    EXPECT_FALSE(withSign("(50.00)", false).has_value());
    // A blank or unreadable amount gives no value, whichever sign is asked for.
    EXPECT_FALSE(withSign(" ", true).has_value());
    EXPECT_FALSE(withSign("abc", false).has_value());
}

TEST(JournalFields, ExplanationAndAccountTexts)
{
    EXPECT_EQ(cleanExplanation(" "), " ");
    EXPECT_EQ(cleanExplanation(""), " ");
    // Outer spaces are trimmed, the apostrophe becomes a backquote and the bar becomes a space.
    EXPECT_EQ(cleanExplanation("  Owner's draw|March  "), "Owner`s draw March");
    // Each bar is replaced by its own space and inner runs are not collapsed, so two bars leave
    // two spaces.
    EXPECT_EQ(cleanExplanation("a||b"), "a  b");

    // Longer account texts are cut to 72 characters; shorter ones pass unchanged.
    EXPECT_EQ(fittedAccountText(QString(80, 'x')).size(), 72);
    EXPECT_EQ(fittedAccountText("101 Cash"), "101 Cash");
}

TEST(JournalRows, NewEntryAndNewLine)
{
    const QDate date(2026, 3, 31);
    // One date fills two columns: yyyyMMdd, which orders as text, and MM/dd/yy for display.
    // Columns with nothing in them yet hold a single space, not an empty text.
    EXPECT_EQ(newEntryRow("0000000007", "GJ-3", date),
              (JournalRow{"0000000007", "20260331", "03/31/26", "GJ-3", " ", " ", " ", " "}));
    const JournalRow line = newLineRow("0000000008", "GJ-3", date, "Rent");
    EXPECT_EQ(line, (JournalRow{"0000000008", "20260331", "03/31/26", "GJ-3", " ", "Rent", " ", " "}));
    // Without a date both date texts are null, not the single space used for the other blank
    // columns.
    const JournalRow undated = newLineRow("0000000009", "GJ-3", std::nullopt, "Rent");
    EXPECT_TRUE(undated.DateSort.isNull());
    EXPECT_TRUE(undated.DateTrans.isNull());
}

struct BalanceCase {
    const char* name;
    QList<BalanceLine> lines;
    // Assets minus liabilities minus equity, so its sign tells which side is larger.
    const char* imbalance;
    const char* sentence; // "" for no warning
};

// The account number picks the group: here the 100s count as assets, the 200s as liabilities and
// 301 to 540 as equity, with expenses counted by their effect on equity. "all three up" gives 100
// - 20 - 20 = 60, and "liabilities down" gives 0 + 100 + 50 = 150. The sentence then depends on
// which groups have amounts and on whether they rose or fell.
TEST(JournalBalance, TotalsAndTheWarningTheMarksChoose)
{
    const QString head = "Assets = Liabilities + Equity\r\n\r\n";
    const BalanceCase cases[] = {
        {"cash paid for an expense", {{"101 Cash", "(100.00)"}, {"540 Telephone", "(100.00)"}}, "0", ""},
        {"cash sale", {{"101 Cash", "100.00"}, {"401 Sales", "100.00"}}, "0", ""},
        {"asset to asset", {{"101 Cash", "100.00"}, {"102 Bank", "(60.00)"}}, "40",
         "An Asset account increase must decrease another Asset account equally."},
        {"liabilities only", {{"202 AP", "100.00"}, {"231 Tax", "50.00"}}, "-150",
         "A Liability account increase must decrease another Liability account equally."},
        {"equity only", {{"301 Capital", "10.00"}, {"540 Phone", "5.00"}}, "-15",
         "An Equity account increase must decrease another Equity account equally."},
        {"assets up, liabilities short", {{"101 Cash", "100.00"}, {"202 AP", "40.00"}}, "60",
         "An increase in Assets must increase Liabilities equally."},
        {"assets down, liabilities short", {{"101 Cash", "(100.00)"}, {"202 AP", "(40.00)"}}, "-60",
         "A decrease in Assets must decrease Liabilities equally."},
        {"assets up, equity short", {{"101 Cash", "100.00"}, {"401 Sales", "90.00"}}, "10",
         "An increase in Assets must increase Equities equally."},
        {"assets down, equity short", {{"101 Cash", "(100.00)"}, {"540 Phone", "(90.00)"}}, "-10",
         "A decrease in Assets must decrease Equities equally."},
        {"liabilities up", {{"202 AP", "100.00"}, {"540 Phone", "100.00"}}, "-200",
         "An increase in Liabilities must decrease Equities equally."},
        {"liabilities down", {{"202 AP", "(100.00)"}, {"540 Phone", "(50.00)"}}, "150",
         "A decrease in Liabilities must increase Equities equally."},
        {"all three up", {{"101 Cash", "100.00"}, {"202 AP", "20.00"}, {"301 Capital", "20.00"}}, "60",
         "An increase in Assets must equal the total increase in Liabilities and Equities."},
        {"all three down", {{"101 Cash", "(100.00)"}, {"202 AP", "(20.00)"}, {"301 Cap", "(20.00)"}}, "-60",
         "An decrease in Assets must equal the total decrease in Liabilities and Equities."},
        // lines that count for nothing
        {"outside the ranges", {{"600 Other", "100.00"}, {"99 Low", "5.00"}}, "0", ""},
        {"blank and empty amounts", {{"101 Cash", " "}, {"102 Bank", ""}, {" ", "100.00"}}, "0", ""},
        {"account text without a number", {{"Cash", "100.00"}, {"540 Phone", "100.00"}}, "-100",
         "An Equity account increase must decrease another Equity account equally."},
        {"decimal account numbers", {{"401.1 Returns", "(25.00)"}, {"199.99 Odd", "(25.00)"}}, "0", ""},
    };
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BalanceResult r = checkJournalBalance(c.lines);
        EXPECT_EQ(r.imbalance, m(c.imbalance));
        // The heading belongs to the warning only when there is one; a balanced entry must give an
        // empty text, not the heading alone.
        EXPECT_EQ(r.warning(), QString(c.sentence).isEmpty() ? QString() : head + c.sentence);
    }
}

TEST(JournalBalance, FewerThanTwoLinesAlwaysWarnsButOnlyAnImbalanceHolds)
{
    const QString fewer = "The double-entry accounting system requires at least two transactions."
                          "\r\n\r\nExample\r\nIf a telephone bill is paid from cash,\r\n"
                          "the cash account is decreased and\r\n"
                          "the telephone expense account is decreased.";
    // A new entry: one blank line. Warned, but nothing counted, so it may go.
    const BalanceResult blank = checkJournalBalance({{" ", " "}});
    EXPECT_EQ(blank.warning(), fewer);
    // The warning and the balance are separate answers: a caller that held the entry on any
    // warning would trap the user in a new, blank one.
    EXPECT_TRUE(blank.isBalanced());
    // One asset line with an amount: warned and held.
    const BalanceResult one = checkJournalBalance({{"101 Cash", "100.00"}});
    EXPECT_EQ(one.warning(), fewer);
    EXPECT_FALSE(one.isBalanced());
    // No lines at all is treated as fewer than two, not as an error.
    EXPECT_EQ(checkJournalBalance({}).warning(), fewer);
}

TEST(JournalTable, EntriesAreNumberedAndWrittenWhole)
{
    qm::test::CompanyDb db;
    auto c = db.open();
    const QDate date(2026, 3, 31);
    // Creating an entry returns its reference and stores its first line at once, with a blank
    // amount.
    EXPECT_EQ(createEntry(c, date), "GJ-1");
    auto r = c.query("SELECT * FROM GeneralJournal");
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.text(0, "strNumber"), "0000000001");
    EXPECT_EQ(r.text(0, "DateSort"), "20260331");
    EXPECT_EQ(r.text(0, "DateTrans"), "03/31/26");
    EXPECT_EQ(r.text(0, "Amount"), " ");

    db.addJournalRow("0000000040", "20260101", "GJ-9", "101 Cash", "1.00");
    db.addJournalRow("0000000041", "20260101", "GJ-10", "101 Cash", "1.00");
    // This row has the highest row number but a foreign reference. It therefore moves the next row
    // number to 43, while the next entry number still follows GJ-10.
    db.addJournalRow("0000000042", "20260101", "I-77", "122 AR", "1.00");
    EXPECT_EQ(createEntry(c, date), "GJ-11");
    EXPECT_EQ(c.query("SELECT strNumber FROM GeneralJournal WHERE DocRef = 'GJ-11'").text(0, "strNumber"),
              "0000000043");

    // Date and explanation reach every line of the entry read, and no other
    // entry; one typed as stored changes nothing.
    db.addJournalRow("0000000044", "20260101", "GJ-10", "202 AP", "1.00");
    qm::data::Recordset lines;
    // The setters below work on the rows held here, so this condition is what keeps GJ-9 out of
    // their reach.
    lines.open(c, "SELECT * FROM GeneralJournal WHERE (DocRef = ?)", {"GJ-10"});
    setEntryExplanation(lines, " ");
    // Writing the value already stored must leave nothing pending, or merely leaving a box would
    // cause a write.
    EXPECT_FALSE(lines.hasPendingChanges());
    setEntryExplanation(lines, "Owner`s loan");
    setEntryDate(lines, QDate(2026, 2, 14));
    // The setters only change the rows in memory; nothing reaches the table until this call.
    lines.updateBatch();
    r = c.query("SELECT * FROM GeneralJournal WHERE DocRef = ?", {"GJ-10"});
    ASSERT_EQ(r.rows.size(), 2);
    for (int i = 0; i < r.rows.size(); ++i) {
        EXPECT_EQ(r.text(i, "Explanation"), "Owner`s loan");
        EXPECT_EQ(r.text(i, "DateSort"), "20260214");
        EXPECT_EQ(r.text(i, "DateTrans"), "02/14/26");
    }
    // Clearing the date stores a single space in the column, as with other blanks.
    setEntryDate(lines, std::nullopt);
    lines.updateBatch();
    EXPECT_EQ(c.query("SELECT DateSort, DateTrans FROM GeneralJournal WHERE DocRef = 'GJ-10'").text(0, "DateTrans"), " ");
    EXPECT_EQ(c.query("SELECT Explanation FROM GeneralJournal WHERE DocRef = 'GJ-9'").text(0, "Explanation"), " ");

    // A line added to the entry since it was read refuses such a write.
    EXPECT_NO_THROW(requireEveryLineRead(c, "GJ-10", 2));
    db.addJournalRow("0000000045", "20260101", "GJ-10", "101 Cash", "2.00");
    // Caught by hand because both the kind and the message are checked; ADD_FAILURE reports the
    // case where nothing is thrown.
    try {
        requireEveryLineRead(c, "GJ-10", 2);
        ADD_FAILURE() << "a line added elsewhere passed";
    } catch (const qm::data::DataError& e) {
        EXPECT_EQ(e.kind(), qm::data::ErrorKind::Conflict);
        EXPECT_EQ(e.message(), "1 line(s) were added to entry GJ-10 at another workstation after it was read.");
    }
}

// An entry is deleted as the list read it, the lines its period hides
// included: a line changed or added there since refuses the delete whole
// (the list holds the lines as stored now); one deleted there whole leaves
// nothing to delete.
TEST(JournalTable, AnEntryIsDeletedAsListedOrNotAtAll)
{
    const struct {
        const char* name;
        const char* elsewhere;
        // Tells a changed entry, where nothing is deleted and the user can be asked again, from
        // one that is already gone.
        EntryDelete outcome;
        int left; // lines of GJ-2 stored after it
    } cases[] = {
        {"untouched", "", EntryDelete::Deleted, 0},
        {"a line changed there", "UPDATE GeneralJournal SET Amount = '5.00' WHERE strNumber = '0000000003'",
         EntryDelete::ChangedElsewhere, 2},
        {"a line added there",
         "INSERT INTO GeneralJournal (strNumber,DocRef,Description,Amount) VALUES ('0000000009','GJ-2','101 Cash','1.00')",
         EntryDelete::ChangedElsewhere, 3},
        {"a line deleted there", "DELETE FROM GeneralJournal WHERE strNumber = '0000000003'",
         EntryDelete::ChangedElsewhere, 1},
        {"deleted there whole", "DELETE FROM GeneralJournal WHERE DocRef = 'GJ-2'", EntryDelete::DeletedElsewhere, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // A new database for each case, since every case deletes or alters the same rows.
        qm::test::CompanyDb db;
        db.addJournalRow("0000000001", "20260301", "GJ-1", "101 Cash", "1.00");
        db.addJournalRow("0000000002", "20260301", "GJ-2", "101 Cash", "3.00");
        db.addJournalRow("0000000003", "20260402", "GJ-2", "401 Sales", "3.00");
        auto c = db.open();
        qm::data::Recordset list;
        list.open(c, "SELECT * FROM GeneralJournal WHERE NOT (DocRef = ?)", {QString()});
        // Only March is shown: GJ-2's second line is hidden by the period.
        list.setFilter("DateSort <= '20260331'");
        // Run on its own connection after the list was read, so the list still holds the old
        // lines; an empty statement means nobody interfered.
        if (*k.elsewhere)
            db.open().execute(QString::fromLatin1(k.elsewhere));

        EXPECT_EQ(deleteListedEntry(c, list, "GJ-2"), k.outcome);
        EXPECT_EQ(db.count("SELECT * FROM GeneralJournal WHERE DocRef = 'GJ-2'"), k.left);
        EXPECT_EQ(db.count("SELECT * FROM GeneralJournal WHERE DocRef = 'GJ-1'"), 1);
        // The delete has to look past the filter to find the April line, yet the caller must get
        // its filter back unchanged.
        EXPECT_EQ(list.filter(), "DateSort <= '20260331'");
        // Counts the rows visible under the March filter: GJ-1's line alone once GJ-2 is gone,
        // otherwise also GJ-2's March line. In "a line added there" three lines are stored but two
        // show, because the new one has no DateSort and the other is dated April.
        EXPECT_EQ(list.recordCount(), k.outcome == EntryDelete::Deleted || k.left == 0 ? 1 : 2);
    }
}

} // namespace
