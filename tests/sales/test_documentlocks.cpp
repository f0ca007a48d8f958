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
#include "support/write_lock.h"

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

// As a menu command opens a window: through the event loop, where a lock
// met while it loads reaches the application's handler.
template <class Window>
void openUnderLockThenFree(DocumentLockTest& test, const char* name, const QString& dbPath)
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
    openUnderLockThenFree<masters::frmCustomers>(*this, "frmCustomers", dbPath);
    openUnderLockThenFree<frmInvoices>(*this, "frmInvoices", dbPath);
    openUnderLockThenFree<purchasing::frmVendorInvoices>(*this, "frmVendorInvoices", dbPath);
    openUnderLockThenFree<payroll::frmPayroll>(*this, "frmPayroll", dbPath);
    openUnderLockThenFree<setup::frmCompany>(*this, "frmCompany", dbPath);
}

} // namespace qm::sales::test
