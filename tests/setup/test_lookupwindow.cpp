/*
 * Tests the lookup list window and the two helpers beneath it, the caption lookup and the
 * numbering of new rows. The window tests drive one form: the caption picks a table, the grid
 * shows its rows, and edits typed into a cell wait until a button, a close or a change of list
 * tries to save them. Message boxes are scripted through boxes, so each expected text and answer
 * is queued before the click that raises it. Results are then read with SQL as well as from the
 * form, which separates what is shown from what is stored. The later tests make a save fail,
 * through a changed row or a held write lock, and follow the typed text from there.
 */
#include "setup_fixture.h"

#include <QLineEdit>

#include "app/openers.h"
#include "setup/frmadminsetup.h"
#include "setup/lookuplists.h"
#include "platform/savefailure.h"
#include "support/write_lock.h"

using namespace qm;
using namespace qm::setup;
using namespace qm::setup::test;

namespace {

// Opens the cell editor, types as a user does and commits with Enter.
} // namespace

// Shared by the window tests: openList brings a list on screen without the menu, and rows reads a
// lookup table back in a form that compares in one step.
struct LookupWindow : SetupTest {
    // The caption has to be set before ADODB_Connect, because the caption decides which table is
    // read. Events are then processed so that queued work is done before a test looks at the grid.
    frmAdminSetup& openList(const QString& caption)
    {
        frmAdminSetup& w = shown(ui::instance<frmAdminSetup>());
        w.setCaption(caption);
        w.ADODB_Connect();
        QApplication::processEvents();
        return w;
    }

    // Gives one "number=value" string per row in strNumber order, such as 00001=Department Name.
    // Table and column names are spliced into the text because SQL parameters cannot stand for
    // identifiers, so pass only fixed names. The this-> is needed: the parameter column hides the
    // inherited function of the same name.
    QStringList rows(const QString& table, const QString& column) const
    {
        return this->column(QStringLiteral("SELECT strNumber || '=' || %1 FROM %2 ORDER BY strNumber").arg(column, table));
    }
};

// Checks each caption against its table and wording, then the near misses that must find nothing.
TEST(LookupLists, CaptionsChooseListsExactly)
{
    struct Case {
        const char* caption;
        const char* table;
        const char* singular;
        // Text of the row put into an empty table. It equals singular except for Inventory Item
        // Categories, where the row says Inventory Item Category but messages say Item Category.
        const char* firstRow;
    } cases[] = {
        {"Department Names", "DepartmentNames", "Department Name", "Department Name"},
        {"Position Titles - Employees", "EmployeePositions", "Position Title", "Position Title"},
        {"Inventory Item Categories", "ItemCategories", "Item Category", "Inventory Item Category"},
        {"Payment Methods", "PaymentMethods", "Payment Method", "Payment Method"},
        {"Purchase Terms", "PurchaseTerms", "Purchase Term", "Purchase Term"},
        {"Shipping Methods", "ShippingMethods", "Shipping Method", "Shipping Method"},
        {"Vendor Item Categories", "VendorItemCategories", "Vendor Item Category", "Vendor Item Category"},
    };
    for (const Case& c : cases) {
        const LookupList* l = lookupListByCaption(QString::fromLatin1(c.caption));
        // Stops the test on a null result, since the next lines dereference it.
        ASSERT_NE(l, nullptr) << c.caption;
        EXPECT_EQ(l->table, QString::fromLatin1(c.table));
        EXPECT_EQ(l->singular, QString::fromLatin1(c.singular));
        EXPECT_EQ(l->firstRow, QString::fromLatin1(c.firstRow));
    }
    // The match is exact: a change of case or one trailing space gives null, not the nearest list.
    EXPECT_EQ(lookupListByCaption(QStringLiteral("department names")), nullptr);
    EXPECT_EQ(lookupListByCaption(QStringLiteral("Department Names ")), nullptr);
    // The question is built from singular, which appears in it twice.
    EXPECT_EQ(lookupDeleteText(*lookupListByCaption(QStringLiteral("Shipping Methods"))),
              QStringLiteral("WARNING: Shipping Method will be Deleted.\r\nDo you want to Delete Shipping Method?"));
}

