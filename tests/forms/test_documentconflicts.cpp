// Two invoice windows on one invoice, each on a connection of its own (the
// file sees them as it sees two workstations; the words say which it was).
// Whatever each changes, after both saves the stored total
// equals the stored rows, and each change is kept, or the window that lost
// was told and its next save stores what it shows, consistent.
#include "sales/invoices_fixture.h"

#include <QMdiSubWindow>

#include "forms/transactionform.h"
#include "platform/savefailure.h"

#include <functional>
#include <memory>

namespace qm::sales::test {

namespace {

using qm::test::clickTab;
using qm::test::ScriptedDialogs;

class TwoInvoiceWindows : public InvoiceWindowTest {
protected:
    // An invoice of two rows (2 x 10.00 and 1 x 20.00) typed in A; B opens
    // it on File/Edit beside A, which shows it there too.
    void openBoth(ScriptedDialogs& dialogs)
    {
        a = &openWindow();
        expectNewQuestion(dialogs, *a);
        qm::test::clickThroughWindow(a->CommandNew);
        ASSERT_EQ(a->frontPage(), a->FrameFile);
        typeRow(*a, 0, "2", "10");
        typeRow(*a, 1, "1", "20");
        clickTab(a->TabStrip1, 0);
        ASSERT_EQ(stored(QStringLiteral("SELECT TotalAmnt FROM Invoices")), QStringLiteral("40.00"));
        clickTab(a->TabStrip1, 1);
        b = &ui::createNew<frmInvoices>();
        b->showForm();
        // Side by side, so that a click meant for one never lands on the other.
        QMdiSubWindow* frameA = a->subWindow();
        QMdiSubWindow* frameB = b->subWindow();
        frameB->move(frameA->geometry().right() + 8, frameA->y());
        qm::test::fitMainWindow(*b);
        clickTab(b->TabStrip1, 1);
        ASSERT_EQ(b->TextInvoice->text(), QStringLiteral("I-1"));
        ASSERT_EQ(cell(b->DataGrid2, 1, QStringLiteral("Amount")), QStringLiteral("20.00"));
    }

    // Both windows closed and the invoice gone, for the next case.
    void closeBothAndClear()
    {
        b->unload();
        b = nullptr;
        a->unload();
        qm::test::flushDeletes();
        db.execute(QStringLiteral("DELETE FROM InvoiceItems"));
        db.execute(QStringLiteral("DELETE FROM Invoices"));
    }

    void TearDown() override
    {
        if (b)
            b->unload();
        qm::test::flushDeletes();
        InvoiceWindowTest::TearDown();
    }

    static void typeRow(frmInvoices& w, int row, const char* quantity, const char* price)
    {
        typeCell(w.DataGrid2, row, QStringLiteral("Quantity"), QString::fromLatin1(quantity));
        if (price)
            typeCell(w.DataGrid2, row, QStringLiteral("UnitPrice"), QString::fromLatin1(price));
    }

    // The amounts of the item rows shown, and their sum.
    static Money shownRows(frmInvoices& w)
    {
        Money sum;
        for (int r = 0; r < w.itemRecordset().recordCount(); ++r)
            sum += Money::fromText(cell(w.DataGrid2, r, QStringLiteral("Amount")));
        return sum;
    }

    // The stored invoice's subtotal and total agree with its stored rows.
    void expectTotalsAgreeWithRows(const QString& number)
    {
        SCOPED_TRACE(number.toStdString());
        Money rows;
        const auto amounts =
            db.query(QStringLiteral("SELECT Amount FROM InvoiceItems WHERE InvoiceNumber = ?"), {number});
        for (const auto& r : amounts.rows)
            rows += Money::fromText(r.at(0).toString());
        const QString header = QStringLiteral("SELECT %1 FROM Invoices WHERE strNumber = ?");
        const auto money = [&](const char* column) { return Money::fromText(stored(header.arg(column), {number})); };
        EXPECT_EQ(money("SubTotal"), rows);
        EXPECT_EQ(money("TotalAmnt"), rows - money("Discount") + money("Shipping") + money("SalesTax"));
    }

    QString storedAmount(int line)
    {
        return stored(QStringLiteral("SELECT Amount FROM InvoiceItems WHERE InvoiceNumber = '0000000001' AND "
                                     "strNumber = ?"),
                      {QString::number(line).rightJustified(4, u'0')});
    }

