/*
 * Opens the card windows for customers, vendors, inventory items, vendor items and payees through
 * the fixture and checks what they show and what they store. One shared routine compares each
 * window with a table of expected names, captions and widths, then creates a card in it. The later
 * fixtures seed items, categories and purchase rows to test refused entries, failed saves and the
 * accounts carried into purchase rows. A message box is announced through boxes->expect before the
 * step that raises it. Stored results are read back by SQL, so a test can tell a value on show
 * from one that was saved.
 */
#include "app/defaultcache.h"
#include "app/mdimain.h"
#include "ledger/accounts.h"
#include "masters/frmcustomers.h"
#include "masters/frminventoryitems.h"
#include "masters/frmpayee.h"
#include "masters/frmvendoritems.h"
#include "masters/frmvendors.h"
#include "masters_fixture.h"
#include "platform/datagrid.h"
#include "platform/leave_paths.h"
#include "platform/refusedentry.h"

using namespace qm::test;
using namespace qm::masters;
using namespace qm::forms;

namespace {

// ---- What each window is made of ----------------------------------------------

struct GridExpect {
    // Name of the recordset field behind the grid column, not its heading.
    QString column;
    QString caption;
    // In twips, as it is compared with columnWidthTwips.
    int width;
};

// The tests fill this by position, so a member moved or inserted here shifts the values in each of
// their brace lists. Entry i of fields and of searchBoxes is compared with entry i of the window's
// own configuration, which makes the order of the names part of the check.
struct WindowExpect {
    QString name;
    QString caption;
    QString table;
    QStringList tabs;
    QStringList tips;
    // The first entry has a second use: check() drops its first four characters to get the column
    // it seeds, so "TextCustomerName" gives "CustomerName". It must therefore be "Text" followed
    // by a real column of the table.
    QStringList fields;       // control names, table order
    QStringList searchBoxes;  // control names, table order
    QList<GridExpect> grid;
    // True expects the seeded row "0" to be counted, "1 of 1"; false expects it left out, "0 of
    // 0".
    bool listsNumberZero;     // no number filter on the list
    // What a search box holds once the Search tab is selected: an empty string in some windows, a
    // single space in others. The two are compared as different texts.
    QString clearedSearch;
    // Used in both the question and the title of the New message, so it has to match the window's
    // wording exactly.
    QString noun;
};

// An ASSERT inside check() leaves check() only, not the test that called it. Each test here makes
// that call its last statement, so nothing runs on after a failed precondition.
struct MasterWindows : MastersWindowTest {
    template <class T>
    void check(const WindowExpect& e)
    {
        // A row numbered "0" shows only where the list has no number filter.
        insert(e.table, {{"strNumber", "0"}, {e.fields.first().mid(4), "Zero"}});

        // The window is opened after the row is in the table, since the record count expected
        // below is taken without any reload.
        qm::forms::CardFileForm& w = open<T>();
        EXPECT_EQ(w.objectName(), e.name);
        EXPECT_EQ(w.caption(), e.caption);
        EXPECT_EQ(w.config().table, e.table);
        // Asserted rather than expected because the loop below reads entries 0 to 2 of tabs and
        // tips.
        ASSERT_EQ(w.TabStrip1->count(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(w.TabStrip1->tabText(i), e.tabs.at(i)) << e.name.toStdString();
            EXPECT_EQ(w.TabStrip1->tabToolTip(i), e.tips.at(i)) << e.name.toStdString();
        }
        EXPECT_EQ(w.ComboList->count(), 27);
        EXPECT_EQ(w.ComboList->text(), "List All - Alphabetical");
        EXPECT_EQ(w.LabelRecordCount->caption(), e.listsNumberZero ? "1 of 1" : "0 of 0") << e.name.toStdString();

        // Fields and search boxes: named, in table order, as wide as their column.
        ASSERT_EQ(w.config().fields.size(), e.fields.size());
        // Each box is found twice, by object name inside the frame and by column through
        // editField, and both must give the same widget. That catches a control bound to the wrong
        // column. The lookup is by QWidget because some fields are combo boxes.
        for (int i = 0; i < e.fields.size(); ++i) {
            QWidget* box = w.FrameFile->findChild<QWidget*>(e.fields.at(i));
            ASSERT_NE(box, nullptr) << e.fields.at(i).toStdString();
            const QString column = w.config().fields.at(i).column;
            EXPECT_EQ(box, w.editField(column));
            EXPECT_EQ(qm::forms::CardFileForm::boxMaxLength(box), qm::database::columnWidth(e.table, column))
                << e.fields.at(i).toStdString();
        }
        ASSERT_EQ(w.config().search.size(), e.searchBoxes.size());
        // The same double lookup for the search page, this time inside FrameSearch, so a box
        // placed on the wrong frame is not found.
        for (int i = 0; i < e.searchBoxes.size(); ++i) {
            QWidget* box = w.FrameSearch->findChild<QWidget*>(e.searchBoxes.at(i));
            ASSERT_NE(box, nullptr) << e.searchBoxes.at(i).toStdString();
            const QString column = w.config().search.at(i).column;
            EXPECT_EQ(box, w.searchField(column));
            EXPECT_EQ(qm::forms::CardFileForm::boxMaxLength(box), qm::database::columnWidth(e.table, column))
                << e.searchBoxes.at(i).toStdString();
        }

        // The list grid shows its columns in stored order, every other hidden.
        const qm::ui::RecordsetModel* model = w.DataGrid1->gridModel();
        QList<GridExpect> shown;
        // Column c of the model and field c of the list recordset are taken as the same column,
        // which is how a heading is paired with its field name. Hidden columns still use up an
        // index, so they are skipped here and not renumbered.
        for (int c = 0; c < model->columnCount(); ++c)
            if (!model->isColumnHidden(c))
                shown.append({w.listRecordset().fieldName(c), model->columnCaption(c), model->columnWidthTwips(c)});
        // Both lists are read by the same index below, so unequal sizes have to stop here.
        ASSERT_EQ(shown.size(), e.grid.size()) << e.name.toStdString();
        for (int i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown.at(i).column, e.grid.at(i).column);
            EXPECT_EQ(shown.at(i).caption, e.grid.at(i).caption);
            EXPECT_EQ(shown.at(i).width, e.grid.at(i).width) << e.grid.at(i).column.toStdString();
        }

        // Selecting the Search tab empties the boxes the window's way.
        clickTab(w.TabStrip1, 2);
        for (const QString& name : e.searchBoxes)
            EXPECT_EQ(textOf(w.FrameSearch->findChild<QWidget*>(name)), e.clearedSearch) << name.toStdString();

        // A new record: the next number, "USA" where the table has a country,
        // shown and stored only once it is named.
        clickTab(w.TabStrip1, 0);
        // QString::arg replaces both %1 marks with the one argument: for "Payee File" the text
        // reads "New Payee File will be Created." and then asks "Do you want to Create Payee
        // File?".
        boxes->expect(QStringLiteral("New %1 will be Created.\r\nDo you want to Create %1?").arg(e.noun),
                      "New " + e.noun, qm::ui::vbOK, kConfirm);
        clickThroughWindow(w.CommandNew);
        // The only stored card is the seeded "0", so the next number is 0 + 1, padded to ten
        // digits. This holds also in the windows whose list leaves that row out.
        EXPECT_EQ(w.LabelstrNumber->caption(), "0000000001");
        EXPECT_EQ(w.framePage(), w.FrameFile);
        const QString numbered = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE strNumber = '0000000001'").arg(e.table);
        EXPECT_EQ(count(numbered), 0);
        for (int i = 0; i < e.fields.size(); ++i) {
            const QString column = w.config().fields.at(i).column;
            // An untouched field holds one space, not an empty string, and it is stored that way
            // as well.
            EXPECT_EQ(textOf(w.editField(column)), column == "Country" ? "USA" : " ") << column.toStdString();
        }
        typeInto(w.editField(w.config().nameColumn), "Named");
        // Going back to the list page is what saves the card; there is no separate save step.
        clickTab(w.TabStrip1, 0);
        auto c = db();
        const auto row = c.query(QStringLiteral("SELECT * FROM %1 WHERE strNumber = '0000000001'").arg(e.table));
        ASSERT_EQ(row.rows.size(), 1);
        // Runs over the columns the table returned, not over the window's fields, so a column
        // without a box is checked too. A column added to one of these tables must come out as a
        // single space here or be given a case of its own.
        for (const QString& column : row.columns) {
            const QString expected = column == "strNumber"             ? "0000000001"
                                     : column == "Country"             ? "USA"
                                     : column == w.config().nameColumn ? "Named"
                                                                       : " ";
            EXPECT_EQ(row.text(0, column), expected) << e.table.toStdString() << "." << column.toStdString();
        }
    }
};

// Shared by customers and vendors and kept in table order, because check() pairs the names with
// the configured fields by position. Payees have fewer columns and list their own.
const QStringList kAddressColumns = {"ContactName1", "ContactName2", "Address1", "Address2", "City",
                                     "StateProvince", "Country", "PostalCode", "PhoneMain", "PhoneOffice",
                                     "PhoneFax", "Email", "WebSiteURL", "Notes"};

// Builds control names from column names: prefix "TextSearch", first "Payee" and rest starting
// with "Address1" give "TextSearchPayee", "TextSearchAddress1" and so on. It fits only windows
// whose boxes all share one prefix.
QStringList named(const QString& prefix, const QString& first, const QStringList& rest)
{
    QStringList out{prefix + first};
    for (const QString& c : rest)
        out << prefix + c;
    return out;
}

TEST_F(MasterWindows, Customers)
{
    check<frmCustomers>({"frmCustomers", "Customers", "Customers",
                         {"Customers", "File/Edit", "Search"}, {"Customers", "File/Edit File", "Search"},
                         named("Text", "CustomerName", kAddressColumns),
                         named("TextSearch", "CustomerName", kAddressColumns),
                         {{"CustomerName", "Customer Name", 1800}, {"Address1", "Address 1", 1200},
                          {"City", "City", 1200}, {"StateProvince", "State/Province", 900},
                          {"PhoneMain", "Phone Main", 1200}},
                         false, "", "Customer File"});
}

// Apart from the name column, this window differs from Customers in the tip of its first tab and
// in clearing its search boxes to a space instead of an empty string.
TEST_F(MasterWindows, Vendors)
{
    check<frmVendors>({"frmVendors", "Vendors", "Vendors",
                       {"Vendors", "File/Edit", "Search"}, {"Vendor List", "File/Edit File", "Search"},
                       named("Text", "CompanyName", kAddressColumns),
                       named("TextSearch", "CompanyName", kAddressColumns),
                       {{"CompanyName", "Company Name", 1800}, {"Address1", "Address 1", 1200},
                        {"City", "City", 1200}, {"StateProvince", "State/Province", 900},
                        {"PhoneMain", "Phone Main", 1200}},
                       false, " ", "Vendor File"});
}

// The control names are written out because text boxes and combo boxes are mixed. The ampersand
// belongs to the expected tab text, and the Search tab is expected to have no tip.
TEST_F(MasterWindows, InventoryItems)
{
    check<frmInventoryItems>({"frmInventoryItems", "Inventory Items", "Items",
                              {"Inventory &Items", "File/Edit", "Search"},
                              {"Inventory Items List", "File/Edit File", ""},
                              {"TextItemName", "TextItemNumber", "ComboCategory", "TextDescription", "TextUnitPrice"},
                              {"TextSearchItemName", "TextSearchItemNumber", "ComboSearchCategory",
                               "TextSearchDescription", "TextSearchUnitPrice"},
                              {{"ItemName", "Item Name", 1800}, {"ItemNumber", "Item Number", 1200},
                               {"Category", "Category", 1200}, {"Description", "Description", 1200},
                               {"UnitPrice", "Unit Price", 900}},
                              true, " ", "Inventory Item File"});
}

// The account's search box carries "Search" at the end of its name, unlike the other search boxes,
// so the names cannot be built from a prefix.
TEST_F(MasterWindows, VendorItems)
{
    check<frmVendorItems>({"frmVendorItems", "Vendor Items", "VendorItems",
                           {"Vendor Items", "File/Edit", "Search"}, {"Vendor Items List", "File/Edit File", "Search"},
                           {"TextItemName", "TextItemNumber", "TextDescription", "TextUnitPrice", "ComboCategory",
                            "ComboChartofAccounts"},
                           {"TextSearchItemName", "TextSearchItemNumber", "TextSearchDescription",
                            "TextSearchUnitPrice", "ComboSearchCategory", "ComboChartofAccountsSearch"},
                           {{"ItemName", "Item Name", 1800}, {"ItemNumber", "Item Number", 1200},
                            {"Description", "Description", 1200}, {"UnitPrice", "Unit Price", 1200},
                            {"Category", "Category", 1200}, {"Account", "Account", 1600}},
                           true, " ", "Vendor Item File"});
}

// This table is checked without a Country column, so the new card has no "USA" to fill in, and the
// list shows a single column.
TEST_F(MasterWindows, Payee)
{
    const QStringList columns = {"Address1", "Address2", "City", "StateProvince", "PostalCode"};
    check<frmPayee>({"frmPayee", "Payee List", "Payee",
                     {"Payee List", "File/Edit", "Search"}, {"Payee List", "File/Edit File", "Search"},
                     named("Text", "Payee", columns), named("TextSearch", "Payee", columns),
                     {{"Payee", "Payee Name", 2860}},
                     false, "", "Payee File"});
}

// ---- Inventory items: unit price and categories ------------------------------

struct ItemWindow : MastersWindowTest {
    // DefaultArray and its count are globals shared with other tests. They are kept here so that
    // TearDown can put both back.
    QStringList savedArray;
    qint32 savedCount = 0;

