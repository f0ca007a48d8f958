// The list tab's save of a document window and another workstation's lock,
// whatever its kind. Held longer than the program waits, the click waits
// once and says "Database Locked" once, when its own wait runs out and while
// the other still holds the file; what was typed stays on show, and the same
// click once the lock is gone stores it, with the paid and due it settles.
// Come right after the save's commit, the lock meets nothing: the save has
// worked out paid and due itself, and the tab change reads and writes none.
#include "sales/invoices_fixture.h"

#include "purchasing/frmvendorinvoices.h"
#include "purchasing/frmvendorpurchaseorders.h"
#include "purchasing/frmvendorreturns.h"
#include "sales/frmcreditmemos.h"
#include "sales/frmreceipts.h"
#include "support/long_lock.h"
#include "support/statement_hook.h"

#include "platform/dialogs.h"
#include "platform/lockwait.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <ostream>
#include <tuple>
#include <utility>

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;
using qm::test::WriteLock;

enum class ListWindow { Invoice, Receipt, CreditMemo, PurchaseOrder, VendorInvoice, VendorReturn };

const char* listWindowName(ListWindow d)
{
    switch (d) {
    case ListWindow::Invoice: return "Invoice";
    case ListWindow::Receipt: return "Receipt";
    case ListWindow::CreditMemo: return "CreditMemo";
    case ListWindow::PurchaseOrder: return "PurchaseOrder";
    case ListWindow::VendorInvoice: return "VendorInvoice";
    case ListWindow::VendorReturn: return "VendorReturn";
    }
    return "";
}

void PrintTo(ListWindow d, std::ostream* os) { *os << listWindowName(d); }

std::string listCaseName(const ::testing::TestParamInfo<std::tuple<ListWindow, WriteLock::Kind>>& info)
{
    return std::string(listWindowName(std::get<0>(info.param))) + "_"
           + qm::test::lockKindName(std::get<1>(info.param));
}

