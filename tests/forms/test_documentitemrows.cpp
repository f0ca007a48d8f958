// The item grid of the sales documents typed as a user types it: each way an
// item gets into a row (its name typed, picked, typed over a pick, after a
// quantity or a price) stores the row as the grid shows it, and the stored
// document's total is the sum of its stored rows.
#include "sales/invoices_fixture.h"

#include "forms/invoiceamounts.h"
#include "sales/frmreceipts.h"

#include <functional>

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;

const QStringList kCells = {QStringLiteral("ItemName"), QStringLiteral("ItemNumber"),  QStringLiteral("Description"),
                            QStringLiteral("Quantity"), QStringLiteral("UnitPrice"), QStringLiteral("Amount")};

// Keys typed one at a time into whatever holds the focus then, as the
// keyboard sends them: the first key on an item cell moves into its picker.
void typeKeyByKey(const QString& text)
{
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, c.toLatin1());
        QApplication::processEvents();
    }
}

void tab()
{
    qm::test::keyThroughWindow(Qt::Key_Tab);
}

QString itemQuestion()
{
    return QStringLiteral("Item File does not exist.\r\nDo you want to Create a New Item File?");
}

} // namespace

template <class W>
class DocumentItemRows : public InvoiceWindowTest {
protected:
    void SetUp() override
    {
        InvoiceWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        app::DefaultArray << QStringLiteral("Items|Seed Packet|SP-1|Garden|Tomato seeds|3.95")
                          << QStringLiteral("Items|Bolt|B-1|Parts|Hex bolt|0.25");
        app::DefaultArrayCount = qint32(app::DefaultArray.size()) - 1;
        db.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName) VALUES ('0000000002', 'Seed Packet')"));
        db.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName) VALUES ('0000000003', 'Bolt')"));
    }

    void clickItemCell(W& w, int row, const QString& field)
    {
        qm::test::clickCell(w.DataGrid2, row, column(w.DataGrid2, field));
    }

    void pickItem(W& w, const QString& name)
    {
        clickItemCell(w, 0, QStringLiteral("ItemName"));
        ASSERT_TRUE(w.ComboItem->isVisible());
        pick(w.ComboItem, name);
        ASSERT_EQ(cell(w.DataGrid2, 0, QStringLiteral("ItemName")), name);
    }

    QStringList shownRows(W& w)
    {
        QStringList rows;
        for (int r = 0; r < w.itemRecordset().recordCount(); ++r) {
            QStringList cells;
            for (const QString& f : kCells)
                cells << cell(w.DataGrid2, r, f);
            rows << cells.join(u'|');
        }
        return rows;
    }

    QStringList storedRows(W& w, const QString& number)
    {
        const forms::NewDocumentSpec& d = w.spec().document;
        const data::QueryResult r =
            db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY strNumber")
                         .arg(kCells.join(QStringLiteral(", ")), d.itemTable, d.itemLink),
                     {number});
        QStringList rows;
        for (int i = 0; i < r.rows.size(); ++i) {
            QStringList cells;
            for (const QString& f : kCells)
                cells << r.text(i, f);
            rows << cells.join(u'|');
        }
        return rows;
    }

    QString storedHeader(W& w, const QString& number, const char* column)
    {
        return stored(QStringLiteral("SELECT %1 FROM %2 WHERE strNumber = ?")
                          .arg(QLatin1String(column), w.spec().document.headerTable),
                      {number});
    }
};

using SalesDocuments = ::testing::Types<frmReceipts, frmInvoices>;
TYPED_TEST_SUITE(DocumentItemRows, SalesDocuments);