    void SetUp() override
    {
        MastersWindowTest::SetUp();
        savedArray = qm::app::DefaultArray;
        savedCount = qm::app::DefaultArrayCount;
        // Starts with 17 empty strings, so the three category entries land at indexes 17, 18 and
        // 19.
        QStringList cache(17);
        cache << "ItemCategory|Hardware" << "VendorItemCategory|Paper" << "ItemCategory|Paint";
        qm::app::DefaultArray = cache;
        // Holds the last index, not the size: 20 entries give 19. Setting it to the size would
        // point one past the end.
        qm::app::DefaultArrayCount = qint32(cache.size() - 1);
        insert("Items", {{"strNumber", "0000000001"}, {"ItemName", "Hammer"}, {"UnitPrice", "9.00"}});
    }

    void TearDown() override
    {
        MastersWindowTest::TearDown();
        // Without this, tests that run later in the same process would see the three categories
        // made up here.
        qm::app::DefaultArray = savedArray;
        qm::app::DefaultArrayCount = savedCount;
    }
};

TEST_F(ItemWindow, UnitPriceKeepsTheFocusUntilItIsAnAmount)
{
    frmInventoryItems& w = open<frmInventoryItems>();
    auto* category = static_cast<qm::ui::ComboBox*>(w.editField("Category"));
    // Two of the three cached entries belong here. "VendorItemCategory|Paper" contains the text
    // "ItemCategory" as well, so a match anywhere in the entry would wrongly bring in a third.
    ASSERT_EQ(category->count(), 2);
    EXPECT_EQ(category->itemText(0), "Hardware");
    EXPECT_EQ(category->itemText(1), "Paint");
    EXPECT_EQ(category->text(), " ");

    clickTab(w.TabStrip1, 1);
    QWidget* price = w.editField("UnitPrice");
    typeInto(price, "abc");
    boxes->expect("Please enter a valid currency amount.", "Currency", qm::ui::vbOK, kNotice);
    // Leaving the box by Tab is what checks the amount. The refusal keeps both the focus and the
    // typed text, so the entry can be corrected in place.
    pressTab();
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_EQ(QApplication::focusWidget(), price);
    EXPECT_EQ(textOf(price), "abc");

    // Selects the refused "abc" first, so the new amount replaces it instead of being added to it.
    QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(price, "1234.5");
    pressTab();
    EXPECT_EQ(textOf(price), "1,234.50");

    // The text is cut from 29 to 24 characters. It is also on no list entry, yet it is stored
    // below, so the category box accepts free text, unlike the account box of the vendor items.
    replaceText(category, "Office Furniture And Fixtures");
    EXPECT_EQ(category->text(), "Office Furniture And Fix");
    clickTab(w.TabStrip1, 0);
    EXPECT_EQ(cell("SELECT UnitPrice FROM Items WHERE strNumber = '0000000001'"), "1,234.50");
    EXPECT_EQ(cell("SELECT Category FROM Items WHERE strNumber = '0000000001'"), "Office Furniture And Fix");
}

// ---- Vendor items: the account and the purchase rows ------------------------

struct VendorItemWindow : MastersWindowTest {
    // Gives Pen and Pencil one row each in invoices, purchase orders and returns, with different
    // accounts. A rewrite that reaches too far then shows up in Pencil's rows. The purchase rows
    // name their item by ItemName and hold no item number.
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        insert("VendorItems", {{"strNumber", "0000000001"}, {"ItemName", "Pen"}, {"Account", "101 Cash"}});
        insert("VendorItems", {{"strNumber", "0000000002"}, {"ItemName", "Pencil"}, {"Account", "102 Bank Account"}});
        const QString pencilAccount = "102 Bank Account";
        // The documents the rows belong to.
        insert("VendorInvoices", {{"strNumber", "0000000001"}, {"Invoice", "VI-1"}, {"DateSort", "20260301"},
                                  {"DateCreated", "03/01/26"}});
        insert("VendorPOrders", {{"strNumber", "0000000001"}, {"PurchaseOrder", "PO-1"}, {"DateSort", "20260301"},
                                 {"DateCreated", "03/01/26"}});
        insert("VendorReturns", {{"strNumber", "0000000001"}, {"VendorReturn", "VR-1"}, {"DateSort", "20260301"},
                                 {"DateCreated", "03/01/26"}});
        // Purchase rows point to their document by its strNumber, "0000000001", not by the printed
        // number such as "VI-1".
        insert("VendorInvoiceItems", {{"InvoiceNumber", "0000000001"}, {"strNumber", "0001"}, {"ItemName", "Pen"},
                                      {"Account", "101 Cash"}});
        insert("VendorInvoiceItems", {{"InvoiceNumber", "0000000001"}, {"strNumber", "0002"},
                                      {"ItemName", "Pencil"}, {"Account", pencilAccount}});
        // Pencil comes first here, while Pen comes first in the other two tables, so the line
        // number cannot stand in for the item name.
        insert("VendorPOItems", {{"PurchaseOrder", "0000000001"}, {"strNumber", "0001"}, {"ItemName", "Pencil"},
                                 {"Account", pencilAccount}});
        insert("VendorPOItems", {{"PurchaseOrder", "0000000001"}, {"strNumber", "0002"}, {"ItemName", "Pen"},
                                 {"Account", "101 Cash"}});
        insert("VendorReturnItems", {{"VendorReturn", "0000000001"}, {"strNumber", "0001"}, {"ItemName", "Pen"},
                                     {"Account", "101 Cash"}});
        insert("VendorReturnItems", {{"VendorReturn", "0000000001"}, {"strNumber", "0002"},
                                     {"ItemName", "Pencil"}, {"Account", pencilAccount}});
    }

