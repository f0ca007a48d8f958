// A document window closed every way a user closes it (its own close box
// clicked where the frame paints it, Window > Close All, Log Out, the main
// window's close as the window system gives it on Alt+F4): untouched, typed
// and not yet saved, after a refused save, and after Cancel to the question
// about it. Each click answers, edits still pending are asked about, Cancel
// keeps everything, and nothing typed is lost unasked.
#include "document_shell.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyleOptionTitleBar>
#include <QWindow>
#include <optional>
#include <ostream>

#include "app/accountentry.h"
#include "app/shellrules.h"

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

enum class ClosePath { CloseBox, CloseAll, LogOut, AltF4 };
enum class Edits {
    Clean,       // opened, nothing typed
    Unsaved,     // typed, not saved: the close stores it as leaving the page does
    Refused,     // a save refused; Yes while its cause stands is refused again
    AfterCancel, // refused, then Cancel to the question: the very next close asks again
};

struct Document {
    const char* window; // its name in the menus' registry
    const char* party;  // the party box
    const char* partyName;
    bool rowAccounts; // each row names its account: a row without one is refused
};

const Document kDocuments[] = {
    {"frmInvoices", "ComboCustomerName", "Acme Supply", false},
    {"frmCreditMemos", "ComboCustomerName", "Acme Supply", false},
    {"frmReceipts", "ComboCustomerName", "Acme Supply", false},
    {"frmVendorInvoices", "ComboVendorName", "Bolt Supply", true},
    {"frmVendorReturns", "ComboVendorName", "Bolt Supply", true},
};

struct ClosingCase {
    Document document;
    ClosePath path;
    Edits edits;
};

const char* pathName(ClosePath p)
{
    switch (p) {
    case ClosePath::CloseBox: return "CloseBox";
    case ClosePath::CloseAll: return "CloseAll";
    case ClosePath::LogOut: return "LogOut";
    case ClosePath::AltF4: return "AltF4";
    }
    return "";
}

const char* editsName(Edits e)
{
    switch (e) {
    case Edits::Clean: return "Clean";
    case Edits::Unsaved: return "Unsaved";
    case Edits::Refused: return "Refused";
    case Edits::AfterCancel: return "AfterCancel";
    }
    return "";
}

std::string caseName(const ClosingCase& c)
{
    return std::string(c.document.window + 3) + pathName(c.path) + editsName(c.edits);
}

void PrintTo(const ClosingCase& c, std::ostream* os) { *os << caseName(c); }

std::vector<ClosingCase> allCases()
{
    std::vector<ClosingCase> out;
    for (const Document& d : kDocuments)
        for (ClosePath p : {ClosePath::CloseBox, ClosePath::CloseAll, ClosePath::LogOut, ClosePath::AltF4})
            for (Edits e : {Edits::Clean, Edits::Unsaved, Edits::Refused, Edits::AfterCancel})
                out.push_back({d, p, e});
    return out;
}


class DocumentClosing : public TypedDocumentShellTest, public ::testing::WithParamInterface<ClosingCase> {
protected:
    void SetUp() override
    {
        TypedDocumentShellTest::SetUp();
        addParties();
        // The closes tested here are the document's, not the journal
        // window's the log-in may start.
        startAsAdministrator();
    }

    void expectAllAnswered() { EXPECT_TRUE(allAnswered()); }

    // New, the party picked by the keys, a note and a row typed, the row
    // given its account where rows take one unless `account` is false, the
    // focus left in the grid: nothing of it stored yet.
    void typeDocument(forms::TransactionForm* w, const Document& d, bool account)
    {
        clickNew(w);
        if (HasFatalFailure())
            return;
        amountAtNew_ = storedAmount();
        typeNoteAndRow(w, d.party, d.partyName, d.rowAccounts && account);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(w->findChild<ui::ComboBox*>(QLatin1String(d.party))->text(), QLatin1String(d.partyName));
        ASSERT_EQ(cellText(w, "Description"), QStringLiteral("Bolts"));
        if (d.rowAccounts) {
            ASSERT_EQ(cellText(w, "Account").trimmed(), account ? QStringLiteral("501 Purchases") : QString());
        }
        expectNothingStored();
        ASSERT_FALSE(HasFailure());
    }

    // A click on the List tab whose save is refused: a row without its
    // account, or (where rows take none) another workstation's lock, which
    // stays held.
    void refuseSave(forms::TransactionForm* w, const Document& d)
    {
        expectRefusal(d);
        qm::test::clickTab(w->TabStrip1, 0);
        qm::test::flushDeletes();
        ASSERT_TRUE(allAnswered());
        ASSERT_TRUE(w->hasRefusedEdits());
        ASSERT_EQ(w->frontPage(), w->FrameFile);
        expectNothingStored();
    }

