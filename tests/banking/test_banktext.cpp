/*
 * Checks the texts and field rules behind the banking windows by calling them directly, without a
 * window or a database. One group builds fixed-width lines and compares them column by column,
 * also reading a receipt or invoice number back out of a finished line. The others feed typed text
 * to the rules for numbers, dates and amounts, and check popup positions and search conditions.
 * The clock is the one piece of shared state, set and cleared again by the date box test.
 */
#include "support/qstring_print.h"
#include <gtest/gtest.h>

#include "banking/banktext.h"
#include "banking/bankwrite.h"
#include "platform/usformat.h"

#include <QScopeGuard>


using namespace qm;
using namespace qm::banking;

namespace {
// Gives a cell that holds a value, even a blank one; a missing cell is written as std::nullopt.
std::optional<QString> s(const char* text)
{
    return QString::fromLatin1(text);
}
} // namespace

TEST(RegisterListing, HeaderAndLines)
{
    ListingHeader h;
    h.companyName = QStringLiteral("Acme");
    h.account = QStringLiteral("101 Cash");
    h.from = QDate(2026, 3, 1);
    h.to = QDate(2026, 3, 15);
    h.sortChoice = QStringLiteral("Date");
    // The third row tests the cuts: its date is trimmed and then cut to eight characters,
    // "03/03/20", its payee is shortened, and its payment "abc" prints as nothing. Payments and
    // deposits share a column, with payments in parentheses.
    const QVector<ListingRow> rows = {
        {s("03/01/26"), s("Deposit"), s(" "), s("100.00"), s("100.00")},
        {s("03/02/26"), s("Acme Supply"), s("30.00"), s(" "), s("70.00")},
        {s(" 03/03/2026 "), s("A Payee Name Longer Than Twenty-Five"), s("abc"), s(" "), s("70.00")},
        {s("03/04/26"), s("Jane Roe"), std::nullopt, std::nullopt, std::nullopt},
        {s("03/05/26"), s("Deposit"), s(" "), std::nullopt, s("(5.00)")},
    };
    const QString text = registerListing(h, rows);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Nine heading lines, five rows, and the empty piece that split() leaves after the final line
    // break.
    ASSERT_EQ(lines.size(), 9 + 5 + 1);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(lines[0], QString(33, u' ') + QStringLiteral("Acme"));
    EXPECT_EQ(lines[1], QStringLiteral("101 Cash"));
    EXPECT_EQ(lines[2], QStringLiteral("3/1/2026 to 3/15/2026"));
    EXPECT_EQ(lines[3], QStringLiteral("Sort by Date"));
    EXPECT_EQ(lines[4], QString(69, u'_'));
    EXPECT_EQ(lines[5], QString());
    EXPECT_EQ(lines[6], QStringLiteral("                                             Deposit          Balance"));
    EXPECT_EQ(lines[7], QStringLiteral("Date     Payee                               Payment           Amount"));
    EXPECT_EQ(lines[8], QString());
    EXPECT_EQ(lines[9], QStringLiteral("03/01/26 Deposit                              100.00           100.00"));
    EXPECT_EQ(lines[10], QStringLiteral("03/02/26 Acme Supply                         (30.00)            70.00"));
    EXPECT_EQ(lines[11], QStringLiteral("03/03/20 A Payee Name Longer Than                               70.00"));
    EXPECT_EQ(lines[12], QStringLiteral("03/04/26 Jane Roe").leftJustified(69, u' '));
    EXPECT_EQ(lines[13], QStringLiteral("03/05/26 Deposit                                               (5.00)"));
    for (int i = 9; i < 14; ++i)
        EXPECT_EQ(lines[i].size(), 69) << i;
    EXPECT_EQ(listingCaption(h), QStringLiteral("101 Cash - 3/1/2026 to 3/15/2026"));

    ListingHeader empty = h;
    EXPECT_EQ(registerListing(empty, {}).count(QStringLiteral("\r\n")), 9);
}

TEST(RegisterListing, CompanyCentring)
{
    // The blanks are 35 less half the name's length, with halves rounded to the even number: 5
    // gives 35 - 2 = 33 and 7 gives 35 - 4 = 31.
    EXPECT_EQ(centringBlanks(5), 33);  // 2.5 -> 2
    EXPECT_EQ(centringBlanks(7), 31);  // 3.5 -> 4
    EXPECT_EQ(centringBlanks(70), 0);
    EXPECT_EQ(centringBlanks(90), 0);  // cut to 70
    EXPECT_EQ(centringBlanks(0), 35);
}

