// A box holding a text its check refuses, and a press in another window
// inside the main window (a printout, another document window) in a window
// manager's order: the focus changes hands before the press comes, and the
// release of a press that meets the refusal lands on the refusal's box.
// The close box of the other window closes it at once; its title bar or a
// control in it meets the refusal first (the box is checked before another
// window acts), and the press after the refusal acts. The refused text is
// never lost unsaid: going back to its box and leaving it says it again (a
// grid's refusal puts its cell back), and every way out still asks about it
// (File > Log Out with the other window in front: the refusal over its
// window, then the question).
#include "document_shell.h"
#include "registry_walk.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QWindow>
#include <ostream>

#include "banking/frmbankdeposit.h"
#include "banking/frmbankpayment.h"
#include "banking/frmbankregister.h"
#include "platform/refusedentry.h"
#include "print/frmrtf.h"

// Named: the app tests are compiled together, each with names of its own.
namespace press_in_another_window {

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

// Where the refused text is typed: a document window's Quantity cell (its
// stored row 1), or a box of a new deposit or payment in the bank editors.
enum class Holder { Invoice, Receipt, CreditMemo, PurchaseOrder, VendorInvoice, VendorReturn, Deposit, Payment };
enum class Other { Printout, Document };
enum class Press { CloseBox, TitleBar, Control, LogOut };

struct PressCase {
    Holder holder;
    Other other;
    Press press;
};

const DocumentTables* documentOf(Holder h)
{
    switch (h) {
    case Holder::Invoice: return &documents::kInvoice;
    case Holder::Receipt: return &documents::kReceipt;
    case Holder::CreditMemo: return &documents::kCreditMemo;
    case Holder::PurchaseOrder: return &documents::kPurchaseOrder;
    case Holder::VendorInvoice: return &documents::kVendorInvoice;
    case Holder::VendorReturn: return &documents::kVendorReturn;
    default: return nullptr;
    }
}

// The other document window: one of the other side's.
const DocumentTables& otherDocumentOf(Holder h)
{
    switch (h) {
    case Holder::PurchaseOrder:
    case Holder::VendorInvoice:
    case Holder::VendorReturn: return documents::kInvoice;
    default: return documents::kPurchaseOrder;
    }
}

const char* holderName(Holder h)
{
    switch (h) {
    case Holder::Invoice: return "Invoice";
    case Holder::Receipt: return "Receipt";
    case Holder::CreditMemo: return "CreditMemo";
    case Holder::PurchaseOrder: return "PurchaseOrder";
    case Holder::VendorInvoice: return "VendorInvoice";
    case Holder::VendorReturn: return "VendorReturn";
    case Holder::Deposit: return "Deposit";
    case Holder::Payment: return "Payment";
    }
    return "";
}

std::string caseName(const PressCase& c)
{
    const char* press = c.press == Press::CloseBox ? "CloseBox"
                        : c.press == Press::TitleBar ? "TitleBar"
                        : c.press == Press::Control  ? "Control"
                                                     : "LogOut";
    return std::string(holderName(c.holder)) + (c.other == Other::Printout ? "_Printout_" : "_Document_") + press;
}

void PrintTo(const PressCase& c, std::ostream* os) { *os << caseName(c); }

std::vector<PressCase> allCases()
{
    std::vector<PressCase> out;
    for (Holder h : {Holder::Invoice, Holder::Receipt, Holder::CreditMemo, Holder::PurchaseOrder,
                     Holder::VendorInvoice, Holder::VendorReturn, Holder::Deposit, Holder::Payment})
        for (Other o : {Other::Printout, Other::Document})
            for (Press p : {Press::CloseBox, Press::TitleBar, Press::Control, Press::LogOut})
                out.push_back({h, o, p});
    return out;
}

// The refused text and what its refusal says.
struct Refusal {
    QString typed;
    QString message;
    QString title;
};

using qm::test::lineTextOf;

class PressInAnotherWindow : public DocumentShellTest, public ::testing::WithParamInterface<PressCase> {
protected:
    void SetUp() override
    {
        DocumentShellTest::SetUp();
        if (HasFatalFailure())
            return;
        addParties();
        ASSERT_TRUE(qm::test::seedRowsOfEveryWindow(dbPath));
        db_ = data::Connection::openFile(dbPath);
        for (const auto& [number, balance] : {std::pair{"0000000001", "(30.00)"}, std::pair{"0000000002", "70.00"},
                                              std::pair{"0000000003", "70.00"}})
            db_.execute(QStringLiteral("UPDATE BankTrans SET Balance = ? WHERE strNumber = ?"),
                        {QLatin1String(balance), QLatin1String(number)});
        for (const DocumentTables* d : {documentOf(GetParam().holder), &otherDocumentOf(GetParam().holder)})
            if (d)
                insertDocument(*d);
        startAsAdministrator();
        if (HasFatalFailure())
            return;
        dialogs().answerByKeys();
    }