    frmInvoices* a = nullptr;
    frmInvoices* b = nullptr;
};

// Each case: what A types and saves first, what B, which read the invoice
// before, types then; B's save is told of A's change, B then shows both, and
// its next save stores both.
TEST_F(TwoInvoiceWindows, BothChangesAreStoredAndTheTotalFollowsTheStoredRows)
{
    struct Case {
        const char* name;
        std::function<void(frmInvoices&)> first, second;
        QString said;             // to B: another window of this workstation changed it
        const char* rowOneShown;  // B's first row amount after it was told
        const char* notes;        // stored at the end
        const char* rowOne;
        const char* rowTwo;
    };
    const auto note = [](const char* text) {
        return [text](frmInvoices& w) { qm::test::typeOver(w.TextNotes, QString::fromLatin1(text)); };
    };
    const auto quantity = [](int row, const char* q) { return [row, q](frmInvoices& w) { typeRow(w, row, q, nullptr); }; };
    const auto price = [](int row, const char* p) {
        return [row, p](frmInvoices& w) { typeCell(w.DataGrid2, row, QStringLiteral("UnitPrice"), QString::fromLatin1(p)); };
    };
    const QString beside = qm::test::changedHereText();
    const Case cases[] = {
        {"different rows", quantity(0, "5"), quantity(1, "2"), beside, "50.00", " ", "50.00", "40.00"},
        // B's quantity is kept over A's, which is named: it is not shown.
        {"the same row", quantity(0, "5"), quantity(0, "3"),
         qm::test::changedHereCauseText() + ui::changedElsewhereAdvice({{QStringLiteral("Row 1 Quantity"), QStringLiteral("5")}}),
         "30.00", " ", "30.00", "20.00"},
        {"header in one, rows in the other", note("from A"), quantity(1, "2"), beside, "20.00", "from A", "20.00",
         "40.00"},
        {"rows in one, header in the other", quantity(1, "3"), note("from B"), beside, "20.00", "from B", "20.00",
         "60.00"},
        {"the header's note in both", note("from A"), note("from B"),
         qm::test::changedHereCauseText() + ui::changedElsewhereAdvice({{QStringLiteral("Notes"), QStringLiteral("from A")}}),
         "20.00", "from B", "20.00", "20.00"},
        // The row's amount is worked again from A's price and B's quantity.
        {"the price in one, the quantity of the same row in the other", price(0, "15"), quantity(0, "3"), beside,
         "45.00", " ", "45.00", "20.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        openBoth(dialogs);
        if (HasFatalFailure())
            return;
        // A stores its change; B, which read the invoice before, types its own.
        c.first(*a);
        clickTab(a->TabStrip1, 0);
        ASSERT_EQ(a->frontPage(), a->FrameList);
        c.second(*b);

        dialogs.expect(c.said, QStringLiteral("Data Edit/Save"), ui::vbOK);
        clickTab(b->TabStrip1, 0);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(b->frontPage(), b->FrameFile);
        // A's change is shown beside B's own, and the totals are those of the rows shown.
        EXPECT_EQ(cell(b->DataGrid2, 0, QStringLiteral("Amount")), QString::fromLatin1(c.rowOneShown));
        EXPECT_EQ(cell(b->DataGrid2, 1, QStringLiteral("Amount")), QString::fromLatin1(c.rowTwo));
        EXPECT_EQ(b->TextNotes->text(), QString::fromLatin1(c.notes));
        EXPECT_EQ(Money::fromText(b->TextSubTotal->text()), shownRows(*b));
        expectTotalsAgreeWithRows(QStringLiteral("0000000001"));

        clickTab(b->TabStrip1, 0);
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(b->frontPage(), b->FrameList);
        EXPECT_FALSE(b->hasRefusedEdits());
        EXPECT_EQ(storedAmount(1), QString::fromLatin1(c.rowOne));
        EXPECT_EQ(storedAmount(2), QString::fromLatin1(c.rowTwo));
        EXPECT_EQ(stored(QStringLiteral("SELECT Notes FROM Invoices")), QString::fromLatin1(c.notes));
        expectTotalsAgreeWithRows(QStringLiteral("0000000001"));

        closeBothAndClear();
    }
}

// A deletes the invoice while B types its note: B's save says so and asks;
// Yes stores it again whole, as shown, under its own number (free still);
// No lets it go.
TEST_F(TwoInvoiceWindows, AnInvoiceDeletedElsewhereIsStoredAgainWholeOrLetGo)
{
    for (const bool again : {true, false}) {
        SCOPED_TRACE(again ? "stored again" : "let go");
        ScriptedDialogs dialogs;
        openBoth(dialogs);
        if (HasFatalFailure())
            return;
        clickTab(a->TabStrip1, 0);
        dialogs.expect(forms::twoLines(a->spec().deleteLine1, a->spec().deleteLine2), a->spec().deleteTitle, ui::vbOK);
        qm::test::clickThroughWindow(a->CommandDelete);
        ASSERT_EQ(count(QStringLiteral("SELECT count(*) FROM Invoices")), 0);
        qm::test::typeOver(b->TextNotes, QStringLiteral("from B"));

        dialogs.expect(ui::deletedElsewhereQuestion(forms::kDeletedDocument), QStringLiteral("Data Edit/Save"),
                       again ? ui::vbYes : ui::vbNo, ui::vbYesNoCancel + ui::vbExclamation);
        clickTab(b->TabStrip1, 0);
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_FALSE(b->hasRefusedEdits());
        if (again) {
            // Whole, under its own number, and shown.
            EXPECT_EQ(stored(QStringLiteral("SELECT strNumber || '|' || Invoice || '|' || Notes FROM Invoices")),
                      QStringLiteral("0000000001|I-1|from B"));
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems WHERE InvoiceNumber = '0000000001'")), 4);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems WHERE InvoiceNumber <> '0000000001'")), 0);
            expectTotalsAgreeWithRows(QStringLiteral("0000000001"));
            EXPECT_EQ(stored(QStringLiteral("SELECT TotalAmnt FROM Invoices")), QStringLiteral("40.00"));
            EXPECT_EQ(b->frontPage(), b->FrameFile);
            EXPECT_EQ(b->TextInvoice->text(), QStringLiteral("I-1"));
            EXPECT_EQ(cell(b->DataGrid2, 1, QStringLiteral("Amount")), QStringLiteral("20.00"));
        } else {
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Invoices")), 0);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems")), 0);
            EXPECT_EQ(b->frontPage(), b->FrameList);
            EXPECT_EQ(b->headerRecordset().recordCount(), 0);
        }
        // Nothing is left to save: closing asks nothing.
        closeBothAndClear();
        EXPECT_TRUE(dialogs.allAnswered());
    }
}

