// Every write of a document window goes through one path, whatever starts
// it: a row with an amount and no account is never stored by any of them;
// what is derived (a row's amount, the totals, paid and due) is worked from
// the rows as stored; and a document deleted at another workstation is
// asked about even when another document has taken its number since.
#include "sales/invoices_fixture.h"

#include "forms/invoiceamounts.h"
#include "forms/transactionformrules.h"
#include "platform/account_ways.h"
#include "platform/leave_paths.h"
#include "purchasing/frmvendorinvoices.h"
#include "purchasing/frmvendorreturns.h"
#include "sales/frmreceipts.h"
#include "sales/receiptrules.h"
#include "support/books_check.h"

#include <QMdiSubWindow>
#include <functional>

namespace qm::sales::test {

namespace {

using qm::test::clickTab;
using qm::test::ScriptedDialogs;

QString refusal(int row)
{
    return QStringLiteral("Row %1 has an amount but no account of the chart: nothing was saved.\r\n"
                          "Please select a valid Account Description")
        .arg(row + 1);
}
const QString kAccountTitle = QStringLiteral("Chart of Accounts");

// ---- The writes of a vendor document with a row and no account ----

struct VendorDocument {
    const char* name;
    bool returns;
};
const VendorDocument kVendorDocuments[] = {{"VendorInvoice", false}, {"VendorReturn", true}};

class VendorWrites;

struct Trigger {
    const char* name;
    // Is a write of its own: refused once, the focus then on the row's account.
    bool writes;
    // What the other workstation does once the document is stored.
    std::function<void(VendorWrites&)> elsewhere;
    std::function<void(VendorWrites&)> act;
    // The last save asks whether to store the document again.
    bool deleted = false;
    // The row refused, and the total stored at the end.
    int refusedRow = 1;
    const char* total = "20.00";
};

class VendorWrites : public InvoiceWindowTest, public ::testing::WithParamInterface<std::tuple<VendorDocument, Trigger>> {
public:
    using InvoiceWindowTest::expectNewQuestion;
    using InvoiceWindowTest::typeAccountWhereAsked;
    using qm::test::CompanyFixture::changedElsewhereText;
    using qm::test::CompanyFixture::moveTo;
    using qm::test::CompanyFixture::pick;

    forms::TransactionForm* w = nullptr;
    ui::ComboBox* picker = nullptr;
    ScriptedDialogs* dialogs = nullptr;
    data::Connection other;

