#pragma once
// The one verdict of which account a text names, for every window, the
// journal rebuild and its notice alike, read as the reports read an account
// text: by the number it begins with.
#include <optional>

#include <QHash>
#include <QString>
#include <QStringList>

namespace qm::app {

// A posting account's text starts with its number ("401 Sales"); a type or
// category heading ("ASSETS", "100s - Cash Related Accounts") names nothing
// to post to.
bool isAccountText(const QString& text);

// The accounts of a chart (its entries as the lists hold them, headings
// among them), and which of them a text names. Outer blanks aside, a text
// that begins with a number names the account of that number, whatever
// words follow it ("401 Sales Income", "401 Sales", "401", "401.10 Returns"
// for 401.1), as the reports match accounts by number; a number no account
// has names none. A text without a number names the account whose name it
// is alone ("sales"), letter case aside, when no other account has that
// name. A heading, a text holding "|" and any other text name none.
class AccountChart {
public:
    AccountChart() = default;
    explicit AccountChart(const QStringList& entries);
    bool isEmpty() const { return accounts_.isEmpty(); }
    // The chart's own text of the account `text` names.
    std::optional<QString> named(const QString& text) const;

private:
    QStringList accounts_;         // the chart's texts, trimmed, in its order
    QHash<QString, int> whole_;    // case-folded text -> its first account
    QHash<double, int> byNumber_;  // number -> its first account
    QHash<QString, int> byName_;   // case-folded name -> account; -1 when shared
};

// The account of `chart` that `typed` names (AccountChart::named): what an
// account box or cell stores is that account's text as the chart writes it.
std::optional<QString> accountNamedBy(const QString& typed, const QStringList& chart);
// The same over a list written "101 Cash|102 Bank Account|".
std::optional<QString> accountNamedBy(const QString& typed, const QString& barList);
// Whether a stored text names an account of the chart: a row stored under a
// description its account does not have now still posts to it by number.
bool namesAccount(const QString& stored, const QStringList& chart);
bool namesAccount(const QString& stored, const QString& barList);
// What an account box or cell keeps when it is left holding `shown`, where
// the row stores `stored`: the text stored itself while the box still shows
// it and it names an account (its own words are the row's, never changed
// by passing through), else the chart's text of the account `shown` names;
// nothing when it names none.
std::optional<QString> accountToKeep(const QString& shown, const QString& stored, const QStringList& chart);
std::optional<QString> accountToKeep(const QString& shown, const QString& stored, const QString& barList);

inline const QString kInvalidAccountMessage = QStringLiteral("Please select a valid Account Description");
inline const QString kInvalidAccountTitle = QStringLiteral("Chart of Accounts");

// A save refused for a posting row (`row`: "Deposit item 2", "Line 3")
// with an amount and no account of the chart; `account`, the text the row
// holds, is named when it is not blank.
QString rowWithoutAccountMessage(const QString& row, const QString& account = QString());

} // namespace qm::app
