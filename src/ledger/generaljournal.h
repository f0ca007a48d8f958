#pragma once
// General journal entry rules: entry and row numbers, the rows a new entry
// or line starts with, the amount and explanation forms, the account test,
// and the balance test with its warnings. Plain functions, plus the few
// statements that write whole entries.
#include "app/accountentry.h"
#include "platform/data.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qm::ledger {

// ---- Numbers ----------------------------------------------------------------

// The entry number of a DocRef: every "GJ-" removed (letter case counts),
// the rest read as a number (rounded to a whole one). nullopt when the rest
// is not numeric.
std::optional<qint64> entryNumberOf(const QString& docRef);
// "GJ-" + 1 + the largest entry number among docRefs ("GJ-1" when none).
QString nextEntryDocRef(const QStringList& docRefs);
// 1 + the largest numeric strNumber, ten digits with leading zeros.
QString nextRowNumber(const QStringList& strNumbers);

// ---- Field forms ---------------------------------------------------------------

// 2,000,000,000 plus the amount as plain numeric text: 2000000050,
// 1999998765.44, 2000000012.5.
QString amountSortText(Money amount);
// Stored money text: 1,234.56 / (1,234.56).
QString amountText(Money amount);
// The value of an amount text; nullopt when not numeric (" " included).
std::optional<Money> amountValue(const QString& text);

// The explanation box when left: apostrophes to backquotes, every "|" to one
// blank, trimmed, empty to " ". One blank stays as it is.
QString cleanExplanation(const QString& text);

// Leaving the amount box: one blank is left alone; otherwise the text is
// cleaned, and a numeric one put into money form. `valid` is false for a
// text that is neither one blank nor numeric (keep the focus).
struct AmountCheck {
    QString text;     // what the box then shows
    bool valid = true;
    bool numeric = false; // AmountSort is to be set
    QString message{}; // why it is not valid
    QString title{};   // and the title it is said under
};
// The box as it is heard and named in its refusals, and its column's width.
inline const QString kAmountName = QStringLiteral("Amount");
inline constexpr int kAmountWidth = 16;
// The largest amount a line takes, the one every refusal of a number too
// large names: its AmountSort (2,000,000,000 plus the amount, as stored
// files hold it) keeps ten whole digits, so that the sort texts order as the
// amounts do. The column's width keeps the smallest above -1,000,000,000.
inline constexpr Money kLargestLineAmount = Money::fromRaw(79'999'999'999'900);
AmountCheck checkAmountBox(const QString& boxText);

// The sign switch of the two options: the amount with the wanted sign, or
// nullopt when it already has it (or is not numeric). Increase wants zero or
// more, decrease below zero.
std::optional<Money> withSign(const QString& amountText, bool increase);

inline const QString InvalidAccountMessage = QStringLiteral("Please select a valid Account Description");
// An accepted account text is cut to the column's 72 characters.
QString fittedAccountText(const QString& text);

// ---- Rows ---------------------------------------------------------------------

struct JournalRow {
    QString strNumber, DateSort, DateTrans, DocRef, Description, Explanation, AmountSort, Amount;
    friend bool operator==(const JournalRow&, const JournalRow&) = default;
};
// The first line of a new entry: dated `date`, everything else " ".
JournalRow newEntryRow(const QString& rowNumber, const QString& docRef, const QDate& date);
// A new line of an open entry: the entry's date when it has one (unset
// otherwise), its explanation, account and amounts " ".
JournalRow newLineRow(const QString& rowNumber, const QString& docRef,
                      const std::optional<QDate>& date, const QString& explanation);

// ---- Balance --------------------------------------------------------------------

struct BalanceLine {
    QString description; // account text
    QString amount;      // stored money text
};

struct BalanceResult {
    Money assetTotal, liabilityTotal, equityTotal, imbalance;
    bool assetMark = false, liabilityMark = false, equityMark = false;
    int lineCount = 0;
    bool isBalanced() const { return imbalance.isZero(); }
    // The warning to show, "" when none. Fewer than two lines always warns.
    QString warning() const;
};
inline const QString BalanceWarningTitle = QStringLiteral("WARNING");