class ListTabSaves : public InvoiceWindowTest,
                     public ::testing::WithParamInterface<std::tuple<ListWindow, WriteLock::Kind>> {
protected:
    void SetUp() override
    {
        InvoiceWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        app::DefaultArray << QStringLiteral("VendorName|Bolt Supply|5 Iron Rd|Tulsa|OK|USA|74101|(918) 555-0100")
                          << QStringLiteral("VendorItem|Widget|W-1|Blue widget|10.00|Parts|501 Purchases");
        app::DefaultArrayCount = qint32(app::DefaultArray.size()) - 1;
        db.execute(QStringLiteral("INSERT INTO Vendors (strNumber, CompanyName) VALUES ('0000000001', 'Bolt Supply')"));
        db.execute(QStringLiteral("INSERT INTO VendorItems (strNumber, ItemName) VALUES ('0000000001', 'Widget')"));
    }

    forms::TransactionForm& open(ListWindow d)
    {
        switch (d) {
        case ListWindow::Invoice: return openWindow();
        case ListWindow::Receipt: return openDocumentWindow<frmReceipts>();
        case ListWindow::CreditMemo: return openDocumentWindow<frmCreditMemos>();
        case ListWindow::PurchaseOrder: return openDocumentWindow<purchasing::frmVendorPurchaseOrders>();
        case ListWindow::VendorInvoice: return openDocumentWindow<purchasing::frmVendorInvoices>();
        case ListWindow::VendorReturn: return openDocumentWindow<purchasing::frmVendorReturns>();
        }
        return openWindow();
    }

    static forms::TransactionSpec specOf(ListWindow d)
    {
        switch (d) {
        case ListWindow::Invoice: return invoiceSpec();
        case ListWindow::Receipt: return receiptSpec();
        case ListWindow::CreditMemo: return creditMemoSpec();
        case ListWindow::PurchaseOrder: return purchasing::purchaseOrderSpec();
        case ListWindow::VendorInvoice: return purchasing::vendorInvoiceSpec();
        case ListWindow::VendorReturn: return purchasing::vendorReturnSettings();
        }
        return invoiceSpec();
    }

    // A document of `total`, whole, as its window stores it: numbered
    // `number`, one row of widgets, naming `settles` where it settles one,
    // its paid and due `paid` and the rest where it keeps them.
    void addDocument(ListWindow d, const QString& number, const QString& total, const QString& settles = {},
                     const QString& paid = QStringLiteral("0.00"))
    {
        const forms::TransactionSpec spec = specOf(d);
        const forms::NewDocumentSpec& s = spec.document;
        const bool vendor = spec.partyColumn == QLatin1String("VendorName");
        const QString strNumber = number.rightJustified(10, u'0');
        qm::test::Values header = {{QStringLiteral("strNumber"), strNumber},
                                   {s.displayColumn, s.displayPrefix + number},
                                   {QStringLiteral("DateSort"), QStringLiteral("20260315")},
                                   {QStringLiteral("DateCreated"), QStringLiteral("03/15/26")},
                                   {spec.partyColumn,
                                    vendor ? QStringLiteral("Bolt Supply") : QStringLiteral("Acme Supply")},
                                   {QStringLiteral("SubTotal"), total},
                                   {QStringLiteral("TotalAmnt"), total}};
        if (d == ListWindow::Invoice || d == ListWindow::VendorInvoice)
            header += {{QStringLiteral("TotalPaid"), paid},
                       {QStringLiteral("TotalDue"), forms::moneyText(Money::fromText(total) - Money::fromText(paid))}};
        if (d == ListWindow::Receipt)
            header += {{QStringLiteral("ReceiptType"), QStringLiteral("Payment Receipt")},
                       {QStringLiteral("Undeposited"), QStringLiteral("yes")}};
        if (!settles.isEmpty())
            header += {QStringLiteral("Invoice"), settles};
        insert(s.headerTable, header);
        qm::test::Values row = {{s.itemLink, strNumber},
                                {QStringLiteral("strNumber"), QStringLiteral("0001")},
                                {QStringLiteral("DateSort"), QStringLiteral("20260315")},
                                {QStringLiteral("DateItem"), QStringLiteral("03/15/26")},
                                {QStringLiteral("ItemName"), QStringLiteral("Widget")},
                                {QStringLiteral("Quantity"), QStringLiteral("1")},
                                {QStringLiteral("UnitPrice"), total},
                                {QStringLiteral("Amount"), total}};
        if (vendor)
            row += {QStringLiteral("Account"), QStringLiteral("501 Purchases")};
        insert(s.itemTable, row);
    }

    // The document "1" of 10.00, with what it settles or what settles it:
    // an invoice of 100.00 paid 10.00 by it, or 5.00 paid on it.
    void addDocumentWithItsSettling(ListWindow d)
    {
        switch (d) {
        case ListWindow::Receipt:
        case ListWindow::CreditMemo:
            addDocument(ListWindow::Invoice, QStringLiteral("9"), QStringLiteral("100.00"), {},
                        QStringLiteral("10.00"));
            addDocument(d, QStringLiteral("1"), QStringLiteral("10.00"), QStringLiteral("I-9"));
            break;
        case ListWindow::VendorReturn:
            addDocument(ListWindow::VendorInvoice, QStringLiteral("9"), QStringLiteral("100.00"), {},
                        QStringLiteral("10.00"));
            addDocument(d, QStringLiteral("1"), QStringLiteral("10.00"), QStringLiteral("VI-9"));
            break;
        case ListWindow::Invoice:
            addDocument(d, QStringLiteral("1"), QStringLiteral("10.00"), {}, QStringLiteral("5.00"));
            addDocument(ListWindow::Receipt, QStringLiteral("9"), QStringLiteral("5.00"), QStringLiteral("I-1"));
            break;
        case ListWindow::VendorInvoice:
            addDocument(d, QStringLiteral("1"), QStringLiteral("10.00"), {}, QStringLiteral("5.00"));
            addDocument(ListWindow::VendorReturn, QStringLiteral("9"), QStringLiteral("5.00"), QStringLiteral("VI-1"));
            break;
        case ListWindow::PurchaseOrder:
            addDocument(d, QStringLiteral("1"), QStringLiteral("10.00"));
            break;
        }
    }

    // The party the documents name, one the company file holds.
    static QString partyOf(const forms::TransactionForm& w)
    {
        return w.spec().partyColumn == QLatin1String("VendorName") ? QStringLiteral("Bolt Supply")
                                                                    : QStringLiteral("Acme Supply");
    }

    static ui::ComboBox* partyBox(const forms::TransactionForm& w)
    {
        return w.findChild<ui::ComboBox*>(w.spec().partyColumn == QLatin1String("VendorName")
                                              ? QStringLiteral("ComboVendorName")
                                              : QStringLiteral("ComboCustomerName"));
    }

    // The document on File/Edit with a note typed and a quantity of 2 still
    // being typed (`party`: its party's name typed first): the document, its
    // row and what it settles are to be written by the next save.
    forms::TransactionForm& typedOnFilePage(ListWindow d, bool party = false)
    {
        addDocumentWithItsSettling(d);
        forms::TransactionForm& w = open(d);
        qm::test::clickTab(w.TabStrip1, 1);
        EXPECT_EQ(w.frontPage(), w.FrameFile);
        EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("ItemName")), QStringLiteral("Widget"));
        if (party) {
            qm::test::typeOver(partyBox(w), partyOf(w));
            EXPECT_EQ(partyBox(w)->currentText(), partyOf(w));
        }
        qm::test::typeOver(w.TextNotes, QStringLiteral("lock8"));
        qm::test::clickCell(w.DataGrid2, 0, column(w.DataGrid2, QStringLiteral("Quantity")));
        qm::test::typeKeys(w.DataGrid2, QStringLiteral("2"));
        EXPECT_NE(w.DataGrid2->editor(), nullptr);
        return w;
    }

    QString storedHeader(const forms::TransactionForm& w, const char* column)
    {
        return firstDocumentHeader(w, column);
    }

    // What the document and whatever it settles hold once the note and the
    // quantity of 2 are stored.
    void expectStored(const forms::TransactionForm& w, ListWindow d)
    {
        EXPECT_EQ(storedHeader(w, "Notes"), QStringLiteral("lock8"));
        EXPECT_EQ(storedHeader(w, "TotalAmnt"), QStringLiteral("20.00"));
        const auto paidDue = [this](const char* table, const char* number) {
            return stored(QStringLiteral("SELECT TotalPaid || '/' || TotalDue FROM %1 WHERE Invoice = ?")
                              .arg(QLatin1String(table)),
                          {QLatin1String(number)});
        };
        switch (d) {
        case ListWindow::Receipt:
        case ListWindow::CreditMemo:
            EXPECT_EQ(paidDue("Invoices", "I-9"), QStringLiteral("20.00/80.00"));
            break;
        case ListWindow::VendorReturn:
            EXPECT_EQ(paidDue("VendorInvoices", "VI-9"), QStringLiteral("20.00/80.00"));
            break;
        case ListWindow::Invoice:
            EXPECT_EQ(paidDue("Invoices", "I-1"), QStringLiteral("5.00/15.00"));
            break;
        case ListWindow::VendorInvoice:
            EXPECT_EQ(paidDue("VendorInvoices", "VI-1"), QStringLiteral("5.00/15.00"));
            break;
        case ListWindow::PurchaseOrder:
            break;
        }
    }
};

