// Line amounts, totals with sales tax, the amount limit, and paid and due.
#include "sales/billing_company.h"
#include "forms/invoiceamounts.h"

#include <gtest/gtest.h>

using namespace qm;
using namespace qm::forms;
using namespace qm::sales;

namespace {

// Dereferences the optional unchecked, so the text must be one amountValue can read: "(15.00)"
// will do, while " " or "abc" holds no value to dereference.
Money m(const char* text) { return *amountValue(QString::fromLatin1(text)); }

// The first five texts and flags go into LineAmountInput; the rest is what calculateLineAmount
// must give back.
struct LineCase {
    const char* name;
    const char* quantity;
    const char* unitPrice;
    // Whether the line already has a row whose stored amount is part of the running subtotal. When
    // false that amount is not taken off: 0 + 2 x 5.00 gives 10.00, although 59.97 is passed as
    // stored.
    bool onRow;
    // The line's amount before the change; a blank one takes nothing off the running subtotal.
    const char* stored;
    // The subtotal before the change, with the stored amount still in it. The result is running -
    // stored + new amount: 100.00 - 59.97 + 79.96 = 119.99.
    const char* running;
    // Set when the new amount cannot be kept: past the limit, wider than its column, or too large
    // for Money to hold.
    bool refused;
    const char* amountText;   // when not refused
    const char* subTotalText; // when not refused
};

const LineCase kLineCases[] = {
    {"new row", "3", "19.99", true, " ", "0", false, "59.97", "59.97"},
    {"rise over the stored amount", "4", "19.99", true, "59.97", "100.00", false, "79.96", "119.99"},
    {"cleared quantity blanks the cell", "", "19.99", true, "59.97", "100.00", false, " ", "40.03"},
    {"text price blanks the cell", "3", "abc", true, "59.97", "59.97", false, " ", "0.00"},
    {"no row: stored amount ignored", "2", "5.00", false, "59.97", "0", false, "10.00", "10.00"},
    {"typed minus follows the text", "-2", "1.50", true, " ", "10.00", false, "(3.00)", "7.00"},
    {"grouped, parenthesised price", "2", "(1,000.00)", true, " ", "0", false, "(2,000.00)", "(2,000.00)"},
    {"half-typed fraction counts with decimals", "2.5", "1.01", true, " ", "0", false, "2.53", "2.53"},
    {"exactly the limit", "1", "9,999,999,999.99", true, " ", "0", false, "9,999,999,999.99",
     "9,999,999,999.99"},
    {"a cent above the limit", "1", "10,000,000,000.00", true, "5.00", "5.00", true, "", ""},
    {"product above the limit", "2", "5,000,000,000.00", true, " ", "0", true, "", ""},
    {"product beyond the money range", "999999999999", "999999999999", true, " ", "0", true, "", ""},
    {"huge negative product", "-999999999999", "999999999999", true, " ", "0", true, "", ""},
    // A money column holds 16 characters: a negative amount has its own limit.
    {"negative amount that fits its column", "1", "(999,999,999.99)", true, " ", "0", false, "(999,999,999.99)",
     "(999,999,999.99)"},
    {"negative amount wider than its column", "10", "(100,000,000.00)", true, " ", "0", true, "", ""},
};

class LineAmountTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineAmountTest, FollowsQuantityTimesPrice)
{
    const LineCase& c = GetParam();
    LineAmountInput in;
    in.quantity = QString::fromLatin1(c.quantity);
    in.unitPrice = QString::fromLatin1(c.unitPrice);
    in.onRow = c.onRow;
    in.storedAmount = QString::fromLatin1(c.stored);
    // The running subtotal is passed as Money, not as text, so that it can carry more decimals
    // than the cell shows.
    in.runningSubTotal = amountOrZero(QString::fromLatin1(c.running));
    const LineAmount r = calculateLineAmount(in);
    EXPECT_EQ(r.refused, c.refused);
    // On a refusal the texts are not compared, which is why those cases leave them empty; what
    // counts is that the running subtotal comes back as it went in.
    if (c.refused) {
        EXPECT_EQ(r.runningSubTotal, in.runningSubTotal) << "a refused amount changes nothing";
        return;
    }
    EXPECT_EQ(r.amountText, QString::fromLatin1(c.amountText));
    EXPECT_EQ(r.subTotalText, QString::fromLatin1(c.subTotalText));
}

