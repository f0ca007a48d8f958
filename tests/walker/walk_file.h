#pragma once
// The company file as the walker reads it after each step: every row of
// every table by its rowid, and the rules the books keep whatever the
// windows did (books_check.h, and what a walk adds to it).
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/data.h"
#include "walk.h"

namespace qm::walk {

struct FileImage {
    QMap<QString, QStringList> columns;            // table -> its columns
    QMap<QString, QMap<qint64, QStringList>> rows; // table -> rowid -> values
    bool operator==(const FileImage& other) const { return rows == other.rows; }
    // The value of a column, "" when the row or column is missing.
    QString value(const QString& table, qint64 rowid, const QString& column) const;
    int columnOf(const QString& table, const QString& column) const;
};

inline const QString kNull = QStringLiteral("<NULL>");

FileImage readImage(data::Connection& connection);

// What differs between two images, one line a change ("Invoices 1: Notes
// \" \" -> \"x\""), for `tables` only when given, leaving out `ignored`
// ("BankTrans.Reconcile").
QStringList differences(const FileImage& before, const FileImage& after, const QSet<QString>& tables = {},
                        const QSet<QString>& ignored = {});

// What the walk knows beside the file, for the rules that need it.
struct WalkFacts {
    // Documents (header table -> strNumber) made during the step: their blank
    // rows are New's own.
    QSet<QString> madeInStep;
};

// The rules that hold after every step, the file as it is now against the
// file before the step (`before`) and at the start of the walk (`start`):
// the books (books_check.h), PRAGMA integrity_check, one number or user
// name per record, every card its name, no blank item row but New's, and
// no row moved to another document.
QList<Finding> fileRules(data::Connection& connection, const FileImage& now, const FileImage& before,
                         const FileImage& start);

// The six document kinds: header, item table and the column that ties an
// item to its header's strNumber, and the display number's column.
struct DocumentTables {
    const char* header;
    const char* items;
    const char* link;
    const char* display;
};
const QList<DocumentTables>& documentTables();

// The journal the rebuild would write, as the rules across steps read it.
struct JournalImage {
    QString imbalance;              // debits less credits over the whole journal, "0.00" when it balances
    QHash<QString, QString> posted; // account text -> an entry (docRef) posting an amount to it
};
JournalImage readJournalImage(data::Connection& connection);

// The chart's account that `accountText` names in an image of the file; "" when none.
QString chartAccountOf(const FileImage& image, const QString& accountText);

// The cards whose numbers other rows name: a card table, and the table and
// column of the rows that name its strNumber.
struct NamedNumber {
    const char* card;
    const char* name; // the column that names the card, for the words
    const char* rows;
    const char* column;
};
const QList<NamedNumber>& namedNumbers();

// The card tables and the column that names each card.
QList<QPair<QString, QString>> cardTables();

// The rows of `named.rows` that name `number`, as "strNumber" values.
QStringList rowsNaming(const FileImage& image, const NamedNumber& named, const QString& number);

// How many values of `column` (in any table that has it) are exactly `text`.
int valuesIn(const FileImage& image, const QString& column, const QString& text);

} // namespace qm::walk
