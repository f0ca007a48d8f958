/*
 * Builds the SQL, record numbers and display texts behind a card-file window. The functions keep
 * no state, and only drawCardNumber touches the database, through the connection it is given. List
 * and search statements come back as SQL with its bound values beside it, and selectingColumns can
 * then narrow the leading star to named columns. Numbering reads the stored numbers, takes the one
 * after the largest and moves on while that one is in use.
 */
#include "forms/cardrules.h"

#include <QRegularExpression>
#include <cmath>

#include "database/schema.h"
#include "platform/data.h"
#include "platform/likepattern.h"

#include "platform/usformat.h"

namespace qm::forms {

QStringList listEntries()
{
    QStringList out{kListAllAlphabetical};
    for (char c = 'A'; c <= 'Z'; ++c)
        out << QString(QLatin1Char(c));
    return out;
}

Statement allRowsStatement(const QString& table)
{
    return {QStringLiteral("Select * From %1 Where Not(strNumber = '')").arg(table), {}};
}

// Any one-character entry becomes a "starts with" match on nameColumn. An empty or longer entry
// other than the list-all one gives nullopt, so the caller must be ready for no statement.
std::optional<Statement> listStatement(const QString& table, const QString& nameColumn,
                                       const QString& entry)
{
    if (entry == kListAllAlphabetical)
        return allRowsStatement(table);
    if (entry.size() != 1)
        return std::nullopt;
    return Statement{QStringLiteral("Select * From %1 Where ").arg(table) + data::likeCondition(nameColumn),
                     {data::likeStartingWith(entry)}};
}

Statement searchStatement(const QString& table, const QList<SearchTerm>& terms)
{
    QStringList conditions;
    QVariantList params;
    for (const SearchTerm& t : terms) {
        const QString text = t.text.trimmed();
        if (text.isEmpty())
            continue;
        // Found as typed: a "%" or "_" is that character.
        conditions << data::likeCondition(t.column);
        // Conditions and values must grow together: the nth value belongs to the nth condition.
        params << data::likeContaining(text);
    }
    // With every box blank, the statement selects just the rows that allRowsStatement leaves out,
    // not the whole table.
    if (conditions.isEmpty())
        return {QStringLiteral("SELECT * FROM %1 WHERE (strNumber = '')").arg(table), {}};
    return {QStringLiteral("SELECT * FROM %1 WHERE ").arg(table) + conditions.join(QStringLiteral(" AND ")),
            params};
}

Statement selectingColumns(Statement statement, const QStringList& columns)
{
    if (columns.isEmpty())
        return statement;
    // Anchored at the start, so only the leading star is replaced. Case is ignored because the
    // statements here write both "Select" and "SELECT".
    static const QRegularExpression star(QStringLiteral("^\\s*select\\s+\\*"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList quoted;
    for (const QString& c : columns)
        quoted << data::quoteIdentifier(c);
    statement.sql.replace(star, QStringLiteral("SELECT ") + quoted.join(QStringLiteral(", ")));
    return statement;
}

QStringList readableColumns(const QStringList& tableColumns, const QStringList& secretColumns)
{
    // The empty list tells selectingColumns to keep the star.
    if (secretColumns.isEmpty())
        return {};
    QStringList out;
    for (const QString& c : tableColumns)
        if (!secretColumns.contains(c, Qt::CaseInsensitive))
            out << c;
    return out;
}

QString numbersStatement(const QString& table)
{
    return QStringLiteral("SELECT strNumber FROM %1 WHERE Not(strNumber = '') ").arg(table);
}

// Numbers that do not parse are skipped and gaps are not refilled: "0000000007" and "0000000041"
// give "0000000042", and an empty list gives "0000000001".
std::optional<QString> nextRecordNumber(const QStringList& numbers)
{
    constexpr double kLargest = 9999999999.0;
    double largest = 0;
    for (const QString& n : numbers) {
        const auto v = us::toDouble(n);
        if (!v || !std::isfinite(*v))
            continue;
        largest = std::max(largest, double(us::roundHalfEven(*v)));
    }
    // One more would need eleven digits, beyond the ten-character width, so there is no next
    // number.
    if (largest >= kLargest)
        return std::nullopt;
    return QString::number(qint64(largest) + 1).rightJustified(10, QLatin1Char('0'));
}

std::optional<QString> drawCardNumber(data::Connection& connection, const QString& table)
{
    // The name is quoted here because numbersStatement puts it into the SQL as it stands.
    const data::QueryResult stored = connection.query(numbersStatement(data::quoteIdentifier(table)));
    QStringList numbers;
    for (int r = 0; r < stored.rows.size(); ++r)
        numbers << stored.text(r, QStringLiteral("strNumber"));
    std::optional<QString> number = nextRecordNumber(numbers);
    // Passing just the refused number makes the next candidate that number plus one. The loop ends
    // at a free number or, past the ten-digit limit, with nullopt.
    while (number && database::cardNumberNamed(connection, table, *number))
        number = nextRecordNumber({*number});
    return number;
}

QString positionCaption(int absolutePosition)
{
    return absolutePosition > 0 ? QString::number(absolutePosition) : QStringLiteral("0");
}

QString recordCountText(const QString& caption, int count)
{
    return caption + QStringLiteral(" of ") + QString::number(count);
}

// Column names are matched by exact case here, and the pairs keep the order of columns. Columns
// without a value of their own get a single space, not an empty string.
QList<QPair<QString, QString>> newRowValues(const QStringList& columns, const QString& number)
{
    QList<QPair<QString, QString>> out;
    for (const QString& c : columns) {
        if (c == QLatin1String("strNumber"))
            out.append({c, number});
        else if (c == QLatin1String("Country"))
            out.append({c, QStringLiteral("USA")});
        else
            out.append({c, QStringLiteral(" ")});
    }
    return out;
}

NamelessCard namelessCardMessage(const QString& nameCaption, const QString& recordNoun)
{
    return {QStringLiteral("%1 is empty: no %2 is saved without it.\r\n"
                           "Please type it; nothing was saved.")
                .arg(nameCaption, recordNoun),
            recordNoun};
}

RenumberedCard renumberedCardMessage(const QString& recordNoun, const QString& shown, const QString& stored)
{
    // One arg call fills all three places in a single pass, so a "%2" inside a number or noun
    // stays as text.
    return {QStringLiteral("Number %1 was taken by another record meanwhile.\r\n"
                           "This %2 was saved as number %3.")
                .arg(shown, recordNoun, stored),
            QStringLiteral("Number Changed")};
}

} // namespace qm::forms
