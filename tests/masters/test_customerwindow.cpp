#include "app/defaultcache.h"
#include "app/openers.h"
#include "masters/frmcustomers.h"
#include "masters/frmvendors.h"
#include "masters_fixture.h"
#include "platform/datagrid.h"
#include "sales/frminvoices.h"

#include <QScopeGuard>

#include <sqlite3.h>

using namespace qm::test;
using qm::masters::frmCustomers;
using qm::masters::frmVendors;

namespace {

struct CustomerWindow : MastersWindowTest {
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        insert("Customers", {{"strNumber", "0000000001"}, {"CustomerName", "Baker Supply"}, {"City", "Austin"},
                             {"StateProvince", "TX"}, {"Country", "USA"}});
        insert("Customers", {{"strNumber", "0000000002"}, {"CustomerName", "Acme Tools"}, {"City", "Dallas"},
                             {"StateProvince", "TX"}});
        insert("Customers", {{"strNumber", "0000000003"}, {"CustomerName", "Carter & Sons"}, {"City", "Austin"},
                             {"StateProvince", "MN"}});
    }

    QString stored(const QString& column, const QString& number) const
    {
        return cell(QStringLiteral("SELECT %1 FROM Customers WHERE strNumber = ?").arg(column), {number});
    }
};

TEST_F(CustomerWindow, NewEditNavigateSearchAndDelete)
{
    frmCustomers& w = open<frmCustomers>();
    auto* name = w.editField("CustomerName");
    auto* phone = w.editField("PhoneMain");

    // Opens on the list, every customer in name order.
    EXPECT_EQ(w.framePage(), w.FrameList);
    EXPECT_EQ(w.LabelRecordCount->caption(), "1 of 3");
    EXPECT_EQ(textOf(name), "Acme Tools");
    EXPECT_EQ(w.DataGrid1->gridModel()->rowCount(), 3);

    // Navigation moves within bounds and marks nothing.
    clickThroughWindow(w.CommandNext);
    EXPECT_EQ(textOf(name), "Baker Supply");
    EXPECT_EQ(w.LabelRecordCount->caption(), "2 of 3");
    clickThroughWindow(w.CommandLast);
    clickThroughWindow(w.CommandNext);
    EXPECT_EQ(textOf(name), "Carter & Sons");
    EXPECT_EQ(w.LabelRecordCount->caption(), "3 of 3");
    clickThroughWindow(w.CommandFirst);
    clickThroughWindow(w.CommandPrev);
    EXPECT_EQ(w.LabelRecordCount->caption(), "1 of 3");
    EXPECT_FALSE(w.recordChanged());

    // New: a numbered blank record, opened for editing.
    boxes->expect("New Customer File will be Created.\r\nDo you want to Create Customer File?", "New Customer File",
                  qm::ui::vbOK, kConfirm);
    clickThroughWindow(w.CommandNew);
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
    EXPECT_EQ(w.framePage(), w.FrameFile);
    EXPECT_EQ(w.LabelstrNumber->caption(), "0000000004");
    EXPECT_EQ(w.LabelRecordCount->caption(), "1 of 4");
    EXPECT_EQ(textOf(name), " ");
    EXPECT_EQ(textOf(w.editField("Country")), "USA");
    EXPECT_FALSE(qm::forms::CardFileForm::boxLocked(name));
    // Shown, not stored: a card is stored once it has a name.
    EXPECT_EQ(stored("Country", "0000000004"), "<none>");

    // Edit: a field left shows its cleaned text; the tab change stores it.
    typeInto(name, "smith & jones");
    pressTab();
    EXPECT_EQ(textOf(name), "Smith & Jones");
    EXPECT_TRUE(w.recordChanged());
    typeInto(phone, "800.555.1212");
    typeInto(w.editField("City"), "o'fallon"); // not left before the save
    EXPECT_EQ(textOf(phone), "(800) 555-1212");
    w.TabStrip1->selectTab(0);
    EXPECT_EQ(stored("CustomerName", "0000000004"), "Smith & Jones");
    EXPECT_EQ(stored("PhoneMain", "0000000004"), "(800) 555-1212");
    EXPECT_EQ(stored("City", "0000000004"), "o`fallon");
    EXPECT_EQ(stored("Country", "0000000004"), "USA");
    EXPECT_FALSE(w.recordChanged());

    // Search: every filled box must occur within its column.
    clickTab(w.TabStrip1, 2);
    EXPECT_EQ(w.framePage(), w.FrameSearch);
    EXPECT_EQ(textOf(w.searchField("Country")), "");
    typeInto(w.searchField("City"), "ust");
    typeInto(w.searchField("StateProvince"), "texas");
    clickThroughWindow(w.CommandSearch); // leaving the state box makes it TX
    EXPECT_EQ(w.framePage(), w.FrameList);
    EXPECT_EQ(w.LabelRecordCount->caption(), "1 of 1");
    EXPECT_EQ(textOf(name), "Baker Supply");
    EXPECT_EQ(w.ComboList->text(), "List All - Alphabetical");
    EXPECT_EQ(textOf(w.searchField("City")), "");
    EXPECT_EQ(textOf(w.searchField("StateProvince")), "");

    // Delete asks first; Cancel keeps the record.
    boxes->expect("WARNING: Customer File will be Deleted.\r\nDo you want to Delete Customer File?",
                  "Delete Customer File", qm::ui::vbCancel, kConfirm);
    clickThroughWindow(w.CommandDelete);
    EXPECT_EQ(count("SELECT count(*) FROM Customers"), 4);
    boxes->expect("WARNING: Customer File will be Deleted.\r\nDo you want to Delete Customer File?",
                  "Delete Customer File", qm::ui::vbOK, kConfirm);
    clickThroughWindow(w.CommandDelete);
    EXPECT_EQ(count("SELECT count(*) FROM Customers"), 3);
    EXPECT_EQ(stored("CustomerName", "0000000001"), "<none>");
    EXPECT_EQ(w.LabelRecordCount->caption(), "0 of 0");

    // The list entries list again: all, or by initial letter.
    w.ComboList->setListIndex(w.ComboList->findText("C"));
    EXPECT_EQ(w.LabelRecordCount->caption(), "1 of 1");
    EXPECT_EQ(textOf(name), "Carter & Sons");
    w.ComboList->setListIndex(0);
    EXPECT_EQ(w.LabelRecordCount->caption(), "1 of 3");
    EXPECT_EQ(textOf(name), "Acme Tools");
}