    // The refusal's own message, taking the lock where the refusal is one.
    void expectRefusal(const Document& d)
    {
        if (d.rowAccounts) {
            dialogs().expect(app::rowWithoutAccountMessage(QStringLiteral("Row 1")),
                             QStringLiteral("Chart of Accounts"), ui::vbOK);
        } else {
            if (!lock_)
                lock_.emplace(dbPath);
            dialogs().expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK);
        }
    }

    // The user's close, as each path gives it.
    void closeBy(ClosePath path, forms::TransactionForm* w)
    {
        switch (path) {
        case ClosePath::CloseBox: {
            QMdiSubWindow* sub = w->subWindow();
            ASSERT_TRUE(sub);
            const QPoint at = qm::test::closeButtonOf(sub);
            if (!pointerOnCloseBox_) {
                // The pointer comes onto the button.
                pointerOntoCloseBox(sub);
                pointerOnCloseBox_ = true;
            } else {
                // It rests there since the last click, whose question's box
                // covered the frame: the window system took the pointer from
                // the frame then (a Leave), and no move has come since.
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(sub, &leave);
            }
            qm::test::clickAt(sub, at);
            break;
        }
        case ClosePath::CloseAll:
            qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuWindowClose")));
            break;
        case ClosePath::LogOut:
            qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuLogOut")));
            break;
        case ClosePath::AltF4:
            // What the window system delivers to the main window for Alt+F4
            // or its own close box.
            main().windowHandle()->close();
            break;
        }
        qm::test::flushDeletes();
    }

    static bool endsSession(ClosePath p) { return p == ClosePath::LogOut || p == ClosePath::AltF4; }

    void expectLogOutMessage()
    {
        dialogs().expect(QStringLiteral("User Log Off\r\nTime In: 2:05:07 PM\r\nTime Out: 2:05:07 PM"),
                         QStringLiteral("Log Out"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
    }

    // Alt+F4 on the main window asks first; Yes goes on.
    void expectExitQuestion(ClosePath path)
    {
        if (path == ClosePath::AltF4)
            dialogs().expect(app::exitQuestion(), app::kExitTitle, ui::vbYes);
    }

    void expectQuestion(ui::MsgBoxResult answer)
    {
        dialogs().expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, answer, ui::vbYesNoCancel + ui::vbExclamation);
    }

    // The window still open with everything typed, the session and the
    // program too, nothing of it stored.
    void expectKept(const QPointer<forms::TransactionForm>& w, const Document& d)
    {
        ASSERT_TRUE(w && !w->isUnloaded()) << "the window stays";
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->frontPage(), w->FrameFile);
        EXPECT_EQ(w->TextNotes->text(), QStringLiteral("call first"));
        EXPECT_EQ(w->findChild<ui::ComboBox*>(QLatin1String(d.party))->text(), QLatin1String(d.partyName));
        EXPECT_EQ(cellText(w, "Description"), QStringLiteral("Bolts"));
        EXPECT_EQ(cellText(w, "Amount"), QStringLiteral("30.00"));
        EXPECT_TRUE(w->hasRefusedEdits());
        EXPECT_TRUE(main().isVisible());
        EXPECT_TRUE(main().isLoggedIn());
        expectNothingStored();
    }

    // The window closed and the path went on: the session ended where the
    // path ends one, and the program too on Alt+F4.
    void expectWentOn(const QPointer<forms::TransactionForm>& w, ClosePath path)
    {
        EXPECT_TRUE(!w || w->isUnloaded()) << "the window closed";
        EXPECT_EQ(main().isVisible(), path != ClosePath::AltF4);
        EXPECT_EQ(main().isLoggedIn(), !endsSession(path));
    }

    // The first stored document's notes and its first row's amount:
    // "<none>" where there is no such row.
    QString storedNotes() { return first(QStringLiteral("SELECT Notes FROM %1").arg(headerTable_)); }
    QString storedAmount() { return first(QStringLiteral("SELECT Amount FROM %1").arg(itemTable_)); }

    // The new document as New made it: its note and row blank.
    void expectNothingStored()
    {
        EXPECT_EQ(storedNotes(), QStringLiteral(" "));
        EXPECT_EQ(storedAmount(), amountAtNew_);
    }

    QString first(const QString& sql)
    {
        const data::QueryResult r = query(sql);
        return r.rows.isEmpty() ? QStringLiteral("<none>") : r.rows.first().first().toString();
    }

    QString headerTable_;
    QString itemTable_;
    QString amountAtNew_; // the first row's amount as New stored it
    bool pointerOnCloseBox_ = false;
};