// The next number is the highest existing one plus one, padded to five digits. Gaps are not
// filled, so 1, 2 and 9 give 00010, and entries that are not numbers are skipped, so 00003, abc, a
// blank and 00001 give 00004. 29999 still yields 30000, but once any entry is 30000 or more, even
// in the middle of the list, the call is refused with an empty number.
TEST(LookupLists, NextNumberAndTheLimit)
{
    struct Case {
        QStringList numbers;
        bool refused;
        const char* next;
    } cases[] = {
        {{}, false, "00001"},
        {{"00001", "00002", "00009"}, false, "00010"},
        {{"00003", "abc", " ", "00001"}, false, "00004"},
        {{"29999"}, false, "30000"},
        {{"30000"}, true, ""},
        {{"00001", "31000", "00002"}, true, ""},
    };
    for (const Case& c : cases) {
        const NextNumber n = nextLookupNumber(c.numbers);
        // The joined input is printed on failure because the cases carry no name.
        EXPECT_EQ(n.refused, c.refused) << c.numbers.join(u',').toStdString();
        EXPECT_EQ(n.number, QString::fromLatin1(c.next));
    }
}

TEST_F(LookupWindow, EmptyListGetsItsFirstRowAndNewRowsAreNumbered)
{
    // Opening through the menu path on an empty table is enough to store row 00001.
    ASSERT_TRUE(app::openTextWindow(QStringLiteral("frmAdminSetup"), QStringLiteral("Department Names")));
    frmAdminSetup& menuOpened = ui::instance<frmAdminSetup>();
    EXPECT_EQ(menuOpened.list()->table, QStringLiteral("DepartmentNames"));
    EXPECT_EQ(rows(QStringLiteral("DepartmentNames"), QStringLiteral("Department")),
              QStringList{QStringLiteral("00001=Department Name")});
    // The first window is closed and its pending deletion carried out before openList asks for the
    // form again; menuOpened must not be used after this.
    menuOpened.unload();
    qm::test::flushDeletes();

    frmAdminSetup& w = openList(QStringLiteral("Department Names"));
    ui::RecordsetModel* m = w.DataGrid1->gridModel();
    // Column 0 holds the number and stays hidden, so the tests type into column 1.
    EXPECT_TRUE(m->isColumnHidden(0));
    EXPECT_FALSE(m->isColumnHidden(1));
    EXPECT_EQ(m->columnCaption(1), QStringLiteral("Department Name"));
    EXPECT_EQ(m->columnWidthTwips(1), 4450);

    // New stores its row at once, numbered 00002 and holding a single space instead of an empty
    // string. That there are only two rows also shows the second opening added no further first
    // row.
    w.CommandNew->click();
    EXPECT_EQ(rows(QStringLiteral("DepartmentNames"), QStringLiteral("Department")),
              (QStringList{QStringLiteral("00001=Department Name"), QStringLiteral("00002= ")}));
    // The blank new row sorts first; typing over it is stored cleaned.
    ASSERT_EQ(w.recordset().recordCount(), 2);
    EXPECT_EQ(w.recordset().valueAt(0, 1).toString(), QStringLiteral(" "));
    // Cleaning trims the outer spaces, drops the bar and turns the apostrophe into a backquote, so
    // this is stored as SalesDept`s.
    typeIntoCell(w.DataGrid1, 0, 1, QStringLiteral("  Sales|Dept's "));
    // The typed text is still an unsaved edit here; the close below is what writes it.
    EXPECT_TRUE(w.isEdited());
    w.unload(); // closing saves the current row
    qm::test::flushDeletes();
    EXPECT_EQ(rows(QStringLiteral("DepartmentNames"), QStringLiteral("Department")),
              (QStringList{QStringLiteral("00001=Department Name"), QStringLiteral("00002=SalesDept`s")}));
}

TEST_F(LookupWindow, TypingStopsAtTheColumnWidth)
{
    frmAdminSetup& w = openList(QStringLiteral("Purchase Terms"));
    // Thirty digits are typed and the first 24 are kept. The last argument leaves the cell editor
    // open, so its text and cursor can be read before any commit.
    typeIntoCell(w.DataGrid1, 0, 1, QStringLiteral("123456789012345678901234567890"), false);
    ASSERT_NE(w.DataGrid1->editor(), nullptr);
    EXPECT_EQ(w.DataGrid1->editor()->text(), QStringLiteral("123456789012345678901234"));
    EXPECT_EQ(w.DataGrid1->editor()->cursorPosition(), 24);
}

