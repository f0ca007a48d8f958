// The invoice window driven as a user drives it, over a temporary company.
#include "invoices_fixture.h"
#include "platform/leave_paths.h"

#include "forms/periods.h"

#include <QAbstractItemView>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;

// The scripted dialogs compare this with the text the window shows, so the wording and the \r\n
// between its two sentences must match the message exactly.
QString newQuestion()
{
    return QStringLiteral("New Customer Invoice will be Created.\r\nDo you want to Create a New Customer Invoice?");
}
// Shared by the Delete key and menu checks, both of which must raise the same question.
QString deleteItemQuestion()
{
    return QStringLiteral("WARNING: Item will be Deleted.\r\nDo you want to Delete Invoice Item?");
}

using qm::test::clickTab;

// A cell picked with the mouse.
void clickCell(ui::DataGrid* grid, int row, int column)
{
    // visualRect gives viewport coordinates, so the click has to be sent to the viewport and not
    // to the grid. Sent to the grid, the same point would be off by the headers and the frame.
    const QRect r = grid->visualRect(grid->gridModel()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    // Lets queued events run, so that the current cell and the focus have settled before the
    // caller presses a key or checks anything.
    QApplication::processEvents();
}

} // namespace

// Follows one invoice through its whole life. The sums are checked in the boxes first and then in
// the tables, so a total that is shown correctly but stored wrongly still fails.
TEST_F(InvoiceWindowTest, FullInvoiceFromNewThroughItemsTotalsSaveAndPrint)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    // The answer is queued before the click because the question comes up inside click(). The last
    // argument is the button and icon style that the box must have been given.
    dialogs.expect(newQuestion(), QStringLiteral("New Customer Invoice"), ui::vbOK,
                   ui::vbOKCancel + ui::vbExclamation);
    w.CommandNew->click();
    // An ASSERT, since the boxes read below belong to the File page and mean nothing if the window
    // did not turn to it.
    ASSERT_EQ(w.frontPage(), w.FrameFile);
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-1"));
    EXPECT_EQ(w.TextDateCreated->text(), QStringLiteral("03/15/26"));
    EXPECT_EQ(w.TextCountry->text(), QStringLiteral("USA"));
    // A new invoice starts with four item rows. The recordset and the table are both counted,
    // because the rows are stored at once and do not wait for the first save.
    EXPECT_EQ(w.itemRecordset().recordCount(), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems WHERE InvoiceNumber = '0000000001'")), 4);

    // The customer picked from the list fills the bill-to block.
    pick(w.ComboCustomerName, QStringLiteral("Acme Supply"));
    EXPECT_EQ(w.TextAddress->text(), QStringLiteral("12 Main St"));
    EXPECT_EQ(w.TextPhoneNumber->text(), QStringLiteral("(217) 555-1212"));
    // The flag shows that the values filled in by the pick count as an edit of the header, which
    // the save further down has to write.
    EXPECT_TRUE(w.HeaderChanged);

    // Set before there are any items, so each later change of an amount has to bring the sales tax
    // along: 6.5 % of 79.97 is 5.198, shown as 5.20.
    w.TextTaxPercent->setText(QStringLiteral("6.5"));
    typeCell(w.DataGrid2, 0, QStringLiteral("ItemName"), QStringLiteral("Widget"));
    typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("3"));
    typeCell(w.DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("19.99"));
    // 3 x 19.99 = 59.97, worked out by the window. The test never types into the Amount column.
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("Amount")), QStringLiteral("59.97"));
    // A half is typed on purpose: 2.5 becomes 2, the even neighbour. The second row then gives 2 x
    // 10.00 = 20.00, and the subtotal 59.97 + 20.00 = 79.97.
    typeCell(w.DataGrid2, 1, QStringLiteral("Quantity"), QStringLiteral("2.5"));
    typeCell(w.DataGrid2, 1, QStringLiteral("UnitPrice"), QStringLiteral("10"));
    // The quantity was cleaned when its edit ended, before the price came.
    EXPECT_EQ(cell(w.DataGrid2, 1, QStringLiteral("Quantity")), QStringLiteral("2"));
    EXPECT_EQ(cell(w.DataGrid2, 1, QStringLiteral("UnitPrice")), QStringLiteral("10.00"));
    EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("79.97"));
    EXPECT_EQ(w.TextSalesTax->text(), QStringLiteral("5.20"));
    // The discount comes off before the tax is taken: 79.97 - 4.97 = 75.00, and 6.5 % of that is
    // 4.875, rounded up to 4.88. Taxing the full subtotal would leave the tax at 5.20.
    w.TextDiscount->setText(QStringLiteral("4.97"));
    // 6.5 % of 75.00, after the discount.
    EXPECT_EQ(w.TextSalesTax->text(), QStringLiteral("4.88"));
    // 75.00 after the discount plus 4.88 tax.
    EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("79.88"));

    // Going to the list page is what saves the invoice. The queries below read the tables, so they
    // would find the old values if this step were left out.
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    // The %1 takes a column name, which SQL cannot bind as a parameter. The same text then serves
    // for each column checked.
    const QString row = QStringLiteral("SELECT %1 FROM Invoices WHERE strNumber = '0000000001'");
    EXPECT_EQ(stored(row.arg("CustomerName")), QStringLiteral("Acme Supply"));
    EXPECT_EQ(stored(row.arg("City")), QStringLiteral("Springfield"));
    EXPECT_EQ(stored(row.arg("SubTotal")), QStringLiteral("79.97"));
    EXPECT_EQ(stored(row.arg("Discount")), QStringLiteral("4.97"));
    EXPECT_EQ(stored(row.arg("SalesTax")), QStringLiteral("4.88"));
    EXPECT_EQ(stored(row.arg("TotalAmnt")), QStringLiteral("79.88"));
    // Nothing has been paid, so the amount due equals the total of 79.88.
    EXPECT_EQ(stored(row.arg("TotalPaid")), QStringLiteral("0.00"));
    EXPECT_EQ(stored(row.arg("TotalDue")), QStringLiteral("79.88"));
    // Two kinds of blank are filled here: arg() puts the column name in for %1, while the item
    // number is bound to the question mark.
    const QString item = QStringLiteral("SELECT %1 FROM InvoiceItems WHERE InvoiceNumber = '0000000001' AND strNumber = ?");
    EXPECT_EQ(stored(item.arg("ItemName"), {"0001"}), QStringLiteral("Widget"));
    EXPECT_EQ(stored(item.arg("Quantity"), {"0001"}), QStringLiteral("3"));
    EXPECT_EQ(stored(item.arg("Amount"), {"0001"}), QStringLiteral("59.97"));
    EXPECT_EQ(stored(item.arg("Quantity"), {"0002"}), QStringLiteral("2"));

    // Print shows the invoice in a document window.
    QString caption, rtf;
    // The hook takes the place of opening a document window, and keeps the caption and the RTF so
    // that the test can look into them.
    forms::TransactionForm::openDocument = [&](const QString& c, const QString& r) {
        caption = c;
        rtf = r;
    };
    // The save left the window on the list page, so the test goes back to File/Edit before it
    // prints.
    w.TabStrip1->selectTab(1);
    w.CommandPrint->click();
    EXPECT_EQ(caption, QStringLiteral("Invoice # I-1"));
    // The opening mark of an RTF document. The name and the amount looked for next show that the
    // invoice's own data went into it.
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Acme Supply")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("59.97")));
}

