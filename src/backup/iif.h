#pragma once
// QuickBooks IIF export files: tab-separated lines whose first column is the
// record type. Seven record types become rows of the master tables; the
// header lines of customers, vendors, employees and the three lookup lists
// restart the record count that numbers the rows.
#include "backup/progress.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qm::data {
class Connection;
}

namespace qm::backup {

enum class IifKind { None, Item, Customer, Vendor, Employee, ShippingMethod, PaymentMethod, PurchaseTerm };

// The text before the first tab, blanks around it trimmed; "" without a tab.
QString iifRecordType(const QString& line);
// The seven record types, compared exactly.
IifKind iifKind(const QString& recordType);
// "!CUST", "!VEND", "!EMP", "!SHIPMETH", "!PAYMETH" and "!TERMS".
bool restartsRecordCount(const QString& recordType);

// Apostrophes to backquotes, "|" and '"' removed, blanks at both ends trimmed.
QString cleanIifLine(const QString& line);
// The columns a record can be read from: column n (1-based) is element
// n - 1, and only columns ended by a tab are there (the text after the last
// tab is never read).
QStringList iifColumns(const QString& cleanedLine);

// A city line: the first of the 51 state codes, in list order, found with a
// blank on each side (commas and periods count as blanks, letter case does
// not). City is the text up to and including the blank before the code,
// commas and periods as blanks, untrimmed; the postal code is the text
// after the last blank (all of it without one).
struct CityLine {
    QString city;
    QString state;
    QString postalCode;
};
std::optional<CityLine> parseCityStateLine(const QString& column);
// `position` is the 1-based position of the blank before the code.
CityLine splitCityPostal(const QString& column, int position);

// First word with its blank, middle word with its blank, the rest; a single
// word is the last name. Each cleaned with FilterName.
struct EmployeeName {
    QString first;
    QString middle;
    QString last;
};
EmployeeName splitEmployeeName(const QString& name);

// A row to insert: the table, the columns given, their values (cut to the
// columns' widths, empty ones as " ").
struct IifRow {
    QString table;
    QStringList columns;
    QStringList values;
    QString value(const QString& column) const; // "" when not among them
};

// Reads the lines of one file in order and turns them into rows: the record
// count, the last customer and vendor names and the state of the run live
// here.
class IifMapper {
public:
    struct Result {
        enum class Kind {
            Nothing, // a header, another type, or a line too short for its record
            Row,
            TooMany, // a lookup number that does not fit its column
        };
        Kind kind = Kind::Nothing;
        IifRow row;
    };
    Result take(const QString& line);
    qint64 count() const { return count_; }

private:
    Result item(const QStringList& cols);
    Result customerOrVendor(const QStringList& cols, bool customer);
    Result employee(const QStringList& cols);
    Result lookup(const QStringList& cols, const QString& table, const QString& valueColumn);
    QString nextNumber();

    qint64 count_ = 0;
    QString lastCustomer_;
    QString lastVendor_;
};

// ---- The run ----------------------------------------------------------------

enum class IifFileCheck {
    Ok,
    Missing, // no file at the path
    Invalid, // the first line does not begin with "!HDR" (or there is none)
};
IifFileCheck checkIifFile(const QString& path);

struct IifImportResult {
    bool ok = false;
    bool locked = false; // another workstation held the company file
    QString error;
    qint64 rows = 0;
};

// The seven tables emptied and refilled from the file in one transaction;
// on any failure nothing changes. Lines end in CR LF, LF or CR; a file that
// yields no records is refused rather than emptying the tables. `progress`
// counts the file's lines taken of all its lines.
IifImportResult importIifFile(data::Connection& connection, const QString& path, const ProgressFn& progress = {});
IifImportResult importIifFile(const QString& connectString, const QString& path, const ProgressFn& progress = {});

} // namespace qm::backup
