// A document deleted while something still settles it leaves its number to
// that settlement: a new document draws the next free number, so that an
// old receipt, credit memo, return or payment never counts as paid on a
// document made afterwards.
#include "sales/invoices_fixture.h"

#include "purchasing/frmvendorinvoices.h"
#include "support/books_check.h"

namespace qm::sales::test {

namespace {

using qm::test::clickTab;
using qm::test::ScriptedDialogs;
using qm::test::Typist;

// A row of another table that names a document by its display number and
// counts 5.00 on its paid.
struct Settlement {
    const char* table;
    qm::test::Values values; // the number column is given the document's display number
    const char* namingColumn;
    // Its one row making its total, where it has rows.
    const char* items = nullptr;
    const char* link = nullptr;
    bool account = false;
};

template <class W>
struct SettlementsOf;
template <>
struct SettlementsOf<frmInvoices> {
    static QList<Settlement> all()
    {
        return {{"Receipts",
                 {{"strNumber", "0000000009"}, {"Receipt", "R-9"}, {"DateSort", "20260301"}, {"DateCreated", "03/01/26"},
                  {"CustomerName", "Acme Supply"}, {"ReceiptType", "Payment Receipt"}, {"Undeposited", "yes"},
                  {"SubTotal", "5.00"}, {"TotalAmnt", "5.00"}},
                 "Invoice", "ReceiptItems", "ReceiptNumber"},
                {"CreditMemos",
                 {{"strNumber", "0000000009"}, {"CreditMemo", "C-9"}, {"DateSort", "20260301"},
                  {"DateCreated", "03/01/26"}, {"CustomerName", "Acme Supply"}, {"SubTotal", "5.00"},
                  {"TotalAmnt", "5.00"}},
                 "Invoice", "CreditMemoItems", "CreditMemo"}};
    }
};
template <>
struct SettlementsOf<purchasing::frmVendorInvoices> {
    static QList<Settlement> all()
    {
        return {{"VendorReturns",
                 {{"strNumber", "0000000009"}, {"VendorReturn", "VR-9"}, {"DateSort", "20260301"},
                  {"DateCreated", "03/01/26"}, {"VendorName", "Acme Supply"}, {"SubTotal", "5.00"},
                  {"TotalAmnt", "5.00"}},
                 "Invoice", "VendorReturnItems", "VendorReturn", true},
                {"BankTrans", {{"strNumber", "0009"}, {"Payment", "5.00"}}, "VendorInvoice"}};
    }
};

template <class W>
class SettledNumbers : public InvoiceWindowTest {
protected:
    void TearDown() override
    {
        if (w)
            w->unload();
        qm::test::flushDeletes();
        InvoiceWindowTest::TearDown();
    }

    QString header() const { return w->spec().document.headerTable; }
    QString shownDisplay()
    {
        return stored(QStringLiteral("SELECT %1 FROM %2 WHERE strNumber = ?")
                          .arg(w->spec().document.displayColumn, header()),
                      {w->LabelstrNumber->caption()});
    }
    QStringList paidDueFaults()
    {
        QStringList faults;
        for (const qm::test::BooksFault& f : qm::test::booksFaults(db))
            if (f.kind == qm::test::BooksFault::PaidDue)
                faults << f.text();
        return faults;
    }

    // New, answered by Enter, and a row of 1 x 10.00 typed and stored by a
    // visit to the list.
    void makeDocumentOfTen()
    {
        Typist().answering([this] { qm::test::clickThroughWindow(w->CommandNew); });
        ASSERT_EQ(w->frontPage(), w->FrameFile);
        typeCell(w->DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("1"));
        typeCell(w->DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("10"));
        typeAccountWhereAsked(w->DataGrid2, 0);
        clickTab(w->TabStrip1, 0);
        ASSERT_EQ(w->frontPage(), w->FrameList);
    }

    W* w = nullptr;
};

using Windows = ::testing::Types<frmInvoices, purchasing::frmVendorInvoices>;
TYPED_TEST_SUITE(SettledNumbers, Windows);

// For each kind of settlement: the newest document, settled by it, is
// deleted and New pressed. The new document takes a number of its own, its
// paid and due are its own, and the settlement still names the deleted one.
TYPED_TEST(SettledNumbers, ANewDocumentNeverTakesTheNumberASettlementNames)
{
    ScriptedDialogs dialogs;
    dialogs.answerByKeys();
    this->w = &this->template openDocumentWindow<TypeParam>();
    auto& w = *this->w;
    QStringList named;
    for (const Settlement& s : SettlementsOf<TypeParam>::all()) {
        SCOPED_TRACE(s.table);
        this->expectNewQuestion(dialogs, w);
        this->makeDocumentOfTen();
        if (this->HasFatalFailure())
            return;
        const QString settled = this->shownDisplay();
        named << settled;
        // Settled at another workstation, which stores the paid and due.
        qm::test::Values row = s.values;
        row += {QString::fromLatin1(s.namingColumn), settled};
        this->insert(QString::fromLatin1(s.table), row);
        if (s.items) {
            qm::test::Values item = {{QString::fromLatin1(s.link), QStringLiteral("0000000009")},
                                     {"strNumber", "0001"}, {"Quantity", "1"}, {"UnitPrice", "5.00"},
                                     {"Amount", "5.00"}};
            if (s.account)
                item += {QStringLiteral("Account"), QStringLiteral("501 Purchases")};
            this->insert(QString::fromLatin1(s.items), item);
        }
        this->db.execute(QStringLiteral("UPDATE %1 SET TotalPaid = '5.00', TotalDue = '5.00' WHERE %2 = ?")
                             .arg(this->header(), w.spec().document.displayColumn),
                         {settled});

        dialogs.expect(forms::twoLines(w.spec().deleteLine1, w.spec().deleteLine2), w.spec().deleteTitle, ui::vbOK);
        Typist().answering([&w] { qm::test::clickThroughWindow(w.CommandDelete); });
        ASSERT_EQ(this->count(QStringLiteral("SELECT count(*) FROM %1").arg(this->header())), 0);

        this->expectNewQuestion(dialogs, w);
        Typist().answering([&w] { qm::test::clickThroughWindow(w.CommandNew); });
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        ASSERT_EQ(w.frontPage(), w.FrameFile);
        const QString made = this->shownDisplay();
        EXPECT_FALSE(named.contains(made, Qt::CaseInsensitive)) << made.toStdString();
        EXPECT_EQ(Money::fromText(TypeParam::boxText(w.TextTotalPaid)), Money{});
        EXPECT_EQ(this->paidDueFaults(), QStringList());
        EXPECT_EQ(this->stored(QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(s.namingColumn),
                                                                         QString::fromLatin1(s.table))),
                  settled);

        // Gone again before the next kind.
        clickTab(w.TabStrip1, 0);
        ASSERT_EQ(w.frontPage(), w.FrameList);
        dialogs.expect(forms::twoLines(w.spec().deleteLine1, w.spec().deleteLine2), w.spec().deleteTitle, ui::vbOK);
        Typist().answering([&w] { qm::test::clickThroughWindow(w.CommandDelete); });
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    }
}

} // namespace

} // namespace qm::sales::test
