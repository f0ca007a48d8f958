// Another workstation holding the company file while the user works: a
// window that cannot read its rows says so and goes on, nothing typed is
// lost, and the same click works once the lock is gone.
#include "invoices_fixture.h"

#include "app/openers.h"
#include "masters/frmcustomers.h"
#include "payroll/frmpayroll.h"
#include "purchasing/frmvendorinvoices.h"
#include "setup/frmcompany.h"
#include "support/session_rights.h"
#include "support/statement_hook.h"
#include "support/write_lock.h"

#include <memory>

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;
using qm::test::WriteLock;

QString lockedText()
{
    return QStringLiteral("Form edit commands are locked\r\nby another user workstation.");
}

} // namespace

class DocumentLockTest : public InvoiceWindowTest {
protected:
    // A new invoice on File/Edit, its first row 2 x 5 typed and not yet stored.
    frmInvoices& newInvoiceWithARow(ScriptedDialogs& dialogs)
    {
        frmInvoices& w = openWindow();
        expectNewQuestion(dialogs, w);
        qm::test::clickThroughWindow(w.CommandNew);
        EXPECT_EQ(w.frontPage(), w.FrameFile);
        typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("2"));
        typeCell(w.DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("5"));
        return w;
    }
};

TEST_F(DocumentLockTest, TheFileEditTabUnderALockSaysSoAndOpensOnceTheLockIsGone)
{
    addInvoice("1", "03/01/26", "Acme Supply");
    db.execute(QStringLiteral("INSERT INTO InvoiceItems (strNumber, InvoiceNumber, ItemName, Quantity) "
                              "VALUES ('0000000001', '0000000001', 'Widget', '3')"));
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    QPointer<frmInvoices> alive(&w);
    ASSERT_EQ(w.TabStrip1->selectedIndex(), 0);
    {
        // A restore elsewhere: not even reads go through.
        WriteLock lock(dbPath, WriteLock::Exclusive);
        dialogs.expect(lockedText(), QStringLiteral("Database Locked"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
        qm::test::clickTab(w.TabStrip1, 1);
        ASSERT_TRUE(alive);
        EXPECT_TRUE(dialogs.allAnswered());
    }
    qm::test::clickTab(w.TabStrip1, 0);
    qm::test::clickTab(w.TabStrip1, 1);
    ASSERT_TRUE(alive);
    EXPECT_EQ(w.frontPage(), w.FrameFile);
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("ItemName")), QStringLiteral("Widget"));
    EXPECT_EQ(w.ComboCustomerName->text(), QStringLiteral("Acme Supply"));
}

// Leaving File/Edit saves, and the save is all that leaving does with the
// file: paid and due are worked out inside it. A lock that comes right after
// the save's commit is neither waited for nor told; the list comes to the
// front with its tab (before, the tab change read paid and due again, met
// the lock and said "Database Locked" for a save that had been stored). Once
// the lock is gone, New answers.
TEST_F(DocumentLockTest, NothingAfterTheSaveMeetsALockThatComesRightAfterItAndNewAnswersOnceItIsGone)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = newInvoiceWithARow(dialogs);
    ASSERT_EQ(w.frontPage(), w.FrameFile);
    // Leaving the grid stores the row.
    qm::test::typeOver(w.TextNotes, QStringLiteral("call first"));
    std::unique_ptr<WriteLock> lock;
    bool committed = false;
    {
        // The save goes through; the lock comes right after it.
        qm::test::StatementHook hook(w.documentConnection().handle(), [&](int, const QString& sql) {
            if (sql.startsWith(QStringLiteral("COMMIT")))
                committed = true;
            else if (committed && !lock)
                lock = std::make_unique<WriteLock>(dbPath, WriteLock::Exclusive);
        });
        qm::test::clickTab(w.TabStrip1, 0);
    }
    EXPECT_TRUE(committed);
    EXPECT_FALSE(lock) << "a statement after the save";
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT SubTotal || '|' || Notes || '|' || TotalPaid || '|' || TotalDue FROM "
                                    "Invoices")),
              QStringLiteral("10.00|call first|0.00|10.00"));
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 0);
    EXPECT_EQ(w.frontPage(), w.FrameList);
    lock.reset();

    expectNewQuestion(dialogs, w);
    qm::test::clickThroughWindow(w.CommandNew);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(w.frontPage(), w.FrameFile);
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-2"));
}

