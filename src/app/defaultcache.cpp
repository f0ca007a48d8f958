/*
 * Turns the company, customer, employee, item, payee, vendor and account tables into one list of
 * tagged, bar-separated text rows, and looks rows up in it. readDefaultSource reads the tables,
 * buildDefaultCache sorts and formats them, and useDefaultCache puts the result into the two
 * globals that the lookups without an array argument read. Beside them lies a record of the
 * database file's change counter and the list as it was installed; refreshDefaultArray rebuilds
 * only when that list is still in place and the counter has moved on. The first load must come
 * from LoadDefaultArray or useDefaultCache, because a refresh does nothing before it.
 */
#include "app/defaultcache.h"
#include "platform/storedtext.h"

#include "app/scramble.h"
#include "platform/data.h"
#include "platform/textfile.h"

#include <QByteArray>
#include <sqlite3.h>
#include <algorithm>

namespace qm::app {

// Built by buildDefaultCache, the list leaves element 0 empty, holds the company in 1 to 16 and
// the tagged rows from 17 on.
QStringList DefaultArray;
// The index of the last row in use, not the length of the list: empty spare elements may follow
// it.
qint32 DefaultArrayCount = 0;

namespace {

const QString kBar = QStringLiteral("|");

// Nothing is trimmed, so a blank beside a comma would become part of a column name.
QStringList words(const char* text) { return QString::fromLatin1(text).split(u','); }

// Stored form: the text as stored, an unset column "".
QString stored(const Cell& c) { return c.value_or(QString()); }

// Cleared form: unset, "" and the blank value all give "".
QString cleared(const Cell& c)
{
    // Only a single blank counts as the blank value; a text of two blanks comes back as it is.
    if (!c || *c == u" ")
        return QString();
    return *c;
}

// Set and not the empty text; the blank value counts as filled.
bool filled(const Cell& c) { return c && !c->isEmpty(); }

// A row shorter than expected reads as if its last columns were unset. A negative index is not
// caught.
Cell cellAt(const Row& row, int i) { return i < row.size() ? row.at(i) : Cell{}; }

// Ascending as the database sorts text: unset first, then ASCII letters
// compared without case, byte by byte; equal keys keep their read order.
QList<Row> sortedBy(const QList<Row>& rows, int column)
{
    // The key is worked out once for each row, not at each comparison; `index` leads back to the
    // row it came from.
    struct Keyed {
        bool isNull;
        QByteArray key;
        qsizetype index;
    };
    QList<Keyed> keys;
    keys.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Cell c = cellAt(rows.at(i), column);
        QByteArray k = c ? c->toUtf8() : QByteArray();
        // Only the bytes of A to Z change. The bytes of other letters in UTF-8 lie outside that
        // range, so accented capitals stay apart from their small letters.
        for (char& ch : k)
            if (ch >= 'A' && ch <= 'Z')
                ch = char(ch - 'A' + 'a');
        keys.append({!c.has_value(), k, i});
    }
    // Two unset cells both have an empty key and so count as equal; the stable sort then leaves
    // them in read order.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
        if (a.isNull != b.isNull)
            return a.isNull;
        return a.key < b.key;
    });
    QList<Row> out;
    out.reserve(rows.size());
    for (const Keyed& k : keys)
        out.append(rows.at(k.index));
    return out;
}

// `tag` brings its own bar, and none is written after the last column: "Payee|" with Ann and an
// unset address gives "Payee|Ann|". An unset column still takes its place, so that field numbers
// hold for every row.
QString joined(const QString& tag, const Row& row, const QList<int>& columns)
{
    QString s = tag;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0)
            s += kBar;
        s += stored(cellAt(row, columns.at(i)));
    }
    return s;
}

// Fills a cache in a fixed order: the company elements by index, then setCount, then add for each
// row. The count doubles as the index of the last row, so an add before setCount would write over
// the company elements.
class Builder {
public:
    explicit Builder(qsizetype capacity)
    {
        // One more than the capacity, because element 0 is not used and the last index equals the
        // capacity.
        cache_.array = QStringList(capacity + 1, QString());
    }

    void setCompany(int element, const QString& text) { cache_.array[element] = text; }
    void setCount(qint32 count) { cache_.count = count; }

