/*
 * Reads a whole SQLite file into a text image, compares two such images row by row, and checks the
 * present file against the rules the books must keep after a step. readImage fills a FileImage, so
 * a rule can set the file as it is against the one before the step and the one at the start
 * without reading them again. Cells are text throughout, with kNull standing for a stored NULL.
 * The constant tables name the columns a rule covers, and fileRules finds them through columnOf.
 * Rows are matched between images by rowid, and a column index found in one image is used on
 * another, so the images must share one table layout.
 */
#include "walk_file.h"

#include "ledger/journalbuilder.h"
#include "ledger/postings.h"
#include "platform/money.h"
#include "support/books_check.h"

#include <QRegularExpression>

namespace qm::walk {

namespace {

// A NULL becomes the kNull text rather than "", so that a change from NULL to an empty string
// still shows as a difference between two images.
QString cellText(const QVariant& v) { return v.isNull() ? kNull : v.toString(); }

// NULL, "" and spaces alone all count as blank here, though the image keeps them apart.
bool blankValue(const QString& v) { return v == kNull || v.trimmed().isEmpty(); }

// "0", "0.00": what a blank amount reads as.
bool zeroText(const QString& v)
{
    // The zeros and the separator are all optional, so "0", "0.00", ",00" and an empty text match,
    // while "0.01" and "-0" do not. The pattern is static so that it is compiled once and not for
    // every cell.
    static const QRegularExpression zero(QStringLiteral("^\\s*0*[.,]?0*\\s*$"));
    return zero.match(v).hasMatch();
}

// The cards: a table, the column that names each card.
struct CardTable {
    const char* table;
    const char* name;
};
// cardTables hands these same pairs to callers, so a card table added here is covered both there
// and by the name rule in fileRules.
const CardTable kCards[] = {
    {"Customers", "CustomerName"}, {"Vendors", "CompanyName"}, {"Items", "ItemName"},
    {"VendorItems", "ItemName"},   {"Payee", "Payee"},         {"Employees", "LastName"},
};

// Values that must differ between the rows of a table, letter case and
// blanks aside; rows whose value is blank are not counted.
struct UniqueColumn {
    const char* table;
    const char* columns; // comma separated: the value is all of them
};
// Item rows and bank deposits are keyed together with their parent, because a row number may
// repeat between documents: row 1 of invoice 7 gives "7|1" and row 1 of invoice 8 gives "8|1",
// which do not clash. A table may appear more than once; each entry is checked by itself.
const UniqueColumn kUnique[] = {
    {"Invoices", "Invoice"},
    {"Receipts", "Receipt"},
    {"CreditMemos", "CreditMemo"},
    {"VendorPOrders", "PurchaseOrder"},
    {"VendorInvoices", "Invoice"},
    {"VendorReturns", "VendorReturn"},
    {"Invoices", "strNumber"},
    {"Receipts", "strNumber"},
    {"CreditMemos", "strNumber"},
    {"VendorPOrders", "strNumber"},
    {"VendorInvoices", "strNumber"},
    {"VendorReturns", "strNumber"},
    {"InvoiceItems", "InvoiceNumber,strNumber"},
    {"ReceiptItems", "ReceiptNumber,strNumber"},
    {"CreditMemoItems", "CreditMemo,strNumber"},
    {"VendorPOItems", "PurchaseOrder,strNumber"},
    {"VendorInvoiceItems", "InvoiceNumber,strNumber"},
    {"VendorReturnItems", "VendorReturn,strNumber"},
    {"Customers", "strNumber"},
    {"Vendors", "strNumber"},
    {"Items", "strNumber"},
    {"VendorItems", "strNumber"},
    {"Payee", "strNumber"},
    {"Employees", "strNumber"},
    {"Employees", "UserName"},
    {"ChartofAccounts", "AccountNumber"},
    {"BankTrans", "strNumber"},
    {"BankTrans", "BankTrans"},
    {"BankDeposits", "BankTrans,strNumber"},
    {"Paychecks", "strNumber"},
};

// Columns that tie a row to another record: written by the program alone.
struct LinkColumn {
    const char* table;
    const char* column;
};
// fileRules compares these for rows found both before and after the step: a new row may carry any
// link, an old one may not change it.
const LinkColumn kLinks[] = {
    {"InvoiceItems", "InvoiceNumber"},       {"ReceiptItems", "ReceiptNumber"},
    {"CreditMemoItems", "CreditMemo"},       {"VendorPOItems", "PurchaseOrder"},
    {"VendorInvoiceItems", "InvoiceNumber"}, {"VendorReturnItems", "VendorReturn"},
    {"BankDeposits", "BankTrans"},           {"Paychecks", "BankNumber"},
};

// The columns of an item row a user fills; all blank: a blank row.
const char* const kItemColumns[] = {"ItemName", "ItemNumber", "Description", "Quantity", "UnitPrice", "Amount",
                                    "Account"};

// The quotes make empty texts and trailing spaces visible in a message; kNull goes without them so
// that it is not taken for a stored text.
QString shownValue(const QString& v) { return v == kNull ? v : QStringLiteral("\"%1\"").arg(v); }

} // namespace

const QList<DocumentTables>& documentTables()
{
    // Built on the first call and kept for the rest of the run, so callers may hold on to the
    // reference.
    static const QList<DocumentTables> tables = {
        {"Invoices", "InvoiceItems", "InvoiceNumber", "Invoice"},
        {"Receipts", "ReceiptItems", "ReceiptNumber", "Receipt"},
        {"CreditMemos", "CreditMemoItems", "CreditMemo", "CreditMemo"},
        {"VendorPOrders", "VendorPOItems", "PurchaseOrder", "PurchaseOrder"},
        {"VendorInvoices", "VendorInvoiceItems", "InvoiceNumber", "Invoice"},
        {"VendorReturns", "VendorReturnItems", "VendorReturn", "VendorReturn"},
    };
    return tables;
}

// The index fits the value lists of that table too, since readImage drops the rowid from names and
// values alike. Letter case is ignored, as SQLite does for column names. An unknown table has an
// empty column list and so gives -1.
int FileImage::columnOf(const QString& table, const QString& column) const
{
    const QStringList& c = columns.value(table);
    for (int i = 0; i < c.size(); ++i)
        if (c.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A stored NULL comes back as kNull. An empty result does not tell a missing row from a stored
// empty text; where that matters the caller must look in `rows` as well, as the card rule in
// fileRules does.
QString FileImage::value(const QString& table, qint64 rowid, const QString& column) const
{
    const int c = columnOf(table, column);
    const auto t = rows.constFind(table);
    if (c < 0 || t == rows.cend())
        return {};
    // An unknown rowid gives an empty list here, and asking that for a column gives "" in turn.
    return t->value(rowid).value(c);
}

FileImage readImage(data::Connection& connection)
{
    FileImage image;
    const data::QueryResult tables = connection.query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
    for (const auto& t : tables.rows) {
        const QString table = t.first().toString();
        // The rowid is selected first under its own alias, so column 0 is the key of the row and
        // the table's own columns start at 1.
        const data::QueryResult r =
            connection.query(QStringLiteral("SELECT rowid AS qm_walk_rowid, * FROM %1").arg(data::quoteIdentifier(table)));
        // Dropping the alias lines the names up with the values, which are copied from column 1
        // on: name 0 belongs to value 0.
        image.columns.insert(table, r.columns.mid(1));
        // The subscript makes the entry even when the table has no rows, so an empty table is
        // still known to the image.
        QMap<qint64, QStringList>& rows = image.rows[table];
        for (const auto& row : r.rows) {
            QStringList values;
            values.reserve(row.size() - 1);
            for (int c = 1; c < row.size(); ++c)
                values << cellText(row.at(c));
            rows.insert(row.first().toLongLong(), values);
        }
    }
    return image;
}

// A rowid found only in `before` is a deletion, one only in `after` an addition, and one in both
// is compared cell by cell. Names in `ignored` must match in letter case too, and they silence
// changed cells only, not added or deleted rows.
QStringList differences(const FileImage& before, const FileImage& after, const QSet<QString>& tables,
                        const QSet<QString>& ignored)
{
    QStringList out;
    QStringList names = before.rows.keys();
    // Tables that only the later image has are appended, so the rows of a table created in between
    // are reported as added.
    for (const QString& t : after.rows.keys())
        if (!names.contains(t))
            names << t;
    for (const QString& table : names) {
        if (!tables.isEmpty() && !tables.contains(table))
            continue;
        const QMap<qint64, QStringList> a = before.rows.value(table);
        const QMap<qint64, QStringList> b = after.rows.value(table);
        // The fallback serves a table that is gone from the later image.
        const QStringList columns = after.columns.value(table, before.columns.value(table));
        for (auto it = a.cbegin(); it != a.cend(); ++it) {
            if (!b.contains(it.key())) {
                out << QStringLiteral("%1 row %2 deleted (%3)").arg(table).arg(it.key()).arg(it.value().join(u'|'));
                continue;
            }
            const QStringList& now = b[it.key()];
            // Cells are paired by position, and the loop ends with the shortest of the three
            // lists, so a row with fewer values is not read past its end.
            for (int c = 0; c < columns.size() && c < now.size() && c < it.value().size(); ++c) {
                if (now.at(c) == it.value().at(c) || ignored.contains(table + u'.' + columns.at(c)))
                    continue;
                out << QStringLiteral("%1 row %2: %3 %4 -> %5")
                           .arg(table)
                           .arg(it.key())
                           .arg(columns.at(c), shownValue(it.value().at(c)), shownValue(now.at(c)));
            }
        }
        for (auto it = b.cbegin(); it != b.cend(); ++it)
            if (!a.contains(it.key()))
                out << QStringLiteral("%1 row %2 added (%3)").arg(table).arg(it.key()).arg(it.value().join(u'|'));
    }
    return out;
}

JournalImage readJournalImage(data::Connection& connection)
{
    JournalImage j;
    const test::BooksCheck sums = test::checkBooks(connection);
    j.imbalance = (sums.debits - sums.credits).toFixed2();
    // The first line with an amount wins for each account text. Lines of zero are passed over, so
    // an account with nothing but zero lines does not appear in `posted`.
    for (const ledger::JournalLine& line : ledger::readJournal(connection))
        if (!Money::fromText(line.amount).isZero() && !j.posted.contains(line.description))
            j.posted.insert(line.description, line.docRef);
    return j;
}

QString chartAccountOf(const FileImage& image, const QString& accountText)
{
    QStringList accounts;
    const int number = image.columnOf(QStringLiteral("ChartofAccounts"), QStringLiteral("AccountNumber"));
    const int description = image.columnOf(QStringLiteral("ChartofAccounts"), QStringLiteral("AccountDescription"));
    // Each account is put together as "501 Purchases", number and description trimmed and joined
    // by one space. A missing column has index -1, for which value() gives an empty text.
    for (const QStringList& row : image.rows.value(QStringLiteral("ChartofAccounts")))
        accounts << row.value(number).trimmed() + u' ' + row.value(description).trimmed();
    return ledger::AccountChart(accounts).named(accountText).value_or(QString());
}

QList<QPair<QString, QString>> cardTables()
{
    QList<QPair<QString, QString>> out;
    for (const CardTable& c : kCards)
        out << qMakePair(QString::fromLatin1(c.table), QString::fromLatin1(c.name));
    return out;
}

// Employees are the one kind listed, named by the EmployeeNumber of a paycheck.
// Session::planDeleteThenNew goes by this list when it chooses which card to delete.
const QList<NamedNumber>& namedNumbers()
{
    static const QList<NamedNumber> named = {
        {"Employees", "LastName", "Paychecks", "EmployeeNumber"},
    };
    return named;
}

QStringList rowsNaming(const FileImage& image, const NamedNumber& named, const QString& number)
{
    const QString table = QString::fromLatin1(named.rows);
    const int c = image.columnOf(table, QString::fromLatin1(named.column));
    const int own = image.columnOf(table, QStringLiteral("strNumber"));
    QStringList out;
    // Without the blank test an empty number would match each row whose own column is empty.
    if (c < 0 || number.trimmed().isEmpty())
        return out;
    for (const QStringList& row : image.rows.value(table))
        if (row.value(c).trimmed() == number.trimmed())
            out << row.value(own);
    return out;
}

// The text is compared as it stands, with no trimming or case folding; passing kNull counts the
// stored NULLs.
int valuesIn(const FileImage& image, const QString& column, const QString& text)
{
    int n = 0;
    for (auto t = image.rows.cbegin(); t != image.rows.cend(); ++t) {
        const int c = image.columnOf(t.key(), column);
        if (c < 0)
            continue;
        for (const QStringList& row : t.value())
            if (row.value(c) == text)
                ++n;
    }
    return n;
}

// Findings are gathered rule by rule without stopping at the first, so one step can yield several.
// The integrity and books checks ask the connection while the rest read `now`, so `now` must have
// been read from the same state of the file.
QList<Finding> fileRules(data::Connection& connection, const FileImage& now, const FileImage& before,
                         const FileImage& start)
{
    QList<Finding> out;
    const data::QueryResult integrity = connection.query(QStringLiteral("PRAGMA integrity_check"));
    // SQLite answers with the single row "ok" when it finds nothing wrong, otherwise with a row
    // for each problem, of which the first is quoted.
    if (integrity.rows.size() != 1 || integrity.rows.first().first().toString() != QLatin1String("ok"))
        out << Finding{QStringLiteral("integrity"),
                       QStringLiteral("PRAGMA integrity_check: %1")
                           .arg(integrity.rows.isEmpty() ? QString() : integrity.rows.first().first().toString())};

    for (const test::BooksFault& f : test::booksFaults(connection))
        out << Finding{QStringLiteral("books: %1").arg(QString::fromLatin1(test::kindName(f.kind))), f.text()};

    // One number, one user name.
    for (const UniqueColumn& u : kUnique) {
        const QString table = QString::fromLatin1(u.table);
        const QStringList columns = QString::fromLatin1(u.columns).split(u',');
        QList<int> at;
        for (const QString& c : columns)
            at << now.columnOf(table, c);
        // An entry whose table or column is absent is passed over whole, rather than judged on a
        // part of its key.
        if (at.contains(-1))
            continue;
        QHash<QString, qint64> seen;
        const QMap<qint64, QStringList> rows = now.rows.value(table);
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            QStringList parts;
            bool blank = false;
            for (int c : at) {
                const QString v = it.value().value(c);
                blank = blank || blankValue(v);
                // " Acme" and "ACME " both become "acme" and so count as the same value.
                parts << v.trimmed().toCaseFolded();
            }
            if (blank)
                continue;
            const QString key = parts.join(u'|');
            if (seen.contains(key)) {
                out << Finding{QStringLiteral("one number"),
                               QStringLiteral("%1 rows %2 and %3 both hold %4 %5")
                                   .arg(table)
                                   .arg(seen.value(key))
                                   .arg(it.key())
                                   .arg(columns.join(QStringLiteral(" + ")), shownValue(key))};
                // One clash is reported for each entry of kUnique; the rows after it are not
                // looked at.
                break;
            }
            seen.insert(key, it.key());
        }
    }

    // Every card its name: a card that was not stored nameless already.
    for (const CardTable& card : kCards) {
        const QString table = QString::fromLatin1(card.table);
        const int name = now.columnOf(table, QString::fromLatin1(card.name));
        const int number = now.columnOf(table, QStringLiteral("strNumber"));
        if (name < 0 || number < 0)
            continue;
        const QMap<qint64, QStringList> rows = now.rows.value(table);
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            // The number is compared as text: "", "0" and "-1" sort no higher than "0" and are
            // passed over, while "12" is checked.
            if (!blankValue(it.value().value(name)) || it.value().value(number) <= QLatin1String("0"))
                continue;
            const QString was = start.value(table, it.key(), QString::fromLatin1(card.name));
            // value() also gives "" for a row that was not there at the start, hence the contains
            // test: a card added nameless during the walk is reported, one that was nameless from
            // the start is not.
            if (start.rows.value(table).contains(it.key()) && blankValue(was))
                continue;
            out << Finding{QStringLiteral("card without its name"),
                           QStringLiteral("%1 row %2 (number %3) is stored without its %4")
                               .arg(table)
                               .arg(it.key())
                               .arg(it.value().value(number), QString::fromLatin1(card.name))};
        }
    }

    // No blank item row but those a New made with its document.
    for (const DocumentTables& d : documentTables()) {
        const QString items = QString::fromLatin1(d.items);
        const QString header = QString::fromLatin1(d.header);
        const int link = now.columnOf(items, QString::fromLatin1(d.link));
        const int amount = now.columnOf(items, QStringLiteral("Amount"));
        QList<int> filled;
        for (const char* c : kItemColumns)
            if (const int i = now.columnOf(items, QString::fromLatin1(c)); i >= 0)
                filled << i;
        // Counts the blank rows of each document, keyed by the link value. A row holding nothing
        // but Amount "0.00" is blank; one with Quantity "0" is not, since zero passes for blank in
        // Amount alone. The column indexes come from `now` for both images.
        const auto blankRows = [&](const FileImage& image) {
            QHash<QString, int> count;
            for (const QStringList& row : image.rows.value(items)) {
                // A write works a blank row's amount out as 0.00; nothing else
                // of it is the program's own.
                bool blank = true;
                for (int c : filled)
                    blank = blank && (blankValue(row.value(c)) || (c == amount && zeroText(row.value(c))));
                if (blank)
                    count[row.value(link)] += 1;
            }
            return count;
        };
        QSet<QString> headersBefore;
        const int headerNumber = before.columnOf(header, QStringLiteral("strNumber"));
        for (const QStringList& row : before.rows.value(header))
            headersBefore.insert(row.value(headerNumber));
        const QHash<QString, int> was = blankRows(before);
        const QHash<QString, int> is = blankRows(now);
        for (auto it = is.cbegin(); it != is.cend(); ++it) {
            // A document made during the step is missing from headersBefore, so its blank rows
            // pass. For an older one only a rise counts: 1 before and 2 now is reported, 2 and 2
            // is not.
            if (it.value() <= was.value(it.key()) || !headersBefore.contains(it.key()))
                continue;
            out << Finding{QStringLiteral("blank row"),
                           QStringLiteral("%1 of %2 %3 holds %4 blank row(s), %5 before the step")
                               .arg(items, header, it.key())
                               .arg(it.value())
                               .arg(was.value(it.key()))};
        }
    }

    // A row keeps the record it belongs to.
    for (const LinkColumn& l : kLinks) {
        const QString table = QString::fromLatin1(l.table);
        const int c = now.columnOf(table, QString::fromLatin1(l.column));
        if (c < 0)
            continue;
        const QMap<qint64, QStringList> was = before.rows.value(table);
        const QMap<qint64, QStringList> is = now.rows.value(table);
        for (auto it = is.cbegin(); it != is.cend(); ++it) {
            const auto old = was.constFind(it.key());
            // A row added during the step has no earlier link to keep.
            if (old == was.cend() || old->value(c) == it.value().value(c))
                continue;
            out << Finding{QStringLiteral("row tied to another"),
                           QStringLiteral("%1 row %2: %3 %4 -> %5")
                               .arg(table)
                               .arg(it.key())
                               .arg(QString::fromLatin1(l.column), shownValue(old->value(c)),
                                    shownValue(it.value().value(c)))};
        }
    }
    return out;
}

} // namespace qm::walk
