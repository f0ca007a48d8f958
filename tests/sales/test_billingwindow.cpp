// The monthly billing window driven as a user: list, selection, print run
// with its questions, the footer editor's placement, and leaving.
#include "billing_company.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/ui_helpers.h"
#include "sales/billing.h"
#include "sales/frmmonthlybilling.h"
#include "forms/invoiceamounts.h"
#include "forms/invoiceprint.h"
#include "print/frmmessageedit.h"
#include "print/frmrtf.h"
#include "support/scripted_dialogs.h"

#include <QFontMetricsF>

#include <QApplication>
#include <QFontMetricsF>
#include <gtest/gtest.h>
#include <memory>

using namespace qm;
using namespace qm::sales;
using qm::ui::vbCancel;
using qm::ui::vbExclamation;
using qm::ui::vbNo;
using qm::ui::vbOK;
using qm::ui::vbOKCancel;
using qm::ui::vbOKOnly;
using qm::ui::vbYes;
using qm::ui::vbYesNoCancel;

namespace {

// Fixture for driving the real window against a company database. Message boxes are answered from
// a script in boxes, and printouts go to captions and documents instead of opening, so a test can
// compare what was asked with what was printed.
class BillingWindow : public billingtest::BillingCompany {
protected:
    // The base class comes first because the tests fill its database. The opener holds this
    // fixture's address, so TearDown has to remove it before the object goes away.
    void SetUp() override
    {
        BillingCompany::SetUp();
        boxes = std::make_unique<qm::test::ScriptedDialogs>();
        forms::setPrintoutOpener([this](const QString& caption, const QString& rtf) {
            captions << caption;
            documents << rtf;
        });
    }

    // The order matters: windows close and their deferred deletes run while the script and the
    // database still exist. Only then is the script checked for questions that were expected but
    // not asked, and the base class ends last.
    void TearDown() override
    {
        ui::closeAll();
        qm::test::flushDeletes();
        forms::setPrintoutOpener(nullptr);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(" / ").toStdString();
        boxes.reset();
        BillingCompany::TearDown();
    }

    // An invoice of one row making its total, and a payment receipt for
    // what it has no longer due that receipts of its number do not pay yet.
    void invoice(const QString& strNumber, const QString& number, const QString& customer,
                 const QString& due, const QString& total = QStringLiteral("100.00"))
    {
        // Due 40.00 of 100.00 means 60.00 was paid. Receipts already found for the display number
        // are taken off that, so a second invoice I-3 of 75.00 with 5.00 due needs 70.00, which
        // the first I-3 receipt covers, and gets no receipt of its own.
        const Money paid = Money::fromText(total) - Money::fromText(due);
        const Money unpaid = paid - forms::calculateTotalDue(db, number, total).paid;
        // TotalPaid holds the whole paid amount, not just the part for which a receipt is written
        // here, so that it agrees with TotalDue.
        insert("Invoices", {{"strNumber", strNumber}, {"Invoice", number}, {"DateSort", "20260201"},
                            {"DateCreated", "02/01/26"},
                            {"CustomerName", customer}, {"SubTotal", total}, {"TotalAmnt", total},
                            {"TotalPaid", forms::moneyText(paid)}, {"TotalDue", due}});
        // Items hang on the invoice's strNumber, not its display number. The display number goes
        // into the description so that a test can tell from the text whose items were printed.
        insert("InvoiceItems", {{"InvoiceNumber", strNumber}, {"strNumber", "0001"},
                                {"Description", "Part for " + number}, {"Quantity", "1"}, {"UnitPrice", total},
                                {"Amount", total}});
        if (!unpaid.isZero())
            pay(strNumber, number, unpaid);
    }

