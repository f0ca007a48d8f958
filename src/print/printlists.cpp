/*
 * Builds the text of a master list from a database table. readListing runs the list's query and
 * passes the rows to listingText, which sorts an index of them, writes the header and then lets
 * body add each row in the list's own format. Row finds columns by name without regard to letter
 * case and gives empty text for a column the result lacks, while Listing gathers the finished
 * lines. The chart of accounts carries its last type and category from row to row, so its headings
 * depend on the sorted order.
 */
#include "print/printlists.h"

#include "platform/usformat.h"
#include "print/companyname.h"

#include <QHash>
#include <algorithm>
#include <numeric>
#include <vector>

namespace qm::print {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A negative count gives an empty string, so text too long to be centred starts at the left edge.
QString blanks(qint64 count)
{
    return QString(std::max<qint64>(0, count), QLatin1Char(' '));
}

// One row with its columns found once by name; a missing column or NULL
// reads as "".
class Row {
public:
    Row(const data::QueryResult& rows, const QHash<QString, int>& columns, int row)
        : rows_(rows), columns_(columns), row_(row)
    {
    }
    QString stored(const QString& column) const
    {
        const int c = columns_.value(column.toLower(), -1);
        if (c < 0)
            return {};
        const QVariant& v = rows_.rows.at(row_).at(c);
        return v.isNull() ? QString() : v.toString();
    }
    QString trimmed(const QString& column) const { return trimBlanks(stored(column)); }

private:
    // Both are held by reference, so a Row must not outlive the query result or the column index
    // it was made from.
    const data::QueryResult& rows_;
    const QHash<QString, int>& columns_;
    int row_;
};

class Listing {
public:
    explicit Listing(qsizetype reserve) { text_.reserve(reserve); }
    void line(const QString& text)
    {
        text_ += text;
        text_ += kCrLf;
    }
    // Printed only when it is not empty once trimmed.
    void lineIfAny(const QString& text)
    {
        if (!trimBlanks(text).isEmpty())
            line(text);
    }
    QString take() { return std::move(text_); }
    QString& text() { return text_; }

private:
    QString text_;
};

QString addressLine(const Row& r)
{
    // With only one address part, the outer trim removes the two joining blanks; with neither, the
    // line is empty and lineIfAny drops it.
    return trimBlanks(r.trimmed(QStringLiteral("Address1")) + QStringLiteral("  ")
                      + r.trimmed(QStringLiteral("Address2")));
}

QString cityLine(const Row& r)
{
    // The inner blanks stay when a part is empty: Boston and 02101 with no state print with four
    // blanks between them.
    return trimBlanks(r.trimmed(QStringLiteral("City")) + QStringLiteral("  ")
                      + r.trimmed(QStringLiteral("StateProvince")) + QStringLiteral("  ")
                      + r.trimmed(QStringLiteral("PostalCode")));
}

void addressAndCity(Listing& out, const Row& r)
{
    out.lineIfAny(addressLine(r));
    out.lineIfAny(cityLine(r));
}

struct Labelled {
    const char* label;
    const char* column;
};

// Labelled lines test the trimmed value; `printStored` prints the value as
// stored (blanks around included), else trimmed.
void labelledLines(Listing& out, const Row& r, std::initializer_list<Labelled> lines,
                   bool printStored)
{
    for (const Labelled& l : lines) {
        const QString column = QString::fromLatin1(l.column);
        // A value of blanks alone counts as empty, even where the stored form would be printed.
        if (r.trimmed(column).isEmpty())
            continue;
        out.line(QString::fromLatin1(l.label) + (printStored ? r.stored(column) : r.trimmed(column)));
    }
}

QString itemHeading(MasterList list)
{
    if (list == MasterList::Items)
        return QStringLiteral("Item Name  Description") + blanks(37) + QStringLiteral("Price/Unit");
    return QStringLiteral("Item Name - Description") + blanks(37) + QStringLiteral("Price/Unit");
}

QString itemLine(const Row& r)
{
    // Cutting the text to 58 characters leaves room for a price of up to ten.
    QString s = (r.stored(QStringLiteral("ItemName")) + QStringLiteral("  ")
                 + r.stored(QStringLiteral("Description")))
                    .left(58);
    const QString p = r.stored(QStringLiteral("UnitPrice"));
    // A longer price takes its room from the text: with 12 characters of price, at most 56 of text
    // remain.
    if (s.size() + p.size() > 68)
        s = s.left(std::max<qsizetype>(0, 68 - p.size()));
    // Right-aligns the price to end in column 69, the width of the header's rule. An 11-character
    // text and the price 2.50 get 68 - 15 = 53 blanks and one more between them: 11 + 53 + 1 + 4 =
    // 69.
    return s + blanks(68 - (s.size() + p.size())) + QLatin1Char(' ') + p;
}

void body(MasterList list, Listing& out, const Row& r, QString& prevType, QString& prevCategory)
{
    switch (list) {
    case MasterList::ChartofAccounts: {
        const QString type = r.stored(QStringLiteral("AccountType"));
        const QString category = r.stored(QStringLiteral("AccountCategory"));
        // A heading is printed only where the value differs from the row before. Rows come in
        // account number order, so a type that returns after another one gets its heading again,
        // and an empty type on the first row prints none.
        if (type != prevType) {
            out.line(type);
            prevType = type;
        }
        if (category != prevCategory) {
            out.line(blanks(3) + category);
            prevCategory = category;
        }
        out.line(blanks(6) + r.stored(QStringLiteral("AccountNumber")) + QLatin1Char(' ')
                 + r.stored(QStringLiteral("AccountDescription")));
        return;
    }
    case MasterList::Customers:
        out.line(r.trimmed(QStringLiteral("CustomerName")));
        addressAndCity(out, r);
        labelledLines(out, r,
                      {{"Phone  ", "PhoneMain"},
                       {"Office ", "PhoneOffice"},
                       {"Fax    ", "PhoneFax"},
                       {"Email  ", "Email"},
                       {"URL    ", "WebSiteURL"}},
                      false);
        out.line({});
        return;
    case MasterList::Employees:
        // The match is exact and includes letter case; a NULL also leaves the employee out,
        // without even an empty line.
        if (r.stored(QStringLiteral("Active")) != QLatin1String("Yes"))
            return;
        // Without a middle name, three blanks separate first name and position title: one from
        // before the middle name and two from after it.
        out.line(trimBlanks(r.trimmed(QStringLiteral("LastName")) + QStringLiteral(", ")
                            + r.trimmed(QStringLiteral("FirstName")) + QLatin1Char(' ')
                            + r.trimmed(QStringLiteral("MiddleName")) + QStringLiteral("  ")
                            + r.trimmed(QStringLiteral("PositionTitle"))));
        addressAndCity(out, r);
        labelledLines(out, r,
                      {{"Phone  ", "PhoneHome"},
                       {"Office ", "PhoneOffice"},
                       {"Cell   ", "PhoneCell"},
                       {"Fax    ", "PhoneFax"},
                       {"Email  ", "Email"}},
                      true);
        out.line({});
        return;
    case MasterList::Items:
    case MasterList::VendorItems:
        out.line(itemLine(r));
        return;
    case MasterList::Payees:
        out.line(r.trimmed(QStringLiteral("Payee")));
        addressAndCity(out, r);
        out.line({});
        return;
    case MasterList::Vendors:
        out.line(r.trimmed(QStringLiteral("CompanyName")));
        addressAndCity(out, r);
        labelledLines(out, r,
                      {{"Phone   ", "PhoneMain"},
                       {"Office  ", "PhoneOffice"},
                       {"Fax     ", "PhoneFax"},
                       {"Email   ", "Email"},
                       {"URL     ", "WebSiteURL"},
                       {"Contact ", "ContactName1"},
                       {"Alt     ", "ContactName2"}},
                      true);
        out.line({});
        return;
    }
}

} // namespace