TEST_F(LookupWindow, DeleteAsksFirst)
{
    frmAdminSetup& w = openList(QStringLiteral("Payment Methods"));
    ASSERT_EQ(w.recordset().recordCount(), 9);
    // Remembers the current row's name, so the end of the test can show that this row was deleted
    // and not another.
    const QString first = w.recordset().field(QStringLiteral("PaymentMethod"));
    EXPECT_EQ(first, QStringLiteral("American Express"));
    const QString text = QStringLiteral("WARNING: Payment Method will be Deleted.\r\nDo you want to Delete Payment Method?");
    // Cancel must leave all nine rows in the table.
    boxes->expect(text, QStringLiteral("Delete Payment Method"), ui::vbCancel, kConfirm);
    w.CommandDelete->click();
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM PaymentMethods")), QStringLiteral("9"));
    // The same question answered with OK removes exactly one row.
    boxes->expect(text, QStringLiteral("Delete Payment Method"), ui::vbOK, kConfirm);
    w.CommandDelete->click();
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM PaymentMethods")), QStringLiteral("8"));
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM PaymentMethods WHERE PaymentMethod = ?"), {first}),
              QStringLiteral("0"));
}

TEST_F(LookupWindow, NewStopsAtThirtyThousand)
{
    // Inserted before the window opens, so the table is not empty and gets no first row; the final
    // count of 2 is therefore 29999 and 30000.
    exec(QStringLiteral("INSERT INTO ItemCategories (strNumber, Category) VALUES (?, ?)"),
         {QStringLiteral("29999"), QStringLiteral("Tools")});
    frmAdminSetup& w = openList(QStringLiteral("Inventory Item Categories"));
    // 30000 is the last number New may give out.
    w.CommandNew->click();
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM ItemCategories WHERE strNumber = ?"), {QStringLiteral("30000")}),
              QStringLiteral("1"));
    boxes->expect(QStringLiteral("Warning: Total of Records cannot exceed 30,000"), QStringLiteral("Warning"), ui::vbOK,
                  kCritical);
    // With 30000 taken, New shows the warning and adds nothing.
    w.CommandNew->click();
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM ItemCategories")), QStringLiteral("2"));
}

TEST_F(LookupWindow, RefusedSaveLocksTheGridAndKeepsWhatWasTyped)
{
    frmAdminSetup& w = openList(QStringLiteral("Shipping Methods"));
    // The window must have read the old name before the update below, or there would be no
    // conflict to detect.
    ASSERT_EQ(w.recordset().valueAt(0, 1).toString(), QStringLiteral("Airborne"));
    // Another workstation changes the same row meanwhile.
    exec(QStringLiteral("UPDATE ShippingMethods SET ShippingMethod = ? WHERE ShippingMethod = ?"),
         {QStringLiteral("Air Freight"), QStringLiteral("Airborne")});
    typeIntoCell(w.DataGrid1, 0, 1, QStringLiteral("Airborne Express"));

    // The cell keeps what was typed: their entry is named, not shown.
    boxes->expect(qm::test::changedElsewhereCauseText()
                      + ui::changedElsewhereAdvice({{QStringLiteral("Row 1"), QStringLiteral("Air Freight")}}),
                  QStringLiteral("Data Edit/Save"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    // New saves the pending edit first. That save is refused because the stored row has changed,
    // so no row is added and the count stays at nine.
    w.CommandNew->click();
    EXPECT_TRUE(w.isGridLocked());
    EXPECT_FALSE(w.CommandNew->isEnabled());
    EXPECT_FALSE(w.CommandDelete->isEnabled());
    EXPECT_FALSE(w.DataGrid1->gridModel()->allowUpdate());
    EXPECT_EQ(w.recordset().valueAt(0, 1).toString(), QStringLiteral("Airborne Express"));
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM ShippingMethods")), QStringLiteral("9"));
    // The other workstation's entry survives; the typed text exists only in the grid.
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM ShippingMethods WHERE ShippingMethod = ?"),
                   {QStringLiteral("Air Freight")}),
              QStringLiteral("1"));

    // Another list keeps the lock until the window is closed.
    w.setCaption(QStringLiteral("Purchase Terms"));
    // Reads the second list into the same open window, going round the menu path.
    w.ADODB_Connect();
    EXPECT_TRUE(w.isGridLocked());
    EXPECT_FALSE(w.CommandNew->isEnabled());
}