    QString items() const { return w->spec().document.itemTable; }
    QString link() const { return w->spec().document.itemLink; }
    QString header() const { return w->spec().document.headerTable; }
    // The rows stored with an amount of 10.00, and the document's total.
    int storedTens() { return count(QStringLiteral("SELECT count(*) FROM %1 WHERE Amount = '10.00'").arg(items())); }
    QString storedTotal(const char* number = "0000000001")
    {
        return stored(QStringLiteral("SELECT TotalAmnt FROM %1 WHERE strNumber = ?").arg(header()),
                      {QString::fromLatin1(number)});
    }
    void saveByListTab() { clickTab(w->TabStrip1, 0); }
    void expectRefusal(int row) { dialogs->expect(refusal(row), kAccountTitle, ui::vbOK); }
    void typeRow(int row, const QString& description)
    {
        typeCell(w->DataGrid2, row, QStringLiteral("Description"), description);
        typeCell(w->DataGrid2, row, QStringLiteral("Quantity"), QStringLiteral("1"));
        typeCell(w->DataGrid2, row, QStringLiteral("UnitPrice"), QStringLiteral("10"));
        moveTo(w->DataGrid2, row, QStringLiteral("Description"));
    }
};

TEST_P(VendorWrites, ARowWithAnAmountAndNoAccountIsStoredByNone)
{
    const auto [doc, trigger] = GetParam();
    ScriptedDialogs box;
    dialogs = &box;
    if (doc.returns) {
        w = &openDocumentWindow<purchasing::frmVendorReturns>();
        picker = ui::instance<purchasing::frmVendorReturns>().ComboChartofAccounts;
    } else {
        w = &openDocumentWindow<purchasing::frmVendorInvoices>();
        picker = ui::instance<purchasing::frmVendorInvoices>().ComboChartofAccounts;
    }
    other = data::Connection::openFile(dbPath);
    expectNewQuestion(box, *w);
    qm::test::clickThroughWindow(w->CommandNew);
    ASSERT_EQ(w->frontPage(), w->FrameFile);
    // A first row with its account, stored.
    typeCell(w->DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("1"));
    typeCell(w->DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("10"));
    typeAccountWhereAsked(w->DataGrid2, 0);
    saveByListTab();
    ASSERT_TRUE(box.allAnswered()) << box.shown().join(u'\n').toStdString();
    ASSERT_EQ(storedTens(), 1);
    clickTab(w->TabStrip1, 1);
    ASSERT_EQ(w->frontPage(), w->FrameFile);
    if (trigger.elsewhere)
        trigger.elsewhere(*this);
    ASSERT_TRUE(box.allAnswered()) << box.shown().join(u'\n').toStdString();

    // A second row with an amount and no account.
    typeRow(1, QStringLiteral("Bolts"));
    ASSERT_EQ(cell(w->DataGrid2, 1, QStringLiteral("Amount")), QStringLiteral("10.00"));
    if (trigger.writes && trigger.refusedRow == 1)
        expectRefusal(1);
    trigger.act(*this);
    qm::test::flushDeletes();
    EXPECT_TRUE(box.allAnswered()) << box.shown().join(u'\n').toStdString();
    const int refusals = int(std::count_if(box.shown().cbegin(), box.shown().cend(), [](const QString& s) {
        return s.contains(QStringLiteral(" has an amount but no account"));
    }));
    EXPECT_EQ(refusals, int(trigger.writes)) << box.shown().join(u'\n').toStdString();

    // Nothing of it stored; everything typed still on show and pending.
    const int refused = trigger.refusedRow;
    EXPECT_EQ(storedTens(), trigger.deleted ? 0 : 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE Description IN ('Bolts', 'Nuts')").arg(items())), 0);
    EXPECT_EQ(w->frontPage(), w->FrameFile);
    EXPECT_EQ(cell(w->DataGrid2, 1, QStringLiteral("Description")), QStringLiteral("Bolts"));
    EXPECT_EQ(cell(w->DataGrid2, refused, QStringLiteral("Amount")), QStringLiteral("10.00"));
    if (trigger.writes) {
        EXPECT_TRUE(qm::test::focusIn(picker));
        EXPECT_EQ(w->DataGrid2->row(), refused);
        EXPECT_EQ(w->DataGrid2->col(), column(w->DataGrid2, QStringLiteral("Account")));
    }
    EXPECT_TRUE(qm::test::checkBooks(db).balances());

    // Its account given, the next save stores it with its document.
    typeAccountWhereAsked(w->DataGrid2, refused);
    if (trigger.deleted)
        box.expect(ui::deletedElsewhereQuestion(forms::kDeletedDocument), QStringLiteral("Data Edit/Save"), ui::vbYes,
                   ui::vbYesNoCancel + ui::vbExclamation);
    saveByListTab();
    EXPECT_TRUE(box.allAnswered()) << box.shown().join(u'\n').toStdString();
    // Stored again, the document is shown under its own number, free still.
    EXPECT_EQ(w->frontPage(), trigger.deleted ? w->FrameFile : w->FrameList);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE Description = 'Bolts' AND Account = '501 Purchases'")
                        .arg(items())),
              1);
    EXPECT_EQ(storedTotal("0000000001"), QString::fromLatin1(trigger.total));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE Not(%2 IN (SELECT strNumber FROM %3))")
                        .arg(items(), link(), header())),
              0);
    const qm::test::BooksCheck books = qm::test::checkBooks(db);
    EXPECT_TRUE(books.balances()) << books.accounts.join(u',').toStdString();
    w->unload();
    qm::test::flushDeletes();
}