const MasterListLayout& masterListLayout(MasterList list)
{
    // The entries must stand in the order of the MasterList enum, because its value is the index
    // used below. They are built once, on the first call, and the returned reference stays valid
    // until the program exits.
    static const MasterListLayout layouts[] = {
        {QStringLiteral("Select * From ChartofAccounts Where Not(AccountNumber = '') "),
         QStringLiteral("AccountNumber"), QStringLiteral("Chart of Accounts"),
         QStringLiteral("Chart of Accounts")},
        {QStringLiteral("Select * From Customers Where Not(strNumber = '')"),
         QStringLiteral("CustomerName"), QStringLiteral("Customer List"),
         QStringLiteral("Customer List")},
        // Never the password hash: only what the list prints.
        {QStringLiteral("Select strNumber,LastName,FirstName,MiddleName,PositionTitle,Address1,Address2,City,"
                        "StateProvince,PostalCode,Country,PhoneHome,PhoneOffice,PhoneCell,PhoneFax,Email,Active "
                        "From Employees Where Not(strNumber = '')"),
         QStringLiteral("LastName"), QStringLiteral("Employee List"),
         QStringLiteral("Employee List")},
        {QStringLiteral("Select * From Items Where Not(strNumber = '')"),
         QStringLiteral("ItemName"), QStringLiteral("Inventory Items List"),
         QStringLiteral("Inventory Items List (Invoice/Receipts}")},
        {QStringLiteral("Select Payee,Address1,Address2,City,StateProvince,PostalCode From Payee "
                        "Where Not(strNumber = '')"),
         QStringLiteral("Payee"), QStringLiteral("Payee List"), QStringLiteral("Payee List")},
        {QStringLiteral("Select * From Vendors Where Not(strNumber = '')"),
         QStringLiteral("CompanyName"), QStringLiteral("Vendor List"), QStringLiteral("Vendors")},
        {QStringLiteral("Select * From VendorItems Where Not(strNumber = '')"),
         QStringLiteral("Description"), QStringLiteral("Vendor Items List"),
         QStringLiteral("Vendor Items List")},
    };
    return layouts[static_cast<int>(list)];
}