class ListTabWaits : public ListTabSaves {
protected:
    qm::test::RealLockWaits realWaits;
};

TEST_P(ListTabWaits, TheListTabsSaveWaitsOnceAndSaysSoOnceWhileTheLockIsHeld)
{
    const auto [document, kind] = GetParam();
    ScriptedDialogs dialogs;
    forms::TransactionForm& w = typedOnFilePage(document);
    ASSERT_FALSE(HasFailure());

    qm::test::expectOneWaitSaidWhileHeld(dialogs, dbPath, kind, true, [&] { qm::test::clickTab(w.TabStrip1, 0); });
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(w.frontPage(), w.FrameFile);
    EXPECT_EQ(w.TextNotes->text(), QStringLiteral("lock8"));
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("Quantity")), QStringLiteral("2"));
    EXPECT_EQ(storedHeader(w, "Notes"), QStringLiteral(" "));

    // The lock gone, the same click stores all of it.
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(w.frontPage(), w.FrameList);
    expectStored(w, document);
}

// A party name typed is looked up by the click's own save once the document
// is stored: a lock that refuses the write is the click's one wait, and the
// name is looked up by the click that stores it (a name the file lacks is
// then offered, as it would have been).
TEST_P(ListTabWaits, APartyNameTypedIsLookedUpByTheSaveThatStoresIt)
{
    const auto [document, kind] = GetParam();
    ScriptedDialogs dialogs;
    forms::TransactionForm& w = typedOnFilePage(document, true);
    ASSERT_FALSE(HasFailure());
    const forms::MissingParty& missing = w.spec().missingParty;
    const QString nobody = QStringLiteral("Nobody Ltd");
    for (const QString& name : {partyOf(w), nobody}) {
        SCOPED_TRACE(name.toStdString());
        if (name == nobody) {
            qm::test::clickTab(w.TabStrip1, 1);
            ASSERT_EQ(w.frontPage(), w.FrameFile);
            qm::test::typeOver(partyBox(w), name);
            qm::test::typeOver(w.TextNotes, QStringLiteral("lock9"));
        }
        const auto said = dialogs.shown().size();
        qm::test::expectOneWaitSaidWhileHeld(dialogs, dbPath, kind, true,
                                             [&] { qm::test::clickTab(w.TabStrip1, 0); });
        EXPECT_EQ(dialogs.shown().size(), said + 1) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(w.frontPage(), w.FrameFile);
        EXPECT_EQ(partyBox(w)->currentText(), name);
        EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("Quantity")), QStringLiteral("2"));

        if (name == nobody)
            dialogs.expect(missing.question, missing.title, ui::vbNo);
        qm::test::clickTab(w.TabStrip1, 0);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(w.frontPage(), w.FrameList);
        EXPECT_EQ(storedHeader(w, w.spec().partyColumn.toLatin1().constData()), name);
        if (name != nobody)
            expectStored(w, document);
    }
    EXPECT_EQ(dialogs.unexpectedCount(), 0);
}

