/*
 * Turns the lines of an IIF export into rows and puts them in place of the contents of seven
 * tables, in one transaction. IifMapper::take reads the record type off a line, cleans and splits
 * the line, and passes the columns to the method for that kind, which returns a row, nothing, or a
 * sign that the numbers have run out. The mapper keeps a running count and the last customer and
 * vendor name, so lines must reach it in file order. importIifFile deletes the old rows, renumbers
 * and inserts the new ones, and commits only if no line failed and some row came out.
 */
#include "backup/iif.h"

#include "app/filters.h"
#include "backup/backupformat.h"
#include "backup/statement.h"
#include "database/schema.h"
#include "platform/data.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <memory>

namespace qm::backup {

namespace {

const QString kBlank = QStringLiteral(" ");

// Tried in this order: the first that occurs wins, wherever it stands.
const QStringList& stateCodes()
{
    static const QStringList codes = {
        QStringLiteral("AL"), QStringLiteral("AK"), QStringLiteral("AZ"), QStringLiteral("AR"),
        QStringLiteral("CA"), QStringLiteral("CO"), QStringLiteral("CT"), QStringLiteral("DE"),
        QStringLiteral("DC"), QStringLiteral("FL"), QStringLiteral("GA"), QStringLiteral("HI"),
        QStringLiteral("ID"), QStringLiteral("IL"), QStringLiteral("IN"), QStringLiteral("IA"),
        QStringLiteral("KS"), QStringLiteral("KY"), QStringLiteral("LA"), QStringLiteral("ME"),
        QStringLiteral("MD"), QStringLiteral("MA"), QStringLiteral("MI"), QStringLiteral("MN"),
        QStringLiteral("MS"), QStringLiteral("MO"), QStringLiteral("MT"), QStringLiteral("NE"),
        QStringLiteral("NV"), QStringLiteral("NH"), QStringLiteral("NJ"), QStringLiteral("NM"),
        QStringLiteral("NY"), QStringLiteral("NC"), QStringLiteral("ND"), QStringLiteral("OH"),
        QStringLiteral("OK"), QStringLiteral("OR"), QStringLiteral("PA"), QStringLiteral("RI"),
        QStringLiteral("SC"), QStringLiteral("SD"), QStringLiteral("TN"), QStringLiteral("TX"),
        QStringLiteral("UT"), QStringLiteral("VT"), QStringLiteral("VA"), QStringLiteral("WA"),
        QStringLiteral("WV"), QStringLiteral("WI"), QStringLiteral("WY"),
    };
    return codes;
}

// Each mark is swapped for one blank, so the text keeps its length and a position found in the
// copy also holds in the original.
QString commasAsBlanks(QString text)
{
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    text.replace(QLatin1Char('.'), QLatin1Char(' '));
    return text;
}

// Column n (1-based) of a record, "" when the line does not reach it.
QString column(const QStringList& cols, int n)
{
    return n >= 1 && n <= cols.size() ? cols.at(n - 1) : QString();
}

QString orBlank(const QString& value)
{
    return value.isEmpty() ? kBlank : value;
}

// Address1, Address2 and the city line from four address columns.
struct Address {
    QString address1, address2;
    std::optional<CityLine> city;
};

// Goes through up to four columns and stops after the one that parses as a city line. Until then
// the first becomes Address1, the second Address2, and the third and fourth are added to Address2
// after a blank. Take the columns "Acme", "12 Main St", "Suite 5" and "Reno, NV 89501": Address1
// is "Acme", Address2 is "12 Main St Suite 5", and the last one gives the city line. If no column
// parses, city stays unset.
Address readAddress(const QStringList& cols, int first)
{
    Address a;
    for (int i = 0; i < 4; ++i) {
        const int n = first + i;
        if (n > cols.size())
            break; // never reached: the column is not read
        if (a.city)
            break;
        const QString text = cols.at(n - 1);
        if ((a.city = parseCityStateLine(text)))
            continue;
        if (i == 0)
            a.address1 = text;
        else if (i == 1)
            a.address2 = text;
        else
            a.address2 += kBlank + text;
    }
    return a;
}

// columns and values must match one to one, as the width is looked up by position. Cutting comes
// before orBlank, so a value that is cut down to nothing is stored as a blank as well.
IifRow makeRow(const QString& table, const QStringList& columns, QStringList values)
{
    for (int i = 0; i < values.size(); ++i)
        values[i] = orBlank(cutToWidth(values.at(i), database::columnWidth(table, columns.at(i))));
    return {table, columns, values};
}

IifMapper::Result rowResult(IifRow row)
{
    IifMapper::Result r;
    r.kind = IifMapper::Result::Kind::Row;
    r.row = std::move(row);
    return r;
}

} // namespace

// For a row built by makeRow, an empty result means there is no such column, since makeRow has put
// a blank in place of each empty value.
QString IifRow::value(const QString& column) const
{
    const qsizetype i = columns.indexOf(column);
    return i < 0 ? QString() : values.at(i);
}

// Reads the raw line, before cleanIifLine has run. A line without a tab has no type, so take skips
// it.
QString iifRecordType(const QString& line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : trimBlanks(line.left(tab));
}

// The match is exact and case-sensitive: CUST is a record, while its header !CUST gives None here
// and is dealt with by restartsRecordCount.
IifKind iifKind(const QString& recordType)
{
    static const QHash<QString, IifKind> kinds = {
        {QStringLiteral("INVITEM"), IifKind::Item},
        {QStringLiteral("CUST"), IifKind::Customer},
        {QStringLiteral("VEND"), IifKind::Vendor},
        {QStringLiteral("EMP"), IifKind::Employee},
        {QStringLiteral("SHIPMETH"), IifKind::ShippingMethod},
        {QStringLiteral("PAYMETH"), IifKind::PaymentMethod},
        {QStringLiteral("TERMS"), IifKind::PurchaseTerm},
    };
    return kinds.value(recordType, IifKind::None);
}

// These header lines set the count back to 0. !INVITEM is not among them, so item records go on
// from the count reached so far.
bool restartsRecordCount(const QString& recordType)
{
    static const QStringList headers = {QStringLiteral("!CUST"),     QStringLiteral("!VEND"),
                                        QStringLiteral("!EMP"),      QStringLiteral("!SHIPMETH"),
                                        QStringLiteral("!PAYMETH"), QStringLiteral("!TERMS")};
    return headers.contains(recordType);
}

QString cleanIifLine(const QString& line)
{
    QString s = line;
    s.replace(QLatin1Char('\''), QLatin1Char('`'));
    s.remove(QLatin1Char('|'));
    s.remove(QLatin1Char('"'));
    return trimBlanks(s);
}

// Empty columns are kept, so positions stay true to the file. Only text followed by a tab counts:
// CUST, Acme and 12 Main with two tabs between them give just CUST and Acme. split returns at
// least one piece even for an empty line, so removeLast has something to take.
QStringList iifColumns(const QString& cleanedLine)
{
    QStringList pieces = cleanedLine.split(QLatin1Char('\t'));
    pieces.removeLast(); // after the last tab: never read
    return pieces;
}

// Knows a city line by a state code with a blank on each side, commas and points counting as
// blanks. In "Springfield, IL 62701" the blank before IL is at index 12, so the first 13
// characters are the city part, the state is IL and the postal code 62701. "Springfield, IL" with
// nothing after it is no city line, since the closing blank is missing.
std::optional<CityLine> parseCityStateLine(const QString& column)
{
    // Letter by letter, so the copy keeps the column's positions.
    QString copy = commasAsBlanks(column);
    for (QChar& c : copy)
        c = c.toUpper();
    for (const QString& code : stateCodes()) {
        const qsizetype at = copy.indexOf(kBlank + code + kBlank);
        if (at < 0)
            continue;
        CityLine line = splitCityPostal(column, int(at) + 1);
        line.state = code;
        return line;
    }
    return std::nullopt;
}

// position is the length of the city part; the caller fills in the state. The postal code is what
// follows the last blank, so a column that ends in a blank gives an empty one, and a column
// without a blank is taken whole.
CityLine splitCityPostal(const QString& column, int position)
{
    CityLine line;
    line.city = commasAsBlanks(column.left(position));
    const qsizetype lastBlank = column.lastIndexOf(QLatin1Char(' '));
    line.postalCode = lastBlank < 0 ? column : column.mid(lastBlank + 1);
    return line;
}

// The first word is the first name, the second the middle name and the rest the last name: Mary
// Ann Van Dyke gives Mary, Ann and Van Dyke. Two words leave the middle name empty, and a single
// word becomes the last name. The first two parts still carry the blank behind them when
// FilterName gets them.
EmployeeName splitEmployeeName(const QString& name)
{
    EmployeeName parts;
    QString rest = name;
    if (const qsizetype blank = name.indexOf(QLatin1Char(' ')); blank >= 0) {
        parts.first = name.left(blank + 1);
        rest = name.mid(blank + 1);
    }
    if (const qsizetype blank = rest.indexOf(QLatin1Char(' ')); blank >= 0) {
        parts.middle = rest.left(blank + 1);
        parts.last = rest.mid(blank + 1);
    } else {
        parts.last = rest;
    }
    app::FilterName(parts.first);
    app::FilterName(parts.middle);
    app::FilterName(parts.last);
    return parts;
}

// ---- Mapper ---------------------------------------------------------------------

QString IifMapper::nextNumber()
{
    ++count_;
    // Ten digits, filled up with zeros on the left: a count of 7 gives 0000000007.
    return QStringLiteral("%1").arg(count_, 10, 10, QLatin1Char('0'));
}

IifMapper::Result IifMapper::take(const QString& line)
{
    const QString type = iifRecordType(line);
    if (restartsRecordCount(type)) {
        count_ = 0;
        return {};
    }
    const IifKind kind = iifKind(type);
    if (kind == IifKind::None)
        return {};
    const QStringList cols = iifColumns(cleanIifLine(line));
    switch (kind) {
    case IifKind::Item:
        return item(cols);
    case IifKind::Customer:
        return customerOrVendor(cols, true);
    case IifKind::Vendor:
        return customerOrVendor(cols, false);
    case IifKind::Employee:
        return employee(cols);
    case IifKind::ShippingMethod:
        return lookup(cols, QStringLiteral("ShippingMethods"), QStringLiteral("ShippingMethod"));
    case IifKind::PaymentMethod:
        return lookup(cols, QStringLiteral("PaymentMethods"), QStringLiteral("PaymentMethod"));
    case IifKind::PurchaseTerm:
        return lookup(cols, QStringLiteral("PurchaseTerms"), QStringLiteral("PurchaseTerm"));
    case IifKind::None:
        break;
    }
    return {};
}

IifMapper::Result IifMapper::item(const QStringList& cols)
{
    // Drawn before the length test, so a record too short to store still uses up a number and
    // leaves a gap.
    const QString number = nextNumber();
    if (cols.size() < 13)
        return {}; // no price column: nothing sensible to store
    return rowResult(makeRow(QStringLiteral("Items"),
                             {QStringLiteral("strNumber"), QStringLiteral("ItemName"), QStringLiteral("ItemNumber"),
                              QStringLiteral("Category"), QStringLiteral("Description"), QStringLiteral("UnitPrice")},
                             {number, column(cols, 2), kBlank, kBlank, column(cols, 6), column(cols, 13)}));
}

// Customers and vendors share one path and differ in table, name column and column positions. A
// sub-record such as Acme:Warehouse is cut to Acme, and stored only if that differs from the name
// just before; Acme, Beta, Acme gives three rows. A skipped record draws no number, as nextNumber
// is called only while the row is built.
IifMapper::Result IifMapper::customerOrVendor(const QStringList& cols, bool customer)
{
    if (cols.size() < 2)
        return {}; // no name column
    QString name = column(cols, 2);
    if (const qsizetype colon = name.indexOf(QLatin1Char(':')); colon >= 0)
        name = trimBlanks(name.left(colon));
    name = orBlank(name);
    QString& last = customer ? lastCustomer_ : lastVendor_;
    if (name == last)
        return {}; // a sub-record of the one before, or a repeat
    last = name;

    // Customer addresses take columns 6 to 9 and phones start at 15; for vendors it is 7 to 10 and
    // 14. The fourth column from the phone start goes into Email.
    const int firstAddress = customer ? 6 : 7;
    const int firstPhone = customer ? 15 : 14;
    const Address a = readAddress(cols, firstAddress);
    const QString table = customer ? QStringLiteral("Customers") : QStringLiteral("Vendors");
    const QString nameColumn = customer ? QStringLiteral("CustomerName") : QStringLiteral("CompanyName");
    return rowResult(makeRow(
        table,
        {QStringLiteral("strNumber"), nameColumn, QStringLiteral("ContactName1"), QStringLiteral("ContactName2"),
         QStringLiteral("Address1"), QStringLiteral("Address2"), QStringLiteral("City"),
         QStringLiteral("StateProvince"), QStringLiteral("Country"), QStringLiteral("PostalCode"),
         QStringLiteral("PhoneMain"), QStringLiteral("PhoneOffice"), QStringLiteral("PhoneFax"),
         QStringLiteral("Email"), QStringLiteral("WebSiteURL"), QStringLiteral("Notes")},
        {nextNumber(), name, kBlank, kBlank, a.address1, a.address2, a.city ? a.city->city : QString(),
         a.city ? a.city->state : QString(), QStringLiteral("USA"), a.city ? a.city->postalCode : QString(),
         column(cols, firstPhone), column(cols, firstPhone + 1), column(cols, firstPhone + 2),
         column(cols, firstPhone + 3), kBlank, kBlank}));
}

IifMapper::Result IifMapper::employee(const QStringList& cols)
{
    const QString number = nextNumber();
    const EmployeeName name = splitEmployeeName(column(cols, 2));
    const Address a = readAddress(cols, 7);

    // The row covers each column the schema has for Employees and starts out as blanks, so a
    // column not set below is stored as a blank. The table has to be in the schema, since def is
    // followed at once.
    const data::TableDef* def = database::findTable(QStringLiteral("Employees"));
    QStringList columns = database::columnNames(*def);
    QStringList values;
    for (qsizetype i = 0; i < columns.size(); ++i)
        values << kBlank;
    const auto set = [&](const QString& columnName, const QString& value) {
        values[columns.indexOf(columnName)] = value;
    };
    set(QStringLiteral("strNumber"), number);
    set(QStringLiteral("LastName"), name.last);
    set(QStringLiteral("FirstName"), name.first);
    set(QStringLiteral("MiddleName"), name.middle);
    set(QStringLiteral("Address1"), a.address1);
    set(QStringLiteral("Address2"), a.address2);
    if (a.city) {
        set(QStringLiteral("City"), a.city->city);
        set(QStringLiteral("StateProvince"), a.city->state);
        set(QStringLiteral("PostalCode"), a.city->postalCode);
    }
    set(QStringLiteral("Country"), QStringLiteral("USA"));
    set(QStringLiteral("SSNumber"), column(cols, 14));
    set(QStringLiteral("PhoneHome"), column(cols, 15));
    set(QStringLiteral("PhoneOffice"), column(cols, 16));
    set(QStringLiteral("PhoneFax"), column(cols, 17));
    set(QStringLiteral("Email"), column(cols, 18));
    // No user account: a blank user name and a password that is no hash,
    // which the log-in never accepts.
    set(QStringLiteral("Active"), QStringLiteral("Yes"));
    return rowResult(makeRow(QStringLiteral("Employees"), columns, values));
}

IifMapper::Result IifMapper::lookup(const QStringList& cols, const QString& table, const QString& valueColumn)
{
    ++count_;
    if (cols.size() < 2)
        return {};
    // The lookup lists number their rows without leading zeros.
    const QString number = QString::number(count_);
    // makeRow would cut a number that is too wide, and the cut one could equal a number given
    // earlier. So the record is reported as TooMany, which makes importIifFile stop without a
    // commit.
    if (number.size() > database::columnWidth(table, QStringLiteral("strNumber"))) {
        Result r;
        r.kind = Result::Kind::TooMany;
        r.row.table = table;
        return r;
    }
    return rowResult(makeRow(table, {QStringLiteral("strNumber"), valueColumn}, {number, column(cols, 2)}));
}

// ---- The run ------------------------------------------------------------------------

namespace {

// The file's lines, split at CR LF, LF or CR (older exports end lines with
// CR alone); nullopt when the file cannot be read.
std::optional<QStringList> fileLines(const QString& path)
{
    return files::readLines(path);
}

// Must name each table the mapper can fill; one left out would keep its old rows next to the
// imported ones.
const QStringList& importedTables()
{
    static const QStringList tables = {QStringLiteral("Items"),           QStringLiteral("Customers"),
                                       QStringLiteral("Vendors"),         QStringLiteral("Employees"),
                                       QStringLiteral("ShippingMethods"), QStringLiteral("PaymentMethods"),
                                       QStringLiteral("PurchaseTerms")};
    return tables;
}

} // namespace

// Reads the file but changes nothing. A folder or an empty path counts as Missing; an unreadable
// or empty file, or one whose first line does not start with !HDR, as Invalid.
IifFileCheck checkIifFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return IifFileCheck::Missing;
    const std::optional<QStringList> lines = fileLines(path);
    return lines && !lines->isEmpty() && lines->first().startsWith(QLatin1String("!HDR")) ? IifFileCheck::Ok
                                                                                         : IifFileCheck::Invalid;
}