TEST(PickerLines, UndepositedAndVendorInvoices)
{
    UndepositedReceipt r{QStringLiteral("20260301"), QStringLiteral("03/01/26"), QStringLiteral("R-5"),
                         QStringLiteral("A Very Long Customer Name"), QStringLiteral("Visa Card"),
                         QStringLiteral("4111-2222-3333-4444"), QStringLiteral("1,250.00")};
    const QString line = undepositedLine(r);
    EXPECT_EQ(line.size(), 71);
    // Only the first 50 characters are really compared here, as the rest of the expected text is
    // taken from the line itself. The next check covers that rest: 12 characters of the card
    // number, a blank and the amount, 50 + 21 = 71.
    EXPECT_EQ(line, QStringLiteral("03/01/26 R-5            A Very Long Cust Visa Car 4111-2222-333   1,250.00")
                        .left(50) + line.mid(50));
    EXPECT_EQ(line.mid(50), QStringLiteral("4111-2222-33") + QString(1, u' ') + QStringLiteral("1,250.00"));
    // The number is recovered from the line's text, so a change to the column layout has to keep
    // this working.
    EXPECT_EQ(receiptOfLine(line), QStringLiteral("R-5"));
    r.authorNumber = QStringLiteral("12");
    EXPECT_EQ(undepositedLine(r).mid(50), QStringLiteral("12") + QString(11, u' ') + QStringLiteral("1,250.00"));

    EXPECT_EQ(vendorInvoiceHeaderLine(),
              QStringLiteral("Date     Vendor Invoice            Amount          Amt Due"));
    const QString v = vendorInvoiceLine(QStringLiteral("02/14/26"), QStringLiteral("VI-12"),
                                        QStringLiteral("500.00"), QStringLiteral("0.00"));
    EXPECT_EQ(v.size(), 58);
    EXPECT_EQ(secondWord(v), QStringLiteral("VI-12"));
    EXPECT_EQ(secondWord(QStringLiteral("one")), QString());
}

TEST(FieldRules, Table)
{
    // A check number loses its sign and rounds halves to the even number, so 12.5 shows 12 and
    // 13.5 shows 14. An empty box is accepted as a blank, and a refused "ABC" stays as typed.
    const struct {
        FieldCheck (*rule)(const QString&);
        const char* typed;
        bool ok;
        const char* shown;
    } cases[] = {
        {checkNumberRule, "-1001", true, "1001"},
        {checkNumberRule, "12.5", true, "12"},
        {checkNumberRule, "13.5", true, "14"},
        {checkNumberRule, " ", true, " "},
        {checkNumberRule, "", true, " "},
        {checkNumberRule, "ABC", false, "ABC"},
        {checkNumberRule, "40000", true, "40000"},
        {dateRule, "3/5/6", true, "03/05/06"},
        {dateRule, "|", false, " "}, // emptied: no date either
        {dateRule, "soon", false, "soon"},
    };
    for (const auto& c : cases) {
        const FieldCheck r = c.rule(QString::fromLatin1(c.typed));
        EXPECT_EQ(r.ok, c.ok) << c.typed;
        EXPECT_EQ(r.text, QString::fromLatin1(c.shown)) << c.typed;
    }
}