    void TearDown() override
    {
        // Whatever is left is let go.
        dialogs().answerByKeys(false);
        dialogs().answerAnyMessage(ui::vbNo);
        qm::test::Typist().answering([] { ui::closeAll(); });
        qm::test::flushDeletes();
        DocumentShellTest::TearDown();
    }

    // A header and one row: Bolt, 3 x 10.00.
    void insertDocument(const DocumentTables& d)
    {
        qm::test::Values header = headerOf(d, QStringLiteral("30.00"));
        if (QLatin1String(d.header).endsWith(QLatin1String("Invoices")))
            header += {{QStringLiteral("TotalPaid"), QStringLiteral("0.00")},
                       {QStringLiteral("TotalDue"), QStringLiteral("30.00")}};
        if (QLatin1String(d.header) == QLatin1String("Receipts"))
            header += {{QStringLiteral("ReceiptType"), QStringLiteral("Cash Sales Receipt")},
                       {QStringLiteral("Undeposited"), QStringLiteral("yes")}};
        qm::test::insertWholeRow(db_, QLatin1String(d.header), header);
        qm::test::Values row = {{QLatin1String(d.link), QStringLiteral("0000000001")},
                                {QStringLiteral("strNumber"), QStringLiteral("0001")},
                                {QStringLiteral("DateSort"), QStringLiteral("20260703")},
                                {QStringLiteral("DateItem"), QStringLiteral("07/03/26")},
                                {QStringLiteral("ItemName"), QStringLiteral("Bolt")},
                                {QStringLiteral("Quantity"), QStringLiteral("3")},
                                {QStringLiteral("UnitPrice"), QStringLiteral("10.00")},
                                {QStringLiteral("Amount"), QStringLiteral("30.00")}};
        if (QLatin1String(d.header).startsWith(QLatin1String("Vendor")))
            row += {QStringLiteral("Account"), QStringLiteral("501 Purchases")};
        qm::test::insertWholeRow(db_, QLatin1String(d.items), row);
    }

    template <class W>
    static W* loaded()
    {
        for (ui::Form* f : ui::loadedForms())
            if (auto* w = qobject_cast<W*>(f); w && !w->isUnloaded())
                return w;
        return nullptr;
    }

    // The other window's frame moved below `beside`'s, wholly shown.
    static void placeBelow(ui::Form* other, QWidget* besideFrame)
    {
        QMdiSubWindow* sub = other->subWindow();
        sub->move(besideFrame->x(), besideFrame->geometry().bottom() + 8);
        sub->resize(qMax(sub->width(), 400), qMax(sub->height(), 200));
        qm::test::fitMainWindow(*other);
    }

    // The document window on its document's File/Edit page, Quantity of
    // row 1 typed "abc" a key at a time, not checked yet; the other window
    // shown below it, the holder in front.
    void holdInDocument(const DocumentTables& d)
    {
        QPointer<forms::TransactionForm> w;
        showOrOpen(d.window, w);
        ASSERT_TRUE(w);
        qm::test::Typist().answering([&] { qm::test::clickTab(w->TabStrip1, 1); });
        ASSERT_EQ(w->frontPage(), w->FrameFile);
        if (GetParam().other == Other::Printout) {
            qm::test::Typist().answering([&] { qm::test::clickThroughWindow(w->CommandPrint); });
            other_ = loaded<print::frmRTF>();
        } else {
            ASSERT_TRUE(openWindow(QLatin1String(otherDocumentOf(GetParam().holder).window), OpenKind::SingleCascade));
            for (ui::Form* f : ui::loadedForms())
                if (f != w && qobject_cast<forms::TransactionForm*>(f))
                    other_ = f;
        }
        ASSERT_TRUE(other_) << "the other window shows";
        placeBelow(other_, w->subWindow());
        holderWindow_ = w;
        ui::DataGrid* grid = w->DataGrid2;
        const int quantity = w->itemRecordset().fieldIndex(QStringLiteral("Quantity"));
        qm::test::Typist().answering([&] {
            qm::test::clickCell(grid, 0, w->itemRecordset().fieldIndex(QStringLiteral("Description")));
            qm::test::clickCell(grid, 0, quantity);
        });
        ASSERT_EQ(ui::Form::mdiHost()->activeSubWindow(), w->subWindow());
        qm::test::Typist().type(QStringLiteral("abc"));
        ASSERT_TRUE(grid->editor()) << "the cell is being typed";
        ASSERT_EQ(grid->editor()->text(), QStringLiteral("abc"));
        box_ = grid;
        refusal_ = {QStringLiteral("abc"), QStringLiteral("Please enter a valid quantity."), QStringLiteral("Quantity")};
        leaveBox_ = w->TextNotes;
    }

