/*
 * Checks how stored bookkeeping records become journal lines and how a whole company database is
 * rebuilt into the journal file. Each kind of record has a function that turns a row into lines,
 * and the tests compare those lines as text joined by bars. One sign rule ties them together: a
 * positive amount is a debit on accounts 100 to 199 and a credit elsewhere, so an entry balances
 * when debits less credits is zero. The later tests fill a temporary database, run the rebuild,
 * and read the file back through the unscrambler. They also cover the order of sources, account
 * names looked up in the chart, and what remains after a failed run.
 */
#include "app/scramble.h"
#include "database/schema.h"
#include "ledger/journalbuilder.h"
#include "ledger/postings.h"
#include "platform/data.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>
#include <utility>

using namespace qm::ledger;
using qm::Money;

namespace {

// Flattens lines to their joined text, whose fields are sort date, shown date, reference, account,
// explanation and amount. A failed comparison then shows the whole line at once.
QStringList texts(const JournalLines& lines)
{
    QStringList out;
    for (const JournalLine& l : lines)
        out << l.text();
    return out;
}

// Debits less credits by the sign rule; zero for a balanced entry. Amounts
// may be plain numeric text or stored money text.
Money debitsLessCredits(const JournalLines& lines)
{
    // Relies on isDebitPositive from the code under test, which has a table of its own below; a
    // wrong sign rule there would also mislead the balance checks.
    Money total;
    for (const JournalLine& l : lines) {
        // An amount that cannot be read counts as zero and does not stop the sum.
        const Money a = Money::parse(l.amount).value_or(Money{});
        // Example: 101 at 25 and 410 at 25 give 25 - 25 = 0, since a positive amount on 410 is a
        // credit. Two accounts of the 100s balance with opposite signs, as 50 and -50.
        total += isDebitPositive(l.description) ? a : -a;
    }
    return total;
}

// Builds the expected lists from plain literals, read as UTF-8.
QStringList list(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out << QString::fromUtf8(l);
    return out;
}

// --- Shared rules --------------------------------------------------------------

TEST(JournalRules, AccountNumberAndSide)
{
    // The account number is the part before the first blank and must read as a number. No value
    // means that the text has none, which also makes the account credit-positive.
    struct Case {
        const char* account;
        std::optional<double> number;
        bool debitPositive;
    };
    // The rows at 100, 199.99 and 200 mark the edges of the debit-positive range: 100 is inside
    // and 200 is outside. "514" has no blank and so no number, even though it is all digits.
    const Case cases[] = {
        {"101 Checking", 101, true},
        {"100 Cash", 100, true},
        {"199.99 Suspense", 199.99, true},
        {"200 Notes", 200, false},
        {"99 Odd", 99, false},
        {"401.1 Sales Returns and Allowances", 401.1, false},
        {"1000 Big", 1000, false},
        {"514", std::nullopt, false},          // no blank
        {" 514 Supplies", std::nullopt, false}, // blank first
        {" ", std::nullopt, false},
        {"", std::nullopt, false},
        {"Cash on hand", std::nullopt, false}, // not numeric before the blank
        {"1,010 Grouped", 1010, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        const auto n = accountNumber(QString::fromUtf8(c.account));
        // Stops the test when one side has a number and the other has not, before the values are
        // compared.
        ASSERT_EQ(n.has_value(), c.number.has_value());
        if (n) {
            // Money is held in ten-thousandths, so 401.1 is compared as 4011000. The added half
            // makes up for a double that falls slightly below the exact product before the cast
            // cuts it off.
            EXPECT_EQ(n->raw(), qint64(*c.number * 10000 + 0.5));
        }
        EXPECT_EQ(isDebitPositive(QString::fromUtf8(c.account)), c.debitPositive);
    }
}

// The sign is dropped whether it is written as a minus or as parentheses, and text that is no
// amount gives zero.
TEST(JournalRules, ColumnAmountIsAbsoluteOrZero)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1,234.56", "1234.56"}, {"(1,234.56)", "1234.56"}, {"-12.5", "12.5"},
        {"103.00", "103"},       {" 7.25 ", "7.25"},        {" ", "0"},
        {"", "0"},               {"n/a", "0"},              {"12.3456", "12.3456"},
        // Beyond the fixed-point range: not an amount, and the run goes on.
        {"99999999999999999999999", "0"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // The plain text has no grouping and no trailing zeros, so 103.00 comes back as 103, while
        // four decimals are kept.
        EXPECT_EQ(columnAmount(QString::fromUtf8(text)).toPlainText(), QString::fromUtf8(expected));
    }
}

// Amounts are read and written on a quick path for the usual shapes; every
// shape must give what the general money reader and writer give.
TEST(JournalRules, AmountsAgreeWithTheMoneyReader)
{
    // Beside common amounts the list holds near misses: misplaced commas, five decimals, half-open
    // parentheses, two signs, long runs of zeros, and the largest amount with the one just above
    // it. A shortcut that accepts or rounds one of these differently from the general reader fails
    // here.
    const char* texts[] = {
        "0", "0.00", "-0", "(0.00)", "1", "12.5", "12.50", "0.0001", "0.001", "1234.5678",
        "12.34567", "12.34565", "1,234", "12,345.6", "123,456,789.01", "9,999,999,999.99",
        "(9,999,999,999.99)", "-1,234.56", "1234,567", "1,23", "1,,234", ",123", "1,234.", ".5",
        "5.", "(5", "5)", "()", "(-5)", "-(5)", "+5", "$1,234.56", "($5.00)", " 7 ", "7 ", "1e3",
        "0000000012", "00000000000000000012", "99999999999999", "999999999999999",
        "922337203685477.5807", "922337203685477.5808", "12a", "a12",
        "1.2.3", "--5", "5-", "\u0661\u0662",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const QString t = QString::fromUtf8(text);
        // The general reader is the reference, so the test holds no expected values of its own and
        // follows any change in what that reader accepts.
        const auto reference = Money::parse(t);
        // Starts at zero, which is the expected result for text the reader refuses.
        Money expected;
        if (reference)
            expected = reference->raw() < 0 ? -*reference : *reference;
        EXPECT_EQ(columnAmount(t), expected);

        // Written back through an invoice with its sign: as read on 122,
        // negated on 401.2.
        InvoiceRow row;
        // The same text goes into two columns: the total is posted unchanged on the first line and
        // the discount negated on the fourth, so one invoice checks both ways of writing.
        row.TotalAmnt = t;
        row.Discount = t;
        const JournalLines lines = invoicePostings(row);
        // Keeps the sign, unlike the column amount above, because invoice postings carry negative
        // values through.
        const Money value = reference.value_or(Money{});
        EXPECT_EQ(lines[0].amount, value.toPlainText());
        EXPECT_EQ(lines[3].amount, (-value).toPlainText());
    }
}

// Sums of damaged amounts saturate instead of wrapping around.
TEST(JournalRules, HugeAmountsDoNotWrap)
{
    // The third invoice line is subtotal plus shipping, here 1,800,000,000,000,000. That is beyond
    // the largest amount, so it must stop at 922337203685477.5807; a wrapped sum would turn up as
    // a negative amount.
    InvoiceRow row;
    row.SubTotal = QStringLiteral("900,000,000,000,000");
    row.Shipping = QStringLiteral("900,000,000,000,000");
    const JournalLines lines = invoicePostings(row);
    EXPECT_EQ(lines[2].amount, QStringLiteral("922337203685477.5807"));
}

// --- General journal -------------------------------------------------------------

TEST(GeneralJournalPostings, CopiedAsStored)
{
    // One journal row with the single line expected from it.
    struct Case {
        const char* name;
        GeneralJournalRow row;
        const char* expected;
    };
    // Unlike the other sources, a general journal row is not normalized: parentheses, commas and a
    // lone blank go through as they are. An unset row still gives its six fields, seen as five
    // bars.
    const Case cases[] = {
        {"money text kept",
         {"20240105", "01/05/24", "GJ-4", "301 Owner Draw", "Draw for January", "(1,234.56)"},
         "20240105|01/05/24|GJ-4|301 Owner Draw|Draw for January|(1,234.56)"},
        {"blank value stays one blank",
         {"20240105", "01/05/24", "GJ-4", "101 Checking", " ", "1,234.56"},
         "20240105|01/05/24|GJ-4|101 Checking| |1,234.56"},
        {"unset columns are empty fields", {}, "|||||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(generalJournalPosting(c.row).text(), QString::fromUtf8(c.expected));
    }
    // A balanced entry stays balanced through the copy.
    const JournalLines entry = {
        generalJournalPosting({"20240105", "01/05/24", "GJ-4", "301 Owner Draw", " ", "(1,234.56)"}),
        generalJournalPosting({"20240105", "01/05/24", "GJ-4", "101 Checking", " ", "(1,234.56)"}),
    };
    // The draw on 301 is outside the 100s, so its -1,234.56 counts as a debit; the same amount on
    // 101 is a credit. Equal signs therefore balance here.
    EXPECT_EQ(debitsLessCredits(entry), Money{});
}

// --- Bank deposits and payments -------------------------------------------------

TEST(BankDepositPostings, BankLineThenSourceLine)
{
    // A deposit row gives two lines, the bank account first and the account the money came from
    // second.
    struct Case {
        const char* name;
        BankDepositRow row;
        QStringList expected;
        bool balanced;
    };
    // The bank line takes the amount with its sign. The other line is negated for an account in
    // the 100s, 50 against -50, and repeated as it is for any other, 25 and 25. The reference is
    // the record number without its leading zeros, so 0000000012 gives Bt-12, and a blank number
    // leaves just the prefix. A payee of one blank is kept in the explanation and shows as two
    // more blanks than an unset payee.
    const Case cases[] = {
        {"receipt from undeposited funds",
         {.BankTrans = "0000000012", .BankAccount = "101 Checking", .DateSort = "20240110",
          .DateTrans = "01/10/24", .DocRef = "R-7", .Payee = "Acme Tool Co",
          .Account = "103 Undeposited Funds", .Amount = "50.00"},
         list({"20240110|01/10/24|Bt-12|101 Checking|Deposit from  Acme Tool Co 101 Checking R-7|50",
               "20240110|01/10/24|Bt-12|103 Undeposited Funds|Deposit from  Acme Tool Co 101 Checking "
               "R-7|-50"}),
         true},
        {"revenue account is credited positive",
         {.BankTrans = "0000000013", .BankAccount = "101 Checking", .DateSort = "20240110",
          .DateTrans = "01/10/24", .Payee = "First Bank", .Account = "410 Interest Income",
          .Amount = "25.00"},
         list({"20240110|01/10/24|Bt-13|101 Checking|Deposit from  First Bank 101 Checking|25",
               "20240110|01/10/24|Bt-13|410 Interest Income|Deposit from  First Bank 101 Checking|25"}),
         true},
        {"a negative item posts with its sign, as the deposit's total counts it",
         {.BankTrans = "12", .BankAccount = "101 Checking", .Account = "103 Undeposited Funds",
          .Amount = "(30.00)"},
         list({"||Bt-12|101 Checking|Deposit from  101 Checking|-30",
               "||Bt-12|103 Undeposited Funds|Deposit from  101 Checking|30"}),
         true},
        {"a negative item to an expense account",
         {.BankTrans = "12", .BankAccount = "101 Checking", .Account = "520 Bank Fees",
          .Amount = "-4.50"},
         list({"||Bt-12|101 Checking|Deposit from  101 Checking|-4.5",
               "||Bt-12|520 Bank Fees|Deposit from  101 Checking|-4.5"}),
         true},
        {"account without a number is credited positive",
         {.BankTrans = "0000000014", .BankAccount = "101 Checking", .Account = "Misc",
          .Amount = "40.00"},
         list({"||Bt-14|101 Checking|Deposit from  101 Checking|40",
               "||Bt-14|Misc|Deposit from  101 Checking|40"}),
         true},
        {"blank values and no amount",
         {.BankTrans = " ", .BankAccount = "101 Checking", .DateSort = "20240110",
          .DateTrans = "01/10/24", .DocRef = "", .Payee = " ", .Account = " ", .Amount = "n/a"},
         list({"20240110|01/10/24|Bt-|101 Checking|Deposit from    101 Checking|0",
               "20240110|01/10/24|Bt-| |Deposit from    101 Checking|0"}),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JournalLines lines = bankDepositPostings(c.row);
        EXPECT_EQ(texts(lines), c.expected);
        // Compared as a flag and not as an amount, so that a case could also state that its lines
        // do not balance.
        EXPECT_EQ(debitsLessCredits(lines).isZero(), c.balanced);
    }
}

TEST(BankPaymentPostings, PaymentsOnly)
{
    // Builds an ordinary type "P" payment in which just the amount and the account vary. Here the
    // transaction number already carries its Bt- prefix, unlike the bare number in a deposit row.
    const auto payment = [](const char* amount, const char* account) {
        return BankTransRow{.Type = "P", .Payment = amount, .BankTrans = "Bt-31",
                            .BankAccount = "101 Checking", .DateSort = "20240115",
                            .DateTrans = "01/15/24", .Payee = "Landlord LLC",
                            .NumberTrans = "1043", .Account = account};
    };
    struct Case {
        const char* name;
        BankTransRow row;
        QStringList expected;
        // False in one case, the payment without a bank account. The line with no account counts
        // as credit-positive, so -12.5 on both lines sums to 12.5 + 12.5 = 25 and not to zero.
        bool balanced;
    };
    const char* expl = "Payment to  Landlord LLC 101 Checking # 1043";
    // Fills the fields that stay the same for the ordinary payment, leaving the account and the
    // amount to each case.
    const auto l = [&](const char* description, const char* amount) {
        return QStringLiteral("20240115|01/15/24|Bt-31|%1|%2|%3")
            .arg(QString::fromUtf8(description), QString::fromUtf8(expl), QString::fromUtf8(amount));
    };
    // The bank line is the payment negated. The other account gets a debit: 200 for an account in
    // the 100s, -200 for the rest. An amount of zero, below zero, or not readable gives no lines
    // at all, and an empty entry counts as balanced.
    Case cases[] = {
        {"expense account", payment("200.00", "520 Rent Expense"),
         {l("101 Checking", "-200"), l("520 Rent Expense", "-200")}, true},
        {"asset account", payment("200.00", "150 Equipment"),
         {l("101 Checking", "-200"), l("150 Equipment", "200")}, true},
        {"grouping and decimals", payment("1,512.50", "520 Rent Expense"),
         {l("101 Checking", "-1512.5"), l("520 Rent Expense", "-1512.5")}, true},
        // An account text without a number still takes the amount, as a
        // debit by the rule of accounts outside 100-199, so the entry balances.
        {"blank account", payment("200.00", " "), {l("101 Checking", "-200"), l(" ", "-200")}, true},
        {"no check number",
         {.Type = "P", .Payment = "12.50", .BankTrans = "Bt-32", .BankAccount = "101 Checking",
          .Payee = "Acme Supply", .Account = "514 Store Supplies Expense"},
         list({"||Bt-32|101 Checking|Payment to  Acme Supply 101 Checking|-12.5",
               "||Bt-32|514 Store Supplies Expense|Payment to  Acme Supply 101 Checking|-12.5"}),
         true},
        {"no payee and no bank account",
         {.Type = "P", .Payment = "12.50", .BankTrans = "Bt-33", .NumberTrans = "1043",
          .Account = "520 Rent Expense"},
         list({"||Bt-33||Payment to  # 1043|-12.5", "||Bt-33|520 Rent Expense|Payment to  # 1043|-12.5"}),
         false},
        {"zero payment", payment("0.00", "520 Rent Expense"), {}, true},
        {"negative payment", payment("(200.00)", "520 Rent Expense"), {}, true},
        {"blank payment", payment(" ", "520 Rent Expense"), {}, true},
        {"unset payment", payment("", "520 Rent Expense"), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JournalLines lines = bankPaymentPostings(c.row);
        EXPECT_EQ(texts(lines), c.expected);
        EXPECT_EQ(debitsLessCredits(lines).isZero(), c.balanced);
    }
    // Only type "P", letter case counting; deposits and paychecks post elsewhere.
    for (const char* type : {"p", "D", "E", "", " "}) {
        SCOPED_TRACE(type);
        // Starts from a payment that does post, so an empty result can come from the type alone.
        BankTransRow row = payment("200.00", "520 Rent Expense");
        row.Type = QString::fromUtf8(type);
        EXPECT_TRUE(bankPaymentPostings(row).isEmpty());
    }
}

// --- Paychecks ---------------------------------------------------------------

TEST(PaycheckPostings, NineLinesFromStoredAmounts)
{
    // Withholdings and deductions are stored as negative amounts in parentheses. The net is the
    // sum: 1,000.00 - 76.50 - 80.00 - 20.00 - 10.00 - 30.00 = 783.50. The variants below change
    // this row and must keep that sum right, or their entries would not balance.
    const PaycheckRow jones{
        .strNumber = "0000000012", .DateSort = "20240131", .DatePaycheck = "01/31/24",
        .Employee = "Jones, Ann", .BankAccount = "101 Checking", .BankNumber = "0000000045",
        .GrossWages = "1,000.00", .FICA = "(76.50)", .FedIncomeTax = "(80.00)",
        .StateIncomeTax = "(20.00)", .Dental = "(10.00)", .K401plan = "(30.00)",
        .NetWages = "783.50"};
    // Pairs the given amounts with the nine accounts by position, so the order of the amounts in
    // the cases is the order of lines in a paycheck entry. It expects no more than nine amounts,
    // as the index is not checked against the account list.
    const auto jonesLines = [](std::initializer_list<const char*> amounts) {
        const char* accounts[] = {"511 Wages and Salaries Expense", "221 FUTA Tax Payable",
                                  "211 Employee Income Tax Payable", "212 Social Security Tax Payable",
                                  "213 Medicare Tax Payable", "216 Health Ins Premiums Payable",
                                  "218 401K Deductions Payable", "227 Employee Benefits Payable",
                                  "101 Checking"};
        QStringList out;
        int i = 0;
        for (const char* a : amounts) {
            out << QStringLiteral("20240131|01/31/24|Pc-12|%1|Paycheck for  Jones, Ann 101 Checking "
                                  "Bt-45|%2")
                       .arg(QString::fromUtf8(accounts[i++]), QString::fromUtf8(a));
        }
        return out;
    };

    PaycheckRow eic = jones;
    // 500.00 earned plus a 15.00 advance: the gross holds both, FICA only the
    // earnings (7.65 %), the net holds the advance.
    eic.GrossWages = "515.00";
    // The advance is taken out of the gross again when posting: wages get 515 - 15 = 500 and the
    // advance goes to 221 as -15. With 40 and 38.25 withheld, the net is 515 - 78.25 = 436.75.
    eic.EICAdvance = "15.00";
    eic.FICA = "(38.25)";
    eic.FedIncomeTax = "(40.00)";
    // A single blank in a column counts as zero, which is how the three deductions are switched
    // off here.
    eic.StateIncomeTax = " ";
    eic.Dental = " ";
    eic.K401plan = " ";
    eic.NetWages = "436.75";

    PaycheckRow oldRates = jones;
    // Withheld under 4.2 % + 1.45 %: posted as withheld whatever the tax
    // table says today.
    oldRates.FICA = "(56.50)";
    // 1,000.00 - 56.50 - 80.00 - 20.00 - 10.00 - 30.00 = 803.50, so a smaller withholding shows up
    // as a larger bank payment.
    oldRates.NetWages = "803.50";

    PaycheckRow allDeductions = jones;
    // Several columns share a line. Local tax joins federal and state on 211, 80 + 20 + 5 = 105;
    // medical joins dental on 216, 12 + 10 = 22; the last four go to 227 as 3 + 4 + 1 + 2 = 10.
    allDeductions.LocalIncomeTax = "(5.00)";
    allDeductions.Medical = "(12.00)";
    allDeductions.MedicalReimb = "(3.00)";
    allDeductions.ChildCare = "(4.00)";
    allDeductions.OtherDeductions = "(1.00)";
    allDeductions.OtherContrib = "(2.00)";
    // The six added deductions come to 27.00, and 783.50 less 27.00 is 756.50.
    allDeductions.NetWages = "756.50";

    PaycheckRow pastPay = jones;
    // Deductions beyond the pay: the net is negative and the bank is debited.
    pastPay.GrossWages = "100.00";
    pastPay.FICA = "(7.65)";
    pastPay.FedIncomeTax = " ";
    pastPay.StateIncomeTax = "(7.65)";
    pastPay.Dental = " ";
    pastPay.K401plan = "(900.00)";
    // 100.00 - 7.65 - 7.65 - 900.00 = -815.30. The bank line carries the net negated, so it
    // becomes a positive 815.3.
    pastPay.NetWages = "(815.30)";

    PaycheckRow positiveDeduction = jones;
    // A deduction stored positive adds to the net, and is posted so.
    positiveDeduction.Dental = "10.00";
    // The dental column now raises the net by 10.00 where it lowered it before: 783.50 + 20.00 =
    // 803.50. Its line on 216 becomes -10, a debit, and that keeps the entry balanced.
    positiveDeduction.NetWages = "803.50";

    struct Case {
        const char* name;
        PaycheckRow row;
        QStringList expected;
    };
    // Called without rates, so the whole FICA amount stands on 212 and the Medicare line on 213 is
    // zero in all six cases. Lines with a zero amount are still produced.
    const Case cases[] = {
        {"withholdings and deductions", jones,
         jonesLines({"-1000", "0", "100", "76.5", "0", "10", "30", "0", "-783.5"})},
        {"earned income credit advance", eic,
         jonesLines({"-500", "-15", "40", "38.25", "0", "0", "0", "0", "-436.75"})},
        {"FICA withheld under older rates", oldRates,
         jonesLines({"-1000", "0", "100", "56.5", "0", "10", "30", "0", "-803.5"})},
        {"every deduction column", allDeductions,
         jonesLines({"-1000", "0", "105", "76.5", "0", "22", "30", "10", "-756.5"})},
        {"deductions beyond the pay", pastPay,
         jonesLines({"-100", "0", "7.65", "7.65", "0", "0", "900", "0", "815.3"})},
        {"a deduction stored positive", positiveDeduction,
         jonesLines({"-1000", "0", "100", "76.5", "0", "-10", "30", "0", "-803.5"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JournalLines lines = paycheckPostings(c.row);
        EXPECT_EQ(texts(lines), c.expected);
        // Exact equality in money units; an entry that is off by a fraction of a cent fails.
        EXPECT_EQ(debitsLessCredits(lines), Money{});
    }

    // With the tax table's rates the stored FICA is split between social
    // security and Medicare; the entry and every other line stay.
    const FicaRates rates{Money::parse("0.062").value(), Money::parse("0.0145").value()};
    // 76.50 splits as 6.2 to 1.45: 62 to 212 and 14.5 to 213. The other seven amounts are the same
    // as without rates.
    EXPECT_EQ(texts(paycheckPostings(jones, rates)),
              jonesLines({"-1000", "0", "100", "62", "14.5", "10", "30", "0", "-783.5"}));
    // The rates decide the proportion and not the amount. 56.50 x 0.0145 / 0.0765 is about 10.709,
    // so 10.71 goes to Medicare and the remaining 45.79 to social security.
    EXPECT_EQ(texts(paycheckPostings(oldRates, rates)),
              jonesLines({"-1000", "0", "100", "45.79", "10.71", "10", "30", "0", "-803.5"}));
    EXPECT_EQ(debitsLessCredits(paycheckPostings(pastPay, rates)), Money{});
}

TEST(PaycheckPostings, FicaSplitByTheRatesWithTheRemainderToSocialSecurity)
{
    // Stops with an exception if a literal in the table is no amount, so a typing mistake cannot
    // pass as zero.
    const auto m = [](const char* t) { return Money::parse(QString::fromUtf8(t)).value(); };
    struct Case {
        const char* fica;
        const char* ss;
        const char* med;
        const char* toSS;
        const char* toMedicare;
    };
    // The Medicare share is the amount times its rate over the sum of both rates, rounded to
    // cents, and social security takes what is left. For 0.01 the Medicare share rounds to
    // nothing, so the cent stays on 212. The last row is the largest amount money can hold:
    // multiplying it by a rate must not overflow, and its odd .2907 ends up in the remainder.
    const Case cases[] = {
        {"76.50", "0.062", "0.0145", "62.00", "14.50"},
        {"38.25", "0.062", "0.0145", "31.00", "7.25"},
        {"10.00", "0.062", "0.0145", "8.10", "1.90"},     // 1.895 rounds up, the rest to 212
        {"0.01", "0.062", "0.0145", "0.01", "0.00"},
        {"-10.00", "0.062", "0.0145", "-8.10", "-1.90"},  // a negative amount splits the same way
        {"76.50", "0", "0", "76.50", "0"},                // no table: all to social security
        {"76.50", "0", "0.0145", "0", "76.50"},
        {"76.50", "-0.062", "0.0145", "62.00", "14.50"},  // signs of the rates do not count
        {"922337203685477.5807", "0.062", "0.0145", "747515119326792.2907", "174822084358685.29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fica);
        const FicaShares shares = splitFica(m(c.fica), {m(c.ss), m(c.med)});
        EXPECT_EQ(shares.socialSecurity, m(c.toSS));
        EXPECT_EQ(shares.medicare, m(c.toMedicare));
        // The reason why one share is a remainder: rounding both on their own could lose or add a
        // cent, and the paycheck would no longer balance.
        EXPECT_EQ(shares.socialSecurity + shares.medicare, m(c.fica));
    }
}

TEST(PaycheckPostings, TrimmedFieldsAndMissingValues)
{
    struct Case {
        const char* name;
        PaycheckRow row;
        const char* firstLine;
        const char* lastLine;
    };
    // Employee, bank account and dates are trimmed, and an empty part leaves no extra blank in the
    // explanation. Record numbers lose their leading zeros, 0000000045 giving Bt-45, and a text
    // that is no number leaves the bare prefix Pc- or Bt-.
    const Case cases[] = {
        {"unset employee and bank account",
         {.strNumber = "0000000012", .DateSort = "20240131", .DatePaycheck = "01/31/24",
          .BankNumber = "0000000045", .GrossWages = "100.00", .NetWages = "100.00"},
         "20240131|01/31/24|Pc-12|511 Wages and Salaries Expense|Paycheck for  Bt-45|-100",
         "20240131|01/31/24|Pc-12||Paycheck for  Bt-45|-100"},
        {"blank values are trimmed away",
         {.strNumber = "0000000007", .DateSort = " ", .DatePaycheck = " ", .Employee = " Lee, Bo ",
          .BankAccount = " 101 Checking ", .BankNumber = "0000000009"},
         "||Pc-7|511 Wages and Salaries Expense|Paycheck for  Lee, Bo 101 Checking Bt-9|0",
         "||Pc-7|101 Checking|Paycheck for  Lee, Bo 101 Checking Bt-9|0"},
        {"record numbers that are no numbers",
         {.strNumber = "X", .BankNumber = " ", .GrossWages = "n/a", .NetWages = " "},
         "||Pc-|511 Wages and Salaries Expense|Paycheck for  Bt-|0",
         "||Pc-||Paycheck for  Bt-|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = texts(paycheckPostings(c.row));
        // All nine lines appear even when nearly all columns are unset. The size is asserted
        // first, since the first and last line are read next.
        ASSERT_EQ(lines.size(), 9);
        EXPECT_EQ(lines.first(), QString::fromUtf8(c.firstLine));
        EXPECT_EQ(lines.last(), QString::fromUtf8(c.lastLine));
    }
}

// --- Sales documents -----------------------------------------------------------

TEST(SalesPostings, Invoices)
{
    // The base invoice adds up as 100.00 - 10.00 + 5.00 + 8.00 = 103.00. Each variant below
    // restates its total to match its changed columns, because the total is posted as stored and
    // the lines would not balance otherwise.
    const InvoiceRow i12{.Invoice = "I-12", .DateSort = "20240105", .DateCreated = "01/05/24",
                         .CustomerName = "Acme Tool Co", .SubTotal = "100.00", .Discount = "10.00",
                         .Shipping = "5.00", .SalesTax = "8.00", .TotalAmnt = "103.00"};
    // The explanation comes before the account in the parameters, but the line has the account
    // first; the order of the arg() values does the swap.
    const auto l = [](const char* ref, const char* expl, const char* account, const char* amount) {
        return QStringLiteral("20240105|01/05/24|%1|%2|%3|%4")
            .arg(QString::fromUtf8(ref), QString::fromUtf8(account), QString::fromUtf8(expl),
                 QString::fromUtf8(amount));
    };
    const char* e12 = "Sales Invoice I-12 Acme Tool Co";

    InvoiceRow blanks = i12;
    blanks.Discount = blanks.Shipping = blanks.SalesTax = " ";
    blanks.TotalAmnt = "100.00";
    InvoiceRow negativeDiscount = i12;
    negativeDiscount.Discount = "(5.00)";
    // A negative discount adds to the bill: 100.00 + 5.00 + 5.00 + 8.00 = 118.00.
    negativeDiscount.TotalAmnt = "118.00";
    InvoiceRow negativeSubTotal = i12;
    negativeSubTotal.SubTotal = "(100.00)";
    negativeSubTotal.Discount = " ";
    negativeSubTotal.Shipping = "10.00";
    negativeSubTotal.SalesTax = " ";
    // -100.00 + 10.00 = -90.00, with no tax and no discount.
    negativeSubTotal.TotalAmnt = "(90.00)";
    InvoiceRow negativeTaxed = i12;
    negativeTaxed.SubTotal = "(100.00)";
    negativeTaxed.Discount = "5.00";
    negativeTaxed.Shipping = " ";
    negativeTaxed.SalesTax = "(8.00)";
    // -100.00 - 5.00 - 8.00 = -113.00; the discount still lowers a total that is already below
    // zero.
    negativeTaxed.TotalAmnt = "(113.00)";
    // An empty number and a number of one blank are separate cases, as they give different
    // explanations.
    InvoiceRow noNumber = i12;
    noNumber.Invoice = "";
    InvoiceRow blankNumber = i12;
    blankNumber.Invoice = " ";
    InvoiceRow noCustomer = i12;
    noCustomer.CustomerName = "";

    struct Case {
        const char* name;
        InvoiceRow row;
        QStringList expected;
        bool balanced;
    };
    // The four lines are the total on 122, the tax on 231, subtotal plus shipping on 401, and the
    // discount negated on 401.2. For the full invoice the check is 103 - 8 - 105 + 10 = 0. An
    // empty number disappears from the explanation with its blank, a number of one blank stays and
    // leaves three blanks in a row, and an absent customer leaves a blank at the end.
    const Case cases[] = {
        {"full invoice", i12,
         {l("I-12", e12, "122 Accounts Receivable", "103"), l("I-12", e12, "231 Sales Tax Payable", "8"),
          l("I-12", e12, "401 Sales Income", "105"), l("I-12", e12, "401.2 Sales Discounts", "-10")},
         true},
        {"blank tax, discount and shipping", blanks,
         {l("I-12", e12, "122 Accounts Receivable", "100"), l("I-12", e12, "231 Sales Tax Payable", "0"),
          l("I-12", e12, "401 Sales Income", "100"), l("I-12", e12, "401.2 Sales Discounts", "0")},
         true},
        {"negative discount posts with its sign", negativeDiscount,
         {l("I-12", e12, "122 Accounts Receivable", "118"), l("I-12", e12, "231 Sales Tax Payable", "8"),
          l("I-12", e12, "401 Sales Income", "105"), l("I-12", e12, "401.2 Sales Discounts", "5")},
         true},
        {"a return line larger than the sale", negativeSubTotal,
         {l("I-12", e12, "122 Accounts Receivable", "-90"), l("I-12", e12, "231 Sales Tax Payable", "0"),
          l("I-12", e12, "401 Sales Income", "-90"), l("I-12", e12, "401.2 Sales Discounts", "0")},
         true},
        {"a negative subtotal with its tax and a discount", negativeTaxed,
         {l("I-12", e12, "122 Accounts Receivable", "-113"), l("I-12", e12, "231 Sales Tax Payable", "-8"),
          l("I-12", e12, "401 Sales Income", "-100"), l("I-12", e12, "401.2 Sales Discounts", "-5")},
         true},
        {"no display number", noNumber,
         {l("", "Sales Invoice Acme Tool Co", "122 Accounts Receivable", "103"),
          l("", "Sales Invoice Acme Tool Co", "231 Sales Tax Payable", "8"),
          l("", "Sales Invoice Acme Tool Co", "401 Sales Income", "105"),
          l("", "Sales Invoice Acme Tool Co", "401.2 Sales Discounts", "-10")},
         true},
        {"blank display number", blankNumber,
         {l(" ", "Sales Invoice   Acme Tool Co", "122 Accounts Receivable", "103"),
          l(" ", "Sales Invoice   Acme Tool Co", "231 Sales Tax Payable", "8"),
          l(" ", "Sales Invoice   Acme Tool Co", "401 Sales Income", "105"),
          l(" ", "Sales Invoice   Acme Tool Co", "401.2 Sales Discounts", "-10")},
         true},
        {"no customer", noCustomer,
         {l("I-12", "Sales Invoice I-12 ", "122 Accounts Receivable", "103"),
          l("I-12", "Sales Invoice I-12 ", "231 Sales Tax Payable", "8"),
          l("I-12", "Sales Invoice I-12 ", "401 Sales Income", "105"),
          l("I-12", "Sales Invoice I-12 ", "401.2 Sales Discounts", "-10")},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JournalLines lines = invoicePostings(c.row);
        EXPECT_EQ(texts(lines), c.expected);
        EXPECT_EQ(debitsLessCredits(lines).isZero(), c.balanced);
    }
}

TEST(SalesPostings, ReceiptsByType)
{
    // One receipt with all its amounts filled in, so that the type alone decides which of them are
    // posted.
    const ReceiptRow r7{.Receipt = "R-7", .DateSort = "20240120", .DateCreated = "01/20/24",
                        .CustomerName = "Acme Tool Co", .ReceiptType = "Payment Receipt",
                        .SubTotal = "100.00", .Discount = "10.00", .Shipping = "5.00",
                        .SalesTax = "8.00", .TotalAmnt = "103.00"};
    ReceiptRow cash = r7;
    cash.Receipt = "R-8";
    cash.ReceiptType = "Cash Sales Receipt";
    // A blank total still posts, as two lines of zero; it does not suppress the entry as a blank
    // bank payment does.
    ReceiptRow zero = r7;
    zero.TotalAmnt = " ";

    const auto l = [](const char* ref, const char* expl, const char* account, const char* amount) {
        return QStringLiteral("20240120|01/20/24|%1|%2|%3|%4")
            .arg(QString::fromUtf8(ref), QString::fromUtf8(account), QString::fromUtf8(expl),
                 QString::fromUtf8(amount));
    };
    const char* pay = "Payment Receipt R-7 Acme Tool Co";
    const char* sale = "Cash Sales Receipt R-8 Acme Tool Co";

    struct Case {
        const char* name;
        ReceiptRow row;
        QStringList expected;
    };
    // A cash sale posts like an invoice, with 103 in the place of 122. A payment moves its total
    // from 122 to 103 and leaves income alone. The cases are kept in a vector because more are
    // added below.
    std::vector<Case> cases = {
        // A payment posts its total only, the filled sales tax included.
        {"payment receipt", r7,
         {l("R-7", pay, "103 Undeposited Funds", "103"), l("R-7", pay, "122 Accounts Receivable", "-103")}},
        {"cash sale", cash,
         {l("R-8", sale, "103 Undeposited Funds", "103"), l("R-8", sale, "231 Sales Tax Payable", "8"),
          l("R-8", sale, "401 Sales Income", "105"), l("R-8", sale, "401.2 Sales Discounts", "-10")}},
        {"payment without total", zero,
         {l("R-7", pay, "103 Undeposited Funds", "0"), l("R-7", pay, "122 Accounts Receivable", "0")}},
    };
    // The type must match one of the two names exactly. Another letter case, a blank at the end,
    // or an empty type gives no lines and no error.
    for (const char* other : {"payment receipt", "Payment Receipt ", "CASH SALES RECEIPT", " ", ""}) {
        ReceiptRow r = r7;
        r.ReceiptType = QString::fromUtf8(other);
        // The case keeps just the pointer to its name, which is valid because it points to a
        // string literal.
        cases.push_back({other, r, {}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JournalLines lines = receiptPostings(c.row);
        EXPECT_EQ(texts(lines), c.expected);
        EXPECT_EQ(debitsLessCredits(lines), Money{});
    }
}

TEST(SalesPostings, CreditMemos)
{
    // The same amounts as the full invoice above, so the two entries can be compared line by line.
    const CreditMemoRow c5{.CreditMemo = "C-5", .DateSort = "20240125", .DateCreated = "01/25/24",
                           .CustomerName = "Acme Tool Co", .SubTotal = "100.00", .Discount = "10.00",
                           .Shipping = "5.00", .SalesTax = "8.00", .TotalAmnt = "103.00"};
    // A memo with nothing set is posted too: four lines of zero with an empty reference.
    CreditMemoRow unset;
    const JournalLines lines = creditMemoPostings(c5);
    // Each sign is the reverse of the invoice's, and the income goes to 401.1 and not 401. The
    // check is -103 + 8 + 105 - 10 = 0.
    EXPECT_EQ(texts(lines),
              list({"20240125|01/25/24|C-5|122 Accounts Receivable|Credit Memo C-5 Acme Tool Co|-103",
                    "20240125|01/25/24|C-5|231 Sales Tax Payable|Credit Memo C-5 Acme Tool Co|-8",
                    "20240125|01/25/24|C-5|401.1 Sales Returns and Allowances|Credit Memo C-5 Acme Tool Co|-105",
                    "20240125|01/25/24|C-5|401.2 Sales Discounts|Credit Memo C-5 Acme Tool Co|10"}));
    EXPECT_EQ(debitsLessCredits(lines), Money{});
    EXPECT_EQ(texts(creditMemoPostings(unset)),
              list({"|||122 Accounts Receivable|Credit Memo |0", "|||231 Sales Tax Payable|Credit Memo |0",
                    "|||401.1 Sales Returns and Allowances|Credit Memo |0",
                    "|||401.2 Sales Discounts|Credit Memo |0"}));
}

// --- Vendor invoices and returns ----------------------------------------------

VendorInvoiceRow vi12()
{
    // The total of 107.00 leaves 100.00 for items after shipping of 2.00 and tax of 5.00, so the
    // entry balances with items worth 100.00. Item rows find this header through strNumber, not
    // through the shown invoice number.
    return {.strNumber = "0000000012", .Invoice = "VI-12", .DateSort = "20240201",
            .DateCreated = "02/01/24", .VendorName = "Acme Supply", .Discount = " ",
            .Shipping = "2.00", .SalesTax = "5.00", .TotalAmnt = "107.00"};
}

// An item carries its own date, a day after the header's, so a test can see that item lines do not
// take the date of the document. The link must equal the header's strNumber, zeros included.
VendorInvoiceItemRow viItem(const char* link, const char* account, const char* amount)
{
    return {.InvoiceNumber = link, .DateSort = "20240202", .DateItem = "02/02/24", .Account = account,
            .Amount = amount};
}

TEST(VendorPostings, InvoiceWithBlankItemRows)
{
    // A row with a link but blanks elsewhere still gives a line. Its texts are trimmed to nothing
    // and its amount is zero, while the reference comes from the document number.
    const VendorInvoiceItemRow blank{"0000000012", " ", " ", " ", " "};
    // Items are handed over grouped by document number, and the rows of a group stay in the order
    // given.
    const VendorInvoiceItems items{
        {"0000000012",
         {viItem("0000000012", "514 Store Supplies Expense", "100.00"), blank, blank, blank}}};
    const JournalLines lines = vendorInvoicePostings({vi12()}, items);
    // Two blanks stand between the number and the vendor here, unlike the single blank of the
    // sales explanations. Item lines have no explanation at all.
    const QString e = QStringLiteral("Vendor Invoice VI-12  Acme Supply");
    EXPECT_EQ(texts(lines),
              QStringList({"20240201|02/01/24|VI-12|202 Accounts Payable|" + e + "|107",
                           "20240201|02/01/24|VI-12|202.1 Discount on Accounts Payable|" + e + "|0",
                           "20240201|02/01/24|VI-12|202.2 Shipping on Accounts Payable|" + e + "|-2",
                           "20240201|02/01/24|VI-12|202.3 Sales Tax on Accounts Payable|" + e + "|-5",
                           "20240202|02/02/24|VI-12|514 Store Supplies Expense||-100",
                           "||VI-12|||0", "||VI-12|||0", "||VI-12|||0"}));
    // -107 + 2 + 5 + 100 = 0: the total on 202 is a credit, and the negative amounts on 202.2,
    // 202.3 and 514 are debits.
    EXPECT_EQ(debitsLessCredits(lines), Money{});
}

TEST(VendorPostings, ReturnReversesEverySign)
{
    // The total is 100.00 - 1.00 + 2.00 + 5.00 = 106.00.
    const VendorReturnRow vr{.strNumber = "0000000012", .VendorReturn = "VR-12", .DateSort = "20240201",
                             .DateCreated = "02/01/24", .VendorName = "Acme Supply", .Discount = "1.00",
                             .Shipping = "2.00", .SalesTax = "5.00", .TotalAmnt = "106.00"};
    const VendorReturnItems items{
        {"0000000012",
         {{"0000000012", "20240201", "02/01/24", "514 Store Supplies Expense", "100.00"},
          {"0000000012", " ", " ", " ", " "}}}};
    const JournalLines lines = vendorReturnPostings({vr}, items);
    const QString e = QStringLiteral("Vendor Return VR-12  Acme Supply");
    // The reference is written "VR - 12", with blanks around the dash and the number taken from
    // strNumber, while the explanation shows the stored VR-12. Anything that looks up returns by
    // reference has to use the spaced form.
    EXPECT_EQ(texts(lines),
              QStringList({"20240201|02/01/24|VR - 12|202 Accounts Payable|" + e + "|-106",
                           "20240201|02/01/24|VR - 12|202.1 Discount on Accounts Payable|" + e + "|-1",
                           "20240201|02/01/24|VR - 12|202.2 Shipping on Accounts Payable|" + e + "|2",
                           "20240201|02/01/24|VR - 12|202.3 Sales Tax on Accounts Payable|" + e + "|5",
                           "20240201|02/01/24|VR - 12|514 Store Supplies Expense||100",
                           "||VR - 12|||0"}));
    EXPECT_EQ(debitsLessCredits(lines), Money{});
}

TEST(VendorPostings, ItemSignByAccount)
{
    // The amounts expected for an item of 100.00 on the given account, once on an invoice and once
    // on a return.
    struct Case {
        const char* account;
        const char* onInvoice;
        const char* onReturn;
    };
    // An item on an invoice is a debit, so it is positive on 131 and negative on accounts outside
    // the 100s. A return has the opposite sign in each row.
    const Case cases[] = {
        {"131 Merchandise Inventory", "100", "-100"},
        {"99 Odd Account", "-100", "100"},
        {"200 Notes Payable", "-100", "100"},
        {"514 Store Supplies Expense", "-100", "100"},
        // No account number: posted under the text by the rule of accounts
        // outside 100-199, so the document still balances (the rebuild names
        // the account or reports the text).
        {"514", "-100", "100"},
        {" 514 Store Supplies Expense", "-100", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        // No header is passed, which shows that items are posted even when no header has their
        // number. The result is the item's line alone.
        const auto inv = vendorInvoicePostings(
            {}, {{"0000000001", {viItem("0000000001", c.account, "100.00")}}});
        ASSERT_EQ(inv.size(), 1);
        EXPECT_EQ(inv[0].amount, QString::fromUtf8(c.onInvoice));
        // The account text is trimmed for the posting, yet the sign was settled as for a text
        // without a number: " 514 ..." still gives -100.
        EXPECT_EQ(inv[0].description, QString::fromUtf8(c.account).trimmed());
        const auto ret = vendorReturnPostings(
            {}, {{"0000000001", {{"0000000001", "20240202", "02/02/24", c.account, "100.00"}}}});
        ASSERT_EQ(ret.size(), 1);
        EXPECT_EQ(ret[0].amount, QString::fromUtf8(c.onReturn));
    }
}

TEST(VendorPostings, DocumentsInRecordNumberOrder)
{
    VendorInvoiceRow ten = vi12();
    ten.strNumber = "0000000010";
    VendorInvoiceRow two = vi12();
    two.strNumber = "0000000002";
    // The number 5 has items and no header. Ten digits with leading zeros make the order of the
    // texts the same as the order of the numbers, so 2 comes before 10.
    const VendorInvoiceItems items{
        {"0000000010",
         {viItem("0000000010", "514 Store Supplies Expense", "1.00"),
          viItem("0000000010", "514 Store Supplies Expense", "2.00")}},
        {"0000000005", {viItem("0000000005", "514 Store Supplies Expense", "3.00")}}, // no header
        {"0000000002", {viItem("0000000002", "131 Merchandise Inventory", "4.00")}},
    };
    // The headers are passed with ten before two, so the order of the result cannot come from the
    // input.
    const JournalLines lines = vendorInvoicePostings({ten, two}, items);
    QStringList refs, amounts;
    for (const JournalLine& l : lines) {
        // Both headers still hold the invoice text VI-12. The references VI-2 and VI-10 show that
        // they are made from strNumber.
        refs << l.docRef;
        amounts << l.amount;
    }
    // Document 2 has four header lines and one item, 5 has its item alone, and 10 has four header
    // lines and two items: 5 + 1 + 6 = 12 lines.
    EXPECT_EQ(refs, list({"VI-2", "VI-2", "VI-2", "VI-2", "VI-2", "VI-5", "VI-10", "VI-10", "VI-10",
                          "VI-10", "VI-10", "VI-10"}));
    // Items of one account are never combined, and keep their read order.
    EXPECT_EQ(amounts.mid(4, 2), list({"4", "-3"}));
    // The first ten lines are documents 2 and 5 and the header of 10, so the last two are the
    // items of 10.
    EXPECT_EQ(amounts.mid(10), list({"-1", "-2"}));

    // A header without items gives its four lines; two headers of one
    // number keep their order.
    VendorInvoiceRow twin = ten;
    // The totals of 107 and 1 tell the two headers apart; their lines start at positions 0 and 4.
    twin.TotalAmnt = "1.00";
    const JournalLines pair = vendorInvoicePostings({ten, twin}, {});
    ASSERT_EQ(pair.size(), 8);
    EXPECT_EQ(pair[0].amount, QStringLiteral("107"));
    EXPECT_EQ(pair[4].amount, QStringLiteral("1"));
}

TEST(VendorPostings, HeaderTextsTrimmedAndCut)
{
    // "Vendor Invoice VI-12  " is 22 characters long. With the 49 letters that makes 71, so
    // character 72 is the blank and the second run of letters is cut off whole.
    const QString longName = QString(49, u'A') + u' ' + QString(22, u'B');
    struct Case {
        const char* name;
        VendorInvoiceRow header;
        QString explanation;
        QString dateSort;
        QString dateTrans;
        QString docRef;
    };
    VendorInvoiceRow blankVendor = vi12();
    blankVendor.VendorName = " ";
    VendorInvoiceRow longVendor = vi12();
    longVendor.VendorName = longName;
    // Trimming comes before cutting. The sort date keeps its ten characters, while " 02/01/2024 "
    // becomes 02/01/2024 and is then cut to eight, giving 02/01/20.
    VendorInvoiceRow padded = vi12();
    padded.Invoice = " VI-12 ";
    padded.DateSort = " 2024020199 ";
    padded.DateCreated = " 02/01/2024 ";
    VendorInvoiceRow unset;
    // The reference needs a number and falls back to the bare VI-, while the explanation uses the
    // stored invoice text and is not affected.
    VendorInvoiceRow notNumbered = vi12();
    notNumbered.strNumber = " ";
    const Case cases[] = {
        {"blank vendor name", blankVendor, "Vendor Invoice VI-12", "20240201", "02/01/24", "VI-12"},
        // Cut at 72 falls on a blank, which the write trims.
        {"long vendor name", longVendor, "Vendor Invoice VI-12  " + QString(49, u'A'), "20240201",
         "02/01/24", "VI-12"},
        {"padded texts", padded, "Vendor Invoice VI-12  Acme Supply", "2024020199", "02/01/20", "VI-12"},
        {"unset columns", unset, "Vendor Invoice", "", "", "VI-"},
        {"record number that is no number", notNumbered, "Vendor Invoice VI-12  Acme Supply", "20240201",
         "02/01/24", "VI-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JournalLines lines = vendorInvoicePostings({c.header}, {});
        ASSERT_EQ(lines.size(), 4);
        // The four header lines share their texts, so each of them is checked against the same
        // expectation.
        for (const JournalLine& l : lines) {
            EXPECT_EQ(l.explanation, c.explanation);
            EXPECT_EQ(l.dateSort, c.dateSort);
            EXPECT_EQ(l.dateTrans, c.dateTrans);
            EXPECT_EQ(l.docRef, c.docRef);
        }
    }
}

// --- The whole rebuild over a company database ----------------------------------

class JournalRebuild : public ::testing::Test {
protected:
    // Each test gets its own folder and a new database with the full schema, so nothing carries
    // over from one test's tables to the next.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dbPath = dir.filePath(QStringLiteral("company.db"));
        gjPath = dir.filePath(QStringLiteral("GJ.txt"));
        db = qm::data::Connection::createFile(dbPath);
        for (const QString& sql : qm::database::schemaStatements())
            db.execute(sql);
    }

    // Adds one row from pairs of column and value. Columns that are not named get the table's own
    // default, so a test lists just what it cares about.
    void insert(const char* table, std::initializer_list<std::pair<const char*, QVariant>> cells)
    {
        QStringList columns, marks;
        qm::data::Params params;
        for (const auto& [column, value] : cells) {
            // Names are quoted because they cannot be bound; values go through placeholders. The
            // three lists grow together, which keeps each value with its column.
            columns << qm::data::quoteIdentifier(QString::fromUtf8(column));
            marks << QStringLiteral("?");
            params << value;
        }
        db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(qm::data::quoteIdentifier(QString::fromUtf8(table)), columns.join(u','),
                            marks.join(u',')),
                   params);
    }

    // Reads the journal back in plain text. A file that cannot be read gives an empty list, so a
    // comparison fails with a readable difference.
    QStringList fileLines() const
    {
        QStringList out;
        for (const QString& l : qm::files::readLines(gjPath).value_or(QStringList()))
            out << qm::app::unscrambled(l);
        return out;
    }

    // Declared before the connection on purpose of order: members are destroyed in reverse, so the
    // database is closed before its folder is deleted.
    QTemporaryDir dir;
    QString dbPath;
    QString gjPath;
    qm::data::Connection db;
};

// Rows go in roughly from the last source to the first, so the expected order has to come from the
// rebuild itself and not from the inserts.
TEST_F(JournalRebuild, EverySourceInOrder)
{
    // Inserted out of source order, with rows that are no documents.
    insert("VendorReturnItems", {{"VendorReturn", "0000000003"}, {"strNumber", "0001"},
                                 {"DateSort", "20240305"}, {"DateItem", "03/05/24"},
                                 {"Account", "131 Merchandise Inventory"}, {"Amount", "40.00"}});
    insert("VendorReturns", {{"strNumber", "0000000003"}, {"VendorReturn", "VR-3"},
                             {"DateSort", "20240305"}, {"DateCreated", "03/05/24"},
                             {"VendorName", "Acme Supply"}, {"Discount", " "}, {"Shipping", " "},
                             {"SalesTax", " "}, {"TotalAmnt", "40.00"}});
    insert("VendorInvoices", {{"strNumber", "0000000010"}, {"Invoice", "VI-10"},
                              {"DateSort", "20240301"}, {"DateCreated", "03/01/24"},
                              {"VendorName", "Acme Supply"}, {"TotalAmnt", "20.00"}});
    insert("VendorInvoiceItems", {{"InvoiceNumber", "0000000010"}, {"DateSort", "20240301"},
                                  {"DateItem", "03/01/24"}, {"Account", "514 Store Supplies Expense"},
                                  {"Amount", "20.00"}});
    // This item goes in before its header and after document 10. In the file it must follow the
    // header of document 2, ahead of everything of document 10.
    insert("VendorInvoiceItems", {{"InvoiceNumber", "0000000002"}, {"DateSort", "20240228"},
                                  {"DateItem", "02/28/24"}, {"Account", "514 Store Supplies Expense"},
                                  {"Amount", "30.00"}});
    // An item without a document number is left out, so its 99.00 must appear nowhere. The same
    // holds for the invoice and the journal row without numbers further down.
    insert("VendorInvoiceItems", {{"InvoiceNumber", ""}, {"Account", "514 Store Supplies Expense"},
                                  {"Amount", "99.00"}});
    insert("VendorInvoices", {{"strNumber", "0000000002"}, {"Invoice", "VI-2"},
                              {"DateSort", "20240228"}, {"DateCreated", "02/28/24"},
                              {"VendorName", "Bay Paper"}, {"TotalAmnt", "30.00"}});
    insert("CreditMemos", {{"strNumber", "0000000005"}, {"CreditMemo", "C-5"}, {"DateSort", "20240125"},
                           {"DateCreated", "01/25/24"}, {"CustomerName", "Acme Tool Co"},
                           {"SubTotal", "10.00"}, {"TotalAmnt", "10.00"}});
    insert("Receipts", {{"strNumber", "0000000007"}, {"Receipt", "R-7"}, {"DateSort", "20240120"},
                        {"DateCreated", "01/20/24"}, {"CustomerName", "Acme Tool Co"},
                        {"ReceiptType", "Payment Receipt"}, {"TotalAmnt", "103.00"}});
    // A receipt of another type is read but gives no lines, so neither R-8 nor its amount is
    // expected.
    insert("Receipts", {{"strNumber", "0000000008"}, {"Receipt", "R-8"}, {"ReceiptType", "Other"},
                        {"TotalAmnt", "1.00"}});
    // Blank date: the scrambler trims the line, which then starts with "|".
    insert("Invoices", {{"strNumber", "0000000012"}, {"Invoice", "I-12"}, {"DateSort", " "},
                        {"DateCreated", "01/05/24"}, {"CustomerName", "O'Neil Tools"},
                        {"SubTotal", "100.00"}, {"TotalAmnt", "100.00"}});
    // The number is a database null here and an empty text in the other skipped rows; both count
    // as no document.
    insert("Invoices", {{"strNumber", QVariant()}, {"Invoice", "I-99"}, {"TotalAmnt", "5.00"}});
    // 100.00 - 7.65 = 92.35, so the nine lines of this paycheck balance.
    insert("Paychecks", {{"strNumber", "0000000004"}, {"DateSort", "20240131"},
                         {"DatePaycheck", "01/31/24"}, {"Employee", "Lee, Bo"},
                         {"BankAccount", "101 Checking"}, {"BankNumber", "0000000021"},
                         {"GrossWages", "100.00"}, {"FICA", "(7.65)"}, {"NetWages", "92.35"}});
    // A transaction of type "D" posts nothing itself. The money is posted from the BankDeposits
    // row linked to it, and posting both would count the deposit twice.
    insert("BankTrans", {{"strNumber", "0000000020"}, {"BankTrans", "Bt-20"}, {"Type", "D"},
                         {"Deposit", "50.00"}});
    insert("BankTrans", {{"strNumber", "0000000022"}, {"BankTrans", "Bt-22"}, {"Type", "P"},
                         {"BankAccount", "101 Checking"}, {"DateSort", "20240115"},
                         {"DateTrans", "01/15/24"}, {"Payee", "Landlord LLC"},
                         {"NumberTrans", "1043"}, {"Account", "520 Rent Expense"},
                         {"Payment", "200.00"}});
    insert("BankDeposits", {{"BankTrans", "0000000020"}, {"strNumber", "0001"},
                            {"BankAccount", "101 Checking"}, {"DateSort", "20240110"},
                            {"DateTrans", "01/10/24"}, {"DocRef", "R-7"}, {"Payee", "Acme Tool Co"},
                            {"Account", "103 Undeposited Funds"}, {"Amount", "50.00"}});
    insert("GeneralJournal", {{"strNumber", "0000000001"}, {"DateSort", "20240102"},
                              {"DateTrans", "01/02/24"}, {"DocRef", "GJ-1"},
                              {"Description", "301 Owner Draw"}, {"Explanation", " "},
                              {"Amount", "(1,234.56)"}});
    insert("GeneralJournal", {{"strNumber", ""}, {"DocRef", "GJ-2"}, {"Amount", "1.00"}});

    // A file from an earlier run is put in place to prove that the rebuild replaces it and does
    // not append.
    QFile old(gjPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stale line that must go\r\n");
    old.close();

    QList<int> steps;
    const RebuildResult r = rebuildJournal(db, gjPath, [&](int p) { steps << p; });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Progress is reported in rising steps that finish at 100, and the sequence is fixed down to
    // each value.
    EXPECT_EQ(steps, QList<int>({5, 10, 20, 40, 50, 70, 80, 85, 90, 100}));

    const QString pc = QStringLiteral("20240131|01/31/24|Pc-4|%1|Paycheck for  Lee, Bo 101 Checking Bt-21|%2");
    // Starts with the bar because the blank date is gone. The apostrophe of the customer name has
    // become a backquote, the form in which it is written to the file.
    const QString inv = QStringLiteral("|01/05/24|I-12|%1|Sales Invoice I-12 O`Neil Tools|%2");
    // The order is general journal, deposits, payments, paychecks, invoices, receipts, credit
    // memos, vendor invoices, vendor returns. Dates play no part in it: the paycheck of 01/31
    // stands before the receipt of 01/20.
    const QStringList expected = {
        "20240102|01/02/24|GJ-1|301 Owner Draw| |(1,234.56)",
        "20240110|01/10/24|Bt-20|101 Checking|Deposit from  Acme Tool Co 101 Checking R-7|50",
        "20240110|01/10/24|Bt-20|103 Undeposited Funds|Deposit from  Acme Tool Co 101 Checking R-7|-50",
        "20240115|01/15/24|Bt-22|101 Checking|Payment to  Landlord LLC 101 Checking # 1043|-200",
        "20240115|01/15/24|Bt-22|520 Rent Expense|Payment to  Landlord LLC 101 Checking # 1043|-200",
        pc.arg("511 Wages and Salaries Expense", "-100"),
        pc.arg("221 FUTA Tax Payable", "0"),
        pc.arg("211 Employee Income Tax Payable", "0"),
        pc.arg("212 Social Security Tax Payable", "7.65"),
        pc.arg("213 Medicare Tax Payable", "0"),
        pc.arg("216 Health Ins Premiums Payable", "0"),
        pc.arg("218 401K Deductions Payable", "0"),
        pc.arg("227 Employee Benefits Payable", "0"),
        pc.arg("101 Checking", "-92.35"),
        inv.arg("122 Accounts Receivable", "100"),
        inv.arg("231 Sales Tax Payable", "0"),
        inv.arg("401 Sales Income", "100"),
        inv.arg("401.2 Sales Discounts", "0"),
        "20240120|01/20/24|R-7|103 Undeposited Funds|Payment Receipt R-7 Acme Tool Co|103",
        "20240120|01/20/24|R-7|122 Accounts Receivable|Payment Receipt R-7 Acme Tool Co|-103",
        "20240125|01/25/24|C-5|122 Accounts Receivable|Credit Memo C-5 Acme Tool Co|-10",
        "20240125|01/25/24|C-5|231 Sales Tax Payable|Credit Memo C-5 Acme Tool Co|0",
        "20240125|01/25/24|C-5|401.1 Sales Returns and Allowances|Credit Memo C-5 Acme Tool Co|-10",
        "20240125|01/25/24|C-5|401.2 Sales Discounts|Credit Memo C-5 Acme Tool Co|0",
        "20240228|02/28/24|VI-2|202 Accounts Payable|Vendor Invoice VI-2  Bay Paper|30",
        "20240228|02/28/24|VI-2|202.1 Discount on Accounts Payable|Vendor Invoice VI-2  Bay Paper|0",
        "20240228|02/28/24|VI-2|202.2 Shipping on Accounts Payable|Vendor Invoice VI-2  Bay Paper|0",
        "20240228|02/28/24|VI-2|202.3 Sales Tax on Accounts Payable|Vendor Invoice VI-2  Bay Paper|0",
        "20240228|02/28/24|VI-2|514 Store Supplies Expense||-30",
        "20240301|03/01/24|VI-10|202 Accounts Payable|Vendor Invoice VI-10  Acme Supply|20",
        "20240301|03/01/24|VI-10|202.1 Discount on Accounts Payable|Vendor Invoice VI-10  Acme Supply|0",
        "20240301|03/01/24|VI-10|202.2 Shipping on Accounts Payable|Vendor Invoice VI-10  Acme Supply|0",
        "20240301|03/01/24|VI-10|202.3 Sales Tax on Accounts Payable|Vendor Invoice VI-10  Acme Supply|0",
        "20240301|03/01/24|VI-10|514 Store Supplies Expense||-20",
        "20240305|03/05/24|VR - 3|202 Accounts Payable|Vendor Return VR-3  Acme Supply|-40",
        "20240305|03/05/24|VR - 3|202.1 Discount on Accounts Payable|Vendor Return VR-3  Acme Supply|0",
        "20240305|03/05/24|VR - 3|202.2 Shipping on Accounts Payable|Vendor Return VR-3  Acme Supply|0",
        "20240305|03/05/24|VR - 3|202.3 Sales Tax on Accounts Payable|Vendor Return VR-3  Acme Supply|0",
        "20240305|03/05/24|VR - 3|131 Merchandise Inventory||-40",
    };
    EXPECT_EQ(fileLines(), expected);
    // The reported count covers journal lines written, two for the deposit and nine for the
    // paycheck, and not source records.
    EXPECT_EQ(r.lineCount, expected.size());

    // Scrambled on disk, every line ended by CR LF, no apostrophe left.
    const QByteArray bytes = qm::files::readAll(gjPath).value_or(QString()).toLatin1();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // As many line ends as lines: no blank line and no line broken in two.
    EXPECT_EQ(bytes.count("\r\n"), expected.size());
    // The phrase occurs in the expected lines above, so finding it in the raw bytes would mean
    // that a line was written unscrambled.
    EXPECT_FALSE(bytes.contains("Payment Receipt"));
    EXPECT_FALSE(bytes.contains('\''));

    // The same lines in memory, before scrambling.
    EXPECT_EQ(texts(readJournal(db)).size(), expected.size());
}

// Reading the headers and items in a sorted order helps to match them up, but that order must not
// leak into the journal when it differs from the posting order.
TEST_F(JournalRebuild, VendorDocumentsInRecordNumberOrderWhateverTheReadOrder)
{
    // The tables are read in their link's letter-case-blind order; documents
    // are posted by the exact text of their numbers.
    struct Case {
        const char* name;
        QStringList numbers;  // as inserted
        QStringList posted;   // the documents' order in the journal
    };
    // Capital letters come before small ones in exact text, so "B-1" is posted before "a-1", while
    // a read that ignores case delivers "a-1" first. In the first case both orders agree, which
    // covers the path where nothing has to be rearranged.
    const Case cases[] = {
        {"read order is the posting order", {"c-1", "B-1"}, {"B-1", "c-1"}},
        {"read order is not the posting order", {"B-1", "a-1"}, {"B-1", "a-1"}},
        {"one number twice", {"a-1", "B-1", "a-1"}, {"B-1", "a-1", "a-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the rows of the case before must go first.
        db.execute(QStringLiteral("DELETE FROM VendorInvoices"));
        db.execute(QStringLiteral("DELETE FROM VendorInvoiceItems"));
        for (const QString& number : c.numbers) {
            insert("VendorInvoices", {{"strNumber", number}, {"Invoice", QStringLiteral("VI-") + number},
                                      {"DateSort", "20240301"}, {"DateCreated", "03/01/24"},
                                      {"VendorName", "Acme"}, {"TotalAmnt", "10.00"}});
            // Each insert of a number adds a header and an item, so "a-1" twice means two headers
            // and two items under one number.
            insert("VendorInvoiceItems", {{"InvoiceNumber", number}, {"DateSort", "20240301"},
                                          {"DateItem", "03/01/24"}, {"Account", "514 Store Supplies Expense"},
                                          {"Amount", "10.00"}});
        }
        QStringList expected;
        for (qsizetype k = 0; k < c.posted.size(); ++k) {
            const QString number = c.posted[k];
            // Both headers of a number come before its items.
            if (k > 0 && c.posted[k - 1] == number)
                continue;
            // The repeated number is handled in one go, at its first place in the list. For B-1,
            // a-1, a-1 that gives 5 lines, then 8 header lines and 2 item lines.
            const qsizetype count = c.posted.count(number);
            // The reference is a bare VI- because "a-1" is not a number; the explanation, made
            // from the stored invoice text, is what tells the documents apart.
            const QString head = QStringLiteral("20240301|03/01/24|VI-|%1|Vendor Invoice VI-%2  Acme|%3");
            for (qsizetype n = 0; n < count; ++n) {
                // The total of 10 stands on 202 alone. Discount, shipping and tax were not
                // inserted, so their lines are zero.
                for (const char* account : {"202 Accounts Payable", "202.1 Discount on Accounts Payable",
                                            "202.2 Shipping on Accounts Payable",
                                            "202.3 Sales Tax on Accounts Payable"})
                    expected << head.arg(QString::fromLatin1(account), number,
                                         QByteArray(account) == "202 Accounts Payable" ? "10" : "0");
            }
            for (qsizetype n = 0; n < count; ++n)
                expected << QStringLiteral("20240301|03/01/24|VI-|514 Store Supplies Expense||-10");
        }
        const RebuildResult r = rebuildJournal(db, gjPath);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(fileLines(), expected);
    }
}

// Stored account texts may be just a number or just a name. The rebuild looks them up in the chart
// and posts under the full account, and it reports the amounts it could find no account for.
TEST_F(JournalRebuild, FragmentsPostToTheAccountTheyNameAndFicaSplitsByTheTaxTable)
{
    // The chart is small on purpose: 520 and 521 share one description, and the wage and payroll
    // tax accounts are absent.
    for (const auto& [number, description] :
         std::initializer_list<std::pair<const char*, const char*>>{
             {"101", "Checking"}, {"103", "Undeposited Funds"}, {"131", "Merchandise Inventory"},
             {"514", "Store Supplies Expense"}, {"520", "Rent Expense"}, {"521", "Rent Expense"}})
        insert("ChartofAccounts", {{"AccountNumber", number}, {"AccountType", "ASSETS"},
                                   {"AccountCategory", "X"}, {"AccountDescription", description}});
    // A number alone is enough: "514" is posted as 514 Store Supplies Expense. The amount of a
    // general journal row stays as stored.
    insert("GeneralJournal", {{"strNumber", "0000000001"}, {"DateSort", "20240102"}, {"DocRef", "GJ-4"},
                              {"Description", "514"}, {"Amount", "(50.00)"}});
    // The chart has no account 9, so the text is posted unchanged and listed in the report.
    insert("GeneralJournal", {{"strNumber", "0000000002"}, {"DateSort", "20240102"}, {"DocRef", "GJ-4"},
                              {"Description", "9"}, {"Amount", "50.00"}});
    // Named by a name two accounts share: no account, reported.
    insert("GeneralJournal", {{"strNumber", "0000000003"}, {"DocRef", "GJ-5"},
                              {"Description", "rent expense"}, {"Amount", "1.00"}});
    // Letter case does not matter when a name is looked up, and the line is posted under the
    // chart's spelling, 101 Checking.
    insert("GeneralJournal", {{"strNumber", "0000000004"}, {"DocRef", "GJ-5"},
                              {"Description", "CHECKING"}, {"Amount", "1.00"}});
    // The name has to be resolved before the sign is chosen. As 103 the line gets -50; as a text
    // without a number it would get 50, and the deposit would no longer balance.
    insert("BankDeposits", {{"BankTrans", "0000000020"}, {"strNumber", "0001"},
                            {"BankAccount", "101 Checking"}, {"Account", "undeposited funds"},
                            {"Amount", "50.00"}});
    insert("VendorInvoiceItems", {{"InvoiceNumber", "0000000002"}, {"Account", "514"}, {"Amount", "30.00"}});
    // A blank item row has no amount: nothing to report.
    insert("VendorInvoiceItems", {{"InvoiceNumber", "0000000002"}, {"Account", " "}, {"Amount", " "}});
    insert("Paychecks", {{"strNumber", "0000000004"}, {"BankAccount", "101 Checking"},
                         {"GrossWages", "1,000.00"}, {"FICA", "(76.50)"}, {"NetWages", "923.50"}});
    // The rebuild looks for TaxTable.txt in the program folder, so the folder is set and the file
    // written before it runs.
    qm::files::setProgramFolder(dir.path());
    ASSERT_TRUE(qm::files::writeLines(dir.filePath(QStringLiteral("TaxTable.txt")),
                                      {"01/01/2024", "FICA|SSTax|0.062", "FICA|MedTax|0.0145"}));

    // The report gives reference, stored text and amount in money format, such as (1,000.00) for
    // -1000. Lines of zero are left out of it, which is why 221 and 211 are not listed though the
    // chart lacks them too.
    const RebuildResult r = rebuildJournal(db, gjPath);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QStringList posted;
    // Keeps the reference, account and amount and drops the dates and the explanation, which this
    // test does not look at.
    for (const QString& line : fileLines())
        posted << line.section(u'|', 2, 3) + u'|' + line.section(u'|', 5);
    // The first four lines are the general journal, where the two texts without an account stay as
    // stored; the next two are the deposit.
    EXPECT_EQ(posted.mid(0, 6), list({"GJ-4|514 Store Supplies Expense|(50.00)", "GJ-4|9|50.00",
                                      "GJ-5|rent expense|1.00", "GJ-5|101 Checking|1.00",
                                      "Bt-20|101 Checking|50", "Bt-20|103 Undeposited Funds|-50"}));
    // The stored 76.50 is split by the rates of the file into 62 and 14.5, where a rebuild without
    // them puts it all on 212.
    EXPECT_TRUE(posted.contains("Pc-4|212 Social Security Tax Payable|62"));
    EXPECT_TRUE(posted.contains("Pc-4|213 Medicare Tax Payable|14.5"));
    EXPECT_TRUE(posted.contains("VI-2|514 Store Supplies Expense|-30"));
    // The paycheck's rule lines go to accounts this chart lacks: noted too.
    EXPECT_EQ(r.unnamedAccounts,
              list({"GJ-4: \"9\" 50.00", "GJ-5: \"rent expense\" 1.00",
                    "Pc-4: \"511 Wages and Salaries Expense\" (1,000.00)",
                    "Pc-4: \"212 Social Security Tax Payable\" 62.00", "Pc-4: \"213 Medicare Tax Payable\" 14.50"}));
    ASSERT_TRUE(qm::files::remove(dir.filePath(QStringLiteral("TaxTable.txt"))));
}

TEST(AccountChartNames, WholeTextNumberOrNameLetterCaseAside)
{
    // 520 and 521 share the name "Rent", and 401 is the start of 401.1, so both an ambiguous name
    // and a near match can be tried.
    const AccountChart chart({"101 Cash", "102 Petty Cash", "401 Sales", "401.1 Sales Returns", "520 Rent",
                              "521 Rent"});
    // The whole text, the number alone and the name alone each identify an account, with outer
    // blanks and letter case ignored. Parts do not count: "10" is not 101 and "Sales Ret" is not
    // 401.1. "520 Rent" works although "Rent" is shared, since its number settles it. A null
    // stands for no account.
    const std::pair<const char*, const char*> cases[] = {
        {"101 Cash", "101 Cash"}, {" 101 CASH ", "101 Cash"}, {"101", "101 Cash"},
        {"cash", "101 Cash"},     {"401.1", "401.1 Sales Returns"}, {"petty cash", "102 Petty Cash"},
        {"10", nullptr},          {"Rent", nullptr},  // two accounts share the name
        {"9", nullptr},           {" ", nullptr},     {"", nullptr}, {"Sales Ret", nullptr},
        // A description the account had before: its number names it.
        {"101 Checking", "101 Cash"}, {" 401.1 sales returns and allowances", "401.1 Sales Returns"},
        {"10 Cash", nullptr},     {"cash box", nullptr}, {"520 Rent", "520 Rent"}, {"9 Nothing", nullptr},
    };
    for (const auto& [stored, account] : cases) {
        SCOPED_TRACE(stored);
        const auto named = chart.named(QString::fromUtf8(stored));
        // The assertion also guards the dereference below, which runs just when an account is
        // expected.
        ASSERT_EQ(named.has_value(), account != nullptr);
        if (account) {
            EXPECT_EQ(*named, QString::fromUtf8(account));
        }
    }
    // A chart with no accounts names nothing, even for a text that is complete in itself.
    EXPECT_FALSE(AccountChart().named("101 Cash"));
}

TEST_F(JournalRebuild, EmptyCompanyGivesAnEmptyFile)
{
    // Old content is written first, so the size of zero shows that the file was emptied and not
    // merely left unwritten.
    qm::files::writeLines(gjPath, {QStringLiteral("old")});
    const RebuildResult r = rebuildJournal(db, gjPath);
    // A company without documents is a valid result and not an error.
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.lineCount, 0);
    EXPECT_EQ(qm::files::size(gjPath), 0);
}

TEST_F(JournalRebuild, FailedRunLeavesNoBooks)
{
    insert("Invoices", {{"strNumber", "0000000001"}, {"Invoice", "I-1"}, {"TotalAmnt", "5.00"}});
    // The invoice table is intact and has a row, while receipts come after invoices in the
    // journal. The failure therefore strikes a run that has other lines to post.
    db.execute(QStringLiteral("DROP TABLE Receipts"));
    // Books from an earlier run are present, so the test can tell a kept old file from a removed
    // one.
    qm::files::writeLines(gjPath, {QStringLiteral("books of the last run")});
    const RebuildResult r = rebuildJournal(db, gjPath);
    EXPECT_FALSE(r.ok);
    // The message has to name the table, which is what leads a user to the cause.
    EXPECT_TRUE(r.error.contains(QStringLiteral("Receipts")));
    // Neither the old nor a partial journal may remain: a reader that finds a file can take it as
    // the result of a complete run.
    EXPECT_FALSE(qm::files::exists(gjPath));
    // Nor any scratch file of the part read beside the first.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("GJ.txt*")}, QDir::Files | QDir::Hidden), QStringList());
    // The two entry points report failure differently. readJournal lets the exception out, while
    // rebuildJournal turns it into a result with an error text, so callers of the first must
    // catch.
    EXPECT_THROW(readJournal(db), std::exception);
}

// Here the rebuild opens the database itself, from a connect string that names a definition file.
TEST_F(JournalRebuild, ByConnectString)
{
    insert("Invoices", {{"strNumber", "0000000001"}, {"Invoice", "I-1"}, {"TotalAmnt", "5.00"}});
    const QString dsn = dir.filePath(QStringLiteral("company.dsn"));
    QStringList definition;
    for (int i = 1; i < 14; ++i)
        definition << QStringLiteral("Line%1=").arg(i);
    definition << QStringLiteral("DBQ=") + dbPath;
    ASSERT_TRUE(qm::files::writeLines(dsn, definition));

    // This overload takes the connect string and not an open connection; the fixture's own
    // connection to the same file stays open meanwhile.
    const RebuildResult r = rebuildJournal(QStringLiteral("FILEDSN=") + dsn, gjPath);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // One invoice gives four lines, enough to show that the database named in the definition was
    // the one read.
    EXPECT_EQ(fileLines().size(), 4);

    // The same journal path is used again, so the file from the good run is there when this one
    // fails to open its definition.
    const RebuildResult missing =
        rebuildJournal(QStringLiteral("FILEDSN=") + dir.filePath(QStringLiteral("none.dsn")), gjPath);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());
    // Failing to connect removes the earlier journal too, the same rule as for a run that breaks
    // off while reading.
    EXPECT_FALSE(qm::files::exists(gjPath));
}

} // namespace