    // Accounts of the purchase rows of one item, over the three tables.
    QStringList accountsOf(const QString& item) const
    {
        QStringList out;
        // The result has a fixed order of invoice, purchase order, return, and relies on each item
        // having a single row per table. That is why the tests compare it with a list of three
        // equal accounts.
        for (const char* table : {"VendorInvoiceItems", "VendorPOItems", "VendorReturnItems"})
            out << cell(QStringLiteral("SELECT Account FROM %1 WHERE ItemName = ?").arg(table), {item});
        return out;
    }
};

TEST_F(VendorItemWindow, AccountReachesOnlyThePurchaseRowsOfThatItemWithItsSave)
{
    frmVendorItems& w = open<frmVendorItems>();
    EXPECT_TRUE(w.accountList().startsWith("101 Cash|102 Bank Account|"));
    auto* account = static_cast<qm::ui::ComboBox*>(w.editField("Account"));
    // The drop-down mixes headings with accounts, while accountList() begins with the accounts
    // themselves. An index in one is therefore not an index in the other, and the tests look
    // entries up with findText.
    EXPECT_EQ(account->itemText(0), "ASSETS");
    EXPECT_EQ(account->itemText(1), "CASH RELATED ACCOUNTS");
    EXPECT_EQ(account->itemText(2), "101 Cash");
    EXPECT_EQ(account->text(), "101 Cash");
    const QStringList pencil = {"102 Bank Account", "102 Bank Account", "102 Bank Account"};

    // An account chosen from the list is the item's unsaved edit: Pen's
    // rows keep theirs until the item is stored.
    clickTab(w.TabStrip1, 1);
    clickThroughWindow(account);
    account->setListIndex(account->findText("105 Petty Cash"));
    EXPECT_EQ(accountsOf("Pen"), QStringList(3, "101 Cash"));
    EXPECT_EQ(accountsOf("Pencil"), pencil);

    // A heading is refused and the earlier account put back; no rewrite.
    boxes->expect("Please select a valid Account Description", "Chart of Accounts", qm::ui::vbOK, kNotice);
    account->setListIndex(account->findText("ASSETS"));
    // What comes back is the stored account, not the "105 Petty Cash" picked just before and never
    // saved. The test has to pick it again before it saves.
    EXPECT_EQ(account->text(), "101 Cash");
    EXPECT_EQ(accountsOf("Pen"), QStringList(3, "101 Cash"));

    // The save carries the stored account into Pen's rows alone.
    account->setListIndex(account->findText("105 Petty Cash"));
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_EQ(cell("SELECT Account FROM VendorItems WHERE strNumber = '0000000001'"), "105 Petty Cash");
    EXPECT_EQ(accountsOf("Pen"), QStringList(3, "105 Petty Cash"));
    EXPECT_EQ(accountsOf("Pencil"), pencil);

    // Every save of a changed item carries its stored account.
    auto other = db();
    // Makes one of Pen's rows differ from its item behind the window's back. The next save changes
    // only the description, so the row is put right only if the account is carried along on each
    // save and not just when it was edited.
    other.execute("UPDATE VendorPOItems SET Account = ? WHERE ItemName = ?", {"101 Cash", "Pen"});
    clickTab(w.TabStrip1, 1);
    typeInto(w.editField("Description"), "Blue ink");
    clickTab(w.TabStrip1, 0);
    EXPECT_EQ(cell("SELECT Description FROM VendorItems WHERE strNumber = '0000000001'"), "Blue ink");
    EXPECT_EQ(accountsOf("Pen"), QStringList(3, "105 Petty Cash"));
    EXPECT_EQ(accountsOf("Pencil"), pencil);
}

