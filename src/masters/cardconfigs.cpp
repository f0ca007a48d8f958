/*
 * Builds the descriptions from which the customer, vendor, inventory item, vendor item and payee
 * card windows are made. Each public function fills a fresh CardFileConfig and returns it by
 * value, so no state is shared between windows. The fields come first and the search boxes are
 * derived from them, which keeps column, label, cleaner and place in step. Control names are a
 * prefix plus the column name, and the tab orders must spell exactly those names.
 */
#include "masters/cardconfigs.h"

namespace qm::masters {

namespace {

// Turns a card field into its search box. A field on column "City" gives "TextSearchCity" with the
// same column, label and place; callers that need another name overwrite it afterwards.
SearchConfig searchBox(const FieldConfig& f)
{
    SearchConfig s;
    s.name = QStringLiteral("TextSearch") + f.column;
    s.column = f.column;
    s.label = f.label;
    // MultiLine and Lines fields, such as Notes and Description, are searched through a plain Text
    // box; a combo stays a combo.
    s.kind = f.kind == FieldKind::Combo ? FieldKind::Combo : FieldKind::Text;
    // UnitPrice is the one leave rule carried over. CleanAndCut and Account both become Clean, so
    // a search box does not take on the card's stricter handling.
    s.leave = f.leave == LeaveRule::UnitPrice ? LeaveRule::UnitPrice : LeaveRule::Clean;
    // The leave cleaner, not the save cleaner: for the unit price these differ, Text against
    // Currency.
    s.cleaner = f.leaveCleaner;
    s.place = f.place;
    return s;
}

// Keeps the order of the fields, one box for each. Cards whose combos need their own search names
// build the list by hand instead.
QList<SearchConfig> searchBoxes(const QList<FieldConfig>& fields)
{
    QList<SearchConfig> out;
    for (const FieldConfig& f : fields)
        out << searchBox(f);
    return out;
}

// cardField sets both cleaners to Text. Here the save cleaner becomes Currency, while leaving the
// box is governed by the UnitPrice rule.
FieldConfig unitPrice(Place place = {})
{
    FieldConfig f = cardField(QStringLiteral("UnitPrice"), QStringLiteral("Unit &Price"), Cleaner::Text, place);
    f.leave = LeaveRule::UnitPrice;
    f.saveCleaner = Cleaner::Currency;
    return f;
}

// Shared by both item cards. cardField would name the control "TextCategory", so the name is
// replaced along with the kind; the column stays "Category".
FieldConfig category()
{
    FieldConfig f = cardField(QStringLiteral("Category"), QStringLiteral("&Category"));
    f.name = QStringLiteral("ComboCategory");
    f.kind = FieldKind::Combo;
    f.leave = LeaveRule::CleanAndCut;
    return f;
}

// searchBox would call this "TextSearchCategory"; the combo gets "ComboSearchCategory" instead.
// Its kind is still Combo, but its leave rule has dropped from CleanAndCut to Clean.
SearchConfig categorySearch()
{
    SearchConfig s = searchBox(category());
    s.name = QStringLiteral("ComboSearchCategory");
    return s;
}

// Customers and vendors share their columns except the name.
QList<FieldConfig> addressCardFields(const QString& nameColumn, const QString& nameLabel)
{
    // No two entries share a place: those starting with 0 run from 0 to 6, those starting with 1
    // from 0 to 7. A new field needs a free pair. The order of this list is also the order of the
    // search boxes, since searchBoxes follows it.
    return {
        cardField(nameColumn, nameLabel, Cleaner::Name, {0, 0}),
        cardField(QStringLiteral("ContactName1"), QStringLiteral("Contact Name"), Cleaner::Text, {1, 0}),
        cardField(QStringLiteral("ContactName2"), QStringLiteral("Alt. Contact"), Cleaner::Text, {1, 1}),
        cardField(QStringLiteral("Address1"), QStringLiteral("Address 1"), Cleaner::Text, {0, 1}),
        cardField(QStringLiteral("Address2"), QStringLiteral("Address 2"), Cleaner::Text, {0, 2}),
        cardField(QStringLiteral("City"), QStringLiteral("City"), Cleaner::Text, {0, 3}),
        cardField(QStringLiteral("StateProvince"), QStringLiteral("State"), Cleaner::State, {0, 4}),
        cardField(QStringLiteral("Country"), QStringLiteral("Country"), Cleaner::Text, {0, 5}),
        cardField(QStringLiteral("PostalCode"), QStringLiteral("Zip Code"), Cleaner::Text, {0, 6}),
        cardField(QStringLiteral("PhoneMain"), QStringLiteral("Phone Main"), Cleaner::Phone, {1, 2}),
        cardField(QStringLiteral("PhoneOffice"), QStringLiteral("Phone Office"), Cleaner::Phone, {1, 3}),
        cardField(QStringLiteral("PhoneFax"), QStringLiteral("Fax"), Cleaner::Phone, {1, 4}),
        cardField(QStringLiteral("Email"), QStringLiteral("Email"), Cleaner::Text, {1, 5}),
        cardField(QStringLiteral("WebSiteURL"), QStringLiteral("Web Site"), Cleaner::Text, {1, 6}),
        [] {
            // Built in a lambda called on the spot, because the kind has to be changed after
            // cardField returns and the list is one initializer.
            FieldConfig notes = cardField(QStringLiteral("Notes"), QStringLiteral("Notes"), Cleaner::Text, {1, 7});
            notes.kind = FieldKind::MultiLine;
            return notes;
        }(),
    };
}

// Five of the fifteen card columns appear in the list. The name column must be the same string
// that was given to addressCardFields.
QList<GridColumn> addressCardGrid(const QString& nameColumn, const QString& nameCaption)
{
    return {
        {nameColumn, nameCaption, 1800},
        {QStringLiteral("Address1"), QStringLiteral("Address 1"), 1200},
        {QStringLiteral("City"), QStringLiteral("City"), 1200},
        {QStringLiteral("StateProvince"), QStringLiteral("State/Province"), 900},
        {QStringLiteral("PhoneMain"), QStringLiteral("Phone Main"), 1200},
    };
}

// Makes control names out of column names: "Text" and "City" give "TextCity", just as cardField
// builds them. The order is kept.
QStringList prefixed(const QString& prefix, const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns)
        out << prefix + c;
    return out;
}

// Bare column names, so that one list can serve both the card ("Text") and the search page
// ("TextSearch"). It runs through the places starting with 0, then those starting with 1, and so
// differs from addressCardFields, where the contacts follow the name directly. A column renamed
// there must be renamed here too.
QStringList addressCardTabOrder(const QString& nameColumn)
{
    return {nameColumn,
            QStringLiteral("Address1"),
            QStringLiteral("Address2"),
            QStringLiteral("City"),
            QStringLiteral("StateProvince"),
            QStringLiteral("Country"),
            QStringLiteral("PostalCode"),
            QStringLiteral("ContactName1"),
            QStringLiteral("ContactName2"),
            QStringLiteral("PhoneMain"),
            QStringLiteral("PhoneOffice"),
            QStringLiteral("PhoneFax"),
            QStringLiteral("Email"),
            QStringLiteral("WebSiteURL"),
            QStringLiteral("Notes")};
}

} // namespace

