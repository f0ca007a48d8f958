// The six document windows driven by keys alone: a party's whole name typed
// and left fills the address as a pick does; the Item Name picker lies over
// its own cell and takes the typing the grid would carry on into that cell.
#include "sales/invoices_fixture.h"

#include "purchasing/frmvendorinvoices.h"
#include "purchasing/frmvendorpurchaseorders.h"
#include "purchasing/frmvendorreturns.h"
#include "sales/frmcreditmemos.h"
#include "sales/frmreceipts.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <cstring>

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

// A price cell come to by Tab (the quantity's typing carried on into it)
// and clicked once is typed over, as a spreadsheet's cell is: the price
// typed is the price stored, the amount with it. The Item Name cell, a pick
// list laid over it, takes the same click as a selection of its name whole;
// a second click gives the caret.
TYPED_TEST(DocumentKeys, ACellComeToByTabAndClickedOnceIsTypedOver)
{
    ScriptedDialogs dialogs;
    auto& w = this->newDocument(dialogs);
    ui::DataGrid* grid = w.DataGrid2;
    const int name = this->column(grid, QStringLiteral("ItemName"));
    const int description = this->column(grid, QStringLiteral("Description"));
    const int quantity = this->column(grid, QStringLiteral("Quantity"));
    const int price = this->column(grid, QStringLiteral("UnitPrice"));
    ASSERT_GE(quantity, 0);
    ASSERT_GE(price, 0);
    const QString table = w.spec().document.headerTable;
    const QString row = QStringLiteral("SELECT Quantity || '|' || UnitPrice || '|' || Amount FROM %1 "
                                       "WHERE strNumber = '0001'")
                            .arg(w.itemRecordset().tableName());

    // 2 x 31.90, stored by the list's tab.
    qm::test::clickCell(grid, 0, quantity);
    qm::test::Typist().type(QStringLiteral("2\t31.90\t"));
    this->typeAccountWhereAsked(grid, 0);
    qm::test::clickTab(w.TabStrip1, 0);
    ASSERT_EQ(this->stored(row), QStringLiteral("2|31.90|63.80")) << table.toStdString();
    qm::test::clickTab(w.TabStrip1, 1);

    // The quantity typed and Tab: the price is open, all of it selected; a
    // click on it keeps it so, and 30 typed is the price.
    qm::test::clickCell(grid, 0, quantity);
    qm::test::Typist().type(QStringLiteral("3\t"));
    ASSERT_EQ(grid->col(), price);
    qm::test::clickCell(grid, 0, price);
    qm::test::Typist().type(QStringLiteral("30\t"));
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_EQ(this->stored(row), QStringLiteral("3|30.00|90.00"));
    qm::test::clickTab(w.TabStrip1, 1);

    // The Item Name's pick list come to by Shift+Tab with the typing
    // carried back: one click selects the name whole, a second places the
    // caret (on the new line, the row above left as it is).
    qm::test::clickCell(grid, 1, name);
    qm::test::Typist().type(QStringLiteral("Widget"));
    ASSERT_TRUE(qm::test::focusIn(w.ComboItem));
    qm::test::keyThroughWindow(Qt::Key_Tab);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    qm::test::clickCell(grid, 1, description);
    qm::test::Typist().type(QStringLiteral("x"));
    ASSERT_NE(grid->editor(), nullptr);
    for (int c = description; c > name && grid->col() != name; --c)
        qm::test::keyThroughWindow(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(focusIn(w.ComboItem));
    QLineEdit* edit = w.ComboItem->lineEdit();
    ASSERT_EQ(edit->selectedText(), QStringLiteral("Widget"));
    qm::test::clickThroughWindow(edit);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("Widget"));
    qm::test::clickThroughWindow(edit);
    EXPECT_TRUE(edit->selectedText().isEmpty());
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
}

namespace {

// How a cell is come to before its list is opened.
enum class Arrival {
    FirstClick, // the first click into the grid just shown
    Tab,        // Tab from the cell before (into the grid, for its first cell)
    AfterAPick, // a pick made on it already, the list put away
};

const char* arrivalName(Arrival a)
{
    switch (a) {
    case Arrival::FirstClick: return "first click";
    case Arrival::Tab: return "Tab";
    case Arrival::AfterAPick: return "after a pick";
    }
    return "";
}

// The shown column before `column`, from the left; -1 for the first.
int columnBefore(const ui::DataGrid* grid, int column)
{
    int before = -1;
    for (int visual = 0; visual < grid->horizontalHeader()->count(); ++visual) {
        const int c = grid->horizontalHeader()->logicalIndex(visual);
        if (c == column)
            return before;
        if (!grid->isColumnHidden(c))
            before = c;
    }
    return -1;
}

} // namespace