// An account picked and then dropped with the item's other edits (No at
// "Changes Not Saved") leaves the purchase rows as they were.
TEST_F(VendorItemWindow, NoAtChangesNotSavedLeavesThePurchaseRows)
{
    frmVendorItems& w = open<frmVendorItems>();
    auto* account = static_cast<qm::ui::ComboBox*>(w.editField("Account"));
    clickTab(w.TabStrip1, 1);
    clickThroughWindow(account);
    account->setListIndex(account->findText("105 Petty Cash"));
    QWidget* price = w.editField("UnitPrice");
    typeInto(price, "abc");
    // Closing raises two boxes in this order: the price is refused first, then the question
    // whether to drop the edits. The refused price is there to bring up that question while the
    // account pick is still unsaved.
    boxes->expect("Please enter a valid currency amount.", "Currency", qm::ui::vbOK, kNotice);
    boxes->expect(qm::ui::kRefusedEntryText, qm::ui::kRefusedEditsTitle, qm::ui::vbNo);
    clickCloseBoxOf(&w);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_FALSE(qm::ui::hasInstance<frmVendorItems>());
    EXPECT_EQ(cell("SELECT Account FROM VendorItems WHERE strNumber = '0000000001'"), "101 Cash");
    EXPECT_EQ(accountsOf("Pen"), QStringList(3, "101 Cash"));
    EXPECT_EQ(accountsOf("Pencil"), QStringList(3, "102 Bank Account"));
}