// The test clock stands at 03/15/26, so the four dates fall in last month, this month (twice) and
// last year. Each preset therefore gives a different set of rows.
TEST_F(InvoiceWindowTest, ListsByModeAndPeriod)
{
    addInvoice("1", "02/10/26", "Baker Co");
    addInvoice("2", "03/02/26", "Carter Inc");
    addInvoice("3", "03/09/26", "bright ideas");
    addInvoice("4", "01/20/25", "Able Ltd");
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    // Opens on this month, by number, the last invoice current.
    EXPECT_EQ(w.LabelRecordCount->caption(), QStringLiteral("2 of 2"));
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-3"));

    // One choice of period and list mode, with the invoice number and the record position expected
    // after it. An empty number goes with "0 of 0".
    struct Case {
        const char* preset;
        const char* mode;
        const char* current;
        const char* position;
    };
    // List by invoice makes the last row current, while the alphabetical and single-letter modes
    // make the first one current. So I-4 is "4 of 4" although its date is the oldest, and "C" in
    // last year finds nothing because that year holds just Able Ltd.
    const Case cases[] = {
        {"This Month", "List All - Alphabetical", "I-3", "1 of 2"},   // bright before Carter
        {"Last Month", "List All - by Invoice", "I-1", "1 of 1"},
        {"This Year", "B", "I-1", "1 of 2"},                           // Baker, bright: either case
        {"List All", "List All - by Invoice", "I-4", "4 of 4"},
        {"Last Year", "C", "", "0 of 0"},
        {"Today", "List All - by Invoice", "", "0 of 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.preset) + " / " + c.mode);
        // The mode is written into the combo without a pick. The pick of the period on the next
        // line is what reads the list, using both choices together.
        w.ComboList->setText(QString::fromLatin1(c.mode));
        pick(w.ComboTime, QString::fromLatin1(c.preset));
        EXPECT_EQ(w.LabelRecordCount->caption(), QString::fromLatin1(c.position));
        EXPECT_EQ(w.TextInvoice->text(), QString::fromLatin1(c.current));
    }

    // A picker changed by hand only puts "List Transactions" into the combo.
    pick(w.ComboList, QStringLiteral("List All - by Invoice"));
    // The last case was "Today", which listed nothing. Moving the start back to 1/1/2025 and
    // emitting Change by hand stands for the user changing the picker, and the count has to stay
    // at 0 until the list is read again.
    w.DTPicker1->setValue(QDate(2025, 1, 1));
    emit w.DTPicker1->Change();
    EXPECT_EQ(w.ComboTime->text(), forms::preset::ListTransactions);
    EXPECT_EQ(w.LabelRecordCount->caption(), QStringLiteral("0 of 0"));
    pick(w.ComboTime, forms::preset::ListTransactions); // re-read with the typed dates
    EXPECT_EQ(w.LabelRecordCount->caption(), QStringLiteral("4 of 4"));
}

// Guards where the rows are chosen. A window that read the whole table and hid the unwanted rows
// would look right on screen but fail here.
TEST_F(InvoiceWindowTest, TheListReadsOnlyThePeriodsRowsFromTheCompanyFile)
{
    addInvoice("1", "02/10/26", "Baker Co");
    addInvoice("2", "03/02/26", "Carter Inc");
    addInvoice("3", "03/09/26", "bright ideas");
    addInvoice("4", "01/20/25", "Able Ltd");
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();

    struct Case {
        const char* preset;
        int read;
    };
    // "This Year" reads the three rows of 2026, and "List All" adds the one from 2025.
    const Case cases[] = {
        {"This Month", 2}, {"Last Month", 1}, {"This Year", 3}, {"Last Year", 1}, {"Today", 0}, {"List All", 4},
    };
    // Each pick reads the set again with the window's filter in place, so clearing the filter in
    // one pass does not carry over into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        pick(w.ComboTime, QString::fromLatin1(c.preset));
        // Without the window's own filter the set shows every row it read.
        auto& rows = const_cast<data::Recordset&>(w.headerRecordset());
        // The window hands out its recordset as const, hence the cast above. Had it read all four
        // rows for "This Month", this would raise the count from 2 to 4.
        rows.setFilter(QString());
        EXPECT_EQ(rows.recordCount(), c.read);
    }
}

TEST_F(InvoiceWindowTest, SearchFindsWithinThePeriodAndClearsTheBoxes)
{
    // The rows are chosen to trip a search: two spellings of Springfield, a third one in January,
    // a name with a backtick, and cities that contain "%" or "_" or nearly match "A%B".
    addInvoice("1", "03/01/26", "Baker Co", "Springfield");
    addInvoice("2", "03/05/26", "Carter Inc", "Shelbyville");
    addInvoice("3", "03/07/26", "O`Brien Farms", "SPRINGFIELD");
    addInvoice("4", "01/07/26", "Dunn", "Springfield");
    addInvoice("5", "03/09/26", "Dale", "Field%Town");
    addInvoice("6", "03/10/26", "Eve", "Net_Ville");
    addInvoice("7", "03/11/26", "Fox", "A%B");
    addInvoice("8", "03/12/26", "Gil", "AxB");
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    w.TabStrip1->selectTab(2);
    // The search period starts as the current month up to today. That is why I-4, dated in
    // January, stays out of the results below.
    EXPECT_EQ(w.LabelSearchDateFrom->caption(), QStringLiteral("From         3/1/2026"));
    EXPECT_EQ(w.LabelSearchDateTo->caption(), QStringLiteral("To            3/15/2026"));

    // The box to fill, the text typed into it, and the position and current invoice the result
    // must show.
    struct Case {
        const char* box;
        const char* text;
        const char* position;
        const char* current;
    };
    // Each text is looked for anywhere in the field. "%" is found in Field%Town and A%B, giving
    // two rows. As a wildcard, "a%b" would also match AxB, and "%field" would match Springfield;
    // taken as plain characters they give one row and none.
    const Case cases[] = {
        {"TextCitySearch", "springfield", "1 of 2", "I-1"}, // letter case ignored; I-4 outside the period
        {"ComboCustomerNameSearch", "O'Brien", "1 of 1", "I-3"}, // cleaned when left, as stored
        {"TextInvoiceSearch", "2", "1 of 1", "I-2"},
        {"TextCitySearch", " ", "0 of 0", ""},               // nothing filled finds nothing
        // "%" and "_" typed are the characters, never any text or any one.
        {"TextCitySearch", "%", "1 of 2", "I-5"},
        {"TextCitySearch", "_", "1 of 1", "I-6"},
        {"TextCitySearch", "a%b", "1 of 1", "I-7"},
        {"TextCitySearch", "%field", "0 of 0", ""},
        {"TextCitySearch", "d%t", "1 of 1", "I-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = " + c.text);
        // A search ends on the list page, so each pass has to go back to the search tab first.
        qm::test::clickTab(w.TabStrip1, 2);
        QWidget* box = w.searchBox(QString::fromLatin1(c.box));
        // Stops the test at a misspelt box name instead of typing into a null pointer.
        ASSERT_NE(box, nullptr);
        qm::test::typeOver(box, QString::fromLatin1(c.text));
        // A real click moves the focus out of the box, and leaving the box is what cleans the
        // typed text. Calling click() on the button would not move the focus, and "O'Brien" would
        // be searched for as typed.
        qm::test::clickThroughWindow(w.CommandSearch);
        EXPECT_EQ(w.LabelRecordCount->caption(), QString::fromLatin1(c.position));
        EXPECT_EQ(w.TextInvoice->text(), QString::fromLatin1(c.current));
        EXPECT_EQ(w.ComboList->text(), QStringLiteral("Search Results"));
        EXPECT_EQ(w.frontPage(), w.FrameList);
        // A cleared box holds one space, not an empty string. The next pass depends on this
        // clearing, since a leftover text would narrow its search as well.
        EXPECT_EQ(forms::TransactionForm::boxText(box), QStringLiteral(" "));
    }
    // A period choice keeps the search result.
    w.TabStrip1->selectTab(2);
    // "Spring" finds I-1 and I-3 in March. Neither lies in February, so the list would go empty if
    // choosing "Last Month" read it again.
    forms::TransactionForm::setBoxText(w.searchBox(QStringLiteral("TextCitySearch")), QStringLiteral("Spring"));
    w.CommandSearch->click();
    pick(w.ComboTime, QStringLiteral("Last Month"));
    EXPECT_EQ(w.LabelRecordCount->caption(), QStringLiteral("1 of 2"));
}

