/*
 * Builds the column values and SQL behind a transaction document form, and stores new or returned
 * documents with them. createDocument and storeDocumentAgain follow the same path: open a
 * transaction, settle the number, insert the header, insert the item rows that carry its number,
 * and commit last, so that an exception on the way leaves nothing stored. Both go through
 * drawNumber and insertRow. The list, pick-list and amount functions keep no state and work on
 * their arguments alone, while the tax and footer functions read or write the file whose path they
 * get.
 */
#include "forms/transactionformrules.h"

#include "app/defaultcache.h"
#include "app/scramble.h"
#include "database/schema.h"
#include "platform/textfile.h"
#include "platform/likepattern.h"
#include "platform/storedagain.h"
#include "platform/usformat.h"

#include <cmath>

namespace qm::forms {

ColumnValues newHeaderValues(const NewDocumentSpec& spec, const QString& strNumber,
                             const QString& display, const QDate& today)
{
    ColumnValues values;
    const data::TableDef* table = database::findTable(spec.headerTable);
    // A table the schema does not know gives an empty list, not a row of blanks.
    if (!table)
        return values;
    for (const data::Column& c : table->columns) {
        // A column that no branch below claims keeps this single blank, so it still appears in the
        // INSERT.
        QString v = QStringLiteral(" ");
        // The first match wins, so an extra value cannot replace the number, the display number or
        // a date. A column named twice in extraValues takes its last value, and one the table
        // lacks is ignored.
        if (c.name == QLatin1String("strNumber"))
            v = strNumber;
        else if (c.name == spec.displayColumn)
            v = display;
        else if (c.name == QLatin1String("DateSort"))
            v = us::dateSort(today);
        else if (c.name == spec.dateColumn)
            v = us::displayDate(today);
        else
            for (const auto& [column, value] : spec.extraValues)
                if (column == c.name)
                    v = value;
        values.append({c.name, v});
    }
    return values;
}

ColumnValues blankItemValues(const NewDocumentSpec& spec, const QString& headerNumber,
                             const QString& lineNumber, const QDate& today)
{
    ColumnValues values;
    const data::TableDef* table = database::findTable(spec.itemTable);
    if (!table)
        return values;
    for (const data::Column& c : table->columns) {
        QString v = QStringLiteral(" ");
        // The link holds the header's number and strNumber the line within the document: the
        // second row of document 0000000257 is linked by 0000000257 and numbered 0002.
        if (c.name == spec.itemLink)
            v = headerNumber;
        else if (c.name == QLatin1String("strNumber"))
            v = lineNumber;
        else if (c.name == QLatin1String("DateSort"))
            v = us::dateSort(today);
        else if (c.name == QLatin1String("DateItem"))
            v = us::displayDate(today);
        values.append({c.name, v});
    }
    return values;
}

void insertRow(data::Connection& connection, const QString& table, const ColumnValues& values)
{
    // Name, mark and value are added in the same step, so the nth "?" binds the value of the nth
    // column. Only quoted identifiers enter the statement text.
    QStringList names, marks;
    data::Params params;
    for (const auto& [column, value] : values) {
        names << data::quoteIdentifier(column);
        marks << QStringLiteral("?");
        params << value;
    }
    connection.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(data::quoteIdentifier(table), names.join(u','), marks.join(u',')),
                       params);
}

ColumnValues fittedToColumns(const QString& table, const ColumnValues& values)
{
    ColumnValues out;
    for (const auto& [column, value] : values) {
        // A width of zero or less counts as no limit. With a width of 4, "ABCDEF" becomes "ABCD".
        const int width = database::columnWidth(table, column);
        out.append({column, width > 0 ? value.left(width) : value});
    }
    return out;
}