    void add(const QString& row)
    {
        // Raised before the write: after setCount(16) the first row lands in element 17.
        ++cache_.count;
        // More rows than counted never overwrite or get lost: the list grows.
        while (cache_.array.size() <= cache_.count)
            cache_.array.append(QString());
        cache_.array[cache_.count] = row;
    }

    DefaultCache take() { return std::move(cache_); }

private:
    DefaultCache cache_;
};

// Counts the rows the chart group will write, one for each account and one for each change of type
// or category. Three accounts of Asset/Cash, Asset/Cash and Income/Sales give 3 + 2 + 2 = 7. The
// test for a change must stay the same as in the chart group of buildDefaultCache.
qsizetype chartRowCount(const QList<Row>& sortedAccounts)
{
    qsizetype n = 0;
    QString type;
    QString category;
    for (const Row& r : sortedAccounts) {
        ++n;
        const QString t = stored(cellAt(r, 1));
        const QString c = stored(cellAt(r, 2));
        if (t != type)
            ++n;
        if (c != category)
            ++n;
        type = t;
        category = c;
    }
    return n;
}

// For tables read for a single column. Unset and empty names are left out, while a name of one
// blank still gives a row.
void addSimpleGroup(Builder& b, const QList<Row>& rows, const QString& tag)
{
    for (const Row& r : sortedBy(rows, 0))
        if (filled(cellAt(r, 0)))
            b.add(tag + stored(cellAt(r, 0)));
}

} // namespace

// The order fixes the element numbers: CompanyName becomes element 1 and AccntMeth element 16. A
// name added or moved here shifts what companyElement returns.
const QStringList& companyCacheColumns()
{
    static const QStringList c = words("CompanyName,CompanyName2,Address1,Address2,City,"
                                       "StateProvince,PostalCode,Country,PhoneMain,PhoneOffice,"
                                       "PhoneFax,Email,WebSiteURL,EIN,CoType,AccntMeth");
    return c;
}

const QStringList& customerCacheColumns()
{
    static const QStringList c =
        words("CustomerName,Address1,City,StateProvince,Country,PostalCode,PhoneMain");
    return c;
}

// buildDefaultCache picks these by position: 0 to 3 for number and names, 10 for Active, 4 to 32
// for the rest. The names go into the query exactly as spelled here.
const QStringList& employeeCacheColumns()
{
    static const QStringList c = words(
        "strNumber,LastName,FirstName,MiddleName,Address1,Address2,City,StateProvince,PostalCode,"
        "Country,Active,EmpoyeeType,MarriageStat,Allowances,HourlyRate,OvertimeRate,PayPeriod,"
        "BasePay,BasePayChk,CommissionChk,BonusChk,EICAdvanceChk,FICAChk,FedIncomeTaxChk,"
        "StateIncomeTaxChk,LocalIncomeTaxChk,OtherDeductionsChk,K401planChk,ChildCareChk,"
        "DentalChk,MedicalChk,MedicalReimbChk,OtherContribChk");
    return c;
}

// Description, at position 3, is the one the items are sorted and filtered by.
const QStringList& itemCacheColumns()
{
    static const QStringList c = words("ItemName,ItemNumber,Category,Description,UnitPrice");
    return c;
}

const QStringList& payeeCacheColumns()
{
    static const QStringList c = words("Payee,Address1,Address2,City,StateProvince,PostalCode");
    return c;
}

const QStringList& vendorCacheColumns()
{
    static const QStringList c =
        words("CompanyName,Address1,City,StateProvince,Country,PostalCode,PhoneMain");
    return c;
}

const QStringList& vendorItemCacheColumns()
{
    static const QStringList c =
        words("ItemName,ItemNumber,Description,UnitPrice,Category,Account");
    return c;
}

// The chart group relies on these positions: 0 is the sort key, 1 and 2 give the heading rows, 3
// follows the number in the account's row.
const QStringList& accountCacheColumns()
{
    static const QStringList c =
        words("AccountNumber,AccountType,AccountCategory,AccountDescription");
    return c;
}