TEST_P(DocumentClosing, AsksWhereEditsArePendingAnswersEveryClickAndLosesNothing)
{
    const ClosingCase c = GetParam();
    const Document& d = c.document;
    ASSERT_TRUE(openWindow(QLatin1String(d.window), OpenKind::SingleCascade));
    QPointer<forms::TransactionForm> w = shownWindow();
    ASSERT_TRUE(w);
    qm::test::fitMainWindow(*w);
    headerTable_ = w->spec().document.headerTable;
    itemTable_ = w->spec().document.itemTable;

    if (c.edits != Edits::Clean) {
        // A refusal for a row without its account comes from the row typed
        // without one.
        const bool refusedByAccount = c.edits != Edits::Unsaved && d.rowAccounts;
        typeDocument(w, d, !refusedByAccount);
        if (HasFatalFailure())
            return;
    }
    if (c.edits == Edits::Refused || c.edits == Edits::AfterCancel) {
        refuseSave(w, d);
        if (HasFatalFailure())
            return;
    }

    if (c.edits == Edits::AfterCancel) {
        // Cancel, twice by the same path: each close asks, and everything
        // stays as typed.
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(attempt);
            expectExitQuestion(c.path);
            expectQuestion(ui::vbCancel);
            closeBy(c.path, w);
            ASSERT_TRUE(allAnswered());
            expectKept(w, d);
            if (HasFatalFailure())
                return;
        }
    }
    if (c.edits == Edits::Refused) {
        // Yes while the cause stands: refused again, said again, kept.
        expectExitQuestion(c.path);
        expectQuestion(ui::vbYes);
        expectRefusal(d);
        closeBy(c.path, w);
        ASSERT_TRUE(allAnswered());
        expectKept(w, d);
        if (HasFatalFailure())
            return;
    }

    // The close that goes through.
    QString notes = QStringLiteral("<none>");
    QString amount = QStringLiteral("<none>");
    expectExitQuestion(c.path);
    switch (c.edits) {
    case Edits::Clean:
        break;
    case Edits::Unsaved:
        // No question: the close stores what was typed.
        notes = QStringLiteral("call first");
        amount = QStringLiteral("30.00");
        break;
    case Edits::Refused:
    case Edits::AfterCancel:
        if (lock_) {
            // The lock gone, Yes stores what is shown.
            lock_.reset();
            expectQuestion(ui::vbYes);
            notes = QStringLiteral("call first");
            amount = QStringLiteral("30.00");
        } else {
            // No lets the refused edits go: the document stays as New made it.
            expectQuestion(ui::vbNo);
            notes = QStringLiteral(" ");
            amount = amountAtNew_;
        }
        break;
    }
    if (endsSession(c.path))
        expectLogOutMessage();
    closeBy(c.path, w);
    expectAllAnswered();
    expectWentOn(w, c.path);
    EXPECT_EQ(storedNotes(), notes);
    if (c.edits != Edits::Clean) {
        EXPECT_EQ(storedAmount(), amount);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DocumentClosing, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return caseName(info.param); });

} // namespace

namespace {

// Another window opened while the document's save, run as it loses the
// keys, is refused: the refusal's box comes before the new window is made
// active, never in the midst of it.
class BesideARefusedSave : public TypedDocumentShellTest {
protected:
    void SetUp() override
    {
        TypedDocumentShellTest::SetUp();
        addParties();
        startAsAdministrator();
    }
};

TEST_F(BesideARefusedSave, AReportOpenedOverARowWithoutItsAccountKeepsTheDocumentAsTyped)
{
    QPointer<forms::TransactionForm> w;
    showOrOpen("frmVendorInvoices", w);
    ASSERT_FALSE(HasFatalFailure());
    clickNew(w);
    ASSERT_FALSE(HasFatalFailure());
    typeNoteAndRow(w, "ComboVendorName", "Bolt Supply", false);
    ASSERT_FALSE(HasFatalFailure());
    dialogs().expect(app::rowWithoutAccountMessage(QStringLiteral("Row 1")), QStringLiteral("Chart of Accounts"),
                     ui::vbOK);
    qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuTrailBalance")));
    ASSERT_TRUE(journalWindowGone());
    qm::test::flushDeletes();
    EXPECT_TRUE(allAnswered());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->TextNotes->text(), QStringLiteral("call first"));
    EXPECT_EQ(cellText(w, "Description"), QStringLiteral("Bolts"));
    EXPECT_EQ(cellText(w, "Amount"), QStringLiteral("30.00"));