// ok is set only after the commit. Each return before that leaves without one, so the transaction
// is rolled back as it goes out of scope, deletes and inserts together.
IifImportResult importIifFile(data::Connection& connection, const QString& path, const ProgressFn& progress)
{
    IifImportResult result;
    switch (checkIifFile(path)) {
    case IifFileCheck::Missing:
        result.error = QStringLiteral("The file %1 does not exist.").arg(path);
        return result;
    case IifFileCheck::Invalid:
        result.error = QStringLiteral("The file %1 is not an IIF file.").arg(path);
        return result;
    case IifFileCheck::Ok:
        break;
    }
    const std::optional<QStringList> lines = fileLines(path);
    if (!lines) {
        result.error = QStringLiteral("The file %1 cannot be read.").arg(path);
        return result;
    }

    const qint64 total = lines->size();
    if (progress)
        progress(0, total);

    qint64 rows = 0;
    try {
        // It replaces seven tables at once, as a restore does: it waits as long.
        connection.setBusyTimeout(data::Connection::longBusyTimeout());
        data::Transaction transaction(connection);
        // The deletes run for all seven tables, also for those the file has no records of, and
        // inside the transaction, so a later failure brings the old rows back.
        for (const QString& table : importedTables())
            connection.execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE Not(strNumber = ?)"),
                               {QString()});
        QHash<QString, std::shared_ptr<Statement>> inserts;
        // Numbers that rows kept by the import still name (the paychecks of
        // employees it replaces) are passed over: an imported card never
        // takes over another's history.
        QHash<QString, qint64> passedOver;
        // passed is kept per table and only grows. If 0000000005 is still named elsewhere and 6 is
        // free, the card drawn as 5 gets 6 and passed becomes 1; the next, drawn as 6, starts at
        // 7, so the two cannot meet. Tables whose cards no column names keep the drawn number.
        const auto renumbered = [&](IifMapper::Result& r) {
            const qsizetype at = r.row.columns.indexOf(QStringLiteral("strNumber"));
            if (database::columnsNamingCard(r.row.table).isEmpty() || at < 0)
                return;
            qint64& passed = passedOver[r.row.table];
            const qint64 drawn = r.row.values.at(at).toLongLong();
            QString number = QStringLiteral("%1").arg(drawn + passed, 10, 10, QLatin1Char('0'));
            while (database::cardNumberNamed(connection, r.row.table, number))
                number = QStringLiteral("%1").arg(drawn + ++passed, 10, 10, QLatin1Char('0'));
            r.row.values[at] = number;
        };
        IifMapper mapper;
        qint64 number = 0;
        for (const QString& text : *lines) {
            // Counts skipped lines too, so a message gives the line's place in the file, from 1.
            ++number;
            if (progress)
                progress(number, total);
            IifMapper::Result r = mapper.take(text);
            if (r.kind == IifMapper::Result::Kind::Nothing)
                continue;
            if (r.kind == IifMapper::Result::Kind::TooMany) {
                result.error = QStringLiteral("Line %1: too many records for the table %2.").arg(number).arg(r.row.table);
                return result;
            }
            renumbered(r);
            const QString key = r.row.table + QLatin1Char('|') + r.row.columns.join(QLatin1Char(','));
            std::shared_ptr<Statement>& insert = inserts[key];
            if (!insert) {
                QStringList marks;
                // The values from the file are bound to these marks; only table and column names,
                // which come from the code and the schema, go into the SQL text.
                for (qsizetype i = 0; i < r.row.columns.size(); ++i)
                    marks << QStringLiteral("?");
                insert = std::make_shared<Statement>(
                    connection, QStringLiteral("INSERT INTO ") + r.row.table + QStringLiteral(" (")
                                    + r.row.columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                                    + marks.join(QLatin1Char(',')) + QStringLiteral(")"));
            }
            // Caught here and not only further out, because the message needs the line number,
            // which is known only inside the loop.
            try {
                insert->execute(r.row.values);
            } catch (const data::DataError& e) {
                result.error = QStringLiteral("Line %1 was refused by the database: %2").arg(number).arg(e.message());
                result.locked = e.kind() == data::ErrorKind::Locked;
                return result;
            }
            ++rows;
        }
        // Emptying the masters for nothing would only lose them.
        if (rows == 0) {
            result.error = QStringLiteral("The file %1 holds no records to import.").arg(path);
            return result;
        }
        // The statements go before the transaction they ran in is ended. On the early returns the
        // same order comes by itself, as inserts is declared after transaction and so destroyed
        // first.
        inserts.clear();
        transaction.commit();
    } catch (const data::DataError& e) {
        result.error = e.message();
        result.locked = e.kind() == data::ErrorKind::Locked;
        return result;
    }
    result.ok = true;
    result.rows = rows;
    return result;
}

// Opens a connection for this one run, with the long wait from the start, and turns a database
// error on opening or closing into an ordinary failed result, so the window need not catch it.
IifImportResult importIifFile(const QString& connectString, const QString& path, const ProgressFn& progress)
{
    try {
        data::Connection connection = data::Connection::open(connectString, data::Connection::longBusyTimeout());
        IifImportResult r = importIifFile(connection, path, progress);
        connection.close();
        return r;
    } catch (const data::DataError& e) {
        IifImportResult r;
        r.locked = e.kind() == data::ErrorKind::Locked;
        r.error = e.message();
        return r;
    }
}

} // namespace qm::backup
