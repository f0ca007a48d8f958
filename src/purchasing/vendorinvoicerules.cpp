/*
 * Supplies the vendor invoice window with its grid columns, search boxes and fallback footer, and
 * finds out whether a vendor or vendor item already has a record. No state is kept here: the
 * record functions work on the connection passed to them. missingVendor and missingVendorItem
 * bundle a look-up with the question and messages that the window's shared checks show. The
 * inserts clean the texts first, so stored values follow the same rule as checked fields.
 */
#include "purchasing/vendorinvoicerules.h"
#include "forms/fieldrules.h"

#include "app/defaultcache.h"
#include "app/filters.h"
#include "platform/usformat.h"
#include "forms/missingrecords.h"
#include "forms/transactionformrules.h"

namespace qm::purchasing {

namespace {


// Table and column names cannot be bound, so they go in quoted, while the searched name is bound
// and may contain quotes itself. A row whose name reads back empty does not count as a match.
bool rowWithName(data::Connection& connection, const QString& table, const QString& column,
                 const QString& name)
{
    // The columns compare ignoring letter case, as the lookup wants.
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT %2 FROM %1 WHERE (%2 = ?)")
            .arg(data::quoteIdentifier(table), data::quoteIdentifier(column)),
        {name});
    for (int i = 0; i < r.rows.size(); ++i)
        if (!r.text(i, column).isEmpty())
            return true;
    return false;
}

// A text whose field check has not run yet still follows the cleaning
// rule; an emptied text goes in as the blank value.
QString orBlank(const QString& text)
{
    QString t = text;
    app::FilterText(t);
    return t;
}

} // namespace

// Account goes after the sales columns, so their positions do not shift. The 72 equals the length
// to which the account picker limits its text.
QList<forms::ItemColumn> vendorInvoiceItemColumns()
{
    QList<forms::ItemColumn> columns = forms::salesItemColumns();
    columns.append({QStringLiteral("Account"), QStringLiteral("Account"), 1600, 72, forms::CellCleaner::Text, false});
    return columns;
}

QList<forms::SearchBox> vendorInvoiceSearchBoxes()
{
    // The last argument marks a combo and defaults to a plain text box. The window finds boxes by
    // these names to set tool tips and skips a name it does not find, so a renamed box loses its
    // tip without any message.
    auto box = [](const char* name, const char* column, const char* caption, bool combo = false) {
        return forms::SearchBox{QString::fromLatin1(name), QString::fromLatin1(column),
                                QString::fromLatin1(caption), combo};
    };
    return {
        box("ComboVendorNameSearch", "VendorName", "Vendor", true),
        box("TextAddressSearch", "Address", "Address"),
        box("TextCitySearch", "City", "City"),
        box("TextStateProvinceSearch", "StateProvince", "State"),
        box("TextPostalCodeSearch", "PostalCode", "Postal Code"),
        box("TextCountrySearch", "Country", "Country"),
        box("TextPhoneNumberSearch", "PhoneNumber", "Phone"),
        box("TextShipNameSearch", "ShipName", "Ship to"),
        box("TextShipAddressSearch", "ShipAddress", "Ship Address"),
        box("TextShipCitySearch", "ShipCity", "Ship City"),
        box("TextShipStateProvinceSearch", "ShipStateProvince", "Ship State"),
        box("TextShipPostalCodeSearch", "ShipPostalCode", "Ship Postal Code"),
        box("TextShipCountrySearch", "ShipCountry", "Ship Country"),
        box("TextShipPhoneNumberSearch", "ShipPhoneNumber", "Phone"),
        box("TextInvoiceSearch", "Invoice", "Invoice"),
        box("TextDateCreatedSearch", "DateCreated", "Date"),
        box("TextVendorInvoiceSearch", "VendorInvoice", "Invoice #"),
        box("TextSalesRepSearch", "SalesRep", "Sales Rep"),
        box("ComboPurchaseTermsSearch", "PurchaseTerms", "Purch. Term", true),
        box("ComboShippingMethodSearch", "ShippingMethod", "Ship Method", true),
        box("TextNotesSearch", "Notes", "Notes"),
        box("ComboReceivedBySearch", "ReceivedBy", "Received By", true),
    };
}

QStringList vendorInvoiceWindowFooter(const QString& companyName)
{
    return {companyName, QString(), QStringLiteral("THANK YOU FOR YOUR BUSINESS")};
}