TYPED_TEST(DocumentItemRows, EachTypingPathStoresTheRowAsShownAndTheTotalAsItsRows)
{
    using W = TypeParam;
    const QString name = QStringLiteral("ItemName");
    const QString quantity = QStringLiteral("Quantity");
    const QString seeds = QStringLiteral("Seed Packet|SP-1|Tomato seeds|3|3.95|11.85");
    const QString widget = QStringLiteral("Widget|W-1|Blue widget| |19.99| ");
    // A name that is no item changes the name alone.
    const QString gadget = QStringLiteral("Gadget|B-1|Hex bolt|2|0.25|0.50");
    struct Path {
        const char* name;
        std::function<void(W&)> type;
        QString row;       // the first row as it must show and be stored
        bool offer = false; // the missing-item offer comes (answered No)
    };
    // The quantity 3 typed into the row's Quantity cell, clicked or reached
    // from the Item Name cell by Tab.
    const auto quantityThree = [&](W& w, bool byTab) {
        if (byTab)
            for (int i = 0; i < 3; ++i)
                tab(); // Item Number, Description, Quantity
        else
            this->clickItemCell(w, 0, quantity);
        typeKeyByKey(QStringLiteral("3"));
        tab();
    };
    // Bolt picked, a quantity of 2, then `typed` into its Item Name cell.
    const auto overBolt = [&](W& w, const QString& typed) {
        this->pickItem(w, QStringLiteral("Bolt"));
        this->clickItemCell(w, 0, quantity);
        typeKeyByKey(QStringLiteral("2"));
        this->clickItemCell(w, 0, name);
        typeKeyByKey(typed);
    };
    const auto clickAnotherRow = [&](W& w) { this->clickItemCell(w, 1, QStringLiteral("Description")); };
    const QList<Path> paths = {
        {"name typed + Tab",
         [&](W& w) {
             this->clickItemCell(w, 0, name);
             typeKeyByKey(QStringLiteral("Seed Packet"));
             quantityThree(w, true);
         },
         seeds},
        {"picked",
         [&](W& w) {
             this->pickItem(w, QStringLiteral("Seed Packet"));
             quantityThree(w, false);
         },
         seeds},
        {"quantity first",
         [&](W& w) {
             this->clickItemCell(w, 0, quantity);
             typeKeyByKey(QStringLiteral("3"));
             this->clickItemCell(w, 0, name);
             typeKeyByKey(QStringLiteral("seed packet"));
             tab();
             // The item starts the row over; its quantity is typed again.
             EXPECT_EQ(this->cell(w.DataGrid2, 0, quantity), QStringLiteral(" "));
             quantityThree(w, false);
         },
         seeds},
        {"price first",
         [&](W& w) {
             this->clickItemCell(w, 0, QStringLiteral("UnitPrice"));
             typeKeyByKey(QStringLiteral("5"));
             this->clickItemCell(w, 0, name);
             typeKeyByKey(QStringLiteral("Seed Packet"));
             tab();
             quantityThree(w, false);
         },
         seeds},
        {"grid left, its item cell clicked again, name typed + Tab",
         [&](W& w) {
             this->clickItemCell(w, 0, name);
             qm::test::clickThroughWindow(w.TextNotes);
             this->clickItemCell(w, 0, name);
             typeKeyByKey(QStringLiteral("Seed Packet"));
             quantityThree(w, true);
         },
         seeds},
        {"name typed over the item just picked, Tab",
         [&](W& w) {
             this->pickItem(w, QStringLiteral("Bolt"));
             this->clickItemCell(w, 0, name);
             typeKeyByKey(QStringLiteral("Widget"));
             tab();
         },
         widget},
        {"name typed over a picked item, a click on another row",
         [&](W& w) {
             overBolt(w, QStringLiteral("Widget"));
             clickAnotherRow(w);
         },
         widget},
        {"name typed over a picked item, Enter",
         [&](W& w) {
             overBolt(w, QStringLiteral("Widget"));
             qm::test::keyThroughWindow(Qt::Key_Return);
         },
         widget},
        {"unknown name typed over a picked item, Enter",
         [&](W& w) {
             overBolt(w, QStringLiteral("Gadget"));
             qm::test::keyThroughWindow(Qt::Key_Return);
         },
         gadget, true},
        {"unknown name typed over a picked item, Tab",
         [&](W& w) {
             overBolt(w, QStringLiteral("Gadget"));
             tab();
         },
         gadget, true},
        {"unknown name typed over a picked item, a click on another row",
         [&](W& w) {
             overBolt(w, QStringLiteral("Gadget"));
             clickAnotherRow(w);
         },
         gadget, true},
    };

    ScriptedDialogs dialogs;
    W& w = this->template openDocumentWindow<W>();
    const QString blankRow = QStringLiteral(" | | | | | ");
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        this->expectNewQuestion(dialogs, w);
        qm::test::clickThroughWindow(w.CommandNew);
        ASSERT_EQ(w.frontPage(), w.FrameFile);
        const QString number = w.LabelstrNumber->caption();
        if (p.offer)
            dialogs.expect(itemQuestion(), QStringLiteral("Item File"), ui::vbNo, ui::vbYesNo + ui::vbExclamation);
        p.type(w);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();

        const QStringList shown = this->shownRows(w);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.first(), p.row);
        for (int r = 1; r < shown.size(); ++r)
            EXPECT_EQ(shown.at(r), blankRow) << r;
        qm::test::clickTab(w.TabStrip1, 0);
        ASSERT_EQ(w.frontPage(), w.FrameList);
        const QStringList stored = this->storedRows(w, number);
        EXPECT_EQ(stored, shown);
        Money sum;
        for (const QString& row : stored)
            sum += forms::amountValue(row.section(u'|', 5, 5)).value_or(Money());
        EXPECT_EQ(forms::amountValue(this->storedHeader(w, number, "TotalAmnt")).value_or(Money()), sum);
        EXPECT_EQ(forms::amountValue(this->storedHeader(w, number, "SubTotal")).value_or(Money()), sum);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    }
    // Only the offers that were answered No: no item was made.
    EXPECT_EQ(this->count(QStringLiteral("SELECT count(*) FROM Items")), 3);
}