QString listingCompanyName(const QString& caption)
{
    // The part before the first separator is the name, so "Acme  -  Main" gives "Acme"; a caption
    // without one is used whole.
    const qsizetype cut = caption.indexOf(QLatin1String("  -  "));
    return trimBlanks((cut >= 0 ? caption.left(cut) : caption).left(68));
}

QString listingHeader(const QString& companyName, const QString& title, const QDate& today)
{
    const QString date = us::dateText(today);
    const auto lead = [](double blanksCount) { return blanks(us::roundHalfEven(blanksCount)); };
    QString out;
    // A 7-character name gives 34 - 3.5 = 30.5, rounded to 30 blanks; at the 68 characters
    // listingCompanyName allows, the count is exactly 0.
    out += lead(34 - companyName.size() / 2.0) + companyName + kCrLf;
    out += lead(34 - (title.size() - 1) / 2.0) + title + kCrLf;
    out += lead(34 - (date.size() - 1) / 2.0) + date + kCrLf;
    out += QString(69, QLatin1Char('_')) + kCrLf;
    out += kCrLf;
    return out;
}

QString listingText(MasterList list, const QString& companyName, const QDate& today,
                    const data::QueryResult& rows)
{
    const MasterListLayout& layout = masterListLayout(list);
    QHash<QString, int> columns;
    // Walking backwards lets a later insert replace an earlier one, which leaves the lowest
    // position in the index.
    for (int c = int(rows.columns.size()) - 1; c >= 0; --c)
        columns.insert(rows.columns.at(c).toLower(), c); // first of equal names wins

    // In-memory order on the sort column; equal texts keep the read order.
    std::vector<int> order(rows.rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<QString> keys(order.size());
    // Each key is read once here, since the sort may compare the same row many times.
    for (int i : order)
        keys[i] = Row(rows, columns, i).stored(layout.sortColumn);
    // Keys compare as text, so account 1000 comes before 200.
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        return QString::compare(keys[a], keys[b], Qt::CaseInsensitive) < 0;
    });

    Listing out(400 + qsizetype(rows.rows.size()) * 160);
    out.text() += listingHeader(companyName, layout.title, today);
    if (list == MasterList::Items || list == MasterList::VendorItems) {
        out.line(itemHeading(list));
        out.line({});
    }
    QString prevType;
    QString prevCategory;
    for (int i : order)
        body(list, out, Row(rows, columns, i), prevType, prevCategory);
    return out.take();
}

QString readListing(MasterList list, data::Connection& connection, const QString& companyName,
                    const QDate& today)
{
    // A DataError leaves from here before any text is built. Closing the connection is left to the
    // caller.
    const data::QueryResult rows = connection.query(masterListLayout(list).query);
    return listingText(list, companyName, today, rows);
}

} // namespace qm::print