namespace {

// The next number of the header table, above `taken` too; inside the
// caller's transaction.
NewDocument drawNumber(data::Connection& connection, const NewDocumentSpec& spec, const QStringList& taken = {})
{
    // The numbers are gathered as texts, without the rows whose number is empty, and nextNumber
    // works out the first candidate from them.
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT strNumber FROM %1 WHERE Not(strNumber = '')")
            .arg(data::quoteIdentifier(spec.headerTable)));
    QStringList numbers = taken;
    for (int i = 0; i < r.rows.size(); ++i)
        numbers << r.text(i, QStringLiteral("strNumber"));
    // Rows left under a number whose document is gone (by an older program)
    // are never adopted by a new document, nor is what settled it: that
    // number is passed over.
    QList<QPair<QString, bool>> leftBehind; // statement; whether it asks for the display number
    if (!spec.itemTable.isEmpty())
        leftBehind.append({QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                               .arg(data::quoteIdentifier(spec.itemTable), data::quoteIdentifier(spec.itemLink)),
                           false});
    for (const auto& [table, column] : spec.settledBy)
        leftBehind.append({QStringLiteral("SELECT 1 FROM %1 WHERE (%2 = ?) LIMIT 1")
                               .arg(data::quoteIdentifier(table), data::quoteIdentifier(column)),
                           true});
    // Item rows name a document by its padded number, settling rows by its display number. With
    // the prefix "I-", candidate 257 is looked up as 0000000257 in the first case and as I-257 in
    // the second.
    const auto passedOver = [&](qint64 n) {
        for (const auto& [statement, byDisplay] : leftBehind)
            if (!connection.query(statement, {byDisplay ? displayNumber(spec.displayPrefix, n) : paddedNumber(n, 10)})
                     .rows.isEmpty())
                return true;
        return false;
    };
    qint64 n = nextNumber(numbers);
    // Goes up one at a time to the first number that no left row names: if 257 and 258 are both
    // still named, the document gets 259.
    while (passedOver(n))
        ++n;
    return {paddedNumber(n, 10), displayNumber(spec.displayPrefix, n)};
}

// `values` with `column` set to `value`.
ColumnValues withValue(ColumnValues values, const QString& column, const QString& value)
{
    // Works on its own copy of the list. A column that is not in the list is not added, so the
    // caller's rows must already contain it.
    for (auto& [name, v] : values)
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            v = value;
    return values;
}

} // namespace

NewDocument createDocument(data::Connection& connection, const NewDocumentSpec& spec,
                           const QDate& today)
{
    // Opened before the numbers are read: the draw and the inserts have to be one unit, or the
    // number could be taken in between.
    data::Transaction t(connection);
    const NewDocument doc = drawNumber(connection, spec);
    insertRow(connection, spec.headerTable, newHeaderValues(spec, doc.strNumber, doc.display, today));
    // Lines run from 0001 to 0004 with the default count. The loop does not look at itemTable, so
    // a spec without an item table needs blankItemRows 0.
    for (int k = 1; k <= spec.blankItemRows; ++k)
        insertRow(connection, spec.itemTable,
                  blankItemValues(spec, doc.strNumber, paddedNumber(k, 4), today));
    t.commit();
    return doc;
}

NewDocument storeDocumentAgain(data::Connection& connection, const NewDocumentSpec& spec,
                               const ColumnValues& header, const QList<ColumnValues>& items)
{
    // Stays empty when the header has no strNumber, in which case the conversion below fails and a
    // new number is drawn.
    QString own;
    for (const auto& [column, value] : header)
        if (column.compare(QStringLiteral("strNumber"), Qt::CaseInsensitive) == 0)
            own = value;
    data::Transaction t(connection);
    // Its own number where no document holds it and no row is left under
    // it: what settled it (a payment naming its number) counts for it
    // again, as before the delete. Else the next, as for a new document.
    const auto free = [&](const QString& number) {
        // The header table is asked first; the item table matters only for a kind that has one.
        if (!data::numberFree(connection, spec.headerTable, QStringLiteral("strNumber"), number))
            return false;
        return spec.itemTable.isEmpty() || data::numberFree(connection, spec.itemTable, spec.itemLink, number);
    };
    bool numeric = false;
    // The value serves the display number, while the stored text is kept as it was: "0000000257"
    // gives 257 and so I-257 with the prefix "I-". Text that is no number, zero and negative
    // numbers lead to drawNumber.
    const qint64 n = own.toLongLong(&numeric);
    const NewDocument doc =
        numeric && n > 0 && free(own) ? NewDocument{own, displayNumber(spec.displayPrefix, n)} : drawNumber(connection, spec);
    // Both number columns are replaced even when the document keeps its number, so the two agree
    // in the stored row.
    insertRow(connection, spec.headerTable,
              withValue(withValue(header, QStringLiteral("strNumber"), doc.strNumber), spec.displayColumn,
                        doc.display));
    // Just the link changes; each item row keeps its own line number and its other values.
    for (const ColumnValues& item : items)
        insertRow(connection, spec.itemTable, withValue(item, spec.itemLink, doc.strNumber));
    t.commit();
    return doc;
}

