// The purchase order window driven as a user drives it, over a temporary
// company.
#include "purchaseorder_fixture.h"

#include "print/companyname.h"
#include "purchasing/frmvendorinvoices.h"
#include "support/refusal.h"

namespace qm::purchasing::test {

namespace {

using qm::test::ScriptedDialogs;

// The scripted dialogs are given the text and title of a box, the answer to give and, in some
// calls, its buttons. The text has to match the window's wording, line break included.
QString newOrderQuestion()
{
    return QStringLiteral("New Purchase Order will be Created.\r\nDo you want to Create a New Purchase Order?");
}
QString vendorItemQuestion()
{
    return QStringLiteral("Vendor Item File does not exist.\r\nDo you want to Create a New Vendor Item File?");
}

} // namespace

// Follows one order from creation to print. The steps build on each other: the totals need the
// item rows, the stored values need the change of tab, and the printout needs the saved order on
// the file page.
TEST_F(PurchaseOrderWindowTest, OrderFromNewThroughItemsTotalsSaveAndPrint)
{
    ScriptedDialogs dialogs;
    frmVendorPurchaseOrders& w = openWindow();
    // The answer must be set up before the click, because the box opens while the click is being
    // handled.
    dialogs.expect(newOrderQuestion(), QStringLiteral("New Purchase Order"), ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
    w.CommandNew->click();
    ASSERT_EQ(w.frontPage(), w.FrameFile);
    EXPECT_EQ(w.TextPurchaseOrder->text(), QStringLiteral("PO-1"));
    EXPECT_EQ(w.TextDateCreated->text(), QStringLiteral("03/15/26"));
    EXPECT_EQ(w.TextShipCountry->text(), QStringLiteral("USA"));
    // A new order starts with four item rows already there, which are filled in and not added.
    EXPECT_EQ(w.itemRecordset().recordCount(), 4);
    // A template for reading one header column: arg returns a new string and leaves the template
    // as it is, so it can be used again below.
    const QString header = QStringLiteral("SELECT %1 FROM VendorPOrders WHERE strNumber = '0000000001'");
    EXPECT_EQ(stored(header.arg("TotalPaid")), QStringLiteral(" "));
    EXPECT_EQ(stored(header.arg("DateSort")), QStringLiteral("20260315"));

    // A vendor picked from the list fills the vendor block and marks both.
    pick(w.ComboVendorName, QStringLiteral("Acme Supply"));
    EXPECT_EQ(w.TextAddress->text(), QStringLiteral("12 Main St"));
    EXPECT_EQ(w.TextPhoneNumber->text(), QStringLiteral("(217) 555-0100"));
    // Both flags must be up after a vendor is picked: the pick changes the order's header and also
    // its vendor data.
    EXPECT_TRUE(w.HeaderChanged);
    EXPECT_TRUE(w.PartyChanged);
    w.TextShipName->setText(QStringLiteral("Dock 4"));
    w.TextVendorInvoice->setText(QStringLiteral("INV-77"));
    w.TextTaxPercent->setText(QStringLiteral("6.2"));

    // A vendor item picked for a row brings its price and its account.
    pickItem(w, 0, QStringLiteral("Widget"));
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("ItemNumber")), QStringLiteral("W-1"));
    // The price comes with the picked item, so typing a quantity is enough to get an amount: 4 x
    // 2.50 = 10.00.
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("UnitPrice")), QStringLiteral("2.50"));
    typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("4"));
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("Amount")), QStringLiteral("10.00"));
    // A typed name that is no vendor item is offered; No keeps the row.
    dialogs.expect(vendorItemQuestion(), QStringLiteral("Vendor Item File"), ui::vbNo, ui::vbYesNo + ui::vbExclamation);
    typeCell(w.DataGrid2, 1, QStringLiteral("ItemName"), QStringLiteral("Gadget"));
    typeCell(w.DataGrid2, 1, QStringLiteral("Quantity"), QStringLiteral("2.5"));
    typeCell(w.DataGrid2, 1, QStringLiteral("UnitPrice"), QStringLiteral("4"));
    // The fraction is dropped, not rounded up: 2.5 becomes 2. With the price of 4 the row is worth
    // 8.00, and the subtotal is 10.00 + 8.00 = 18.00.
    EXPECT_EQ(cell(w.DataGrid2, 1, QStringLiteral("Quantity")), QStringLiteral("2"));
    // The quantity was cleaned when its edit ended, before the price came.
    EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("18.00"));
    // 6.2 % of 18.00 is 1.116, rounded to 1.12. There is no discount yet.
    EXPECT_EQ(w.TextSalesTax->text(), QStringLiteral("1.12"));
    // Setting the text is enough to work the totals anew: 18.00 - 2.00 = 16.00, the tax of 0.992
    // rounds to 0.99, and the total is 16.99.
    w.TextDiscount->setText(QStringLiteral("2"));
    // 6.2 % of 16.00, after the discount.
    EXPECT_EQ(w.TextSalesTax->text(), QStringLiteral("0.99"));
    EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("16.99"));

    // Leaving the file page is what saves the order; no save button is pressed. The queries that
    // follow read the database and not the window.
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(stored(header.arg("VendorName")), QStringLiteral("Acme Supply"));
    EXPECT_EQ(stored(header.arg("City")), QStringLiteral("Springfield"));
    EXPECT_EQ(stored(header.arg("ShipName")), QStringLiteral("Dock 4"));
    EXPECT_EQ(stored(header.arg("VendorInvoice")), QStringLiteral("INV-77"));
    EXPECT_EQ(stored(header.arg("SubTotal")), QStringLiteral("18.00"));
    EXPECT_EQ(stored(header.arg("Discount")), QStringLiteral("2.00"));
    EXPECT_EQ(stored(header.arg("SalesTax")), QStringLiteral("0.99"));
    EXPECT_EQ(stored(header.arg("TotalAmnt")), QStringLiteral("16.99"));
    // The order stores neither paid nor due amounts: both stay blank, while the vendor invoice
    // made from an order gets them filled.
    EXPECT_EQ(stored(header.arg("TotalDue")), QStringLiteral(" "));
    // The column name goes in through arg, since a name cannot be bound as a parameter; the row
    // number is bound to the question mark.
    const QString item = QStringLiteral("SELECT %1 FROM VendorPOItems WHERE PurchaseOrder = '0000000001' AND strNumber = ?");
    EXPECT_EQ(stored(item.arg("ItemName"), {"0001"}), QStringLiteral("Widget"));
    EXPECT_EQ(stored(item.arg("Account"), {"0001"}), QStringLiteral("501 Purchases"));
    EXPECT_EQ(stored(item.arg("Amount"), {"0001"}), QStringLiteral("10.00"));
    EXPECT_EQ(stored(item.arg("ItemName"), {"0002"}), QStringLiteral("Gadget"));
    EXPECT_EQ(stored(item.arg("Quantity"), {"0002"}), QStringLiteral("2"));
    // The row was kept without a vendor item, so there was nothing to take an account from.
    EXPECT_EQ(stored(item.arg("Account"), {"0002"}), QStringLiteral(" "));
    // Still the one item that was there before: the answer No must not create a file for the typed
    // name.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VendorItems")), 1);

    QString caption, rtf;
    // The printout is handed to this hook as a caption and RTF text. Replacing it lets the test
    // read both without opening a document.
    forms::TransactionForm::openDocument = [&](const QString& c, const QString& r) {
        caption = c;
        rtf = r;
    };
    // Back to the file page, which the save above has left.
    w.TabStrip1->selectTab(1);
    w.CommandPrint->click();
    EXPECT_EQ(caption, QStringLiteral("Purchase Order # PO-1"));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\b VENDOR: ")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Acme Supply                   Dock 4                  PO# PO-1")));
    // No footer file: the printout's own default lines.
    EXPECT_TRUE(rtf.contains(QStringLiteral("Premium is due upon delivery")));
    // The window's own message without a footer file.
    const QString company = print::companyNameFromCaption(print::mainWindowCaption());
    // The window's message and the printout's footer have different defaults when there is no
    // footer file, so each is checked for itself.
    EXPECT_EQ(w.TextMessage->text(), company + QStringLiteral("\r\n\r\nTHANK YOU FOR YOUR BUSINESS"));
}

