// A save refused under another workstation's lock keeps the document window
// where it is with everything typed, header and rows; the same click after
// the lock is gone stores exactly what is shown. Driven over the six
// document windows, which share their form.
#include "sales/invoices_fixture.h"

#include <QMdiSubWindow>

#include "platform/savefailure.h"
#include "purchasing/frmvendorinvoices.h"
#include "purchasing/frmvendorpurchaseorders.h"
#include "purchasing/frmvendorreturns.h"
#include "sales/frmcreditmemos.h"
#include "sales/frmreceipts.h"
#include "platform/leave_paths.h"
#include "support/write_lock.h"

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;
using qm::test::WriteLock;

// Typed fixture, instantiated once per window class. A test queues the dialog answers it expects,
// then clicks, then compares both the window and the tables. documentTyped leaves a new document
// on the File/Edit tab with edits not yet saved, and the expect helpers describe its two possible
// outcomes: still on screen with blank rows in the database, or stored as typed.
template <class W>
class RefusedDocumentSave : public InvoiceWindowTest {
protected:
    // Queues one OK for one lock message, so call it once before each click that is to be refused.
    // Where another question comes up first, queue that question's answer before this one.
    static void expectLocked(ScriptedDialogs& dialogs)
    {
        dialogs.expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK,
                       ui::vbOKOnly + ui::vbInformation);
    }

    // A new document by the New button, a note and one item row typed.
    W& documentTyped(ScriptedDialogs& dialogs)
    {
        W& w = openDocumentWindow<W>();
        // The answer has to be queued before the click, because the question comes up while the
        // click is being handled.
        expectNewQuestion(dialogs, w);
        qm::test::clickThroughWindow(w.CommandNew);
        EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
        qm::test::typeOver(w.TextNotes, QStringLiteral("call first"));
        typeCell(w.DataGrid2, 0, QStringLiteral("Description"), QStringLiteral("Bolts"));
        // Quantity 2 times UnitPrice 5 gives the Amount of 10.00 that the later checks look for;
        // change these together.
        typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("2"));
        typeCell(w.DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("5"));
        typeAccountWhereAsked(w.DataGrid2, 0);
        return w;
    }

    // Reads one header column of document 0000000001, so it only fits tests whose document is the
    // first one made. Column and table names are put into the text because SQL cannot bind
    // identifiers as parameters.
    QString header(const forms::NewDocumentSpec& doc, const char* column)
    {
        return stored(QStringLiteral("SELECT %1 FROM %2 WHERE strNumber = '0000000001'")
                          .arg(QLatin1String(column), doc.headerTable));
    }
    // Reads the first item row. Rows belong to a document through the link column named in the
    // spec, while strNumber here counts the row within it.
    QString firstItem(const forms::NewDocumentSpec& doc, const char* column)
    {
        return stored(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '0000000001' AND strNumber = '0001'")
                          .arg(QLatin1String(column), doc.itemTable, doc.itemLink));
    }

    // The window still shows the document on File/Edit as typed.
    void expectStillShown(W& w, const QString& total)
    {
        EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
        EXPECT_EQ(w.frontPage(), w.FrameFile);
        EXPECT_EQ(w.TextNotes->text(), QStringLiteral("call first"));
        EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("Description")), QStringLiteral("Bolts"));
        EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("Amount")), QStringLiteral("10.00"));
        EXPECT_EQ(w.TextTotalAmnt->text(), total);
        // The window must also remember that a save was refused; the question on closing is tested
        // from this state.
        EXPECT_TRUE(w.hasRefusedEdits());
    }

    // Nothing of the document's edits is stored.
    void expectNothingStored(const forms::NewDocumentSpec& doc)
    {
        // New has already stored the header and a blank item row before the lock is taken, so
        // unsaved columns hold a single space rather than being absent.
        EXPECT_EQ(header(doc, "Notes"), QStringLiteral(" "));
        EXPECT_EQ(firstItem(doc, "Description"), QStringLiteral(" "));
        EXPECT_EQ(firstItem(doc, "Amount"), QStringLiteral(" "));
    }

    void expectStored(const forms::NewDocumentSpec& doc, const QString& total)
    {
        EXPECT_EQ(header(doc, "Notes"), QStringLiteral("call first"));
        EXPECT_EQ(header(doc, "TotalAmnt"), total);
        EXPECT_EQ(firstItem(doc, "Description"), QStringLiteral("Bolts"));
        EXPECT_EQ(firstItem(doc, "Quantity"), QStringLiteral("2"));
        EXPECT_EQ(firstItem(doc, "Amount"), QStringLiteral("10.00"));
    }
};

using DocumentWindows =
    ::testing::Types<frmInvoices, frmCreditMemos, frmReceipts, purchasing::frmVendorPurchaseOrders,
                     purchasing::frmVendorInvoices, purchasing::frmVendorReturns>;
TYPED_TEST_SUITE(RefusedDocumentSave, DocumentWindows);