// A list that cannot be read (a column renamed by another program) says
// why under "Data Edit/Save", and shows no rows it did not read.
TEST_F(InvoiceWindowTest, AListThatCannotBeReadSaysWhy)
{
    // One row in the list beforehand, so that "0 of 0" at the end shows the old rows were dropped
    // and not left standing.
    addInvoice("1", "03/01/26", "Baker Co", "Springfield");
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    ASSERT_EQ(w.LabelRecordCount->caption(), QStringLiteral("1 of 1"));
    db.execute(QStringLiteral("ALTER TABLE Invoices RENAME COLUMN Notes TO Remarks"));
    // Runs when the test leaves its scope, a failed ASSERT included, so the table has its own
    // column name back for whatever runs afterwards.
    const auto renamedBack =
        qScopeGuard([this] { db.execute(QStringLiteral("ALTER TABLE Invoices RENAME COLUMN Remarks TO Notes")); });

    qm::test::clickTab(w.TabStrip1, 2);
    // A search on the notes makes the window use the renamed column, so the read fails in the
    // database.
    qm::test::typeOver(w.searchBox(QStringLiteral("TextNotesSearch")), QStringLiteral("net"));
    // The second line of the message is the database's own error text, passed on to the user
    // unchanged.
    dialogs.expect(QStringLiteral("The list could not be read.\r\nno such column: Notes"),
                   QStringLiteral("Data Edit/Save"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    qm::test::clickThroughWindow(w.CommandSearch);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(w.LabelRecordCount->caption(), QStringLiteral("0 of 0"));
    EXPECT_EQ(w.frontPage(), w.FrameList);
}

// Covers the three ways a delete can end: cancelled, carried out, and given up because the stored
// header is no longer the one that was read.
TEST_F(InvoiceWindowTest, DeleteRemovesHeaderAndItemsTogether)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    // CreateNewRecord makes the invoice without asking the question that the New button asks. Each
    // of the two gets four item rows, which the counts below rely on.
    for (int i = 0; i < 2; ++i)
        w.CreateNewRecord();
    w.TabStrip1->selectTab(0);
    ASSERT_EQ(w.LabelRecordCount->caption(), QStringLiteral("2 of 2"));
    const QString deleteText = QStringLiteral("WARNING: Customer Invoice will be Deleted.\r\nDo you want to Delete Customer Invoice?");
    const QString title = QStringLiteral("Delete Customer Invoice");

    // Cancel changes nothing.
    dialogs.expect(deleteText, title, ui::vbCancel);
    // No answer is left over from here: one question was queued and one is used up, so the next
    // expect() belongs to the next click.
    w.CommandDelete->click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Invoices")), 2);

    dialogs.expect(deleteText, title, ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
    w.CommandDelete->click();
    // The second invoice was current. Its header and items must both be gone, while the four items
    // of the first one show that the delete went by invoice number.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Invoices WHERE strNumber = '0000000002'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems WHERE InvoiceNumber = '0000000002'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems WHERE InvoiceNumber = '0000000001'")), 4);

    // Another workstation changed the header meanwhile: it is shown as
    // stored and asked about again; kept, nothing is deleted, the item rows
    // included.
    w.CommandFirst->click();
    // Written straight to the table, past the window, so the header it still shows differs from
    // the stored one when the delete compares them.
    db.execute(QStringLiteral("UPDATE Invoices SET Notes = 'changed elsewhere' WHERE strNumber = '0000000001'"));
    // The two questions are answered in the order they are queued: first the usual one, then the
    // one about the change. No is the default button of the second, so pressing Enter deletes
    // nothing.
    dialogs.expect(deleteText, title, ui::vbOK);
    dialogs.expect(ui::changedBeforeDeleteQuestion(QStringLiteral("document")), QStringLiteral("Data Edit/Save"),
                   ui::vbNo, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2);
    // Belongs to the question queued just before it, and has to be set up before the click. It
    // checks that the user already sees the changed note while deciding, not just after answering.
    dialogs.whileShown([&] { EXPECT_EQ(w.TextNotes->text(), QStringLiteral("changed elsewhere")); });
    w.CommandDelete->click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Invoices WHERE strNumber = '0000000001'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems WHERE InvoiceNumber = '0000000001'")), 4);
    EXPECT_TRUE(dialogs.allAnswered());
}

// The rows start as 0001 to 0004. After 0002 is deleted three are left, so numbering by count
// would give 0004 a second time; the new row must get 0005.
TEST_F(InvoiceWindowTest, RowAddedAfterADeletedMiddleRowTakesTheNextFreeNumber)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    w.CreateNewRecord();
    ui::DataGrid* grid = w.DataGrid2;
    // Makes the second row current, since DeleteItem takes no argument and works on the current
    // row.
    grid->setCurrentIndex(grid->gridModel()->index(1, column(grid, QStringLiteral("Description"))));
    ASSERT_EQ(cell(grid, 1, QStringLiteral("strNumber")), QStringLiteral("0002"));
    dialogs.expect(QStringLiteral("WARNING: Item will be Deleted.\r\nDo you want to Delete Invoice Item?"),
                   QStringLiteral("Delete Invoice Item"), ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
    w.DeleteItem();
    // The deletion reaches the table at once, unlike the row typed in below, which waits for the
    // save.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems WHERE InvoiceNumber = '0000000001'")), 3);

    // Entering the blank line below the rows stores nothing; typing there
    // makes it an item row.
    const int blankLine = w.itemRecordset().recordCount();
    // The recordset has three rows with indexes 0 to 2, so index 3 is the blank line under them.
    qm::test::clickCell(grid, blankLine, column(grid, QStringLiteral("Description")));
    EXPECT_EQ(grid->currentIndex().row(), blankLine);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems WHERE InvoiceNumber = '0000000001'")), 3);
    // The first typed character turns the blank line into a row, which is then numbered and dated
    // by the window.
    typeCell(grid, 3, QStringLiteral("Description"), QStringLiteral("Extra"));
    EXPECT_EQ(cell(grid, 3, QStringLiteral("strNumber")), QStringLiteral("0005"));
    // A pending edit like any other: stored, with its document, by the save.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems WHERE InvoiceNumber = '0000000001'")), 3);
    w.TabStrip1->selectTab(0);
    // max() compares text here. It still finds the highest number, because the numbers are padded
    // with zeros to one width.
    EXPECT_EQ(stored(QStringLiteral("SELECT max(strNumber) FROM InvoiceItems WHERE InvoiceNumber = '0000000001'")),
              QStringLiteral("0005"));
    // Nobody typed this date. The window gave the new row the invoice's date.
    EXPECT_EQ(stored(QStringLiteral("SELECT DateItem FROM InvoiceItems WHERE strNumber = '0005'")),
              QStringLiteral("03/15/26"));
    EXPECT_EQ(stored(QStringLiteral("SELECT Description FROM InvoiceItems WHERE strNumber = '0005'")),
              QStringLiteral("Extra"));
}

// Typing an unknown name marks both the customer and the invoice as changed, and the question
// about it waits until the save.
TEST_F(InvoiceWindowTest, MissingCustomerIsOfferedAndCreatedFromTheInvoice)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    w.CreateNewRecord();
    // Set in lower case, so that the check after the field is left can tell a cleaned name from an
    // untouched one.
    w.ComboCustomerName->setText(QStringLiteral("zeta corp"));
    EXPECT_TRUE(w.PartyChanged);
    EXPECT_TRUE(w.HeaderChanged); // the typed name is the invoice's too
    w.TextAddress->setText(QStringLiteral("5 Pine Rd"));
    w.TextPostalCode->setText(QStringLiteral("59901"));
    w.TextNotes->setText(QStringLiteral("call first"));
    // Left through the field's Validate: cleaned as a name.
    w.ComboCustomerName->setFocus();
    // Taking the focus away again is what runs the clean-up. Setting the text alone does not, and
    // the customer would be created as "zeta corp".
    w.TextAddress->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w.ComboCustomerName->text(), QStringLiteral("Zeta Corp"));

    const QString question = QStringLiteral("Customer File does not exist.\r\nDo you want to Create a New Customer File?");
    dialogs.expect(question, QStringLiteral("Customer File"), ui::vbYes, ui::vbYesNo + ui::vbExclamation);
    // Leaving for the list saves the invoice, and this is the point where the missing customer is
    // noticed.
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    const QString c = QStringLiteral("SELECT %1 FROM Customers WHERE CustomerName = 'Zeta Corp'");
    // The fixture's own customer has the first number, so this is the second. It also explains the
    // count of 2 at the end of the test.
    EXPECT_EQ(stored(c.arg("strNumber")), QStringLiteral("0000000002"));
    EXPECT_EQ(stored(c.arg("Address1")), QStringLiteral("5 Pine Rd"));
    EXPECT_EQ(stored(c.arg("PostalCode")), QStringLiteral("59901"));
    // Not typed here: the country comes from the new invoice, which starts with USA.
    EXPECT_EQ(stored(c.arg("Country")), QStringLiteral("USA"));
    EXPECT_EQ(stored(c.arg("Notes")), QStringLiteral("call first"));
    // The invoice supplied no e-mail address, and the column is stored as one space instead of
    // NULL or an empty text.
    EXPECT_EQ(stored(c.arg("Email")), QStringLiteral(" "));

    // A name the table has is not asked about; No inserts nothing.
    w.TabStrip1->selectTab(1);
    // No answer is queued for this save, so a question about a customer who already exists would
    // show up as an unexpected dialog.
    w.ComboCustomerName->setText(QStringLiteral("Zeta Corp"));
    w.TabStrip1->selectTab(0);
    w.TabStrip1->selectTab(1);
    w.ComboCustomerName->setText(QStringLiteral("Omega"));
    dialogs.expect(question, QStringLiteral("Customer File"), ui::vbNo);
    w.TabStrip1->selectTab(0);
    // Still Acme Supply and Zeta Corp. The answer No saved the invoice's name without adding Omega
    // as a customer.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Customers")), 2);
}