VendorItemFields vendorItemFields(const QString& rest)
{
    // A field the row lacks comes out empty. Index 3, Category, is left out, and the rest is
    // joined again because an account may contain bars: "A-1|Bolt|2.50|Parts|Assets|Cash" gives
    // A-1, Bolt, 2.50 and the account "Assets|Cash".
    const QStringList f = rest.split(u'|');
    return {f.value(0), f.value(1), f.value(2), f.mid(4).join(u'|')};
}

bool vendorExists(data::Connection& connection, const QString& name)
{
    // A hit in the cache saves the query and counts even when the Vendors table has no such row.
    if (app::defaultTxtContains(QStringLiteral("VendorName|") + name))
        return true;
    return rowWithName(connection, QStringLiteral("Vendors"), QStringLiteral("CompanyName"), name);
}

// Asks the table alone, so an item known only from a cached VendorItem row still counts as
// missing.
bool vendorItemExists(data::Connection& connection, const QString& name)
{
    return rowWithName(connection, QStringLiteral("VendorItems"), QStringLiteral("ItemName"), name);
}

// The document's single address line and phone number go to Address1 and PhoneMain; the vendor
// columns it has no value for get the blank.
forms::InsertResult insertVendor(data::Connection& connection, const VendorFromDocument& v)
{
    return forms::insertNumbered(connection, QStringLiteral("Vendors"),
                          {{QStringLiteral("CompanyName"), orBlank(v.name)},
                           {QStringLiteral("ContactName1"), forms::kBlank},
                           {QStringLiteral("ContactName2"), forms::kBlank},
                           {QStringLiteral("Address1"), orBlank(v.address)},
                           {QStringLiteral("Address2"), forms::kBlank},
                           {QStringLiteral("City"), orBlank(v.city)},
                           {QStringLiteral("StateProvince"), orBlank(v.state)},
                           {QStringLiteral("Country"), orBlank(v.country)},
                           {QStringLiteral("PostalCode"), orBlank(v.postalCode)},
                           {QStringLiteral("PhoneMain"), orBlank(v.phone)},
                           {QStringLiteral("PhoneOffice"), forms::kBlank},
                           {QStringLiteral("PhoneFax"), forms::kBlank},
                           {QStringLiteral("Email"), forms::kBlank},
                           {QStringLiteral("WebSiteURL"), forms::kBlank},
                           {QStringLiteral("Notes"), orBlank(v.notes)}});
}

forms::InsertResult insertVendorItem(data::Connection& connection, const VendorItemFromRow& item)
{
    return forms::insertNumbered(connection, QStringLiteral("VendorItems"),
                          {{QStringLiteral("ItemName"), orBlank(item.name)},
                           {QStringLiteral("ItemNumber"), orBlank(item.number)},
                           {QStringLiteral("Description"), orBlank(item.description)},
                           {QStringLiteral("UnitPrice"), orBlank(item.unitPrice)},
                           {QStringLiteral("Category"), forms::kBlank},
                           {QStringLiteral("Account"), orBlank(item.account)}});
}

QString vendorQuestion()
{
    return forms::twoLines(QStringLiteral("Vendor File does not exist."),
                           QStringLiteral("Do you want to Create a New Vendor File?"));
}

QString vendorItemQuestion()
{
    return forms::twoLines(QStringLiteral("Vendor Item File does not exist."),
                           QStringLiteral("Do you want to Create a New Vendor Item File?"));
}

forms::MissingParty missingVendor()
{
    forms::MissingParty m;
    m.exists = vendorExists;
    m.question = vendorQuestion();
    m.title = VendorFileTitle;
    m.notCreated = QStringLiteral("Vendor File was not created.");
    // The shared check delivers customer fields, which fill a VendorFromDocument by position.
    // Country stands before postal code there; all eight members are texts, so a swapped pair
    // would still compile and store values in the wrong columns.
    m.insert = [](data::Connection& connection, const forms::CustomerFromDocument& d) {
        return insertVendor(connection, {d.name, d.address, d.city, d.state, d.country, d.postalCode, d.phone, d.notes});
    };
    return m;
}

// Has no insert, unlike missingVendor: CheckItem brings its own, because the account is read from
// the item grid.
forms::MissingRecord missingVendorItem()
{
    return {vendorItemExists, vendorItemQuestion(), VendorItemFileTitle,
            QStringLiteral("Vendor Item File was not created.")};
}

} // namespace qm::purchasing
