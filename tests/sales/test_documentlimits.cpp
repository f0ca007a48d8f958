// Amounts typed a key at a time past the line limit and past the total
// limit, in every document window: the message comes once, the window lives
// on, and the cell, its amount and the totals show again what they held
// before the typing began; that is what is stored.
#include "invoices_fixture.h"

#include "forms/invoiceamounts.h"
#include "forms/postingwrite.h"
#include "app/currencyentry.h"
#include "purchasing/frmvendorinvoices.h"
#include "purchasing/frmvendorpurchaseorders.h"
#include "purchasing/frmvendorreturns.h"
#include "purchasing/vendorreturnrules.h"
#include "sales/frmcreditmemos.h"
#include "sales/frmreceipts.h"

#include <QPointer>

namespace qm::sales::test {

using namespace qm::forms;

namespace {

using qm::test::ScriptedDialogs;

class DocumentLimitTest : public InvoiceWindowTest {
protected:
    // Clicks into the cell and types `text` into it a key at a time.
    void typeKeyByKey(ui::DataGrid* grid, int row, const QString& field, const QString& text)
    {
        qm::test::clickCell(grid, row, column(grid, field));
        for (const QChar c : text) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, c.toLatin1());
            QApplication::processEvents();
        }
    }

    template <class Window>
    void check(const char* name)
    {
        SCOPED_TRACE(name);
        ScriptedDialogs dialogs;
        Window& w = ui::instance<Window>();
        w.showForm();
        qm::test::showActive(*w.window());
        qm::test::fitMainWindow(w);
        w.CreateNewRecord();
        ASSERT_EQ(w.frontPage(), w.FrameFile);
        QPointer<Window> alive(&w);
        ui::DataGrid* grid = w.DataGrid2;
        // Rows that post to an account of their own have it before their amounts.
        typeAccountWhereAsked(grid, 0);
        typeAccountWhereAsked(grid, 1);

        typeKeyByKey(grid, 0, QStringLiteral("Quantity"), QStringLiteral("10"));
        typeKeyByKey(grid, 0, QStringLiteral("UnitPrice"), QStringLiteral("100000000"));
        qm::test::clickCell(grid, 1, column(grid, QStringLiteral("Description")));
        ASSERT_EQ(cell(grid, 0, QStringLiteral("Amount")), QStringLiteral("1,000,000,000.00"));
        // 10 x 1,000,000,000 is past the line limit: the tenth key is refused.
        dialogs.expect(lineLimitMessage(), QStringLiteral("Unit Price"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
        typeKeyByKey(grid, 0, QStringLiteral("UnitPrice"), QStringLiteral("1000000000"));
        ASSERT_TRUE(alive);
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(grid->editor(), nullptr) << "nothing of the typing is left";
        EXPECT_EQ(cell(grid, 0, QStringLiteral("UnitPrice")), QStringLiteral("100,000,000.00"));
        EXPECT_EQ(cell(grid, 0, QStringLiteral("Amount")), QStringLiteral("1,000,000,000.00"));
        EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("1,000,000,000.00"));
        EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("1,000,000,000.00"));

        // A second row within the line limit that takes the total past it.
        typeKeyByKey(grid, 1, QStringLiteral("Quantity"), QStringLiteral("1"));
        // Refused under the name of the cell typed.
        dialogs.expect(totalLimitMessage(), QStringLiteral("Unit Price"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
        typeKeyByKey(grid, 1, QStringLiteral("UnitPrice"), QStringLiteral("9000000000"));
        ASSERT_TRUE(alive);
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(grid->editor(), nullptr);
        EXPECT_EQ(cell(grid, 1, QStringLiteral("UnitPrice")).trimmed(), QString());
        EXPECT_EQ(cell(grid, 1, QStringLiteral("Amount")).trimmed(), QString());
        EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("1,000,000,000.00"));
        EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("1,000,000,000.00"));

        // The window goes on with what it shows.
        qm::test::clickCell(grid, 1, column(grid, QStringLiteral("Quantity")));
        EXPECT_EQ(cell(grid, 1, QStringLiteral("UnitPrice")).trimmed(), QString());
        EXPECT_EQ(cell(grid, 0, QStringLiteral("UnitPrice")), QStringLiteral("100,000,000.00"));

        // Shipping typed up to the total limit and taken; then typed past
        // what the box itself holds: refused once by its name, the box and
        // the total show what they held, and that is stored.
        qm::test::typeOver(w.TextShipping, QStringLiteral("8999999999"));
        qm::test::keyThroughWindow(Qt::Key_Tab);
        EXPECT_EQ(w.TextShipping->text(), QStringLiteral("8,999,999,999.00"));
        EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("9,999,999,999.00"));
        qm::test::typeOver(w.TextShipping, QStringLiteral("8999999999"));
        // One digit more is more than the box itself holds: refused by its name.
        dialogs.expect(app::amountLimitMessage(QStringLiteral("Shipping"), 16), QStringLiteral("Shipping"), ui::vbOK,
                       ui::vbOKOnly + ui::vbExclamation);
        for (const QChar c : QStringLiteral("9")) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QApplication::processEvents();
        }
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), w.TextShipping);
        EXPECT_EQ(w.TextShipping->text(), QStringLiteral("8,999,999,999.00"));
        EXPECT_EQ(w.TextTotalAmnt->text(), QStringLiteral("9,999,999,999.00"));
        qm::test::keyThroughWindow(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), w.TextShipping);
        EXPECT_EQ(w.TextShipping->text(), QStringLiteral("8,999,999,999.00"));
        qm::test::clickTab(w.TabStrip1, 0);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(stored(QStringLiteral("SELECT Shipping FROM %1 WHERE strNumber = '0000000001'")
                             .arg(w.spec().document.headerTable)),
                  QStringLiteral("8,999,999,999.00"));
        EXPECT_EQ(stored(QStringLiteral("SELECT TotalAmnt FROM %1 WHERE strNumber = '0000000001'")
                             .arg(w.spec().document.headerTable)),
                  QStringLiteral("9,999,999,999.00"));
        w.unload();
        qm::test::flushDeletes();
    }
};

} // namespace

