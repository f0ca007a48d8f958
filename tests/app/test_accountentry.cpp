// The one verdict of which account a text names: every window's, the
// journal rebuild's and its notice's.
#include <gtest/gtest.h>

#include "app/accountentry.h"

using namespace qm::app;

TEST(AccountEntry, AnAccountIsNamedByTheNumberATextBeginsWithOrByItsOwnName)
{
    const QStringList chart{"ASSETS", "100s - Cash Related Accounts", " 101 Cash", "102 Bank Account",
                            "103 Petty Cash", "401 Sales", "401.1 Sales Returns and Allowances",
                            "311 Owner`s, Capital", "600 Supplies", "601 Supplies"};
    const struct {
        const char* typed;
        const char* account; // nullptr: names none
    } cases[] = {
        {"101 Cash", "101 Cash"},
        {"  102 bank account ", "102 Bank Account"}, // letter case and outer blanks aside
        {"101", "101 Cash"},                         // its number
        {"401", "401 Sales"},                        // not 401.1
        {"401.1", "401.1 Sales Returns and Allowances"},
        {"Cash", "101 Cash"},                        // its own name, which no other has
        {"owner`s, capital", "311 Owner`s, Capital"},
        {"Supplies", nullptr},                       // two accounts have that name
        {"10", nullptr},                             // a part of a number
        {"1 Cash", nullptr},
        {"Bank", nullptr},                           // a part of a name
        // Its number names it, whatever words follow, as the reports read
        // an account text.
        {"101 Cas", "101 Cash"},
        {"401 Sales Income", "401 Sales"},
        {"401.10 Returns", "401.1 Sales Returns and Allowances"},
        {"0102 Checking", "102 Bank Account"},
        {"999 Cash", nullptr},                       // a number no account has names none
        {"Cash 101", nullptr},                       // words first: no name, no number
        {"ASSETS", nullptr},                         // headings name nothing to post to
        {"100s - Cash Related Accounts", nullptr},
        {"100s", nullptr},
        {"Cash|102 Bank Account", nullptr},          // spans two entries through the bar
        {"999", nullptr},
        {"999 Nothing", nullptr},
        {" ", nullptr},
        {"", nullptr},
    };
    const QString barList = chart.join(u'|') + u'|';
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<QString> want = c.account ? std::optional<QString>(QString::fromUtf8(c.account))
                                                       : std::nullopt;
        EXPECT_EQ(accountNamedBy(QString::fromUtf8(c.typed), chart), want);
        EXPECT_EQ(accountNamedBy(QString::fromUtf8(c.typed), barList), want);
    }

    // Stored, a text names its account by the same verdict, in whatever
    // words; a box passed through keeps the row's own words, and a text
    // typed over them is stored as the chart writes its account.
    EXPECT_TRUE(namesAccount(" 401 Sales ", chart));
    EXPECT_TRUE(namesAccount("311 Owner`s, Capital", barList));
    EXPECT_TRUE(namesAccount("401", chart));
    EXPECT_TRUE(namesAccount("401 Sales Income", chart));
    EXPECT_FALSE(namesAccount("108 Gone Bank", chart));
    EXPECT_FALSE(namesAccount(" ", chart));
    EXPECT_FALSE(namesAccount("ASSETS", chart));
    EXPECT_EQ(accountToKeep("401 Sales Income", "401 Sales Income", chart), QStringLiteral("401 Sales Income"));
    EXPECT_EQ(accountToKeep("401 Sales Income", "401 Sales Revenue", chart), QStringLiteral("401 Sales"));
    EXPECT_EQ(accountToKeep("401", "401", barList), QStringLiteral("401"));
    EXPECT_EQ(accountToKeep("108 Gone Bank", "108 Gone Bank", chart), std::nullopt);

    EXPECT_TRUE(isAccountText("401.1 Sales Returns and Allowances"));
    EXPECT_FALSE(isAccountText("ASSETS"));
    EXPECT_FALSE(isAccountText(" "));
}

// A name that begins other accounts' names ("Purchases", "Purchases
// Returns") is the one account of that whole name, wherever it stands in the
// list; a part of it is no name, every time.
TEST(AccountEntry, ANameThatBeginsOtherNamesIsTakenWholeWhateverTheOrder)
{
    QStringList chart{"EXPENSES", "502 Purchases Returns", "503 Purchases Discounts", "501 Purchases",
                      "504 Purchases - Freight"};
    for (int turn = 0; turn < chart.size(); ++turn) {
        SCOPED_TRACE(chart.join(u',').toStdString());
        EXPECT_EQ(accountNamedBy(QStringLiteral("Purchases"), chart), QStringLiteral("501 Purchases"));
        EXPECT_EQ(accountNamedBy(QStringLiteral(" PURCHASES "), chart), QStringLiteral("501 Purchases"));
        EXPECT_EQ(accountNamedBy(QStringLiteral("purchases returns"), chart), QStringLiteral("502 Purchases Returns"));
        EXPECT_EQ(accountNamedBy(QStringLiteral("Purchases - Freight"), chart),
                  QStringLiteral("504 Purchases - Freight"));
        EXPECT_EQ(accountNamedBy(QStringLiteral("Purchase"), chart), std::nullopt);
        EXPECT_EQ(accountNamedBy(QStringLiteral("Purchases R"), chart), std::nullopt);
        chart.move(0, chart.size() - 1);
    }
    // Without the account of that whole name, the name names none.
    chart.removeAll(QStringLiteral("501 Purchases"));
    EXPECT_EQ(accountNamedBy(QStringLiteral("Purchases"), chart), std::nullopt);
}