// B lists the invoice, which another workstation deletes with its rows;
// B then opens it (its header as read, no rows left) and types a note:
// stored again, it is stored with the totals of the rows it has, none.
TEST_F(TwoInvoiceWindows, AnInvoiceStoredAgainWithoutItsRowsHasTheirTotals)
{
    ScriptedDialogs dialogs;
    openBoth(dialogs);
    if (HasFatalFailure())
        return;
    clickTab(b->TabStrip1, 0);
    db.execute(QStringLiteral("DELETE FROM InvoiceItems"));
    db.execute(QStringLiteral("DELETE FROM Invoices"));
    clickTab(b->TabStrip1, 1);
    ASSERT_EQ(b->frontPage(), b->FrameFile);
    ASSERT_EQ(b->itemRecordset().recordCount(), 0);
    qm::test::typeOver(b->TextNotes, QStringLiteral("from B"));
    dialogs.expect(ui::deletedElsewhereQuestion(forms::kDeletedDocument), QStringLiteral("Data Edit/Save"), ui::vbYes,
                   ui::vbYesNoCancel + ui::vbExclamation);
    clickTab(b->TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT Notes FROM Invoices")), QStringLiteral("from B"));
    const QString number = stored(QStringLiteral("SELECT strNumber FROM Invoices"));
    expectTotalsAgreeWithRows(number);
    EXPECT_EQ(Money::fromText(stored(QStringLiteral("SELECT TotalAmnt FROM Invoices"))), Money());
    EXPECT_EQ(Money::fromText(b->TextTotalAmnt->text()), Money());
}

// B deletes the invoice A changed after B read it: B shows it as A stored
// it (header and rows) and asks again. Yes deletes it whole as it is now;
// No keeps it as stored, and B's next delete, of what it now shows, takes
// it whole without asking.
TEST_F(TwoInvoiceWindows, ADeleteOfAnInvoiceChangedElsewhereShowsItAsStoredAndAsksAgain)
{
    for (const ui::MsgBoxResult answer : {ui::vbYes, ui::vbNo}) {
        SCOPED_TRACE(answer == ui::vbYes ? "Yes" : "No");
        ScriptedDialogs dialogs;
        openBoth(dialogs);
        if (HasFatalFailure())
            return;
        clickTab(b->TabStrip1, 0);
        typeRow(*a, 1, "3", nullptr);
        clickTab(a->TabStrip1, 0);
        ASSERT_EQ(stored(QStringLiteral("SELECT TotalAmnt FROM Invoices")), QStringLiteral("80.00"));
        ASSERT_EQ(b->headerRecordset().field(QStringLiteral("TotalAmnt")), QStringLiteral("40.00"));

        const QString question = forms::twoLines(b->spec().deleteLine1, b->spec().deleteLine2);
        dialogs.expect(question, b->spec().deleteTitle, ui::vbOK);
        QStringList shownAtQuestion;
        dialogs.expect(ui::changedBeforeDeleteQuestion(QStringLiteral("document")), QStringLiteral("Data Edit/Save"),
                       answer, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2);
        dialogs.whileShown([&] {
            shownAtQuestion << b->headerRecordset().field(QStringLiteral("TotalAmnt"))
                            << cell(b->DataGrid2, 1, QStringLiteral("Amount"));
        });
        qm::test::clickThroughWindow(b->CommandDelete);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(shownAtQuestion, (QStringList{"80.00", "60.00"}));
        if (answer == ui::vbYes) {
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Invoices")), 0);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems")), 0);
        } else {
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems WHERE Amount = '60.00'")), 1);
            expectTotalsAgreeWithRows(QStringLiteral("0000000001"));
            EXPECT_EQ(b->headerRecordset().field(QStringLiteral("TotalAmnt")), QStringLiteral("80.00"));
            EXPECT_FALSE(b->headerRecordset().hasPendingChanges());

            dialogs.expect(question, b->spec().deleteTitle, ui::vbOK);
            qm::test::clickThroughWindow(b->CommandDelete);
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Invoices")), 0);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems")), 0);
        }
        closeBothAndClear();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    }
}