    // Closed, the refused document is refused again and asked about.
    dialogs().expect(app::rowWithoutAccountMessage(QStringLiteral("Row 1")), QStringLiteral("Chart of Accounts"),
                     ui::vbOK);
    dialogs().expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo, ui::vbYesNoCancel + ui::vbExclamation);
    qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuWindowClose")));
    qm::test::flushDeletes();
    EXPECT_TRUE(allAnswered());
    EXPECT_FALSE(w);
}

// Closed by Window > Close All or File > Log Out while another window is in
// front, the window holding refused edits comes to the front to ask: "this
// window" of the question is the one the user sees. No drops its edits
// alone; the other window's typing is stored by its own plain close.
class AskingBehindAnother : public BesideARefusedSave, public ::testing::WithParamInterface<const char*> {};

TEST_P(AskingBehindAnother, TheWindowAskedAboutComesToTheFront)
{
    const QString item = QLatin1String(GetParam());
    ASSERT_TRUE(openWindow(QStringLiteral("frmInvoices"), OpenKind::SingleCascade));
    QPointer<forms::TransactionForm> invoice = shownWindow();
    ASSERT_TRUE(invoice);
    qm::test::fitMainWindow(*invoice);
    clickNew(invoice);
    ASSERT_FALSE(HasFatalFailure());
    typeNoteAndRow(invoice, "ComboCustomerName", "Acme Supply", false);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(openWindow(QStringLiteral("frmVendorInvoices"), OpenKind::SingleCascade));
    QPointer<forms::TransactionForm> vendorInvoice;
    for (ui::Form* f : ui::loadedForms())
        if (auto* w = qobject_cast<forms::TransactionForm*>(f); w && w != invoice)
            vendorInvoice = w;
    ASSERT_TRUE(vendorInvoice);
    qm::test::fitMainWindow(*vendorInvoice);
    clickNew(vendorInvoice);
    ASSERT_FALSE(HasFatalFailure());
    typeNoteAndRow(vendorInvoice, "ComboVendorName", "Bolt Supply", false);
    ASSERT_FALSE(HasFatalFailure());
    dialogs().expect(app::rowWithoutAccountMessage(QStringLiteral("Row 1")), QStringLiteral("Chart of Accounts"),
                     ui::vbOK);
    qm::test::clickTab(vendorInvoice->TabStrip1, 0);
    ASSERT_TRUE(allAnswered());
    ASSERT_TRUE(vendorInvoice->hasRefusedEdits());

    // Back in the invoice by a click on its title bar, typing on: it is in
    // front.
    QMdiSubWindow* frame = invoice->subWindow();
    qm::test::clickAt(frame, QPoint(24, frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame) / 2));
    ASSERT_EQ(ui::Form::mdiHost()->activeSubWindow(), frame);
    qm::test::typeOver(invoice->TextNotes, QStringLiteral("call first today"));
    ASSERT_TRUE(allAnswered());
    ASSERT_EQ(ui::Form::mdiHost()->activeSubWindow(), invoice->subWindow());

    dialogs()
        .expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo, ui::vbYesNoCancel + ui::vbExclamation)
        .whileShown([&] {
            EXPECT_TRUE(vendorInvoice && ui::Form::mdiHost()->activeSubWindow() == vendorInvoice->subWindow())
                << "the vendor invoice asks in front";
        });
    if (item == QLatin1String("mnuLogOut"))
        dialogs().expect(QStringLiteral("User Log Off\r\nTime In: 2:05:07 PM\r\nTime Out: 2:05:07 PM"),
                         QStringLiteral("Log Out"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
    qm::test::clickMenuItem(main().menuBar(), main().menuItem(item));
    qm::test::flushDeletes();
    EXPECT_TRUE(allAnswered());
    EXPECT_FALSE(invoice);
    EXPECT_FALSE(vendorInvoice);
    auto notes = [this](const char* table) {
        QStringList out;
        for (const auto& row : query(QStringLiteral("SELECT Notes FROM %1").arg(QLatin1String(table))).rows)
            out << row.first().toString();
        return out;
    };
    EXPECT_EQ(notes("Invoices"), QStringList{QStringLiteral("call first today")});
    EXPECT_EQ(notes("VendorInvoices"), QStringList{QStringLiteral(" ")});
}

INSTANTIATE_TEST_SUITE_P(Ways, AskingBehindAnother, ::testing::Values("mnuWindowClose", "mnuLogOut"),
                         [](const auto& info) { return std::string(info.param + 3); });

} // namespace
