// A window whose save another workstation's lock refused, its close then
// answered Cancel, keeps its boxes locked against typing until a save goes
// through. Each locked box says so: it looks locked (under a palette whose
// light 3-D colour passes for the window colour, as some desktops paint
// it), an assistive program hears it read-only, and a key typed into it
// changes nothing and brings a notice that says why. Once the lock is gone and the save went through, the
// boxes look, are heard and take typing as editable boxes again.
#include "every_window_shell.h"
#include "frame_clicks.h"

#include <QDeadlineTimer>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <optional>
#include <ostream>

#include "forms/cardfileform.h"
#include "forms/transactionform.h"
#include "ledger/frmloadgjtxt.h"
#include "platform/datagrid.h"
#include "platform/lockednotice.h"
#include "platform/syscolor.h"
#include "support/write_lock.h"

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

struct LockingWindow {
    const char* window;    // its name in the menus' registry
    const char* party;     // a document's party box; nullptr for a card file
    const char* partyName; // the party picked
    bool rowAccounts;      // a document's rows name their account
};

const LockingWindow kWindows[] = {
    {"frmInvoices", "ComboCustomerName", "Acme Supply", false},
    {"frmCreditMemos", "ComboCustomerName", "Acme Supply", false},
    {"frmReceipts", "ComboCustomerName", "Acme Supply", false},
    {"frmVendorInvoices", "ComboVendorName", "Bolt Supply", true},
    {"frmVendorReturns", "ComboVendorName", "Bolt Supply", true},
    {"frmCustomers", nullptr, nullptr, false},
    {"frmVendors", nullptr, nullptr, false},
    {"frmInventoryItems", nullptr, nullptr, false},
    {"frmPayee", nullptr, nullptr, false},
    {"frmEmployees", nullptr, nullptr, false},
};

void PrintTo(const LockingWindow& w, std::ostream* os) { *os << w.window; }

// What a box shows its background with: a list-only drop-down its button.
QColor backOf(const QWidget* box)
{
    const auto* combo = qobject_cast<const QComboBox*>(box);
    return box->palette().color(combo && !combo->isEditable() ? QPalette::Button : QPalette::Base);
}

bool heardReadOnly(QWidget* box)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
    return face && face->state().readOnly;
}

