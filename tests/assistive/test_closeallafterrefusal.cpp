// Window > Close All given as the menu item's action over the accessibility
// bus, after Cancel to the question about totals a refused save could not
// store: the invoice window shows its own invoice all along, its customer
// among it, and asks again in the same words (nothing counted as typed).
#include "app/overpaid_invoice.h"
#include "bus_shell.h"

#include "platform/datagrid.h"
#include "platform/leave_paths.h"

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

class CloseAllOverTheBus : public BusShellTest {};

TEST_F(CloseAllOverTheBus, AfterCancelTheInvoiceWindowKeepsShowingItsOwnInvoice)
{
    addOverpaidInvoice(dbPath);
    QPointer<forms::TransactionForm> w = qobject_cast<forms::TransactionForm*>(open("mnuCustomersInvoices"));
    ASSERT_TRUE(w);
    qm::test::fitMainWindow(*w);
    openOverpaidInvoice(*w);
    expectShowsOverpaidInvoice(*w);
    const QString stored = invoicesStored(dbPath);
    dialogs_->expect(overpaidRefusal(), QStringLiteral("Data Edit/Save"), ui::vbOK)
        .expect(forms::kWorkedOutTotalsQuestion, ui::kRefusedEditsTitle, ui::vbCancel);
    qm::test::clickCloseBoxOf(w);
    qm::test::flushDeletes();
    ASSERT_TRUE(dialogs_->allAnswered()) << dialogs_->shown().join(u'\n').toStdString();

    startClient();
    ASSERT_TRUE(client_.find(QStringLiteral("item"), QStringLiteral("*"), QStringLiteral("menu item"),
                             QStringLiteral("Close All")));
    dialogs_->expect(forms::kWorkedOutTotalsQuestion, ui::kRefusedEditsTitle, ui::vbCancel);
    const qsizetype from = client_.lines().size();
    client_.send({QStringLiteral("press"), QStringLiteral("item")});
    ASSERT_FALSE(client_.await(QStringLiteral("done\titem")).isEmpty());
    // Asked once the call is answered: waited for, with what was held.
    (void)QTest::qWaitFor([&] { return dialogs_->allAnswered(); }, kHeardWithinMs);
    synced(from);
    qm::test::heldWorkDone();
    EXPECT_TRUE(dialogs_->allAnswered()) << dialogs_->shown().join(u'\n').toStdString();
    ASSERT_TRUE(w);
    expectShowsOverpaidInvoice(*w);

    dialogs_->expect(forms::kWorkedOutTotalsQuestion, ui::kRefusedEditsTitle, ui::vbNo);
    qm::test::clickCloseBoxOf(w);
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs_->allAnswered()) << dialogs_->shown().join(u'\n').toStdString();
    EXPECT_FALSE(w);
    EXPECT_EQ(invoicesStored(dbPath), stored);
}

} // namespace
