/*
 * Runs text cleaners that rewrite a QString in place over tables of typed input and expected
 * result. Each table row goes through expectCases, which calls apply to clean a copy and compares
 * the outcome, so one bad row does not hide the rows after it. The fixture pins the program's
 * clock around each test, because two-digit years are read against it. Two further tests need no
 * expected texts: they clean a result a second time and demand that it stay the same, first over
 * fixed inputs and then over random ones.
 */
#include "app/filters.h"
#include "platform/usformat.h"

#include <gtest/gtest.h>

#include <random>

using namespace qm::app;

namespace {

using Cleaner = void (*)(QString&);

// Pairs a cleaner with its name so that a failure in a loop over cleaners can say which one broke;
// a bare function pointer would print nothing useful.
struct Named {
    const char* name;
    Cleaner fn;
};

// Drives the fixed-input idempotence test below. A cleaner left out of this table is not checked
// there, so a new one needs a row here as well as its own cases.
const Named kCleaners[] = {
    {"FilterText", FilterText},         {"FilterCurrency", FilterCurrency},
    {"FilterDate", FilterDate},         {"FilterDateSort", FilterDateSort},
    {"FilterDateLong", FilterDateLong}, {"FilterDateText", FilterDateText},
    {"FilterTime", FilterTime},         {"FilterName", FilterName},
    {"FilterPhone", FilterPhone},       {"FilterState", FilterState},
};

// The cleaners modify their argument, so the work is done on a copy. Callers can then keep the
// input for the failure message, or pass a first result in again and compare it with the second.
QString apply(Cleaner f, const QString& in)
{
    QString t = in;
    f(t);
    return t;
}

// Both texts are UTF-8 bytes, which is why accented letters appear in the tables as escapes such
// as \xc3\xa9.
struct FilterCase {
    Cleaner fn;
    const char* in;
    const char* out;
};

// The clock is fixed so two-digit years read the same on every run.
class CleanerTest : public ::testing::Test {
protected:
    void SetUp() override { qm::us::setNow(QDateTime(QDate(2026, 7, 3), QTime(14, 5, 7))); }
    // The pinned time lives outside the fixture, so it has to be cleared here or it would carry
    // over into whatever runs next. GoogleTest calls this after a failed test too.
    void TearDown() override { qm::us::clearNow(); }
};

// Uses EXPECT rather than ASSERT so that every row is tried and each failure names its own input.
void expectCases(const FilterCase* cases, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const FilterCase& c = cases[i];
        EXPECT_EQ(apply(c.fn, QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << "input \"" << c.in << "\"";
    }
}

} // namespace

TEST_F(CleanerTest, SharedStepsAndEmptyResults)
{
    // Two conventions for nothing left: most cleaners give a single blank, while FilterDateLong,
    // FilterDateText and FilterTime give an empty string. The blank also appears when cleaning
    // itself removes everything, as with "|".
    const FilterCase cases[] = {
        {FilterText, "O'Brien|x", "O`Brienx"},
        {FilterText, "  a|b  ", "ab"},
        {FilterText, "O'Brien|", "O`Brien"},
        {FilterText, "|", " "},
        {FilterText, "", " "},
        {FilterText, "   ", " "},
        {FilterText, "\ttab\t", "\ttab\t"},      // only blanks are trimmed
        {FilterCurrency, "", " "},
        {FilterCurrency, "   ", " "},
        {FilterDate, "", " "},
        {FilterDate, "  ", " "},
        {FilterDateSort, "", " "},
        {FilterDateSort, " ", " "},
        {FilterName, "", " "},
        {FilterName, "   ", " "},
        {FilterPhone, "", " "},
        {FilterPhone, "  ", " "},
        {FilterState, "", " "},
        {FilterState, " ", " "},
        {FilterDateLong, "", ""},
        {FilterDateLong, "   ", ""},
        {FilterDateText, "", ""},
        {FilterDateText, "  ", ""},
        {FilterTime, "", ""},
        {FilterTime, "  ", ""},
    };
    expectCases(cases, std::size(cases));
}

TEST_F(CleanerTest, Currency)
{
    // Negative amounts come out in parentheses, and that form must be readable again. Text that is
    // not an amount is kept but still cleaned, so "7 wid'gets|" loses its bar and gets a
    // backquote. The double nearest 2.335 lies slightly below it, so rounding the exact binary
    // value would give 2.33; the row expecting 2.34 guards against that.
    const FilterCase cases[] = {
        {FilterCurrency, "1234.5", "1,234.50"},
        {FilterCurrency, "-1234.5", "(1,234.50)"},
        {FilterCurrency, "$12", "12.00"},
        {FilterCurrency, "7 widgets", "7 widgets"},
        {FilterCurrency, "7 wid'gets|", "7 wid`gets"},
        {FilterCurrency, "(1,234.56)", "(1,234.56)"},
        {FilterCurrency, "  1,234,567.891  ", "1,234,567.89"},
        {FilterCurrency, "0", "0.00"},
        {FilterCurrency, ".5", "0.50"},
        {FilterCurrency, "2.345", "2.35"},   // halves away from zero
        {FilterCurrency, "2.335", "2.34"},
        {FilterCurrency, "-2.345", "(2.35)"},
        {FilterCurrency, "-0.001", "0.00"},  // rounds to nothing: no parentheses
        {FilterCurrency, "1e3", "1,000.00"},
        {FilterCurrency, "5-", "(5.00)"},
        {FilterCurrency, "12abc", "12abc"},
        {FilterCurrency, "(-5)", "(-5)"},
        {FilterCurrency, "1e20", "1e20"},    // beyond the money range: kept as cleaned
    };
    expectCases(cases, std::size(cases));
}

TEST_F(CleanerTest, Dates)
{
    // On unreadable text FilterDate, FilterDateLong and FilterDateText keep what was typed, while
    // FilterDateSort gives a blank. Six digits are read as month, day, year: "120426" is 12/04/26.
    // Eight digits may also be a finished sort key, so "20060409" stays itself while "12042026"
    // becomes "20261204". "20061332" fits neither order, having month 13 one way and month 20 the
    // other.
    const FilterCase cases[] = {
        {FilterDate, "4/9/2006", "04/09/06"},
        {FilterDate, "April 19, 2006", "04/19/06"},
        {FilterDate, " 12/31/1999 ", "12/31/99"},
        {FilterDate, "not a date", "not a date"},
        {FilterDate, "2/30/2026", "2/30/2026"},
        {FilterDate, "it's", "it`s"},
        {FilterDateSort, "4/9/2006", "20060409"},
        {FilterDateSort, "April 19, 2006", "20060419"},
        {FilterDateSort, "04/09/06", "20060409"},
        {FilterDateSort, "20060409", "20060409"},
        {FilterDateSort, "not a date", " "},  // sortable dates only
        {FilterDateSort, "20061332", " "},
        {FilterDateSort, "2/30/2026", " "},
        // digits alone, as typed into any date box
        {FilterDate, "120426", "12/04/26"},
        {FilterDate, "12042026", "12/04/26"},
        {FilterDate, "1204", "1204"},
        {FilterDateSort, "120426", "20261204"},
        {FilterDateSort, "12042026", "20261204"},
        {FilterDateSort, "1204", " "},
        {FilterDateLong, "4/19/2006", "Wednesday, April 19, 2006"},
        {FilterDateLong, "April 19, 2006", "Wednesday, April 19, 2006"},
        {FilterDateLong, "soon", "soon"},
        {FilterDateText, "4/9/2006", "April 9, 2006"},
        {FilterDateText, "12/25/26", "December 25, 2026"},
        {FilterDateText, "soon", "soon"},
    };
    expectCases(cases, std::size(cases));
}

TEST_F(CleanerTest, Time)
{
    // The midnight hour is written as 0, not 12, so "12:00 AM" becomes "0:00 AM", while noon keeps
    // its 12. A date without a time counts as midnight. Unreadable text is dropped here, unlike in
    // the date cleaners that keep it.
    const FilterCase cases[] = {
        {FilterTime, "14:30", "2:30 PM"},  {FilterTime, "9:05", "9:05 AM"},
        {FilterTime, "12:30", "12:30 PM"}, {FilterTime, "0:15", "0:15 AM"},
        {FilterTime, "0:15 AM", "0:15 AM"}, {FilterTime, "12:00 AM", "0:00 AM"},
        {FilterTime, "2:30 PM", "2:30 PM"}, {FilterTime, "23:59", "11:59 PM"},
        {FilterTime, "4/9/2006", "0:00 AM"}, {FilterTime, "noon", ""},
        {FilterTime, "25:00", ""},
    };
    expectCases(cases, std::size(cases));
}

TEST_F(CleanerTest, Name)
{
    // Capitals are rebuilt from scratch, hence "IBM" to "Ibm", with "dba" left in lower case. The
    // word "and" turns into "&" only between other words; at either end it stays a word, as in
    // "And Sons" and "Smith And".
    const FilterCase cases[] = {
        {FilterName, "acme widgets & co.", "Acme Widgets & Co"},
        {FilterName, "SMITH,JOHN", "Smith, John"},
        {FilterName, "mary-ann", "Mary-Ann"},
        {FilterName, "abc dba xyz", "Abc dba Xyz"},
        {FilterName, "j.r. smith", "J R Smith"},
        {FilterName, "3rd street", "3rd Street"},
        {FilterName, "johnson AND johnson", "Johnson & Johnson"},
        {FilterName, "IBM", "Ibm"},
        {FilterName, "McDonald", "Mcdonald"},
        {FilterName, "o'neil", "O`neil"},
        {FilterName, "and sons", "And Sons"},
        {FilterName, "...", " "},
        {FilterName, "a / b", "A/B"},
        {FilterName, "smith and", "Smith And"},
        {FilterName, "caf\xc3\xa9 royal", "Caf Royal"},  // accented letters separate
        // a leading separator leaves no leading blank in the stored text
        {FilterName, "(abc)", "Abc"},
        {FilterName, "& co", "& Co"},
        {FilterName, "-abc", "-Abc"},
    };
    expectCases(cases, std::size(cases));
}

TEST_F(CleanerTest, NameCutTo72AfterReplacements)
{
    // "&" grows to " and " and shrinks back before the cut; the 72nd
    // character here is an "&".
    QString in = QStringLiteral("abcde");
    // Gives 5 + 30 * 5 = 155 characters. The 72nd is 67 past "abcde", that is 13 whole groups of
    // five and then the second character of the next, its "&".
    for (int i = 0; i < 30; ++i)
        in += QStringLiteral(" & ab");
    const QString out = apply(FilterName, in);
    EXPECT_LE(out.size(), 72);
    EXPECT_TRUE(out.startsWith(QStringLiteral("Abcde & Ab & Ab")));
    // The cut would end in "… &"; the stored text is already its own result.
    EXPECT_EQ(apply(FilterName, out), out);

    const QString longWord = QString(100, u'x');
    EXPECT_EQ(apply(FilterName, longWord), QStringLiteral("X") + QString(71, u'x'));
}

TEST_F(CleanerTest, Phone)
{
    // Letters become keypad digits, so "x 34" yields extension 934 and "ext 34" yields 39834, cut
    // to 3983 because at most four extension digits are kept. The row with 1234 shows grouping
    // starting after three digits, and the one with 12345678 shows the area code split off.
    const FilterCase cases[] = {
        {FilterPhone, "555-1212", "555-1212"},
        {FilterPhone, "555-HELP", "555-4357"},
        {FilterPhone, "(406) 555 1212", "(406) 555-1212"},
        {FilterPhone, "406.555.1212 x 34", "(406) 555-1212 ext. 934"},
        {FilterPhone, "(406) 555-1212 ext 34", "(406) 555-1212 ext. 3983"},
        {FilterPhone, "1-800-555-0199", "(180) 055-5019 ext. 9"},
        {FilterPhone, "12", "12"},
        {FilterPhone, "1234", "123-4"},
        {FilterPhone, "12345678", "(123) 456-78"},
        {FilterPhone, "123456789012345678999", "(123) 456-7890 ext. 1234"},
        {FilterPhone, "---", " "},
        {FilterPhone, "\xc3\xa9\xc3\xa9", " "},  // letters off the keypad are dropped
        {FilterPhone, "wxyz pqrs", "(999) 977-77"},
        // our own output form is kept; its letters are not keypad digits
        {FilterPhone, "(406) 555-1212 ext. 934", "(406) 555-1212 ext. 934"},
        {FilterPhone, "(406) 555-1212 ext. 3983", "(406) 555-1212 ext. 3983"},
        // but a typed "ext" without the exact form still goes through the keypad
        {FilterPhone, "(406) 555-1212 EXT. 34", "(406) 555-1212 ext. 3983"},
    };
    expectCases(cases, std::size(cases));
}

TEST_F(CleanerTest, State)
{
    // A full state name at the start is enough, so "Iowa City" gives IA, but "West Virginia" must
    // not be taken for Virginia. Anything unmatched keeps its typed capitals and only gets the
    // shared cleaning.
    const FilterCase cases[] = {
        {FilterState, "texas", "TX"},
        {FilterState, "New York", "NY"},
        {FilterState, "north dakota", "ND"},
        {FilterState, "North Carolina", "NC"},
        {FilterState, "south dakota", "SD"},
        {FilterState, "SOUTH CAROLINA", "SC"},
        {FilterState, "West Virginia", "WV"},
        {FilterState, "Virginia", "VA"},
        {FilterState, "District of Columbia", "DC"},
        {FilterState, "tx", "TX"},
        {FilterState, "nc", "NC"},
        {FilterState, "Ontario", "Ontario"},
        {FilterState, "Iowa City", "IA"},
        {FilterState, "ohio", "OH"},
        {FilterState, "Utah", "UT"},
        {FilterState, "Massachusetts", "MA"},
        {FilterState, "missouri", "MO"},
        {FilterState, "Mississippi", "MS"},
        {FilterState, "Tex", "Tex"},       // too short for the name
        {FilterState, "xx", "xx"},         // two characters, no code: as typed
        {FilterState, "north", "north"},
        {FilterState, "  ca  ", "CA"},
        {FilterState, "Qu'bec", "Qu`bec"},
    };
    expectCases(cases, std::size(cases));
}

// Windows clean a field when it is left and again when it is saved, so a
// cleaner applied to its own result must give that result again.
TEST_F(CleanerTest, EveryCleanerIsIdempotent)
{
    // Mixes raw entries with texts already in a cleaner's output form. "12/31/1920" loses its
    // century in FilterDate, yet the short text must still come back unchanged when read again.
    const char* inputs[] = {
        "", " ", "   ", "'", "|", "O'Brien|x", "  padded  ", "1234.5", "-1234.5", "$12",
        "(1,234.56)", "7 widgets", "2.345", "-0.001", "1e3", "4/9/2006", "April 19, 2006",
        "04/09/06", "20060409", "12/31/1920", "Wednesday, April 19, 2006", "14:30", "0:15",
        "12:00 AM", "0:15 AM", "noon", "acme widgets & co.", "SMITH,JOHN", "mary-ann",
        "abc dba xyz", "j.r. smith", "(abc)", "& co", "a & & b", "x,and y", "x and-y",
        "- / , &", "o'neil", "and sons", "...", "555-HELP", "(406) 555 1212",
        "406.555.1212 x 34", "(406) 555-1212 ext 34", "1-800-555-0199",
        "(406) 555-1212 ext. 934", "123456789012345678999", "texas", "north dakota",
        "Ontario", "Iowa City", "tx", "xx", "caf\xc3\xa9", "\xc3\xa9t\xc3\xa9",
    };
    // Every cleaner gets every input, including those meant for another kind of field, since only
    // stability is asked for and not a particular result.
    for (const Named& c : kCleaners) {
        for (const char* in : inputs) {
            const QString once = apply(c.fn, QString::fromUtf8(in));
            EXPECT_EQ(apply(c.fn, once), once) << c.name << " on \"" << in << "\"";
        }
    }
}

// Random texts over the characters the name and phone rules treat specially,
// long enough to hit the cuts at 72 and 24.
TEST_F(CleanerTest, NameAndPhoneIdempotentOnRandomTexts)
{
    const QString alphabet = QStringLiteral("aAbDz09&,/-.() `'|xXeEtT\u00e9");
    // The constant seed makes a failure repeatable with the same standard library; the
    // distributions may draw differently under another one.
    std::mt19937 rng(20260703);
    std::uniform_int_distribution<int> len(0, 110);
    // Both bounds are inclusive, hence the size less one.
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    std::uniform_int_distribution<int> wordPick(0, 4);
    const QString words[] = {QStringLiteral(" and "), QStringLiteral(" dba "),
                             QStringLiteral(" AND "), QStringLiteral(" ext. "),
                             QStringLiteral(" & ")};
    for (int n = 0; n < 4000; ++n) {
        QString in;
        const int l = len(rng);
        // A whole word may be added just before the target is reached, so a text can run up to
        // five characters past it.
        while (in.size() < l) {
            if (pick(rng) < 4)
                in += words[wordPick(rng)];
            else
                in += alphabet.at(pick(rng));
        }
        for (Cleaner f : {FilterName, FilterPhone, FilterText, FilterState}) {
            const QString once = apply(f, in);
            ASSERT_EQ(apply(f, once), once) << "input \"" << in.toStdString() << "\"";
        }
        const QString name = apply(FilterName, in);
        ASSERT_LE(name.size(), 72);
        // A lone blank is the valid result for an empty name, so only longer results are checked
        // for blanks at the ends.
        ASSERT_FALSE(name.size() > 1 && (name.startsWith(u' ') || name.endsWith(u' ')));
        // The longest form, "(123) 456-7890 ext. 1234", is 14 + 6 + 4 = 24 characters.
        ASSERT_LE(apply(FilterPhone, in).size(), 24);
    }
}