const Trigger kTriggers[] = {
    {"ListTab", true, {}, [](VendorWrites& t) { clickTab(t.w->TabStrip1, 0); }},
    {"SearchTab", true, {}, [](VendorWrites& t) { clickTab(t.w->TabStrip1, 2); }},
    // Refused, the close asks what to do with what was not stored: Cancel
    // keeps the window as it is.
    {"Close", true, {},
     [](VendorWrites& t) {
         t.dialogs->expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbCancel,
                           ui::vbYesNoCancel + ui::vbExclamation);
         qm::test::clickCloseBoxOf(t.w);
     }},
    {"GridLeftForNotes", true, {}, [](VendorWrites& t) { qm::test::clickThroughWindow(t.w->TextNotes); }},
    // The grid is left for the button: refused there, the New goes no further.
    {"NewCommand", true, {}, [](VendorWrites& t) { qm::test::clickThroughWindow(t.w->CommandNew); }},
    // Not writes of their own: the row stays pending for the next one.
    {"GridNewLine", false, {},
     [](VendorWrites& t) {
         t.moveTo(t.w->DataGrid2, 2, QStringLiteral("Description"));
         qm::test::typeKeys(t.w->DataGrid2, QStringLiteral("N"));
         qm::test::typeKeys(t.w->DataGrid2, QStringLiteral("u"));
     }},
    {"RowChange", false, {}, [](VendorWrites& t) { t.moveTo(t.w->DataGrid2, 0, QStringLiteral("Description")); }},
    // The grid left for a box or the date's picker is a write: refused there.
    {"DateBox", true, {}, [](VendorWrites& t) { qm::test::clickThroughWindow(t.w->TextDateCreated); }},
    {"DatePicker", true, {}, [](VendorWrites& t) { qm::test::clickThroughWindow(t.w->CommandDateCreated); }},
    {"PickList", true, {}, [](VendorWrites& t) { qm::test::clickThroughWindow(t.w->ComboReceivedBy); }},
    // The save after another workstation's change was told: its second save.
    {"ConflictSecondSave", true, {},
     [](VendorWrites& t) {
         t.typeAccountWhereAsked(t.w->DataGrid2, 1);
         t.other.execute(QStringLiteral("UPDATE %1 SET Notes = 'from elsewhere' WHERE strNumber = '0000000001'")
                             .arg(t.header()));
         t.dialogs->expect(t.changedElsewhereText(), QStringLiteral("Data Edit/Save"), ui::vbOK);
         clickTab(t.w->TabStrip1, 0);
         t.typeRow(2, QStringLiteral("Nuts"));
         t.expectRefusal(2);
         clickTab(t.w->TabStrip1, 0);
     },
     false, 2, "30.00"},
    // The document deleted elsewhere: the refusal comes before the question.
    {"StoreAgain", true,
     [](VendorWrites& t) {
         t.other.execute(QStringLiteral("DELETE FROM %1").arg(t.items()));
         t.other.execute(QStringLiteral("DELETE FROM %1").arg(t.header()));
     },
     [](VendorWrites& t) { clickTab(t.w->TabStrip1, 0); }, true, 1, "20.00"},
};

INSTANTIATE_TEST_SUITE_P(Writes, VendorWrites, ::testing::Combine(::testing::ValuesIn(kVendorDocuments),
                                                                   ::testing::ValuesIn(kTriggers)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });


// ---- Two windows on one document, and another workstation ----

template <class W>
class TwoWindows : public InvoiceWindowTest {
protected:
    void TearDown() override
    {
        if (b)
            b->unload();
        if (a)
            a->unload();
        qm::test::flushDeletes();
        InvoiceWindowTest::TearDown();
    }

    QString header() const { return a->spec().document.headerTable; }
    QString items() const { return a->spec().document.itemTable; }
    QString link() const { return a->spec().document.itemLink; }
    QString storedRow(const char* number = "0000000001")
    {
        return stored(QStringLiteral("SELECT Quantity || ' x ' || UnitPrice || ' = ' || Amount FROM %1 "
                                     "WHERE %2 = ? AND strNumber = '0001'")
                          .arg(items(), link()),
                      {QString::fromLatin1(number)});
    }
    QString storedHeader(const char* column, const char* number = "0000000001")
    {
        return stored(QStringLiteral("SELECT %1 FROM %2 WHERE strNumber = ?").arg(QLatin1String(column), header()),
                      {QString::fromLatin1(number)});
    }
    // The stored document's subtotal is its rows' sum, its total follows.
    void expectTotalsAreTheRows(const char* number)
    {
        SCOPED_TRACE(number);
        Money rows;
        for (const auto& r : db.query(QStringLiteral("SELECT Amount FROM %1 WHERE %2 = ?").arg(items(), link()),
                                      {QString::fromLatin1(number)})
                                 .rows)
            rows += Money::fromText(r.at(0).toString());
        const auto money = [&](const char* column) { return Money::fromText(storedHeader(column, number)); };
        EXPECT_EQ(money("SubTotal"), rows);
        EXPECT_EQ(money("TotalAmnt"), rows - money("Discount") + money("Shipping") + money("SalesTax"));
    }

