// The vendor invoice window driven as a user drives it, over a temporary
// company.
#include "vendorinvoice_fixture.h"

#include "purchasing/vendorpaiddue.h"

#include <QClipboard>
#include "platform/leave_paths.h"
#include "app/frame_clicks.h"

namespace qm::purchasing::test {

namespace {

using qm::test::ScriptedDialogs;

// The scripted dialogs are given the exact text, line break included, so the tests that press New
// share this one copy.
QString newInvoiceQuestion()
{
    return QStringLiteral("New Vendor Invoice will be Created.\r\nDo you want to Create a New Vendor Invoice?");
}
// %1 takes a column name or an SQL expression, which cannot be bound as a parameter. The row is
// the one numbered 0000000001, so these texts suit tests whose invoice has that number.
const QString headerRow = QStringLiteral("SELECT %1 FROM VendorInvoices WHERE strNumber = '0000000001'");
const QString itemRow = QStringLiteral("SELECT %1 FROM VendorInvoiceItems WHERE InvoiceNumber = '0000000001' AND strNumber = ?");

} // namespace

TEST_F(VendorInvoiceWindowTest, VendorInvoiceFromNewThroughItemsAccountsTotalsAndSave)
{
    ScriptedDialogs dialogs;
    // The main window is a single shared instance, so its caption is kept here and put back once
    // the message text has been checked.
    const QString caption = app::MDIMain::instance().caption();
    // The company is the part of the caption before the dash, and it is expected as the first line
    // of the message below.
    app::MDIMain::instance().setCaption(QStringLiteral("Main Street Bakery  -  Ann Baker"));
    frmVendorInvoices& w = openWindow();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vendor Invoices"));
    // Without a footer file: the company of the main window's caption.
    EXPECT_EQ(w.TextMessage->text(), QStringLiteral("Main Street Bakery\r\n\r\nTHANK YOU FOR YOUR BUSINESS"));
    app::MDIMain::instance().setCaption(caption);
    EXPECT_EQ(w.ComboChartofAccounts->count(), 3);

    // The answer has to be scripted before the click, because the question comes up while the
    // click is still being handled.
    dialogs.expect(newInvoiceQuestion(), QStringLiteral("New Vendor Invoice"), ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
    w.CommandNew->click();
    ASSERT_EQ(w.frontPage(), w.FrameFile);
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("VI-1"));
    EXPECT_EQ(w.LabelstrNumber->caption(), QStringLiteral("0000000001"));
    // The expected date is fixed, so the test relies on the program taking 15 March 2026 as today.
    // The item rows carry the same day as 20260315, a form that sorts correctly as text.
    EXPECT_EQ(w.TextDateCreated->text(), QStringLiteral("03/15/26"));
    EXPECT_EQ(w.TextShipCountry->text(), QStringLiteral("USA"));
    EXPECT_EQ(w.itemRecordset().recordCount(), 4);
    // New rows hold one blank in their text columns, not NULL or an empty string, and the query
    // would miss them otherwise.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VendorInvoiceItems WHERE InvoiceNumber = '0000000001' "
                                   "AND ItemName = ' ' AND Account = ' ' AND DateSort = '20260315'")),
              4);

    // The vendor picked from the list fills the vendor block, not the ship-to block.
    pick(w.ComboVendorName, QStringLiteral("Acme Supply"));
    EXPECT_EQ(w.TextAddress->text(), QStringLiteral("12 Main St"));
    EXPECT_EQ(w.TextPostalCode->text(), QStringLiteral("62701"));
    EXPECT_EQ(w.TextPhoneNumber->text(), QStringLiteral("(217) 555-0100"));
    EXPECT_EQ(w.TextShipName->text(), QStringLiteral(" "));
    EXPECT_TRUE(w.HeaderChanged);

    // The item picker fills the row from the vendor item, account included.
    moveTo(w.DataGrid2, 0, QStringLiteral("ItemName"));
    ASSERT_TRUE(w.ComboItem->isVisible());
    pick(w.ComboItem, QStringLiteral("Widget"));
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("ItemNumber")), QStringLiteral("W-1"));
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("Description")), QStringLiteral("Blue widget"));
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("UnitPrice")), QStringLiteral("2.50"));
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("Account")), QStringLiteral("501 Purchases"));
    typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("4"));
    // The amount follows from the quantity just typed and the price the picker filled in: 4 x 2.50
    // = 10.00.
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("Amount")), QStringLiteral("10.00"));

    // A quantity is a whole number here: the fraction of 2.5 is dropped, not rounded up, while the
    // price gets its thousands comma and two decimals.
    typeCell(w.DataGrid2, 1, QStringLiteral("Quantity"), QStringLiteral("2.5"));
    typeCell(w.DataGrid2, 1, QStringLiteral("UnitPrice"), QStringLiteral("1234.5"));
    EXPECT_EQ(cell(w.DataGrid2, 1, QStringLiteral("Quantity")), QStringLiteral("2"));
    EXPECT_EQ(cell(w.DataGrid2, 1, QStringLiteral("UnitPrice")), QStringLiteral("1,234.50"));
    // The quantity was cleaned to 2 when its cell was left, before the price.
    EXPECT_EQ(cell(w.DataGrid2, 1, QStringLiteral("Amount")), QStringLiteral("2,469.00"));

    // The account picker over the Account cell: a heading is no pick (a
    // click on it takes nothing and says nothing), an account is taken.
    moveTo(w.DataGrid2, 1, QStringLiteral("Account"));
    ASSERT_TRUE(w.ComboChartofAccounts->isVisible());
    EXPECT_FALSE(w.ComboItem->isVisible());
    EXPECT_FALSE(qm::test::pickFromList(w.ComboChartofAccounts, QStringLiteral("ASSETS")));
    qm::test::keyThroughWindow(Qt::Key_Escape);
    EXPECT_TRUE(w.ComboChartofAccounts->isVisible());
    // A typed fragment of an account is no account either.
    dialogs.expect(QStringLiteral("Please select a valid Account Description"), QStringLiteral("Chart of Accounts"),
                   ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    // "10" is how "101 Cash" begins, so this shows that a partial match is not completed to an
    // account on its own.
    qm::test::typeOver(w.ComboChartofAccounts, QStringLiteral("10"));
    // The typed text is tested when the picker is left, so the click on another box is what brings
    // up the message.
    qm::test::clickThroughWindow(w.TextNotes);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_NE(cell(w.DataGrid2, 1, QStringLiteral("Account")), QStringLiteral("10"));
    // The pick works straight after the refusal, so the picker must still stand over the same
    // cell.
    pick(w.ComboChartofAccounts, QStringLiteral("101 Cash"));
    EXPECT_FALSE(w.ComboChartofAccounts->isVisible());
    EXPECT_EQ(cell(w.DataGrid2, 1, QStringLiteral("Account")), QStringLiteral("101 Cash"));

    // 10.00 + 2,469.00 from the two filled rows; the two blank ones add nothing.
    EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("2,479.00"));
    w.TextTaxPercent->setText(QStringLiteral("6.2"));
    // 6.2 % of 2,479.00 is 153.698, rounded to 153.70. Setting the text is enough to work out the
    // tax; the box need not be left.
    EXPECT_EQ(w.TextSalesTax->text(), QStringLiteral("153.70"));
    w.TextDiscount->setText(QStringLiteral("79.00"));
    w.TextShipping->setText(QStringLiteral("6.30"));
    // 6.2 % of 2,400.00, after the discount.
    EXPECT_EQ(w.TextSalesTax->text(), QStringLiteral("148.80"));
    // 2,479.00 - 79.00 + 6.30 + 148.80 = 2,555.10. Shipping is added to the total but is not
    // taxed.
    EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("2,555.10"));
    w.TextNotes->setText(QStringLiteral("Net 30 agreed"));

    // Leaving File/Edit for the list is what saves, so everything read from the database below has
    // to come after this line.
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(stored(headerRow.arg("VendorName")), QStringLiteral("Acme Supply"));
    EXPECT_EQ(stored(headerRow.arg("City")), QStringLiteral("Springfield"));
    EXPECT_EQ(stored(headerRow.arg("ShipCountry")), QStringLiteral("USA"));
    EXPECT_EQ(stored(headerRow.arg("SubTotal")), QStringLiteral("2,479.00"));
    EXPECT_EQ(stored(headerRow.arg("Discount")), QStringLiteral("79.00"));
    EXPECT_EQ(stored(headerRow.arg("SalesTax")), QStringLiteral("148.80"));
    EXPECT_EQ(stored(headerRow.arg("TotalAmnt")), QStringLiteral("2,555.10"));
    // With no payments or returns the save stores 0.00 as paid, not a blank, and the whole total
    // as due.
    EXPECT_EQ(stored(headerRow.arg("TotalPaid")), QStringLiteral("0.00"));
    EXPECT_EQ(stored(headerRow.arg("TotalDue")), QStringLiteral("2,555.10"));
    EXPECT_EQ(stored(headerRow.arg("Notes")), QStringLiteral("Net 30 agreed"));
    // Item rows are numbered within their invoice with four digits, from 0001, so grid row 0 is
    // stored as 0001.
    EXPECT_EQ(stored(itemRow.arg("ItemName"), {"0001"}), QStringLiteral("Widget"));
    EXPECT_EQ(stored(itemRow.arg("Quantity"), {"0001"}), QStringLiteral("4"));
    EXPECT_EQ(stored(itemRow.arg("Amount"), {"0001"}), QStringLiteral("10.00"));
    EXPECT_EQ(stored(itemRow.arg("Account"), {"0001"}), QStringLiteral("501 Purchases"));
    EXPECT_EQ(stored(itemRow.arg("Quantity"), {"0002"}), QStringLiteral("2"));
    EXPECT_EQ(stored(itemRow.arg("Account"), {"0002"}), QStringLiteral("101 Cash"));
    EXPECT_EQ(w.LabelRecordCount->caption(), QStringLiteral("1 of 1"));
}