// Work put off past a wait runs once the program is idle again: late on a
// busy machine. Kept back here from the "Database Locked" box on, until
// it goes out of scope.
class LateAfterTheWait {
public:
    LateAfterTheWait()
    {
        latched_ = false;
        data::LockWait::setBusy([] {
            if (ui::Dialogs::isShowing())
                latched_ = true;
            return latched_;
        });
    }
    ~LateAfterTheWait() { data::LockWait::setBusy(&ui::Dialogs::isShowing); }
    LateAfterTheWait(const LateAfterTheWait&) = delete;
    LateAfterTheWait& operator=(const LateAfterTheWait&) = delete;

private:
    static inline bool latched_ = false;
};

using ListTabLateAfterTheWait = ListTabWaits;

// The save a refused list tab click put off (the grid left for the strip)
// is the click's: run late, after the next click has stored the document
// and a name has been typed on a later visit to File/Edit, it stores and
// looks up nothing; the name is looked up by the list tab that stores it.
TEST_P(ListTabLateAfterTheWait, ASaveAClickPutOffLooksUpNoNameTypedAfterIt)
{
    const auto [document, kind] = GetParam();
    ScriptedDialogs dialogs;
    forms::TransactionForm& w = typedOnFilePage(document, true);
    ASSERT_FALSE(HasFailure());
    const QByteArray partyColumn = w.spec().partyColumn.toLatin1();
    const QString nobody = QStringLiteral("Nobody Ltd");
    {
        LateAfterTheWait late;
        qm::test::expectOneWaitSaidWhileHeld(dialogs, dbPath, kind, true,
                                             [&] { qm::test::clickTab(w.TabStrip1, 0); });
        qm::test::clickTab(w.TabStrip1, 0);
        ASSERT_EQ(w.frontPage(), w.FrameList);
        expectStored(w, document);
        qm::test::clickTab(w.TabStrip1, 1);
        ASSERT_EQ(w.frontPage(), w.FrameFile);
        qm::test::typeOver(partyBox(w), nobody);
        ASSERT_EQ(partyBox(w)->currentText(), nobody);
    }
    const auto said = dialogs.shown().size();
    QTest::qWait(10 * data::LockWait::kSliceMs);
    EXPECT_EQ(dialogs.shown().size(), said) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(storedHeader(w, partyColumn.constData()), partyOf(w));

    const forms::MissingParty& missing = w.spec().missingParty;
    dialogs.expect(missing.question, missing.title, ui::vbNo);
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(w.frontPage(), w.FrameList);
    EXPECT_EQ(storedHeader(w, partyColumn.constData()), nobody);
    EXPECT_EQ(dialogs.unexpectedCount(), 0);
}

