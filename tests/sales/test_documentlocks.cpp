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

class DocumentLockTest : public InvoiceWindowTest {};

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

// Leaving File/Edit saves, then works out paid and due; a lock that refuses
// that reading keeps the tab and the page in front together (before, the
// list's tab stood over File/Edit, whose page hides New: New did nothing and
// said nothing). Once the lock is gone the same click leaves and New answers.
TEST_F(DocumentLockTest, APageRefusedPartWayKeepsItsTabAndNewAnswersOnceTheLockIsGone)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = openWindow();
    expectNewQuestion(dialogs, w);
    qm::test::clickThroughWindow(w.CommandNew);
    ASSERT_EQ(w.frontPage(), w.FrameFile);
    typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("2"));
    typeCell(w.DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("5"));
    // Leaving the grid stores the row.
    qm::test::typeOver(w.TextNotes, QStringLiteral("call first"));
    std::unique_ptr<WriteLock> lock;
    {
        // The save goes through; the lock comes right after it.
        bool committed = false;
        qm::test::StatementHook hook(w.documentConnection().handle(), [&](int, const QString& sql) {
            if (sql.startsWith(QStringLiteral("COMMIT")))
                committed = true;
            else if (committed && !lock)
                lock = std::make_unique<WriteLock>(dbPath, WriteLock::Exclusive);
        });
        dialogs.expect(lockedText(), QStringLiteral("Database Locked"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
        qm::test::clickTab(w.TabStrip1, 0);
    }
    ASSERT_TRUE(lock) << "no statement after the save";
    lock.reset();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(stored(QStringLiteral("SELECT SubTotal || '|' || Notes FROM Invoices")), QStringLiteral("10.00|call first"));
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
    EXPECT_EQ(w.frontPage(), w.FrameFile);

    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_EQ(w.frontPage(), w.FrameList);
    expectNewQuestion(dialogs, w);
    qm::test::clickThroughWindow(w.CommandNew);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(w.frontPage(), w.FrameFile);
    EXPECT_EQ(w.TextInvoice->text(), QStringLiteral("I-2"));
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