    // The register, the other window below it, and a new deposit or payment
    // whose box holds a text not checked yet.
    void holdInEditor(bool deposit)
    {
        ASSERT_TRUE(openWindow(QStringLiteral("frmBankRegister"), OpenKind::SingleCascade));
        auto* reg = loaded<banking::frmBankRegister>();
        ASSERT_TRUE(reg);
        qm::test::fitMainWindow(*reg);
        if (GetParam().other == Other::Printout) {
            other_ = &print::frmRTF::showPlainText(QStringLiteral("Check Register"), QStringLiteral("101 Cash"));
        } else {
            ASSERT_TRUE(openWindow(QLatin1String(otherDocumentOf(GetParam().holder).window), OpenKind::SingleCascade));
            other_ = loaded<forms::TransactionForm>();
        }
        ASSERT_TRUE(other_) << "the other window shows";
        placeBelow(other_, reg->subWindow());
        // The other window in front of the main window's.
        ui::Form::mdiHost()->setActiveSubWindow(other_->subWindow());
        qm::test::flushDeletes();
        dialogs().expect(deposit ? QStringLiteral("New Deposit will be Entered.\r\nDo you want to enter a deposit?")
                                 : QStringLiteral("New Payment will be Entered.\r\nDo you want to enter a payment?"),
                         deposit ? QStringLiteral("New Deposit") : QStringLiteral("New Payment"), ui::vbOK);
        qm::test::Typist().answering([&] {
            qm::test::clickThroughWindow(reg->CommandNew);
            qm::test::clickRow(reg->ListNew, deposit ? QStringLiteral("Deposit") : QStringLiteral("Payment"));
        });
        ASSERT_TRUE(allAnswered());
        banking::BankTransEditor* editor = deposit ? static_cast<banking::BankTransEditor*>(loaded<banking::frmBankDeposit>())
                                                   : loaded<banking::frmBankPayment>();
        ASSERT_TRUE(editor && editor->isVisible()) << "the editor shows the new document";
        // The other window back in front of the register, as it was.
        ui::Form::mdiHost()->setActiveSubWindow(other_->subWindow());
        holderWindow_ = editor;
        qm::test::showActive(*editor);
        if (deposit) {
            box_ = editor->findChild<QWidget*>(QStringLiteral("TextDate"));
            refusal_ = {QStringLiteral("3097.52"), QStringLiteral("Please enter a valid date."), QStringLiteral("Date")};
        } else {
            box_ = editor->findChild<QWidget*>(QStringLiteral("ComboNumberTrans"));
            refusal_ = {QStringLiteral("207 x"), QStringLiteral("Please enter a valid number"),
                        QStringLiteral("Check Number")};
        }
        ASSERT_TRUE(box_);
        qm::test::typeOver(box_, refusal_.typed);
        ASSERT_TRUE(qm::test::focusIn(box_));
        leaveBox_ = editor->TextNotes;
    }

    void hold()
    {
        const Holder h = GetParam().holder;
        if (const DocumentTables* d = documentOf(h))
            holdInDocument(*d);
        else
            holdInEditor(h == Holder::Deposit);
    }

    bool holds() const
    {
        if (auto* grid = qobject_cast<ui::DataGrid*>(box_.data()))
            return grid->editor() && grid->editor()->text() == refusal_.typed;
        return lineTextOf(box_) == refusal_.typed;
    }

    QPoint titleBarOf(QMdiSubWindow* sub) const
    {
        const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
        return {sub->width() / 3, qMax(2, title / 2)};
    }

    // A control of the other window that takes a click and the focus.
    QWidget* controlOf(ui::Form* other) const
    {
        if (auto* printout = qobject_cast<print::frmRTF*>(other))
            return printout->rtfData;
        auto* doc = qobject_cast<forms::TransactionForm*>(other);
        return doc ? doc->TabStrip1 : nullptr;
    }