// Another workstation changed the invoice between this window's read and its
// save: the save says so (no lock is held), keeps what was typed editable
// until the user decides, and the same click then stores it over that
// change, which it otherwise keeps.
TEST_F(InvoiceWindowTest, SaveConflictSaysTheRowsChangedElsewhereKeepsTheTypedValuesAndSavesThemNext)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    expectNewQuestion(dialogs, w);
    qm::test::clickThroughWindow(w.CommandNew);
    // Address and ship name are typed here and the note in the other window, so the two sets of
    // edits do not overlap and both can survive.
    qm::test::typeOver(w.TextAddress, QStringLiteral("9 Elm St"));
    qm::test::typeOver(w.TextShipName, QStringLiteral("Dock 4"));
    {
        // A second invoice window on its own connection: it opens the same
        // invoice, types a note and saves.
        frmInvoices& other = ui::createNew<frmInvoices>();
        other.showForm();
        // Clicks are sent to positions in the main window, so it is fitted to the form that is to
        // receive them. The first form is fitted again below, once this one has gone.
        qm::test::fitMainWindow(other);
        clickTab(other.TabStrip1, 1);
        ASSERT_EQ(other.TextInvoice->text(), QStringLiteral("I-1"));
        qm::test::typeOver(other.TextNotes, QStringLiteral("other workstation"));
        clickTab(other.TabStrip1, 0);
        // Makes sure the other save really happened, since without it the refusal expected next
        // would have no cause.
        ASSERT_EQ(stored(QStringLiteral("SELECT Notes FROM Invoices")), QStringLiteral("other workstation"));
        // Unloading and then flushing the pending deletes removes the second window completely, so
        // the clicks that follow reach the first one.
        other.unload();
        qm::test::flushDeletes();
    }

    // This text differs from the one used in the tests that change the table directly: here the
    // change was made by a window of the same program.
    dialogs.expect(qm::test::changedHereText(), QStringLiteral("Data Edit/Save"), ui::vbOK,
                   ui::vbOKOnly + ui::vbExclamation);
    qm::test::fitMainWindow(w);
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered());
    // The click asked for the list page, but the refused save keeps the window on File/Edit.
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-1"));
    EXPECT_EQ(w.TextAddress->text(), QStringLiteral("9 Elm St"));
    EXPECT_EQ(w.TextShipName->text(), QStringLiteral("Dock 4"));
    EXPECT_EQ(w.TextNotes->text(), QStringLiteral("other workstation")) << "the other change is shown";
    EXPECT_FALSE(w.TextAddress->isLocked()) << "nobody holds the file: it stays editable";
    EXPECT_TRUE(w.hasRefusedEdits());
    // Still the blank of a new invoice: the refused save wrote nothing, not even the columns the
    // other user left alone.
    EXPECT_EQ(stored(QStringLiteral("SELECT Address FROM Invoices")), QStringLiteral(" "));

    // Still editable, then saved by the same click: over the other change,
    // which it keeps where nothing was typed.
    qm::test::typeOver(w.TextCity, QStringLiteral("Helena"));
    // No answer is queued this time. Having shown the other change once, the window must now save
    // without asking again.
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 0);
    EXPECT_FALSE(w.hasRefusedEdits());
    // Three columns come from this window and the note from the other one. A save that wrote back
    // the whole row as first read would have lost the note.
    EXPECT_EQ(stored(QStringLiteral("SELECT Address || '|' || ShipName || '|' || City || '|' || Notes FROM Invoices")),
              QStringLiteral("9 Elm St|Dock 4|Helena|other workstation"));
}

// A box the user only passed through (a NULL shown empty, tidied to " " as
// it is left) holds no edit of the user's: after a save refused by a change
// made elsewhere it shows their value, and the next save keeps it.
TEST_F(InvoiceWindowTest, ABoxOnlyPassedThroughGivesWayToTheirValueAfterAChangeElsewhere)
{
    ScriptedDialogs dialogs;
    // An invoice whose note another program left NULL, opened afresh.
    newInvoiceOnFilePage().unload();
    // The first window has to be gone before the note is set to NULL, so that the window opened
    // next reads the NULL afresh.
    qm::test::flushDeletes();
    db.execute(QStringLiteral("UPDATE Invoices SET Notes = NULL"));
    frmInvoices& w = openWindow();
    clickTab(w.TabStrip1, 1);
    ASSERT_EQ(w.TextInvoice->text(), QStringLiteral("I-1"));
    qm::test::typeOver(w.TextAddress, QStringLiteral("9 Elm St"));
    // Click into the notes and then out to the city, with no key pressed. Leaving the box tidies
    // it, which changes its text without any edit by the user.
    qm::test::clickThroughWindow(w.TextNotes);
    qm::test::clickThroughWindow(w.TextCity);
    db.execute(QStringLiteral("UPDATE Invoices SET Notes = 'theirs'"));
    // The address was really typed, so there is something to save and the change elsewhere is
    // noticed.
    dialogs.expect(changedElsewhereText(), QStringLiteral("Data Edit/Save"), ui::vbOK);
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    // The two boxes part ways here: the one passed through takes the new stored value, the one
    // typed into keeps its text.
    EXPECT_EQ(w.TextNotes->text(), QStringLiteral("theirs"));
    EXPECT_EQ(w.TextAddress->text(), QStringLiteral("9 Elm St"));
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    // Were the tidied blank taken for an edit, the second save would have written it over the
    // other user's note.
    EXPECT_EQ(stored(QStringLiteral("SELECT Address || '|' || Notes FROM Invoices")), QStringLiteral("9 Elm St|theirs"));
}