// Kind and leave rule are not set here and keep the defaults of FieldConfig. Callers that need a
// combo, several lines or another rule change the returned copy, and must replace the name as well
// if the "Text" prefix no longer fits.
FieldConfig cardField(const QString& column, const QString& label, Cleaner cleaner, Place place)
{
    FieldConfig f;
    f.name = QStringLiteral("Text") + column;
    f.column = column;
    f.label = label;
    f.leaveCleaner = cleaner;
    f.saveCleaner = cleaner;
    f.place = place;
    return f;
}

// The order of the assignments matters: the name column feeds the fields, the grid and the field
// tab order, and the fields feed the search boxes.
CardFileConfig customersConfig()
{
    CardFileConfig s;
    s.windowName = QStringLiteral("frmCustomers");
    s.caption = QStringLiteral("Customers");
    s.table = QStringLiteral("Customers");
    s.nameColumn = QStringLiteral("CustomerName");
    s.listTabCaption = QStringLiteral("Customers");
    s.listTabToolTip = QStringLiteral("Customers");
    s.searchTabToolTip = QStringLiteral("Search");
    s.recordNoun = QStringLiteral("Customer File");
    // With nameColumn still empty, the first box would be named just "Text" and have no column.
    s.fields = addressCardFields(s.nameColumn, QStringLiteral("Customer"));
    s.search = searchBoxes(s.fields);
    s.grid = addressCardGrid(s.nameColumn, QStringLiteral("Customer Name"));
    s.fieldTabOrder = prefixed(QStringLiteral("Text"), addressCardTabOrder(s.nameColumn));
    // Customers have their own search order, starting at Notes. All fifteen boxes are listed, and
    // "CustomerName" is written out here, so it has to follow any change to nameColumn.
    s.searchTabOrder = prefixed(QStringLiteral("TextSearch"),
                                {QStringLiteral("Notes"), QStringLiteral("Address1"), QStringLiteral("Address2"),
                                 QStringLiteral("City"), QStringLiteral("StateProvince"),
                                 QStringLiteral("CustomerName"), QStringLiteral("Country"),
                                 QStringLiteral("PostalCode"), QStringLiteral("ContactName1"),
                                 QStringLiteral("PhoneMain"), QStringLiteral("PhoneOffice"),
                                 QStringLiteral("PhoneFax"), QStringLiteral("Email"),
                                 QStringLiteral("ContactName2"), QStringLiteral("WebSiteURL")});
    return s;
}