// A party name a save found (the grid left, or a first tab change) is not
// looked up again until it changes: a further edit's list tab under the
// lock waits once, in its own save, and says so once; with nothing left to
// store the list tab reads nothing, and waits for nothing.
TEST_P(ListTabWaits, APartyNameFoundIsNotLookedUpAgainByTheNextCommand)
{
    const auto [document, kind] = GetParam();
    struct Save {
        const char* how;
        void (*save)(forms::TransactionForm&);
    };
    const Save saves[] = {
        {"the grid left", [](forms::TransactionForm& w) { qm::test::clickThroughWindow(w.TextNotes); }},
        {"the File/Edit tab", [](forms::TransactionForm& w) { qm::test::clickTab(w.TabStrip1, 1); }},
    };
    ScriptedDialogs dialogs;
    forms::TransactionForm& w = typedOnFilePage(document, true);
    ASSERT_FALSE(HasFailure());
    int quantity = 2;
    // From the list: the party's name and a quantity typed on File/Edit.
    const auto typeAgain = [&] {
        qm::test::clickTab(w.TabStrip1, 1);
        ASSERT_EQ(w.frontPage(), w.FrameFile);
        qm::test::typeOver(partyBox(w), partyOf(w));
        qm::test::clickCell(w.DataGrid2, 0, column(w.DataGrid2, QStringLiteral("Quantity")));
        qm::test::typeKeys(w.DataGrid2, QString::number(++quantity));
    };
    const auto savedBy = [&](const Save& s) {
        const auto said = dialogs.shown().size();
        s.save(w);
        EXPECT_EQ(dialogs.shown().size(), said) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(w.frontPage(), w.FrameFile);
        EXPECT_EQ(storedHeader(w, "TotalAmnt"), QStringLiteral("%1.00").arg(quantity * 10));
    };
    bool first = true;
    for (const Save& s : saves) {
        SCOPED_TRACE(s.how);
        if (!std::exchange(first, false))
            typeAgain();
        savedBy(s);

        // A further edit.
        const QString note = QStringLiteral("lock%1").arg(quantity);
        qm::test::typeOver(w.TextNotes, note);
        const auto said = dialogs.shown().size();
        qm::test::expectOneWaitSaidWhileHeld(dialogs, dbPath, kind, true,
                                             [&] { qm::test::clickTab(w.TabStrip1, 0); });
        EXPECT_EQ(dialogs.shown().size(), said + 1) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(w.frontPage(), w.FrameFile);
        EXPECT_EQ(partyBox(w)->currentText(), partyOf(w));
        EXPECT_EQ(w.TextNotes->text(), note);
        EXPECT_NE(storedHeader(w, "Notes"), note);
        qm::test::clickTab(w.TabStrip1, 0);
        EXPECT_EQ(dialogs.shown().size(), said + 1) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(w.frontPage(), w.FrameList);
        EXPECT_EQ(storedHeader(w, "Notes"), note);

        // Nothing further.
        typeAgain();
        savedBy(s);
        qm::test::expectOneWaitSaidWhileHeld(dialogs, dbPath, kind, false,
                                             [&] { qm::test::clickTab(w.TabStrip1, 0); });
        EXPECT_EQ(dialogs.shown().size(), said + 1) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(w.frontPage(), w.FrameList);
    }
}