class LockedAfterRefusedClose : public EveryWindowShellTest, public ::testing::WithParamInterface<LockingWindow> {
protected:
    void SetUp() override
    {
        // A desktop palette whose light 3-D colour is all but the window's.
        keptPalette_ = QApplication::palette();
        QPalette faint = keptPalette_;
        faint.setColor(QPalette::Base, Qt::white);
        faint.setColor(QPalette::Midlight, QColor(0xfb, 0xfb, 0xfb));
        faint.setColor(QPalette::Light, Qt::white);
        QApplication::setPalette(faint);
        EveryWindowShellTest::SetUp();
        execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName) VALUES ('0000000001', 'Acme Supply')"));
        execute(QStringLiteral("INSERT INTO Vendors (strNumber, CompanyName) VALUES ('0000000001', 'Bolt Supply')"));
        execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName) VALUES ('0000000001', 'Bolts')"));
        execute(QStringLiteral("INSERT INTO Payee (strNumber, Payee) VALUES ('0000000001', 'City Water')"));
        addEmployee(QStringLiteral("0000000001"), QStringLiteral("baker"), QStringLiteral("pw"), QStringLiteral("No"),
                    QStringLiteral("No"), QStringLiteral("Ann"), QStringLiteral("Baker"));
        dialogs_.emplace();
        start();
        logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
        QDeadlineTimer deadline(20000);
        while (ui::hasInstance<ledger::frmLoadGJtxt>() && !deadline.hasExpired())
            qm::test::flushDeletes();
        ASSERT_FALSE(ui::hasInstance<ledger::frmLoadGJtxt>());
        ASSERT_TRUE(main().isLoggedIn());
    }

    void TearDown() override
    {
        lock_.reset();
        dialogs_.reset();
        EveryWindowShellTest::TearDown();
        QApplication::setPalette(keptPalette_);
    }

    ShellDialogs& dialogs() { return *dialogs_; }
    void expectAllAnswered() { ASSERT_TRUE(dialogs().allAnswered()) << dialogs().shown().join(u'\n').toStdString(); }

    template <class W>
    static W* shownWindow()
    {
        for (ui::Form* f : ui::loadedForms())
            if (auto* w = qobject_cast<W*>(f))
                return w;
        return nullptr;
    }

    static int columnOf(forms::TransactionForm* w, const char* field)
    {
        return w->itemRecordset().fieldIndex(QLatin1String(field));
    }
    static QString cellText(forms::TransactionForm* w, const char* field)
    {
        return w->DataGrid2->gridModel()->index(0, columnOf(w, field)).data().toString();
    }
    static void typeCell(forms::TransactionForm* w, const char* field, const QString& text)
    {
        qm::test::clickCell(w->DataGrid2, 0, columnOf(w, field));
        for (const QChar ch : text)
            qm::test::typeKeys(w->DataGrid2, QString(ch));
        qm::test::keyThroughWindow(Qt::Key_Tab);
    }

    // New, the party picked, a note and a row typed, nothing stored yet.
    void typeDocument(forms::TransactionForm* w, const LockingWindow& d)
    {
        dialogs().expect(w->spec().newLine1 + QStringLiteral("\r\n") + w->spec().newLine2, w->spec().newTitle,
                         ui::vbOK);
        qm::test::clickThroughWindow(w->CommandNew);
        ASSERT_EQ(w->frontPage(), w->FrameFile);
        auto* party = w->findChild<ui::ComboBox*>(QLatin1String(d.party));
        ASSERT_TRUE(party);
        ASSERT_TRUE(qm::test::pickByKeys(party, QLatin1String(d.partyName)));
        qm::test::typeOver(w->TextNotes, QStringLiteral("call first"));
        typeCell(w, "Description", QStringLiteral("Bolts"));
        typeCell(w, "Quantity", QStringLiteral("2"));
        typeCell(w, "UnitPrice", QStringLiteral("15"));
        if (d.rowAccounts)
            typeCell(w, "Account", QStringLiteral("501"));
        ASSERT_EQ(w->TextNotes->text(), QStringLiteral("call first"));
        ASSERT_EQ(cellText(w, "Amount"), QStringLiteral("30.00"));
    }

    // The list tab clicked under another workstation's lock: refused, said.
    void refuseSave(ui::TabStrip* tabs)
    {
        lock_.emplace(dbPath);
        dialogs().expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK);
        qm::test::clickTab(tabs, 0);
        qm::test::flushDeletes();
        expectAllAnswered();
    }

    // The window's close box clicked, its question answered Cancel.
    void closeAndStay(ui::Form* w)
    {
        dialogs().expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbCancel,
                         ui::vbYesNoCancel + ui::vbExclamation);
        QMdiSubWindow* sub = w->subWindow();
        ASSERT_TRUE(sub);
        const QPoint at = qm::test::closeButtonOf(sub);
        QWidget* top = sub->window();
        QTest::mouseMove(top->windowHandle(), sub->mapTo(top, at + QPoint(-30, 4)));
        QTest::mouseMove(top->windowHandle(), sub->mapTo(top, at));
        qm::test::clickAt(sub, at);
        qm::test::flushDeletes();
        expectAllAnswered();
        ASSERT_FALSE(w->isUnloaded()) << "Cancel keeps the window";
    }

    struct BoxState {
        bool locked = false;
        QColor back;
        bool readOnly = false;
    };
    using Boxes = QMap<QString, BoxState>;

    // The boxes of the page as the window has them and as they look and
    // are heard.
    static Boxes boxesOf(QWidget* page, const std::function<bool(const QWidget*)>& locked)
    {
        QList<QWidget*> boxes;
        for (auto* b : page->findChildren<ui::TextBox*>())
            boxes << b;
        for (auto* b : page->findChildren<ui::MultiLineTextBox*>())
            boxes << b;
        for (auto* b : page->findChildren<ui::ComboBox*>())
            boxes << b;
        Boxes out;
        for (QWidget* box : boxes)
            if (box->isVisible() && !box->objectName().isEmpty())
                out.insert(box->objectName(), {locked(box), backOf(box), heardReadOnly(box)});
        return out;
    }

    // The boxes locked after the refusal and editable once the save went
    // through: locked, each looked it and was heard read-only; editable,
    // each looks and is heard editable. Their names.
    static QStringList expectLockedLook(const Boxes& refused, const Boxes& after)
    {
        const QColor window = ui::sysColor(ui::SysColor::Window);
        QStringList names;
        for (auto i = refused.begin(); i != refused.end(); ++i) {
            if (!i->locked || !after.contains(i.key()) || after.value(i.key()).locked)
                continue;
            SCOPED_TRACE(i.key().toStdString());
            names << i.key();
            EXPECT_GE(std::abs(i->back.lightness() - window.lightness()), 24)
                << "looked editable: " << i->back.name().toStdString();
            EXPECT_TRUE(i->readOnly);
            EXPECT_EQ(after.value(i.key()).back, window);
            EXPECT_FALSE(after.value(i.key()).readOnly);
        }
        return names;
    }

    static void expectGridLooksLocked(ui::DataGrid* grid, bool locked)
    {
        const QColor window = ui::sysColor(ui::SysColor::Window);
        EXPECT_EQ(grid->gridModel()->allowUpdate(), !locked);
        if (locked) {
            EXPECT_GE(std::abs(grid->palette().color(QPalette::Base).lightness() - window.lightness()), 24);
        } else {
            EXPECT_EQ(grid->palette().color(QPalette::Base), window);
        }
        EXPECT_EQ(heardReadOnly(grid), locked);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(grid);
        ASSERT_TRUE(face && face->tableInterface());
        QAccessibleInterface* cell = face->tableInterface()->cellAt(0, grid->gridModel()->columnCount() - 1);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->state().readOnly, locked);
    }

    // The keys just typed into the locked box were not dropped in silence:
    // a notice on screen says why and what brings typing back.
    static void expectToldWhy(QWidget* box)
    {
        const ui::LockedNotice* notice = ui::LockedNotice::shownFor(box);
        ASSERT_NE(notice, nullptr) << box->objectName().toStdString();
        EXPECT_EQ(notice->text(), ui::kRefusedEditsLockedText);
        EXPECT_EQ(notice->accessibleName(), ui::kRefusedEditsLockedText);
        EXPECT_TRUE(box->window()->rect().contains(QRect(notice->pos(), notice->size())));
    }

    // Keys typed into the box as a user types them; its text after.
    static QString typedInto(QWidget* box, const QString& keys)
    {
        QWidget* at = box;
        if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
            at = combo->lineEdit();
        qm::test::clickThroughWindow(at);
        QTest::keyClick(at, Qt::Key_End);
        QTest::keyClicks(at, keys);
        QApplication::processEvents();
        return forms::CardFileForm::boxText(box);
    }

    std::optional<ShellDialogs> dialogs_;
    std::optional<qm::test::WriteLock> lock_;
    QPalette keptPalette_;
};