// Every pick list over the item grid (the Item Name cell's, and the vendor
// documents' Account cell's), with a value shown in its cell: come to by the
// first click into the grid just shown, by Tab, or after a pick on it, its
// list opens with Alt+Down as with F4, at the value shown, and Down + Enter
// takes the entry after it.
TYPED_TEST(DocumentKeys, EveryPickListOverTheGridOpensAtTheValueShown)
{
    ScriptedDialogs dialogs;
    app::DefaultArray << QStringLiteral("Items|Anvil|A-1|Parts|Iron anvil|5.00")
                      << QStringLiteral("Items|Zither|Z-1|Parts|A zither|7.00")
                      << QStringLiteral("VendorItem|Anvil|A-1|Iron anvil|5.00|Parts|501 Purchases")
                      << QStringLiteral("VendorItem|Zither|Z-1|A zither|7.00|Parts|502 Purchases Returns")
                      << QStringLiteral("ChrtAccnts|EXPENSES") << QStringLiteral("ChrtAccnts|502 Purchases Returns")
                      << QStringLiteral("ChrtAccnts|503 Purchases Discounts");
    app::DefaultArrayCount = qint32(app::DefaultArray.size()) - 1;
    // The accounts the list shows are the chart's: a save checks them there.
    this->db.execute(QStringLiteral("INSERT INTO ChartofAccounts (AccountNumber, AccountType, AccountCategory, "
                                    "AccountDescription) VALUES ('503', 'EXPENSES', 'COST OF GOODS SOLD', "
                                    "'Purchases Discounts')"));
    for (const char* item : {"Anvil", "Zither"}) {
        this->db.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName) VALUES (?, ?)"),
                         {QStringLiteral("000000000") + QString::number(std::strlen(item)), QLatin1String(item)});
        this->db.execute(QStringLiteral("INSERT INTO VendorItems (strNumber, ItemName) VALUES (?, ?)"),
                         {QStringLiteral("000000000") + QString::number(std::strlen(item)), QLatin1String(item)});
    }
    auto& w = this->newDocument(dialogs);
    ui::DataGrid* grid = w.DataGrid2;
    // A row of anvils, their account where the row has one.
    qm::test::clickCell(grid, 0, this->column(grid, QStringLiteral("ItemName")));
    for (const QChar ch : QStringLiteral("Anvil"))
        qm::test::typeKeys(grid, QString(ch));
    qm::test::keyThroughWindow(Qt::Key_Return);
    ASSERT_EQ(this->cell(grid, 0, QStringLiteral("ItemName")), QStringLiteral("Anvil"));
    ui::ComboBox* accounts = w.template findChild<ui::ComboBox*>(QStringLiteral("ComboChartofAccounts"));
    const bool hasAccount = accounts && this->column(grid, QStringLiteral("Account")) >= 0;
    struct Cell {
        QString field;
        ui::ComboBox* list;
        QString shown;
    };
    QList<Cell> cells{{QStringLiteral("ItemName"), w.ComboItem, QStringLiteral("Anvil")}};
    if (hasAccount)
        cells.append({QStringLiteral("Account"), accounts, QStringLiteral("502 Purchases Returns")});

    for (const Cell& c : cells) {
        const int column = this->column(grid, c.field);
        const int shownAt = c.list->findText(c.shown);
        ASSERT_GE(shownAt, 1) << "the value shown is not the list's first entry";
        ASSERT_LT(shownAt + 1, c.list->count());
        const QString next = c.list->itemText(shownAt + 1);
        for (const Arrival arrival : {Arrival::FirstClick, Arrival::Tab, Arrival::AfterAPick}) {
            for (const QKeyCombination opener : {QKeyCombination(Qt::ALT | Qt::Key_Down), QKeyCombination(Qt::Key_F4)}) {
                SCOPED_TRACE((c.field + u' ' + QString::fromLatin1(arrivalName(arrival))
                              + (opener.key() == Qt::Key_F4 ? QStringLiteral(" F4") : QStringLiteral(" Alt+Down")))
                                 .toStdString());
                // The value shown again, and the grid shown afresh: the list
                // of documents and back to this one.
                if (this->cell(grid, 0, c.field) != c.shown) {
                    qm::test::clickCell(grid, 0, column);
                    qm::test::keyThroughWindow(Qt::Key_Down, Qt::AltModifier);
                    ASSERT_TRUE(qm::test::pickInOpenList(c.list, c.shown));
                }
                qm::test::clickTab(w.TabStrip1, 0);
                qm::test::flushDeletes();
                ASSERT_EQ(w.frontPage(), w.FrameList);
                qm::test::doubleClickCell(w.DataGrid1, 0, qMax(0, w.DataGrid1->columnAt(2)));
                qm::test::flushDeletes();
                ASSERT_EQ(w.frontPage(), w.FrameFile);
                ASSERT_EQ(this->cell(grid, 0, c.field), c.shown);
                switch (arrival) {
                case Arrival::FirstClick:
                    qm::test::clickCell(grid, 0, column);
                    break;
                case Arrival::Tab:
                    if (const int before = columnBefore(grid, column);
                        before >= 0 && c.field != QLatin1String("ItemName")) {
                        qm::test::clickCell(grid, 0, before);
                        qm::test::keyThroughWindow(Qt::Key_Tab);
                    } else {
                        // Into the grid from the stop before it.
                        qm::test::clickCell(grid, 0, column);
                        qm::test::keyThroughWindow(Qt::Key_Backtab, Qt::ShiftModifier);
                        ASSERT_FALSE(focusIn(grid));
                        qm::test::keyThroughWindow(Qt::Key_Tab);
                    }
                    break;
                case Arrival::AfterAPick:
                    qm::test::clickCell(grid, 0, column);
                    qm::test::keyThroughWindow(Qt::Key_F4);
                    ASSERT_TRUE(qm::test::pickInOpenList(c.list, c.shown));
                    break;
                }
                ASSERT_EQ(grid->col(), column);
                qm::test::keyThroughWindow(opener.key(), opener.keyboardModifiers());
                ASSERT_TRUE(c.list->view()->isVisible()) << "the list opened";
                EXPECT_EQ(c.list->view()->currentIndex().row(), shownAt) << "at the value shown";
                qm::test::keyThroughWindow(Qt::Key_Down);
                qm::test::keyThroughWindow(Qt::Key_Enter);
                EXPECT_FALSE(c.list->view()->isVisible());
                EXPECT_EQ(this->cell(grid, 0, c.field), next);
                EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
            }
        }
    }
}

} // namespace qm::sales::test
