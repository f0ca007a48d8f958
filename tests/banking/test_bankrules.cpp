/*
 * Checks the bank register's rules first on their own, then against stored data. The first tests
 * hand rows and texts built in memory to the rule functions and compare the results. The fixture
 * tests work on a company database created in a temporary folder: rows go in by SQL, a banking
 * function runs, and the table is read again to see what was written or left alone. GoogleTest
 * builds a new fixture for each test, so no rows pass from one to another.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "banking/bankrules.h"
#include "banking/bankstore.h"
#include "database/createdb.h"
#include "platform/data.h"

using namespace qm;
using namespace qm::banking;

namespace {

// Literals are read as Latin-1, one character per byte, so "\xe9" is a single accented letter. The
// payment is an optional because the cases tell unset, empty and blank apart.
BalanceRow row(const char* number, const char* type, const char* date, std::optional<QString> payment,
               const char* deposit, const char* balance)
{
    return {QString::fromLatin1(number), QString::fromLatin1(type), QString::fromLatin1(date), payment,
            QString::fromLatin1(deposit), QString::fromLatin1(balance)};
}

// Flattens the changes into one line, for example "1=100.00 2=70.00", so a case can state them as
// text. The order is the result's own, so a wrong sort shows up here too.
QString changesText(const BalanceResult& r)
{
    QStringList out;
    for (const BalanceChange& c : r.changes)
        out << c.strNumber + QStringLiteral("=") + c.balance;
    return out.join(u' ');
}

struct BalanceCase {
    const char* name;
    QVector<BalanceRow> rows;
    const char* changes;
    const char* ending;
};

} // namespace

TEST(RunningBalance, Cases)
{
    // No value at all, unlike QString() or a blank. Unset and empty payments leave their row out
    // of the run with its stored balance kept, while a blank one counts as 0.00 and its row still
    // gets a balance.
    const std::optional<QString> unset;
    // The run adds the deposit of a D row and subtracts the payment of a P or E row. In the
    // overdrawn case (25.00) means minus 25.00, so subtracting it gives 25.00, and 25.00 - 40.00
    // gives (15.00). Balances are compared as amounts: "1000" equals 1,000.00 and a blank equals
    // zero, so neither is rewritten. "_" lies between the upper and lower case letters, so its
    // place before "a" and "B" shows that letters are compared in lower case.
    const BalanceCase cases[] = {
        {"deposit then payment", {row("1", "D", "20260301", QStringLiteral(" "), "100.00", " "),
                                  row("2", "P", "20260302", QStringLiteral("30.00"), " ", " ")},
         "1=100.00 2=70.00", "70.00"},
        {"sorted by date, not by read order",
         {row("2", "P", "20260305", QStringLiteral("30.00"), " ", " "),
          row("1", "D", "20260301", QStringLiteral(" "), "100.00", " ")},
         "1=100.00 2=70.00", "70.00"},
        {"current balances write nothing",
         {row("1", "D", "20260301", QStringLiteral(" "), "100.00", "100.00"),
          row("2", "P", "20260302", QStringLiteral("30.00"), " ", "70.00")},
         "", "70.00"},
        {"compared as numbers", {row("1", "D", "20260301", QStringLiteral(" "), "1,000.00", "1000")}, "", "1,000.00"},
        {"unset payment is skipped and keeps its balance",
         {row("1", "D", "20260301", QStringLiteral(" "), "50.00", "50.00"),
          row("2", "E", "20260302", unset, " ", " ")},
         "", "50.00"},
        {"empty payment is skipped too",
         {row("1", "D", "20260301", QStringLiteral(" "), "50.00", "50.00"),
          row("2", "P", "20260302", QString(), " ", "9.00")},
         "", "50.00"},
        {"blank payment counts as zero and is written",
         {row("1", "D", "20260301", QStringLiteral(" "), "50.00", "50.00"),
          row("2", "P", "20260302", QStringLiteral(" "), " ", " ")},
         "2=50.00", "50.00"},
        {"zero total keeps a blank balance", {row("1", "P", "20260301", QStringLiteral(" "), " ", " ")}, "", "0.00"},
        {"non-numeric deposit counts as zero",
         {row("1", "D", "20260301", QStringLiteral(" "), "abc", "5.00")}, "1=0.00", "0.00"},
        {"paycheck subtracts its payment",
         {row("1", "D", "20260301", QStringLiteral(" "), "500.00", "500.00"),
          row("2", "E", "20260302", QStringLiteral("120.50"), " ", " ")},
         "2=379.50", "379.50"},
        {"deposit by Type only, payee text plays no part",
         {row("1", " D ", "20260301", QStringLiteral("99.00"), "10.00", " ")}, "1=10.00", "10.00"},
        {"overdrawn goes negative in parentheses",
         {row("1", "P", "20260301", QStringLiteral("(25.00)"), " ", " "),
          row("2", "P", "20260302", QStringLiteral("40.00"), " ", " ")},
         "1=25.00 2=(15.00)", "(15.00)"},
        {"same date ordered by number",
         {row("0000000003", "P", "20260301", QStringLiteral("10.00"), " ", " "),
          row("0000000002", "D", "20260301", QStringLiteral(" "), "100.00", " ")},
         "0000000002=100.00 0000000003=90.00", "90.00"},
        {"numbers compared ignoring case, letters after the signs between the cases",
         {row("B", "D", "20260301", QStringLiteral(" "), "100.00", " "),
          row("a", "P", "20260301", QStringLiteral("10.00"), " ", " "),
          row("_", "P", "20260301", QStringLiteral("1.00"), " ", " ")},
         "_=(1.00) a=(11.00) B=89.00", "89.00"},
        {"same date and number keep the order read",
         {row("7", "P", "20260301", QStringLiteral("30.00"), " ", " "),
          row("7", "D", "20260301", QStringLiteral(" "), "100.00", " ")},
         "7=(30.00) 7=70.00", "70.00"},
        {"accented numbers equal but for case keep the order read",
         {row("\xe9", "D", "20260301", QStringLiteral(" "), "100.00", " "),
          row("\xc9", "P", "20260301", QStringLiteral("30.00"), " ", " ")},
         "\xe9=100.00 \xc9=70.00", "70.00"},
        {"date before number, whatever the number",
         {row("1", "P", "20260302", QStringLiteral("5.00"), " ", " "),
          row("9", "D", "20260301", QStringLiteral(" "), "20.00", " ")},
         "9=20.00 1=15.00", "15.00"},
    };
    for (const BalanceCase& c : cases) {
        const BalanceResult r = runningBalance(c.rows);
        EXPECT_EQ(changesText(r), QString::fromLatin1(c.changes)) << c.name;
        EXPECT_EQ(r.ending.toMoneyText(), QString::fromLatin1(c.ending)) << c.name;
    }
}

// What a payment may pay is what keeps every running balance from it on,
// in the register's order (date, then number), at (999,999,999.99) or above.
TEST(PaymentRoom, EveryBalanceFromThePaymentOnLimitsIt)
{
    // The stored balances include the 5.00 payment itself, which must not count against its own
    // room. Without it the register runs 1,000.00, 700.00, 1,200.00.
    const QVector<BalanceRow> rows = {row("0000000001", "D", "20260301", std::nullopt, "1,000.00", "1,000.00"),
                                      row("0000000002", "P", "20260301", QStringLiteral("5.00"), "", "995.00"),
                                      row("0000000003", "P", "20260310", QStringLiteral("300.00"), "", "695.00"),
                                      row("0000000004", "D", "20260312", std::nullopt, "500.00", "1,195.00")};
    // The lowest balance from the payment on may fall to minus 999,999,999.99, so the room is that
    // balance plus this figure: 700.00 + 999,999,999.99 = 1,000,000,699.99. Dated after the last
    // row, the payment meets just the 1,200.00, which gives 1,000,001,199.99.
    const struct {
        const char* name;
        const char* date; // the payment's
        const char* largest;
    } cases[] = {
        // The lowest balance from it on is the 700.00 after the later payment.
        {"where it stands", "20260301", "1,000,000,699.99"},
        {"between the later payment and the deposit", "20260311", "1,000,000,699.99"},
        // Last: only the balance it leaves.
        {"after every row", "20260320", "1,000,001,199.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The number tells which row is the payment being changed; the date is the one it would
        // take, which may differ from the stored one.
        const forms::SettlingRoom room = paymentRoom(rows, QStringLiteral("0000000002"), QString::fromLatin1(c.date));
        EXPECT_EQ(room.largest, *Money::parse(QString::fromLatin1(c.largest)));
        EXPECT_FALSE(room.holds(room.largest + *Money::parse(QStringLiteral("0.01"))));
    }
}

// The result is one more than the largest number found, or 1 when none is above zero. Blank,
// non-numeric and too large texts are passed over. Halves round to the even neighbour, which is
// why 12.5 gives 13 but 13.5 gives 15.
TEST(NextCheckNumber, Cases)
{
    const struct {
        QStringList numbers;
        qint64 next;
    } cases[] = {
        {{"1001", "1002", " ", "ABC"}, 1003},
        {{"999", "1000"}, 1001},
        {{}, 1},
        {{" ", "-5", "0"}, 1},
        {{"12.5"}, 13},       // 12.5 rounds to 12
        {{"13.5"}, 15},       // 13.5 rounds to 14
        {{"99999999999"}, 1}, // beyond 32 bits: ignored
        {{"10", "9"}, 11},    // numeric, not text order
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextCheckNumber(c.numbers), c.next) << c.numbers.join(u',').toStdString();
}

TEST(BankRules, AmountSortAndBankAccounts)
{
    // Raw amounts count ten-thousandths, so 125000 is 12.5. Adding 2000000000 evens out the digits
    // before the point, so the text sorts as the numbers do: plain "9" comes after "150", but
    // "2000000009" comes before "2000000150".
    EXPECT_EQ(amountSortText(Money::fromRaw(125000)), QStringLiteral("2000000012.5"));
    EXPECT_EQ(amountSortText(Money::fromUnits(150)), QStringLiteral("2000000150"));
    EXPECT_EQ(amountSortText(Money{}), QStringLiteral("2000000000"));
    // The number in front decides, from 100 up to but not including 110: 109.5 counts, 110 and 99
    // do not, nor does a heading without a number.
    EXPECT_TRUE(isBankAccountText(QStringLiteral("101 Cash")));
    EXPECT_TRUE(isBankAccountText(QStringLiteral("100 Cash on Hand")));
    EXPECT_TRUE(isBankAccountText(QStringLiteral("109.5 Escrow")));
    EXPECT_FALSE(isBankAccountText(QStringLiteral("110 Investments")));
    EXPECT_FALSE(isBankAccountText(QStringLiteral("ASSETS")));
    EXPECT_FALSE(isBankAccountText(QStringLiteral("99 Other")));
}

// The account the register remembers, renamed in the chart since.
TEST(BankRules, RememberedAccountUnderItsTextNow)
{
    const QStringList accounts = {QStringLiteral("101 Cash"), QStringLiteral("102 Savings"),
                                  QStringLiteral("105 Petty Cash"), QStringLiteral("105.5 Till")};
    const struct {
        const char* remembered;
        const char* now;
    } cases[] = {
        {"101 Cash", "101 Cash"},            // as listed
        {"101 cash", "101 cash"},            // the same account, as the file compares
        {"102 Checking", "102 Savings"},     // renamed since
        {"105 Petty", "105 Petty Cash"},     // "105.5 Till" is another number
        {"107 Closed", "107 Closed"},        // no such number now: as it is
        {"Select Account", "Select Account"}, // no number
        {"101", "101"},                       // a number alone names nothing
        {"", ""},
    };
    // A remembered text is replaced when it has a number and a name, is not listed itself, and one
    // account alone has its number: "102 Checking" becomes "102 Savings". "101 cash" differs in
    // letter case alone and comes back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(bankAccountNow(QString::fromUtf8(c.remembered), accounts), QString::fromUtf8(c.now))
            << c.remembered;
    // Two accounts under one number (a file mended by hand): neither is guessed.
    EXPECT_EQ(bankAccountNow(QStringLiteral("103 Old"), {QStringLiteral("103 A"), QStringLiteral("103 B")}),
              QStringLiteral("103 Old"));
}

class BalanceStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These assertions are fatal: if the folder or the database cannot be made, GoogleTest
        // skips the test body. The file has to be created before it is opened.
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("bank.mdb"));
        ASSERT_TRUE(database::createCompanyDatabase(path).ok());
        db = data::Connection::openFile(path);
    }
    void add(const char* number, const char* account, const char* type, const char* date, const QVariant& payment,
             const char* deposit, const QVariant& balance, const char* checkNumber = " ")
    {
        // The values follow the column list, not the order of the arguments: checkNumber comes
        // last there but is bound fifth, as NumberTrans.
        db.execute(QStringLiteral("INSERT INTO BankTrans (strNumber, BankAccount, Type, DateSort, NumberTrans, "
                                  "Payment, Deposit, Balance) VALUES (?,?,?,?,?,?,?,?)"),
                   {QString::fromLatin1(number), QString::fromLatin1(account), QString::fromLatin1(type),
                    QString::fromLatin1(date), QString::fromLatin1(checkNumber), payment,
                    QString::fromLatin1(deposit), balance});
    }
    // The number must exist, since the first row is taken without a check, and of two rows under
    // one number just one is read. NULL is spelled out because toString() would make it an empty
    // text.
    QString balance(const char* number)
    {
        const auto r = db.query(QStringLiteral("SELECT Balance FROM BankTrans WHERE strNumber = ?"),
                                {QString::fromLatin1(number)});
        return r.rows.first().first().isNull() ? QStringLiteral("<null>") : r.rows.first().first().toString();
    }
    // Declared before db and so destroyed after it: the connection goes first, then the folder
    // that holds its file.
    QTemporaryDir dir;
    data::Connection db;
};

TEST_F(BalanceStoreTest, WritesOnlyTheAccountAskedFor)
{
    // One stale row, one current row and one without a payment, then two rows of other accounts
    // whose blank balances would change if they were taken in.
    add("0000000001", "101 Cash", "D", "20260301", QStringLiteral(" "), "100.00", QStringLiteral(" "));
    add("0000000002", "101 Cash", "P", "20260302", QStringLiteral("30.00"),  " ", QStringLiteral("70.00"));
    add("0000000003", "101 Cash", "E", "20260303", QVariant(), " ", QVariant());
    add("0000000004", "101 Cash Drawer", "D", "20260301", QStringLiteral(" "), "5.00", QStringLiteral(" "));
    add("0000000005", "102 Bank Account", "D", "20260301", QStringLiteral(" "), "9.00", QStringLiteral(" "));

    // The blanks around the account and its small letters do not keep it from matching "101 Cash".
    // 100.00 - 30.00 gives 70.00, and the row with the NULL payment adds nothing.
    EXPECT_EQ(recalculateBalances(db, QStringLiteral("  101 cash  ")).toMoneyText(), QStringLiteral("70.00"));
    EXPECT_EQ(balance("0000000001"), QStringLiteral("100.00"));
    EXPECT_EQ(balance("0000000002"), QStringLiteral("70.00"));
    EXPECT_EQ(balance("0000000003"), QStringLiteral("<null>")); // unset payment: untouched
    EXPECT_EQ(balance("0000000004"), QStringLiteral(" ")); // an account whose text contains ours
    EXPECT_EQ(balance("0000000005"), QStringLiteral(" "));

    // Nothing to choose: nothing is written anywhere.
    EXPECT_TRUE(storeBalances(db, QStringLiteral("   ")).changes.isEmpty());
    EXPECT_EQ(balance("0000000005"), QStringLiteral(" "));
}

TEST_F(BalanceStoreTest, NextCheckNumberOfOneAccountEveryType)
{
    // The largest number, 1500, stands on a deposit, so the result shows that the type plays no
    // part; the 9000 belongs to another account and must not count.
    add("0000000001", "101 Cash", "P", "20260301", QStringLiteral("1.00"), " ", QStringLiteral(" "), "1001");
    add("0000000002", "101 Cash", "D", "20260302", QStringLiteral(" "), "1.00", QStringLiteral(" "), "1500");
    add("0000000003", "101 Cash", "E", "20260303", QStringLiteral("2.00"), " ", QStringLiteral(" "), "1002");
    add("0000000004", "102 Bank Account", "P", "20260303", QStringLiteral("2.00"), " ", QStringLiteral(" "), "9000");
    EXPECT_EQ(nextCheckNumber(db, QStringLiteral("101 Cash")), 1501);
    EXPECT_EQ(nextCheckNumber(db, QStringLiteral("105 Petty Cash")), 1);
}

TEST_F(BalanceStoreTest, AReceiptGoesBackToUndepositedOnlyWhenNoDepositHoldsIt)
{
    db.execute(QStringLiteral("INSERT INTO Receipts (strNumber, Receipt, Undeposited) VALUES ('0000000001', 'R-1', ' ')"));
    // Both deposits list the same receipt, so releasing one of them must not free it.
    const QString item = QStringLiteral("INSERT INTO BankDeposits (BankTrans, strNumber, DocRef, Amount) VALUES (?, ?, 'R-1', '40.00')");
    db.execute(item, {QStringLiteral("0000000001"), QStringLiteral("0001")});
    db.execute(item, {QStringLiteral("0000000002"), QStringLiteral("0001")});
    const auto undeposited = [this] {
        return db.query(QStringLiteral("SELECT Undeposited FROM Receipts WHERE Receipt = 'R-1'")).text(0, QStringLiteral("Undeposited"));
    };
    // The first deposit goes: the second still holds the receipt.
    EXPECT_EQ(releaseDepositItems(db, QStringLiteral("0000000001")), QStringList{});
    EXPECT_EQ(undeposited(), QStringLiteral(" "));
    // Asking for the mark directly is refused too: the result is false and the table stays as it
    // was.
    EXPECT_FALSE(markReceiptUndeposited(db, QStringLiteral("R-1")));
    EXPECT_EQ(undeposited(), QStringLiteral(" "));
    // The last one lets it go.
    EXPECT_EQ(releaseDepositItems(db, QStringLiteral("0000000002")), QStringList{QStringLiteral("R-1")});
    EXPECT_EQ(undeposited(), QStringLiteral("yes"));
}

// The register's balance run writes each row whose stored balance is not its
// running balance, and only those: a number that begins with U+FEFF (as the
// file may hold it) and two rows under one number each get their own.
TEST_F(BalanceStoreTest, EveryStaleRowGetsItsOwnBalanceAndNoOtherIsWritten)
{
    // The mark takes the place of one leading zero, so the text has ten characters like the other
    // numbers. This row needs its own INSERT because add() takes Latin-1 text, which has no
    // U+FEFF.
    const QString marked = QChar(0xFEFF) + QStringLiteral("000000002");
    // The run is 100.00, 70.00, 65.00, 64.00, 70.00. The first and last rows already hold their
    // balance; the three between are blank and must be written.
    add("0000000001", "101 Cash", "D", "20260301", QStringLiteral(" "), "100.00", QStringLiteral("100.00"));
    db.execute(QStringLiteral("INSERT INTO BankTrans (strNumber, BankAccount, Type, DateSort, Payment, Deposit, "
                              "Balance) VALUES (?, '101 Cash', 'P', '20260302', '30.00', ' ', ' ')"),
               {marked});
    add("0000000003", "101 Cash", "P", "20260303", QStringLiteral("5.00"), " ", QStringLiteral(" "));
    add("0000000003", "101 Cash", "P", "20260304", QStringLiteral("1.00"), " ", QStringLiteral(" "));
    add("0000000004", "101 Cash", "D", "20260305", QStringLiteral(" "), "6.00", QStringLiteral("70.00"));

    const QVector<BalanceRow> read = readBalanceRows(db, QStringLiteral("101 Cash"));
    ASSERT_EQ(read.size(), 5);
    EXPECT_EQ(read.at(1).strNumber, marked) << "the mark is part of the number";

    // SQLite counts the rows changed through a connection since it was opened, so the difference
    // of two readings is what this run wrote. It works because the run uses the same connection.
    const int before = sqlite3_total_changes(db.handle());
    const BalanceResult r = storeBalances(db, QStringLiteral("101 Cash"));
    EXPECT_EQ(sqlite3_total_changes(db.handle()) - before, 3) << "the current rows are left alone";
    EXPECT_EQ(r.ending.toMoneyText(), QStringLiteral("70.00"));
    // Sorted by date because two rows share a number, while the five dates all differ.
    const data::QueryResult stored =
        db.query(QStringLiteral("SELECT strNumber, Balance FROM BankTrans ORDER BY DateSort"));
    QStringList balances;
    for (int i = 0; i < stored.rows.size(); ++i)
        balances << stored.text(i, QStringLiteral("Balance"));
    EXPECT_EQ(balances, (QStringList{"100.00", "70.00", "65.00", "64.00", "70.00"}));
    EXPECT_EQ(stored.text(1, QStringLiteral("strNumber")), marked);
    // Stored once, the run finds nothing more to write.
    EXPECT_TRUE(storeBalances(db, QStringLiteral("101 Cash")).changes.isEmpty());
}
