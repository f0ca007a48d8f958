#pragma once
// The seven lookup lists edited in one grid window, chosen by the window's
// caption, and the record-number rule they share with the daily messages.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace qm::data {
class Connection;
}

namespace qm::setup {

struct LookupList {
    QString caption;     // window caption that selects the list (exact)
    QString table;
    QString valueColumn;
    QString singular;    // grid heading and delete confirmation
    QString firstRow;    // value of the row added to an empty list
};

const QList<LookupList>& lookupLists();
// nullptr when no list has exactly this caption.
const LookupList* lookupListByCaption(const QString& caption);

// Both take one bound parameter, the empty text.
QString lookupListSql(const LookupList& list);   // Select * From T Where Not(strNumber = ?)
QString lookupNumberSql(const LookupList& list); // Select strNumber From T Where Not(strNumber = ?)

inline constexpr qint64 kLookupLimit = 30000;
inline constexpr int kLookupDigits = 5;

// Decimal text left-padded with "0" to `digits` characters.
QString paddedNumber(qint64 number, int digits);
// The largest numeric value among the texts; 0 when none is numeric.
qint64 largestNumber(const QStringList& numbers);

struct NextNumber {
    bool refused = false; // the limit is reached: nothing may be added
    QString number;       // the new record number when not refused
};
// Lookup rule: refused once the largest number is 30,000 or more.
NextNumber nextLookupNumber(const QStringList& numbers);

// Draws the next record number of `table` by `rule` and inserts the row
// with it, in one transaction, so that workstations pressing New at once
// each get a number of their own. `onlyWhenEmpty`: inserts only while the
// table has no row. The values are bound; every other column stays NULL.
// Returns the number, nullopt when the rule refused one (or the table was
// not empty); throws data::DataError with nothing written.
std::optional<QString> insertNumberedRow(data::Connection& connection, const QString& table,
                                         const std::function<NextNumber(const QStringList&)>& rule,
                                         const QList<QPair<QString, QString>>& values,
                                         bool onlyWhenEmpty = false);

// The number a row of `table` stored again after a delete elsewhere takes,
// inside its write: its own where no row holds it, else the next by `rule`
// (none left: refused, nothing written).
QString numberStoredAgain(data::Connection& connection, const QString& table,
                          const std::function<NextNumber(const QStringList&)>& rule, const QString& own);

QString lookupDeleteText(const LookupList& list);
QString lookupDeleteTitle(const LookupList& list);
QString lookupLimitText(); // "Warning: Total of Records cannot exceed 30,000"

} // namespace qm::setup
