// A window whose save another workstation's lock refused, its close then
// answered Cancel, keeps its boxes locked against typing until a save goes
// through. Each locked box says so: it looks locked (under a palette whose
// light 3-D colour passes for the window colour, as some desktops paint
// it), an assistive program hears it read-only, and a key typed into it
// changes nothing and brings a notice that says why. Once the lock is gone and the save went through, the
// boxes look, are heard and take typing as editable boxes again.
#include "document_shell.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <optional>
#include <ostream>

#include "forms/cardfileform.h"
#include "platform/lockednotice.h"
#include "platform/syscolor.h"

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

class LockedAfterRefusedClose : public TypedDocumentShellTest, public ::testing::WithParamInterface<LockingWindow> {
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
        TypedDocumentShellTest::SetUp();
        addParties();
        execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName) VALUES ('0000000001', 'Bolts')"));
        execute(QStringLiteral("INSERT INTO Payee (strNumber, Payee) VALUES ('0000000001', 'City Water')"));
        addEmployee(QStringLiteral("0000000001"), QStringLiteral("baker"), QStringLiteral("pw"), QStringLiteral("No"),
                    QStringLiteral("No"), QStringLiteral("Ann"), QStringLiteral("Baker"));
        startAsAdministrator();
    }

    void TearDown() override
    {
        TypedDocumentShellTest::TearDown();
        QApplication::setPalette(keptPalette_);
    }

    void expectAllAnswered() { ASSERT_TRUE(allAnswered()); }

    // New, the party picked, a note and a row typed, nothing stored yet.
    void typeDocument(forms::TransactionForm* w, const LockingWindow& d)
    {
        clickNew(w);
        if (HasFatalFailure())
            return;
        typeNoteAndRow(w, d.party, d.partyName, d.rowAccounts);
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
        qm::test::clickAt(sub, pointerOntoCloseBox(sub));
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

// Every control of a document window through which a stored value can
// change locks with the rest after the refusal, whether or not it is a
// field of the document: a key typed into any box changes nothing and
// brings the notice, a list opens nowhere, and the buttons that open a
// calendar, a pick list or another window take no click. Before, the tax
// percent took "5" (the sales tax and total followed on screen and the next
// Yes stored them), and the calendar, invoice and message buttons worked.
// What the next save stores once the lock is gone is what was shown.
class LockedDocumentControls : public LockedAfterRefusedClose {
protected:
    static const char* headerTableOf(const char* window)
    {
        for (const DocumentTables& d : {documents::kInvoice, documents::kReceipt, documents::kCreditMemo,
                                        documents::kPurchaseOrder, documents::kVendorInvoice,
                                        documents::kVendorReturn})
            if (QLatin1String(d.window) == QLatin1String(window))
                return d.header;
        return nullptr;
    }

    // What the page shows: every box's text and every item cell.
    static QStringList shownOn(forms::TransactionForm* w)
    {
        QStringList shown;
        for (QWidget* box : w->FrameFile->findChildren<QWidget*>()) {
            const QString text = forms::TransactionForm::boxText(box);
            if (!box->objectName().isEmpty() && !qobject_cast<ui::Label*>(box))
                shown << box->objectName() + u'=' + text;
        }
        const QAbstractItemModel* m = w->DataGrid2->gridModel();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                shown << m->index(r, c).data().toString();
        return shown;
    }

    // A part of a control the test reaches through the control (a combo
    // box's text, a grid's viewport and scroll bars).
    static bool partOfControl(const QWidget* w, const QWidget* page)
    {
        for (const QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
            if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractScrollArea*>(p))
                return true;
        return false;
    }
};

TEST_P(LockedDocumentControls, TakeNoKeyNoPickAndNoClick)
{
    const LockingWindow c = GetParam();
    ASSERT_TRUE(openWindow(QLatin1String(c.window), OpenKind::SingleCascade));
    qm::test::flushDeletes();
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

    const QStringList before = shownOn(w);
    const QString total = w->TextTotalAmnt->text();
    QStringList checked;
    // The grid last: leaving it saves, which the lock would refuse again.
    QList<QWidget*> controls = w->FrameFile->findChildren<QWidget*>();
    controls.removeOne(w->DataGrid2);
    controls.append(w->DataGrid2);
    for (QWidget* control : controls) {
        if (!control->isVisible() || control->focusPolicy() == Qt::NoFocus || partOfControl(control, w->FrameFile))
            continue;
        const QString name = control->objectName();
        SCOPED_TRACE(name.toStdString());
        if (control == w->DataGrid2) {
            // The item name's cell, where a pick list lies over the cell:
            // none comes, and a key is refused and told.
            qm::test::clickCell(w->DataGrid2, 0, columnOf(w, "ItemName"));
            qm::test::Typist().type(QStringLiteral("5"));
            expectToldWhy(w->DataGrid2);
            for (const QComboBox* picker : w->FrameFile->findChildren<QComboBox*>())
                EXPECT_FALSE(picker->isVisible() && picker->geometry().intersects(w->DataGrid2->geometry()))
                    << picker->objectName().toStdString();
            EXPECT_FALSE(w->ActionDeleteItem->isEnabled());
        } else if (qobject_cast<ui::TextBox*>(control) || qobject_cast<ui::MultiLineTextBox*>(control)
                   || qobject_cast<ui::ComboBox*>(control)) {
            auto* line = qobject_cast<QLineEdit*>(control);
            auto* multi = qobject_cast<QPlainTextEdit*>(control);
            const bool shownOnly = ((line && line->isReadOnly()) || (multi && multi->isReadOnly()))
                                   && !ui::hasLockedLook(control);
            if (shownOnly)
                continue; // a number or total the window works out
            EXPECT_TRUE(forms::TransactionForm::boxLocked(control));
            QWidget* at = control;
            if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
                at = combo->lineEdit();
            qm::test::clickThroughWindow(at);
            qm::test::Typist().type(QStringLiteral("5"));
            expectToldWhy(control);
            if (auto* combo = qobject_cast<QComboBox*>(control)) {
                qm::test::keyThroughWindow(Qt::Key_Down, Qt::AltModifier);
                EXPECT_FALSE(combo->view()->isVisible());
            }
        } else if (qobject_cast<ui::CommandButton*>(control)) {
            if (control == w->CommandPrint)
                continue; // it only reads what is shown
            EXPECT_FALSE(control->isEnabled());
            qm::test::clickThroughWindow(control);
            EXPECT_FALSE(w->MonthViewDateCreated->isVisible());
            for (const QListWidget* list : w->FrameFile->findChildren<QListWidget*>())
                EXPECT_FALSE(list->isVisible()) << list->objectName().toStdString();
        } else if (control->isEnabled()) {
            ADD_FAILURE() << "a control the edit lock does not know: " << control->metaObject()->className();
        }
        checked << name;
    }
    EXPECT_TRUE(checked.contains(QStringLiteral("TextTaxPercent"))) << checked.join(u' ').toStdString();
    EXPECT_TRUE(checked.contains(QStringLiteral("CommandDateCreated"))) << checked.join(u' ').toStdString();
    const QStringList after = shownOn(w);
    for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i)
        EXPECT_EQ(after.at(i), before.at(i));
    EXPECT_EQ(after.size(), before.size());
    expectAllAnswered();

    // The lock gone, the next save stores what was shown.
    lock_.reset();
    qm::test::clickTab(w->TabStrip1, 0);
    expectAllAnswered();
    EXPECT_FALSE(w->hasRefusedEdits());
    const char* header = headerTableOf(c.window);
    ASSERT_TRUE(header);
    const data::QueryResult r = query(QStringLiteral("SELECT TotalAmnt, Notes FROM %1").arg(QLatin1String(header)));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.text(0, QStringLiteral("TotalAmnt")), total);
    EXPECT_EQ(r.text(0, QStringLiteral("Notes")), QStringLiteral("call first"));
}

const LockingWindow kLockedDocuments[] = {
    {"frmInvoices", "ComboCustomerName", "Acme Supply", false},
    {"frmCreditMemos", "ComboCustomerName", "Acme Supply", false},
    {"frmReceipts", "ComboCustomerName", "Acme Supply", false},
    {"frmVendorPurchaseOrders", "ComboVendorName", "Bolt Supply", false},
    {"frmVendorInvoices", "ComboVendorName", "Bolt Supply", true},
    {"frmVendorReturns", "ComboVendorName", "Bolt Supply", true},
};

INSTANTIATE_TEST_SUITE_P(Table, LockedDocumentControls, ::testing::ValuesIn(kLockedDocuments),
                         [](const auto& info) { return std::string(info.param.window + 3); });

} // namespace