DefaultCache buildDefaultCache(const DefaultSource& s)
{
    // Sorted once, since the count below and the chart group must see the same order. Numbers sort
    // as text: "1000" comes before "200".
    const QList<Row> accounts = sortedBy(s.accounts, 0);

    // Room for every row the tables can give (employees feed two groups),
    // the 16 company elements and 9 spare ones.
    const qsizetype counted = 13 + s.customers.size() + s.departments.size()
                              + 2 * s.employees.size() + s.positions.size()
                              + s.itemCategories.size() + s.items.size() + s.payees.size()
                              + s.paymentMethods.size() + s.purchaseTerms.size()
                              + s.shippingMethods.size() + s.vendors.size()
                              + s.vendorItems.size() + s.vendorItemCategories.size()
                              + chartRowCount(accounts);
    // With all tables empty `counted` is 13, the capacity 25, and the list has elements 0 to 25.
    Builder b(counted + 12);

    // With several company rows the last one wins, its unset columns included; with none the
    // elements stay empty.
    for (const Row& r : s.company)
        for (int e = 1; e <= 16; ++e)
            b.setCompany(e, data::trimBlanks(stored(cellAt(r, e - 1))));
    // Set even without a company row, so the tagged rows start at 17 in either case.
    b.setCount(16);

    // 1. Customers
    for (const Row& r : sortedBy(s.customers, 0))
        if (filled(cellAt(r, 0)))
            b.add(joined(QStringLiteral("CustomerName|"), r, {0, 1, 2, 3, 4, 5, 6}));

    // 2. Departments
    addSimpleGroup(b, s.departments, QStringLiteral("DepartmentNames|"));

    // 3. Initials of every employee, active or not
    for (const Row& r : sortedBy(s.employees, 2)) {
        // Mary Ann Smith gives "MAS". A name that is unset, empty or starts with a blank adds no
        // letter, and an employee left with none gets no row.
        QString initials;
        for (int col : {2, 3, 1}) { // FirstName, MiddleName, LastName
            const Cell c = cellAt(r, col);
            if (c && !c->isEmpty() && c->at(0) != u' ')
                initials += c->at(0);
        }
        if (!initials.isEmpty())
            b.add(QStringLiteral("EmployeeInitials|") + initials);
    }

    // 4. Active employees, cleared form, closing bar
    for (const Row& r : sortedBy(s.employees, 1)) {
        // The comparison is exact: an unset cell or "yes" leaves the employee out.
        if (cellAt(r, 10) != Cell(QStringLiteral("Yes")))
            continue;
        // "Smith, Mary Ann", or "Smith, Mary " with a blank at the end when there is no middle
        // name. A last name of one blank counts as filled but is cleared, which leaves just the ",
        // ".
        QString name;
        if (filled(cellAt(r, 1)))
            name += cleared(cellAt(r, 1)) + QStringLiteral(", ");
        if (filled(cellAt(r, 2)))
            name += cleared(cellAt(r, 2)) + u' ';
        if (filled(cellAt(r, 3)))
            name += cleared(cellAt(r, 3));
        QString row = QStringLiteral("Employee|") + cleared(cellAt(r, 0)) + kBar + name;
        // Leaving out Active moves the later fields down by one: for barField, Address1 (column 4)
        // is field 4 and Country (9) is field 9, but column 11 is field 10 and column 32 is field
        // 31.
        for (int col = 4; col < 33; ++col) {
            if (col == 10) // Active is not written
                continue;
            row += kBar + cleared(cellAt(r, col));
        }
        b.add(row + kBar);
    }

    // 5. Positions
    addSimpleGroup(b, s.positions, QStringLiteral("EmployeePosition|"));

    // 6. Item categories: a blank-only category gives no row
    for (const Row& r : sortedBy(s.itemCategories, 0)) {
        // Trimming serves the test alone; the category is written with its blanks.
        const Cell c = cellAt(r, 0);
        if (filled(c) && !data::trimBlanks(*c).isEmpty())
            b.add(QStringLiteral("ItemCategory|") + *c);
    }

    // 7. Items, by Description; an unset or empty description gives no row
    for (const Row& r : sortedBy(s.items, 3))
        if (filled(cellAt(r, 3)))
            b.add(joined(QStringLiteral("Items|"), r, {0, 1, 2, 3, 4}));

    // 8. Payees, closing bar
    for (const Row& r : sortedBy(s.payees, 0))
        if (filled(cellAt(r, 0)))
            b.add(joined(QStringLiteral("Payee|"), r, {0, 1, 2, 3, 4, 5}) + kBar);

    // 9.-11.
    addSimpleGroup(b, s.paymentMethods, QStringLiteral("PaymentMethod|"));
    addSimpleGroup(b, s.purchaseTerms, QStringLiteral("PurchaseTerm|"));
    addSimpleGroup(b, s.shippingMethods, QStringLiteral("ShippingMethod|"));

    // 12. Vendors
    for (const Row& r : sortedBy(s.vendors, 0))
        if (filled(cellAt(r, 0)))
            b.add(joined(QStringLiteral("VendorName|"), r, {0, 1, 2, 3, 4, 5, 6}));

    // 13. Vendor item categories
    addSimpleGroup(b, s.vendorItemCategories, QStringLiteral("VendorItemCategory|"));

    // 14. Vendor items
    for (const Row& r : sortedBy(s.vendorItems, 0))
        if (filled(cellAt(r, 0)))
            b.add(joined(QStringLiteral("VendorItem|"), r, {0, 1, 2, 3, 4, 5}));

    // 15. Chart: type and category rows where they change (case counts)
    {
        // A first account 1000 Petty of Asset/Cash writes "ChrtAccnts|Asset", "ChrtAccnts|Cash"
        // and "ChrtAccnts|1000 Petty". Accounts come by number, so a type that returns after
        // another gets its heading again. An empty type on the first account equals the starting
        // value and gives no heading.
        const QString tag = QStringLiteral("ChrtAccnts|");
        QString type;
        QString category;
        for (const Row& r : accounts) {
            const QString t = stored(cellAt(r, 1));
            const QString c = stored(cellAt(r, 2));
            if (t != type)
                b.add(tag + t);
            if (c != category)
                b.add(tag + c);
            type = t;
            category = c;
            b.add(tag + stored(cellAt(r, 0)) + u' ' + stored(cellAt(r, 3)));
        }
    }

    return b.take();
}