// The same refusal, answered by closing without saving: the invoice is as
// the other workstation stored it.
TEST_F(InvoiceWindowTest, ASaveRefusedByAChangeElsewhereIsDroppedByClosingWithoutSaving)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    expectNewQuestion(dialogs, w);
    qm::test::clickThroughWindow(w.CommandNew);
    qm::test::typeOver(w.TextAddress, QStringLiteral("9 Elm St"));
    db.execute(QStringLiteral("UPDATE Invoices SET Notes = 'other workstation' WHERE strNumber = '0000000001'"));
    dialogs.expect(changedElsewhereText(), QStringLiteral("Data Edit/Save"), ui::vbOK);
    clickTab(w.TabStrip1, 0);
    // Queued after the refusal, because this question comes from the close box. No drops what was
    // typed.
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo);
    // Closing may delete the window, which would leave the plain reference dangling. A QPointer
    // becomes null in that case, so the next check can accept either a deleted or an unloaded
    // window.
    QPointer<frmInvoices> window = &w;
    qm::test::clickCloseBoxOf(&w);
    EXPECT_TRUE(!window || window->isUnloaded());
    EXPECT_TRUE(dialogs.allAnswered());
    // The address is the untouched blank of a new invoice, so the "9 Elm St" that was refused was
    // not stored on the way out.
    EXPECT_EQ(stored(QStringLiteral("SELECT Address || '|' || Notes FROM Invoices")),
              QStringLiteral(" |other workstation"));
}

// With "Last Month" the period ends in February. A new invoice dated 03/15/26 would fall outside
// it and disappear from the list the moment it is made.
TEST_F(InvoiceWindowTest, NewInvoiceStaysShownWhenThePeriodLeavesOutToday)
{
    addInvoice("1", "01/10/26", "Baker Co");
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    pick(w.ComboTime, QStringLiteral("Last Month"));
    w.CreateNewRecord();
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-2"));
    // The end of the period has been moved to the new invoice's date, which keeps the new row
    // inside the list.
    EXPECT_EQ(w.DTPicker2->value(), QDate(2026, 3, 15));
    EXPECT_EQ(w.itemRecordset().recordCount(), 4);
}

// Takes two matters together: how typed amounts are read when a box is left, and how the stored
// item amounts are added up when the File page is opened.
TEST_F(InvoiceWindowTest, AmountFieldsRefuseTextAndFileTabChecksTheSubtotal)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    w.CreateNewRecord();
    // Amounts are stored as text, so these rows test how they are read: a thousands comma, a
    // negative in parentheses, and blanks.
    db.execute(QStringLiteral("UPDATE InvoiceItems SET Amount = CASE strNumber WHEN '0001' THEN '1,000.00' "
                              "WHEN '0002' THEN '(5.00)' ELSE ' ' END"));
    w.TabStrip1->selectTab(1);
    // 1,000.00 - 5.00 = 995.00, with the two blank rows counting as nothing. The header still held
    // a blank subtotal, so the corrected one marks it as changed.
    EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("995.00"));
    EXPECT_TRUE(w.HeaderChanged);

    // The text typed into the discount, the text left in the box afterwards, and whether the box
    // refuses to be left.
    struct Case {
        const char* typed;
        const char* shown;
        bool refused;
    };
    // "-12.5" loses its sign and gains two decimals, "1,234" keeps its comma, and "abc" stays as
    // typed so that the user can correct it.
    const Case cases[] = {{"-12.5", "12.50", false}, {"abc", "abc", true}, {"1,234", "1,234.00", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Focus goes away and comes back, so each pass enters the box anew before the text is set.
        // The refused case leaves the focus in the box, and this brings the next case to the same
        // start.
        w.TextShipping->setFocus();
        w.TextDiscount->setFocus();
        QApplication::processEvents();
        w.TextDiscount->setText(QString::fromLatin1(c.typed));
        // Queued for the refused text alone. A message for either of the two valid amounts would
        // find no answer waiting.
        if (c.refused)
            dialogs.expect(QStringLiteral("Please enter a valid currency amount."), QStringLiteral("Currency"),
                           ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
        w.TextShipping->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(w.TextDiscount->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(w.TextDiscount->hasFocus(), c.refused);
        // A blank is accepted, so the next pass can leave the box without raising the message
        // again.
        if (c.refused)
            w.TextDiscount->setText(QStringLiteral(" "));
    }
}

// Header and items are saved as one. If the items went in before the header was refused, the table
// would hold 10.00 in an item beside a blank subtotal.
TEST_F(InvoiceWindowTest, ARefusedHeaderLeavesNoItemStoredAndKeepsTheTypedRows)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    w.CreateNewRecord();
    ui::DataGrid* grid = w.DataGrid2;
    typeCell(grid, 0, QStringLiteral("Description"), QStringLiteral("Bolts"));
    typeCell(grid, 0, QStringLiteral("Quantity"), QStringLiteral("2"));
    typeCell(grid, 0, QStringLiteral("UnitPrice"), QStringLiteral("5"));
    EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("10.00"));
    // Another workstation changes the header before the save.
    db.execute(QStringLiteral("UPDATE Invoices SET Notes = 'other workstation' WHERE strNumber = '0000000001'"));
    dialogs.expect(changedElsewhereText(), QStringLiteral("Data Edit/Save"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    // The header is refused because its stored row changed. The item rows themselves are in
    // conflict with nothing, so it takes the shared save to hold them back.
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered());
    // Nothing of the save is stored: the items agree with the stored total.
    const QString item = QStringLiteral("SELECT %1 FROM InvoiceItems WHERE InvoiceNumber = '0000000001' AND strNumber = '0001'");
    // A new item row is stored with blanks, so a blank here means the typed "Bolts" did not reach
    // the table.
    EXPECT_EQ(stored(item.arg("Description")), QStringLiteral(" "));
    EXPECT_EQ(stored(item.arg("Amount")), QStringLiteral(" "));
    EXPECT_EQ(stored(QStringLiteral("SELECT SubTotal FROM Invoices")), QStringLiteral(" "));
    // What was typed is still there, pending for the next save.
    EXPECT_EQ(cell(grid, 0, QStringLiteral("Description")), QStringLiteral("Bolts"));
    EXPECT_EQ(cell(grid, 0, QStringLiteral("Amount")), QStringLiteral("10.00"));
    // Both sets have to stay pending. With just one of them pending, the next save would store
    // half of the invoice.
    EXPECT_TRUE(w.itemRecordset().hasPendingChanges());
    EXPECT_TRUE(w.headerRecordset().hasPendingChanges());
    // Still on File/Edit; closing asks about the refused edits, No drops them.
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo);
    // unload() returns true when the window agrees to close; the answer No lets it go without
    // another attempt to save.
    EXPECT_TRUE(w.unload());
}

