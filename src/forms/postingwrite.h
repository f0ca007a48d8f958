#pragma once
// The one write path of posting documents: what every write checks before
// anything is stored, and what it works out from the rows it stores. Plain
// functions over texts as the windows' boxes and record sets hold them, so
// that every window and every trigger of a write (a save, a tab, closing, a
// box left, the grid's new line, a conflict's second save, storing again)
// asks the same rules.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/money.h"

namespace qm::data {
class Connection;
class Recordset;
}

namespace qm::forms {

// ---- Posting rows ----------------------------------------------------------

// One row that posts its amount to an account: a document's item row, a
// deposit item, a payment, a journal line.
struct PostingRow {
    QString amount;  // as shown or stored ("10.00", "(5.00)", " ")
    QString account; // the account text as shown or stored
    QString label;   // how the refusal names it: "Row 1", "Deposit item 2"
};

// A write refused for a row with an amount and no account.
struct PostingRefusal {
    int row = -1;    // index into the rows given
    QString label;   // that row's label
    QString message; // "Row 1 has an amount but no account of the chart: nothing was saved." ...,
                     // naming the account the row holds when the chart lacks it
};

// The amount a row posts: nil for a blank or non-numeric text.
Money postedAmount(const QString& amount);

// The first row with an amount that is not nil whose account `isAccount`
// refuses; none when every such row names its account.
std::optional<PostingRefusal> postingRefusal(const QList<PostingRow>& rows,
                                             const std::function<bool(const QString& account)>& isAccount);
// The same against the chart (its entries as the lists hold them, headings
// among them): a row's account is any text naming one of its accounts
// (app::namesAccount).
std::optional<PostingRefusal> postingRefusal(const QList<PostingRow>& rows, const QStringList& chart);

// Rows labelled "<prefix> 1", "<prefix> 2", ... from parallel lists of
// amounts and accounts.
QList<PostingRow> postingRows(const QStringList& amounts, const QStringList& accounts, const QString& prefix);

// Inside a write, before `rows` stores its batch: every account text a row
// of it stores anew (added here, or changed since it was read) names an
// account of the chart as stored now, read under the write's lock, as the
// chart's delete asks for the account's uses under its own; so an account
// deleted at another workstation between its pick and the save is never
// stored unsaid. Texts the rows hold as read are not this write's to
// judge. Throws data::DataError (Constraint), naming the row, the box and
// the text, when one names none.
void requireChartAccounts(data::Connection& connection, const data::Recordset& rows);

// ---- Amounts worked out from the rows ---------------------------------------

// A row's amount as the document windows compute it: quantity x unit price,
// each as the row will store it (a whole quantity, a money price); " " when
// either is no number; none when the product passes the amount limit.
std::optional<QString> derivedLineAmount(const QString& quantity, const QString& unitPrice);

struct RederivedRows {
    QList<int> changed; // rows whose Amount was set
    int refused = -1;   // the first row whose amount passes the limit (left as it was)
};
// Each item row whose quantity, unit price or amount is this set's own
// (added here, or changed since it was read, a merge after a conflict
// included) takes the amount worked from its quantity and price; rows as
// stored keep the amount stored with them.
RederivedRows rederiveLineAmounts(data::Recordset& items);

// The sum of the rows' Amount cells (no amount reads as nil).
Money rowsTotal(const data::Recordset& items);

// Every amount of `columns` that a row of `rows` changed here reads back as
// a number: blank, or an amount. Throws data::DataError naming the first
// field that would not (a word, a number past the money range). One wider
// than its column the record set refuses itself; none is ever cut.
void requireAmountsReadBack(const data::Recordset& rows, const QStringList& columns);

} // namespace qm::forms
