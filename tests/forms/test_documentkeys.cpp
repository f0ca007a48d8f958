// The six document windows driven by keys alone: a party's whole name typed
// and left fills the address as a pick does; the Item Name picker lies over
// its own cell and takes the typing the grid would carry on into that cell.
#include "sales/invoices_fixture.h"

#include "purchasing/frmvendorinvoices.h"
#include "purchasing/frmvendorpurchaseorders.h"
#include "purchasing/frmvendorreturns.h"
#include "sales/frmcreditmemos.h"
#include "sales/frmreceipts.h"

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;

const QString kVendorLine = QStringLiteral("VendorName|Bolt Supply|5 Iron Rd|Tulsa|OK|USA|74101|(918) 555-0100");
const QString kCustomerLine =
    QStringLiteral("CustomerName|Acme Supply|12 Main St|Springfield|IL|USA|62701|(217) 555-1212");

template <class W>
class DocumentKeys : public InvoiceWindowTest {
protected:
    void SetUp() override
    {
        InvoiceWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        app::DefaultArray << kVendorLine << QStringLiteral("VendorItem|Widget|W-1|Blue widget|19.99|Parts|501 Purchases");
        app::DefaultArrayCount = qint32(app::DefaultArray.size()) - 1;
        db.execute(QStringLiteral("INSERT INTO Vendors (strNumber, CompanyName) VALUES ('0000000001', 'Bolt Supply')"));
        db.execute(QStringLiteral("INSERT INTO VendorItems (strNumber, ItemName) VALUES ('0000000001', 'Widget')"));
    }

    W& newDocument(ScriptedDialogs& dialogs)
    {
        W& w = this->template openDocumentWindow<W>();
        this->expectNewQuestion(dialogs, w);
        qm::test::clickThroughWindow(w.CommandNew);
        EXPECT_EQ(w.frontPage(), w.FrameFile);
        return w;
    }

    static bool customers(const W& w) { return w.spec().partyColumn == QLatin1String("CustomerName"); }

    // The address boxes, in the order of the cache line.
    static QStringList addressOf(const W& w)
    {
        return {w.TextAddress->text(), w.TextCity->text(),       w.TextStateProvince->text(),
                w.TextCountry->text(), w.TextPostalCode->text(), w.TextPhoneNumber->text()};
    }
};

using DocumentWindows =
    ::testing::Types<frmInvoices, frmCreditMemos, frmReceipts, purchasing::frmVendorPurchaseOrders,
                     purchasing::frmVendorInvoices, purchasing::frmVendorReturns>;
TYPED_TEST_SUITE(DocumentKeys, DocumentWindows);

bool focusIn(QWidget* box)
{
    QWidget* f = QApplication::focusWidget();
    return f && (f == box || box->isAncestorOf(f));
}

} // namespace

TYPED_TEST(DocumentKeys, AWholeNameTypedAndLeftFillsTheAddressAsAPickDoes)
{
    ScriptedDialogs dialogs;
    auto& w = this->newDocument(dialogs);
    auto* party = w.template findChild<ui::ComboBox*>(this->customers(w) ? QStringLiteral("ComboCustomerName")
                                                                        : QStringLiteral("ComboVendorName"));
    ASSERT_NE(party, nullptr);
    const QStringList line = (this->customers(w) ? kCustomerLine : kVendorLine).split(u'|');
    const QString name = line.at(1);

    // A part of the name names no one: nothing is filled.
    const QStringList before = this->addressOf(w);
    qm::test::typeOver(party, name.left(4));
    qm::test::keyThroughWindow(Qt::Key_Tab);
    EXPECT_EQ(this->addressOf(w), before);

    // The whole name, in other letters, key by key, then Tab: the list's own
    // name and its address, as Alt+Down and Enter on it give.
    qm::test::typeOver(party, name.toLower());
    qm::test::keyThroughWindow(Qt::Key_Tab);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_FALSE(focusIn(party));
    EXPECT_EQ(party->text(), name);
    const QStringList typed = this->addressOf(w);
    EXPECT_EQ(typed, line.mid(2, 6));

    // The same as a pick by keys, after the boxes were cleared.
    for (ui::TextBox* box : {w.TextAddress, w.TextCity, w.TextStateProvince, w.TextCountry, w.TextPostalCode,
                             w.TextPhoneNumber})
        box->setText(QStringLiteral(" "));
    ASSERT_TRUE(qm::test::pickByKeys(party, name));
    EXPECT_EQ(this->addressOf(w), typed);
}

TYPED_TEST(DocumentKeys, TheItemPickerLiesOverItsCellAndTakesTheTypingCarriedIntoIt)
{
    ScriptedDialogs dialogs;
    auto& w = this->newDocument(dialogs);
    ui::DataGrid* grid = w.DataGrid2;
    const int name = this->column(grid, QStringLiteral("ItemName"));
    const int description = this->column(grid, QStringLiteral("Description"));

    // Typing in the Description cell, carried back into the Item Name cell
    // by Shift+Tab (across the cells between): it goes on in the picker,
    // which shows it, and no editor of the grid's own opens under it.
    qm::test::clickCell(grid, 0, description);
    qm::test::keyThroughWindow(Qt::Key_F2);
    ASSERT_NE(grid->editor(), nullptr);
    for (int c = description; c > name && grid->col() != name; --c)
        qm::test::keyThroughWindow(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(grid->col(), name);
    EXPECT_EQ(grid->editor(), nullptr);
    ASSERT_TRUE(w.ComboItem->isVisible());
    EXPECT_TRUE(focusIn(w.ComboItem));
    const QRect cell = grid->visualRect(grid->gridModel()->index(0, name));
    EXPECT_EQ(w.ComboItem->geometry().topLeft(), grid->viewport()->mapTo(w.ComboItem->parentWidget(), cell.topLeft()));
    EXPECT_EQ(w.ComboItem->width(), cell.width());

    qm::test::typeKeys(grid, QStringLiteral("Wid"));
    EXPECT_EQ(w.ComboItem->text(), QStringLiteral("Wid"));
    // Its list keys work there.
    qm::test::keyThroughWindow(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(w.ComboItem->view()->isVisible());
    EXPECT_TRUE(qm::test::pickInOpenList(w.ComboItem, QStringLiteral("Widget")));
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(this->cell(grid, 0, QStringLiteral("ItemName")), QStringLiteral("Widget"));
    EXPECT_EQ(this->cell(grid, 0, QStringLiteral("Description")), QStringLiteral("Blue widget"));
}

} // namespace qm::sales::test