// The date is kept in the header and again in each item row, so the two must change together or
// not at all.
TEST_F(InvoiceWindowTest, ANewDateReachesTheItemsOnlyWithTheHeader)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = newInvoiceOnFilePage();
    // Clicked into, typed over and left for the next box, as a user does.
    const auto typeDate = [&](const QString& date) {
        // Select all and then type replaces the old date. The click into the address at the end
        // takes the focus away, which makes the window accept the date.
        qm::test::clickAt(w.TextDateCreated, w.TextDateCreated->rect().center());
        QTest::keyClick(w.TextDateCreated, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.TextDateCreated, date);
        qm::test::clickAt(w.TextAddress, w.TextAddress->rect().center());
    };
    // Counts the rows that hold both forms of one date, DateSort as year, month and day without
    // separators and DateItem as shown. A row with just one of them updated is not counted.
    const QString items = QStringLiteral("SELECT count(*) FROM InvoiceItems WHERE InvoiceNumber = '0000000001' "
                                         "AND DateSort = '%1' AND DateItem = '%2'");
    // The starting point: all four rows carry the date of the new invoice.
    ASSERT_EQ(count(items.arg("20260315", "03/15/26")), 4);

    // Saved: the header and every item row take the new date together.
    typeDate(QStringLiteral("4/1/26"));
    clickTab(w.TabStrip1, 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT DateSort FROM Invoices")), QStringLiteral("20260401"));
    EXPECT_EQ(count(items.arg("20260401", "04/01/26")), 4);
    EXPECT_FALSE(w.itemRecordset().hasPendingChanges());

    // Refused: another workstation changed the header first. Header and
    // items keep their stored date; the grid shows the new one, pending.
    clickTab(w.TabStrip1, 1);
    // Differs from the date saved above, so the queries after the refusal can tell the stored date
    // from the typed one.
    typeDate(QStringLiteral("04/20/26"));
    db.execute(QStringLiteral("UPDATE Invoices SET Notes = 'other workstation' WHERE strNumber = '0000000001'"));
    dialogs.expect(changedElsewhereText(), QStringLiteral("Data Edit/Save"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(stored(QStringLiteral("SELECT DateSort FROM Invoices")), QStringLiteral("20260401"));
    EXPECT_EQ(count(items.arg("20260401", "04/01/26")), 4);
    // The typed date has reached the grid's rows but not the table, where the count above still
    // finds four rows with the earlier date.
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("DateItem")), QStringLiteral("04/20/26"));
    EXPECT_TRUE(w.itemRecordset().hasPendingChanges());
    // Still on File/Edit; closing asks about the refused edits, No drops them.
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo);
    EXPECT_TRUE(w.unload());
}

// A date typed key by key into the Date box is stored in the year typed or
// refused, the refusal naming the years the box holds: at both ends of the
// century window and one past each, wherever the clock puts it. What is
// stored as MM/DD/YY reads back as the date typed, DateSort and the item
// rows alike; a refused date stores nothing, by any save.
TEST_F(InvoiceWindowTest, ADateBoxTakesTheYearsOfTheCenturyWindowAlone)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = newInvoiceOnFilePage();
    // The year the clock is set to, the text typed, and the date it must become.
    struct Case {
        int clockYear;
        const char* typed;
        QDate date; // invalid: refused
    };
    // The window runs from 79 years before the clock's year to 20 years after it: 1947 to 2046 for
    // 2026, and 1951 to 2050 for 2030. So 02/29/2048, a real leap day, is refused under the first
    // clock and taken under the second, and "46" is read as 2046.
    const Case cases[] = {
        {2026, "12/31/2046", QDate(2046, 12, 31)}, {2026, "1/1/1947", QDate(1947, 1, 1)},
        {2026, "01/01/2047", QDate()},             {2026, "12/31/1946", QDate()},
        {2026, "12/31/2050", QDate()},             {2026, "02/29/2048", QDate()},
        {2026, "12311946", QDate()},               {2026, "12/31/46", QDate(2046, 12, 31)},
        {2030, "12/31/2050", QDate(2050, 12, 31)}, {2030, "02/29/2048", QDate(2048, 2, 29)},
        {2030, "1/1/1951", QDate(1951, 1, 1)},     {2030, "12/31/1950", QDate()},
        {2030, "01/01/2051", QDate()},
    };
    const QString header = QStringLiteral("SELECT DateCreated || '|' || DateSort FROM Invoices");
    const QString items = QStringLiteral("SELECT count(*) FROM InvoiceItems WHERE InvoiceNumber = '0000000001' "
                                         "AND DateSort = ? AND DateItem = ?");
    // Holds what the last accepted case stored. A refused case must leave the header exactly like
    // this.
    QString storedNow = stored(header);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clockYear << " " << c.typed);
        // Moves the clock before typing, since the years allowed are worked out from it.
        us::setNow(QDateTime(QDate(c.clockYear, 3, 15), QTime(9, 0)));
        // Kept so that a refused case can put a valid date back. Without it the box could not be
        // left, and the next case would start from the refused text.
        const QString before = w.TextDateCreated->text();
        qm::test::typeOver(w.TextDateCreated, QString::fromLatin1(c.typed));
        if (!c.date.isValid()) {
            // The years in the message follow the clock: 1947 and 2046 for 2026, 1951 and 2050 for
            // 2030.
            const QString refusal = QStringLiteral("Please enter a valid date.\r\nThe year must be from %1 through %2.")
                                        .arg(c.clockYear - 79)
                                        .arg(c.clockYear + 20);
            dialogs.expect(refusal, QStringLiteral("Date"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
            // Tab tries to leave the box. The refusal holds the focus there and keeps the text as
            // typed, ready to be corrected.
            qm::test::keyThroughWindow(Qt::Key_Tab);
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
            EXPECT_TRUE(qm::test::focusIn(w.TextDateCreated));
            EXPECT_EQ(w.TextDateCreated->text(), QString::fromLatin1(c.typed));
            // The list's tab refuses it again: nothing of it is stored.
            dialogs.expect(refusal, QStringLiteral("Date"), ui::vbOK);
            clickTab(w.TabStrip1, 0);
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
            EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
            EXPECT_EQ(stored(header), storedNow);
            // Puts back the last valid date and leaves the box, which must raise no message, as
            // none is queued.
            qm::test::typeOver(w.TextDateCreated, before);
            qm::test::keyThroughWindow(Qt::Key_Tab);
            continue;
        }
        qm::test::keyThroughWindow(Qt::Key_Tab);
        EXPECT_EQ(w.TextDateCreated->text(), us::displayDate(c.date));
        // One click saves, and the other returns to File/Edit for the next case.
        clickTab(w.TabStrip1, 0);
        clickTab(w.TabStrip1, 1);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        storedNow = stored(header);
        EXPECT_EQ(storedNow, us::displayDate(c.date) + u'|' + us::dateSort(c.date));
        // The stored text has two digits for the year. Since the window spans exactly a hundred
        // years, each pair of digits stands for one year in it, so the century can be recovered as
        // long as the clock has not moved.
        EXPECT_EQ(us::parseDate(storedNow.section(u'|', 0, 0)), c.date) << "read back in the year typed";
        EXPECT_EQ(count(items, {us::dateSort(c.date), us::displayDate(c.date)}), 4);
    }
    // The calendar offers the window's years alone, as the clock has it.
    qm::test::clickThroughWindow(w.CommandDateCreated);
    ASSERT_TRUE(w.MonthViewDateCreated->isVisible());
    // The clock still stands in 2030 from the last cases. The calendar opens on 1/1/1951, the last
    // date accepted, because the two cases after it were refused and put back.
    EXPECT_EQ(w.MonthViewDateCreated->minimumDate(), QDate(1951, 1, 1));
    EXPECT_EQ(w.MonthViewDateCreated->maximumDate(), QDate(2050, 12, 31));
    EXPECT_EQ(w.MonthViewDateCreated->value(), QDate(1951, 1, 1));
    // Drawn whole: the month and year above, and every week row.
    EXPECT_GE(w.MonthViewDateCreated->height(), w.MonthViewDateCreated->sizeHint().height());
    EXPECT_GE(w.MonthViewDateCreated->width(), w.MonthViewDateCreated->sizeHint().width());
    // The grid of days is a child inside the calendar widget, so it has to be looked up by its
    // type.
    auto* days = w.MonthViewDateCreated->findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    // The bottom right cell. If it lies within the viewport, the rows above it and the columns to
    // its left have room too.
    const QModelIndex lastWeek = days->model()->index(days->model()->rowCount() - 1, days->model()->columnCount() - 1);
    EXPECT_TRUE(days->viewport()->rect().contains(days->visualRect(lastWeek))) << "every week row";
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
}