// A date box stores a date it holds with its sort, and nothing else: a year
// outside the century window would come back in another century.
TEST(FieldRules, DateBoxStoresOnlyADateItHolds)
{
    us::setNow(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    // Clears the set time when the test ends, so later tests do not run in 2026. The guard needs
    // its name: a temporary would clear the time at once.
    const auto done = qScopeGuard([] { us::clearNow(); });
    // The sort value comes first, and value(0) below relies on that order.
    const QList<ColumnValue> stored{{QStringLiteral("DateSort"), QStringLiteral("20060305")},
                                    {QStringLiteral("DateTrans"), QStringLiteral("03/05/06")}};
    EXPECT_EQ(boxValues(QStringLiteral("DateTrans"), QStringLiteral("3/5/2006")), stored);
    EXPECT_EQ(boxValues(QStringLiteral("DateTrans"), QStringLiteral("12/31/2046")).value(0).value,
              QStringLiteral("20461231"));
    // With two digits stored, 12/31/2047 would become 12/31/47 and be read as 1947. Both functions
    // have to refuse such dates.
    for (const char* refused : {"soon", "12/31/2047", "1/1/1946", "12/31/2050"}) {
        EXPECT_TRUE(boxValues(QStringLiteral("DateTrans"), QString::fromLatin1(refused)).isEmpty()) << refused;
        EXPECT_FALSE(dateRule(QString::fromLatin1(refused)).ok) << refused;
    }
}

TEST(Placement, EditorAboveOrBelowTheRow)
{
    // The side flips within one unit: 1860 + 2000 = 3860 puts the editor below the row, while 1861
    // - 310 = 1551 puts it above.
    EXPECT_EQ(editorTop(1860), 3860);  // 1860 + 2010 = 3870: still below
    EXPECT_EQ(editorTop(1861), 1551);  // above
    EXPECT_EQ(chooserTop(1861), 3861); // the chooser always goes below
    EXPECT_EQ(editorLeft(100, 1600), 2240);
}

TEST(Search, ConditionsAreBound)
{
    SearchTerms t;
    EXPECT_EQ(searchCondition(t).where, QStringLiteral("Not (strNumber = '')"));
    // Terms are trimmed, a blank one such as the city adds no condition, and an apostrophe is
    // searched for as a backtick. The parameters must stand in the same order as the question
    // marks.
    t.bankAccount = QStringLiteral(" 101 Cash ");
    t.payee = QStringLiteral("O'Neil");
    t.city = QStringLiteral("   ");
    t.notes = QStringLiteral("50% off_");
    const SearchCondition c = searchCondition(t);
    EXPECT_EQ(c.where, QStringLiteral("(BankAccount LIKE ? ESCAPE '\\') AND (Payee LIKE ? ESCAPE '\\') AND "
                                      "(Notes LIKE ? ESCAPE '\\')"));
    ASSERT_EQ(c.params.size(), 3);
    EXPECT_EQ(c.params[0].toString(), QStringLiteral("%101 Cash%"));
    EXPECT_EQ(c.params[1].toString(), QStringLiteral("%O`Neil%"));
    EXPECT_EQ(c.params[2].toString(), QStringLiteral("%50\\% off\\_%")); // the characters, not wildcards
}

// The payment's Amount refuses in the box what its column cannot hold,
// saying how large it may be, as a deposit item's amount does.
TEST(PaymentAmount, ANumberThatFitsItsColumnOrTheLimitSaid)
{
    const QString limit = QStringLiteral("Amount cannot be larger than 9,999,999,999.99.");
    // Signs and parentheses are dropped, so "(7)" becomes 7.00, and cents are rounded. A text that
    // is no number is refused with an empty limitMessage; the message is filled in for a number
    // too large.
    const struct {
        const char* typed;
        bool ok;
        const char* shown;
        QString limitMessage;
    } cases[] = {
        {"-12.5", true, "12.50", {}},
        {"1234.567", true, "1,234.57", {}},
        {"(7)", true, "7.00", {}},
        {" ", true, " ", {}},
        {"9999999999.99", true, "9,999,999,999.99", {}},
        {" a'b ", false, "a`b", {}},
        {"99999999999", false, "99999999999", limit},
        {"1234567890123456", false, "1234567890123456", limit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const AmountCheck r = amountRule(QString::fromLatin1(c.typed));
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.text, QString::fromLatin1(c.shown));
        EXPECT_EQ(r.limitMessage, c.limitMessage);
    }
}

TEST(DepositItemAmount, ANumberThatFitsItsColumnOrNothing)
{
    const QString currency = QStringLiteral("Please enter a valid currency amount.");
    const QString limit = QStringLiteral("Amount cannot be larger than 9,999,999,999.99.");
    // The whole text must be a number, so "12abc" is refused, though a currency sign and commas
    // are accepted. 10000000000 is just one cent above the limit.
    const struct {
        const char* typed;
        bool ok;
        const char* text;
        const QString* message;
    } cases[] = {
        {"100", true, "100.00", nullptr},
        {"-25.5", true, "25.50", nullptr},
        {"$1,234.567", true, "1,234.57", nullptr},
        {" ", true, " ", nullptr},
        {"9999999999.99", true, "9,999,999,999.99", nullptr},
        {"abc", false, "abc", &currency},
        {"12abc", false, "12abc", &currency},
        {"99999999999", false, nullptr, &limit},
        {"10000000000", false, nullptr, &limit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const ItemAmountCheck got = depositItemAmountRule(QString::fromLatin1(c.typed));
        EXPECT_EQ(got.ok, c.ok);
        // A null pointer means the case makes no claim about this value, so it is skipped.
        if (c.text) {
            EXPECT_EQ(got.text, QString::fromLatin1(c.text));
        }
        if (c.message) {
            EXPECT_EQ(got.message, *c.message);
            // The title is chosen by comparing addresses, so a new case must point to one of the
            // two strings above.
            EXPECT_EQ(got.title, c.message == &limit ? QStringLiteral("Amount") : QStringLiteral("Currency"));
        }
    }
}