    // A document of one row (1 x 10.00) stored by A; B opens it on
    // File/Edit beside A, each on a connection of its own.
    // A deletes the document it shows, by its button, answering OK.
    void deleteInA(ScriptedDialogs& dialogs)
    {
        dialogs.expect(forms::twoLines(a->spec().deleteLine1, a->spec().deleteLine2), a->spec().deleteTitle,
                       ui::vbOK);
        qm::test::clickThroughWindow(a->CommandDelete);
    }
    void openBoth(ScriptedDialogs& dialogs)
    {
        a = &this->template openDocumentWindow<W>();
        expectNewQuestion(dialogs, *a);
        qm::test::clickThroughWindow(a->CommandNew);
        ASSERT_EQ(a->frontPage(), a->FrameFile);
        typeCell(a->DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("1"));
        typeCell(a->DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("10"));
        typeAccountWhereAsked(a->DataGrid2, 0);
        clickTab(a->TabStrip1, 0);
        ASSERT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        ASSERT_EQ(storedRow(), QStringLiteral("1 x 10.00 = 10.00"));
        b = &ui::createNew<W>();
        b->showForm();
        QMdiSubWindow* frameA = a->subWindow();
        b->subWindow()->move(frameA->geometry().right() + 8, frameA->y());
        qm::test::fitMainWindow(*b);
        clickTab(b->TabStrip1, 1);
        ASSERT_EQ(b->frontPage(), b->FrameFile);
        ASSERT_EQ(cell(b->DataGrid2, 0, QStringLiteral("Amount")), QStringLiteral("10.00"));
    }

    W* a = nullptr;
    W* b = nullptr;
};

using Windows = ::testing::Types<frmInvoices, frmReceipts, purchasing::frmVendorInvoices>;
TYPED_TEST_SUITE(TwoWindows, Windows);

// Another workstation changes the row's quantity and the note while B
// types its own quantity: the words name their quantity, which B keeps over
// it and does not show; their note is shown. B's next save stores what it
// shows. Where B typed beside their change (a price beside their
// quantity), theirs is shown. (A note typed over theirs: test_documentconflicts.)
TYPED_TEST(TwoWindows, TypingKeptOverAnotherWorkstationsChangeIsNamedWithTheirValue)
{
    const QString cause = qm::test::changedElsewhereCauseText();
    for (const bool over : {true, false}) {
        SCOPED_TRACE(over ? "over theirs" : "beside theirs");
        ScriptedDialogs dialogs;
        this->openBoth(dialogs);
        if (this->HasFatalFailure())
            return;
        auto& b = *this->b;
        // Typed into the grid alone: a box clicked into after it would store it.
        if (over) {
            this->typeCell(b.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("3"));
        } else {
            this->typeCell(b.DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("12"));
        }
        // Their first row only: the blank rows New gave stay blank.
        this->db.execute(QStringLiteral("UPDATE %1 SET Quantity = '5', Amount = '50.00' WHERE rowid = "
                                        "(SELECT min(rowid) FROM %1 WHERE %2 = '0000000001')")
                             .arg(this->items(), this->link()));
        this->db.execute(QStringLiteral("UPDATE %1 SET Notes = 'theirs' WHERE strNumber = '0000000001'")
                             .arg(this->header()));
        dialogs.expect(over ? cause + ui::changedElsewhereAdvice({{QStringLiteral("Row 1 Quantity"), QStringLiteral("5")}})
                            : qm::test::changedElsewhereText(),
                       QStringLiteral("Data Edit/Save"), ui::vbOK);
        clickTab(b.TabStrip1, 0);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(this->cell(b.DataGrid2, 0, QStringLiteral("Quantity")), over ? QStringLiteral("3") : QStringLiteral("5"));
        EXPECT_EQ(b.TextNotes->text(), QStringLiteral("theirs"));

        clickTab(b.TabStrip1, 0);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(this->storedRow(), over ? QStringLiteral("3 x 10.00 = 30.00") : QStringLiteral("5 x 12.00 = 60.00"));
        EXPECT_EQ(this->storedHeader("Notes", "0000000001"), QStringLiteral("theirs"));
        this->expectTotalsAreTheRows("0000000001");
        const QString items = this->items(), header = this->header();
        this->b->unload();
        this->b = nullptr;
        this->a->unload();
        this->a = nullptr;
        qm::test::flushDeletes();
        this->db.execute(QStringLiteral("DELETE FROM %1").arg(items));
        this->db.execute(QStringLiteral("DELETE FROM %1").arg(header));
    }
}