TEST_F(DocumentLimitTest, AmountsTypedPastTheLimitsAreRefusedOnceAndTheWindowKeepsItsLastAmounts)
{
    check<frmInvoices>("invoices");
    check<frmCreditMemos>("credit memos");
    check<frmReceipts>("receipts");
    check<purchasing::frmVendorPurchaseOrders>("purchase orders");
    check<purchasing::frmVendorInvoices>("vendor invoices");
    check<purchasing::frmVendorReturns>("vendor returns");
}

} // namespace qm::sales::test

namespace qm::sales::test {

namespace {

// What a user may type into an amount: more digits than any amount holds,
// a number beyond every range, a money text wider than its column, two
// amounts run together, a word.
struct TypedAmount {
    const char* name;
    const char* text;
    bool noAmount = false; // a text that is no amount at all
};
constexpr TypedAmount kTypedAmounts[] = {
    {"16 digits", "1234567890123456"},     {"1E400", "1E400"},   {"past the column", "99999999999"},
    {"two amounts", "71.0071.00", true}, {"a word", "abc", true},
};

class AmountTableTest : public DocumentLimitTest {
protected:
    // Another cell of the row first, then the cell, then a click on it again
    // as it is selected: the text typed replaces what the cell showed.
    void typeIntoSelectedCell(ui::DataGrid* grid, const QString& field, const QString& text)
    {
        // Leaving a refused cell brings its box up: a key answers it.
        qm::test::Typist().answering([&] {
            qm::test::clickCell(grid, 0, column(grid, QStringLiteral("Description")));
            qm::test::clickCell(grid, 0, column(grid, field));
        });
        // Apart enough not to be a double click; the editor opens a double
        // click's time after the second.
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        qm::test::clickCell(grid, 0, column(grid, field));
        ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->editor() != nullptr; }, 2000));
        // A key at a time; the keys after a refusal meet its box.
        qm::test::Typist().type(text);
    }

    // Over the box's text, as a user replaces it, then on to Notes.
    static void typeOverAndLeave(ui::TextBox* box, QWidget* next, const QString& text)
    {
        qm::test::Typist().answering([box] { qm::test::clickThroughWindow(box); });
        if (QApplication::focusWidget() != box)
            return;
        qm::test::Typist().press({QKeyCombination(Qt::Key_End), QKeyCombination(Qt::ShiftModifier, Qt::Key_Home)});
        qm::test::Typist().type(text);
        qm::test::Typist().answering([next] { qm::test::clickThroughWindow(next); });
    }

    // A click on a tab, a box that comes up answered by its key.
    static void clickTab(QTabBar* tabs, int tab)
    {
        qm::test::Typist().answering([&] { qm::test::clickTab(tabs, tab); });
    }

    // On to another cell of the row.
    static void leaveCell(ui::DataGrid* grid)
    {
        qm::test::Typist().answering(
            [grid] { qm::test::clickCell(grid, 0, column(grid, QStringLiteral("Description"))); });
    }

    QString storedItem(const TransactionForm& w, const char* column)
    {
        return stored(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY strNumber")
                          .arg(QLatin1String(column), w.spec().document.itemTable, w.spec().document.itemLink),
                      {w.LabelstrNumber->caption()});
    }

    // Every box refusing since `from` named `name`.
    static void expectNamed(const ScriptedDialogs& dialogs, qsizetype from, const QString& name)
    {
        const QStringList shown = dialogs.shown().mid(from);
        EXPECT_FALSE(shown.isEmpty()) << "refused with a word";
        for (const QString& s : shown)
            EXPECT_TRUE(s.contains(name)) << s.toStdString();
    }

    // The document as stored equals the document as shown: the row's cells,
    // and the subtotal and total.
    void expectShownIsStored(TransactionForm& w)
    {
        ui::DataGrid* grid = w.DataGrid2;
        for (const char* field : {"Quantity", "UnitPrice", "Amount"})
            EXPECT_EQ(cell(grid, 0, QString::fromLatin1(field)).trimmed(), storedItem(w, field).trimmed()) << field;
        const QString q = storedItem(w, "Quantity");
        const QString p = storedItem(w, "UnitPrice");
        EXPECT_FALSE(storedItem(w, "Amount").trimmed().isEmpty()) << "an amount under " << q.toStdString() << " x "
                                                                    << p.toStdString();
        EXPECT_EQ(std::optional<QString>(storedItem(w, "Amount")), derivedLineAmount(q, p));
        EXPECT_EQ(w.TextSubTotal->text(), firstDocumentHeader(w, "SubTotal"));
        EXPECT_EQ(w.TextTotalAmnt->text(), firstDocumentHeader(w, "TotalAmnt"));
        EXPECT_EQ(amountValue(firstDocumentHeader(w, "SubTotal")), amountValue(storedItem(w, "Amount")));
    }

    // Clicks apart by more than this are two clicks, not a double click.
    static constexpr int kClickApartMs = 80;
    int doubleClickBefore_ = QApplication::doubleClickInterval();
    void SetUp() override
    {
        DocumentLimitTest::SetUp();
        QApplication::setDoubleClickInterval(kClickApartMs);
    }
    void TearDown() override
    {
        QApplication::setDoubleClickInterval(doubleClickBefore_);
        DocumentLimitTest::TearDown();
    }

    template <class Window>
    void check(const char* name)
    {
        SCOPED_TRACE(name);
        ScriptedDialogs dialogs;
        dialogs.answerAnyMessage(ui::vbOK);
        Window& w = openDocumentWindow<Window>();
        w.CreateNewRecord();
        ui::DataGrid* grid = w.DataGrid2;
        typeAccountWhereAsked(grid, 0);
        // A price clicked into as it is selected is typed over, not run on.
        typeIntoSelectedCell(grid, QStringLiteral("Quantity"), QStringLiteral("2"));
        typeIntoSelectedCell(grid, QStringLiteral("UnitPrice"), QStringLiteral("71.00"));
        qm::test::clickCell(grid, 0, column(grid, QStringLiteral("Description")));
        typeIntoSelectedCell(grid, QStringLiteral("UnitPrice"), QStringLiteral("71.00"));
        qm::test::clickCell(grid, 0, column(grid, QStringLiteral("Description")));
        EXPECT_EQ(cell(grid, 0, QStringLiteral("UnitPrice")), QStringLiteral("71.00"));
        EXPECT_EQ(cell(grid, 0, QStringLiteral("Amount")), QStringLiteral("142.00"));
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
        for (const char* field : {"Quantity", "UnitPrice"}) {
            for (const TypedAmount& t : kTypedAmounts) {
                SCOPED_TRACE(std::string(field) + ": " + t.name);
                typeIntoSelectedCell(grid, QStringLiteral("Quantity"), QStringLiteral("1"));
                typeIntoSelectedCell(grid, QStringLiteral("UnitPrice"), QStringLiteral("10"));
                qm::test::clickCell(grid, 0, column(grid, QStringLiteral("Description")));
                ASSERT_EQ(cell(grid, 0, QStringLiteral("Amount")), QStringLiteral("10.00"));
                const qsizetype from = dialogs.shown().size();
                typeIntoSelectedCell(grid, QString::fromLatin1(field), QString::fromLatin1(t.text));
                qm::test::clickCell(grid, 0, column(grid, QStringLiteral("Description")));
                // No amount is told under "Currency"; a number too large, or
                // no quantity, under the cell's name.
                expectNamed(dialogs, from,
                            t.noAmount && QByteArray(field) == "UnitPrice"
                                ? QStringLiteral("Currency")
                                : grid->gridModel()->columnCaption(column(grid, QString::fromLatin1(field))));
                qm::test::clickTab(w.TabStrip1, 0);
                qm::test::clickTab(w.TabStrip1, 1);
                expectShownIsStored(w);
            }
        }
        for (ui::TextBox* box : {w.TextDiscount, w.TextShipping, w.TextSalesTax}) {
            for (const TypedAmount& t : kTypedAmounts) {
                SCOPED_TRACE(box->objectName().toStdString() + ": " + t.name);
                const qsizetype from = dialogs.shown().size();
                qm::test::typeOver(box, QString::fromLatin1(t.text));
                qm::test::clickThroughWindow(w.TextNotes);
                expectNamed(dialogs, from, t.noAmount ? QStringLiteral("Currency") : box->accessibleName());
                if (QApplication::focusWidget() == box) {
                    qm::test::typeOver(box, QStringLiteral("1"));
                    qm::test::clickThroughWindow(w.TextNotes);
                }
                EXPECT_NE(QApplication::focusWidget(), box);
                qm::test::clickTab(w.TabStrip1, 0);
                qm::test::clickTab(w.TabStrip1, 1);
                EXPECT_EQ(box->text(), firstDocumentHeader(w, box->objectName().mid(4).toLatin1().constData()));
                expectShownIsStored(w);
            }
        }
        w.unload();
        qm::test::flushDeletes();
    }
};

} // namespace

// Every amount cell and box refuses what it cannot hold by its own name and
// shows what is stored; one test a window, the six sharing their form.
TEST_F(AmountTableTest, Invoices) { check<frmInvoices>("invoices"); }
TEST_F(AmountTableTest, CreditMemos) { check<frmCreditMemos>("credit memos"); }
TEST_F(AmountTableTest, Receipts) { check<frmReceipts>("receipts"); }
TEST_F(AmountTableTest, PurchaseOrders) { check<purchasing::frmVendorPurchaseOrders>("purchase orders"); }
TEST_F(AmountTableTest, VendorInvoices) { check<purchasing::frmVendorInvoices>("vendor invoices"); }
TEST_F(AmountTableTest, VendorReturns) { check<purchasing::frmVendorReturns>("vendor returns"); }

} // namespace qm::sales::test
