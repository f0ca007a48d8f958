#pragma once
// Chart-of-accounts rules: the five types and 22 categories with the texts
// the edit window shows and the texts the table stores, number ranges,
// protected accounts, the checks of a new or changed account with their
// messages, the grouped listing, and the table statements.
#include "platform/data.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qm::ledger {

inline const QString ChartTitle = QStringLiteral("Chart of Accounts");

struct AccountType {
    QString shown;  // "(100-199) Assets"
    QString stored; // "ASSETS"
    int lower = 0;
    int upper = 0;
};

struct AccountCategory {
    QString typeStored; // the stored text of its type
    QString shown;      // "100s - Cash Related Accounts"
    QString stored;     // "CASH RELATED ACCOUNTS"
    int lower = 0;      // included
    int upper = 0;      // excluded
};

// In drop-down order. Comparisons of shown and stored texts are exact.
const QList<AccountType>& accountTypes();
const QList<AccountCategory>& accountCategories();
std::optional<AccountType> typeByShown(const QString& shown);
std::optional<AccountType> typeByStored(const QString& stored);
// The categories a type's drop-down lists, in order; none for an unknown type.
QList<AccountCategory> categoriesOfType(const QString& typeShown);
// A category among those of the type shown.
std::optional<AccountCategory> categoryOfType(const QString& typeShown, const QString& categoryShown);
std::optional<AccountCategory> categoryByStored(const QString& stored);
// What choosing a type puts into the category box: "Owner`s Equity" for the
// owner's equity type, "Select Category" for the others; nullopt (box left
// alone, list emptied) for a text that is no type.
std::optional<QString> categoryPromptOfType(const QString& typeShown);

// Numeric as the number readers take it; one blank is not.
bool isAccountNumeric(const QString& number);
// The account value: the numeric text held as a 32-bit float, 0 otherwise.
float accountValue(const QString& number);

// 103, 121, 122, 202, 401, 401.1 and 401.2, compared by 32-bit value, so
// 401.10 is 401.1.
bool isProtectedAccount(const QString& number);
QStringList protectedAccounts();

// The number of a list line: trimmed, cut before the first blank; nullopt
// when that is not numeric (a type or category line, or nothing selected).
std::optional<QString> accountNumberOfLine(const QString& line);

// The account text used everywhere: number, one blank, description.
QString accountText(const QString& number, const QString& description);

// ---- Checks and their messages ------------------------------------------

struct AccountMessage {
    QString text;
    int style = 0; // buttons and icon as qm::ui::msgBox takes them
    QString title = ChartTitle;
    friend bool operator==(const AccountMessage&, const AccountMessage&) = default;
};

// Leaving the number box: one blank is left alone; otherwise the cleaned
// text goes back into the box (set `cleaned`), and a text that is neither
// one blank nor numeric is refused (keep the focus).
struct NumberCheck {
    std::optional<QString> cleaned; // nullopt: leave the box as it is
    std::optional<AccountMessage> refusal;
};
NumberCheck checkNumberBox(const QString& boxText);

// Leaving the description box: cleaned when not empty.
QString cleanDescription(const QString& boxText);

// The number box's text is one of `accountNumbers` ("101|102|...|"),
// character for character.
bool isDuplicateNumber(const QString& number, const QString& accountNumbers);
AccountMessage duplicateMessage();

// What the edit window holds when its save is pressed.
struct AccountInput {
    QString number;       // the number box
    QString typeShown;    // the type box
    QString categoryShown;
    QString description;
};

// Type, category, range, then the protected test, in that order; the first
// refusal, or nullopt when the account may be saved.
std::optional<AccountMessage> validateAccount(const AccountInput& input);
// The same without the protected test.
std::optional<AccountMessage> checkTypeCategoryRange(const AccountInput& input);
// The protected test alone (CheckAccounts).
std::optional<AccountMessage> checkProtectedForSave(const QString& number);

// The account as stored (after a validation that passed).
struct AccountRow {
    QString number;
    QString type;
    QString category;
    QString description;
    friend bool operator==(const AccountRow&, const AccountRow&) = default;
};
std::optional<AccountRow> storedAccount(const AccountInput& input);

// The five-line confirmation of a save (OK/Cancel).
AccountMessage saveConfirmation(const AccountRow& row);
// The line that lists an account: six blanks, number, blank, description.
QString accountLine(const QString& number, const QString& description);

// Deleting the selected line: "Please Select Valid Account" when it holds no
// number, else the confirmation; after OK, the protected refusal.
AccountMessage selectValidAccountMessage();
AccountMessage deleteConfirmation(const QString& selectedLine);
std::optional<AccountMessage> checkProtectedForDelete(const QString& number);