TEST_F(VendorItemWindow, FailedSaveRewritesNothing)
{
    frmVendorItems& w = open<frmVendorItems>();
    clickTab(w.TabStrip1, 1);
    QWidget* account = w.editField("Account");
    replaceText(account, "103 Undeposited Funds");
    EXPECT_TRUE(w.recordChanged());

    auto other = db();
    // The other connection changes the price, not the account, and the save is still refused: a
    // change anywhere else in the stored row counts as a conflict.
    other.execute("UPDATE VendorItems SET UnitPrice = ? WHERE strNumber = ?", {"2.00", "0000000001"});
    boxes->expect(qm::test::changedElsewhereText(), "Data Edit/Save", qm::ui::vbOK,
                  qm::ui::vbOKOnly + qm::ui::vbExclamation);
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_EQ(textOf(account), "103 Undeposited Funds");
    EXPECT_EQ(cell("SELECT Account FROM VendorItems WHERE strNumber = '0000000001'"), "101 Cash");
    EXPECT_EQ(accountsOf("Pen"), QStringList(3, "101 Cash"));
    // Still on the card; closing asks about the refused edits, No drops them.
    EXPECT_EQ(w.framePage(), w.FrameFile);
    boxes->expect(qm::ui::kRefusedEditsText, qm::ui::kRefusedEditsTitle, qm::ui::vbNo);
    EXPECT_TRUE(w.unload());
}

