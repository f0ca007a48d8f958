// The write path's plain rules: which posting row a write refuses.
#include "forms/postingwrite.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/data.h"
#include "platform/schemabuilder.h"

using namespace qm;
using namespace qm::forms;

namespace {

const QStringList kChart = {QStringLiteral("ASSETS"), QStringLiteral("101 Cash"), QStringLiteral("102 Bank Account"),
                            QStringLiteral("INCOME"), QStringLiteral("401 Sales")};

struct RefusalCase {
    const char* name;
    QList<PostingRow> rows;
    int refused;              // -1: none
    const char* named = nullptr; // the account the refusal names, when the row holds one
};

// A row with an amount and no account of the chart is refused: a blank one
// is asked for its account, a text the chart lacks is named so the user
// knows which to mend.
TEST(PostingRefusal, FirstRowWithAnAmountAndNoAccountOfTheChart)
{
    const QString blank = QStringLiteral(" ");
    const RefusalCase cases[] = {
        {"no rows", {}, -1},
        {"every row names its account",
         {{"10.00", "101 Cash", "Row 1"}, {"(5.00)", "401 Sales", "Row 2"}}, -1},
        {"blank account, no amount", {{blank, blank, "Row 1"}, {"0.00", "", "Row 2"}}, -1},
        {"text that is no amount posts nothing", {{"abc", "", "Row 1"}}, -1},
        {"blank account", {{"10.00", "101 Cash", "Row 1"}, {"10.00", blank, "Row 2"}}, 1},
        {"negative amount", {{"(1.00)", "", "Row 1"}}, 0},
        {"a heading is no account", {{"1", "ASSETS", "Row 1"}}, 0, "ASSETS"},
        // A stored text names its account as the reports read it: by the
        // number it begins with, whatever words follow.
        {"number alone", {{"1", "101", "Row 1"}}, -1},
        {"other words after an account's number", {{"1", " 401 Sales Income ", "Line 1"}}, -1},
        {"a number the chart lacks", {{"1", " 108 Gone Bank ", "Line 1"}}, 0, "108 Gone Bank"},
        {"a word naming no account", {{"1", "Gone", "Line 1"}}, 0, "Gone"},
        {"the first of two", {{"1", "", "Row 1"}, {"2", "", "Row 2"}}, 0},
        {"amount with blanks around", {{" 12.50 ", "", "Row 1"}}, 0},
    };
    for (const RefusalCase& c : cases) {
        const std::optional<PostingRefusal> r = postingRefusal(c.rows, kChart);
        ASSERT_EQ(r ? r->row : -1, c.refused) << c.name;
        if (!r)
            continue;
        EXPECT_EQ(r->label, c.rows.at(c.refused).label) << c.name;
        const QString expected =
            c.named ? r->label + QStringLiteral(" has an amount and the account \"%1\", which is not in the chart "
                                                "of accounts: nothing was saved.\r\nPick an account from the chart "
                                                "in its place.")
                                     .arg(QString::fromUtf8(c.named))
                    : r->label + QStringLiteral(" has an amount but no account of the chart: nothing was saved.\r\n"
                                                "Please select a valid Account Description");
        EXPECT_EQ(r->message, expected) << c.name;
    }
}

TEST(PostingRefusal, LabelsRowsByTheirPlace)
{
    const QList<PostingRow> rows = postingRows({QStringLiteral("1.00"), QStringLiteral("2.00")},
                                               {QStringLiteral("101 Cash")}, QStringLiteral("Deposit item"));
    ASSERT_EQ(rows.size(), 2);
    const std::optional<PostingRefusal> r = postingRefusal(rows, kChart);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->label, QStringLiteral("Deposit item 2"));
    // A window's own reading of its accounts stands in for the chart.
    EXPECT_FALSE(postingRefusal(rows, [](const QString&) { return true; }));
}

// Three item rows as stored by another program: the last row's amount is
// not its product.
class ItemRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const data::TableDef items{QStringLiteral("Items"),
                                   {{QStringLiteral("strNumber"), 4},
                                    {QStringLiteral("Quantity"), 16},
                                    {QStringLiteral("UnitPrice"), 16},
                                    {QStringLiteral("Amount"), 16}}};
        const QString path = dir.filePath(QStringLiteral("DB.mdb"));
        data::createDatabase(path, {items});
        db = data::Connection::openFile(path);
        for (const char* row : {"('0001', '3', '10.00', '30.00')", "('0002', '2', '5.00', '10.00')",
                                "('0003', '1', '4.00', 'n/a')"})
            db.execute(QStringLiteral("INSERT INTO Items VALUES %1").arg(QLatin1String(row)));
        rs.open(db, QStringLiteral("SELECT * FROM Items ORDER BY strNumber"));
        amount = rs.fieldIndex(QStringLiteral("Amount"));
    }
    void TearDown() override
    {
        rs.close();
        db.close();
    }

    QTemporaryDir dir;
    data::Connection db;
    data::Recordset rs;
    int amount = -1;
};