namespace {

// Reads `columns` in the order given, which becomes the cell order of each Row. Names cannot be
// bound as parameters, so they are quoted into the text. No order is asked of the database;
// sortedBy sees to it.
QList<Row> readRows(data::Connection& c, const QString& table, const QStringList& columns,
                    const QString& keyColumn = QStringLiteral("strNumber"))
{
    QStringList quoted;
    for (const QString& col : columns)
        quoted << data::quoteIdentifier(col);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE NOT (%3 = ?)")
                            .arg(quoted.join(u','), data::quoteIdentifier(table),
                                 data::quoteIdentifier(keyColumn));
    // A row with a NULL key is left out too: in SQL, NOT (NULL = x) is NULL, which WHERE does not
    // accept.
    const data::QueryResult result = c.query(sql, {QString(QLatin1String(""))});
    QList<Row> rows;
    rows.reserve(result.rows.size());
    for (const auto& r : result.rows) {
        Row row;
        row.reserve(r.size());
        // NULL stays apart from the empty text, as sortedBy puts unset cells first.
        for (const QVariant& v : r)
            row.append(v.isNull() ? Cell{} : Cell{v.toString()});
        rows.append(row);
    }
    return rows;
}

QStringList one(const char* column) { return {QString::fromLatin1(column)}; }

} // namespace

// Company and ChartofAccounts are filtered by key columns of their own, the other tables by
// strNumber. An error in one read ends the whole, with no partial source returned.
DefaultSource readDefaultSource(data::Connection& c)
{
    DefaultSource s;
    s.company = readRows(c, QStringLiteral("Company"), companyCacheColumns(),
                         QStringLiteral("DateCreated"));
    s.customers = readRows(c, QStringLiteral("Customers"), customerCacheColumns());
    s.departments = readRows(c, QStringLiteral("DepartmentNames"), one("Department"));
    s.employees = readRows(c, QStringLiteral("Employees"), employeeCacheColumns());
    s.positions = readRows(c, QStringLiteral("EmployeePositions"), one("Position"));
    s.itemCategories = readRows(c, QStringLiteral("ItemCategories"), one("Category"));
    s.items = readRows(c, QStringLiteral("Items"), itemCacheColumns());
    s.payees = readRows(c, QStringLiteral("Payee"), payeeCacheColumns());
    s.paymentMethods = readRows(c, QStringLiteral("PaymentMethods"), one("PaymentMethod"));
    s.purchaseTerms = readRows(c, QStringLiteral("PurchaseTerms"), one("PurchaseTerm"));
    s.shippingMethods = readRows(c, QStringLiteral("ShippingMethods"), one("ShippingMethod"));
    s.vendors = readRows(c, QStringLiteral("Vendors"), vendorCacheColumns());
    s.vendorItemCategories = readRows(c, QStringLiteral("VendorItemCategories"), one("Category"));
    s.vendorItems = readRows(c, QStringLiteral("VendorItems"), vendorItemCacheColumns());
    s.accounts = readRows(c, QStringLiteral("ChartofAccounts"), accountCacheColumns(),
                          QStringLiteral("AccountNumber"));
    return s;
}