TYPED_TEST(RefusedDocumentSave, ATabClickUnderALockStaysAndTheSameClickLaterStoresWhatIsShown)
{
    ScriptedDialogs dialogs;
    auto& w = this->documentTyped(dialogs);
    const forms::NewDocumentSpec doc = w.spec().document;
    // Taken from the window before the lock, so the same text can be compared with both the screen
    // and the stored TotalAmnt.
    const QString total = w.TextTotalAmnt->text();
    // Locked only now, since New itself has to write to the database.
    WriteLock lock(this->dbPath);

    // Every tab, clicked again and again while the lock is held: the
    // message each time, the page and everything on it stay.
    for (const int tab : {0, 2, 0}) {
        SCOPED_TRACE(tab);
        this->expectLocked(dialogs);
        qm::test::clickTab(w.TabStrip1, tab);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        this->expectStillShown(w, total);
        this->expectNothingStored(doc);
    }

    lock.release();
    // No lock message is queued this time, so the save has to go through without one.
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 0);
    EXPECT_EQ(w.frontPage(), w.FrameList);
    EXPECT_FALSE(w.hasRefusedEdits());
    this->expectStored(doc, total);
    // Checks both recordsets, as header and item rows are held separately and either could keep an
    // edit behind.
    EXPECT_FALSE(w.itemRecordset().hasPendingChanges());
    EXPECT_FALSE(w.headerRecordset().hasPendingChanges());
}

TYPED_TEST(RefusedDocumentSave, ClosingWithRefusedEditsAsksAndEachAnswerDoesWhatItSays)
{
    ScriptedDialogs dialogs;
    auto& w = this->documentTyped(dialogs);
    // The tables are read once the window is gone too.
    const forms::NewDocumentSpec doc = w.spec().document;
    const QString total = w.TextTotalAmnt->text();
    WriteLock lock(this->dbPath);
    this->expectLocked(dialogs);
    // This refused click puts the window into the state in which closing asks about refused edits.
    qm::test::clickTab(w.TabStrip1, 0);

    // The cases run in order on one window. Yes without the lock must stay last, because it closes
    // the window and the lock is not taken again.
    struct Case {
        const char* name;
        ui::MsgBoxResult answer;
        bool lockHeld;
    } cases[] = {
        {"Yes while the lock is held: refused again, the window stays", ui::vbYes, true},
        {"Cancel: the window stays as it is", ui::vbCancel, true},
        {"Cancel again: the very next click asked", ui::vbCancel, true},
        {"Yes once the lock is gone: stored and closed", ui::vbYes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.lockHeld)
            lock.release();
        dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, c.answer, ui::vbYesNoCancel + ui::vbExclamation);
        // Yes tries the save again, so under the lock a second box follows the question. Cancel
        // tries nothing and brings up only the question.
        if (c.lockHeld && c.answer == ui::vbYes)
            this->expectLocked(dialogs);
        // A click on the frame's close box, each one asking.
        qm::test::clickCloseBoxOf(&w);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        // After the last case the window is gone and w refers to nothing, so w is used only while
        // the lock is held.
        if (c.lockHeld) {
            // An assert rather than an expect: if the window had closed, the next lines would use
            // a dead reference.
            ASSERT_TRUE(ui::hasInstance<TypeParam>());
            this->expectStillShown(w, total);
            this->expectNothingStored(doc);
        }
    }
    EXPECT_FALSE(ui::hasInstance<TypeParam>());
    this->expectStored(doc, total);
}

TYPED_TEST(RefusedDocumentSave, NoDiscardsTheRefusedEditsAndCloses)
{
    ScriptedDialogs dialogs;
    auto& w = this->documentTyped(dialogs);
    // The tables are read once the window is gone too.
    const forms::NewDocumentSpec doc = w.spec().document;
    {
        // The lock ends with this block, before the window is closed. What stays unstored
        // afterwards is therefore due to the answer No, not to the lock.
        WriteLock lock(this->dbPath);
        this->expectLocked(dialogs);
        qm::test::clickTab(w.TabStrip1, 0);
    }
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo);
    w.subWindow()->close();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_FALSE(ui::hasInstance<TypeParam>());
    this->expectNothingStored(doc);
}

TYPED_TEST(RefusedDocumentSave, NewUnderALockSaysSoAndLeavesTheWindowAsItWas)
{
    ScriptedDialogs dialogs;
    auto& w = this->documentTyped(dialogs);
    // Saves the document while nothing is locked, so New starts from the list with one stored
    // record and no refused edits.
    qm::test::clickTab(w.TabStrip1, 0);
    ASSERT_EQ(w.LabelRecordCount->caption(), QStringLiteral("1 of 1"));
    const QString table = w.spec().document.headerTable;

    WriteLock lock(this->dbPath);
    // Two boxes in this order: New asks its question first and meets the lock only after the OK.
    this->expectNewQuestion(dialogs, w);
    this->expectLocked(dialogs);
    qm::test::clickThroughWindow(w.CommandNew);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 0);
    EXPECT_EQ(w.LabelRecordCount->caption(), QStringLiteral("1 of 1"));
    // Counts the table as well as the caption, since a header row left by the refused New might
    // not show in the list.
    EXPECT_EQ(this->count(QStringLiteral("SELECT count(*) FROM %1").arg(table)), 1);

    // The same click once the lock is gone makes the document.
    lock.release();
    this->expectNewQuestion(dialogs, w);
    qm::test::clickThroughWindow(w.CommandNew);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
    // One document from the start and one from this click; a row left over from the refused
    // attempt would make it 3.
    EXPECT_EQ(this->count(QStringLiteral("SELECT count(*) FROM %1").arg(table)), 2);
}

} // namespace

} // namespace qm::sales::test