// A term picked and then taken back by Edit > Undo: the box shows the term
// it had, and that is what the close stores; a term picked and kept is stored.
TEST_F(VendorInvoiceWindowTest, ATermTakenBackByEditUndoIsNotStored)
{
    addVendorInvoice(QStringLiteral("1"), QStringLiteral("03/15/26"), QStringLiteral("Acme Supply"));
    db.execute(QStringLiteral("UPDATE VendorInvoices SET PurchaseTerms = ' '"));
    // The undone pass has to come first. It leaves the stored term blank, which the second pass
    // needs as its starting point; the kept pass leaves "Net 30" behind.
    for (const bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "undone" : "kept");
        ScriptedDialogs dialogs;
        frmVendorInvoices& w = openWindow();
        qm::test::clickTab(w.TabStrip1, 1);
        ASSERT_EQ(w.frontPage(), w.FrameFile);
        const QString before = w.ComboPurchaseTerms->text();
        ASSERT_EQ(before, QStringLiteral(" "));
        ASSERT_TRUE(qm::test::pickFromList(w.ComboPurchaseTerms, QStringLiteral("Net 30")));
        ASSERT_EQ(w.ComboPurchaseTerms->text(), QStringLiteral("Net 30"));
        if (undo) {
            // Back to the term it had, as the box had it when it was come to.
            auto& main = app::MDIMain::instance();
            qm::test::clickMenuItem(main.menuBar(), main.menuItem(QStringLiteral("mnuEditUndo")));
            EXPECT_EQ(w.ComboPurchaseTerms->text(), before);
        }
        // The text is read before the close, because the window and its boxes are gone afterwards.
        const QString shown = w.ComboPurchaseTerms->text();
        qm::test::clickCloseBoxOf(&w);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_FALSE(ui::hasInstance<frmVendorInvoices>());
        // The stored term is compared with what the box last showed, so one check serves both
        // passes: a blank after the undo, "Net 30" without it.
        EXPECT_EQ(stored(headerRow.arg(QStringLiteral("PurchaseTerms"))), shown);
    }
}

