// The vendor return window driven as a user drives it, over a temporary
// company.
#include "vendorreturn_fixture.h"

#include "forms/periods.h"
#include "platform/savefailure.h"
#include "support/long_lock.h"
#include "support/write_lock.h"


namespace qm::purchasing::test {

namespace {

using qm::test::ScriptedDialogs;

QString newReturnQuestion()
{
    return QStringLiteral("New Vendor Return will be Created.\r\nDo you want to Create a New Vendor Return?");
}
// Both the cancelled and the confirmed delete below expect this same question.
QString deleteQuestion()
{
    return QStringLiteral("WARNING: Vendor Return will be Deleted.\r\nDo you want to Delete Vendor Return?");
}

} // namespace

// VI-12: total 500.00, bank payments 100.00 and 50.00, another return of
// 30.00; VI-13: total 80.00, nothing paid.
class VendorReturnPaidDueTest : public VendorReturnWindowTest {
protected:
    // The base class prepares the company that the rows below are written into, so its SetUp has
    // to come first. With these rows VI-12 works out at 100 + 50 + 30 = 180.00 paid and 320.00 due
    // before a test adds its own return.
    void SetUp() override
    {
        VendorReturnWindowTest::SetUp();
        addVendorInvoice(QStringLiteral("12"), QStringLiteral("03/01/26"), QStringLiteral("Bolt Supply"),
                         QStringLiteral("500.00"));
        addVendorInvoice(QStringLiteral("13"), QStringLiteral("03/02/26"), QStringLiteral("Bolt Supply"),
                         QStringLiteral("80.00"));
        addVendorInvoice(QStringLiteral("9"), QStringLiteral("12/01/25"), QStringLiteral("Bolt Supply"),
                         QStringLiteral("70.00")); // older than 90 days
        // An invoice of another vendor, which the picker must leave out when Bolt Supply is the
        // vendor of the return.
        addVendorInvoice(QStringLiteral("14"), QStringLiteral("03/03/26"), QStringLiteral("Other Co"),
                         QStringLiteral("10.00"));
        addPayment(QStringLiteral("VI-12"), QStringLiteral("100.00"));
        addPayment(QStringLiteral("VI-12"), QStringLiteral("50.00"));
        // A payment whose amount is blank must count as zero and not upset the sum.
        addPayment(QStringLiteral("VI-12"), QStringLiteral(" "));
        addReturn(QStringLiteral("1"), QStringLiteral("02/10/26"), QStringLiteral("Bolt Supply"),
                  QStringLiteral("VI-12"), QStringLiteral("30.00"));
    }

    // A new return for Bolt Supply linked to VI-12 through the picker, two
    // items of 2 x 10.00, saved by a tab change.
    frmVendorReturns& newLinkedReturn(ScriptedDialogs& dialogs)
    {
        // The checks in this helper are EXPECT and not ASSERT, because a fatal googletest
        // assertion can only be used in a function that returns void, and this one returns the
        // window.
        frmVendorReturns& w = openWindow();
        // The answer has to be queued before the click, since the question comes up while the
        // click is still being handled.
        dialogs.expect(newReturnQuestion(), QStringLiteral("New Vendor Return"), ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
        w.CommandNew->click();
        EXPECT_EQ(w.frontPage(), w.FrameFile);
        // Return 1 was stored by SetUp, so the new one takes the next number.
        EXPECT_EQ(w.TextVendorReturn->text(), QStringLiteral("VR-2"));
        // Choosing the vendor also copies the address from the vendor's file into the boxes.
        pick(w.ComboVendorName, QStringLiteral("Bolt Supply"));
        EXPECT_EQ(w.TextCity->text(), QStringLiteral("Tulsa"));

        w.CommandInvoices->click();
        EXPECT_TRUE(w.ListInvoices->isVisible());
        // VI-9 is missing for its age and VI-14 for its vendor.
        EXPECT_EQ(w.ListInvoices->listCount(), 3); // caption, VI-12, VI-13
        EXPECT_EQ(w.ListInvoices->list(0), QStringLiteral("Date     Vendor Invoice            Amount          Amt Due"));
        dialogs.expect(QStringLiteral("Please Select a Vendor Invoice"), QStringLiteral("Vendor Invoices"), ui::vbOK,
                       ui::vbOKOnly + ui::vbExclamation);
        // The caption is an ordinary line of the list, so it can be clicked. That only brings up a
        // message and leaves the list open for another choice.
        w.ListInvoices->setListIndex(0);
        EXPECT_TRUE(w.ListInvoices->isVisible());
        // A real line fills the invoice box, closes the list and marks the totals as changed,
        // which matters because the invoice's paid and due depend on this link.
        w.ListInvoices->setListIndex(1);
        EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("VI-12"));
        EXPECT_FALSE(w.ListInvoices->isVisible());
        EXPECT_TRUE(w.TotalsChanged);

        // Quantity 2 times price 10 gives an amount of 20.00. With no discount, shipping or tax
        // entered, the return's total is the same 20.00.
        typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("2"));
        typeCell(w.DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("10"));
        typeCell(w.DataGrid2, 0, QStringLiteral("Account"), QStringLiteral("501"));
        EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("Amount")), QStringLiteral("20.00"));
        EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("20.00"));
        // Leaving the File/Edit tab is what saves; there is no separate save command in these
        // tests. When this returns, the database already holds the return and the new paid and due
        // of VI-12.
        w.TabStrip1->selectTab(0);
        return w;
    }
};