// An account typed and accepted, then deleted at another workstation by the
// chart's own delete before the save (nothing names it yet, so the delete
// goes through): the save checks it against the chart as stored now inside
// its write and refuses, naming the box and the account. Nothing is stored,
// neither the item nor its purchase rows, and the typing stays on show for
// another account.
TEST_F(VendorItemWindow, AnAccountDeletedElsewhereAfterItsPickIsRefusedByTheSave)
{
    insert("ChartofAccounts", {{"AccountNumber", "110"}, {"AccountType", "ASSETS"},
                               {"AccountCategory", "CASH RELATED ACCOUNTS"}, {"AccountDescription", "Unused One"}});
    frmVendorItems& w = open<frmVendorItems>();
    clickTab(w.TabStrip1, 1);
    QWidget* account = w.editField("Account");
    replaceText(account, "110 Unused One");
    // Moving to another box has the account checked against the chart as the window read it. No
    // message may appear here, or the later refusal would not prove that the save checks again.
    clickThroughWindow(w.editField("Description"));
    EXPECT_TRUE(boxes->shown().isEmpty()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(textOf(account), "110 Unused One");

    {
        // The block ends the second connection and its chart recordset before the window saves, so
        // neither is still open during that write.
        auto other = db();
        qm::data::Recordset chart;
        qm::ledger::openChart(other, chart);
        ASSERT_EQ(qm::ledger::deleteListedAccount(other, chart, "110"), qm::ledger::ListedDelete::Deleted);
    }
    boxes->expect("The changes could not be saved.\r\nAccount: \"110 Unused One\" is no account of the Chart of "
                  "Accounts now; an account deleted or renumbered at another workstation after this window read the "
                  "chart is in it no more.\r\nPick another account in its place.",
                  "Data Edit/Save", qm::ui::vbOK, kNotice);
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(cell("SELECT Account FROM VendorItems WHERE strNumber = '0000000001'"), "101 Cash");
    EXPECT_EQ(accountsOf("Pen"), QStringList(3, "101 Cash"));
    EXPECT_EQ(textOf(account), "110 Unused One");

    // Another account of the chart in its place is stored, with the rows.
    replaceText(account, "105 Petty Cash");
    // The same window saves again after the refusal, without being reopened: a refused write must
    // leave the card editable and its purchase rows ready to be rewritten.
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(cell("SELECT Account FROM VendorItems WHERE strNumber = '0000000001'"), "105 Petty Cash");
    EXPECT_EQ(accountsOf("Pen"), QStringList(3, "105 Petty Cash"));
}

// An account that is no account of the chart, typed and then left by a way
// out: refused, then the question about the card's other edits; Cancel
// keeps them on show, No lets them go with nothing stored.
TEST_F(VendorItemWindow, AnAccountRefusedByAWayOutAsksAboutTheEdits)
{
    // Both rounds use the same seeded row, so the second also depends on the first having stored
    // nothing.
    for (const bool closeAll : {false, true}) {
        SCOPED_TRACE(closeAll ? "Window > Close All" : "close box");
        frmVendorItems& w = open<frmVendorItems>();
        clickTab(w.TabStrip1, 1);
        typeInto(w.editField("Description"), "Blue ink");
        replaceText(w.editField("Account"), "999 Nowhere");
        // Takes one of the two ways out, then lets pending events run, so that a window closing
        // through the event loop has finished before the checks.
        const auto leave = [&] {
            if (closeAll)
                qm::app::MDIMain::instance().menuItem(QStringLiteral("mnuWindowClose"))->trigger();
            else
                clickCloseBoxOf(&w);
            QApplication::processEvents();
        };
        // Cancel has to come first, since No closes the window and w must not be used after that.
        // This is also why the boxes are read only in the Cancel branch.
        for (const qm::ui::MsgBoxResult answer : {qm::ui::vbCancel, qm::ui::vbNo}) {
            boxes->expect("Please select a valid Account Description", "Chart of Accounts", qm::ui::vbOK, kNotice);
            boxes->expect(qm::ui::kRefusedEntryText, qm::ui::kRefusedEditsTitle, answer);
            leave();
            EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
            EXPECT_EQ(qm::ui::hasInstance<frmVendorItems>(), answer == qm::ui::vbCancel);
            if (answer == qm::ui::vbCancel) {
                EXPECT_EQ(textOf(w.editField("Description")), "Blue ink");
                // Shown again as it was typed over, to be mended or left.
                replaceText(w.editField("Account"), "999 Nowhere");
            }
        }
        // Finishes the deletion of the closed window before the next round opens a new one.
        flushDeletes();
        // Joins two columns to check both at once: the untouched description is a single space, so
        // the expected text starts with a space before the bar.
        EXPECT_EQ(cell("SELECT Description || '|' || Account FROM VendorItems WHERE strNumber = '0000000001'"),
                  " |101 Cash");
    }
}

TEST_F(VendorItemWindow, AnAccountIsTakenByItsNumberNameOrWholeText)
{
    frmVendorItems& w = open<frmVendorItems>();
    clickTab(w.TabStrip1, 1);
    QWidget* account = w.editField("Account");
    // A fragment names no account that purchases could be posted to.
    for (const char* fragment : {"Petty", "10", "999 Other"}) {
        // "Petty" is part of one account's name and "10" begins the number of several, while "999
        // Other" matches nothing. All three are refused alike, so there is no nearest match.
        SCOPED_TRACE(fragment);
        replaceText(account, fragment);
        boxes->expect("Please select a valid Account Description", "Chart of Accounts", qm::ui::vbOK, kNotice);
        clickTab(w.TabStrip1, 0);
        EXPECT_TRUE(boxes->allAnswered());
        EXPECT_EQ(cell("SELECT Account FROM VendorItems WHERE strNumber = '0000000001'"), "101 Cash");
    }
    // Its number, its own name or its whole text in other letters: stored as
    // the chart writes it, and so are the item's purchase rows.
    const struct {
        const char* typed;
        const char* stored;
    } ways[] = {{"501", "501 Purchases"}, {"Petty Cash", "105 Petty Cash"}, {"501 PURCHASES", "501 Purchases"}};
    // The stored account goes from 101 to 501, then 105, then 501 again. Each turn changes it, so
    // a save that did nothing cannot pass on the value left by the turn before.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.typed);
        clickTab(w.TabStrip1, 1);
        replaceText(account, way.typed);
        clickTab(w.TabStrip1, 0);
        EXPECT_TRUE(boxes->allAnswered());
        EXPECT_EQ(cell("SELECT Account FROM VendorItems WHERE strNumber = '0000000001'"), way.stored);
        EXPECT_EQ(accountsOf("Pen"), QStringList(3, way.stored));
    }
}

TEST_F(VendorItemWindow, SaveWithAnAccountNotInTheChartWritesNothing)
{
    frmVendorItems& w = open<frmVendorItems>();
    clickTab(w.TabStrip1, 1);
    typeInto(w.editField("ItemNumber"), "P-1");
    // The stored account is no longer in the chart.
    static_cast<qm::ui::ComboBox*>(w.editField("Account"))->setText("999 Gone");
    boxes->expect("Please select a valid Account Description", "Chart of Accounts", qm::ui::vbOK, kNotice);
    // The text is set and the tab selected by direct calls, without keys or mouse, so the refusal
    // has to come with the page change itself.
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(boxes->allAnswered());
    // One refused field holds back the whole card: the valid item number typed above is not stored
    // either.
    EXPECT_EQ(cell("SELECT ItemNumber FROM VendorItems WHERE strNumber = '0000000001'"), " ");
    EXPECT_EQ(textOf(w.editField("Account")), "101 Cash");
    EXPECT_EQ(accountsOf("Pen"), QStringList(3, "101 Cash"));
}

} // namespace