// Built like the customer card, with CompanyName as the name column. Here the search page uses the
// same tab order as the card.
CardFileConfig vendorsConfig()
{
    CardFileConfig s;
    s.windowName = QStringLiteral("frmVendors");
    s.caption = QStringLiteral("Vendors");
    s.table = QStringLiteral("Vendors");
    s.nameColumn = QStringLiteral("CompanyName");
    s.listTabCaption = QStringLiteral("Vendors");
    s.listTabToolTip = QStringLiteral("Vendor List");
    s.searchTabToolTip = QStringLiteral("Search");
    s.recordNoun = QStringLiteral("Vendor File");
    s.fields = addressCardFields(s.nameColumn, QStringLiteral("Company"));
    s.search = searchBoxes(s.fields);
    s.grid = addressCardGrid(s.nameColumn, QStringLiteral("Company Name"));
    s.fieldTabOrder = prefixed(QStringLiteral("Text"), addressCardTabOrder(s.nameColumn));
    s.searchTabOrder = prefixed(QStringLiteral("TextSearch"), addressCardTabOrder(s.nameColumn));
    return s;
}

// No places and no tab orders are given, so both keep their defaults.
CardFileConfig inventoryItemsConfig()
{
    CardFileConfig s;
    s.windowName = QStringLiteral("frmInventoryItems");
    s.caption = QStringLiteral("Inventory Items");
    s.table = QStringLiteral("Items");
    s.nameColumn = QStringLiteral("ItemName");
    s.listTabCaption = QStringLiteral("Inventory &Items");
    s.listTabToolTip = QStringLiteral("Inventory Items List");
    s.recordNoun = QStringLiteral("Inventory Item File");
    FieldConfig description = cardField(QStringLiteral("Description"), QStringLiteral("&Description"));
    // Affects the card only; searchBox turns Lines back into Text.
    description.kind = FieldKind::Lines;
    s.fields = {
        cardField(QStringLiteral("ItemName"), QStringLiteral("Item &Name")),
        cardField(QStringLiteral("ItemNumber"), QStringLiteral("Item &Number")),
        category(),
        description,
        unitPrice(),
    };
    // Written out because the category needs the name from categorySearch. The numbers are
    // positions in s.fields: 3 is the description and 4 the unit price, with 2, the category,
    // replaced. Reordering the fields means renumbering here.
    s.search = {
        searchBox(s.fields.at(0)),
        searchBox(s.fields.at(1)),
        categorySearch(),
        searchBox(s.fields.at(3)),
        searchBox(s.fields.at(4)),
    };
    s.grid = {
        {QStringLiteral("ItemName"), QStringLiteral("Item Name"), 1800},
        {QStringLiteral("ItemNumber"), QStringLiteral("Item Number"), 1200},
        {QStringLiteral("Category"), QStringLiteral("Category"), 1200},
        {QStringLiteral("Description"), QStringLiteral("Description"), 1200},
        {QStringLiteral("UnitPrice"), QStringLiteral("Unit Price"), 900},
    };
    return s;
}

