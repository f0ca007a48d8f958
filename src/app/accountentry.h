#pragma once
// The one reading of an account typed or picked into an account box or
// cell, for every window: the chart's own text of the account it names, or
// nothing when it names none.
#include <optional>

#include <QString>
#include <QStringList>

namespace qm::app {

// A posting account's text starts with its number ("401 Sales"); a type or
// category heading ("ASSETS", "100s - Cash Related Accounts") names nothing
// to post to.
bool isAccountText(const QString& text);

// The account of `chart` (its entries as the lists hold them, headings
// among them) that `typed` names: the whole text ("401 Sales"), the number
// alone ("401") or the name alone ("Sales", when no other account has that
// name), letter case and outer blanks aside. A part of a text, a heading,
// or anything spanning two entries names none.
std::optional<QString> accountNamedBy(const QString& typed, const QStringList& chart);
// The same over a list written "101 Cash|102 Bank Account|".
std::optional<QString> accountNamedBy(const QString& typed, const QString& barList);
// A stored account: the chart's own text of one of its accounts (outer
// blanks aside), as every box and cell stores it.
bool isChartAccount(const QString& stored, const QStringList& chart);
bool isChartAccount(const QString& stored, const QString& barList);

inline const QString kInvalidAccountMessage = QStringLiteral("Please select a valid Account Description");
inline const QString kInvalidAccountTitle = QStringLiteral("Chart of Accounts");

// A save refused for a posting row (`row`: "Deposit item 2", "Line 3")
// with an amount and no account of the chart; `account`, the text the row
// holds, is named when it is not blank.
QString rowWithoutAccountMessage(const QString& row, const QString& account = QString());

} // namespace qm::app