// The vendor's name typed over again as it stands (a blank after it, a
// paste of nothing) picks no vendor: the document keeps its own address,
// whichever way the window is left.
TEST_F(VendorInvoiceWindowTest, TheVendorsNameTypedAgainKeepsTheDocumentsAddress)
{
    struct Case {
        const char* name;
        bool paste;
    } cases[] = {{"a blank typed after the name", false}, {"Edit > Paste of nothing", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both passes add an invoice with the same number, and the first one's row has to go
        // before the second is added.
        db.execute(QStringLiteral("DELETE FROM VendorInvoices"));
        // The document's city differs from the Springfield that a pick of Acme Supply fills in, so
        // a lookup run by mistake would show in the stored city.
        addVendorInvoice(QStringLiteral("1"), QStringLiteral("03/15/26"), QStringLiteral("Acme Supply"),
                         QStringLiteral("Elsewhere"));
        ScriptedDialogs dialogs;
        frmVendorInvoices& w = openWindow();
        qm::test::clickTab(w.TabStrip1, 1);
        ASSERT_EQ(w.TextCity->text(), QStringLiteral("Elsewhere"));
        qm::test::clickThroughWindow(w.ComboVendorName->lineEdit());
        // The cursor goes to the end so that the typed blank follows the name and does not split
        // it.
        qm::test::pressKey(Qt::Key_End);
        if (c.paste) {
            // With the clipboard empty, the paste command runs on the box but has no text to
            // insert.
            QApplication::clipboard()->clear();
            auto& main = app::MDIMain::instance();
            qm::test::clickMenuItem(main.menuBar(), main.menuItem(QStringLiteral("mnuEditPaste")));
        } else {
            qm::test::typeKeys(w.ComboVendorName, QStringLiteral(" "));
        }
        // The window is closed while the cursor is still in the vendor box, so leaving the box and
        // saving both happen within the close.
        qm::test::clickCloseBoxOf(&w);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_FALSE(ui::hasInstance<frmVendorInvoices>());
        // Name and city are read as one text, which shows that the added blank was not stored with
        // the name and that the city stayed.
        EXPECT_EQ(stored(headerRow.arg(QStringLiteral("VendorName || '|' || City"))),
                  QStringLiteral("Acme Supply|Elsewhere"));
    }
}

TEST_F(VendorInvoiceWindowTest, PaidAndDueFollowPaymentsAndReturnsAndAreStoredWithTheSave)
{
    addVendorInvoice("12", "03/02/26", "Acme Supply", " ", "300.00");
    addVendorInvoice("120", "03/03/26", "Acme Supply", " ", "50.00");
    addPayment("0000000001", "VI-12", "100.00");
    // VI-120 begins with VI-12, so a search by the start of the name would count this 50.00 for
    // the wrong invoice.
    addPayment("0000000002", "VI-120", "50.00"); // another vendor invoice
    addPayment("0000000003", "VI-12", " ");
    addReturn("0000000001", "VI-12", "25.00");
    addReturn("0000000002", "VI-12", " ");
    ScriptedDialogs dialogs;
    frmVendorInvoices& w = openWindow();
    w.CommandFirst->click();
    ASSERT_EQ(w.TextInvoice->text(), QStringLiteral("VI-12"));
    w.TabStrip1->selectTab(1);
    // Setting the amounts makes the window work out the total and mark the totals as changed. The
    // subtotal is set to the 300.00 the invoice already has, so paid and due can be followed from
    // there.
    w.TextSubTotal->setText(QStringLiteral("300.00"));
    w.TextShipping->setText(QStringLiteral("0.00"));
    EXPECT_TRUE(w.TotalsChanged);
    w.TabStrip1->selectTab(0);

    const QString vi12 = QStringLiteral("SELECT %1 FROM VendorInvoices WHERE Invoice = 'VI-12'");
    // 100.00 paid and 25.00 returned make 125.00, and the blank payment and the blank return add
    // nothing. 300.00 - 125.00 leaves 175.00.
    EXPECT_EQ(stored(vi12.arg("TotalPaid")), QStringLiteral("125.00"));
    EXPECT_EQ(stored(vi12.arg("TotalDue")), QStringLiteral("175.00"));
    EXPECT_EQ(w.TextTotalPaid->text(), QStringLiteral("125.00"));
    EXPECT_EQ(w.TextTotalDue->text(), QStringLiteral("175.00"));

    // More paid than owed: the due goes negative and the window shows PAID.
    addPayment("0000000004", "VI-12", "200.00");
    w.TabStrip1->selectTab(1);
    // The new shipping raises the total to 301.00 and gives the window a change to save. Paid is
    // now 100.00 + 200.00 + 25.00 = 325.00, which leaves (24.00).
    w.TextShipping->setText(QStringLiteral("1.00"));
    w.TabStrip1->selectTab(0);
    EXPECT_EQ(stored(vi12.arg("TotalDue")), QStringLiteral("(24.00)"));
    EXPECT_EQ(w.TextTotalDue->text(), QStringLiteral("(24.00)"));
    EXPECT_EQ(w.LabelCommand->caption(), QStringLiteral("PAID"));
    // Saving VI-12 stores paid and due for that invoice alone, so VI-120 keeps its blank although
    // it has a payment.
    EXPECT_EQ(stored(QStringLiteral("SELECT TotalPaid FROM VendorInvoices WHERE Invoice = 'VI-120'")), QStringLiteral(" "));
}

// Paid and due worked out again elsewhere (a bank payment of the vendor
// invoice stored at another workstation) while an address is typed here are
// no change of what the user edits: the save goes through without a word,
// and paid and due stay as the payments make them.
TEST_F(VendorInvoiceWindowTest, PaidAndDueMovedByAPaymentElsewhereAreNoConflict)
{
    addVendorInvoice("12", "03/02/26", "Acme Supply", " ", "300.00");
    addPayment("0000000001", "VI-12", "100.00");
    // Paid and due are stored before the window opens, so the window starts from 100.00 and 200.00
    // and really holds older values when the second payment arrives.
    purchasing::storeVendorInvoicePaidDue(db, QStringLiteral("VI-12"));
    ScriptedDialogs dialogs;
    frmVendorInvoices& w = openWindow();
    qm::test::clickThroughWindow(w.CommandFirst);
    ASSERT_EQ(w.TextInvoice->text(), QStringLiteral("VI-12"));
    qm::test::clickTab(w.TabStrip1, 1);
    qm::test::typeOver(w.TextAddress, QStringLiteral("9 Elm St"));
    addPayment("0000000002", "VI-12", "50.00");
    // This changes the stored row between the typing and the save, just as another workstation
    // would.
    purchasing::storeVendorInvoicePaidDue(db, QStringLiteral("VI-12"));
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
    const QString vi12 = QStringLiteral("SELECT %1 FROM VendorInvoices WHERE Invoice = 'VI-12'");
    EXPECT_EQ(stored(vi12.arg("Address")), QStringLiteral("9 Elm St"));
    // 100.00 + 50.00 is paid and 150.00 of the 300.00 is left. A save that wrote back the amounts
    // the window had loaded would give 100.00|200.00.
    EXPECT_EQ(stored(vi12.arg("TotalPaid")) + u'|' + stored(vi12.arg("TotalDue")), QStringLiteral("150.00|150.00"));
}

// The amounts the program computes are shown, never typed over.
TEST_F(VendorInvoiceWindowTest, TheComputedAmountsTakeNoTyping)
{
    addVendorInvoice("12", "03/02/26", "Acme Supply", " ", "300.00");
    addPayment("0000000001", "VI-12", "100.00");
    ScriptedDialogs dialogs;
    frmVendorInvoices& w = openWindow();
    qm::test::clickThroughWindow(w.CommandFirst);
    qm::test::clickTab(w.TabStrip1, 1);
    ASSERT_EQ(w.frontPage(), w.FrameFile);
    for (ui::TextBox* box : {w.TextSubTotal, w.TextTotalAmnt, w.TextTotalPaid, w.TextTotalDue}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QString shown = box->text();
        // The box has to take the focus first, or the keys would go elsewhere and the unchanged
        // text would prove nothing.
        qm::test::clickThroughWindow(box);
        EXPECT_EQ(QApplication::focusWidget(), box) << "it takes the focus, to be read";
        qm::test::typeKeys(box, QStringLiteral("xyz"));
        // Backspace is tried as well as letters, since a box could refuse new characters and still
        // let its text be deleted.
        qm::test::pressKey(Qt::Key_Backspace);
        EXPECT_EQ(box->text(), shown);
    }
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
}

TEST_F(VendorInvoiceWindowTest, CreateNewRecordWritesOnlyTheHeaderForTheConversion)
{
    ScriptedDialogs dialogs;
    frmVendorInvoices& w = openWindow();
    // Unlike the New command, this asks no question and adds no item rows. The conversion relies
    // on that, since it brings rows of its own.
    w.CreateNewRecord();
    const QString number = w.LabelstrNumber->caption();
    ASSERT_EQ(number, QStringLiteral("0000000001"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VendorInvoices")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VendorInvoiceItems")), 0);
    EXPECT_EQ(stored(headerRow.arg("Country")), QStringLiteral("USA"));
    // Paid stays blank until the first save works it out.
    EXPECT_EQ(stored(headerRow.arg("TotalPaid")), QStringLiteral(" "));
    EXPECT_EQ(w.frontPage(), w.FrameFile);

    // What the purchase order conversion does: copy header values, insert
    // the rows by SQL, select File/Edit.
    w.ComboVendorName->setText(QStringLiteral("Acme Supply"));
    w.TextShipName->setText(QStringLiteral("Dock 4"));
    w.TextSubTotal->setText(QStringLiteral("20.00"));
    w.TextTotalAmnt->setText(QStringLiteral("20.00"));
    // The rows belong to the invoice through the ten-digit number read from the label, not through
    // its VI- name.
    for (const char* line : {"0001", "0002"})
        db.execute(QStringLiteral("INSERT INTO VendorInvoiceItems (InvoiceNumber, strNumber, DateSort, DateItem, ItemName, "
                                  "ItemNumber, Description, Quantity, UnitPrice, Amount, Account) "
                                  "VALUES (?, ?, '20260315', '03/15/26', 'Widget', 'W-1', ' ', '4', '2.50', '10.00', '501 Purchases')"),
                   {number, QString::fromLatin1(line)});
    // This call has to follow the inserts: it saves the copied header values and reads the item
    // rows, so rows added later would not be in the grid.
    w.ShowFileTab();
    EXPECT_EQ(w.itemRecordset().recordCount(), 2);
    EXPECT_EQ(stored(headerRow.arg("ShipName")), QStringLiteral("Dock 4"));
    EXPECT_EQ(stored(headerRow.arg("TotalAmnt")), QStringLiteral("20.00"));
    // The conversion never sets the amount due; the save works it out from the total of 20.00 and
    // no payments.
    EXPECT_EQ(stored(headerRow.arg("TotalDue")), QStringLiteral("20.00"));
    EXPECT_TRUE(dialogs.allAnswered());

    // The New command is the one that adds the four blank rows.
    dialogs.expect(newInvoiceQuestion(), QStringLiteral("New Vendor Invoice"), ui::vbOK);
    w.CommandNew->click();
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("VI-2"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VendorInvoiceItems WHERE InvoiceNumber = '0000000002'")), 4);
    // On Cancel nothing may be written, so the count below stays at the two invoices made so far.
    dialogs.expect(newInvoiceQuestion(), QStringLiteral("New Vendor Invoice"), ui::vbCancel);
    w.CommandNew->click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VendorInvoices")), 2);
}

TEST_F(VendorInvoiceWindowTest, NewVendorInvoiceStaysShownWhenThePeriodLeavesOutToday)
{
    addVendorInvoice("7", "01/10/26", "Baker Co");
    ScriptedDialogs dialogs;
    frmVendorInvoices& w = openWindow();
    // With today in March, last month is February. That leaves out both the January invoice and
    // the one about to be made, so only special handling can keep the new one in view.
    pick(w.ComboTime, QStringLiteral("Last Month"));
    dialogs.expect(newInvoiceQuestion(), QStringLiteral("New Vendor Invoice"), ui::vbOK);
    w.CommandNew->click();
    // The next number is one above the highest stored, 7 + 1, even though invoice 7 is outside the
    // chosen period.
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("VI-8"));
    EXPECT_EQ(w.LabelstrNumber->caption(), QStringLiteral("0000000008"));
    EXPECT_EQ(w.itemRecordset().recordCount(), 4);
}