// A company file whose guard on record identities another tool damaged
// (its table dropped, emptied, its mark set onto a row, a trigger dropped):
// the window opens on it, New and Delete work, no customer is lost and the
// rowid of the customer deleted last is not given to the new one.
struct Damage {
    const char* name;
    const char* sql;
};

class DamagedFile : public CustomerWindow, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, NewAndDeleteWorkAndNothingIsLost)
{
    // The last customer stored and deleted: its rowid is the mark.
    insert("Customers", {{"strNumber", "0000000009"}, {"CustomerName", "Gone Again"}});
    const qint64 gone = count(QStringLiteral("SELECT rowid FROM Customers WHERE strNumber = '0000000009'"));
    db().execute(QStringLiteral("DELETE FROM Customers WHERE strNumber = '0000000009'"));
    const QString all = QStringLiteral("SELECT group_concat(rowid || ' ' || CustomerName, ', ') FROM "
                                       "(SELECT rowid, CustomerName FROM Customers ORDER BY rowid)");
    const QString before = cell(all);
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }

    frmCustomers& w = open<frmCustomers>();
    boxes->expect("New Customer File will be Created.\r\nDo you want to Create Customer File?", "New Customer File",
                  qm::ui::vbOK, kConfirm);
    clickThroughWindow(w.CommandNew);
    ASSERT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    typeInto(w.editField("CustomerName"), "Newly Made");
    clickTab(w.TabStrip1, 0);
    ASSERT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    const QString number = w.LabelstrNumber->caption();
    const qint64 made = count(QStringLiteral("SELECT rowid FROM Customers WHERE strNumber = ?"), {number});
    EXPECT_GT(made, gone) << "the deleted customer's rowid given out again";
    boxes->expect("WARNING: Customer File will be Deleted.\r\nDo you want to Delete Customer File?",
                  "Delete Customer File", qm::ui::vbOK, kConfirm);
    clickThroughWindow(w.CommandDelete);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Customers WHERE strNumber = ?"), {number}), 0);
    EXPECT_EQ(cell(all), before) << "a customer lost or changed";
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFile,
    ::testing::Values(Damage{"Dropped", "DROP TABLE qm_rowid_top"}, Damage{"Emptied", "DELETE FROM qm_rowid_top"},
                      Damage{"SetOntoARow", "UPDATE qm_rowid_top SET top = (SELECT max(rowid) FROM Customers) "
                                            "WHERE tbl = 'Customers'"},
                      Damage{"TriggerDropped", "DROP TRIGGER qm_gone_Customers"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomerWindow, DoubleClickOpensTheRowAndFieldsSwitchTheEditMenu)
{
    frmCustomers& w = open<frmCustomers>();
    QTableView* grid = w.DataGrid1;
    const QRect row = grid->visualRect(grid->model()->index(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QApplication::processEvents();
    EXPECT_EQ(w.framePage(), w.FrameFile);
    EXPECT_EQ(w.LabelRecordCount->caption(), "3 of 3");
    EXPECT_EQ(textOf(w.editField("CustomerName")), "Carter & Sons");

    auto& main = qm::app::MDIMain::instance();
    clickThroughWindow(w.editField("Notes"));
    EXPECT_TRUE(main.editControlsEnabled());
    clickTab(w.TabStrip1, 0);
    EXPECT_FALSE(main.editControlsEnabled());
    EXPECT_FALSE(w.recordChanged());
}

TEST_F(CustomerWindow, SearchWithoutTextListsNothingAndFileEditIsLocked)
{
    frmCustomers& w = open<frmCustomers>();
    clickTab(w.TabStrip1, 2);
    typeInto(w.searchField("Notes"), "   ");
    clickThroughWindow(w.CommandSearch);
    EXPECT_EQ(w.LabelRecordCount->caption(), "0 of 0");
    EXPECT_EQ(w.listStatementText(), "SELECT * FROM Customers WHERE (strNumber = '')");
    clickTab(w.TabStrip1, 1);
    EXPECT_TRUE(qm::forms::CardFileForm::boxLocked(w.editField("CustomerName")));
    // Leaving a locked field of an empty list writes nothing anywhere.
    clickThroughWindow(w.editField("City"));
    pressTab();
    clickTab(w.TabStrip1, 0);
    EXPECT_EQ(count("SELECT count(*) FROM Customers"), 3);

    // Delete on an empty list asks, then does nothing.
    boxes->expect("WARNING: Customer File will be Deleted.\r\nDo you want to Delete Customer File?",
                  "Delete Customer File", qm::ui::vbOK, kConfirm);
    clickThroughWindow(w.CommandDelete);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_EQ(count("SELECT count(*) FROM Customers"), 3);
    EXPECT_EQ(w.LabelRecordCount->caption(), "0 of 0");
}

// A search finds what is typed: "%" and "_" are the characters they are,
// never any text or any one character.
TEST_F(CustomerWindow, ASearchFindsPercentAndUnderscoreAsTyped)
{
    insert("Customers", {{"strNumber", "0000000004"}, {"CustomerName", "Dale"}, {"Notes", "50% off"}});
    insert("Customers", {{"strNumber", "0000000005"}, {"CustomerName", "Eve"}, {"Notes", "net_30"}});
    insert("Customers", {{"strNumber", "0000000006"}, {"CustomerName", "Fox"}, {"Notes", "a%b"}});
    insert("Customers", {{"strNumber", "0000000007"}, {"CustomerName", "Gil"}, {"Notes", "axb"}});
    insert("Customers", {{"strNumber", "0000000008"}, {"CustomerName", "Hal"}, {"Notes", "back\\slash"}});
    frmCustomers& w = open<frmCustomers>();
    const struct {
        const char* typed;
        QStringList found; // in name order
    } cases[] = {
        {"%", {"Dale", "Fox"}},
        {"_", {"Eve"}},
        {"a%b", {"Fox"}},
        {"0%", {"Dale"}},
        {"\\", {"Hal"}},
        {"x", {"Gil"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        clickTab(w.TabStrip1, 2);
        typeInto(w.searchField("Notes"), QString::fromLatin1(c.typed));
        clickThroughWindow(w.CommandSearch);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        QStringList found;
        const auto& rs = w.listRecordset();
        for (int r = 0; r < rs.recordCount(); ++r)
            found << rs.valueAt(r, rs.fieldIndex("CustomerName")).toString();
        found.sort();
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(w.LabelRecordCount->caption(), QStringLiteral("1 of %1").arg(c.found.size()));
    }
}

// A list that cannot be read (a column renamed by another program) says
// why under "Data Edit/Save"; it is never shown empty in silence.
TEST_F(CustomerWindow, AListThatCannotBeReadSaysWhy)
{
    frmCustomers& w = open<frmCustomers>();
    ASSERT_EQ(w.LabelRecordCount->caption(), "1 of 3");
    db().execute("ALTER TABLE Customers RENAME COLUMN Notes TO Remarks");
    const auto renamedBack =
        qScopeGuard([this] { db().execute("ALTER TABLE Customers RENAME COLUMN Remarks TO Notes"); });

    clickTab(w.TabStrip1, 2);
    typeInto(w.searchField("Notes"), "net");
    boxes->expect("The list could not be read.\r\nno such column: Notes", "Data Edit/Save", qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandSearch);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(w.LabelRecordCount->caption(), "0 of 0");
}

TEST_F(CustomerWindow, SaveThatConflictsKeepsTheTypedValues)
{
    frmCustomers& w = open<frmCustomers>();
    clickTab(w.TabStrip1, 1);
    typeInto(w.editField("City"), "Boston");

    // Another workstation changes the same customer meanwhile.
    auto other = db();
    other.execute("UPDATE Customers SET PhoneMain = ? WHERE strNumber = ?", {"(512) 555-0100", "0000000002"});

    // Nobody holds the file: the message says what happened, not a lock.
    boxes->expect(qm::test::changedElsewhereText(), "Data Edit/Save", qm::ui::vbOK, qm::ui::vbOKOnly + qm::ui::vbExclamation);
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered());

    // The typed value stays shown, pending and editable; the stored row is the other's.
    EXPECT_EQ(textOf(w.editField("City")), "Boston");
    EXPECT_EQ(w.listRecordset().field("City"), "Boston");
    EXPECT_TRUE(w.listRecordset().hasPendingChanges());
    EXPECT_FALSE(qm::forms::CardFileForm::boxLocked(w.editField("City")));
    EXPECT_EQ(cell("SELECT City FROM Customers WHERE strNumber = '0000000002'"), "Dallas");
    EXPECT_EQ(cell("SELECT PhoneMain FROM Customers WHERE strNumber = '0000000002'"), "(512) 555-0100");
    EXPECT_EQ(w.framePage(), w.FrameFile);

    // The same click stores it over the other change, which stays where
    // nothing was typed.
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_FALSE(w.listRecordset().hasPendingChanges());
    EXPECT_EQ(cell("SELECT City FROM Customers WHERE strNumber = '0000000002'"), "Boston");
    EXPECT_EQ(cell("SELECT PhoneMain FROM Customers WHERE strNumber = '0000000002'"), "(512) 555-0100");
}

// The same with the other workstation's change in the box typed into: the
// box keeps the typing, so the words name theirs rather than say it is shown,
// and the next save stores what is shown over it.
TEST_F(CustomerWindow, SaveThatConflictsOverTheSameBoxNamesTheirs)
{
    frmCustomers& w = open<frmCustomers>();
    clickTab(w.TabStrip1, 1);
    typeInto(w.editField("City"), "Boston");
    db().execute("UPDATE Customers SET City = ? WHERE strNumber = ?", {"Austin", "0000000002"});

    boxes->expect(qm::test::changedElsewhereCauseText() + qm::ui::changedElsewhereAdvice({{"City", "Austin"}}),
                  "Data Edit/Save", qm::ui::vbOK, qm::ui::vbOKOnly + qm::ui::vbExclamation);
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(textOf(w.editField("City")), "Boston");
    EXPECT_EQ(cell("SELECT City FROM Customers WHERE strNumber = '0000000002'"), "Austin");

    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_EQ(cell("SELECT City FROM Customers WHERE strNumber = '0000000002'"), "Boston");
}

// A text another workstation stored with a U+FEFF first is shown and kept
// as stored: the record saves without a word of a change made elsewhere.
TEST_F(CustomerWindow, ATextStoredWithAMarkFirstSavesAsAnyOther)
{
    const QString city = QChar(0xFEFF) + QStringLiteral("Dallas");
    db().execute("UPDATE Customers SET City = ? WHERE strNumber = ?", {city, "0000000002"});
    frmCustomers& w = open<frmCustomers>();
    clickTab(w.TabStrip1, 1);
    EXPECT_EQ(textOf(w.editField("City")), city);
    typeInto(w.editField("ContactName1"), "Pat");
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_FALSE(w.listRecordset().hasPendingChanges());
    EXPECT_EQ(stored("ContactName1", "0000000002"), "Pat");
    EXPECT_EQ(stored("City", "0000000002"), city);
}

TEST_F(CustomerWindow, NewRecordIsTheOneShownEvenBesideOtherBlankNames)
{
    insert("Customers", {{"strNumber", "0000000009"}, {"CustomerName", " "}});
    frmCustomers& w = open<frmCustomers>();
    boxes->expect("New Customer File will be Created.\r\nDo you want to Create Customer File?", "New Customer File",
                  qm::ui::vbOK, kConfirm);
    clickThroughWindow(w.CommandNew);
    EXPECT_EQ(w.LabelstrNumber->caption(), "0000000010");
    EXPECT_TRUE(w.LabelRecordCount->caption().endsWith(" of 5")) << w.LabelRecordCount->caption().toStdString();
    EXPECT_EQ(textOf(w.editField("CustomerName")), " ");
}

TEST_F(CustomerWindow, BrowsingSavesTheShownVendorButNoCustomer)
{
    insert("Customers", {{"strNumber", "0000000004"}, {"CustomerName", "ZED MARKET"}});
    insert("Vendors", {{"strNumber", "0000000001"}, {"CompanyName", "Acme Paper"}});
    insert("Vendors", {{"strNumber", "0000000002"}, {"CompanyName", "BLUE RIVER SUPPLY"}, {"PhoneMain", "8005551212"}});

    frmCustomers& c = open<frmCustomers>();
    clickThroughWindow(c.CommandLast);
    EXPECT_EQ(textOf(c.editField("CustomerName")), "ZED MARKET");
    clickTab(c.TabStrip1, 2);
    EXPECT_EQ(cell("SELECT CustomerName FROM Customers WHERE strNumber = '0000000004'"), "ZED MARKET");

    frmVendors& v = open<frmVendors>();
    clickThroughWindow(v.CommandNext);
    EXPECT_TRUE(v.recordChanged());
    clickTab(v.TabStrip1, 2);
    EXPECT_EQ(cell("SELECT CompanyName FROM Vendors WHERE strNumber = '0000000002'"), "Blue River Supply");
    EXPECT_EQ(cell("SELECT PhoneMain FROM Vendors WHERE strNumber = '0000000002'"), "(800) 555-1212");
    EXPECT_EQ(cell("SELECT CompanyName FROM Vendors WHERE strNumber = '0000000001'"), "Acme Paper");
    EXPECT_EQ(textOf(v.searchField("CompanyName")), " ");
    // Nothing moved since: another tab change writes nothing new.
    clickTab(v.TabStrip1, 0);
    EXPECT_FALSE(v.recordChanged());
}

} // namespace

namespace {

// A customer saved in its window is offered by the invoice window opened
// afterwards from the menu, with no Defaults Update in between.
TEST_F(CustomerWindow, ACustomerSavedIsOfferedByTheInvoiceWindowOpenedAfterwards)
{
    const QStringList previousCache = qm::app::DefaultArray;
    const qint32 previousCount = qm::app::DefaultArrayCount;
    const auto restore = qScopeGuard([&] {
        qm::app::unregisterWindow("frmInvoices");
        qm::app::DefaultArray = previousCache;
        qm::app::DefaultArrayCount = previousCount;
    });
    qm::app::LoadDefaultArray(qm::app::MDIMain::instance().ConnectString); // the log-in
    qm::app::registerSingle<qm::sales::frmInvoices>("frmInvoices");

    frmCustomers& customers = open<frmCustomers>();
    boxes->expect("New Customer File will be Created.\r\nDo you want to Create Customer File?", "New Customer File",
                  qm::ui::vbOK, kConfirm);
    clickThroughWindow(customers.CommandNew);
    typeInto(customers.editField("CustomerName"), "Zephyr Foods");
    customers.TabStrip1->selectTab(0); // saves
    ASSERT_EQ(stored("CustomerName", "0000000004"), "Zephyr Foods");
    customers.unload();
    flushDeletes();

    ASSERT_TRUE(qm::app::openWindow("frmInvoices", qm::app::OpenKind::Single));
    auto& invoices = qm::ui::instance<qm::sales::frmInvoices>();
    QStringList offered;
    for (int i = 0; i < invoices.ComboCustomerName->listCount(); ++i)
        offered << invoices.ComboCustomerName->list(i);
    EXPECT_TRUE(offered.contains("Zephyr Foods")) << offered.join(", ").toStdString();
    EXPECT_TRUE(offered.contains("Baker Supply"));
}

} // namespace