// A name typed without any other edit is enough to make a save, and an empty date is refused in
// the same way as a wrong one.
TEST_F(InvoiceWindowTest, TypedCustomerIsStoredAndAnEmptiedDateRefused)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = newInvoiceOnFilePage();
    // Only the name typed: it is still the invoice's name.
    qm::test::typeOver(w.ComboCustomerName, QStringLiteral("Acme Supply"));
    clickTab(w.TabStrip1, 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT CustomerName FROM Invoices")), QStringLiteral("Acme Supply"));

    // The date emptied: no date, refused as any other, by a click elsewhere
    // and by the list's tab; the invoice keeps its date in both columns.
    clickTab(w.TabStrip1, 1);
    const QString header = QStringLiteral("SELECT DateCreated || '|' || DateSort FROM Invoices");
    // Read from the table after the first save, so the check after the refusal compares with what
    // was really stored.
    const QString dated = stored(header);
    ASSERT_EQ(dated, QStringLiteral("03/15/26|20260315"));
    qm::test::typeOver(w.TextDateCreated, QString());
    // This message has no line about the years: an empty box is not a date at all, and so not one
    // outside the range.
    dialogs.expect(QStringLiteral("Please enter a valid date."), QStringLiteral("Date"), ui::vbOK,
                   ui::vbOKOnly + ui::vbExclamation);
    qm::test::clickThroughWindow(w.TextAddress);
    EXPECT_TRUE(qm::test::focusIn(w.TextDateCreated));
    EXPECT_EQ(w.TextDateCreated->text(), QString());
    dialogs.expect(QStringLiteral("Please enter a valid date."), QStringLiteral("Date"), ui::vbOK);
    // The list tab is a second way out of the box, so the same refusal has to be answered again,
    // and the page must not change.
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
    EXPECT_EQ(stored(header), dated);
    // Looks for item rows with another date; zero means none of them was touched.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems WHERE DateSort <> '20260315'")), 0);

    // A date typed into it is stored, the items with it.
    qm::test::typeOver(w.TextDateCreated, QStringLiteral("3/20/26"));
    clickTab(w.TabStrip1, 0);
    EXPECT_EQ(stored(header), QStringLiteral("03/20/26|20260320"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems WHERE DateSort <> '20260320'")), 0);
}

TEST_F(InvoiceWindowTest, StoredQuantityAndAmountAgree)
{
    struct Case {
        const char* typed;
        const char* quantity;
        const char* amount;
    };
    // The sign is dropped and a half goes to the even neighbour, so 2.5 becomes 2 but 3.5 becomes
    // 4.
    const Case cases[] = {{"-2", "2", "10.00"}, {"2.5", "2", "10.00"}, {"3.5", "4", "20.00"}, {"7", "7", "35.00"}};
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    w.CreateNewRecord();
    ui::DataGrid* grid = w.DataGrid2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The price is typed first, so it is the cleaned quantity that sets the final amount in
        // each pass.
        typeCell(grid, 0, QStringLiteral("UnitPrice"), QStringLiteral("5"));
        typeCell(grid, 0, QStringLiteral("Quantity"), QString::fromLatin1(c.typed));
        clickTab(w.TabStrip1, 0);
        const QString item = QStringLiteral("SELECT %1 FROM InvoiceItems WHERE strNumber = '0001'");
        EXPECT_EQ(stored(item.arg("Quantity")), QString::fromLatin1(c.quantity));
        EXPECT_EQ(stored(item.arg("Amount")), QString::fromLatin1(c.amount));
        // No other row has an amount, so the subtotal equals this one.
        EXPECT_EQ(stored(QStringLiteral("SELECT SubTotal FROM Invoices")), QString::fromLatin1(c.amount));
        clickTab(w.TabStrip1, 1);
    }
    EXPECT_TRUE(dialogs.allAnswered());
}

// A quantity being typed shows the amount and totals it would give while
// the row keeps what it holds; Escape drops the typing, and the cell, the
// amount and the totals show again what they held before it, as stored.
TEST_F(InvoiceWindowTest, ATypingDroppedByEscapeLeavesTheAmountsAsTheyWere)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    w.CreateNewRecord();
    ui::DataGrid* grid = w.DataGrid2;
    typeCell(grid, 0, QStringLiteral("UnitPrice"), QStringLiteral("10"));
    typeCell(grid, 0, QStringLiteral("Quantity"), QStringLiteral("3"));
    ASSERT_EQ(cell(grid, 0, QStringLiteral("Amount")), QStringLiteral("30.00"));
    // No tax, discount or other charge is set, so the total equals the amount of the single priced
    // row.
    ASSERT_EQ(w.TextTotalAmnt->text(), QStringLiteral("30.00"));
    // The recordset is read beside the grid because the two must differ while a cell is being
    // typed in.
    const data::Recordset& items = w.itemRecordset();
    const int amount = items.fieldIndex(QStringLiteral("Amount"));

    // Leaves the quantity and comes back, so the typing below starts on a settled cell holding 3,
    // with no editor left open.
    moveTo(grid, 0, QStringLiteral("Description"));
    moveTo(grid, 0, QStringLiteral("Quantity"));
    // The key opens the editor and replaces the 3, so the preview is 7 x 10.00 = 70.00 and not 37
    // x 10.00.
    qm::test::Typist().type(QStringLiteral("7"));
    ASSERT_NE(grid->editor(), nullptr);
    EXPECT_EQ(cell(grid, 0, QStringLiteral("Amount")), QStringLiteral("70.00")) << "shown as it is typed";
    EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("70.00"));
    EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("70.00"));
    // The preview is for show. Were 70.00 written into the row at this point, Escape would have to
    // undo it, and a save could store it.
    EXPECT_EQ(items.valueAt(0, amount).toString(), QStringLiteral("30.00")) << "the row untouched";

    qm::test::Typist().press({QKeyCombination(Qt::Key_Escape)});
    // The editor has to be closed, not just cleared, for the cell to show the row's own value
    // again.
    EXPECT_EQ(grid->editor(), nullptr);
    EXPECT_EQ(cell(grid, 0, QStringLiteral("Quantity")), QStringLiteral("3"));
    EXPECT_EQ(cell(grid, 0, QStringLiteral("Amount")), QStringLiteral("30.00"));
    EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("30.00"));
    EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("30.00"));
    // Saves after the dropped typing, to show that no trace of the 70.00 was left waiting to be
    // stored.
    clickTab(w.TabStrip1, 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT Quantity || '|' || Amount FROM InvoiceItems")), QStringLiteral("3|30.00"));
    EXPECT_EQ(stored(QStringLiteral("SELECT SubTotal || '|' || TotalAmnt FROM Invoices")),
              QStringLiteral("30.00|30.00"));
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
}