// Before a write each row's amount is worked from its own quantity and price
// where any of the three is this window's own; rows as stored keep theirs.
TEST_F(ItemRows, AnAmountChangedHereWithoutItsQuantityOrPriceIsWorkedFromThem)
{
    // Row 1's amount changed alone (a typed quantity never taken), row 2's
    // quantity taken.
    rs.setValueAt(0, amount, QStringLiteral("70.00"));
    rs.setValueAt(1, rs.fieldIndex(QStringLiteral("Quantity")), QStringLiteral("4"));

    const RederivedRows r = rederiveLineAmounts(rs);
    EXPECT_EQ(r.refused, -1);
    EXPECT_EQ(r.changed, (QList<int>{0, 1}));
    EXPECT_EQ(rs.valueAt(0, amount).toString(), QStringLiteral("30.00"));
    EXPECT_EQ(rs.valueAt(1, amount).toString(), QStringLiteral("20.00"));
    EXPECT_EQ(rs.valueAt(2, amount).toString(), QStringLiteral("n/a")) << "as stored, left alone";
}

// The write stores no amount that would not read back as the number shown:
// a word or a number past the money range is refused naming its field; a
// blank, an amount, and what was stored already pass.
TEST_F(ItemRows, AnAmountChangedHereMustReadBackAsANumber)
{
    const QStringList amounts{QStringLiteral("UnitPrice"), QStringLiteral("Amount")};
    EXPECT_NO_THROW(requireAmountsReadBack(rs, amounts)) << "row 3's word is as stored";
    rs.setValueAt(0, amount, QStringLiteral(" "));
    rs.setValueAt(1, amount, QStringLiteral("(1,000.00)"));
    EXPECT_NO_THROW(requireAmountsReadBack(rs, amounts));

    for (const char* text : {"abc", "71.0071.00", "1E400", "9E15"}) {
        SCOPED_TRACE(text);
        rs.setValueAt(0, rs.fieldIndex(QStringLiteral("UnitPrice")), QString::fromLatin1(text));
        try {
            requireAmountsReadBack(rs, amounts);
            ADD_FAILURE() << "not refused";
        } catch (const data::DataError& e) {
            EXPECT_EQ(e.kind(), data::ErrorKind::Constraint);
            EXPECT_TRUE(e.message().contains(QStringLiteral("UnitPrice"))) << e.message().toStdString();
        }
    }
}

// Inside a write, every account text a row stores anew is judged against
// the chart as stored then, by the one verdict: a text naming an account by
// its number passes whatever its words, a blank passes (no account yet), a
// text as read is not the write's to judge; an account the chart no longer
// holds is refused, naming the row, the box and the text.
TEST(ChartAccountsInTheWrite, EveryTextStoredAnewNamesAnAccountOfTheChartAsStoredThen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("DB.mdb"));
    data::createDatabase(path, {{QStringLiteral("ChartofAccounts"),
                                 {{QStringLiteral("AccountNumber"), 24},
                                  {QStringLiteral("AccountType"), 72},
                                  {QStringLiteral("AccountCategory"), 72},
                                  {QStringLiteral("AccountDescription"), 72}}},
                                {QStringLiteral("VendorInvoiceItems"),
                                 {{QStringLiteral("strNumber"), 10}, {QStringLiteral("Account"), 72}}}});
    data::Connection db = data::Connection::openFile(path);
    for (const char* account : {"('101', 'ASSETS', 'CASH', 'Cash')", "('110', 'ASSETS', 'CASH', 'Unused One')",
                                "('401', 'REVENUES', 'SALES', 'Sales')"})
        db.execute(QStringLiteral("INSERT INTO ChartofAccounts VALUES %1").arg(QLatin1String(account)));
    // Row 2 as another program left it, naming no account.
    for (const char* row : {"('0001', '101 Cash')", "('0002', '9 Nowhere')"})
        db.execute(QStringLiteral("INSERT INTO VendorInvoiceItems VALUES %1").arg(QLatin1String(row)));
    // Another workstation deletes 110 after the window listed it.
    db.execute(QStringLiteral("DELETE FROM ChartofAccounts WHERE AccountNumber = '110'"));

    const struct {
        const char* name;
        const char* row1;    // row 1's account as the window would store it
        const char* added;   // a row added here; nullptr: none
        const char* refused; // the refusal's place and text; nullptr: passes
    } cases[] = {
        {"as read", "101 Cash", nullptr, nullptr},
        {"another account of the chart", "401 Sales", nullptr, nullptr},
        {"other words after its number", "401 Sales Income", nullptr, nullptr},
        {"emptied", " ", nullptr, nullptr},
        {"an added row", "101 Cash", "401", nullptr},
        {"an account the chart has no more", "110 Unused One", nullptr, "Row 1, Account: \"110 Unused One\""},
        {"an added row naming none", "101 Cash", "Gone", "Row 3, Account: \"Gone\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data::Recordset rs;
        rs.open(db, QStringLiteral("SELECT * FROM VendorInvoiceItems ORDER BY strNumber"));
        rs.setValueAt(0, rs.fieldIndex(QStringLiteral("Account")), QString::fromLatin1(c.row1));
        if (c.added) {
            rs.addNew();
            rs.setField(QStringLiteral("strNumber"), QStringLiteral("0003"));
            rs.setField(QStringLiteral("Account"), QString::fromLatin1(c.added));
            rs.update();
        }
        try {
            requireChartAccounts(db, rs);
            EXPECT_EQ(c.refused, nullptr) << "passed";
        } catch (const data::DataError& e) {
            ASSERT_NE(c.refused, nullptr) << e.message().toStdString();
            EXPECT_EQ(e.kind(), data::ErrorKind::Constraint);
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(c.refused)
                                               + QStringLiteral(" is no account of the Chart of Accounts now")))
                << e.message().toStdString();
        }
        rs.close();
    }
}

} // namespace
