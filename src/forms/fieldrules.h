#pragma once
// What the boxes of the card-file windows do with their text: the cleaner a
// box applies when it is left and the one the save applies, the checks that
// keep the focus in a box, and the account check of the vendor items.
// Plain text functions; the windows only call them.
#include <QString>
#include <QStringList>
#include <optional>

namespace qm::forms {

inline const QString kBlank = QStringLiteral(" ");

enum class Cleaner {
    Text,     // FilterText
    Name,     // FilterName
    Phone,    // FilterPhone
    State,    // FilterState
    Currency, // FilterCurrency
    Date,     // FilterDate
};

// The cleaner applied to a copy of the text.
QString cleaned(Cleaner cleaner, const QString& text);

// What leaving a box does.
enum class LeaveRule {
    Clean,       // the box's cleaner, written back
    CleanAndCut, // FilterText, then cut to the box's width
    UnitPrice,   // money check: a number becomes money text, anything else is refused
    Account,     // the account check, made by the window (it needs the chart)
};

struct LeaveResult {
    QString text;         // what the box shows afterwards
    bool refused = false; // the focus stays and the message is shown
    QString message{};    // what a refusal says; empty: kCurrencyMessage
};

// The Validate step of a box. A text that is exactly " " is left alone.
// `width` is the number of characters the column holds (0: no limit).
// The unit price refuses a money text its column could not hold, saying
// how large a price may be.
LeaveResult leaveText(LeaveRule rule, Cleaner cleaner, int width, const QString& text);

// The value the save writes for a field, or nullopt for a field holding
// exactly " " (not written). The result always fits `width`: a money text
// too long for the column is stored as typed, cleaned; a date text too long
// for it (a year outside the century window) is not written.
std::optional<QString> savedValue(Cleaner cleaner, int width, const QString& text);

// The unit price message.
inline const QString kCurrencyMessage = QStringLiteral("Please enter a valid currency amount.");
inline const QString kCurrencyTitle = QStringLiteral("Currency");

// ---- Marking the shown record as changed ---------------------------------

enum class ChangeRule {
    WhileFileTabSelected, // only edits made on the File/Edit page count
    Always,               // every change of a field's text, the binding's included
};
bool changeMarksRecord(ChangeRule rule, bool fileTabSelected);

// ---- Accounts of vendor items ----------------------------------------------

inline const QString kAccountMessage = QStringLiteral("Please select a valid Account Description");
inline const QString kAccountTitle = QStringLiteral("Chart of Accounts");

struct ChartRow {
    QString number;
    QString type;
    QString category;
    QString description;
};

struct AccountListing {
    QStringList lines;   // the pick list: type and category headings, account texts
    QString accountList; // every account text followed by "|"
};

// Rows in the order of their account number text; a heading line is added
// whenever the type, and (independently) the category, differs from the
// row before.
AccountListing buildAccountListing(const QList<ChartRow>& rows);
// Sorts by the text of the account number ("401.1" between "401" and "402").
void sortChartRows(QList<ChartRow>& rows);

// The text names an account of the list as every account box reads one:
// by the number it begins with, or by its own name (app::AccountChart).
bool accountAccepted(const QString& accountList, const QString& text);
// The list's own text of that account; nullopt when the text names none.
std::optional<QString> acceptedAccount(const QString& accountList, const QString& text);

// ---- Pick lists from the default-data cache --------------------------------

// Elements 1..count whose tag (text through the first "|") equals `tag`.
// ItemValue: the text after the tag up to the next "|", skipping elements
// with nothing after the tag. WholeRest: all that follows the tag.
enum class CacheEntry { ItemValue, WholeRest };
QStringList cacheEntries(const QStringList& array, int count, const QString& tag, CacheEntry how);

} // namespace qm::forms