// Has the inventory item fields in another order, plus an account. The description and price
// therefore sit at positions 2 and 3 rather than 3 and 4.
CardFileConfig vendorItemsConfig()
{
    CardFileConfig s;
    s.windowName = QStringLiteral("frmVendorItems");
    s.caption = QStringLiteral("Vendor Items");
    s.table = QStringLiteral("VendorItems");
    s.nameColumn = QStringLiteral("ItemName");
    s.listTabCaption = QStringLiteral("Vendor Items");
    s.listTabToolTip = QStringLiteral("Vendor Items List");
    s.searchTabToolTip = QStringLiteral("Search");
    s.recordNoun = QStringLiteral("Vendor Item File");
    FieldConfig description = cardField(QStringLiteral("Description"), QStringLiteral("&Description"));
    description.kind = FieldKind::Lines;
    // Only the control's name departs from the column: "ComboChartofAccounts" stands in for
    // "TextAccount", while the column remains "Account".
    FieldConfig account = cardField(QStringLiteral("Account"), QStringLiteral("&Account"));
    account.name = QStringLiteral("ComboChartofAccounts");
    account.kind = FieldKind::Combo;
    account.leave = LeaveRule::Account;
    account.switchesEditMenu = false;
    s.fields = {
        cardField(QStringLiteral("ItemName"), QStringLiteral("Item &Name")),
        cardField(QStringLiteral("ItemNumber"), QStringLiteral("Item &Number")),
        description,
        unitPrice(),
        category(),
        account,
    };
    // Derived after the account field is complete, so the box inherits its Combo kind. The Account
    // leave rule becomes Clean, and the derived name "TextSearchAccount" is replaced.
    SearchConfig accountSearch = searchBox(account);
    accountSearch.name = QStringLiteral("ComboChartofAccountsSearch");
    accountSearch.label.clear();
    // The category and account, at positions 4 and 5, are not taken from s.fields by number,
    // because their search boxes carry other names.
    s.search = {
        searchBox(s.fields.at(0)),
        searchBox(s.fields.at(1)),
        searchBox(s.fields.at(2)),
        searchBox(s.fields.at(3)),
        categorySearch(),
        accountSearch,
    };
    s.grid = {
        {QStringLiteral("ItemName"), QStringLiteral("Item Name"), 1800},
        {QStringLiteral("ItemNumber"), QStringLiteral("Item Number"), 1200},
        {QStringLiteral("Description"), QStringLiteral("Description"), 1200},
        {QStringLiteral("UnitPrice"), QStringLiteral("Unit Price"), 1200},
        {QStringLiteral("Category"), QStringLiteral("Category"), 1200},
        {QStringLiteral("Account"), QStringLiteral("Account"), 1600},
    };
    return s;
}

// "Payee" is both the table and its name column. The card has no combos, so searchBoxes can derive
// the whole search page, and the list shows the name alone.
CardFileConfig payeeConfig()
{
    CardFileConfig s;
    s.windowName = QStringLiteral("frmPayee");
    s.caption = QStringLiteral("Payee List");
    s.table = QStringLiteral("Payee");
    s.nameColumn = QStringLiteral("Payee");
    s.listTabCaption = QStringLiteral("Payee List");
    s.listTabToolTip = QStringLiteral("Payee List");
    s.searchTabToolTip = QStringLiteral("Search");
    s.recordNoun = QStringLiteral("Payee File");
    s.fields = {
        cardField(QStringLiteral("Payee"), QStringLiteral("Payee"), Cleaner::Name),
        cardField(QStringLiteral("Address1"), QStringLiteral("Address 1")),
        cardField(QStringLiteral("Address2"), QStringLiteral("Address 2")),
        cardField(QStringLiteral("City"), QStringLiteral("City")),
        cardField(QStringLiteral("StateProvince"), QStringLiteral("State"), Cleaner::State),
        cardField(QStringLiteral("PostalCode"), QStringLiteral("Zip Code")),
    };
    s.search = searchBoxes(s.fields);
    s.grid = {{QStringLiteral("Payee"), QStringLiteral("Payee Name"), 2860}};
    return s;
}

} // namespace qm::masters