    // The receipt is tied to the invoice by display number, so it counts for each invoice carrying
    // that number. toInt drops the leading zeros: 0000000004 becomes R-4.
    void pay(const QString& strNumber, const QString& invoice, Money amount)
    {
        const QString text = forms::moneyText(amount);
        insert("Receipts", {{"strNumber", strNumber}, {"Receipt", "R-" + QString::number(strNumber.toInt())},
                            {"DateSort", "20260202"}, {"DateCreated", "02/02/26"},
                            {"ReceiptType", "Payment Receipt"}, {"Invoice", invoice}, {"SubTotal", text},
                            {"TotalAmnt", text}});
        insert("ReceiptItems", {{"ReceiptNumber", strNumber}, {"strNumber", "0001"}, {"Quantity", "1"},
                                {"UnitPrice", text}, {"Amount", text}});
    }

    // Inserts five invoices, but I-2 has 0.00 due and is not listed, which leaves four rows. I-4
    // goes in first so that the expected order I-1, I-3, I-4, I-5 cannot come from the order of
    // insertion.
    void fourInvoices()
    {
        invoice("0000000004", "I-4", "Dune Co", "40.00");
        invoice("0000000001", "I-1", "Acme Supply", "10.00");
        invoice("0000000002", "I-2", "Birch & Sons", "0.00");
        invoice("0000000003", "I-3", "Cedar Ltd", "30.00");
        invoice("0000000005", "I-5", "Elm Inc", "50.00");
    }

    // Goes through the shared instance, so a second call while the window is open returns the same
    // form with its list unchanged. Pending events are processed so that layout and showing are
    // done before a test measures or clicks.
    frmMonthlyBilling& open()
    {
        frmMonthlyBilling& w = ui::instance<frmMonthlyBilling>();
        w.showForm();
        QApplication::processEvents();
        return w;
    }

    static QStringList rows(frmMonthlyBilling& w)
    {
        QStringList out;
        for (int i = 0; i < w.ListInvoices->listCount(); ++i)
            out << w.ListInvoices->list(i);
        return out;
    }

    // Row indexes in ascending order, so tests can compare against a plain list whatever order the
    // rows were selected in.
    static QList<int> selected(frmMonthlyBilling& w)
    {
        QList<int> out;
        for (int i = 0; i < w.ListInvoices->listCount(); ++i)
            if (w.ListInvoices->isSelected(i))
                out << i;
        return out;
    }

    // Queue the expected boxes before the click, in the order they will appear: the click returns
    // only after the whole run, questions included, is over.
    void expectQuestion(const QString& label, ui::MsgBoxResult answer)
    {
        boxes->expect("Do you want to print billing for\r\n" + label + "?", "Print Billing", answer,
                      vbYesNoCancel);
    }
    // The caller passes the complete first line because its wording changes with the number: 1
    // monthly bill, 4 monthly bills.
    void expectCount(const QString& first, ui::MsgBoxResult answer)
    {
        boxes->expect(first + "\r\nDo you want to Start Printing?", "Monthly Billing", answer,
                      vbOKCancel + vbExclamation);
    }
    // Asked at the end of a print run and by the Cancel button. OK closes the window, Cancel keeps
    // it open.
    void expectExit(ui::MsgBoxResult answer)
    {
        boxes->expect("Do you want to exit Monthly Billing?", "Monthly Billing", answer,
                      vbOKCancel + vbExclamation);
    }
    // The question shows the number padded to 15 characters, so I-1 is followed by 12 blanks
    // before the customer name.
    static QString label(const char* number, const char* customer)
    {
        return QString::fromLatin1(number).leftJustified(15, ' ') + QString::fromLatin1(customer);
    }