TEST_F(VendorReturnPaidDueTest, ReturnFromNewToSaveCountsInTheVendorInvoicePaidAndDue)
{
    ScriptedDialogs dialogs;
    newLinkedReturn(dialogs);
    EXPECT_TRUE(dialogs.allAnswered());
    // The window shows VR-2, but the table stores the number as ten digits padded with zeros. The
    // %1 is filled with the column to read.
    const QString row = QStringLiteral("SELECT %1 FROM VendorReturns WHERE strNumber = '0000000002'");
    EXPECT_EQ(stored(row.arg("Invoice")), QStringLiteral("VI-12"));
    EXPECT_EQ(stored(row.arg("SubTotal")), QStringLiteral("20.00"));
    EXPECT_EQ(stored(row.arg("TotalAmnt")), QStringLiteral("20.00"));
    // 100 + 50 paid by the bank, 30 + 20 returned.
    EXPECT_EQ(paidDue(QStringLiteral("VI-12")), QStringLiteral("200.00 / 300.00"));
    // The paid column still holds the single space it started with, which shows that only invoices
    // named by the saved return are recomputed.
    EXPECT_EQ(paidDue(QStringLiteral("VI-13")), QStringLiteral("  / 80.00")); // untouched
}

TEST_F(VendorReturnPaidDueTest, RelinkRecomputesTheOldAndTheNewVendorInvoice)
{
    ScriptedDialogs dialogs;
    frmVendorReturns& w = newLinkedReturn(dialogs);
    w.TabStrip1->selectTab(1);
    // The link is changed by typing, without the picker. The save must then recompute two
    // invoices: VI-12 loses the 20.00 and falls back to 180.00, and VI-13 gains it, leaving 80 -
    // 20 = 60.00 due.
    w.TextInvoice->setText(QStringLiteral("VI-13"));
    w.TabStrip1->selectTab(0);
    EXPECT_EQ(paidDue(QStringLiteral("VI-12")), QStringLiteral("180.00 / 320.00"));
    EXPECT_EQ(paidDue(QStringLiteral("VI-13")), QStringLiteral("20.00 / 60.00"));

    // Unlinked: the vendor invoice it named no longer counts it.
    w.TabStrip1->selectTab(1);
    w.TextInvoice->setText(QStringLiteral(" "));
    w.TabStrip1->selectTab(0);
    // Paid is now 0.00 and not blank as at the start, because this invoice has been recomputed and
    // its sum came to zero.
    EXPECT_EQ(paidDue(QStringLiteral("VI-13")), QStringLiteral("0.00 / 80.00"));
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(VendorReturnPaidDueTest, DeleteRecomputesTheVendorInvoiceItNamed)
{
    ScriptedDialogs dialogs;
    frmVendorReturns& w = newLinkedReturn(dialogs);
    ASSERT_EQ(paidDue(QStringLiteral("VI-12")), QStringLiteral("200.00 / 300.00"));
    // Cancel must leave everything in place: the return from SetUp and the new one are both still
    // counted.
    dialogs.expect(deleteQuestion(), QStringLiteral("Delete Vendor Return"), ui::vbCancel);
    w.CommandDelete->click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VendorReturns")), 2);

    dialogs.expect(deleteQuestion(), QStringLiteral("Delete Vendor Return"), ui::vbOK,
                   ui::vbOKCancel + ui::vbExclamation);
    w.CommandDelete->click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VendorReturns WHERE strNumber = '0000000002'")), 0);
    // The item rows go together with their return; none may be left behind under the deleted
    // number.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VendorReturnItems WHERE VendorReturn = '0000000002'")), 0);
    // Without the deleted 20.00 the paid sum drops from 200.00 to 180.00, and the other return's
    // 30.00 still counts.
    EXPECT_EQ(paidDue(QStringLiteral("VI-12")), QStringLiteral("180.00 / 320.00"));
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(VendorReturnPaidDueTest, FailedPaidDueUndoesTheWholeSaveAndKeepsWhatWasTyped)
{
    ScriptedDialogs dialogs;
    frmVendorReturns& w = newLinkedReturn(dialogs);
    // The trigger makes every update of a vendor invoice fail, so writing the return itself can
    // succeed and the save only breaks when paid and due are written. That is the case where a
    // half-finished save could remain if the two were not one transaction.
    db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON VendorInvoices "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    w.TabStrip1->selectTab(1);
    w.TextInvoice->setText(QStringLiteral("VI-13"));
    w.TextSalesRep->setText(QStringLiteral("Pat"));
    // Refused by the database, not by another workstation.
    dialogs.expect(QStringLiteral("The changes could not be saved.\r\nrefused"), QStringLiteral("Data Edit/Save"),
                   ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    // Neither the return nor any vendor invoice changed.
    const QString row = QStringLiteral("SELECT %1 FROM VendorReturns WHERE strNumber = '0000000002'");
    EXPECT_EQ(stored(row.arg("Invoice")), QStringLiteral("VI-12"));
    EXPECT_EQ(stored(row.arg("SalesRep")), QStringLiteral(" "));
    EXPECT_EQ(paidDue(QStringLiteral("VI-12")), QStringLiteral("200.00 / 300.00"));
    // The window still shows the edits, pending.
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("VI-13"));
    EXPECT_EQ(w.TextSalesRep->text(), QStringLiteral("Pat"));
    // The edits must remain pending in the recordset and not just visible in the boxes, or a later
    // save would have nothing to write.
    EXPECT_TRUE(w.headerRecordset().hasPendingChanges());

    // Once the vendor invoices can be written again the next header save
    // stores the kept edits with its own.
    db.execute(QStringLiteral("DROP TRIGGER refuse"));
    w.TabStrip1->selectTab(1);
    EXPECT_FALSE(w.TextInvoice->isLocked());
    // A fresh header edit sets off the next save, and that save has to carry the kept invoice link
    // and sales rep along with the new note.
    w.TextNotes->setText(QStringLiteral("again"));
    w.TabStrip1->selectTab(0);
    EXPECT_EQ(stored(row.arg("Notes")), QStringLiteral("again"));
    EXPECT_EQ(stored(row.arg("Invoice")), QStringLiteral("VI-13"));
    EXPECT_EQ(stored(row.arg("SalesRep")), QStringLiteral("Pat"));
    // The failed save must not have made the window forget the old link. Both VI-12, which the
    // stored return still named, and VI-13 are recomputed now.
    EXPECT_EQ(paidDue(QStringLiteral("VI-12")), QStringLiteral("180.00 / 320.00"));
    EXPECT_EQ(paidDue(QStringLiteral("VI-13")), QStringLiteral("20.00 / 60.00"));
}

TEST_F(VendorReturnWindowTest, TotalsFollowItemsAmountsAndTaxPercent)
{
    ScriptedDialogs dialogs;
    frmVendorReturns& w = openWindow();
    // Called directly, so the question that the New command asks does not come up and needs no
    // scripted answer.
    w.CreateNewRecord();
    typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("4"));
    typeCell(w.DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("25"));
    typeCell(w.DataGrid2, 0, QStringLiteral("Account"), QStringLiteral("501"));
    ASSERT_EQ(w.TextSubTotal->text(), QStringLiteral("100.00"));

    struct Case {
        const char* taxPercent;
        const char* discount;
        const char* shipping;
        const char* salesTax;
        const char* total;
    };
    // Worked through for the first row: 100.00 less 10.00 discount is 90.00, 6.2 % of that is
    // 5.58, and 90.00 + 5.00 + 5.58 makes 100.58. Shipping is added after the tax and is not
    // taxed.
    const Case cases[] = {
        {"6.2", "10", "5", "5.58", "100.58"},   // 6.2 % of 90.00, after the discount
        {"0.062", "10", "5", "5.58", "100.58"}, // below 1: times 100
        {"-6.2", "10", "5", "5.58", "100.58"},  // taken absolute
        {"0.5", " ", " ", "50.00", "150.00"},   // 0.5 means 50 percent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taxPercent);
        w.TextDiscount->setText(QString::fromLatin1(c.discount));
        w.TextShipping->setText(QString::fromLatin1(c.shipping));
        w.TextTaxPercent->setText(QString::fromLatin1(c.taxPercent));
        EXPECT_EQ(w.TextSalesTax->text(), QString::fromLatin1(c.salesTax));
        EXPECT_EQ(w.TextTotalAmnt->text(), QString::fromLatin1(c.total));
    }

    // Without a tax percent a typed sales tax counts as typed.
    w.TextTaxPercent->setText(QString());
    w.TextSalesTax->setText(QStringLiteral("3.00"));
    EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("103.00"));

    // A total beyond the limit is refused under the name of the box typed.
    dialogs.expect(QStringLiteral("Total Amount cannot be larger than 9,999,999,999.99\r\nPlease enter less amounts."),
                   QStringLiteral("Shipping"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    // This amount alone is at the limit, and the 103.00 already there takes the sum past it. The
    // total shown stays at its last accepted value.
    w.TextShipping->setText(QStringLiteral("9999999999.99"));
    EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("103.00"));
    EXPECT_TRUE(dialogs.allAnswered());
    // The refused amount is taken out again so that the box does not still hold it when the window
    // closes.
    w.TextShipping->setText(QStringLiteral(" "));
}

TEST_F(VendorReturnWindowTest, AmountBoxesCheckTheirTextWhenLeft)
{
    ScriptedDialogs dialogs;
    frmVendorReturns& w = openWindow();
    w.CreateNewRecord();
    struct Case {
        ui::TextBox* box;
        const char* typed;
        const char* shown; // refused: what the box held before the typing
        bool refused;
    };
    // The rows build on each other. The second row's refusal puts back the 1,234.50 that the first
    // row left in the box, so changing the order changes what is expected.
    const Case cases[] = {
        {w.TextDiscount, "-1234.5", "1,234.50", false},
        {w.TextDiscount, "12|3", "1,234.50", true}, // the discount tests the text as typed
        {w.TextDiscount, "123", "123.00", false},     // ... and then takes the cleaned digits
        {w.TextShipping, "12|3", "123.00", false},
        {w.TextShipping, "", " ", false},             // emptied: accepted at once
        {w.TextSalesTax, "", " ", true},              // emptied sales tax: refused once
        {w.TextSalesTax, "abc", " ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box->objectName().toStdString()) + " " + c.typed);
        qm::test::typeOver(c.box, QString::fromLatin1(c.typed));
        if (c.refused)
            dialogs.expect(QStringLiteral("Please enter a valid currency amount."), QStringLiteral("Currency"), ui::vbOK,
                           ui::vbOKOnly + ui::vbExclamation);
        // The check runs when the box loses the focus, so the test moves to another box. The
        // events are then processed so that anything queued by the check, such as giving the focus
        // back, has happened before the box is examined.
        w.TextNotes->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));
        // A refused box takes the focus back, an accepted one lets it go.
        EXPECT_EQ(c.box->hasFocus(), c.refused);
        if (c.refused) {
            // A blank replaces the refused entry so the focus can leave without another message.
            // No dialog is scripted for this second leaving, not even for the sales tax.
            c.box->setText(QStringLiteral(" "));
            w.TextNotes->setFocus();
            QApplication::processEvents();
        }
    }
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(VendorReturnWindowTest, PrintShowsTheReturnUnderItsNumber)
{
    ScriptedDialogs dialogs;
    frmVendorReturns& w = openWindow();
    w.CreateNewRecord();
    pick(w.ComboVendorName, QStringLiteral("Bolt Supply"));
    typeCell(w.DataGrid2, 0, QStringLiteral("Description"), QStringLiteral("Steel {zinc}"));
    const QString previousCaption = app::MDIMain::instance().caption();
    // The company name on the printout comes from the part of the main window's caption before the
    // dash. The footer below must show "Main Street Bakery" without the user's name.
    app::MDIMain::instance().setCaption(QStringLiteral("Main Street Bakery  -  Ann Baker"));
    QString caption, rtf;
    int shown = 0;
    // This hook receives the caption and the RTF text in place of a document being opened, so the
    // test can read both. The counter shows that one click prints once.
    forms::TransactionForm::openDocument = [&](const QString& c, const QString& r) {
        caption = c;
        rtf = r;
        ++shown;
    };
    w.CommandPrint->click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(caption, QStringLiteral("Vendor Return # VR-1"));
    // The address lines were never typed; they come from the vendor chosen above.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\par Bolt Supply\\par 5 Iron Rd\\par Tulsa, OK\\par 74101  USA\\par ")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Steel \\{zinc\\}")));
    // Without a footer file: company, an empty line, thanks.
    EXPECT_TRUE(rtf.contains(QStringLiteral(
        "\\par \\pard\\qc\\plain\\f2\\fs20\\cf0 Main Street Bakery\\par \\par THANK YOU FOR YOUR BUSINESS")));
    // The main window is one shared instance, so its caption is put back for the tests that
    // follow.
    app::MDIMain::instance().setCaption(previousCaption);
}

TEST_F(VendorReturnWindowTest, SearchFindsWithinThePeriodAndClearsTheBoxes)
{
    addReturn(QStringLiteral("1"), QStringLiteral("03/01/26"), QStringLiteral("Acme Supply"), QStringLiteral("VI-3"),
              QStringLiteral("1.00"), QStringLiteral("Dallas"));
    addReturn(QStringLiteral("2"), QStringLiteral("03/05/26"), QStringLiteral("Bolt Supply"), QStringLiteral("VI-4"),
              QStringLiteral("2.00"), QStringLiteral("Tulsa"));
    // The name is stored with a backtick in place of the apostrophe. The search must turn a typed
    // apostrophe into the same character, or this return could not be found.
    addReturn(QStringLiteral("3"), QStringLiteral("03/07/26"), QStringLiteral("O`Neil Parts"), QStringLiteral("VI-3"),
              QStringLiteral("3.00"), QStringLiteral("DALLAS"));
    addReturn(QStringLiteral("4"), QStringLiteral("01/07/26"), QStringLiteral("Acme Supply"), QStringLiteral("VI-3"),
              QStringLiteral("4.00"), QStringLiteral("Dallas"));
    ScriptedDialogs dialogs;
    frmVendorReturns& w = openWindow();
    // VR-4 is from January and lies outside the period the window opens with, so three of the four
    // returns are listed and the last one is shown.
    EXPECT_EQ(w.LabelRecordCount->caption(), QStringLiteral("3 of 3"));
    EXPECT_EQ(w.TextVendorReturn->text(), QStringLiteral("VR-3"));

    struct Case {
        QList<QPair<const char*, const char*>> boxes;
        const char* position;
        const char* current;
    };
    // Text is matched anywhere within the column, so "cme" finds Acme and "03/05" finds a date by
    // its beginning. Several filled boxes narrow the result: Bolt Supply is in Tulsa, so together
    // with Dallas nothing is left.
    const Case cases[] = {
        {{{"ComboVendorNameSearch", "cme"}}, "1 of 1", "VR-1"},          // VR-4 lies outside the period
        {{{"TextCitySearch", "dallas"}}, "1 of 2", "VR-1"},              // letter case ignored
        {{{"ComboVendorNameSearch", "O'Neil"}}, "1 of 1", "VR-3"},       // cleaned when left, as stored
        {{{"ComboVendorNameSearch", "Bolt"}, {"TextCitySearch", "Dallas"}}, "0 of 0", ""}, // both must match
        {{{"TextInvoiceSearch", "VI-3"}}, "1 of 2", "VR-1"},
        {{{"TextDateCreatedSearch", "03/05"}}, "1 of 1", "VR-2"},
        {{{"TextCitySearch", " "}}, "0 of 0", ""},                        // nothing filled finds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // A search ends on the list page, so each case has to go back to the search tab first.
        w.TabStrip1->selectTab(2);
        QList<QWidget*> boxes;
        for (const auto& [name, text] : c.boxes) {
            QWidget* box = w.searchBox(QString::fromLatin1(name));
            ASSERT_NE(box, nullptr) << name;
            forms::TransactionForm::setBoxText(box, QString::fromLatin1(text));
            // Focus is given to each box so that it is later left again, since cleaning the typed
            // text happens on leaving and not on setText.
            box->setFocus();
            QApplication::processEvents();
            boxes << box;
        }
        // The click goes through the window as a real mouse click would, so the last box loses the
        // focus before the search reads it.
        qm::test::clickThroughWindow(w.CommandSearch);
        EXPECT_EQ(w.LabelRecordCount->caption(), QString::fromLatin1(c.position));
        EXPECT_EQ(w.TextVendorReturn->text(), QString::fromLatin1(c.current));
        EXPECT_EQ(w.ComboList->text(), QStringLiteral("Search Results"));
        EXPECT_EQ(w.frontPage(), w.FrameList);
        for (QWidget* box : boxes)
            EXPECT_EQ(forms::TransactionForm::boxText(box), QStringLiteral(" "));
    }
    // A wider period finds the older return too.
    pick(w.ComboTime, QStringLiteral("List All"));
    w.TabStrip1->selectTab(2);
    forms::TransactionForm::setBoxText(w.searchBox(QStringLiteral("ComboVendorNameSearch")), QStringLiteral("Acme"));
    w.CommandSearch->click();
    EXPECT_EQ(w.LabelRecordCount->caption(), QStringLiteral("1 of 2"));
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(VendorReturnWindowTest, SaveConflictSaysTheRowsChangedElsewhereAndKeepsTheTypedValues)
{
    ScriptedDialogs dialogs;
    frmVendorReturns& w = openWindow();
    w.CreateNewRecord();
    w.TextAddress->setText(QStringLiteral("9 Elm St"));
    w.TextSalesRep->setText(QStringLiteral("Pat"));
    // Written straight to the file after the window has read the row, this plays the part of the
    // other workstation. The window's copy is now out of date when it tries to save.
    db.execute(QStringLiteral("UPDATE VendorReturns SET Notes = 'other workstation' WHERE strNumber = '0000000001'"));

    dialogs.expect(changedElsewhereText(), QStringLiteral("Data Edit/Save"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(w.TextAddress->text(), QStringLiteral("9 Elm St"));
    EXPECT_EQ(w.TextSalesRep->text(), QStringLiteral("Pat"));
    EXPECT_FALSE(w.TextAddress->isLocked()) << "nobody holds the file: it stays editable";
    EXPECT_TRUE(w.headerRecordset().hasPendingChanges());
    // The address is still blank in the file and the other workstation's note is intact: the
    // refused save wrote none of its columns.
    EXPECT_EQ(stored(QStringLiteral("SELECT Address FROM VendorReturns")), QStringLiteral(" "));
    EXPECT_EQ(stored(QStringLiteral("SELECT Notes FROM VendorReturns")), QStringLiteral("other workstation"));
    // Still on File/Edit; closing asks about the refused edits, No drops them.
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
    // Closing must not drop the pending edits silently. Answering No gives them up and lets the
    // window close, which unload reports as true.
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo);
    EXPECT_TRUE(w.unload());
}

TEST_F(VendorReturnWindowTest, NewReturnStaysShownWhenThePeriodLeavesOutToday)
{
    addReturn(QStringLiteral("1"), QStringLiteral("01/10/26"), QStringLiteral("Acme Supply"), QStringLiteral(" "),
              QStringLiteral("1.00"));
    ScriptedDialogs dialogs;
    frmVendorReturns& w = openWindow();
    // The period leaves out both the January return and the one about to be made, which is dated
    // 03/15/26. Showing the new return therefore cannot depend on the period's list containing it.
    pick(w.ComboTime, QStringLiteral("Last Month"));
    w.CreateNewRecord();
    // The number follows from the stored returns and not from those listed; otherwise the hidden
    // January return's number would be given out twice.
    EXPECT_EQ(w.TextVendorReturn->text(), QStringLiteral("VR-2"));
    EXPECT_EQ(w.TextCountry->text(), QStringLiteral("USA"));
    // A new return starts with four item rows, numbered up to 0004, and each carries a date from
    // the start even though nothing has been typed.
    EXPECT_EQ(w.itemRecordset().recordCount(), 4);
    EXPECT_EQ(stored(QStringLiteral("SELECT DateItem FROM VendorReturnItems WHERE VendorReturn = '0000000002' "
                                    "AND strNumber = '0004'")),
              QStringLiteral("03/15/26"));
}

TEST_F(VendorReturnWindowTest, AppendedRowTakesOneMoreThanTheLargestStoredLineNumber)
{
    ScriptedDialogs dialogs;
    frmVendorReturns& w = openWindow();
    w.CreateNewRecord();
    // These two statements leave 0001, 0002 and 0007. Counting the rows would give 0004 as the
    // next number, while the largest plus one gives 0008, so the two ways of numbering can be told
    // apart.
    db.execute(QStringLiteral("UPDATE VendorReturnItems SET strNumber = '0007' WHERE strNumber = '0003'"));
    db.execute(QStringLiteral("DELETE FROM VendorReturnItems WHERE strNumber = '0004'"));
    w.TabStrip1->selectTab(1);
    ui::DataGrid* grid = w.DataGrid2;
    // The grid line after the last record is the empty one; typing there appends a row, and the
    // row gets its number at once, before the save.
    const int blankLine = w.itemRecordset().recordCount();
    typeCell(grid, blankLine, QStringLiteral("Description"), QStringLiteral("Extra"));
    EXPECT_EQ(cell(grid, blankLine, QStringLiteral("strNumber")), QStringLiteral("0008"));
    w.TabStrip1->selectTab(0);
    // The line numbers are text, and max() still picks the highest one because they are all padded
    // to four digits.
    EXPECT_EQ(stored(QStringLiteral("SELECT max(strNumber) FROM VendorReturnItems WHERE VendorReturn = '0000000001'")),
              QStringLiteral("0008"));
    EXPECT_EQ(stored(QStringLiteral("SELECT Description FROM VendorReturnItems WHERE strNumber = '0008'")),
              QStringLiteral("Extra"));
}

TEST_F(VendorReturnWindowTest, MissingVendorAndVendorItemAreOfferedAndCutToTheirColumns)
{
    ScriptedDialogs dialogs;
    frmVendorReturns& w = openWindow();
    w.CreateNewRecord();
    // Setting the name marks both the vendor and the header as changed. The capitals are only
    // added when the box is left, which is why the focus goes into the box and out again below.
    w.ComboVendorName->setText(QStringLiteral("zeta parts"));
    EXPECT_TRUE(w.PartyChanged);
    EXPECT_TRUE(w.HeaderChanged);
    w.TextPostalCode->setText(QString(30, u'9')); // the box types 24
    w.TextNotes->setText(QStringLiteral("call first"));
    w.ComboVendorName->setFocus();
    w.TextAddress->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w.ComboVendorName->text(), QStringLiteral("Zeta Parts"));
    EXPECT_EQ(w.TextPostalCode->text().size(), 24);

    // The save finds no vendor of this name and asks. After Yes the new vendor's file is filled
    // from the return's boxes, including the notes and the postal code already cut to 24
    // characters.
    dialogs.expect(QStringLiteral("Vendor File does not exist.\r\nDo you want to Create a New Vendor File?"),
                   QStringLiteral("Vendor File"), ui::vbYes, ui::vbYesNo + ui::vbExclamation);
    w.TabStrip1->selectTab(0);
    EXPECT_TRUE(dialogs.allAnswered());
    const QString v = QStringLiteral("SELECT %1 FROM Vendors WHERE CompanyName = 'Zeta Parts'");
    EXPECT_EQ(stored(v.arg("strNumber")), QStringLiteral("0000000002"));
    EXPECT_EQ(stored(v.arg("PostalCode")), QString(24, u'9'));
    EXPECT_EQ(stored(v.arg("Notes")), QStringLiteral("call first"));

    // An item name typed into the grid that VendorItems lacks; No stores nothing.
    w.TabStrip1->selectTab(1);
    dialogs.expect(QStringLiteral("Vendor Item File does not exist.\r\nDo you want to Create a New Vendor Item File?"),
                   QStringLiteral("Vendor Item File"), ui::vbNo);
    // The question about an unknown item comes as soon as the cell is entered and does not wait
    // for the save, so it is answered before any tab is changed.
    typeCell(w.DataGrid2, 1, QStringLiteral("ItemName"), QStringLiteral("Wing nut"));
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VendorItems")), 1);
}

} // namespace qm::purchasing::test

namespace qm::purchasing::test {

namespace {

// Under a lock that outlasts the connection's wait, a command waits once:
// the user hears "Database Locked" once, while the other workstation still
// holds the file, and keeps everything typed.
// Whether the other workstation lets reads through or not.
class VendorReturnLockWait : public VendorReturnWindowTest,
                             public ::testing::WithParamInterface<qm::test::WriteLock::Kind> {
protected:
    // As a member of the test object this is built before SetUp and destroyed after TearDown, so
    // it covers the whole of each test.
    qm::test::RealLockWaits realWaits;
};

TEST_P(VendorReturnLockWait, ASaveUnderALongLockWaitsOnceAndSaysSoOnceBeforeTheLockIsGone)
{
    addVendorInvoice(QStringLiteral("1"), QStringLiteral("06/01/26"), QStringLiteral("Bolt Supply"),
                     QStringLiteral("40.00"));
    // Dated today, so that the period the window opens with lists it on whatever day the test is
    // run.
    addReturn(QStringLiteral("1"), us::displayDate(us::today()), QStringLiteral("Bolt Supply"),
              QStringLiteral("VI-1"), QStringLiteral("5.00"));
    qm::test::ScriptedDialogs dialogs;
    frmVendorReturns& w = openWindow();
    qm::test::clickTab(w.TabStrip1, 1);
    ASSERT_EQ(w.frontPage(), w.FrameFile);
    // A note and a quantity: the return, its rows and the paid and due of
    // the invoice it returns against are written.
    qm::test::typeOver(w.TextNotes, QStringLiteral("lock8"));
    // The quantity is still being typed when the tab is clicked.
    qm::test::clickCell(w.DataGrid2, 0, column(w.DataGrid2, QStringLiteral("Quantity")));
    qm::test::typeKeys(w.DataGrid2, QStringLiteral("2"));
    // An open editor proves that the quantity has not yet been taken into the row. The tab click
    // must then finish the cell and save in one go, and neither step may report the lock on its
    // own.
    ASSERT_NE(w.DataGrid2->editor(), nullptr);
    qm::test::expectOneWaitSaidWhileHeld(dialogs, dbPath, GetParam(), true,
                                         [&] { qm::test::clickTab(w.TabStrip1, 0); });
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(w.TextNotes->text(), QStringLiteral("lock8"));
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("Quantity")), QStringLiteral("2"));
    // The lock is gone by now, and the same click made again must save everything without the user
    // typing anything a second time.
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(w.frontPage(), w.FrameList);
    EXPECT_EQ(stored(QStringLiteral("SELECT Notes FROM VendorReturns")), QStringLiteral("lock8"));
    // The total was 5.00 before. The value stored now reflects the quantity that was still in the
    // editor when the lock was met.
    EXPECT_EQ(stored(QStringLiteral("SELECT TotalAmnt FROM VendorReturns")), QStringLiteral("10.00"));
}

// The vendor invoices to pick from, asked for while another workstation
// holds the file so that not even reads go through: "Database Locked" once,
// no list of nothing; once the lock is gone the same click lists them.
TEST_F(VendorReturnWindowTest, ThePickerUnderALockThatStopsReadsSaysSoOnceAndListsOnceTheLockIsGone)
{
    addVendorInvoice(QStringLiteral("1"), QStringLiteral("06/01/26"), QStringLiteral("Bolt Supply"),
                     QStringLiteral("40.00"));
    addReturn(QStringLiteral("1"), us::displayDate(us::today()), QStringLiteral("Bolt Supply"), QStringLiteral(" "),
              QStringLiteral("5.00"));
    qm::test::ScriptedDialogs dialogs;
    frmVendorReturns& w = openWindow();
    qm::test::clickTab(w.TabStrip1, 1);
    {
        // The lock lives only inside this block. It is released at the closing brace, before the
        // second click.
        qm::test::WriteLock lock(dbPath, qm::test::WriteLock::Exclusive);
        dialogs.expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK,
                       ui::vbOKOnly + ui::vbInformation);
        qm::test::clickThroughWindow(w.CommandInvoices);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.shown().size(), 1);
        // An empty list would look as if the vendor had no invoices, so after a failed read the
        // list must stay closed.
        EXPECT_FALSE(w.ListInvoices->isVisible());
    }
    qm::test::clickThroughWindow(w.CommandInvoices);
    EXPECT_TRUE(w.ListInvoices->isVisible());
    ASSERT_EQ(w.ListInvoices->listCount(), 2); // its heading, VI-1
    EXPECT_TRUE(w.ListInvoices->list(1).contains(QStringLiteral("VI-1")));
}

// Each kind of lock runs the save test once, and the generator puts the kind into the test's name
// so a failure shows which lock was held.
INSTANTIATE_TEST_SUITE_P(Locks, VendorReturnLockWait,
                         ::testing::Values(qm::test::WriteLock::Reserved, qm::test::WriteLock::Exclusive,
                                           qm::test::WriteLock::Reading),
                         [](const auto& info) { return std::string(qm::test::lockKindName(info.param)); });

} // namespace

} // namespace qm::purchasing::test