// Another workstation changes or adds an item row of the invoice B shows,
// its header left alone: B's Delete shows the rows as stored now and asks
// again; No keeps them all, Yes deletes the invoice as it is now.
TEST_F(TwoInvoiceWindows, ADeleteOfAnInvoiceWhoseRowsChangedElsewhereShowsThemAndAsksAgain)
{
    struct Case {
        const char* name;
        const char* elsewhere;
        const char* shownRow2Description;
        int rowsStored;
    } cases[] = {
        {"a row changed", "UPDATE InvoiceItems SET Description = 'Changed there' WHERE strNumber = '0002'",
         "Changed there", 2},
        {"a row added",
         "INSERT INTO InvoiceItems (InvoiceNumber, strNumber, Description, Quantity, UnitPrice, Amount) "
         "VALUES ('0000000001', '0009', 'Added there', ' ', ' ', ' ')",
         nullptr, 3},
    };
    for (const Case& c : cases) {
        for (const ui::MsgBoxResult answer : {ui::vbNo, ui::vbYes}) {
            SCOPED_TRACE(std::string(c.name) + (answer == ui::vbYes ? ", Yes" : ", No"));
            ScriptedDialogs dialogs;
            openBoth(dialogs);
            if (HasFatalFailure())
                return;
            db.execute(QStringLiteral("DELETE FROM InvoiceItems WHERE Amount = ' ' OR Amount IS NULL"));
            clickTab(b->TabStrip1, 0);
            clickTab(b->TabStrip1, 1);
            ASSERT_EQ(b->itemRecordset().recordCount(), 2);
            clickTab(b->TabStrip1, 0);
            db.execute(QString::fromLatin1(c.elsewhere));

            dialogs.expect(forms::twoLines(b->spec().deleteLine1, b->spec().deleteLine2), b->spec().deleteTitle,
                           ui::vbOK);
            QStringList shownAtQuestion;
            dialogs.expect(ui::changedBeforeDeleteQuestion(QStringLiteral("document")),
                           QStringLiteral("Data Edit/Save"), answer,
                           ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2);
            dialogs.whileShown([&] {
                for (int r = 0; r < b->itemRecordset().recordCount(); ++r)
                    shownAtQuestion << cell(b->DataGrid2, r, QStringLiteral("Description")).trimmed();
            });
            qm::test::clickThroughWindow(b->CommandDelete);
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
            EXPECT_EQ(shownAtQuestion.size(), c.rowsStored) << shownAtQuestion.join(u'|').toStdString();
            EXPECT_TRUE(shownAtQuestion.contains(QLatin1String(c.shownRow2Description ? c.shownRow2Description
                                                                                       : "Added there")))
                << shownAtQuestion.join(u'|').toStdString();
            if (answer == ui::vbYes) {
                EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Invoices")), 0);
                EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems")), 0);
            } else {
                EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Invoices")), 1);
                EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems")), c.rowsStored);
            }
            closeBothAndClear();
        }
    }
}