    // Held by pointer so that its life can be bounded inside SetUp and TearDown instead of
    // spanning the whole fixture object.
    std::unique_ptr<qm::test::ScriptedDialogs> boxes;
    // Filled in step with documents: the same index in both lists belongs to the same printout.
    QStringList captions;
    QStringList documents;
};

TEST_F(BillingWindow, ListsAmountsDueWithNothingSelected)
{
    fourInvoices();
    frmMonthlyBilling& w = open();
    EXPECT_EQ(w.caption(), "Monthly Billing");
    const QStringList r = rows(w);
    ASSERT_EQ(r.size(), 4);
    // The blanks fill fixed columns: 12 complete the 15 of the number, 14 complete the 25 of the
    // customer, and 11 and 12 push the amounts to the right edge of 17 each.
    EXPECT_EQ(r[0], "02/01/26 I-1" + QString(12, ' ') + "Acme Supply" + QString(14 + 11, ' ') + "100.00"
                        + QString(12, ' ') + "10.00");
    EXPECT_TRUE(r[3].contains("Elm Inc"));
    EXPECT_TRUE(selected(w).isEmpty());
    EXPECT_EQ(w.ListInvoices->objectName(), "ListInvoices");
    EXPECT_EQ(w.Label1->caption(), "Select Invoices with Amount Due that you want to have printed.");
    EXPECT_EQ(w.CommandPrintAll->text(), "&Start Printing Monthly Bills");
}

// Each heading starts where the first character of its field is drawn in
// the list below it, however wide a character of the list's font is.
TEST_F(BillingWindow, EachHeadingStandsOverItsField)
{
    fourInvoices();
    frmMonthlyBilling& w = open();
    const QFontMetricsF list(w.ListInvoices->font());
    // Positions are taken relative to the first heading, so the margin between window and list
    // does not enter the comparison.
    const int left = w.Label2->mapTo(&w, QPoint(0, 0)).x();
    int chars = 0;
    // The widths are those of the list line: date with its blank 9, number 15, customer 25, two
    // amounts 17 each. Summed up they put the headings at characters 0, 9, 24, 49 and 66.
    for (auto [heading, width] : {std::pair{w.Label2, 9}, std::pair{w.Label3, 15}, std::pair{w.Label4, 25},
                                  std::pair{w.Label5, 17}, std::pair{w.Label6, 17}}) {
        SCOPED_TRACE(heading->caption().toStdString());
        const qreal field = list.horizontalAdvance(QString(chars, u'0'));
        // Widgets sit on whole pixels while the text width is fractional, hence the tolerance of
        // one pixel.
        EXPECT_NEAR(heading->mapTo(&w, QPoint(0, 0)).x() - left, field, 1.0);
        chars += width;
    }
}

// No invoices are inserted, so the list is empty. The run ends after this one message, without a
// count or an exit question.
TEST_F(BillingWindow, NothingSelected)
{
    frmMonthlyBilling& w = open();
    EXPECT_EQ(w.ListInvoices->listCount(), 0);
    boxes->expect("No Invoices were selected.\r\nPlease select invoices to be billed.", "Monthly Billing", vbOK,
                  vbOKOnly + vbExclamation);
    w.CommandPrintAll->click();
    EXPECT_TRUE(captions.isEmpty());
}

// A No skips just that statement: I-3 is missing from the output, yet I-4 and I-5 are still asked
// and printed.
TEST_F(BillingWindow, AnswersDecideWhichStatementsOpen)
{
    fourInvoices();
    frmMonthlyBilling& w = open();
    w.CommandSelectAll->click();
    EXPECT_EQ(selected(w), (QList<int>{0, 1, 2, 3}));

    expectCount("4 monthly bills will be printed.", vbOK);
    expectQuestion(label("I-1", "Acme Supply"), vbYes);
    expectQuestion(label("I-3", "Cedar Ltd"), vbNo);
    expectQuestion(label("I-4", "Dune Co"), vbYes);
    expectQuestion(label("I-5", "Elm Inc"), vbYes);
    // Answering Cancel here keeps the window open, which the checks at the end of the test depend
    // on.
    expectExit(vbCancel);
    w.CommandPrintAll->click();

    EXPECT_EQ(captions, (QStringList{"Invoice # I-1", "Invoice # I-4", "Invoice # I-5"}));
    ASSERT_EQ(documents.size(), 3);
    EXPECT_TRUE(documents[0].contains("Part for I-1 "));
    EXPECT_FALSE(documents[0].contains("Part for I-4"));
    EXPECT_TRUE(documents[1].contains("BILLING"));
    // The window stays with its list and selection.
    EXPECT_TRUE(ui::hasInstance<frmMonthlyBilling>());
    // Refusing to leave after a run keeps the selection, unlike refusing after the Cancel button,
    // which clears it.
    EXPECT_EQ(selected(w), (QList<int>{0, 1, 2, 3}));
}

TEST_F(BillingWindow, CancelStopsLaterRowsButNotTheSameNumber)
{
    fourInvoices();
    // A second invoice carrying the display number I-3, which the first
    // one's receipt pays as well: 75.00 less 70.00.
    invoice("0000000006", "I-3", "Cedar Ltd", "5.00", "75.00");
    frmMonthlyBilling& w = open();
    // Row 3 is I-5 and stays unselected; the second I-3 is row 4. Without five rows the indexes
    // below would point at other invoices.
    ASSERT_EQ(w.ListInvoices->listCount(), 5);
    // I-1, I-3 (first), I-4, I-3 (second)
    for (int i : {0, 1, 2, 4})
        w.ListInvoices->setSelected(i, true);

    expectCount("4 monthly bills will be printed.", vbOK);
    expectQuestion(label("I-1", "Acme Supply"), vbNo);
    // The first I-3 row: two invoices, both asked although the first answer
    // is Cancel.
    expectQuestion(label("I-3", "Cedar Ltd"), vbCancel);
    // Yes still prints this one, because the Cancel takes effect only after the current row. I-4
    // and the second I-3 row then raise no question, although the count announced four bills.
    expectQuestion(label("I-3", "Cedar Ltd"), vbYes);
    expectExit(vbOK);
    w.CommandPrintAll->click();
    // A closed window is deleted later, so the deletes must run before asking whether an instance
    // is left.
    qm::test::flushDeletes();

    EXPECT_EQ(captions, (QStringList{"Invoice # I-3"}));
    ASSERT_EQ(documents.size(), 1);
    // 5.00 identifies the second invoice; the first I-3 has 30.00 due and was the one answered
    // with Cancel.
    EXPECT_TRUE(documents[0].contains(QString(48, ' ') + "TOTAL DUE  " + QString(6, ' ') + "5.00"));
    EXPECT_FALSE(ui::hasInstance<frmMonthlyBilling>());
}

// Cancel at the count ends the run before any statement or exit question, and row 2 stays
// selected.
TEST_F(BillingWindow, CancelOnTheCountAsksNothingMore)
{
    fourInvoices();
    frmMonthlyBilling& w = open();
    w.ListInvoices->setSelected(2, true);
    expectCount("1 monthly bill will be printed.", vbCancel);
    w.CommandPrintAll->click();
    EXPECT_TRUE(captions.isEmpty());
    EXPECT_EQ(selected(w), (QList<int>{2}));
}

// The count comes from the selected rows and still says 4, while the deleted I-4 raises no
// question. The run does not stop there but goes on to I-5.
TEST_F(BillingWindow, InvoiceGoneSinceTheListWasLoaded)
{
    fourInvoices();
    frmMonthlyBilling& w = open();
    db.execute("DELETE FROM Invoices WHERE Invoice = ?", {"I-4"});
    db.execute("DELETE FROM InvoiceItems WHERE InvoiceNumber = ?", {"0000000004"});
    w.CommandSelectAll->click();
    expectCount("4 monthly bills will be printed.", vbOK);
    expectQuestion(label("I-1", "Acme Supply"), vbNo);
    expectQuestion(label("I-3", "Cedar Ltd"), vbNo);
    expectQuestion(label("I-5", "Elm Inc"), vbNo);
    expectExit(vbCancel);
    w.CommandPrintAll->click();
    EXPECT_TRUE(captions.isEmpty());
}

// The same button is pressed twice: refusing to leave clears the selection and keeps the window,
// agreeing closes it.
TEST_F(BillingWindow, CancelButtonClearsTheSelection)
{
    fourInvoices();
    frmMonthlyBilling& w = open();
    w.CommandSelectAll->click();
    expectExit(vbCancel);
    w.CommandCancel->click();
    EXPECT_TRUE(selected(w).isEmpty());
    EXPECT_TRUE(ui::hasInstance<frmMonthlyBilling>());

    expectExit(vbOK);
    w.CommandCancel->click();
    qm::test::flushDeletes();
    EXPECT_FALSE(ui::hasInstance<frmMonthlyBilling>());
}

TEST_F(BillingWindow, ReopeningReloadsTheList)
{
    fourInvoices();
    frmMonthlyBilling& w = open();
    EXPECT_EQ(w.ListInvoices->listCount(), 4);
    // I-5 paid in full at another workstation.
    pay("0000000015", "I-5", Money::fromText("50.00"));
    // The receipt alone does not touch the invoice row. This call stores the new figures: 50.00
    // from the setup plus 50.00 now pays the full 100.00, so I-5 drops out of the next load.
    forms::storeInvoicePaidDue(db, "I-5");
    // Shown again while open: the list stays as loaded.
    EXPECT_EQ(open().ListInvoices->listCount(), 4);
    // The window must really be gone before the next open, or the old instance with its old list
    // would come back. The reference w must not be used after this.
    w.unload();
    qm::test::flushDeletes();
    EXPECT_EQ(open().ListInvoices->listCount(), 3);
}

TEST_F(BillingWindow, MessageSettingsOpenTheFooterEditorBesideTheWindow)
{
    frmMonthlyBilling& w = open();
    w.moveTwips(600, 300);
    w.CommandSettings->click();
    QApplication::processEvents();
    // Has to stop the test on failure: asking for the instance below would otherwise create the
    // editor and hide that the button did not.
    ASSERT_TRUE(ui::hasInstance<print::frmMessageEdit>());
    print::frmMessageEdit& editor = ui::instance<print::frmMessageEdit>();
    EXPECT_EQ(editor.caption(), "Monthly Billing - Message Edit");
    // Twips land on whole pixels.
    EXPECT_NEAR(editor.topTwips(), w.topTwips() + 1600, ui::TwipsPerPixel);
    EXPECT_NEAR(editor.leftTwips(), w.leftTwips() + 1720, ui::TwipsPerPixel);
    // Without a file the editor proposes its own lines.
    EXPECT_EQ(editor.Text2->text(), "Premium is due upon delivery or date of policy");
}

TEST_F(BillingWindow, StatementOpensInADocumentWindow)
{
    // Removes the recorder set in SetUp, so the statement takes the normal way into a document
    // window.
    forms::setPrintoutOpener(nullptr);
    fourInvoices();
    frmMonthlyBilling& w = open();
    w.ListInvoices->setSelected(0, true);
    expectCount("1 monthly bill will be printed.", vbOK);
    expectQuestion(label("I-1", "Acme Supply"), vbYes);
    expectExit(vbCancel);
    w.CommandPrintAll->click();

    QList<print::frmRTF*> opened;
    // The billing window is loaded as well, so the forms are filtered by type before counting.
    for (ui::Form* f : ui::loadedForms())
        if (auto* doc = qobject_cast<print::frmRTF*>(f))
            opened << doc;
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0]->caption(), "Invoice # I-1");
    EXPECT_TRUE(opened[0]->textRTF().startsWith(R"({\rtf1\ansi\deff0\deftab720)"));
    EXPECT_TRUE(opened[0]->text().contains("BILLING"));
    // Nobody edited the printout: it closes without asking.
    EXPECT_TRUE(opened[0]->unload());
}

} // namespace