// A sets the row's price, B (which read it before) its quantity: B is told,
// shows the row as stored now with its own quantity, and its amount is the
// product of what is shown, as is what its next save stores.
TYPED_TEST(TwoWindows, PriceInOneAndQuantityInTheOtherStoreTheirProduct)
{
    ScriptedDialogs dialogs;
    this->openBoth(dialogs);
    if (this->HasFatalFailure())
        return;
    auto& a = *this->a;
    auto& b = *this->b;
    clickTab(a.TabStrip1, 1);
    this->typeCell(a.DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("12"));
    clickTab(a.TabStrip1, 0);
    ASSERT_EQ(this->storedRow(), QStringLiteral("1 x 12.00 = 12.00"));

    this->typeCell(b.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("3"));
    // A is a window of this workstation: the words say so.
    dialogs.expect(qm::test::changedHereText(), QStringLiteral("Data Edit/Save"), ui::vbOK);
    clickTab(b.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(this->cell(b.DataGrid2, 0, QStringLiteral("UnitPrice")), QStringLiteral("12.00"));
    EXPECT_EQ(this->cell(b.DataGrid2, 0, QStringLiteral("Amount")), QStringLiteral("36.00"));
    EXPECT_EQ(b.TextSubTotal->text(), QStringLiteral("36.00"));

    clickTab(b.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(b.frontPage(), b.FrameList);
    EXPECT_EQ(this->storedRow(), QStringLiteral("3 x 12.00 = 36.00"));
    this->expectTotalsAreTheRows("0000000001");
    EXPECT_TRUE(qm::test::checkBooks(this->db).balances());
}

// A deletes the newest document and makes a New, which draws its number
// again, while B edits the one it read: B's save asks about the delete and
// nothing of B's lands on A's document; stored again, B's document has the
// paid and due of its own total.
TYPED_TEST(TwoWindows, TheNewestDeletedAndItsNumberDrawnAgainIsAskedAbout)
{
    ScriptedDialogs dialogs;
    this->openBoth(dialogs);
    if (this->HasFatalFailure())
        return;
    auto& a = *this->a;
    auto& b = *this->b;
    this->deleteInA(dialogs);
    ASSERT_EQ(this->count(QStringLiteral("SELECT count(*) FROM %1").arg(this->header())), 0);
    this->expectNewQuestion(dialogs, a);
    qm::test::clickThroughWindow(a.CommandNew);
    ASSERT_EQ(a.LabelstrNumber->caption(), QStringLiteral("0000000001"));
    const auto document = [this] {
        QStringList rows;
        for (const QString& table : {this->header(), this->items()}) {
            const data::QueryResult r = this->db.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
            for (const auto& row : r.rows) {
                QStringList values;
                for (const QVariant& v : row)
                    values << v.toString();
                rows << values.join(u'|');
            }
        }
        return rows;
    };
    const QStringList madeByA = document();

    qm::test::typeOver(b.TextNotes, QStringLiteral("from B"));
    this->typeCell(b.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("4"));
    dialogs.expect(ui::deletedElsewhereQuestion(forms::kDeletedDocument), QStringLiteral("Data Edit/Save"),
                   ui::vbYes, ui::vbYesNoCancel + ui::vbExclamation);
    // Its own number is A's by now: it takes the next, and says so.
    const QString prefix = this->stored(QStringLiteral("SELECT %1 FROM %2").arg(b.spec().document.displayColumn,
                                                                                 this->header()))
                               .chopped(1);
    dialogs.expect(QStringLiteral("Number %1 was taken by another document meanwhile.\r\n"
                                  "This document was stored again as number %2.")
                       .arg(prefix + "1", prefix + "2"),
                   QStringLiteral("Number Changed"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
    clickTab(b.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_FALSE(b.hasRefusedEdits());

    // A's document as A made it; B's whole under the next number.
    QStringList now = document();
    now.removeIf([](const QString& row) { return row.startsWith(QLatin1String("0000000002|")) || row.contains(QLatin1String("|0000000002|")); });
    EXPECT_EQ(now, madeByA);
    EXPECT_EQ(this->storedHeader("Notes", "0000000002"), QStringLiteral("from B"));
    EXPECT_EQ(this->storedRow("0000000002"), QStringLiteral("4 x 10.00 = 40.00"));
    this->expectTotalsAreTheRows("0000000002");
    if constexpr (!std::is_same_v<TypeParam, frmReceipts>) {
        EXPECT_EQ(this->storedHeader("TotalDue", "0000000002"),
                  this->storedHeader("TotalAmnt", "0000000002"));
        EXPECT_EQ(Money::fromText(this->storedHeader("TotalPaid", "0000000002")), Money{});
    }
    EXPECT_EQ(this->count(QStringLiteral("SELECT count(*) FROM %1 WHERE Not(%2 IN (SELECT strNumber FROM %3))")
                              .arg(this->items(), this->link(), this->header())),
              0);
    EXPECT_TRUE(qm::test::checkBooks(this->db).balances());
}

// B types on the new line of a document deleted elsewhere and answers No:
// no row is left under the deleted number, and the next document that
// draws it has only the rows it made.
TYPED_TEST(TwoWindows, NoRowIsLeftUnderADeletedDocument)
{
    ScriptedDialogs dialogs;
    this->openBoth(dialogs);
    if (this->HasFatalFailure())
        return;
    auto& a = *this->a;
    auto& b = *this->b;
    this->deleteInA(dialogs);
    ASSERT_EQ(this->count(QStringLiteral("SELECT count(*) FROM %1").arg(this->header())), 0);

    const int newLine = b.itemRecordset().recordCount();
    this->typeCell(b.DataGrid2, newLine, QStringLiteral("Description"), QStringLiteral("late row"));
    EXPECT_EQ(this->count(QStringLiteral("SELECT count(*) FROM %1").arg(this->items())), 0);
    dialogs.expect(ui::deletedElsewhereQuestion(forms::kDeletedDocument), QStringLiteral("Data Edit/Save"),
                   ui::vbNo, ui::vbYesNoCancel + ui::vbExclamation);
    clickTab(b.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(this->count(QStringLiteral("SELECT count(*) FROM %1").arg(this->items())), 0);

    this->expectNewQuestion(dialogs, a);
    qm::test::clickThroughWindow(a.CommandNew);
    ASSERT_EQ(a.LabelstrNumber->caption(), QStringLiteral("0000000001"));
    EXPECT_EQ(this->count(QStringLiteral("SELECT count(*) FROM %1 WHERE Description = 'late row'").arg(this->items())), 0);
    EXPECT_EQ(this->count(QStringLiteral("SELECT count(*) FROM %1").arg(this->items())),
              a.itemRecordset().recordCount());
}

// ---- A settling document stored again ----

class SettlingStoredAgain : public InvoiceWindowTest {};

// Another workstation deletes a receipt (and takes it off its invoice's
// paid) while this one edits it; stored again, under its own number (none
// holds it), the invoice counts it again.
TEST_F(SettlingStoredAgain, TheInvoiceAReceiptPaysCountsItAgain)
{
    addInvoice(QStringLiteral("1"), us::displayDate(us::today()), QStringLiteral("Acme Supply"));
    db.execute(QStringLiteral("UPDATE Invoices SET SubTotal = '40.00', TotalAmnt = '40.00', TotalPaid = '40.00', "
                              "TotalDue = '0.00'"));
    insert(QStringLiteral("InvoiceItems"),
           {{"InvoiceNumber", "0000000001"}, {"strNumber", "0001"}, {"Description", "Widgets"}, {"Quantity", "1"},
            {"UnitPrice", "40.00"}, {"Amount", "40.00"}});
    const QDate day = us::today();
    insert(QStringLiteral("Receipts"),
           {{"strNumber", "0000000001"}, {"Receipt", "R-1"}, {"DateSort", us::dateSort(day)},
            {"DateCreated", us::displayDate(day)}, {"CustomerName", "Acme Supply"}, {"Invoice", "I-1"},
            {"ReceiptType", PaymentReceipt},
            {"SubTotal", "40.00"}, {"TotalAmnt", "40.00"}, {"Undeposited", "yes"}});
    insert(QStringLiteral("ReceiptItems"),
           {{"ReceiptNumber", "0000000001"}, {"strNumber", "0001"}, {"Description", "Payment"}, {"Quantity", "1"},
            {"UnitPrice", "40.00"}, {"Amount", "40.00"}});
    ScriptedDialogs dialogs;
    frmReceipts& b = openDocumentWindow<frmReceipts>();
    clickTab(b.TabStrip1, 1);
    ASSERT_EQ(b.frontPage(), b.FrameFile);
    ASSERT_EQ(b.TextInvoice->text(), QStringLiteral("I-1"));

    data::Connection other = data::Connection::openFile(dbPath);
    other.execute(QStringLiteral("DELETE FROM ReceiptItems"));
    other.execute(QStringLiteral("DELETE FROM Receipts"));
    forms::storeInvoicePaidDue(other, QStringLiteral("I-1"));
    ASSERT_EQ(stored(QStringLiteral("SELECT TotalDue FROM Invoices")), QStringLiteral("40.00"));

    qm::test::typeOver(b.TextNotes, QStringLiteral("from B"));
    dialogs.expect(ui::deletedElsewhereQuestion(forms::kDeletedDocument), QStringLiteral("Data Edit/Save"), ui::vbYes,
                   ui::vbYesNoCancel + ui::vbExclamation);
    clickTab(b.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT strNumber || '|' || Receipt || '|' || Invoice || '|' || TotalAmnt || '|' || "
                                    "Notes FROM Receipts")),
              QStringLiteral("0000000001|R-1|I-1|40.00|from B"));
    EXPECT_EQ(stored(QStringLiteral("SELECT TotalPaid || '|' || TotalDue FROM Invoices")), QStringLiteral("40.00|0.00"));
    b.unload();
    qm::test::flushDeletes();
}

// ---- Line numbers of rows added while another workstation adds its own ----

class RowNumbers : public InvoiceWindowTest {};

// A row typed on the new line takes the next number when it is stored, after
// the rows another workstation stored meanwhile: no two rows share one.
TEST_F(RowNumbers, ARowAddedHereFollowsTheRowsStoredMeanwhile)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    expectNewQuestion(dialogs, w);
    qm::test::clickThroughWindow(w.CommandNew);
    ASSERT_EQ(w.frontPage(), w.FrameFile);
    const int newLine = w.itemRecordset().recordCount();
    typeCell(w.DataGrid2, newLine, QStringLiteral("Description"), QStringLiteral("mine"));
    ASSERT_EQ(cell(w.DataGrid2, newLine, QStringLiteral("strNumber")), QStringLiteral("0005"));
    data::Connection other = data::Connection::openFile(dbPath);
    other.execute(QStringLiteral("INSERT INTO InvoiceItems (InvoiceNumber, strNumber, Description) "
                                 "VALUES ('0000000001', '0005', 'theirs')"));
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT group_concat(strNumber || ' ' || Description, ',') FROM "
                                    "(SELECT * FROM InvoiceItems WHERE Description IN ('mine', 'theirs') ORDER BY strNumber)")),
              QStringLiteral("0005 theirs,0006 mine"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM (SELECT strNumber FROM InvoiceItems GROUP BY InvoiceNumber, "
                                   "strNumber HAVING count(*) > 1)")),
              0);
}

} // namespace

} // namespace qm::sales::test