ListStatement listStatement(const QString& modeText, const QString& listAllEntry,
                            const QString& headerTable, const QString& partyColumn)
{
    // Left as it is, with lists false, when no branch matches, for instance for "Search Results"
    // or an empty text.
    ListStatement s;
    const QString all = QStringLiteral("SELECT * FROM %1 WHERE Not(strNumber = '')")
                            .arg(data::quoteIdentifier(headerTable));
    if (modeText == listAllEntry) {
        // The SQL has no ORDER BY; the wanted order is handed to the caller as sortColumn.
        s = {true, all, {}, QStringLiteral("strNumber"), true};
    } else if (modeText == AlphabeticalMode) {
        s = {true, all, {}, partyColumn, false};
    } else if (modeText.size() == 1) {
        // The letter is a bound value, a typed "%" or "_" that character.
        s = {true,
             QStringLiteral("SELECT * FROM %1 WHERE ").arg(data::quoteIdentifier(headerTable))
                 + data::likeCondition(data::quoteIdentifier(partyColumn)),
             {data::likeStartingWith(modeText)}, partyColumn, false};
    }
    return s;
}

QStringList listModes(const QString& listAllEntry)
{
    QStringList modes{listAllEntry, AlphabeticalMode};
    for (char c = 'A'; c <= 'Z'; ++c)
        modes << QString(QChar(c));
    return modes;
}

QStringList pickEntries(const QStringList& array, qint32 count, const QString& tag, int field,
                        bool trimmed)
{
    QStringList out;
    for (const QString& rest : app::defaultRowsTagged(array, count, tag)) {
        // `field` counts from 1 and section() from 0. For the rest "A|B|C", field 2 gives "B". A
        // field the row lacks gives an empty entry, so the entries stay in step with the rows.
        const QString v = rest.section(u'|', field - 1, field - 1);
        out << (trimmed ? v.trimmed() : v);
    }
    return out;
}

QStringList pickRests(const QStringList& array, qint32 count, const QString& tag)
{
    return app::defaultRowsTagged(array, count, tag);
}

QString readTaxPercent(const QString& path)
{
    if (!files::exists(path))
        return {};
    // A file that exists but cannot be read gives the same empty result as a missing one.
    const std::optional<QStringList> lines = files::readLines(path);
    if (!lines || lines->isEmpty())
        return {};
    return app::unscrambled(lines->first());
}

bool writeTaxPercent(const QString& path, const QString& value)
{
    // On a failed write the attributes are left alone and the caller learns of it through false.
    if (!files::writeText(path, app::scrambled(value)))
        return false;
    files::setNormalAttributes(path);
    return true;
}

QString readFooterText(const QString& path, const QStringList& defaultLines)
{
    // The defaults also stand in when the file exists but cannot be read. A file read as no lines
    // at all gives an empty footer, not the defaults.
    if (files::exists(path))
        if (const std::optional<QStringList> lines = files::readLines(path)) {
            // Each line is unscrambled by itself before the line ends are put in.
            QStringList plain;
            for (const QString& l : *lines)
                plain << app::unscrambled(l);
            return plain.join(QStringLiteral("\r\n"));
        }
    return defaultLines.join(QStringLiteral("\r\n"));
}

Money sumAmounts(const QStringList& amountTexts)
{
    Money sum;
    // Texts that do not parse are skipped without a sign to the caller: "10.00", "abc" and "2.50"
    // add up to 12.50.
    for (const QString& t : amountTexts)
        if (const auto v = Money::parse(t))
            sum += *v;
    return sum;
}

SubtotalCheck checkSubtotal(const QStringList& itemAmounts, const QString& subTotalBox)
{
    SubtotalCheck c;
    c.sum = sumAmounts(itemAmounts);
    // Compared as amounts, not as texts, so a mere difference in how the box is written does not
    // count. The sum and its text are filled in whether or not the two differ.
    c.differs = c.sum != Money::fromText(subTotalBox);
    c.subTotalText = c.sum.toMoneyText();
    return c;
}

QString statusAfterDueChange(const QString& statusCaption, const QString& dueText)
{
    if (statusCaption == QLatin1String("New"))
        return statusCaption;
    // A due of "0.00" or "-5.00" gives "PAID". One of "12.00", or a text that is no amount, clears
    // the caption.
    const std::optional<Money> due = Money::parse(dueText);
    return due && *due <= Money() ? QStringLiteral("PAID") : QString();
}

QString twoLines(const QString& first, const QString& second)
{
    return first + QStringLiteral("\r\n") + second;
}

QString searchFromLabel(const std::optional<QDate>& from)
{
    return QStringLiteral("From         ") + (from ? us::shortDate(*from) : QString());
}

QString searchToLabel(const std::optional<QDate>& to)
{
    return QStringLiteral("To            ") + (to ? us::shortDate(*to) : QString());
}

} // namespace qm::forms