// A quantity typed into a row without a price gives no amount: while it is
// typed the totals show what its commit will leave (a blank total blank,
// not 0.00), and what the window shows as it closes is what is stored.
TYPED_TEST(DocumentItemRows, AQuantityWithoutAPriceLeavesABlankTotalBlankWhileTypedAndStored)
{
    using W = TypeParam;
    ScriptedDialogs dialogs;
    W& w = this->template openDocumentWindow<W>();
    this->expectNewQuestion(dialogs, w);
    qm::test::clickThroughWindow(w.CommandNew);
    ASSERT_EQ(w.frontPage(), w.FrameFile);
    const QString number = w.LabelstrNumber->caption();
    const QString subTotal = w.TextSubTotal->text();
    const QString total = w.TextTotalAmnt->text();
    ASSERT_TRUE(subTotal.trimmed().isEmpty()) << subTotal.toStdString();
    const QString table = w.spec().document.headerTable;
    const auto storedNow = [&](const char* column) {
        return this->stored(QStringLiteral("SELECT %1 FROM %2 WHERE strNumber = ?").arg(QLatin1String(column), table),
                            {number});
    };

    this->clickItemCell(w, 1, QStringLiteral("Quantity"));
    typeKeyByKey(QStringLiteral("12"));
    EXPECT_EQ(w.TextSubTotal->text(), subTotal) << "while typed";
    EXPECT_EQ(w.TextTotalAmnt->text(), total) << "while typed";

    // Closed with the keys still in the cell.
    QPointer<W> window = &w;
    EXPECT_TRUE(w.unload());
    qm::test::flushDeletes();
    EXPECT_FALSE(window);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(storedNow("SubTotal"), subTotal);
    EXPECT_EQ(storedNow("TotalAmnt"), total);
}

} // namespace qm::sales::test