// Each search must start from empty boxes and look at the orders of the period, not at the result
// of the search before.
TEST_F(PurchaseOrderWindowTest, SearchFindsWithinThePeriodAndClearsTheBoxes)
{
    addOrder("1", "03/01/26", "Baker Co", "Springfield");
    addOrder("2", "03/05/26", "Carter Inc", "Shelbyville");
    // Stored with a back quote, which is what a save makes of an apostrophe. The search for this
    // name with a plain apostrophe depends on it.
    addOrder("3", "03/07/26", "O`Brien Farms", "SPRINGFIELD");
    addOrder("4", "01/07/26", "Dunn", "Springfield");
    addOrder("10", "03/08/26", "Evans", "Helena");
    ScriptedDialogs dialogs;
    frmVendorPurchaseOrders& w = openWindow();
    // Five orders are on file, but the one from January lies outside the period shown on opening.
    // The window stands on the last of the four, PO-10.
    EXPECT_EQ(w.LabelRecordCount->caption(), QStringLiteral("4 of 4"));
    EXPECT_EQ(w.TextPurchaseOrder->text(), QStringLiteral("PO-10"));

    struct Case {
        const char* box;
        const char* text;
        // Caption of the record counter after the search: the place of the order shown and the
        // number found.
        const char* position;
        const char* current;
    };
    // The first case finds PO-1 and PO-3, whose city is stored in capitals. In the third the text
    // may stand anywhere the longer number begins with it, so PO-10 is found as well.
    const Case cases[] = {
        {"TextCitySearch", "springfield", "1 of 2", "PO-1"},        // letter case ignored; PO-4 outside the period
        {"ComboVendorNameSearch", "O'Brien", "1 of 1", "PO-3"},     // cleaned when left, as stored
        {"TextPurchaseOrderSearch", "PO-1", "1 of 2", "PO-1"},      // PO-1 and PO-10
        {"TextCitySearch", " ", "0 of 0", ""},                      // nothing filled finds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = " + c.text);
        w.TabStrip1->selectTab(2);
        QWidget* box = w.searchBox(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        forms::TransactionForm::setBoxText(box, QString::fromLatin1(c.text));
        // The text is cleaned when the box loses the focus, so the box must have it first. The
        // events are processed to let the focus change take effect before the click.
        box->setFocus();
        QApplication::processEvents();
        // Clicked through the window and not with click(), which in Qt does not move the focus;
        // the box would then not be left and its text not cleaned.
        qm::test::clickThroughWindow(w.CommandSearch);
        EXPECT_EQ(w.LabelRecordCount->caption(), QString::fromLatin1(c.position));
        EXPECT_EQ(w.TextPurchaseOrder->text(), QString::fromLatin1(c.current));
        EXPECT_EQ(w.ComboList->text(), QStringLiteral("Search Results"));
        EXPECT_EQ(w.frontPage(), w.FrameList);
        // The boxes go back to one space after a search. The last case relies on it: a leftover
        // from the earlier ones would find orders where 0 of 0 is expected.
        EXPECT_EQ(forms::TransactionForm::boxText(box), QStringLiteral(" "));
    }
    EXPECT_EQ(w.searchBox(QStringLiteral("TextSalesRepSearch"))->toolTip(), QStringLiteral("Vendor's Sales Representative"));
}

// The invoice takes its header from what the window shows, while the order on file must stay as it
// was saved. The test makes the two differ before converting, so that a mix-up is seen.
TEST_F(PurchaseOrderWindowTest, ConversionMakesAVendorInvoiceWithTheHeaderAndNumberedRows)
{
    ScriptedDialogs dialogs;
    frmVendorPurchaseOrders& w = openWindow();
    // Called directly, the creation asks no question, so no answer is set up for it here.
    w.CreateNewRecord();
    pick(w.ComboVendorName, QStringLiteral("Acme Supply"));
    w.TextShipName->setText(QStringLiteral("Dock 4"));
    w.TextVendorInvoice->setText(QStringLiteral("INV-9"));
    w.TextNotes->setText(QStringLiteral("rush"));
    // The second row is filled and the first left blank, to show that rows keep their places in
    // the invoice.
    pickItem(w, 1, QStringLiteral("Widget"));
    typeCell(w.DataGrid2, 1, QStringLiteral("Quantity"), QStringLiteral("3"));
    w.TabStrip1->selectTab(1); // saved; the order is then left as stored
    // Typed after the save: carried over as shown.
    w.TextSalesRep->setFocus();
    QApplication::processEvents();
    w.TextSalesRep->setText(QStringLiteral("Ann"));
    // Three columns joined into one text, so that a single comparison before and after the
    // conversion shows a change in one of them.
    const QString orderRow = QStringLiteral("SELECT VendorName || SalesRep || SubTotal FROM VendorPOrders");
    const QString before = stored(orderRow);
    const int orderItems = count(QStringLiteral("SELECT count(*) FROM VendorPOItems"));

    dialogs.expect(QStringLiteral("New Vendor Invoice will be Created.\r\nDo you want to Create a New Vendor Invoice\r\n"
                                  "and Import Purchase Order Information?"),
                   QStringLiteral("New Vendor Invoice"), ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
    // The question is the only box: the rows go in without a word.
    qm::test::clickThroughWindow(w.CommandVendorInvoice);
    EXPECT_TRUE(dialogs.allAnswered());
    // The message prints the texts of the boxes that did appear, which helps when an extra one
    // comes up.
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.shown().join(u'\n').toStdString();

    const QString vi = QStringLiteral("SELECT %1 FROM VendorInvoices WHERE strNumber = '0000000001'");
    EXPECT_EQ(stored(vi.arg("Invoice")), QStringLiteral("VI-1"));
    EXPECT_EQ(stored(vi.arg("VendorName")), QStringLiteral("Acme Supply"));
    EXPECT_EQ(stored(vi.arg("City")), QStringLiteral("Springfield"));
    EXPECT_EQ(stored(vi.arg("ShipName")), QStringLiteral("Dock 4"));
    EXPECT_EQ(stored(vi.arg("VendorInvoice")), QStringLiteral("INV-9"));
    // Taken from the box, as the order on file does not have this name yet.
    EXPECT_EQ(stored(vi.arg("SalesRep")), QStringLiteral("Ann"));
    EXPECT_EQ(stored(vi.arg("Notes")), QStringLiteral("rush"));
    // 3 x 2.50 = 7.50. With no discount, shipping or tax the total is the same.
    EXPECT_EQ(stored(vi.arg("SubTotal")), QStringLiteral("7.50"));
    EXPECT_EQ(stored(vi.arg("TotalAmnt")), QStringLiteral("7.50"));
    EXPECT_EQ(stored(vi.arg("DateCreated")), QStringLiteral("03/15/26"));
    // Paid and due are stored with it, not left for a later save.
    EXPECT_EQ(stored(vi.arg("TotalPaid")), QStringLiteral("0.00"));
    // Nothing has been paid on a new invoice, so the full total is due.
    EXPECT_EQ(stored(vi.arg("TotalDue")), QStringLiteral("7.50"));
    const QString line = QStringLiteral("SELECT %1 FROM VendorInvoiceItems WHERE InvoiceNumber = '0000000001' AND strNumber = ?");
    // The blank rows are carried over too: one filled and three empty ones make four.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VendorInvoiceItems")), 4);
    // The row filled second in the order has the number 0002 in the invoice.
    EXPECT_EQ(stored(line.arg("ItemName"), {"0002"}), QStringLiteral("Widget"));
    EXPECT_EQ(stored(line.arg("Account"), {"0002"}), QStringLiteral("501 Purchases"));
    EXPECT_EQ(stored(line.arg("Amount"), {"0002"}), QStringLiteral("7.50"));
    // The last row is blank but still has the day's date, so the date does not depend on the row
    // being filled.
    EXPECT_EQ(stored(line.arg("DateSort"), {"0004"}), QStringLiteral("20260315"));

    // The order is as it was; the vendor invoice window shows the new one.
    EXPECT_EQ(stored(orderRow), before);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VendorPOItems")), orderItems);
    // The unsaved name also stays in its box: the conversion neither stores it in the order nor
    // throws it away.
    EXPECT_EQ(w.TextSalesRep->text(), QStringLiteral("Ann"));
    // The invoice window is reached through the same lookup the program has, so these checks look
    // at the window that the conversion opened.
    frmVendorInvoices& invoice = ui::instance<frmVendorInvoices>();
    EXPECT_EQ(invoice.TextInvoice->text(), QStringLiteral("VI-1"));
    EXPECT_EQ(invoice.ComboVendorName->text(), QStringLiteral("Acme Supply"));
    EXPECT_EQ(invoice.frontPage(), invoice.FrameFile);
    EXPECT_EQ(invoice.itemRecordset().recordCount(), 4);

    // Cancel changes nothing.
    dialogs.expect(QStringLiteral("New Vendor Invoice will be Created.\r\nDo you want to Create a New Vendor Invoice\r\n"
                                  "and Import Purchase Order Information?"),
                   QStringLiteral("New Vendor Invoice"), ui::vbCancel);
    w.CommandVendorInvoice->click();
    // Still the one invoice of the first conversion.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VendorInvoices")), 1);
}

// The invoice and its rows must appear together. Refusing the row inserts makes the import fail
// part way, which would leave an invoice without items if the header were not removed again.
TEST_F(PurchaseOrderWindowTest, AFailedConversionLeavesNoVendorInvoiceBehind)
{
    ScriptedDialogs dialogs;
    // On the window's connection from its opening on.
    qm::test::Refusal refusal(QStringLiteral("BEFORE INSERT ON VendorInvoiceItems"), QStringLiteral("disk full"), false);
    frmVendorPurchaseOrders& w = openWindow();
    w.CreateNewRecord();
    pick(w.ComboVendorName, QStringLiteral("Acme Supply"));
    // Saves the order while inserts are still let through, so that the refusal below meets the
    // conversion alone.
    w.TabStrip1->selectTab(1);
    // The item rows cannot be written.
    refusal.refuse(true);
    dialogs.expect(QStringLiteral("New Vendor Invoice will be Created.\r\nDo you want to Create a New Vendor Invoice\r\n"
                                  "and Import Purchase Order Information?"),
                   QStringLiteral("New Vendor Invoice"), ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
    // The second box carries the database's own error text after the fixed sentence. The two
    // answers are set up in the order in which the boxes come.
    dialogs.expect(QStringLiteral("Purchase Order information was not imported.\r\ndisk full"),
                   QStringLiteral("New Vendor Invoice"), ui::vbOK);
    qm::test::clickThroughWindow(w.CommandVendorInvoice);
    EXPECT_TRUE(dialogs.allAnswered());
    // Counts the headers as well as the rows: no rows alone would also be true of an empty invoice
    // left behind.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VendorInvoices")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VendorInvoiceItems")), 0);

    // Once the rows can be written, the next number is the first.
    refusal.refuse(false);
    dialogs.expect(QStringLiteral("New Vendor Invoice will be Created.\r\nDo you want to Create a New Vendor Invoice\r\n"
                                  "and Import Purchase Order Information?"),
                   QStringLiteral("New Vendor Invoice"), ui::vbOK);
    w.CommandVendorInvoice->click(); // the vendor invoice window now lies over the order
    EXPECT_TRUE(dialogs.allAnswered());
    // The failed attempt has not used up its number, so the repeated conversion still gets VI-1.
    EXPECT_EQ(stored(QStringLiteral("SELECT Invoice FROM VendorInvoices")), QStringLiteral("VI-1"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VendorInvoiceItems")), 4);
}

// A vendor item is offered when its cell is left, a vendor when the order is saved. Both new files
// take their data from what the order holds.
TEST_F(PurchaseOrderWindowTest, MissingVendorAndVendorItemAreCreatedFromTheOrder)
{
    ScriptedDialogs dialogs;
    frmVendorPurchaseOrders& w = openWindow();
    w.CreateNewRecord();
    // Typed in small letters on purpose: the vendor is looked up below as "Zeta Supply", so the
    // query finds nothing unless the capitals were set.
    w.ComboVendorName->setText(QStringLiteral("zeta supply"));
    EXPECT_TRUE(w.PartyChanged);
    EXPECT_TRUE(w.HeaderChanged);
    w.TextAddress->setText(QStringLiteral("5 Pine Rd"));
    w.TextPostalCode->setText(QStringLiteral("59901"));
    w.TextNotes->setText(QStringLiteral("call first"));
    // A picked item renamed by typing keeps the picked item's account.
    pickItem(w, 0, QStringLiteral("Widget"));
    // The question comes up during the cell's edit, so the answer has to be ready before the name
    // is typed.
    dialogs.expect(vendorItemQuestion(), QStringLiteral("Vendor Item File"), ui::vbYes);
    typeCell(w.DataGrid2, 0, QStringLiteral("ItemName"), QStringLiteral("Widget XL"));
    // The row still holds the account of the item picked first, and the new item gets it. A name
    // typed into an unpicked row has no account to pass on.
    EXPECT_EQ(stored(QStringLiteral("SELECT Account FROM VendorItems WHERE ItemName = 'Widget XL'")),
              QStringLiteral("501 Purchases"));
    // One item was on file before, so the new one is the second.
    EXPECT_EQ(stored(QStringLiteral("SELECT strNumber FROM VendorItems WHERE ItemName = 'Widget XL'")),
              QStringLiteral("0000000002"));
    EXPECT_EQ(stored(QStringLiteral("SELECT Category FROM VendorItems WHERE ItemName = 'Widget XL'")),
              QStringLiteral(" "));

    dialogs.expect(QStringLiteral("Vendor File does not exist.\r\nDo you want to Create a New Vendor File?"),
                   QStringLiteral("Vendor File"), ui::vbYes, ui::vbYesNo + ui::vbExclamation);
    // The vendor question belongs to the save, and the change of tab starts it.
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    const QString v = QStringLiteral("SELECT %1 FROM Vendors WHERE CompanyName = 'Zeta Supply'");
    EXPECT_EQ(stored(v.arg("strNumber")), QStringLiteral("0000000002"));
    EXPECT_EQ(stored(v.arg("Address1")), QStringLiteral("5 Pine Rd"));
    EXPECT_EQ(stored(v.arg("PostalCode")), QStringLiteral("59901"));
    // The country was not typed in this test; it comes from the new order's own values.
    EXPECT_EQ(stored(v.arg("Country")), QStringLiteral("USA"));
    EXPECT_EQ(stored(v.arg("Notes")), QStringLiteral("call first"));
    // A field the order has no value for is stored as one space.
    EXPECT_EQ(stored(v.arg("Email")), QStringLiteral(" "));

    // A vendor on file, in any letter case, is not asked about.
    w.TabStrip1->selectTab(1);
    w.ComboVendorName->setText(QStringLiteral("ACME SUPPLY"));
    w.TabStrip1->selectTab(0);
    // No answer is set up for this save, and the count of two shows that the name in capitals was
    // matched to the vendor on file.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Vendors")), 2);
}

// The save must notice that the stored row is no longer the one the window read. It then writes
// nothing, and leaves the typed values in place for the user.
TEST_F(PurchaseOrderWindowTest, SaveConflictSaysTheRowsChangedElsewhereAndKeepsTheTypedValues)
{
    ScriptedDialogs dialogs;
    frmVendorPurchaseOrders& w = openWindow();
    w.CreateNewRecord();
    w.TextAddress->setText(QStringLiteral("9 Elm St"));
    w.TextShipName->setText(QStringLiteral("Dock 4"));
    // Changed through the test's own connection after the window has read the row. The column is
    // one the window has not touched, so a conflict is found even where the edits do not overlap.
    db.execute(QStringLiteral("UPDATE VendorPOrders SET Notes = 'other workstation' WHERE strNumber = '0000000001'"));

    dialogs.expect(changedElsewhereText(), QStringLiteral("Data Edit/Save"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(w.TextAddress->text(), QStringLiteral("9 Elm St"));
    EXPECT_EQ(w.TextShipName->text(), QStringLiteral("Dock 4"));
    EXPECT_FALSE(w.TextAddress->isLocked()) << "nobody holds the file: it stays editable";
    // The refused edits still wait in the recordset; closing the window asks about them for this
    // reason.
    EXPECT_TRUE(w.headerRecordset().hasPendingChanges());
    // The address is still blank, so the refused save has not been written in part.
    EXPECT_EQ(stored(QStringLiteral("SELECT Address FROM VendorPOrders")), QStringLiteral(" "));
    EXPECT_EQ(stored(QStringLiteral("SELECT Notes FROM VendorPOrders")), QStringLiteral("other workstation"));
    // Still on File/Edit; closing asks about the refused edits, No drops them.
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo);
    // The answer No lets the window close; unload reports this with true.
    EXPECT_TRUE(w.unload());
}

// The new order is dated today and so falls outside the chosen period. The list has to switch to
// one that contains it, or the order would vanish as soon as it was made.
TEST_F(PurchaseOrderWindowTest, NewOrderStaysShownWhenThePeriodLeavesOutToday)
{
    addOrder("1", "01/10/26", "Baker Co");
    ScriptedDialogs dialogs;
    frmVendorPurchaseOrders& w = openWindow();
    pick(w.ComboTime, QStringLiteral("Last Month"));
    w.CreateNewRecord();
    // The number follows the highest on file, including the January order that the period hides.
    EXPECT_EQ(w.TextPurchaseOrder->text(), QStringLiteral("PO-2"));
    EXPECT_EQ(w.ComboList->text(), QStringLiteral("List All - by PO Number"));
    EXPECT_EQ(w.itemRecordset().recordCount(), 4);
    // The focus is on the vendor's name, so typing can start at once.
    EXPECT_TRUE(w.ComboVendorName->hasFocus());
}

// The same text is refused in one box and taken in the other, because discount is tested as typed
// and shipping after cleaning. The checks run when the focus leaves a box.
TEST_F(PurchaseOrderWindowTest, DiscountRefusesABarredNumberThatShippingAccepts)
{
    ScriptedDialogs dialogs;
    frmVendorPurchaseOrders& w = openWindow();
    w.CreateNewRecord();
    qm::test::typeOver(w.TextDiscount, QStringLiteral("1|0"));
    dialogs.expect(QStringLiteral("Please enter a valid currency amount."), QStringLiteral("Currency"), ui::vbOK,
                   ui::vbOKOnly + ui::vbExclamation);
    // Trying to go on to shipping is what triggers the check; the refusal sends the focus back to
    // the discount.
    w.TextShipping->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.allAnswered());
    // Nothing of the refused text is kept: the box shows what it held.
    EXPECT_EQ(w.TextDiscount->text(), QStringLiteral(" "));
    EXPECT_TRUE(w.TextDiscount->hasFocus());
    // The discount is blank again before the focus moves on, so that it can be left without
    // another message.
    w.TextDiscount->setText(QStringLiteral(" "));
    w.TextShipping->setFocus();
    QApplication::processEvents();
    w.TextShipping->setText(QStringLiteral("1|0"));
    w.TextSalesTax->setFocus();
    QApplication::processEvents();
    // Cleaning drops the bar, 1|0 becomes 10, and leaving the box formats it. The total is the
    // same, since the other amounts are blank and count as zero.
    EXPECT_EQ(w.TextShipping->text(), QStringLiteral("10.00"));
    EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("10.00"));
}

} // namespace qm::purchasing::test
