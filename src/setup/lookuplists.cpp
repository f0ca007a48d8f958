/*
 * Defines the fixed set of editable lookup lists and the numbering of their records. A window
 * caption picks a list entry, whose table name goes into the SQL and whose singular name goes into
 * the delete prompts. New rows get their number inside a write transaction: the stored numbers are
 * read, a rule passed in by the caller picks the next one, and the row is inserted before the
 * commit. The rule is a parameter so that tables with another numbering can use the same insert.
 */
#include "setup/lookuplists.h"

#include "platform/data.h"
#include "platform/storedagain.h"
#include "platform/usformat.h"

#include <cmath>

namespace qm::setup {

const QList<LookupList>& lookupLists()
{
    static const QList<LookupList> lists = {
        {QStringLiteral("Department Names"), QStringLiteral("DepartmentNames"), QStringLiteral("Department"),
         QStringLiteral("Department Name"), QStringLiteral("Department Name")},
        {QStringLiteral("Position Titles - Employees"), QStringLiteral("EmployeePositions"),
         QStringLiteral("Position"), QStringLiteral("Position Title"), QStringLiteral("Position Title")},
        {QStringLiteral("Inventory Item Categories"), QStringLiteral("ItemCategories"), QStringLiteral("Category"),
         QStringLiteral("Item Category"), QStringLiteral("Inventory Item Category")},
        {QStringLiteral("Payment Methods"), QStringLiteral("PaymentMethods"), QStringLiteral("PaymentMethod"),
         QStringLiteral("Payment Method"), QStringLiteral("Payment Method")},
        {QStringLiteral("Purchase Terms"), QStringLiteral("PurchaseTerms"), QStringLiteral("PurchaseTerm"),
         QStringLiteral("Purchase Term"), QStringLiteral("Purchase Term")},
        {QStringLiteral("Shipping Methods"), QStringLiteral("ShippingMethods"), QStringLiteral("ShippingMethod"),
         QStringLiteral("Shipping Method"), QStringLiteral("Shipping Method")},
        {QStringLiteral("Vendor Item Categories"), QStringLiteral("VendorItemCategories"),
         QStringLiteral("Category"), QStringLiteral("Vendor Item Category"), QStringLiteral("Vendor Item Category")},
    };
    return lists;
}

// The pointer refers into the static list, so it stays valid for the life of the program and must
// not be deleted.
const LookupList* lookupListByCaption(const QString& caption)
{
    for (const LookupList& l : lookupLists())
        if (l.caption == caption)
            return &l;
    return nullptr;
}

// Table names come from the fixed list above, never from input.
QString lookupListSql(const LookupList& list)
{
    // A row whose strNumber is NULL is left out too: in SQL the comparison with NULL is unknown,
    // and Not of unknown does not select the row.
    return QStringLiteral("Select * From %1 Where Not(strNumber = ?)").arg(list.table);
}

QString lookupNumberSql(const LookupList& list)
{
    return QStringLiteral("Select strNumber From %1 Where Not(strNumber = ?)").arg(list.table);
}

QString paddedNumber(qint64 number, int digits)
{
    // With 5 digits, 42 becomes "00042". A number longer than `digits` is kept whole, not cut.
    return QString::number(number).rightJustified(digits, QLatin1Char('0'));
}

qint64 largestNumber(const QStringList& numbers)
{
    // Starting from 0 means negative texts never win. Fractions are dropped at the end: "00007",
    // "abc" and "12.7" give 12.
    double largest = 0;
    for (const QString& n : numbers)
        if (const std::optional<double> v = us::toDouble(n); v && *v > largest)
            largest = *v;
    return qint64(std::floor(largest));
}

NextNumber nextLookupNumber(const QStringList& numbers)
{
    NextNumber next;
    const qint64 largest = largestNumber(numbers);
    // The limit itself can still be handed out: a largest number of 29999 yields "30000", and the
    // next call is refused. Gaps left by deleted rows are not filled, since only the largest
    // number counts.
    if (largest >= kLookupLimit) {
        next.refused = true;
        return next;
    }
    next.number = paddedNumber(largest + 1, kLookupDigits);
    return next;
}

namespace {

// Every number of `table` stored now.
QStringList storedNumbers(data::Connection& connection, const QString& table)
{
    // A table name cannot be a bound parameter, so it is quoted as an identifier instead.
    const data::QueryResult r =
        connection.query(QStringLiteral("SELECT strNumber FROM %1").arg(data::quoteIdentifier(table)));
    QStringList numbers;
    for (int i = 0; i < r.rows.size(); ++i)
        if (const QString n = r.text(i, QStringLiteral("strNumber")); !n.isEmpty())
            numbers << n;
    return numbers;
}

} // namespace

std::optional<QString> insertNumberedRow(data::Connection& connection, const QString& table,
                                         const std::function<NextNumber(const QStringList&)>& rule,
                                         const QList<QPair<QString, QString>>& values, bool onlyWhenEmpty)
{
    data::Transaction t(connection); // takes the write lock before the numbers are read
    const QString quoted = data::quoteIdentifier(table);
    // Checked inside the transaction, so two workstations opening the same empty list cannot both
    // add the first row. This return and the refused one come before the INSERT, so nothing has
    // been written by then.
    if (onlyWhenEmpty
        && !connection.query(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quoted)).rows.isEmpty())
        return std::nullopt;
    const NextNumber next = rule(storedNumbers(connection, table));
    if (next.refused)
        return std::nullopt;
    QStringList columns{QStringLiteral("strNumber")};
    QStringList marks{QStringLiteral("?")};
    data::Params params{next.number};
    // Columns, marks and parameters grow in step, strNumber first; the values are bound by
    // position, so the three must keep the same order.
    for (const auto& [column, value] : values) {
        columns << data::quoteIdentifier(column);
        marks << QStringLiteral("?");
        params << value;
    }
    connection.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quoted, columns.join(u','), marks.join(u',')),
                       params);
    t.commit();
    return next.number;
}

// Opens no transaction of its own. The caller must already be inside its write, or another
// workstation could take the number between the check and the store.
QString numberStoredAgain(data::Connection& connection, const QString& table,
                          const std::function<NextNumber(const QStringList&)>& rule, const QString& own)
{
    return data::numberStoredAgain(
        own, [&](const QString& n) { return data::numberFree(connection, table, QStringLiteral("strNumber"), n); },
        [&] {
            const NextNumber next = rule(storedNumbers(connection, table));
            // The return type has no way to say "refused", so running out of numbers is thrown and
            // ends the caller's write.
            if (next.refused)
                throw data::DataError(data::ErrorKind::Other, QStringLiteral("No record number is left."));
            return next.number;
        });
}

QString lookupDeleteText(const LookupList& list)
{
    // The single arg() call fills both places marked %1.
    return QStringLiteral("WARNING: %1 will be Deleted.\r\nDo you want to Delete %1?").arg(list.singular);
}

QString lookupDeleteTitle(const LookupList& list)
{
    return QStringLiteral("Delete ") + list.singular;
}

QString lookupLimitText()
{
    return QStringLiteral("Warning: Total of Records cannot exceed 30,000");
}

} // namespace qm::setup