    // The press, in a window manager's order: the main window activated
    // first where the holder is a window of its own, the release landing
    // on a box the press brings up.
    void pressOn(Press press)
    {
        QMdiSubWindow* sub = other_->subWindow();
        switch (press) {
        case Press::CloseBox:
            qm::test::pressReleasedOnBox(sub, qm::test::closeButtonOf(sub));
            break;
        case Press::TitleBar:
            qm::test::pressReleasedOnBox(sub, titleBarOf(sub));
            break;
        case Press::Control: {
            QWidget* control = controlOf(other_);
            qm::test::pressReleasedOnBox(control, control->rect().center());
            break;
        }
        case Press::LogOut:
            if (QApplication::activeWindow() != &main())
                qm::test::activateByWindowManager(&main());
            // The refusal answered by Enter, the question by Escape.
            qm::test::Typist(Qt::Key_Return, {Qt::Key_Return, Qt::Key_Escape}).answering([this] {
                qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuLogOut")));
            });
            break;
        }
        qm::test::flushDeletes();
    }

    void expectRefusal()
    {
        dialogs()
            .expect(refusal_.message, refusal_.title, ui::vbOK)
            .whileShown([this] {
                EXPECT_EQ(QApplication::activeWindow(), holderWindow_->window()) << "said over the window it is about";
            });
    }

    QPointer<ui::Form> other_;
    QPointer<ui::Form> holderWindow_;
    QPointer<QWidget> box_;
    QPointer<QWidget> leaveBox_;
    Refusal refusal_;
};

TEST_P(PressInAnotherWindow, ThePressActsOrMeetsTheRefusalAndTheNextPressActs)
{
    hold();
    if (HasFatalFailure())
        return;
    const PressCase c = GetParam();
    QPointer<ui::Form> other = other_;
    // A grid's refusal puts its cell back; a box keeps the refused text.
    const bool textStays = !documentOf(c.holder);
    if (c.press == Press::LogOut) {
        // The refusal over its window, then the question; Cancel keeps
        // the session and everything shown.
        expectRefusal();
        dialogs().expect(ui::kRefusedEntryText, ui::kRefusedEditsTitle, ui::vbCancel,
                         ui::vbYesNoCancel + ui::vbExclamation);
        pressOn(c.press);
        EXPECT_TRUE(allAnswered()) << dialogs().shown().join(u'\n').toStdString();
        EXPECT_TRUE(main().isLoggedIn()) << "the log-out stopped at the question";
        ASSERT_TRUE(holderWindow_ && !holderWindow_->isUnloaded());
        EXPECT_TRUE(qm::test::focusIn(box_));
        EXPECT_EQ(holds(), textStays);
        return;
    }
    if (c.press == Press::CloseBox) {
        // The other window closes at once: the refused text is not its.
        pressOn(c.press);
        EXPECT_TRUE(allAnswered()) << dialogs().shown().join(u'\n').toStdString();
        EXPECT_TRUE(!other || other->isUnloaded()) << "the other window closed";
        ASSERT_TRUE(holderWindow_ && !holderWindow_->isUnloaded());
        EXPECT_TRUE(holds()) << "the text typed stays, not checked yet";
    } else {
        // Checked before another window acts: said with the holder in
        // front, the press taken back; the other window stays behind.
        expectRefusal();
        pressOn(c.press);
        EXPECT_TRUE(allAnswered()) << "the refusal is said";
        ASSERT_TRUE(other && !other->isUnloaded());
        ASSERT_TRUE(holderWindow_ && !holderWindow_->isUnloaded());
        EXPECT_TRUE(qm::test::focusIn(box_)) << "the keys where they were";
        EXPECT_EQ(QApplication::activeWindow(), holderWindow_->window());
        EXPECT_EQ(holds(), textStays);
        // The next press acts: the other window's close box closes it.
        pressOn(Press::CloseBox);
        EXPECT_TRUE(allAnswered()) << dialogs().shown().join(u'\n').toStdString();
        EXPECT_TRUE(!other || other->isUnloaded()) << "the press after the refusal closed the other window";
    }
    ASSERT_TRUE(holderWindow_ && !holderWindow_->isUnloaded());
    // Back in its window and left: a text still refused is said there.
    if (holds())
        expectRefusal();
    qm::test::pressReleasedOnBox(leaveBox_, leaveBox_->rect().center());
    EXPECT_TRUE(allAnswered()) << dialogs().shown().join(u'\n').toStdString();
    if (textStays) {
        EXPECT_TRUE(qm::test::focusIn(box_));
        EXPECT_TRUE(holds());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PressInAnotherWindow, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return caseName(info.param); });

} // namespace press_in_another_window