TEST_F(VendorInvoiceWindowTest, AmountBoxesTestTheCleanedTextAndTheSalesTaxNamesItsOwnRefusal)
{
    ScriptedDialogs dialogs;
    frmVendorInvoices& w = openWindow();
    dialogs.expect(newInvoiceQuestion(), QStringLiteral("New Vendor Invoice"), ui::vbOK);
    w.CommandNew->click();
    ASSERT_EQ(w.frontPage(), w.FrameFile);
    const QString currency = QStringLiteral("Please enter a valid currency amount.");
    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* shown; // refused: what the box held before the typing
        QString message; // empty: accepted
    };
    // The text is cleaned before it is tested: "-12.5" loses its minus sign and "1|2" its bar, and
    // both then pass as amounts. Letters remain after the cleaning and are refused. The cases run
    // in order on one window, so a box starts with what the case before it left.
    const Case cases[] = {
        {w.TextDiscount, "-12.5", "12.50", {}},
        {w.TextDiscount, "1|2", "12.00", {}}, // every box tests the cleaned text
        {w.TextShipping, "O'Neil", " ", currency},
        {w.TextSalesTax, "ten", " ", QStringLiteral("Please enter a valid amount.")},
        {w.TextSalesTax, "", " ", {}}, // emptied: the blank value, no message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString() + " " + c.typed);
        qm::test::typeOver(c.box, QString::fromLatin1(c.typed));
        ASSERT_TRUE(c.box->hasFocus());
        if (!c.message.isEmpty())
            dialogs.expect(c.message, QStringLiteral("Currency"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
        // The test of the amount runs when the box loses the focus, so the click into the notes
        // sets it off.
        qm::test::clickThroughWindow(w.TextNotes);
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));
        // A refusal puts the focus back into the box; an accepted value lets it move on.
        EXPECT_EQ(c.box->hasFocus(), !c.message.isEmpty());
        if (!c.message.isEmpty()) {
            // A refused box holds on to the focus, so it is given a valid amount and left before
            // the next case begins.
            qm::test::typeOver(c.box, QStringLiteral("0"));
            qm::test::clickThroughWindow(w.TextNotes);
        }
    }
}

