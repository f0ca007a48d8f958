#pragma once
// The statements and texts of the card-file windows: which rows a list
// entry or a search reads, the next record number, the position label and
// the values of a new record. Table and column names come from the windows'
// own configuration; every value is a bound parameter.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace qm::data {
class Connection;
}

namespace qm::forms {

inline const QString kListAllAlphabetical = QStringLiteral("List All - Alphabetical");

// "List All - Alphabetical", then "A" to "Z".
QStringList listEntries();

struct Statement {
    QString sql;
    QVariantList params;
};

// Every row with a record number.
Statement allRowsStatement(const QString& table);

// The list for an entry of the list combo: all rows, or the names beginning
// with one character (either case). nullopt for any other text.
std::optional<Statement> listStatement(const QString& table, const QString& nameColumn,
                                       const QString& entry);

// One search box: its column and its text as it stands.
struct SearchTerm {
    QString column;
    QString text;
};

// Every box whose trimmed text is not empty must occur within its column
// ("%" and "_" typed by the user stay wildcards); with no such box the
// statement lists nothing.
Statement searchStatement(const QString& table, const QList<SearchTerm>& terms);

// The same statement reading only `columns` (quoted) in place of "*".
// Unchanged when `columns` is empty.
Statement selectingColumns(Statement statement, const QStringList& columns);
// The table's columns without the secret ones; empty when none is secret.
QStringList readableColumns(const QStringList& tableColumns, const QStringList& secretColumns);

// The record numbers a new number is drawn from.
QString numbersStatement(const QString& table);

// 1 + the largest number among the texts that read as numbers, as 10
// digits; "0000000001" when none does. nullopt when the next number would
// need more than 10 digits.
std::optional<QString> nextRecordNumber(const QStringList& numbers);

// The number a new card of `table` is stored under: nextRecordNumber of the
// numbers stored, passing over every number that rows elsewhere still name
// (a deleted employee's paychecks), so that a new card never takes over
// another's history. Runs inside the write that stores the card, under its
// lock. nullopt when no number of 10 digits is left. Throws DataError.
std::optional<QString> drawCardNumber(data::Connection& connection, const QString& table);

// The position of the current row ("0" when there is none) and the label
// made of it: "3 of 17", "0 of 0".
QString positionCaption(int absolutePosition);
QString recordCountText(const QString& caption, int count);

// Said when a card is saved without its name: the box by its caption.
struct NamelessCard {
    QString text;
    QString title;
};
NamelessCard namelessCardMessage(const QString& nameCaption, const QString& recordNoun);

// Said once after a new card was stored under another number than the one
// it showed (another record took that number meanwhile): both numbers.
struct RenumberedCard {
    QString text;
    QString title;
};
RenumberedCard renumberedCardMessage(const QString& recordNoun, const QString& shown, const QString& stored);

// A new record: the number, "USA" in Country, " " in every other column.
QList<QPair<QString, QString>> newRowValues(const QStringList& columns, const QString& number);

} // namespace qm::forms
