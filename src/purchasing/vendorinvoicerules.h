#pragma once
// Plain rules of the vendor invoice window: its item grid columns, search
// boxes and default footer, the account picker's test, the fields of a
// vendor item chosen from the cache, and the missing vendor and vendor item
// look-ups and inserts. No widgets here.
#include "platform/data.h"
#include "forms/invoicegrid.h"
#include "forms/invoicesearch.h"
#include "forms/missingrecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qm::purchasing {

// The seven shown columns of the item grid: the sales columns and Account.
QList<forms::ItemColumn> vendorInvoiceItemColumns();

// The 22 search boxes, in the order their conditions are written.
QList<forms::SearchBox> vendorInvoiceSearchBoxes();

// The window's footer when its file is missing: company, "", thanks.
QStringList vendorInvoiceWindowFooter(const QString& companyName);

// A "VendorItem|" cache row's fields after the tag and the name:
// ItemNumber|Description|UnitPrice|Category|Account.
struct VendorItemFields {
    QString number;
    QString description;
    QString unitPrice;
    QString account; // everything after the fourth bar
};
VendorItemFields vendorItemFields(const QString& rest);

// ---- Missing vendors and vendor items ---------------------------------------

// default.txt names the vendor ("VendorName|" + name, letter case counts,
// anywhere in a line), or a Vendors row has this name in any letter case.
bool vendorExists(data::Connection& connection, const QString& name);
// A VendorItems row has this name in any letter case.
bool vendorItemExists(data::Connection& connection, const QString& name);

struct VendorFromDocument {
    QString name, address, city, state, country, postalCode, phone, notes;
};
struct VendorItemFromRow {
    QString name, number, description, unitPrice, account;
};

// Numbered 1 + the largest numeric strNumber and inserted in one
// transaction, every value bound and cut to its column, the other columns
// " ". On failure nothing is stored and the result says why.
forms::InsertResult insertVendor(data::Connection& connection, const VendorFromDocument& vendor);
forms::InsertResult insertVendorItem(data::Connection& connection, const VendorItemFromRow& item);

QString vendorQuestion();     // "Vendor File does not exist." / "Do you want to Create a New Vendor File?"
inline const QString VendorFileTitle = QStringLiteral("Vendor File");
QString vendorItemQuestion(); // "Vendor Item File does not exist." / "Do you want to Create a New Vendor Item File?"
inline const QString VendorItemFileTitle = QStringLiteral("Vendor Item File");
// The offers to create a missing vendor or vendor item.
forms::MissingParty missingVendor();
forms::MissingRecord missingVendorItem();

} // namespace qm::purchasing