TEST_F(LookupWindow, AnEditRefusedUnderALockStaysAndTheNextMoveStoresIt)
{
    frmAdminSetup& w = openList(QStringLiteral("Shipping Methods"));
    ASSERT_EQ(w.recordset().valueAt(0, 1).toString(), QStringLiteral("Airborne"));
    // Looks the row up by number, because its name is what the test changes.
    const QString stored = QStringLiteral("SELECT ShippingMethod FROM ShippingMethods WHERE strNumber = ?");
    const QString number = w.recordset().valueAt(0, 0).toString();
    {
        // Held to the end of this block, so every save attempted inside it fails.
        qm::test::WriteLock lock(dbPath);
        typeIntoCell(w.DataGrid1, 0, 1, QStringLiteral("Airborne Express"));
        // Each move while the lock is held: the message once, no move,
        // nothing stored, the typed row on show.
        for (ui::CommandButton* move : {w.CommandLast, w.CommandNext, w.CommandFirst}) {
            SCOPED_TRACE(move->objectName().toStdString());
            const int at = w.recordset().absolutePosition();
            // Queued anew on each pass, since every move tries the save again and shows the
            // message again.
            boxes->expect(kLockedText, QStringLiteral("Database Locked"), ui::vbOK, kInfo);
            qm::test::clickThroughWindow(move);
            EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
            EXPECT_EQ(w.recordset().absolutePosition(), at);
            EXPECT_EQ(w.recordset().valueAt(0, 1).toString(), QStringLiteral("Airborne Express"));
            EXPECT_EQ(cell(stored, {number}), QStringLiteral("Airborne"));
            EXPECT_TRUE(w.hasRefusedEdits());
        }
    }
    // The same click once the lock is gone: stored, and the list editable again.
    qm::test::clickThroughWindow(w.CommandLast);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(cell(stored, {number}), QStringLiteral("Airborne Express"));
    EXPECT_FALSE(w.hasRefusedEdits());
    EXPECT_FALSE(w.isGridLocked());
    EXPECT_EQ(w.recordset().absolutePosition(), w.recordset().recordCount());
}

TEST_F(LookupWindow, ClosingWithARefusedEditAsksAndEachAnswerDoesWhatItSays)
{
    frmAdminSetup& w = openList(QStringLiteral("Shipping Methods"));
    const QString number = w.recordset().valueAt(0, 0).toString();
    const QString stored = QStringLiteral("SELECT ShippingMethod FROM ShippingMethods WHERE strNumber = ?");
    // Stays held through all three answers, which is what makes Yes fail.
    qm::test::WriteLock lock(dbPath);
    typeIntoCell(w.DataGrid1, 0, 1, QStringLiteral("Airborne Express"));
    boxes->expect(kLockedText, QStringLiteral("Database Locked"), ui::vbOK, kInfo);
    qm::test::clickThroughWindow(w.CommandNext);

    // The order matters: No closes the window, so it has to come last.
    struct Case {
        const char* name;
        ui::MsgBoxResult answer;
        bool closed;
    } cases[] = {
        {"Cancel keeps the window", ui::vbCancel, false},
        {"Yes while the lock is held: refused again, the window stays", ui::vbYes, false},
        {"No discards the edit and closes", ui::vbNo, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes->expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, c.answer);
        // Yes tries the save again, so the lock message follows the question.
        if (c.answer == ui::vbYes)
            boxes->expect(kLockedText, QStringLiteral("Database Locked"), ui::vbOK, kInfo);
        EXPECT_EQ(w.unload(ui::UnloadMode::ControlMenu), c.closed);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        // The form is read only while it is still open.
        if (!c.closed) {
            EXPECT_EQ(w.recordset().valueAt(0, 1).toString(), QStringLiteral("Airborne Express"));
        }
    }
    lock.release();
    // The lock is gone and the old name is still stored, so No dropped the edit.
    EXPECT_EQ(cell(stored, {number}), QStringLiteral("Airborne"));
}

