/*
 * Looks up customers and items by name and inserts new ones as numbered rows. missingCustomer and
 * missingItem bundle a lookup with the texts of the offer to create the record; the customer
 * bundle also carries its insert, while an item goes in through insertItem. Both inserts end in
 * insertNumbered, which reports a database error in its result instead of throwing it.
 */
#include "forms/missingrecords.h"

#include "app/defaultcache.h"
#include "forms/cardrules.h"
#include "forms/transactionformrules.h"

namespace qm::forms {

namespace {

// A row whose name reads back empty does not count as a match, so blank-named rows do not make a
// name exist.
bool rowWithName(data::Connection& connection, const QString& table, const QString& column,
                 const QString& name)
{
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT %2 FROM %1 WHERE (%2 = ?)")
            .arg(data::quoteIdentifier(table), data::quoteIdentifier(column)),
        {name});
    for (int i = 0; i < r.rows.size(); ++i)
        if (!r.text(i, column).isEmpty())
            return true;
    return false;
}

} // namespace

InsertResult insertNumbered(data::Connection& connection, const QString& table, ColumnValues values)
{
    InsertResult result;
    try {
        // Draw and insert share one transaction, committed only after the insert, so the drawn
        // number and its row take effect together.
        data::Transaction t(connection);
        const std::optional<QString> number = drawCardNumber(connection, table);
        // Thrown inside the try, so running out of numbers reaches the caller the same way as a
        // failed insert: ok false and a message.
        if (!number)
            throw data::DataError(data::ErrorKind::Other, QStringLiteral("No record number is left."));
        result.strNumber = *number;
        // The list was passed by value, so the prepend leaves the caller's list alone. The number
        // goes in before the fitting and passes through it like the other values.
        values.prepend({QStringLiteral("strNumber"), result.strNumber});
        insertRow(connection, table, fittedToColumns(table, values));
        t.commit();
        result.ok = true;
    } catch (const data::DataError& e) {
        // The number may already be set when the insert or commit fails; cleared, it cannot be
        // taken for a stored row's number.
        result.strNumber.clear();
        result.error = e.message();
    }
    return result;
}

bool customerExists(data::Connection& connection, const QString& name)
{
    // A hit in the default text answers without a query, so a customer can count as existing with
    // no look at Customers. Only a miss goes on to the table.
    if (app::defaultTxtContains(QStringLiteral("CustomerName|") + name))
        return true;
    return rowWithName(connection, QStringLiteral("Customers"), QStringLiteral("CustomerName"), name);
}

bool itemExists(data::Connection& connection, const QString& name)
{
    return rowWithName(connection, QStringLiteral("Items"), QStringLiteral("ItemName"), name);
}

InsertResult insertCustomer(data::Connection& connection, const CustomerFromDocument& c)
{
    // Columns the document has no value for get a single blank, not an empty text.
    const QString blank = QStringLiteral(" ");
    return insertNumbered(connection, QStringLiteral("Customers"),
                          {{QStringLiteral("CustomerName"), c.name},
                           {QStringLiteral("ContactName1"), blank},
                           {QStringLiteral("ContactName2"), blank},
                           {QStringLiteral("Address1"), c.address},
                           {QStringLiteral("Address2"), blank},
                           {QStringLiteral("City"), c.city},
                           {QStringLiteral("StateProvince"), c.state},
                           {QStringLiteral("Country"), c.country},
                           {QStringLiteral("PostalCode"), c.postalCode},
                           {QStringLiteral("PhoneMain"), c.phone},
                           {QStringLiteral("PhoneOffice"), blank},
                           {QStringLiteral("PhoneFax"), blank},
                           {QStringLiteral("Email"), blank},
                           {QStringLiteral("WebSiteURL"), blank},
                           {QStringLiteral("Notes"), c.notes}});
}

InsertResult insertItem(data::Connection& connection, const ItemFromRow& item)
{
    return insertNumbered(connection, QStringLiteral("Items"),
                          {{QStringLiteral("ItemName"), item.name},
                           {QStringLiteral("ItemNumber"), item.number},
                           {QStringLiteral("Category"), QStringLiteral(" ")},
                           {QStringLiteral("Description"), item.description},
                           {QStringLiteral("UnitPrice"), item.unitPrice}});
}

QString customerQuestion()
{
    return twoLines(QStringLiteral("Customer File does not exist."),
                    QStringLiteral("Do you want to Create a New Customer File?"));
}

QString itemQuestion()
{
    return twoLines(QStringLiteral("Item File does not exist."),
                    QStringLiteral("Do you want to Create a New Item File?"));
}

MissingParty missingCustomer()
{
    MissingParty m;
    m.exists = customerExists;
    m.question = customerQuestion();
    m.title = CustomerFileTitle;
    m.notCreated = QStringLiteral("Customer File was not created.");
    m.insert = insertCustomer;
    return m;
}

MissingRecord missingItem()
{
    // The braces fill MissingRecord in the order of its declaration. Its last three members are
    // all QString, so reordering them there would swap the texts here and still compile.
    return {itemExists, itemQuestion(), ItemFileTitle, QStringLiteral("Item File was not created.")};
}

} // namespace qm::forms