TEST_P(LockedAfterRefusedClose, LockedBoxesLookAndAreHeardLockedUntilTheSaveGoesThrough)
{
    const LockingWindow c = GetParam();
    ASSERT_TRUE(openWindow(QLatin1String(c.window), OpenKind::SingleCascade));
    qm::test::flushDeletes();

    if (c.party) {
        QPointer<forms::TransactionForm> w = shownWindow<forms::TransactionForm>();
        ASSERT_TRUE(w);
        qm::test::fitMainWindow(*w);
        typeDocument(w, c);
        if (HasFatalFailure())
            return;
        refuseSave(w->TabStrip1);
        ASSERT_EQ(w->frontPage(), w->FrameFile);
        closeAndStay(w);
        if (HasFatalFailure())
            return;

        const Boxes refused = boxesOf(w->FrameFile, forms::TransactionForm::boxLocked);
        expectGridLooksLocked(w->DataGrid2, true);
        EXPECT_EQ(typedInto(w->TextNotes, QStringLiteral("zz")), QStringLiteral("call first"));
        expectToldWhy(w->TextNotes);
        qm::test::clickCell(w->DataGrid2, 0, columnOf(w, "Description"));
        qm::test::typeKeys(w->DataGrid2, QStringLiteral("zz"));
        expectToldWhy(w->DataGrid2);
        qm::test::keyThroughWindow(Qt::Key_Tab);
        EXPECT_EQ(cellText(w, "Description"), QStringLiteral("Bolts"));

        // The lock gone, the same click stores it; back on the document the
        // boxes are editable again and look it.
        lock_.reset();
        qm::test::clickTab(w->TabStrip1, 0);
        expectAllAnswered();
        ASSERT_FALSE(w->hasRefusedEdits());
        qm::test::clickTab(w->TabStrip1, 1);
        ASSERT_EQ(w->frontPage(), w->FrameFile);
        const QStringList locked =
            expectLockedLook(refused, boxesOf(w->FrameFile, forms::TransactionForm::boxLocked));
        EXPECT_TRUE(locked.contains(QStringLiteral("TextNotes"))) << locked.join(u' ').toStdString();
        EXPECT_TRUE(locked.contains(QLatin1String(c.party))) << locked.join(u' ').toStdString();
        expectGridLooksLocked(w->DataGrid2, false);
        EXPECT_EQ(typedInto(w->TextNotes, QStringLiteral(" back")).trimmed(), QStringLiteral("call first back"));
        EXPECT_EQ(ui::LockedNotice::shownFor(w->TextNotes), nullptr);
        return;
    }

    QPointer<forms::CardFileForm> w = shownWindow<forms::CardFileForm>();
    ASSERT_TRUE(w);
    qm::test::fitMainWindow(*w);
    qm::test::clickTab(w->TabStrip1, 1);
    QWidget* name = w->editField(w->config().nameColumn);
    ASSERT_TRUE(name);
    // The box the user types into after Cancel: the notes where the card
    // has them.
    QWidget* typed = w->editField(QStringLiteral("Notes")) ? w->editField(QStringLiteral("Notes")) : name;
    qm::test::typeOver(name, QStringLiteral("Carter"));
    ASSERT_EQ(forms::CardFileForm::boxText(name), QStringLiteral("Carter"));
    const QString before = forms::CardFileForm::boxText(typed);
    refuseSave(w->TabStrip1);
    ASSERT_EQ(w->framePage(), w->FrameFile);
    closeAndStay(w);
    if (HasFatalFailure())
        return;

    const Boxes refused = boxesOf(w->FrameFile, forms::CardFileForm::boxLocked);
    EXPECT_EQ(typedInto(typed, QStringLiteral("zz")), before);
    expectToldWhy(typed);
    EXPECT_EQ(forms::CardFileForm::boxText(name), QStringLiteral("Carter"));

    lock_.reset();
    qm::test::clickTab(w->TabStrip1, 0);
    expectAllAnswered();
    ASSERT_FALSE(w->hasRefusedEdits());
    qm::test::clickTab(w->TabStrip1, 1);
    ASSERT_EQ(w->framePage(), w->FrameFile);
    const QStringList locked = expectLockedLook(refused, boxesOf(w->FrameFile, forms::CardFileForm::boxLocked));
    EXPECT_TRUE(locked.contains(name->objectName())) << locked.join(u' ').toStdString();
    EXPECT_TRUE(locked.contains(typed->objectName())) << locked.join(u' ').toStdString();
    EXPECT_EQ(typedInto(typed, QStringLiteral("zz")).trimmed(), (before + QStringLiteral("zz")).trimmed());
    EXPECT_EQ(ui::LockedNotice::shownFor(typed), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, LockedAfterRefusedClose, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.window + 3); });

} // namespace