namespace {

// The source of the cache in place, and the list as it was put there: a
// cache changed or replaced by other code no longer shares its data.
struct LoadedCache {
    DefaultSourceVersion version;
    // Shares its data with DefaultArray until one of them is changed, so keeping it costs no
    // second copy of the rows.
    QStringList array;
};

LoadedCache& loadedCache()
{
    static LoadedCache loaded;
    return loaded;
}

} // namespace

// Reads the change counter from the header of the SQLite file. `known` is set only once the
// counter has been read; each earlier exit returns the version as it was constructed.
DefaultSourceVersion defaultSourceVersion(data::Connection& connection)
{
    DefaultSourceVersion v;
    sqlite3* db = connection.handle();
    // A database in memory or a temporary one has no file name, and so no counter to read.
    const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
    if (!name || !*name)
        return v;
    // The counter is read under a read lock, so no write is half done.
    const bool own = sqlite3_get_autocommit(db) != 0;
    // BEGIN alone takes no lock; the SELECT does. When the caller already has a transaction open,
    // `own` is false and that transaction is neither started nor ended here.
    if (own && sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // If BEGIN worked and the SELECT failed, the transaction would otherwise stay open.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return v;
    }
    sqlite3_file* file = nullptr;
    unsigned char header[4] = {};
    // The four bytes at offset 24 hold the counter. A file too short for them gives a read error,
    // not SQLITE_OK, and the version stays unknown.
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file && file->pMethods
        && file->pMethods->xRead(file, header, 4, 24) == SQLITE_OK) {
        v.path = QString::fromUtf8(name);
        // Stored with the highest byte first: 0, 0, 1, 4 is 260. The cast comes before the shift,
        // since a byte shifted as a signed int could overflow.
        v.counter = (quint32(header[0]) << 24) | (quint32(header[1]) << 16) | (quint32(header[2]) << 8)
                    | quint32(header[3]);
        v.known = true;
    }
    // Nothing was written, so this merely ends the read and frees the lock.
    if (own)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return v;
}

void useDefaultCache(DefaultCache cache, const DefaultSourceVersion& version)
{
    DefaultArray = std::move(cache.array);
    DefaultArrayCount = cache.count;
    // Copied after the assignment, so that both lists share one block of data; refreshDefaultArray
    // tells by it that the cache is still the one put here.
    loadedCache() = {version, DefaultArray};
}

// True only when a new cache was put in place. False covers an unchanged file as well as an
// unknown version and a database error, so it does not prove the cache is current.
bool refreshDefaultArray(const QString& connectString)
{
    const LoadedCache& loaded = loadedCache();
    // Writing to DefaultArray detaches it from the recorded list, and replacing it breaks the
    // sharing too; such a cache is left alone.
    if (!loaded.version.known || DefaultArrayCount == 0 || !DefaultArray.isSharedWith(loaded.array))
        return false;
    try {
        data::Connection connection = data::Connection::open(connectString);
        // Taken before the tables are read: a write in between leaves an older counter recorded,
        // and the next refresh reads again. Taken afterwards, it would hide that write.
        const DefaultSourceVersion now = defaultSourceVersion(connection);
        if (!now.known || now == loaded.version) {
            connection.close();
            return false;
        }
        DefaultCache cache = buildDefaultCache(readDefaultSource(connection));
        connection.close();
        useDefaultCache(std::move(cache), now);
        return true;
    } catch (const data::DataError&) {
        // The cache is replaced only after the reads and the close, so the previous one is still
        // whole here.
        return false;
    }
}