// Choosing another list from the menu reads that list into the window: edits
// a save refused get the closing question first, and each answer holds.
TEST_F(LookupWindow, OpeningAnotherListWithARefusedEditAsksFirst)
{
    const QString shipping = QStringLiteral("Shipping Methods");
    const QString departments = QStringLiteral("Department Names");
    const QString stored = QStringLiteral("SELECT ShippingMethod FROM ShippingMethods WHERE strNumber = ?");
    // The call is expected to return true even when the answer keeps the old list on show, so the
    // result does not tell whether the list changed.
    auto openFromMenu = [](const QString& caption) {
        EXPECT_TRUE(app::openTextWindow(QStringLiteral("frmAdminSetup"), caption));
        QApplication::processEvents();
    };
    // The window is shown first and stays open throughout, so w remains the form that each menu
    // call works on.
    frmAdminSetup& w = shown(ui::instance<frmAdminSetup>());
    openFromMenu(shipping);
    const QString number = w.recordset().valueAt(0, 0).toString();
    // Leaves a typed edit that a save has refused. The caller must hold the write lock; the
    // parameter only makes that visible. ASSERT_TRUE inside a lambda leaves the lambda, not the
    // test.
    auto refuseAnEdit = [&](qm::test::WriteLock& lock) {
        typeIntoCell(w.DataGrid1, 0, 1, QStringLiteral("Airborne Express"));
        boxes->expect(kLockedText, QStringLiteral("Database Locked"), ui::vbOK, kInfo);
        qm::test::clickThroughWindow(w.CommandNext);
        ASSERT_TRUE(w.hasRefusedEdits());
        (void)lock;
    };
    // After an answer that keeps the list, caption, table, typed text and stored name must all be
    // as before the menu choice.
    auto expectStillShipping = [&] {
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(w.caption(), shipping);
        EXPECT_EQ(w.list()->table, QStringLiteral("ShippingMethods"));
        EXPECT_EQ(w.recordset().valueAt(0, 1).toString(), QStringLiteral("Airborne Express"));
        EXPECT_TRUE(w.hasRefusedEdits());
        EXPECT_EQ(cell(stored, {number}), QStringLiteral("Airborne"));
    };
    {
        qm::test::WriteLock lock(dbPath);
        refuseAnEdit(lock);
        {
            SCOPED_TRACE("Cancel keeps the list and its edit");
            boxes->expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbCancel);
            openFromMenu(departments);
            expectStillShipping();
        }
        {
            SCOPED_TRACE("Yes while the lock is held: refused again, the list stays");
            boxes->expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbYes);
            // The second box comes from the save that Yes attempts under the lock.
            boxes->expect(kLockedText, QStringLiteral("Database Locked"), ui::vbOK, kInfo);
            openFromMenu(departments);
            expectStillShipping();
        }
    }
    {
        SCOPED_TRACE("No discards the edit and shows the other list");
        // No lock is held now, so a save would have succeeded; the unchanged name below comes from
        // discarding the edit.
        boxes->expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo);
        openFromMenu(departments);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(w.list()->table, QStringLiteral("DepartmentNames"));
        EXPECT_FALSE(w.hasRefusedEdits());
        EXPECT_FALSE(w.isGridLocked());
        EXPECT_EQ(cell(stored, {number}), QStringLiteral("Airborne"));
    }
    // Nothing is pending at this point, so returning to the first list raises no question.
    openFromMenu(shipping);
    {
        // The lock ends with this block while the refused edit stays in the window, ready for the
        // save below.
        qm::test::WriteLock lock(dbPath);
        refuseAnEdit(lock);
    }
    {
        SCOPED_TRACE("Yes once the lock is gone stores the edit, then shows the other list");
        // Only the question is queued: the save now succeeds, so no lock message follows.
        boxes->expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbYes);
        openFromMenu(departments);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(w.list()->table, QStringLiteral("DepartmentNames"));
        EXPECT_FALSE(w.hasRefusedEdits());
        EXPECT_EQ(cell(stored, {number}), QStringLiteral("Airborne Express"));
    }
}
