#pragma once
// The default-data cache: the company record and, in tagged rows, the master
// records, lookup values and chart lines that the windows fill their pick
// lists from. Rebuilt wholesale after each log-in; read by everyone.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qm::data {
class Connection;
}

namespace qm::app {

// Element 0 is never used; 1..16 are the company fields, 17..DefaultArrayCount
// the rows; elements above the count are empty texts.
extern QStringList DefaultArray;
// Index of the last filled element; 0 until the first build.
extern qint32 DefaultArrayCount;

// A column as read: nullopt for an unset (NULL) column.
using Cell = std::optional<QString>;
using Row = QList<Cell>;

// Columns each table read delivers, in this order.
const QStringList& companyCacheColumns();        // CompanyName .. AccntMeth (16)
const QStringList& customerCacheColumns();       // CustomerName, Address1, City, StateProvince, Country, PostalCode, PhoneMain
const QStringList& employeeCacheColumns();       // strNumber, LastName, FirstName, MiddleName, ... OtherContribChk (33)
const QStringList& itemCacheColumns();           // ItemName, ItemNumber, Category, Description, UnitPrice
const QStringList& payeeCacheColumns();          // Payee, Address1, Address2, City, StateProvince, PostalCode
const QStringList& vendorCacheColumns();         // CompanyName, Address1, City, StateProvince, Country, PostalCode, PhoneMain
const QStringList& vendorItemCacheColumns();     // ItemName, ItemNumber, Description, UnitPrice, Category, Account
const QStringList& accountCacheColumns();        // AccountNumber, AccountType, AccountCategory, AccountDescription

// Every row of each source table (those with a key), in any order; the
// builder sorts. One-column lookup lists hold their value column.
struct DefaultSource {
    QList<Row> company;
    QList<Row> customers;
    QList<Row> departments;          // Department
    QList<Row> employees;            // feeds "EmployeeInitials|" and "Employee|"
    QList<Row> positions;            // Position
    QList<Row> itemCategories;       // Category
    QList<Row> items;
    QList<Row> payees;
    QList<Row> paymentMethods;       // PaymentMethod
    QList<Row> purchaseTerms;        // PurchaseTerm
    QList<Row> shippingMethods;      // ShippingMethod
    QList<Row> vendors;
    QList<Row> vendorItemCategories; // Category
    QList<Row> vendorItems;
    QList<Row> accounts;
};

struct DefaultCache {
    QStringList array; // element 0 unused; sized to the counted rows plus 25
    qint32 count = 0;
};

// The whole cache from rows already read.
DefaultCache buildDefaultCache(const DefaultSource& source);
// Reads every source table through the connection.
DefaultSource readDefaultSource(data::Connection& connection);
// Reads, builds and replaces DefaultArray and DefaultArrayCount. On a
// database error (data::DataError) the previous cache stays as it was.
void LoadDefaultArray(data::Connection& connection);
// The same on its own connection to the database that `connectString`
// ("FILEDSN=...") names, closed before it returns.
void LoadDefaultArray(const QString& connectString);

// What a cache was read from: the company file and the change counter SQLite
// raises with every committed write to it, from any workstation. Taken
// before the tables are read, so a write in between only makes the next
// check read again.
struct DefaultSourceVersion {
    QString path;
    quint32 counter = 0;
    bool known = false; // a file of its own (not a database in memory)
    bool operator==(const DefaultSourceVersion&) const = default;
};
DefaultSourceVersion defaultSourceVersion(data::Connection& connection);
// Puts `cache`, read from `version`, in place of DefaultArray and
// DefaultArrayCount.
void useDefaultCache(DefaultCache cache, const DefaultSourceVersion& version);
// Reads the cache again when the company file changed since it was read (a
// customer, item, vendor or account saved in any window, or anything saved on
// another workstation), so the pick lists of windows opened afterwards offer
// what was saved. Only a cache the loader read is followed; one set by other
// code stays as it is, and so does the cache when the file cannot be read.
// True when it was read again.
bool refreshDefaultArray(const QString& connectString);

// ---- Readers --------------------------------------------------------------

// A row's tag is its text up to and including the first "|" (the whole text
// when it has none); the rest is what follows.
struct DefaultRowParts {
    QString tag;
    QString rest;
};
DefaultRowParts splitDefaultRow(const QString& row);

// The rests of the rows tagged `tag` (which ends in "|"), in cache order,
// skipping rows whose rest is empty.
QStringList defaultRowsTagged(const QStringList& array, qint32 count, const QString& tag);
QStringList defaultRowsTagged(const QString& tag);

// Index of the first element 1..count containing `key` anywhere (case
// counts), 0 when none. Lookups pass the tag followed by the chosen name.
qint32 findDefaultRow(const QStringList& array, qint32 count, const QString& key);
qint32 findDefaultRow(const QString& key);
// The element at that index, or "" when none.
QString defaultRowContaining(const QString& key);

// Field `number` of a row, counting the tag's word as field 1: the text
// after the (number-1)-th bar up to the next bar or the end. "" past the end.
QString barField(const QString& row, int number);

// Company element 1..16 of the current cache ("" before the first build).
QString companyElement(int element);

// ---- default.txt ------------------------------------------------------------

// True when the optional default.txt in the program folder has a line that,
// unscrambled, contains `key` (case counts), as "CustomerName|Acme".
bool defaultTxtContains(const QString& key);
bool defaultTxtContains(const QString& path, const QString& key);

} // namespace qm::app