// ---- Listing ------------------------------------------------------------

struct ChartListing {
    QStringList lines;      // type, "   " category, "      " account lines
    QString accountNumbers; // "101|102|122|"
};
// Rows already in ascending number-text order.
ChartListing buildChartListing(const QList<AccountRow>& rows);
// The combo items of the journal window (type, category and account texts)
// and AccountLines ("101 Cash|102 Bank Account|...").
struct AccountPickList {
    QStringList items;
    QString accountLines;
};
AccountPickList buildAccountPickList(const QList<AccountRow>& rows);

// ---- Table --------------------------------------------------------------

// Every account with a number, in ascending number text (letter case aside).
QList<AccountRow> readChart(data::Connection& connection);
// The same rows held by a record set, each by its identity, as the chart
// window lists them: a delete takes them as they were read.
void openChart(data::Connection& connection, data::Recordset& chart);
// The rows carrying this number, as the account edit window holds them for
// its save.
void openAccount(data::Connection& connection, data::Recordset& rows, const QString& number);
// The rows such a record set shows, in its order.
QList<AccountRow> accountRows(const data::Recordset& rows);
// The insert checks inside its own write, under its lock, that no other row
// holds the number (character for character): false, nothing stored, when
// one does, whatever a list read before showed.
[[nodiscard]] bool insertAccount(data::Connection& connection, const AccountRow& row);

// Where postings name an account: a place and how many of its rows name
// it; a posting rule has no rows to count (lines 0).
struct AccountUse {
    QString place; // "General Journal", "Posting rules of Invoices, Receipts"
    int lines = 0;
    friend bool operator==(const AccountUse&, const AccountUse&) = default;
};
// Every place that names account `number` as stored now: journal lines,
// bank rows, deposit items, paychecks, vendor document rows, vendor items
// (each stored text as the journal rebuild takes it: the whole account, its
// number or its name alone, or a text beginning with its number), and the
// posting rules that post to it. Empty when nothing does. Throws DataError.
QList<AccountUse> accountUses(data::Connection& connection, const QString& number);
// Said when a delete meets such uses: the account and each place.
AccountMessage accountInUseMessage(const QString& accountText, const QList<AccountUse>& uses);

// The chart as stored at one moment: each account text ("105 Petty Cash",
// number and description trimmed) by the identity of its row.
struct ChartImage {
    QList<qint64> ids;
    QStringList numbers;
    QStringList texts;
};
ChartImage readChartImage(data::Connection& connection);

// What carrying the chart's changed accounts into the rows that name them
// did, or why it could not.
struct AccountCarry {
    QList<AccountUse> carried; // places rewritten and their rows
    // Each line a place and why its rows cannot follow; when any, nothing
    // was written.
    QStringList refused;
};
// Inside the caller's write, after the chart's rows changed from `before`
// (read in the same write) to as stored now: every stored row naming an
// account whose number or description changed, as accountUses takes the
// texts, is rewritten to name its new text, so the account keeps its
// postings. Refused, writing nothing, where a row cannot follow: the new
// text longer than its column, a text that would come to name another
// account than it does (or one that names none now), or a new number where
// the posting rules post by the old or the new one. Throws DataError.
AccountCarry carryAccountTexts(data::Connection& connection, const ChartImage& before);
// Said when such a change is refused: the account, its new text and why.
AccountMessage accountNotCarriedMessage(const QString& before, const QString& after, const QStringList& refused);

// Every row of account `number` given the new number and description, the
// rows that name it carried, in one write; the refusal's lines, nothing
// written, when it cannot be carried. Throws DataError (nothing written).
AccountCarry changeStoredAccount(data::Connection& connection, const QString& number, const QString& newNumber,
                                 const QString& newDescription);

// What a delete of an account as listed met.
enum class ListedDelete {
    Deleted,          // every row of it, as read
    ChangedElsewhere, // a row changed, or another row given its number, since: nothing deleted
    DeletedElsewhere, // no row of it is stored any more: nothing to delete
    InUse,            // postings name it: nothing deleted
};
// Deletes the rows of account `number` that `chart` (opened by openChart on
// `connection`) holds, in one write that compares each with what was read
// and finds no other row of that number, and no posting naming it (then
// `uses`, when given, says where). Refused, nothing is deleted and `chart`
// holds the rows as stored now. Any other failure throws DataError, the
// listing as it was.
ListedDelete deleteListedAccount(data::Connection& connection, data::Recordset& chart, const QString& number,
                                 QList<AccountUse>* uses = nullptr);

} // namespace qm::ledger