TEST_F(VendorInvoiceWindowTest, SearchFindsWithinThePeriodAndClearsTheBoxes)
{
    addVendorInvoice("1", "03/01/26", "Baker Co", "Springfield");
    addVendorInvoice("2", "03/05/26", "Carter Inc", "Shelbyville");
    // The stored name has a backquote where the user types an apostrophe. The search finds it only
    // because the typed text is cleaned the same way.
    addVendorInvoice("3", "03/07/26", "O`Brien Farms", "SPRINGFIELD");
    addVendorInvoice("4", "01/07/26", "Dunn", "Springfield");
    addVendorInvoice("10", "03/08/26", "Evans", "Ogden");
    // These columns are set by SQL after the invoices are added, so that the searches for the
    // vendor's number and the sales representative can match VI-2 alone.
    db.execute(QStringLiteral("UPDATE VendorInvoices SET VendorInvoice = 'INV-77', SalesRep = 'Pat' WHERE strNumber = '0000000002'"));
    ScriptedDialogs dialogs;
    frmVendorInvoices& w = openWindow();
    // Room for all 22 boxes, so the click on the search button lands on it.
    w.window()->resize(1200, 1400);
    w.TabStrip1->selectTab(2);
    // The resize and the page change have to be laid out before the button's position is read.
    QApplication::processEvents();
    // A button outside the window could not be reached by the click, and the cases below would
    // then fail for a reason that has nothing to do with searching.
    ASSERT_TRUE(w.window()->rect().contains(w.CommandSearch->mapTo(w.window(), w.CommandSearch->rect().center())));
    EXPECT_EQ(w.LabelSearchDate->caption(), QStringLiteral("Search"));
    EXPECT_EQ(w.LabelSearchDateFrom->caption(), QStringLiteral("From         3/1/2026"));

    struct Case {
        const char* box;
        const char* text;
        const char* position;
        const char* current;
    };
    const Case cases[] = {
        {"TextCitySearch", "springfield", "1 of 2", "VI-1"},     // letter case ignored; VI-4 outside the period
        {"ComboVendorNameSearch", "O'Brien", "1 of 1", "VI-3"},  // cleaned when left, as stored
        {"TextInvoiceSearch", "VI-1", "1 of 2", "VI-1"},         // containment: VI-1 and VI-10
        {"TextVendorInvoiceSearch", "inv-77", "1 of 1", "VI-2"}, // the vendor's own number
        {"TextSalesRepSearch", "Pat", "1 of 1", "VI-2"},
        {"TextCitySearch", " ", "0 of 0", ""},                   // nothing filled finds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = " + c.text);
        // Each search ends on the list page, so the search page has to be chosen again for every
        // case.
        w.TabStrip1->selectTab(2);
        QWidget* box = w.searchBox(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        forms::TransactionForm::setBoxText(box, QString::fromLatin1(c.text));
        // The box needs the focus so that the click on the search button leaves it; that is when
        // its text is cleaned.
        box->setFocus();
        QApplication::processEvents();
        qm::test::clickThroughWindow(w.CommandSearch);
        EXPECT_EQ(w.LabelRecordCount->caption(), QString::fromLatin1(c.position));
        EXPECT_EQ(w.TextInvoice->text(), QString::fromLatin1(c.current));
        EXPECT_EQ(w.ComboList->text(), QStringLiteral("Search Results"));
        EXPECT_EQ(w.frontPage(), w.FrameList);
        // The box is blank again after the search. Without that, the next case would also be
        // narrowed by this one's text.
        EXPECT_EQ(forms::TransactionForm::boxText(box), QStringLiteral(" "));
    }
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(VendorInvoiceWindowTest, SaveConflictSaysTheRowsChangedElsewhereAndKeepsTheTypedValues)
{
    ScriptedDialogs dialogs;
    frmVendorInvoices& w = openWindow();
    w.CreateNewRecord();
    w.TextAddress->setText(QStringLiteral("9 Elm St"));
    w.TextShipName->setText(QStringLiteral("Dock 4"));
    // The note is changed behind the window's back in a column the user did not touch. That still
    // counts as a conflict, while a change of paid and due does not.
    db.execute(QStringLiteral("UPDATE VendorInvoices SET Notes = 'other workstation' WHERE strNumber = '0000000001'"));

    dialogs.expect(changedElsewhereText(), QStringLiteral("Data Edit/Save"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    // The save is refused, so the tab does not change and the window stays on File/Edit.
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(w.TextAddress->text(), QStringLiteral("9 Elm St"));
    EXPECT_FALSE(w.TextAddress->isLocked()) << "nobody holds the file: it stays editable";
    EXPECT_TRUE(w.headerRecordset().hasPendingChanges());
    // Nothing of the refused save reaches the row: the typed address is not stored, and the other
    // workstation's note is not overwritten.
    EXPECT_EQ(stored(headerRow.arg("Address")), QStringLiteral(" "));
    EXPECT_EQ(stored(headerRow.arg("Notes")), QStringLiteral("other workstation"));
    // The window's own transaction is over: others can write.
    db.execute(QStringLiteral("UPDATE VendorInvoices SET Notes = 'again' WHERE strNumber = '0000000001'"));
    // Still on File/Edit; closing asks about the refused edits, No drops them.
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo);
    // The close goes through because the answer No gives up the pending edits.
    EXPECT_TRUE(w.unload());
}

TEST_F(VendorInvoiceWindowTest, MissingVendorAndVendorItemAreOfferedAndCreated)
{
    ScriptedDialogs dialogs;
    frmVendorInvoices& w = openWindow();
    dialogs.expect(newInvoiceQuestion(), QStringLiteral("New Vendor Invoice"), ui::vbOK);
    w.CommandNew->click();
    // No vendor of this name is on file, which is what makes the save below ask.
    w.ComboVendorName->setText(QStringLiteral("Zenith Parts"));
    const QString longPostal = QString(24, u'9');
    // 25 characters are set and the last is an X, so the check shows that the end is cut off and
    // the first 24 are kept.
    w.TextPostalCode->setText(longPostal + QStringLiteral("X"));
    EXPECT_EQ(w.TextPostalCode->text(), longPostal); // typing stops at 24
    w.TextShipName->setText(QString(100, u'S'));
    EXPECT_EQ(w.TextShipName->text().size(), 72);    // limited to its column

    const QString vendorQ = QStringLiteral("Vendor File does not exist.\r\nDo you want to Create a New Vendor File?");
    dialogs.expect(vendorQ, QStringLiteral("Vendor File"), ui::vbYes, ui::vbYesNo + ui::vbExclamation);
    // The question about the vendor comes with the save, not when the name is entered.
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    // The new vendor gets the next ten-digit number, and its postal code is taken from the invoice
    // at its full 24 characters.
    EXPECT_EQ(stored(QStringLiteral("SELECT strNumber FROM Vendors WHERE CompanyName = 'Zenith Parts'")),
              QStringLiteral("0000000002"));
    EXPECT_EQ(stored(QStringLiteral("SELECT PostalCode FROM Vendors WHERE CompanyName = 'Zenith Parts'")), longPostal);
    EXPECT_EQ(stored(headerRow.arg("ShipName")), QString(72, u'S'));

    // An item typed into the row that no vendor item has: offered once.
    w.TabStrip1->selectTab(1);
    const QString itemQ =
        QStringLiteral("Vendor Item File does not exist.\r\nDo you want to Create a New Vendor Item File?");
    dialogs.expect(itemQ, QStringLiteral("Vendor Item File"), ui::vbYes, ui::vbYesNo + ui::vbExclamation);
    typeCell(w.DataGrid2, 0, QStringLiteral("ItemName"), QStringLiteral("Gasket"));
    // Moving to another cell ends the entry of the name, so the question must have been answered
    // by the time this returns.
    moveTo(w.DataGrid2, 0, QStringLiteral("Description"));
    EXPECT_TRUE(dialogs.allAnswered());
    // The new vendor item has a blank category, since the invoice row has no such field to take it
    // from.
    EXPECT_EQ(stored(QStringLiteral("SELECT Category FROM VendorItems WHERE ItemName = 'Gasket'")), QStringLiteral(" "));
    // Any letter case of a stored vendor item counts as existing.
    typeCell(w.DataGrid2, 1, QStringLiteral("ItemName"), QStringLiteral("WIDGET"));
    moveTo(w.DataGrid2, 1, QStringLiteral("Description"));
    // The two are Widget and the Gasket just created. "WIDGET" adds no third, and no answer was
    // scripted for it because no question should come.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VendorItems")), 2);
}

} // namespace qm::purchasing::test