void LoadDefaultArray(data::Connection& connection)
{
    // Read everything first: a failed read leaves the previous cache whole.
    const DefaultSourceVersion version = defaultSourceVersion(connection);
    useDefaultCache(buildDefaultCache(readDefaultSource(connection)), version);
}

void LoadDefaultArray(const QString& connectString)
{
    // Unlike in refreshDefaultArray, a failure to open or read goes on to the caller.
    data::Connection c = data::Connection::open(connectString);
    LoadDefaultArray(c);
    c.close();
}

// The tag keeps its bar: "Payee|Ann|Main St" splits into "Payee|" and "Ann|Main St". A row without
// a bar is all tag.
DefaultRowParts splitDefaultRow(const QString& row)
{
    const qsizetype bar = row.indexOf(u'|');
    if (bar < 0)
        return {row, QString()};
    return {row.left(bar + 1), row.mid(bar + 1)};
}

// `tag` must end with its bar, as "Payee|", or nothing matches. Rows with nothing after the tag
// are passed over.
QStringList defaultRowsTagged(const QStringList& array, qint32 count, const QString& tag)
{
    QStringList out;
    // The count and the list come separately, so the smaller bound holds. An empty list gives -1
    // and the loop does not run.
    const qint32 last = std::min<qint32>(count, qint32(array.size()) - 1);
    for (qint32 i = 1; i <= last; ++i) {
        const DefaultRowParts p = splitDefaultRow(array.at(i));
        if (p.tag == tag && !p.rest.isEmpty())
            out.append(p.rest);
    }
    return out;
}

QStringList defaultRowsTagged(const QString& tag)
{
    return defaultRowsTagged(DefaultArray, DefaultArrayCount, tag);
}

// Finds `key` anywhere in a row, not just at its start, and the company elements are searched
// first. Pass the tag along with the value to keep a match within one group. An empty key matches
// element 1. 0 can mean "not found" because element 0 is not searched.
qint32 findDefaultRow(const QStringList& array, qint32 count, const QString& key)
{
    const qint32 last = std::min<qint32>(count, qint32(array.size()) - 1);
    for (qint32 i = 1; i <= last; ++i)
        if (array.at(i).contains(key, Qt::CaseSensitive))
            return i;
    return 0;
}

qint32 findDefaultRow(const QString& key)
{
    return findDefaultRow(DefaultArray, DefaultArrayCount, key);
}

QString defaultRowContaining(const QString& key)
{
    const qint32 i = findDefaultRow(key);
    return i > 0 ? DefaultArray.at(i) : QString();
}

// Fields count from 1 and the tag is the first: in "Payee|Ann|" field 1 is "Payee", field 2 "Ann",
// field 3 empty. A field beyond the end is empty too, so the two cannot be told apart.
QString barField(const QString& row, int number)
{
    if (number < 1)
        return QString();
    qsizetype start = 0;
    for (int n = 1; n < number; ++n) {
        const qsizetype bar = row.indexOf(u'|', start);
        if (bar < 0)
            return QString();
        start = bar + 1;
    }
    const qsizetype end = row.indexOf(u'|', start);
    return end < 0 ? row.mid(start) : row.mid(start, end - start);
}

QString companyElement(int element)
{
    // A count below 16 means no cache was built; the size is tested as well because the list can
    // be changed apart from the count.
    if (element < 1 || element > 16 || DefaultArrayCount < 16 || element >= DefaultArray.size())
        return QString();
    return DefaultArray.at(element);
}

// Reads the file anew at each call, apart from the cache in memory. A missing or unreadable file
// gives the same false as a key that is not found.
bool defaultTxtContains(const QString& path, const QString& key)
{
    if (!files::exists(path))
        return false;
    const auto lines = files::readLines(path);
    if (!lines)
        return false;
    // Taken by value, because UnscrambleText changes the line in place.
    for (QString line : *lines) {
        UnscrambleText(line);
        if (line.contains(key, Qt::CaseSensitive))
            return true;
    }
    return false;
}

bool defaultTxtContains(const QString& key)
{
    return defaultTxtContains(files::inProgramFolder(QStringLiteral("default.txt")), key);
}

} // namespace qm::app