// A lock that comes between the save's commit and the party lookup: a
// lookup it refuses is the click's one wait, said once while the other
// still holds the file, and the document stays on File/Edit with its name
// until the next click looks the name up and goes on. A lock that lets
// reads through holds nothing up.
TEST_P(ListTabWaits, ALockMetByThePartyLookupIsTheClicksOneWait)
{
    const auto [document, kind] = GetParam();
    const bool readable = kind != WriteLock::Exclusive;
    ScriptedDialogs dialogs;
    forms::TransactionForm& w = typedOnFilePage(document, true);
    ASSERT_FALSE(HasFailure());
    std::unique_ptr<WriteLock> lock;
    bool committed = false;
    dialogs.answerAfter(1500);
    if (!readable)
        dialogs
            .expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK, ui::vbOKOnly + ui::vbInformation)
            .whileShown([&] { EXPECT_TRUE(lock && lock->isHeld()) << "told once the other had let go"; });
    QElapsedTimer took;
    {
        qm::test::WaitCounter counted;
        qm::test::StatementHook hook(w.documentConnection().handle(), [&](int, const QString& sql) {
            if (sql.startsWith(QStringLiteral("COMMIT"))) {
                committed = true;
            } else if (committed && !lock) {
                lock = std::make_unique<WriteLock>(dbPath, kind);
                // Held until the command is over, however long the machine
                // takes; let go only far past it, for one that never ends.
                lock->releaseAfter(10 * (qm::test::programLockWaitMs() + 1500));
                took.start();
            }
        });
        qm::test::clickTab(w.TabStrip1, 0);
        EXPECT_EQ(qm::test::WaitCounter::waits, readable ? 0 : 1);
    }
    dialogs.answerAfter(0);
    EXPECT_TRUE(committed);
    ASSERT_TRUE(lock) << "the name was looked up after the save";
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.shown().size(), readable ? 0 : 1) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(w.frontPage(), readable ? w.FrameList : w.FrameFile);
    EXPECT_EQ(partyBox(w)->currentText(), partyOf(w));
    if (!readable) {
        EXPECT_GE(took.elapsed(), qm::test::programLockWaitMs()) << "waited out";
        lock.reset();
        qm::test::clickTab(w.TabStrip1, 0);
        EXPECT_EQ(w.frontPage(), w.FrameList);
        EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.shown().join(u'\n').toStdString();
    }
    lock.reset();
    expectStored(w, document);
}

INSTANTIATE_TEST_SUITE_P(Locks, ListTabWaits,
                         ::testing::Combine(::testing::Values(ListWindow::Receipt, ListWindow::PurchaseOrder,
                                                              ListWindow::VendorInvoice, ListWindow::CreditMemo),
                                            ::testing::Values(WriteLock::Reserved, WriteLock::Exclusive,
                                                              WriteLock::Reading)),
                         listCaseName);

INSTANTIATE_TEST_SUITE_P(Locks, ListTabLateAfterTheWait,
                         ::testing::Combine(::testing::Values(ListWindow::Receipt, ListWindow::VendorInvoice),
                                            ::testing::Values(WriteLock::Reserved)),
                         listCaseName);

using ListTabAfterTheSave = ListTabSaves;

TEST_P(ListTabAfterTheSave, ALockComingRightAfterTheSaveIsMetByNothingOfTheTabChange)
{
    const auto [document, kind] = GetParam();
    ScriptedDialogs dialogs;
    forms::TransactionForm& w = typedOnFilePage(document);
    ASSERT_FALSE(HasFailure());
    std::unique_ptr<WriteLock> lock;
    bool committed = false;
    qm::test::WaitCounter counted;
    {
        qm::test::StatementHook hook(w.documentConnection().handle(), [&](int, const QString& sql) {
            if (sql.startsWith(QStringLiteral("COMMIT")))
                committed = true;
            else if (committed && !lock)
                lock = std::make_unique<WriteLock>(dbPath, kind);
        });
        qm::test::clickTab(w.TabStrip1, 0);
    }
    EXPECT_TRUE(committed);
    EXPECT_FALSE(lock) << "a statement after the save";
    EXPECT_EQ(qm::test::WaitCounter::waits, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(w.frontPage(), w.FrameList);
    lock.reset();
    expectStored(w, document);
}

INSTANTIATE_TEST_SUITE_P(Locks, ListTabAfterTheSave,
                         ::testing::Combine(::testing::Values(ListWindow::Invoice, ListWindow::Receipt,
                                                              ListWindow::CreditMemo, ListWindow::PurchaseOrder,
                                                              ListWindow::VendorInvoice, ListWindow::VendorReturn),
                                            ::testing::Values(WriteLock::Reserved, WriteLock::Exclusive,
                                                              WriteLock::Reading)),
                         listCaseName);

} // namespace

} // namespace qm::sales::test