// Deletes by key and by menu, and checks after each that the stored totals follow without a
// separate save.
TEST_F(InvoiceWindowTest, DeleteKeyAndMenuRemoveAnItemRowWithItsTotals)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    w.CreateNewRecord();
    ui::DataGrid* grid = w.DataGrid2;
    typeCell(grid, 0, QStringLiteral("Quantity"), QStringLiteral("2"));
    typeCell(grid, 0, QStringLiteral("UnitPrice"), QStringLiteral("5"));
    typeCell(grid, 1, QStringLiteral("Quantity"), QStringLiteral("1"));
    typeCell(grid, 1, QStringLiteral("UnitPrice"), QStringLiteral("7"));
    // Saves the two rows and comes back, so the deletions start from stored totals: 2 x 5.00 + 1 x
    // 7.00 = 17.00.
    clickTab(w.TabStrip1, 0);
    clickTab(w.TabStrip1, 1);
    ASSERT_EQ(stored(QStringLiteral("SELECT TotalDue FROM Invoices")), QStringLiteral("17.00"));
    const QString items = QStringLiteral("SELECT count(*) FROM InvoiceItems WHERE InvoiceNumber = '0000000001'");

    // Delete on a cell: Cancel keeps the row.
    clickCell(grid, 0, column(grid, QStringLiteral("Description")));
    dialogs.expect(deleteItemQuestion(), QStringLiteral("Delete Invoice Item"), ui::vbCancel,
                   ui::vbOKCancel + ui::vbExclamation);
    // Sent to the grid with no editor open, so the key means the row and not a character.
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(count(items), 4);

    // OK: the row goes, and the subtotal, total and due are stored with it.
    clickCell(grid, 0, column(grid, QStringLiteral("ItemNumber")));
    dialogs.expect(deleteItemQuestion(), QStringLiteral("Delete Invoice Item"), ui::vbOK);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(count(items), 3);
    // 17.00 less the deleted 10.00.
    EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("7.00"));
    const QString header = QStringLiteral("SELECT %1 FROM Invoices WHERE strNumber = '0000000001'");
    // Read without going to the list page first, so the deletion itself must have stored the new
    // totals.
    EXPECT_EQ(stored(header.arg("SubTotal")), QStringLiteral("7.00"));
    EXPECT_EQ(stored(header.arg("TotalAmnt")), QStringLiteral("7.00"));
    EXPECT_EQ(stored(header.arg("TotalDue")), QStringLiteral("7.00"));

    // The grid's menu does the same.
    const int row = 0;
    // The row that was second has moved up to index 0. The check makes sure the menu will act on
    // the row worth 7.00.
    ASSERT_EQ(cell(grid, row, QStringLiteral("Amount")), QStringLiteral("7.00"));
    dialogs.expect(deleteItemQuestion(), QStringLiteral("Delete Invoice Item"), ui::vbOK);
    // An open menu runs its own event loop and holds up the code that opened it. The click on its
    // entry is therefore scheduled beforehand, and runs once the menu's loop is turning.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(w.ActionDeleteItem).center());
    });
    // A right-click through the window opens the grid's menu.
    const QRect r = grid->visualRect(grid->gridModel()->index(row, column(grid, QStringLiteral("Description"))));
    QWidget* top = grid->window();
    // The event is sent to the top-level window, so the point is mapped from the viewport into
    // that window's coordinates, and Qt finds the grid under it as it would for a real mouse.
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, grid->viewport()->mapTo(top, r.center()));
    QApplication::processEvents();
    EXPECT_EQ(count(items), 2);
    // The two rows left have no amounts, so the totals are stored as 0.00 and not as blanks.
    EXPECT_EQ(stored(header.arg("SubTotal")), QStringLiteral("0.00"));
    EXPECT_EQ(stored(header.arg("TotalDue")), QStringLiteral("0.00"));

    // While a cell is being edited, Delete is the editor's own key.
    const QModelIndex at = grid->gridModel()->index(0, column(grid, QStringLiteral("Description")));
    // Opens an editor on the cell, so that the key has a second possible receiver.
    grid->setCurrentIndex(at);
    grid->edit(at);
    QApplication::processEvents();
    ASSERT_NE(grid->editor(), nullptr);
    QTest::keyClick(grid->editor(), Qt::Key_Delete);
    // No question was queued and the count is unchanged, so the key stayed with the text in the
    // editor.
    EXPECT_EQ(count(items), 2);
    EXPECT_TRUE(dialogs.allAnswered());
}

} // namespace qm::sales::test

namespace qm::sales::test {

// The Edit menu follows the user's clicks about the invoice window: on in the
// fields and the item grid, off on the message shown only and on the list
// page, which chooses an invoice.
TEST_F(InvoiceWindowTest, TheEditMenuIsOnInTheFieldsAndTheItemGridOnly)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    dialogs.expect(newQuestion(), QStringLiteral("New Customer Invoice"), ui::vbOK,
                   ui::vbOKCancel + ui::vbExclamation);
    qm::test::clickThroughWindow(w.CommandNew);
    ASSERT_EQ(w.frontPage(), w.FrameFile);
    const app::MDIMain& main = app::MDIMain::instance();

    // Clicks a target, checks that the focus really arrived there, and then compares the menu with
    // what is expected. Without the focus check, a missed click could pass on the state left by
    // the previous step.
    auto step = [&](const char* what, QWidget* target, bool on) {
        SCOPED_TRACE(what);
        QWidget* at = target;
        // A view takes its clicks on the viewport, and a combo on its line edit, where a click
        // places the cursor instead of opening the list.
        if (auto* view = qobject_cast<QAbstractItemView*>(target))
            at = view->viewport();
        else if (auto* combo = qobject_cast<QComboBox*>(target))
            at = combo->lineEdit();
        qm::test::clickThroughWindow(at);
        QWidget* focus = QApplication::focusWidget();
        // The focus may sit in a child of the target, such as a combo's line edit, and that counts
        // as being in the target.
        ASSERT_TRUE(focus && (focus == target || target->isAncestorOf(focus)));
        EXPECT_EQ(main.editControlsEnabled(), on);
    };
    step("tax percent", w.TextTaxPercent, true);
    // Placed between fields that turn the menu on, so it is seen going off and on again. The
    // second visit comes from the item grid, which is a different way to lose it.
    step("the message, shown only", w.TextMessage, false);
    step("customer name", w.ComboCustomerName, true);
    step("item grid", w.DataGrid2, true);
    step("message again", w.TextMessage, false);

    clickTab(w.TabStrip1, 0);
    ASSERT_EQ(w.frontPage(), w.FrameList);
    // This grid is off although the item grid is on, so the menu cannot go by the kind of widget
    // alone.
    step("list of invoices", w.DataGrid1, false);
    step("period", w.ComboTime, false);
    EXPECT_TRUE(dialogs.allAnswered());
}

// The customer picked with the keys as with the mouse fills the bill-to
// block, and the save stores it.
class InvoiceCustomerPick : public InvoiceWindowTest, public ::testing::WithParamInterface<qm::test::PickBy> {};

// Runs once for each way of picking. The list must give the same result however it was opened and
// chosen from.
TEST_P(InvoiceCustomerPick, FillsTheAddressAndStoresIt)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    dialogs.expect(newQuestion(), QStringLiteral("New Customer Invoice"), ui::vbOK,
                   ui::vbOKCancel + ui::vbExclamation);
    qm::test::clickThroughWindow(w.CommandNew);
    ASSERT_EQ(w.frontPage(), w.FrameFile);
    qm::test::fitMainWindow(w);
    // An ASSERT, so a pick that did not work is reported as such and not as a wrong address below.
    ASSERT_TRUE(qm::test::pickBy(GetParam(), w.ComboCustomerName, QStringLiteral("Acme Supply")));
    EXPECT_EQ(w.TextAddress->text(), QStringLiteral("12 Main St"));
    EXPECT_EQ(w.TextCity->text(), QStringLiteral("Springfield"));
    EXPECT_EQ(w.TextPhoneNumber->text(), QStringLiteral("(217) 555-1212"));
    // Without this mark the save below would have no reason to write the header.
    EXPECT_TRUE(w.HeaderChanged);

    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(QStringLiteral(" | ")).toStdString();
    const QString row = QStringLiteral("SELECT %1 FROM Invoices WHERE strNumber = '0000000001'");
    // Name and address are both read back, since the address was never typed and reaches the table
    // through the pick alone.
    EXPECT_EQ(stored(row.arg("CustomerName")), QStringLiteral("Acme Supply"));
    EXPECT_EQ(stored(row.arg("Address")), QStringLiteral("12 Main St"));
}

// The last argument names each case after its way of picking, so a failure names the mouse or the
// key instead of an index.
INSTANTIATE_TEST_SUITE_P(Table, InvoiceCustomerPick,
                         ::testing::Values(qm::test::PickBy::Mouse, qm::test::PickBy::AltDown, qm::test::PickBy::F4),
                         [](const auto& info) { return std::string(qm::test::pickByName(info.param)); });

} // namespace qm::sales::test