// Each line counted by the number of the account its text names in
// `chart` (app::AccountChart, as the rebuild posts it), or by the number its
// text begins with when it names none or no chart is given.
BalanceResult checkJournalBalance(const QList<BalanceLine>& lines, const app::AccountChart& chart = {});

// ---- Messages -------------------------------------------------------------------

inline const QString GeneralJournalTitle = QStringLiteral("General Journal");
QString newEntryQuestion();    // title "New Journal Entry"
QString deleteEntryQuestion(const QString& docRef); // title "Delete Journal Entry"
QString deleteLineQuestion();  // title "General Journal Entry"
QString selectEntryToEditMessage();
QString selectEntryToDeleteMessage();

// Leaving an entry that does not balance, from the entry tab. What the
// question says follows what the file holds: whether the entry balances as
// stored, and what the window still holds unsaved. `closing`: the window
// closes; else the list comes.
inline const QString kStoredUnbalancedTitle = QStringLiteral("Entry Not Balanced");
// Nothing unsaved: the entry is stored as shown. OK leaves it, Cancel stays.
QString storedUnbalancedQuestion(const QString& docRef);
// Edits not saved yet, the entry as shown unbalanced with them: Yes stores
// them and stays, No drops them and closes, Cancel stays. Title "Changes Not
// Saved".
QString unsavedUnbalancedQuestion(const QString& docRef, bool storedBalances);
// Edits a save refused: Yes saves again, No drops them, Cancel stays. The
// window's own words, and what No leaves stored when that is unbalanced.
QString refusedLinesQuestion(const QString& docRef, bool storedBalances, bool closing);

// ---- Table --------------------------------------------------------------------

// Every DocRef like "GJ-%" and every strNumber of the table.
QStringList readEntryDocRefs(data::Connection& connection);
QStringList readRowNumbers(data::Connection& connection);

// A new entry of one line dated `date`, numbered inside one transaction so
// that its numbers are drawn and used together. Returns its DocRef.
QString createEntry(data::Connection& connection, const QDate& date);
// The entry's date and explanation are every line's. Typed, they are
// written into each line `lines` holds (the date's DateSort and DateTrans
// " " for none), so that the write compares each line with what was read.
void setEntryExplanation(data::Recordset& lines, const QString& explanation);
void setEntryDate(data::Recordset& lines, const std::optional<QDate>& date);
// Inside the write of such a change: refuses it as a change made elsewhere
// when the entry has more lines stored than `linesRead` (another
// workstation added one since), which would go without it.
void requireEveryLineRead(data::Connection& connection, const QString& docRef, int linesRead);
// Inside the write that adds a line to an entry read with lines: true when
// no line of it is stored any more (deleted at another workstation), which
// the added line would bring back unasked.
bool entryDeletedSince(data::Connection& connection, const QString& docRef);
// Stores an entry another workstation deleted again, as shown: every line
// of `lines`, under the entry's own DocRef where no line holds it by now,
// else the next entry's, each line under its own number where that is still
// free, else the next; in one transaction. Returns the DocRef it has now.
QString storeEntryAgain(data::Connection& connection, const QString& docRef, QList<JournalRow> lines);
// Whether the entry's lines balance as they were read or last stored: the
// values read of every line but those added and not stored yet.
bool storedLinesBalance(const data::Recordset& lines, const app::AccountChart& chart = {});

// What a delete of an entry as listed met.
enum class EntryDelete {
    Deleted,          // every line of it, as read
    ChangedElsewhere, // a line changed, or another line added, since: nothing deleted
    DeletedElsewhere, // no line of it is stored any more: nothing to delete
};
// Deletes the lines of entry `docRef` that `list` (read on `connection`)
// holds, those its filter hides too, in one write that compares each with
// what was read and finds no other line of the entry. Refused, nothing is
// deleted and `list` holds the lines as stored now; any other failure
// throws DataError. The filter is kept.
EntryDelete deleteListedEntry(data::Connection& connection, data::Recordset& list, const QString& docRef);

} // namespace qm::ledger