// A save refused by a lock held elsewhere locks the header and the rows
// until File/Edit is next come to: no cell the user moves to takes typing,
// nor any box, while the lock lasts or after it has gone; what was typed
// before stays pending and is stored by the next tab.
TEST_F(DocumentLockTest, FieldsARefusedSaveLockedTakeNoTypingOnAnyCellMove)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = newInvoiceWithARow(dialogs);
    ASSERT_EQ(w.frontPage(), w.FrameFile);
    {
        WriteLock lock(dbPath);
        dialogs.expect(lockedText(), QStringLiteral("Database Locked"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
        qm::test::clickTab(w.TabStrip1, 0);
        ASSERT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        ASSERT_EQ(w.frontPage(), w.FrameFile);
        EXPECT_TRUE(w.TextAddress->isLocked());
        // Cell moves within the grid save nothing, so the lock says nothing.
        typingIsTakenNowhere(w, {});
    }
    // The lock gone, the fields stay locked until File/Edit is come to again.
    typingIsTakenNowhere(w, {w.TextNotes, w.TextDiscount, w.TextAddress});
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT Quantity || '|' || UnitPrice || '|' || Amount FROM InvoiceItems "
                                    "WHERE strNumber = '0001'")),
              QStringLiteral("2|5.00|10.00"));
    EXPECT_EQ(stored(QStringLiteral("SELECT SubTotal || '|' || Discount || '|' || Notes FROM Invoices")),
              QStringLiteral("10.00| | "));
    qm::test::clickTab(w.TabStrip1, 1);
    EXPECT_FALSE(w.TextAddress->isLocked());
    EXPECT_TRUE(w.DataGrid2->gridModel()->allowUpdate());
}

// As a menu command opens a window: through the event loop, where a lock
// met while it loads reaches the application's handler.
template <class Window>
void openUnderLockThenFree(const char* name, const QString& dbPath)
{
    SCOPED_TRACE(name);
    const QString windowName = QString::fromLatin1(name);
    app::registerSingle<Window>(windowName);
    auto open = [windowName] {
        QTimer::singleShot(0, [windowName] { app::openWindow(windowName, app::OpenKind::Single); });
        QApplication::processEvents();
        qm::test::flushDeletes();
    };
    ScriptedDialogs dialogs;
    {
        WriteLock lock(dbPath, WriteLock::Exclusive);
        dialogs.expect(lockedText(), QStringLiteral("Database Locked"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
        open();
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_FALSE(ui::hasInstance<Window>()) << "a window that read nothing is not left open";
    }
    open();
    ASSERT_TRUE(ui::hasInstance<Window>());
    EXPECT_FALSE(ui::instance<Window>().isHidden());
    ui::instance<Window>().unload();
    qm::test::flushDeletes();
    app::unregisterWindow(windowName);
}

TEST_F(DocumentLockTest, AWindowOpenedUnderALockSaysSoAndOpensOnceTheLockIsGone)
{
    qm::test::AdministratorRights rights;
    openUnderLockThenFree<masters::frmCustomers>("frmCustomers", dbPath);
    openUnderLockThenFree<frmInvoices>("frmInvoices", dbPath);
    openUnderLockThenFree<purchasing::frmVendorInvoices>("frmVendorInvoices", dbPath);
    openUnderLockThenFree<payroll::frmPayroll>("frmPayroll", dbPath);
    openUnderLockThenFree<setup::frmCompany>("frmCompany", dbPath);
}

} // namespace qm::sales::test