// A deletes B's second row while B changes its quantity: B's save says the
// row was deleted elsewhere and asks; Yes stores it again as B shows it, No
// lets it go; either way the totals stored are those of the rows stored.
// (The invoice has the two rows typed and the blank rows New gave it.)
TEST_F(TwoInvoiceWindows, ARowDeletedElsewhereWhileChangedHereIsAskedForAndTheTotalsFollow)
{
    for (const bool again : {true, false}) {
        SCOPED_TRACE(again ? "stored again" : "let go");
        ScriptedDialogs dialogs;
        openBoth(dialogs);
        if (HasFatalFailure())
            return;
        const int rows = b->itemRecordset().recordCount();
        moveTo(a->DataGrid2, 1, QStringLiteral("Description"));
        dialogs.expect(forms::twoLines(a->spec().deleteItemLine1, a->spec().deleteItemLine2),
                       a->spec().deleteItemTitle, ui::vbOK);
        qm::test::pressKey(Qt::Key_Delete);
        ASSERT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        ASSERT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems WHERE Amount = '20.00'")), 1);
        ASSERT_EQ(stored(QStringLiteral("SELECT TotalAmnt FROM Invoices")), QStringLiteral("20.00"));
        typeRow(*b, 1, "3", nullptr);

        // A deleted it: the words say another window of this workstation.
        dialogs.expect(ui::deletedElsewhereQuestion(QStringLiteral("Row 2"), true), QStringLiteral("Data Edit/Save"),
                       again ? ui::vbYes : ui::vbNo, ui::vbYesNoCancel + ui::vbExclamation);
        dialogs.expect(qm::test::changedHereText(), QStringLiteral("Data Edit/Save"), ui::vbOK);
        clickTab(b->TabStrip1, 0);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(b->frontPage(), b->FrameFile);
        // What B shows now is what its next save stores, totals from the rows shown.
        EXPECT_EQ(b->itemRecordset().recordCount(), again ? rows : rows - 1);
        EXPECT_EQ(Money::fromText(b->TextSubTotal->text()), shownRows(*b));
        EXPECT_EQ(b->TextSubTotal->text(), QString::fromLatin1(again ? "80.00" : "20.00"));

        clickTab(b->TabStrip1, 0);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(b->frontPage(), b->FrameList);
        EXPECT_FALSE(b->hasRefusedEdits());
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems")), again ? rows : rows - 1);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM InvoiceItems WHERE Amount = '60.00'")), again ? 1 : 0);
        EXPECT_EQ(stored(QStringLiteral("SELECT TotalAmnt FROM Invoices")),
                  QString::fromLatin1(again ? "80.00" : "20.00"));
        expectTotalsAgreeWithRows(QStringLiteral("0000000001"));

        closeBothAndClear();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    }
}

// A deletes the invoice B shows; B's Delete then says it is gone already,
// deletes nothing else, and B's list no longer shows it.
TEST_F(TwoInvoiceWindows, ADeleteOfAnInvoiceDeletedElsewhereSaysSo)
{
    ScriptedDialogs dialogs;
    openBoth(dialogs);
    if (HasFatalFailure())
        return;
    // Another invoice, which no Delete here touches.
    addInvoice(QStringLiteral("7"), QStringLiteral("03/01/26"), QStringLiteral("Acme Supply"));
    clickTab(a->TabStrip1, 0);
    dialogs.expect(forms::twoLines(a->spec().deleteLine1, a->spec().deleteLine2), a->spec().deleteTitle, ui::vbOK);
    qm::test::clickThroughWindow(a->CommandDelete);
    ASSERT_EQ(count(QStringLiteral("SELECT count(*) FROM Invoices WHERE strNumber = '0000000001'")), 0);

    clickTab(b->TabStrip1, 0);
    dialogs.expect(forms::twoLines(b->spec().deleteLine1, b->spec().deleteLine2), b->spec().deleteTitle, ui::vbOK);
    dialogs.expect(forms::kDeletedAlreadyText, QStringLiteral("Data Edit/Save"), ui::vbOK,
                   ui::vbOKOnly + ui::vbExclamation);
    qm::test::clickThroughWindow(b->CommandDelete);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Invoices")), 1);
    EXPECT_EQ(stored(QStringLiteral("SELECT strNumber FROM Invoices")), QStringLiteral("0000000007"));
    EXPECT_EQ(b->frontPage(), b->FrameList);
    for (int r = 0; r < b->headerRecordset().recordCount(); ++r)
        EXPECT_NE(b->headerRecordset().valueAt(r, b->headerRecordset().fieldIndex(QStringLiteral("strNumber"))),
                  QStringLiteral("0000000001"));
}

} // namespace

} // namespace qm::sales::test