INSTANTIATE_TEST_SUITE_P(Cases, LineAmountTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) {
                             // GoogleTest takes letters, digits and underscores in a name, so "new
                             // row" becomes new_row. Two case names that differ just in
                             // punctuation would collide.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST(LineAmount, RunningSubTotalKeepsFourDecimals)
{
    // 2.5 x 1.01 = 2.525 shows as 2.53, but the running value keeps 2.525:
    // a second such line brings it to 5.05, not 5.06.
    LineAmountInput in{"2.5", "1.01", true, " ", Money{}};
    LineAmount first = calculateLineAmount(in);
    // The stored amount stays blank, so the second call adds another line to the subtotal instead
    // of replacing the first one.
    in.runningSubTotal = first.runningSubTotal;
    const LineAmount second = calculateLineAmount(in);
    // Raw Money counts ten-thousandths: 25250 is 2.5250.
    EXPECT_EQ(first.runningSubTotal, Money::fromRaw(25250));
    EXPECT_EQ(second.subTotalText, QStringLiteral("5.05"));
}

TEST(LineAmount, LimitMessage)
{
    // The whole text is pinned, including the CR LF that splits it into two lines and the grouping
    // of the limit.
    EXPECT_EQ(lineLimitMessage(),
              QStringLiteral("Amount cannot be larger than 9,999,999,999.99\r\nPlease enter less amount."));
    EXPECT_EQ(lineLimitTitle(), QStringLiteral("Amount"));
    EXPECT_EQ(totalLimitMessage(),
              QStringLiteral("Total Amount cannot be larger than 9,999,999,999.99\r\nPlease enter less amounts."));
    EXPECT_EQ(totalLimitTitle(), QStringLiteral("Credit Memo Amount"));
}

// The five input texts stand in the order calculateTotals takes them; the fields after them are
// the expected results.
struct TotalsCase {
    const char* name;
    const char* subTotal;
    const char* discount;
    const char* shipping;
    // Blank means that no percent was typed, which is not the same as "0": zero computes a tax of
    // 0.00 and replaces a typed 7.00, while a blank leaves the typed tax in force.
    const char* taxPercent;
    // The tax already in its box, which counts when no tax is computed from a percent: 100.00 +
    // 7.00 = 107.00.
    const char* salesTax;
    // False for a blank percent, and also when the subtotal less the discount is too large to
    // hold, even though a percent was typed.
    bool taxComputed;
    const char* taxText; // when computed
    // Separate from taxComputed: a refused total can still come with a computed tax. The subtotal
    // and the tax are held to their column widths too, so a total that would fit can be refused:
    // 10,000,000,000.00 - 1.00 is within the limit, but its subtotal is not.
    bool refused;
    const char* totalText; // when not refused
};

// The first case by steps: 100.00 - 10.00 = 90.00, 6.5 % of it is 5.85, and 90.00 + 5.00 + 5.85 =
// 100.85. A discount above the subtotal makes the taxed base negative: 5 % of -10.00 is (0.50),
// and the total is (10.50). In the last case the total comes to 0.00, yet the tax of
// (9,999,999,999.00) takes 18 characters, so the document is refused.
const TotalsCase kTotalsCases[] = {
    // The tax is on the subtotal less the discount; shipping is not taxed.
    {"percent above one", "100.00", "10.00", "5.00", "6.5", " ", true, "5.85", false, "100.85"},
    {"percent below one times 100", "100.00", "10.00", "5.00", "0.065", " ", true, "5.85", false, "100.85"},
    {"negative percent taken absolute", "100.00", "10.00", "5.00", "-6.5", " ", true, "5.85", false, "100.85"},
    {"percent of exactly one stays one", "100.00", "10.00", "5.00", "1", " ", true, "0.90", false, "95.90"},
    {"percent zero", "100.00", " ", " ", "0", "7.00", true, "0.00", false, "100.00"},
    {"shown tax is added", "10.01", " ", " ", "6.25", " ", true, "0.63", false, "10.64"},
    {"half cent of tax shows up", "10.00", " ", " ", "6.25", " ", true, "0.63", false, "10.63"},
    {"typed percent replaces typed tax", "100.00", " ", " ", "5", "99.00", true, "5.00", false, "105.00"},
    {"typed tax without percent", "100.00", " ", " ", " ", "7.00", false, "", false, "107.00"},
    {"no percent, no tax", "100.00", " ", " ", " ", " ", false, "", false, "100.00"},
    {"negative discount raises", "100.00", "(10.00)", " ", " ", " ", false, "", false, "110.00"},
    {"text discount and shipping", "100.00", "abc", "x1", " ", " ", false, "", false, "100.00"},
    {"text subtotal counts zero", "abc", " ", "5.00", "6.5", " ", true, "0.00", false, "5.00"},
    {"discount above the subtotal takes tax back", "10.00", "20.00", " ", "5", " ", true, "(0.50)", false,
     "(10.50)"},
    {"text discount leaves the subtotal taxed", "100.00", "abc", " ", "5", " ", true, "5.00", false, "105.00"},
    {"grouped amounts", "1,000.00", "100.00", "1,250.50", "8.25", " ", true, "74.25", false, "2,224.75"},
    {"total exactly the limit", "9,999,999,999.99", " ", " ", " ", " ", false, "", false,
     "9,999,999,999.99"},
    {"total a cent above", "9,999,999,999.99", " ", "0.01", " ", " ", false, "", true, ""},
    {"tax pushes above, tax still shown", "9,999,999,999.00", " ", " ", "6", " ", true,
     "599,999,999.94", true, ""},
    {"discount beyond the range: no tax", "900,000,000,000,000", "(900,000,000,000,000)", " ", "5", " ", false, "", true, ""},
    {"amounts beyond the range", "900,000,000,000,000", " ", "900,000,000,000,000", " ", " ", false, "",
     true, ""},
    // Whatever is stored fits its 16 characters whole, never cut.
    {"negative total that fits its column", "81.00", "1,000,000,080.99", " ", " ", " ", false, "", false,
     "(999,999,999.99)"},
    {"negative total wider than its column", "81.00", "9,999,999,999.00", " ", " ", " ", false, "", true, ""},
    {"subtotal wider than its column", "10,000,000,000.00", "1.00", " ", " ", " ", false, "", true, ""},
    {"sales tax wider than its column", "0.00", "9,999,999,999.00", "19,999,999,998.00", "100", " ", true,
     "(9,999,999,999.00)", true, ""},
};

class TotalsTest : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(TotalsTest, SubTotalLessDiscountPlusShippingAndTax)
{
    const TotalsCase& c = GetParam();
    // The five texts are matched by position and have the same type, so a swapped pair would
    // compile and show up as wrong totals.
    const Totals t = calculateTotals({QString::fromLatin1(c.subTotal), QString::fromLatin1(c.discount),
                                      QString::fromLatin1(c.shipping), QString::fromLatin1(c.taxPercent),
                                      QString::fromLatin1(c.salesTax)});
    EXPECT_EQ(t.taxComputed, c.taxComputed);
    // The tax is compared whether or not the total is refused, since a tax that pushes the total
    // over the limit is still shown.
    if (c.taxComputed) {
        EXPECT_EQ(t.salesTaxText, QString::fromLatin1(c.taxText));
    }
    EXPECT_EQ(t.refused, c.refused);
    if (!c.refused) {
        EXPECT_EQ(t.totalText, QString::fromLatin1(c.totalText));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TotalsTest, ::testing::ValuesIn(kTotalsCases),
                         [](const auto& info) {
                             // Same rule as for the line cases: characters other than letters and
                             // digits turn into underscores, and the results must stay distinct.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// Worked by hand: each rate's tax is on the subtotal less the discount,
// rounded to the cent; shipping is added untaxed.
TEST(Totals, TaxOnWhatTheCustomerPaysForTheGoods)
{
    // The last row by steps: 149.99 - 15.00 = 134.99, its tax rounds to 11.14, and 134.99 + 9.95 +
    // 11.14 = 156.08. Taxing the shipping as well would give 11.96.
    const struct {
        const char* subTotal;
        const char* discount;
        const char* shipping;
        const char* percent;
        const char* tax;
        const char* total;
    } cases[] = {
        // 5.5 % of 300.00 = 16.50; of 280.00 = 15.40.
        {"300.00", " ", " ", "5.5", "16.50", "316.50"},
        {"300.00", "20.00", " ", "5.5", "15.40", "295.40"},
        {"300.00", "20.00", "12.00", "5.5", "15.40", "307.40"},
        // 8.25 % of 149.99 = 12.374175; of 134.99 = 11.136675.
        {"149.99", " ", " ", "8.25", "12.37", "162.36"},
        {"149.99", "15.00", " ", "8.25", "11.14", "146.13"},
        {"149.99", "15.00", "9.95", "8.25", "11.14", "156.08"},
    };
    for (const auto& c : cases) {
        // The cases share one test, so the trace tells which of them failed.
        SCOPED_TRACE(std::string(c.subTotal) + " less " + c.discount + " plus " + c.shipping + " at " + c.percent);
        const Totals t = calculateTotals({QString::fromLatin1(c.subTotal), QString::fromLatin1(c.discount),
                                          QString::fromLatin1(c.shipping), QString::fromLatin1(c.percent),
                                          QStringLiteral(" ")});
        // Without a computed tax the text below would mean nothing, so the test stops here,
        // leaving out the remaining cases.
        ASSERT_TRUE(t.taxComputed);
        EXPECT_EQ(t.salesTaxText, QString::fromLatin1(c.tax));
        ASSERT_FALSE(t.refused);
        EXPECT_EQ(t.totalText, QString::fromLatin1(c.total));
    }
}

TEST(Totals, TaxIsTakenToFourDecimalsBeforeItShows)
{
    // 10.01 x 6.25 = 62.5625; / 100 = 0.625625, held as 0.6256.
    EXPECT_EQ(salesTaxOf(m("10.01"), m("6.25")), Money::fromRaw(6256));
    // 0.07 x 6.25 = 0.4375; / 100 = 0.004375, held as 0.0044.
    EXPECT_EQ(salesTaxOf(m("0.07"), m("6.25")), Money::fromRaw(44));
    // Totals also returns the subtotal as a value, here just as it was typed, before discount and
    // tax.
    EXPECT_EQ(calculateTotals({"10.01", " ", " ", "6.25", " "}).subTotal, m("10.01"));
}

TEST(Totals, EffectiveRate)
{
    // The sign is dropped first, then a rate below one is read as a fraction and multiplied by
    // 100: -0.065 becomes 6.5 and 0.999 becomes 99.9. From one upwards the number is the percent
    // itself, so 1 stays 1 %.
    const struct {
        const char* percent;
        const char* rate;
    } cases[] = {{"6.5", "6.5"}, {"0.065", "6.5"}, {"-0.065", "6.5"}, {"1", "1"},
                 {"0.999", "99.9"}, {"0", "0"}, {"25", "25"}};
    for (const auto& c : cases)
        EXPECT_EQ(effectiveTaxRate(m(c.percent)), m(c.rate)) << c.percent;
}

TEST(AmountTexts, NumericTestAndMoneyText)
{
    // Grouping, parentheses, a currency sign and an exponent are accepted, but the text must be a
    // number as a whole: "12abc" gives nothing rather than 12. A blank gives no amount rather than
    // zero; amountOrZero is there for callers that want zero.
    const struct {
        const char* text;
        const char* value; // nullptr: no amount
    } cases[] = {{"1,234.56", "1234.56"}, {"(1,234.56)", "-1234.56"}, {"-5", "-5"}, {"$12.50", "12.5"},
                 {"1E3", "1000"}, {" ", nullptr}, {"", nullptr}, {"abc", nullptr}, {"12abc", nullptr}};
    for (const auto& c : cases) {
        const auto v = amountValue(QString::fromLatin1(c.text));
        if (c.value)
            EXPECT_EQ(v, Money::parse(QString::fromLatin1(c.value))) << c.text;
        else
            EXPECT_FALSE(v.has_value()) << c.text;
    }
    // Negative amounts are written in parentheses, which amountValue reads back. Further decimals
    // are rounded away: .891 shows as .89.
    EXPECT_EQ(moneyText(m("-20")), QStringLiteral("(20.00)"));
    EXPECT_EQ(moneyText(Money{}), QStringLiteral("0.00"));
    EXPECT_EQ(moneyText(m("1234567.891")), QStringLiteral("1,234,567.89"));
}

// ---- Paid and due ---------------------------------------------------------------

TEST(PaidDue, Arithmetic)
{
    const struct {
        const char* name;
        const char* total;
        // What settles the document, as texts. Blank and unreadable ones count as zero, while a
        // negative one lowers the paid and so raises the due: 100.00 - (15.00) = 115.00.
        QStringList amounts;
        const char* paid;
        const char* due;
    } cases[] = {
        {"settled by receipt and credit memo", "100.00", {"60.00", "40.00"}, "100.00", "0.00"},
        {"overpaid", "100.00", {"120.00"}, "120.00", "(20.00)"},
        {"blank, negative and text amounts", "100.00", {" ", "(15.00)", "abc", ""}, "(15.00)", "115.00"},
        {"nothing settles", "1,234.50", {}, "0.00", "1,234.50"},
        {"total not numeric", "abc", {"30.00"}, "30.00", "(30.00)"},
    };
    for (const auto& c : cases) {
        // Paid is the sum of the amounts and due is the total less paid. Neither is cut off at
        // zero, so an overpaid document shows a negative due, and an unreadable total counts as
        // zero.
        const PaidDue r = paidAndDue(QString::fromLatin1(c.total), c.amounts);
        EXPECT_EQ(r.paidText, QString::fromLatin1(c.paid)) << c.name;
        EXPECT_EQ(r.dueText, QString::fromLatin1(c.due)) << c.name;
    }
}

// Runs the paid and due rules against a database. calculateTotalDue works out the two texts for a
// window and leaves the tables alone; storeInvoicePaidDue writes them to the invoices named.
class PaidDueInCompany : public billingtest::BillingCompany {
protected:
    void SetUp() override
    {
        BillingCompany::SetUp();
        // Stored paid and due as the invoices had them before the receipts
        // and memos below: what the rule works out, and the store writes,
        // differs from them.
        document("Invoices", {{"strNumber", "0000000001"}, {"Invoice", "I-1"}, {"TotalPaid", "0.00"},
                              {"TotalDue", "100.00"}}, "100.00");
        document("Invoices", {{"strNumber", "0000000002"}, {"Invoice", "I-2"}, {"TotalPaid", "0.00"},
                              {"TotalDue", "250.00"}}, "250.00");
        // 9.99 for both agrees with neither the 80.00 total nor its receipts, so a recalculation
        // that touched I-3 by mistake would show.
        document("Invoices", {{"strNumber", "0000000003"}, {"Invoice", "I-3"}, {"TotalPaid", "9.99"},
                              {"TotalDue", "9.99"}}, "80.00");
        // I-1: a payment and a credit memo settle it exactly.
        document("Receipts", {{"strNumber", "0000000001"}, {"Receipt", "R-1"}, {"Invoice", "I-1"},
                              {"ReceiptType", "Payment Receipt"}}, "60.00");
        document("CreditMemos", {{"strNumber", "0000000001"}, {"CreditMemo", "C-1"}, {"Invoice", "I-1"}}, "40.00");
        // A cash sale names no invoice.
        document("Receipts", {{"strNumber", "0000000002"}, {"Receipt", "R-2"}, {"Invoice", " "},
                              {"ReceiptType", "Cash Sales Receipt"}}, "500.00");
        // I-2: an unset amount, a blank one, a negative one and a real one.
        document("Receipts", {{"strNumber", "0000000003"}, {"Receipt", "R-3"}, {"Invoice", "I-2"}}, "<unset>");
        document("Receipts", {{"strNumber", "0000000004"}, {"Receipt", "R-4"}, {"Invoice", "I-2"}}, " ");
        // Together I-2 has 0 + 0 - 15.00 + 1,000.00 = 985.00 paid, which leaves 250.00 - 985.00 =
        // (735.00) due.
        document("CreditMemos", {{"strNumber", "0000000002"}, {"CreditMemo", "C-2"}, {"Invoice", "I-2"}}, "(15.00)");
        document("Receipts", {{"strNumber", "0000000005"}, {"Receipt", "R-5"}, {"Invoice", "I-2"}}, "1,000.00");
        // I-12 must not count for I-1.
        document("Receipts", {{"strNumber", "0000000006"}, {"Receipt", "R-6"}, {"Invoice", "I-12"}}, "7.00");
    }

    // A document of one row that makes its total; an unset or blank total
    // has no row.
    void document(const QString& table, billingtest::Values header, const QString& total)
    {
        // Appended at the end on purpose: the row below takes its link from the header's first
        // pair, so a caller must pass strNumber first.
        header << qMakePair(QStringLiteral("SubTotal"), total) << qMakePair(QStringLiteral("TotalAmnt"), total)
               << qMakePair(QStringLiteral("DateSort"), QStringLiteral("20260301"))
               << qMakePair(QStringLiteral("DateCreated"), QStringLiteral("03/01/26"));
        insert(table, header);
        if (total.trimmed().isEmpty() || total == QLatin1String("<unset>"))
            return;
        // Any table other than Invoices and Receipts is taken for credit memos, here and in the
        // link column below.
        const QString items = table == QLatin1String("Invoices")   ? QStringLiteral("InvoiceItems")
                              : table == QLatin1String("Receipts") ? QStringLiteral("ReceiptItems")
                                                                   : QStringLiteral("CreditMemoItems");
        const QString link = table == QLatin1String("Invoices")   ? QStringLiteral("InvoiceNumber")
                             : table == QLatin1String("Receipts") ? QStringLiteral("ReceiptNumber")
                                                                  : QStringLiteral("CreditMemo");
        // One unit at the total's price, so the row adds up to the header. The link is the
        // document's strNumber, even in the credit memo column that shares its name with the
        // visible number.
        insert(items, {{link, header.first().second}, {"strNumber", "0001"}, {"Quantity", "1"}, {"UnitPrice", total},
                       {"Amount", total}});
    }

    QString paidOf(const QString& invoice)
    {
        return stored("SELECT TotalPaid FROM Invoices WHERE Invoice = ?", {invoice});
    }
    QString dueOf(const QString& invoice)
    {
        return stored("SELECT TotalDue FROM Invoices WHERE Invoice = ?", {invoice});
    }
};

TEST_F(PaidDueInCompany, ReceiptsAndCreditMemosNamingTheInvoice)
{
    // Matching is on the whole number, so I-1 leaves out the 7.00 of I-12. A blank number matches
    // the cash sale's blank Invoice and brings in its 500.00. The last number, quotes included,
    // must be matched as one plain value: no document names it, so nothing is paid.
    const struct {
        const char* invoice;
        const char* total; // as the window shows it
        const char* paid;
        const char* due;
    } cases[] = {
        {"I-1", "100.00", "100.00", "0.00"},
        {"I-2", "250.00", "985.00", "(735.00)"},
        {"I-3", "80.00", "0.00", "80.00"},
        {"I-1", "abc", "100.00", "(100.00)"},
        {" ", "0.00", "500.00", "(500.00)"},
        {"I-1') OR ('1'='1", "100.00", "0.00", "100.00"},
    };
    for (const auto& c : cases) {
        // The total is the one on screen, which may not be stored yet. With "abc" the due becomes
        // (100.00), although the stored total of I-1 is 100.00.
        const PaidDue r = calculateTotalDue(db, QString::fromLatin1(c.invoice), QString::fromLatin1(c.total));
        EXPECT_EQ(r.paidText, QString::fromLatin1(c.paid)) << c.invoice;
        EXPECT_EQ(r.dueText, QString::fromLatin1(c.due)) << c.invoice;
    }
    // Nothing is written by the window's rule.
    EXPECT_EQ(paidOf("I-1"), "0.00");
}

TEST_F(PaidDueInCompany, StoreRecomputesEveryNamedInvoiceFromItsStoredTotal)
{
    // The result counts the invoices written: I-1 is named twice but counted once, the blank is
    // passed over, and I-99 does not exist, which leaves 2.
    EXPECT_EQ(storeInvoicePaidDue(db, QStringList{"I-1", " ", "I-2", "I-1", "I-99"}), 2);
    EXPECT_EQ(paidOf("I-1"), "100.00");
    EXPECT_EQ(dueOf("I-1"), "0.00");
    EXPECT_EQ(paidOf("I-2"), "985.00");
    EXPECT_EQ(dueOf("I-2"), "(735.00)");
    // Untouched invoices keep what they had.
    EXPECT_EQ(paidOf("I-3"), "9.99");

    // Again: the same texts.
    EXPECT_EQ(storeInvoicePaidDue(db, "I-1"), 1);
    EXPECT_EQ(paidOf("I-1"), "100.00");
    EXPECT_EQ(dueOf("I-1"), "0.00");
}

TEST_F(PaidDueInCompany, StoreFollowsARemovedReceipt)
{
    // The receipt goes together with its row, which is linked by strNumber. Plain SQL leaves the
    // invoice's figures as they were, so the store has to be called afterwards.
    db.execute("DELETE FROM Receipts WHERE Receipt = ?", {"R-1"});
    db.execute("DELETE FROM ReceiptItems WHERE ReceiptNumber = ?", {"0000000001"});
    storeInvoicePaidDue(db, "I-1");
    // The credit memo's 40.00 is what remains: 100.00 - 40.00 = 60.00 due.
    EXPECT_EQ(paidOf("I-1"), "40.00");
    EXPECT_EQ(dueOf("I-1"), "60.00");
}

TEST_F(PaidDueInCompany, StoreUpdatesEveryInvoiceSharingTheNumber)
{
    document("Invoices", {{"strNumber", "0000000004"}, {"Invoice", "I-1"}}, "150.00");
    // Two invoices now carry I-1. Both get the full 100.00 as paid, not a share of it, so their
    // dues are 100.00 - 100.00 = 0.00 and 150.00 - 100.00 = 50.00.
    EXPECT_EQ(storeInvoicePaidDue(db, "I-1"), 2);
    const auto r = db.query("SELECT TotalDue FROM Invoices WHERE Invoice = ? ORDER BY strNumber", {"I-1"});
    // Stops before the rows are indexed if one of them is not there.
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0][0].toString(), "0.00");
    EXPECT_EQ(r.rows[1][0].toString(), "50.00");
}

TEST_F(PaidDueInCompany, StoreIsAllOrNothing)
{
    // A total that would not fit its column makes the second UPDATE fail;
    // the first invoice's update is rolled back with it.
    db.execute("UPDATE Invoices SET TotalAmnt = ? WHERE Invoice = ?", {"-9999999999999", "I-2"});
    // I-1 is named first so that there is an update to undo when I-2 fails.
    EXPECT_THROW(storeInvoicePaidDue(db, QStringList{"I-1", "I-2"}), data::DataError);
    EXPECT_EQ(paidOf("I-1"), "0.00");
    // The error must leave no transaction open, or later work on the same connection would land
    // inside it.
    EXPECT_FALSE(db.inTransaction());
}

} // namespace

// The room one settlement has is exactly what keeps the settled document's
// paid and due within their columns: at each end they fit, a cent beyond
// one of them does not.
TEST(SettlingRoom, EachEndFitsAndACentBeyondDoesNot)
{
    // With total T, other settlements O and this one S, paid is O + S and due is T - O - S; both
    // must lie between -999,999,999.99 and 9,999,999,999.99. In the first case the due gives 55.00
    // - 2.50 + 999,999,999.99 = 1,000,000,052.49 as the largest S, and the paid gives
    // -999,999,999.99 - 2.50 = -1,000,000,002.49 as the smallest.
    const struct {
        const char* name;
        const char* settledTotal;
        const char* others;
        const char* smallest;
        const char* largest;
    } cases[] = {
        // The due runs out first: over-paid by (999,999,999.99) at most.
        {"an invoice partly paid", "55.00", "2.50", "-1000000002.49", "1000000052.49"},
        {"no total yet", " ", "0", "-999999999.99", "999999999.99"},
        // The paid runs out first, and a settlement below 0 would raise
        // the due past its largest.
        {"the largest invoice", "9,999,999,999.99", "0", "0", "9999999999.99"},
        {"paid far past its total", "10.00", "1,000,000,000.00", "-1999999999.99", "9.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SettlingRoom room = settlingRoom(QString::fromLatin1(c.settledTotal), m(c.others));
        EXPECT_EQ(room.smallest, m(c.smallest));
        EXPECT_EQ(room.largest, m(c.largest));
        const Money cent = m("0.01");
        // Checks the room by another route: it works out paid and due with paidAndDue and measures
        // them, without using the ends that settlingRoom found.
        const auto fits = [&](Money total) {
            const PaidDue pd = paidAndDue(QString::fromLatin1(c.settledTotal), {moneyText(m(c.others)), moneyText(total)});
            return fitsMoneyColumn(pd.paid) && fitsMoneyColumn(pd.due);
        };
        EXPECT_TRUE(room.holds(room.largest) && fits(room.largest));
        EXPECT_TRUE(room.holds(room.smallest) && fits(room.smallest));
        // Fails if either side still accepts the extra cent, so the room can be neither too wide
        // nor narrower than the columns allow.
        EXPECT_FALSE(room.holds(room.largest + cent) || fits(room.largest + cent));
        EXPECT_FALSE(room.holds(room.smallest - cent) || fits(room.smallest - cent));
    }
}

TEST(SettlingRoom, TheRefusalNamesTheBoxTheTotalAndTheEndItPassed)
{
    // Smallest end first, then largest. A total of 60.00 passes the upper end, so the text says
    // "more than" and names 52.49.
    const SettlingRoom room{m("-10.00"), m("52.49")};
    EXPECT_EQ(roomRefusalText(QStringLiteral("Tax (%)"), QStringLiteral("total"), m("60"),
                              QStringLiteral("invoice I-1's Amt Paid and Amt Due"), room),
              QStringLiteral("Tax (%) makes the total 60.00, more than invoice I-1's Amt Paid and Amt Due can hold.\r\n"
                             "The largest total allowed is 52.49."));
    // -20.00 passes the lower end: the wording turns to "less than" and "smallest", and names
    // (10.00).
    EXPECT_EQ(roomRefusalText(QStringLiteral("Discount"), QStringLiteral("total"), m("-20"),
                              QStringLiteral("invoice I-1's Amt Paid and Amt Due"), room),
              QStringLiteral("Discount makes the total (20.00), less than invoice I-1's Amt Paid and Amt Due can "
                             "hold.\r\nThe smallest total allowed is (10.00)."));
    // Made by no box typed (stored so by another program).
    EXPECT_EQ(roomRefusalText(QString(), QStringLiteral("total"), m("60"), QStringLiteral("invoice I-1's Amt Paid and Amt Due"),
                              room),
              QStringLiteral("The total 60.00 is more than invoice I-1's Amt Paid and Amt Due can hold.\r\n"
                             "The largest total allowed is 52.49."));
}

