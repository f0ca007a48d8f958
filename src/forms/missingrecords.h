#pragma once
// Customers and items named on a document but missing from the master
// tables: the lookups and the inserts behind the offers to create them.
// Plain functions; the windows ask the question.
#include "platform/data.h"

#include <QString>
#include <functional>

namespace qm::forms {

// A line of default.txt names the customer ("CustomerName|" + name, letter
// case counts), or a Customers row has exactly this name.
bool customerExists(data::Connection& connection, const QString& name);
// An Items row has exactly this name.
bool itemExists(data::Connection& connection, const QString& name);

// What an invoice knows of its customer.
struct CustomerFromDocument {
    QString name, address, city, state, country, postalCode, phone, notes;
};
struct ItemFromRow {
    QString name, number, description, unitPrice;
};

struct InsertResult {
    bool ok = false;
    QString strNumber; // the new row's number when ok
    QString error;     // why nothing was stored
};

// A card of `table` with these values, every other column " ", under the
// number drawCardNumber gives, drawn and inserted in one transaction.
InsertResult insertNumbered(data::Connection& connection, const QString& table,
                            QList<QPair<QString, QString>> values);

// Numbered as a new card is and inserted in one
// transaction; every value cut to its column (a 72-character postal code
// fits the 24 of Customers), the other columns " ".
InsertResult insertCustomer(data::Connection& connection, const CustomerFromDocument& customer);
InsertResult insertItem(data::Connection& connection, const ItemFromRow& item);

// A master record a document names: how to look it up, the Yes/No offer to
// create it and the first line of the message when the insert fails.
struct MissingRecord {
    std::function<bool(data::Connection&, const QString&)> exists;
    QString question;
    QString title;
    QString notCreated;
};
// A customer or vendor, created from what the document shows of it.
struct MissingParty : MissingRecord {
    std::function<InsertResult(data::Connection&, const CustomerFromDocument&)> insert;
};
MissingParty missingCustomer();
MissingRecord missingItem();

// The questions (Yes/No, exclamation) and their titles.
QString customerQuestion(); // "Customer File does not exist." / "Do you want to Create a New Customer File?"
inline const QString CustomerFileTitle = QStringLiteral("Customer File");
QString itemQuestion();     // "Item File does not exist." / "Do you want to Create a New Item File?"
inline const QString ItemFileTitle = QStringLiteral("Item File");

} // namespace qm::forms
